"""A stop ends the run whatever its readers do: once the search has ended and the answer is kept,
run() returns (103, or the time limit's code) and stop() returns after the request (how soon:
bench/stop/stop_latency.py); the answer is readable, the manager can be deleted and made again, init and the next run
work. A result file whose reader has not taken it whole goes on being written beside the program,
whole and in order, however the reader reads; a reader that closes its end ends it with its line; a
later run's file to the same FIFO follows it whole. A request after the run's end (a second and a
third stop(), the manager's deletion) gives the delivery up with the line that names it, and the
interpreter's end gives it up at once with its own (sys.exit after stop() ends with its status,
the run's thread a daemon or not). A run that ends by itself (its time limit) writes as any
program does: run() returns once its file is in the pipe.

The table: result files (vevo's solution file, zavi_result.w, vevo's model file) x readers of the
FIFO through a pipe of one page (tests/python/fifo_readers.py) x requests x what the program does
next, with the console on and off. Each case runs in a child interpreter in a folder of its own,
several at once; the checks: the statuses of run() and stop(), the file whole where the reader reads
(sped up once run() returned, so the test need not wait for a reader of 1 KB/s), given up at a
second request, the kept answer a point of its model, the next run's answer the optimum by brute
force."""
import glob
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from child_check import HANG_GUARD, SANITIZER, TIME_SCALE, child_env, skip_fork_beside_threads_under_asan
from fifo_readers import KINDS, pager_available
from stdout_reader import run_reading_stdout

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import stop_instances  # noqa: E402

# When the first request comes: the search has an incumbent by then, also in a sanitizer build.
DELAY = 1.5 * TIME_SCALE
ITEMS = 2000
PADDING = 8000  # a solution file of about 300 KB: more than a pager reads ahead
GIVEN_UP = "a delivery under way was given up at %s: <%s> took "

CHILD = r"""
import json, os, signal, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances
from fifo_readers import fifo_reader
CASE = json.loads(%(case)r)
FILE, READER, REQUEST, THEN, AFTER, RUN_ON = (CASE[k] for k in ("file", "reader", "request", "then", "after", "run_on"))
DELAY = CASE["delay"]


def note(*words):
    with open("notes", "a") as f:
        f.write(" ".join(map(str, words)) + "\n")


handled = []
if REQUEST == "Ctrl-C, the program's handler":
    signal.signal(signal.SIGINT, lambda signum, frame: handled.append(signum))
name = {"solution": "q.sol", "zavi_result.w": "zavi_result.w", "model": "q.mps"}[FILE]
reader = fifo_reader(name, READER)
params = {"log_file_enable": "false", "log_console_enable": CASE["console"]}
if FILE == "zavi_result.w":
    stop_instances.set_cover("cover.wcnf", elements=300, sets=5000, density=0.01)
    params.update({"zavi.algorithm_enable": "true", "zavi.witness_in_result_file": "true"})
    if REQUEST == "the time limit":
        params["zavi.global_time_limit"] = str(DELAY)
else:
    stop_instances.knapsack("knapsack.lp", items=%(items)d, padding=%(padding)d)
    params.update({"vevo.algorithm_enable": "true",
                   "vevo.write_solution_file" if FILE == "solution" else "vevo.write_model_file": name})
    if REQUEST == "the time limit":
        params["vevo.time_limit"] = str(DELAY)
m = tx.manager()
assert m.init(params)
(m.set_cnf_file("cover.wcnf") if FILE == "zavi_result.w" else m.set_lp_file("knapsack.lp"))


def stop_now():
    note("asked", time.monotonic())
    begin = time.monotonic()
    m.stop()
    note("stop took", round(time.monotonic() - begin, 3))


def ask():
    if READER == "SIGSTOP then SIGCONT":
        reader.hold()
        threading.Timer(1.5, reader.go_on).start()
    if REQUEST.startswith("Ctrl-C"):
        note("asked", time.monotonic())
        os.kill(os.getpid(), signal.SIGINT)
    elif REQUEST not in ("the time limit", "none"):
        stop_now()


def answer_of():
    if FILE == "zavi_result.w":
        return list(m.get_witness_data(tx.algorithm_type.zavi).get_witness())
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    return list(solution.get_full_x()) if solution is not None else []


if RUN_ON != "main":
    # The run on another thread; stop() from the main thread, then sys.exit at once.
    worker = threading.Thread(target=m.run, daemon=RUN_ON == "a daemon thread")
    note("run", time.monotonic())
    worker.start()
    time.sleep(DELAY)
    ask()
    note("exit", time.monotonic())
    sys.exit(7)

requester = None
if REQUEST.startswith("stop() from a timer at "):
    requester = threading.Timer(float(REQUEST.split()[-2]), ask)
elif REQUEST != "the time limit":
    requester = threading.Thread(target=lambda: (time.sleep(DELAY), ask()), daemon=True)
if requester is not None:
    requester.start()
note("run", time.monotonic())
status = m.run()
note("returned", time.monotonic(), status)
# The answer is read once stop() returned (a call made while another goes on is refused).
if requester is not None:
    requester.join()
note("answer", json.dumps(answer_of()))

if THEN in ("a second stop()", "a third stop()"):
    time.sleep(1.0)
    stop_now()
    if THEN == "a third stop()":
        time.sleep(0.3)
        stop_now()
elif THEN == "the manager's deletion":
    time.sleep(1.0)
    note("asked", time.monotonic())
    begin = time.monotonic()
    del m
    note("deleted", round(time.monotonic() - begin, 3))
    m = None

if AFTER == "exits":
    note("exit", time.monotonic())
    sys.exit(7)

small = {"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true",
         "zavi.algorithm_enable": "false", "zavi.witness_in_result_file": "false", "vevo.write_solution_file": "",
         "vevo.write_model_file": "", "vevo.time_limit": "1e300", "zavi.global_time_limit": "1e300"}
stop_instances.knapsack("small.lp", items=10, rows=2)
if AFTER == "writes its next solution to the same FIFO":
    # At once, while the first file still goes to its reader: the next run's file follows it.
    assert m.init(dict(small, **{"vevo.write_solution_file": name}))
    m.set_lp_file("small.lp")

    def speed_up_once_the_next_file_is_open():
        # Two descriptors of the FIFO: the first file's delivery and the next run's file. Sped up
        # sooner, the reader could take the first file's end before the next file opens, and leave.
        fifo = os.path.realpath(name)
        while sum(os.path.realpath("/proc/self/fd/" + fd) == fifo for fd in os.listdir("/proc/self/fd")) < 2:
            time.sleep(0.005)
        reader.speed_up()

    speeder = threading.Thread(target=speed_up_once_the_next_file_is_open, daemon=True)
    speeder.start()
    status = m.run()
    note("next", status, json.dumps(list(m.get_lp_solution(tx.algorithm_type.vevo).get_full_x())))
    note("reader ended", reader.finish(60))
    sys.exit(0)

reader.speed_up()
# A stop that came before vevo read its model leaves it no solution file: nothing comes to the FIFO.
early = READER == "closes early" or REQUEST == "stop() from a timer at 0 s"
note("reader ended", reader.finish(5 if early else 30))
reader.kill()
if AFTER == "deletes the manager and makes another":
    if m is not None:
        del m
    m = tx.manager()
elif m is not None:
    m.stop()
if m is None:
    m = tx.manager()
assert m.init(small)
m.set_lp_file("small.lp")
note("next", m.run(), json.dumps(list(m.get_lp_solution(tx.algorithm_type.vevo).get_full_x())))
"""


