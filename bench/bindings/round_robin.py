"""Timing contenders side by side: each run of each in turn, so that a slow moment of the
machine hits every contender alike."""

import statistics
import time


def timed(run):
    start = time.perf_counter()
    result = run()
    return time.perf_counter() - start, result


def round_robin(contenders, reps):
    """({name: median seconds}, {name: the last result}) of REPS rounds."""
    times = {name: [] for name in contenders}
    results = {}
    for _ in range(reps):
        for name, run in contenders.items():
            seconds, results[name] = timed(run)
            times[name].append(seconds)
    return {name: statistics.median(values) for name, values in times.items()}, results
