import math

import pytest

import dulmet.talvex as tx

INF = float("inf")


def expr(var_count=0, name="e"):
    e = tx.linear_expression(tx.name_string(name), tx.ineq_type.less_equal, -INF, 4)
    e.set_var_count(var_count)
    return e


def cells(e):
    c = e.get_linear_coefficients()
    return {i: c[i] for i in range(e.get_var_count()) if c[i] != 0}


def test_default_texts():
    assert tx.row_info().to_string() == "<> %7s %3s %7s" % ("-inf", "", "+inf")
    assert tx.column_info().to_string() == "<invalid_column_name> (var_type=float) [lower=0, upper=+inf] {block=-1}"
    c = tx.column_info(tx.name_string("c"))
    assert (c.get_lower_var_bound(), c.get_upper_var_bound(), c.get_var_block_index(), c.get_var_type()) == \
        (0, INF, 4294967295, tx.var_type.floating)


@pytest.mark.parametrize("cls", [tx.row_info, tx.column_info, tx.variable_block_info, tx.linear_expression])
def test_copy_constructor_takes_other_by_keyword(cls):
    a = cls()
    b = cls(other=a)
    assert type(b) is cls and b is not a and b.to_string() == a.to_string()


def test_binary_forcing():
    c = tx.column_info(tx.name_string("c"), 5, 9, 0, tx.var_type.binary)
    assert (c.get_lower_var_bound(), c.get_upper_var_bound()) == (0, 1)
    b = tx.variable_block_info()
    b.init("b", tx.mdn_shape(2, 3), 5, 9, 1, tx.var_type.binary)
    assert (b.get_name(), b.get_var_type(), b.get_lower_var_bound(), b.get_upper_var_bound()) == \
        ("b", tx.var_type.binary, 5, 9)
    c = tx.column_info(tx.name_string("d"), 5, 9)
    c.set_binary()
    assert (c.get_lower_var_bound(), c.get_upper_var_bound()) == (5, 9)
    c.set_var_type(tx.var_type.binary)
    assert (c.get_lower_var_bound(), c.get_upper_var_bound()) == (0, 1)


@pytest.mark.parametrize("lower,upper,scope", [
    (-INF, 0, tx.var_scope_type.negative), (-INF, INF, tx.var_scope_type.free), (-INF, 3, tx.var_scope_type.positive),
    (2, 2, tx.var_scope_type.fixed), (0, INF, tx.var_scope_type.positive), (1, 4, tx.var_scope_type.boxed),
    (4, 1, tx.var_scope_type.positive),
])
def test_scope(lower, upper, scope):
    c = tx.column_info(tx.name_string("c"), lower, upper)
    assert c.get_var_scope_type() == scope


def test_names_and_arithmetic():
    e = expr()
    e.set_name_iet("n" * 200, tx.ineq_type.greater_equal)
    assert e.get_name() == "n" * 122 and e.get_ineq_type() == tx.ineq_type.greater_equal
    assert e.get_right_border() == 4  # borders kept
    e.mul_num(2)
    assert len(e.get_name()) == 122
    e.set_name("short")
    assert e.get_name() == "short" and e.get_ineq_type() == tx.ineq_type.greater_equal
    assert e.get_right_border() == 4
    r = tx.row_info(tx.name_string("r"), tx.ineq_type.less_equal, 5, 3)
    assert not r.validate_border()
    assert (r.get_left_border(), r.get_right_border(), r.get_ineq_type()) == (3, 3, tx.ineq_type.equality)


def test_coefficients():
    e = expr()
    e.set_ones([3, 1, 3], 10)
    assert cells(e) == {11: 1, 13: 1} and e.get_var_count() == 14
    e.set_var(5, 2.5)
    e.set_var(5, 1e-17)
    assert 5 not in cells(e) and e.get_var_count() == 14
    assert e.set_by_coefficients(10, [0, 2, 3, 4])
    assert cells(e) == {11: 2, 12: 3, 13: 4}
    assert not e.set_by_coefficients(11, [1, 1, 1, 1])
    assert cells(e) == {11: 2, 12: 3, 13: 4}
    assert e.mul_by_coefficients(11, [2, 0, 1])
    assert cells(e) == {11: 4, 13: 4}
    other = expr(3, "o")
    other.set_one(0)
    other.set_constant(2)
    e.set_constant(1)
    s = e.add_expr(other)
    # operands of different variable counts are widened, so no term vanishes
    assert cells(s) == {0: 1, 11: 4, 13: 4} and s.get_constant() == 3 and s.get_name() == "e+o"
    assert s.get_ineq_type() == tx.ineq_type.unknown


@pytest.mark.parametrize("call", [
    lambda e: e.set_var(2**32, 1.0),
    lambda e: e.set_one(2**32 + 1),
    lambda e: e.set_ones([2**32 - 1], 1),
    lambda e: e.set_ones([1], 2**32),
])
def test_column_index_beyond_32_bits_refused(call):
    e = expr()
    with pytest.raises(TypeError):
        call(e)
    assert e.get_var_count() == 0 and cells(e) == {}


def test_set_by_coefficients_beyond_32_bits_refused():
    e = expr()
    e.set_var_count(2**32 + 4)
    assert not e.set_by_coefficients(2**32 - 1, [1.0, 1.0])
    assert not e.mul_by_coefficients(2**32 - 1, [1.0, 1.0])
    assert e.is_empty()


@pytest.mark.parametrize("index,expected", [
    ([0, 0], 7), ([1, 2], 7 + 5), ([0, 3], tx.no_index), ([2, 0], tx.no_index), ([], 7), ([1], 7 + 3),
])
def test_block_index_by_uinfo_is_zero_based(index, expected):
    b = tx.variable_block_info(tx.name_string("b"), tx.mdn_shape(2, 3))
    b.set_initial_shift(7)
    assert b.get_var_index_by_uinfo(tx.int_vector(index)) == expected
    if len(index) == 2:
        assert b.get_var_index_by_ushape(index + [0] * 7) == expected
    assert b.get_var_index_by_pos(b.get_item_count()) == tx.no_index
