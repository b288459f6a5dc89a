"""Pipes as a program meets them, run after run: a FIFO that the program opens anew for each run (by
/proc/self/fd/N, a link to it, its standard input, after the FIFO is made again) is a new text each
time, while an opening already read to its end stays refused; an input that holds no text is
refused on every reader, a file or a pipe, while a text stating an empty formula is solved; a
configuration file comes through a pipe; a stop, Ctrl-C and a time limit end a transfer that keeps
moving; the interpreter's end abandons a transfer under way. Every answer is checked against the
same text read from a regular file and against an independent answer."""
import os
import re
import signal
import socket
import subprocess
import sys
import textwrap
import threading
import time

import pytest

from child_check import HANG_GUARD, SANITIZER, child_env, run_child, wait_for_event, wait_until_catching
from reader_roads import ROADS, reader, write

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
QUIET = ["-c=(no)", "-log_file_enable=false"]


def pigeons_cnf(holes=3):
    """holes + 1 pigeons in `holes` holes: unsatisfiable by construction."""
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(holes + 1)]
    clauses += [[-var(p, h), -var(q, h)] for h in range(holes) for p in range(holes + 1) for q in range(p)]
    return f"p cnf {(holes + 1) * holes} {len(clauses)}\n" + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses)


LP_TEXT = "Minimize\n obj: x\nSubject To\n c1: x >= 1\n c2: x >= 5\nEnd\n"

# ---- An input that holds no text ----------------------------------------------------------------

# (format, the name's extension) for every reader road; each road is also given a FIFO.
EMPTY_TEXTS = [("zero bytes", ""), ("blanks only", " \n\t\r\n  \n"), ("a byte-order mark and a line end", "\ufeff\n")]
EMPTY_ROADS = [(ext, road, run) for ext in ("cnf", "wcnf", "opb", "lp", "mps", "ztlp") for road, run in ROADS[ext]]


def feed_fifo(name, text):
    """A writer in another process that opens the FIFO, writes `text` and closes it."""
    return subprocess.Popen(["timeout", "30", "sh", "-c", 'printf %s "$2" > "$1"', "sh", name, text])


@pytest.mark.parametrize("source", ["file", "fifo"])
@pytest.mark.parametrize("case, text", EMPTY_TEXTS, ids=[t[0] for t in EMPTY_TEXTS])
@pytest.mark.parametrize("ext, road, run", EMPTY_ROADS, ids=[f"{r[0]} {r[1]}" for r in EMPTY_ROADS])
def test_an_input_that_holds_no_text_is_refused_on_every_reader(ext, road, run, case, text, source, capfd):
    name = "in." + ext
    writer = None
    if source == "file":
        write(name, text)
    else:
        os.mkfifo(name)
        writer = feed_fifo(name, text)
    try:
        answer, out, _ = reader(run, capfd)(name)
    finally:
        if writer is not None:
            writer.wait(30)
    assert answer is None, (road, answer, out[-3000:])
    assert "holds no text" in out and name in out, (road, out[-3000:])


# (engine options, the text of an empty formula, its answer: every assignment satisfies no clause)
EMPTY_FORMULAS = [(["-dade.algorithm_enable=true"], "p cnf 0 0\n", 10),
                  (["-vaza.algorithm_enable=true"], "p cnf 0 0\n", 10),
                  (["-rure.algorithm_enable=true"], "p cnf 0 0\n", 10),
                  (["-zavi.algorithm_enable=true"], "p wcnf 0 0 1\n", 30)]
ENGINES = [e[0] for e in EMPTY_FORMULAS]


@pytest.mark.parametrize("args, formula, answer", EMPTY_FORMULAS, ids=[e[0][0][1:5] for e in EMPTY_FORMULAS])
def test_a_pipe_that_gives_nothing_is_refused_and_an_empty_formula_solved(args, formula, answer):
    """printf '' | tvx: 101 with its line on every engine, as a failed producer's pipe; the same
    pipe stating the empty formula, and a file stating it, are solved."""
    ext = "wcnf" if "wcnf" in formula else "cnf"
    os.symlink("/dev/stdin", "in." + ext)
    for given, status in (("", 101), (formula, answer)):
        done = subprocess.run([TVX] + QUIET + args + ["-cnf=in." + ext], input=given, capture_output=True, text=True,
                              timeout=60)
        assert done.returncode == status, done.stdout[-3000:]
        assert ("<in.%s> holds no text" % ext in done.stdout) == (status == 101), done.stdout[-3000:]
    write("file." + ext, formula)
    assert subprocess.run([TVX] + QUIET + args + ["-cnf=file." + ext], capture_output=True,
                          timeout=60).returncode == answer
    producer = subprocess.run(["bash", "-c", 'gzip -dc missing.gz 2>/dev/null | "$0" "$@"', TVX] + QUIET + args +
                              ["-cnf=/dev/stdin"], capture_output=True, text=True, timeout=60)
    assert producer.returncode == 101, producer.stdout[-3000:]


FORKED = """
import os, sys
import dulmet.talvex as tx
m = tx.manager()
assert m.init({"log_file_enable": "false", "c": "(no)", "dade.algorithm_enable": "true"})
m.set_cnf_file("/dev/stdin")
child = os.fork()
if child == 0:
    os._exit(m.run())
_, status = os.waitpid(child, 0)
print("child", os.waitstatus_to_exitcode(status), flush=True)
print("parent", m.run(), flush=True)
"""


