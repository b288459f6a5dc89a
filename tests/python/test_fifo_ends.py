"""FIFOs and pipes on every reader and writer, with their other end missing, late, stalled or gone, in
another process or in a thread of the same one: tvx ends at SIGTERM (sent once it waits there) when an
input FIFO gets no writer or stalls mid-text and when an output's reader stalls, and (101) when an
output FIFO has no reader; an input whose writer comes a moment later, or a pipe, is read, also under
a signal timer; from Python, stop() ends a run that waits on a pipe, native calls wait without the
interpreter lock (a ticker thread goes on), and the lines say what the other end did."""
import ast
import fcntl
import gc
import os
import select
import signal
import subprocess
import sys
import termios
import threading
import time

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from child_check import HANG_GUARD, descriptors_naming, wait_for_event, wait_until_catching, waits_in_a_fifo_open
from vevo_check import quiet_solver

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
SAMPLES = os.path.join(ROOT, "samples")
QUIET = ["-c=(no)", "-log_file_enable=false"]
CNF = os.path.join(SAMPLES, "queens4.cnf")
WCNF = os.path.join(SAMPLES, "small.wcnf")
LP = os.path.join(SAMPLES, "production.lp")

def pigeons(holes):
    """The clauses of holes + 1 pigeons in `holes` holes: unsatisfiable by construction."""
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(holes + 1)]
    clauses += [[-var(p, h), -var(q, h)] for h in range(holes) for p in range(holes + 1) for q in range(p)]
    return (holes + 1) * holes, clauses


def pigeons_cnf(holes=5):
    count, clauses = pigeons(holes)
    return f"p cnf {count} {len(clauses)}\n" + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses)


def pigeons_wcnf(holes=5):
    count, clauses = pigeons(holes)
    top = 10
    return (f"p wcnf {count} {len(clauses) + 1} {top}\n" + "".join(f"{top} " + " ".join(map(str, c)) + " 0\n"
                                                                  for c in clauses) + "1 -1 0\n")


def pigeons_opb(holes=5):
    count, clauses = pigeons(holes)
    lines = [" ".join(f"+1 {'~' if l < 0 else ''}x{abs(l)}" for l in c) + " >= 1 ;\n" for c in clauses]
    return f"* #variable= {count} #constraint= {len(lines)}\n" + "".join(lines)


# min x subject to x >= 1 and x >= 5: the whole model's optimum is 5, its first row alone gives 1.
LP_TEXT = "Minimize\n obj: x\nSubject To\n c1: x >= 1\n c2: x >= 5\nEnd\n"
MPS_TEXT = ("NAME m\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\nRHS\n"
            " rhs c1 1 c2 5\nENDATA\n")
ZTLP_TEXT = ("p rows=2  columns=1  cells=2  objectives=1  lhs=2 \nt 0 1\nc 0  \t\"x\"\nr 0 [1 G +inf] \t\"c1\"\na 0 0 1\n"
             "r 1 [5 G +inf] \t\"c2\"\na 1 0 1\n")

SAT_UNSAT = 20


# (engine road, input options, FIFO name, text, tvx's answer)
INPUTS = [
    ("vaza", ["-vaza.algorithm_enable=true"], "q.cnf", pigeons_cnf(), 20),
    ("dade", ["-dade.algorithm_enable=true"], "q.cnf", pigeons_cnf(), 20),
    ("rure", ["-rure.algorithm_enable=true"], "q.cnf", pigeons_cnf(), 20),
    ("zavi wcnf", ["-zavi.algorithm_enable=true"], "q.wcnf", pigeons_wcnf(), 20),
    ("zavi opb", ["-zavi.algorithm_enable=true", "-zavi.wbo_formula_type=1"], "q.opb", pigeons_opb(), 20),
    ("vevo lp, system reader", ["-vevo.algorithm_enable=true"], "q.lp", LP_TEXT, 30),
    ("vevo lp, HiGHS's reader", ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "q.lp", LP_TEXT, 30),
    ("vevo mps, system reader", ["-vevo.algorithm_enable=true"], "q.mps", MPS_TEXT, 30),
    ("vevo mps, HiGHS's reader", ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "q.mps", MPS_TEXT,
     30),
    ("vevo ztlp", ["-vevo.algorithm_enable=true"], "q.ztlp", ZTLP_TEXT, 30),
    ("keld", ["-keld.algorithm_enable=true"], "q.lp", LP_TEXT, 0),  # KELD reads and checks the model
]


