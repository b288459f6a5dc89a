"""tvx and a signal: the first SIGINT, SIGTERM or SIGHUP stops the run, whose answer, lines and
"Application exit code" come (how soon: bench/stop/stop_latency.py --tvx), whatever the reader does;
the file goes on to its reader beside the run. After SIGINT tvx ends once it is whole, however long
the reader pauses, and a second signal a second or more later gives the delivery up with its line;
after SIGTERM or SIGHUP (`timeout`, a scheduler, a closed terminal) a reader that takes nothing for
about a second loses it, with its line, so tvx ends within a few seconds. tvx ends with its closing
lines, and its log file holds the result and exit-code lines before it waits for any reader. A
terminal nobody reads holds tvx no longer than a pipe does. A run that ends by itself writes as any
program does. A console that shares its pipe with the solution file
(`-vevo.write_solution_file=/dev/stdout | less`) never holds tvx up. A run signalled as it begins
writes its own zavi_result.w, never the one of the run before; one signalled while its input still
arrives through a pipe ends as stopped on every engine, without an error line. The readers are
those of tests/python/fifo_readers.py; each case runs tvx in a folder of its own."""
import array
import fcntl
import glob
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import termios
import time
import tty

import pytest

from child_check import (HANG_GUARD, TIME_SCALE, catches, child_env, children_of, descriptors_naming, wait_for_event,
                         wait_until_catching)
from fifo_readers import fifo_reader, pager_available

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import stop_instances  # noqa: E402

TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")
DELAY = 1.5 * TIME_SCALE
ITEMS, PADDING = 2000, 8000
GIVEN_UP = "a delivery under way was given up at a second stop request: <%s> took "
STALLED = "a delivery under way was given up after the stop signal, its reader having taken nothing for a second: <%s> took "


def solution_values(text):
    lines = text.splitlines()
    at = next(k for k, l in enumerate(lines) if l.startswith("# Columns "))
    return [float(l.split()[1]) for l in lines[at + 1:at + 1 + int(lines[at].split()[2])]]


@pytest.fixture(autouse=True)
def hang_up_at_its_default():
    """tvx keeps SIGHUP ignored where it starts so (a test run under nohup): each case starts it with
    SIGHUP at its default."""
    previous = signal.signal(signal.SIGHUP, signal.SIG_DFL)
    yield
    signal.signal(signal.SIGHUP, previous)


def run_tvx(tmp_path, kind, signals, extra=(), speed_up_after=None):
    """tvx on the knapsack writing its solution file into a FIFO read by `kind`; `signals` is
    [(seconds after the search holds its first point, or a condition on the child, signal)]; the
    reader is sped up
    `speed_up_after` seconds after the last signal, or once tvx ended ("once tvx ended"). Returns
    (exit status, console, the moments of the signals, whether tvx still ran when the reader was
    sped up, the moment of tvx's end)."""
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    reader = fifo_reader("q.sol", kind)
    with open("console.txt", "wb") as console:
        child = subprocess.Popen([TVX, "-c=(no)", "-log_file_enable=false", "-vevo.algorithm_enable=true",
                                  "-lp=knapsack.lp", "-vevo.write_solution_file=q.sol"] + list(extra),
                                 stdout=console, stderr=subprocess.STDOUT)
    wait_until_catching(child, signal.SIGINT)
    # The signals act on a search that holds a point (a loaded machine may take seconds to get there).
    wait_for_a_point(child, "console.txt")
    start = time.monotonic()
    sent = []
    for at, number in signals:
        if callable(at):  # an event of tvx's, not a moment
            wait_for_event(lambda: at(child), "the state the signal acts on")
        else:
            time.sleep(max(0.0, start + at - time.monotonic()))
        if kind == "SIGSTOP then SIGCONT" and not sent:
            reader.hold()
        child.send_signal(number)
        sent.append(time.monotonic())
    ran_on = None
    if speed_up_after is not None and speed_up_after != "once tvx ended":
        time.sleep(speed_up_after)
        ran_on = child.poll() is None
        reader.speed_up()
        reader.finish(HANG_GUARD)
    try:
        child.wait(timeout=HANG_GUARD)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        reader.kill()
        pytest.fail("hung: tvx still running at the hang guard: " + open("console.txt").read()[-3000:])
    ended = time.monotonic()
    reader.speed_up()
    reader.finish(10)
    reader.kill()
    return child.returncode, open("console.txt").read(), sent, ran_on, ended, start, reader.got().decode()


SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
READERS = ["20 KB/s", "SIGSTOP then SIGCONT", "pager on a pty"]
CASES = [(n, r) for n in SIGNALS for r in READERS]


@pytest.mark.threads
@pytest.mark.parametrize("number, kind", CASES, ids=["%s, %s" % (n.name, k) for n, k in CASES])
def test_a_signal_ends_the_run_at_once_and_tvx_once_the_file_is_whole(tmp_path, number, kind):
    """The reader pauses some seconds after the signal (held by SIGSTOP, a pager waiting for its key), then
    takes the rest. After SIGINT tvx waits for it however long it pauses; after SIGTERM or SIGHUP
    the pause of more than a second gives the delivery up, and tvx ends before the reader goes on
    (the reader goes on only once tvx ended). A reader that keeps taking text (20 KB/s) gets the
    file whole after every signal."""
    if kind == "pager on a pty" and not pager_available():
        pytest.skip("no pager (less) installed")
    gives_up = number != signal.SIGINT and kind != "20 KB/s"
    code, out, sent, ran_on, ended, start, got = run_tvx(tmp_path, kind, [(DELAY, number)],
                                                         speed_up_after="once tvx ended" if gives_up else 3.5)
    assert code == 103, out[-3000:]
    assert "Application exit code = 103" in out, out[-3000:]
    if gives_up:
        assert STALLED % "q.sol" in out and "finished. Pid" in out, out[-3000:]
        return
    # tvx waited for its reader: it still ran when the reader went on, and the file is whole.
    assert ran_on, out[-3000:]
    assert "was not written" not in out and "given up" not in out, out[-3000:]
    assert got.startswith("Model status\nInterrupted by user\n") and len(solution_values(got)) == ITEMS + PADDING


@pytest.mark.threads
def test_a_second_sigint_gives_up_a_delivery_to_a_reader_that_never_reads(tmp_path):
    code, out, sent, _, ended, start, _ = run_tvx(tmp_path, "never reads", [(DELAY, signal.SIGINT),
                                                                           (DELAY + 1.5, signal.SIGINT)])
    assert code == 103, out[-3000:]
    assert GIVEN_UP % "q.sol" in out, out[-3000:]
    assert "Application exit code = 103" in out and "finished. Pid" in out, out[-3000:]


@pytest.mark.threads
@pytest.mark.parametrize("number", SIGNALS[1:], ids=[s.name for s in SIGNALS[1:]])
def test_after_sigterm_or_sighup_a_reader_that_takes_nothing_loses_the_file_within_a_second(tmp_path, number):
    """No second signal: the delivery whose reader takes nothing goes about a second after the
    first, with its line, and tvx ends with its closing lines."""
    code, out, sent, _, ended, start, _ = run_tvx(tmp_path, "never reads", [(DELAY, number)])
    assert code == 103, out[-3000:]
    assert STALLED % "q.sol" in out, out[-3000:]
    assert "Application exit code = 103" in out and "finished. Pid" in out, out[-3000:]


def test_a_run_at_its_time_limit_waits_for_its_reader_until_a_signal(tmp_path):
    """At its time limit the run writes its solution file to a FIFO whose reader never reads as any
    program does: it waits for the reader, and its exit code line waits too. SIGTERM during that
    wait is a request like any other: the run ends as stopped ("stopped on request (result =
    102)", 103), and the reader that takes nothing loses the file about a second
    later, with its line."""
    # SIGTERM once tvx writes its solution file, which it does at its time limit.
    writing = lambda child: descriptors_naming(os.path.abspath("q.sol"), child.pid)  # noqa: E731
    code, out, sent, _, ended, start, _ = run_tvx(tmp_path, "never reads", [(writing, signal.SIGTERM)],
                                                  ["-vevo.time_limit=%g" % DELAY])
    # The exit code line waited for the signal: the run at its limit (102) was stopped by it (103).
    assert "SIGTERM (15) received" in out, out[-3000:]
    assert "VEVO algorithm was stopped on request (result = 102): result = 103 (ABORT)" in out, out[-3000:]
    assert code == 103, out[-3000:]
    assert STALLED % "q.sol" in out, out[-3000:]


