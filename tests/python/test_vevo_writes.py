"""Files that cannot be written: a full device and a path that cannot be opened give kError from
LinearSolver and status 101 from a VEVO run, which still stores its answer. Models written by
writeModel to every extension read back on both roads with their optimum, or are refused with a
line naming what the format cannot hold."""
import gc
import os

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from vevo_check import INF, brute_force, pass_dense, quiet_solver

OK = vevo.VevoStatus.kOk
ERR = vevo.VevoStatus.kError
SAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "samples", "production.lp")

WRITES = {
    "solution": lambda h, path: h.writeSolution(path, 0),
    "basis": lambda h, path: h.writeBasis(path),
    "options": lambda h, path: h.writeOptions(path),
    "info": lambda h, path: h.writeInfo(path),
    "mps model": lambda h, path: h.writeModel(path + ".mps"),
    "lp model": lambda h, path: h.writeModel(path + ".lp"),
}


def solved_lp():
    h = quiet_solver()
    assert pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1) == OK
    assert h.run() == OK
    return h


@pytest.mark.parametrize("what", sorted(WRITES))
def test_a_write_that_fails_returns_error(what):
    write = WRITES[what]
    h = solved_lp()
    assert write(h, "ok") == OK  # the MPS writer makes up names without a warning
    written = [name for name in os.listdir(".") if name.startswith("ok")]
    assert len(written) == 1 and os.path.getsize(written[0]) > 0
    # A link to the full device under the name that the write uses.
    os.symlink("/dev/full", "full" + written[0][2:])
    assert write(h, "full") == ERR
    assert write(h, "/proc/x") == ERR


def test_run_returns_error_when_a_file_named_in_the_options_fails():
    os.symlink("/dev/full", "full.sol")
    for option, path in (("solution_file", "full.sol"), ("solution_file", "/proc/x"),
                         ("write_basis_file", "/proc/x")):
        h = quiet_solver()
        assert pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1) == OK
        assert h.setOptionValue(option, path) == OK
        assert h.run() == ERR
        assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
        assert h.getSolution().col_value == pytest.approx([1.6, 1.2])


@pytest.mark.parametrize("param, value", [("vevo.write_model_file", "/proc/y.mps"),
                                          ("vevo.write_model_file", "full.mps"),
                                          ("vevo.write_solution_file", "/proc/x")])
def test_a_vevo_run_whose_file_is_not_written_ends_with_101(param, value, capfd):
    os.symlink("/dev/full", "full.mps")
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", param: value})
    m.set_lp_file(SAMPLE)
    assert m.run() == 101
    # The answer is still stored.
    assert abs(m.get_lp_solution(tx.algorithm_type.vevo).get_objective_value() - 13.0) < 1e-9
    out = capfd.readouterr().out
    assert "was not written." in out
    assert "OPTIMUM_FOUND (30)" in out
    m.stop()
    del m
    gc.collect()


def test_a_linear_model_writes_its_solution_file_in_the_folder_given_and_no_model_file(capfd):
    from hb_encoder.linear_parser import LinearModel
    os.mkdir("out")
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "witness_interpreter_use": "true",
                   "vevo.write_solution_file": "out/sol.txt", "vevo.write_model_file": "plan.mps"})
    lm = LinearModel(m, "plan")
    x = lm.create_variable("x", tx.var_type.integer, [2], 0, 10)
    assert lm.add_constraint(x[0] + x[1] <= 5) == 0
    assert lm.add_target(x.dot([1, 2]))
    lm.set_maximization(True)
    lm.apply_storage()
    assert m.run() == 30
    assert lm.get_objective_value() == 10.0
    # The model name before the file's own name, in the folder given.
    assert os.listdir("out") == ["plan_sol.txt"]
    assert "Model status" in open(os.path.join("out", "plan_sol.txt")).read()
    # A storage's model is not written: a warning names the parameter.
    assert not os.path.exists("plan.mps")
    assert "vevo.write_model_file = <plan.mps> is not used: the model of this run comes from an LP storage" in \
        capfd.readouterr().out
    m.stop()
    del m
    gc.collect()


