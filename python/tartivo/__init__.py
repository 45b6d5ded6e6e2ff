"""Urdu words in Urdu dictionary order.

    >>> import tartivo
    >>> tartivo.sort(["ٹوپی", "پانی", "بات"])
    ['بات', 'پانی', 'ٹوپی']

Collator holds one table and one set of options and does the work; key and sort are the
same over a shared Collator of the shipped table. Keys, and anything built from them,
are valid for one Collator.version only. A Collator pickles with its table's bytes, so
it can be sent to multiprocessing or Dask workers that lack the table's file.
"""

import functools as _functools

from ._tartivo import Collator, TableError, __version__

__all__ = ["Collator", "TableError", "key", "sort", "pandas_key", "__version__"]


@_functools.lru_cache(maxsize=8)
def _cached(table, options):
    return Collator(table, **dict(options))


def _shared(table=None, **options):
    return _cached(table, tuple(sorted(options.items())))


def sort(words, *, key=None, reverse=False, **options):
    """The words (an iterable) in Urdu order, as a new list, like sorted(words, key=key,
    reverse=reverse) (see Collator.sort).

    options are Collator's (table, strength, case_first, alternate, numeric, and the older
    levels and dictionary_order); a Collator made for each set of options is kept and
    shared.
    """
    return _shared(**options).sort(words, key=key, reverse=reverse)


def key(text, **options):
    """The sort key of text, as bytes (see Collator.key); options are Collator's."""
    return _shared(**options).key(text)


def pandas_key(collator=None):
    """A key for pandas' sort_values and sort_index that puts str values in the collator's
    order (the shipped table's when None):

        df.sort_values("word", key=tartivo.pandas_key(collator))

    It maps a column of str to their ranks in that order, equal values to equal ranks, so
    that further columns still break ties; missing values (None, NaN, NA) stay missing, for
    na_position. A column that does not hold text (numbers, dates) is left as it is.
    """
    collator = _shared() if collator is None else collator

    def ranks(column):
        import numpy
        import pandas

        if not (pandas.api.types.is_object_dtype(column.dtype)
                or pandas.api.types.is_string_dtype(column.dtype)):
            return column
        missing = numpy.asarray(pandas.isna(column), dtype=bool)
        present = column.to_numpy(dtype=object)[~missing].tolist()
        result = numpy.full(len(column), numpy.nan)
        result[~missing] = numpy.frombuffer(collator._dense_ranks(present), dtype=numpy.int64)
        if isinstance(column, pandas.Index):
            return pandas.Index(result, name=column.name)
        return pandas.Series(result, index=column.index, name=column.name)

    return ranks
