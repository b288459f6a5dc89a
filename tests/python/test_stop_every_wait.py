"""Every wait a program starts ends at every way to end it (how soon is measured in bench/), with what
it holds kept: a manager's init reading its configuration from a FIFO that keeps coming, LinearSolver's
readModel, readSolution, readBasis and readOptions of a FIFO that keeps coming, and each stage of an
encoding (the parse of a long text, the variable map of millions of names, the queuing of a million
points on four threads), each ended by stop(), Ctrl-C (Python's own handler, and a handler the
program set), the manager's deletion and the interpreter's end where they apply. Beside them the
valid neighbours: a configuration FIFO written late by a thread of the same program is read and in
force; one whose writer sends only after the wait's bound refuses the run. Each case runs in a
child interpreter with a deadline; the writers of the texts that keep coming are bounded, so that a
wait that misses its end grows to tens of megabytes, not without end."""
import os
import re
import sys
import time

import pytest

from child_check import HANG_GUARD, SANITIZER, TIME_SCALE, cpu_seconds, run_child, wait_for_event, wait_until_catching

HERE = os.path.dirname(os.path.abspath(__file__))

# The child: END is how the wait ends, PLANNED the moment it is to end. `ended` prints how the call
# ended and how long after the planned moment; Python's handler raises KeyboardInterrupt, the
# program's own handler only notes the signal.
HEAD = """
import gc, os, signal, subprocess, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
END, DELAY = %(end)r, %(delay)r
noted = []
if END == "Ctrl-C, the program's handler":
    signal.signal(signal.SIGINT, lambda signum, frame: noted.append(signum))


def steady_writer(path, head, line, seconds=30, rate=1 << 20):
    # Another process writes `head`, then `line` over and over at `rate` bytes a second for
    # `seconds` s: a text that keeps coming, and a bounded one.
    code = ("import sys, time\\n"
            "out = open(sys.argv[1], 'wb', buffering=0)\\n"
            "out.write(sys.argv[2].encode())\\n"
            "piece = sys.argv[3].encode() * max(1, 16384 // len(sys.argv[3]))\\n"
            "start = time.monotonic(); sent = 0\\n"
            "try:\\n"
            "    while time.monotonic() - start < float(sys.argv[4]):\\n"
            "        out.write(piece); sent += len(piece)\\n"
            "        ahead = sent / float(sys.argv[5]) - (time.monotonic() - start)\\n"
            "        if ahead > 0: time.sleep(ahead)\\n"
            "except OSError:\\n"
            "    open('text cut', 'w').close()\\n")  # its reader went away while it was still sending
    return subprocess.Popen([sys.executable, "-c", code, path, head, line, str(seconds), str(rate)],
                            stderr=subprocess.DEVNULL)


def planned_action(action):
    def act():
        time.sleep(max(0.0, planned - time.monotonic()))
        action()
    threading.Thread(target=act, daemon=True).start()


def ended(how, value=None):
    # `writing`: whether the writer of the text the call read is still sending (None: no writer).
    text_writer = globals().get("writer")
    writing = None if text_writer is None else text_writer.poll() is None
    print("ended", how, "after", round(time.monotonic() - planned, 3), "writing", writing, "value", repr(value),
          flush=True)


def end_the_call(call, stop=None, delete=None):
    global planned
    planned = time.monotonic() + DELAY
    if END == "the interpreter's end":
        threading.Thread(target=call, daemon=True).start()
        time.sleep(max(0.0, planned - time.monotonic()))
        text_writer = globals().get("writer")
        print("main ends", planned, 0 if text_writer is None else text_writer.pid, flush=True)
        sys.exit(7)
    if END == "stop()":
        planned_action(stop)
    elif END == "the manager's deletion":
        planned_action(delete)
    else:
        planned_action(lambda: os.kill(os.getpid(), signal.SIGINT))
    try:
        value = call()
    except KeyboardInterrupt:
        ended("KeyboardInterrupt")
        return "KeyboardInterrupt"
    ended("returned", value)
    return value
"""

