"""Every kind of name at every place Python gives one: each name is kept apart from every other and
comes back as given, or is refused with the reason. A text that stands for other bytes than it shows
(a NUL, where a C++ text ends; a surrogate that stands for no byte; surrogates that spell a UTF-8
character) is refused at every setter. Where a storage keeps names of 122 bytes (rows, columns,
blocks) a longer name is cut between letters, as Python reads them, and a cut that would make a
block the block of another name refuses it, naming both; the formula encoder keeps names of at most
155 bytes and refuses longer ones. A HiGHS solution file reads back whatever blanks its names hold,
and a name no line can hold refuses the write."""
import gc
import os

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from hb_encoder import LinearModel, Model
from test_name_bytes import _lp_record
from vevo_check import INF, brute_force, pass_dense, quiet_solver

OK = vevo.VevoStatus.kOk
ERR = vevo.VevoStatus.kError
E = "\u00e9"  # two bytes in UTF-8

# Each kind of name as Python gives it.
KINDS = {
    "ASCII": "xa",
    "two-byte letters": "x" + E + "\u00fc",
    "Latin-1 bytes": "x\udcfc",
    "a NUL": "x\0y",
    "a lone surrogate": "x\ud800",
    "surrogates that spell UTF-8": "x\udcc3\udca9",
    "a blank": "a b",
    "a tab": "x\ty",
    "a section's words": "# Rows 2",
    "another section's words": "# Columns 5",
    "121 bytes": "n" * 120 + "1",
    "122 bytes": "n" * 121 + "2",
    "123 bytes": "n" * 122 + "3",
    "121 characters": E * 120 + "1",
    "122 characters": E * 121 + "2",
    "123 characters": E * 122 + "3",
    "a letter across byte 122": "a" + E * 61,
}
# The texts refused at every setter, with the words of the reason.
REFUSED = {"a NUL": "holds a NUL", "a lone surrogate": "stands for no byte",
           "surrogates that spell UTF-8": "form a UTF-8 character, so it is the text 'x\u00e9'"}
TAKEN = [k for k in KINDS if k not in REFUSED]


def size(name):
    return len(name.encode("utf-8", "surrogateescape"))


def cut(name, limit):
    """The name as a storage of `limit` bytes keeps it: whole letters (a lone surrogate is one byte) while
    they fit."""
    kept, used = "", 0
    for letter in name:
        used += size(letter)
        if used > limit:
            break
        kept += letter
    return kept


@pytest.fixture(scope="module")
def services():
    """One manager for the module (a failed case keeps no new one from being made); each case enables the
    engine it runs."""
    m = tx.manager()
    assert m.init({"witness_interpreter_use": "true", "log_file_enable": "false",
                   "log_console_output_level": "warning"})
    yield m
    m.stop()
    del m
    gc.collect()


def engine(m, name):
    """`m` with only the engine `name` enabled."""
    m.set_params({e + ".algorithm_enable": "true" if e == name else "false" for e in ("dade", "vevo")})
    return m


# ---- Every setter: what each gives back of a name (a list of texts), and the bytes it keeps.

def _solver():
    h = quiet_solver()
    assert pass_dense(h, [2, 3], [0, 0], [3, 3], [[1, 1]], [-INF], [4], sense=-1) == OK
    return h


def _col_name(n):
    h = _solver()
    assert h.passColName(1, n) == OK
    assert h.getColByName(n) == (OK, 1)
    return [h.getColName(1)[1], h.getLp().col_names_[1]]


def _row_name(n):
    h = _solver()
    assert h.passRowName(0, n) == OK
    assert h.getRowByName(n) == (OK, 0)
    return [h.getRowName(0)[1], h.getLp().row_names_[0]]


def _block(n):
    s = tx.lp_storage()
    assert s.create_variable_block(n, [1], tx.var_type.integer, 0, 1) == 0
    assert s.exist_block_name(n) and s.get_var_block_by_name(n).get_name() == cut(n, 122)
    return [s.get_var_block_info(0).get_name()]


