"""Every text file the system writes ends its last line with a line end, and only one: a text that
follows the file in a pipe (the next writer's, a file appended) starts a line of its own. One table
over every writer, each run by tvx or a Python child in the test's folder: the file read back ends
with one "\\n" and holds its text in its form (the witness files' "v" lines of 100 values, the last
holding the rest, at a model of 200 variables, where the last line is a full one)."""
import glob
import os
import subprocess

import pytest

from child_check import run_python

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
SAMPLES = os.path.join(ROOT, "samples")
QUIET = ["-c=(no)", "-log_console_enable=false"]
VARIABLES = 200  # two full "v" lines of the binary form


def _chain(path):
    # x1 and x2 differ, and so on along the chain: 200 variables, every model alternates.
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (VARIABLES, 2 * (VARIABLES - 1)))
        for v in range(1, VARIABLES):
            f.write("%d %d 0\n-%d -%d 0\n" % (v, v + 1, v, v + 1))


def _tvx(folder, args, status):
    done = subprocess.run([TVX] + QUIET + ["-log_file_folder=logs"] + args, cwd=folder, capture_output=True,
                          text=True, timeout=120)
    assert done.returncode == status, done.stdout[-3000:] + done.stderr[-3000:]


def _v_lines(text, binary):
    """Checks the "v" lines: 100 values each, the last holding the rest; the values they hold."""
    lines = [line[2:] for line in text.split("\n") if line.startswith("v ")]
    values = [len(line) if binary else len(line.split()) for line in lines]
    if not binary:
        # The closing 0 after the last value, on a line of its own after a full one.
        assert lines[-1].split()[-1] == "0", lines[-1][-20:]
        values[-1] -= 1
        if values[-1] == 0:
            values.pop()
    assert values == [100] * (len(values) - 1) + [values[-1]] and 0 < values[-1] <= 100, values
    return sum(values)


# ---- tvx writers: (label, arguments, exit status, the file's pattern in the folder, a check of its text)

def _witness(engine, binary):
    def check(text):
        assert "\ns SATISFIABLE\n" in text and _v_lines(text, binary) == VARIABLES
    return ("%s.witness_in_file %s" % (engine, "binary" if binary else "indices"),
            ["-cnf=chain.cnf", "-%s.algorithm_enable=true" % engine, "-%s.witness_in_file=true" % engine,
             "-%s.witness_binary_format=%s" % (engine, "true" if binary else "false")],
            10, "logs/*(%s)*.wd" % engine, check)


ZAVI = ["-cnf=" + os.path.join(SAMPLES, "small.wcnf"), "-zavi.algorithm_enable=true"]
LP = ["-lp=" + os.path.join(SAMPLES, "production.lp"), "-vevo.algorithm_enable=true"]

TVX_WRITERS = [_witness(e, b) for e in ("vaza", "rure", "dade") for b in (True, False)] + [
    ("zavi.witness_in_file", ZAVI + ["-zavi.witness_in_file=true"], 30, "logs/*@optim=*.wd",
     lambda text: "\ns OPTIMUM_FOUND\n" in text and _v_lines(text, True) == 4),
    ("zavi.witness_hard_in_file", ZAVI + ["-zavi.witness_hard_in_file=true"], 30, "logs/*_hard_unsat.wd",
     lambda text: _v_lines(text, True) == 4),
    ("zavi.witness_in_result_file", ZAVI + ["-zavi.witness_in_result_file=true"], 30, "zavi_result.w",
     lambda text: text.startswith("s OPTIMUM_FOUND\nv ")),
    ("zavi.print_unsat_soft_file", ZAVI + ["-zavi.print_soft=true", "-zavi.print_unsat_soft_file=soft.cnf"], 30,
     "soft.cnf", lambda text: text.startswith("p cnf 4 ")),
    ("the log file", ZAVI, 30, "logs/*.log", lambda text: "Application exit code = 30" in text),
] + [("vevo.write_model_file %s, the %s" % (kind, road),
      LP + ["-vevo.use_zt_reader=%s" % zt, "-vevo.write_model_file=model." + kind], 30, "model." + kind,
      lambda text: text.rstrip().split("\n")[-1].strip().lower() in ("end", "endata"))
     for kind in ("lp", "mps") for zt, road in (("true", "system's writer"), ("false", "HiGHS's writer"))] + [
    ("vevo.write_solution_file", LP + ["-vevo.write_solution_file=sol.txt"], 30, "*_sol.txt",
     lambda text: text.startswith("Model status\nOptimal\n")),
    # The parallel MIP writes its solution through a solver of its own.
    ("vevo.write_solution_file, the parallel MIP", LP + ["-vevo.pmip_use=true", "-vevo.write_solution_file=sol.txt"],
     30, "*_sol.txt", lambda text: text.startswith("Model status\nOptimal\n")),
]

# ---- Python writers, all in one child: label, the file, a check of its text