def case(file="solution", reader="20 KB/s", request="stop() from a thread", then="nothing",
         after="init and runs again", run_on="main", console="true"):
    return {"file": file, "reader": reader, "request": request, "then": then, "after": after, "run_on": run_on,
            "console": console}


# A reader that never reads always gets a second request: nothing else ends its delivery. (A run
# at its time limit waits for its reader: see the table of how the program goes on below.)
CASES = (
    # Every reader, stop() from a thread, then init and the next run.
    [case(reader=r, then="a second stop()" if r == "never reads" else "nothing") for r in KINDS]
    # Every request, to a steady reader.
    + [case(request=q) for q in ("stop() from a timer at 0 s", "stop() from a timer at 0.5 s",
                                 "stop() from a timer at 2 s", "Ctrl-C", "Ctrl-C, the program's handler")]
    # Second and third requests, and the manager's deletion, to a reader that never reads.
    + [case(reader="never reads", request=q, then="a second stop()") for q in ("Ctrl-C", "Ctrl-C, the program's handler")]
    + [case(reader="never reads", then="a third stop()"), case(reader="never reads", then="the manager's deletion")]
    # What the program does once stop() returned.
    + [case(after=a) for a in ("deletes the manager and makes another", "writes its next solution to the same FIFO",
                               "exits")]
    + [case(reader="never reads", request="Ctrl-C", after="exits")]
    + [case(reader=r, run_on=t, after="exits") for r in ("never reads", "1 KB/s")
       for t in ("a daemon thread", "an ordinary thread")]
    # zavi_result.w (longer than a page: its "v" line holds 5000 values) and the model file.
    + [case(file="zavi_result.w", reader=r, then="a second stop()" if r == "never reads" else "nothing")
       for r in ("full speed", "SIGSTOP then SIGCONT", "pager on a pty", "never reads", "closes early")]
    + [case(file="zavi_result.w", reader="20 KB/s", request="the time limit"),
       case(file="zavi_result.w", reader="never reads", request="Ctrl-C", then="the manager's deletion")]
    + [case(file="model", reader=r, then="a second stop()" if r == "never reads" else "nothing")
       for r in ("20 KB/s", "never reads", "closes early")]
    # The console off.
    + [case(reader=r, console="false", then="a second stop()" if r == "never reads" else "nothing")
       for r in ("20 KB/s", "never reads")]
)


def case_id(c):
    words = [c["file"], c["reader"], c["request"]]
    words += [c["then"]] if c["then"] != "nothing" else []
    words += [c["after"]] if c["after"] != "init and runs again" else []
    words += ["the run on " + c["run_on"]] if c["run_on"] != "main" else []
    words += ["console off"] if c["console"] == "false" else []
    return ", ".join(words)


def run_case(c):
    """Runs the case's child in a folder of its own; (exit status, output, error, notes, the bytes the
    reader got, when the child ended)."""
    folder = tempfile.mkdtemp(prefix="stop_delivery_")
    code = CHILD % {"here": HERE, "case": json.dumps(dict(c, delay=DELAY)), "items": ITEMS, "padding": PADDING}
    child = subprocess.Popen([sys.executable, "-c", code], cwd=folder, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=child_env(), start_new_session=True)
    try:
        out, err = child.communicate(timeout=HANG_GUARD)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, 9)
        out, err = child.communicate()
        shutil.rmtree(folder, ignore_errors=True)
        return {"hung": True, "out": out, "err": err}
    ended = time.monotonic()
    notes = open(os.path.join(folder, "notes")).read().splitlines() if os.path.exists(
        os.path.join(folder, "notes")) else []
    got_path = os.path.join(folder, "got")
    got = open(got_path, "rb").read() if os.path.exists(got_path) else b""
    # A reader the child left (one that never reads, after the child's own end) goes with its
    # session, and the folder with it.
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    shutil.rmtree(folder, ignore_errors=True)
    return {"hung": False, "code": child.returncode, "out": out, "err": err, "notes": notes, "got": got,
            "ended": ended}


@pytest.fixture(scope="module")
def outcomes(request):
    """Every selected case of the module, run a few at once (the first test to need them starts them)."""
    selected = [item.callspec.params["c"] for item in request.session.items
                if item.module.__name__ == __name__ and hasattr(item, "callspec") and "c" in item.callspec.params]
    at_once = 2 if SANITIZER else 4
    with ThreadPoolExecutor(max_workers=at_once) as pool:
        futures = {case_id(c): pool.submit(run_case, c) for c in selected}
        return {k: f.result() for k, f in futures.items()}


def parse(notes):
    got = {"asked": [], "stops": [], "returned": None, "answer": None, "next": None, "run": None, "exit": None,
           "deleted": None, "reader ended": None}
    for line in notes:
        word, _, rest = line.partition(" ")
        if word == "asked":
            got["asked"].append(float(rest))
        elif line.startswith("stop took "):
            got["stops"].append(float(line.split()[2]))
        elif word == "returned":
            at, status = rest.split()
            got["returned"] = (float(at), int(status))
        elif word == "answer":
            got["answer"] = json.loads(rest)
        elif word == "next":
            status, x = rest.split(" ", 1)
            got["next"] = (int(status), json.loads(x))
        elif word in ("run", "exit"):
            got[word] = float(rest)
        elif word == "deleted":
            got["deleted"] = float(rest)
        elif line.startswith("reader ended "):
            got["reader ended"] = line.endswith("True")
    return got


