"""Runs code in a fresh interpreter, so that a crash or a hang fails the test instead of ending pytest."""
import os
import re
import signal
import subprocess
import sys
import textwrap
import time

import pytest


# What a sanitizer build runs with (scripts/run_python_sanitized.sh: the preloaded runtime, its
# options, the interpreter's allocator, the kind): a child interpreter loads the module too.
SANITIZER_VARIABLES = ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS", "PYTHONMALLOC",
                       "TVX_SANITIZER")
SANITIZER = os.environ.get("TVX_SANITIZER", "")
# Time bounds of tests are this much wider under a sanitizer, whose build runs several times slower.
TIME_SCALE = 4 if SANITIZER else 1
# The bound of a test's wait for the event it checks (a line, a return, a status, a closed file): no
# measure of speed, only the moment the test gives up and says "hung" instead of waiting for ever.
# Minutes, so that a machine busy on every core never reaches it; times themselves are measured in
# bench/.
HANG_GUARD = 300 * TIME_SCALE


def wait_for_event(check, what, guard=HANG_GUARD, pause=0.005):
    """Waits until check() gives a true value, and returns it; fails the test with "hung: <what>"
    when the guard's seconds pass first."""
    deadline = time.monotonic() + guard
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > deadline:
            pytest.fail("hung: %s (no event within the hang guard of %d s)" % (what, guard))
        time.sleep(pause)


# GCC 12's AddressSanitizer does not hold its allocator's lock across fork(): a child forked while
# another thread of the parent allocates waits for that lock for ever (no fault of the module).
skip_fork_beside_threads_under_asan = pytest.mark.skipif(
    SANITIZER == "address", reason="ASan's allocator lock is not held across fork: the child may wait for it for ever")
# GCC 12's ThreadSanitizer likewise: the lock of a size class of its allocator, held by a thread
# that allocates or frees at the fork, stays held in the child, whose next free then waits for ever
# (seen with gdb in about 1 of 90 children forked beside an encoding, and in children forked beside
# LinearSolver runs, whose interpreter's end waits in TSan's free).
skip_fork_beside_allocating_threads_under_tsan = pytest.mark.skipif(
    SANITIZER == "thread", reason="TSan's lock of its heap metadata is not held across fork: a child forked while "
                                  "another thread allocates may wait for it for ever")


def take_ctrl_c_as_a_terminal_gives_it():
    """Ctrl-C reaches the tests' processes as a terminal sends it. A runner that starts the tests
    with SIGINT ignored (a background job of a shell without job control is started so) hands that
    on to every child, whose Python then never takes SIGINT: the tests of Ctrl-C would wait for an
    answer that cannot come. Called once per test process, before any child is started."""
    if signal.getsignal(signal.SIGINT) == signal.SIG_IGN:
        signal.signal(signal.SIGINT, signal.default_int_handler)


def catches(pid, number):
    """Whether the process has a handler of its own for the signal (its status's SigCgt mask)."""
    try:
        with open("/proc/%d/status" % pid) as f:
            mask = next(l for l in f if l.startswith("SigCgt:")).split()[1]
    except (OSError, StopIteration):
        return False
    return bool(int(mask, 16) & (1 << (number - 1)))


def descriptors_naming(target, pid="self"):
    """The descriptors of this process (or of the process `pid`) whose link in /proc names `target`:
    a file's path, or a pipe's "pipe:[inode]"."""
    found, folder = [], "/proc/%s/fd/" % pid
    try:
        names = os.listdir(folder)
    except OSError:  # the process has ended
        return found
    for fd in names:
        try:
            if os.readlink(folder + fd) == target:
                found.append(int(fd))
        except OSError:
            pass
    return found


def children_of(pid):
    """The pids of the process's children and theirs (the program under `timeout` or a shell)."""
    try:
        with open("/proc/%d/task/%d/children" % (pid, pid)) as f:
            found = [int(c) for c in f.read().split()]
    except OSError:
        return []
    return found + [g for c in found for g in children_of(c)]


def cpu_seconds(pid):
    """The processor time the process has used so far (user and system, its threads together): a
    measure of the work it did, which a loaded machine does not shorten; 0 once it has ended."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
    except OSError:
        return 0.0
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def waits_in_a_fifo_open(pid):
    """Whether the process, or one of its children, waits in its open of a FIFO for the other end
    (a reader waiting so already counts as the FIFO's reader)."""
    for p in [pid] + children_of(pid):
        try:
            with open("/proc/%d/wchan" % p) as f:
                if f.read().strip() in ("wait_for_partner", "fifo_open"):
                    return True
        except OSError:
            pass
    return False


def wait_until_catching(process, number, bound=30):
    """Waits until the process (a Popen) catches the signal, or has ended. A signal sent sooner, while
    the program starts and has not yet installed its handlers, ends it by the signal's default
    action instead of asking it to stop: a loaded machine or a sanitizer build can take that long."""
    deadline = time.monotonic() + bound * TIME_SCALE
    while process.poll() is None and not catches(process.pid, number) and time.monotonic() < deadline:
        time.sleep(0.001)


def child_env():
    """The environment of a child interpreter: the test's import path and the sanitizer's variables."""
    env = {k: os.environ[k] for k in SANITIZER_VARIABLES if k in os.environ}
    env["PYTHONPATH"] = ":".join(sys.path)
    return env


def run_python(code, timeout=60):
    """Runs code with the test's import path and /usr/bin/python3 (the running one); returns its output."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env=child_env(), timeout=timeout)
    assert done.returncode == 0, done.stderr[-3000:]
    return done.stdout


def run_child(code, deadline):
    """Runs the code in a child interpreter; returns (exit status, stdout lines, stderr), or fails
    when the child is still running at the deadline. The child leads a process group of its own:
    at the deadline the whole group is killed, with the processes it forked, which would otherwise
    keep its output open."""
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=child_env(),
                             start_new_session=True)
    try:
        out, err = child.communicate(timeout=deadline)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        out, err = child.communicate()
        pytest.fail("the child hung past %d s; its last lines: %s %s" % (deadline, out[-2000:], err[-2000:]))
    return child.returncode, out.splitlines(), err


def wait_or_kill(pid, deadline):
    """For a test's child that forks: the exit code of its own child pid (negative: the signal that
    ended it), or "hung" when it is still running at the deadline (it is killed then)."""
    begin = time.monotonic()
    while time.monotonic() - begin < deadline:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            return os.waitstatus_to_exitcode(status)
        time.sleep(0.005)
    os.kill(pid, signal.SIGKILL)
    os.waitpid(pid, 0)
    return "hung"


LOG_LINE = re.compile(r"^\(\d[\d.:d]*\)\{[A-Z]+\}\|")


def last_printed(lines):
    """A child's last line of its own: a manager still alive at the interpreter's end writes its
    closing log lines after whatever the script printed."""
    return [line for line in lines if not LOG_LINE.match(line)][-1]
