"""One model given to vevo.LinearSolver on every road (a file of each format, passModel column-wise,
row-wise and as a record, single and batch adds of columns and rows), each before and after a run:
every call that reads or writes the model answers alike on every road. The optimum is found by
enumerating the vertices; solution and basis files come from the solver that read the model file."""
import itertools
import os
import re
import shutil
import subprocess
import threading

import numpy as np
import pytest

from dulmet.talvex import vevo
from vevo_check import INF, quiet_solver

OK, WARN, ERR = vevo.VevoStatus.kOk, vevo.VevoStatus.kWarning, vevo.VevoStatus.kError

# max 5x + 4y + 3z + 2 s.t. 2x + 3y + z <= 5, 4x + y + 2z <= 11, 3x + 4y + 2z <= 8, 0 <= x, y, z <= 10.
COST, OFFSET, UPPER = [5.0, 4.0, 3.0], 2.0, [10.0, 10.0, 10.0]
A = np.array([[2.0, 3.0, 1.0], [4.0, 1.0, 2.0], [3.0, 4.0, 2.0]])
RHS = [5.0, 11.0, 8.0]
LP_TEXT = ("Maximize\n obj: 5 x + 4 y + 3 z + 2\nSubject To\n c1: 2 x + 3 y + z <= 5\n c2: 4 x + y + 2 z <= 11\n"
           " c3: 3 x + 4 y + 2 z <= 8\nBounds\n x <= 10\n y <= 10\n z <= 10\nEnd\n")
MPS_TEXT = ("NAME roads\nOBJSENSE\n    MAX\nROWS\n N obj\n L c1\n L c2\n L c3\nCOLUMNS\n"
            "    x obj 5 c1 2\n    x c2 4 c3 3\n    y obj 4 c1 3\n    y c2 1 c3 4\n"
            "    z obj 3 c1 1\n    z c2 2 c3 2\nRHS\n    rhs obj -2\n    rhs c1 5 c2 11\n    rhs c3 8\n"
            "BOUNDS\n UP bnd x 10\n UP bnd y 10\n UP bnd z 10\nENDATA\n")


def vertex_optimum():
    """The best vertex of the polytope: every choice of three tight constraints among rows and bounds."""
    rows = [(A[i], RHS[i]) for i in range(3)]
    rows += [(np.eye(3)[j], 0.0) for j in range(3)] + [(np.eye(3)[j], UPPER[j]) for j in range(3)]
    best = None
    for chosen in itertools.combinations(rows, 3):
        m, b = np.array([r for r, _ in chosen]), np.array([v for _, v in chosen])
        if abs(np.linalg.det(m)) < 1e-9:
            continue
        x = np.linalg.solve(m, b)
        if (x >= -1e-9).all() and (x <= np.array(UPPER) + 1e-9).all() and (A @ x <= np.array(RHS) + 1e-9).all():
            value = float(np.dot(COST, x)) + OFFSET
            best = value if best is None else max(best, value)
    return best


def entries(matrix, rowwise):
    """Starts, indices and values of the dense matrix by rows or by columns."""
    m = matrix if rowwise else matrix.T
    starts, index, value = [], [], []
    for line in m:
        starts.append(len(index))
        for k, v in enumerate(line):
            if v != 0.0:
                index.append(k)
                value.append(v)
    return starts, index, value


def read_file(h, folder, text, name):
    path = folder / name
    path.write_text(text)
    assert h.readModel(str(path)) == OK


def read_pipe(h, folder, text):
    path = str(folder / "m_pipe.lp")
    os.mkfifo(path)
    writer = threading.Thread(target=lambda: open(path, "w").write(text))
    writer.start()
    assert h.readModel(path) == OK
    writer.join()


def pass_pointers(h, rowwise):
    starts, index, value = entries(A, rowwise)
    fmt = vevo.MatrixFormat.kRowwise if rowwise else vevo.MatrixFormat.kColwise
    assert h.passModel(3, 3, len(index), int(fmt), -1, OFFSET, COST, [0.0] * 3, UPPER, [-INF] * 3, RHS, starts,
                       index, value, []) == OK


def pass_record(h, folder):
    reader = quiet_solver()
    read_file(reader, folder, LP_TEXT, "record.lp")
    assert h.passModel(reader.getLp()) == OK


def objective_of_calls(h):
    assert h.changeObjectiveSense(vevo.ObjSense.kMaximize) == OK
    assert h.changeObjectiveOffset(OFFSET) == OK


def add_one_by_one(h):
    for upper in UPPER:
        assert h.addVar(0.0, upper) == OK
    for j, c in enumerate(COST):
        assert h.changeColCost(j, c) == OK
    for row, rhs in zip(A, RHS):
        assert h.addRow(-INF, rhs, 3, [0, 1, 2], row) == OK
    objective_of_calls(h)