def solution_values(text):
    """The column values of a HiGHS solution file, in column order (empty without a point)."""
    lines = text.splitlines()
    heads = [k for k, l in enumerate(lines) if l.startswith("# Columns ")]
    if not heads:
        return []
    at = heads[0]
    return [float(l.split()[1]) for l in lines[at + 1:at + 1 + int(lines[at].split()[2])]]


def check_knapsack_point(x, items, rows, padding=0):
    """x is a point of the knapsack (binary items within every capacity, padding in [0, 1])."""
    profits, weights, capacities = stop_instances.knapsack("check.lp", items=items, rows=rows, padding=padding)
    assert len(x) == items + padding, len(x)
    items_x = x[:items]
    assert all(min(abs(v), abs(v - 1)) < 1e-6 for v in items_x), items_x[:20]
    assert all(-1e-9 <= v <= 1 + 1e-9 for v in x[items:])
    for k in range(rows):
        assert sum(w * round(v) for w, v in zip(weights[k], items_x)) <= capacities[k] + 1e-6
    return profits


def brute_force_best(items, rows):
    profits, weights, capacities = stop_instances.knapsack("small_check.lp", items=items, rows=rows)
    best = 0
    for mask in range(1 << items):
        pick = [(mask >> i) & 1 for i in range(items)]
        if all(sum(w * p for w, p in zip(weights[k], pick)) <= capacities[k] for k in range(rows)):
            best = max(best, sum(p * q for p, q in zip(profits, pick)))
    return best


def check_file(c, text, answer, status):
    """The file the reader got whole: the answer the run kept, under the status of its end."""
    if c["file"] == "solution":
        ended = "Time limit reached" if c["request"] == "the time limit" else "Interrupted by user"
        assert text.startswith("Model status\n%s\n" % ended), text[:300]
        values = solution_values(text)
        assert values == pytest.approx(answer) if answer else values == [], "the file holds another point"
    elif c["file"] == "zavi_result.w":
        if not answer:
            assert text == "s TIMEOUT\n", text[:300]
            return
        assert text.startswith("s SATISFIABLE\nv "), text[:300]
        bits = text.split("\n")[1][2:]
        assert bits == "".join("1" if l > 0 else "0" for l in sorted(answer, key=abs)), "the file holds another model"
    else:
        assert text.startswith("NAME") and text.endswith("ENDATA\n"), (text[:200], text[-200:])
        assert text.count("\n padding_column_of_the_file_") + text.count("\n    padding_column_of_the_file_") >= 1


@pytest.mark.threads
@pytest.mark.parametrize("c", CASES, ids=[case_id(c) for c in CASES])
def test_a_stop_ends_the_run_whatever_its_readers_do(c, outcomes):
    if c["reader"] == "pager on a pty" and not pager_available():
        pytest.skip("no pager (less) installed")
    r = outcomes[case_id(c)]
    assert not r["hung"], ("the child hung", r["out"][-3000:], r["err"][-3000:])
    out = r["out"]
    tail = (out[-3000:], r["err"][-3000:])
    n = parse(r["notes"])
    name = {"solution": "q.sol", "zavi_result.w": "zavi_result.w", "model": "q.mps"}[c["file"]]
    if c["after"] == "exits":
        # sys.exit(7) at once, whatever the delivery and the run's thread.
        assert r["code"] == 7, tail
        if c["run_on"] != "main":
            return
    else:
        assert r["code"] == 0, tail
    at, status = n["returned"]
    # run() is back after the request, with the status of a stopped run (how soon: bench/).
    if c["request"] == "the time limit":
        assert status == (10 if c["file"] == "zavi_result.w" else 102), tail
    elif c["request"] == "stop() from a timer at 0 s":
        # A stop() done before the run began leaves no initialised manager: the run is refused.
        assert status in (103, -5), tail
    else:
        assert status == 103, tail
    answer = n["answer"]
    if c["file"] == "zavi_result.w":
        hard, _ = stop_instances.set_cover("check.wcnf", elements=300, sets=5000, density=0.01)
        assert not answer or all(any(l in answer for l in clause) for clause in hard), "the model breaks a clause"
    elif answer:
        check_knapsack_point(answer, ITEMS, 6, PADDING)
    text = r["got"].decode()
    given_up = c["then"] != "nothing" or c["reader"] == "never reads"
    if c["reader"] == "closes early":
        # The delivery's line, or (the reader gone while the run still wrote) the writer's own.
        assert len(text) <= 100 and n["reader ended"], tail
        assert "<%s> was closed by its reader after the pipe took " % name in out or "was not written" in out, tail
    elif given_up:
        # Given up with the line that names what gave it up (there being a console to show it).
        cause = ("a second stop request" if c["then"] in ("a second stop()", "a third stop()")
                 else "the manager's deletion" if c["then"] == "the manager's deletion" else "the program's end")
        assert c["console"] == "false" or GIVEN_UP % (cause, name) in out, tail
    elif c["after"] == "writes its next solution to the same FIFO":
        assert n["reader ended"], tail
        at = text.index("Model status\n", 1)
        check_file(c, text[:at], answer, status)
        assert text[at:].startswith("Model status\nOptimal\n"), text[at:at + 200]
        assert solution_values(text[at:]) == pytest.approx(n["next"][1])
    elif c["after"] != "exits":
        if status == -5 or (c["request"].startswith("stop() from a timer at 0") and not text):
            # Refused, or stopped before vevo read its model: no solution file (nothing came).
            assert text == "", text[:300]
        else:
            assert n["reader ended"], ("the reader did not get the file's end", tail)
            check_file(c, text, answer, status)
        assert status == -5 or "{ERROR}" not in out, tail
    if c["after"] == "exits":
        return
    status, x = n["next"]
    assert status == 30, tail
    profits = check_knapsack_point(x, 10, 2)
    assert sum(p * round(v) for p, v in zip(profits, x)) == brute_force_best(10, 2)


