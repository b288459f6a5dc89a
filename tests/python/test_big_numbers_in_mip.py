"""MIPs of big coefficients (1e6 to 1e12) beside free, bounded and semi-continuous integer columns,
and of integer values near 2^31 and 2^53, in both senses, on every road into the MIP solver:
passModel with presolve on and off, and the vevo engine on the system's LP reader and on HiGHS's,
presolve on and off. Each optimum is the exact one (tests/python/exact_mip.py, by enumeration).

Each road gives the oracle's one answer: Optimal with the optimum (within the MIP gap, 1e-4), at a
point that meets every row within the tolerance in exact arithmetic once its integer columns are
whole, or Infeasible where the enumeration finds no point. None answers Unknown (the big-M model
below was answered Unknown at 1e9, 2^31 and 1e10 from its rows' magnitudes, though its point meets
the row), infeasible (its scaled row lost the entries of t and y and said 1e9 s = 0), a solve error
or a worse point called optimal (the others, by the steps named beside them)."""
import concurrent.futures
import glob
import os
import random
import re
import shutil
import subprocess

import pytest

from dulmet.talvex import vevo
from child_check import HANG_GUARD
from exact_mip import INF, Model, lp_text, optimum, pass_model, violation
from reader_roads import QUIET, TVX

# The lines of an answer whose status is Unknown: none of these models gives one.
UNKNOWN_LINES = ("cannot be checked, so the model status is Unknown",
                 "and no point found meets every row, so the model status is Unknown")


def warned(out):
    """Whether the run's output says that its status is Unknown, and why."""
    return any(text in out for text in UNKNOWN_LINES)


def big_m(c, y, sense):
    """min -2.5 s + t subject to c s + 0.3 t + y = 0, s in [2, 10], t in [3, 10], y integer (free
    or bounded near its values): the optimum -22 + 2.25 / c at s = 10 - 0.9 / c, t = 3, y = -10 c."""
    m = Model("big_m c=%g y %s %s" % (c, y, "min" if sense > 0 else "max"), sense)
    m.col("s", -2.5 * sense, 2, 10).col("t", sense, 3, 10)
    m.col("y", 0, *((-INF, INF) if y == "free" else (-(10 * c + 3), -2 * c)), "I")
    return m.row({"s": c, "t": 0.3, "y": 1}, 0, 0)


def knapsack(k, lower, upper, side, sense):
    """max x + z / 2 subject to x + k z <= side, x integer in [lower, upper], z binary."""
    m = Model("knapsack k=%g x in [%r, %r] <= %r %s" % (k, lower, upper, side, "max" if sense < 0 else "min"), sense)
    m.col("x", -sense, lower, upper, "I").col("z", -0.5 * sense, 0, 1, "I")
    return m.row({"x": 1, "z": k}, -INF, side)


def indicator(c, semi, sense):
    """min -v + z / 2 subject to v - c z <= 0.3 w, z semi-integer in {0} and [1, 4] (or
    semi-continuous in {0} and [2, 40], v then an integer), w in [0, 10]."""
    m = Model("indicator c=%g %s %s" % (c, semi, "min" if sense > 0 else "max"), sense)
    if semi == "SI":
        m.col("v", -sense, 0, 3.5 * c).col("z", 0.5 * sense, 1, 4, "SI")
    else:
        m.col("v", -sense, 0, 3.5 * c + 0.75, "I").col("z", 0.5 * sense, 2, 40, "SC")
    m.col("w", sense, 0, 10)
    return m.row({"v": 1, "z": -c, "w": -0.3}, -INF, 0)


def market_split(planted):
    """Twelve integer columns, each in [2^31, 2^31 + 1], and two equations of coefficients below
    100 (a market split problem shifted by 2^31): the root heuristics find no point, so the
    feasibility pump rounds the relaxation, whose values it converted to a 32-bit HighsInt
    (undefined beyond 2^31). Its sides are half the coefficients' sum (infeasible, as the
    enumeration finds) or those of a planted point."""
    r = random.Random(0)
    low = 2.0 ** 31
    m = Model("market split %s" % ("planted" if planted else "of halves"), 1)
    for j in range(12):
        m.col("x%d" % j, 0, low, low + 1, "I")
    point = [r.randint(0, 1) for j in range(12)]
    for i in range(2):
        a = [r.randint(0, 99) for j in range(12)]
        side = sum(a[j] * point[j] for j in range(12)) if planted else sum(a) // 2
        m.row({"x%d" % j: a[j] for j in range(12)}, low * sum(a) + side, low * sum(a) + side)
    return m


def found(name, sense, cols, rows):
    m = Model(name, sense)
    for col in cols:
        m.col(*col)
    for row in rows:
        m.row(*row)
    return m


