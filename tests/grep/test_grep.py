"""tartivo-grep against GNU grep -F on generated text where both must agree, and on the
shared Urdu search cases."""

import os
import random
import re
import subprocess

import pytest

from search_cases import search_cases

GREP = os.environ["TARTIVO_GREP"]
STRENGTHS = {1: "primary", 2: "secondary", 3: "tertiary"}


def run(program, args, cwd=None, data=None):
    done = subprocess.run([program, *args], cwd=cwd, input=data, capture_output=True,
                          env={**os.environ, "LC_ALL": "C"})
    return done.returncode, done.stdout, done.stderr


def tartivo(args, **kwargs):
    return run(GREP, ["--strength=tertiary", *args], **kwargs)


def gnu(args, **kwargs):
    return run("grep", ["-F", *args], **kwargs)


@pytest.fixture(scope="module")
def alphabet(tmp_path_factory):
    """The printable ASCII characters that tertiary strength tells apart from every other
    one as byte comparison does, with and without -i: each searched alone in a file of
    them all must select the same lines as GNU grep selects."""
    printable = [chr(c) for c in range(0x20, 0x7F)]
    folder = tmp_path_factory.mktemp("alphabet")
    lines = folder / "lines"
    lines.write_bytes("".join(c + "\n" for c in printable).encode())
    agreed = []
    for c in printable:
        if all(tartivo([*flags, "-n", c, str(lines)])[1] == gnu([*flags, "-n", c, str(lines)])[1]
               for flags in ([], ["-i"])):
            agreed.append(c)
    return "".join(agreed)


def test_alphabet_holds_what_text_is_made_of(alphabet):
    for c in "azAZ09 _-.,;:!?'()":
        assert c in alphabet


def random_tree(folder, alphabet, rng):
    words = ["".join(rng.choice(alphabet) for _ in range(rng.randint(1, 5))) for _ in range(30)]
    words += [w.upper() for w in words[:5]] + ["ab", "abab", "b_a", "a-b"]
    files = []
    for n in range(3):
        lines = [" ".join(rng.choice(words) for _ in range(rng.randint(0, 6)))
                 for _ in range(rng.randint(0, 25))]
        path = folder / ("sub" if n == 2 else "") / f"f{n}.txt"
        path.parent.mkdir(exist_ok=True)
        text = "\n".join(lines) + ("\n" if rng.random() < 0.8 else "")
        path.write_bytes(text.encode())
        files.append(path)
    return words, files


# Fewer rounds where every run of the program is slow (the sanitizer build).
@pytest.mark.parametrize("seed", range(int(os.environ.get("TARTIVO_GREP_ROUNDS", "12"))))
def test_agrees_with_gnu_grep(tmp_path, alphabet, seed):
    rng = random.Random(seed)
    words, files = random_tree(tmp_path, alphabet, rng)
    option_sets = [[], ["-w"], ["-c"], ["-n"], ["-o"], ["-l"], ["-i"], ["-i", "-w", "-o"],
                   ["-n", "-o"], ["-c", "-w"], ["-i", "-c"], ["-l", "-i"]]
    for _ in range(20):
        pattern = rng.choice(words) if rng.random() < 0.7 else rng.choice(words)[1:3]
        if not pattern:
            continue
        if rng.random() < 0.2:
            pattern += "\n" + rng.choice(words)  # PATTERNS, one a line
        options = rng.choice(option_sets)
        names = [str(f.relative_to(tmp_path)) for f in files[: rng.randint(1, 3)]]
        args = [*options, "--", pattern, *names]
        assert tartivo(args, cwd=tmp_path) == gnu(args, cwd=tmp_path), args
        recursive = ["-r", *options, "--", pattern]
        assert tartivo(recursive, cwd=tmp_path) == gnu(recursive, cwd=tmp_path), recursive
        piped = [*options, "--", pattern]
        data = files[0].read_bytes()
        assert tartivo(piped, data=data) == gnu(piped, data=data), piped


def test_exit_status_and_messages_as_gnu_grep(tmp_path):
    (tmp_path / "a").write_bytes(b"abc\n")
    (tmp_path / "d").mkdir()
    (tmp_path / "bin").write_bytes(b"x\0abc\n")
    for args in (["abc", "a"], ["zzz", "a"], ["abc", "a", "missing"], ["abc", "d"],
                 ["abc", "bin", "a"], ["-j", "abc"], []):
        ours = tartivo(args, cwd=tmp_path)
        theirs = gnu(args, cwd=tmp_path)
        assert ours[:2] == theirs[:2], args
        assert ours[2].replace(b"tartivo-grep", b"grep") == theirs[2], args


def test_invalid_strength_is_a_usage_error():
    status, _, err = run(GREP, ["--strength=quaternary", "x"], data=b"x\n")
    assert status == 2 and b"--strength" in err and b"Usage: tartivo-grep" in err


@pytest.mark.parametrize("case", search_cases(), ids=lambda case: repr(case[4])[:20])
def test_urdu_cases(tmp_path, case):
    strength, whole_word, ignore_case, text, pattern, matches = case
    args = [f"--strength={STRENGTHS[strength]}", "-o"]
    args += ["-w"] if whole_word else []
    args += ["-i"] if ignore_case else []
    status, out, _ = run(GREP, [*args, pattern], data=(text + "\n").encode())
    assert out.decode().splitlines() == matches
    assert status == (0 if matches else 1)


def test_color_only_when_asked_or_on_a_terminal():
    data = "x \u0643\u062a\u0627\u0628 y\n".encode()
    assert run(GREP, ["--color=auto", "\u06a9\u062a\u0627\u0628"], data=data)[1] == data
    colored = run(GREP, ["--color=always", "\u06a9\u062a\u0627\u0628"], data=data)[1]
    assert colored == "x \33[01;31m\33[K\u0643\u062a\u0627\u0628\33[m\33[K y\n".encode()


def test_man_page_names_every_option_of_help():
    page = open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "grep",
                             "tartivo-grep.1"), encoding="utf-8").read().replace("\\-", "-")
    status, out, _ = run(GREP, ["--help"])
    assert status == 0
    options = set(re.findall(r"(?<![\w-])(--?[a-z][a-z-]*)", out.decode()))
    assert options and all(option in page for option in options), options - {
        o for o in options if o in page}
