"""tvx and a signal: the first SIGINT, SIGTERM or SIGHUP stops the run, whose answer, lines and
"Application exit code" come within about a second, whatever the reader of its solution file does;
the file goes on to its reader beside the run, and tvx ends once it is whole; a second signal a
second or more later gives the delivery up with its line, and tvx ends within about a second with
its closing lines where they can be written. A console that shares its pipe with the solution file
(`-vevo.write_solution_file=/dev/stdout | less`) never holds tvx up. A run signalled as it begins
writes its own zavi_result.w, never the one of the run before. The readers are those of
tests/python/fifo_readers.py; each case runs tvx in a folder of its own."""
import os
import pty
import re
import signal
import subprocess
import sys
import time

import pytest

from child_check import TIME_SCALE
from fifo_readers import fifo_reader, pager_available

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import stop_instances  # noqa: E402

TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")
DELAY = 1.5 * TIME_SCALE
BOUND = 1.5 * TIME_SCALE
ITEMS, PADDING = 2000, 8000
GIVEN_UP = "a delivery under way was given up at a second stop request: <%s> took "


def elapsed_of(out, text):
    """The seconds since tvx began (the console's stamp) of its first line holding `text`."""
    for line in out.splitlines():
        if text in line:
            h, m, s = re.match(r"\((\d+):(\d+):([\d.]+)\)", line).groups()
            return int(h) * 3600 + int(m) * 60 + float(s)
    return None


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
    [(seconds after the start, signal)]; the reader is sped up `speed_up_after` seconds after the last
    signal. Returns (exit status, console, the moments of the signals, of the reader's end and of
    tvx's end)."""
    os.chdir(tmp_path)
    stop_instances.knapsack("knapsack.lp", items=ITEMS, padding=PADDING)
    reader = fifo_reader("q.sol", kind)
    child = subprocess.Popen([TVX, "-c=(no)", "-log_file_enable=false", "-vevo.algorithm_enable=true",
                              "-lp=knapsack.lp", "-vevo.write_solution_file=q.sol"] + list(extra),
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    start = time.monotonic()
    sent = []
    for at, number in signals:
        time.sleep(max(0.0, start + at - time.monotonic()))
        if kind == "SIGSTOP then SIGCONT" and not sent:
            reader.hold()
        child.send_signal(number)
        sent.append(time.monotonic())
    reader_end = None
    if speed_up_after is not None:
        time.sleep(speed_up_after)
        reader.speed_up()
        reader.finish(60)
        reader_end = time.monotonic()
    try:
        out, _ = child.communicate(timeout=60 * TIME_SCALE)
    except subprocess.TimeoutExpired:
        child.kill()
        out, _ = child.communicate()
        reader.kill()
        pytest.fail("tvx still running at 60 s: " + out.decode()[-3000:])
    ended = time.monotonic()
    reader.speed_up()
    reader.finish(10)
    reader.kill()
    return child.returncode, out.decode(), sent, reader_end, ended, start, reader.got().decode()


SIGNALS = [signal.SIGINT, signal.SIGTERM, signal.SIGHUP]
READERS = ["20 KB/s", "SIGSTOP then SIGCONT", "pager on a pty"]
CASES = [(n, r) for n in SIGNALS for r in READERS]


@pytest.mark.threads
@pytest.mark.parametrize("number, kind", CASES, ids=["%s, %s" % (n.name, k) for n, k in CASES])
def test_a_signal_ends_the_run_at_once_and_tvx_once_the_file_is_whole(tmp_path, number, kind):
    if kind == "pager on a pty" and not pager_available():
        pytest.skip("no pager (less) installed")
    code, out, sent, reader_end, ended, start, got = run_tvx(tmp_path, kind, [(DELAY, number)], speed_up_after=2.0)
    assert code == 103, out[-3000:]
    exit_line = elapsed_of(out, "Application exit code = 103")
    assert exit_line is not None and exit_line < (sent[0] - start) + BOUND, (exit_line, out[-3000:])
    # tvx waited for its reader: it ended once the file was whole, not before.
    assert ended >= reader_end - 0.1 and ended - reader_end < BOUND, (ended - reader_end, out[-3000:])
    assert "was not written" not in out and "given up" not in out, out[-3000:]
    assert got.startswith("Model status\nInterrupted by user\n") and len(solution_values(got)) == ITEMS + PADDING


@pytest.mark.threads
@pytest.mark.parametrize("number", SIGNALS, ids=[s.name for s in SIGNALS])
def test_a_second_signal_gives_up_a_delivery_to_a_reader_that_never_reads(tmp_path, number):
    code, out, sent, _, ended, start, _ = run_tvx(tmp_path, "never reads", [(DELAY, number), (DELAY + 1.5, number)])
    assert code == 103, out[-3000:]
    assert ended - sent[1] < BOUND, (ended - sent[1], out[-3000:])
    assert GIVEN_UP % "q.sol" in out, out[-3000:]
    assert "Application exit code = 103" in out and "finished. Pid" in out, out[-3000:]


def test_a_signal_after_the_time_limit_gives_up_its_delivery(tmp_path):
    """At its time limit the run ends (its exit code line comes at once) and writes its solution
    file to a FIFO whose reader never reads: tvx waits for the delivery, and SIGTERM gives it up
    within about a second, with its line; tvx ends with the run's status."""
    code, out, sent, _, ended, start, _ = run_tvx(tmp_path, "never reads", [(2 * DELAY, signal.SIGTERM)],
                                                  ["-vevo.time_limit=%g" % DELAY])
    exit_line = elapsed_of(out, "Application exit code = 102")
    assert exit_line is not None and exit_line < DELAY + BOUND, out[-3000:]
    assert ended - sent[0] < BOUND, (ended - sent[0], out[-3000:])
    assert code == 102, out[-3000:]
    assert GIVEN_UP % "q.sol" in out, out[-3000:]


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
    sent = []
    for at in (DELAY, DELAY + 1.5):
        time.sleep(max(0.0, start + at - time.monotonic()))
        child.send_signal(signal.SIGINT)
        sent.append(time.monotonic())
    try:
        code = child.wait(30 * TIME_SCALE)
    except subprocess.TimeoutExpired:
        child.kill()
        child.wait()
        code = None
    ended = time.monotonic()
    pager.kill()
    pager.wait()
    os.close(master)
    assert code == 103, code
    assert ended - sent[1] < BOUND, ended - sent[1]


def catches_sigint(pid):
    """Whether the process has a handler of its own for SIGINT (its status's SigCgt mask)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            mask = next(l for l in f if l.startswith("SigCgt:")).split()[1]
    except (OSError, StopIteration):
        return False
    return bool(int(mask, 16) & (1 << (signal.SIGINT - 1)))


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
        while child.poll() is None and not catches_sigint(child.pid):
            time.sleep(0.0002)
        time.sleep(delay)
        child.send_signal(signal.SIGINT)
        code = child.wait(30 * TIME_SCALE)
        assert code == 103
        text = open("zavi_result.w").read() if os.path.exists("zavi_result.w") else None
        assert text != earlier, "the run signalled %g s in left the earlier run's result file" % delay
        assert text == "s TIMEOUT\n" or (text.startswith("s SATISFIABLE\nv ") and len(text.split("\n")[1]) == 5002), text
        outcomes.append(text.split("\n")[0])
    assert "s TIMEOUT" in outcomes, outcomes