EARLY = r"""
import json, os, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances
stop_instances.set_cover("small.wcnf", elements=12, sets=8, density=0.3)
stop_instances.set_cover("big.wcnf", elements=300, sets=5000, density=0.01)
sys.setswitchinterval(1e-5)
params = {"log_file_enable": "false", "log_console_enable": "false", "zavi.algorithm_enable": "true",
          "zavi.witness_in_result_file": "true"}
m = tx.manager()
seen = []


# m.run() with stop() from another thread delay_us microseconds after the run began.
def run_stopped_after(delay_us):
    go = threading.Event()
    begin = []

    def stop_soon():
        go.wait()
        while time.perf_counter() - begin[0] < delay_us * 1e-6:
            pass
        m.stop()

    stopper = threading.Thread(target=stop_soon)
    stopper.start()
    begin.append(time.perf_counter())
    go.set()
    status = m.run()
    stopper.join()
    return status


for delay_us in (50, 100, 150, 200) * 3:
    assert m.init(params)
    m.set_cnf_file("small.wcnf")
    assert m.run() == 30
    m.stop()
    earlier = open("zavi_result.w").read()
    assert m.init(params)
    m.set_cnf_file("big.wcnf")
    status = run_stopped_after(delay_us)
    seen.append(["zavi_result.w", delay_us, status, earlier, open("zavi_result.w").read()])
    m.stop()
# vevo: the solution file of an earlier run of the same model (its name is the model's).
stop_instances.knapsack("k.lp", items=2000)
vevo = {"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true",
        "vevo.write_solution_file": "q.sol", "zavi.algorithm_enable": "false"}
for delay_us in (50, 100, 150, 200) * 2:
    assert m.init(dict(vevo, **{"vevo.time_limit": "0.5"}))
    m.set_lp_file("k.lp")
    assert m.run() == 102
    m.stop()
    earlier = open("k_q.sol").read()
    assert m.init(dict(vevo, **{"vevo.time_limit": "1e300"}))
    m.set_lp_file("k.lp")
    status = run_stopped_after(delay_us)
    seen.append(["k_q.sol", delay_us, status, earlier, open("k_q.sol").read() if os.path.exists("k_q.sol") else None])
    m.stop()
print(json.dumps(seen))
"""


@pytest.mark.threads
def test_a_run_stopped_as_it_begins_writes_its_own_result_file(tmp_path):
    """A run solved to its optimum leaves zavi_result.w ("s OPTIMUM_FOUND" and its model); the next
    run, on another formula, stopped 50-200 us after run() began, writes its own file: "s TIMEOUT",
    or the model it found for its own formula, never the earlier run's. Likewise vevo's solution
    file (named after its model) of an earlier run of the same model: removed by a run stopped
    before it read the model, or that run's own file ("Interrupted by user")."""
    done = subprocess.run([sys.executable, "-c", EARLY % {"here": HERE}], cwd=tmp_path, capture_output=True,
                          text=True, env=child_env(), timeout=HANG_GUARD)
    assert done.returncode == 0, done.stderr[-3000:]
    rounds = json.loads(done.stdout.splitlines()[-1])
    for name in ("zavi_result.w", "k_q.sol"):
        assert any(r[0] == name and r[2] == 103 for r in rounds), "no run was stopped: each was refused"
    for name, delay_us, status, earlier, text in rounds:
        # A stop() done before the run began refuses the run (-5): no run, no file of its own.
        if status == -5:
            continue
        assert status == 103, (delay_us, status)
        assert text != earlier, "the run stopped %d us in left the earlier run's %s" % (delay_us, name)
        if name == "zavi_result.w":
            assert earlier.startswith("s OPTIMUM_FOUND\nv "), earlier
            assert text == "s TIMEOUT\n" or (text.startswith("s SATISFIABLE\nv ") and
                                             len(text.split("\n")[1]) == 5002), text
        else:
            # Removed (the run had not read its model), or the file of this stopped run.
            assert earlier.startswith("Model status\nTime limit reached\n"), earlier[:100]
            assert text is None or text.startswith("Model status\nInterrupted by user\n"), text[:100]


