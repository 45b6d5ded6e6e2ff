#!/usr/bin/env bash
# Times tartivo-sort against its peers on one million real Urdu words, side by side:
# GNU sort in byte order (LC_ALL=C), GNU sort in the Urdu locale, and a small ICU program
# (CLDR's Urdu collation); against GNU sort in byte order on as many mixed-script lines
# (scripts/make-mixed-lines); then the field sort: a million-line TSV of two real Urdu words
# and a number, by the second field (-t TAB -k2,2) and by the number (-k3,3n), against GNU
# sort in byte order with the same options. Prints the median wall time and peak memory of
# each, and the ratios that tartivo-sort is held to.
#
#   bench/compare.sh [BUILD_DIR]      (default: build; the tools are built there if needed)
#
# Environment: REPS (default 5), LINES (default 1000000), SEED (default 42),
#              WORK (default: a fresh temporary folder, removed at the end).
# The word list is extracted at run time from Debian's apertium-urd dictionary (installed
# when run as root) and from the project's own word lists in data/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build}
reps=${REPS:-5}
lines=${LINES:-1000000}
seed=${SEED:-42}
dictionary=/usr/share/apertium/apertium-urd/apertium-urd.urd.dix
urdu_locale=ur_PK.UTF-8

if [[ -n "${WORK:-}" ]]; then
    work=$WORK
    mkdir -p "$work"
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi

as_root() { [[ $(id -u) -eq 0 ]]; }

apt_install() {
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$@" >/dev/null
}

# Tools -----------------------------------------------------------------------------------
if [[ ! -x /usr/bin/time ]]; then
    as_root || { echo "compare.sh: /usr/bin/time is missing (Debian package 'time')" >&2; exit 2; }
    apt_install time
fi
if [[ ! -f $dictionary ]] && as_root; then
    apt-get update -qq && apt_install apertium-urd || true
fi

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$(nproc)" --target tartivo-sort >/dev/null
tartivo="$build/bin/tartivo-sort"
icu="$build/bin/icu_sort"
cmake --build "$build" -j "$(nproc)" --target icu_sort >/dev/null 2>&1 || true

table="$root/data/UrduCollationTable.txt"
[[ -f $table ]] || table="$build/share/tartivo/UrduCollationTable.txt"
[[ -f $table ]] || { echo "compare.sh: no collation table found" >&2; exit 2; }

# Locale for GNU sort's Urdu order -----------------------------------------------------------
have_urdu_locale() { locale -a 2>/dev/null | grep -qix 'ur_PK\.utf-\?8'; }
if ! have_urdu_locale && as_root && [[ -f /usr/share/i18n/locales/ur_PK ]]; then
    localedef -i ur_PK -f UTF-8 "$urdu_locale" >/dev/null 2>&1 || true
fi
skip_notes=()
have_urdu_locale || skip_notes+=("LC_ALL=$urdu_locale sort: skipped, the locale is not available (needs root and Debian's locales package)")
[[ -x $icu ]] || skip_notes+=("icu_sort: skipped, not built (ICU development files missing)")

# Input: one million lines of real Urdu words -------------------------------------------------
input="$work/input.txt"
"$root/bench/urdu-input.sh" "$input" "$lines" "$seed"