def test_a_parent_whose_forked_child_read_the_pipe_is_refused():
    """The child takes the standard input's text and answers; the parent finds nothing left: its
    run is refused, never the empty formula's answer."""
    done = subprocess.run([sys.executable, "-c", FORKED], input=pigeons_cnf(), capture_output=True, text=True,
                          timeout=60, env=child_env())
    assert done.returncode == 0, done.stderr[-3000:]
    lines = [l for l in done.stdout.splitlines() if l.startswith(("child ", "parent "))]
    assert lines == ["child 20", "parent 101"], done.stdout[-3000:]
    assert "</dev/stdin> holds no text" in done.stdout


# ---- A FIFO opened anew for each run --------------------------------------------------------------

# Three runs, each on a FIFO the program opens anew with a new writer (or, for the pipes below,
# the one opening read again); each run prints its answer.
REOPENED = """
import os, subprocess, sys, time
import dulmet.talvex as tx
from dulmet.talvex import vevo
KIND, ROAD = sys.argv[1], sys.argv[2]
ext = "lp" if ROAD == "readModel" else "cnf"
text = sys.argv[3]
with open("whole." + ext, "w") as f:
    f.write(text)
m = tx.manager()
assert m.init({"log_file_enable": "false", "c": "(no)", "dade.algorithm_enable": "true",
               "vaza.algorithm_enable": sys.argv[4], "rure.algorithm_enable": sys.argv[4]})

def opening():
    # (the name given to the reader, what closes the opening afterwards)
    if KIND == "socket":
        ours, theirs = __import__("socket").socketpair()
        ours.sendall(text.encode()); ours.close()
        fd = theirs.detach()
        return linked("/proc/self/fd/%d" % fd) if ROAD == "readModel" else "/proc/self/fd/%d" % fd, None
    if KIND == "anonymous pipe":
        r, w = os.pipe()
        os.write(w, text.encode()); os.close(w)
        return linked("/proc/self/fd/%d" % r) if ROAD == "readModel" else "/proc/self/fd/%d" % r, None
    if KIND == "fifo made again" and os.path.exists("q"):
        os.remove("q")
    if not os.path.exists("q"):
        os.mkfifo("q")
    writer = subprocess.Popen(["timeout", "30", "sh", "-c", 'cat "$1" > q', "sh", "whole." + ext])
    fd = os.open("q", os.O_RDONLY)
    def close():
        os.close(fd); writer.wait(30)
    name = "/proc/self/fd/%d" % fd
    if KIND == "standard input":
        if fd != 0:  # the standard input closed before, the FIFO's opening takes its number itself
            os.dup2(fd, 0)
            os.close(fd)
        name, close = "/dev/stdin", lambda: (os.close(0), writer.wait(30))
    return linked(name) if KIND == "link" or ROAD == "readModel" else name, close

def linked(name):
    # A link with the format's extension (HiGHS's reader takes a model by its name's extension).
    if os.path.lexists("in." + ext):
        os.remove("in." + ext)
    os.symlink(name, "in." + ext)
    return "in." + ext

name, close = opening()
for run in range(3):
    if ROAD == "readModel":
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        ok = h.readModel(name) == vevo.VevoStatus.kOk and h.run() == vevo.VevoStatus.kOk
        print("answer", round(h.getInfo().objective_function_value, 9) if ok else None, flush=True)
    else:
        m.set_cnf_file(name)
        print("answer", m.run(), flush=True)
    if close is None:
        continue  # the one opening is read again: nothing new comes
    close()
    name, close = opening()
"""

NEW_OPENINGS = ["fifo by /proc/self/fd/N", "link", "standard input", "fifo made again"]
SAME_OPENING = ["anonymous pipe", "socket"]
REOPEN_ROADS = [("manager, one engine", "run", "false"), ("manager, three engines", "run", "true"),
                ("LinearSolver.readModel", "readModel", "false")]


def answer_from_file(road, text):
    if road == "readModel":
        return 5.0
    write("file.cnf", text)
    return subprocess.run([TVX] + QUIET + ["-dade.algorithm_enable=true", "-cnf=file.cnf"], capture_output=True,
                          timeout=60).returncode


@pytest.mark.parametrize("kind", NEW_OPENINGS + SAME_OPENING)
@pytest.mark.parametrize("label, road, three", REOPEN_ROADS, ids=[r[0] for r in REOPEN_ROADS])
def test_each_opening_is_one_text(kind, label, road, three):
    """A FIFO opened anew with a new writer is read by the second and third run as the first; the
    one opening of a pipe or a socket read again is refused with its line."""
    text = LP_TEXT if road == "readModel" else pigeons_cnf()
    expected = answer_from_file(road, text)
    assert expected in (20, 5.0)
    done = subprocess.run([sys.executable, "-c", REOPENED, kind, road, text, three], capture_output=True, text=True,
                          timeout=90, env=child_env())
    assert done.returncode == 0, done.stderr[-3000:]
    got = [l.split()[1] for l in done.stdout.splitlines() if l.startswith("answer ")]
    refused = "None" if road == "readModel" else "101"
    if kind in NEW_OPENINGS:
        assert got == [str(expected)] * 3, done.stdout[-3000:]
        assert "no text left" not in done.stdout
    else:
        assert got == [str(expected), refused, refused], done.stdout[-3000:]
        assert "a pipe gives its text once, and an earlier read took it" in done.stdout


# A run gives up a pipe's read at its time limit, after part of a text; the writer then sends a
# whole text. A duplicate of the descriptor (os.dup) is the same opening: the next run is refused,
# not solved on what came after. A new pipe at the numbers closed since is a new text.
DUPLICATED = """
import os
import dulmet.talvex as tx
m = tx.manager()
assert m.init({"log_file_enable": "false", "c": "(no)", "zavi.algorithm_enable": "true",
               "zavi.global_time_limit": "1"})
r, w = os.pipe()
os.write(w, b"p wcnf 2 2 10\\n10 1 ")
m.set_cnf_file("/proc/self/fd/%d" % r)
print("answer", m.run(), flush=True)
os.write(w, b"p wcnf 1 1 10\\n10 1 0\\n")
os.close(w)
copy = os.dup(r)
m.set_cnf_file("/proc/self/fd/%d" % copy)
print("answer", m.run(), flush=True)
number = r
os.close(r)
os.close(copy)
r, w = os.pipe()
assert r == number
os.write(w, b"p wcnf 1 1 10\\n10 1 0\\n")
os.close(w)
m.set_cnf_file("/proc/self/fd/%d" % r)
print("answer", m.run(), flush=True)
"""


