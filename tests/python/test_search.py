"""Collator.find and finditer on the shared search cases and as Python users call them."""

import os
import sys

import pytest

import tartivo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "search"))
from search_cases import search_cases  # noqa: E402


@pytest.mark.parametrize("case", search_cases(), ids=lambda case: repr(case[4])[:20])
def test_shared_cases(case):
    strength, whole_word, ignore_case, text, pattern, matches = case
    collator = tartivo.Collator(levels=strength)
    spans = list(collator.finditer(text, pattern, whole_word=whole_word, ignore_case=ignore_case))
    assert [text[start:end] for start, end in spans] == matches
    first = collator.find(text, pattern, whole_word=whole_word, ignore_case=ignore_case)
    assert first == (spans[0] if spans else None)


def test_indices_are_str_indices_past_characters_beyond_the_bmp():
    text = "😀😀 كتاب 😀 کِتاب"
    spans = list(tartivo.Collator(levels=1).finditer(text, "کتاب"))
    assert spans == [(3, 7), (10, 15)]


def test_arguments_are_checked():
    collator = tartivo.Collator(levels=1)
    with pytest.raises(TypeError):
        collator.find("text", b"text")
    with pytest.raises(TypeError):
        collator.find("text", "t", whole_word=1)
    with pytest.raises(ValueError):
        collator.find("a\ud800b", "a")