# ---- init reading a configuration FIFO that keeps coming ------------------------------------------

INIT = HEAD + """
os.mkfifo("q.cfg")
writer = steady_writer("q.cfg", "log_file_enable = false\\n", "log_console_enable = false\\n")
m = tx.manager()
result = end_the_call(lambda: m.init({"c": "q.cfg", "log_file_enable": "false"}), stop=m.stop)
# The configuration was not read whole: a run is refused (a manager stopped needs a new init).
m.set_cnf_file("a.cnf")
print("run", m.run(), flush=True)
writer.kill()
"""

INIT_ENDS = ["stop()", "Ctrl-C", "Ctrl-C, the program's handler", "the interpreter's end"]

# ---- LinearSolver's readers of a FIFO that keeps coming -------------------------------------------

# (reader, FIFO name, the text's head, the line that keeps coming)
READERS = [
    ("readModel", "q.lp", "Minimize\n obj: y\nSubject To\n", " c: y >= 1\n", "h.readModel(NAME)"),
    ("readSolution", "q.sol", "Model status\nOptimal\n", "# a comment line that keeps coming\n",
     "h.readSolution(NAME, 0)"),
    ("readBasis", "q.bas", "HiGHS v1\n", "# a comment line that keeps coming\n", "h.readBasis(NAME)"),
    ("readOptions", "q.set", "presolve = off\n", "# a comment line that keeps coming\n", "h.readOptions(NAME)"),
]

READER = HEAD + """
NAME, TEXT_HEAD, LINE = %(name)r, %(head)r, %(line)r
m = tx.manager()
assert m.init({"log_file_enable": "false", "log_console_enable": "false"})
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
with open("two.lp", "w") as f:
    f.write("Minimize\\n obj: x1 + x2\\nSubject To\\n c1: x1 + x2 >= 1\\nEnd\\n")
assert h.readModel("two.lp") == vevo.VevoStatus.kOk
os.mkfifo(NAME)
writer = steady_writer(NAME, TEXT_HEAD, LINE)
result = end_the_call(lambda: %(call)s)
# The solver keeps the model it had.
print("columns", h.getNumCol(), "result", result, flush=True)
writer.kill()
"""

READER_ENDS = ["Ctrl-C", "Ctrl-C, the program's handler", "the interpreter's end"]

# ---- the stages of an encoding ----------------------------------------------------------------------

SCALE = 4 if SANITIZER else 1
# (stage, how the encoder is filled, when the stop comes)
STAGES = [
    # One constraint of 2 MB: seconds of lexing, parsing and analysis.
    ("parse", """
e.create_variables("x", [100])
e.add_constraint("bx.or_s([" + ", ".join("x(%d)" % (i % 100) for i in range(170000)) + "])", "Foralls: {}")
""", 0.5),
    # Six million names (fewer under a sanitizer, whose build is slower and larger): the map of
    # their numbers back to them takes seconds.
    ("variable map", """
e.create_variables("x", [2500, 2400 // %d])
e.add_constraint("bx.or_s([x(0, 0), x(0, 1)])", "Foralls: {}")
""" % SCALE, 0.1),
    # 1.2 million points on four threads: the stop comes once they are enumerated (about a second
    # into the generation, which takes ten; a sanitizer's build takes twice as long, not four
    # times), as the tasks are queued.
    ("queuing", """
e.create_variables("x", [1100, 1100])
e.add_constraint("bx.or_s([~x(i, j), x(j, i)])", "Foralls: {i: range(0, 1100), j: range(0, 1100)}")
""", 8.0 if SANITIZER else 4.0),
]

