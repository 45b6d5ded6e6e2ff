"""Collator and the module functions: each call, levels, reverse, errors."""

import os
import pathlib
import random
import re

import pytest

import children
import tartivo
from wordlists import BEH_LAST_TABLE, DATA, SHIPPED_TABLE, random_words, whole_order_key

# (a, b, first level that tells them apart): beh with and without a fatha differ in marks;
# keheh and Arabic kaf, Farsi and Arabic yeh are look-alike letters; alif and alif madda
# are different letters.
LEVEL_PAIRS = [
    ("\u0628\u0627", "\u0628\u064E\u0627", 2),
    ("\u06A9\u0627", "\u0643\u0627", 3),
    ("\u0628\u06CC", "\u0628\u064A", 3),
    ("\u0627\u0628", "\u0622\u0628", 1),
]


def test_golden_list_comes_back_in_order(collator, golden):
    shuffled = golden[:]
    random.Random(1).shuffle(shuffled)
    assert collator.sort(shuffled) == golden
    assert sorted(shuffled, key=collator.key) == golden
    assert tartivo.sort(shuffled) == golden
    assert sorted(shuffled, key=tartivo.key) == golden


def test_sort_returns_the_input_objects_from_any_iterable(collator):
    # Stored as 16-bit, 8-bit and 32-bit text; distinct keys.
    words = ["".join(["\u067E\u0627\u0646\u06CC"]), "\u0628\u0627\u062A", "\u0627\u00E9",
             "\u0628\U0001F600\u062A"]
    assert len({collator.key(w) for w in words}) == len(words)
    expected = sorted(words, key=collator.key)
    for given in (words, tuple(words), iter(words), (w for w in words)):
        result = collator.sort(given)
        assert result == expected
        assert all(any(r is w for w in words) for r in result)
    assert collator.sort([]) == []
    assert collator.sort([""]) == [""]


class Word(str):
    """A str of a type of its own."""


def test_a_long_list_of_every_kind_of_str_is_read_whole(collator):
    # Long enough to be read on two threads: 16-bit, 8-bit and 32-bit text and a str
    # subclass in both halves, each returned as the object given.
    words = random_words(70000, 21)
    for at in (5, 40000, 69990):
        words[at:at + 3] = ["\u0627\u00E9" + str(at), "\u0628\U0001F600" + str(at), Word("\u067E" + str(at))]
    result = collator.sort(words)
    assert result == sorted(words, key=collator.key)
    assert sorted(map(id, result)) == sorted(map(id, words))


@pytest.mark.parametrize("bad,error,message", [
    (7, TypeError, r"words\[{}\] must be str, not int"),
    ("\u0628\ud800", ValueError, r"words\[{}\] holds a lone surrogate \(U\+D800 at index 1\)"),
])
@pytest.mark.parametrize("at", [3, 50000])
def test_a_long_list_names_the_first_item_that_is_not_text(collator, bad, error, message, at):
    words = random_words(70000, 22)
    words[at] = bad
    words[at + 7] = bad
    with pytest.raises(error, match=message.format(at)):
        collator.sort(words)


def test_reverse_is_the_order_backwards(collator):
    words = random_words(500, 2)
    # Backwards except that words alike at the strength (ق, ق with ZWNJs) keep their input
    # order, as sorted() leaves them.
    assert collator.sort(words, reverse=True) == sorted(words, key=collator.key, reverse=True)
    assert tartivo.sort(words, reverse=True) == sorted(words, key=collator.key, reverse=True)
    identical = tartivo.Collator(strength="identical")
    assert identical.sort(words, reverse=True) == identical.sort(words)[::-1]


# Records whose words repeat, so that equal texts must keep their input order.
@pytest.mark.parametrize("reverse", [False, True])
def test_sort_with_a_key_is_sorted_in_the_collators_order(collator, reverse):
    records = [(w, i) for i, w in enumerate(random_words(4000, 14))]
    # Words alike at the strength keep their input order, as sorted() leaves them.
    expected = sorted(records, key=lambda r: collator.key(r[0]), reverse=reverse)
    assert collator.sort(records, key=lambda r: r[0], reverse=reverse) == expected
    assert tartivo.sort(iter(records), key=lambda r: r[0], reverse=reverse) == expected
    indices = range(len(records))
    assert collator.sort(indices, key=lambda i: records[i][0], reverse=reverse) == \
        [r[1] for r in expected]


