import itertools
import re

import pytest

import dulmet.talvex as tx
from help_check import assert_help_names
from sat_check import manager  # noqa: F401 (fixture)

INF = float("inf")


def vec(values):
    v = tx.vec_double(len(values), 0.0)
    for i, x in enumerate(values):
        v[i] = x
    return v


def small_storage():
    """x[0..1] in [0, 4], y in [0, 10]; r0: x0 + 2 x1 <= 6, r1: x0 + y >= 1; min x0 - y + 3."""
    s = tx.lp_storage()
    assert s.create_variable_block("x", [2], tx.var_type.floating, 0, 4) == 0
    assert s.create_variable_block("y", [1], tx.var_type.integer, 0, 10) == 1
    e = tx.linear_expression()
    e.init("r0", tx.ineq_type.less_equal, -INF, 6)
    e.set_var_count(3)
    assert e.set_by_coefficients(0, [1, 2, 0])
    assert s.add_row_from_expression(e, "") == 0
    f = tx.linear_expression()
    f.init("r1", tx.ineq_type.greater_equal, 1, INF)
    f.set_var_count(3)
    f.set_ones([0, 2], 0)
    assert s.add_row_from_expression(f, "named") == 1
    o = tx.linear_expression()
    o.init("cost", tx.ineq_type.objective, -INF, INF)
    o.set_var_count(3)
    o.set_by_coefficients(0, [1, 0, -1])
    o.set_constant(3)
    assert s.add_objective_from_expression(o, "")
    return s


def test_blocks_of_several_shapes(manager):
    s = tx.lp_storage()
    assert s.create_variable_block("x", [2, 3], tx.var_type.integer, 0, 10) == 0
    assert s.get_col_count() == 6
    b = s.get_var_block_info(0)
    assert b.get_initial_shift() == 0 and b.get_item_count() == 6
    for i, j in itertools.product(range(2), range(3)):
        col = s.get_var_index_by_full_name(tx.name_string("x[%d,%d]" % (i, j)))
        assert col == b.get_var_index_by_ushape([i, j] + [0] * 7)
        assert s.get_var_name(col) == "x[%d,%d]" % (i, j)
        assert s.get_var_type(col) == tx.var_type.integer and s.get_upper_var_bound(col) == 10
    assert s.create_variable_block("z", [2, 1, 2], tx.var_type.binary, 5, 9) == 1
    z = s.get_var_block_by_name("z")
    assert z.get_initial_shift() == 6 and z.get_item_count() == 4 and s.get_upper_var_bound(9) == 1
    assert s.exist_block_name("z") and not s.exist_block_name("w")
    assert s.create_variable_block("x", [4], tx.var_type.floating, 0, 1) == 0 and s.get_col_count() == 10
    assert s.get_var_index_by_full_name(tx.name_string("nothing")) == tx.no_index
    assert len(s.get_var_map()) == 10


@pytest.mark.parametrize("shape", [[2, 0], [1] * 10, [2, -3], [65536, 65536], [2**31 - 1, 3, 1]])
def test_invalid_shapes_refused(manager, capfd, shape):
    s = tx.lp_storage()
    capfd.readouterr()
    assert s.create_variable_block("b", shape, tx.var_type.floating, 0, 1) == 4294967295
    assert "Variable block dimension has zero! No new variable will be added. Block dimension: {" in \
        capfd.readouterr().out
    assert s.get_col_count() == 0 and s.get_var_block_info_count() == 0


def test_empty_name_or_shape(manager, capfd):
    s = tx.lp_storage()
    assert s.create_variable_block("", [2], tx.var_type.floating, 0, 1) == 4294967295
    assert s.create_variable_block("b", [], tx.var_type.floating, 0, 1) == 4294967295
    assert "Variable block name or dimension is empty!" in capfd.readouterr().out


def test_rows_cells_objective(manager):
    s = small_storage()
    assert (s.get_row_count(), s.get_col_count(), s.get_cell_count()) == (2, 3, 4)
    assert s.get_row_name(0) == "r0" and s.get_row_name(1) == "named"
    assert list(s.get_objective()) == [1, 0, -1] and s.get_objective_offset() == 3
    assert s.get_objective_name() == "cost"
    assert sorted((c.row, c.col, c.value) for c in s.get_cells()) == [(0, 0, 1), (0, 1, 2), (1, 0, 1), (1, 2, 1)]
    wide = tx.linear_expression()
    wide.init("w", tx.ineq_type.equality, 1, 1)
    wide.set_var_count(4)
    wide.set_one(3)
    assert s.add_row_from_expression(wide, "") == tx.no_index and s.get_row_count() == 2
    assert s.add_row_info(tx.ineq_type.less_equal, "free") == 2 and s.get_row_left_border(2) == -INF
    assert s.set_row_rhs(2, 5) and s.get_row_right_border(2) == 5
    assert not s.add_cell(7, 0, 1.0) and not s.add_cell(0, 0, 0.0)
    assert s.add_objective_quad_item(0, 2, 1.5) and not s.add_objective_quad_item(0, 3, 1.0)
    assert s.is_objective_quadratic() and s.get_objective_quad_count() == 1
    assert "rows=3; cols=3" in s.to_string() and "(quad_obj=1)" in s.to_string_ex()


