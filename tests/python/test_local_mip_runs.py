"""The LocalMIP heuristic's repeat limit counts the runs of one whole MIP solve, its sub-MIPs'
among them: each run is numbered in the solve ("Starting local MIP heuristics <k>"), and no more
runs are made than `mip_heuristic_local_mip_repeat` allows, on the tvx road and through a
LinearSolver. The runs get no time (an absolute timeout of 0), so they find nothing and the search
is the same in every solve: the count is the only thing the limit changes."""
import os
import re
import subprocess

import pytest

from child_check import child_env
from dulmet.talvex import vevo
from exact_mip import lp_text
from ordinary_mips import lot_sizing

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
RUN_LINE = re.compile(r"Starting local MIP heuristics <(\d+)>")
OPTIMUM = 19203.3   # of lot_sizing(1, periods=48), also without the heuristic


def by_tvx(model, repeat, log):
    run = subprocess.run([TVX, "-c=(no)", "-lp=" + model, "-vevo.algorithm_enable=true", "-log_file_enable=false",
                          "-vevo.mip_heuristic_run_local_mip=true", "-vevo.mip_heuristic_local_mip_abs_timeout=0",
                          "-vevo.mip_heuristic_local_mip_repeat=%d" % repeat, "-vevo.log_dev_level=1"],
                         capture_output=True, text=True, env=child_env(), timeout=300)
    assert run.returncode == 30, run.stdout[-2000:]
    objective = float(re.search(r"Objective value = (\S+)", run.stdout).group(1))
    return run.stdout, objective


def by_linear_solver(model, repeat, log):
    h = vevo.LinearSolver()
    for name, value in (("mip_heuristic_run_local_mip", True), ("mip_heuristic_local_mip_abs_timeout", 0.0),
                        ("mip_heuristic_local_mip_repeat", repeat), ("log_dev_level", 1),
                        ("log_to_console", False), ("log_file", log)):
        assert h.setOptionValue(name, value) == vevo.VevoStatus.kOk, name
    assert h.readModel(model) == vevo.VevoStatus.kOk
    assert h.run() == vevo.VevoStatus.kOk
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
    objective = h.getInfo().objective_function_value
    del h
    with open(log) as f:
        return f.read(), objective


ROADS = [("tvx", by_tvx), ("LinearSolver", by_linear_solver)]


@pytest.fixture(scope="module")
def lot_sizing_model(tmp_path_factory):
    path = str(tmp_path_factory.mktemp("lot") / "lot1.lp")
    with open(path, "w") as f:
        f.write(lp_text(lot_sizing(1, periods=48)))
    return path


@pytest.mark.parametrize("road,solve", ROADS, ids=[r[0] for r in ROADS])
def test_the_repeat_limit_counts_the_runs_of_the_whole_solve(tmp_path, lot_sizing_model, road, solve):
    runs = {}
    for repeat in (0, 1, 2, 10):
        out, objective = solve(lot_sizing_model, repeat, str(tmp_path / ("repeat%d.log" % repeat)))
        assert objective == pytest.approx(OPTIMUM, rel=1e-4), repeat
        runs[repeat] = [int(k) for k in RUN_LINE.findall(out)]
    # Before the root of the solve and of each sub-MIP, numbered in the solve, while the limit allows:
    # a sub-MIP makes no run the solve has spent.
    assert runs[0] == [] and runs[1] == [1] and runs[2] == [1, 2]
    assert runs[10] == list(range(1, len(runs[10]) + 1)) and 2 < len(runs[10]) <= 10, runs[10]