def test_a_duplicate_of_a_drained_opening_is_that_opening():
    done = subprocess.run([sys.executable, "-c", DUPLICATED], capture_output=True, text=True, timeout=60,
                          env=child_env())
    assert done.returncode == 0, done.stderr[-3000:]
    got = [l.split()[1] for l in done.stdout.splitlines() if l.startswith("answer ")]
    # Given up at the limit (the read's line names it); refused; a new text, solved to its optimum.
    assert got[1:] == ["101", "30"], done.stdout[-3000:]
    assert "within zavi.global_time_limit (1 s)" in done.stdout, done.stdout[-3000:]
    assert "no text left on </proc/self/fd/" in done.stdout, done.stdout[-3000:]


# ---- A configuration file through a pipe --------------------------------------------------------

CONFIG = "log_file_enable = true\nzavi.global_time_limit = 7\nlog_file_folder = from_pipe\n"


def shown(out):
    m = re.search(r"\] zavi\.global_time_limit +=[ \t]+(\S*)", out)
    return m.group(1) if m else None


# (how the configuration comes, the shell command around tvx's arguments "$@")
CONFIG_ROADS = [
    ("regular file", 'exec "$0" -c=c.cfg "$@"'),
    ("process substitution", 'exec "$0" -c=<(cat c.cfg) "$@"'),
    ("/dev/stdin from a pipe", 'cat c.cfg | exec "$0" -c=/dev/stdin "$@"'),
    ("/dev/stdin from a file", 'exec "$0" -c=/dev/stdin "$@" < c.cfg'),
    ("fifo", 'mkfifo q.cfg; (cat c.cfg > q.cfg &); exec "$0" -c=q.cfg "$@"'),
    ("socket", 'exec /usr/bin/python3 -c "$SOCKET_CONFIG" "$0" "$@"'),
]
# Starts tvx with the configuration's text on one end of a socket pair, named by /proc/self/fd/N.
SOCKET_CONFIG = """
import os, socket, sys
a, b = socket.socketpair()
a.sendall(open("c.cfg", "rb").read())
a.close()
os.set_inheritable(b.fileno(), True)
os.execv(sys.argv[1], [sys.argv[1], "-c=/proc/self/fd/%d" % b.fileno()] + sys.argv[2:])
"""


@pytest.mark.parametrize("label, script", CONFIG_ROADS, ids=[c[0] for c in CONFIG_ROADS])
def test_a_configuration_file_comes_through_a_pipe(label, script):
    write("c.cfg", CONFIG)
    done = subprocess.run(["bash", "-c", script, TVX, "-show_parameters=true"], capture_output=True, text=True,
                          timeout=60, env=dict(os.environ, SOCKET_CONFIG=SOCKET_CONFIG))
    assert done.returncode == 0, done.stdout[-3000:]
    assert shown(done.stdout) == "7", done.stdout[-3000:]
    assert "Unable to open and read CFG file" not in done.stdout
    assert os.path.isdir("from_pipe"), os.listdir(".")  # the log file goes where the pipe said


CONFIG_NEIGHBOURS = [("missing", None, "Configuration file <c.cfg> does not exist; it is skipped."),
                     ("empty", "", "Unable to open and read CFG file: <c.cfg>"),
                     ("a folder", "folder", "<c.cfg>")]


@pytest.mark.parametrize("label, text, line", CONFIG_NEIGHBOURS, ids=[c[0] for c in CONFIG_NEIGHBOURS])
def test_a_configuration_file_that_cannot_be_read_is_skipped(label, text, line):
    if text == "folder":
        os.mkdir("c.cfg")
    elif text is not None:
        write("c.cfg", text)
    done = subprocess.run([TVX, "-c=c.cfg", "-log_file_enable=false", "-show_parameters=true"], capture_output=True,
                          text=True, timeout=60)
    assert done.returncode == 0, done.stdout[-3000:]
    assert line in done.stdout, done.stdout[-3000:]
    assert shown(done.stdout) not in (None, "7")


# A configuration that a Python manager takes at two inits, each from a new writer: by
# /proc/self/fd/N of an anonymous pipe or a socket, or by the path of a FIFO opened anew.
PYTHON_CONFIG = """
import os, socket, subprocess, sys
import dulmet.talvex as tx
KIND = sys.argv[1]
if KIND == "fifo":
    os.mkfifo("q.cfg")
m = tx.manager()
for run in (1, 2):
    text = open("c.cfg").read().replace("from_pipe", "from_pipe_%d" % run).encode()
    writer = None
    if KIND == "pipe":
        r, w = os.pipe()
        os.write(w, text)
        os.close(w)
        name = "/proc/self/fd/%d" % r
    elif KIND == "socket":
        a, r = socket.socketpair()
        a.sendall(text)
        a.close()
        r = r.detach()
        name = "/proc/self/fd/%d" % r
    else:
        writer = subprocess.Popen(["timeout", "30", "sh", "-c", 'cat > q.cfg'], stdin=subprocess.PIPE)
        writer.stdin.write(text)
        writer.stdin.close()
        name = "q.cfg"
    assert m.init({"c": name, "log_file_enable": "false"})
    assert m.save_config_file("saved_%d.cfg" % run, False)
    m.stop()
    if writer is not None:
        writer.wait()
    else:
        os.close(r)
"""


