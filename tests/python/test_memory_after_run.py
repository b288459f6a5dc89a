"""Memory after a run: once a manager's run is stopped (or a LinearSolver deleted), the
memory its engines freed goes back to the system, so the process returns near its size before the
run instead of staying at its peak. Measured in child interpreters (their VmRSS and VmHWM)."""
import os
import subprocess
import sys
import textwrap

import pytest
from child_check import SANITIZER, child_env

HERE = os.path.dirname(os.path.abspath(__file__))
MAXSAT_BENCH = os.path.join(HERE, "..", "..", "bench", "maxsat")

CHILD = """
import random, sys
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo

def status(key):
    for line in open("/proc/self/status"):
        if line.startswith(key):
            return int(line.split()[1]) // 1024

before = status("VmRSS")
"""

# A weighted vertex cover on which the default ZAVI search takes some 250 MB within a second. The
# run is stopped once it holds 150 MB more than before: an amount, not a moment, which a loaded
# machine only reaches later (a limit of one second let it take 61 MB there).
MANAGER_RUN = """
import threading, time
m = tx.manager()
assert m.init({"zavi.algorithm_enable": "true", "log_console_enable": "false", "log_file_enable": "false"})
m.set_cnf_file("cover.wcnf")
running = threading.Event()

def stop_once_grown():
    running.wait()
    while status("VmRSS") - before < 150:
        time.sleep(0.005)
    m.stop()

stopper = threading.Thread(target=stop_once_grown, daemon=True)
stopper.start()
running.set()
assert m.run() == 103
stopper.join()
m.stop()
"""

# An LP of 40 000 columns and 20 000 rows that HiGHS works on for its time limit.
LINEAR_SOLVER = """
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.setOptionValue("time_limit", 1.0)
assert h.readModel("big.lp") == vevo.VevoStatus.kOk
h.run()
del h
"""

CASES = {"manager_stop": MANAGER_RUN, "linear_solver_deletion": LINEAR_SOLVER}


def write_vertex_cover(path):
    sys.path.insert(0, MAXSAT_BENCH)
    try:
        import gen_instances
    finally:
        sys.path.remove(MAXSAT_BENCH)
    rng = __import__("random").Random(5)
    n, hard, soft = gen_instances.vertex_cover(rng, 250, 0.4, max_weight=10 ** 6)
    gen_instances.write(path, n, hard, soft)


def write_lp(path, columns=40000, rows=20000, per_row=20):
    import random
    rng = random.Random(1)
    with open(path, "w") as f:
        f.write("Maximize\n obj: " + " + ".join("%d x%d" % (rng.randint(1, 99), i) for i in range(columns)))
        f.write("\nSubject To\n")
        for r in range(rows):
            terms = " + ".join("%d x%d" % (rng.randint(1, 49), c) for c in rng.sample(range(columns), per_row))
            f.write(" c%d: %s <= 1000\n" % (r, terms))
        f.write("Bounds\n" + "".join(" x%d <= 10\n" % i for i in range(columns)) + "End\n")


@pytest.mark.skipif(SANITIZER != "", reason="a sanitizer keeps freed memory (quarantine, shadow), so RSS does not fall")
@pytest.mark.parametrize("case", sorted(CASES))
def test_a_finished_run_gives_its_memory_back(case):
    if case == "manager_stop":
        write_vertex_cover("cover.wcnf")
    else:
        write_lp("big.lp")
    code = CHILD % HERE + textwrap.dedent(CASES[case]) + 'print(before, status("VmHWM"), status("VmRSS"))\n'
    child = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=300,
                           env=child_env())
    assert child.returncode == 0, child.stderr[-3000:]
    before, peak, after = map(int, child.stdout.split())
    grown = peak - before
    assert grown > 80, "the run should take memory to give back: %d MB" % grown
    assert after - before < max(30, grown // 4), \
        "RSS %d MB before, %d MB at the peak, still %d MB after" % (before, peak, after)