def model_arrays(path):
    """Sense, costs, bounds, dense matrix and row names of a model file as HiGHS reads it."""
    h = quiet_solver()
    assert h.readModel(path) == OK
    lp = h.getLp()
    a = [[0.0] * lp.num_col_ for _ in range(lp.num_row_)]
    for j in range(lp.num_col_):
        for k in range(lp.a_matrix_.start_[j], lp.a_matrix_.start_[j + 1]):
            a[lp.a_matrix_.index_[k]][j] = lp.a_matrix_.value_[k]
    return (lp.sense_, lp.col_cost_, lp.col_lower_, lp.col_upper_, lp.row_lower_, lp.row_upper_, a), lp.row_names_


@pytest.mark.parametrize("road", ["true", "false"])
@pytest.mark.parametrize("extension", ["mps", "lp"])
def test_a_model_whose_rows_repeat_a_name_is_written_so_that_it_reads_back(road, extension, capfd):
    with open("dup.lp", "w") as f:
        f.write("Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c1: 3 x + y <= 6\n"
                " c1~2: x + y <= 9\nEnd\n")
    out = "out." + extension
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": road, "vevo.write_model_file": out})
    m.set_lp_file("dup.lp")
    assert m.run() == 30
    assert abs(m.get_lp_solution(tx.algorithm_type.vevo).get_objective_value() - 2.8) < 1e-9
    assert "1 row name repeats an earlier one and is written with a suffix (<c1> as <c1~3>)" in capfd.readouterr().out
    m.stop()
    del m
    gc.collect()
    # The file reads back as the model read: the same numbers, the repeated name made unique.
    arrays, names = model_arrays(out)
    assert arrays == model_arrays("dup.lp")[0]
    assert names == ["c1", "c1~3", "c1~2"]


@pytest.mark.parametrize("extension", ["lp", "mps"])
@pytest.mark.parametrize("name", ["x", "inf"])
def test_written_semi_integer_column_reads_back_on_both_roads(name, extension):
    # max x, x <= 2.5, x semi-integer on [1, 10]: 2 (2.5 if read back semi-continuous).
    h = quiet_solver()
    assert pass_dense(h, [1], [1], [10], [[1]], [-INF], [2.5], sense=-1,
                      integrality=[int(vevo.VevoVarType.kSemiInteger)]) == OK
    assert h.passColName(0, name) == OK
    assert h.run() == OK
    assert h.getInfo().objective_function_value == pytest.approx(2)
    written = h.writeModel("m." + extension)
    if (name, extension) == ("inf", "lp"):
        # A bound line would read the name as a number: refused (the C++ tests read its message).
        assert written == ERR and not os.path.exists("m.lp")
        return
    assert written != ERR  # the MPS writer warns about the names it makes up
    for road in ("true", "false"):
        assert vevo_run("m." + extension, road) == (30, pytest.approx(2))


@pytest.mark.parametrize("extension", ["lp", "mps", "ems"])
def test_three_columns_of_which_one_is_named_are_written_by_every_writer(extension, capfd):
    # min x0 + 2 x + 3 x2, x0 + x >= 1, x + x2 <= 5, each in [0, 4]: 1. The unnamed columns and
    # rows get names made up for them, a warning says so, and the file reads back with its columns.
    m = tx.manager()
    assert m.init({"log_file_enable": "false"})
    h = vevo.LinearSolver()
    assert pass_dense(h, [1, 2, 3], [0, 0, 0], [4, 4, 4], [[1, 1, 0], [0, 1, 1]], [1, -INF], [INF, 5]) == OK
    assert h.passColName(1, "x") == OK
    path = "m." + extension
    assert h.writeModel(path) == vevo.VevoStatus.kWarning
    said = {"mps": 'There are empty or excessively-long column names: using constructed names with prefix "c"',
            "lp": 'There are empty column names: using constructed names with prefix "x" for them',
            "ems": 'There are empty column names: using constructed names with prefix "c" for them'}
    assert said[extension] in capfd.readouterr().out
    back = quiet_solver()
    assert back.readModel(path) == OK
    assert back.getLp().num_col_ == 3 and "x" in back.getLp().col_names_
    del h, back, m
    gc.collect()
    for road in ("true", "false") if extension != "ems" else ("false",):
        assert vevo_run(path, road) == (30, pytest.approx(1)), road


