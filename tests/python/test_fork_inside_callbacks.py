"""A process forked from inside a LinearSolver's callback, while its solve goes on: in the child the
callback returns and that solve goes on with the parent's half-way state and none of the parent's
other threads. The child's call must end with kError and a line saying so, never with a crash or
a hang, and the solver then solves again there; the parent's solve goes on undisturbed to its
optimum. Each case runs in a child interpreter under a deadline, so a hang fails the case instead
of blocking the suite."""
import itertools
import os

import pytest

import stop_instances
from child_check import SANITIZER, last_printed, run_child

HERE = os.path.dirname(os.path.abspath(__file__))
ISRAEL = os.path.join(HERE, "..", "..", "third_party", "highs", "check", "instances", "israel.mps")
# The optimum of israel.mps as the netlib collection lists it.
ISRAEL_OPTIMUM = -896644.82186

KNAPSACK = dict(items=12, rows=3)


def knapsack_optimum(path):
    """The best profit of the small knapsack (written to path), by enumeration of its 2^12 points."""
    profits, weights, capacities = stop_instances.knapsack(path, **KNAPSACK)
    best = 0
    for x in itertools.product((0, 1), repeat=len(profits)):
        if all(sum(w * v for w, v in zip(row, x)) <= c for row, c in zip(weights, capacities)):
            best = max(best, sum(p * v for p, v in zip(profits, x)))
    return best


# The callback kinds a solve of vevo reaches: (model, solver option, HiGHS output on, optimum).
# MIP logging is called only with HiGHS's output on; the define-lazy-constraints kind is never
# called by this HiGHS.
MIP = ("knapsack.lp", "choose", False)
KINDS = {
    "kCallbackMipInterrupt": MIP,
    "kCallbackMipImprovingSolution": MIP,
    "kCallbackMipSolution": MIP,
    "kCallbackMipUserSolution": MIP,
    "kCallbackMipGetCutPool": MIP,
    "kCallbackMipLogging": ("knapsack.lp", "choose", True),
    "kCallbackSimplexInterrupt": (ISRAEL, "simplex", False),
    "kCallbackIpmInterrupt": (ISRAEL, "ipm", False),
}

# At the first call of the kind the callable forks; the child sends its standard output to a file
# of its own and returns, so its solve goes on. The parent waits for the child (killing it past a
# deadline) once its own solve has ended, and prints per presolve setting its status, objective and
# the child's exit code (negative: the signal that ended it).
FORK_IN_CALLBACK = """
import os, sys, time, warnings
sys.path.insert(0, %(here)r)
warnings.simplefilter("ignore", DeprecationWarning)  # fork() beside HiGHS's threads
from dulmet import talvex as tx
from dulmet.talvex import vevo
import stop_instances
from child_check import wait_or_kill
m = tx.manager()
assert m.init({"log_console_enable": "true", "log_file_enable": "false"})
stop_instances.knapsack("knapsack.lp", **%(knapsack)r)
KIND = getattr(vevo.cb, %(kind)r)

results = []
for presolve in ("on", "off"):
    h = vevo.LinearSolver()
    for name, value in (("output_flag", %(output)r), ("threads", %(threads)d), ("presolve", presolve),
                        ("solver", %(solver)r)):
        assert h.setOptionValue(name, value) == vevo.VevoStatus.kOk
    assert h.readModel(%(model)r) == vevo.VevoStatus.kOk
    forked = []

    def fork_once(kind, message, out, inp, data):
        if kind != KIND or forked:
            return
        sys.stdout.flush()
        forked.append(os.fork())
        if forked[0] == 0:
            os.dup2(os.open("child-%%s.txt" %% presolve, os.O_WRONLY | os.O_CREAT | os.O_TRUNC), 1)

    h.setCallback(fork_once, None)
    assert h.startCallback(KIND) == vevo.VevoStatus.kOk
    status = h.run()
    if forked and forked[0] == 0:
        print("child", status, flush=True)
        # The solver takes further calls: without the callback it solves the model again.
        assert h.setCallback(None, None) == vevo.VevoStatus.kOk
        print("again", h.run(), round(h.getInfo().objective_function_value, 5), flush=True)
        os._exit(0)
    code = wait_or_kill(forked[0], 30) if forked else "never forked"
    results.append((presolve, str(status), round(h.getInfo().objective_function_value, 5), code))
print(repr(results), flush=True)
"""


@pytest.mark.parametrize("threads", [1, 2])
@pytest.mark.parametrize("kind", sorted(KINDS))
def test_a_child_forked_inside_a_callback_ends_its_solve_with_an_error(tmp_path, monkeypatch, kind, threads):
    if threads > 1 and SANITIZER == "address":
        pytest.skip("ASan's allocator lock is not held across fork: a child forked beside HiGHS's worker "
                    "threads may wait for it for ever")
    monkeypatch.chdir(tmp_path)
    model, solver, output = KINDS[kind]
    code, lines, err = run_child(FORK_IN_CALLBACK % dict(here=HERE, knapsack=KNAPSACK, kind=kind, model=model,
                                                         solver=solver, output=output, threads=threads),
                                 deadline=120)
    assert code == 0, err[-3000:]
    optimum = knapsack_optimum(str(tmp_path / "oracle.lp")) if model == "knapsack.lp" else ISRAEL_OPTIMUM
    results = eval(last_printed(lines))
    assert [r[0] for r in results] == ["on", "off"], lines
    for presolve, status, objective, child_code in results:
        assert child_code == 0, (presolve, child_code, err[-3000:])
        assert status == "VevoStatus.kOk" and objective == pytest.approx(optimum, rel=1e-9), results
        child = (tmp_path / ("child-%s.txt" % presolve)).read_text()
        assert "child VevoStatus.kError" in child, child[-3000:]
        again = [line.split() for line in child.splitlines() if line.startswith("again ")]
        assert len(again) == 1 and again[0][1] == "VevoStatus.kOk", child[-3000:]
        assert float(again[0][2]) == pytest.approx(optimum, rel=1e-9), child[-3000:]
        assert "A call <run> of this LinearSolver was going on when this process was forked from inside its " \
               "callback" in child, child[-3000:]