# How the run ends x how the program goes on x reader x file, for files written to the program's
# own standard output (a pipe of one page, or a terminal nobody reads), as `python solve.py | ssh
# host 'cat > sol'` writes them. A run no request reached (its answer, its time limit) writes as any
# program does: the reader gets the file whole, followed by exactly what the program wrote after
# (prints, a model file, a child's output). A request while the writer waits for its reader (stop(),
# Ctrl-C) lets run() and stop() return before the reader took the file: a reader that then takes the rest
# before the program goes on gets the same whole text; one that takes nothing more loses the rest
# at the program's end or the manager's deletion, whose line names it. Each case's file is checked
# against the same run's file written to a regular file first (a time-limited run's, whose point
# varies, against the answer it kept).
GOES_ON_CHILD = r"""
import glob, json, multiprocessing, os, select, shutil, signal, subprocess, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
import stop_instances
CASE = json.loads(%(case)r)
FILE, END, GOES_ON, CONSOLE = CASE["file"], CASE["end"], CASE["goes_on"], CASE["console"]
HARD = END == "its time limit"


def note(*words):
    with open("notes", "a") as f:
        f.write(" ".join(map(str, words)) + "\n")


def wait_for(name):
    while not os.path.exists(name):
        time.sleep(0.005)


def stdout_full():
    p = select.poll()
    p.register(1, select.POLLOUT)
    return not p.poll(0)


def reader_closed():
    p = select.poll()
    p.register(1, select.POLLOUT)
    return any(event & select.POLLERR for _, event in p.poll(0))


to_stdout = lambda name: os.symlink("/proc/self/fd/1", name)
params = {"log_file_enable": "true", "log_file_folder": "logs", "log_console_enable": "false"}
big = CASE["big"]
if FILE in ("solution", "model"):
    if HARD:
        stop_instances.knapsack("in.lp", items=2000)
    else:
        stop_instances.knapsack("in.lp", items=10, rows=2, padding=6000 if big else 1500)
    name = "out.sol" if FILE == "solution" else "out.mps"
    params.update({"vevo.algorithm_enable": "true",
                   "vevo.write_solution_file" if FILE == "solution" else "vevo.write_model_file": name})
    if HARD:
        params["vevo.time_limit"] = str(CASE["delay"])
elif HARD:
    stop_instances.set_cover("in.wcnf", elements=300, sets=5000, density=0.01)
    params.update({"zavi.algorithm_enable": "true", "zavi.global_time_limit": str(CASE["delay"])})
    params["zavi.witness_in_result_file" if FILE == "zavi_result.w" else "zavi.witness_in_file"] = "true"
elif FILE == "zavi_result.w":
    n = 4500
    with open("in.wcnf", "w") as f:
        f.write("p wcnf %%d %%d 100000\n" %% (n, n + 10))
        f.write("".join("100000 %%d %%d 0\n" %% (i, i + 1) for i in range(1, 21, 2)))
        f.write("".join("1 %%d 0\n" %% -i for i in range(1, n + 1)))
    params.update({"zavi.algorithm_enable": "true", "zavi.witness_in_result_file": "true",
                   "zavi.zavi_algorithm_type": "5", "zavi.use_c_solver": "false"})
else:
    n = 6000
    with open("in.cnf", "w") as f:
        f.write("p cnf %%d %%d\n" %% (n, n) + "".join("%%d 0\n" %% (i if i %% 3 else -i) for i in range(1, n + 1)))
    params.update({"dade.algorithm_enable": "true", "dade.witness_in_file": "true"})
engine = "vevo" if FILE in ("solution", "model") else "zavi" if HARD or FILE == "zavi_result.w" else "dade"


def written_place(logs="logs"):
    # Where the run writes its file, once the manager is initialised (a witness file is named after
    # the log file, whose name holds the second the manager was initialised: the reference run logs
    # into a folder of its own, so that each folder holds the one log file its run names).
    if FILE == "solution":
        return glob.glob("*_out.sol")[0] if glob.glob("*_out.sol") else "out.sol"
    if FILE == "model":
        return "out.mps"
    if FILE == "zavi_result.w":
        return "zavi_result.w"
    return glob.glob(logs + "/*.log")[0][:-4] + ("_(zavi)_in.wd" if engine == "zavi" else "_(dade)_in.cnf.wd")


def set_input(m):
    (m.set_lp_file("in.lp") if engine == "vevo" else m.set_cnf_file("in.wcnf" if engine == "zavi" else "in.cnf"))


def answer_of(m):
    if engine == "vevo":
        s = m.get_lp_solution(tx.algorithm_type.vevo)
        return list(s.get_full_x()) if s is not None else []
    return list(m.get_witness_data(getattr(tx.algorithm_type, engine)).get_witness())


def ask(m):
    # Once the writer waits for its reader: the pipe (or the terminal) takes no more.
    while not stdout_full():
        time.sleep(0.002)
    note("asked", time.monotonic())
    if END == "stop()":
        begin = time.monotonic()
        m.stop()
        note("stop took", round(time.monotonic() - begin, 3))
        note("stopped", time.monotonic())
    else:
        os.kill(os.getpid(), signal.SIGINT)


def solve():
    m = tx.manager()
    if not HARD:
        # The same run's file on a regular file system first.
        assert m.init(dict(params, log_file_folder="reference_logs"))
        set_input(m)
        note("reference status", m.run())
        shutil.move(written_place("reference_logs"), "reference")
        m.stop()
    assert m.init(dict(params, **{"log_console_enable": CONSOLE}))
    set_input(m)
    if not glob.glob("logs/*.log"):
        # The log file is made at its first batch of lines: a witness file is named after it.
        for k in range(30):
            tx.log("a line before the run")
    to_stdout("out.sol" if FILE == "solution" else written_place())
    asker = threading.Thread(target=ask, args=(m,), daemon=True) if END in ("stop()", "Ctrl-C") else None
    if asker is not None:
        asker.start()
    note("run", time.monotonic())
    status = m.run()
    note("returned", time.monotonic(), status)
    if END == "Ctrl-C":
        note("stopped", time.monotonic())
    if asker is not None:
        asker.join()
    if CASE["reader"] == "closes early":
        # The reader closes its end once the run returned; the program goes on once it has, so that
        # the delivery meets the close before the program's end could give it up.
        while not reader_closed():
            time.sleep(0.002)
    note("answer", json.dumps(answer_of(m)))
    if CASE["then"] == "the reader takes the rest":
        wait_for("reader has the file")
    return m, status


def out(text):
    # What the program writes after the run: to the pipe, or (a program that must not wait on a
    # reader that takes nothing) to its notes.
    if CASE["then"] == "the program goes on at once":
        note("wrote", json.dumps(text))
    else:
        print(text, flush=True)


def go_on(status):
    if GOES_ON == "prints and ends":
        out("printed after the run")
    elif GOES_ON == "raises":
        note("ends", time.monotonic())
        raise RuntimeError("raised after the run")
    elif GOES_ON == "writes a model to the same pipe":
        # Larger than the pipe: the write waits for the reader.
        stop_instances.knapsack("small.lp", items=10, rows=2, padding=800)
        h = vevo.LinearSolver()
        h.readModel("small.lp")
        to_stdout("after.lp")
        note("model written", h.writeModel("after_reference.lp") == vevo.VevoStatus.kOk,
             h.writeModel("after.lp") == vevo.VevoStatus.kOk, time.monotonic())
    elif GOES_ON == "forks a pool":
        with multiprocessing.get_context("fork").Pool(2) as pool:
            squares = pool.map(abs, range(-3, 3))
        out(str(squares))
    elif GOES_ON == "starts a child that writes to the same stdout":
        subprocess.run([sys.executable, "-c", "print('written by a child process')"], check=True)
    note("ends", time.monotonic())


if GOES_ON == "makes the manager in a function":
    def in_a_function():
        m, status = solve()
        return status
    go_on(in_a_function())
    out("printed after the function returned")
    note("ends", time.monotonic())
elif GOES_ON == "sys.exit from a thread":
    def worker():
        m, status = solve()
        note("ends", time.monotonic())
        sys.exit(3)
    threading.Thread(target=worker).start()
else:
    kept = solve()
    go_on(kept[1])
"""

TABLE_FILES = ["solution", "zavi_result.w", "witness", "model"]
GOES_ON = ["prints and ends", "ends at once", "sys.exit from a thread", "raises", "makes the manager in a function",
           "writes a model to the same pipe", "forks a pool", "starts a child that writes to the same stdout"]
AFTER = {"prints and ends": b"printed after the run\n", "makes the manager in a function":
         b"printed after the function returned\n", "forks a pool": b"[3, 2, 1, 0, 1, 2]\n",
         "starts a child that writes to the same stdout": b"written by a child process\n"}
# The requests whose delivery the program goes on beside, and what gives it up then.
GIVEN_UP_AT = {"makes the manager in a function": "the manager's deletion",
               "sys.exit from a thread": "the manager's deletion"}


def goes_on_case(end, goes_on, reader, file, then="", console="false", big=False):
    return {"end": end, "goes_on": goes_on, "reader": reader, "file": file, "then": then, "console": console,
            "big": big}