@pytest.mark.threads
@pytest.mark.parametrize("console", ["true", "false"])
def test_lines_never_wait_on_a_pipe_the_solution_file_filled(tmp_path, console):
    """tvx -vevo.write_solution_file=/dev/stdout | less, on a pseudo-terminal, and Ctrl-C twice: the
    pager reads a screenful and waits for its user; the solution file and the console lines after
    it go into its pipe. The second signal gives the delivery up, and tvx ends within about a
    second with 103, its closing lines left where they could be written."""
    if not pager_available():
        pytest.skip("no pager (less) installed")
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    master, slave = pty.openpty()
    read_end, write_end = os.pipe()
    env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm", "LINES": "24", "COLUMNS": "80",
           "HOME": str(tmp_path)}
    pager = subprocess.Popen(["less", "-O", "got"], stdin=read_end, stdout=slave, stderr=slave, env=env,
                             start_new_session=True)
    os.close(read_end)
    os.close(slave)
    child = subprocess.Popen([TVX, "-c=(no)", "-log_file_enable=false", "-log_console_enable=" + console,
                              "-vevo.algorithm_enable=true", "-lp=knapsack.lp", "-vevo.write_solution_file=/dev/stdout"],
                             stdout=write_end, stderr=subprocess.DEVNULL)
    os.close(write_end)
    start = time.monotonic()
    wait_until_catching(child, signal.SIGINT)
    sent = []
    for at in (DELAY, DELAY + 1.5):
        time.sleep(max(0.0, start + at - time.monotonic()))
        child.send_signal(signal.SIGINT)
        sent.append(time.monotonic())
    try:
        code = child.wait(HANG_GUARD)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        code = "hung"
    pager.kill()
    pager.wait()
    os.close(master)
    assert code == 103, code


def test_a_run_signalled_as_it_begins_leaves_no_earlier_result_file_as_its_own(tmp_path):
    """A run solved to its optimum writes zavi_result.w ("s OPTIMUM_FOUND" and its model); tvx on
    another model, signalled milliseconds in, writes its own: "s TIMEOUT", or the model it found
    for its own formula, never the earlier run's file."""
    os.chdir(tmp_path)
    small_hard, _ = stop_instances.set_cover("small.wcnf", elements=12, sets=8, density=0.3)
    stop_instances.set_cover("big.wcnf", elements=300, sets=5000, density=0.01)
    common = [TVX, "-c=(no)", "-log_file_enable=false", "-log_console_enable=false", "-zavi.algorithm_enable=true",
              "-zavi.witness_in_result_file=true"]
    outcomes = []
    for delay in (0.0, 0.001, 0.002, 0.005, 0.01, 0.02, 0.05):
        assert subprocess.run(common + ["-cnf=small.wcnf"]).returncode == 30
        earlier = open("zavi_result.w").read()
        assert earlier.startswith("s OPTIMUM_FOUND\nv ")
        child = subprocess.Popen(common + ["-cnf=big.wcnf"])
        # Counted from the moment tvx takes SIGINT (before, the signal ends it as any program).
        wait_until_catching(child, signal.SIGINT)
        time.sleep(delay)
        child.send_signal(signal.SIGINT)
        code = child.wait(HANG_GUARD)
        assert code == 103
        text = open("zavi_result.w").read() if os.path.exists("zavi_result.w") else None
        assert text != earlier, "the run signalled %g s in left the earlier run's result file" % delay
        assert text == "s TIMEOUT\n" or (text.startswith("s SATISFIABLE\nv ") and len(text.split("\n")[1]) == 5002), text
        outcomes.append(text.split("\n")[0])
    assert "s TIMEOUT" in outcomes, outcomes


def log_text(folder):
    return "".join(open(p).read() for p in glob.glob(os.path.join(folder, "logs", "*.log")))


