"""HiGHS's readers of EMS models, solution, basis and options files on texts that are not theirs: a
table per reader (a cut after each section word, each count one off, 0 and huge, an index past the
model and negative, a token that is no number, each line removed) made from a file the solver
wrote. Every row is refused at once with kError and an error line naming a line of the file, the
solver keeping what it held; EMS rows also end tvx with 101. The files as written, and the short
forms a reader takes, read back as written."""
import concurrent.futures
import os
import re
import subprocess

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from child_check import HANG_GUARD
from reader_roads import QUIET, TVX

OK, ERR, WARN = vevo.VevoStatus.kOk, vevo.VevoStatus.kError, vevo.VevoStatus.kWarning
INF = vevo.kVevoInf
HUGE = ["99999999999999999999", "2147483647", "2147483646"]


def solver(offset=0.0, integrality=(), rows=2):
    """min -x - y + offset s.t. x + 2y <= 4, 3x + y <= 6 (and x + y <= 10 as a third row): x = 1.6,
    y = 1.2 (with x integer: x = 1, y = 1.5)."""
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", True) == OK
    starts, index, value = ([0, 2], [0, 1, 0, 1], [1.0, 3.0, 2.0, 1.0]) if rows == 2 else \
        ([0, 3], [0, 1, 2, 0, 1, 2], [1.0, 3.0, 1.0, 2.0, 1.0, 1.0])
    assert h.passModel(2, rows, len(index), int(vevo.MatrixFormat.kColwise), 1, offset, [-1, -1], [0, 0], [INF, INF],
                       [-INF] * rows, [4, 6, 10][:rows], starts, index, value, list(integrality)) == OK
    return h


@pytest.fixture
def log(capfd):
    """The console, where the manager routes HiGHS's lines; read() gives what came since the last read."""
    m = tx.manager()
    assert m.init({"log_file_enable": "false"})
    capfd.readouterr()
    yield capfd
    m.stop()


def cut_after(lines, k):
    return "".join(line + "\n" for line in lines[:k + 1])


def replaced(lines, k, old, new):
    """The text with the first token `old` of line k made `new`."""
    tokens = lines[k].split(" ")
    tokens[tokens.index(old)] = new
    return "".join(line + "\n" for line in lines[:k] + [" ".join(tokens)] + lines[k + 1:])


def without_line(lines, k):
    return "".join(line + "\n" for line in lines[:k] + lines[k + 1:])


def line_of(lines, text, after=-1):
    return lines.index(text, after + 1)


def table(lines, words, counts, indices, numbers, keep_removed=()):
    """Rows (what, text, the line the refusal names or None for any line of the text): a cut after
    each section word, each count one off, 0 and huge, indices past the model and negative, tokens
    that are no number, each line removed (those in keep_removed read as another valid file)."""
    rows = [("cut after %r (line %d)" % (lines[k], k + 1), cut_after(lines, k), k + 1) for k in words]
    for k, token in counts:
        # A count of 0 too: in a solution file it also marks a sparse file of no nonzero values.
        for new in sorted({str(int(token) + 1), str(int(token) - 1), "0"}) + HUGE:
            rows.append(("count %s for %s on line %d" % (new, token, k + 1), replaced(lines, k, token, new),
                         k + 1 if new in HUGE[:1] else None))
    for k, token, news in indices + numbers:
        for new in news:
            rows.append(("%s for %s on line %d" % (new, token, k + 1), replaced(lines, k, token, new), k + 1))
    rows += [("line %d removed (%r)" % (k + 1, lines[k]), without_line(lines, k), None)
             for k in range(len(lines)) if k not in keep_removed and lines[k].strip()]
    return rows


def check_refused(rows, read, log, after=lambda: None):
    """Each row: kError, one error line at least, naming a line of the text."""
    for what, text, line in rows:
        with open("t.in", "w") as f:
            f.write(text)
        status = read("t.in")
        out = log.readouterr().out
        assert status == ERR, (what, text, out)
        named = [int(n) for n in re.findall(r"\{ERROR\}.*line (\d+)", out)]
        assert named, (what, out)
        if line is None:
            assert 1 <= named[0] <= text.count("\n") + 1, (what, out)
        else:
            assert named[0] == line, (what, text, out)
        after()