def vevo_run(path, road):
    """The status and objective of a vevo run on the file by the road given."""
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": road, "log_file_enable": "false"})
    m.set_lp_file(path)
    status = m.run()
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    objective = solution.get_objective_value() if solution is not None else None
    m.stop()
    del m
    gc.collect()
    return status, objective


INT = int(vevo.VevoVarType.kInteger)
SEMI = int(vevo.VevoVarType.kSemiContinuous)

# Models of both senses, integer and semi-continuous columns and an objective constant: (sense,
# constant, costs, upper bounds, rows a x <= b, integer columns, semi-continuous columns, optimum).
# The optima of the integer boxes are enumerated; the others are the peers' (cbc, glpsol).
WRITTEN_MODELS = {
    # max x + y, 2x + 2y <= 3, x, y whole in [0, 10]: 1 (1.5 read back as the relaxation).
    "integer max": (-1, 0.0, [1, 1], [10, 10], [[2, 2]], [3], True, False, None),
    # min -x - 2y + 17.5, x + y <= 3.5, 3x + y <= 6, x whole in [0, 4], y in [0, 2]: 12.5.
    "integer min with a constant": (1, 17.5, [-1, -2], [4, 2], [[1, 1], [3, 1]], [3.5, 6], True, False, None),
    # The 2x2 LP of the docs: max x + y, x + 2y <= 4, 3x + y <= 6: 2.8.
    "continuous max": (-1, 0.0, [1, 1], [INF, INF], [[1, 2], [3, 1]], [4, 6], False, False, 2.8),
    # min -x - y - 2.25, x semi-continuous on [2, 4], x + y <= 1.5, y <= 1: -3.25 (x = 0).
    "semi-continuous min": (1, -2.25, [-1, -1], [4, 1], [[1, 1]], [1.5], False, True, -3.25),
}


def written_model_optimum(sense, constant, cost, upper, a, rhs, integer, semi, optimum):
    if not integer:
        return optimum
    best, _ = brute_force(cost, upper, a, rhs, maximise=sense == -1)
    return best + constant


@pytest.mark.parametrize("extension", ["lp", "mps", "ems"])
@pytest.mark.parametrize("name", sorted(WRITTEN_MODELS))
def test_a_written_model_reads_back_on_both_roads_or_is_refused_with_a_line(name, extension, capfd):
    sense, constant, cost, upper, a, rhs, integer, semi, optimum = WRITTEN_MODELS[name]
    want = written_model_optimum(*WRITTEN_MODELS[name])
    m = tx.manager()  # routes HiGHS's lines to the console
    assert m.init({"log_file_enable": "false"})
    h = vevo.LinearSolver()
    lower = [2 if semi and j == 0 else 0 for j in range(len(cost))]
    kinds = [INT if integer else SEMI if semi and j == 0 else 0 for j in range(len(cost))]
    assert pass_dense(h, cost, lower, upper, a, [-INF] * len(rhs), rhs, sense=sense, integrality=kinds,
                      offset=constant) == OK
    assert h.run() == OK
    assert h.getInfo().objective_function_value == pytest.approx(want)
    path = "m." + extension
    written = h.writeModel(path)
    out = capfd.readouterr().out
    del h, m
    gc.collect()
    if extension == "ems" and (sense == -1 or semi):
        # No objective sense and no semi-continuous column in EMS: refused, naming MPS.
        assert written == ERR and not os.path.exists(path)
        assert 'Cannot write EMS file "m.ems": the EMS format holds no ' in out
        assert "the MPS format holds it (write the model to a .mps file)" in out
        return
    # Written whole: kOk, the names the model lacks made up without a warning.
    assert written == OK, out
    for road in ("true", "false"):
        status, objective = vevo_run(path, road)
        if extension == "ems" and road == "true":
            # The system's readers take no EMS file: the line says which reader does.
            assert status == 101
            assert "The system's readers take no EMS file <m.ems>: run with -vevo.use_zt_reader=false, HiGHS's " \
                "reader, to read it." in capfd.readouterr().out
            continue
        assert (status, objective) == (30, pytest.approx(want)), (road, open(path).read())


