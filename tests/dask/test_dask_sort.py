"""The Dask recipe (python/recipes/dask_sort.py) on a LocalCluster of two worker
processes: its output must be tartivo-sort's, byte for byte."""

import os
import pathlib
import subprocess
import sys

from wordlists import random_words

RECIPE = pathlib.Path(os.environ["TARTIVO_DASK_RECIPE"])


def test_recipe_sorts_a_file_as_tartivo_sort_does(tmp_path):
    source = tmp_path / "words.txt"
    # Small blocks, so that the file is read as many partitions and shuffled between
    # the two workers.
    source.write_text("".join(w + "\n" for w in random_words(20000, 21)), encoding="utf-8")
    target = tmp_path / "sorted.txt"
    done = subprocess.run([sys.executable, str(RECIPE), str(source), str(target),
                           "--parts", "3", "--blocksize", "40000"],
                          capture_output=True, text=True, timeout=240)
    assert done.returncode == 0, done.stderr
    assert "20000 lines sorted" in done.stderr
    expected = subprocess.run([os.environ["TARTIVO_SORT"], str(source)], capture_output=True,
                              check=True).stdout
    assert target.read_bytes() == expected
    # The scratch parts are gone.
    assert sorted(p.name for p in tmp_path.iterdir()) == ["sorted.txt", "words.txt"]
