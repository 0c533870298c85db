#!/usr/bin/python3
"""The message file's sky against an independent ephemeris (python3-ephem).

    sky_reference_test.py HOROSKOP_DATA [--sweep]

Without --sweep a table of days across 1994-2040 (solstices, equinoxes,
clock changes, eclipses, the bright planets' first and last days in the
twilight); with it every day of 1994-2040. Checked: sunrise and sunset
within a minute, Venus and Jupiter announced in the morning or evening sky
only while they stand 0.5 to 6 degrees high when the Sun is 6 degrees below
the horizon, and the kind of every eclipse.
"""

import subprocess
import sys
import tempfile
from datetime import date, timedelta
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import sky_reference as reference  # noqa: E402

TABLE = [
    date(1994, 1, 1), date(1994, 3, 27), date(1994, 6, 21), date(1994, 9, 25), date(1994, 11, 16),
    date(1996, 4, 4), date(1999, 8, 11), date(2000, 12, 21), date(2003, 5, 31), date(2005, 4, 8),
    date(2008, 2, 29), date(2011, 1, 4), date(2013, 11, 3), date(2015, 3, 20), date(2015, 4, 4),
    date(2017, 10, 31), date(2020, 6, 20), date(2023, 4, 20), date(2026, 2, 12), date(2026, 3, 29),
    date(2026, 7, 26), date(2026, 8, 12), date(2026, 10, 25), date(2027, 8, 2), date(2029, 6, 26),
    date(2031, 11, 14), date(2034, 3, 20), date(2036, 12, 31), date(2038, 6, 21), date(2040, 12, 31),
]


def lines_of(tool, first, days):
    with tempfile.TemporaryDirectory() as directory:
        out = Path(directory) / "water.vga"
        subprocess.run([tool, "messages", "--from", first.strftime("%d.%m.%Y"), "--days", str(days), "--out", str(out)],
                       check=True)
        return [l for l in out.read_bytes().decode("cp437").split("\r\n") if l.strip()]


def faults_of(line):
    day, rise, setting, appearances, eclipses = reference.parse_line(line)
    faults = []
    true_rise, true_set = reference.sunrise_sunset(day)
    for name, shown, true in (("sunrise", rise, true_rise), ("sunset", setting, true_set)):
        if shown is None:
            faults.append(f"no {name}")
        elif reference.minutes_off(shown, true) > 1:
            faults.append(f"{name} {shown:%H:%M}, reference {true:%H:%M:%S}")
    for planet, evening in appearances:
        altitude = reference.twilight_altitude(day, planet, evening)
        if not 0.5 <= altitude <= 6:
            faults.append(f"{planet} announced at {altitude:.1f} degrees")
    for kind, body in eclipses:
        if body == "Sonnenfinsternis":
            if kind == "Partielle" and "der Sonnenscheibe bedeckt" in line:
                continue  # seen here as partial, whatever it is elsewhere
            for when in (day, day - timedelta(days=1)):
                expected, margin = reference.solar_eclipse_kind(when.strftime("%Y/%m/%d"))
                if expected is not None:
                    break
            if expected != kind and margin > 50:  # km: closer calls belong to the series' accuracy
                faults.append(f"{kind} {body}, reference {expected}")
        else:
            magnitude = reference.lunar_eclipse_magnitude(day.strftime("%Y/%m/%d"))
            expected = "Totale" if magnitude >= 1 else "Partielle"
            if expected != kind and abs(magnitude - 1) > 0.0005:
                faults.append(f"{kind} {body}, reference magnitude {magnitude:.4f}")
    return faults


def main():
    tool, sweep = sys.argv[1], "--sweep" in sys.argv[2:]
    if sweep:
        lines, day = [], date(1994, 1, 1)
        while day <= date(2040, 12, 31):
            days = min(2000, (date(2040, 12, 31) - day).days + 1)
            lines += lines_of(tool, day, days)
            day += timedelta(days=days)
    else:
        lines = [line for day in TABLE for line in lines_of(tool, day, 1)]
    failed = 0
    for line in lines:
        for fault in faults_of(line):
            failed += 1
            print(f"{line[:10]}: {fault}")
    print(f"{len(lines)} days, {failed} faults")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
