#!/usr/bin/env python3
"""How much the daily horoscope varies, in six figures.

    tools/variety.py [DATA_DIR] [SENTENCES]

DATA_DIR holds the twelve sign data files and the daily message file (default
build/release/data, which a release build makes); SENTENCES is the source of
the sentence tables (default src/texts/category_sentences.inc). A category's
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
"""

import re
import sys
from collections import Counter
from datetime import date, timedelta
from pathlib import Path

SIGNS = ["Wassermann", "Fische", "Widder", "Stier", "Zwilling", "Krebs", "Löwe",
         "Jungfrau", "Waage", "Skorpion", "Schütze", "Steinbock"]
SOURCES = Path(__file__).resolve().parent.parent / "src"


def constant_list(header, name, item):
    """The items of a constexpr array in one of the program's headers."""
    text = (SOURCES / header).read_text(encoding="utf-8")
    body = re.search(name + r"\s*=\s*\{([^}]*)\}", text).group(1)
    return re.findall(item, body)


CATEGORIES = constant_list("platform/categories.h", "kCategoryLabels", r'"([^"]*)"')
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
    """The ten tables of 24 sentences from the source file, in UTF-8."""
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


def read_bands(path):
    """Date -> the ten bands of that day, from one sign data file."""
    bands = {}
    for line in Path(path).read_bytes().decode("cp437").split("\r\n"):
        if len(line) < 10:
            continue
        day, month, year = line[0:2], line[3:5], line[6:10]
        if not (day + month + year).isdigit():
            continue
        when = date(int(year), int(month), int(day))
        if when in bands:
            continue  # the program takes the first record of a day
        values = [line[c - 1:c + 2] for c in VALUE_COLUMNS]
        bands[when] = [value_band(number_from_text(v)) for v in values]
    return bands


def words(sentence):
    return [w.lower() for w in LETTERS.findall(sentence)]


def main():
    data_dir = Path(sys.argv[1] if len(sys.argv) > 1 else "build/release/data")
    sentences = read_sentences(sys.argv[2] if len(sys.argv) > 2 else "src/texts/category_sentences.inc")
    sentence_words = [[set(words(s)) for s in table] for table in sentences]

    same_days = compared_days = 0
    longest = (0, "", "", 0)
    band_counts = [Counter() for _ in CATEGORIES]
    sign_days = 0
    screens = heute_screens = shared_screens = 0
    for k, sign in enumerate(SIGNS, start=1):
        bands = read_bands(data_dir / f"{k}.vga")
        days = sorted(bands)
        sign_days += len(days)
        run = [0] * 10
        run_start = [None] * 10
        for i, when in enumerate(days):
            today = bands[when]
            before = bands.get(when - timedelta(days=1))
            for c in range(10):
                band_counts[c][today[c]] += 1
                if before is not None:
                    compared_days += 1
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
                shown = [sentence_words[c][today[c] - 1] for c in range(10)]
                heute_screens += sum("heute" in s for s in shown) >= 3
                seen = Counter(w for s in shown for w in s if len(w) >= 7)
                shared_screens += any(n >= 2 for n in seen.values())

    top_share, top_category, top_band = max(
        (counts.most_common(1)[0][1] / sign_days, CATEGORIES[c], counts.most_common(1)[0][0])
        for c, counts in enumerate(band_counts))

    lines = [l for l in (data_dir / "water.vga").read_bytes().decode("cp437").split("\r\n") if l.strip()]
    moon_only = sum(all(w in MOON_WORDS for w in words(l[10:])) for l in lines)

    def share(n, d):
        return 100.0 * n / d if d else 0.0

    print(f"same sentence as the day before:  {share(same_days, compared_days):5.1f} %")
    print(f"longest run of one sentence:      {longest[0]} days ({longest[1]}, {longest[2]}, {longest[3]})")
    print(f"most frequent sentence:           {100 * top_share:5.1f} % of days ({top_category} {top_band})")
    print(f"screens with 3+ \"heute\":          {share(heute_screens, screens):5.1f} % of {screens} screens")
    print(f"screens sharing a 7+ letter word: {share(shared_screens, screens):5.1f} %")
    print(f"ticker lines on the Moon alone:   {share(moon_only, len(lines)):5.1f} % of {len(lines)} lines")


if __name__ == "__main__":
    main()
