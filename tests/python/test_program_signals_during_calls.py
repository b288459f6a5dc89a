"""A program's own handlers of SIGTERM, SIGHUP and SIGUSR1 run while a call holds the main thread.

Each road a call can hold the main thread on (a manager's run, its wait for the reader of its
solution file on a time-limited run, an encoding, LinearSolver's solve, a read of a FIFO whose
writer sends nothing, a write into a FIFO whose reader takes nothing) x what the handler does
(raises, or stops the manager) x the three signals: the handler runs during the call (on a thread
of the watch, not the main thread, which the call holds), and the call ends as stopped: it raises
the handler's exception, or returns 103 after the handler's stop() (a write: its failure). Ctrl-C
ends a write into a FIFO that takes nothing at its stop request, not at the bound of a pipe's wait.
Each case runs in a child interpreter, which sends itself the signal until its handler has run
during the call (a signal before the call is one Python's handler takes as usual, and ignored
here)."""
import os
import signal

import pytest

from child_check import HANG_GUARD, run_child

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD = r"""
import os, signal, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
import stop_instances

ROAD, SIGNAL, HANDLER = %(road)r, %(signal)d, %(handler)r


class Stopped(Exception):
    pass


during_call = threading.Event()


def handler(signum, frame):
    if threading.current_thread() is threading.main_thread():
        return  # before the call, Python runs it as usual: not the case looked at
    during_call.set()
    if HANDLER == "stop()":
        m.stop()
    else:
        raise Stopped(signum)


def send_until_handled():
    while not during_call.wait(0.2):
        os.kill(os.getpid(), SIGNAL)


def pigeons(n=12):
    var = lambda p, h: p * (n - 1) + h + 1
    s = tx.cnf_storage()
    for p in range(n):
        s.add_clause(tx.int_vector([var(p, h) for h in range(n - 1)]))
    for h in range(n - 1):
        for p in range(n):
            for q in range(p + 1, n):
                s.add_clause(tx.int_vector([-var(p, h), -var(q, h)]))
    return s


quiet = {"log_console_enable": "false", "log_file_enable": "false"}
m = tx.manager()
stop_instances.knapsack("knapsack.lp", items=2000, padding=8000)
if ROAD == "run":
    assert m.init(dict(quiet, **{"dade.algorithm_enable": "true"}))
    m.set_input_cnf_storage(pigeons())
    call = m.run
elif ROAD == "run()'s wait for its reader, time-limited":
    assert m.init(dict(quiet, **{"vevo.algorithm_enable": "true", "vevo.time_limit": "0.5",
                                 "vevo.write_solution_file": "q.sol"}))
    m.set_lp_file("knapsack.lp")
    os.mkfifo("q.sol")
    held = os.open("q.sol", os.O_RDONLY | os.O_NONBLOCK)  # a reader that takes nothing
    call = m.run
elif ROAD == "encoding":
    assert m.init(quiet)
    e = m.create_formula_encoder("long")
    e.create_variables("x", [300, 300])
    for k in range(20):
        e.add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, %%d)])" %% k, "Foralls: {i: range(0, 300), j: range(0, 300)}")
    call = e.generate_cnf
else:
    assert m.init(quiet)  # the solver's lines go to the manager's log
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    if ROAD == "LinearSolver.run":
        stop_instances.knapsack("hard.lp", items=60)
        assert h.readModel("hard.lp") == vevo.VevoStatus.kOk
        call = h.run
    elif ROAD == "readModel of a FIFO that sends nothing":
        os.mkfifo("q.lp")
        kept = []  # a writer that holds the FIFO open and sends nothing
        threading.Thread(target=lambda: (kept.append(open("q.lp", "w")), time.sleep(600)), daemon=True).start()
        call = lambda: h.readModel("q.lp")
    else:
        assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
        os.mkfifo("q.mps")
        held = os.open("q.mps", os.O_RDONLY | os.O_NONBLOCK)  # a reader that takes nothing
        call = lambda: h.writeModel("q.mps")
signal.signal(SIGNAL, handler)
threading.Thread(target=send_until_handled, daemon=True).start()
try:
    print("returned", call())
except Stopped as e:
    print("raised Stopped", e.args[0])
print("handled during the call", during_call.is_set())
sys.stdout.flush()
os._exit(0)
"""

