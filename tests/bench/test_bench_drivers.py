"""The benchmark drivers on tiny folders given by a relative name: a folder whose file is missing
shows ERR in every cell and fails the driver; a folder with a small formula shows its answer in every
cell and passes. (clasp's column joins in where clasp is installed; the test does not need it.)"""
import os
import re
import subprocess
import sys

import pytest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
STATUS = re.compile(r"\b(SAT|UNSAT|OPT|TIMEOUT|WRONG|ERR-?\d*)\b")

CNF = "p cnf 3 2\n1 2 0\n-1 3 0\n"
FILES = {
    "cnf": {"t.cnf": CNF},
    "rows": {"t.cnf": CNF, "t.rows": "le 1 1:1 2:1\n",
             "t.opb": "* #variable= 3 #constraint= 3\n+1 x1 +1 x2 >= 1 ;\n-1 x1 +1 x3 >= 0 ;\n-1 x1 -1 x2 >= -1 ;\n"},
    "wcnf": {"t.wcnf": "p wcnf 2 3 10\n10 1 2 0\n3 -1 0\n1 -2 0\n"},
}

# Driver, the files it reads, the extension of its instances, its answer on the small formula and
# arguments that keep the run short.
DRIVERS = [
    ("sat/vaza_run_bench.py", "cnf", ".cnf", "SAT", []),
    ("sat/vaza_pb_run_bench.py", "rows", ".cnf", "SAT", []),
    ("sat/run_bench.py", "cnf", ".cnf", "SAT", []),
    ("sat/run_rure_bench.py", "cnf", ".cnf", "SAT", ["--modes", "plain,portfolio"]),
    ("maxsat/run_bench.py", "wcnf", ".wcnf", "OPT", []),
]


def run_driver(tmp_path, script, folder, extra):
    """Runs the driver from tmp_path with the folder by its relative name; (exit status, output, the
    status words of the instance line)."""
    proc = subprocess.run([sys.executable, os.path.join(ROOT, "bench", script), BUILD, "--limit", "2", "--dir", folder]
                          + extra, cwd=tmp_path, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=120)
    out = proc.stdout.decode(errors="replace")
    lines = [l for l in out.splitlines() if l.split()[:1] in (["t"], ["bad"])]
    assert len(lines) == 1, out
    return proc.returncode, out, STATUS.findall(lines[0])


@pytest.mark.parametrize("script, kind, ext, answer, extra", DRIVERS)
def test_a_missing_file_is_an_error_in_every_cell_and_fails_the_driver(tmp_path, script, kind, ext, answer, extra):
    (tmp_path / "broken").mkdir()
    os.symlink("/nonexistent/bad" + ext, tmp_path / "broken" / ("bad" + ext))
    code, out, words = run_driver(tmp_path, script, "broken", extra)
    assert code != 0, out
    assert words and all(w.startswith("ERR") for w in words), out
    assert "every run failed" in out


@pytest.mark.parametrize("script, kind, ext, answer, extra", DRIVERS)
def test_a_relative_folder_is_found_from_the_runs_folder(tmp_path, script, kind, ext, answer, extra):
    (tmp_path / "small").mkdir()
    for name, text in FILES[kind].items():
        (tmp_path / "small" / name).write_text(text)
    code, out, words = run_driver(tmp_path, script, "small", extra)
    assert code == 0, out
    assert words and all(w == answer for w in words), out