def _storage_names(n):
    s = tx.lp_storage()
    s.add_var("c")
    assert s.set_col_name_by_index(0, n)
    s.add_var(n)
    s.add_row_info(tx.ineq_type.less_equal, n)
    s.add_row_info(tx.ineq_type.less_equal, "r")
    assert s.set_row_info_by_index(1, tx.ineq_type.less_equal, n)
    return [s.get_var_name(0), s.get_var_name(1), s.get_row_name(0), s.get_row_name(1)]


def _storage_whole_names(n):
    s = tx.lp_storage()
    s.set_model_name(n)
    s.set_objective_name(n)
    s.set_file_name(n)
    return [s.get_model_name(), s.get_objective_name(), s.get_file_name()]


def _records(n):
    c, r, e = tx.column_info(), tx.row_info(), tx.linear_expression()
    c.set_name(n)
    r.set_name_iet(n, tx.ineq_type.equality)
    e.set_name(n)
    return [c.get_name(), r.get_name(), e.get_name(), str(tx.name_string(n))]


def _var_mapping(n):
    v = tx.var_mapping()
    v.add_var(n, 0)
    assert v.build_inverse_map()
    return [v.get_inverse_map()[0], list(v.get_var_map())[0]]


def _cnf_storage(n):
    s = tx.cnf_storage()
    s.set_model_name(n)
    return [s.get_model_name()]


def _formula_encoder(n, manager):
    enc = manager.create_formula_encoder("e")
    enc.create_variables(n, [2])
    return sorted({name[:-3] for name in enc.get_var_mapping().get_var_map() if name != "dummy_var[0]"})


# (place, call, bytes kept: None for whole names, 122 for a storage's rows, columns and blocks)
SETTERS = [("LinearSolver.passColName", _col_name, None), ("LinearSolver.passRowName", _row_name, None),
           ("VevoLp names", _lp_record, None), ("lp_storage.create_variable_block", _block, 122),
           ("lp_storage column and row names", _storage_names, 122),
           ("lp_storage model, objective and file names", _storage_whole_names, None),
           ("column_info, row_info, linear_expression, name_string", _records, 122),
           ("var_mapping", _var_mapping, None), ("cnf_storage", _cnf_storage, None)]


@pytest.mark.parametrize("kind", list(KINDS))
@pytest.mark.parametrize("place,call,kept", SETTERS, ids=[s[0] for s in SETTERS])
def test_every_setter_keeps_a_name_apart_or_refuses_it_naming_why(services, place, call, kept, kind):
    name = KINDS[kind]
    if kind in REFUSED:
        with pytest.raises(TypeError) as refused:
            call(name)
        assert "is refused: " in str(refused.value) and REFUSED[kind] in str(refused.value)
        return
    got = call(name)
    # Compared as ascii() shows them: a failure report of a lone surrogate is no text pytest can send.
    assert ascii(got) == ascii([name if kept is None else cut(name, kept)] * len(got))


@pytest.mark.parametrize("kind", list(KINDS))
def test_the_formula_encoder_keeps_names_of_155_bytes_and_refuses_longer_ones(services, kind):
    manager = services
    name = KINDS[kind]
    if kind in REFUSED:
        with pytest.raises(TypeError, match=REFUSED[kind].replace("(", r"\(")):
            _formula_encoder(name, manager)
        return
    if size(name) > 155:
        with pytest.raises(ValueError, match="its name has %d bytes; a variable's name holds at most 155"
                           % size(name)):
            _formula_encoder(name, manager)
        return
    assert ascii(_formula_encoder(name, manager)) == ascii([name])


def test_a_name_string_cut_falls_between_letters():
    for text, kept in (("a" + E * 61, "a" + E * 60), (E * 62, E * 61), ("n" * 121 + "\u20ac", "n" * 121),
                       ("n" * 120 + "\u20ac", "n" * 120), ("n" * 119 + "\u20ac", "n" * 119 + "\u20ac"),
                       ("n" * 121 + "\udcfc\udcfc", "n" * 121 + "\udcfc"), ("n" * 120 + "\U0001F600", "n" * 120)):
        s = tx.name_string(text)
        assert ascii(str(s)) == ascii(kept) and len(s) == size(kept)
        for cls, limit in ((tx.us_string, 155), (tx.num_string, 27)):
            assert ascii(str(cls(text * 2))) == ascii(cut(text * 2, limit))


