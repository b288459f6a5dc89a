"""The log file is whole at the interpreter's end, whatever still holds the manager then: nothing (the
manager is deleted as the interpreter ends), a daemon thread running a function of the script (its
frame holds the script's globals to the end), or a reference cycle that is never collected (frozen
by gc.freeze(), as a server that forks its workers does). Each end of the run is checked: an
answer, a stop by Ctrl-C, and a stopped run's file that still goes to a reader that takes nothing,
given up at the program's end. Each case runs in a child interpreter in a folder of its own, its
console off; its log file holds the run's result line, the stop and give-up lines and the closing
lines, in that order."""
import concurrent.futures
import glob
import os
import signal
import subprocess
import sys
import textwrap

import pytest

from child_check import HANG_GUARD, TIME_SCALE, child_env

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE = HANG_GUARD

SMALL_MIP = "Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nGeneral\n x y\nEnd\n"

CHILD = r"""
import gc, os, signal, sys, threading, time
sys.path.insert(0, %(here)r)
from dulmet import talvex as tx
import stop_instances
from fifo_readers import fifo_reader
HOLDER, END = %(holder)r, %(end)r

params = {"vevo.algorithm_enable": "true", "log_console_enable": "false", "log_file_folder": "logs"}
if END == "an answer":
    model = "small.lp"
else:
    # A knapsack HiGHS does not prove within a minute; its solution file of some 300 KB fills a pipe.
    model = "knapsack.lp"
    stop_instances.knapsack(model, items=2000, padding=8000)
if END == "a file given up at the end":
    reader = fifo_reader("q.sol", "never reads")
    with open("reader.pid", "w") as f:
        f.write(str(reader.process.pid))
    params["vevo.write_solution_file"] = "q.sol"
m = tx.manager()
assert m.init(params)
m.set_lp_file(model)


def watch():
    while True:
        time.sleep(0.05)


if HOLDER == "a daemon thread":
    threading.Thread(target=watch, daemon=True).start()
elif HOLDER == "a cycle":
    cycle = [m]
    cycle.append(cycle)
    del cycle
    gc.freeze()
if END != "an answer":
    threading.Timer(1.0 * %(scale)d, os.kill, (os.getpid(), signal.SIGINT)).start()
print(m.run(), flush=True)
"""

HOLDERS = ["nothing", "a daemon thread", "a cycle"]
ENDS = ["an answer", "a stop", "a file given up at the end"]
CASES = [(holder, end) for holder in HOLDERS for end in ENDS]

CLOSING = ["action : <talvex> finished. Pid = <", "finish time : ", "=" * 100]
# The lines each end writes, in this order, before the closing lines.
LINES = {
    "an answer": ["VEVO algorithm result = OPTIMUM_FOUND (30)"],
    "a stop": ["VEVO algorithm result = TIMEOUT (102)",
               "VEVO algorithm was stopped on request (result = 102): result = 103 (ABORT)"],
    "a file given up at the end": ["VEVO algorithm result = TIMEOUT (102)",
                                   "VEVO algorithm was stopped on request (result = 102): result = 103 (ABORT)",
                                   "a delivery under way was given up at the program's end: <q.sol> took "],
}
STATUS = {"an answer": "30", "a stop": "103", "a file given up at the end": "103"}


def run_child(folder, code):
    """(exit status, stdout or None when the child hung past the deadline, stderr) of the code in a
    child interpreter in `folder`; the FIFO reader it started is ended afterwards."""
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], cwd=folder, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=child_env(), start_new_session=True)
    try:
        out, err = child.communicate(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        out, err = child.communicate()
        out = None
    finally:
        pid = folder / "reader.pid"
        if pid.exists():
            try:
                os.kill(int(pid.read_text()), signal.SIGKILL)
            except ProcessLookupError:
                pass
    return child.returncode, out, err


def log_holds_in_order(folder, lines):
    logs = glob.glob(str(folder / "logs" / "*.log"))
    assert len(logs) == 1, logs
    text = open(logs[0], errors="replace").read()
    at = 0
    for line in lines:
        found = text.find(line, at)
        assert found >= 0, "%r missing after byte %d of the log:\n%s" % (line, at, text[-3000:])
        at = found + len(line)
    return text


def run_case(folder, holder, end):
    (folder / "small.lp").write_text(SMALL_MIP)
    return run_child(folder, CHILD % {"here": HERE, "holder": holder, "end": end, "scale": TIME_SCALE})


@pytest.fixture(scope="module")
def ends(tmp_path_factory):
    root = tmp_path_factory.mktemp("log_at_end")
    folders = {}
    for n, case in enumerate(CASES):
        folders[case] = root / ("case%d" % n)
        folders[case].mkdir()
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        futures = {case: pool.submit(run_case, folders[case], *case) for case in CASES}
        return {case: (folders[case],) + futures[case].result() for case in CASES}


@pytest.mark.parametrize("holder, end", CASES, ids=["%s, %s" % c for c in CASES])
def test_the_log_file_is_whole_at_the_interpreters_end(ends, holder, end):
    folder, status, out, err = ends[(holder, end)]
    assert out is not None, "the child hung past %d s: %s" % (DEADLINE, err[-3000:])
    assert (status, out.split()) == (0, [STATUS[end]]), err[-3000:]
    text = log_holds_in_order(folder, LINES[end] + CLOSING)
    assert text.endswith("=" * 100 + "\n"), text[-3000:]


DAEMON_RUN = r"""
import os, subprocess, sys, threading, time
sys.path.insert(0, %(here)r)
from dulmet import talvex as tx
import stop_instances
from child_check import descriptors_naming
from fifo_readers import fifo_reader
stop_instances.knapsack("big_solution.lp", items=10, rows=2, padding=8000)
reader = fifo_reader("q.sol", "never reads")
with open("reader.pid", "w") as f:
    f.write(str(reader.process.pid))
m = tx.manager()
assert m.init({"vevo.algorithm_enable": "true", "log_console_enable": "false", "log_file_folder": "logs",
               "vevo.write_solution_file": "q.sol"})
m.set_lp_file("big_solution.lp")
threading.Thread(target=m.run, daemon=True).start()
fifo = os.path.realpath("q.sol")
while not descriptors_naming(fifo):
    time.sleep(0.01)
# SIGTERM once the program's end waits for the file, which the reader never takes.
subprocess.Popen(["sh", "-c", "sleep %(delay)s; kill -TERM %%d" %% os.getpid()])
sys.exit(7)
"""


def test_a_signal_while_the_end_waits_for_a_daemon_threads_file_keeps_the_answer_in_its_lines(tmp_path):
    """The end waits for the file of the daemon thread's run, which found its optimum; SIGTERM gives
    the file up. The log has the answer, the stop line naming it (30, never 101), the give-up line
    and the closing lines."""
    status, out, err = run_child(tmp_path, DAEMON_RUN % {"here": HERE, "delay": 1.0 * TIME_SCALE})
    assert out is not None, "the child hung past %d s: %s" % (DEADLINE, err[-3000:])
    assert status == 7, err[-3000:]
    text = log_holds_in_order(tmp_path, [
        "VEVO algorithm result = OPTIMUM_FOUND (30)",
        "A file named by the parameters was not written; the run was stopped on request and ends with ABORT (103).",
        "VEVO algorithm was stopped on request (result = 30): result = 103 (ABORT)"] + CLOSING)
    assert "a delivery under way was given up at a stop request as the program ended: <q.sol> took " in text, \
        text[-3000:]
