#!/usr/bin/env bash
# Writes the benchmarks' input: LINES lines (default 1000000) drawn with repetition, seeded
# (default 42), from the real Urdu words of Debian's apertium-urd dictionary and the
# project's word lists in data/. Prints one line about the input.
#
#   bench/urdu-input.sh OUTPUT [LINES] [SEED]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
output=$1
lines=${2:-1000000}
seed=${3:-42}
dictionary=/usr/share/apertium/apertium-urd/apertium-urd.urd.dix

words=$(mktemp)
trap 'rm -f "$words"' EXIT
{
    if [[ -f $dictionary ]]; then
        grep -o 'lm="[^"]*"' "$dictionary" | sed 's/^lm="//; s/"$//'
    fi
    for list in "$root"/data/*.txt; do
        [[ -f $list && $(basename "$list") != UrduCollationTable.txt && $(basename "$list") != CMakeLists.txt ]] || continue
        sed 's/\r$//' "$list"
    done
} | grep -v '^$' | LC_ALL=C sort -u >"$words"
distinct=$(wc -l <"$words")
if ((distinct == 0)); then
    echo "urdu-input.sh: no Urdu words found: install apertium-urd (as root) or add data/ word lists" >&2
    exit 2
fi
# Seeded draws with repetition, so the file is the same on every run of the same seed.
awk -v seed="$seed" -v n="$lines" 'BEGIN { srand(seed) } { w[NR] = $0 }
    END { for (i = 0; i < n; i++) print w[int(rand() * NR) + 1] }' "$words" >"$output"
echo "Input: $lines lines drawn from $distinct distinct words, $(wc -c <"$output") bytes (seed $seed)"
