#!/usr/bin/python3
"""Times the Python module and the SQLite extension against their peers on one word list,
side by side in one run: median wall seconds of REPS runs, taken round-robin so that a slow
moment of the machine hits every contender alike.

    bench_bindings.py WORDS_FILE SQLITE_EXTENSION [REPS]

Run it through bench/bindings/compare.sh, which builds the pieces and the input.
"""

import sys

import tartivo
from round_robin import round_robin
from sqlite_words import words_table

try:
    import icu
except ImportError:
    icu = None


def sqlite_table(words, extension):
    db = words_table(words, extension)
    if icu is not None:
        icu_collator = icu.Collator.createInstance(icu.Locale("ur"))
        db.create_collation("icu_ur", icu_collator.compare)
    return db


def main():
    words_file, extension = sys.argv[1], sys.argv[2]
    reps = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    with open(words_file, encoding="utf-8") as source:
        words = source.read().split("\n")[:-1]
    # The whole order, as SQLite's urdu collation has it, so that the orders can be checked.
    c = tartivo.Collator(strength="identical")
    db = sqlite_table(words, extension)

    def query(sql):
        return lambda: [row[0] for row in db.execute(sql)]

    contenders = {
        "Collator.sort(words)": lambda: c.sort(words),
        "sorted(words, key=c.key)": lambda: sorted(words, key=c.key),
        "sorted(words)  (code points)": lambda: sorted(words),
        "SQLite ORDER BY w COLLATE urdu": query("SELECT w FROM t ORDER BY w COLLATE urdu"),
        "SQLite ORDER BY w  (bytes)": query("SELECT w FROM t ORDER BY w"),
    }
    try:
        import pandas
    except ImportError:
        pandas = None
    if pandas is not None:
        series = pandas.Series(words)
        contenders["pandas sort_values(key=pandas_key(c))"] = \
            lambda: series.sort_values(key=tartivo.pandas_key(c)).tolist()
        contenders["pandas sort_values(key=map(c.key))"] = \
            lambda: series.sort_values(key=lambda s: s.map(c.key)).tolist()
    if icu is not None:
        icu_collator = icu.Collator.createInstance(icu.Locale("ur"))
        contenders["PyICU sorted(key=getSortKey)"] = \
            lambda: sorted(words, key=icu_collator.getSortKey)
        if "--icu-sqlite" in sys.argv:
            contenders["SQLite ORDER BY w COLLATE icu_ur"] = \
                query("SELECT w FROM t ORDER BY w COLLATE icu_ur")

    median, results = round_robin(contenders, reps)

    # The orders agree before any figure counts.
    expected = results["Collator.sort(words)"]
    assert results["SQLite ORDER BY w COLLATE urdu"] == expected, "SQLite order differs"
    assert [c.key(w) for w in results["sorted(words, key=c.key)"]] == \
        [c.key(w) for w in expected], "key order differs"
    if pandas is not None:
        assert results["pandas sort_values(key=pandas_key(c))"] == expected, "pandas order differs"

    print(f"{len(words)} words, medians of {reps} runs ({tartivo.__version__}):")
    for name, seconds in median.items():
        print(f"  {name:36s} {seconds:8.3f} s")
    print("Ratios (targets in brackets):")

    def ratio(label, a, b, target):
        if a in median and b in median:
            print(f"  {label:60s} {median[a] / median[b]:6.2f}x  [{target}]")

    ratio("Collator.sort / PyICU sorted(key=getSortKey)", "Collator.sort(words)",
          "PyICU sorted(key=getSortKey)", "<= 0.1")
    ratio("Collator.sort / sorted(words)", "Collator.sort(words)",
          "sorted(words)  (code points)", "<= 1")
    ratio("sorted(key=c.key) / PyICU sorted(key=getSortKey)", "sorted(words, key=c.key)",
          "PyICU sorted(key=getSortKey)", "< 1")
    ratio("pandas_key / sort_values(key=map(c.key))", "pandas sort_values(key=pandas_key(c))",
          "pandas sort_values(key=map(c.key))", "< 1")
    ratio("ORDER BY COLLATE urdu / ORDER BY", "SQLite ORDER BY w COLLATE urdu",
          "SQLite ORDER BY w  (bytes)", "<= 2.5")
    ratio("ORDER BY COLLATE icu_ur / ORDER BY", "SQLite ORDER BY w COLLATE icu_ur",
          "SQLite ORDER BY w  (bytes)", "peer")


if __name__ == "__main__":
    main()
