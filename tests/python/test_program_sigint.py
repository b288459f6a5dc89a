"""What the program sets for SIGINT stays its own around a run that Ctrl-C stops.

Every SIGINT handling the program can set (a handler of its own, SIG_DFL, SIG_IGN), set before,
during or after a run, on the main thread or on a worker thread: a Ctrl-C while the run goes on
stops it only with the program's handler (which runs), SIG_IGN leaves the run to its time limit,
and after the run each Ctrl-C does what the program set: its handler runs, the process ends by the
signal, or nothing happens. Each case runs in a child interpreter with a deadline; the Ctrl-C is
the child's own SIGINT to itself, as a terminal sends it to a one-process job."""
import os
import signal

import pytest

import stop_instances
from child_check import HANG_GUARD, TIME_SCALE, run_child

HERE = os.path.dirname(os.path.abspath(__file__))

# The run: a MIP that HiGHS does not prove within minutes, under a time limit; its interrupt
# callback tells when the solve is going on (and, on the main thread, is where the program acts
# during the run).
CHILD = """
import os, signal, sys, threading, time
from dulmet.talvex import vevo

DISPOSITION, WHEN, WHERE, LIMIT = %r, %r, %r, %r
caught = []


def handler(signum, frame):
    caught.append(signum)


CHOICE = {"handler": handler, "SIG_DFL": signal.SIG_DFL, "SIG_IGN": signal.SIG_IGN}[DISPOSITION]
# With SIG_DFL a Ctrl-C during the run would end the process there: its Ctrl-C comes after the run.
CTRL_C_IN_RUN = DISPOSITION != "SIG_DFL" and WHEN != "after"


def choose():
    signal.signal(signal.SIGINT, CHOICE)


def ctrl_c():
    os.kill(os.getpid(), signal.SIGINT)


h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.setOptionValue("threads", 1)
h.setOptionValue("time_limit", LIMIT)
assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
running = threading.Event()
ended = []


def callback(kind, message, out, inp, data):
    if running.is_set():
        return
    running.set()
    if WHERE == "main":
        if WHEN == "during":
            choose()
        if CTRL_C_IN_RUN:
            ctrl_c()


h.setCallback(callback, None)
h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
if WHEN == "before":
    choose()

def solve():
    h.run()
    ended.append({"kInterrupt": "stopped", "kTimeLimit": "at its limit"}.get(h.getModelStatus().name, "?"))


def manager_run():
    # The manager's run of the same model, on a worker thread (its start is waited for below).
    from dulmet import talvex as tx
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "vevo.time_limit": str(LIMIT), "log_console_enable": "false",
                   "log_file_enable": "false"})
    m.set_lp_file("knapsack.lp")
    status = m.run()
    ended.append({103: "stopped", 102: "at its limit"}.get(status, str(status)))
    m.stop()


if WHERE == "main":
    solve()
else:
    done = threading.Event()
    worker = threading.Thread(target=lambda: ((solve if WHERE == "worker" else manager_run)(), done.set()))
    worker.start()
    if WHERE == "worker":
        running.wait()
    else:
        time.sleep(LIMIT / 4)
    if WHEN == "during":
        choose()
    if CTRL_C_IN_RUN:
        ctrl_c()
    while not done.wait(0.05):
        pass
    worker.join()
print("run", ended[0], len(caught), flush=True)
if WHEN == "after":
    choose()
ctrl_c()
time.sleep(0.2)  # Python runs a handler at its next check
print("after", len(caught), flush=True)
"""

DISPOSITIONS = ["handler", "SIG_DFL", "SIG_IGN"]
WHENS = ["before", "during", "after"]
# The run on the main thread, on a worker thread, and the manager's run on a worker thread.
WHERES = ["main", "worker", "manager on a worker"]


def expected(disposition, when):
    """(the run's line, the line after the run's Ctrl-C or None, the exit status)."""
    if disposition == "handler":
        if when == "after":
            return "run at its limit 0", "after 1", 0
        return "run stopped 1", "after 2", 0
    if disposition == "SIG_IGN":
        return "run at its limit 0", "after 0", 0
    return "run at its limit 0", None, -signal.SIGINT


