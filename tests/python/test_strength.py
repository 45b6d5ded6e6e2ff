"""Strengths, case_first and alternate: the shared strength table, and PyICU as an oracle
where the two orders must agree."""

import random

import pytest

import tartivo
from wordlists import TABLE_STRENGTHS, keywords_of, sign_of, strength_pairs

PAIRS = strength_pairs()


@pytest.mark.parametrize("a,b,options,expected,what", PAIRS, ids=[p[4] for p in PAIRS])
def test_the_strength_table(a, b, options, expected, what):
    for strength in TABLE_STRENGTHS:
        c = tartivo.Collator(strength=strength, **keywords_of(options))
        assert sign_of(c.compare(a, b)) == expected[strength], strength
        assert sign_of(c.compare(b, a)) == sign_of(-c.compare(a, b)), strength
        assert sign_of((c.key(a) > c.key(b)) - (c.key(a) < c.key(b))) == expected[strength], strength
        # Ties keep their input order, as sorted() leaves them.
        assert c.sort([b, a]) == ([a, b] if expected[strength] == "<" else [b, a]), strength
        assert pickle_round_trip(c) == c


def pickle_round_trip(c):
    import pickle
    return pickle.loads(pickle.dumps(c))


def test_options_are_checked_and_shown():
    c = tartivo.Collator(strength="quaternary", case_first="upper", alternate="shifted", numeric=True)
    assert (c.strength, c.case_first, c.alternate, c.numeric, c.levels, c.dictionary_order) == \
        ("quaternary", "upper", "shifted", True, 3, True)
    for part in ("strength='quaternary'", "case_first='upper'", "alternate='shifted'", "numeric=True"):
        assert part in repr(c)
    assert tartivo.Collator(levels=1).strength == "primary"
    assert tartivo.Collator(dictionary_order=True).alternate == "shifted"
    with pytest.raises(TypeError, match="strength must be a str"):
        tartivo.Collator(strength=1)
    with pytest.raises(ValueError, match="strength must be one of"):
        tartivo.Collator(strength="quinary")
    with pytest.raises(ValueError, match="case_first must be one of"):
        tartivo.Collator(case_first="Upper")
    with pytest.raises(TypeError, match="alternate must be a str"):
        tartivo.Collator(alternate=True)
    with pytest.raises(ValueError, match="disagree"):
        tartivo.Collator(levels=1, strength="secondary")
    with pytest.raises(TypeError, match="dictionary_order must be True or False"):
        tartivo.Collator(dictionary_order=1)
    assert tartivo.sort(["ab", "Ab"], case_first="upper") == ["Ab", "ab"]


def test_bounds_hold_the_words_that_start_with_the_prefix():
    c = tartivo.Collator(strength="primary")
    words = ["\u0628\u06BE", "\u0628\u06BE\u0627\u0626\u06CC", "\u0628\u06C1\u0627\u0631",
             "\u0628\u0627\u062A", "\u067E\u06BE\u0644", "\u0628\u06BE\u0651\u0627", ""]
    lower, upper = c.bounds("\u0628\u06BE")
    inside = [w for w in words if lower <= c.key(w) < upper]
    assert inside == ["\u0628\u06BE", "\u0628\u06BE\u0627\u0626\u06CC", "\u0628\u06BE\u0651\u0627"]
    tertiary = tartivo.Collator()
    low, high = tertiary.bounds("\u0628\u06BE", "primary")
    assert [w for w in words if low <= tertiary.key(w) < high] == inside
    assert tertiary.bounds("") == (b"", b"\xff\xff")
    with pytest.raises(ValueError, match="strength must be one of"):
        tertiary.bounds("x", "bogus")


# PyICU's root collator at the same options, as the oracle for Latin text: letters of both
# cases, an accented letter, digits and punctuation. Spaces are left out: ICU's shifted
# also leaves spaces out of the first levels, Tartivo only punctuation and symbols.
try:
    import icu
except ImportError:  # the tests below skip
    icu = None

ICU_STRENGTHS = {"primary": "PRIMARY", "secondary": "SECONDARY", "tertiary": "TERTIARY",
                 "quaternary": "QUATERNARY", "identical": "IDENTICAL"}
ICU_CASE_FIRST = {"off": "OFF", "lower": "LOWER_FIRST", "upper": "UPPER_FIRST"}
ICU_ALTERNATE = {"non-ignorable": "NON_IGNORABLE", "shifted": "SHIFTED"}


def icu_collator(strength, case_first, alternate):
    c = icu.Collator.createInstance(icu.Locale.getRoot())
    c.setStrength(getattr(icu.Collator, ICU_STRENGTHS[strength]))
    c.setAttribute(icu.UCollAttribute.CASE_FIRST, getattr(icu.UCollAttributeValue, ICU_CASE_FIRST[case_first]))
    c.setAttribute(icu.UCollAttribute.ALTERNATE_HANDLING,
                   getattr(icu.UCollAttributeValue, ICU_ALTERNATE[alternate]))
    return c


LATIN = ["a", "b", "A", "B", "\u00E9", "\u00C9", "x", "\u00FC", "1", "2", "-", "."]


@pytest.mark.parametrize("strength", list(ICU_STRENGTHS))
@pytest.mark.parametrize("case_first", list(ICU_CASE_FIRST))
@pytest.mark.parametrize("alternate", list(ICU_ALTERNATE))
def test_latin_orders_agree_with_icu(strength, case_first, alternate):
    if icu is None:
        pytest.skip("PyICU (python3-icu) is not installed")
    ours = tartivo.Collator(strength=strength, case_first=case_first, alternate=alternate)
    theirs = icu_collator(strength, case_first, alternate)
    rng = random.Random(f"{strength}{case_first}{alternate}")
    words = ["".join(rng.choice(LATIN) for _ in range(rng.randint(0, 5))) for _ in range(1500)]
    for a, b in zip(words, words[1:] + words[:1]):
        assert sign_of(ours.compare(a, b)) == sign_of(theirs.compare(a, b)), (a, b)
    assert [ours.key(w) for w in ours.sort(words)] == sorted(ours.key(w) for w in words)
    # Orders of whole lists: ties keep their input order in both.
    assert ours.sort(words) == sorted(words, key=theirs.getSortKey)
