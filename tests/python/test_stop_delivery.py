"""A stop ends the run whatever its readers do: once the search has ended and the answer is kept,
run() returns (103, or the time limit's code) and stop() returns, within about a second of the
request; the answer is readable, the manager can be deleted and made again, init and the next run
work. A result file whose reader has not taken it whole goes on being written beside the program,
whole and in order, however the reader reads; a reader that closes its end ends it with its line; a
later run's file to the same FIFO follows it whole. A request after the run's end (a second and a
third stop(), a stop() after a time limit, the manager's deletion) gives the delivery up with its
line, and the interpreter's end gives it up at once (sys.exit after stop() ends with its status,
the run's thread a daemon or not).

The table: result files (vevo's solution file, zavi_result.w, vevo's model file) x readers of the
FIFO through a pipe of one page (tests/python/fifo_readers.py) x requests x what the program does
next, with the console on and off. Each case runs in a child interpreter in a folder of its own,
several at once; the checks: the times of run() and stop(), the file whole where the reader reads
(sped up once the times are taken, so the test need not wait for a reader of 1 KB/s), given up at a
second request, the kept answer a point of its model, the next run's answer the optimum by brute
force."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

import pytest

from child_check import SANITIZER, TIME_SCALE, child_env
from fifo_readers import KINDS, pager_available

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import stop_instances  # noqa: E402

# When the first request comes: the search has an incumbent by then, also in a sanitizer build.
DELAY = 1.5 * TIME_SCALE
# "Within about a second" of a request.
BOUND = 1.5 * TIME_SCALE
ITEMS = 2000
PADDING = 8000  # a solution file of about 300 KB: more than a pager reads ahead
GIVEN_UP = "a delivery under way was given up at a second stop request: <%s> took "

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
    threading.Timer(0.5, reader.speed_up).start()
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


# A reader that never reads always gets a second request: nothing else ends its delivery.
CASES = (
    # Every reader, stop() from a thread, then init and the next run.
    [case(reader=r, then="a second stop()" if r == "never reads" else "nothing") for r in KINDS]
    # Every request, to a steady reader.
    + [case(request=q) for q in ("stop() from a timer at 0 s", "stop() from a timer at 0.5 s",
                                 "stop() from a timer at 2 s", "Ctrl-C", "Ctrl-C, the program's handler",
                                 "the time limit")]
    # Second and third requests, and the manager's deletion, to a reader that never reads.
    + [case(reader="never reads", request=q, then="a second stop()")
       for q in ("Ctrl-C", "Ctrl-C, the program's handler", "the time limit")]
    + [case(reader="never reads", then="a third stop()"), case(reader="never reads", then="the manager's deletion"),
       case(reader="1 KB/s", request="the time limit", then="the manager's deletion")]
    # What the program does once stop() returned.
    + [case(after=a) for a in ("deletes the manager and makes another", "writes its next solution to the same FIFO",
                               "exits")]
    + [case(reader="never reads", request="Ctrl-C", after="exits")]
    + [case(reader=r, run_on=t, after="exits") for r in ("never reads", "1 KB/s")
       for t in ("a daemon thread", "an ordinary thread")]
    # The interpreter's end while a daemon thread's run, not asked to stop, writes its model file
    # to a reader that never reads: the write is given up and the process ends at once.
    + [case(file="model", reader="never reads", request="none", run_on="a daemon thread", after="exits")]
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
        out, err = child.communicate(timeout=120 * TIME_SCALE)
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
    assert all(s < BOUND for s in n["stops"]), ("stop() took", n["stops"], tail)
    name = {"solution": "q.sol", "zavi_result.w": "zavi_result.w", "model": "q.mps"}[c["file"]]
    if c["after"] == "exits":
        # sys.exit(7) at once, whatever the delivery and the run's thread.
        assert r["code"] == 7, tail
        assert r["ended"] - n["exit"] < BOUND, ("the process ended %.2f s after sys.exit" % (r["ended"] - n["exit"]),
                                                tail)
        if c["run_on"] != "main":
            return
    else:
        assert r["code"] == 0, tail
    at, status = n["returned"]
    # run() is back within about a second of the request, with the status of a stopped run.
    if c["request"] == "the time limit":
        assert status == (10 if c["file"] == "zavi_result.w" else 102), tail
        assert at - n["run"] < DELAY + BOUND, ("run() returned %.2f s after its start" % (at - n["run"]), tail)
    elif c["request"] == "stop() from a timer at 0 s":
        # A stop() done before the run began leaves no initialised manager: the run is refused.
        assert status in (103, -5), tail
        assert at - n["asked"][0] < BOUND, tail
    else:
        assert status == 103, tail
        assert at - n["asked"][0] < BOUND, ("run() returned %.2f s after the request" % (at - n["asked"][0]), tail)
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
        assert "<%s> was closed by its reader after it took " % name in out or "was not written" in out, tail
    elif given_up:
        # Given up at the second request, with its line (there being a console to show it).
        assert c["console"] == "false" or GIVEN_UP % name in out, tail
        if c["then"] == "the manager's deletion":
            assert n["deleted"] < BOUND, tail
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
                          text=True, env=child_env(), timeout=120 * TIME_SCALE)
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
