"""Names whose bytes are not UTF-8 (an older tool's Latin-1, bytes that form no character) reach Python as
its own file-system names do, UTF-8 with every other byte as a lone surrogate (os.fsdecode's form), and
the same text handed back finds and sets the same bytes: on every reader road, through every name getter,
setter and finder of the solver and the storages, in the writers, hb_encoder and the formula encoder."""
import glob
import os

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from test_hb_linear import manager  # noqa: F401 (fixture: VEVO and the witness interpreter enabled)

OK = vevo.VevoStatus.kOk

# Each kind of name, as the bytes a file holds.
KINDS = [("ASCII", b"xa"), ("UTF-8 letters", "x\u00fc\u20ac".encode()), ("Latin-1 bytes", b"x\xfc"),
         ("bytes that form no character", b"x\xff\xc3(\xed\xa0\x80")]
IDS = [k for k, _ in KINDS]


def text(name):
    return name.decode("utf-8", "surrogateescape")


def row_of(name):
    return b"r" + name[1:]


def model_texts(c, r):
    """max 2 c + 3 y  s.t.  r: c + y <= 4,  0 <= c, y <= 3 (optimum 11 at c = 1, y = 3) in each format; the
    model is named c where the format names it."""
    return {
        "lp": b"Maximize\n obj: 2 " + c + b" + 3 y\nSubject To\n " + r + b": " + c + b" + y <= 4\nBounds\n " + c +
              b" <= 3\n y <= 3\nEnd\n",
        "mps": b"NAME " + c + b"\nOBJSENSE\n    MAX\nROWS\n N obj\n L " + r + b"\nCOLUMNS\n " + c + b" obj 2 " + r +
               b" 1\n y obj 3 " + r + b" 1\nRHS\n rhs " + r + b" 4\nBOUNDS\n UP bnd " + c + b" 3\n UP bnd y 3\nENDATA\n",
        "ztlp": b"p name=" + c + b"\np rows=1  columns=2  cells=2  objectives=2  lhs=0  rhs=1  bounds=2  SENSE=MAX \n"
                b"t 0 2\nt 1 3\nr 0 [-inf L 4] \t\"" + r + b"\"\nc 0 [0 3] \t\"" + c + b"\"\nc 1 [0 3] \t\"y\"\n"
                b"a 0 0 1\na 0 1 1\n",
    }


def model_file(folder, name, fmt):
    """The model in a file itself named by the name's bytes; its path as Python's text of it."""
    path = os.path.join(os.fsencode(str(folder)), name + b"." + fmt.encode())
    with open(path, "wb") as f:
        f.write(model_texts(name, row_of(name))[fmt])
    return os.fsdecode(path)


def solver_names(h):
    lp = h.getLp()
    return {"getColName": h.getColName(0), "getRowName": h.getRowName(0), "col_names_": lp.col_names_[0],
            "row_names_": lp.row_names_[0], "getModel().lp_": h.getModel().lp_.col_names_[0]}


@pytest.mark.parametrize("fmt", ["lp", "mps"])
@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_highs_reader_names_reach_every_getter_finder_and_writer(tmp_path, kind, name, fmt):
    c, r = text(name), text(row_of(name))
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.readModel(model_file(tmp_path, name, fmt)) == OK
    expected = {"getColName": (OK, c), "getRowName": (OK, r), "col_names_": c, "row_names_": r, "getModel().lp_": c}
    assert solver_names(h) == expected
    # The text given back finds the name, and so do its bytes.
    assert h.getColByName(c) == (OK, 0) and h.getRowByName(r) == (OK, 0) and h.getColByName(name) == (OK, 0)
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(11.0)
    # Both writers write the bytes, and a file of each reads back to the same names.
    for written in ("w.lp", "w.mps"):
        path = os.fsdecode(os.path.join(os.fsencode(str(tmp_path)), name + b"_" + written.encode()))
        assert h.writeModel(path) == OK
        with open(path, "rb") as f:
            data = f.read()
        assert name in data and row_of(name) in data, written
        again = vevo.LinearSolver()
        again.setOptionValue("output_flag", False)
        assert again.readModel(path) == OK and solver_names(again) == expected, written


