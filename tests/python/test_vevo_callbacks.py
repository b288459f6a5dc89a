"""Python callables as the HiGHS user callback of vevo.LinearSolver."""
import gc
import os
import weakref

import numpy as np
import pytest

from dulmet.talvex import vevo
from vevo_check import INF, brute_force, pass_dense, quiet_solver

cb = vevo.cb
OK = vevo.VevoStatus.kOk
COST, UPPER = [5, 4, 3, 7, 6], [4, 4, 4, 3, 3]
A, RHS = [[2, 3, 1, 4, 3], [4, 1, 2, 3, 5], [3, 4, 2, 5, 1]], [17, 19, 15]
ISRAEL = os.path.join(os.path.dirname(__file__), "..", "..", "third_party", "highs", "check", "instances",
                      "israel.mps")


def mip_solver():
    h = quiet_solver()
    assert pass_dense(h, COST, [0] * 5, UPPER, A, [-INF] * 3, RHS, sense=-1, integrality=[1] * 5) == OK
    # Presolve and the root heuristics would leave little for the callback to see.
    assert h.setOptionValue("presolve", "off") == OK
    return h


def test_improving_mip_solutions_reach_the_callable_with_user_data():
    seen = []
    marker = object()

    def on_event(kind, message, out, inp, data):
        assert type(kind) is int and isinstance(message, str) and data is marker
        assert isinstance(out, cb.VevoCallbackOutput) and isinstance(inp, cb.VevoCallbackInput)
        if kind == cb.kCallbackMipImprovingSolution:
            seen.append((out.objective_function_value, out.mip_solution))

    h = mip_solver()
    assert h.setCallback(on_event, marker) == OK
    assert h.startCallback(cb.VevoCallbackType.kCallbackMipImprovingSolution) == OK
    assert h.run() == OK
    best, _ = brute_force(COST, UPPER, A, RHS)
    assert seen and h.getObjectiveValue() == pytest.approx(best)
    for objective, x in seen:
        assert x.dtype == np.float64 and not x.flags.writeable
        assert objective == pytest.approx(float(np.dot(COST, x)))
        assert all(np.dot(row, x) <= b + 1e-6 for row, b in zip(A, RHS))
    values = [v for v, _ in seen]
    assert values == sorted(values) and values[-1] == pytest.approx(best)


def test_a_callable_interrupts_an_lp_and_a_mip():
    calls = []

    def stop(kind, message, out, inp, data):
        calls.append(kind)
        inp.user_interrupt = True

    h = quiet_solver()
    assert h.readModel(ISRAEL) == OK
    h.setCallback(stop, None)
    assert h.startCallbackInt(int(cb.kCallbackSimplexInterrupt)) == OK
    h.run()
    assert h.getModelStatus() == vevo.VevoModelStatus.kInterrupt and calls

    m = mip_solver()
    m.setCallback(stop, None)
    m.startCallback(cb.VevoCallbackType.kCallbackMipInterrupt)
    m.run()
    assert m.getModelStatus() == vevo.VevoModelStatus.kInterrupt

    # Stopping the callback type lets the next run finish.
    assert m.stopCallback(cb.VevoCallbackType.kCallbackMipInterrupt) == OK
    m.run()
    assert m.getModelStatus() == vevo.VevoModelStatus.kOptimal


def test_an_exception_in_the_callable_is_raised_after_run():
    calls = []

    def fail(kind, message, out, inp, data):
        calls.append(kind)
        raise KeyError("from the callback")

    h = mip_solver()
    h.setCallback(fail, None)
    h.startCallback(cb.VevoCallbackType.kCallbackMipInterrupt)
    with pytest.raises(KeyError, match="from the callback"):
        h.run()
    assert len(calls) == 1  # not called again once it has failed
    # The solver is usable afterwards, and the error is not raised twice.
    h.setCallback(None, None)
    assert h.run() == OK
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal


def test_a_wrong_user_solution_inside_the_callback_raises_after_run():
    def give(kind, message, out, inp, data):
        inp.setSolution(np.array([len(COST)], dtype=np.int32), np.array([1.0]))  # index == column count

    h = mip_solver()
    h.setCallback(give, None)
    h.startCallback(cb.VevoCallbackType.kCallbackMipUserSolution)
    with pytest.raises(ValueError, match="<indices>"):
        h.run()


def test_a_user_solution_from_the_callback_is_taken():
    best, point = brute_force(COST, UPPER, A, RHS)
    statuses = []

    def give(kind, message, out, inp, data):
        if kind == cb.kCallbackMipUserSolution and not statuses:
            statuses.append(inp.setSolution(np.array(point, dtype=float)))
            assert inp.user_has_solution and list(inp.user_solution) == list(point)
            with pytest.raises(ValueError):
                inp.user_solution[0] = 1.5   # a read-only copy

    h = mip_solver()
    h.setCallback(give, None)
    h.startCallback(cb.VevoCallbackType.kCallbackMipUserSolution)
    assert h.run() == OK
    assert statuses == [OK]
    assert h.getObjectiveValue() == pytest.approx(best)


def test_the_installed_callable_and_user_data_stay_alive_until_replaced():
    records = []

    class Counter:
        def __init__(self):
            self.calls = 0

        def __call__(self, kind, message, out, inp, data):
            self.calls += 1
            records.append(out)

    class Box(list):
        pass

    counter, box = Counter(), Box()
    counter_ref, box_ref = weakref.ref(counter), weakref.ref(box)
    h = mip_solver()
    h.setCallback(counter, box)
    h.startCallback(cb.VevoCallbackType.kCallbackMipImprovingSolution)
    del counter, box
    gc.collect()
    assert counter_ref() is not None and box_ref() is not None
    h.run()
    assert counter_ref().calls > 0
    # A record kept past its callback keeps the solver alive and stays readable.
    kept = records[0]
    records.clear()
    del h
    gc.collect()
    assert kept.mip_node_count >= -1
    assert counter_ref() is not None
    del kept
    gc.collect()
    assert counter_ref() is None and box_ref() is None

    g = mip_solver()
    other = Counter()
    g.setCallback(other, None)
    g.startCallback(cb.VevoCallbackType.kCallbackMipImprovingSolution)
    other_ref = weakref.ref(other)
    del other
    assert g.setCallback(None, None) == OK
    gc.collect()
    assert other_ref() is None
    g.run()