ENCODING = HEAD + """
m = tx.manager()
assert m.init({"log_file_enable": "false", "log_console_enable": "false",
               "encd.generate_constraint_threads": "4", "encd.multithreading_auto": "false"})
e = m.create_formula_encoder("long")
%(fill)s
holder = [m]
del m
result = end_the_call(e.generate_cnf, stop=lambda: holder[0].stop(), delete=lambda: (holder.clear(), gc.collect()))
"""

ENCODING_ENDS = ["stop()", "Ctrl-C", "Ctrl-C, the program's handler", "the manager's deletion", "the interpreter's end"]


def outcome(code, lines, err):
    """(how the call ended, its value, seconds after the planned end, whether the writer of its text
    was still sending: None without one), from the child's lines; for the interpreter's end (how,
    value) are ("exit", the status), the seconds count to the exit, and the writer was still sending
    if the child's end cut its text. The seconds are for bench/ (bench/timing/suite_times.py), not
    the tests."""
    for line in lines:
        if line.startswith("main ends "):
            writer = int(line.split()[3]) != 0
            return "exit", code, time.monotonic() - float(line.split()[2]), os.path.exists("text cut") if writer else None
    found = [l for l in lines if l.startswith("ended ")]
    assert code == 0 and found, (lines[-20:], err[-3000:])
    _, how, _, after, _, writing, _, value = found[0].split(" ", 7)
    return how, value, float(after), {"None": None, "True": True, "False": False}[writing]


def check_end(end, code, lines, err, returned):
    """The call ended at its end, as that end ends it: KeyboardInterrupt for Ctrl-C through Python's
    handler, a return otherwise (`returned` its value), the exit status 7 at the interpreter's end;
    a read of a text that keeps coming ended while its writer was still sending (it sends for 30 s),
    not at the text's end."""
    how, value, after, writing = outcome(code, lines, err)
    assert writing in (None, True), ("the call ended only with its text, %.2f s after %s" % (after, end), lines[-20:])
    if end == "the interpreter's end":
        assert how == "exit" and value == 7, (lines[-20:], err[-3000:])
    elif end == "Ctrl-C":
        assert how == "KeyboardInterrupt", lines
    else:
        assert how == "returned" and value == returned, lines


def child(code, deadline=HANG_GUARD):
    return run_child(code, deadline)


@pytest.mark.threads
@pytest.mark.parametrize("end", INIT_ENDS)
def test_init_reading_a_configuration_fifo_ends_at_every_end(end):
    with open("a.cnf", "w") as f:
        f.write("p cnf 1 1\n1 0\n")
    code, lines, err = child(INIT % {"here": HERE, "end": end, "delay": 1.0})
    check_end(end, code, lines, err, "True")
    if end != "the interpreter's end":
        runs = [l for l in lines if l.startswith("run ")]
        # stop() tears the manager down (-5: init again); after Ctrl-C the run is refused (101).
        assert runs == ["run %d" % (-5 if end == "stop()" else 101)], lines


@pytest.mark.threads
@pytest.mark.parametrize("end", READER_ENDS)
@pytest.mark.parametrize("reader, name, head, line, call", READERS, ids=[r[0] for r in READERS])
def test_a_linear_solver_read_of_a_fifo_ends_at_every_end(reader, name, head, line, call, end):
    code, lines, err = child(READER % {"here": HERE, "end": end, "delay": 1.0, "name": name, "head": head,
                                       "line": line, "call": call})
    check_end(end, code, lines, err, "<VevoStatus.kError: -1>")
    if end != "the interpreter's end":
        assert [l for l in lines if l.startswith("columns ")][0].split()[1] == "2", lines


@pytest.mark.threads
@pytest.mark.parametrize("end", ENCODING_ENDS)
@pytest.mark.parametrize("stage, fill, delay", STAGES, ids=[s[0] for s in STAGES])
def test_each_stage_of_an_encoding_ends_at_every_end(stage, fill, delay, end):
    code, lines, err = child(ENCODING % {"here": HERE, "end": end, "delay": delay, "fill": fill})
    check_end(end, code, lines, err, "False")


