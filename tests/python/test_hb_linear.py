"""Linear models stated with hb_encoder: expressions, variable arrays, and models solved by VEVO."""
import gc
import itertools
import random

import numpy as np
import pytest

import dulmet.talvex as tx
from hb_encoder._exceptions import BuildError, FormulaError, VariableError
from hb_encoder.linear_parser import LinearExpression, LinearModel, VariableArray


@pytest.fixture
def manager():
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "witness_interpreter_use": "true",
                   "log_console_output_level": "warning"})
    yield m
    m.stop()
    del m
    gc.collect()


def coefficients(e):
    dense = tx.vec_double()
    assert e.lin_expr.get_linear_coefficients().get_full_sp_vector(dense)
    return {k: v for k, v in enumerate(dense.get_ndarray().tolist()) if v != 0.0}


def test_typical_program(manager):
    lm = LinearModel(manager, "plan")
    x = lm.create_variable("x", tx.var_type.integer, [3], 0, 10)
    assert lm.add_constraint(x[0] + x[1] <= 5) == 0
    assert lm.add_target(x.dot([1, 2, 3]))
    lm.set_maximization(True)
    lm.apply_storage()
    assert manager.run() == 30
    assert lm.get_result("x").tolist() == [0.0, 5.0, 10.0]
    assert lm.get_objective_value() == 40.0
    assert lm.get_objective_value() == lm.get_vevo_solution().get_objective_value()


# get_result gives every family in the shape it was made with, extents of 1 among them (first, inner,
# last, all): each element k is fixed to k + 1 by its bounds, so the values are np.arange in that shape.
SHAPES = [[1], [3], [1, 1], [2, 1], [1, 2], [2, 1, 3], [1, 1, 1], [3, 1, 1]]


def test_get_result_gives_each_family_in_its_shape(manager):
    lm = LinearModel(manager, "shapes")
    arrays = []
    for number, shape in enumerate(SHAPES):
        array = lm.create_variable("v%d" % number, tx.var_type.floating, shape, 0, 100)
        count = int(np.prod(shape))
        for k in range(count):
            lm.add_constraint(array[k] == k + 1)
        arrays.append((number, shape, count))
    lm.apply_storage()
    assert manager.run() == 30
    for number, shape, count in arrays:
        got = lm.get_result("v%d" % number)
        assert got.shape == tuple(shape), (shape, got.shape)
        assert got.tolist() == np.arange(1.0, count + 1).reshape(shape).tolist(), shape


def test_a_model_runs_again_after_stop_and_a_new_init(manager):
    lm = LinearModel(manager, "again")
    x = lm.create_variable("x", tx.var_type.integer, [2], 0, 10)
    lm.add_constraint(x[0] + x[1] <= 7)
    lm.add_target(x.dot([1, 2]))
    lm.set_maximization(True)
    lm.apply_storage()
    assert manager.run() == 30
    assert lm.get_result("x").tolist() == [0.0, 7.0]
    manager.stop()
    assert manager.init({"vevo.algorithm_enable": "true", "witness_interpreter_use": "true",
                         "log_console_output_level": "warning"})
    lm.add_constraint(x[1] <= 3)                   # a row more, then the same model applied again
    lm.apply_storage()
    assert manager.run() == 30
    assert lm.get_objective_value() == 10.0
    assert lm.get_result("x").tolist() == [4.0, 3.0]


@pytest.mark.parametrize("kind, maximize, rhs, want", [
    (tx.var_type.semi_integer, True, 4.5, 4.0),    # an integer in [2, 10]
    (tx.var_type.semi_integer, False, -5.0, 0.0),  # or 0
    (tx.var_type.semi, True, 4.5, 4.5),
])
def test_semi_kinds_take_zero_or_a_value_in_their_bounds(manager, kind, maximize, rhs, want):
    lm = LinearModel(manager, "semi")
    x = lm.create_variable("x", kind, [1], 2, 10)
    assert lm.add_constraint(x[0] <= rhs if maximize else x[0] >= rhs) == 0
    assert lm.add_target(x.dot([1]))
    lm.set_maximization(maximize)
    lm.apply_storage()
    assert manager.run() == 30
    assert lm.get_objective_value() == want