GOES_ON_CASES = (
    # A run that ends by itself: each way the program goes on, at its answer (a reader that begins
    # once the writer waits) and at its time limit (a reader of 20 KB/s), the files in turn.
    # With the console on (a fork beside its lines, as under `| tee`), the reader reads from the
    # start: the console's first lines go straight into the pipe, before any file.
    # A model written at once to the same pipe meets a reader of 20 KB/s: it returns once its text
    # is in the pipe, whole.
    [goes_on_case("its answer", g, "20 KB/s" if g in ("forks a pool", "writes a model to the same pipe") else "late",
                  TABLE_FILES[k % 4],
                  console="true" if g == "forks a pool" else "false")
     for k, g in enumerate(GOES_ON)]
    + [goes_on_case("its time limit", g, "late" if TABLE_FILES[(k + 2) % 4] == "model" else "20 KB/s",
                    TABLE_FILES[(k + 2) % 4], console="true" if g == "forks a pool" else "false")
       for k, g in enumerate(GOES_ON)]
    # stop() while the writer waits; the reader takes the rest (after stop() returned) before the
    # program goes on, but for the model written at once to the same pipe, which waits behind.
    + [goes_on_case("stop()", g, "late", TABLE_FILES[(k + 1) % 4],
                    then="" if g == "writes a model to the same pipe" else "the reader takes the rest")
       for k, g in enumerate(GOES_ON)]
    # Ctrl-C while the writer waits; the reader takes nothing more, the program goes on at once and
    # writes nothing more to the pipe: the program's end (or the manager's deletion) gives the rest up.
    + [goes_on_case("Ctrl-C", g, "20 KB/s", TABLE_FILES[(k + 3) % 4], then="the program goes on at once")
       for k, g in enumerate(["ends at once", "raises", "makes the manager in a function", "forks a pool"])]
    # (Ctrl-C while the main thread waits in a join raises KeyboardInterrupt there: the run on
    # another thread is stopped from the program.)
    + [goes_on_case("stop()", "sys.exit from a thread", "20 KB/s", "solution", then="the program goes on at once")]
    # The other readers.
    + [goes_on_case("stop()", "ends at once", "never reads", "solution", then="the program goes on at once"),
       goes_on_case("Ctrl-C", "ends at once", "closes early", "zavi_result.w", then="the program goes on at once"),
       goes_on_case("stop()", "ends at once", "a pseudo-terminal not read", "solution", big=True,
                    then="the program goes on at once"),
       goes_on_case("Ctrl-C", "makes the manager in a function", "a pseudo-terminal not read", "model", big=True,
                    then="the program goes on at once")]
)


def goes_on_id(c):
    words = [c["end"], c["goes_on"], c["reader"], c["file"]]
    words += ["console on"] if c["console"] == "true" else []
    return ", ".join(words)


def run_goes_on_case(c):
    folder = tempfile.mkdtemp(prefix="stop_delivery_stdout_")
    try:
        code = GOES_ON_CHILD % {"here": HERE, "case": json.dumps(dict(c, delay=DELAY))}
        expected = None
        if c["then"] == "the reader takes the rest":
            # The reader tells the child once it has the whole file: known from the reference file,
            # which the child writes before its run.
            expected = _ReferenceOnceWritten(folder)
        status, got, err, notes = run_reading_stdout(code, folder, c["reader"], expected=expected,
                                                     requested=c["end"] in ("stop()", "Ctrl-C"))
        reference = open(os.path.join(folder, "reference"), "rb").read() if os.path.exists(
            os.path.join(folder, "reference")) else None
        after_model = open(os.path.join(folder, "after_reference.lp"), "rb").read() if os.path.exists(
            os.path.join(folder, "after_reference.lp")) else b""
        logs = "".join(open(p).read() for p in glob.glob(os.path.join(folder, "logs", "*.log")))
        return {"status": status, "got": got, "err": err, "notes": notes, "reference": reference,
                "after_model": after_model, "log": logs}
    finally:
        shutil.rmtree(folder, ignore_errors=True)


class _ReferenceOnceWritten:
    """The length of the child's reference file, read once it exists (before it, a length no text has)."""

    def __init__(self, folder):
        self.path = os.path.join(folder, "reference")

    def __len__(self):
        return os.path.getsize(self.path) if os.path.exists(self.path) else 1 << 62


@pytest.fixture(scope="module")
def goes_on_outcomes(request):
    selected = [item.callspec.params["g"] for item in request.session.items
                if item.module.__name__ == __name__ and hasattr(item, "callspec") and "g" in item.callspec.params
                and not any(m.name == "skipif" and m.args[0] for m in item.iter_markers())]
    with ThreadPoolExecutor(max_workers=2 if SANITIZER else 4) as pool:
        futures = {goes_on_id(c): pool.submit(run_goes_on_case, c) for c in selected}
        return {k: f.result() for k, f in futures.items()}


# Where a file begins and ends, to find it among console lines.
FILE_STARTS = {"solution": b"Model status\n", "model": b"NAME", "zavi_result.w": b"s SATISFIABLE\n", "witness": b"c name "}
FILE_ENDS = {"solution": b"\n# Basis\nHiGHS v1\nNone\n", "model": b"ENDATA\n"}


def file_part_holds_the_answer(c, text, answer, status):
    """A time-limited run's file (its point varies from run to run) is whole and holds the answer the
    run kept."""
    if c["file"] == "solution":
        assert text.startswith(b"Model status\nTime limit reached\n") and text.endswith(b"\n# Basis\nHiGHS v1\nNone\n"), \
            (text[:200], text[-200:])
        assert solution_values(text.decode()) == pytest.approx(answer)
    elif c["file"] == "model":
        assert text.startswith(b"NAME") and text.endswith(b"ENDATA\n"), (text[:200], text[-200:])
        assert text.count(b"\n") > 2000
    else:
        # zavi_result.w ("s SATISFIABLE", one "v" line) or the witness file (lines of 100 values).
        lines = text.decode().split("\n")
        assert "s SATISFIABLE" in lines, text[:300]
        bits = "".join(line[2:] for line in lines if line.startswith("v "))
        assert answer and bits == "".join("1" if v > 0 else "0" for v in sorted(answer, key=abs)), \
            "the file holds another model"


# The forks beside a delivery and the console's lines run in the thread sanitizer's job too.
FORKS = [pytest.mark.threads, skip_fork_beside_threads_under_asan]
GOES_ON_PARAMS = [pytest.param(c, id=goes_on_id(c), marks=FORKS if c["goes_on"] == "forks a pool" else [])
                  for c in GOES_ON_CASES]