def test_timeout_ends_tvx_within_a_few_seconds_whatever_its_reader(tmp_path):
    """`timeout N tvx …` writing a model file of a megabyte into a FIFO whose reader takes nothing:
    the run waits for the reader as any program does until timeout's SIGTERM comes; the delivery
    goes about a second later, with its line, and tvx ends with 103, which timeout passes on."""
    if shutil.which("timeout") is None:
        pytest.skip("no timeout program installed")
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    reader = fifo_reader("q.mps", "never reads")
    # timeout passes its own SIGTERM on to tvx: sent once tvx writes into the FIFO and takes SIGTERM,
    # the signal comes while the run waits for the reader, whatever the machine's speed.
    try:
        runner = subprocess.Popen(["timeout", str(HANG_GUARD), TVX, "-c=(no)", "-log_file_folder=logs",
                                   "-log_console_enable=false", "-vevo.algorithm_enable=true", "-lp=knapsack.lp",
                                   "-vevo.write_model_file=q.mps"])
        fifo = os.path.abspath("q.mps")

        def writing():
            for pid in children_of(runner.pid):
                if catches(pid, signal.SIGTERM) and descriptors_naming(fifo, pid):
                    return True
            return runner.poll() is not None
        wait_for_event(writing, "tvx writing into the FIFO")
        runner.send_signal(signal.SIGTERM)
        code = runner.wait(HANG_GUARD)
    finally:
        if runner.poll() is None:
            runner.kill()
            runner.wait()
        reader.kill()
    log = log_text(str(tmp_path))
    assert code == 103, log[-3000:]
    assert STALLED % "q.mps" in log, log[-3000:]
    assert "Application exit code = 103" in log and "finished. Pid" in log, log[-3000:]


# A row of the MIP search's table whose best solution is a number: the search holds a point.
A_POINT_ROW = re.compile(r"\|\[vevo\] +[A-Za-z]? +\d+ +\d+ +\d+ +[0-9.]+% +\S+ +-?[0-9]")


def wait_for_a_point(child, console):
    """Waits until tvx's search, whose console goes to the file `console`, holds a point."""
    wait_for_event(lambda: child.poll() is not None or A_POINT_ROW.search(open(console).read()),
                   "tvx's search to find a point")
    assert child.poll() is None, "tvx ended before its search held a point"


def wait_for_a_full_pipe(read_end):
    """Waits until the pipe whose read end is `read_end` holds half of what it takes or more: a
    writer of many times that waits for its reader by then (pieces written apart may leave parts of
    the pipe's pages unused, so the count need not reach the pipe's size)."""
    size = fcntl.fcntl(read_end, 1032)  # F_GETPIPE_SZ
    queued = array.array("i", [0])

    def full():
        fcntl.ioctl(read_end, termios.FIONREAD, queued, True)
        return queued[0] >= size // 2
    wait_for_event(full, "the pipe to fill")


@pytest.mark.parametrize("number", [signal.SIGINT, signal.SIGTERM], ids=["SIGINT", "SIGTERM"])
def test_the_log_holds_the_result_before_tvx_waits_for_a_reader(tmp_path, number):
    """A signalled run whose solution file goes to a reader that takes nothing: its result and
    exit-code lines are in the log file while tvx still waits (a scheduler's SIGKILL then leaves a
    log that says how the run ended). After SIGINT it waits until a second SIGINT; after SIGTERM
    until the reader has taken nothing for about a second. Either way it ends with its closing
    lines in the log."""
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    reader = fifo_reader("q.sol", "never reads")
    with open("console.txt", "wb") as console:
        child = subprocess.Popen([TVX, "-c=(no)", "-log_file_folder=logs", "-vevo.algorithm_enable=true",
                                  "-lp=knapsack.lp", "-vevo.write_solution_file=q.sol"], stdout=console)
    try:
        # During the search, once it has a point: its file is written after the signal.
        wait_until_catching(child, number)
        wait_for_a_point(child, "console.txt")
        child.send_signal(number)
        first = time.monotonic()
        bound = time.monotonic() + HANG_GUARD
        while "Application exit code = 103" not in log_text(str(tmp_path)) and time.monotonic() < bound:
            time.sleep(0.02)
        waiting = child.poll() is None
        log = log_text(str(tmp_path))
        if number == signal.SIGINT:
            assert waiting, "tvx did not wait for the reader after SIGINT"
            # A second signal counts as one only a second or more after the first.
            time.sleep(max(0.0, first + 1.1 - time.monotonic()))
            child.send_signal(number)
        code = child.wait(HANG_GUARD)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        reader.kill()
    assert "Application exit code = 103" in log and "VEVO algorithm" in log, log[-3000:]
    assert code == 103
    final = log_text(str(tmp_path))
    assert "finished. Pid" in final and "a delivery under way was given up " in final, final[-3000:]