def test_copies_and_range_checks(manager):
    s = small_storage()
    c = s.get_col_info(0)
    c.set_name("changed")
    assert s.get_var_name(0) == "x[0]"
    assert [r.get_name() for r in s.get_row_infos()] == ["r0", "named"]
    assert [b.get_name() for b in s.get_var_block_infos()] == ["x", "y"]
    assert [c.get_name() for c in s.get_col_infos()] == ["x[0]", "x[1]", "y[0]"]
    assert s.col_info(2).get_name() == "y[0]" and s.var_block_info(1).get_name() == "y"
    with pytest.raises(IndexError):
        s.col_info(3)
    with pytest.raises(IndexError):
        s.var_block_info(2)
    assert not s.set_col_name_by_index(3, "n") and s.set_col_name_by_index(0, "n")
    assert s.get_var_name(0) == "n"


# Every per-index getter: (name, count of valid indexes in small_storage()).
INDEXED_GETTERS = [
    ("get_row_info", 2), ("get_row_name", 2), ("get_ineq_type", 2), ("get_row_left_border", 2),
    ("get_row_right_border", 2), ("get_row_range", 2), ("get_col_info", 3), ("get_var_name", 3),
    ("get_var_type", 3), ("get_lower_var_bound", 3), ("get_upper_var_bound", 3), ("get_var_block_info", 2),
    ("get_cell", 4),
]


@pytest.mark.parametrize("name,count", INDEXED_GETTERS, ids=[g[0] for g in INDEXED_GETTERS])
def test_indexed_getters_raise_out_of_range(manager, name, count):
    s = small_storage()
    get = getattr(s, name)
    get(count - 1)
    for index in (count, 10**6):
        with pytest.raises(IndexError):
            get(index)


def brute_force_verify(s, x):
    """Independent check of a solution against the storage's bounds and rows."""
    ok = all(s.get_lower_var_bound(j) - 1e-9 <= x[j] <= s.get_upper_var_bound(j) + 1e-9 for j in range(len(x)))
    rows = [0.0] * s.get_row_count()
    for c in s.get_cells():
        rows[c.row] += c.value * x[c.col]
    return ok and all(s.get_row_left_border(i) - 1e-9 <= v <= s.get_row_right_border(i) + 1e-9
                      for i, v in enumerate(rows))


@pytest.mark.parametrize("x", [[0, 0, 1], [4, 1, 0], [4, 2, 0], [0, 3, 5], [-1, 0, 2], [1, 1, 11]])
def test_model_and_solution_verification(manager, capfd, x):
    s = small_storage()
    model = tx.lp_model()
    assert model.is_empty()
    assert model.init_from_storage(s, True)
    assert (model.get_rows(), model.get_cols(), model.get_fucols()) == (2, 3, 5)
    assert model.calc_less_inequality_count() == 1 and model.calc_greater_inequality_count() == 1
    assert model.check_inequality_counters()
    model.fill_solution(vec(x + [0, 0]))
    expected_value = 3 + x[0] - x[2]
    assert model.get_objective_value() == expected_value
    capfd.readouterr()
    assert model.solution_verification(True) is brute_force_verify(s, x)
    out = capfd.readouterr().out
    assert "objective value = %d" % expected_value in out
    col = tx.vec_double(0, 0.0)
    assert model.get_a_column_data(0, col) and list(col) == [1, 1]
    assert model.get_a_column_data(4, col) and list(col) == [0, 1]
    assert not model.get_a_column_data(5, col)


def test_model_failures_and_index_checks(manager, capfd):
    model = tx.lp_model()
    capfd.readouterr()
    assert not model.init_memory(0, 5, False)
    assert not model.init_from_storage(None, False)
    out = capfd.readouterr().out
    assert "Invalid number of rows (0) or columns (5)" in out and "LP storage is null for model initialization." in out
    assert model.init_from_storage(small_storage(), False)
    for call in (lambda: model.get_lower_limit(3), lambda: model.set_upper_limit(3, 1.0),
                 lambda: model.get_objective(3), lambda: model.get_left_border(2), lambda: model.get_basis_x(2),
                 lambda: model.get_var_scope_type(3), lambda: model.set_var_scope_type(3, tx.var_scope_type.free)):
        with pytest.raises(IndexError):
            call()
    assert model.get_upper_limit(2) == 10 and model.get_var_scope_type(0) == tx.var_scope_type.boxed