# --- EMS models -------------------------------------------------------------------------------

def ems_lines():
    h = solver(offset=5.0, integrality=[1, 0])
    assert h.writeModel("w.ems") == OK
    lines = open("w.ems").read().split("\n")
    while lines and not lines[-1]:
        lines.pop()
    return lines


def ems_rows():
    lines = ems_lines()
    at = lambda word: line_of(lines, word)
    words = [at(w) for w in ("n_rows", "n_columns", "n_matrix_elements", "matrix", "column_bounds", "row_bounds",
                             "column_costs", "integer_columns", "names", "columns", "rows", "shift")]
    counts = [(at("n_rows") + 1, "2"), (at("n_columns") + 1, "2"), (at("n_matrix_elements") + 1, "4"),
              (at("integer_columns") + 1, "1")]
    matrix = at("matrix")
    indices = [(matrix + 2, "1", ["2", "-1"]),                   # a row index
               (matrix + 1, "2", ["5", "-1"]),                   # a column start
               (at("integer_columns") + 2, "0", ["2", "-1"])]   # an integer column
    numbers = [(matrix + 3, "3", ["x", "1.2.3", "0x5", "nan"]), (at("column_bounds") + 1, "0", ["abc"]),
               (at("row_bounds") + 2, "6", ["6e"]), (at("column_costs") + 1, "-1", ["--1", "1e999"]),
               (at("n_rows") + 1, "2", ["two", "2.0"]), (at("shift") + 1, "5", ["five"])]
    # Without the integer columns' count, their index 0 reads as a count of none: a valid text.
    rows = table(lines, words, counts, indices, numbers, keep_removed=[at("integer_columns") + 1])
    # Cut inside the matrix and the names, and text after the objective constant.
    rows += [("cut inside the matrix", cut_after(lines, matrix + 1), None),
             ("cut after the matrix", cut_after(lines, matrix + 3), matrix + 4),
             ("a name line removed at the end", without_line(lines, at("shift") - 1), None),
             ("text after the constant", cut_after(lines, len(lines) - 1) + "7\n", len(lines) + 1)]
    return lines, rows


def test_ems_texts_that_are_not_models_are_refused_at_once_naming_the_line(log):
    lines, rows = ems_rows()

    def read(path):
        os.replace(path, "t.ems")
        return vevo.LinearSolver().readModel("t.ems")
    check_refused(rows, read, log)
    # The text as written reads back as the model: x integer, the constant 5: -2.5 + 5.
    with open("t.ems", "w") as f:
        f.write(cut_after(lines, len(lines) - 1))
    h = vevo.LinearSolver()
    assert h.readModel("t.ems") == OK and h.run() == OK
    assert h.getInfo().objective_function_value == pytest.approx(2.5)  # the relaxation's is 2.2


def tvx_status(path):
    done = subprocess.run([TVX] + QUIET + ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false", "-lp=" + path],
                          capture_output=True, timeout=HANG_GUARD)
    return done.returncode, done.stdout.decode("utf-8", "replace")


def test_tvx_ends_with_101_on_every_ems_text_that_is_no_model():
    lines, rows = ems_rows()
    paths = []
    for k, (what, text, line) in enumerate(rows):
        paths.append("r%d.ems" % k)
        with open(paths[-1], "w") as f:
            f.write(text)
    with open("whole.ems", "w") as f:
        f.write(cut_after(lines, len(lines) - 1))
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        results = list(pool.map(tvx_status, paths + ["whole.ems"]))
    for (what, text, line), (status, out) in zip(rows, results):
        assert status == 101, (what, out[-2000:])
        assert re.search(r'\{ERROR\}.*EMS file "r\d+\.ems": line \d+: ', out), (what, out[-2000:])
    assert results[-1][0] == 30 and "model objective value = 2.500000000" in results[-1][1], results[-1][1][-2000:]


