#!/usr/bin/python3
"""Python sorts of one million distinct Urdu words (real words glued in pairs) side by side
in one run: Collator.sort at the default (tertiary) and identical strengths, sorted with its
keys, PyICU's sorted(key=getSortKey) and plain sorted(); then, each in processes of its own,
round-robin, Collator.key and Collator.sort of this build against another (a build of the
earlier sources), to show what the strength options cost the default path. Medians of REPS.

    strength_sort.py WORDS_FILE THIS_PYTHONPATH [OTHER_PYTHONPATH] [REPS]

Run it through bench/bindings/strength_sort.sh, which builds the pieces and the input.
"""

import json
import random
import statistics
import subprocess
import sys

from round_robin import round_robin


def distinct_words(path, count=1_000_000, seed=7):
    with open(path, encoding="utf-8") as source:
        words = sorted(set(source.read().split("\n")[:-1]))
    rng = random.Random(seed)
    glued = set()
    while len(glued) < count:
        glued.add(rng.choice(words) + rng.choice(words))
    result = list(glued)
    rng.shuffle(result)
    return result


# Run in a process per build: the median seconds of keying every word and of one sort.
KEY_PATH = """
import json, statistics, sys, time, tartivo
words = open(sys.argv[1], encoding="utf-8").read().split("\\n")[:-1]
c = tartivo.Collator()
times = {"Collator.key of every word": [], "Collator.sort(words)": []}
for _ in range(int(sys.argv[2])):
    start = time.perf_counter(); [c.key(w) for w in words]
    times["Collator.key of every word"].append(time.perf_counter() - start)
    start = time.perf_counter(); c.sort(words)
    times["Collator.sort(words)"].append(time.perf_counter() - start)
print(json.dumps({name: statistics.median(values) for name, values in times.items()}))
"""


def main():
    words_file, this_path = sys.argv[1], sys.argv[2]
    other_path = sys.argv[3] if len(sys.argv) > 3 and not sys.argv[3].isdigit() else None
    reps = int(sys.argv[-1]) if sys.argv[-1].isdigit() else 5
    sys.path.insert(0, this_path)
    import icu
    import tartivo

    words = distinct_words(words_file)
    tertiary = tartivo.Collator()
    identical = tartivo.Collator(strength="identical")
    root = icu.Collator.createInstance(icu.Locale("ur"))
    contenders = {
        "Collator.sort(words)  (tertiary)": lambda: tertiary.sort(words),
        "Collator(strength='identical').sort": lambda: identical.sort(words),
        "sorted(words, key=c.key)": lambda: sorted(words, key=tertiary.key),
        "PyICU sorted(key=getSortKey)": lambda: sorted(words, key=root.getSortKey),
        "sorted(words)  (code points)": lambda: sorted(words),
    }
    median, results = round_robin(contenders, reps)
    # The orders agree before any figure counts.
    assert results["Collator.sort(words)  (tertiary)"] == results["sorted(words, key=c.key)"]
    print(f"{len(words)} distinct words, medians of {reps} runs:")
    for name, seconds in median.items():
        print(f"  {name:40s} {seconds:8.3f} s")
    base = median["Collator.sort(words)  (tertiary)"]
    for peer, target in (("PyICU sorted(key=getSortKey)", "<= 0.15"),
                         ("sorted(words)  (code points)", "<= 0.5")):
        print(f"  Collator.sort / {peer:34s} {base / median[peer]:6.2f}x  [{target}]")

    if other_path is None:
        return
    distinct = words_file + ".distinct"
    with open(distinct, "w", encoding="utf-8") as out:
        out.write("".join(w + "\n" for w in words))
    runs = {this_path: [], other_path: []}
    for _ in range(3):
        for path in runs:
            done = subprocess.run([sys.executable, "-c", KEY_PATH, distinct, str(reps)],
                                  env={"PYTHONPATH": path, "TARTIVO_TABLE": ""},
                                  capture_output=True, text=True, check=True)
            runs[path].append(json.loads(done.stdout))
    print("Default path, this build against the other (medians of 3 processes):")
    for name in runs[this_path][0]:
        ours = statistics.median(r[name] for r in runs[this_path])
        theirs = statistics.median(r[name] for r in runs[other_path])
        print(f"  {name:32s} {ours:7.3f} s against {theirs:7.3f} s: {ours / theirs:5.2f}x")


if __name__ == "__main__":
    main()
