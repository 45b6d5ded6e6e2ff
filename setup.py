"""The compiled part of the Python package tartivo, built with the project's CMake (see
pyproject.toml): the module _tartivo and, beside it, the shipped collation table.

TARTIVO_CMAKE_BUILD_DIR names an existing CMake build tree of this checkout to build the
module in (and reuse what it has built) instead of a fresh one.
"""

import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).resolve().parent


def project_version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(Tartivo VERSION ([0-9.]+)", text).group(1)


def source_of(build_dir):
    """The source folder a CMake build tree was configured from."""
    cache = pathlib.Path(build_dir, "CMakeCache.txt").read_text(encoding="utf-8")
    return pathlib.Path(re.search(r"^CMAKE_HOME_DIRECTORY:INTERNAL=(.*)$", cache, re.M).group(1))


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if shutil.which("cmake") is None:
            sys.exit("tartivo: building the module needs cmake and a C++20 compiler "
                     "(Debian: cmake g++ python3-dev python3-pybind11)")
        build_dir = os.environ.get("TARTIVO_CMAKE_BUILD_DIR")
        if build_dir:
            if source_of(build_dir).resolve() != ROOT:
                sys.exit(f"tartivo: {build_dir} is not a CMake build tree of {ROOT}")
        else:
            build_dir = os.path.join(os.path.abspath(self.build_temp), "cmake")
            # Only what the module needs: no programs, tests or benchmarks.
            subprocess.run(["cmake", "-S", str(ROOT), "-B", build_dir, "-DCMAKE_BUILD_TYPE=Release",
                            "-DTARTIVO_BUILD_APP=OFF", "-DTARTIVO_BUILD_CLI=OFF",
                            "-DTARTIVO_BUILD_TESTS=OFF", "-DTARTIVO_BUILD_BENCH=OFF",
                            f"-DTARTIVO_PYTHON={sys.executable}"], check=True)
        jobs = self.parallel or os.cpu_count() or 1
        subprocess.run(["cmake", "--build", build_dir, "--target", "tartivo_python",
                        "--parallel", str(jobs)], check=True)
        built = pathlib.Path(build_dir, "python", "tartivo")
        module = built / ("_tartivo" + sysconfig.get_config_var("EXT_SUFFIX"))
        if not module.exists():
            sys.exit(f"tartivo: {build_dir} holds no module for this Python ({module.name})")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(module, target)
        shutil.copyfile(built / "UrduCollationTable.txt", target.parent / "UrduCollationTable.txt")


setup(
    version=project_version(),
    ext_modules=[Extension("tartivo._tartivo", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
)
