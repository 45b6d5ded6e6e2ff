"""urdu_instr and urdu_match of the SQLite extension on the shared search cases and in WHERE."""

import os
import sqlite3
import sys

import pytest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "search"))
from search_cases import search_cases  # noqa: E402

STRENGTHS = {1: "primary", 2: "secondary", 3: "tertiary"}


# The functions take no whole-word or case options: those cases are left to the others.
@pytest.mark.parametrize("case", [c for c in search_cases() if not c[1] and not c[2]],
                         ids=lambda case: repr(case[4])[:20])
def test_shared_cases(db, case):
    strength, _, _, text, pattern, matches = case
    for chosen in (STRENGTHS[strength], strength):
        position, found = db.execute("SELECT urdu_instr(?, ?, ?), urdu_match(?, ?, ?)",
                                     (text, pattern, chosen) * 2).fetchone()
        assert found == (1 if matches else 0)
        if matches:
            assert text[position - 1:].startswith(matches[0])
        else:
            assert position == 0


def test_in_where_over_rows_primary_by_default(db):
    db.execute("CREATE TABLE notes(id INTEGER, body TEXT)")
    rows = [(1, "\u0645\u06CC\u06BA \u0646\u06D2 \u0643\u062A\u0627\u0628 \u067E\u0691\u06BE\u06CC"),
            (2, "\u06A9\u0650\u062A\u0627\u0628"), (3, "\u0642\u0644\u0645"), (4, None),
            (5, "\uFB90\uFE98\uFE8E\uFE8F")]
    db.executemany("INSERT INTO notes VALUES (?, ?)", rows)
    query = "SELECT id FROM notes WHERE urdu_match(body, ?{}) ORDER BY id"
    word = "\u06A9\u062A\u0627\u0628"
    assert [r[0] for r in db.execute(query.format(""), (word,))] == [1, 2, 5]
    assert [r[0] for r in db.execute(query.format(", 'secondary'"), (word,))] == [1, 5]
    assert [r[0] for r in db.execute(query.format(", 'tertiary'"), (word,))] == []
    assert db.execute("SELECT urdu_instr(body, ?) FROM notes WHERE id = 4", (word,)).fetchone() == (None,)


def test_a_strength_that_is_none_is_an_error(db):
    for strength in ("quaternary", 0, 4, "PRIMARY"):
        with pytest.raises(sqlite3.OperationalError, match="strength"):
            db.execute("SELECT urdu_match('a', 'a', ?)", (strength,)).fetchone()
