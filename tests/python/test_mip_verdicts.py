"""A MIP's verdict stands on what its proof used: an infeasibility that rows of 0/1 coefficients (or
a margin far beyond double precision's rounding) prove is Infeasible beside rows whose terms double
precision cannot check at the tolerance, and Unknown, naming the rows, only where the proof needs
them; presolve's reductions on columns unbounded below keep the optimum, and an integer column's
fractional bound is its whole value inside. Each case holds its answer
by construction (a count no set of binaries meets, a budget below the cheapest picks) or by hand,
through passModel with presolve on and off and through tvx on the system's LP reader."""
import math
import os
import random
import re
import subprocess

import pytest

from dulmet.talvex import vevo
import ordinary_mips as om
from child_check import HANG_GUARD
from exact_mip import INF, Model, lp_text, pass_model, solved, three_rows
from reader_roads import QUIET, TVX

MAGNITUDES = (1e6, 1e9, 1e10, 1e11, 1e12)


def big_m_beside_a_count(big_m, least=3):
    """z1 + z2 >= least on two binaries beside x - M y <= 0: infeasible for least 3 at every M."""
    m = Model("count beside M = %g" % big_m)
    m.col("z1", 1, 0, 1, "I").col("z2", 1, 0, 1, "I").col("x", 1, 0, INF).col("y", 0, 0, 1, "I")
    m.row({"z1": 1, "z2": 1}, least, INF)
    return m.row({"x": 1, "y": -big_m}, -INF, 0)


def fund(most=8, cap=5e9, total=2e10):
    """A fund of 50 to 200 million dollars in cents over 12 holdings of 1 to 50 million dollars
    each, at least 9 and at most `most` picks: infeasible for most 8. Feasible for most 8 with at
    least 3: the four best returns at the cap."""
    r = random.Random(5)
    m = Model("fund, at most %d picks" % most, -1)
    for j in range(12):
        m.col("a%d" % j, round(r.uniform(0.02, 0.09), 4), 0, cap).col("p%d" % j, 0, 0, 1, "I")
        m.row({"a%d" % j: 1, "p%d" % j: -cap}, -INF, 0)
        m.row({"a%d" % j: 1, "p%d" % j: -1e8}, 0, INF)
    m.row({"a%d" % j: 1 for j in range(12)}, 5e9, total)
    m.row({"p%d" % j: 1 for j in range(12)}, 9 if most == 8 else 3, INF)
    return m.row({"p%d" % j: 1 for j in range(12)}, -INF, most)


def fund_optimum():
    m = fund(most=9)
    return sum(sorted((c[1] for c in m.cols if c[0].startswith("a")), reverse=True)[:4]) * 5e9


def fractional_bound_presolved():
    """max 3 x1 over an integer -1 <= x1 <= 1.5 beside -x1 <= 0 and a free integer: 3 at x1 = 1."""
    m = Model("integer bound 1.5, one row", -1)
    m.col("x0", 0, -INF, INF, "I").col("x1", 3, -1, 1.5, "I")
    return m.row({"x1": -1}, -INF, 0)


def fractional_bound_searched():
    """A drawn model (cbc and an exact oracle give -2) of an integer -1 <= x2 <= 1.5 beside free
    and -inf <= x3 <= -1 columns."""
    m = Model("integer bound 1.5, five rows", -1)
    m.col("x0", -0.5, 0, 5, "I").col("x1", 0, -INF, INF).col("x2", 1, -1, 1.5, "I")
    m.col("x3", 0, -INF, -1).col("x4", -2, 0, 1, "I")
    m.row({"x1": -2, "x2": 0.5, "x4": 1}, -2.5, -0.5).row({"x1": -1, "x4": 3}, 0.5, 3)
    m.row({"x1": -2, "x2": 3, "x4": -1}, -5.5, 1.5).row({"x0": -2, "x1": 0.5, "x2": 3}, -INF, -0.5)
    return m.row({"x1": -1, "x3": -2}, 4, 4)