PYTHON_WRITES = r"""
import os
os.chdir(%r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
from hb_encoder import Model
m = tx.manager()
assert m.init({"log_file_enable": "false", "log_console_enable": "false", "witness_interpreter_use": "true"})
assert m.save_config_file("plain.cfg", False) and m.save_config_file("described.cfg", True)
s = tx.cnf_storage()
s.add_clause(tx.int_vector([1, -2]))
assert s.save_to_file("storage", tx.input_sat_format.cnf, None)
w = tx.wcnf_storage()
w.add_hard_clause(tx.int_vector([1, 2]))
w.add_soft_clause(tx.int_vector([-1]), 3)
assert w.save_to_file("weighted", tx.input_sat_format.wcnf, None)
for encoder in (False, True):
    model = Model(m, "m", use_formula_encoder=encoder)
    x = model.create_variables("x", i=2)
    model.add_constraint(x[0] | ~x[1])
    assert model.build_cnf() and model.save_to_file("model_%%s" %% ("encoder" if encoder else "container"))
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
inf = vevo.kVevoInf
assert h.passModel(num_col=2, num_row=1, num_nz=2, a_format=1, sense=1, offset=0.0, col_cost=[1.0, 2.0],
                   col_lower=[0.0, 0.0], col_upper=[inf, 4.0], row_lower=[1.0], row_upper=[inf], a_start=[0, 1],
                   a_index=[0, 0], a_value=[1.0, 1.0], integrality=[]) == vevo.VevoStatus.kOk
for name in ("linear.lp", "linear.mps"):
    assert h.writeModel(name) == vevo.VevoStatus.kOk
assert h.run() == vevo.VevoStatus.kOk
assert h.writeSolution("raw.txt", 0) == vevo.VevoStatus.kOk and h.writeSolution("pretty.txt", 1) == vevo.VevoStatus.kOk
assert h.writeBasis("linear.bas") == vevo.VevoStatus.kOk and h.writeOptions("linear.set") == vevo.VevoStatus.kOk
assert h.writeInfo("info.txt") == vevo.VevoStatus.kOk and h.writePresolvedModel("presolved.mps") != vevo.VevoStatus.kError
print("written")
"""

PYTHON_WRITERS = [
    ("save_config_file", "plain.cfg", lambda text: " = " in text),
    ("save_config_file with descriptions", "described.cfg", lambda text: "\t# " in text),
    ("cnf_storage.save_to_file", "storage.cnf", lambda text: text.endswith("p cnf 2 1\n1 -2 0\n")),
    ("wcnf_storage.save_to_file", "weighted.wcnf", lambda text: "\np wcnf 2 2" in text and " -1 0\n" in text),
    ("Model.save_to_file, container", "model_container.cnf", lambda text: "\np cnf 2 1\n" in text),
    ("Model.save_to_file, encoder", "model_encoder.cnf", lambda text: "\np cnf 2 1\n" in text),
    ("LinearSolver.writeModel .lp", "linear.lp", lambda text: text.rstrip().endswith("end")),
    ("LinearSolver.writeModel .mps", "linear.mps", lambda text: text.rstrip().endswith("ENDATA")),
    ("LinearSolver.writeSolution raw", "raw.txt", lambda text: text.startswith("Model status\nOptimal\n")),
    ("LinearSolver.writeSolution pretty", "pretty.txt", lambda text: "Optimal" in text),
    ("LinearSolver.writeBasis", "linear.bas", lambda text: text.startswith("HiGHS")),
    ("LinearSolver.writeOptions", "linear.set", lambda text: "output_flag" in text),
    ("LinearSolver.writeInfo", "info.txt", lambda text: "objective_function_value" in text),
    ("LinearSolver.writePresolvedModel", "presolved.mps", lambda text: "ENDATA" in text or text == "\n"),
]


def _one_line_end(path, check):
    data = open(path, "rb").read()
    assert data.endswith(b"\n") and not data.endswith(b"\n\n"), (path, data[-80:])
    text = data.decode()
    assert check(text) is not False, (path, text[:400], text[-400:])


@pytest.fixture(scope="module")
def python_folder(tmp_path_factory):
    folder = tmp_path_factory.mktemp("python_writers")
    assert "written" in run_python(PYTHON_WRITES % str(folder), timeout=120)
    return folder


@pytest.mark.parametrize("label, name, check", PYTHON_WRITERS, ids=[w[0] for w in PYTHON_WRITERS])
def test_a_python_writer_ends_its_last_line(python_folder, label, name, check):
    _one_line_end(os.path.join(python_folder, name), check)


@pytest.mark.parametrize("label, args, status, pattern, check", TVX_WRITERS, ids=[w[0] for w in TVX_WRITERS])
def test_a_tvx_writer_ends_its_last_line(tmp_path, label, args, status, pattern, check):
    _chain(os.path.join(tmp_path, "chain.cnf"))
    _tvx(tmp_path, args, status)
    files = glob.glob(os.path.join(tmp_path, pattern))
    assert len(files) == 1, (pattern, sorted(os.listdir(tmp_path)))
    _one_line_end(files[0], check)
