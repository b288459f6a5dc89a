"""Managers made and deleted in a loop beside a thread of LinearSolver solves: each solve's log lines
read the service root while the other thread publishes a new one or withdraws and tears down the
old one. The root is published and withdrawn atomically and withdrawn before its log is torn down,
and a line holds the root it writes to (before, the TSan job reported the solve's read of the root
against the manager's construction, and a line could reach a log being torn down). In a child
interpreter under a deadline, so a hang fails the case instead of blocking the suite."""
import os

import pytest

from child_check import HANG_GUARD, run_child

# Threads beside the module's native calls: the TSan job runs these.
pytestmark = pytest.mark.threads

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD = """
import math, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo

# min x + y subject to x + 2 y >= 3.5, x integer in [0, 10], y in [0, 10]: 1.75 at x = 0.
def solve():
    h = vevo.LinearSolver()
    assert h.passModel(2, 1, 2, int(vevo.MatrixFormat.kColwise), 1, 0.0, [1.0, 1.0], [0.0, 0.0], [10.0, 10.0],
                       [3.5], [math.inf], [0, 1], [0, 0], [1.0, 2.0], [1, 0]) == vevo.VevoStatus.kOk
    assert h.run() == vevo.VevoStatus.kOk
    return h.getInfo().objective_function_value

done = threading.Event()
answers = []

def solver():
    while not done.is_set():
        answers.append(solve())

worker = threading.Thread(target=solver)
worker.start()
made = 0
try:
    # Until both sides have gone round often enough; the pause lets the solver take the GIL.
    while made < %d or len(answers) < %d:
        m = tx.manager()
        assert m.init({"log_file_enable": "false", "log_console_enable": "false"})
        del m
        made += 1
        time.sleep(0.001)
finally:
    done.set()
    worker.join()
print(made, len(answers), sorted(set(answers)))
"""


def test_managers_made_and_deleted_beside_solves_leave_every_solve_its_answer():
    rounds = 40
    status, lines, err = run_child(CHILD % (HERE, rounds, rounds), HANG_GUARD)
    assert status == 0, err[-3000:]
    made, solved, values = lines[-1].split(" ", 2)
    assert int(made) >= rounds and int(solved) >= rounds, lines[-1]
    assert values == "[1.75]", "every solve beside the managers reaches the optimum"