@pytest.mark.parametrize("kind", ["pipe", "socket", "fifo"])
def test_a_python_manager_takes_its_configuration_through_a_pipe(kind):
    write("c.cfg", CONFIG)
    done = subprocess.run([sys.executable, "-c", PYTHON_CONFIG, kind], capture_output=True, text=True, timeout=60,
                          env=child_env())
    assert done.returncode == 0, done.stderr[-3000:] + done.stdout[-3000:]
    assert "Unable to open and read CFG file" not in done.stdout
    for run in (1, 2):
        with open("saved_%d.cfg" % run) as f:
            saved = f.read()
        assert re.search(r'^log_file_folder = "from_pipe_%d"$' % run, saved, re.M), saved[:2000]


# A configuration FIFO whose writer holds it open: SIGINT gives its read up. A text read in part
# leaves settings unknown and refuses the run (101); one that gave nothing is skipped as a file that
# cannot be read, and the run ends as stopped (103).
CONFIG_GIVEN_UP = [("part of a text", "zavi.global_time_limit = 7\n", 101,
                    "The configuration file <q.cfg> was not read whole: the run is refused."),
                   ("nothing", "", 103, "Unable to open and read CFG file: <q.cfg>")]


@pytest.mark.parametrize("label, sent, code, line", CONFIG_GIVEN_UP, ids=[c[0] for c in CONFIG_GIVEN_UP])
def test_a_configuration_pipe_given_up_at_a_signal(label, sent, code, line):
    write("a.cnf", pigeons_cnf(2))
    os.mkfifo("q.cfg")
    holder = subprocess.Popen(["timeout", "30", "sh", "-c", 'exec 3> q.cfg; printf %s "$1" >&3; sleep 30', "sh",
                               sent])
    try:
        child = subprocess.Popen([TVX, "-c=q.cfg", "-log_file_enable=false", "-dade.algorithm_enable=true",
                                  "-cnf=a.cnf"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        wait_until_catching(child, signal.SIGINT)
        time.sleep(1.0)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=HANG_GUARD)
    finally:
        holder.kill()
        holder.wait()
    assert child.returncode == code, out[-3000:]
    assert line in out, out[-3000:]


# ---- A stop, Ctrl-C and a time limit during a steady transfer -----------------------------------

STEADY = """
import os, signal, subprocess, sys, threading, time
import dulmet.talvex as tx
from child_check import descriptors_naming
EVENT, DIRECTION, ENGINES = sys.argv[1], sys.argv[2], sys.argv[3]
RATE = 4 << 20

def steady(fd, seconds):
    # The text arrives at RATE bytes a second for `seconds`: far longer than the test waits.
    chunk = b"1 2 3 0\\n" * 8192
    start = time.monotonic(); sent = 0
    try:
        while time.monotonic() - start < seconds:
            os.write(fd, chunk); sent += len(chunk)
            ahead = sent / RATE - (time.monotonic() - start)
            if ahead > 0:
                time.sleep(ahead)
    except OSError:
        pass
    os.close(fd)

params = {"log_file_enable": "false", "c": "(no)"}
if DIRECTION == "read":
    r, w = os.pipe()
    if ENGINES == "three":
        # DADE, VAZA and RURE on one input: the stop reaches each reading of it.
        os.write(w, b"p cnf 3 100000000\\n")
        params.update({"dade.algorithm_enable": "true", "vaza.algorithm_enable": "true",
                       "rure.algorithm_enable": "true"})
    else:
        os.write(w, b"p wcnf 3 100000000 10\\n")
        params.update({"zavi.algorithm_enable": "true"})
    sender = threading.Thread(target=steady, args=(w, 60), daemon=True)
    sender.start()
    name = "/proc/self/fd/%d" % r
else:
    cols = 100000
    with open("big.lp", "w") as f:
        f.write("Minimize\\n obj: " + " + ".join("x%d" % i for i in range(cols)) + "\\nSubject To\\n" +
                "".join(" c%d: x%d >= 1\\n" % (i, i) for i in range(cols)) + "End\\n")
    os.mkfifo("q.mps")
    # A reader that takes the model steadily in small pieces: a poll never finds the FIFO full long.
    # It leaves a mark once the first piece came, so that the stop falls on a transfer under way
    # however long the model took to load (a sanitizer build loads it several times slower).
    reader = subprocess.Popen([sys.executable, "-c", "import os, time\\nfd = os.open('q.mps', os.O_RDONLY)\\n"
                               "first = True\\n"
                               "while os.read(fd, 4096):\\n"
                               "    if first: open('taking', 'w').close(); first = False\\n"
                               "    time.sleep(0.002)"])
    params.update({"vevo.algorithm_enable": "true", "vevo.write_model_file": "q.mps"})
if EVENT == "time limit":
    params.update({"zavi.global_time_limit": "1"})
m = tx.manager()
assert m.init(params)
(m.set_cnf_file if DIRECTION == "read" else m.set_lp_file)(name if DIRECTION == "read" else "big.lp")
at = {}
def event():
    if DIRECTION == "write":
        while not os.path.exists("taking"):
            time.sleep(0.01)
        time.sleep(0.5)
    else:
        # Once the run has opened the pipe (a descriptor of its own beside its two ends), and a
        # moment more: a stop before the run began reading would fall on no transfer.
        pipe = os.readlink("/proc/self/fd/%d" % r)
        while len(descriptors_naming(pipe)) < 3:
            time.sleep(0.01)
        time.sleep(1.0)
    at["t"] = time.monotonic()
    if EVENT == "stop()":
        m.stop()
    elif EVENT.startswith("Ctrl-C"):
        os.kill(os.getpid(), signal.SIGINT)
if EVENT == "Ctrl-C, the program's handler":
    signal.signal(signal.SIGINT, lambda signum, frame: None)
if EVENT != "time limit":
    threading.Thread(target=event, daemon=True).start()
begin = time.monotonic()
try:
    status = m.run()
except KeyboardInterrupt:
    status = "KeyboardInterrupt"
end = time.monotonic()
# Whether the other end still moves the text: the run ended while its transfer went on.
going_on = sender.is_alive() if DIRECTION == "read" else reader.poll() is None
print("status", status, "after", round(end - at.get("t", begin + 1.0), 3), "going_on", going_on, flush=True)
os._exit(0)
"""

# (event, direction, engines): the time limit is ZAVI's, the engine that counts it from its reading.
STEADY_CASES = [("stop()", "read", "one"), ("Ctrl-C", "read", "one"), ("time limit", "read", "one"),
                ("Ctrl-C, the program's handler", "read", "one"), ("stop()", "read", "three"),
                ("Ctrl-C", "read", "three"), ("stop()", "write", "one"), ("Ctrl-C", "write", "one"),
                ("Ctrl-C, the program's handler", "write", "one")]


@pytest.mark.parametrize("event, direction, engines", STEADY_CASES,
                         ids=[f"{e}, {d}, {n} engine{'s' if n != 'one' else ''}" for e, d, n in STEADY_CASES])
def test_a_stop_ends_a_transfer_that_keeps_moving(event, direction, engines):
    """The text keeps coming (or going) at a steady rate for far longer than the test: the stop, a
    Ctrl-C or the engine's time limit ends the run while it still moves, with one engine on the
    input or three. A read's line says that a transfer under way was ended; a written model goes
    on to its reader beside the run, whole (no line)."""
    code, lines, err = run_child(STEADY.replace("sys.argv[1], sys.argv[2], sys.argv[3]",
                                                ", ".join(map(repr, (event, direction, engines)))),
                                 HANG_GUARD)
    assert code == 0, err[-3000:]
    out = "\n".join(lines)
    result = [l.split() for l in lines if l.startswith("status ")]
    assert result, out[-3000:]
    status, going_on = result[0][1], result[0][5]
    assert going_on == "True", out[-3000:]
    assert status in ("103", "KeyboardInterrupt"), out[-3000:]
    if direction == "write":
        assert "a transfer under way was ended at " not in out and "was not written" not in out, out[-3000:]
    else:
        assert "a transfer under way was ended at " in out, out[-3000:]
    assert "sends nothing" not in out and "reads nothing" not in out


# The same events reaching tvx, the host program: SIGINT (Ctrl-C) and a time limit while its input
# keeps coming through its standard input, SIGINT while its model file goes to a FIFO read steadily.
TVX_STEADY_CASES = [("SIGINT", "read"), ("time limit", "read"), ("SIGINT", "write")]


def big_lp(name, cols=100000):
    with open(name, "w") as f:
        f.write("Minimize\n obj: " + " + ".join("x%d" % i for i in range(cols)) + "\nSubject To\n" +
                "".join(" c%d: x%d >= 1\n" % (i, i) for i in range(cols)) + "End\n")


def steady_feed(stream, seconds, rate=4 << 20):
    """Writes clauses into `stream` at `rate` bytes a second for `seconds`, then closes it."""
    chunk = b"1 2 3 0\n" * 8192
    start = time.monotonic()
    sent = 0
    try:
        while time.monotonic() - start < seconds:
            stream.write(chunk)
            stream.flush()
            sent += len(chunk)
            ahead = sent / rate - (time.monotonic() - start)
            if ahead > 0:
                time.sleep(ahead)
    except (OSError, ValueError):
        pass
    try:
        stream.close()
    except OSError:
        pass


@pytest.mark.parametrize("event, direction", TVX_STEADY_CASES, ids=[f"{e}, {d}" for e, d in TVX_STEADY_CASES])
def test_tvx_ends_a_transfer_that_keeps_moving(event, direction):
    """tvx takes SIGINT and zavi.global_time_limit while its standard input keeps coming, its line
    saying that a transfer under way was ended, and SIGINT while its model file goes to a FIFO whose
    reader keeps taking it: the run ends and tvx once its reader has the model whole. It ends as
    stopped (103)."""
    args = [TVX] + QUIET
    reader = None
    if direction == "read":
        args += ["-zavi.algorithm_enable=true", "-cnf=/dev/stdin"]
        if event == "time limit":
            args += ["-zavi.global_time_limit=1"]
    else:
        big_lp("big.lp")
        os.mkfifo("q.mps")
        reader = subprocess.Popen([sys.executable, "-c", "import os, time\nfd = os.open('q.mps', os.O_RDONLY)\n"
                                   "first = True\n"
                                   "while os.read(fd, 4096):\n"
                                   "    if first: open('taking', 'w').close(); first = False\n"
                                   "    time.sleep(0.002)"])
        args += ["-vevo.algorithm_enable=true", "-lp=big.lp", "-vevo.write_model_file=q.mps"]
    child = subprocess.Popen(args, stdin=subprocess.PIPE if direction == "read" else subprocess.DEVNULL,
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = []
    drain = threading.Thread(target=lambda: out.append(child.stdout.read()), daemon=True)
    drain.start()
    try:
        wait_until_catching(child, signal.SIGINT)
        if direction == "read":
            child.stdin.write(b"p wcnf 3 100000000 10\n")
            threading.Thread(target=steady_feed, args=(child.stdin, 60), daemon=True).start()
            time.sleep(1.0)
        else:
            wait_for_event(lambda: os.path.exists("taking"), "the reader's first piece of the model")
            time.sleep(0.5)
        if event == "SIGINT":
            child.send_signal(signal.SIGINT)
        code = child.wait(timeout=HANG_GUARD)
    finally:
        child.kill()
        child.wait()
        if reader is not None:
            reader.kill()
            reader.wait()
    drain.join(10)
    text = out[0].decode(errors="replace") if out else ""
    assert code == 103, text[-3000:]
    if direction == "write":
        assert "Application exit code = 103" in text, text[-3000:]
        assert "a transfer under way was ended at " not in text and "was not written" not in text, text[-3000:]
    else:
        assert "a transfer under way was ended at " in text, text[-3000:]
    assert "sends nothing" not in text and "reads nothing" not in text


# ---- The interpreter's end during a transfer ----------------------------------------------------

ENDING = """
import fcntl, os, subprocess, sys, termios, threading, time
import dulmet.talvex as tx
from child_check import TIME_SCALE, descriptors_naming
DIRECTION = sys.argv[1]
params = {"log_file_enable": "false", "c": "(no)"}
if DIRECTION == "write":
    with open("m.lp", "w") as f:
        cols = 100000
        f.write("Minimize\\n obj: " + " + ".join("x%d" % i for i in range(cols)) + "\\nSubject To\\n" +
                "".join(" c%d: x%d >= 1\\n" % (i, i) for i in range(cols)) + "End\\n")
    os.mkfifo("q.mps")
    # A reader that holds the FIFO open and reads nothing.
    holder = subprocess.Popen(["timeout", "30", "sh", "-c", 'exec 3< q.mps; sleep 30'], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    time.sleep(0.3)
    params.update({"vevo.algorithm_enable": "true", "vevo.write_model_file": "q.mps"})
else:
    os.mkfifo("q.cnf")
    holder = subprocess.Popen(["timeout", "30", "sh", "-c", 'exec > q.cnf; printf "p cnf 3 1\\n1 "; sleep 30'],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    params.update({"dade.algorithm_enable": "true"})
def work():
    m = tx.manager()
    assert m.init(params)
    (m.set_lp_file("m.lp") if DIRECTION == "write" else m.set_cnf_file("q.cnf"))
    m.run()
threading.Thread(target=work, daemon=True).start()
# The main thread ends once the run is in its transfer: it has the FIFO open (a read waits there
# for the rest of the text) and, writing, has filled the pipe its reader does not empty. A fixed
# pause could end sooner, while the run still loads its model, with no transfer to wait for.
def transferring():
    fds = descriptors_naming(os.path.abspath("q.mps" if DIRECTION == "write" else "q.cnf"))
    if not fds or DIRECTION == "read":
        return bool(fds)
    held = bytearray(4)
    try:
        fcntl.ioctl(fds[0], termios.FIONREAD, held)
        return int.from_bytes(held, "little") >= fcntl.fcntl(fds[0], fcntl.F_GETPIPE_SZ) // 2
    except OSError:
        return False
bound = time.monotonic() + 300 * TIME_SCALE
while not transferring() and time.monotonic() < bound:
    time.sleep(0.01)
time.sleep(0.3)
print("main ends", holder.pid, flush=True)
sys.exit(7)
"""


@pytest.mark.parametrize("direction", ["write", "read"])
def test_the_interpreters_end_abandons_a_transfer_into_a_pipe(direction):
    """The main thread ends while a daemon thread's run reads from a FIFO whose other end holds it
    open and sends nothing: the process ends at once with its status. One that writes its model
    into such a FIFO, a file no request reached, is not cut by the end: the process waits for the
    reader as any program writing there does, and SIGTERM during that wait gives the file up with
    its line; the process then ends with its status."""
    if direction == "read":
        code, lines, err = run_child(ENDING.replace("sys.argv[1]", repr(direction)), HANG_GUARD)
        assert code == 7, (lines[-20:], err[-3000:])
        ends = [l.split()[2] for l in lines if l.startswith("main ends ")]
        assert ends, lines
        # At once: the writer still held the FIFO open (for 30 s) when the process had ended.
        try:
            os.kill(int(ends[0]), 0)
            still_held = True
        except ProcessLookupError:
            still_held = False
        else:
            os.kill(int(ends[0]), signal.SIGKILL)
        assert still_held, "the process ended only with the FIFO's writer"
        return
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(ENDING.replace("sys.argv[1]", repr(direction)))],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=child_env(),
                             start_new_session=True)
    try:
        # The end waits for the file once it takes SIGTERM (Python leaves SIGTERM at its default).
        wait_until_catching(child, signal.SIGTERM, bound=40)
        assert child.poll() is None, "the process ended without waiting for the file"
        child.send_signal(signal.SIGTERM)
        out, err = child.communicate(timeout=HANG_GUARD)
    finally:
        if child.poll() is None:
            os.killpg(child.pid, signal.SIGKILL)
            child.communicate()
    assert child.returncode == 7, (out[-3000:], err[-3000:])
    assert "main ends " in out
    assert "a delivery under way was given up at a stop request as the program ended: <q.mps> took " in out, \
        out[-3000:]


