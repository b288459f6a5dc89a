"""Random small MIPs of big coefficients and big integer values (tests/python/big_mip_draws.py, a
fixed seed range, or TVX_DRAW_SEEDS "first-last" or one seed for a wider draw on demand) against
their exact optima (tests/python/exact_mip.py): passModel with presolve on and off, and for the
first few the vevo engine on the system's LP reader. Every model is feasible. An answer makes no
false claim: Optimal with the optimum (within the MIP gap) at a point that meets every row within
the tolerance in exact arithmetic once its integer columns are whole, or Unknown with the line
saying why (the point kept breaks a row by what double precision left, and no repaired point
meets it; or the infeasibility found cannot be checked); never infeasible, a solve error, or a
worse point called optimal.

These draws found: a row judged by the double of its exact activity (a side of 3e13 met by the
double, broken by 8e-4), a weakly dominated column fixed on a dual bound of -1e-8 over a range of
7e8, a column made an integer by a coefficient of 1 / 2147483649 taken as 0 on a column near
-5e11, an aggregation for cuts that dropped the value 2.5e-10 of a column near 2e9, the columns
fixed at the analytic centre of a row whose terms near 4e10 the interior point solve cannot
resolve, an LP point taken as integral whose binary 1.9e-12 from 0 moved a row of 7e11 by 1.33, a
node closed at an LP point broken by 15 in its row of 1e9 (the LP's tolerance on the scaled row)
whose repair was worse, a cost of 1e-9 lost with a parallel column merged into it, and an LP's
proof of infeasibility, and one of a degenerate basic column's bound, that dropped values near
1e-12 of columns near 1e12."""
import concurrent.futures
import glob
import os
import re
import subprocess

import pytest

from dulmet.talvex import vevo
from big_mip_draws import drawn
from child_check import HANG_GUARD, TIME_SCALE
from exact_mip import lp_text, optimum, pass_model, violation
from reader_roads import QUIET, TVX

def seed_range(variable, first, last):
    """The seeds TVX_DRAW_SEEDS gives ("first-last" or one seed), or first to last."""
    text = os.environ.get(variable, "").strip()
    if not text:
        return range(first, last + 1)
    low, _, high = text.partition("-")
    return range(int(low), int(high or low) + 1)


DRAWS = seed_range("TVX_DRAW_SEEDS", 0, 479)
ENGINE_DRAWS = range(24)
# Draws beyond the first range that were answered infeasible or with a worse point called optimal,
# each with the step that did it: a bound of a singleton column implied within the tolerance taken
# as redundant beside 1e9 s (513), a column of a range below the tolerance fixed whatever its cost
# (513), a doubleton substitution moving a side by 5e16 (2769), a coefficient strengthened on an
# integer column's fractional implied bound (3134), a tableau cut from an aggregation double
# precision cannot hold (1454, 2590), a kept point short of the proved bound (1913), a cost of 1e-9
# on a column of a range of 6e12 merged with a parallel column of cost 0 (3663), a semi-integer
# column's LP value 3.6e-13 from a whole number beside 7e11 (3647, presolve on), an LP's proof of
# infeasibility that dropped the value 1.4e-12 of a free y near -2.1e12 and so proved s <= 8e-4
# beside 7e11 s, the MIP then infeasible at the optimum (3647, presolve off), the proof of a
# degenerate basic column's bound that dropped values of 1e-10 to 3e-12 on columns near 9e10 to
# 1.2e12 and so proved the big coefficient's column below every feasible value (1148 presolve off,
# 3634), a root LP found infeasible beside terms near 9e15 over bounds that hold the incumbent (773
# presolve off: 160 was called optimal, the optimum 70; now Unknown), an inequality taken as an
# equation on its dual implied >= -1e-11 beside 1e11 s, whose activity ranges over 6e11, and a
# column substituted out of it (487, 1008, 3358, presolve on: 3.875 was called optimal, the optimum
# 7.875), the split of a merged integer y and continuous u0 that rounded y the wrong way and put u0
# beyond its bound (1405, presolve on: a solve error), a row forcing within the tolerance that fixed
# its columns where one stands beside 5e8 in another row (3042) or has a cost of -7.5e8 (3345), a
# continuous column taken as an implied integer beside 2.5e11 s, its side over the coefficient
# fractional by 2e-12 (2632), and once that was mended a column of a range of 9.4e-10 fixed at a
# bound beside 1e11 s (2687, answered right before by the implied integer), an LP taken as optimal
# at a reduced cost within the dual tolerance that over its column's or row's range weighs (presolve
# off: 2.5e-12 on a free y movable by 6.75e11 beside a row scaled to 1.5e-8, 593; -5e-10 on a row
# free to move by 1.5e12, 660; 1.4e-12 on a y of a range of 4.3e9, 3566 both ways), a point kept
# with a semi-integer column at 7.99999995 beside 1e7 whose row was judged at 8 (1732 presolve off,
# a solve error), a dive at y = 2^53 - 200 that branched without end, lower + 0.5 rounding to the
# lower bound (972 and 1412 presolve off, the time limit), and a column fixed at its lower bound by
# an analytic centre beside 1e9 s + y, y near -4e10, after the reduced costs had moved the column's
# lower bound above it: the root then infeasible (1948 presolve off), and a root LP whose presolve
# took s's bound 0 as implied within the tolerance in a row scaled to 7.45e-9 beside 1e8 s, fixed a
# free y of cost -1e-9 at its bound on the dual bound that gave, and found the LP infeasible (5802
# presolve off: called infeasible, the optimum 15 at y = -11). And the infeasibility's own check: a
# model with its rows of terms double precision cannot check loosened that presolve or the search at
# 1e12 s still called infeasible (2696, 3691, 3723, 4891, 5612 were so called Infeasible; 1118, a
# row of integer terms near 2^53, too), and infeasibilities found after presolve beside coefficients
# of 1e6 or more that a search without presolve does not find (906, 4180, 4612, 5435: a
# substitution moved a side of 1e7 s + 3 u0 + y = 6 by 2.5e13), and a parallel column fixed at a
# bound where the column compensating for it, beside 1e8 s, had its bound implied only within the
# tolerance of s (5453, 5987 presolve on: worse points called optimal).
FOUND = (487, 513, 593, 611, 660, 717, 773, 906, 972, 1008, 1118, 1148, 1405, 1412, 1454, 1732, 1913,
         1948, 2590, 2632, 2687, 2696, 2769, 3042, 3134, 3345, 3358, 3566, 3634, 3647, 3663, 3691, 3723,
         4180, 4612, 4891, 5435, 5453, 5612, 5802, 5987)