def tvx(args, **kw):
    return subprocess.run([TVX] + QUIET + args, capture_output=True, text=True, timeout=HANG_GUARD, **kw)


def tvx_signalled(args, fifo, line=None, ready=lambda: True, pause=0.0):
    """tvx with SIGTERM sent once it has written `line` (a part of one), holds the FIFO open and
    `ready()` holds, and `pause` seconds after: the signal comes after those events, whatever the
    machine's speed. Gives the run as subprocess.run does (its output and exit status)."""
    child = subprocess.Popen([TVX] + QUIET + args, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    lines, path = [], os.path.abspath(fifo)

    def read():
        for got in child.stdout:
            lines.append(got)
    reader = threading.Thread(target=read, daemon=True)
    reader.start()
    try:
        wait_for_event(lambda: child.poll() is not None or (
            (line is None or any(line in l for l in list(lines))) and descriptors_naming(path, child.pid) and ready()),
            "tvx holding <%s> open%s" % (fifo, "" if line is None else " after its line <%s>" % line))
        wait_until_catching(child, signal.SIGTERM)
        time.sleep(pause)
        if child.poll() is None:
            child.send_signal(signal.SIGTERM)
        code = child.wait(HANG_GUARD)
    except subprocess.TimeoutExpired:
        child.kill()
        pytest.fail("hung: tvx did not end after the signal: " + "".join(lines)[-3000:])
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    reader.join(HANG_GUARD)
    return subprocess.CompletedProcess(args, code, "".join(lines), "")


def option(name, path):
    return ("-lp=" if name.rsplit(".", 1)[1] in ("lp", "mps", "ztlp") else "-cnf=") + path


@pytest.mark.parametrize("road, engine, name, text, answer", INPUTS, ids=[i[0] for i in INPUTS])
def test_an_input_fifo_without_a_writer_ends_at_the_signal(road, engine, name, text, answer):
    os.mkfifo(name)
    done = tvx_signalled(engine + [option(name, name)], name)
    # SIGTERM, sent once the run holds the FIFO open, stops the wait: the run ends as stopped.
    assert done.returncode == 103, done.stdout[-3000:]
    assert f"no writer on <{name}>" in done.stdout
    assert "Application exit code = 103" in done.stdout


def feed_later(name, sample):
    """A writer of another process that opens the FIFO a moment later (it ends when no one reads)."""
    return subprocess.Popen(["timeout", "30", "sh", "-c", f'sleep 0.5; cat "{sample}" > "{name}"'])


@pytest.mark.parametrize("road, engine, name, text, answer", INPUTS, ids=[i[0] for i in INPUTS])
def test_an_input_fifo_is_read_when_its_writer_comes_later(road, engine, name, text, answer):
    with open("whole", "w") as f:
        f.write(text)
    os.mkfifo(name)
    writer = feed_later(name, "whole")
    done = tvx(engine + [option(name, name)])
    assert writer.wait(HANG_GUARD) == 0
    assert done.returncode == answer, done.stdout[-3000:]


def hold_open(name, text="", reading=False):
    """Another process that opens the FIFO, sends `text` (or, as its reader, reads nothing) and holds
    it open for 30 seconds: a pipe that stalls."""
    script = ('exec < "$1"; sleep 30' if reading else 'exec > "$1"; printf %s "$2"; : > "$1.sent"; sleep 30')
    return subprocess.Popen(["timeout", "30", "sh", "-c", script, "sh", name, text], start_new_session=True)


def end(process):
    """Ends the process and what it started (the shell that holds the FIFO open, its sleep)."""
    try:
        os.killpg(process.pid, signal.SIGKILL)
    except (ProcessLookupError, PermissionError):
        process.kill()
    process.wait(30)


@pytest.mark.parametrize("road, engine, name, text, answer", INPUTS, ids=[i[0] for i in INPUTS])
def test_an_input_fifo_that_stalls_mid_text_ends_at_the_signal(road, engine, name, text, answer):
    os.mkfifo(name)
    writer = hold_open(name, text[:len(text) // 2])
    pending = []

    def read_all_sent():  # the writer sent its half and the run took it all from the pipe
        if not os.path.exists(name + ".sent"):
            return False
        if not pending:
            pending.append(os.open(name, os.O_RDONLY | os.O_NONBLOCK))  # a look at the pipe, no read
        return int.from_bytes(fcntl.ioctl(pending[0], termios.FIONREAD, b"\0" * 4), "little") == 0
    try:
        # The stop comes once the writer moved nothing for longer than the 200 ms after which a
        # transfer counts as stalled rather than under way (at least that long: a slower machine
        # only makes it longer).
        done = tvx_signalled(engine + [option(name, name)], name, ready=read_all_sent, pause=0.3)
    finally:
        end(writer)
        for fd in pending:
            os.close(fd)
    # The read waits for the rest of the text until SIGTERM asks the run to stop: 103.
    assert done.returncode == 103, done.stdout[-3000:]
    assert f"no more text on <{name}> before the stop request" in done.stdout, done.stdout[-3000:]
    assert "Application exit code = 103" in done.stdout


def big_lp(columns=20000):
    """min the sum of x_i with x_i >= 1: an LP whose written model, solution and text are large."""
    return ("Minimize\n obj: " + " + ".join(f"x{i}" for i in range(columns)) + "\nSubject To\n" +
            "".join(f" c{i}: x{i} >= 1\n" for i in range(columns)) + "End\n")


def big_wcnf(variables=150000):
    return f"p wcnf {variables} {variables} 2\n" + "".join(f"1 {v} 0\n" for v in range(1, variables + 1))


# (output, tvx's arguments, the FIFO written, the input's name and text)
BIG_OUTPUTS = [
    ("vevo.write_model_file", ["-lp=big.lp", "-vevo.algorithm_enable=true", "-vevo.write_model_file=q.mps"], "q.mps",
     "big.lp", big_lp),
    ("vevo.write_solution_file", ["-lp=big.lp", "-vevo.algorithm_enable=true", "-vevo.write_solution_file=q.sol"],
     "big_q.sol", "big.lp", big_lp),
    ("zavi_result.w", ["-cnf=big.wcnf", "-zavi.algorithm_enable=true", "-zavi.witness_in_result_file=true"],
     "zavi_result.w", "big.wcnf", big_wcnf),
]


@pytest.mark.parametrize("reader", ["stalls", "closes early"])
@pytest.mark.parametrize("param, args, name, source, text", BIG_OUTPUTS, ids=[o[0] for o in BIG_OUTPUTS])
def test_an_output_fifo_whose_reader_stalls_or_leaves_ends_the_run(param, args, name, source, text, reader):
    with open(source, "w") as f:
        f.write(text())
    os.mkfifo(name)
    if reader == "stalls":
        other = hold_open(name, reading=True)
    else:
        other = subprocess.Popen(["timeout", "30", "sh", "-c", 'head -c 100 < "$1" > /dev/null', "sh", name],
                                 start_new_session=True)
    # The reader holds the FIFO open before the write begins.
    wait_for_event(lambda: waits_in_a_fifo_open(other.pid), "the reader's open")
    # The answer is found, or the model about to be written, before the signal.
    answer_line = {"vevo.write_model_file": "Writing the model to q.mps",
                   "vevo.write_solution_file": "VEVO algorithm result = OPTIMUM_FOUND (30)",
                   "zavi_result.w": "ZAVI algorithm result = 30 (OPTIMUM)"}[param]
    try:
        done = tvx_signalled(args, name, answer_line) if reader == "stalls" else tvx(args)
    finally:
        end(other)
    if reader == "stalls":
        # SIGTERM once the run writes its file ends it: as stopped (103) while it writes its model;
        # while it writes the files of its answer the run keeps its optimum (30), its file goes on
        # to the reader, which takes nothing: a second later the delivery is given up with its line
        # and tvx ends, while the reader still holds the FIFO open, with 103, since a file of the
        # answer was not written whole.
        assert done.returncode == 103, done.stdout[-3000:]
        if param == "vevo.write_model_file":
            assert "Application exit code = 103" in done.stdout, done.stdout[-3000:]
        else:
            assert "Application exit code = 30" in done.stdout, done.stdout[-3000:]
            assert ("Application exit code = 103: a file of the answer was not written whole after the stop "
                    "request") in done.stdout, done.stdout[-3000:]
        assert (f"a delivery under way was given up after the stop signal, its reader having taken nothing for a "
                f"second: <{name}> took ") in done.stdout, done.stdout[-3000:]
    else:  # the text is not written whole: 101
        assert done.returncode == 101, done.stdout[-3000:]


def test_pipes_are_inputs():
    with open(CNF) as text:
        done = subprocess.run([TVX] + QUIET + ["-vaza.algorithm_enable=true", "-cnf=/dev/stdin"], stdin=text,
                              capture_output=True, text=True, timeout=60)
    # A file behind the standard input is read as it was.
    assert done.returncode == 10, done.stdout[-3000:]
    cat = subprocess.Popen(["cat", CNF], stdout=subprocess.PIPE)
    done = subprocess.run([TVX] + QUIET + ["-vaza.algorithm_enable=true", "-cnf=/dev/stdin"], stdin=cat.stdout,
                          capture_output=True, text=True, timeout=60)
    cat.wait()
    assert done.returncode == 10, done.stdout[-3000:]
    done = subprocess.run(["bash", "-c", f'"{TVX}" -c="(no)" -log_file_enable=false -dade.algorithm_enable=true '
                                         f'-cnf=<(cat "{CNF}")'], capture_output=True, text=True, timeout=60)
    assert done.returncode == 10, done.stdout[-3000:]


OUTPUTS = [
    ("vevo.write_model_file", ["-lp=" + LP, "-vevo.algorithm_enable=true", "-vevo.write_model_file=q.lp"], "q.lp"),
    ("vevo.write_solution_file", ["-lp=" + LP, "-vevo.algorithm_enable=true", "-vevo.write_solution_file=q.sol"],
     "production_q.sol"),
    ("zavi_result.w", ["-cnf=" + WCNF, "-zavi.algorithm_enable=true", "-zavi.witness_in_result_file=true"],
     "zavi_result.w"),
]


@pytest.mark.parametrize("param, args, name", OUTPUTS, ids=[o[0] for o in OUTPUTS])
def test_an_output_fifo_without_a_reader_is_refused_at_once(param, args, name):
    os.mkfifo(name)
    done = tvx(args)
    assert done.returncode == 101, done.stdout[-3000:]
    assert f"no reader on <{name}>" in done.stdout


@pytest.mark.threads
def test_stop_ends_a_run_that_waits_for_a_writer(capfd):
    os.mkfifo("q.cnf")
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "vaza.algorithm_enable": "true"})
    m.set_cnf_file("q.cnf")
    result = []
    runner = threading.Thread(target=lambda: result.append(m.run()))
    runner.start()
    wait_until_opened("q.cnf")
    time.sleep(0.2)
    m.stop()
    runner.join(HANG_GUARD)
    assert not runner.is_alive(), "hung: the stopped run did not return"
    assert "no writer on <q.cnf>" in capfd.readouterr().out
    del m
    gc.collect()


def test_a_linear_solver_reads_a_fifo_whose_writer_comes_later():
    os.mkfifo("q.lp")
    writer = feed_later("q.lp", LP)
    h = quiet_solver()
    assert h.readModel("q.lp") == vevo.VevoStatus.kOk
    assert writer.wait(60) == 0
    assert h.run() == vevo.VevoStatus.kOk
    assert abs(h.getInfo().objective_function_value - 13.0) < 1e-9


# ---- Every reader under a signal timer, its writer in bursts -------------------------------------
# Python's handlers are installed without SA_RESTART: every read the signal meets is interrupted,
# and the text must still be read to its end. Each model's prefix gives another answer than the
# whole (a satisfiable prefix of an unsatisfiable formula, an optimum 1 where the whole gives 5).




def run_manager(params, name, made=None):
    m = tx.manager()
    assert m.init(dict({"log_file_enable": "false", "log_console_enable": "false"}, **params))
    (m.set_lp_file if name.rsplit(".", 1)[1] in ("lp", "mps", "ztlp") else m.set_cnf_file)(name)
    if made is not None:
        made(m)
    status = m.run()
    vevo_answer = m.get_lp_solution(tx.algorithm_type.vevo)
    answer = status if vevo_answer is None else round(vevo_answer.get_objective_value(), 9)
    del m
    gc.collect()
    return answer


def manager_road(**params):
    return lambda name, made=None: run_manager({k.replace("_", ".", 1): v for k, v in params.items()}, name, made)


def linear_solver_road(name):
    h = quiet_solver()
    if h.readModel(name) != vevo.VevoStatus.kOk or h.run() != vevo.VevoStatus.kOk:
        return None
    return round(h.getInfo().objective_function_value, 9)


def keld_road(name):
    """KELD reads and checks the model: the answer is the storage it read, as its console line."""
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "keld.algorithm_enable": "true"})
    m.set_lp_file(name)
    sys.stdout.flush()
    saved = os.dup(1)
    with open("console.txt", "w+") as console:
        os.dup2(console.fileno(), 1)
        try:
            status = m.run()
        finally:
            os.dup2(saved, 1)
            os.close(saved)
        console.seek(0)
        lines = [line for line in console.read().splitlines() if "LP storage : <" in line]
    del m
    gc.collect()
    return status, [line.split("LP storage : ", 1)[1] for line in lines]