def test_a_writer_that_makes_up_some_names_warns_with_its_reason(capfd):
    # Names for one column of two: the MPS writer makes up every name, a warning with its line.
    m = tx.manager()
    assert m.init({"log_file_enable": "false"})
    h = vevo.LinearSolver()
    assert pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1) == OK
    assert h.passColName(0, "x") == OK
    assert h.writeModel("m.mps") == vevo.VevoStatus.kWarning
    assert 'There are empty or excessively-long column names: using constructed names with prefix "c"' in \
        capfd.readouterr().out
    del h, m
    gc.collect()
    assert vevo_run("m.mps", "true") == (30, pytest.approx(2.8))


# A LinearSolver's warnings and HiGHS's own lines, made with a manager or without one: its writers'
# warnings (names made up for a partly named model, on each writer; a ranged row the MPS writer
# cannot hold exactly) and a run's lines, written where output_flag and log_to_console say.
CONSOLE_LINES = """
import sys
import dulmet.talvex as tx
from dulmet.talvex import vevo
from vevo_check import INF, pass_dense
manager, output_flag, log_to_console = sys.argv[1] == "manager", sys.argv[2] == "on", sys.argv[3] == "on"
if manager:
    m = tx.manager()
    assert m.init({"log_file_enable": "false"})
h = vevo.LinearSolver()
h.setOptionValue("output_flag", output_flag)
h.setOptionValue("log_to_console", log_to_console)
# min -x - y, x + 2y <= 4, -2 <= 3x + y <= 0.3: the second row's sides no RHS and RANGES pair holds.
assert pass_dense(h, [-1, -1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -2], [4, 0.3]) == vevo.VevoStatus.kOk
assert h.passColName(0, "x") == vevo.VevoStatus.kOk
for name in ("m.mps", "m.lp", "m.ems"):
    print("write", name, h.writeModel(name), flush=True)
print("run", h.run(), flush=True)
if manager:
    m.stop()
"""
LINES = ['There are empty or excessively-long column names: using constructed names with prefix "c"',
         'There are empty column names: using constructed names with prefix "x" for them',
         'There are empty column names: using constructed names with prefix "c" for them',
         "since no RHS and RANGES pair gives both its sides",
         "Presolving model", "Model status        : Optimal"]


@pytest.mark.parametrize("output_flag, log_to_console", [("on", "on"), ("off", "on"), ("on", "off")])
def test_a_solvers_warnings_and_highs_lines_follow_its_options_with_a_manager_or_without(output_flag,
                                                                                       log_to_console):
    from child_check import run_python
    shown = output_flag == "on" and log_to_console == "on"
    for manager in ("manager", "none"):
        out = run_python("import sys; sys.argv = ['c', %r, %r, %r]\n" % (manager, output_flag, log_to_console) +
                         CONSOLE_LINES)
        # The writes are answered alike either way; the lines stand on the console where the options say.
        assert [line for line in out.splitlines() if line.startswith(("write", "run"))] == \
            ["write m.mps VevoStatus.kWarning", "write m.lp VevoStatus.kWarning", "write m.ems VevoStatus.kWarning",
             "run VevoStatus.kOk"], out
        for line in LINES:
            assert (line in out) == shown, (manager, line, out)


