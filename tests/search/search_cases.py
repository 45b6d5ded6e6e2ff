"""The shared search cases (tests/search/search-cases.tsv) for the Python-side tests."""

import os
import re

CASES_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "search-cases.tsv")


def _unescape(field):
    return re.sub(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})",
                  lambda m: chr(int(m.group(1) or m.group(2), 16)), field)


def search_cases():
    """(strength, whole_word, ignore_case, text, pattern, [matched texts]) for each case."""
    cases = []
    with open(CASES_FILE, encoding="utf-8") as lines:
        for line in lines:
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            strength, flags, text, pattern, matches = line.split("\t")
            matches = _unescape(matches)
            cases.append((int(strength), "w" in flags, "i" in flags, _unescape(text),
                          _unescape(pattern), matches.split("|") if matches else []))
    return cases