def add_in_batches(h):
    assert h.addVars(3, [0.0] * 3, UPPER) == OK
    assert h.changeColsCost(3, [0, 1, 2], COST) == OK
    starts, index, value = entries(A, True)
    assert h.addRows(3, [-INF] * 3, RHS, len(index), starts, index, value) == OK
    objective_of_calls(h)


def rows_then_columns(h):
    assert h.addRows(3, [-INF] * 3, RHS, 0, [0, 0, 0], [], []) == OK
    starts, index, value = entries(A, False)
    assert h.addCols(3, COST, [0.0] * 3, UPPER, len(index), starts, index, value) == OK
    objective_of_calls(h)


ROADS = {
    "lp file": lambda h, d: read_file(h, d, LP_TEXT, "m.lp"),
    "mps file": lambda h, d: read_file(h, d, MPS_TEXT, "m.mps"),
    "lp text through a pipe": lambda h, d: read_pipe(h, d, LP_TEXT),
    "passModel column-wise": lambda h, d: pass_pointers(h, False),
    "passModel row-wise": lambda h, d: pass_pointers(h, True),
    "passModel record": pass_record,
    "addVar and addRow": lambda h, d: add_one_by_one(h),
    "addVars and addRows": lambda h, d: add_in_batches(h),
    "addRows then addCols": lambda h, d: rows_then_columns(h),
}


@pytest.fixture(scope="module")
def reference(tmp_path_factory):
    """The model read from its file and solved: its solution (each readable style) and basis files."""
    folder = tmp_path_factory.mktemp("reference")
    h = quiet_solver()
    read_file(h, folder, LP_TEXT, "reference.lp")
    assert h.run() == OK
    files = {}
    for style, name in ((0, "dense.sol"), (4, "sparse.sol")):
        files[name] = folder / name
        assert h.writeSolution(str(files[name]), style) == OK
    # A dense file that ends after its primal values (it may: its row values are computed).
    text = files["dense.sol"].read_text()
    files["dense_no_rows.sol"] = folder / "dense_no_rows.sol"
    files["dense_no_rows.sol"].write_text(text[:text.index("# Rows")])
    files["basis"] = folder / "reference.bas"
    assert h.writeBasis(str(files["basis"])) == OK
    solution = h.getSolution()
    return {"files": files, "col_value": list(solution.col_value), "basis": list(h.getBasis().col_status),
            "row_basis": list(h.getBasis().row_status)}


def built(road, solved, folder):
    h = quiet_solver()
    ROADS[road](h, folder)
    if solved:
        assert h.run() == OK
    return h


def dense_matrix(h):
    lp = h.getLp()
    m = lp.a_matrix_
    dense = np.zeros((lp.num_row_, lp.num_col_))
    rowwise = m.format_ == vevo.MatrixFormat.kRowwise
    for k in range((lp.num_row_ if rowwise else lp.num_col_)):
        for p in range(m.start_[k], m.start_[k + 1]):
            if rowwise:
                dense[k, m.index_[p]] = m.value_[p]
            else:
                dense[m.index_[p], k] = m.value_[p]
    return dense