# ---- Two names alike in their first 122 bytes, at every place that names a block, a column or a row.

STEM = "n" * 122
PAIRS = {"ASCII": (STEM + "a", STEM + "b"), "two-byte letters": (E * 61 + "a", E * 61 + "b"),
         "a letter across byte 122": ("a" + E * 61 + "x", "a" + E * 61 + "y")}


def _pair_solver(a, b):
    h = _solver()
    assert h.passColName(0, a) == OK and h.passColName(1, b) == OK
    return [h.getColByName(a), h.getColByName(b)] == [(OK, 0), (OK, 1)]


def _pair_var_mapping(a, b):
    v = tx.var_mapping()
    v.add_var(a, 1)
    v.add_var(b, 2)
    return v.get_var_map() == {a: 1, b: 2}


def _pair_storage_columns(a, b):
    # Columns and rows are told apart by their index, as columns of one name are.
    s = tx.lp_storage()
    s.add_var(a)
    s.add_var(b)
    s.add_row_info(tx.ineq_type.less_equal, a)
    s.add_row_info(tx.ineq_type.less_equal, b)
    return s.get_col_count() == 2 and s.get_row_count() == 2


@pytest.mark.parametrize("pair", list(PAIRS))
@pytest.mark.parametrize("call", [_pair_solver, _pair_var_mapping, _pair_storage_columns],
                         ids=["passColName", "var_mapping.add_var", "lp_storage.add_var"])
def test_two_names_alike_in_their_first_122_bytes_stay_two(pair, call):
    assert call(*PAIRS[pair])


@pytest.mark.parametrize("pair", list(PAIRS))
def test_a_block_cut_to_another_blocks_name_is_refused_naming_both(pair):
    a, b = PAIRS[pair]
    s = tx.lp_storage()
    assert s.create_variable_block(a, [2], tx.var_type.integer, 0, 3) == 0
    with pytest.raises(ValueError) as refused:
        s.create_variable_block(b, [2], tx.var_type.integer, 0, 3)
    assert str(refused.value) == ("talvex: The variable block <%s> is refused: a block's name holds at most 122 "
                                  "bytes, and in them it is the name of block 0 <%s>: the two blocks would be one."
                                  % (b, a))
    # The name the first block keeps, given whole, is another name too; so is the first name's kept part.
    with pytest.raises(ValueError, match="the name of block 0"):
        s.create_variable_block(cut(a, 122), [2], tx.var_type.integer, 0, 3)
    assert s.get_var_block_info_count() == 1 and s.get_col_count() == 2
    # Each block is found by the name it was given, and by no other.
    assert s.exist_block_name(a) and not s.exist_block_name(b) and not s.exist_block_name(cut(a, 122))
    # Its neighbours are taken: a name given again (the same block), one cut to no other block's name,
    # a short name given again.
    assert s.create_variable_block(a, [2], tx.var_type.integer, 0, 3) == 0
    assert s.create_variable_block("z" + a, [1], tx.var_type.integer, 0, 3) == 1
    assert s.create_variable_block("y", [1], tx.var_type.integer, 0, 3) == 2
    assert s.create_variable_block("y", [1], tx.var_type.integer, 0, 3) == 2
    assert s.get_var_block_by_name("z" + a).get_initial_shift() == 2


