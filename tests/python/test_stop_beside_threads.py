"""Stopping beside other threads: a stop() that comes as run() starts, and stop() and the manager's
deletion beside threads that solve LPs back to back (the interpreter's end beside worker threads:
test_interpreter_end.py). Each case runs in child interpreters under a deadline, so a lost stop or
a hang fails the case instead of blocking the suite."""
import os
import textwrap

import pytest

import stop_instances
from child_check import HANG_GUARD, run_child

# Threads beside the module's native calls: the TSan job runs these.
pytestmark = pytest.mark.threads

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD_HEAD = """
import os, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
""" % HERE

SMALL_MIP = "Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nGeneral\n x y\nEnd\n"


@pytest.fixture
def instances():
    stop_instances.pigeonhole("php.cnf", 12)
    stop_instances.set_cover("cover.wcnf")
    stop_instances.knapsack("knapsack.lp")
    with open("small.lp", "w") as f:
        f.write(SMALL_MIP)


# engine, parameters, input; every instance keeps its engine busy for minutes
STARTING_RUNS = [
    ("vaza", {"vaza.algorithm_enable": "true"}, "m.set_cnf_file('php.cnf')"),
    ("dade", {"dade.algorithm_enable": "true"}, "m.set_cnf_file('php.cnf')"),
    ("rure", {"rure.algorithm_enable": "true"}, "m.set_cnf_file('php.cnf')"),
    ("zavi", {"zavi.algorithm_enable": "true"}, "m.set_cnf_file('cover.wcnf')"),
    ("pmip", {"vevo.algorithm_enable": "true", "vevo.pmip_use": "true"}, "m.set_lp_file('knapsack.lp')"),
]

# A stop from another thread lands 0 to 2 ms after run() is called, over and over: the trials print
# the run's status, how long stop() took, and the status of the engine's witness record.
STOP_AS_RUN_STARTS = CHILD_HEAD + """
ENGINE = %r
m = tx.manager()
for t in range(12):
    assert m.init(dict(%r, log_console_enable="false"))
    %s
    go = threading.Event()
    delay = 0.002 * (t %% 6) / 5
    took = []

    def stopper():
        go.wait()
        begin = time.perf_counter()
        while time.perf_counter() - begin < delay:
            pass
        begin = time.monotonic()
        m.stop()
        took.append(time.monotonic() - begin)

    th = threading.Thread(target=stopper)
    th.start()
    go.set()
    status = m.run()
    th.join()
    record = None if ENGINE == "pmip" else m.get_witness_data(getattr(tx.algorithm_type, ENGINE))
    print(status, round(took[0], 3), None if record is None else int(record.get_res_status()), flush=True)
"""


@pytest.mark.parametrize("engine,params,give", STARTING_RUNS, ids=[r[0] for r in STARTING_RUNS])
def test_a_stop_as_run_starts_reaches_the_run(instances, engine, params, give):
    code, lines, err = run_child(STOP_AS_RUN_STARTS % (engine, params, give), deadline=HANG_GUARD)
    assert code == 0, err[-3000:]
    assert len(lines) == 12, lines
    for line in lines:
        status, _, record = line.split()
        # -5: the stop came first and the run was refused; 103: the stop reached the run.
        assert status in ("103", "-5"), line
        if status == "103" and engine != "pmip":
            assert record == "103", "a stopped run leaves a record with its status: %s" % line


BESIDE_LP_LOOPS = CHILD_HEAD + """
done = threading.Event()
solved = []

def lp_loop():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.setOptionValue("presolve", "off")
    assert h.readModel("small.lp") == vevo.VevoStatus.kOk
    while not done.is_set():
        h.clearSolver()
        h.run()
        solved.append(h.getInfo().objective_function_value)

loops = [threading.Thread(target=lp_loop) for _ in range(3)]
for loop in loops:
    loop.start()
while len(solved) < 50:
    time.sleep(0.01)
took = {}

def timed(name, call):
    begin = time.monotonic()
    call()
    took[name] = round(time.monotonic() - begin, 3)

m = tx.manager()
assert m.init({"dade.algorithm_enable": "true", "log_console_enable": "false"})
m.set_cnf_file("php.cnf")
stopper = threading.Timer(0.5, timed, ("stop", m.stop))
stopper.start()
status = m.run()
stopper.join()
assert m.init({"dade.algorithm_enable": "true", "log_console_enable": "false"})

def delete():
    global m
    del m

timed("deletion", delete)
count = len(solved)
while len(solved) < count + 50:
    time.sleep(0.01)
done.set()
for loop in loops:
    loop.join()
print(status, took["stop"], took["deletion"], sorted(set(solved)))
"""


def test_stop_and_deletion_return_beside_threads_that_solve_back_to_back(instances):
    code, lines, err = run_child(BESIDE_LP_LOOPS, deadline=HANG_GUARD)  # stop() and the deletion returned
    assert code == 0, err[-3000:]
    status, _, _, values = lines[-1].split(" ", 3)
    assert status == "103"
    assert values == "[2.0]", "every LP solve, before and after the deletion, reaches the optimum"
