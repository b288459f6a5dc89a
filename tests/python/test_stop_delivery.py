"""A stopped or time-limited run delivers its result files whole to a reader that holds its end
open, however long it pauses, as any program writing into a pipe does; a reader that closes its end
ends the delivery at once; a request made during a delivery (a second stop(), a second Ctrl-C, a
second signal to tvx, a stop of a time-limited run) gives it up at once with its line; stop()
returns within about a second of its call in every case, since it waits for the search and not for
a reader; the interpreter's end gives deliveries up. The readers read through a pipe of one page, so
that a solution file of a few pages waits for them: steadily at full speed or at 2 KB/s, a page and
then a pause of 1.5 s (a pager; longer than any bound a delivery could have given up at), held by
SIGSTOP for 1.5 s and then SIGCONT, never, or 100 bytes and then closing their end. Each case checks
the file against the answer the run kept, and the answer against its model, and the next run after
init; each runs in a child interpreter (or tvx) with a deadline."""
import json
import os
import signal
import subprocess
import sys
import time

import pytest

from child_check import TIME_SCALE, run_child

HERE = os.path.dirname(os.path.abspath(__file__))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")

# The reader of the FIFO: it opens it at once (without waiting for the writer), shrinks its pipe to
# one page, and reads until the writer that came has closed it. Kinds: steady, 2kbps, pausing,
# never, closes (SIGSTOP is sent by the test to a steady one).
READ = r"""
import fcntl, os, select, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
kind = sys.argv[2]
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ: one page
open("reading", "w").close()
if kind == "never":
    time.sleep(120)
    sys.exit(0)
piece, pause = {"steady": (65536, 0), "2kbps": (256, 0.125), "pausing": (4096, 1.5), "closes": (100, 0)}[kind]
out = open("got", "wb")
p = select.poll()
p.register(fd, select.POLLIN)
while True:
    events = p.poll(1000)
    try:
        data = os.read(fd, piece) if events else None
    except BlockingIOError:
        data = None
    if data == b"" and events[0][1] & select.POLLHUP:
        break
    if not data:
        time.sleep(0.01)
        continue
    out.write(data)
    out.flush()
    if kind == "closes":
        break
    if pause:
        time.sleep(pause)
out.close()
os.close(fd)
open("read", "w").close()
"""

# When the first request comes: the search has an incumbent by then, also in a sanitizer build.
DELAY = 1.5 * TIME_SCALE

READERS = ["steady", "2kbps", "pausing", "SIGSTOP then SIGCONT", "never", "closes"]