@pytest.mark.parametrize("g", GOES_ON_PARAMS)
def test_a_file_reaches_its_reader_whole_and_what_the_program_writes_after_follows(g, goes_on_outcomes):
    c = g
    r = goes_on_outcomes[goes_on_id(c)]
    tail = (r["err"][-2000:], r["notes"], r["log"][-3000:])
    assert r["status"] is not None, ("the child hung", tail)
    n = {line.split(" ", 1)[0]: line.split(" ", 1)[1] if " " in line else "" for line in r["notes"]}
    assert r["status"] == (1 if c["goes_on"] == "raises" else 0), tail
    if c["goes_on"] == "raises":
        assert "RuntimeError: raised after the run" in r["err"], tail
    got = r["got"]
    returned, status = n["returned"].split()
    answer = json.loads(n["answer"])
    requested = c["end"] in ("stop()", "Ctrl-C")
    if requested:
        # Back after the request, though the reader had not taken the file (how soon: bench/).
        assert float(returned) >= float(n["asked"].split()[0]), tail
    after = AFTER.get(c["goes_on"], b"") if c["then"] != "the program goes on at once" else b""
    if c["goes_on"] == "writes a model to the same pipe":
        assert n["model"].split()[1:3] == ["True", "True"], ("writeModel did not return kOk", tail)
        after = r["after_model"]
        assert after.startswith(b"\\") or after.startswith(b"Max") or len(after) > 100, after[:200]
    if c["then"] == "the program goes on at once":
        # The reader took part of the file; the rest was given up at the program's end, with its line.
        reference = r["reference"]
        if c["reader"] == "closes early":
            assert got == reference[:100], got[:200]
            closed = re.search(r"was closed by its reader after the pipe took (\d+) bytes", r["log"])
            assert closed and int(closed.group(1)) >= 4096, ("the line counts the reader's bytes", tail)
            return
        assert len(got) < len(reference) and reference.startswith(got), (len(got), len(reference))
        cause = GIVEN_UP_AT.get(c["goes_on"], "the program's end")
        assert "a delivery under way was given up at %s: <" % cause in r["log"], tail
        return
    # The file whole, then exactly what the program wrote after, in the order written. With the
    # console on, its lines stand before and after the file, never inside it.
    if c["console"] == "true":
        begin = got.find(FILE_STARTS[c["file"]])
        end = begin + len(r["reference"]) if r["reference"] is not None else got.find(FILE_ENDS[c["file"]], begin) + \
            len(FILE_ENDS[c["file"]])
        assert begin >= 0 and end >= begin, got[:300]
        file_text, rest = got[begin:end], got[end:]
        assert rest.find(after) >= 0, (rest[:300], after)
    else:
        assert got.endswith(after), (got[-300:], after[-300:])
        file_text = got[:len(got) - len(after)]
    if r["reference"] is not None:
        assert file_text == r["reference"], (len(file_text), len(r["reference"]), file_text[-200:],
                                             r["reference"][-200:])
    else:
        file_part_holds_the_answer(c, file_text, answer, status)
    assert "given up" not in r["log"] and "was not written" not in r["log"], tail


DAEMON_CHILD = r"""
import atexit, os, select, shutil, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances


def note(*words):
    with open("notes", "a") as f:
        f.write(" ".join(map(str, words)) + "\n")


stop_instances.knapsack("in.lp", items=2000, padding=2000)
params = {"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true",
          "vevo.write_model_file": "out.mps", "vevo.time_limit": "2"}
m = tx.manager()
assert m.init(params)
m.set_lp_file("in.lp")
m.run()
shutil.move("out.mps", "reference")
m.stop()
assert m.init(dict(params, **{"vevo.time_limit": "1e300"}))
m.set_lp_file("in.lp")
os.symlink("/proc/self/fd/1", "out.mps")
atexit.register(lambda: note("exit handlers", time.monotonic()))
threading.Thread(target=m.run, daemon=True).start()
# The daemon's run writes its model file: the pipe takes no more, the writer waits for its reader.
p = select.poll()
p.register(1, select.POLLOUT)
while p.poll(0):
    time.sleep(0.002)
note("exits", time.monotonic())
sys.exit(7)
"""


@pytest.mark.threads
def test_the_programs_end_lets_a_daemon_threads_file_through_whole(tmp_path):
    """The program ends (sys.exit(7)) while a daemon thread's run, which no request reached, writes
    its model file to the standard output, whose reader takes it only once the interpreter ends: the
    end waits until the file is whole, then the process exits with 7 (the run itself is cut short,
    as any daemon thread's work is)."""
    status, got, err, notes = run_reading_stdout(DAEMON_CHILD % {"here": HERE}, str(tmp_path),
                                                 "from the program's exit handlers")
    reference = (tmp_path / "reference").read_bytes()
    assert status == 7, (err[-2000:], notes)
    assert got == reference, (len(got), len(reference), got[-200:])


SECOND_STOP_CHILD = r"""
import glob, json, os, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances
from fifo_readers import fifo_reader
DELAY = %(delay)r
stop_instances.knapsack("in.lp", items=2000, padding=8000)
reader = fifo_reader("q.sol", "never reads")
runs = %(runs)d
m = tx.manager()
seen = []
for k in range(runs):
    assert m.init({"log_file_folder": "logs", "log_console_enable": "false", "vevo.algorithm_enable": "true",
                   "vevo.write_solution_file": "q.sol"})
    m.set_lp_file("in.lp")
    threading.Timer(DELAY, m.stop).start()
    seen.append(m.run())
    time.sleep(0.1)
if runs == 1:
    m.stop()
log = "".join(open(p).read() for p in glob.glob("logs/*.log"))
print(json.dumps([seen, log]))
reader.kill()
"""


@pytest.mark.parametrize("runs", [1, 4], ids=["a second stop()", "runs stopped one after another"])
def test_lines_of_a_given_up_delivery_are_in_the_log_file_when_the_call_returns(tmp_path, runs):
    """A second stop() gives up the delivery of the stopped run's file to a reader that never
    reads: its line is in the log file when stop() returns. Runs stopped one after another into that
    pipe hold one file at a time: each run's stop gives up the file of the run before, with its
    line, and the last one goes at the program's end."""
    done = subprocess.run([sys.executable, "-c", SECOND_STOP_CHILD % {"here": HERE, "delay": DELAY, "runs": runs}],
                          cwd=tmp_path, capture_output=True, text=True, env=child_env(), timeout=HANG_GUARD,
                          start_new_session=True)
    assert done.returncode == 0, done.stderr[-3000:]
    statuses, log = json.loads(done.stdout.splitlines()[-1])
    assert statuses == [103] * runs, statuses
    assert log.count(GIVEN_UP % ("a second stop request", "q.sol")) == (1 if runs == 1 else runs - 1), log[-4000:]
    assert "would wait behind an earlier file" not in log, log[-4000:]


