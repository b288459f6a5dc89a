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

from child_check import TIME_SCALE, child_env

HERE = os.path.dirname(os.path.abspath(__file__))
DEADLINE = 60 * TIME_SCALE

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


def run_case(folder, holder, end):
    (folder / "small.lp").write_text(SMALL_MIP)
    code = textwrap.dedent(CHILD % {"here": HERE, "holder": holder, "end": end, "scale": TIME_SCALE})
    child = subprocess.Popen([sys.executable, "-c", code], cwd=folder, stdout=subprocess.PIPE,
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
    logs = glob.glob(str(folder / "logs" / "*.log"))
    assert len(logs) == 1, logs
    text = open(logs[0], errors="replace").read()
    at = 0
    for line in LINES[end] + CLOSING:
        found = text.find(line, at)
        assert found >= 0, "%r missing after byte %d of the log:\n%s" % (line, at, text[-3000:])
        at = found + len(line)
    assert text.endswith("=" * 100 + "\n"), text[-3000:]
