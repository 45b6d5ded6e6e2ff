#!/usr/bin/env bash
# Times the Python module and the SQLite extension against their peers (PyICU, Python's
# sorted, SQLite's own ORDER BY) on one million real Urdu words. A benchmark, not a test.
#
#   bench/bindings/compare.sh [BUILD_DIR] [--icu-sqlite]   (default build/)
#
# Environment: REPS (default 5), LINES (default 1000000), SEED (default 42).
# --icu-sqlite adds SQLite with a Python collation around ICU (slow: about ten seconds a run).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$root/build}
shift || true

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tartivo_python tartivo_sqlite >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$root/bench/urdu-input.sh" "$work/words.txt" "${LINES:-1000000}" "${SEED:-42}"
PYTHONPATH="$build/python" /usr/bin/python3 "$root/bench/bindings/bench_bindings.py" \
    "$work/words.txt" "$build/lib/tartivo_sqlite.so" "${REPS:-5}" "$@"