def test_sort_with_a_key_that_fails_or_gives_no_text(collator):
    with pytest.raises(TypeError, match=r"key\(words\[1\]\) must be str, not int"):
        collator.sort(["a", 7], key=lambda w: w)
    with pytest.raises(ZeroDivisionError):
        collator.sort([1, 0], key=lambda n: str(1 / n))


def test_a_key_that_changes_the_callers_list_cannot_break_the_sort(collator):
    words = ["\u0628", "\u0627", "\u067E"] * 200

    def meddling(word):
        words.clear()
        words.extend(["x"] * 5000)
        return word

    assert collator.sort(words, key=meddling) == ["\u0627"] * 200 + ["\u0628"] * 200 + ["\u067E"] * 200


def test_compare_agrees_with_the_order(collator):
    words = sorted(set(random_words(300, 3)), key=collator.key)
    ordered = collator.sort(words)
    for a, b in zip(ordered, ordered[1:]):
        assert collator.compare(a, b) < 0 < collator.compare(b, a)
    assert collator.compare("\u0628", "\u0628") == 0


@pytest.mark.parametrize("a,b,apart", LEVEL_PAIRS)
def test_levels(a, b, apart):
    for levels in (1, 2, 3):
        c = tartivo.Collator(levels=levels)
        assert c.levels == levels
        assert (c.key(a) == c.key(b)) == (levels < apart), levels
        assert (tartivo.key(a, levels=levels) == tartivo.key(b, levels=levels)) == (levels < apart)
        assert (c.compare(a, b) == 0) == (levels < apart), levels
    identical = tartivo.Collator(strength="identical")
    assert identical.compare(a, b) == -identical.compare(b, a) != 0


# (options, words in the order they give, the same words in the default order)
OPTION_ORDERS = [
    ({"numeric": True}, ["\u0628 \u06F9", "\u0628 \u06F1\u06F0"],
     ["\u0628 \u06F1\u06F0", "\u0628 \u06F9"]),
    ({"numeric": True}, ["\u0628 9", "\u0628 10", "\u0628 100"], None),
    # Dictionary order: an Arabic comma adds nothing, so the reh decides before the seen.
    ({"dictionary_order": True}, ["\u06A9\u0645\u0631", "\u06A9\u0645\u060C\u0633\u0646"],
     ["\u06A9\u0645\u060C\u0633\u0646", "\u06A9\u0645\u0631"]),
]


@pytest.mark.parametrize("options,ordered,default", OPTION_ORDERS)
def test_numeric_and_dictionary_order(options, ordered, default):
    c = tartivo.Collator(**options)
    for name, value in options.items():
        assert getattr(c, name) is value
    assert c.sort(ordered[::-1]) == ordered
    assert tartivo.sort(ordered[::-1], **options) == ordered
    if len({c.key(w) for w in ordered}) == len(ordered):
        assert sorted(ordered[::-1], key=c.key) == ordered
    if default is not None:
        assert tartivo.sort(ordered) == default
    words = random_words(2000, 6) + [w + " " + str(n) for w in ("\u0628", "x") for n in range(30)]
    assert [c.key(w) for w in c.sort(words)] == sorted(c.key(w) for w in words)


def test_keys_are_bytes_and_differ_by_level(collator):
    k = collator.key("\u0628\u0627\u062A")
    assert isinstance(k, bytes) and k
    assert tartivo.Collator(levels=1).key("\u0628\u0627\u062A") != k


def test_versions():
    assert isinstance(tartivo.__version__, str) and tartivo.__version__
    c = tartivo.Collator()
    assert c.version.startswith(tartivo.__version__ + "+")
    assert tartivo.Collator(DATA / "UrduCollationTable.txt").version == c.version
    assert tartivo.__version__ in repr(c)


