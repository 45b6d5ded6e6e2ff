"""The module against tartivo-sort, pandas and threads."""

import concurrent.futures

import pytest

import tartivo
from wordlists import random_words, tartivo_sort, whole_order_key


@pytest.mark.parametrize("seed", range(4))
@pytest.mark.parametrize("levels", [1, 2, 3])
def test_sort_equals_sorted_by_key_equals_tartivo_sort(tmp_path, seed, levels):
    c = tartivo.Collator(levels=levels)
    words = random_words(2000 + 1000 * seed, seed)
    by_sort = c.sort(words)
    # Words with equal keys (alike at the strength, or made of characters the table does not
    # weigh) keep their input order, as sorted() leaves them; tartivo-sort puts them by
    # length and code units.
    assert by_sort == sorted(words, key=c.key)
    assert sorted(by_sort, key=whole_order_key(c)) == tartivo_sort(words, tmp_path, "-l", str(levels))
    distinct = list({c.key(w): w for w in words}.values())
    assert c.sort(distinct) == sorted(distinct, key=c.key)


def test_large_list_sorted_on_two_threads_matches_tartivo_sort(tmp_path, collator):
    words = random_words(60000, 9)
    assert tartivo.Collator(strength="identical").sort(words) == tartivo_sort(words, tmp_path)
    assert collator.sort(words) == sorted(words, key=collator.key)


def test_pandas_sort_values_by_key(collator, golden):
    pandas = pytest.importorskip("pandas")
    series = pandas.Series(golden[::-1])
    ordered = series.sort_values(key=lambda column: column.map(collator.key))
    assert ordered.tolist() == golden
    frame = pandas.DataFrame({"word": golden[::-1], "n": range(len(golden))})
    assert frame.sort_values("word", key=lambda c: c.map(tartivo.key))["word"].tolist() == golden


@pytest.mark.parametrize("levels", [1, 3])
def test_pandas_key_sorts_frames_in_the_collators_order(levels):
    pandas = pytest.importorskip("pandas")
    c = tartivo.Collator(levels=levels)
    words = random_words(3000, 15)  # repeats, and words alike at one level
    words[::97] = [None] * len(words[::97])
    frame = pandas.DataFrame({"word": words, "n": range(len(words))})
    present = [(w, n) for n, w in enumerate(words) if w is not None]
    missing = [n for n, w in enumerate(words) if w is None]

    # Ties on the word are broken by the next column, descending; missing words go last.
    got = frame.sort_values(["word", "n"], ascending=[True, False], key=tartivo.pandas_key(c))
    by_word_then_n = sorted(present, key=lambda p: (c.key(p[0]), -p[1]))
    assert got["n"].tolist() == [n for _, n in by_word_then_n] + sorted(missing, reverse=True)
    # A stable sort keeps the input order of equal words; reversed, as sorted() does.
    for ascending in (True, False):
        got = frame.sort_values("word", key=tartivo.pandas_key(c), kind="stable",
                                ascending=ascending, na_position="first")
        expected = sorted(present, key=lambda p: c.key(p[0]), reverse=not ascending)
        assert got["n"].tolist() == missing + [n for _, n in expected]
    as_strings = frame.assign(word=frame["word"].astype("string")).set_index("word")
    assert as_strings.sort_index(key=tartivo.pandas_key(c), kind="stable")["n"].tolist() == \
        [n for _, n in sorted(present, key=lambda p: c.key(p[0]))] + missing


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