def opb_parser_road(name):
    parser = tx.pbct.PBParser()
    constraints = parser.parse_file(name)
    return parser.is_ok(), len(constraints)


# (road, the reader, FIFO name, text, the whole text's answer)
READERS = [
    ("vaza", manager_road(vaza_algorithm_enable="true"), "q.cnf", pigeons_cnf(), SAT_UNSAT),
    ("dade", manager_road(dade_algorithm_enable="true"), "q.cnf", pigeons_cnf(), SAT_UNSAT),
    ("rure", manager_road(rure_algorithm_enable="true"), "q.cnf", pigeons_cnf(), SAT_UNSAT),
    ("zavi wcnf", manager_road(zavi_algorithm_enable="true"), "q.wcnf", pigeons_wcnf(), SAT_UNSAT),
    ("zavi opb", manager_road(zavi_algorithm_enable="true", zavi_wbo_formula_type="1"), "q.opb", pigeons_opb(),
     SAT_UNSAT),
    ("vevo lp, system reader", manager_road(vevo_algorithm_enable="true"), "q.lp", LP_TEXT, 5.0),
    ("vevo lp, HiGHS's reader", manager_road(vevo_algorithm_enable="true", vevo_use_zt_reader="false"), "q.lp",
     LP_TEXT, 5.0),
    ("vevo mps, system reader", manager_road(vevo_algorithm_enable="true"), "q.mps", MPS_TEXT, 5.0),
    ("vevo mps, HiGHS's reader", manager_road(vevo_algorithm_enable="true", vevo_use_zt_reader="false"), "q.mps",
     MPS_TEXT, 5.0),
    ("vevo ztlp", manager_road(vevo_algorithm_enable="true"), "q.ztlp", ZTLP_TEXT, 5.0),
    ("keld", keld_road, "q.lp", LP_TEXT, None),
    ("LinearSolver.readModel lp", linear_solver_road, "q.lp", LP_TEXT, 5.0),
    ("LinearSolver.readModel mps", linear_solver_road, "q.mps", MPS_TEXT, 5.0),
    ("PBParser.parse_file", opb_parser_road, "q.opb", pigeons_opb(), (True, 81)),
]