def test_tables_by_path(tmp_path):
    edited = BEH_LAST_TABLE
    path = tmp_path / "edited.txt"
    path.write_bytes(edited)
    for given in (path, str(path), os.fsencode(path)):
        c = tartivo.Collator(given)
        assert c.version != tartivo.Collator().version
        assert c.sort(["\u0628", "\u062A"]) == ["\u062A", "\u0628"]
    assert tartivo.sort(["\u0628", "\u062A"], table=path) == ["\u062A", "\u0628"]


def test_bad_tables_raise_table_error_naming_the_path(tmp_path):
    not_a_table = tmp_path / "notes.txt"
    not_a_table.write_text("hello=\nworld\n")
    empty = tmp_path / "empty.txt"
    empty.write_bytes(b"")
    for path in (tmp_path / "missing.txt", tmp_path, not_a_table, empty):
        with pytest.raises(tartivo.TableError, match=str(path)):
            tartivo.Collator(path)


@pytest.fixture(scope="module")
def oversized_table(tmp_path_factory):
    return children.oversized_table(tmp_path_factory.mktemp("tables"))


# A table file is read with a bound (16 MB): a larger file or an endless one is refused,
# naming it, before the process grows by more than the bound.
def test_endless_and_oversized_tables_are_refused_before_memory_grows(oversized_table):
    for path in ("/dev/zero", oversized_table):
        grown_kb, outcome = children.peak_growth(f"import tartivo\npath = {path!r}",
                                                 "tartivo.Collator(path)")
        assert outcome.startswith("TableError: ") and path in outcome, outcome
        assert re.search(r"(?i)large|size|MB|bytes", outcome), outcome
        assert grown_kb < 80 * 1024, (path, grown_kb)


def test_table_from_the_environment(tmp_path, monkeypatch):
    path = tmp_path / "nothing.txt"
    path.write_text("F=\r\n")
    monkeypatch.setenv("TARTIVO_TABLE", str(path))
    with pytest.raises(tartivo.TableError, match=str(path)):
        tartivo.Collator()


@pytest.mark.parametrize("call", [
    lambda c: c.key(b"\xd8\xa8"),
    lambda c: c.key(None),
    lambda c: c.compare("a", 1),
    lambda c: c.sort(["a", b"b"]),
    lambda c: c.sort([pathlib.Path("a")]),
    lambda c: tartivo.key(7),
])
def test_non_str_raises_type_error(collator, call):
    with pytest.raises(TypeError):
        call(collator)


# (text, the lone surrogate's code point, its index)
LONE_SURROGATES = [("\ud800", 0xD800, 0), ("\u0628\udc00", 0xDC00, 1),
                   ("\U0001F600\ud83d", 0xD83D, 1), ("ab\u00e9\udfff", 0xDFFF, 3)]


@pytest.mark.parametrize("text,code,index", LONE_SURROGATES)
def test_lone_surrogates_raise_value_error_naming_code_point_and_place(collator, text, code,
                                                                        index):
    shown = f"U\\+{code:04X} at index {index}\\)"
    with pytest.raises(ValueError, match="text holds a lone surrogate .*" + shown):
        collator.key(text)
    with pytest.raises(ValueError, match=r"words\[2\] holds .*" + shown):
        collator.sort(["\u0628", "a", text])
    with pytest.raises(ValueError, match=r"key\(words\[1\]\) holds .*" + shown):
        collator.sort([0, 1], key=["a", text].__getitem__)
    with pytest.raises(ValueError, match="a holds .*" + shown):
        collator.compare(text, "a")


# (keyword options, the error they raise): levels is an int from 1 to 3, not a bool; the
# flags are True or False, not numbers or None.
BAD_OPTIONS = [
    ({"levels": 0}, ValueError), ({"levels": 4}, ValueError), ({"levels": 2**70}, ValueError),
    ({"levels": True}, TypeError), ({"levels": 2.0}, TypeError), ({"levels": "2"}, TypeError),
    ({"numeric": 1}, TypeError), ({"numeric": None}, TypeError),
    ({"dictionary_order": 0}, TypeError), ({"dictionary_order": "yes"}, TypeError),
]