ROADS = ["run", "run()'s wait for its reader, time-limited", "encoding", "LinearSolver.run",
         "readModel of a FIFO that sends nothing", "writeModel into a FIFO that takes nothing"]
SIGNALS = [signal.SIGTERM, signal.SIGHUP, signal.SIGUSR1]
# Every road with a raising handler, the signals in turn; the manager's roads with stop() too.
CASES = [(road, SIGNALS[k % 3], "raises") for k, road in enumerate(ROADS)] + \
        [("run", number, "raises") for number in SIGNALS[1:]] + \
        [("run", signal.SIGTERM, "stop()"), ("run()'s wait for its reader, time-limited", signal.SIGHUP, "stop()"),
         ("writeModel into a FIFO that takes nothing", signal.SIGTERM, "stop()")]


@pytest.mark.threads
@pytest.mark.parametrize("road,number,handler", CASES,
                         ids=["%s-%s-%s" % (r, signal.Signals(n).name, h) for r, n, h in CASES])
def test_a_programs_signal_handler_runs_during_the_call_and_stops_it(tmp_path, road, number, handler):
    os.chdir(tmp_path)
    code, out, err = run_child(CHILD % {"here": HERE, "road": road, "signal": number, "handler": handler},
                               HANG_GUARD)
    assert code == 0, (out, err[-3000:])
    # A stopped run returns 103; a write outside any run that the stop gave up returns its failure.
    stopped = "returned VevoStatus.kError" if road.startswith("writeModel") else "returned 103"
    expected = stopped if handler == "stop()" else "raised Stopped %d" % number
    assert out == [expected, "handled during the call True"], (out, err[-3000:])


CTRL_C_WRITE = r"""
import os, signal, sys, threading, time
sys.path.insert(0, %(here)r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
import stop_instances

m = tx.manager()
assert m.init({"log_file_folder": "logs", "log_console_enable": "false"})
stop_instances.knapsack("knapsack.lp", items=2000, padding=8000)
WRITER = %(writer)r
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
if WRITER == "writeSolution":
    h.setOptionValue("time_limit", 0.5)
    h.run()
storage = tx.cnf_storage()
for k in range(1, 30001):
    storage.add_clause(tx.int_vector([k, -(k + 1), k + 2]))
write = {"writeModel": lambda: h.writeModel("q.mps"), "writeSolution": lambda: h.writeSolution("q.mps", 0),
         "cnf_storage.save_to_file": lambda: storage.save_to_file("q.mps", tx.input_sat_format.cnf, None)}[WRITER]
os.mkfifo("q.mps")
held = os.open("q.mps", os.O_RDONLY | os.O_NONBLOCK)  # a reader that takes nothing
import fcntl, termios


def ctrl_c_once_the_pipe_is_full():
    count = bytearray(4)
    while True:
        fcntl.ioctl(held, termios.FIONREAD, count)
        if int.from_bytes(count, sys.byteorder) >= 4096:
            break
        time.sleep(0.005)
    os.kill(os.getpid(), signal.SIGINT)


threading.Thread(target=ctrl_c_once_the_pipe_is_full, daemon=True).start()
try:
    print("returned", write())
except KeyboardInterrupt:
    print("KeyboardInterrupt")
m.stop()
import glob
print("stop request" if "was ended at the stop request" in "".join(open(p).read() for p in glob.glob("logs/*.log"))
      else "no stop line")
sys.stdout.flush()
os._exit(0)
"""


@pytest.mark.parametrize("writer", ["writeModel", "writeSolution", "cnf_storage.save_to_file"])
def test_ctrl_c_ends_a_write_into_a_fifo_that_takes_nothing(tmp_path, writer):
    """A write outside any run of a text larger than the pipe into a FIFO whose reader takes
    nothing: Ctrl-C, once the pipe is full, ends the write at its stop request (its line says so)
    and the call raises KeyboardInterrupt."""
    os.chdir(tmp_path)
    code, out, err = run_child(CTRL_C_WRITE % {"here": HERE, "writer": writer}, HANG_GUARD)
    assert code == 0, (out, err[-3000:])
    assert out == ["KeyboardInterrupt", "stop request"], (out, err[-3000:])
