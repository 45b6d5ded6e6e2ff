"""The built tartivo_sqlite extension, from Python's sqlite3 module and the sqlite3 shell."""

import json
import os
import random
import re
import sqlite3
import subprocess
import sys

import pytest

import children
from wordlists import (BEH_LAST_TABLE, DATA, TABLE_STRENGTHS, golden_list, random_words, sign_of,
                       strength_pairs, tartivo_sort)

EXTENSION = os.environ["TARTIVO_SQLITE_EXTENSION"]

BEH_WORDS = {
    # beh-alif-teh: plain, with a fatha (a mark), and a look-alike (Arabic yeh for Farsi yeh)
    "plain": "\u0628\u0627\u062A",
    "marked": "\u0628\u064E\u0627\u062A",
}
KAF_WORDS = ["\u06A9\u062A\u0627\u0628", "\u0643\u062A\u0627\u0628"]  # keheh and Arabic kaf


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


def test_only_identical_texts_are_equal_under_urdu(db):
    # Bytes that are not UTF-8 decode alike, yet distinct texts never compare equal.
    pairs = [(b"\xff", b"\xfe"), (b"\xd8", b"\xd9"), (b"\xd8\xa8\xff", b"\xd8\xa8\xfe"),
             (b"\xef\xbf\xbd", b"\xff")]
    db.execute("CREATE TABLE u(w TEXT COLLATE urdu UNIQUE)")
    for a, b in pairs:
        assert db.execute("SELECT CAST(? AS TEXT) = CAST(? AS TEXT) COLLATE urdu",
                          (a, b)).fetchone() == (0,)
        less, greater = db.execute(
            "SELECT CAST(? AS TEXT) < CAST(? AS TEXT) COLLATE urdu, "
            "CAST(? AS TEXT) > CAST(? AS TEXT) COLLATE urdu", (a, b, a, b)).fetchone()
        assert less != greater
        db.executemany("INSERT OR IGNORE INTO u VALUES (CAST(? AS TEXT))", [(a,), (b,)])
    assert db.execute("SELECT count(*) FROM u").fetchone() == (7,)
    assert db.execute("PRAGMA integrity_check").fetchone() == ("ok",)


def test_version_names_the_engine_and_the_table(db):
    version = db.execute("SELECT urdu_version()").fetchone()[0]
    try:
        import tartivo
    except ImportError:
        assert "+table." in version
    else:
        assert version == tartivo.Collator(strength="identical").version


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


@pytest.fixture
def beh_last(tmp_path):
    path = tmp_path / "beh-last.txt"
    path.write_bytes(BEH_LAST_TABLE)
    return str(path)


# (options, whether the collation compares keys alone, so that alike words tie and rowid
# decides; tartivo-sort's options for the same order, None where none gives it: -d orders
# words alike under dictionary order by the whole word in plain Urdu order, GNU sort's last
# resort, where the collation compares the punctuation left out of the first levels after
# them)
LOADED_COLLATIONS = [(None, False, []), ("levels=3", False, []), ("numeric", False, ["-V"]),
                     ("levels=2", True, None), (" levels=1 ,numeric", True, None),
                     ("dictionary_order", False, None),
                     ("strength=identical case_first=upper", False, [])]


@pytest.mark.parametrize("options,keys_alone,sort_options", LOADED_COLLATIONS)
def test_a_loaded_collation_orders_by_its_table(db, beh_last, tmp_path, options, keys_alone,
                                                sort_options):
    words = random_words(3000, 41) + ["\u0628 " + str(n) for n in (9, 10, 100)]
    filled(db, words)
    arguments = (beh_last,) if options is None else (beh_last, options)
    version = db.execute(f"SELECT tartivo_load_collation('beh_last', {', '.join('?' * len(arguments))})",
                         arguments).fetchone()[0]
    assert "+table." in version and version != db.execute("SELECT urdu_version()").fetchone()[0]
    got = column(db, "SELECT w FROM t ORDER BY w COLLATE beh_last, rowid")
    assert got != column(db, "SELECT w FROM t ORDER BY w COLLATE urdu, rowid")
    if sort_options is not None:
        assert got == tartivo_sort(words, tmp_path, "--table", beh_last, *sort_options)
    try:
        import tartivo
    except ImportError:
        return
    keywords = dict((o.split("=")[0], int(o.split("=")[1]) if o.startswith("levels") else o.split("=")[1])
                    if "=" in o else (o, True) for o in (options or "").replace(",", " ").split())
    # A collation's default strength is identical; levels 1 and 2 set another.
    if keywords.get("levels", 3) == 3:
        keywords["strength"] = "identical"
    c = tartivo.Collator(beh_last, **keywords)
    assert version == c.version
    if keys_alone:
        expected = [w for _, w in sorted(enumerate(words), key=lambda p: (c.key(p[1]), p[0]))]
    else:
        expected = c.sort(words)
    assert got == expected


