"""A cost of 1e20 or more (the option infinite_cost) is infinite on every road and call that sets
a cost: the LP and MPS readers (through readModel and through tvx, on the system's readers and
HiGHS's), passModel, addCol, changeColCost and addLinearObjective (blended and lexicographic):
its column is fixed at the bound its cost favours, and each road answers the one status and
objective. addLinearObjective took such a cost as written; a lexicographic objective holding one
that would bound the next objectives is refused. A MIP whose LP relaxation restored
infinite costs wrote outside a heap buffer and ended the interpreter (a model the written-models
generator made, run here on every road)."""
import os
import re
import subprocess

import numpy as np
import pytest

from child_check import HANG_GUARD
from dulmet.talvex import vevo
from exact_mip import INF, Model, lp_text, pass_model
from reader_roads import QUIET, TVX

STATUS = {vevo.VevoModelStatus.kOptimal: "Optimal", vevo.VevoModelStatus.kInfeasible: "Infeasible",
          vevo.VevoModelStatus.kUnknown: "Unknown", vevo.VevoModelStatus.kTimeLimit: "TimeLimit"}


def held_off_its_bound():
    # min 1e20 x + y, x + y >= 3, y <= 2 integer: x fixed at 0 leaves the rows infeasible, so the
    # status cannot be known (as written, x = 1 would be optimal at 1e20 + 2).
    m = Model("held off its bound", 1)
    return m.col("x", 1e20, 0, 4).col("y", 1, 0, 2, "I").row({"x": 1, "y": 1}, 3, INF)


def at_its_bound():
    # max -1e21 x + y, x + y <= 3, x in [1, 4], y in [0, 5] integers: x fixed at 1, y = 2, the
    # objective -inf (the cost is -inf in the model held).
    m = Model("at its bound", -1)
    return m.col("x", -1e21, 1, 4, "I").col("y", 1, 0, 5, "I").row({"x": 1, "y": 1}, -INF, 3)


# Each model with its one verdict: (status, objective or None).
MODELS = [(held_off_its_bound(), ("Unknown", None)), (at_its_bound(), ("Optimal", -INF))]
DATA = os.path.join(os.path.dirname(__file__), "..", "data", "lp")
RESTORED = os.path.join(DATA, "infinite_costs_restored_2350.mps")


def quiet():
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    return h


def answered(h):
    h.run()
    status = STATUS.get(h.getModelStatus(), str(h.getModelStatus()))
    return status, h.getInfo().objective_function_value if status == "Optimal" else None


def without_costs(m):
    bare = Model(m.name, m.sense)
    for name, cost, lo, hi, kind in m.cols:
        bare.col(name, 0, lo, hi, kind)
    bare.rows = m.rows
    return bare


def written(m, path):
    """The model's file: the LP text, or the MPS file the writer writes (a cost of 1e20 or more
    as 1e20)."""
    if path.endswith(".lp"):
        with open(path, "w") as f:
            f.write(lp_text(m))
    else:
        writer = quiet()
        assert pass_model(writer, m) == vevo.VevoStatus.kOk
        assert writer.writeModel(path) == vevo.VevoStatus.kOk
    return path


def by_read(m, tmp_path, suffix):
    h = quiet()
    assert h.readModel(written(m, str(tmp_path / ("m." + suffix)))) != vevo.VevoStatus.kError
    return h


def by_pass(m, tmp_path):
    h = quiet()
    assert pass_model(h, m) == vevo.VevoStatus.kOk
    return h


def by_add_col(m, tmp_path):
    h = quiet()
    assert h.changeObjectiveSense(vevo.ObjSense.kMaximize if m.sense < 0 else vevo.ObjSense.kMinimize) == \
        vevo.VevoStatus.kOk
    for j, (name, cost, lo, hi, kind) in enumerate(m.cols):
        assert h.addCol(cost, lo, hi, 0, np.array([], np.int32), np.array([], np.float64)) != vevo.VevoStatus.kError
        if kind == "I":
            assert h.changeColIntegrality(j, vevo.VevoVarType.kInteger) == vevo.VevoStatus.kOk
    names = m.names()
    for coefficients, lo, hi in m.rows:
        index = np.array([names.index(n) for n in coefficients], np.int32)
        assert h.addRow(lo, hi, len(index), index, np.array(list(coefficients.values()), np.float64)) != \
            vevo.VevoStatus.kError
    return h


def by_change_col_cost(m, tmp_path):
    h = quiet()
    assert pass_model(h, without_costs(m)) == vevo.VevoStatus.kOk
    for j, c in enumerate(m.cols):
        assert h.changeColCost(j, c[1]) != vevo.VevoStatus.kError
    return h