# Models a search of such MIPs met, each answered wrongly by the step named.
FOUND = [
    # Presolve bounded the integer x from the row with y's tolerance: x >= -1, where y = 2^31 + 1.
    # (Without presolve x = -0.99999999953, integral within 1e-6, gives -1 + 4.7e-10 at y = 2^31.)
    found("doubleton equation of two integers", 1, [("y", 0, -2147483653, 2147483648, "I"), ("x", 1, -3, 12, "I")],
          [({"y": 1, "x": 2.0 ** 31}, 1, 1)]),
    # Presolve substituted z out of the equation, leaving y the entry 1e-10 in z's semi-continuous
    # rows, which the LP relaxation dropped: z was 0.
    found("doubleton equation of a semi-continuous column", 1, [("y", 0, -INF, INF, "I"), ("z", -1, 2, 40, "SC")],
          [({"y": 1, "z": 1e10}, -5, -5)]),
    # The same through the aggregator.
    found("aggregated semi-continuous columns", -1,
          [("y", 0, -INF, INF, "I"), ("z0", -1, 2, 40, "SC"), ("z1", 0.5, 2, 40, "SC")],
          [({"y": 1, "z0": 1e9, "z1": -1e9}, 3000000000.75, 3000000000.75)]),
    # Presolve made the continuous c an implied integer of step 2^-31 (its coefficient's inverse),
    # so its cost fell below the LP's dual tolerance over a range of 1e10: a solve error.
    found("continuous column made an integer of step 2^-31", -1,
          [("y", 0, -INF, INF, "I"), ("c", -2.5, 2, 10), ("i", -1.5, -3, 12, "I")],
          [({"y": 1, "c": 2.0 ** 31, "i": 0.25}, 10000000000.5, 10000000000.5), ({"y": 1, "c": 3}, -INF, -5)]),
    # The row's integer scaling took 1 as a multiple of 1e10 (the fraction of 1 / 1e10 is below
    # epsilon), so y became a multiple of 1e10 too.
    found("integral row scaled by 1e10", 1, [("y", 0, -INF, INF, "I"), ("i0", -1.5, -3, 12, "I"),
                                             ("i1", -1.5, -3, 12, "I")],
          [({"y": 1, "i0": 1e10, "i1": 1e10}, 1, 1)]),
]

# The models of a point within the tolerances better than the optimum.
TOLERATED = {"doubleton equation of two integers"}

MODELS = ([big_m(c, y, s) for c in (1e6, 1e9, 2.0 ** 31, 1e10, 1e12) for y in ("free", "bounded") for s in (1, -1)]
          + [knapsack(k, lo, hi, side, s) for k in (1e6, 1e12)
             for lo, hi, side in ((0, 2.0 ** 31 + 10, 2.0 ** 31 + 0.5), (2.0 ** 53 - 100, 2.0 ** 53, 2.0 ** 53 - 3),
                                  (-2.0 ** 31 - 20, 2.0 ** 31, -2.0 ** 31 - 0.5)) for s in (1, -1)]
          + [indicator(c, semi, s) for c in (1e6, 2.0 ** 31, 1e10) for semi in ("SI", "SC") for s in (1, -1)]
          + [market_split(planted) for planted in (True, False)] + FOUND)
OPTIMA = {m.name: optimum(m) for m in MODELS}


def judged(m, status, objective, x, out):
    """What is wrong with the answer (its status, objective, its point or None, the run's output),
    or None. An objective better than the optimum is one the tolerances allow (a bound met within
    1e-6 times a coefficient of 1e9 moves a row by 1e3): only a point shows it; without one the
    objective is the optimum's."""
    if OPTIMA[m.name] is None:
        return None if status == "Infeasible" else "status %s of an infeasible model" % status
    opt = float(OPTIMA[m.name])
    if status != "Optimal":
        return "status %s%s, not Optimal" % (status, " (with its line)" if warned(out) else "")
    worse = (objective - opt) * m.sense
    if worse > 1e-4 * abs(opt) + 1e-5 or (x is None and m.name not in TOLERATED and -worse > 1e-4 * abs(opt) + 1e-5):
        return "objective %r, not the optimum %r" % (objective, opt)
    bad = None if x is None else violation(m, x)
    return None if bad is None else "at a point where " + bad


STATUS = {vevo.VevoModelStatus.kOptimal: "Optimal", vevo.VevoModelStatus.kUnknown: "Unknown",
          vevo.VevoModelStatus.kInfeasible: "Infeasible"}


@pytest.mark.parametrize("presolve", ["on", "off"])
def test_passed_models_are_answered_with_their_optimum(capfd, console_log_manager, presolve):
    wrong = []
    for m in MODELS:
        h = vevo.LinearSolver()
        assert h.setOptionValue("presolve", presolve) == vevo.VevoStatus.kOk
        assert pass_model(h, m) == vevo.VevoStatus.kOk
        h.run()
        status = STATUS.get(h.getModelStatus(), str(h.getModelStatus()))
        bad = judged(m, status, h.getInfo().objective_function_value, list(h.getSolution().col_value),
                     capfd.readouterr().out)
        if bad:
            wrong.append("%s: %s" % (m.name, bad))
    assert not wrong, "\n".join(wrong)


