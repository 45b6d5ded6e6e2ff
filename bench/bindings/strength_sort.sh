#!/usr/bin/env bash
# Python sorts of a million distinct Urdu words against PyICU and sorted(), and the default
# key path of this build against another build's module. A benchmark, not a test.
#
#   bench/bindings/strength_sort.sh [BUILD_DIR] [OTHER_BUILD_DIR]   (default build/)
#
# Environment: REPS (default 5), SEED (default 42).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
other=${2:-}

cmake --build "$build" -j2 --target tartivo_python >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/urdu-input.sh" "$work/words.txt" 1000000 "${SEED:-42}"
/usr/bin/python3 "$root/bench/bindings/strength_sort.py" "$work/words.txt" "$build/python" \
    ${other:+"$other/python"} "${REPS:-5}"
