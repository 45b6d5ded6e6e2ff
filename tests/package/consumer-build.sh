#!/usr/bin/env bash
# Installs the build tree into a scratch prefix (not the one it was configured for), then
# builds the README's C++ example as written, with find_package(Tartivo) as
# docs/bindings.md shows it (no C++ standard set) and with pkg-config, and runs both without
# TARTIVO_TABLE: the installed library finds the table under its own prefix.
#   consumer-build.sh <build dir> <source dir>
set -euo pipefail
build=$1 root=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
prefix=$scratch/prefix
unset TARTIVO_TABLE

cmake --install "$build" --prefix "$prefix" >"$scratch/install.log"

# The first fenced block of a language after the first line that matches a pattern.
# (The pattern goes through the environment: awk -v would take its backslashes as escapes.)
fenced() {
    after=$2 open="\`\`\`$3" awk '$0 ~ ENVIRON["after"] {seen = 1}
        seen && $0 == ENVIRON["open"] {inside = 1; next}
        inside && $0 == "```" {exit}
        inside' "$1"
}

# The README's statements in a main() that prints the words they sorted.
consumer=$scratch/consumer
mkdir "$consumer"
example=$(fenced "$root/README.md" '^C\+\+ \(after' cpp)
[[ $example == *'tartivo::Collator'* ]] || { echo "no C++ example in README.md" >&2; exit 1; }
{
    grep '^#include' <<<"$example"
    echo '#include <iostream>'
    echo 'int main() {'
    grep -v '^#include' <<<"$example"
    echo '    for (const auto& word : words) std::cout << word << "\n";'
    echo '}'
} >"$consumer/main.cpp"
{
    echo 'cmake_minimum_required(VERSION 3.25)'
    echo 'project(Consumer LANGUAGES CXX)'
    echo 'add_executable(app main.cpp)'
    fenced "$root/docs/bindings.md" '^## C\+\+' cmake
} >"$consumer/CMakeLists.txt"
grep -q 'find_package(Tartivo' "$consumer/CMakeLists.txt"

cmake -S "$consumer" -B "$consumer/build" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release >"$scratch/configure.log"
cmake --build "$consumer/build" >"$scratch/build.log" || { cat "$scratch/build.log" >&2; exit 1; }

# As docs/bindings.md says, with the library's folder for the loader (a scratch prefix).
libdir=$(dirname "$(find "$prefix" -name tartivo.pc)")
export PKG_CONFIG_PATH=$libdir
(cd "$consumer" && g++ -std=c++20 -o pc-app main.cpp $(pkg-config --cflags --libs tartivo))
# The flags leave a newer standard of the consumer in force.
echo 'static_assert(__cplusplus > 202002L);' | cat - "$consumer/main.cpp" |
    g++ -std=c++2b -fsyntax-only $(pkg-config --cflags tartivo) -x c++ -

check() { # <expected words> : both consumers print them, one a line
    local got
    for app in "$consumer/build/app" "$consumer/pc-app"; do
        got=$(LD_LIBRARY_PATH=$(pkg-config --variable=libdir tartivo) "$app")
        [[ ${got//$'\n'/ } == "$1" ]] || { echo "$app printed: $got (expected $1)" >&2; exit 1; }
    done
}
# Urdu order puts پ before ٹ; code-point order would not (U+067E is above U+0679).
check "بات پانی ٹوپی"
# The table under the scratch prefix is the one read: with beh weighed last, بات goes last.
table=$prefix/share/tartivo/UrduCollationTable.txt
sed -i 's/^\[0628\]\[0066,/[0628][0FFF,/' "$table"
check "پانی ٹوپی بات"
echo "both consumers sorted with the table of their prefix"