def start_reader(fifo, kind):
    os.mkfifo(fifo)
    # Its output goes nowhere: a reader left running must not hold the output of the program open.
    reader = subprocess.Popen([sys.executable, "-c", READ, fifo, "steady" if kind == "SIGSTOP then SIGCONT" else kind],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists("reading"):
        time.sleep(0.01)
    return reader


# The child: FILE is the file delivered (vevo's solution file, zavi_result.w, vevo's model file),
# READER its reader, REQUEST how the run is asked to stop: at PLANNED, and for a reader that never
# reads a second time 1.5 s later. It notes how long each stop() took, when the run returned and
# with what, and the answer it kept; then the next run after stop() and init() on a small model.
# The notes go to a file of their own, since the run's console lines share the standard output.
CHILD = """
import json, os, signal, subprocess, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
import stop_instances
from test_stop_delivery import start_reader
FILE, READER, REQUEST, DELAY = %(file)r, %(reader)r, %(request)r, %(delay)r
noted = []


def note(*words):
    with open("notes", "a") as f:
        f.write(" ".join(map(str, words)) + "\\n")


if REQUEST.startswith("Ctrl-C, the program's handler"):
    signal.signal(signal.SIGINT, lambda signum, frame: noted.append(signum))
name = {"solution": "q.sol", "zavi_result.w": "zavi_result.w", "model": "q.mps"}[FILE]
reader = start_reader(name, READER)
params = {"log_file_enable": "false", "log_console_enable": "true"}
if FILE == "zavi_result.w":
    stop_instances.set_cover("cover.wcnf")
    params.update({"zavi.algorithm_enable": "true", "zavi.witness_in_result_file": "true"})
else:
    stop_instances.knapsack("knapsack.lp", items=2000)
    params.update({"vevo.algorithm_enable": "true", "vevo.write_solution_file" if FILE == "solution" else
                   "vevo.write_model_file": name})
if REQUEST.startswith("the time limit"):
    params["vevo.time_limit"] = str(DELAY)
m = tx.manager()
assert m.init(params)
(m.set_cnf_file("cover.wcnf") if FILE == "zavi_result.w" else m.set_lp_file("knapsack.lp"))
# A second request for a reader that never reads (not at the interpreter's end, nor for the time
# limit's stop, whose request is the first).
second = READER == "never" and FILE != "zavi_result.w" and (REQUEST == "stop()" or REQUEST.startswith("Ctrl-C"))


def ask():
    if REQUEST.startswith("Ctrl-C"):
        os.kill(os.getpid(), signal.SIGINT)
        return
    begin = time.monotonic()
    m.stop()
    note("stop took", round(time.monotonic() - begin, 3))


def requests():
    if REQUEST == "the time limit":
        return
    planned = time.monotonic() + (2 * DELAY if REQUEST.startswith("the time limit") else DELAY)
    time.sleep(max(0.0, planned - time.monotonic()))
    if READER == "SIGSTOP then SIGCONT":
        os.kill(reader.pid, signal.SIGSTOP)
        threading.Timer(1.5, lambda: os.kill(reader.pid, signal.SIGCONT)).start()
    note("asked", time.monotonic())
    ask()
    if second:
        time.sleep(1.5)
        note("asked", time.monotonic())
        ask()


threading.Thread(target=requests, daemon=True).start()
if REQUEST == "the interpreter's end":
    threading.Thread(target=m.run, daemon=True).start()
    time.sleep(DELAY + 3.0)
    note("main ends", time.monotonic())
    sys.exit(7)
status = m.run()
note("returned", time.monotonic(), status)
if FILE == "zavi_result.w":
    answer = list(m.get_witness_data(tx.algorithm_type.zavi).get_witness())
else:
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    answer = list(solution.get_full_x()) if solution is not None else None
note("answer", json.dumps(answer))
reader.kill() if READER == "never" else reader.wait(60)
m.stop()
stop_instances.knapsack("small.lp", items=10, rows=2)
# Parameters carry over from one init to the next: the files and the limit are named anew.
assert m.init({"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true",
               "zavi.algorithm_enable": "false", "vevo.write_solution_file": "", "vevo.write_model_file": "",
               "vevo.time_limit": "1e300"})
m.set_lp_file("small.lp")
note("next", m.run(), json.dumps(list(m.get_lp_solution(tx.algorithm_type.vevo).get_full_x())))
"""


def solution_values(text):
    """The column values of a HiGHS solution file, in column order."""
    lines = text.splitlines()
    at = lines.index(next(l for l in lines if l.startswith("# Columns ")))
    count = int(lines[at].split()[2])
    return [float(l.split()[1]) for l in lines[at + 1:at + 1 + count]]


def check_knapsack_answer(x, path, items, rows):
    """x is a point of the knapsack in `path` (binary, within every capacity), and, for `optimal`,
    the best one by brute force."""
    sys.path.insert(0, HERE)
    import stop_instances
    profits, weights, capacities = stop_instances.knapsack(path, items=items, rows=rows)
    assert len(x) == items and all(min(abs(v), abs(v - 1)) < 1e-6 for v in x), x[:20]
    x = [round(v) for v in x]
    for k in range(rows):
        assert sum(w * v for w, v in zip(weights[k], x)) <= capacities[k] + 1e-6
    return profits


def brute_force_best(path, items, rows):
    sys.path.insert(0, HERE)
    import stop_instances
    profits, weights, capacities = stop_instances.knapsack(path, items=items, rows=rows)
    best = 0
    for mask in range(1 << items):
        pick = [(mask >> i) & 1 for i in range(items)]
        if all(sum(w * p for w, p in zip(weights[k], pick)) <= capacities[k] for k in range(rows)):
            best = max(best, sum(p * q for p, q in zip(profits, pick)))
    return best


def notes():
    """The child's notes, one a line."""
    if not os.path.exists("notes"):
        return []
    with open("notes") as f:
        return f.read().splitlines()


def parse(lines):
    asked = [float(l.split()[1]) for l in lines if l.startswith("asked ")]
    stops = [float(l.split()[2]) for l in lines if l.startswith("stop took ")]
    returned = [l.split() for l in lines if l.startswith("returned ")]
    return asked, stops, returned


REQUESTS = ["stop()", "Ctrl-C", "Ctrl-C, the program's handler"]
SOLUTION_CASES = [(r, q) for r in READERS for q in REQUESTS]


@pytest.mark.threads
@pytest.mark.parametrize("reader, asked_by", SOLUTION_CASES, ids=["%s, %s" % c for c in SOLUTION_CASES])
def test_a_stopped_runs_solution_file_reaches_its_reader_and_stop_returns_at_once(reader, asked_by):
    """vevo's solution file of a stopped run: stop() back within about a second whatever the reader
    does; the file whole (the incumbent the run kept, a point of the model) wherever the reader
    reads; a reader that never reads is given up within about a second of the second request, one
    that closes early at once, each with its line; the next run after init solves its model."""
    code, lines, err = run_child(CHILD % {"here": HERE, "file": "solution", "reader": reader, "request": asked_by,
                                          "delay": DELAY},
                                 90 * TIME_SCALE)
    out = "\n".join(lines)
    assert code == 0, (out[-3000:], err[-3000:])
    lines = notes()
    asked, stops, returned = parse(lines)
    assert returned and returned[0][2] == "103", (lines, out[-3000:])
    assert all(s < 1.5 * TIME_SCALE for s in stops), (stops, out[-3000:])
    assert "reads nothing" not in out, out[-3000:]
    ended_after = float(returned[0][1]) - asked[-1]
    answer = json.loads(next(l for l in lines if l.startswith("answer "))[len("answer "):])
    check_knapsack_answer(answer, "check.lp", 2000, 6)
    if reader == "never":
        assert len(asked) == 2, out[-3000:]
        assert ended_after < 1.5 * TIME_SCALE, ("given up %.2f s after the second request" % ended_after, out[-3000:])
        assert "a delivery under way was given up at a second stop request: <q.sol> took " in out, out[-3000:]
        assert "A file named by the parameters was not written" in out, out[-3000:]
    elif reader == "closes":
        assert ended_after < 1.5 * TIME_SCALE, out[-3000:]
        assert "Solution file <q.sol> was not written." in out, out[-3000:]
    else:
        assert "was not written" not in out, out[-3000:]
        with open("got") as f:
            text = f.read()
        assert len(text) > 3 * 4096, len(text)
        assert text.startswith("Model status\nInterrupted by user\n"), text[:300]
        assert solution_values(text) == pytest.approx(answer), "the file holds another point"
    status, x = next(l for l in lines if l.startswith("next ")).split(" ", 2)[1:]
    x = json.loads(x)
    assert status == "30", out[-3000:]
    profits = check_knapsack_answer(x, "small_check.lp", 10, 2)
    assert sum(p * round(v) for p, v in zip(profits, x)) == brute_force_best("small_check.lp", 10, 2)


# Beside them: zavi_result.w (it fits in a page, so a reader that pauses or is held gets it whole);
# the model file, written before the search, whose delivery a stop() ends at once (the request
# came during it); a time-limited run, which delivers as a stopped one does, and which a stop()
# during the delivery gives up; the interpreter's end during a delivery.
OTHER_CASES = [("zavi_result.w", "pausing", "stop()"), ("zavi_result.w", "SIGSTOP then SIGCONT", "Ctrl-C"),
               ("model", "never", "stop()"), ("solution", "pausing", "the time limit"),
               ("solution", "never", "the time limit, then stop()"), ("solution", "never", "the interpreter's end")]


@pytest.mark.threads
@pytest.mark.parametrize("file, reader, asked_by", OTHER_CASES, ids=["%s, %s, %s" % c for c in OTHER_CASES])
def test_every_result_file_and_request_keeps_the_rule(file, reader, asked_by):
    code, lines, err = run_child(CHILD % {"here": HERE, "file": file, "reader": reader, "request": asked_by,
                                          "delay": DELAY},
                                 90 * TIME_SCALE)
    out = "\n".join(lines)
    lines = notes()
    asked, stops, returned = parse(lines)
    assert all(s < 1.5 * TIME_SCALE for s in stops), (stops, out[-3000:])
    if asked_by == "the interpreter's end":
        ends = [float(l.split()[2]) for l in lines if l.startswith("main ends ")]
        assert code == 7 and ends and not returned, (out[-3000:], err[-3000:])
        return
    assert code == 0, (out[-3000:], err[-3000:])
    how = returned[0][2]
    ended_after = float(returned[0][1]) - asked[-1] if asked else None
    if file == "zavi_result.w":
        assert how == "103", out[-3000:]
        answer = json.loads(next(l for l in lines if l.startswith("answer "))[len("answer "):])
        with open("got") as f:
            text = f.read()
        assert text.startswith("s SATISFIABLE\nv "), text[:300]
        bits = text.split("\n")[1][2:]
        assert bits == "".join("1" if l > 0 else "0" for l in sorted(answer, key=abs)), "the file holds another model"
        sys.path.insert(0, HERE)
        import stop_instances
        hard, _ = stop_instances.set_cover("check.wcnf")
        assert all(any(l in answer for l in clause) for clause in hard), "the model breaks a hard clause"
    elif file == "model":
        assert how == "103" and ended_after < 1.5 * TIME_SCALE, out[-3000:]
        assert "<q.mps> takes no more text before the stop request, after " in out, out[-3000:]
    elif reader == "pausing":
        # No request: the run ends at its time limit, its file whole to the pausing reader.
        assert how == "102", out[-3000:]
        with open("got") as f:
            text = f.read()
        assert text.startswith("Model status\nTime limit reached\n"), text[:300]
        answer = json.loads(next(l for l in lines if l.startswith("answer "))[len("answer "):])
        assert solution_values(text) == pytest.approx(answer)
    else:
        # Still delivering well after its limit, to a reader that holds the FIFO open; the stop
        # gives the delivery up at once.
        assert how == "103" and ended_after < 1.5 * TIME_SCALE, out[-3000:]
        assert "<q.sol> takes no more text before the stop request, after " in out, out[-3000:]
    assert next(l for l in lines if l.startswith("next ")).split()[1] == "30", out[-3000:]


# ---- tvx: a signal, and a second one ------------------------------------------------------------


def run_tvx(reader_kind, signals, extra=()):
    """tvx on the knapsack writing its solution file into a FIFO read by `reader_kind`; `signals` is
    [(seconds after the start, signal)]. Returns (exit status, console, the moments of the
    signals and of the end)."""
    sys.path.insert(0, HERE)
    import stop_instances
    stop_instances.knapsack("knapsack.lp", items=2000)
    reader = start_reader("q.sol", reader_kind)
    child = subprocess.Popen([TVX, "-c=(no)", "-log_file_enable=false", "-vevo.algorithm_enable=true",
                              "-lp=knapsack.lp", "-vevo.write_solution_file=q.sol"] + list(extra),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    start = time.monotonic()
    sent = []
    for at, number in signals:
        time.sleep(max(0.0, start + at - time.monotonic()))
        child.send_signal(number)
        sent.append(time.monotonic())
    try:
        out, _ = child.communicate(timeout=60 * TIME_SCALE)
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
        pytest.fail("tvx still running at 60 s: " + out[-3000:])
    ended = time.monotonic()
    if reader_kind == "never":
        reader.kill()
    reader.wait(60)
    return child.returncode, out, sent, ended


TVX_SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]


@pytest.mark.parametrize("number", TVX_SIGNALS, ids=[s.name for s in TVX_SIGNALS])
def test_tvx_delivers_a_stopped_runs_solution_to_a_pausing_reader(number):
    code, out, sent, ended = run_tvx("pausing", [(DELAY, number)])
    assert code == 103, out[-3000:]
    assert "was not written" not in out and "reads nothing" not in out, out[-3000:]
    with open("got") as f:
        text = f.read()
    assert text.startswith("Model status\nInterrupted by user\n") and len(solution_values(text)) == 2000, text[:300]


@pytest.mark.parametrize("number", TVX_SIGNALS, ids=[s.name for s in TVX_SIGNALS])
def test_a_second_signal_to_tvx_gives_up_a_delivery_to_a_reader_that_never_reads(number):
    """The first signal stops the run, which waits for its reader; a second one 1.5 s later gives
    the delivery up within about a second, with its line, and the run ends as stopped (103) with
    its closing lines."""
    code, out, sent, ended = run_tvx("never", [(DELAY, number), (DELAY + 1.5, number)])
    assert code == 103, out[-3000:]
    assert ended - sent[1] < 1.5 * TIME_SCALE, (ended - sent[1], out[-3000:])
    assert "a delivery under way was given up at a second stop request: <q.sol> took " in out, out[-3000:]
    assert "Application exit code = 103" in out, out[-3000:]


def test_a_time_limited_tvx_run_delivers_until_a_signal_gives_it_up():
    """At its time limit the run writes its solution file into a FIFO whose reader never reads: it
    waits for the reader as any program does (still running well after the limit), and SIGTERM
    gives the delivery up within about a second."""
    code, out, sent, ended = run_tvx("never", [(2 * DELAY, signal.SIGTERM)], ["-vevo.time_limit=%g" % DELAY])
    assert ended - sent[0] < 1.5 * TIME_SCALE, (ended - sent[0], out[-3000:])
    assert code == 103, out[-3000:]
    assert "<q.sol> takes no more text before the stop request, after " in out, out[-3000:]