def brute_force(arrays, rows, objective, maximize):
    best = None
    names = [n for n, _, _ in arrays]
    ranges = [range(lo, hi + 1) for _, size, (lo, hi) in arrays for _ in range(size)]
    for point in itertools.product(*ranges):
        if all(sum(c * v for c, v in zip(coefs, point)) <= rhs for coefs, rhs in rows):
            value = sum(c * v for c, v in zip(objective, point))
            if best is None or (value > best if maximize else value < best):
                best = value
    return best


def test_seeded_milps_match_brute_force(manager):
    for seed in range(12):
        rng = random.Random(seed)
        arrays = [("a%d" % k, rng.randint(1, 3), (rng.randint(-2, 0), rng.randint(1, 3)))
                  for k in range(rng.randint(1, 3))]
        n = sum(size for _, size, _ in arrays)
        if n > 8:
            continue
        rows = [([rng.randint(-3, 3) for _ in range(n)], rng.randint(0, 6)) for _ in range(rng.randint(1, 3))]
        objective = [rng.randint(-4, 4) for _ in range(n)]
        maximize = seed % 2 == 0
        lm = LinearModel(manager, "m%d" % seed)
        blocks = [lm.create_variable(name, tx.var_type.integer, [size], lo, hi) for name, size, (lo, hi) in arrays]

        def split(coefs):
            out, k = [], 0
            for _, size, _ in arrays:
                out.append(coefs[k:k + size])
                k += size
            return out

        def expression(coefs):
            parts = [b.dot(c) for b, c in zip(blocks, split(coefs))]
            e = parts[0]
            for p in parts[1:]:
                e = e + p
            return e

        for coefs, rhs in rows:
            assert lm.add_constraint(expression(coefs) <= rhs) != tx.no_index
        lm.add_target(expression(objective))
        lm.set_maximization(maximize)
        lm.apply_storage()
        want = brute_force(arrays, rows, objective, maximize)
        status = manager.run()
        if want is None:
            assert status == 20, seed
            continue
        assert status == 30, seed
        point = np.concatenate([np.atleast_1d(lm.get_result(name)) for name, _, _ in arrays])
        assert abs(lm.get_objective_value() - want) < 1e-6, seed
        for coefs, rhs in rows:
            assert float(np.dot(coefs, point)) <= rhs + 1e-6


def test_rows_indexes_names_and_no_index(manager):
    lm = LinearModel(manager, "rows")
    x = lm.create_variable("x", tx.var_type.floating, [2, 3])
    assert lm.get_variables() == 1
    assert (x.lower_bound(), x.upper_bound(), x.get_var_count()) == (0.0, tx.infin, 6)
    assert x.get_shape() == [2, 3]
    e = x[0] + x[1]
    assert e.get_name() == "x[0]+x[1]"
    assert lm.add_constraint(e <= 5) == 0
    assert lm.add_constraint(x[2] + x[3] <= 1) == 1
    assert lm.add_constraint(x[0] + x[1]) == tx.no_index
    # A constraint built before a later array is widened to the storage's columns.
    early = x[0] >= 1
    lm.create_variable("y", tx.var_type.integer, [2], 0, 3)
    assert lm.add_constraint(early) == 2
    assert lm.add_target(x[0] + 2)