def test_a_loaded_collation_belongs_to_its_connection(db, beh_last):
    filled(db, ["\u0628", "\u062A"])
    db.execute("SELECT tartivo_load_collation('beh_last', ?)", (beh_last,))
    db.execute("CREATE INDEX by_beh_last ON t(w COLLATE beh_last)")
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE beh_last") == ["\u062A", "\u0628"]
    other = sqlite3.connect(":memory:")
    other.enable_load_extension(True)
    other.load_extension(EXTENSION)
    with pytest.raises(sqlite3.OperationalError, match="no such collation sequence: beh_last"):
        other.execute("SELECT 1 ORDER BY 'a' COLLATE beh_last").fetchall()
    other.close()


# (arguments, what the error says)
LOAD_ERRORS = [
    ("'x', '{missing}'", "{missing}"),
    ("'x', '{table}' || char(0) || 'zzz'", "NUL"),
    ("'x', '{table}', 'levels=4'", "unknown option 'levels=4'"),
    ("'x', '{table}', 'numeric strength'", "unknown option 'strength'"),
    ("'x', '{table}', 7", "options must be a text"),
    ("'', '{table}'", "name"),
    ("NULL, '{table}'", "name"),
    ("'x', NULL", "path"),
    ("'x', x'00'", "path"),
    ("'urdu', '{table}'", "active statements"),
]


@pytest.mark.parametrize("arguments,message", LOAD_ERRORS)
def test_load_collation_refuses_what_it_cannot_load(db, beh_last, tmp_path, arguments, message):
    places = {"table": beh_last, "missing": str(tmp_path / "missing.txt")}
    with pytest.raises(sqlite3.OperationalError, match="tartivo_load_collation: .*" +
                       message.format(**places).replace("(", "\\(")):
        db.execute("SELECT tartivo_load_collation(" + arguments.format(**places) + ")").fetchall()
    assert column(db, "SELECT w FROM (SELECT 'b' AS w UNION SELECT 'a') ORDER BY w COLLATE urdu") \
        == ["a", "b"]


def test_load_collation_cannot_be_called_from_the_schema(db, beh_last):
    db.execute("CREATE TABLE log(path TEXT)")
    db.execute("CREATE TRIGGER load AFTER INSERT ON log BEGIN "
               "SELECT tartivo_load_collation('x', new.path); END")
    with pytest.raises(sqlite3.OperationalError, match="unsafe use of tartivo_load_collation"):
        db.execute("INSERT INTO log VALUES (?)", (beh_last,))


@pytest.fixture(scope="module")
def oversized_table(tmp_path_factory):
    return children.oversized_table(tmp_path_factory.mktemp("tables"))


LOAD_WITH_EXTENSION = f"""
import sqlite3
db = sqlite3.connect(":memory:")
db.enable_load_extension(True)
"""


# A table file is read with a bound (16 MB): a larger file or an endless one is refused,
# naming it, before the process grows by more than the bound; by tartivo_load_collation
# and by the extension's own load.
def test_endless_and_oversized_tables_are_refused_before_memory_grows(oversized_table):
    for path in ("/dev/zero", oversized_table):
        for setup, attempt, env in [
            (LOAD_WITH_EXTENSION + f"db.load_extension({EXTENSION!r})",
             f"db.execute('SELECT tartivo_load_collation(?, ?)', ('big', {path!r})).fetchall()",
             None),
            (LOAD_WITH_EXTENSION, f"db.load_extension({EXTENSION!r})",
             {**os.environ, "TARTIVO_TABLE": path}),
        ]:
            grown_kb, outcome = children.peak_growth(setup, attempt, env)
            assert outcome.startswith("OperationalError: ") and path in outcome, outcome
            assert re.search(r"(?i)large|size|MB|bytes", outcome), outcome
            assert grown_kb < 80 * 1024, (path, grown_kb)


