"""The benchmarks' SQLite database: one table t(w) of the words, with the extension loaded."""

import sqlite3


def words_table(words, extension):
    db = sqlite3.connect(":memory:")
    db.enable_load_extension(True)
    db.load_extension(extension)
    db.execute("CREATE TABLE t(w TEXT)")
    db.executemany("INSERT INTO t VALUES (?)", ((w,) for w in words))
    db.commit()
    return db