# ---- The advice for an input named without the extension its reader needs -------------------------

HEADERLESS_WCNF = "h 1 2 0\n3 -1 0\n2 -2 0\n"
OPB_TEXT = "* #variable= 2 #constraint= 1\nmin: +1 x1 +2 x2 ;\n+1 x1 +1 x2 >= 1 ;\n"
# (road, engine options, option, text, the line of advice for a regular file named "model")
NAMED_FILES = [
    ("lp, system reader", ["-vevo.algorithm_enable=true"], "-lp=", LP_TEXT,
     "An LP input is read by the extension of its name: .mtx, .mps, .mpsc, .lp or .ztlp; rename the file or give it "
     "through a link whose name has one (ln -s model q.lp)."),
    ("lp, HiGHS's reader", ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "-lp=", LP_TEXT,
     "HiGHS's reader takes a model file by the extension of its name: .lp, .mps or .ems; rename the file or give it "
     "through a link whose name has one (ln -s model q.lp)."),
    ("header-less wcnf, framework reader", ["-zavi.algorithm_enable=true"], "-cnf=", HEADERLESS_WCNF,
     "known by the extension .wcnf of its name: rename the file or give it through a link named so (ln -s model "
     "q.wcnf)."),
    ("header-less wcnf, ZAVI's own reader", ["-zavi.algorithm_enable=true", "-zavi.univ_wcnf_parser_use=false"],
     "-cnf=", HEADERLESS_WCNF, "rename the file or give it through a link named so (ln -s model q.wcnf)."),
    ("opb without its formula type", ["-zavi.algorithm_enable=true"], "-cnf=", OPB_TEXT,
     "An OPB text is read by ZAVI with zavi.wbo_formula_type=1"),
]


