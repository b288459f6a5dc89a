"""MIPs whose integer columns have finite bounds beyond the integer types (-2^63, below it, beyond
HighsInt's range, up to the 1e19 the readers still take as finite) solve to their optimum on every
road: the system's LP reader, HiGHS's LP reader and HiGHS's EMS reader. The MIP solver's cut
generation, reduced cost fixing and rounding converted such bounds to integers (INT64_MIN - 1 in
the cmir separator's floor for a bound of -2^63, conversions beyond the range of HighsInt and
int64_t): under the sanitizers the run ended with a report, without them the answer came through
undefined behaviour. The first model's optimum is found here by enumeration; the others' are
those of cbc (checked against it where it is installed), each model met by a random search of
such MIPs. The analytic centre of such a MIP is an LP of its presolved model for the interior point
solver, where rows may be free: an LP with free rows solves there too."""
import concurrent.futures
import os
import re
import shutil
import subprocess
from fractions import Fraction

import pytest

from dulmet.talvex import vevo
from child_check import HANG_GUARD
from reader_roads import QUIET, TVX

BOUND_ROADS = ["-9223372036854775808", "-1e19", "-9.3e18", "-3e9"]


def small_mip(lower):
    """min c0 + 2 c1 + c2 with 2 c0 + c1 >= 3.5, c2 >= 0.5, c0 integer from `lower`, c1 >= 0."""
    return ("Minimize\n obj: c0 + 2 c1 + c2\nSubject To\n r0: 2 c0 + c1 >= 3.5\n r1: c2 >= 0.5\nBounds\n"
            " c0 >= %s\n c1 >= 0\nGeneral\n c0\nEnd\n" % lower)


def small_mip_optimum():
    """For each integer c0 the least c1 is max(0, 3.5 - 2 c0) and c2 is 0.5; the objective grows
    away from c0 = 2 on both sides, so a window around it holds the optimum."""
    return min(c0 + 2 * max(Fraction(0), Fraction(7, 2) - 2 * c0) + Fraction(1, 2) for c0 in range(-100, 100))


def lp(sense, objective, rows, bounds, general):
    """An LP text; every model minimises, as the EMS format holds no objective sense."""
    return "%s\n obj: %s\nSubject To\n%s\nBounds\n%s\nGeneral\n %s\nEnd\n" % (
        sense, objective, "".join(" r%d: %s\n" % (i, r) for i, r in enumerate(rows)),
        "".join(" %s\n" % b for b in bounds), general)


