#!/usr/bin/env python3
"""How much the daily horoscope varies, and how well its sky agrees with the
real one.

    tools/variety.py [DATA_DIR] [SENTENCES] [--tool HOROSKOP_DATA]

DATA_DIR holds the twelve sign data files and the daily message file (default
build/release/data, which a release build makes); SENTENCES is the source of
the sentence tables (default src/texts/category_sentences.inc); HOROSKOP_DATA
is the data tool (default build/release/tools/data/horoskop-data) that writes
the ticker lines of every day the sign data files cover. A category's
sentence on a day is the one its value band selects (value up to 10: 1,
above 10 up to 15: 2, ..., above 115 below 120: 23, 120 or more: 24).

How each figure is measured:

1. same as the day before: over every sign, every category and every day of
   the sign data files that has a record for the day before, the share of
   days whose band equals the day before's.
2. longest run: the longest stretch of consecutive days on which one category
   of one sign keeps its band; named by sign, category and the year in which
   it starts.
3. most frequent sentence: over every sign and every day, the share of days on
   which a category shows its most frequent sentence; the largest of the ten
   categories, named by category and band.
4. "heute" on screens: a screen is the ten sentences of one sign on one day,
   one screen a week (every seventh day from the first record); the share of
   screens on which three or more sentences hold the word "heute" (any case).
5. shared long words: the share of those screens on which two different
   sentences hold the same word of seven or more letters (words are runs of
   letters, umlauts and ß included, compared without regard to case).
6. ticker lines on the Moon alone: the share of the daily message file's
   lines whose words, after the date, are all from the vocabulary of the
   Moon's phase, light and sign (phase names, "Mond", "beleuchtet", the sign
   names in every case, times, percentages and the small words between them).

How the values move, per category over every sign (the table gives each
category's figure; the line below it their range):

7. daily change: the share of days whose value differs from the day before's
   by more than 40 and by more than 20 points, and the median of the change.
8. correlation with the day before: the correlation of each day's value with
   the day before's.
9. bands: the share of days in band 1, in band 24, and in the fullest band.
10. summary percentage: the success percentage of the summary line (the
   whole-number mean of the ten values divided by 1.22, rounded down) over
   every sign and day; its 5th and 95th percentile.

How the signs differ, over the summary percentages of the twelve signs:

11. median correlation of two signs: the correlation of two signs' summary
   percentages over the days both files hold, for each of the 66 pairs of
   signs; their median.
12. variance common to all signs: the variance of the mean of the twelve
   signs' percentages on each date, times twelve, over the percentages' whole
   variance about their grand mean (the share a date alone explains).
13. the other side of 50 % in the new-moon and full-moon weeks: the weeks are
   the seven days centred on the day of each mean new moon and mean full
   moon (Meeus's mean lunation, within a day of the true phase). On each of
   those days, the share of the signs whose percentage stands on the other
   side of 50 % from the most of them (50 counts as above); its mean over the
   days, and the mean percentage of those days.

The sky of the ticker lines, against Debian's python3-ephem (tools/
sky_reference.py; the figures are left out when it is not installed):

14. sunrise and sunset more than a minute from the reference, over every day
    the sign data files cover.
15. Venus and Jupiter announced in the morning or evening sky on a day when
    they do not stand 0.5 to 6 degrees high at civil twilight (the Sun 6
    degrees below the horizon), over the daily message file.
16. lines without sunrise and sunset, over the daily message file.
"""

import re
import statistics
import subprocess
import sys
import tempfile
from collections import Counter
from datetime import date, timedelta
from pathlib import Path

SIGNS = ["Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs", "Löwe",
         "Jungfrau", "Waage", "Skorpion", "Schütze", "Steinbock"]
SOURCES = Path(__file__).resolve().parent.parent / "src"


def constant_list(header, name, item):
    """The items of a constexpr array in one of the program's headers."""
    text = (SOURCES / header).read_text(encoding="utf-8")
    body = re.search(name + r"\s*=[^{;]*\{([^}]*)\}", text).group(1)
    return re.findall(item, body)


CATEGORIES = constant_list("horoscope/categories.h", "kCategoryLabels", r'"([^"]*)"')
CATEGORY_COUNT = len(CATEGORIES)
VALUE_COLUMNS = [int(c) for c in constant_list("daily/daily_record.h", "kValueColumns", r"\d+")]  # 1-based, three wide

LETTERS = re.compile(r"[A-Za-zÄÖÜäöüßé]+")