@pytest.mark.parametrize("road, args, opt, text, advice", NAMED_FILES, ids=[n[0] for n in NAMED_FILES])
def test_the_advice_fits_a_regular_file_named_without_its_extension(road, args, opt, text, advice):
    """A regular file is told to be renamed or linked, never to come through a FIFO; the advice it
    gets, followed, gives the answer of the file named so."""
    write("model", text)
    done = subprocess.run([TVX] + QUIET + args + [opt + "model"], capture_output=True, text=True, timeout=60)
    assert done.returncode == 101, done.stdout[-3000:]
    assert advice in done.stdout, done.stdout[-3000:]
    assert "mkfifo" not in done.stdout
    if "OPB" in advice:
        followed = args + ["-zavi.wbo_formula_type=1", opt + "model"]
    else:
        os.symlink("model", "q." + ("lp" if opt == "-lp=" else "wcnf"))
        followed = args + [opt + "q." + ("lp" if opt == "-lp=" else "wcnf")]
    again = subprocess.run([TVX] + QUIET + followed, capture_output=True, text=True, timeout=60)
    assert again.returncode == 30, again.stdout[-3000:]


# ---- A compressed model file --------------------------------------------------------------------

MPS_TEXT = ("NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\nRHS\n rhs c1 1 c2 5\n"
            "ENDATA\n")