RETRY_AFTER_FAILED_LOAD = """
import os, shutil, sqlite3, sys
extension, table, path = sys.argv[1:4]
os.environ["TARTIVO_TABLE"] = path

def connect():
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    try:
        db.load_extension(extension)
    except sqlite3.OperationalError as error:
        return str(error)
    return db.execute("SELECT group_concat(w, ' ') FROM (SELECT column1 AS w FROM "
                      "(VALUES ('\u062A'), ('\u0628')) ORDER BY w COLLATE urdu)").fetchone()[0]

print(connect())
shutil.copy(table, path)
print(connect())
"""


def test_a_table_that_failed_to_load_is_tried_again_by_the_next_connection(tmp_path, beh_last):
    path = tmp_path / "arrives-later.txt"
    done = subprocess.run([sys.executable, "-c", RETRY_AFTER_FAILED_LOAD, EXTENSION, beh_last,
                           str(path)], capture_output=True, text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    first, second = done.stdout.splitlines()
    assert str(path) in first
    assert second == "\u062A \u0628"


FAILING_COMPARISONS = """
import ctypes, json, sqlite3, sys
fail_new_after = ctypes.CDLL(None).tartivo_fail_new_after
fail_new_after.argtypes = [ctypes.c_long]
extension, collation, words = sys.argv[1], sys.argv[2], json.load(sys.stdin)
db = sqlite3.connect(":memory:", isolation_level=None)
db.enable_load_extension(True)
db.load_extension(extension)
db.execute("CREATE TABLE t(w TEXT)")
db.executemany("INSERT INTO t VALUES (?)", [(w,) for w in words])
ordered = f"SELECT w FROM t ORDER BY w COLLATE {collation}, rowid"
expected = [row[0] for row in db.execute(ordered)]

def outcome(statement, check):
    try:
        db.execute(statement).fetchall()
        fail_new_after(-1)
        return "right" if check() else "WRONG"
    except sqlite3.OperationalError as error:
        fail_new_after(-1)
        return str(error)

def indexed_right():
    by_index = [row[0] for row in db.execute(
        f"SELECT w FROM t INDEXED BY i WHERE w > '' COLLATE {collation} ORDER BY w COLLATE {collation}, rowid")]
    right = by_index == [w for w in expected if w > ""] and \
        db.execute("PRAGMA integrity_check").fetchone()[0] == "ok"
    db.execute("DROP INDEX i")
    return right

outcomes = []
for allowed in range(0, 120, 2):
    fail_new_after(allowed)
    outcomes.append(outcome(ordered, lambda: [row[0] for row in db.execute(ordered)] == expected))
    fail_new_after(allowed)
    outcomes.append(outcome(f"CREATE INDEX i ON t(w COLLATE {collation})", indexed_right))
    assert db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'i'").fetchone()[0] == 0
print(json.dumps(outcomes))
"""


# Comparisons that fail (out of memory inside the collation, here from a preloaded operator
# new that fails on request) stop the statement instead of sorting or indexing partly in
# another order: every ORDER BY and CREATE INDEX either comes out right or is interrupted,
# and an interrupted CREATE INDEX leaves no index behind.
@pytest.mark.parametrize("collation", ["urdu", "urdu1"])
def test_a_failing_comparison_interrupts_the_statement_instead_of_mixing_orders(collation):
    rng = random.Random(51)
    # Words of growing lengths met in random order, so that comparisons keep needing memory.
    words = [w * rng.randint(1, 40) for w in random_words(3000, 52) if w]
    env = {**os.environ, "LD_PRELOAD": os.environ["TARTIVO_FAILING_NEW"]}
    done = subprocess.run([sys.executable, "-c", FAILING_COMPARISONS, EXTENSION, collation],
                          input=json.dumps(words), capture_output=True, text=True, env=env,
                          timeout=240)
    assert done.returncode == 0, done.stderr
    outcomes = json.loads(done.stdout)
    assert set(outcomes) <= {"right", "interrupted"}, outcomes
    assert "interrupted" in outcomes


def test_the_extension_exports_only_its_entry_point():
    assert children.exported_symbols(EXTENSION) == ["sqlite3_tartivosqlite_init"]


def test_module_and_extension_work_side_by_side_in_one_process(db):
    tartivo = pytest.importorskip("tartivo")
    assert children.exported_symbols(tartivo._tartivo.__file__) == ["PyInit__tartivo"]
    words = random_words(5000, 53)
    filled(db, words)
    c = tartivo.Collator(strength="identical")
    assert column(db, "SELECT w FROM t ORDER BY w COLLATE urdu") == c.sort(words)
    assert column(db, "SELECT urdu_key(w, 'identical') FROM t ORDER BY rowid") == [c.key(w) for w in words]
    assert db.execute("SELECT urdu_version()").fetchone()[0] == c.version
    tertiary = tartivo.Collator()
    assert column(db, "SELECT urdu_key(w) FROM t ORDER BY rowid") == [tertiary.key(w) for w in words]


STRENGTH_PAIRS = strength_pairs()


@pytest.mark.parametrize("a,b,options,expected,what", STRENGTH_PAIRS, ids=[p[4] for p in STRENGTH_PAIRS])
def test_the_strength_table(db, a, b, options, expected, what):
    table = str(DATA / "UrduCollationTable.txt")
    for strength in TABLE_STRENGTHS:
        text = f"{options} strength={strength}"
        name = f"urdu_{strength}"
        db.execute("SELECT tartivo_load_collation(?, ?, ?)", (name, table, text))
        compared = db.execute(f"SELECT (? > ? COLLATE {name}) - (? < ? COLLATE {name})",
                              (a, b, a, b)).fetchone()[0]
        assert sign_of(compared) == expected[strength], strength
        by_keys = db.execute("SELECT (urdu_key(?, ?) > urdu_key(?, ?)) - (urdu_key(?, ?) < urdu_key(?, ?))",
                             (a, text, b, text) * 2).fetchone()[0]
        assert sign_of(by_keys) == expected[strength], strength
        # urdu, urdu2 and urdu1 are the identical, secondary and primary strengths.
        builtin = {"identical": "urdu", "secondary": "urdu2", "primary": "urdu1"}.get(strength)
        if not options and builtin:
            compared = db.execute(f"SELECT (? > ? COLLATE {builtin}) - (? < ? COLLATE {builtin})",
                                  (a, b, a, b)).fetchone()[0]
            assert sign_of(compared) == expected[strength], strength


def test_prefix_bounds_use_an_expression_index(db):
    words = random_words(3000, 77) + ["\u0628\u06BE", "\u0628\u06BE\u0627\u0626\u06CC", "\u0628\u0650\u06BE\u0627\u0631",
                                     "\u0628\u06BE\u0651\u0627", "\u0628\u06C1\u0627\u0631"]
    filled(db, words)
    db.execute("CREATE INDEX by_letters ON t(urdu_key(w, 'primary'))")
    query = ("SELECT w FROM t WHERE urdu_key(w, 'primary') >= ? AND urdu_key(w, 'primary') < ? "
             "ORDER BY urdu_key(w, 'primary'), rowid")
    prefix = "\u0628\u06BE"
    lower, upper = db.execute("SELECT urdu_prefix_lower(?, 'primary'), urdu_prefix_upper(?, 'primary')",
                              (prefix, prefix)).fetchone()
    plan = " ".join(row[3] for row in db.execute("EXPLAIN QUERY PLAN " + query, (lower, upper)))
    assert "USING INDEX by_letters" in plan, plan
    got = column(db, query, lower, upper)
    # Every word whose first letters are the aspirate, whatever its marks; a mark between
    # beh and do-chashmi heh keeps them two letters.
    expected = [w for w in words if db.execute("SELECT substr(urdu_key(?, 'primary'), 1, 1) = X'67'", (w,)).fetchone()[0]]
    assert sorted(got) == sorted(expected) and "\u0628\u0650\u06BE\u0627\u0631" not in got
    assert "\u0628\u06BE\u0651\u0627" in got
    try:
        import tartivo
    except ImportError:
        return
    assert (lower, upper) == tartivo.Collator(strength="primary").bounds(prefix)
    # The options of the bounds are those of the keys they are compared with.
    assert db.execute("SELECT urdu_prefix_lower(?)", (prefix,)).fetchone()[0] == \
        tartivo.Collator().bounds(prefix)[0]
    assert db.execute("SELECT urdu_prefix_upper(NULL)").fetchone()[0] is None
    with pytest.raises(sqlite3.OperationalError, match="unknown option 'tertiary!'"):
        db.execute("SELECT urdu_prefix_lower('x', 'tertiary!')").fetchone()
