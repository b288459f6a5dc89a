"""Small MIPs of columns of every bound form (tests/python/small_mips.py: free, -inf <= x <= u,
boxed and binary, continuous and integer; rows of every sense; bounded, unbounded and infeasible
models) answer their exact answer (exact_mip.answer: an exact LP over the integer columns' values),
presolve on and off: the status; for an optimal one the optimum within the MIP gap, a dual bound
no better than the optimum and a point that meets every row. A model the draws or users met is
kept beside them."""
import functools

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
# answered Unknown (35354: a doubleton equation left an integer column the bounds [1, 0]).
FOUND_SEEDS = (565, 1137, 1165, 1240, 1783, 2250, 2269, 2377, 2563, 3892, 4264, 4315, 4939, 28842,
               29214, 35354)
FOUND = {m.name: m for m in (three_rows("binary"), three_rows("integer"))}


@functools.lru_cache(maxsize=None)
def model(key):
    return FOUND[key] if isinstance(key, str) else small_mips.drawn(key)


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
    if abs(objective - opt) > 1e-4 * abs(opt) + 1e-6:
        return "objective %r, not the optimum %r" % (objective, opt)
    if (bound - opt) * m.sense > 1e-9 * max(1.0, abs(opt)):
        return "dual bound %r beyond the optimum %r" % (bound, opt)
    bad = violation(m, x)
    return None if bad is None else "at a point where " + bad


# The answers the MIP solver still gets wrong, by (model, presolve): each fails until its fault is
# mended (strict), so that a mend shows here.
WORSE_POINT = ("a worse point called optimal, its dual bound beside it past the optimum, on columns unbounded "
               "below or above")
KNOWN = {(204, "off"): WORSE_POINT}


def cases():
    for key in list(DRAWS) + list(FOUND_SEEDS) + list(FOUND):
        for presolve in ("on", "off"):
            reason = KNOWN.get((key, presolve))
            marks = [pytest.mark.xfail(strict=True, reason=reason)] if reason else []
            yield pytest.param(key, presolve, marks=marks, id="%s-presolve-%s" % (key, presolve))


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


def test_the_three_row_model_is_exactly_minus_three():
    """The oracle itself on the model whose optimum is known by hand (A + E >= 2, B <= 5)."""
    for key in FOUND:
        assert exact(key)[:2] == ("Optimal", -3)