FIFO_END_CHILD = r"""
import atexit, fcntl, os, subprocess, sys, termios, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances
from fifo_readers import fifo_reader
READER = %(reader)r
stop_instances.knapsack("in.lp", items=2000, padding=2000)
params = {"log_file_enable": "false", "log_console_enable": "true", "vevo.algorithm_enable": "true",
          "vevo.write_model_file": "out.mps", "vevo.time_limit": "2"}
m = tx.manager()
assert m.init(params)
m.set_lp_file("in.lp")
m.run()
os.rename("out.mps", "reference")
m.stop()
os.mkfifo("q.mps")
other = fifo_reader("q.mps", "never reads") if READER != "a daemon thread" else None
here = os.open("q.mps", os.O_RDONLY | os.O_NONBLOCK)  # this program's read end
took = []


def read_slowly():
    while True:
        try:
            took.append(len(os.read(here, 100)))
        except BlockingIOError:
            pass
        time.sleep(0.01)


if READER == "a daemon thread":
    threading.Thread(target=read_slowly, daemon=True).start()
else:
    # The other process reads once the program's end has begun waiting for the file.
    atexit.register(lambda: subprocess.Popen(["sh", "-c", "sleep 1.5; kill -USR1 %%d" %% other.process.pid]))
assert m.init(dict(params, **{"vevo.write_model_file": "q.mps", "vevo.time_limit": "1e300"}))
m.set_lp_file("in.lp")
threading.Thread(target=m.run, daemon=True).start()
# The daemon's run writes its model file into the FIFO: the pipe holds text its readers have not taken.
held = bytearray(4)
while True:
    fcntl.ioctl(here, termios.FIONREAD, held)
    if int.from_bytes(held, sys.byteorder) > 0 and (READER != "a daemon thread" or sum(took) > 0):
        break
    time.sleep(0.005)
sys.exit(7)
"""

STOPPED_READER = "a delivery under way was given up at the program's end, which stopped its reader (a thread of " \
                 "this program): <q.mps> took "


@pytest.mark.threads
@pytest.mark.parametrize("reader", ["a daemon thread", "a daemon thread's end, and a process that reads later"])
def test_the_programs_end_gives_up_a_file_whose_only_reader_it_stopped(tmp_path, reader):
    """The program ends (sys.exit(7)) while a daemon thread's run, which no request reached, writes
    its model file into a FIFO. Read by a daemon thread of the program, which the end stops: the
    file is given up with its line and the process ends with 7. Held by another process too, which
    reads only once the end has begun: the end waits, the file arrives whole, and it ends with 7."""
    try:
        done = subprocess.run([sys.executable, "-c", FIFO_END_CHILD % {"here": HERE, "reader": reader}],
                              cwd=tmp_path, capture_output=True, text=True, env=child_env(),
                              timeout=HANG_GUARD, start_new_session=True)
    except subprocess.TimeoutExpired as e:
        pytest.fail("hung: %s" % (e.stdout or b"")[-2000:])
    assert done.returncode == 7, (done.returncode, done.stdout[-2000:], done.stderr[-2000:])
    if reader == "a daemon thread":
        assert STOPPED_READER in done.stdout, done.stdout[-2000:]
    else:
        assert "given up" not in done.stdout, done.stdout[-2000:]
        reference = (tmp_path / "reference").read_bytes()
        deadline = time.monotonic() + HANG_GUARD
        while not (tmp_path / "read").exists() and time.monotonic() < deadline:
            time.sleep(0.05)
        assert (tmp_path / "got").read_bytes() == reference


ORDER_CHILD = r"""
import glob, os, select, sys, threading
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
import stop_instances
from child_check import descriptors_naming
ORDER = %(order)r
stop_instances.knapsack("big.lp", items=2000, padding=8000)
stop_instances.knapsack("small.lp", items=5, rows=1, padding=8000)
m = tx.manager()
params = {"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true"}
assert m.init(dict(params, **{"vevo.write_solution_file": "ref.sol"}))
m.set_lp_file("small.lp")
assert m.run() == 30
m.stop()
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("big.lp") == vevo.VevoStatus.kOk
assert h.writeModel("ref.mps") == vevo.VevoStatus.kOk
references = {"writeModel": open("ref.mps", "rb").read(), "run": open(glob.glob("*_ref.sol")[0], "rb").read()}
os.mkfifo("q.mps")
held = os.open("q.mps", os.O_RDONLY | os.O_NONBLOCK)
assert m.init(dict(params, **{"vevo.write_solution_file": "q.mps"}))
m.set_lp_file("small.lp")
results = {}
calls = {"writeModel": lambda: results.update(writeModel=h.writeModel("q.mps")),
         "run": lambda: results.update(run=m.run())}
first, second = ("writeModel", "run") if ORDER == "writeModel first" else ("run", "writeModel")
threads = [threading.Thread(target=calls[first])]
threads[0].start()
p = select.poll()
p.register(held, select.POLLIN)
p.poll()  # the first has begun: its text is in the pipe
threads.append(threading.Thread(target=calls[second]))
threads[1].start()
while len(descriptors_naming(os.path.abspath("q.mps"))) < 3:  # the second has opened the FIFO too
    pass
got = []
while True:
    p.poll()
    try:
        piece = os.read(held, 65536)
    except BlockingIOError:
        continue
    if not piece:
        break
    got.append(piece)
for t in threads:
    t.join()
got = b"".join(got)
print(results["writeModel"] == vevo.VevoStatus.kOk, results["run"], got == references[first] + references[second],
      len(got), len(references[first]), len(references[second]))
"""


@pytest.mark.threads
@pytest.mark.parametrize("order", ["writeModel first", "a run's file first"])
def test_writes_to_one_pipe_arrive_whole_in_the_order_they_began(tmp_path, order):
    """LinearSolver.writeModel on one thread and a run's solution file on another, both into one
    FIFO whose reader takes nothing until both have begun: the pipe gets the one begun first whole,
    then the other whole, and both calls report success."""
    done = subprocess.run([sys.executable, "-c", ORDER_CHILD % {"here": HERE, "order": order}], cwd=tmp_path,
                          capture_output=True, text=True, env=child_env(), timeout=HANG_GUARD,
                          start_new_session=True)
    assert done.returncode == 0, done.stderr[-3000:]
    assert done.stdout.split()[:3] == ["True", "30", "True"], done.stdout