def test_a_linear_model_refuses_a_family_whose_name_is_cut_to_anothers(services):
    manager = engine(services, "vevo")
    # max x0 + 2 x1 + 3 z0 + 4 z1, x0 + x1 <= 4, z0 + z1 <= 5 on integers in [0, 3]: 22 at x = (1, 3),
    # z = (2, 3); with a third family y merged into x the model would have lost its columns.
    x_name, y_name = PAIRS["ASCII"]
    lm = LinearModel(manager, "pairs")
    x = lm.create_variable(x_name, tx.var_type.integer, [2], 0, 3)
    with pytest.raises(ValueError, match="the two blocks would be one"):
        lm.create_variable(y_name, tx.var_type.integer, [2], 0, 3)
    z = lm.create_variable("z" + y_name, tx.var_type.integer, [2], 0, 3)
    assert lm.get_variables() == 2
    lm.add_constraint(x[0] + x[1] <= 4)
    lm.add_constraint(z[0] + z[1] <= 5)
    lm.add_target(x.dot([1, 2]) + z.dot([3, 4]))
    lm.set_maximization(True)
    lm.apply_storage()
    assert manager.run() == 30
    best, point = brute_force([1, 2, 3, 4], [3, 3, 3, 3], [[1, 1, 0, 0], [0, 0, 1, 1]], [4, 5])
    assert lm.get_objective_value() == best
    assert lm.get_result(x_name).tolist() == list(point[:2])
    assert lm.get_result("z" + y_name).tolist() == list(point[2:])
    # The refused family's name finds no values: another family's would read as its own.
    assert lm.get_result(y_name) is None


# Model's names are letters: stems of 122 bytes (ASCII, two-byte letters), a short one, and one whose
# families pass the formula encoder's 155 bytes.
MODEL_STEMS = {"ASCII": "n" * 122, "two-byte letters": E * 61, "short": "x" + E, "over 155 bytes": E * 80}


@pytest.mark.parametrize("stem", list(MODEL_STEMS))
@pytest.mark.parametrize("encoder", [False, True], ids=["hb_encoder's clauses", "formula encoder"])
def test_a_model_keeps_two_families_alike_in_their_first_122_bytes_apart(services, stem, encoder):
    first, second = MODEL_STEMS[stem] + "a", MODEL_STEMS[stem] + "b"
    m = engine(services, "dade")
    model = Model(m, "pair", encoder)
    if encoder and size(first) > 155:
        with pytest.raises(ValueError, match="its name has %d bytes; a variable's name holds at most 155"
                           % size(first)):
            model.create_variables(first, i=2)
    else:
        a = model.create_variables(first, i=2)
        b = model.create_variables(second, i=2)
        model.add_constraint(a[0] & a[1])
        model.add_constraint(~b[0] & ~b[1])
        assert model.build_cnf()
        assert m.run() == 10
        wi = m.get_witness_interpreter()
        assert list(wi.get_sat_var_values(first).get_data()) == [1, 1]
        assert list(wi.get_sat_var_values(second).get_data()) == [0, 0]


# ---- HiGHS's solution files: every name a model holds reads back, or the write is refused.

@pytest.mark.parametrize("style", [0, 4], ids=["raw", "sparse"])
@pytest.mark.parametrize("kind", TAKEN + ["a line end"])
def test_a_solution_file_reads_back_whatever_its_names_or_is_refused_naming_the_name(kind, style):
    name = KINDS.get(kind, "a\n2")
    h = _solver()
    assert h.passColName(0, name) == OK and h.passColName(1, "y") == OK and h.passRowName(0, name) == OK
    assert h.run() == OK
    values = h.getSolution().col_value
    written = h.writeSolution("s.sol", style)
    if kind == "a line end":
        assert written == ERR and not os.path.exists("s.sol")
        return
    assert written == OK
    again = _solver()
    assert again.passColName(0, name) == OK and again.passColName(1, "y") == OK
    assert again.readSolution("s.sol", style) == OK, open("s.sol").read()
    assert again.getSolution().col_value == values


@pytest.mark.parametrize("extension", ["mps", "lp"])
def test_a_model_whose_name_holds_a_line_end_is_not_written(services, extension, capfd):
    h = vevo.LinearSolver()
    assert pass_dense(h, [2, 3], [0, 0], [3, 3], [[1, 1]], [-INF], [4], sense=-1) == OK
    assert h.passColName(0, "a\nb") == OK
    assert h.writeModel("m." + extension) == ERR and not os.path.exists("m." + extension)
    assert "the column name <a\\nb> (column 0) holds a line end" in capfd.readouterr().out
    assert h.passColName(0, "a_b") == OK and h.writeModel("m." + extension) != ERR


