#!/usr/bin/env bash
# The Python package installed the ways Python users install it, each into a fresh venv that
# sees Debian's packages (setuptools, pybind11, pandas):
#   1. python3 -m build --no-isolation makes an sdist and a wheel from it (the one full build
#      of the core here, from what the sdist holds); pip installs the wheel;
#   2. pip install --no-build-isolation from the checkout, building the module in the CMake
#      build tree the tests use (TARTIVO_CMAKE_BUILD_DIR), so the core is not compiled again.
# Each venv then imports tartivo from its own site-packages and sorts with the table it holds.
#   python-install.sh <cmake build dir> <source dir>
set -euo pipefail
build=$(realpath "$1") root=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
unset TARTIVO_TABLE PYTHONPATH

check() { # <venv>
    (cd "$scratch" && "$1/bin/python" - <<'EOF_PY'
import pathlib, pickle, sys
import tartivo
where = pathlib.Path(tartivo.__file__).parent
assert pathlib.Path(sys.prefix) in where.parents, where
assert (where / "UrduCollationTable.txt").is_file() and (where / "py.typed").is_file()
c = tartivo.Collator()
assert c.sort(["ٹوپی", "پانی", "بات"]) == ["بات", "پانی", "ٹوپی"]
assert pickle.loads(pickle.dumps(c)) == c
print("sorted with", where)
EOF_PY
    )
}

log=$scratch/log
/usr/bin/python3 -m build --no-isolation --outdir "$scratch/dist" "$root" >"$log" 2>&1 ||
    { tail -n 40 "$log" >&2; exit 1; }
/usr/bin/python3 -m venv --system-site-packages "$scratch/wheel"
"$scratch/wheel/bin/pip" install -q --no-index --no-deps "$scratch"/dist/tartivo-*.whl
check "$scratch/wheel"

/usr/bin/python3 -m venv --system-site-packages "$scratch/checkout"
TARTIVO_CMAKE_BUILD_DIR=$build "$scratch/checkout/bin/pip" install -q --no-index --no-deps \
    --no-build-isolation "$root" >"$log" 2>&1 || { tail -n 40 "$log" >&2; exit 1; }
check "$scratch/checkout"