@pytest.mark.parametrize("options,error", BAD_OPTIONS)
def test_bad_options_raise(options, error):
    table = SHIPPED_TABLE
    for make in (tartivo.Collator, lambda **o: tartivo.Collator.from_bytes(table, **o)):
        with pytest.raises(error, match=next(iter(options))):
            make(**options)
    with pytest.raises(TypeError):
        tartivo.Collator(None, 3)  # levels is keyword-only


def test_options_of_the_right_types_are_taken():
    import numpy
    c = tartivo.Collator(levels=numpy.int64(2), numeric=True, dictionary_order=False)
    assert (c.levels, c.numeric, c.dictionary_order) == (2, True, False)


def test_a_path_with_a_nul_byte_is_refused_not_cut_short(tmp_path):
    # The part before the NUL is a real table: cut short there, the path would load it.
    table = tmp_path / "a"
    table.write_bytes(SHIPPED_TABLE)
    for given in (str(table) + "\x00zzz", os.fsencode(table) + b"\x00zzz"):
        with pytest.raises(ValueError, match="NUL"):
            tartivo.Collator(given)
        with pytest.raises(ValueError, match="NUL"):
            tartivo.sort(["a"], table=given)


def test_from_bytes_loads_a_table_held_in_memory(tmp_path):
    table, edited = SHIPPED_TABLE, BEH_LAST_TABLE
    path = tmp_path / "edited.txt"
    path.write_bytes(edited)
    for data in (edited, bytearray(edited), memoryview(edited)):
        c = tartivo.Collator.from_bytes(data, levels=2)
        assert c == tartivo.Collator(path, levels=2)
        assert c.version == tartivo.Collator(path, levels=2).version
        assert c.sort(["\u0628", "\u062A"]) == ["\u062A", "\u0628"]
    assert tartivo.Collator.from_bytes(table) == tartivo.Collator()
    with pytest.raises(tartivo.TableError, match="in memory"):
        tartivo.Collator.from_bytes(b"hello=\nworld\n")
    with pytest.raises(TypeError, match="not str"):
        tartivo.Collator.from_bytes(table.decode("utf-8"))
    # The contents where the path goes: refused with a pointer to from_bytes, not quoted.
    with pytest.raises(ValueError, match="from_bytes") as refused:
        tartivo.Collator(table)
    assert len(str(refused.value)) < 200


def test_repr_shows_every_option():
    c = tartivo.Collator(levels=2, numeric=True)
    shown = repr(c)
    assert shown.startswith("<tartivo.Collator ") and shown.endswith(">")
    for part in ("strength='secondary'", "case_first='off'", "alternate='non-ignorable'",
                 "numeric=True", repr(c.version)):
        assert part in shown, shown


def test_help_reads_well():
    for documented in (tartivo, tartivo.Collator, tartivo.TableError, tartivo.Collator.key, tartivo.Collator.sort,
                       tartivo.Collator.compare, tartivo.sort, tartivo.key):
        assert documented.__doc__ and len(documented.__doc__.strip()) > 30, documented


def test_a_long_sort_gives_way_to_a_signal(collator):
    """A signal's handler runs while a long sort is under way, and its exception ends it."""
    import signal
    import time
    words = random_words(3_000_000, 5)
    started = time.monotonic()
    collator.sort(words)
    whole = time.monotonic() - started
    handled = []

    def interrupt(signum, frame):
        handled.append(time.monotonic())
        raise KeyboardInterrupt

    previous = signal.signal(signal.SIGALRM, interrupt)
    try:
        started = time.monotonic()
        signal.setitimer(signal.ITIMER_REAL, whole / 10)
        with pytest.raises(KeyboardInterrupt):
            collator.sort(words)
    finally:
        signal.setitimer(signal.ITIMER_REAL, 0)
        signal.signal(signal.SIGALRM, previous)
    # Without the watch the handler would run only once the sort had ended.
    assert handled and handled[0] - started < whole * 0.6