@pytest.mark.parametrize("number", [signal.SIGINT, signal.SIGTERM], ids=["SIGINT", "SIGTERM"])
def test_a_terminal_nobody_reads_holds_tvx_no_longer_than_a_pipe(tmp_path, number):
    """The solution file goes to tvx's standard output, a terminal nobody reads (a hung ssh
    connection). The signal ends the run within about a second; after SIGTERM the delivery goes a
    second later with its line, after SIGINT at a second SIGINT, and tvx ends with its closing lines
    in the log file."""
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    master, slave = pty.openpty()
    tty.setraw(slave)
    child = subprocess.Popen([TVX, "-c=(no)", "-log_file_folder=logs", "-log_console_enable=false",
                              "-vevo.algorithm_enable=true", "-lp=knapsack.lp",
                              "-vevo.write_solution_file=/proc/self/fd/1"], stdout=slave, stderr=subprocess.DEVNULL)
    os.close(slave)
    try:
        # During the search, which has an incumbent by then: its file is written after the signal.
        wait_until_catching(child, number)
        time.sleep(DELAY)
        child.send_signal(number)
        sent = time.monotonic()
        bound = sent + HANG_GUARD
        while "Application exit code = 103" not in log_text(str(tmp_path)) and time.monotonic() < bound:
            time.sleep(0.02)
        assert "Application exit code = 103" in log_text(str(tmp_path)), log_text(str(tmp_path))[-3000:]
        if number == signal.SIGINT:
            time.sleep(max(0.0, sent + 1.1 - time.monotonic()))
            child.send_signal(number)
            sent = time.monotonic()
        code = child.wait(HANG_GUARD)
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        os.close(master)
    log = log_text(str(tmp_path))
    assert code == 103, log[-3000:]
    line = STALLED if number == signal.SIGTERM else GIVEN_UP
    assert line % "/proc/self/fd/1" in log and "finished. Pid" in log, log[-3000:]


# Each engine's road through the input: the framework's reader and the engine's own.
LOADING = [("dade", "true"), ("dade", "false"), ("rure", "true"), ("rure", "false"), ("vaza", None),
           ("zavi", "true"), ("zavi", "false"), ("vevo", None), ("keld", None)]
ROAD_PARAMETER = {"dade": "dade.univ_cnf_parser_use", "rure": "rure.univ_cnf_parser_use",
                  "zavi": "zavi.univ_wcnf_parser_use"}
GENERATOR = r"""
import os, sys, time
kind, out = sys.argv[1], sys.argv[2]
f = sys.stdout if out == "-" else open(out, "w")
if kind == "cnf":
    f.write("p cnf 1000 400000\n")
    lines = ("%d %d 0\n" % (i % 1000 + 1, -((i * 7) % 1000 + 1)) for i in range(400000))
else:
    f.write("Maximize\n obj: " + " + ".join("x%d" % i for i in range(200000)) + "\nSubject To\n")
    lines = (" c%d: x%d + x%d <= 1\n" % (i, i, i + 1) for i in range(200000))
sent = 0
for line in lines:
    f.write(line)
    sent += len(line)
    if sent > 300000 and not os.path.exists("half sent"):
        f.flush()
        open("half sent", "w").close()
    if sent > 300000:
        time.sleep(0.0002)
f.flush()
"""


@pytest.mark.parametrize("engine, road", LOADING, ids=["%s%s" % (e, "" if r is None else ", framework reader " + r)
                                                     for e, r in LOADING])