@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_system_readers_keep_the_bytes_of_names_and_file_names(tmp_path, manager, kind, name):
    # The manager's roads write the answer under the model's file name, the names as the file gave them.
    run = 0
    for fmt, roads in (("lp", ("true", "false")), ("mps", ("true", "false")), ("ztlp", ("true",))):
        path = model_file(tmp_path, name, fmt)
        for zt_reader in roads:
            run += 1
            folder = os.path.join(str(tmp_path), "s%d" % run)
            manager.set_params({"vevo.use_zt_reader": zt_reader, "vevo.write_solution_file": folder + "/sol.txt"})
            manager.set_lp_file(path)
            assert manager.run() == 30, (fmt, zt_reader)
            written = glob.glob(os.path.join(os.fsencode(folder), b"*"))
            assert [os.path.basename(p) for p in written] == [name + b"_sol.txt"], (fmt, zt_reader)
            with open(written[0], "rb") as f:
                data = f.read()
            assert b"\n" + name + b" 1\n" in data and b"\n" + row_of(name) + b" 4\n" in data, (fmt, zt_reader)


def _solver():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.passModel(2, 1, 2, 1, -1, 0.0, [2, 3], [0, 0], [3, 3], [-vevo.kVevoInf], [4], [0, 1], [0, 0],
                       [1.0, 1.0], []) == OK
    return h


def _solver_col(n):
    h = _solver()
    assert h.passColName(1, n) == OK
    return [h.getColName(1)[1], h.getLp().col_names_[1], h.getColByName(n) == (OK, 1) and n]


def _solver_row(n):
    h = _solver()
    assert h.passRowName(0, n) == OK
    return [h.getRowName(0)[1], h.getLp().row_names_[0], h.getRowByName(n) == (OK, 0) and n]


def _lp_record(n):
    lp = vevo.VevoLp()
    lp.col_names_, lp.row_names_, lp.model_name_ = [n], [n], n
    return [lp.col_names_[0], lp.row_names_[0], lp.model_name_]


def _lp_storage(n):
    s = tx.lp_storage()
    s.create_variable_block(n, [2], tx.var_type.integer, 0, 1)
    found = [n if s.exist_block_name(n) and s.get_var_block_by_name(n) is not None else None]
    assert s.set_col_name_by_index(1, n)
    s.add_row_info(tx.ineq_type.less_equal, n)
    s.add_row_info(tx.ineq_type.less_equal, "r")
    assert s.set_row_info_by_index(1, tx.ineq_type.less_equal, n)
    s.set_model_name(n)
    s.set_objective_name(n)
    s.set_file_name(n)
    return found + [s.get_var_name(1), s.get_row_name(0), s.get_row_name(1), s.get_model_name(),
                    s.get_objective_name(), s.get_file_name(), s.get_col_info(1).get_name()]


def _records(n):
    c, r, e = tx.column_info(), tx.row_info(), tx.linear_expression()
    c.set_name(n)
    r.set_name_iet(n, tx.ineq_type.equality)
    e.set_name(n)
    return [c.get_name(), r.get_name(), e.get_name()]


def _cnf_storage(n):
    s = tx.cnf_storage()
    s.set_model_name(n)
    return [s.get_model_name()]


def _var_mapping(n):
    v = tx.var_mapping()
    v.add_var(n, 0)
    v.add_var("y", 1)
    assert v.build_inverse_map()
    names = [min(v.get_var_map(), key=v.get_var_map().get), v.get_inverse_map()[0], v.get_var_index_name("", 0),
             v.to_string("", True).split("\n")[0][len("0 = "):]]
    # A dict is read in one pass, another mapping as pybind11 converts it.
    for given in ({n: 2}, type("plain", (dict,), {})({n: 2})):
        w = tx.var_mapping()
        w.set_var_map(given)
        names.append(n if w.get_var_map() == {n: 2} else None)
    return names


