#!/usr/bin/env bash
# Times tartivo-sort against GNU sort in byte order (LC_ALL=C) on input larger than the
# buffer, side by side in one run: a file of SIZE bytes of mixed Urdu lines (made by
# repeating scripts/make-mixed-lines output) sorted with -S 256M and the same -T; then -m of
# eight sorted files of SIZE/8 bytes each. Prints each run's wall time and peak memory
# (/usr/bin/time) and checks that tartivo-sort's outputs agree with each other.
#
#   bench/external-sort.sh [BUILD_DIR] [SIZE_MB]    (defaults: build, 3072)
#
# Environment: REPS (default 1), WORK (default: a fresh temporary folder, removed at the end).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
size_mb=${2:-3072}
reps=${REPS:-1}
sort_bin=$build/bin/tartivo-sort
export TARTIVO_TABLE=${TARTIVO_TABLE:-$root/data/UrduCollationTable.txt}

if [[ -n "${WORK:-}" ]]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
mkdir -p "$work/tmp"

# A piece of real-looking lines, repeated (with a running number, so that lines differ) up
# to the size asked for; awk counts bytes only in the C locale.
"$root/scripts/make-mixed-lines" --lines 400000 --seed 7 >"$work/piece.txt"
LC_ALL=C awk -v want=$((size_mb * 1024 * 1024)) '
    { line[NR] = $0 }
    END { total = 0; for (round = 1; total < want; round++) for (i = 1; i <= NR && total < want; i++) { s = line[i] " " round; print s; total += length(s) + 1 } }' \
    "$work/piece.txt" >"$work/big.txt"
echo "Input: $(wc -l <"$work/big.txt") lines, $(wc -c <"$work/big.txt") bytes"

# Each command starts with no dirty pages of the one before (or of the input just written)
# still to be written back, which would slow it on a machine with a slow disk.
measure() {
    local name=$1
    shift
    sync
    /usr/bin/time -f "$name: %e s wall, %U s user, %S s system, %M KB peak" "$@"
}

for ((r = 1; r <= reps; r++)); do
    measure "tartivo-sort -S 256M" "$sort_bin" -S 256M -T "$work/tmp" -o "$work/tartivo.out" "$work/big.txt"
    measure "LC_ALL=C sort -S 256M" env LC_ALL=C sort -S 256M -T "$work/tmp" -o "$work/gnu.out" "$work/big.txt"
done

# Eight sorted inputs for -m, each sorted by the tool that merges it.
split -n l/8 "$work/big.txt" "$work/part."
for part in "$work"/part.??; do
    "$sort_bin" -S 1G -T "$work/tmp" -o "$part.tartivo" "$part"
    LC_ALL=C sort -S 1G -T "$work/tmp" -o "$part.gnu" "$part"
done
for ((r = 1; r <= reps; r++)); do
    measure "tartivo-sort -m (8 files)" "$sort_bin" -m -o "$work/tartivo-merged.out" "$work"/part.??.tartivo
    measure "LC_ALL=C sort -m (8 files)" env LC_ALL=C sort -m -o "$work/gnu-merged.out" "$work"/part.??.gnu
done
cmp "$work/tartivo.out" "$work/tartivo-merged.out" && echo "tartivo-sort: the merge of the sorted parts is the sort of the whole"