# ---- the valid neighbours of a configuration FIFO ---------------------------------------------------

LATE_THREAD = HEAD + """
os.mkfifo("q.cfg")

def late_writer():
    time.sleep(0.5)
    with open("q.cfg", "w") as f:
        f.write("zavi.global_time_limit = 7\\nlog_file_enable = false\\n")

threading.Thread(target=late_writer).start()
m = tx.manager()
begin = time.monotonic()
print("init", m.init({"c": "q.cfg", "log_console_enable": "false"}), round(time.monotonic() - begin, 3), flush=True)
assert m.save_config_file("saved.cfg", False)
"""


@pytest.mark.threads
def test_a_configuration_fifo_written_late_by_a_thread_of_the_program_is_read():
    """The writer is a thread of the same program, 0.5 s late: init waits without the interpreter
    lock, reads the text, and its values are in force."""
    code, lines, err = child(LATE_THREAD % {"here": HERE, "end": None, "delay": 0})
    assert code == 0, err[-3000:]
    assert lines[0].split()[:2] == ["init", "True"], lines
    with open("saved.cfg") as f:
        assert re.search(r"^zavi\.global_time_limit = 7(\.0*)?$", f.read(), re.M)


GIVEN_UP = HEAD + """
os.mkfifo("q.cfg")
# A writer that holds the FIFO open and sends its text only after init's wait has given it up.
holder = subprocess.Popen(["timeout", "40", "sh", "-c",
                           'exec 3> q.cfg; sleep 12; printf "log_file_enable = true\\n" >&3; sleep 20'])
m = tx.manager()
print("init", m.init({"c": "q.cfg", "log_console_enable": "true", "log_file_enable": "false",
                      "dade.algorithm_enable": "true"}), flush=True)
m.set_cnf_file("a.cnf")
print("run", m.run(), flush=True)
holder.kill()
# An init of a manager still initialised changes nothing: the runs stay refused. After a stop, the
# next init's own reading decides: none ("(no)") or a file read whole lets the runs go on.
print("again", m.init({"c": "(no)"}), m.run(), flush=True)
SETTINGS = {"log_console_enable": "true", "log_file_enable": "false", "dade.algorithm_enable": "true"}
m.stop()
print("none", m.init(dict(SETTINGS, c="(no)")), m.run(), flush=True)
m.stop()
with open("whole.cfg", "w") as f:
    f.write("log_file_enable = false\\n")
print("whole", m.init(dict(SETTINGS, c="whole.cfg")), m.run(), flush=True)
"""


def test_a_configuration_fifo_given_up_at_init_refuses_the_run():
    """The configuration's text comes after init's wait for it ended (10 s): the run is refused
    with the line that says so, not solved with the defaults, until a stop and an init that reads
    its configuration (or none) anew."""
    with open("a.cnf", "w") as f:
        f.write("p cnf 1 1\n1 0\n")
    code, lines, err = child(GIVEN_UP % {"here": HERE, "end": None, "delay": 0})
    assert code == 0, err[-3000:]
    out = "\n".join(lines)
    assert "init True" in lines and "run 101" in lines, out[-3000:]
    assert ["again True 101", "none True 10", "whole True 10"] == [l for l in lines if l.split()[0] in
                                                                 ("again", "none", "whole")], out[-3000:]
    assert "no text on <q.cfg> within 10000 ms: its writer holds it open and sends nothing" in out, out[-3000:]
    assert "The configuration file <q.cfg> was not read whole: the run is refused." in out, out[-3000:]


# ---- the files a stopped run writes -----------------------------------------------------------------

# The other end a stopped run's file meets: a FIFO whose reader takes it at once, one read at 1 KB/s
# through a pipe of one page (the file is larger: the write waits for the reader), a regular file,
# and a pipe of the program reached as /proc/self/fd/N; beside them a FIFO without a reader, which
# the run cannot write. (A reader that holds the FIFO open and reads nothing is waited for, as in
# test_stop_delivery.py, until a second request.)
TARGETS = ["a FIFO read steadily", "a FIFO read at 1 KB/s", "a regular file", "a pipe of the program",
           "a FIFO without a reader"]