# Every word a line may use and still say nothing but the Moon's phase,
# light and sign.
MOON_WORDS = {
    "der", "die", "das", "den", "dem", "des", "im", "in", "ins", "um", "ab",
    "bis", "seit", "und", "uhr", "steht", "stehen", "wechselt", "tritt", "geht",
    "mond", "monde", "mondes", "beleuchtet", "licht", "fast", "zunehmender",
    "zunehmend", "abnehmender", "abnehmend", "vollmond", "neumond", "halbmond",
    "erstes", "letztes", "viertel", "zeichen",
    "wassermann", "wassermanns", "fische", "fischen", "widder", "stier",
    "zwilling", "zwillinge", "zwillingen", "krebs", "löwe", "löwen",
    "jungfrau", "waage", "skorpion", "schütze", "schützen", "steinbock",
}


def value_band(value):
    band = 1
    for b in range(2, 24):
        if value > 5 * b:
            band = b
    if value >= 120:
        band = 24
    return band


def number_from_text(text):
    match = re.match(r"[ \t\n]*([+-]?(\d+\.?\d*|\.\d+))", text)
    return float(match.group(1)) if match else 0.0


def read_sentences(path):
    """The sentence tables, one a category, of 24 sentences each, from the source file, in UTF-8."""
    tables = []
    for line in Path(path).read_text(encoding="utf-8").splitlines():
        stripped = line.strip()
        if stripped == "{{":
            tables.append([])
        elif stripped.startswith('"') and tables:
            literal = re.match(r'"((?:[^"\\]|\\.)*)"', stripped)
            tables[-1].append(literal.group(1).replace('\\"', '"').replace("\\\\", "\\"))
    if len(tables) != len(CATEGORIES) or any(len(table) != 24 for table in tables):
        sys.exit(f"{path}: expected {len(CATEGORIES)} tables of 24 sentences")
    return tables


def read_values(path):
    """Date -> the category values of that day, from one sign data file."""
    records = {}
    for line in Path(path).read_bytes().decode("cp437").split("\r\n"):
        if len(line) < 10:
            continue
        day, month, year = line[0:2], line[3:5], line[6:10]
        if not (day + month + year).isdigit():
            continue
        when = date(int(year), int(month), int(day))
        if when in records:
            continue  # the program takes the first record of a day
        records[when] = [number_from_text(line[c - 1:c + 2]) for c in VALUE_COLUMNS]
    return records


def words(sentence):
    return [w.lower() for w in LETTERS.findall(sentence)]


def percentile(ordered, share):
    return ordered[min(len(ordered) - 1, int(share * len(ordered)))]


def correlation(pairs):
    xs, ys = [p[0] for p in pairs], [p[1] for p in pairs]
    mx, my = statistics.fmean(xs), statistics.fmean(ys)
    sxy = sum((x - mx) * (y - my) for x, y in pairs)
    sxx = sum((x - mx) ** 2 for x in xs)
    syy = sum((y - my) ** 2 for y in ys)
    return sxy / (sxx * syy) ** 0.5 if sxx and syy else 0.0