def unbounded(feasible):
    """min -x - y over x - y <= 2.5, an integer x >= 0 and y >= 0: unbounded; beside 2 z = 1 on an
    integer z, infeasible (presolve and the search found both \"infeasible or unbounded\")."""
    m = Model("unbounded" if feasible else "unbounded direction, infeasible")
    m.col("x", -1, 0, INF, "I").col("y", -1, 0, INF).col("z", 0, -5, 5, "I")
    m.row({"x": 1, "y": -1}, -INF, 2.5)
    return m.row({"z": 2}, 2 if feasible else 1, 2 if feasible else 1)


# (model, status, objective): infeasible forms at every magnitude beside their feasible neighbours.
CASES = [(big_m_beside_a_count(c), "Infeasible", None) for c in MAGNITUDES]
CASES += [(big_m_beside_a_count(c, least=2), "Optimal", 2.0) for c in MAGNITUDES]
CASES += [(fund(), "Infeasible", None), (fund(most=9), "Optimal", fund_optimum())]
CASES += [(om.budget(1, low=c / 4, high=c, loose=True, form=form), "Infeasible", None)
          for c in (2e9, 1e10, 1e11, 1e12) for form in ("count", "small")]
CASES += [(three_rows(kind), "Optimal", -3.0) for kind in ("binary", "integer", "continuous")]
CASES += [(fractional_bound_presolved(), "Optimal", 3.0), (fractional_bound_searched(), "Optimal", -2.0)]
CASES += [(unbounded(True), "Unbounded", None), (unbounded(False), "Infeasible", None)]
def wrong_answer(status, objective, expected, optimum):
    if status != expected:
        return "status %s, not %s" % (status, expected)
    if optimum is not None and abs(objective - optimum) > 1e-6 * max(1.0, abs(optimum)):
        return "objective %r, not %r" % (objective, optimum)
    return None


@pytest.mark.parametrize("presolve", ["on", "off"])
def test_each_verdict_stands_on_its_proof(presolve):
    wrong = []
    for m, expected, optimum in CASES:
        bad = wrong_answer(*solved(m, presolve)[:2], expected, optimum)
        if bad:
            wrong.append("%s: %s" % (m.name, bad))
    assert not wrong, "\n".join(wrong)


def test_the_engine_gives_each_verdict(tmp_path):
    wrong = []
    for k, (m, expected, optimum) in enumerate(CASES):
        path = tmp_path / ("m%d.lp" % k)
        path.write_text(lp_text(m))
        done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-lp=" + str(path)],
                              capture_output=True, timeout=HANG_GUARD, cwd=str(tmp_path))
        out = done.stdout.decode("utf-8", "replace")
        status = {30: "Optimal", 0: "Unknown", 20: "Infeasible"}.get(done.returncode, "exit %d" % done.returncode)
        if status == "Infeasible" and "VEVO model status = Unbounded" in out:
            status = "Unbounded"  # exit 20: no solution, infeasible or unbounded
        found = re.findall(r"model objective value = (\S+)", out)
        bad = wrong_answer(status, float(found[-1]) if found else math.nan, expected, optimum)
        if bad:
            wrong.append("%s: %s\n%s" % (m.name, bad, out[-1500:]))
    assert not wrong, "\n".join(wrong)


def test_an_infeasibility_that_needs_an_uncheckable_row_is_unknown_naming_it(capfd):
    """x <= 1e6 s over s <= 1e4 beside x >= 1e10 + 5: infeasible by 5, less than the room a
    loosened row of terms near 2e10 gets, so the proof needs the row, and the answer says which."""
    m = Model("needs the row").col("x", 1, 1e10 + 5, 2e10).col("s", 0, 0, 1e4).col("z", 1, 0, 1, "I")
    m.row({"x": 1, "s": -1e6}, -INF, 0).row({"z": 1}, 1, INF)
    for presolve in ("on", "off"):
        h = vevo.LinearSolver()
        assert h.setOptionValue("presolve", presolve) == vevo.VevoStatus.kOk
        assert pass_model(h, m) == vevo.VevoStatus.kOk
        h.run()
        out = capfd.readouterr().out
        assert h.getModelStatus() == vevo.VevoModelStatus.kUnknown, presolve
        assert "the proof needs them (r0)" in out, out[-2000:]
