"""Every engine's witness file (`<engine>.witness_in_file`, `zavi.witness_hard_in_file`, beside the
log file): one that is not written (no log file to name it after, a log folder that cannot be made
or takes no file, a name too long) ends the run with 101 and an error line naming it, after the
warning that says why and after the answer, which stands. A file names an optimum only when the run
proved it."""
import os
import subprocess
import sys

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


def _blocked(folder, sample):
    # A file where the log folder would be made.
    open(os.path.join(folder, "blocker"), "w").close()
    return ["-cnf=" + sample, "-log_file_folder=blocker/logs"]


def _long_input(folder, sample):
    # The log file is there, but the witness file's name (the log file's, the engine's and the
    # input's) is longer than a folder takes.
    long_name = os.path.join(folder, "i" * 240 + os.path.splitext(sample)[1])
    with open(sample) as source, open(long_name, "w") as copy:
        copy.write(source.read())
    return ["-cnf=" + long_name, "-log_file_folder=logs"]


EMPTY_NAME = "{WARNG}|[core] Log file name is empty! Unable to create file name for witness."
# kind, the options that place the log file (and name the input), the warning before the error line
PLACES = [
    ("a log folder that cannot be made", _blocked, EMPTY_NAME),
    ("no log file", lambda folder, sample: ["-cnf=" + sample, "-log_file_enable=false"], EMPTY_NAME),
    ("a log folder that takes no file", lambda folder, sample: ["-cnf=" + sample, "-log_file_folder=/proc/self"],
     EMPTY_NAME),
    ("a witness file name too long", _long_input, "Failed to open witness file <"),
]


@pytest.mark.parametrize("place", PLACES, ids=[p[0] for p in PLACES])
@pytest.mark.parametrize("engine, parameter, sample, answer", ENGINES, ids=[f"{e[0]}.{e[1]}" for e in ENGINES])
def test_a_witness_file_not_written_ends_the_run_with_101(engine, parameter, sample, answer, place, tmp_path):
    label, options, warning = place
    args = [TVX, "-c=(no)", f"-{engine}.algorithm_enable=true", f"-{engine}.{parameter}=true"] + \
        options(str(tmp_path), os.path.join(SAMPLES, sample))
    done = subprocess.run(args, cwd=tmp_path, capture_output=True, text=True, timeout=60)
    out = done.stdout + done.stderr
    name = engine.upper()
    assert f"{name} algorithm result = {answer} " in out, out[-3000:]
    assert done.returncode == 101, out[-3000:]
    assert not [f for base, _, files in os.walk(tmp_path) for f in files if f.endswith(".wd")]
    error = [line for line in out.splitlines() if "{ERROR}" in line and "Witness file" in line]
    assert error and "was not written" in error[0] and error[0].endswith("the run ends with 101."), out[-3000:]
    # The warning that says why comes first, in its own words.
    warned = [line for line in out.splitlines() if "{WARNG}" in line and warning.split("}|[core] ")[-1] in line]
    assert warned and out.find(warned[0]) < out.find(error[0]), out[-3000:]
    if "Failed to open" in warning:
        assert f"{{{engine}}} Failed to open witness file <" in warned[0] and warned[0].endswith("> for writing")
    # The answer stands, and the last result line is the run's.
    assert out.rfind(f"{name} algorithm result = 101 (ERROR)") > out.find(error[0]), out[-3000:]
    assert "Application exit code = 101" in out


def _wcnf(path):
    """(hard clauses, [(weight, clause)]) of a WCNF file with a top weight."""
    hard, soft, top = [], [], None
    for line in open(path):
        words = line.split()
        if not words or words[0] == "c":
            continue
        if words[0] == "p":
            top = int(words[4])
            continue
        weight, clause = int(words[0]), [int(w) for w in words[1:-1]]
        (hard if weight == top else soft).append((weight, clause))
    return [c for _, c in hard], soft


def _cost(model, soft):
    return sum(w for w, clause in soft if not any(model[abs(l) - 1] == (l > 0) for l in clause))


