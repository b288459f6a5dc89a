"""The lines of the LP parts several engines run carry the tag of the engine that runs them: a vevo run
logs its reading (on the system's road, and the reading that explains a refusal of HiGHS's reader)
and its parallel MIP, on every thread of it, under [vevo] and none under [keld], a KELD run its
reading under [keld]; and no figure of the reading is NaN or an infinity, also of a model with
nothing to divide by."""
import os
import re
import subprocess

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")

# One file of each format the system reads; the ones without rows or cells leave the matrix no place.
FILES = {
    "rows.lp": "Minimize\n obj: x + 2 y\nSubject To\n c1: x + y >= 1\nEnd\n",
    "norows.lp": "Minimize\n obj: x + y\nBounds\n x >= 1\n y >= 2\nEnd\n",
    "empty.lp": "Minimize\n obj:\nSubject To\nEnd\n",
    "rows.mps": "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj -1 c1 1\nRHS\n rhs c1 4\nENDATA\n",
    "norows.mps": "NAME m\nROWS\n N obj\nCOLUMNS\n x obj 1\nBOUNDS\n LO bnd x 2\nENDATA\n",
    "rows.ztlp": "p name=t \np rows=1  columns=2  cells=2  objectives=2  lhs=1  rhs=0  bounds=0  c0=0  sense=min \n"
                 "t 0 1\nt 1 2\nr 0 [4 G +inf] \t\"c1\"\nc 0  \t\"x\"\nc 1  \t\"y\"\na 0 0 1\na 0 1 1\n",
    "matrix.mtx": "%%MatrixMarket matrix coordinate real general\n1 2 1\n1 1 5\n",   # a matrix and no model
    "highs_refuses.lp": "Minimize\n obj: x y\nSubject To\n c1: x >= 1\nEnd\n",
    "mip.lp": "Maximize\n obj: 3 x + 2 y + 4 z\nSubject To\n c1: x + y + 2 z <= 4\n c2: 2 x + 3 y + z <= 5\n"
              "Bounds\n x <= 10\n y <= 3\nGeneral\n x y\nEnd\n",
}
ROADS = {
    "vevo, the system's reader": (["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=true"], "vevo"),
    "vevo, HiGHS's reader": (["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "vevo"),
    "vevo, parallel MIP": (["-vevo.algorithm_enable=true", "-vevo.pmip_use=true", "-vevo.pmip_threads=4"], "vevo"),
    "keld": (["-keld.algorithm_enable=true"], "keld"),
}
READER_LINE = re.compile(r"^\(\S+\)\{\w+\}\|\[(\w+)\] +(?:File opened successfully|Reading data from file|"
                         r"\S+ parser :|LP storage :)")


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("name", FILES)
def test_lines_carry_the_tag_of_the_engine_that_runs_them(name, road, tmp_path):
    (tmp_path / name).write_text(FILES[name])
    arguments, engine = ROADS[road]
    done = subprocess.run([TVX, "-c=(no)", "-log_file_enable=false", "-lp=" + name] + arguments, cwd=tmp_path,
                          capture_output=True, text=True, timeout=60)
    out = done.stdout
    tags = {m.group(1) for m in map(READER_LINE.match, out.split("\n")) if m}
    # HiGHS's road reads with the system's reader only to explain a file HiGHS refused.
    system_reads = road != "vevo, HiGHS's reader" or name == "highs_refuses.lp"
    assert tags == ({engine} if system_reads else set()), out[-3000:]
    if engine == "vevo":
        assert "[keld]" not in out, out[-3000:]
    if road == "vevo, parallel MIP" and name == "mip.lp":   # the workers' lines too
        assert re.search(r"\|\[vevo\] +MIP node worker = <\d+>", out), out[-3000:]
    # A MIP worker stopped before it found a point reports its primal bound as HiGHS does, "inf":
    # that line is the solve's, not a figure of the reading.
    figures = "\n".join(line for line in out.split("\n") if "Primal bound = " not in line)
    found = re.search(r"\bnan\b|\binf;|=-?inf\b", figures, re.I)
    assert found is None, figures[max(0, found.start() - 1500):found.end() + 300]
    if name in ("norows.lp", "empty.lp", "norows.mps") and system_reads:
        assert "occupancy=0.000000 %" in out, out[-3000:]