def write_in_bursts(name, text, pieces=2, gap=0.5):
    """A writer of another process that sends `text` in `pieces` bursts, `gap` seconds apart."""
    cut = [len(text) * k // pieces for k in range(pieces + 1)]
    parts = [text[a:b] for a, b in zip(cut, cut[1:])]
    script = 'out="$1"; shift; exec > "$out"; for p in "$@"; do printf %s "$p"; sleep ' + str(gap) + '; done'
    return subprocess.Popen(["timeout", "30", "sh", "-c", script, "sh", name] + parts)


@pytest.fixture
def signal_timer():
    """SIGALRM every 5 ms, its Python handler installed as Python installs every handler."""
    ticks = []
    old = signal.signal(signal.SIGALRM, lambda *_: ticks.append(1))
    signal.setitimer(signal.ITIMER_REAL, 0.005, 0.005)
    yield ticks
    signal.setitimer(signal.ITIMER_REAL, 0)
    signal.signal(signal.SIGALRM, old)


@pytest.mark.parametrize("road, read, name, text, answer", READERS, ids=[r[0] for r in READERS])
def test_every_reader_reads_a_pipe_to_its_end_under_signals(road, read, name, text, answer, signal_timer):
    expected = answer
    if expected is None:  # KELD: the answer of the same text read from a regular file
        with open("whole.lp", "w") as f:
            f.write(text)
        expected = read("whole.lp")
        assert "[rows=2; cols=1]; cells=2" in expected[1][0]
        expected = (expected[0], [line.replace("<whole>", "<q>") for line in expected[1]])
    os.mkfifo(name)
    writer = write_in_bursts(name, text)
    got = read(name)
    assert got == expected
    assert writer.wait(60) == 0


# ---- The other end in the same process, beside a ticker thread ---------------------------------
# A native call that waits on a pipe leaves the interpreter lock: the writer or reader thread of the
# same process runs, and so does a ticker thread. Each case runs in a child interpreter under a
# deadline, so a call that keeps the lock (a deadlock) fails the case instead of the suite.


class Ticker:
    """A Python thread that ticks every 10 ms, which it can only do holding the interpreter lock.
    The other end of a FIFO waits for `ran()` (the ticker's next tick) once the native call waits on
    it, so that the call cannot end before the ticker ran during its wait; stop() gives the count of
    ticks after the first such request."""

    def __init__(self):
        self.count, self.asked = 0, None
        self.lock = threading.Lock()
        self.done = threading.Event()
        self.thread = threading.Thread(target=self._tick, daemon=True)
        self.thread.start()

    def _tick(self):
        while not self.done.wait(0.01):
            with self.lock:
                if self.asked is not None:
                    self.count += 1
                    self.asked.set()

    def ran(self):
        """Waits for the ticker's next tick (the hang guard says "hung" if it never comes)."""
        with self.lock:
            if self.asked is None:
                self.asked = threading.Event()
            asked = self.asked
        if not asked.wait(HANG_GUARD):
            raise RuntimeError("hung: the ticker thread did not run while the native call waited")

    def stop(self):
        self.done.set()
        self.thread.join(HANG_GUARD)
        return self.count


def wait_until_opened(name, deadline=HANG_GUARD):
    """Waits until a descriptor of this process names the FIFO: the run under test has opened it to
    read (a writer's open of a FIFO returns only once a reader is there). A stop sent before the run
    began would end no run: the run would then be refused, as any after a stop."""
    path = os.path.abspath(name)
    begin = time.monotonic()
    while time.monotonic() - begin < deadline:
        if descriptors_naming(path):
            return
        time.sleep(0.01)
    pytest.fail(f"hung: no run opened <{name}> within {deadline} s")


def write_from_thread(name, text, late=0.3, pieces=2, gap=0.3, hold=0.0, ticker=None):
    """A writer thread of this process: comes `late`, sends `text` in bursts, holds the FIFO open
    `hold` seconds more, closes it. With a ticker, it sends once the ticker ran after the reader
    opened the FIFO (the open of a writer returns only then)."""
    def write():
        time.sleep(late)
        try:
            with open(name, "w") as fifo:
                if ticker is not None:
                    ticker.ran()
                cut = [len(text) * k // pieces for k in range(pieces + 1)]
                for a, b in zip(cut, cut[1:]):
                    fifo.write(text[a:b])
                    fifo.flush()
                    time.sleep(gap)
                thread.released.wait(hold)
        except BrokenPipeError:
            pass  # the run stopped and closed its end before the text was through, as a reader may
    thread = threading.Thread(target=write, daemon=True)
    thread.released = threading.Event()  # ends the hold early
    thread.start()
    return thread


def read_from_thread(name, result, ticker=None):
    """A slow reader thread of this process: 4 KiB every 2 ms, to the end of the FIFO, which holds
    only 4 KiB: a writer waits for it. It holds the FIFO open from the start. With a ticker, it
    reads its first text once the ticker ran after that text came (the writer waits for the read)."""
    fd = os.open(name, os.O_RDONLY | os.O_NONBLOCK)
    fcntl.fcntl(fd, fcntl.F_SETPIPE_SZ, 4096)

    def read():
        if ticker is not None:
            select.select([fd], [], [], HANG_GUARD)  # a writer came and sent its first text
            ticker.ran()
        poll = select.poll()
        poll.register(fd, select.POLLIN)
        try:
            while True:
                if not poll.poll(1000):
                    continue  # no writer yet, or one that sends nothing for now
                try:
                    chunk = os.read(fd, 4096)
                except BlockingIOError:
                    continue
                if not chunk:
                    return
                result.append(chunk)
                time.sleep(0.002)
        finally:
            os.close(fd)
    thread = threading.Thread(target=read, daemon=True)
    thread.start()
    return thread


def whole_answer(index):
    road, read, name, text, answer = READERS[index]
    if answer is not None:
        return answer
    with open("whole.lp", "w") as f:
        f.write(text)
    status, lines = read("whole.lp")
    return status, [line.replace("<whole>", "<q>") for line in lines]


def read_beside_threads(index):
    """Reader `index` of READERS on a FIFO whose writer is a thread of this process."""
    road, read, name, text, answer = READERS[index]
    expected = whole_answer(index)
    os.mkfifo(name)
    ticker = Ticker()
    writer = write_from_thread(name, text, ticker=ticker)
    got = read(name)
    ticks = ticker.stop()
    writer.join(HANG_GUARD)
    return got == expected, repr(got), ticks


def big_solver():
    h = quiet_solver()
    with open("big.lp", "w") as f:
        f.write(big_lp(5000))
    assert h.readModel("big.lp") == vevo.VevoStatus.kOk
    return h


def solved_big_solver():
    h = big_solver()
    assert h.run() == vevo.VevoStatus.kOk
    return h


def big_storage_writer(path):
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "log_console_enable": "false"})
    storage = tx.cnf_storage()
    for v in range(1, 20001):
        storage.add_clause(tx.int_vector([v, -(v % 20000 + 1)]))
    return storage.save_to_file(path.rsplit(".", 1)[0], tx.input_sat_format.cnf, tx.var_mapping())


