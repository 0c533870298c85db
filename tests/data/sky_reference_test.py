#!/usr/bin/python3
"""The message file's sky against an independent ephemeris (python3-ephem).

    sky_reference_test.py HOROSKOP_DATA [--sweep]

Without --sweep a table of days across 1994-2040 (solstices, equinoxes,
clock changes, eclipses, the bright planets' first and last days in the
twilight, full days); with it every day of 1994-2040. Checked: sunrise and
sunset within a minute, Venus and Jupiter announced in the morning or evening
sky only while they stand 0.5 to 6 degrees high when the Sun is 6 degrees
below the horizon, the kind of every eclipse, and the Moon's sign told with a
phase. Then what the reference finds the day to hold: every holiday, season,
eclipse (and how it is seen here), station, opposition and first and last
day of a planet in the twilight is in the line, and a line shorter than
FULL_LINE characters leaves out nothing else the day holds (the Sun, the Moon
and the planets entering signs, the Moon's phase or light).
"""

import re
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
    # Full days: eclipses seen here beside a holiday or a season, the Moon entering a sign within a minute of a
    # new moon, two holidays in one, a line with room to spare.
    date(2005, 10, 3), date(2039, 6, 21), date(2015, 2, 19), date(2008, 5, 1), date(2022, 1, 2), date(2006, 5, 4),
]

# The longest line is 155 characters, and every part that may give way is
# shorter than 35 with its blank and full stop: a line that left one out for
# want of room is at least this long.
FULL_LINE = 120


def lines_of(tool, first, days):
    with tempfile.TemporaryDirectory() as directory:
        out = Path(directory) / "water.vga"
        subprocess.run([tool, "messages", "--from", first.strftime("%d.%m.%Y"), "--days", str(days), "--out", str(out)],
                       check=True)
        return [l for l in out.read_bytes().decode("cp437").split("\r\n") if l.strip()]


PHASE = re.compile(r"(\d\d):(\d\d) (Neumond|Erstes Viertel|Vollmond|Letztes Viertel)(?: ([^.]+))?\.")
MOON_ENTRY = re.compile(r"\d\d:\d\d Mond (?:tritt (in [^.]+)|((?:im|in) [^.]+))\.")


def phase_faults(day, line):
    """The Moon's sign told with a phase: as the reference has it at the
    phase's moment, and as the line's own entry of the Moon into a sign,
    told before or after the phase, has it."""
    faults = []
    entries = [(found.start(), reference.SIGNS_INTO.index(found.group(1)) if found.group(1) else
                reference.SIGNS_IN.index(found.group(2))) for found in MOON_ENTRY.finditer(line)]
    for found in PHASE.finditer(line):
        if not found.group(4):
            continue
        told = reference.SIGNS_IN.index(found.group(4))
        for at, sign in entries:
            expected = sign if at < found.start() else (sign + 11) % 12
            if told != expected:
                faults.append(f"{found.group(3)} {found.group(4)}, but \"Mond tritt "
                              f"{reference.SIGNS_INTO[sign]}\" {'before' if at < found.start() else 'after'} it")
        sign, margin = reference.moon_sign(reference.phase_moment(day, found.group(3)))
        if sign != told and margin > 0.01:  # about a minute of the Moon's course
            faults.append(f"{found.group(3)} {found.group(4)}, reference {reference.SIGNS_IN[sign]}")
    return faults


def omissions(lines, facts, days):
    """What the lines leave out of the facts of those days; `lines` holds the
    days either side too."""
    faults = []
    for day in days:
        line = lines[day]
        for fact in facts[day]:
            if fact.kept:
                near = [lines.get(day + timedelta(days=k), "") for k in range(-fact.slack, fact.slack + 1)]
                if not any(fact.told_by(other) for other in near):
                    faults.append(f"{day:%d.%m.%Y}: leaves out {fact.what}")
            elif len(line) < FULL_LINE and not fact.told_by(line):
                faults.append(f"{day:%d.%m.%Y}: {len(line)} characters, leaves out {fact.what}")
    return faults


def faults_of(line):
    day, rise, setting, appearances, eclipses = reference.parse_line(line)
    faults = phase_faults(day, line)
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
            if kind == "Partielle" and re.search(r"Sonnenfinsternis, \d+ % (der Sonnenscheibe )?bedeckt", line):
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


def by_day(lines):
    return {reference.parse_line(line)[0]: line for line in lines}


def main():
    tool, sweep = sys.argv[1], "--sweep" in sys.argv[2:]
    if sweep:
        lines, day = [], date(1994, 1, 1)
        while day <= date(2040, 12, 31):
            days = min(2000, (date(2040, 12, 31) - day).days + 1)
            lines += lines_of(tool, day, days)
            day += timedelta(days=days)
        first, last = date(1994, 1, 1), date(2040, 12, 31)
        omitted = omissions(by_day(lines), reference.day_facts(first, last), reference.days_between(first, last))
    else:
        lines, omitted = [], []
        for day in TABLE:
            around = by_day(lines_of(tool, day - timedelta(days=1), 3))
            lines.append(around[day])
            omitted += omissions(around, reference.day_facts(day, day), [day])
    failed = len(omitted)
    for fault in omitted:
        print(fault)
    for line in lines:
        for fault in faults_of(line):
            failed += 1
            print(f"{line[:10]}: {fault}")
    print(f"{len(lines)} days, {failed} faults")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