# (road, engine options, option, the file's name, its text when decompressed, the answer)
COMPRESSED = [
    ("mps, system reader", ["-vevo.algorithm_enable=true"], "-lp=", "m.mps.gz", MPS_TEXT, 30),
    ("mps, HiGHS's reader", ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "-lp=", "m.mps.gz",
     MPS_TEXT, 30),
    ("lp, system reader", ["-vevo.algorithm_enable=true"], "-lp=", "m.lp.gz", LP_TEXT, 30),
    ("cnf, DADE", ["-dade.algorithm_enable=true"], "-cnf=", "p.cnf.gz", pigeons_cnf(), 20),
]


@pytest.mark.parametrize("road, args, opt, name, text, answer", COMPRESSED, ids=[c[0] for c in COMPRESSED])
def test_a_compressed_file_is_told_how_to_come(road, args, opt, name, text, answer):
    """A gzip-compressed model file is refused with a line saying it is compressed and how to give
    it: decompressed, or through a pipe of gzip -dc (and, for a reader that needs an extension, a
    link named with it); both, followed, give the answer of the plain text. A file named .gz that
    holds plain text is told to come through a link with the extension its name holds before .gz."""
    import gzip
    with open(name, "wb") as f:
        f.write(gzip.compress(text.encode()))
    done = subprocess.run([TVX] + QUIET + args + [opt + name], capture_output=True, text=True, timeout=60)
    assert done.returncode == 101, done.stdout[-3000:]
    plain = name[:-3]
    assert "it is compressed (gzip): give it decompressed (gzip -dc %s > %s)" % (name, plain) in done.stdout, \
        done.stdout[-3000:]
    subprocess.run(["sh", "-c", 'gzip -dc "$1" > "$2"', "sh", name, plain], check=True, timeout=30)
    again = subprocess.run([TVX] + QUIET + args + [opt + plain], capture_output=True, text=True, timeout=60)
    assert again.returncode == answer, again.stdout[-3000:]
    ext = plain.rsplit(".", 1)[1]
    target = "/dev/stdin"
    if opt == "-lp=":
        assert "ln -s /dev/stdin q.%s, then gzip -dc %s | tvx -lp=q.%s" % (ext, name, ext) in done.stdout
        os.symlink("/dev/stdin", "q." + ext)
        target = "q." + ext
    piped = subprocess.run(["sh", "-c", 'gzip -dc "$1" | "$2" "$@"', "sh", name, TVX] + QUIET + args +
                           [opt + target], capture_output=True, text=True, timeout=60)
    assert piped.returncode == answer, piped.stdout[-3000:]
    if opt == "-lp=":
        # Named .gz, but plain text (a writer that names its file so without compressing it).
        write("t." + ext + ".gz", text)
        done = subprocess.run([TVX] + QUIET + args + [opt + "t." + ext + ".gz"], capture_output=True, text=True,
                              timeout=60)
        assert done.returncode == 101, done.stdout[-3000:]
        assert "(ln -s t.%s.gz q.%s)" % (ext, ext) in done.stdout, done.stdout[-3000:]


# ---- Solution, basis and options inputs through a FIFO opened anew ------------------------------

