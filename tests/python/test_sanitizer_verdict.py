"""The verdict of the sanitizer jobs: a sanitizer report of any process of a run fails the run, also
the report of a child whose test passes. Each case plants one fault in a child (an interpreter that
loads a library built with the job's sanitizers, or a program built with them, as tvx is) of a test
that passes whatever the child did, runs scripts/run_python_sanitized.sh on that test alone in a
scratch folder (with a report folder of its own, so this run's reports stay), and expects the run to
fail with the report; the same test with a child that does no wrong leaves the run green. Runs in
the sanitizer jobs only, on the kind of the job's build."""
import os
import subprocess
import textwrap

import pytest

from child_check import SANITIZER

pytestmark = [pytest.mark.threads,
              pytest.mark.skipif(not SANITIZER, reason="the verdict of a sanitizer job is tested in that job")]

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCRIPT = os.path.join(ROOT, "scripts", "run_python_sanitized.sh")

PLANTED = r"""
#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <string.h>

int planted_nothing(int x) { return x + 1; }
int planted_signed_overflow(int x) { return x + INT_MAX; }
int planted_heap_overflow(int n) {
    char* p = malloc(8);
    memset(p, 1, (size_t)n);
    int v = p[0];
    free(p);
    return v;
}
static int shared;
static void* bump(void* arg) { (void)arg; for (int i = 0; i < 1000; i++) shared++; return NULL; }
int planted_race(int x) {
    pthread_t a, b;
    pthread_create(&a, NULL, bump, NULL);
    pthread_create(&b, NULL, bump, NULL);
    pthread_join(a, NULL);
    pthread_join(b, NULL);
    return shared + x;
}
"""

MAIN = r"""
#include <stdio.h>
#include <stdlib.h>
int FAULT(int);
int main(int argc, char** argv) { (void)argc; printf("%d\n", FAULT(atoi(argv[1]))); return 0; }
"""

# The planted test: its child runs the fault; the test passes whatever the child's status and output.
# It is marked as a test of threads, so that the thread sanitizer's road, which runs only those,
# runs it too.
TEST = """
import ctypes, subprocess, sys

import pytest

@pytest.mark.threads
def test_a_child_that_passes():
    if {program!r}:
        child = [{program!r}, "16"]
    else:
        child = [sys.executable, "-c", "import ctypes; print(ctypes.CDLL({library!r}).{fault}(16))"]
    subprocess.run(child, capture_output=True, timeout=120)
"""

FLAGS = {"address": ["-fsanitize=address,undefined", "-fno-sanitize-recover=undefined"],
         "thread": ["-fsanitize=thread"]}

# (fault, the job's kind, the report's words)
FAULTS = [("planted_signed_overflow", "address", "runtime error: signed integer overflow"),
          ("planted_heap_overflow", "address", "ERROR: AddressSanitizer: heap-buffer-overflow"),
          ("planted_race", "thread", "WARNING: ThreadSanitizer: data race")]


def build_planted(folder, fault):
    """The fault's library and a program that calls it, built as the job's build is."""
    cc = os.environ.get("CC", "gcc")
    source = os.path.join(folder, "planted.c")
    with open(source, "w") as f:
        f.write(PLANTED)
    with open(os.path.join(folder, "main.c"), "w") as f:
        f.write(MAIN.replace("FAULT", fault))
    library = os.path.join(folder, "libplanted.so")
    program = os.path.join(folder, "planted")
    flags = ["-O1", "-g", "-fno-omit-frame-pointer"] + FLAGS[SANITIZER]
    env = {k: v for k, v in os.environ.items() if k != "LD_PRELOAD"}
    for command in ([cc, "-shared", "-fPIC"] + flags + [source, "-o", library, "-lpthread"],
                    [cc] + flags + [os.path.join(folder, "main.c"), library, "-o", program,
                                    "-Wl,-rpath," + folder]):
        done = subprocess.run(command, capture_output=True, text=True, env=env, timeout=120)
        assert done.returncode == 0, done.stderr
    return library, program


def scratch_run(folder, fault, road):
    """scripts/run_python_sanitized.sh on the planted test alone; returns its status, its output
    and the texts of the report folder."""
    library, program = build_planted(folder, fault)
    test = os.path.join(folder, "test_planted.py")
    with open(test, "w") as f:
        f.write(textwrap.dedent(TEST.format(program=program if road == "program" else "", library=library,
                                            fault=fault)))
    with open(os.path.join(folder, "conftest.py"), "w") as f:
        f.write('def pytest_configure(config):\n    config.addinivalue_line("markers", "threads: threads")\n')
    reports = os.path.join(folder, "reports")
    env = dict(os.environ, TVX_SANITIZER_REPORTS=reports, JOBS="1")
    env.pop("PYTEST_XDIST_WORKER", None)
    done = subprocess.run(["bash", SCRIPT, os.environ["TVX_BUILD"], SANITIZER, test], cwd=folder, env=env,
                          capture_output=True, text=True, timeout=600)
    texts = [open(os.path.join(reports, name), errors="replace").read() for name in sorted(os.listdir(reports))]
    return done.returncode, done.stdout + done.stderr, texts


@pytest.mark.parametrize("road", ["interpreter", "program"])
@pytest.mark.parametrize("fault, kind, words", [f for f in FAULTS if f[1] == SANITIZER],
                         ids=[f[0] for f in FAULTS if f[1] == SANITIZER])
def test_a_report_of_a_child_whose_test_passes_fails_the_run(tmp_path, fault, kind, words, road):
    status, out, texts = scratch_run(str(tmp_path), fault, road)
    assert "1 passed" in out, out[-3000:]
    assert status != 0, out[-3000:]
    assert any(words in t for t in texts), (texts, out[-3000:])
    assert words in out, out[-3000:]  # the script shows the report


@pytest.mark.parametrize("road", ["interpreter", "program"])
def test_a_child_that_does_no_wrong_leaves_the_run_green(tmp_path, road):
    status, out, texts = scratch_run(str(tmp_path), "planted_nothing", road)
    assert "1 passed" in out, out[-3000:]
    assert status == 0 and texts == [], (texts, out[-3000:])
