"""The Dask recipe (python/recipes/dask_sort.py) on a LocalCluster of two worker
processes: its output must be tartivo-sort's, byte for byte."""

import importlib.util
import os
import pathlib
import subprocess
import sys

import distributed

import tartivo
from wordlists import BEH_LAST_TABLE, random_words

RECIPE = pathlib.Path(os.environ["TARTIVO_DASK_RECIPE"])


def tartivo_sort(source, *options):
    return subprocess.run([os.environ["TARTIVO_SORT"], *options, str(source)],
                          capture_output=True, check=True).stdout


def test_recipe_sorts_a_file_as_tartivo_sort_does(tmp_path):
    source = tmp_path / "words.txt"
    # Small blocks, so that the file is read as many partitions and shuffled between
    # the two workers.
    source.write_text("".join(w + "\n" for w in random_words(20000, 21)), encoding="utf-8")
    table = tmp_path / "beh-last.txt"
    table.write_bytes(BEH_LAST_TABLE)
    target = tmp_path / "sorted.txt"
    done = subprocess.run([sys.executable, str(RECIPE), str(source), str(target),
                           "--table", str(table), "--parts", "3", "--blocksize", "40000"],
                          capture_output=True, text=True, timeout=240)
    assert done.returncode == 0, done.stderr
    assert "20000 lines sorted" in done.stderr
    assert target.read_bytes() == tartivo_sort(source, "--table", str(table))
    # The scratch parts are gone.
    assert sorted(p.name for p in tmp_path.iterdir()) == ["beh-last.txt", "sorted.txt",
                                                          "words.txt"]


def test_workers_sort_with_a_pickled_collator_of_a_table_they_have_no_file_of(tmp_path):
    spec = importlib.util.spec_from_file_location("dask_sort", RECIPE)
    recipe = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(recipe)
    collator = tartivo.Collator.from_bytes(BEH_LAST_TABLE)
    source = tmp_path / "words.txt"
    source.write_text("".join(w + "\n" for w in random_words(8000, 22)), encoding="utf-8")
    target = tmp_path / "sorted.txt"
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        assert recipe.sort_file(client, str(source), str(target), 3, 30000, collator) == 8000
    table_file = tmp_path / "beh-last.txt"
    table_file.write_bytes(BEH_LAST_TABLE)
    expected = tartivo_sort(source, "--table", str(table_file))
    assert expected != tartivo_sort(source)
    assert target.read_bytes() == expected