def _optimum(hard, soft, count):
    """By brute force over every assignment."""
    best = None
    for bits in range(1 << count):
        model = [(bits >> k) & 1 == 1 for k in range(count)]
        if all(any(model[abs(l) - 1] == (l > 0) for l in c) for c in hard):
            best = _cost(model, soft) if best is None else min(best, _cost(model, soft))
    return best


STOPPED = """
import threading, time
import dulmet.talvex as tx
m = tx.manager()
assert m.init({"zavi.algorithm_enable": "true", "zavi.witness_in_file": "true",
               "zavi.witness_hard_in_file": "true", "log_file_folder": "logs", "log_console_enable": "false"})
m.set_cnf_file("cover.wcnf")
result = []
worker = threading.Thread(target=lambda: result.append(m.run()))
worker.start()
time.sleep(0.5)
m.stop()
worker.join()
print(result[0])
"""

# How the ZAVI run ends: the input, the run, its status.
ZAVI_ENDS = [
    ("a time limit", "cover.wcnf", ["-zavi.global_time_limit=1"], 10),
    ("a stop", "cover.wcnf", None, 103),
    ("a proved optimum", os.path.join(SAMPLES, "small.wcnf"), [], 30),
]


@pytest.mark.parametrize("label, sample, options, status", ZAVI_ENDS, ids=[e[0] for e in ZAVI_ENDS])
def test_a_witness_file_names_an_optimum_only_when_it_is_proved(label, sample, options, status, tmp_path):
    """Both witness files of ZAVI (the answer's and the hard clauses' model found during the search):
    "@optim=N" and "c optimum N" for a proved optimum, else "c bound N" with N the model's cost."""
    import stop_instances
    here = os.getcwd()
    os.chdir(tmp_path)
    try:
        stop_instances.set_cover("cover.wcnf")
    finally:
        os.chdir(here)
    if options is None:
        env = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
        done = subprocess.run([sys.executable, "-c", STOPPED], cwd=tmp_path, capture_output=True, text=True,
                              timeout=60, env=env)
        assert done.returncode == 0 and done.stdout.split()[-1] == str(status), done.stdout[-3000:] + done.stderr
    else:
        done = subprocess.run([TVX, "-c=(no)", "-cnf=" + sample, "-zavi.algorithm_enable=true",
                               "-zavi.witness_in_file=true", "-zavi.witness_hard_in_file=true",
                               "-log_file_folder=logs", "-log_console_enable=false"] + options,
                              cwd=tmp_path, capture_output=True, text=True, timeout=60)
        assert done.returncode == status, done.stdout[-3000:]
    hard, soft = _wcnf(os.path.join(tmp_path, sample))
    files = sorted(f for f in os.listdir(tmp_path / "logs") if f.endswith(".wd"))
    assert len(files) == 2, files
    for name in files:
        lines = (tmp_path / "logs" / name).read_text().split("\n")
        count = int(lines[2].split()[-1])
        values = "".join(line[2:] for line in lines if line.startswith("v "))
        model = [v == "1" for v in values[:count]]
        assert all(any(model[abs(l) - 1] == (l > 0) for l in c) for c in hard), name
        cost = _cost(model, soft)
        proved = status == 30 and "_hard_unsat" not in name
        if proved:
            assert lines[1] == f"c optimum {cost}" and name.endswith(f"@optim={cost}.wd"), (name, lines[:4])
            assert cost == _optimum(hard, soft, count) and lines[3] == "s OPTIMUM_FOUND"
        else:
            # The model of a run stopped or cut short: its cost bounds the optimum. The hard
            # clauses' model found on the way comes with the bound the search had then.
            assert lines[1].startswith("c bound ") and "@optim=" not in name, (name, lines[:4])
            bound = int(lines[1].split()[-1])
            assert bound >= cost if "_hard_unsat" in name else bound == cost, (name, lines[:4], cost)
            assert lines[3] == "s SATISFIABLE"