def config_writer(path):
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "log_console_enable": "false"})
    return m.save_config_file(path, True)


# (writer, FIFO name, write(path) -> success); every text is larger than the pipe holds
WRITERS = [
    ("LinearSolver.writeModel mps", "q.mps", lambda p: big_solver().writeModel(p) == vevo.VevoStatus.kOk),
    ("LinearSolver.writeModel lp", "q.lp", lambda p: big_solver().writeModel(p) == vevo.VevoStatus.kOk),
    ("LinearSolver.writeSolution", "q.sol",
     lambda p: solved_big_solver().writeSolution(p, 0) == vevo.VevoStatus.kOk),
    ("cnf_storage.save_to_file", "q.cnf", big_storage_writer),
    ("manager.save_config_file", "q.cfg", config_writer),
]


def write_beside_threads(index):
    """Writer `index` of WRITERS to a FIFO whose slow reader is a thread of this process."""
    road, name, write = WRITERS[index]
    whole = "whole." + name.rsplit(".", 1)[1]
    assert write(whole)
    with open(whole, "rb") as f:
        expected = f.read()
    gc.collect()
    os.mkfifo(name)
    chunks = []
    ticker = Ticker()
    reader = read_from_thread(name, chunks, ticker=ticker)
    written = write(name)
    ticks = ticker.stop()
    reader.join(HANG_GUARD)
    got = b"".join(chunks)
    return written and got == expected and len(expected) > 1 << 15, (written, len(got), len(expected)), ticks