# --- solution files -----------------------------------------------------------------------------

def solved(rows=2):
    h = solver(rows=rows)
    assert h.run() == OK
    return h


def solution_lines(h):
    assert h.writeSolution("w.sol", 0) == OK
    return open("w.sol").read().rstrip("\n").split("\n")


def test_solution_texts_that_are_not_the_models_are_refused_at_once_leaving_the_solution(log):
    h = solved()
    lines = solution_lines(h)
    primal, dual = line_of(lines, "# Primal solution values"), line_of(lines, "# Dual solution values")
    basis = line_of(lines, "# Basis")
    words = [0, primal, primal + 1] + [line_of(lines, w, after) for w, after in (
        ("# Columns 2", primal), ("# Rows 2", primal), ("# Columns 2", dual), ("# Rows 2", dual),
        ("# Columns 2", basis), ("# Rows 2", basis))] + [dual, dual + 1, basis, basis + 1, basis + 2]
    counts = [(line_of(lines, c, after), "2") for c, after in (
        ("# Columns 2", primal), ("# Rows 2", primal), ("# Columns 2", dual), ("# Rows 2", dual),
        ("# Columns 2", basis), ("# Rows 2", basis))]
    statuses = line_of(lines, "# Columns 2", basis) + 1
    indices = [(statuses, "1", ["5", "-1"])]  # basis statuses are 0 to 4
    numbers = [(line_of(lines, "C0 1.6"), "1.6", ["abc", "1.6.1", "1e999"]), (line_of(lines, "R1 -0.2"), "-0.2", ["x"]),
               (statuses, "1", ["b"])]
    rows = table(lines, sorted(set(words)), counts, indices, numbers)
    # A sparse file: its index past the model and negative, a count past the model.
    assert h.writeSolution("s.sol", 4) == OK
    sparse = open("s.sol").read().rstrip("\n").split("\n")
    k = line_of(sparse, "C1 1.2 1")
    rows += [("sparse index %s" % new, replaced(sparse, k, "1", new), k + 1) for new in ("2", "-1", "x")]
    rows += [("sparse count -3", replaced(sparse, k - 2, "-2", "-3"), k - 1)]

    t = solved()
    before = (list(t.getSolution().col_value), list(t.getSolution().row_dual), list(t.getBasis().col_status))

    def kept():
        assert (list(t.getSolution().col_value), list(t.getSolution().row_dual),
                list(t.getBasis().col_status)) == before
    check_refused(rows, lambda path: t.readSolution(path, 0), log, kept)

    # The file as written, the sparse file, and texts that end between parts read back.
    fresh = solver()
    assert fresh.readSolution("w.sol", 0) == OK
    assert list(fresh.getSolution().col_value) == pytest.approx([1.6, 1.2])
    assert list(fresh.getBasis().col_status) == list(h.getBasis().col_status)
    for style in (0, 4):
        fresh = solver()
        assert fresh.readSolution("s.sol", style) == OK
        assert list(fresh.getSolution().col_value) == pytest.approx([1.6, 1.2])
    # A sparse file of no nonzero value ends at its count of 0, as the writer ends it: every value 0.
    with open("zero.sol", "w") as f:
        f.write("".join(line + "\n" for line in sparse[:k - 2] + ["# Columns 0"]))
    for style in (0, 4):
        fresh = solver()
        assert fresh.readSolution("zero.sol", style) == OK
        assert list(fresh.getSolution().col_value) == [0, 0] and list(fresh.getSolution().row_value) == [0, 0]
    for end in (line_of(lines, "C1 1.2"), line_of(lines, "R1 6"), line_of(lines, "R1 -0.2")):
        with open("short.sol", "w") as f:
            f.write(cut_after(lines, end))
        fresh = solver()
        assert fresh.readSolution("short.sol", 0) == OK, lines[end]
        assert list(fresh.getSolution().row_value) == pytest.approx([4, 6])