# ---- A file vevo writes of a model whose names the system's road cut alike reads back on both roads.

def _ztlp(a, b):
    """max 2 a + 3 b, a + b <= 4, a, b in [0, 3] (11), its columns named a and b."""
    return ("p name=m\np rows=1  columns=2  cells=2  objectives=2  lhs=0  rhs=1  bounds=2  SENSE=MAX \n"
            "t 0 2\nt 1 3\nr 0 [-inf L 4] \t\"r\"\nc 0 [0 3] \t\"%s\"\nc 1 [0 3] \t\"%s\"\na 0 0 1\na 0 1 1\n" % (a, b))


def _vevo_run(m, path, road, written=""):
    m.set_params({"vevo.use_zt_reader": road, "vevo.write_model_file": written})
    m.set_lp_file(path)
    status = m.run()
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    return status, solution.get_objective_value() if solution is not None else None


@pytest.mark.parametrize("extension", ["mps", "lp"])
@pytest.mark.parametrize("pair", list(PAIRS))
def test_a_written_model_whose_names_were_cut_alike_reads_back_on_both_roads(services, pair, extension, capfd):
    m = engine(services, "vevo")
    a, b = PAIRS[pair]
    with open("cut.ztlp", "w") as f:
        f.write(_ztlp(a, b))
    out = "out." + extension
    assert _vevo_run(m, "cut.ztlp", "true", out) == (30, pytest.approx(11))
    assert "1 column name repeats an earlier one and is written with a suffix" in capfd.readouterr().out
    h = quiet_solver()
    assert h.readModel(out) == OK
    kept = cut(a, 122)
    assert ascii(h.getLp().col_names_) == ascii([kept, cut(kept, 120) + "~2"])
    assert all(size(n) <= 122 for n in h.getLp().col_names_)
    for road in ("true", "false"):
        assert _vevo_run(m, out, road) == (30, pytest.approx(11)), road


# ---- A model HiGHS holds with names of every kind, written by LinearSolver.writeModel and read back.

@pytest.mark.parametrize("extension", ["mps", "lp"])
@pytest.mark.parametrize("kind", TAKEN)
def test_a_model_named_from_python_is_written_and_read_back_on_both_roads_or_refused_naming_why(
        services, kind, extension, capfd):
    name = KINDS[kind]
    m = engine(services, "vevo")
    h = vevo.LinearSolver()
    assert pass_dense(h, [2, 3], [0, 0], [3, 3], [[1, 1]], [-INF], [4], sense=-1) == OK
    assert h.passColName(0, name) == OK and h.passColName(1, "y") == OK and h.passRowName(0, "r") == OK
    path = "named." + extension
    written = h.writeModel(path)
    out = capfd.readouterr().out
    blank = " " in name or "\t" in name
    if written == ERR:
        # A name with a blank is no LP name, nor a fixed-format MPS name when longer than 8 characters
        # or when its line would read as a free-format one.
        assert blank and not os.path.exists(path), out
        assert "name <%s> holds a blank" % name in out, out
        return
    again = quiet_solver()
    assert again.readModel(path) == OK
    assert ascii(again.getLp().col_names_) == ascii([name, "y"])
    assert _vevo_run(m, path, "false") == (30, pytest.approx(11))
    status, objective = _vevo_run(m, path, "true")
    out = capfd.readouterr().out
    if size(name) > 122:
        # Longer than a column's name holds on the system's road: refused, with the road that reads it.
        assert status == 101
        assert "has %d bytes; a name holds at most 122 bytes" % size(name) in out
        assert "HiGHS's reader reads it whole: -vevo.use_zt_reader=false" in out
    elif blank:
        # Written in the fixed format, which HiGHS's reader reads and the system's names.
        assert status == 101 and "which HiGHS's reader reads (-vevo.use_zt_reader=false)" in out
    else:
        assert (status, objective) == (30, pytest.approx(11)), out