@pytest.mark.parametrize("case, exception, text", [
    ("index", IndexError, "[5] is not a valid index (out of range)"),
    ("negative", IndexError, "[-1] is not a valid index (out of range)"),
    ("tuple", IndexError, "Undefined type <class 'tuple'> for indexing"),
    ("list", IndexError, "[0, 7] is not a valid index"),
    ("float array", IndexError, "[0.5] is not a valid index"),
    ("slice", IndexError, "[slice(0, 6, 1)] is not a valid indexes (out of range)"),
    ("dot count", VariableError, "Coefficient count (2) != variable count (5) for variable x"),
    ("dot type", IndexError, "Undefined type <class 'tuple'> for dot()"),
    ("second upper", FormulaError, "The expression already has upper bound = <5.0>"),
    ("second lower", FormulaError, "The expression already has a lower bound = 1.0"),
    ("add bounded", FormulaError, "Operations (add) with expressions with defined boundaries (lower, upper) are not allowed."),
    ("quadratic", FormulaError, "Objective function with quadratic coefficients is not supported."),
    ("add string", TypeError, "Type 'float', 'int' or 'LinearExpression' is expected for left side of expression"),
    ("constraint", BuildError, "Unknown type of constraint: <class 'int'>"),
    ("target", BuildError, "Unknown type <class 'str'> for target"),
    ("eq expression", TypeError, "is expected for right side"),
    ("constant", TypeError, "Constant must be a float or integer number"),
    ("short mask", IndexError, "Boolean mask of 2 entries does not match the 5 variables of x"),
    ("long mask", IndexError, "Boolean mask of 6 entries does not match the 5 variables of x"),
    ("flat mask", IndexError, "Boolean mask of 4 entries does not match the 5 variables of x"),
])
def test_refusals(manager, case, exception, text):
    lm = LinearModel(manager, "err")
    x = lm.create_variable("x", tx.var_type.integer, [5], 0, 3)
    bounded = (x[0] + x[1]) <= 5
    actions = {
        "index": lambda: x[5], "negative": lambda: x[-1], "tuple": lambda: x[(0, 1)], "list": lambda: x[[0, 7]],
        "float array": lambda: x[np.array([0.5])], "slice": lambda: x[0:6:1], "dot count": lambda: x.dot([1, 2]),
        "dot type": lambda: x.dot((1, 2, 3)), "second upper": lambda: bounded <= 6,
        "second lower": lambda: (x[0] >= 1) >= 2, "add bounded": lambda: bounded + 1,
        "quadratic": lambda: x[0] * x[1], "add string": lambda: x[0] + "a", "constraint": lambda: lm.add_constraint(5),
        "target": lambda: lm.add_target("t"), "eq expression": lambda: x[0] == x[1],
        "constant": lambda: x[0].set_constant("a"),
        "short mask": lambda: x[np.array([True, True])], "long mask": lambda: x[np.ones(6, dtype=bool)],
        "flat mask": lambda: x[np.ones((2, 2), dtype=bool)],
    }
    with pytest.raises(exception) as info:
        actions[case]()
    assert text in str(info.value)


def test_refused_equality_leaves_the_expression_free(manager):
    lm = LinearModel(manager, "eq")
    x = lm.create_variable("x", tx.var_type.integer, [2], 0, 3)
    e = x[0] + 0
    with pytest.raises(TypeError):
        e == x[1]
    assert e.lin_expr.is_border_free()
    assert lm.add_constraint(e == 2) == 0


def test_arithmetic(manager):
    lm = LinearModel(manager, "arith")
    x = lm.create_variable("x", tx.var_type.floating, [3])
    e = x[0] + 2 * x[1] + 3
    r = 10 - e
    assert coefficients(r) == {0: -1.0, 1: -2.0}
    assert r.get_constant() == 7.0
    assert coefficients(e) == {0: 1.0, 1: 2.0} and e.get_constant() == 3.0
    assert coefficients(e - 10) == coefficients(e) and (e - 10).get_constant() == -7.0
    assert coefficients(x[2] * 3) == coefficients(3 * x[2]) == {2: 3.0}
    f = x[0] + x[1]
    f >= 1
    f <= 5
    assert (f.get_left_bound(), f.get_right_bound()) == (1.0, 5.0)
    assert f.lin_expr.get_ineq_type() == tx.ineq_type.less_equal
    g = x[0] + 0
    assert (g <= tx.infin) is g
    assert g.lin_expr.is_border_free()
    assert coefficients(g + 1) == {0: 1.0}
    with pytest.raises(TypeError):
        hash(g)
    free = LinearExpression()
    assert (free.get_left_bound(), free.get_right_bound(), free.get_constant()) == (-tx.infin, tx.infin, 0.0)
    free.set_constant(np.int64(2))
    assert free.get_constant() == 2.0


