#!/usr/bin/python3
"""Times SQLite's ORDER BY w COLLATE urdu against plain ORDER BY w in processes that load
only the SQLite extension and in processes that have imported the Python module tartivo
first, side by side in one run: a module and an extension that each keep their copy of the
core to themselves cost nothing to each other. A benchmark, not a test.

    sqlite_beside_module.py WORDS_FILE LABEL EXTENSION PYTHONPATH [LABEL EXTENSION PYTHONPATH ...]

Each LABEL names a build: its extension and the folder its tartivo package is imported from
(e.g. this tree's build and an older one). Every (build, with or without the module)
process runs REPS pairs of the two queries; ROUNDS rounds of all the processes are taken
round-robin, and the medians of the ratios are printed.
"""

import json
import os
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD = r"""
import json, statistics, sys, time
from sqlite_words import words_table
words_file, extension, with_module, reps = sys.argv[1], sys.argv[2], sys.argv[3] == "1", int(sys.argv[4])
if with_module:
    import tartivo
    tartivo.Collator().sort(["\u0628", "\u0627"])
with open(words_file, encoding="utf-8") as source:
    words = source.read().split("\n")[:-1]
db = words_table(words, extension)

def seconds(sql):
    start = time.perf_counter()
    for _ in db.execute(sql):
        pass
    return time.perf_counter() - start

ratios = []
for _ in range(reps):
    collated = seconds("SELECT w FROM t ORDER BY w COLLATE urdu")
    plain = seconds("SELECT w FROM t ORDER BY w")
    ratios.append(collated / plain)
print(json.dumps({"ratio": statistics.median(ratios), "collated": collated}))
"""


def main():
    words_file, builds = sys.argv[1], sys.argv[2:]
    if not builds or len(builds) % 3:
        sys.exit(__doc__)
    reps, rounds = int(os.environ.get("REPS", "3")), int(os.environ.get("ROUNDS", "3"))
    runs = {(label, module): [] for label in builds[0::3] for module in (False, True)}
    for _ in range(rounds):
        for label, extension, path in zip(builds[0::3], builds[1::3], builds[2::3]):
            for module in (False, True):
                done = subprocess.run([sys.executable, "-c", CHILD, words_file, extension,
                                       "1" if module else "0", str(reps)],
                                      env={**os.environ, "PYTHONPATH": path + os.pathsep + HERE},
                                      capture_output=True, text=True, check=True)
                runs[label, module].append(json.loads(done.stdout)["ratio"])
    print(f"ORDER BY w COLLATE urdu / ORDER BY w, medians of {rounds} processes x {reps} pairs:")
    for label in builds[0::3]:
        alone, beside = (statistics.median(runs[label, m]) for m in (False, True))
        print(f"  {label:24s} extension alone {alone:5.2f}x   after import tartivo {beside:5.2f}x")


if __name__ == "__main__":
    main()
