"""The built tartivo_sqlite extension, from Python's sqlite3 module and the sqlite3 shell."""

import os
import random
import sqlite3
import subprocess

import pytest

from wordlists import golden_list, random_words, tartivo_sort

EXTENSION = os.environ["TARTIVO_SQLITE_EXTENSION"]

BEH_WORDS = {
    # beh-alif-teh: plain, with a fatha (a mark), and a look-alike (Arabic yeh for Farsi yeh)
    "plain": "\u0628\u0627\u062A",
    "marked": "\u0628\u064E\u0627\u062A",
}
KAF_WORDS = ["\u06A9\u062A\u0627\u0628", "\u0643\u062A\u0627\u0628"]  # keheh and Arabic kaf


@pytest.fixture
def db():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(EXTENSION)
    connection.enable_load_extension(False)
    yield connection
    connection.close()


def filled(db, words):
    db.execute("CREATE TABLE t(w TEXT)")
    db.executemany("INSERT INTO t VALUES (?)", [(w,) for w in words])
    return db


def column(db, sql, *parameters):
    return [row[0] for row in db.execute(sql, parameters)]


def test_order_by_gives_the_golden_list(db):
    golden = golden_list()
    shuffled = golden[:]
    random.Random(4).shuffle(shuffled)
    filled(db, shuffled)
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu") == golden
    assert column(db, "SELECT w FROM t ORDER BY urdu_key(w)") == golden
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu DESC") == golden[::-1]


def test_order_by_equals_tartivo_sort(db, tmp_path):
    words = random_words(5000, 12)
    filled(db, words)
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu") == tartivo_sort(words, tmp_path)


def test_an_index_with_the_collation_is_used(db):
    filled(db, golden_list())
    db.execute("CREATE INDEX by_urdu ON t(w COLLATE urdu)")
    plans = [
        "EXPLAIN QUERY PLAN SELECT w FROM t ORDER BY w COLLATE urdu",
        "EXPLAIN QUERY PLAN SELECT w FROM t WHERE w = 'x' COLLATE urdu",
    ]
    for plan in plans:
        details = " ".join(row[3] for row in db.execute(plan))
        assert "by_urdu" in details and "TEMP B-TREE" not in details, details
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu") == golden_list()
    db.execute("REINDEX by_urdu")


def test_fewer_levels_group_and_find_alike_words(db):
    words = [BEH_WORDS["plain"], BEH_WORDS["marked"], *KAF_WORDS]
    filled(db, words)
    groups = column(db, "SELECT count(*) FROM t GROUP BY w COLLATE urdu1 ORDER BY 1")
    assert groups == [2, 2]
    assert column(db, "SELECT count(*) FROM t GROUP BY w COLLATE urdu2 ORDER BY 1") == [1, 1, 2]
    assert column(db, "SELECT count(*) FROM t GROUP BY w COLLATE urdu ORDER BY 1") == [1, 1, 1, 1]
    find = "SELECT count(*) FROM t WHERE w = ? COLLATE {}"
    # Tolerant search: urdu1 whatever the marks and look-alikes, urdu2 whatever look-alikes.
    for collation, plain_hits, kaf_hits in [("urdu1", 2, 2), ("urdu2", 1, 2), ("urdu", 1, 1)]:
        assert column(db, find.format(collation), BEH_WORDS["plain"]) == [plain_hits]
        assert column(db, find.format(collation), KAF_WORDS[0]) == [kaf_hits]


def test_numeric_collation_orders_digit_runs_by_value(db):
    words = ["\u0628 10", "\u0628 9", "\u0628 \u06F1\u06F0\u06F0", "\u0628 \u06F2"]
    filled(db, words)
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu_numeric") == [
        "\u0628 \u06F2", "\u0628 9", "\u0628 10", "\u0628 \u06F1\u06F0\u06F0"]


def test_nulls_and_invalid_utf8_never_crash(db):
    rng = random.Random(8)
    junk = [bytes(rng.randrange(256) for _ in range(rng.randint(0, 12))) for _ in range(400)]
    db.execute("CREATE TABLE t(w TEXT)")
    db.executemany("INSERT INTO t VALUES (CAST(? AS TEXT))", [(b,) for b in junk])
    db.executemany("INSERT INTO t VALUES (?)", [(None,), (None,), ("\u0628",)])
    db.execute("CREATE INDEX by_urdu ON t(w COLLATE urdu)")
    db.execute("CREATE INDEX by_key ON t(urdu_key(w))")
    for collation, levels in (("urdu", 3), ("urdu2", 2), ("urdu1", 1), ("urdu_numeric", None)):
        if levels is None:
            assert len(db.execute(f"SELECT hex(w) FROM t ORDER BY w COLLATE {collation}").fetchall()) == 403
            continue
        rows = db.execute(
            f"SELECT urdu_key(w, {levels}) FROM t ORDER BY w COLLATE {collation}").fetchall()
        assert [r[0] for r in rows[:2]] == [None, None]  # NULLs first, as always in SQLite
        keys = [r[0] for r in rows[2:]]
        assert keys == sorted(keys)
        assert db.execute(
            f"SELECT count(DISTINCT w COLLATE {collation}) FROM t").fetchone()[0] >= 1
    assert db.execute("SELECT urdu_key(NULL) IS NULL, urdu_key(NULL, 1) IS NULL").fetchone() == (1, 1)
    with pytest.raises(sqlite3.OperationalError, match="levels"):
        db.execute("SELECT urdu_key('a', 4)").fetchone()
    assert db.execute("SELECT urdu_key(CAST(x'ff' AS TEXT)) = urdu_key('\ufffd')").fetchone() == (1,)
    assert db.execute("PRAGMA integrity_check").fetchone() == ("ok",)


def test_version_names_the_engine_and_the_table(db):
    version = db.execute("SELECT urdu_version()").fetchone()[0]
    try:
        import tartivo
    except ImportError:
        assert "+table." in version
    else:
        assert version == tartivo.Collator().version


def run_shell(*arguments, env=None):
    return subprocess.run(["sqlite3", ":memory:", *arguments], capture_output=True,
                          text=True, env=env)


def test_the_sqlite3_shell_loads_it():
    golden = golden_list()
    values = ",".join("('" + w + "')" for w in golden[::-1])
    done = run_shell(f".load {EXTENSION}", f"CREATE TABLE t(w); INSERT INTO t VALUES {values};",
                     "SELECT w FROM t ORDER BY w COLLATE urdu;")
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == golden


def test_a_missing_table_fails_the_load_naming_the_path(tmp_path):
    missing = str(tmp_path / "missing-table.txt")
    done = run_shell(f".load {EXTENSION}", "SELECT urdu_version();",
                     env={**os.environ, "TARTIVO_TABLE": missing})
    assert done.returncode != 0
    assert missing in done.stderr