def test_a_stop_while_the_input_still_arrives_ends_the_run_as_stopped(tmp_path, engine, road):
    """`gen | tvx -cnf=/dev/stdin` (an LP through a FIFO), and Ctrl-C while the text still arrives:
    the run ends as a stopped one on every engine and road, without an error line: "Loading
    stopped on request …" and "stopped on request (result = 102)", 103."""
    os.chdir(tmp_path)
    lp = engine in ("vevo", "keld")
    args = [TVX, "-c=(no)", "-log_file_enable=false", "-%s.algorithm_enable=true" % engine]
    if road is not None:
        args.append("-%s=%s" % (ROAD_PARAMETER[engine], road))
    if lp:
        os.mkfifo("in.lp")
        generator = subprocess.Popen([sys.executable, "-c", GENERATOR, "lp", "in.lp"])
        child = subprocess.Popen(args + ["-lp=in.lp"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    else:
        generator = subprocess.Popen([sys.executable, "-c", GENERATOR, "cnf", "-"], stdout=subprocess.PIPE)
        child = subprocess.Popen(args + ["-cnf=/dev/stdin"], stdin=generator.stdout, stdout=subprocess.PIPE,
                                 stderr=subprocess.STDOUT)
        generator.stdout.close()
    try:
        # tvx reads the text: more than a pipe's worth of it has gone.
        while not os.path.exists("half sent") and generator.poll() is None:
            time.sleep(0.005)
        assert generator.poll() is None, "the generator ended before half its text"
        wait_until_catching(child, signal.SIGINT)
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=HANG_GUARD)
    finally:
        for p in (child, generator):
            if p.poll() is None:
                p.kill()
            p.wait()
    out = out.decode()
    assert child.returncode == 103, out[-3000:]
    assert "{ERROR}" not in out, [l for l in out.splitlines() if "{ERROR}" in l]
    assert "Loading stopped on request: the run ends as at its time limit." in out, out[-3000:]
    assert "%s algorithm was stopped on request (result = 102): result = 103 (ABORT)" % engine.upper() in out, \
        out[-3000:]


END_LINE = "tvx: what its reader had not taken was given up at the program's end, "


@pytest.mark.parametrize("reader", ["takes it slowly", "takes nothing, then SIGTERM", "takes nothing, then Ctrl-C twice"])
def test_the_closing_lines_behind_the_solution_reach_the_console(tmp_path, reader):
    """tvx with its console and -vevo.write_solution_file=/dev/stdout in one pipe: a run solved to
    its optimum at once writes a solution of some 300 KB there, and its closing lines queue behind
    it. A reader that pauses once the pipe holds the file's last page gets the file and every closing
    line, and tvx ends with 30. A reader that takes nothing: SIGTERM (once the pipe has taken nothing for about a
    second) or a second Ctrl-C gives the file and the lines behind it up, and tvx ends with one line
    on standard error saying so. (Its exit code there is the status table's, not looked at here.)"""
    os.chdir(tmp_path)
    stop_instances.knapsack("small.lp", items=5, rows=1, padding=PADDING)
    common = [TVX, "-c=(no)", "-log_file_enable=false", "-vevo.algorithm_enable=true", "-lp=small.lp"]
    assert subprocess.run(common + ["-log_console_enable=false", "-vevo.write_solution_file=sol.txt"]).returncode == 30
    solution_size = os.path.getsize(glob.glob("*_sol.txt")[0])
    child = subprocess.Popen(common + ["-vevo.write_solution_file=/dev/stdout"], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE)
    out = b""
    try:
        wait_until_catching(child, signal.SIGINT)
        if reader == "takes it slowly":
            # A pipe of one page, whose reader takes all but the last page of the file and then
            # pauses longer than any grace of the process's end: tvx reaches its end meanwhile, the
            # closing lines queued behind the file.
            fcntl.fcntl(child.stdout.fileno(), 1031, 4096)  # F_SETPIPE_SZ
            while True:
                at = out.find(b"\nModel status\n")  # the file's first line
                left = solution_size - 4096 - (len(out) - at - 1) if at >= 0 else 4096
                if left <= 0:
                    break
                piece = os.read(child.stdout.fileno(), min(4096, left))
                if not piece:
                    break
                out += piece
            time.sleep(1.5)
            out += child.stdout.read()
            child.wait(HANG_GUARD)
        elif reader == "takes nothing, then SIGTERM":
            # Once the file fills the pipe.
            wait_for_a_full_pipe(child.stdout.fileno())
            child.send_signal(signal.SIGTERM)
        else:
            wait_for_a_full_pipe(child.stdout.fileno())
            child.send_signal(signal.SIGINT)
            # A second signal counts as one only a second or more after the first.
            time.sleep(1.1)
            child.send_signal(signal.SIGINT)
        if reader != "takes it slowly":
            # Nothing is taken until tvx has ended.
            child.wait(HANG_GUARD)
            out = child.stdout.read()
        err = child.stderr.read()
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        pytest.fail("hung: tvx still running at 60 s")
    out, err = out.decode(), err.decode()
    if reader == "takes it slowly":
        assert child.returncode == 30, (child.returncode, out[-2000:], err)
        assert "Writing the solution to /dev/stdout" in out and "Application exit code = 30" in out, out[-2000:]
        assert "# Columns %d" % (5 + PADDING) in out, out[:2000]
        assert err == "", err
    else:
        assert err.count("\n") == 1 and err.startswith(END_LINE), err
        assert "</dev/stdout>" in err, err


def held_in(pipe):
    """The bytes a pipe holds that its reader has not taken."""
    held = array.array("i", [0])
    fcntl.ioctl(pipe, termios.FIONREAD, held)
    return held[0]


def without_numbers(lines):
    """Lines with their times, pids and other figures left out, and the unit of a duration, which
    the duration chooses ("292.000 (mks)", "1.310 (ms)")."""
    return [re.sub(r"[0-9]+", "", re.sub(r"\((?:mks|ms|sec|min)\)", "(unit)", line)) for line in lines]


# (reader, signals sent once the pipe is full, long run, tvx's exit code, the stderr line's cause)
CONSOLE_READERS = [
    ("takes nothing, then SIGTERM", [signal.SIGTERM], True, 103,
     "the reader having taken nothing for a second after the stop signal: </dev/stdout> "),
    ("takes nothing, then SIGHUP", [signal.SIGHUP], True, 103,
     "the reader having taken nothing for a second after the stop signal: </dev/stdout> "),
    ("takes nothing, then Ctrl-C twice", [signal.SIGINT, signal.SIGINT], True, 103,
     "at a second stop request: </dev/stdout> "),
    ("takes everything, SIGTERM", [signal.SIGTERM], True, 103, None),
    ("takes it slowly", [], False, 30, None),
]


@pytest.mark.parametrize("reader, signals, long_run, status, cause", CONSOLE_READERS,
                         ids=[r[0] for r in CONSOLE_READERS])
def test_a_console_pipe_that_takes_nothing_keeps_no_stopped_tvx_from_its_end(tmp_path, reader, signals, long_run,
                                                                            status, cause):
    """tvx whose console is a pipe of one page that no delivery uses: a reader that takes nothing
    keeps it from its end no longer than SIGTERM or SIGHUP and a second of nothing taken, or a
    second Ctrl-C, and the lines given up are named by one line on standard error; a reader that
    takes everything, or takes it slowly, gets every line, the closing ones too, and no such line."""
    os.chdir(tmp_path)
    if long_run:
        stop_instances.knapsack("run.lp")      # minutes of search: the signal stops it
    else:
        stop_instances.knapsack("run.lp", items=5, rows=1)
    args = [TVX, "-c=(no)", "-log_file_enable=false", "-vevo.algorithm_enable=true", "-lp=run.lp"]
    reference = None
    if not long_run:
        reference = subprocess.run(args, capture_output=True, text=True).stdout.splitlines()
    child = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    out = b""
    try:
        pipe = child.stdout.fileno()
        fcntl.fcntl(pipe, 1031, 4096)  # F_SETPIPE_SZ: one page
        wait_until_catching(child, signal.SIGTERM)
        if reader.startswith("takes nothing"):
            # Full: the run's first lines hold the page but for less than a line.
            wait_for_event(lambda: held_in(pipe) >= 4096 - 512 or child.poll() is not None, "a full pipe")
            assert child.poll() is None, "the run ended before its console filled the pipe"
            for k, number in enumerate(signals):
                if k:
                    time.sleep(1.2 * TIME_SCALE)  # a signal within a second of the first is the same request
                child.send_signal(number)
            child.wait(HANG_GUARD)
            out = child.stdout.read()
        else:
            if signals:
                wait_for_event(lambda: held_in(pipe) > 0 or child.poll() is not None, "a console line")
                child.send_signal(signals[0])
            while True:
                piece = os.read(pipe, 256 if reader == "takes it slowly" else 65536)
                if not piece:
                    break
                out += piece
                if reader == "takes it slowly":
                    time.sleep(0.002)
            child.wait(HANG_GUARD)
        err = child.stderr.read()
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        pytest.fail("hung: tvx still running at %d s" % HANG_GUARD)
    out, err = out.decode(), err.decode()
    lines = out.splitlines()
    assert child.returncode == status, (child.returncode, out[-2000:], err)
    if cause is None:
        assert err == "", err
        assert out.endswith("\n") and "Application exit code = %d" % status in out, out[-2000:]
        if reference is not None:
            assert len(lines) == len(reference)
            assert sorted(without_numbers(lines)) == sorted(without_numbers(reference))  # threads interleave
    else:
        assert err.count("\n") == 1 and err.startswith(END_LINE + cause), err
        given_up = int(err[len(END_LINE + cause):].split()[0])
        assert given_up > 0, err
        assert "Application exit code" not in out, out[-2000:]


STALLED_CONSOLE_CHILD = r"""
import array, fcntl, sys, termios, time
while fcntl.fcntl(1, 1032) != 4096:            # F_GETPIPE_SZ: until the test made the pipe one page
    time.sleep(0.001)
import dulmet.talvex as tx
from sat_check import fill
holes = 12                                     # pigeons in holes: minutes of search for DADE
var = lambda p, h: p * holes + h + 1
clauses = [[var(p, h) for h in range(holes)] for p in range(holes + 1)]
clauses += [[-var(p, h), -var(q, h)] for h in range(holes) for p in range(holes + 1) for q in range(p)]
m = tx.manager()
m.init({"dade.algorithm_enable": "true", "log_console_enable": "true", "log_file_enable": "false"})
m.set_input_cnf_storage(fill(tx.cnf_storage(), clauses))
held = array.array("i", [0])
fcntl.ioctl(1, termios.FIONREAD, held)         # what the page of the pipe holds so far
sys.stdout.write("x" * (4096 - held[0] - 64) + "\n")   # the run's first lines then fill it
sys.stdout.flush()
try:
    sys.stderr.write("status %d\n" % m.run())
except KeyboardInterrupt:
    sys.stderr.write("KeyboardInterrupt\n")
"""


def test_a_python_run_whose_console_pipe_takes_nothing_ends_at_a_second_ctrl_c(tmp_path):
    """A Python program whose console is a pipe of one page that nobody reads: the first Ctrl-C stops
    the run, whose lines wait for the reader; the second gives them up, and the run and the program
    end (the program's closing lines go too)."""
    os.chdir(tmp_path)
    child = subprocess.Popen([sys.executable, "-c", STALLED_CONSOLE_CHILD], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=child_env())
    try:
        pipe = child.stdout.fileno()
        fcntl.fcntl(pipe, 1031, 4096)  # F_SETPIPE_SZ: one page
        wait_for_event(lambda: held_in(pipe) >= 4096 - 512 or child.poll() is not None, "a full pipe")
        assert child.poll() is None, child.stderr.read()
        wait_until_catching(child, signal.SIGINT)
        child.send_signal(signal.SIGINT)
        time.sleep(1.2 * TIME_SCALE)
        child.send_signal(signal.SIGINT)
        child.wait(HANG_GUARD)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        pytest.fail("hung: the program still running at %d s" % HANG_GUARD)
    err = child.stderr.read().decode()
    assert child.returncode == 0 and err.splitlines()[-1:] == ["status 103"], (child.returncode, err[-2000:])
