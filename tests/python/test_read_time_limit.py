"""A vevo.time_limit that runs out while a model file is read ends the run at the limit, on every
reader and format of both roads: 102 and the time limit's line within about a second of the limit,
the file neither refused nor read again to explain a refusal. A model read within the limit is
solved as before."""
import re
import subprocess

import numpy as np
import pytest

from dulmet.talvex import vevo
from reader_roads import QUIET, TVX
from vevo_check import INF

LIMIT = 0.1
VEVO = ["-vevo.algorithm_enable=true", "-vevo.time_limit=%g" % LIMIT]
HIGHS = ["-vevo.use_zt_reader=false"]
# (road, the file's extension, the road's options): each reader of each format.
ROADS = [
    ("system mps", "mps", []),
    ("system lp", "lp", []),
    ("system ztlp", "ztlp", []),
    ("HiGHS free-format mps", "mps", HIGHS),
    ("HiGHS fixed-format mps", "mps", HIGHS + ["-vevo.mps_parser_type_free=false"]),
    ("HiGHS lp", "lp", HIGHS),
    ("HiGHS ems", "ems", HIGHS),
]
ROWS = 100


def write_models(folder, n):
    """min -sum (j % 7 + 1) x_j, 0 <= x_j <= 3, each column in two of the rows (1 and 2), each row
    <= 100, in every format: HiGHS's writers write MPS (fixed layout), LP and EMS; ZTLP is written
    here. With few columns no row binds: the optimum is -3 sum (j % 7 + 1)."""
    j = np.arange(n)
    cost = -(j % 7 + 1.0)
    first = j % ROWS
    second = (first + 1 + (j * 7) % (ROWS - 1)) % ROWS
    index = np.empty(2 * n, dtype=np.int32)
    index[0::2], index[1::2] = first, second
    value = np.tile([1.0, 2.0], n)
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.passModel(n, ROWS, 2 * n, int(vevo.MatrixFormat.kColwise), 1, 0.0, cost, np.zeros(n), np.full(n, 3.0),
                       np.full(ROWS, -INF), np.full(ROWS, 100.0), (2 * j).astype(np.int32), index, value,
                       np.array([], dtype=np.int32)) == vevo.VevoStatus.kOk
    for ext in ("mps", "lp", "ems"):
        assert h.writeModel(str(folder / ("m." + ext))) == vevo.VevoStatus.kOk
    with open(folder / "m.ztlp", "w") as f:
        f.write("p name=m\np rows=%d  columns=%d  cells=%d  objectives=%d  lhs=0  rhs=%d  bounds=%d  sense=min \n"
                % (ROWS, n, 2 * n, n, ROWS, n))
        f.write("".join("t %d %d\n" % (k, c) for k, c in enumerate(cost)))
        f.write("".join('r %d [-inf L 100] \t"r%d"\n' % (i, i) for i in range(ROWS)))
        f.write("".join('c %d [0 3] \t"x%d"\n' % (k, k) for k in range(n)))
        f.write("".join("a %d %d %d\n" % (i, k // 2, v) for k, (i, v) in enumerate(zip(index, value))))
    return -3.0 * float(np.sum(j % 7 + 1))


@pytest.fixture(scope="module")
def big(tmp_path_factory):
    # Large enough that every reader takes several times the limit to read it.
    folder = tmp_path_factory.mktemp("big")
    write_models(folder, 200000)
    return folder


def run(folder, ext, options):
    done = subprocess.run([TVX] + QUIET + ["-lp=m." + ext] + VEVO + options, cwd=folder, capture_output=True,
                          timeout=120)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def seconds(line):
    h, m, s = re.match(r"\((\d+):(\d+):([\d.]+)\)", line).groups()
    return int(h) * 3600 + int(m) * 60 + float(s)


@pytest.mark.parametrize("road, ext, options", ROADS, ids=[r[0] for r in ROADS])
def test_a_time_limit_that_runs_out_during_a_read_ends_the_run_at_the_limit(road, ext, options, big):
    code, out = run(big, ext, options)
    assert code == 102, out[-3000:]
    lines = [line for line in out.splitlines() if line.startswith("(")]
    said = [line for line in lines if "was not read whole within vevo.time_limit (0.1 s): the run ends at its " \
            "time limit." in line]
    assert said, out[-3000:]
    # Neither refused nor read again past the limit: the run's last line comes within about a second.
    assert "refuses" not in out and "Parsing LP file failed" not in out, out[-3000:]
    assert seconds(lines[-1]) < LIMIT + 1.0, lines[-5:]


@pytest.mark.parametrize("road, ext, options", ROADS, ids=[r[0] for r in ROADS])
def test_a_model_read_within_the_time_limit_is_solved(road, ext, options, tmp_path):
    optimum = write_models(tmp_path, 50)
    code, out = run(tmp_path, ext, options)
    assert code == 30, out[-3000:]
    assert float(re.findall(r"model objective value = (\S+)", out)[-1]) == pytest.approx(optimum)