# Input: as many mixed-script lines (Urdu words with Latin words, numbers, punctuation) ----------
mixed="$work/mixed.txt"
mixed_words=()
[[ -f ${dictionary%/*}/urd.automorf.att.gz ]] && mixed_words=(--apertium)
"$root/scripts/make-mixed-lines" --lines "$lines" --seed "$seed" "${mixed_words[@]}" >"$mixed"
echo "Mixed input: $lines lines from scripts/make-mixed-lines, $(wc -c <"$mixed") bytes (seed $seed)"

# Input: a TSV of two words (drawn from the Urdu input) and a number -------------------------
fields="$work/fields.tsv"
awk -v seed="$seed" -v n="$lines" 'BEGIN { srand(seed + 1) } { w[NR] = $0 }
    END { for (i = 0; i < n; i++)
              printf "%s\t%s\t%d\n", w[int(rand() * NR) + 1], w[int(rand() * NR) + 1], int(rand() * 1000000) }' \
    "$input" >"$fields"
echo "Fields: $lines lines of two words and a number, $(wc -c <"$fields") bytes"

# Timing ----------------------------------------------------------------------------------------
# Each tool is run straight from this shell, its locale in LC_ALL (empty: the caller's), and
# timed with bash's own clock: no helper process of the measurement is counted in the time.
# Peak memory is measured in runs of its own under /usr/bin/time.
names=()
locales=()
commands=()
add_tool() {
    names+=("$1")
    locales+=("$2")
    commands+=("$(printf '%q ' "${@:3}")")
}
add_tool "tartivo-sort" "${LC_ALL:-}" "$tartivo" --table "$table" "$input"
add_tool "LC_ALL=C sort" C sort "$input"
have_urdu_locale && add_tool "LC_ALL=$urdu_locale sort" "$urdu_locale" sort "$input"
[[ -x $icu ]] && add_tool "icu_sort" "${LC_ALL:-}" "$icu" "$input"
whole_line_tools=${#names[@]}
mixed_tool=${#names[@]}
add_tool "tartivo-sort (mixed lines)" "${LC_ALL:-}" "$tartivo" --table "$table" "$mixed"
add_tool "LC_ALL=C sort (mixed lines)" C sort "$mixed"
field_tools=${#names[@]}
# The field sort, each case beside GNU sort with the same options.
tab=$'\t'
for key in -k2,2 -k3,3n; do
    add_tool "tartivo-sort -t TAB $key" "${LC_ALL:-}" "$tartivo" --table "$table" -t "$tab" "$key" "$fields"
    add_tool "LC_ALL=C sort -t TAB $key" C sort -t "$tab" "$key" "$fields"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
now_us() { echo "${EPOCHREALTIME/./}"; }

declare -A time_ms memory_kb
for ((t = 0; t < ${#names[@]}; t++)); do
    : >"$work/times.$t"
    : >"$work/memory.$t"
done
# Round-robin, so that a slow moment of the machine hits every tool alike.
for ((r = 0; r < reps; r++)); do
    for ((t = 0; t < ${#names[@]}; t++)); do
        eval "command=(${commands[t]})"
        # The last run's output goes first: freeing its pages is no part of this run.
        rm -f "$work/out.$t"
        start=$(now_us)
        LC_ALL=${locales[t]} "${command[@]}" >"$work/out.$t"
        end=$(now_us)
        echo $(((end - start) / 1000)) >>"$work/times.$t"
        if [[ $(wc -l <"$work/out.$t") -ne $lines ]]; then
            echo "compare.sh: ${names[t]} did not write $lines lines" >&2
            exit 2
        fi
        rm -f "$work/out.$t"
        LC_ALL=${locales[t]} /usr/bin/time -f '%M' -o "$work/peak" "${command[@]}" >"$work/out.$t"
        tail -n 1 "$work/peak" >>"$work/memory.$t"
    done
done
for ((t = 0; t < ${#names[@]}; t++)); do
    time_ms[$t]=$(median <"$work/times.$t")
    memory_kb[$t]=$(median <"$work/memory.$t")
done

echo
echo "Medians of $reps runs:"
printf '  %-34s %10s %14s\n' "program" "wall ms" "peak memory KB"
for ((t = 0; t < ${#names[@]}; t++)); do
    printf '  %-34s %10s %14s\n' "${names[t]}" "${time_ms[$t]}" "${memory_kb[$t]}"
done
for note in "${skip_notes[@]}"; do
    echo "  note: $note"
done

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b > 0) ? a / b : 0 }'; }
echo
echo "Ratios of tartivo-sort (target in brackets):"
echo "  wall time / LC_ALL=C sort:   $(ratio "${time_ms[0]}" "${time_ms[1]}")  [<= 0.5]"
for ((t = 2; t < whole_line_tools; t++)); do
    if [[ ${names[t]} == icu_sort ]]; then
        echo "  wall time / icu_sort:        $(ratio "${time_ms[0]}" "${time_ms[$t]}")  [<= 0.15]"
    else
        echo "  wall time / ${names[t]}: $(ratio "${time_ms[0]}" "${time_ms[$t]}")"
    fi
done
echo "  peak memory / LC_ALL=C sort: $(ratio "${memory_kb[0]}" "${memory_kb[1]}")  [<= 1.5]"
mixed_ratio=$(ratio "${time_ms[$mixed_tool]}" "${time_ms[$((mixed_tool + 1))]}")
echo "  mixed lines, wall time / LC_ALL=C sort: $mixed_ratio  [<= 0.35]"
for ((t = field_tools; t + 1 < ${#names[@]}; t += 2)); do
    echo "  ${names[t]} / ${names[t + 1]}: wall $(ratio "${time_ms[$t]}" "${time_ms[$((t + 1))]}") [<= 0.5], peak memory $(ratio "${memory_kb[$t]}" "${memory_kb[$((t + 1))]}")"
done
