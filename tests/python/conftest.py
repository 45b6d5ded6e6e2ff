"""Shared fixtures for the tests of the built package (PYTHONPATH from CTest)."""

import pytest

import tartivo
from wordlists import golden_list


@pytest.fixture(scope="session")
def collator():
    return tartivo.Collator()


@pytest.fixture(scope="session")
def golden():
    return golden_list()