def run_engine(folder, k, m, zt, presolve):
    """The vevo engine on the model's LP file: (status, the objective of its solution file, output).
    The file's values have 15 or 16 digits, too few to check a row of terms near 1e12."""
    stem = os.path.join(folder, "m%d_%s_%s" % (k, zt, presolve))
    os.makedirs(stem)
    path = os.path.join(stem, "m.lp")
    with open(path, "w") as f:
        f.write(lp_text(m))
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=" + zt,
                                           "-vevo.presolve=" + presolve, "-vevo.write_solution_file=s.sol",
                                           "-lp=" + path], capture_output=True, timeout=HANG_GUARD, cwd=stem)
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    status = {30: "Optimal", 0: "Unknown", 20: "Infeasible"}.get(done.returncode, "exit %d" % done.returncode)
    files = glob.glob(os.path.join(stem, "*.sol"))
    found = re.search(r"^Objective (\S+)", open(files[0]).read(), re.M) if files else None
    return status, found and float(found.group(1)), out


@pytest.mark.parametrize("presolve", ["on", "off"])
@pytest.mark.parametrize("zt", ["true", "false"], ids=["system reader", "HiGHS reader"])
def test_read_models_are_answered_with_their_optimum_by_the_engine(tmp_path, zt, presolve):
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        answers = list(pool.map(lambda k: run_engine(str(tmp_path), k, MODELS[k], zt, presolve), range(len(MODELS))))
    wrong = []
    for m, (status, objective, out) in zip(MODELS, answers):
        bad = judged(m, status, objective, None, out) if objective is not None or status == "Infeasible" else \
            "no solution (%s)" % status
        if bad:
            wrong.append("%s: %s\n%s" % (m.name, bad, out[-1500:]))
    assert not wrong, "\n".join(wrong)


def test_a_mip_start_of_the_big_m_model_is_improved_to_the_optimum(console_log_manager):
    """With the point s = 2, t = 10/3, y = -2000000001 (objective -5/3) handed over, the solve goes
    on to the optimum: it stopped at the start point, which the scaled row judged optimal."""
    m = big_m(1e9, "free", 1)
    h = vevo.LinearSolver()
    assert pass_model(h, m) == vevo.VevoStatus.kOk
    assert h.setSolution2([2.0, 10 / 3, -2000000001.0]) == vevo.VevoStatus.kOk
    h.run()
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
    assert h.getInfo().objective_function_value == pytest.approx(float(OPTIMA[m.name]), abs=1e-6)
    assert violation(m, list(h.getSolution().col_value)) is None


CBC_EXPORT = os.path.join(os.path.dirname(__file__), "..", "data", "lp", "big_m_cbc_export.mps.bin")


def cbc_export_model():
    """The model of tests/data/lp/big_m_cbc_export.mps.bin, as cbc's -export wrote it (its integer
    column by a UI bound of 1e+30)."""
    m = Model("cbc export", 1)
    m.col("C0000000", -2.5, 2, 10).col("C0000001", 1, 3, 10).col("C0000002", -1, 0, 1)
    m.col("C0000003", 0, -INF, INF, "I")
    return m.row({"C0000000": 1e10, "C0000001": 0.3, "C0000002": 1e6, "C0000003": 1}, 0, 0)


@pytest.mark.parametrize("zt", ["true", "false"], ids=["system reader", "HiGHS reader"])
def test_the_big_m_model_as_cbc_exports_it_is_answered_with_its_optimum(tmp_path, zt):
    """Coefficients 1e6 and 1e10 beside a free integer column: answered infeasible on both roads, and
    then Unknown from the row's magnitudes; its optimum's point meets the row."""
    m = cbc_export_model()
    path = tmp_path / "cbc.mps"
    shutil.copy(CBC_EXPORT, path)
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=" + zt,
                                           "-vevo.write_solution_file=s.sol", "-lp=" + str(path)],
                          capture_output=True, timeout=HANG_GUARD, cwd=str(tmp_path))
    out = done.stdout.decode("utf-8", "replace")
    assert done.returncode == 30, out[-3000:]
    text = open(glob.glob(str(tmp_path / "*.sol"))[0]).read()
    objective = float(re.search(r"^Objective (\S+)", text, re.M).group(1))
    assert objective == pytest.approx(float(optimum(m)), rel=1e-9), out[-3000:]


@pytest.mark.skipif(shutil.which("glpsol") is None, reason="glpsol (Debian's glpk-utils) is not installed")
def test_the_optima_are_glpsols(tmp_path):
    """glpsol, which judges rows relative to their size, answers each big-M model so (within 1e-8)."""
    for k, m in enumerate(MODELS[:20]):
        path = tmp_path / ("m%d.lp" % k)
        path.write_text(lp_text(m))
        done = subprocess.run(["glpsol", "--lp", str(path), "-o", str(tmp_path / "out.txt")], capture_output=True,
                              text=True, timeout=120)
        assert done.returncode == 0, done.stdout[-2000:]
        found = re.search(r"^Objective:\s+\S+ = (\S+)", (tmp_path / "out.txt").read_text(), re.M)
        assert float(found.group(1)) == pytest.approx(float(OPTIMA[m.name]), rel=1e-8), m.name