def in_child(call, deadline=HANG_GUARD):
    """Evaluates `call` (an expression over this module, `t`) in a child interpreter in the working
    folder, under a deadline; gives what it returned."""
    code = (f"import os, sys\nsys.path.insert(0, {os.path.dirname(os.path.abspath(__file__))!r})\n"
            f"import test_fifo_ends as t\nprint(repr({call}))\nsys.stdout.flush()\nos._exit(0)\n")
    child = subprocess.Popen([sys.executable, "-c", code], stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                             text=True, env=dict(os.environ, PYTHONPATH=":".join(sys.path)))
    try:
        out, err = child.communicate(timeout=deadline)
    except subprocess.TimeoutExpired:
        child.kill()
        out, err = child.communicate()
        pytest.fail(f"the child hung past {deadline} s: {out[-1500:]} {err[-1500:]}")
    assert child.returncode == 0, err[-3000:]
    return ast.literal_eval(out.strip().splitlines()[-1])


@pytest.mark.parametrize("index", range(len(READERS)), ids=[r[0] for r in READERS])
def test_every_reader_takes_a_fifo_from_a_thread_of_its_process(index):
    ok, got, ticks = in_child(f"t.read_beside_threads({index})")
    assert ok, got
    assert ticks > 0, ticks  # the ticker thread ran while the native call waited


