#!/usr/bin/python3
"""The bundled sign data files against the figures the sky rules are made
for (tools/variety.py measures them; data/RULES.md gives the rules).

    sign_variety_test.py DATA_DIR SENTENCES

Each sign has a day of its own: two signs' summary percentages hardly
correlate, a date alone explains little of them, and in the weeks of the new
and the full moon a good part of the signs stand on the other side of 50 %.
Yet every category keeps its tone from day to day, moves, spreads over all
bands, and the summary reaches both ends.
"""

import sys
from datetime import date, timedelta
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2] / "tools"))
import variety  # noqa: E402


def faults_of(f):
    per_category = f["per category"]
    signs = f["signs"]
    checks = [
        ("median correlation of two signs", signs["median correlation"], lambda v: v <= 0.4),
        ("variance common to all signs %", signs["common variance %"], lambda v: v <= 35),
        ("signs across 50 % in new-moon weeks %", signs["new moon other side %"], lambda v: v >= 25),
        ("signs across 50 % in full-moon weeks %", signs["full moon other side %"], lambda v: v >= 25),
        ("largest share of changes > 40 points %", max(per_category["change > 40 points  %"]), lambda v: v <= 5),
        ("largest share of changes > 20 points %", max(per_category["change > 20 points  %"]), lambda v: v <= 20),
        ("smallest median change", min(per_category["median change       "]), lambda v: v >= 5),
        ("largest median change", max(per_category["median change       "]), lambda v: v <= 12),
        ("smallest correlation with the day before", min(per_category["corr. with day before"]), lambda v: v >= 0.75),
        ("summary's 5th percentile %", f["summary 5th/95th"][0], lambda v: v <= 30),
        ("summary's 95th percentile %", f["summary 5th/95th"][1], lambda v: v >= 75),
        ("bands no day of a category falls in", max(f["unused bands"]), lambda v: v == 0),
        ("most frequent sentence % of days", f["most frequent sentence"][0], lambda v: v <= 7),
        ("longest run of one sentence, days", f["longest run"][0], lambda v: v <= 10),
    ]
    return [f"{name}: {value:.2f}" for name, value, holds in checks if not holds(value)]


def measure_faults():
    """The measures on summaries made by hand, so that a fault in them cannot
    let the data pass: twelve signs alike, and two camps that mirror each
    other about 50 %."""
    days = [date(2000, 1, 1) + timedelta(days=i) for i in range(90)]
    rising = [20 + (i * 7) % 61 for i in range(len(days))]  # never 50
    alike = [dict(zip(days, rising)) for _ in range(12)]
    camps = [dict(zip(days, rising if k % 2 else [100 - p for p in rising])) for k in range(12)]
    cases = [
        ("alike", alike, {"median correlation": 1.0, "common variance %": 100.0,
                          "new moon other side %": 0.0, "full moon other side %": 0.0}),
        ("two camps", camps, {"median correlation": -1.0, "common variance %": 0.0,
                              "new moon other side %": 50.0, "full moon other side %": 50.0}),
    ]
    faults = []
    for name, summaries, expected in cases:
        figures = variety.sign_figures(summaries)
        faults += [f"{name}: {key} {figures[key]:.3f}, expected {value}"
                   for key, value in expected.items() if abs(figures[key] - value) > 1e-9]
    # The mean new moon of 6 January 2000 (18:14 UT) and full moon of 21 January (04:40 UT).
    for phase, middle in ((0.0, date(2000, 1, 6)), (0.5, date(2000, 1, 21))):
        weeks = variety.phase_weeks(date(2000, 1, 1), date(2000, 1, 31), phase)
        if weeks != {middle + timedelta(days=k) for k in range(-3, 4)}:
            faults.append(f"phase {phase}: weeks {sorted(weeks)}")
    return faults


def main():
    measure = measure_faults()
    for fault in measure:
        print("the measure:", fault)
    if measure:
        sys.exit(1)
    data_dir, sentences = Path(sys.argv[1]), variety.read_sentences(sys.argv[2])
    figures = variety.value_figures(data_dir, sentences)
    if figures["first day"].year > 1994 or figures["last day"].year < 2040:
        sys.exit(f"{data_dir}: the sign data cover {figures['first day']} to {figures['last day']}, not 1994-2040")
    faults = faults_of(figures)
    for fault in faults:
        print(fault)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