# (name, LP text, optimum): the random search's models, their optima cbc's.
MODELS = [("a cmir cut at -2^63", lp("Minimize", "2 c0 + 2 c1 + 1 c2 + 1 c3",
                                     ["-1 c0 +1 c2 >= 2.5", "-3 c0 -1 c1 +2 c2 <= -1.5", "+1 c0 +3 c1 +1 c2 -3 c3 <= 2.5"],
                                     ["-9223372036854775808 <= c0 <= 3", "c1 >= -9223372036854775808", "0 <= c2 <= 10",
                                      "0 <= c3 <= 10"], "c0 c1 c3"), 22.5),
          ("lurking bounds from -2^63", lp("Minimize", "3 c0 + 3 c1 + 2 c2 + 2 c3",
                                           ["+1 c0 +2 c1 -2 c2 <= 7", "+2 c0 -1 c1 +3 c2 +2 c3 >= 3.5",
                                            "+3 c0 +1 c2 -1 c3 >= -1.5", "-3 c1 +3 c2 +1 c3 >= -1.5"],
                                           ["-9223372036854775808 <= c0 <= 10", "-5 <= c1 <= 10",
                                            "c2 >= -9223372036854775808", "0 <= c3 <= 3"], "c0"), -16),
          ("a cover below -2^63", lp("Minimize", "3 c0 +2 c1 +3 c2", ["-1 c0 +5 c1 -1 c2 >= 7", "+1 c0 -1 c1 +1 c2 >= 7"],
                                     ["-9223372036854775808 <= c0 <= 0", "-9223372036854775808 <= c1 <= 10",
                                      "-5 <= c2 <= 1e19"], "c0 c1"), 41),
          ("bounds up to 9.9e19", lp("Minimize", "3 c0 +3 c1 -2 c2 -1 c3",
                                     ["-1 c0 +2 c1 +2 c2 +1 c3 <= 0.5", "+1 c0 -7 c1 -7 c2 +1 c3 <= 3.5",
                                      "-3 c0 +2 c1 +3 c2 <= 0.5", "-7 c0 +5 c2 +1 c3 <= 3.5"],
                                     ["-9.3e18 <= c0 <= 10", "-9223372036854775808 <= c1 <= 9.9e19", "-3e9 <= c2 <= 10",
                                      "-9.3e18 <= c3 <= 3e9"], "c0 c1 c2"), -28.5),
          ("two columns from -3e9", lp("Minimize", "2 c0 -2 c1 -1 c2",
                                       ["-1 c0 -3 c1 -7 c2 >= 0.5", "+3 c0 -3 c1 -7 c2 <= 2.5", "-7 c1 -7 c2 >= 7"],
                                       ["-3e9 <= c0 <= 9223372036854775807", "-3e9 <= c1 <= 9223372036854775807",
                                        "-9.3e18 <= c2 <= 1e19"], "c0 c1"), -8249999997),
          ("a free column and -1e19", lp("Minimize", "2 c0 -1 c1 +3 c2",
                                         ["+3 c0 -3 c1 -3 c2 <= 2.5", "-2 c0 +5 c1 >= 7", "+2 c0 -2 c1 >= 3.5"],
                                         ["-3e9 <= c0 <= +inf", "-1e19 <= c1 <= 1e19",
                                          "-1 <= c2 <= 9223372036854775807"], "c1 c2"), 10.5)]
MODELS = [("c0 >= %s" % b, small_mip(b), float(small_mip_optimum())) for b in BOUND_ROADS] + MODELS
ROADS = ["system reader", "HiGHS reader", "EMS"]


def run_road(folder, k, text, road):
    """tvx on one model and road: (exit status, the objective it reports, its output's end)."""
    stem = os.path.join(folder, "m%d_%s" % (k, road.replace(" ", "_")))
    path = stem + ".lp"
    with open(path, "w") as f:
        f.write(text)
    if road == "EMS":
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        assert h.readModel(path) == vevo.VevoStatus.kOk
        path = stem + ".ems"
        assert h.writeModel(path) == vevo.VevoStatus.kOk
    zt = "true" if road == "system reader" else "false"
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=" + zt, "-lp=" + path],
                          capture_output=True, timeout=HANG_GUARD, cwd=folder)
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    found = re.search(r"model objective value = (\S+)", out)
    return done.returncode, float(found.group(1)) if found else None, out[-3000:]


def test_mips_with_integer_bounds_beyond_the_integer_types_reach_their_optimum_on_every_road(tmp_path):
    cases = [(k, name, text, optimum, road) for k, (name, text, optimum) in enumerate(MODELS) for road in ROADS]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(lambda c: run_road(str(tmp_path), c[0], c[2], c[4]), cases))
    for (k, name, text, optimum, road), (status, objective, out) in zip(cases, results):
        assert status == 30, (name, road, out)
        assert objective == pytest.approx(optimum, rel=1e-12, abs=1e-9), (name, road, out)


@pytest.mark.skipif(shutil.which("cbc") is None, reason="cbc (Debian's coinor-cbc) is not installed")
def test_the_optima_are_cbcs(tmp_path):
    for k, (name, text, optimum) in enumerate(MODELS):
        path = tmp_path / ("m%d.lp" % k)
        path.write_text(text)
        done = subprocess.run(["cbc", str(path), "solve", "quit"], capture_output=True, text=True, timeout=120)
        found = re.search(r"Objective value:\s+(\S+)", done.stdout)
        assert found and float(found.group(1)) == pytest.approx(optimum, rel=1e-12), (name, done.stdout[-2000:])