WRITTEN = TARGETS[:4]

STOPPED_FILES = HEAD + """
import json
sys.path.insert(0, %(here)r)
import stop_instances
ENGINE, TARGET = %(engine)r, %(target)r
# The FIFO's reader: it opens the FIFO at once (without waiting for the writer), then reads until
# the writer that came has closed it.
READ = ("import fcntl, os, select, sys, time\\n"
        "fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)\\n"
        "slow = sys.argv[2] != 'steady'\\n"
        "if slow: fcntl.fcntl(fd, 1031, 4096)\\n"  # F_SETPIPE_SZ: one page
        "open('reading', 'w').close()\\n"
        "out = open('got', 'wb')\\n"
        "p = select.poll(); p.register(fd, select.POLLIN)\\n"
        "while sys.argv[2] != 'nothing':\\n"
        "    events = p.poll(1000)\\n"
        "    try:\\n"
        "        piece = os.read(fd, 128 if slow else 65536) if events else None\\n"
        "    except BlockingIOError:\\n"
        "        piece = None\\n"
        "    if piece == b'' and events[0][1] & select.POLLHUP: break\\n"
        "    if not piece:\\n"
        "        time.sleep(0.01); continue\\n"
        "    out.write(piece)\\n"
        "    if slow: time.sleep(0.125)\\n"
        "out.close()\\n"
        "time.sleep(30 if sys.argv[2] == 'nothing' else 0)\\n")
name = "zavi_result.w" if ENGINE == "zavi" else "q.sol"
reader = drain = None
if TARGET == "a regular file":
    name = "zavi_result.w" if ENGINE == "zavi" else "sol.txt"
elif TARGET == "a pipe of the program":
    r, w = os.pipe()
    got = []

    def read_to_the_end():
        while True:
            piece = os.read(r, 1 << 20)
            if not piece:
                break
            got.append(piece)

    drain = threading.Thread(target=read_to_the_end)
    drain.start()
    if ENGINE == "zavi":
        os.symlink("/proc/self/fd/%%d" %% w, name)
    else:
        name = "/proc/self/fd/%%d" %% w
else:
    os.mkfifo(name)
    if TARGET != "a FIFO without a reader":
        kind = {"a FIFO read steadily": "steady", "a FIFO read at 1 KB/s": "slow"}.get(TARGET, "nothing")
        reader = subprocess.Popen([sys.executable, "-c", READ, name, kind])
        while not os.path.exists("reading"):
            time.sleep(0.01)
params = {"log_file_enable": "false", "log_console_enable": "true", "%%s.algorithm_enable" %% ENGINE: "true"}
if ENGINE == "zavi":
    stop_instances.set_cover("cover.wcnf")
    params["zavi.witness_in_result_file"] = "true"
else:
    stop_instances.knapsack("knapsack.lp", items=600)
    params["vevo.write_solution_file"] = name
m = tx.manager()
assert m.init(params)
(m.set_cnf_file("cover.wcnf") if ENGINE == "zavi" else m.set_lp_file("knapsack.lp"))
status = end_the_call(m.run, stop=m.stop)
if ENGINE == "zavi":
    wd = m.get_witness_data(tx.algorithm_type.zavi)
    answer = list(wd.get_witness())
else:
    answer = list(m.get_lp_solution(tx.algorithm_type.vevo).get_full_x())
if TARGET == "a pipe of the program":
    os.close(w)
    drain.join()
    open("got", "wb").write(b"".join(got))
elif TARGET == "a regular file":
    os.rename(name if ENGINE == "zavi" else "knapsack_sol.txt", "got")
elif reader is not None:
    reader.wait(60)
print("answer", json.dumps(answer), flush=True)
"""


