#!/usr/bin/python3
"""Times Collator.finditer against PyICU's StringSearch with a primary-strength Urdu collator
on one text, side by side in one run: median wall seconds of REPS runs, taken in turn.

    bench_search.py TEXT_FILE PATTERN [REPS]

Run it through bench/search/compare.sh, which builds the module and the input.
"""

import statistics
import sys
import time

import icu
import tartivo


def timed(run):
    start = time.perf_counter()
    result = run()
    return time.perf_counter() - start, result


def icu_matches(text, pattern):
    collator = icu.Collator.createInstance(icu.Locale("ur"))
    collator.setStrength(icu.Collator.PRIMARY)
    search = icu.StringSearch(pattern, text, collator)
    spans = []
    start = search.first()
    while start != icu.StringSearch.DONE:
        spans.append((start, start + search.getMatchedLength()))
        start = search.nextMatch()
    return spans


def main():
    path, pattern = sys.argv[1], sys.argv[2]
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    with open(path, encoding="utf-8") as source:
        text = source.read()
    collator = tartivo.Collator(levels=1)
    contenders = {
        "tartivo Collator(levels=1).finditer": lambda: list(collator.finditer(text, pattern)),
        "PyICU StringSearch, ur, PRIMARY": lambda: icu_matches(text, pattern),
    }
    times = {name: [] for name in contenders}
    found = {}
    for _ in range(reps):
        for name, run in contenders.items():
            seconds, spans = timed(run)
            times[name].append(seconds)
            found[name] = len(spans)
    print(f"{len(text.encode('utf-8')) / 1e6:.0f} MB of text, pattern {pattern!r}, median of {reps}")
    base = statistics.median(times["PyICU StringSearch, ur, PRIMARY"])
    for name, seconds in times.items():
        median = statistics.median(seconds)
        print(f"{name:40s} {median:8.3f} s  {base / median:6.1f}x  {found[name]} matches")


if __name__ == "__main__":
    main()