HIGHS_FILES = """
import os, threading
from dulmet.talvex import vevo
KIND = {kind!r}
OPTIONS = {options!r}
with open("m.lp", "w") as f:
    f.write("Maximize\\n obj: x + y\\nSubject To\\n c1: x + 2 y <= 4\\n c2: 3 x + y <= 6\\nEnd\\n")
def solver():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.readModel("m.lp")
    return h
h = solver()
h.run()
h.writeSolution("s.sol", 0)
h.writeBasis("b.bas")
if OPTIONS == "WRITTEN":  # writeOptions' own text, edited as a user would: blank lines of blanks
    w = solver()
    w.setOptionValue("presolve", "off")
    w.setOptionValue("threads", 2)
    assert w.writeOptions("w.opt") == vevo.VevoStatus.kOk
    OPTIONS = "\\n  \\n".join(open("w.opt").read().split("\\n")) + "\\t\\n"
with open("o.set", "wb") as f:
    f.write(OPTIONS.encode("utf-8"))
def read(h, path):
    if KIND == "solution":
        return h.readSolution(path, 0), [round(v, 9) for v in h.getSolution().col_value]
    if KIND == "basis":
        return h.readBasis(path), [int(s) for s in h.getBasis().col_status]
    return h.readOptions(path), h.getOptionValue("presolve")[1], h.getOptionValue("threads")[1]
name = {{"solution": "s.sol", "basis": "b.bas", "options": "o.set"}}[KIND]
print("file", *read(solver(), name), flush=True)
text = open(name, "rb").read()
os.mkfifo("q")
for turn in range(3):
    # A new writer each turn, gone before the read: the text waits in the FIFO the program opened.
    def feed():
        fd = os.open("q", os.O_WRONLY)
        os.write(fd, text)
        os.close(fd)
    writer = threading.Thread(target=feed)
    writer.start()
    fd = os.open("q", os.O_RDONLY)
    writer.join()
    print("fifo", *read(solver(), "/proc/self/fd/%d" % fd), flush=True)
    os.close(fd)
# The text through a pipe whose writer has gone.
r, w = os.pipe()
os.write(w, text)
os.close(w)
print("pipe", *read(solver(), "/proc/self/fd/%d" % r), flush=True)
os.close(r)
"""


@pytest.mark.parametrize("kind", ["solution", "basis", "options"])
def test_solution_basis_and_options_files_come_through_a_fifo_opened_anew(kind):
    """HiGHS's own readers open their file by name: a FIFO named by /proc/self/fd/N whose writer has
    gone is read from the text it holds, each opening anew, as the same text from a regular file."""
    code, lines, err = run_child(HIGHS_FILES.format(kind=kind, options="presolve = off\n"), HANG_GUARD)
    assert code == 0, err[-3000:]
    from_file = [l for l in lines if l.startswith("file ")]
    from_fifo = [l for l in lines if l.startswith("fifo ")]
    assert len(from_file) == 1 and "kOk" in from_file[0], lines
    assert from_fifo == [from_file[0].replace("file ", "fifo ", 1)] * 3, lines


# Options texts: one reading from a regular file, through a FIFO and through a pipe; blank lines
# (empty, of blanks or tabs), comment lines ('#' first, blanks aside) and a byte-order mark are no
# option lines, as every other reader skips them, so
# writeOptions' own output so edited reads back. A line that is no option, and a byte-order mark
# inside the text, stay refused on both, the options kept.
OPTIONS_TEXTS = {
    "empty": ("", "kOk", "choose", "0"),
    "a lone line end": ("\n", "kOk", "choose", "0"),
    "blanks only": ("   \n\t\n", "kOk", "choose", "0"),
    "one option": ("presolve = off\n", "kOk", "off", "0"),
    "a blank line of spaces": ("presolve = off\n   \nthreads = 2\n", "kOk", "off", "2"),
    "a blank line of a tab": ("presolve = off\n\t\nthreads = 2\n", "kOk", "off", "2"),
    "a blank line of CR LF": ("presolve = off\r\n \r\nthreads = 2\r\n", "kOk", "off", "2"),
    "a byte-order mark": ("\ufeffpresolve = off\n", "kOk", "off", "0"),
    "writeOptions' output with blank lines": ("WRITTEN", "kOk", "off", "2"),
    "an indented comment of blanks": ("presolve = off\n  # note\nthreads = 2\n", "kOk", "off", "2"),
    "an indented comment of a tab": ("\t# note\npresolve = off\n", "kOk", "off", "0"),
    "a comment at the first column": ("# note\npresolve = off\n", "kOk", "off", "0"),
    "indented option lines": ("  presolve = off\n\tthreads = 2\n", "kOk", "off", "2"),
    "a line without its value": ("presolve = off\nthreads\n", "kError", "choose", "0"),
    "an indented line that is no option": ("presolve = off\n  note\n", "kError", "choose", "0"),
    "a byte-order mark inside": ("presolve = off\n\ufeffthreads = 2\n", "kError", "choose", "0"),
}


@pytest.mark.parametrize("name", list(OPTIONS_TEXTS))
def test_an_options_text_reads_alike_from_a_file_and_a_fifo(name):
    text, status, presolve, threads = OPTIONS_TEXTS[name]
    code, lines, err = run_child(HIGHS_FILES.format(kind="options", options=text), HANG_GUARD)
    assert code == 0, err[-3000:]
    from_file = [l for l in lines if l.startswith("file ")]
    assert from_file == ["file VevoStatus.%s %s %s" % (status, presolve, threads)], lines
    assert [l for l in lines if l.startswith("fifo ")] == [from_file[0].replace("file ", "fifo ", 1)] * 3, lines
    assert [l for l in lines if l.startswith("pipe ")] == [from_file[0].replace("file ", "pipe ", 1)], lines