def test_indexing(manager):
    lm = LinearModel(manager, "idx")
    lm.create_variable("pad", tx.var_type.floating, [12])
    x = lm.create_variable("x", tx.var_type.floating, [5])
    assert isinstance(x, VariableArray)
    assert coefficients(x[0]) == {12: 1.0} and x[0].get_name() == "x[0]"
    assert coefficients(x[np.int64(2)]) == {14: 1.0} and x[np.int64(2)].get_name() == "x[2]"
    assert coefficients(x[[0, 2, 4]]) == {12: 1.0, 14: 1.0, 16: 1.0} and x[[0, 2, 4]].get_name() == "x[3]"
    mask = np.array([True, False, True, False, False])
    assert coefficients(x[mask]) == {12: 1.0, 14: 1.0} and x[mask].get_name() == "x[5]"
    assert coefficients(x[4:0:-1]) == {13: 1.0, 14: 1.0, 15: 1.0, 16: 1.0}
    assert coefficients(x[::-1]) == coefficients(x[:]) == coefficients(x[0:5]) == {12 + k: 1.0 for k in range(5)}
    assert coefficients(x[np.array([1, 3])]) == {13: 1.0, 15: 1.0}
    assert coefficients(x.dot(np.array([1.0, 0.0, 2.5, 0.0, 1.0]))) == {12: 1.0, 14: 2.5, 16: 1.0}
    assert x[0] is not x[0]


def test_feasibility_model_without_target(manager):
    lm = LinearModel(manager, "feasible")
    x = lm.create_variable("x", tx.var_type.integer, [2], 0, 4)
    lm.add_constraint(x[0] + x[1] >= 3)
    lm.add_constraint(x[0] - x[1] == 1)
    lm.apply_storage()
    assert manager.run() == 30
    a, b = lm.get_result("x").tolist()
    assert a + b >= 3 and a - b == 1


# Models without a solution read as None, as the SAT road's answers do; before, zeros came back.
NO_SOLUTION = [
    # x + y <= 4 and x + y >= 6.
    ("infeasible", {}, 20, lambda lm, x: (lm.add_constraint(x[0] + x[1] <= 4), lm.add_constraint(x[0] + x[1] >= 6),
                                          lm.add_target(x[0] + x[1]))),
    # Integer points of 2x = 3 do not exist.
    ("no_integer_point", {}, 20, lambda lm, x: (lm.add_constraint(2 * x[0] == 3), lm.add_target(x[1]))),
    # max x - y without an upper bound on x.
    ("unbounded", {}, 20, lambda lm, x: (lm.add_constraint(x[0] - x[1] >= 1), lm.add_target(x[0] - x[1]))),
    # A limit reached before HiGHS found a feasible point: its last iterate (0, 0) is no answer.
    ("limit_before_a_point", {"vevo.simplex_iteration_limit": "0", "vevo.presolve": "off"}, 101,
     lambda lm, x: (lm.add_constraint(x[0] + x[1] >= 6), lm.add_constraint(x[0] - x[1] >= 1),
                    lm.add_target(x[0] + 2 * x[1]))),
]


@pytest.mark.parametrize("params,status,add", [c[1:] for c in NO_SOLUTION], ids=[c[0] for c in NO_SOLUTION])
def test_a_run_without_solution_reads_as_none(manager, params, status, add):
    assert manager.set_params(params) if params else True
    lm = LinearModel(manager, "none")
    assert lm.get_objective_value() is None and lm.get_result("x") is None          # no run yet
    kind = tx.var_type.integer if status == 20 else tx.var_type.floating    # the limit case: an LP, minimised
    x = lm.create_variable("x", kind, [2], 0, tx.infin)
    add(lm, x)
    lm.set_maximization(status == 20)
    lm.apply_storage()
    assert manager.run() == status
    assert lm.get_result("x") is None and lm.get_objective_value() is None
