"""Small MIPs of columns of every bound form (tests/python/small_mips.py: free, -inf <= x <= u,
boxed and binary, continuous and integer; rows of every sense; bounded, unbounded and infeasible
models) answer their exact answer (exact_mip.answer: an exact LP over the integer columns' values),
presolve on and off: the status; for an optimal one the optimum within the MIP gap, a dual bound
no better than the optimum and a point that meets every row. A model the draws or users met is
kept beside them."""
import functools
import itertools

import pytest

import small_mips
from exact_mip import INF, Model, answer, solved, three_rows, violation
from dulmet.talvex import vevo

DRAWS = range(300)
# Draws beyond DRAWS that a wider search (to 2500) met: an infeasible model answered Unknown (565)
# or "infeasible or unbounded" (1240, 1783), a worse point called optimal with its dual bound at it
# (1137, 2250, 2269, 2377); and to 6000: unbounded ones left "infeasible or unbounded" (1165, 3892,
# 4315) or called optimal (4939, where presolve made two inequalities equations), and an infeasible
# one answered Unknown (2563; 565 and 2563 lost their infeasibility to a substitution of an integer
# column whose whole values all lay outside its bounds); and to 40000 feasible ones called
# infeasible (28842, 29214: a continuous column taken as an implied integer in a <= row whose side
# is no whole number, which also made 2377 and 4264 answer worse points) and an infeasible one
# answered Unknown (35354: a doubleton equation left an integer column the bounds [1, 0]); and a
# worse point called optimal with its dual bound at it where a conflict learnt from the objective
# beside a free integer column pruned the whole tree (3667, as 204 among DRAWS); and an optimal one
# answered Unknown with an infinite dual bound where the root LP was infeasible over the bounds the
# objective cutoff gave (11739, as the cutoff_edge models below).
FOUND_SEEDS = (565, 1137, 1165, 1240, 1783, 2250, 2269, 2377, 2563, 3667, 3892, 4264, 4315, 4939, 28842,
               29214, 35354, 11739)
# Draws of models of up to three integer columns unbounded on a side (small_mips.drawn_free): 2514
# was called infeasible (presolve on) where its optimum is 3.
FREE_DRAWS = list(range(100)) + [2514]


def free_integers():
    """Three integer columns unbounded on a side, two of them bounded by the rows: optimum 18,
    answered (presolve off) optimal at 23 with its dual bound at 23, where a rounding heuristic's
    conflict learnt from the objective, beside the free x3 and x5, pruned the whole tree."""
    m = Model("three free integer columns")
    m.col("x0", -1, -INF, -4).col("x1", 3, 2, INF, "I").col("x2", -2, -4, INF, "I").col("x3", 3, -INF, INF, "I")
    m.col("x4", 3, 0, INF).col("x5", 3, -INF, INF)
    m.row({"x0": -3, "x1": 1, "x5": -3}, -INF, 20).row({"x0": -1, "x2": -3, "x3": 3}, 12, INF)
    m.row({"x0": 3, "x1": -3, "x2": -2, "x3": -3, "x4": 1}, -INF, -50)
    m.row({"x0": 2, "x1": 2, "x3": 1, "x5": -1}, -INF, 8).row({"x0": 0.5, "x1": 3, "x2": 1, "x5": 0.5}, -INF, 23)
    return m


def point_past_a_side():
    """max 3 x1 + 2 x2 - 3 x3 + 3 x4 + 0.5 x5 over a free-below integer x0 and an equation: optimum
    -20.5 at x0 = x1 = x5 = -1, x2 = -1.75, x3 = 4.5, x4 = 0. The search (presolve on) found it,
    then kept -20.499999 at x3 = 4.500000333, which breaks the first row by 1.00000000014e-6 in
    exact arithmetic (the equation beside it left the polish no room), and answered Unknown."""
    m = Model("a point kept past a side", -1)
    m.col("x0", 0, -INF, 0, "I").col("x1", 3, -3, 1, "I").col("x2", 2, -3, 0).col("x3", -3, 3, 7)
    m.col("x4", 3, -2, 0, "I").col("x5", 0.5, -1, 1, "I")
    m.row({"x1": 3, "x3": 3, "x4": 0.5, "x5": 2}, -INF, 8.5)
    m.row({"x0": 2, "x1": 0.5, "x2": -1, "x3": 3, "x4": 2, "x5": 2}, 10.75, 10.75)
    m.row({"x0": 1.5, "x3": -3, "x5": 2}, -17.5, -15.5).row({"x0": 3, "x1": 1.5, "x2": 1}, -8.75, -4.75)
    return m


def two_free_columns():
    """min x0 - 3 x1 over a free x0 and a free integer x1: optimum -2.5 at x0 = 9.5, x1 = 4. The
    feasibility jump (presolve off) found no move of a score among the free columns and moved a
    column past the end of its array: the process ended in a segmentation fault."""
    m = Model("two free columns")
    m.col("x0", 1, -INF, INF).col("x1", -3, -INF, INF, "I")
    m.row({"x0": 1, "x1": -2}, 1.5, INF).row({"x0": -1, "x1": 0.5}, -INF, -6.5)
    m.row({"x0": -3, "x1": 0.5}, -INF, -19.5).row({"x1": 1}, 2, 4).row({"x0": 0.5}, 3.5, INF)
    return m


FOUND = {m.name: m for m in (three_rows("binary"), three_rows("integer"), free_integers(), point_past_a_side(),
                             two_free_columns())}
# The optima of FOUND by hand.
FOUND_OPTIMA = {"three rows, D binary": -3, "three rows, D integer": -3, "three free integer columns": 18,
                "a point kept past a side": -20.5, "two free columns": -2.5}


