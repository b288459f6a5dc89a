"""Numbers as hb_encoder's model classes take them: a numpy scalar of any kind on either side of a
comparison, in both model kinds, makes what the Python number it holds makes; coefficients, shapes,
solution values and soft weights that are no such number are refused naming the argument."""
import math

import numpy as np
import pytest

import dulmet.talvex as tx
from hb_encoder import LinearModel, Model, SumIt
from hb_encoder._exceptions import VariableError
from test_hb_linear import coefficients, manager  # noqa: F401 (fixture: VEVO enabled)

# One scalar type of every numpy kind and width: bool, signed and unsigned integers, floats, complex.
NUMPY_SCALARS = [np.dtype(code).type for code in "?" + np.typecodes["AllInteger"] + np.typecodes["AllFloat"]]


def _outcome(make):
    """What a comparison gives: its description, or the class of what it raised."""
    try:
        return make()
    except Exception as error:
        return type(error)


# The comparisons, each written with the number on the right and on the left; the left form is the
# right one mirrored (4 >= e is e <= 4).
COMPARISONS = [("<=", lambda e, v: e <= v, lambda e, v: v >= e),
               (">=", lambda e, v: e >= v, lambda e, v: v <= e),
               ("==", lambda e, v: e == v, lambda e, v: v == e)]


def _row(expression):
    e = expression.lin_expr
    return (e.get_ineq_type(), e.get_left_border(), e.get_right_border())


@pytest.mark.parametrize("scalar", NUMPY_SCALARS, ids=lambda t: t.__name__)
def test_numpy_scalars_on_either_side_of_a_linear_comparison(manager, scalar):
    lm = LinearModel(manager, "lp")
    x = lm.create_variable("x", tx.var_type.integer, [4], 0, 10)
    value = scalar(4)
    for op, right, left in COMPARISONS:
        plain = _outcome(lambda: _row(right(x[2] + x[3], value.item())))
        for form in (right, left):
            got = _outcome(lambda: form(x[2] + x[3], value))
            if isinstance(got, type):
                assert got is plain, (op, scalar)
                continue
            assert _row(got) == plain, (op, scalar)
            assert lm.add_constraint(got) != tx.no_index


def _comparison_text(model, make):
    try:
        return str(make())
    except Exception as error:
        return type(error)


@pytest.mark.parametrize("scalar", NUMPY_SCALARS, ids=lambda t: t.__name__)
def test_numpy_scalars_on_either_side_of_a_boolean_model_comparison(manager, scalar):
    model = Model(manager, "pb")
    x = model.create_variables("x", i=4)
    value = scalar(2)
    for op, right, left in COMPARISONS:
        plain = _comparison_text(model, lambda: right(x[0] + x[1] + x[2], value.item()))
        for form in (right, left):
            got = _comparison_text(model, lambda: form(x[0] + x[1] + x[2], value))
            assert got == plain, (op, scalar, got, plain)
    # An integer comparison of either side makes a constraint the model builds.
    model.add_constraint(np.int64(2) >= x[0] + x[1] + x[2])
    model.add_constraint(x[0] + x[3] == np.uint8(1))
    assert model.build_cnf() is True


# The arithmetic operators, each with the number on the right and on the left.
ARITHMETIC = [("*", lambda e, v: e * v, lambda e, v: v * e), ("+", lambda e, v: e + v, lambda e, v: v + e),
              ("-", lambda e, v: e - v, lambda e, v: v - e)]


def _terms(expression):
    return coefficients(expression), expression.get_constant()


@pytest.mark.parametrize("scalar", NUMPY_SCALARS, ids=lambda t: t.__name__)
def test_numpy_scalars_as_weights_on_either_side_of_a_linear_operator(manager, scalar):
    lm = LinearModel(manager, "lp")
    x = lm.create_variable("x", tx.var_type.integer, [4], 0, 10)
    for value in (scalar(1), scalar(0)):
        for op, right, left in ARITHMETIC:
            for form in (right, left):
                plain = _outcome(lambda: _terms(form(x[2] + x[3], value.item())))
                assert _outcome(lambda: _terms(form(x[2] + x[3], value))) == plain, (op, scalar, value)


@pytest.mark.parametrize("scalar", NUMPY_SCALARS, ids=lambda t: t.__name__)
def test_numpy_scalars_as_weights_on_either_side_of_a_boolean_model_operator(manager, scalar):
    model = Model(manager, "pb")
    x = model.create_variables("x", i=4)
    for value in (scalar(1), scalar(0)):
        for op, right, left in ARITHMETIC:
            for form in (right, left):
                plain = _comparison_text(model, lambda: form(x[0] + x[1], value.item()))
                assert _comparison_text(model, lambda: form(x[0] + x[1], value)) == plain, (op, scalar, value)
    # A numpy bool weighs as the bool it holds in a constraint the model builds.
    model.add_constraint(np.bool_(True) * x[0] + x[1] * np.bool_(True) >= 1)
    assert model.build_cnf() is True


