"""The module against tartivo-sort, pandas and threads."""

import concurrent.futures

import pytest

import tartivo
from wordlists import random_words, tartivo_sort


def utf16_length(word):
    return len(word.encode("utf-16-le")) // 2


@pytest.mark.parametrize("seed", range(4))
@pytest.mark.parametrize("levels", [1, 2, 3])
def test_sort_equals_sorted_by_key_equals_tartivo_sort(tmp_path, seed, levels):
    c = tartivo.Collator(levels=levels)
    words = random_words(2000 + 1000 * seed, seed)
    by_sort = c.sort(words)
    by_key = sorted(words, key=c.key)
    assert [c.key(w) for w in by_sort] == [c.key(w) for w in by_key]
    # Words with equal keys (alike at these levels, or made of characters the table does
    # not weigh) come out by length and code units, as tartivo-sort puts them; sorted()
    # keeps them in input order.
    assert by_sort == sorted(words, key=lambda w: (c.key(w), utf16_length(w), w.encode("utf-16-be")))
    assert by_sort == tartivo_sort(words, tmp_path, "-l", str(levels))
    distinct = list({c.key(w): w for w in words}.values())
    assert c.sort(distinct) == sorted(distinct, key=c.key)


def test_large_list_sorted_on_two_threads_matches_tartivo_sort(tmp_path, collator):
    words = random_words(60000, 9)
    assert collator.sort(words) == tartivo_sort(words, tmp_path)


def test_pandas_sort_values_by_key(collator, golden):
    pandas = pytest.importorskip("pandas")
    series = pandas.Series(golden[::-1])
    ordered = series.sort_values(key=lambda column: column.map(collator.key))
    assert ordered.tolist() == golden
    frame = pandas.DataFrame({"word": golden[::-1], "n": range(len(golden))})
    assert frame.sort_values("word", key=lambda c: c.map(tartivo.key))["word"].tolist() == golden


def test_one_collator_shared_by_threads(collator):
    words = random_words(20000, 5)
    expected_sort = collator.sort(words)
    expected_keys = [collator.key(w) for w in words]

    def work(shift):
        keys = [collator.key(w) for w in words[shift:] + words[:shift]]
        return collator.sort(words), keys == expected_keys[shift:] + expected_keys[:shift]

    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        for sorted_words, keys_agree in pool.map(work, range(0, 8000, 1000)):
            assert sorted_words == expected_sort
            assert keys_agree
