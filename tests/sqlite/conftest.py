"""The connection with the built extension loaded, for the tests of this folder."""

import os
import sqlite3

import pytest


@pytest.fixture
def db():
    connection = sqlite3.connect(":memory:")
    connection.enable_load_extension(True)
    connection.load_extension(os.environ["TARTIVO_SQLITE_EXTENSION"])
    connection.enable_load_extension(False)
    yield connection
    connection.close()
