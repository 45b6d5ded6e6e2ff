"""Urdu words in Urdu dictionary order.

    >>> import tartivo
    >>> tartivo.sort(["ٹوپی", "پانی", "بات"])
    ['بات', 'پانی', 'ٹوپی']

Collator holds one table and one set of options and does the work; key and sort are the
same over a shared Collator of the shipped table. Keys, and anything built from them,
are valid for one Collator.version only.
"""

import functools as _functools

from ._tartivo import Collator, TableError, __version__

__all__ = ["Collator", "TableError", "key", "sort", "__version__"]


@_functools.lru_cache(maxsize=8)
def _shared(table=None, levels=3, numeric=False, dictionary_order=False):
    return Collator(table, levels=levels, numeric=numeric, dictionary_order=dictionary_order)


def sort(words, *, reverse=False, **options):
    """The words (an iterable of str) in Urdu order, as a new list.

    options are Collator's (table, levels, numeric, dictionary_order); a Collator made for each set of options is
    kept and shared.
    """
    return _shared(**options).sort(words, reverse=reverse)


def key(text, **options):
    """The sort key of text, as bytes (see Collator.key); options are Collator's."""
    return _shared(**options).key(text)
