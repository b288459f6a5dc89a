"""Every engine's witness file (`<engine>.witness_in_file`, `zavi.witness_hard_in_file`, beside the
log file): one that is not written (no log file to name it after, a log folder that cannot be made
or takes no file) ends the run with 101 and an error line naming it, after the answer, which
stands."""
import os
import subprocess

import pytest

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
SAMPLES = os.path.join(ROOT, "samples")

# engine, its witness file's parameter, input, status of its answer
ENGINES = [
    ("vaza", "witness_in_file", "queens4.cnf", 10),
    ("dade", "witness_in_file", "queens4.cnf", 10),
    ("rure", "witness_in_file", "queens4.cnf", 10),
    ("zavi", "witness_in_file", "small.wcnf", 30),
    # The model of the hard clauses, written during the search.
    ("zavi", "witness_hard_in_file", "small.wcnf", 30),
]


def _blocked(folder):
    # A file where the log folder would be made.
    open(os.path.join(folder, "blocker"), "w").close()
    return ["-log_file_folder=blocker/logs"]


# kind, the options that place the log file
PLACES = [
    ("a log folder that cannot be made", _blocked),
    ("no log file", lambda folder: ["-log_file_enable=false"]),
    ("a log folder that takes no file", lambda folder: ["-log_file_folder=/proc/self"]),
]


@pytest.mark.parametrize("place", PLACES, ids=[p[0] for p in PLACES])
@pytest.mark.parametrize("engine, parameter, sample, answer", ENGINES, ids=[f"{e[0]}.{e[1]}" for e in ENGINES])
def test_a_witness_file_not_written_ends_the_run_with_101(engine, parameter, sample, answer, place, tmp_path):
    label, options = place
    args = [TVX, "-c=(no)", "-cnf=" + os.path.join(SAMPLES, sample), f"-{engine}.algorithm_enable=true",
            f"-{engine}.{parameter}=true"] + options(str(tmp_path))
    done = subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, timeout=60)
    out = done.stdout + done.stderr
    name = engine.upper()
    assert f"{name} algorithm result = {answer} " in out, out[-3000:]
    assert done.returncode == 101, out[-3000:]
    assert not [f for base, _, files in os.walk(tmp_path) for f in files if f.endswith(".wd")]
    error = [line for line in out.splitlines() if "{ERROR}" in line and "Witness file" in line]
    assert error and "was not written" in error[0] and error[0].endswith("the run ends with 101."), out[-3000:]
    # The answer stands, and the last result line is the run's.
    assert out.rfind(f"{name} algorithm result = 101 (ERROR)") > out.find(error[0]), out[-3000:]
    assert "Application exit code = 101" in out
