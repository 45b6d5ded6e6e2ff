#!/usr/bin/env bash
# Runs the main dialog under a virtual X display, opens a word file, presses Sort and saves a
# picture of the dialog.
#   scripts/screenshot.sh [BUILD_DIR] [OUTPUT_PNG] [WORD_FILE]
# (defaults: build, docs/screenshot.png, data/sample-words.txt)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build}")
output=$(realpath -m "${2:-docs/screenshot.png}")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

words=$(realpath "${3:-data/sample-words.txt}" 2>/dev/null || true)
if [[ -n "${3:-}" && ! -f "$words" ]]; then
    echo "screenshot.sh: no word file $3" >&2
    exit 2
fi
if [[ ! -f "$words" ]]; then
    words=$scratch/words.txt
    printf '%s\n' 'کتاب' 'آم' 'بھائی' 'پانی' 'اردو' 'چھانٹی' 'ٹوپی' 'باغ' >"$words"
fi

cmake --build "$build" --target tartivo-screenshot -j2
mkdir -p "$(dirname "$output")"
# Run where no collation table lies, so the dialog loads the one shipped with the build.
cd "$scratch"
xvfb-run -a -s "-screen 0 1600x1200x24 -dpi 96" \
    "$build/bin/tartivo-screenshot" "$words" "$output"
echo "Saved $output"