def solution_values(text):
    """The column values of a HiGHS solution file, in column order."""
    lines = text.splitlines()
    at = lines.index(next(l for l in lines if l.startswith("# Columns ")))
    count = int(lines[at].split()[2])
    return [float(l.split()[1]) for l in lines[at + 1:at + 1 + count]]


FILE_CASES = [(e, t) for e in ("vevo", "zavi") for t in TARGETS]


@pytest.mark.threads
@pytest.mark.parametrize("end", ["stop()", "Ctrl-C", "Ctrl-C, the program's handler"])
@pytest.mark.parametrize("engine, target", FILE_CASES, ids=["%s, %s" % c for c in FILE_CASES])
def test_a_stopped_runs_files_reach_what_reads_them(engine, target, end):
    """The run ends as stopped (103), and its file holds its answer whole: vevo's solution file the incumbent under "Interrupted by user",
    zavi_result.w the best model; a file that cannot be delivered is given up within its bound, with
    lines that say what happened and that the run ends with 103."""
    code, lines, err = child(STOPPED_FILES % {"here": HERE, "end": end, "delay": 1.5, "engine": engine,
                                              "target": target})
    out = "\n".join(lines)
    how, value, _, _ = outcome(code, lines, err)
    assert (how, value) == ("returned", "103"), out[-3000:]
    assert "reads nothing" not in out, out[-3000:]
    answer = eval(next(l for l in lines if l.startswith("answer "))[len("answer "):])
    if target not in WRITTEN:
        name = "q.sol" if engine == "vevo" else "zavi_result.w"
        given_up = "no reader on <%s>" % name
        ends = ("A file named by the parameters was not written; the run was stopped on request and ends with "
                "ABORT (103)." if engine == "vevo" else "Result file <zavi_result.w> was not written: the run ends "
                                                         "with 103.")
        assert given_up in out and ends in out, out[-3000:]
        return
    assert "was not written" not in out, out[-3000:]
    with open("got") as f:
        text = f.read()
    if engine == "vevo":
        assert text.startswith("Model status\nInterrupted by user\n"), text[:500]
        assert answer and solution_values(text) == pytest.approx(answer[:600]), "the file holds another point"
    else:
        assert text.startswith("s SATISFIABLE\nv "), text[:500]
        bits = text.split("\n")[1][2:]
        assert bits == "".join("1" if l > 0 else "0" for l in sorted(answer, key=abs)), "the file holds another model"


def test_tvx_writes_a_stopped_runs_solution_into_a_pipe():
    """`tvx -vevo.write_solution_file=/dev/stdout | cat`, stopped with Ctrl-C during the search: the
    pipe gets the incumbent's solution file whole, as a regular file would."""
    sys.path.insert(0, HERE)
    import signal
    import subprocess
    import stop_instances
    stop_instances.knapsack("knapsack.lp", items=600)
    tvx = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")
    child_process = subprocess.Popen([tvx, "-c=(no)", "-log_file_enable=false", "-log_console_enable=false",
                                      "-vevo.algorithm_enable=true", "-lp=knapsack.lp",
                                      "-vevo.write_solution_file=/dev/stdout"],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    wait_until_catching(child_process, signal.SIGINT)
    # During the search, which has an incumbent within its first tenth of a second of work: the
    # signal comes once tvx has worked a second (its processor time, which a loaded machine does
    # not shorten as it does a pause).
    wait_for_event(lambda: cpu_seconds(child_process.pid) >= 1.0 * TIME_SCALE or child_process.poll() is not None,
                   "a second of tvx's work")
    child_process.send_signal(signal.SIGINT)
    out, err = child_process.communicate(timeout=HANG_GUARD)
    assert child_process.returncode == 103, err[-3000:]
    assert out.startswith("Model status\nInterrupted by user\n"), (out[:500], err[-2000:])
    assert len(solution_values(out)) == 600, out[:500]