def test_a_mip_solution_of_a_model_of_other_rows_gives_its_column_values(log):
    # As for a sequence of MIPs of more rows each: the columns are read, the row values computed.
    three = solver(integrality=[1, 0], rows=3)
    assert three.run() == OK and three.writeSolution("three.sol", 0) == OK
    t = solver(integrality=[1, 0])
    assert t.readSolution("three.sol", 0) == OK
    assert list(t.getSolution().col_value) == pytest.approx([1, 1.5])
    assert list(t.getSolution().row_value) == pytest.approx([4, 4.5])
    assert "Solution file is for 3 rows, not 2: row values ignored" in log.readouterr().out


# --- basis files --------------------------------------------------------------------------------

def test_basis_texts_that_are_not_the_models_are_refused_at_once_leaving_the_basis(log):
    h = solved()
    assert h.writeBasis("w.bas") == OK
    lines = open("w.bas").read().rstrip("\n").split("\n")
    assert lines[:3] == ["HiGHS v1", "Valid", "# Columns 2"]
    statuses = 3
    rows = table(lines, [0, 1, 2, 4], [(2, "2"), (4, "2")], [(statuses, "1", ["5", "-1"])],
                 [(statuses, "1", ["x", "1.0"]), (0, "v1", ["v2"])])
    t = solved()
    before = list(t.getBasis().col_status), list(t.getBasis().row_status)

    def kept():
        assert (list(t.getBasis().col_status), list(t.getBasis().row_status)) == before
    check_refused(rows, t.readBasis, log, kept)
    fresh = solver()
    assert fresh.readBasis("w.bas") == OK
    assert (list(fresh.getBasis().col_status), list(fresh.getBasis().row_status)) == \
        (list(h.getBasis().col_status), list(h.getBasis().row_status))


# --- options files ------------------------------------------------------------------------------

OPTIONS = ["# options of a solve", "presolve = off", "mip_max_nodes = 7", "time_limit = 2.5", "output_flag = true"]


def test_options_texts_that_are_not_options_are_refused_at_once_setting_none(log):
    lines = OPTIONS
    # An options file has no counts and no sections: a cut inside a line, values that are no
    # number, huge or out of range, unknown names. Each bad line stands after a good one.
    rows = [("cut inside a name", cut_after(lines, 1) + "mip_max_no\n", 3),
            ("cut after its =", cut_after(lines, 1) + "mip_max_nodes =\n", 3),
            ("an unknown option", cut_after(lines, 1) + "no_such_option = 1\n", 3),
            ("a bool that is none", cut_after(lines, 1) + "output_flag = maybe\n", 3)]
    for option, values in (("mip_max_nodes", ["7x", "7.5", "1e3", "+", "-5"] + HUGE[:1] + ["2147483648"]),
                           ("time_limit", ["1.2.3", "e", "+", "--1", "0x10", "1e999", "nan", "-1"])):
        rows += [("%s = %s" % (option, v), cut_after(lines, 1) + "%s = %s\n" % (option, v), 3) for v in values]
    t = vevo.LinearSolver()
    before = [t.getOptionValue(name) for name in ("presolve", "mip_max_nodes", "time_limit")]

    def kept():
        assert [t.getOptionValue(name) for name in ("presolve", "mip_max_nodes", "time_limit")] == before
    check_refused(rows, t.readOptions, log, kept)
    with open("w.opt", "w") as f:
        f.write(cut_after(lines, len(lines) - 1))
    assert t.readOptions("w.opt") == OK
    assert [t.getOptionValue(name)[1] for name in ("presolve", "mip_max_nodes", "time_limit")] == ["off", 7, 2.5]
    # What the solver writes reads back, and sets what it wrote.
    assert t.writeOptions("all.opt") == OK
    fresh = vevo.LinearSolver()
    assert fresh.readOptions("all.opt") == OK
    assert fresh.getOptionValue("time_limit") == (OK, 2.5)