# The lines of an Unknown answer.
WARNINGS = ("cannot be checked, so the model status is Unknown",
            "and no point found meets every row, so the model status is Unknown")
STATUS = {vevo.VevoModelStatus.kOptimal: "Optimal", vevo.VevoModelStatus.kUnknown: "Unknown",
          vevo.VevoModelStatus.kInfeasible: "Infeasible"}


def judged(m, opt, status, objective, x, out):
    """What is wrong with the answer's claim (x None: the engine's, judged by its objective only), or
    None: an Unknown answer names why and claims nothing."""
    if status == "Unknown":
        return None if any(w in out for w in WARNINGS) else "Unknown without a line saying why"
    if status != "Optimal":
        return "status %s" % status
    worse = (objective - float(opt)) * m.sense
    if worse > 1e-4 * abs(float(opt)) + 1e-5:
        return "objective %r, not the optimum %r" % (objective, float(opt))
    bad = None if x is None else violation(m, x)
    return None if bad is None else "at a point where " + bad


def solve(m, presolve, time_limit, capfd):
    h = vevo.LinearSolver()
    assert h.setOptionValue("presolve", presolve) == vevo.VevoStatus.kOk
    assert h.setOptionValue("time_limit", time_limit) == vevo.VevoStatus.kOk
    assert pass_model(h, m) == vevo.VevoStatus.kOk
    h.run()
    return (STATUS.get(h.getModelStatus(), str(h.getModelStatus())), h.getInfo().objective_function_value,
            list(h.getSolution().col_value), capfd.readouterr().out)


@pytest.mark.parametrize("presolve", ["on", "off"])
@pytest.mark.usefixtures("console_log_manager")
def test_drawn_models_make_no_false_claim(capfd, presolve):
    wrong = []
    for seed in DRAWS:
        m = drawn(seed)
        status, objective, x, out = solve(m, presolve, 20.0 * TIME_SCALE, capfd)
        bad = judged(m, optimum(m), status, objective, x, out)
        if bad:
            wrong.append("draw %d: %s" % (seed, bad))
    assert not wrong, "\n".join(wrong)


@pytest.mark.parametrize("presolve", ["on", "off"])
@pytest.mark.usefixtures("console_log_manager")
def test_draws_found_beyond_the_range_make_no_false_claim(capfd, presolve):
    wrong = []
    for seed in FOUND:
        m = drawn(seed)
        status, objective, x, out = solve(m, presolve, 20.0 * TIME_SCALE, capfd)
        bad = judged(m, optimum(m), status, objective, x, out)
        if bad:
            wrong.append("draw %d: %s" % (seed, bad))
    assert not wrong, "\n".join(wrong)


def run_engine(folder, seed):
    m = drawn(seed)
    stem = os.path.join(folder, "d%d" % seed)
    os.makedirs(stem)
    with open(os.path.join(stem, "m.lp"), "w") as f:
        f.write(lp_text(m))
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=true",
                                           "-vevo.write_solution_file=s.sol", "-lp=m.lp"],
                          capture_output=True, timeout=HANG_GUARD, cwd=stem)
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    status = {30: "Optimal", 0: "Unknown", 20: "Infeasible"}.get(done.returncode, "exit %d" % done.returncode)
    files = glob.glob(os.path.join(stem, "*.sol"))
    found = re.search(r"^Objective (\S+)", open(files[0]).read(), re.M) if files else None
    return m, status, found and float(found.group(1)), out


def test_drawn_models_are_answered_with_their_optimum_by_the_engine(tmp_path):
    """The engine's solution file holds 15 or 16 digits, too few to check the rows: its objective
    is judged, where its status is Optimal."""
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        answers = list(pool.map(lambda seed: run_engine(str(tmp_path), seed), ENGINE_DRAWS))
    wrong = []
    for seed, (m, status, objective, out) in zip(ENGINE_DRAWS, answers):
        bad = judged(m, optimum(m), status, objective, None, out) if objective is not None or \
            status == "Unknown" else "no solution (%s)" % status
        if bad:
            wrong.append("draw %d: %s\n%s" % (seed, bad, out[-1500:]))
    assert not wrong, "\n".join(wrong)
