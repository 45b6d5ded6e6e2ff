"""Word lists and runs of the built tartivo-sort for the binding tests; paths come from
environment variables that CTest sets."""

import os
import pathlib
import random
import subprocess

DATA = pathlib.Path(os.environ["TARTIVO_DATA_DIR"])
SHIPPED_TABLE = (DATA / "UrduCollationTable.txt").read_bytes()
# The shipped table with beh weighed after every other letter: another order, another version.
BEH_LAST_TABLE = SHIPPED_TABLE.replace(b"[0628][0066,0005,0005]", b"[0628][0FFF,0005,0005]")

# Letters, look-alikes, marks, ZWNJ, ASCII, a Latin-1 letter and one outside the BMP, so
# that every step of the order (letters, marks, variants, length, code points) decides
# some pairs and every kind of str storage is met.
ALPHABET = ("\u0627\u0622\u0628\u067E\u062A\u0679\u062C\u0686\u062D\u062E\u062F\u0688"
            "\u0631\u0691\u0633\u0634\u0641\u0642\u06A9\u06AF\u0644\u0645\u0646\u06BA"
            "\u0648\u06C1\u06BE\u06CC\u06D2\u064A\u0643\u0647\u064E\u0650\u064F\u0651"
            "\u0654\u200C" "ab 0\u00E9\U0001F600")


def random_words(count, seed):
    rng = random.Random(seed)
    words = []
    for _ in range(count):
        if words and rng.random() < 0.1:
            words.append(rng.choice(words))
        else:
            words.append("".join(rng.choice(ALPHABET) for _ in range(rng.randint(0, 9))))
    return words


def tartivo_sort(words, tmp_path, *options):
    """The words sorted by the built tartivo-sort."""
    source = tmp_path / "words.txt"
    source.write_text("".join(w + "\n" for w in words), encoding="utf-8")
    done = subprocess.run([os.environ["TARTIVO_SORT"], *options, str(source)],
                          capture_output=True, check=True)
    return done.stdout.decode("utf-8").split("\n")[:-1]


def golden_list():
    return (DATA / "golden-dictionary-order.txt").read_text(encoding="utf-8").split()


def utf16_length(word):
    return len(word.encode("utf-16-le")) // 2


def whole_order_key(collator):
    """A key for sorted() that gives the collator's whole order: its key, then the shorter
    word, then the UTF-16 code units, as tartivo-sort breaks ties between equal keys."""
    return lambda w: (collator.key(w), utf16_length(w), w.encode("utf-16-be"))


# The shared strength table: pairs of words and how the first compares with the second at
# each strength, read by the C++, Python, JavaScript and SQLite tests.
STRENGTH_PAIRS_FILE = pathlib.Path(__file__).resolve().parent.parent / "data" / "strength-pairs.tsv"
TABLE_STRENGTHS = ("primary", "secondary", "tertiary", "identical")


def strength_pairs():
    """(a, b, options text or "", {strength: '<' '=' or '>'}, what) for each row."""
    rows = []
    for line in STRENGTH_PAIRS_FILE.read_text(encoding="utf-8").splitlines():
        if not line or line.startswith("#"):
            continue
        a, b, options, *signs, what = line.split("\t")
        rows.append((a, b, "" if options == "-" else options, dict(zip(TABLE_STRENGTHS, signs)), what))
    return rows


def keywords_of(options):
    """The Collator keyword arguments of an options text of the table."""
    keywords = {}
    for word in options.split():
        if word in ("shifted", "numeric"):
            keywords["alternate" if word == "shifted" else "numeric"] = word if word == "shifted" else True
        else:
            name, value = word.split("=")
            keywords[name] = value
    return keywords


def sign_of(order):
    return "<" if order < 0 else ">" if order > 0 else "="