def test_lp_solution():
    s = tx.lp_solution()
    assert s.get_objective_value() == 0 and s.get_x_size() == 0
    s.init(3)
    s.fill_from(vec([1, 2, 3, 4]))
    assert list(s.get_full_x()) == [0, 0, 0]
    s.fill_from(vec([1, 2]))
    s.add_x(1, 0.5)
    assert list(s.get_full_x()) == [1, 2.5, 0]
    for call in (lambda: s.get_x(3), lambda: s.set_x(3, 1), lambda: s.add_x(10, 1)):
        with pytest.raises(IndexError):
            call()



@pytest.mark.parametrize("method, names", [
    (tx.lp_solution.init, "n"),
    (tx.lp_solution.get_x, "index"),
    (tx.lp_solution.set_x, "index, value"),
    (tx.lp_solution.add_x, "index, value"),
    (tx.lp_solution.fill_from, "values"),
    (tx.lp_solution.set_full_x, "values"),
    (tx.lp_solution.set_objective_value, "value"),
    (tx.lp_solution.get_full_x, ""),
    (tx.lp_solution.get_x_size, ""),
    (tx.lp_solution.get_objective_value, ""),
])
def test_lp_solution_help_names_the_arguments_and_says_what_the_call_does(method, names):
    assert_help_names(method, names)


def test_lp_solution_takes_arguments_by_name_and_reads_as_a_list():
    s = tx.lp_solution()
    s.init(n=2)
    s.set_x(index=1, value=2.5)
    s.add_x(index=1, value=0.5)
    s.set_objective_value(value=7.0)
    assert s.get_x(index=1) == 3.0 and list(s.get_full_x()) == [0.0, 3.0]
    assert list(s.get_full_x().get_ndarray()) == [0.0, 3.0] and s.get_objective_value() == 7.0
    assert "column order" in tx.lp_solution.__doc__

LP_CLASSES = (tx.lp_storage, tx.lp_model, tx.lp_solution, tx.row_info, tx.column_info, tx.variable_block_info,
              tx.linear_expression)


def test_every_lp_binding_names_its_arguments():
    unnamed = []
    for cls in LP_CLASSES:
        for name in dir(cls):
            doc = getattr(getattr(cls, name), "__doc__", None) or ""
            if re.search(r"\barg\d+\s*:", doc):
                unnamed.append("%s.%s" % (cls.__name__, name))
    assert unnamed == []


def test_storage_calls_take_their_arguments_by_name(manager):
    s = tx.lp_storage()
    x = s.create_variable_block(name="x", shape=[2], var_type=tx.var_type.integer, lower=0, upper=5)
    e = tx.linear_expression(name=tx.name_string("r0"), ineq_type=tx.ineq_type.less_equal, left=-INF, right=4)
    e.set_var_count(count=2)
    assert e.set_by_coefficients(shift=0, values=[1, 2])
    assert s.add_row_from_expression(expression=e, name="") == 0
    assert s.add_objective_item(column=1, value=3.0) and s.set_row_borders(row=0, left=1, right=3)
    assert s.set_var_bound_info(column=0, lower=4, upper=2)        # crossed bounds
    assert (x, s.get_row_name(row=0), s.get_row_left_border(row=0), s.get_objective_count()) == (0, "r0", 1, 2)
    assert s.validate_data(keep_crossed_bounds=True) and s.get_lower_var_bound(column=0) == 4
    assert not s.validate_data() and s.get_lower_var_bound(column=0) == 2


def test_interpreter_lp_values(manager):
    s = small_storage()
    sol = tx.lp_solution()
    sol.init(3)
    for j, v in enumerate([1.5, 2.5, 7]):
        sol.set_x(j, v)
    wi = tx.witness_interpreter()
    assert wi.apply_lp_solution(s, sol)
    assert wi.get_lp_var_values("x").get_data() == [1.5, 2.5]
    assert wi.get_lp_var_values("y").get_data() == [7]
    assert wi.get_lp_var_values("missing") is None
    manager.set_input_lp_storage(s)
    assert manager.get_input_lp_storage() is s


def test_vevo_refuses_a_storage_with_a_quadratic_objective(capfd):
    """Its items carry no Hessian convention: solving the linear part alone would answer another model."""
    for quadratic in (False, True):
        s = small_storage()
        if quadratic:
            assert s.add_objective_quad_item(0, 0, 2.0)
        m = tx.manager()
        assert m.init({"vevo.algorithm_enable": "true", "log_file_enable": "false"})
        m.set_input_lp_storage(s)
        assert m.run() == (101 if quadratic else 30)
        out = capfd.readouterr().out
        assert ("has 1 quadratic objective items; a storage is solved with a linear objective only" in out) == quadratic
        if not quadratic:
            assert abs(m.get_lp_solution(tx.algorithm_type.vevo).get_objective_value() - (0 - 10 + 3)) < 1e-9
        m.stop()
        del m