def cutoff_edge(sense, cost, coefficient, side, fixed_by_rows):
    """An optimal MIP whose optimum the heuristics find before the root LP: the objective cutoff
    just below it, propagated, bounds x1 past the optimum's x1 by the cutoff's margin over its cost
    (5e-7 at a cost of 2), within the tolerance, and the root LP over that bound is infeasible,
    which proves that no point beats the cutoff. Presolve off, x1 bounded by one row beside columns
    the rows fix (as draw 11739), that LP's infeasibility was taken as refuted by the point, and
    the dual bound stayed infinite: Unknown."""
    m = Model("cutoff edge %+d %g %g %g%s" % (sense, cost, coefficient, side, " fixed by rows" * fixed_by_rows),
              sense)
    m.col("x0", 0, 0, INF).col("x1", cost, -INF, INF).col("x2", -2, -3, 4).col("z", 2, 2, 2, "I")
    if fixed_by_rows:
        m.row({"x2": 3}, 1.5, 1.5).row({"x0": 1, "z": 3}, 12, 12)
    else:
        m.row({"x2": 1}, 0.5, 0.5).row({"x0": 1}, 6, 6)
    row = {"x0": -1, "x1": coefficient, "z": 1}
    # The row bounds x1 on the side its cost improves towards.
    return m.row(row, side, INF) if cost * sense > 0 else m.row(row, -INF, side)


EDGES = {m.name: m for m in (cutoff_edge(*a) for a in itertools.product(
    (1, -1), (2, 3, -2), (1, 2, 3), (-8.5, -7.5), (True, False)))}


@functools.lru_cache(maxsize=None)
def model(key):
    if isinstance(key, tuple):
        return small_mips.drawn_free(key[1])
    if isinstance(key, str):
        return FOUND[key] if key in FOUND else EDGES[key]
    return small_mips.drawn(key)


@functools.lru_cache(maxsize=None)
def exact(key):
    return answer(model(key))


def judged(m, want, status, objective, bound, x):
    """What is wrong with the answer against the exact one, or None."""
    expected, optimum, point = want
    if status != expected:
        return "status %s, not %s" % (status, expected)
    if expected != "Optimal":
        return None
    opt = float(optimum)
    # Worse than the optimum by at most the MIP gap; better by what a point that meets the rows
    # within the feasibility tolerance (1e-6, checked below) gains there, its rows' duals times
    # that: x = 1 + 3.3e-7 in 0.5 w + 2 x <= 4.5 of cost 3 (draw 4098, presolve off) ends 1e-6
    # above the optimum of -1, as does a point of objective -1e-6 where the optimum is 0.
    worse = (objective - opt) * m.sense
    if worse > 1e-4 * abs(opt) + 1e-6 or -worse > 1e-5 * max(1.0, abs(opt)):
        return "objective %r, not the optimum %r" % (objective, opt)
    if (bound - opt) * m.sense > 1e-9 * max(1.0, abs(opt)):
        return "dual bound %r beyond the optimum %r" % (bound, opt)
    bad = violation(m, x)
    return None if bad is None else "at a point where " + bad


# The answers the MIP solver still gets wrong, by (model, presolve): each fails until its fault is
# mended (strict), so that a mend shows here.
KNOWN = {}


def cases():
    for key in list(DRAWS) + list(FOUND_SEEDS) + [("free", k) for k in FREE_DRAWS] + list(FOUND) + list(EDGES):
        for presolve in ("on", "off"):
            reason = KNOWN.get((key, presolve))
            marks = [pytest.mark.xfail(strict=True, reason=reason)] if reason else []
            name = "free-%d" % key[1] if isinstance(key, tuple) else key
            yield pytest.param(key, presolve, marks=marks, id="%s-presolve-%s" % (name, presolve))


@pytest.mark.parametrize("key, presolve", list(cases()))
def test_small_mips_answer_the_exact_answer(key, presolve):
    m = model(key)
    bad = judged(m, exact(key), *solved(m, presolve))
    assert bad is None, "%s (presolve %s): %s" % (m.name, presolve, bad)


def test_the_draws_hold_every_answer_and_column_form():
    """The draws hold optimal, unbounded and infeasible models, and each column form."""
    answers = {exact(k)[0] for k in DRAWS}
    assert answers == {"Optimal", "Unbounded", "Infeasible"}
    forms = {(kind, lo == -INF, hi == INF) for k in DRAWS for name, cost, lo, hi, kind in model(k).cols}
    assert {("C", True, True), ("C", True, False), ("C", False, False), ("I", False, False), ("I", True, False),
            ("I", True, True)} <= forms


def test_the_free_draws_hold_several_unbounded_integer_columns():
    """The free draws hold models of two and three integer columns unbounded on a side, free ones
    among them, optimal, unbounded and infeasible."""
    def unbounded(k):
        return [c for c in model(("free", k)).cols if c[4] == "I" and INF in (-c[2], c[3])]
    counts = {len(unbounded(k)) for k in FREE_DRAWS}
    assert {2, 3} <= counts
    assert any(c[2] == -INF and c[3] == INF for k in FREE_DRAWS for c in unbounded(k))
    assert {exact(("free", k))[0] for k in FREE_DRAWS} == {"Optimal", "Unbounded", "Infeasible"}


def test_the_hand_checked_models_answer_their_optimum():
    """The oracle itself on the models whose optima are known by hand: the three rows (A + E >= 2,
    B <= 5: -3), the three free integer columns (18 at x0 = -4, x1 = 2, x2 = 5, x3 = 8, x4 = 0,
    x5 = -2, each row met), the point kept past a side (-20.5, the first row and the equation
    met exactly) and the two free columns (-2.5, the first row and x1's upper bound met)."""
    for key in FOUND:
        assert exact(key)[:2] == ("Optimal", FOUND_OPTIMA[key])