# (rows, optimum): min x + y over 1 <= x <= 3, 2 <= y <= 5; a row with a bound of 1e30 is free.
FREE_ROWS = [(["x + y >= -1e30"], 3), (["x + y >= -1e30", "x + y >= 4"], 4), (["x + y >= 4", "x - y <= 1e30"], 4)]


@pytest.mark.parametrize("rows, optimum", FREE_ROWS, ids=["free rows only", "a free row first", "a free row last"])
@pytest.mark.parametrize("zt", ["true", "false"], ids=["system reader", "HiGHS reader"])
def test_an_lp_with_free_rows_solves_on_the_interior_point_solver(tmp_path, rows, optimum, zt):
    path = tmp_path / "free.lp"
    path.write_text(lp("Minimize", "x + y", rows, ["1 <= x <= 3", "2 <= y <= 5"], "").replace("General\n \n", ""))
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.solver=ipm", "-vevo.presolve=off",
                                           "-vevo.use_zt_reader=" + zt, "-lp=" + str(path)],
                          capture_output=True, timeout=HANG_GUARD, cwd=str(tmp_path))
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    assert done.returncode == 30, out[-3000:]
    assert re.search(r"model objective value = (\S+)", out).group(1) == "%.9f" % optimum, out[-3000:]


def duplicate_columns_mip(upper):
    """max 2 c0 - 3 c1 + 3 c2 - 2 c3 (as a minimum), where presolve merges the duplicate columns c1
    and c3 (integers, c3 from -2^31) into one: postsolve then splits the merged value back over
    their bounds. cbc's optimum is 17.5 at c0 = 3, c1 = 3, c2 = 3.5, c3 = -5."""
    return lp("Minimize", "-2 c0 +3 c1 -3 c2 +2 c3", ["-3 c0 -2 c1 +2 c2 -2 c3 <= 2.5", "+3 c0 -3 c1 +3 c2 +2 c3 <= 0.5"],
              ["-5 <= c0 <= 3", "0 <= c1 <= %s" % upper, "3 <= c2 <= 3e9", "-2147483648 <= c3 <= 3e9"], "c0 c1 c3")


@pytest.mark.parametrize("upper", ["1e6", "3e9", "9223372036854775807"])
@pytest.mark.parametrize("road", ["system reader", "HiGHS reader"])
def test_merged_duplicate_columns_with_wide_bounds_are_split_back_at_once(tmp_path, upper, road):
    """Postsolve stepped one value at a time through the merged columns' range to split the value:
    35 s for bounds of 3e9, for ever beyond 2^53 (where a step of 1 adds nothing), and a stop did not
    reach it. The split is computed now; the answer is the one found with narrow bounds, within the
    MIP feasibility tolerance (1e-6 on a row)."""
    path = tmp_path / "dup.lp"
    path.write_text(duplicate_columns_mip(upper))
    zt = "true" if road == "system reader" else "false"
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=" + zt,
                                           "-vevo.write_solution_file=dup.sol", "-lp=" + str(path)],
                          capture_output=True, timeout=HANG_GUARD, cwd=str(tmp_path))
    out = done.stdout.decode("utf-8", "replace") + done.stderr.decode("utf-8", "replace")
    assert done.returncode == 30, out[-3000:]
    assert float(re.search(r"model objective value = (\S+)", out).group(1)) == pytest.approx(-17.5, abs=1e-5)
    text = (tmp_path / "dup_dup.sol").read_text()  # the model's name before the file's
    columns = text.split("# Columns 4\n")[1].split("# Rows")[0].split()
    x = {columns[i]: float(columns[i + 1]) for i in range(0, len(columns), 2)}
    assert -5 <= x["c0"] <= 3 and 0 <= x["c1"] <= float(upper) and 3 <= x["c2"] <= 3e9 and -2**31 <= x["c3"] <= 3e9
    assert all(x[c] == round(x[c]) for c in ("c0", "c1", "c3"))
    assert -3 * x["c0"] - 2 * x["c1"] + 2 * x["c2"] - 2 * x["c3"] <= 2.5 + 1e-6
    assert 3 * x["c0"] - 3 * x["c1"] + 3 * x["c2"] + 2 * x["c3"] <= 0.5 + 1e-6
