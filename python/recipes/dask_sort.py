#!/usr/bin/python3
"""Sorts a text file, one word a line, into Urdu order on a Dask cluster.

    dask_sort.py INPUT OUTPUT [--table TABLE] [--scheduler ADDRESS] [--parts N]
                 [--blocksize BYTES]

Without --scheduler it starts a distributed.LocalCluster of two worker processes on
127.0.0.1 and shuts it down at the end. The sort is a sample sort: each line gets a sort
string built from tartivo's key, a sample of those strings picks N-1 cut points, the lines
travel to the part their string falls in, each part is sorted and written by a worker,
and the parts are joined in order. No worker holds more than its part; the output is
byte for byte what tartivo-sort writes for the same file.

The workers import tartivo, so it must be installed for them (or on their PYTHONPATH). The
client's Collator (of --table, or the shipped table) travels to them pickled, with its
table's bytes: the workers need no copy of the table file, and all of them order alike.
"""

import argparse
import bisect
import os
import random
import shutil
import sys
import tempfile

import dask
import dask.bag
import distributed

import tartivo

SAMPLE_PER_PARTITION = 200


def sort_string(collator, word):
    """A str whose plain order is tartivo-sort's order of the words: the key (as hex, so
    that a key that ends sorts before a longer one, at the space), then the word's length
    and its UTF-16 code units, as tartivo-sort breaks ties between equal keys."""
    units = word.encode("utf-16-be")
    return f"{collator.key(word).hex()} {len(units) // 2:08x}{units.hex()}"


def keyed(line, collator):
    word = line[:-1] if line.endswith("\n") else line
    return sort_string(collator, word), word


def sample(partition):
    strings = [item[0] for item in partition]
    return random.Random(len(strings)).sample(strings, min(len(strings), SAMPLE_PER_PARTITION))


def cut_points(samples, parts):
    samples = sorted(samples)
    if not samples:
        return []
    return [samples[len(samples) * k // parts] for k in range(1, parts)]


def write_part(folder, group):
    part, items = group
    items.sort()
    with open(os.path.join(folder, f"part-{part:05d}.txt"), "w", encoding="utf-8",
              newline="\n") as out:
        out.writelines(word + "\n" for _, word in items)
    return part, len(items)


def sort_file(client, source, target, parts, blocksize, collator=None):
    """Sorts source into target with the cluster behind client, in the order of collator
    (a tartivo.Collator; the shipped table's when None); returns the line count."""
    collator = tartivo.Collator() if collator is None else collator
    lines = dask.bag.read_text(source, blocksize=blocksize, encoding="utf-8", linedelimiter="\n")
    # One pickled copy in the graph, shared by every partition's task.
    items = lines.map(keyed, dask.delayed(collator, pure=True)).persist()
    cuts = cut_points(items.map_partitions(sample).compute(), parts)
    folder = tempfile.mkdtemp(prefix="dask-sort-", dir=os.path.dirname(os.path.abspath(target)))
    try:
        groups = items.groupby(lambda item: bisect.bisect_right(cuts, item[0]),
                               npartitions=max(1, parts), shuffle="tasks")
        counts = dict(groups.map(lambda group: write_part(folder, group)).compute())
        with open(target, "wb") as out:
            for part in sorted(counts):
                with open(os.path.join(folder, f"part-{part:05d}.txt"), "rb") as piece:
                    shutil.copyfileobj(piece, out)
        return sum(counts.values())
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("input")
    parser.add_argument("output")
    parser.add_argument("--table", help="collation table (default: the shipped one)")
    parser.add_argument("--scheduler", help="address of a running scheduler")
    parser.add_argument("--parts", type=int, default=4, help="output parts (default 4)")
    parser.add_argument("--blocksize", type=int, default=16 << 20,
                        help="input bytes per partition (default 16 MiB)")
    options = parser.parse_args(argv)
    collator = tartivo.Collator(options.table)
    if options.scheduler:
        with distributed.Client(options.scheduler) as client:
            count = sort_file(client, options.input, options.output, options.parts,
                              options.blocksize, collator)
    else:
        with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                      host="127.0.0.1", dashboard_address=None) as cluster, \
                distributed.Client(cluster) as client:
            count = sort_file(client, options.input, options.output, options.parts,
                              options.blocksize, collator)
    print(f"{count} lines sorted into {options.output}", file=sys.stderr)


if __name__ == "__main__":
    main()