def by_linear_objective(blend):
    def build(m, tmp_path):
        h = quiet()
        assert h.setOptionValue("blend_multi_objectives", blend) == vevo.VevoStatus.kOk
        assert pass_model(h, without_costs(m)) == vevo.VevoStatus.kOk
        o = vevo.VevoLinearObjective()
        # A blended objective is minimised: the model's sense is the weight's sign.
        o.weight, o.offset, o.coefficients = float(m.sense), 0.0, [c[1] for c in m.cols]
        assert h.addLinearObjective(o) == vevo.VevoStatus.kOk
        return h
    return build


ROADS = {"readModel LP": lambda m, p: by_read(m, p, "lp"), "readModel MPS": lambda m, p: by_read(m, p, "mps"),
         "passModel": by_pass, "addCol": by_add_col, "changeColCost": by_change_col_cost,
         "addLinearObjective blended": by_linear_objective(True),
         "addLinearObjective lexicographic": by_linear_objective(False)}


def verdict_of(m, road, status, objective):
    """The answer as the model's own sense gives it: a blended objective is the minimised one."""
    if objective is not None and road == "addLinearObjective blended":
        objective *= m.sense
    return status, objective


@pytest.mark.parametrize("road", list(ROADS))
def test_every_call_takes_a_cost_of_1e20_as_infinite(tmp_path, road):
    for m, want in MODELS:
        got = verdict_of(m, road, *answered(ROADS[road](m, tmp_path)))
        assert got == want, "%s by %s" % (m.name, road)


def tvx(path, zt, cwd, limit=20):
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=" + zt,
                                           "-vevo.time_limit=%d" % limit, "-lp=" + path],
                          capture_output=True, timeout=HANG_GUARD, cwd=cwd)
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    status = {30: "Optimal", 0: "Unknown", 20: "Infeasible", 102: "TimeLimit"}.get(done.returncode, "exit %d" % done.returncode)
    found = re.findall(r"model objective value = (\S+)", out)
    return status, float(found[-1]) if status == "Optimal" and found else None, out


@pytest.mark.parametrize("zt", ["true", "false"], ids=["system reader", "HiGHS reader"])
def test_the_engine_takes_a_cost_of_1e20_as_infinite(tmp_path, zt):
    for k, (m, want) in enumerate(MODELS):
        for suffix in ("lp", "mps"):
            path = written(m, str(tmp_path / ("m%d.%s" % (k, suffix))))
            status, objective, out = tvx(path, zt, str(tmp_path))
            assert (status, objective) == want, "%s (%s):\n%s" % (m.name, suffix, out[-2000:])


def test_the_model_whose_relaxation_restored_infinite_costs_answers_alike_on_every_road(tmp_path):
    """Costs of +-1e20 on integer columns beside costs of 1e19 (which the LP relaxation's magnified
    costs made infinite): readModel and tvx on both readers run to the time limit of 1 s, none
    ending the process (its search is long: the point is the relaxation's restore)."""
    read = quiet()
    assert read.setOptionValue("time_limit", 1.0) == vevo.VevoStatus.kOk
    assert read.readModel(RESTORED) != vevo.VevoStatus.kError
    assert answered(read)[0] == "TimeLimit"
    for zt in ("true", "false"):
        status, objective, out = tvx(RESTORED, zt, str(tmp_path), limit=1)
        assert status == "TimeLimit", out[-2000:]


@pytest.mark.parametrize("infinite_first, tolerance, refused", [(True, 0.0, True), (True, -1.0, False),
                                                                  (False, 0.0, False)],
                         ids=["bounding the next", "no tolerance", "last"])
def test_a_lexicographic_objective_bounding_the_next_by_an_infinite_cost_is_refused(capfd, console_log_manager,
                                                                                     infinite_first, tolerance, refused):
    """Two objectives of the model at its bound, min 1e21 x and max y: where the first (by
    priority) holds the infinite cost and a tolerance makes it a bound row for the next, the solve
    is refused with its line; without a tolerance, or with the cost in the last objective, it is
    solved (x fixed at 1, y = 2)."""
    h = quiet()
    assert h.setOptionValue("output_flag", True) == vevo.VevoStatus.kOk
    assert h.setOptionValue("blend_multi_objectives", False) == vevo.VevoStatus.kOk
    assert pass_model(h, without_costs(at_its_bound())) == vevo.VevoStatus.kOk
    for coefficients, weight, first in (([1e21, 0.0], 1.0, infinite_first), ([0.0, 1.0], -1.0, not infinite_first)):
        o = vevo.VevoLinearObjective()
        o.weight, o.offset, o.coefficients, o.priority = weight, 0.0, coefficients, 2 if first else 1
        o.abs_tolerance = tolerance
        assert h.addLinearObjective(o) == vevo.VevoStatus.kOk
    capfd.readouterr()
    status = h.run()
    out = capfd.readouterr().out
    line = "Cannot perform lexicographic optimization with an infinite cost in objective 0, of priority 2"
    if refused:
        assert status == vevo.VevoStatus.kError and line in out, out[-2000:]
    else:
        assert status != vevo.VevoStatus.kError and line not in out, out[-2000:]
        assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
        assert list(h.getSolution().col_value) == [1.0, 2.0]