@pytest.mark.parametrize("index", range(len(WRITERS)), ids=[w[0] for w in WRITERS])
def test_every_writer_feeds_a_fifo_read_by_a_thread_of_its_process(index):
    ok, got, ticks = in_child(f"t.write_beside_threads({index})")
    assert ok, got
    assert ticks > 0, ticks



MANAGER_READERS = [r for r in READERS if r[0].split()[0] in ("vaza", "dade", "rure", "zavi", "vevo")]


@pytest.mark.threads
@pytest.mark.parametrize("road, read, name, text, answer", MANAGER_READERS, ids=[r[0] for r in MANAGER_READERS])
def test_stop_ends_a_run_whose_fifo_stalls_mid_text(road, read, name, text, answer):
    """A writer thread of this process sends half the text and holds the FIFO: stop() ends the run."""
    os.mkfifo(name)
    writer = write_from_thread(name, text[:len(text) // 2], late=0, pieces=1, gap=0, hold=8)
    ticker = Ticker()
    managers, result = [], []
    runner = threading.Thread(target=lambda: result.append(read(name, managers.append)))
    runner.start()
    wait_until_opened(name)
    ticker.ran()  # the ticker runs while the run waits for the rest of the text
    managers[0].stop()
    runner.join(HANG_GUARD)
    assert not runner.is_alive(), "hung: the stopped run did not return"
    ticker.stop()
    writer.released.set()
    writer.join(HANG_GUARD)
    assert result == [103]


# A writer of another process that holds the FIFO open: with nothing sent, and after a part of the text.
SILENT_WRITERS = [("sends nothing", "", "no text on <q.lp> within 10000 ms: its writer holds it open"),
                  ("stalls mid-text", LP_TEXT[:20], "no more text on <q.lp> within 10000 ms, after 20 bytes")]


@pytest.mark.parametrize("case, sent, line", SILENT_WRITERS, ids=[w[0] for w in SILENT_WRITERS])
def test_a_linear_solver_says_what_its_fifo_did(case, sent, line, capfd):
    """Outside any run the wait is bounded: the line says that the writer is there but sends nothing."""
    m = tx.manager()  # the manager's console shows the line
    assert m.init({"log_file_enable": "false"})
    os.mkfifo("q.lp")
    writer = hold_open("q.lp", sent)
    ticker = Ticker()
    path, during = os.path.abspath("q.lp"), []

    def watch():  # the ticker runs while readModel waits on the FIFO (it waits ten seconds)
        while not descriptors_naming(path):
            time.sleep(0.005)
        ticker.ran()
        during.append(bool(descriptors_naming(path)))
    watcher = threading.Thread(target=watch, daemon=True)
    watcher.start()
    try:
        status = quiet_solver().readModel("q.lp")
    finally:
        end(writer)
    watcher.join(HANG_GUARD)
    ticker.stop()
    assert during == [True], during
    assert status == vevo.VevoStatus.kError
    out = capfd.readouterr().out
    assert line in out, out
    assert "no writer on" not in out
    del m
    gc.collect()


# Texts HiGHS's reader refuses; the system's reader explains the refusal from the text read once.
REFUSED = [("lp", "q.lp", "Minimize\n obj: x y\nSubject To\n c1: x >= 1\nEnd\n"),
           ("mps", "q.mps", "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 1\nBOUNDS\n"
                            " XX bnd x 1\nENDATA\n")]


@pytest.mark.parametrize("kind, name, text", REFUSED, ids=[r[0] for r in REFUSED])
def test_highs_refusal_of_a_fifo_is_explained_from_the_text_read(kind, name, text):
    os.mkfifo(name)
    writer = write_in_bursts(name, text, pieces=1, gap=0)
    done = tvx(["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false", "-lp=" + name])
    assert writer.wait(HANG_GUARD) == 0
    assert done.returncode == 101, done.stdout[-3000:]
    assert f"HiGHS's reader refuses <{name}>" in done.stdout, done.stdout[-3000:]