@pytest.fixture(scope="module")
def knapsack(tmp_path_factory):
    folder = tmp_path_factory.mktemp("knapsack")
    cwd = os.getcwd()
    os.chdir(folder)
    try:
        stop_instances.knapsack("knapsack.lp")
    finally:
        os.chdir(cwd)
    return folder


def run_in(folder, code):
    """run_child in the folder of the model, under a deadline."""
    cwd = os.getcwd()
    os.chdir(folder)
    try:
        return run_child(code, deadline=HANG_GUARD)
    finally:
        os.chdir(cwd)


@pytest.mark.threads
@pytest.mark.parametrize("where", WHERES)
@pytest.mark.parametrize("when", WHENS)
@pytest.mark.parametrize("disposition", DISPOSITIONS)
def test_ctrl_c_does_what_the_program_set(knapsack, disposition, when, where):
    status, lines, err = run_in(knapsack, CHILD % (disposition, when, where, 1.0 * TIME_SCALE))
    run_line, after_line, exit_status = expected(disposition, when)
    assert lines[:1] == [run_line], (lines, err[-3000:])
    assert lines[1:] == ([after_line] if after_line else []), (lines, err[-3000:])
    assert status == exit_status, err[-3000:]
    # Nothing in between: no "Signal 2 ignored due to race condition", no traceback.
    assert "Signal" not in err and "Traceback" not in err, err[-3000:]


def test_signal_signal_keeps_its_answers_and_refusals_after_a_watched_run(knapsack):
    """After a run (whose watch stands in front of SIGINT's handler while it goes on), signal.signal
    still returns the handling it replaces and refuses what it refused."""
    code = """
        import signal, threading
        from dulmet.talvex import vevo
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        h.setOptionValue("time_limit", 0.05)
        assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
        h.run()
        mine = lambda signum, frame: None
        print(signal.signal(signal.SIGINT, mine) is signal.default_int_handler)
        print(signal.signal(signal.SIGINT, signal.SIG_IGN) is mine, signal.getsignal(signal.SIGINT) == signal.SIG_IGN)
        for bad in (lambda: signal.signal(signal.SIGINT, 5), lambda: signal.signal(999, signal.SIG_IGN)):
            try:
                bad()
            except (TypeError, ValueError) as error:
                print(type(error).__name__)
        refused = []
        def off_main():
            try:
                signal.signal(signal.SIGINT, signal.SIG_DFL)
            except ValueError as error:
                refused.append(str(error))
        t = threading.Thread(target=off_main)
        t.start()
        t.join()
        print(refused)
    """
    status, lines, err = run_in(knapsack, code)
    assert status == 0, err[-3000:]
    assert lines == ["True", "True True", "TypeError", "ValueError",
                     "['signal only works in main thread of the main interpreter']"], err[-3000:]


@pytest.mark.threads
def test_a_handler_set_while_two_runs_go_on_stops_both(knapsack):
    """Two watched runs at once on worker threads: the handler the program sets meanwhile gets the
    watch in front of it while either goes on, Ctrl-C stops both, and once the last has ended SIGINT
    is the program's handler alone."""
    code = """
        import os, signal, threading, time
        from dulmet.talvex import vevo
        caught = []
        solvers, running, ended = [], [], []
        for k in range(2):
            h = vevo.LinearSolver()
            h.setOptionValue("output_flag", False)
            h.setOptionValue("threads", 1)
            h.setOptionValue("time_limit", %r)
            assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
            event = threading.Event()
            h.setCallback(lambda *args, event=event: event.set(), None)
            h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
            solvers.append(h)
            running.append(event)
        workers = [threading.Thread(target=lambda h=h: (h.run(), ended.append(h.getModelStatus().name)))
                   for h in solvers]
        for w in workers:
            w.start()
        for event in running:
            event.wait()
        signal.signal(signal.SIGINT, lambda signum, frame: caught.append(signum))
        os.kill(os.getpid(), signal.SIGINT)
        while any(w.is_alive() for w in workers):
            time.sleep(0.05)
        print(sorted(ended), len(caught))
        os.kill(os.getpid(), signal.SIGINT)
        time.sleep(0.2)
        print(len(caught))
    """ % (2.0 * TIME_SCALE)
    status, lines, err = run_in(knapsack, code)
    assert status == 0, err[-3000:]
    assert lines == ["['kInterrupt', 'kInterrupt'] 1", "2"], err[-3000:]