CASES = [(road, solved) for road in ROADS for solved in (False, True)]
IDS = ["%s, %s" % (road, "after run" if solved else "before run") for road, solved in CASES]


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_the_getters_give_the_model_on_every_road(road, solved, tmp_path):
    h = built(road, solved, tmp_path)
    lp = h.getLp()
    assert (h.getNumCol(), h.getNumRow(), h.getNumNz()) == (3, 3, 9)
    assert list(lp.col_cost_) == COST and lp.offset_ == OFFSET and lp.sense_ == vevo.ObjSense.kMaximize
    assert list(lp.col_lower_) == [0.0] * 3 and list(lp.col_upper_) == UPPER
    assert list(lp.row_upper_) == RHS and all(v == -INF for v in lp.row_lower_)
    assert (dense_matrix(h) == A).all()


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
@pytest.mark.parametrize("file", ["dense.sol", "sparse.sol", "dense_no_rows.sol"])
def test_a_solution_file_reads_into_the_model_on_every_road(road, solved, file, reference, tmp_path):
    h = built(road, solved, tmp_path)
    style = 4 if file == "sparse.sol" else 0
    assert h.readSolution(str(reference["files"][file]), style) == OK
    solution = h.getSolution()
    assert solution.value_valid
    assert list(solution.col_value) == pytest.approx(reference["col_value"])
    assert list(solution.row_value) == pytest.approx(list(A @ np.array(reference["col_value"])))
    # The solution read is the model's own: it is feasible, and a run from it ends at the optimum.
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(vertex_optimum())


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_a_solution_given_by_its_column_values_gets_its_row_values_on_every_road(road, solved, tmp_path):
    h = built(road, solved, tmp_path)
    x = [2.0, 0.0, 1.0]
    assert h.setSolution2(x) == OK
    solution = h.getSolution()
    assert solution.value_valid and list(solution.col_value) == x
    assert list(solution.row_value) == pytest.approx(list(A @ np.array(x)))


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_a_pretty_solution_file_is_refused_alike_on_every_road(road, solved, reference, tmp_path):
    h = built(road, solved, tmp_path)
    before = list(h.getSolution().col_value)
    assert h.readSolution(str(reference["files"]["dense.sol"]), 1) == ERR
    assert list(h.getSolution().col_value) == before


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_a_basis_file_reads_into_the_model_on_every_road(road, solved, reference, tmp_path):
    h = built(road, solved, tmp_path)
    assert h.readBasis(str(reference["files"]["basis"])) == OK
    basis = h.getBasis()
    assert basis.valid
    assert list(basis.col_status) == reference["basis"] and list(basis.row_status) == reference["row_basis"]
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(vertex_optimum())
    assert h.getInfo().simplex_iteration_count == 0     # the optimal basis needs no pivot


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
@pytest.mark.parametrize("extension", ["lp", "mps"])
def test_the_model_written_reads_back_as_the_same_model(road, solved, extension, tmp_path):
    h = built(road, solved, tmp_path)
    path = str(tmp_path / ("written." + extension))
    assert h.writeModel(path) == OK
    back = quiet_solver()
    assert back.readModel(path) == OK
    lp = back.getLp()
    assert list(lp.col_cost_) == COST and lp.offset_ == OFFSET and list(lp.col_upper_) == UPPER
    assert (dense_matrix(back) == A).all()
    assert back.run() == OK and back.getObjectiveValue() == pytest.approx(vertex_optimum())


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_the_solution_written_reads_back_into_the_file_model(road, solved, tmp_path):
    h = built(road, solved, tmp_path)
    path = str(tmp_path / "written.sol")
    assert h.writeSolution(path, 0) == OK
    back = quiet_solver()
    read_file(back, tmp_path, LP_TEXT, "back.lp")
    if not solved:
        # No solution yet: the file says so, and reading it gives a warning and reads nothing.
        assert back.readSolution(path, 0) == WARN and not back.getSolution().value_valid
        return
    assert back.readSolution(path, 0) == OK
    assert list(back.getSolution().col_value) == pytest.approx(list(h.getSolution().col_value))


@pytest.mark.parametrize("road, solved", CASES, ids=IDS)
def test_run_and_info_give_the_optimum_on_every_road(road, solved, tmp_path):
    h = built(road, solved, tmp_path)
    if not solved:
        assert not h.getInfo().valid and h.getModelStatus() == vevo.VevoModelStatus.kNotset
    assert h.run() == OK
    info = h.getInfo()
    assert h.getModelStatus() == vevo.VevoModelStatus.kOptimal and info.valid
    assert info.objective_function_value == pytest.approx(vertex_optimum())
    assert info.primal_solution_status == 2 and info.dual_solution_status == 2
    x = np.array(h.getSolution().col_value)
    assert (A @ x <= np.array(RHS) + 1e-9).all() and (x >= -1e-9).all()


# A model without columns: its objective value is its constant, for either sense, on each road.
EMPTY_MPS = "NAME empty\nROWS\n N obj\nCOLUMNS\nRHS\n    rhs obj -10\nENDATA\n"
EMPTY_ROADS = {
    "mps file": lambda h, d: read_file(h, d, EMPTY_MPS, "empty.mps"),
    "passModel": lambda h, d: h.passModel(0, 0, 0, int(vevo.MatrixFormat.kColwise), 1, 10.0, [], [], [], [], [],
                                          [], [], [], []),
    "changeObjectiveOffset": lambda h, d: h.changeObjectiveOffset(10.0),
}


@pytest.mark.parametrize("road", list(EMPTY_ROADS))
@pytest.mark.parametrize("sense", [vevo.ObjSense.kMinimize, vevo.ObjSense.kMaximize])
def test_an_empty_model_has_its_constant_as_its_objective_value(road, sense, tmp_path):
    h = quiet_solver()
    EMPTY_ROADS[road](h, tmp_path)
    assert h.changeObjectiveSense(sense) == OK
    assert h.getNumCol() == 0 and h.getLp().offset_ == 10.0
    assert h.run() == OK
    assert h.getModelStatus() == vevo.VevoModelStatus.kModelEmpty
    assert h.getObjectiveValue() == 10.0 and h.getInfo().objective_function_value == 10.0


@pytest.mark.skipif(shutil.which("cbc") is None, reason="cbc is not installed")
def test_cbc_gives_an_empty_model_its_constant_too(tmp_path):
    (tmp_path / "empty.mps").write_text(EMPTY_MPS)
    out = subprocess.run(["cbc", str(tmp_path / "empty.mps"), "solve", "quit"], capture_output=True, text=True,
                         timeout=60).stdout
    found = re.search(r"Optimal objective (\S+)", out)
    assert found, out
    assert float(found.group(1)) == 10.0
