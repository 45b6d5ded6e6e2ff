#!/usr/bin/env bash
# Times search against its peers on about 100 MB of Urdu prose (ten words a line drawn
# from real Urdu words): Python's Collator.finditer against PyICU's StringSearch, and
# tartivo-grep against GNU grep -F. A benchmark, not a test.
#
#   bench/search/compare.sh [BUILD_DIR] [PATTERN]   (default build/, کتاب)
#
# Environment: REPS (default 3), LINES (default 11000000 words), SEED (default 42).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
pattern=${2:-کتاب}

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tartivo_python tartivo-grep >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/urdu-input.sh" "$work/words.txt" "${LINES:-11000000}" "${SEED:-42}"
paste -d' ' - - - - - - - - - - <"$work/words.txt" >"$work/text.txt"
PYTHONPATH="$build/python" /usr/bin/python3 "$root/bench/search/bench_search.py" \
    "$work/text.txt" "$pattern" "${REPS:-3}"
echo "tartivo-grep against grep -F (wall seconds of each run, in turn):"
for _ in $(seq "${REPS:-3}"); do
    for command in "$build/bin/tartivo-grep" "grep -F"; do
        start=$(date +%s.%N)
        LC_ALL=C $command -c "$pattern" "$work/text.txt" >/dev/null
        printf '  %-40s %.3f s\n' "${command##*/}" "$(echo "$(date +%s.%N) - $start" | bc)"
    done
done
