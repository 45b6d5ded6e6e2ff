#!/usr/bin/env bash
# Installs the build tree into a scratch prefix, then builds a small program against it
# twice, with find_package(Tartivo) and with pkg-config, and checks what both print.
#   consumer-build.sh <build dir> <consumer source dir>
set -euo pipefail
build=$1 source=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"
export TARTIVO_TABLE=$prefix/share/tartivo/UrduCollationTable.txt

# Urdu order puts پ before ٹ; code-point order would not (U+067E is above U+0679).
words=(ٹوپی پانی بات)
expected=$'بات\nپانی\nٹوپی'

cmake -S "$source" -B "$scratch/cmake-build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$scratch/configure.log"
cmake --build "$scratch/cmake-build" >"$scratch/build.log"
got=$("$scratch/cmake-build/consumer" "${words[@]}")
[[ $got == "$expected" ]] || { echo "find_package consumer printed: $got" >&2; exit 1; }

libdir=$(dirname "$(find "$prefix" -name tartivo.pc)")
PKG_CONFIG_PATH=$libdir g++ -o "$scratch/pc-consumer" "$source/main.cpp" \
    $(PKG_CONFIG_PATH=$libdir pkg-config --cflags --libs tartivo)
got=$("$scratch/pc-consumer" "${words[@]}")
[[ $got == "$expected" ]] || { echo "pkg-config consumer printed: $got" >&2; exit 1; }
echo "both consumers sorted: ${got//$'\n'/ }"
