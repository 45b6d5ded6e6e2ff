"""Collators pickle with their table's bytes and options, and compare equal by them."""

import concurrent.futures
import copy
import multiprocessing
import pickle

import pytest

import tartivo
from wordlists import BEH_LAST_TABLE as BEH_LAST, SHIPPED_TABLE as TABLE, random_words

COLLATORS = {
    "shipped": lambda: tartivo.Collator(),
    "levels and numeric": lambda: tartivo.Collator(levels=1, numeric=True),
    "dictionary order": lambda: tartivo.Collator(dictionary_order=True),
    "custom table": lambda: tartivo.Collator.from_bytes(BEH_LAST, levels=2),
}


@pytest.mark.parametrize("protocol", range(2, pickle.HIGHEST_PROTOCOL + 1))
@pytest.mark.parametrize("name", COLLATORS)
def test_a_pickled_collator_comes_back_equal_and_orders_alike(name, protocol):
    c = COLLATORS[name]()
    back = pickle.loads(pickle.dumps(c, protocol))
    assert back == c and hash(back) == hash(c)
    assert (repr(back), back.version) == (repr(c), c.version)
    words = random_words(2000, 31)
    assert back.sort(words) == c.sort(words)
    assert [back.key(w) for w in words] == [c.key(w) for w in words]
    assert copy.copy(c) is c and copy.deepcopy(c) is c


def test_collators_are_equal_exactly_when_table_and_options_are():
    made = {name: make() for name, make in COLLATORS.items()}
    for name, c in made.items():
        assert c == COLLATORS[name]()
        assert [other for other in made.values() if other == c] == [c]
    assert tartivo.Collator.from_bytes(BEH_LAST, levels=2) != tartivo.Collator.from_bytes(BEH_LAST)
    assert tartivo.Collator() != "tartivo.Collator()"
    assert len({tartivo.Collator(), tartivo.Collator(), tartivo.Collator(levels=2)}) == 2


@pytest.mark.parametrize("state,error", [((b"",), ValueError),
                                         ((b"hello=\nworld\n", {}), tartivo.TableError),
                                         ((TABLE, {"levels": True}), TypeError)])
def test_a_bad_pickle_is_refused(state, error):
    with pytest.raises(error):
        tartivo.Collator.__new__(tartivo.Collator).__setstate__(state)


def test_a_custom_table_collator_reaches_a_process_without_its_file(tmp_path):
    path = tmp_path / "beh-last.txt"
    path.write_bytes(BEH_LAST)
    c = tartivo.Collator(path)
    path.unlink()
    words = random_words(3000, 32)
    assert c.sort(words) != tartivo.Collator().sort(words)
    spawn = multiprocessing.get_context("spawn")
    with concurrent.futures.ProcessPoolExecutor(1, mp_context=spawn) as pool:
        assert pool.submit(c.sort, words).result(timeout=120) == c.sort(words)