def success_percentage(values):
    average = sum(values) // CATEGORY_COUNT
    return int(average // 1.22)


def ticker_lines(tool, first, last):
    """The ticker lines of every day from first to last, in windows of 2000."""
    lines = []
    with tempfile.TemporaryDirectory() as directory:
        day = first
        while day <= last:
            days = min(2000, (last - day).days + 1)
            out = Path(directory) / "water.vga"
            subprocess.run([str(tool), "messages", "--from", day.strftime("%d.%m.%Y"), "--days", str(days),
                            "--out", str(out)], check=True)
            lines += [l for l in out.read_bytes().decode("cp437").split("\r\n") if l.strip()]
            day += timedelta(days=days)
    return lines


def sky_figures(tool, first, last, window_lines):
    """Figures 14 to 16, or a note why they are missing."""
    try:
        sys.path.insert(0, str(Path(__file__).resolve().parent))
        import sky_reference as reference
    except ImportError:
        return ["sky against the reference:        left out (python3-ephem is not installed)"]
    out = []
    if tool.exists():
        off = checked = 0
        for line in ticker_lines(tool, first, last):
            day, rise, setting, _, _ = reference.parse_line(line)
            true_rise, true_set = reference.sunrise_sunset(day)
            for shown, true in ((rise, true_rise), (setting, true_set)):
                if shown is not None:
                    checked += 1
                    off += reference.minutes_off(shown, true) > 1
        out.append(f"sunrise/sunset > 1 min off:       {off} of {checked} ({first.year}-{last.year})")
    else:
        out.append(f"sunrise/sunset > 1 min off:       left out ({tool} is missing)")
    wrong = told = 0
    without_sun = 0
    for line in window_lines:
        day, rise, setting, appearances, _ = reference.parse_line(line)
        without_sun += rise is None or setting is None
        for planet, evening in appearances:
            told += 1
            wrong += not 0.5 <= reference.twilight_altitude(day, planet, evening) <= 6
    years = f"{reference.parse_line(window_lines[0])[0].year}-{reference.parse_line(window_lines[-1])[0].year}"
    out.append(f"Venus/Jupiter told off 0.5-6 deg: {wrong} of {told} announcements ({years})")
    out.append(f"lines without sunrise and sunset: {without_sun} of {len(window_lines)}")
    return out


# The mean lunation (Meeus, Astronomical Algorithms, chapter 49): the mean new
# moon of 6 January 2000 as a Julian day, and the mean synodic month in days.
# The mean phase lies within about 14 hours of the true one, which is close
# enough to mark the weeks around it.
MEAN_NEW_MOON_JD = 2451550.09766
SYNODIC_MONTH = 29.530588861
ORDINAL_JD = 1721424.5  # the Julian day of the start of date.fromordinal(0)


def phase_weeks(first, last, phase):
    """The days from first to last within three days of a mean new moon
    (phase 0) or full moon (phase 0.5)."""
    days = set()
    lunation = int((first.toordinal() + ORDINAL_JD - MEAN_NEW_MOON_JD) // SYNODIC_MONTH) - 1
    while True:
        moment = MEAN_NEW_MOON_JD + (lunation + phase) * SYNODIC_MONTH
        middle = date.fromordinal(int(moment - ORDINAL_JD))
        if middle - timedelta(days=3) > last:
            return days
        days.update(d for d in (middle + timedelta(days=k) for k in range(-3, 4)) if first <= d <= last)
        lunation += 1


def sign_figures(summaries):
    """How the twelve signs differ: summaries holds, per sign, date -> the
    summary percentage. The median correlation of two signs' percentages
    over their common dates; the share of the percentages' variance that is
    common to all signs on a date (the variance of the dates' means over the
    whole variance); and, in the weeks of the new and the full moon, the
    share of the signs that stand on the other side of 50 % from the most
    of them, with the mean percentage."""
    dates = sorted(set.intersection(*(set(s) for s in summaries)))
    series = [[s[d] for d in dates] for s in summaries]
    pairs = [correlation(list(zip(a, b))) for i, a in enumerate(series) for b in series[i + 1:]]
    everything = [p for s in series for p in s]
    grand = statistics.fmean(everything)
    whole = sum((p - grand) ** 2 for p in everything)
    means = [statistics.fmean(day) for day in zip(*series)]
    common = len(series) * sum((m - grand) ** 2 for m in means)
    figures = {"median correlation": statistics.median(pairs), "common variance %": 100.0 * common / whole}
    for name, phase in (("new moon", 0.0), ("full moon", 0.5)):
        weeks = phase_weeks(dates[0], dates[-1], phase)
        other, level = [], []
        for i, d in enumerate(dates):
            if d in weeks:
                day = [s[i] for s in series]
                above = sum(p >= 50 for p in day)
                other.append(min(above, len(day) - above) / len(day))
                level.append(statistics.fmean(day))
        figures[name + " other side %"] = 100.0 * statistics.fmean(other)
        figures[name + " mean %"] = statistics.fmean(level)
    return figures


def value_figures(data_dir, sentences):
    """Figures 1 to 5 and 7 to 13 over the twelve sign data files."""
    sentence_words = [[set(words(s)) for s in table] for table in sentences]
    same_days = compared_days = 0
    longest = (0, "", "", 0)
    band_counts = [Counter() for _ in CATEGORIES]
    changes = [[] for _ in CATEGORIES]
    pairs = [[] for _ in CATEGORIES]
    summaries = []
    sign_days = 0
    screens = heute_screens = shared_screens = 0
    first_day = last_day = None
    for k, sign in enumerate(SIGNS, start=1):
        records = read_values(data_dir / f"{k}.vga")
        days = sorted(records)
        first_day = days[0] if first_day is None else min(first_day, days[0])
        last_day = days[-1] if last_day is None else max(last_day, days[-1])
        sign_days += len(days)
        summaries.append({when: success_percentage(values) for when, values in records.items()})
        run = [0] * CATEGORY_COUNT
        run_start = [None] * CATEGORY_COUNT
        for i, when in enumerate(days):
            values = records[when]
            today = [value_band(v) for v in values]
            before_values = records.get(when - timedelta(days=1))
            before = [value_band(v) for v in before_values] if before_values is not None else None
            for c in range(CATEGORY_COUNT):
                band_counts[c][today[c]] += 1
                if before is not None:
                    compared_days += 1
                    changes[c].append(abs(values[c] - before_values[c]))
                    pairs[c].append((before_values[c], values[c]))
                    same = today[c] == before[c]
                    same_days += same
                    if same:
                        run[c] += 1
                    else:
                        run[c], run_start[c] = 1, when
                else:
                    run[c], run_start[c] = 1, when
                if run[c] > longest[0]:
                    longest = (run[c], sign, CATEGORIES[c], run_start[c].year)
            if i % 7 == 0:
                screens += 1
                shown = [sentence_words[c][today[c] - 1] for c in range(CATEGORY_COUNT)]
                heute_screens += sum("heute" in s for s in shown) >= 3
                seen = Counter(w for s in shown for w in s if len(w) >= 7)
                shared_screens += any(n >= 2 for n in seen.values())

    def share(n, d):
        return 100.0 * n / d if d else 0.0

    top_share, top_category, top_band = max(
        (counts.most_common(1)[0][1] / sign_days, CATEGORIES[c], counts.most_common(1)[0][0])
        for c, counts in enumerate(band_counts))
    ordered = sorted(p for s in summaries for p in s.values())
    return {
        "first day": first_day, "last day": last_day,
        "same as the day before %": share(same_days, compared_days),
        "longest run": longest,
        "most frequent sentence": (100 * top_share, top_category, top_band),
        "screens with 3+ heute %": share(heute_screens, screens), "screens": screens,
        "screens sharing a word %": share(shared_screens, screens),
        "per category": {
            "change > 40 points  %": [share(sum(d > 40 for d in cs), len(cs)) for cs in changes],
            "change > 20 points  %": [share(sum(d > 20 for d in cs), len(cs)) for cs in changes],
            "median change       ": [statistics.median(cs) for cs in changes],
            "corr. with day before": [correlation(ps) for ps in pairs],
            "band 1              %": [share(counts[1], sum(counts.values())) for counts in band_counts],
            "band 24             %": [share(counts[24], sum(counts.values())) for counts in band_counts],
            "fullest band        %": [share(counts.most_common(1)[0][1], sum(counts.values())) for counts in band_counts],
        },
        "unused bands": [24 - len(counts) for counts in band_counts],
        "summary 5th/95th": (percentile(ordered, 0.05), percentile(ordered, 0.95)),
        "signs": sign_figures(summaries),
    }


def main():
    arguments = sys.argv[1:]
    tool = Path("build/release/tools/data/horoskop-data")
    if "--tool" in arguments:
        at = arguments.index("--tool")
        tool = Path(arguments[at + 1])
        del arguments[at:at + 2]
    data_dir = Path(arguments[0] if len(arguments) > 0 else "build/release/data")
    sentences = read_sentences(arguments[1] if len(arguments) > 1 else "src/texts/category_sentences.inc")
    f = value_figures(data_dir, sentences)

    lines = [l for l in (data_dir / "water.vga").read_bytes().decode("cp437").split("\r\n") if l.strip()]
    moon_only = sum(all(w in MOON_WORDS for w in words(l[10:])) for l in lines)

    longest, top, signs = f["longest run"], f["most frequent sentence"], f["signs"]
    print(f"same sentence as the day before:  {f['same as the day before %']:5.1f} %")
    print(f"longest run of one sentence:      {longest[0]} days ({longest[1]}, {longest[2]}, {longest[3]})")
    print(f"most frequent sentence:           {top[0]:5.1f} % of days ({top[1]} {top[2]})")
    print(f"screens with 3+ \"heute\":          {f['screens with 3+ heute %']:5.1f} % of {f['screens']} screens")
    print(f"screens sharing a 7+ letter word: {f['screens sharing a word %']:5.1f} %")
    print(f"ticker lines on the Moon alone:   {100.0 * moon_only / len(lines) if lines else 0.0:5.1f} % of {len(lines)} lines")

    print()
    print(" " * 23 + "".join(f"{c:>7}" for c in CATEGORIES) + "    range")
    for name, figures in f["per category"].items():
        precision = 2 if name.startswith("corr") else 1
        cells = "".join(f"{v:7.{precision}f}" for v in figures)
        print(f"{name}  {cells}   {min(figures):.{precision}f}-{max(figures):.{precision}f}")
    print(f"summary percentage 5th/95th:      {f['summary 5th/95th'][0]} / {f['summary 5th/95th'][1]} %")
    print()
    print(f"two signs' summaries, median r:   {signs['median correlation']:5.2f}")
    print(f"variance common to all signs:     {signs['common variance %']:5.1f} % of the summary's")
    for name in ("new moon", "full moon"):
        print(f"{name + ' weeks, across 50 %:':34}{signs[name + ' other side %']:5.1f} % of the signs"
              f" (summary {signs[name + ' mean %']:.0f} % on average)")
    print()
    for line in sky_figures(tool, f["first day"], f["last day"], lines):
        print(line)


if __name__ == "__main__":
    main()