@pytest.mark.parametrize("use_formula_encoder", [False, True])
@pytest.mark.parametrize("weight", [12.34, np.float64(2.0), "3", None, 1 + 0j])
def test_a_soft_constraint_weight_that_is_no_int_is_named(manager, use_formula_encoder, weight):
    model = Model(manager, "w", use_formula_encoder)
    x = model.create_variables("x", i=2)
    with pytest.raises(TypeError, match="weight of a soft constraint must be an int"):
        model.add_soft_constraint(SumIt([x[0], x[1]]), weight, True)


@pytest.mark.parametrize("use_formula_encoder", [False, True])
def test_a_numpy_soft_constraint_weight_is_the_int_it_holds(manager, use_formula_encoder):
    models = []
    for weight in (3, np.int32(3)):
        model = Model(manager, "w", use_formula_encoder)
        x = model.create_variables("x", i=2)
        model.add_soft_constraint(SumIt([x[0], x[1]]), weight, True)
        assert model.build_wcnf() is True
        s = model.get_cnf_storage()
        models.append(sorted((list(s.get_soft_clause(k).lits), s.get_soft_clause(k).weight)
                             for k in range(s.get_soft_clauses_count())))
    assert models[0] == models[1] and models[0]


@pytest.mark.parametrize("coefs,error,position", [
    ([1, "2", 3], TypeError, 1),
    ([1, 2, 1 + 2j], TypeError, 2),
    ([None, 2, 3], TypeError, 0),
    ([1, math.nan, 3], ValueError, 1),
    ([1, 2, -math.inf], ValueError, 2),
    (np.array(["1", "2", "3"]), TypeError, 0),
    (np.array([1, 2, 3], dtype=complex), TypeError, 0),
])
def test_dot_refuses_a_coefficient_that_is_no_finite_real_number(manager, coefs, error, position):
    lm = LinearModel(manager, "lp")
    x = lm.create_variable("x", tx.var_type.floating, [3], 0, 10)
    with pytest.raises(error, match=r"coefs\[%d\]" % position):
        x.dot(coefs)


def test_dot_takes_numbers_of_every_real_kind(manager):
    lm = LinearModel(manager, "lp")
    x = lm.create_variable("x", tx.var_type.floating, [3], 0, 10)
    for coefs in ([1, 2, 3], [True, np.int8(2), np.float32(3)], np.array([1, 2, 3], dtype=np.uint16)):
        assert coefficients(x.dot(coefs)) == {0: 1.0, 1: 2.0, 2: 3.0}


@pytest.mark.parametrize("shape,text", [
    ([0], "the extent 0 is not a positive integer"),
    ([3, -1], "the extent -1 is not a positive integer"),
    ([1.5], "the extent 1.5 is not a positive integer"),
    ([True], "the extent True is not a positive integer"),
    ([65536, 65536], "holds 4294967296 variables, more than 4294967295"),
    ([2 ** 32], "holds 4294967296 variables"),
    ([], "has 0 extents, from 1 to 9"),
    ([1] * 10, "has 10 extents, from 1 to 9"),
])
def test_create_variable_refuses_a_shape_naming_it(manager, shape, text):
    lm = LinearModel(manager, "lp")
    with pytest.raises(VariableError, match=r"^Shape .* of variable <y>.*" + text.replace("(", r"\(")):
        lm.create_variable("y", tx.var_type.integer, shape, 0, 10)
    assert lm.get_variables() == 0 and lm._lp_storage.get_col_count() == 0
    # numpy extents are the ints they hold.
    assert lm.create_variable("z", tx.var_type.integer, [np.int64(2), np.uint8(3)], 0, 1).get_var_count() == 6


def test_a_variable_the_storage_refuses_is_named(manager):
    lm = LinearModel(manager, "lp")
    with pytest.raises(VariableError, match="Variable <> of shape \\[2\\] is refused by the storage"):
        lm.create_variable("", tx.var_type.integer, [2], 0, 10)


def test_set_solution_refuses_values_that_are_no_finite_real_numbers(manager):
    lm = LinearModel(manager, "lp")
    lm.create_variable("x", tx.var_type.floating, [2], 0, 10)
    for values, error in (([1.0, "2"], TypeError), ([1.0, 2 + 1j], TypeError), ([math.nan, 1.0], ValueError)):
        with pytest.raises(error, match=r"Solution of variable <x>: solution\["):
            lm.set_solution("x", np.array(values, dtype=object))
    lm.set_solution("x", [np.float32(1.5), 2])
    assert lm._prev_solution.tolist() == [1.5, 2.0]