def _static_string(n):
    s = tx.name_string(n)
    return [str(s), s.c_str()]


def _formula_encoder(n, manager):
    enc = manager.create_formula_encoder(n)
    enc.create_variables(n, [2])
    names = [enc.get_model_name(), sorted(enc.get_var_mapping().get_var_map())[1][:-3]]
    return names


def _linear_model(n, manager):
    from hb_encoder import LinearModel
    lm = LinearModel(manager, n)
    x = lm.create_variable(n, tx.var_type.integer, [2], 0, 3)
    lm.add_constraint(x[0] + x[1] <= 4)
    lm.add_target(x.dot([1, 2]))
    lm.set_maximization(True)
    lm.apply_storage()
    assert manager.run() == 30
    return [lm.get_name(), n if lm.get_result(n).tolist() == [1.0, 3.0] else None]


# Every name setter with the getters and finders that give the name back.
NAME_CALLS = [("LinearSolver.passColName", _solver_col), ("LinearSolver.passRowName", _solver_row),
              ("VevoLp names", _lp_record), ("lp_storage", _lp_storage),
              ("column_info, row_info, linear_expression", _records), ("cnf_storage", _cnf_storage),
              ("var_mapping", _var_mapping), ("name_string", _static_string)]
MANAGED_CALLS = [("formula_encoder", _formula_encoder), ("hb_encoder.LinearModel", _linear_model)]


@pytest.mark.parametrize("calls", [c for _, c in NAME_CALLS], ids=[k for k, _ in NAME_CALLS])
@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_a_name_set_as_text_comes_back_as_the_same_text(manager, kind, name, calls):
    n = text(name)
    got = calls(n)
    assert got == [n] * len(got)


@pytest.mark.parametrize("calls", [c for _, c in MANAGED_CALLS], ids=[k for k, _ in MANAGED_CALLS])
@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_encoders_give_names_back_as_the_same_text(manager, kind, name, calls):
    n = text(name)
    got = calls(n, manager)
    assert got == [n] * len(got)


@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_cnf_comments_hold_the_bytes_of_names(tmp_path, manager, kind, name):
    manager.set_params({"show_var_mapping": "true"})
    s = tx.cnf_storage()
    s.add_clause(tx.int_vector([1, -2]))
    s.set_model_name(text(name))
    mapping = tx.var_mapping()
    # Index 0 stands for no variable, as in the encoders' mappings.
    for index, var in enumerate(("none", text(name), "y")):
        mapping.add_var(var, index)
    assert mapping.build_inverse_map()
    path = os.path.join(os.fsencode(str(tmp_path)), name)
    assert s.save_to_file(os.fsdecode(path), tx.input_sat_format.cnf, mapping)
    with open(path + b".cnf", "rb") as f:
        data = f.read()
    assert data == b"c name " + name + b"\np cnf 2 1\n1 -2 0 \t# " + name + b" ~y \n"


def test_a_text_that_stands_for_no_bytes_is_refused_and_its_neighbours_taken(manager):
    h = _solver()
    assert h.passColName(0, "c") == OK
    # A lone surrogate below U+DC80 stands for no byte: refused as pybind11 refuses a wrong type.
    with pytest.raises(TypeError):
        h.passColName(0, "x\ud800")
    assert h.getColName(0) == (OK, "c")
    for taken, held in (("x\udc80", "x\udc80"), (b"x\xfc", "x\udcfc"), (bytearray(b"x\xfc"), "x\udcfc"),
                        ("x\u00fc", "x\u00fc")):
        assert h.passColName(0, taken) == OK and h.getColName(0) == (OK, held)


@pytest.mark.parametrize("kind,name", KINDS, ids=IDS)
def test_a_refusal_naming_a_name_keeps_its_text(manager, kind, name):
    enc = manager.create_formula_encoder("refusals")
    with pytest.raises(ValueError) as refused:
        enc.create_variables(text(name), [2 ** 31 - 1, 2 ** 31 - 1])
    assert str(refused.value).startswith("Variable <%s> of shape [2147483647, 2147483647] is refused" % text(name))
