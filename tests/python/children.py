"""Child Python processes under a memory limit, for the tests of what must not eat memory."""

import json
import os
import resource
import subprocess
import sys

from wordlists import SHIPPED_TABLE

ADDRESS_SPACE = 2 << 30

PEAK_GROWTH = """
import json, resource
def _peak_kb():
    return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
{setup}
_before = _peak_kb()
try:
{attempt}
    _outcome = "done"
except Exception as error:
    _outcome = type(error).__name__ + ": " + str(error)
print(json.dumps({{"grown_kb": _peak_kb() - _before, "outcome": _outcome}}))
"""


def _limited():
    resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))


def run_limited(code, env=None, timeout=120):
    """Runs code in a new interpreter limited to 2 GiB of address space, so that a runaway
    allocation fails there quickly instead of taking the machine's memory."""
    return subprocess.run([sys.executable, "-c", code], capture_output=True, text=True,
                          timeout=timeout, preexec_fn=_limited, env=env)


def peak_growth(setup, attempt, env=None):
    """(how many KB the child's peak resident memory grew by during attempt, "done" or
    "ExceptionName: message"): setup runs first, then attempt (indented code)."""
    code = PEAK_GROWTH.format(setup=setup,
                              attempt="\n".join("    " + line for line in attempt.splitlines()))
    done = run_limited(code, env=env)
    assert done.returncode == 0, done.stderr
    result = json.loads(done.stdout.splitlines()[-1])
    return result["grown_kb"], result["outcome"]


def oversized_table(folder, megabytes=17):
    """A file of table lines larger than any table: the shipped table's entries again and
    again."""
    data = SHIPPED_TABLE
    entries = data.split(b"\r\n", 1)[1]
    path = os.path.join(folder, f"table-{megabytes}MB.txt")
    with open(path, "wb") as out:
        out.write(data)
        for _ in range(megabytes * (1 << 20) // len(entries) + 1):
            out.write(entries)
    return path


def exported_symbols(shared_object):
    """The names a shared object exports: defined symbols of its dynamic symbol table."""
    listing = subprocess.run(["nm", "-D", "--defined-only", shared_object], capture_output=True,
                             text=True, check=True).stdout
    return sorted(line.split()[-1] for line in listing.splitlines() if line.strip())