# A LinearSolver made without a manager, over every combination of its log options: its lines (a
# writer's warning, a run's lines, the LP reader's own lines) go where plain HiGHS puts them, to
# the console where log_to_console says and to the log file whenever log_file names one, both only
# with output_flag on; the file holds the console's form of each line.
LOG_PLACES = """
import itertools
from dulmet.talvex import vevo
from vevo_check import INF, pass_dense
for number, (output_flag, log_to_console, log_file) in enumerate(itertools.product((True, False), repeat=3)):
    print("case", number, flush=True)
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", output_flag)
    h.setOptionValue("log_to_console", log_to_console)
    if log_file:
        assert h.setOptionValue("log_file", "case%d.log" % number) == vevo.VevoStatus.kOk
    assert pass_dense(h, [-1, -1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -2], [4, 0.3]) == \
        vevo.VevoStatus.kOk
    assert h.passColName(0, "x") == vevo.VevoStatus.kOk
    assert h.writeModel("m%d.lp" % number) == vevo.VevoStatus.kWarning
    assert h.run() == vevo.VevoStatus.kOk
    assert h.readModel("m%d.lp" % number) == vevo.VevoStatus.kOk
    del h
print("case end", flush=True)
"""
PLACED_LINES = ['There are empty column names: using constructed names with prefix "x" for them',
                "Presolving model", "Model status        : Optimal", "File LP reader : reading input and tokenizing"]


def test_a_solver_without_a_manager_logs_where_its_options_say():
    import itertools
    from child_check import run_python
    out = run_python(LOG_PLACES).split("case ")[1:]
    combinations = list(itertools.product((True, False), repeat=3))
    assert len(out) == len(combinations) + 1, out
    for number, (output_flag, log_to_console, log_file) in enumerate(combinations):
        label = "output_flag %s, log_to_console %s, log_file %s" % (output_flag, log_to_console, log_file)
        console = out[number].split("\n", 1)[1]
        for line in PLACED_LINES:
            assert (line in console) == (output_flag and log_to_console), (label, line, console)
        name = "case%d.log" % number
        if not log_file:
            assert not os.path.exists(name), label
            continue
        logged = open(name).read()
        for line in PLACED_LINES:
            assert (line in logged) == output_flag, (label, line, logged)
        highs_lines = [line for line in console.splitlines() if line.startswith("{")]
        if output_flag and log_to_console:
            assert logged.splitlines() == highs_lines, label


def long_names_model(h, length):
    """min a + 2 b, a + b >= 1.5, a <= 1: 2.0, where a and b are names of `length` characters alike
    but for the last; one column of both would answer 1.5."""
    a, b = "x" * (length - 1) + "a", "x" * (length - 1) + "b"
    assert pass_dense(h, [1, 2], [0, 0], [1, INF], [[1, 1]], [1.5], [INF]) == OK
    assert h.passColName(0, a) == OK and h.passColName(1, b) == OK
    assert h.passRowName(0, "c1") == OK
    return [a, b]


@pytest.mark.parametrize("length", [559, 560, 561, 2000])
def test_every_writer_writes_every_name_whole(length, tmp_path):
    # HiGHS's LP writer cut every token to 559 characters: two columns alike that far became one,
    # and the file read back was another model. Each writer, by writeModel and by
    # vevo.write_model_file, writes both names whole, and each file reads back as the model.
    h = quiet_solver()
    names = long_names_model(h, length)
    written = []
    for ext in ("lp", "mps", "ems"):
        path = str(tmp_path / ("w." + ext))
        assert h.writeModel(path) == OK, ext
        written.append(path)
    # vevo.write_model_file writes the model HiGHS's road read (here from the EMS file written).
    for ext in ("lp", "mps", "ems"):
        path = str(tmp_path / ("v." + ext))
        m = tx.manager()
        assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": "false", "log_file_enable": "false",
                       "vevo.write_model_file": path})
        m.set_lp_file(str(tmp_path / "w.ems"))
        assert m.run() == 30, ext
        m.stop()
        del m
        gc.collect()
        written.append(path)
    for path in written:
        back = quiet_solver()
        assert back.readModel(path) == OK, path
        assert back.getLp().col_names_ == names, path
        assert solved(back).col_value == pytest.approx([1, 0.5]), path
        assert back.getObjectiveValue() == pytest.approx(2.0), path


def solved(h):
    assert h.run() == OK
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal
    return h.getSolution()
