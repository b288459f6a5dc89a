"""One table of every constraint form the docs show, each built as a small model in container mode and in
encoder mode: both modes give the answers brute force over the model's variables gives (SAT or UNSAT, the
models of the clauses, the optimum, a witness meeting every constraint), or refuse the form alike where it
is added. A form one mode takes and the other fails at the build is what the table is there to find."""
import gc
import itertools

import numpy as np
import pytest

import dulmet.talvex as tx
from hb_encoder import (And, AndIt, Equiv, IfThenElse, Implication, Model, Or, OrIt, Sum, SumIt, Xor, XorIt)
from hb_encoder._exceptions import BuildError, FormulaError, TargetError
from hb_check import hard_clauses, soft_clauses
from pb_check import satisfiable

# A manager keeps the parameters of an earlier init: each set names both engines.
SAT_PARAMS = {"dade.algorithm_enable": "true", "zavi.algorithm_enable": "false", "witness_interpreter_use": "true",
              "log_console_enable": "false", "log_file_enable": "false"}
MAXSAT_PARAMS = {**SAT_PARAMS, "dade.algorithm_enable": "false", "zavi.algorithm_enable": "true",
                 "zavi.use_c_solver": "false"}
MODES = [False, True]
MODE_IDS = ["container", "encoder"]


class Cells:
    """One assignment of the model's eight variables: x[0..3] and y[j, k] for j, k in 0..1."""

    def __init__(self, bits):
        self.x = list(bits[:4])
        self.y = [list(bits[4:6]), list(bits[6:8])]


ALL = [Cells(bits) for bits in itertools.product([0, 1], repeat=8)]
NAMES = ["x[%d]" % i for i in range(4)] + ["y[%d,%d]" % (j, k) for j in range(2) for k in range(2)]


def at_most_one(values):
    return sum(values) <= 1


# Hard constraints: (name, add(model, x, y, i, j, k), holds(cells)).
HARD = [
    ("clause", lambda m, x, y, i, j, k: m.add_constraint(~x[0] | x[1]), lambda a: not a.x[0] or a.x[1]),
    ("operators", lambda m, x, y, i, j, k: m.add_constraint((x[0] | ~x[1]) & (x[2] ^ y[0, 0])),
     lambda a: (a.x[0] or not a.x[1]) and a.x[2] != a.y[0][0]),
    ("or_it", lambda m, x, y, i, j, k: m.add_constraint(OrIt([x[0], x[1], ~y[1, 1]])),
     lambda a: a.x[0] or a.x[1] or not a.y[1][1]),
    ("and_it", lambda m, x, y, i, j, k: m.add_constraint(AndIt([~x[0], ~x[1], x[2]])),
     lambda a: not a.x[0] and not a.x[1] and a.x[2]),
    ("xor_it", lambda m, x, y, i, j, k: m.add_constraint(XorIt([y[0, 0], y[0, 1], y[1, 0]])),
     lambda a: (a.y[0][0] + a.y[0][1] + a.y[1][0]) % 2 == 1),
    ("equiv", lambda m, x, y, i, j, k: m.add_constraint(Equiv(y[0, 0], x[3], y[1, 1])),
     lambda a: a.y[0][0] == a.x[3] == a.y[1][1]),
    ("implication", lambda m, x, y, i, j, k: m.add_constraint(Implication(x[0], x[1] | x[2])),
     lambda a: not a.x[0] or a.x[1] or a.x[2]),
    ("if_then_else", lambda m, x, y, i, j, k: m.add_constraint(IfThenElse(x[0], x[1], ~x[2])),
     lambda a: a.x[1] if a.x[0] else not a.x[2]),
    ("and_or_xor", lambda m, x, y, i, j, k: (m.add_constraint(And(~x[k], k=range(2))),
                                            m.add_constraint(Or(x[k], k=range(4))),
                                            m.add_constraint(Xor(y[0, k], k=range(2)))),
     lambda a: not a.x[0] and not a.x[1] and (a.x[2] or a.x[3]) and a.y[0][0] != a.y[0][1]),
    ("unsat", lambda m, x, y, i, j, k: (m.add_constraint(x[0] | x[1]), m.add_constraint(~x[0]),
                                       m.add_constraint(~x[1])), lambda a: False),
    # Sums and their comparisons, with and without weights.
    ("sum_geq", lambda m, x, y, i, j, k: m.add_constraint(SumIt([x[0], x[1], x[2], x[3]]) >= 3),
     lambda a: sum(a.x) >= 3),
    ("sum_eq", lambda m, x, y, i, j, k: m.add_constraint(SumIt([x[0], x[1], y[0, 0]]) == 1),
     lambda a: a.x[0] + a.x[1] + a.y[0][0] == 1),
    ("sum_leq", lambda m, x, y, i, j, k: m.add_constraint(Sum(x[k], k=range(4)) <= 1), lambda a: sum(a.x) <= 1),
    ("weighted_geq", lambda m, x, y, i, j, k: m.add_constraint(SumIt([3 * x[0], 2 * x[1], x[2], x[3]]) >= 4),
     lambda a: 3 * a.x[0] + 2 * a.x[1] + a.x[2] + a.x[3] >= 4),
    ("weighted_eq", lambda m, x, y, i, j, k: m.add_constraint(SumIt([3 * x[0], 2 * x[1], x[2], y[1, 0]]) == 5),
     lambda a: 3 * a.x[0] + 2 * a.x[1] + a.x[2] + a.y[1][0] == 5),
    ("arithmetic_leq", lambda m, x, y, i, j, k: m.add_constraint(x[0] + x[1] + 2 * x[2] - x[3] <= 1),
     lambda a: a.x[0] + a.x[1] + 2 * a.x[2] - a.x[3] <= 1),
    ("numpy_sides", lambda m, x, y, i, j, k: (m.add_constraint(np.int64(1) >= x[0] + x[1]),
                                             m.add_constraint(np.int64(3) * x[2] + x[3] >= 3)),
     lambda a: a.x[0] + a.x[1] <= 1 and 3 * a.x[2] + a.x[3] >= 3),
    # For-alls over ranges, lists and string ranges.
    ("forall_range", lambda m, x, y, i, j, k: m.add_constraint(Sum(y[j, k], k=range(2)) == 1, j=range(2)),
     lambda a: all(sum(row) == 1 for row in a.y)),
    ("forall_list", lambda m, x, y, i, j, k: m.add_constraint(~x[i] | y[0, 0], i=[1, 3]),
     lambda a: (not a.x[1] or a.y[0][0]) and (not a.x[3] or a.y[0][0])),
    ("forall_tuple_numpy", lambda m, x, y, i, j, k: (m.add_constraint(x[i], i=(0, 2)),
                                                    m.add_constraint(~y[j, 1], j=np.array([1]))),
     lambda a: a.x[0] and a.x[2] and not a.y[1][1]),
    ("string_range", lambda m, x, y, i, j, k: m.add_constraint(~x[i] | ~x[j], i=range(4), j="range(i + 1, 4)"),
     lambda a: at_most_one(a.x)),
    ("string_range_empty_points",
     lambda m, x, y, i, j, k: m.add_constraint(~(y[j, 0] & x[j + k]), j=range(2), k="range(1, 2 - j)"),
     lambda a: not (a.y[0][0] and a.x[1])),
    ("string_ranges_chained",
     lambda m, x, y, i, j, k: m.add_constraint(x[i] | x[j] | ~y[k, 0], i=range(3), j="range(i + 1, 3)",
                                               k="[0] if j == i + 1 else [1]"),
     lambda a: all(a.x[p] or a.x[q] or not a.y[0 if q == p + 1 else 1][0] for p in range(3) for q in range(p + 1, 3))),
    ("stepped_range", lambda m, x, y, i, j, k: m.add_constraint(~x[i], i=range(0, 4, 3)),
     lambda a: not a.x[0] and not a.x[3]),
    ("reversed_range", lambda m, x, y, i, j, k: m.add_constraint(x[i] | ~x[i - 1], i=range(3, 0, -1)),
     lambda a: all(a.x[p] or not a.x[p - 1] for p in range(1, 4))),
    ("reversed_stepped", lambda m, x, y, i, j, k: m.add_constraint(x[i] ^ y[1, 1], i=range(3, -1, -2)),
     lambda a: a.x[3] != a.y[1][1] and a.x[1] != a.y[1][1]),
    ("empty_ranges", lambda m, x, y, i, j, k: (m.add_constraint(~x[i], i=range(2, 2)),
                                              m.add_constraint(~x[i], i=range(3, 0)),
                                              m.add_constraint(~x[i], i=[]),
                                              m.add_constraint(~x[i], i=range(0, 4, -1)),
                                              m.add_constraint(x[1] | x[2])),
     lambda a: a.x[1] or a.x[2]),
    ("only_empty_ranges", lambda m, x, y, i, j, k: m.add_constraint(~x[i] | y[0, 0], i=range(0, 0)),
     lambda a: True),
    # Nested for-alls: several indexes, and an aggregate's own index inside a for-all.
    ("nested_forall", lambda m, x, y, i, j, k: m.add_constraint(~y[j, k] | x[j + k], j=range(2), k=range(1, -1, -1)),
     lambda a: all(not a.y[p][q] or a.x[p + q] for p in range(2) for q in range(2))),
    ("aggregate_in_stepped_forall",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[i + j], j=range(2)), i=range(0, 3, 2)),
     lambda a: (a.x[0] or a.x[1]) and (a.x[2] or a.x[3])),
    ("aggregate_stepped_and_reversed",
     lambda m, x, y, i, j, k: (m.add_constraint(Sum(x[k], k=range(0, 4, 2)) == 1),
                               m.add_constraint(Or(y[1, k], k=range(1, -1, -1))),
                               m.add_constraint(And(~x[k], k=[]) & Or(x[k], k=range(3, 0, -2)))),
     lambda a: a.x[0] + a.x[2] == 1 and (a.y[1][0] or a.y[1][1]) and (a.x[3] or a.x[1])),
    ("aggregate_fixed_string", lambda m, x, y, i, j, k: m.add_constraint(Or(x[k], k="range(1, 3)")),
     lambda a: a.x[1] or a.x[2]),
    ("index_arithmetic", lambda m, x, y, i, j, k: m.add_constraint(y[j, 1 - k] | ~x[2 * j + k], j=range(2), k=range(2)),
     lambda a: all(a.y[p][1 - q] or not a.x[2 * p + q] for p in range(2) for q in range(2))),
    # The docs' board diagonals, on the 2 x 2 family: a string range over built-ins and the for-all indexes.
    ("diagonals", lambda m, x, y, i, j, k: m.add_constraint(~(y[i, j] & y[i + k, j + k]), i=range(2), j=range(2),
                                                            k="range(1, 2 - max(i, j))"),
     lambda a: not (a.y[0][0] and a.y[1][1])),
    # A sum's or connective's string range that names a for-all index: written at each point of the for-alls.
    ("forall_index_in_sum_range", lambda m, x, y, i, j, k: m.add_constraint(Sum(x[j], j="range(i, 4)") == 1,
                                                                            i=range(2, 4)),
     lambda a: a.x[2] + a.x[3] == 1 and a.x[3] == 1),
    ("forall_index_in_weighted_sum_range",
     lambda m, x, y, i, j, k: m.add_constraint(Sum(2 * x[j], j="range(0, i)") - x[i] >= 0, i=np.array([3, 1])),
     lambda a: all(2 * sum(a.x[:p]) - a.x[p] >= 0 for p in (3, 1))),
    ("forall_index_in_stepped_range", lambda m, x, y, i, j, k: m.add_constraint(Or(x[j], j="range(i, 4, 2)"),
                                                                                i=range(2)),
     lambda a: (a.x[0] or a.x[2]) and (a.x[1] or a.x[3])),
    ("forall_index_in_element_and_range",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[i + k], k="range(0, 3 - i)"), i=range(3)),
     lambda a: all(any(a.x[p + q] for q in range(3 - p)) for p in range(3))),
    ("forall_index_ranges_empty_at_points",
     lambda m, x, y, i, j, k: m.add_constraint(And(~x[j], j="range(i, 2)") | y[1, 0], i=range(3, -1, -1)),
     lambda a: all(not any(a.x[p:2]) or a.y[1][0] for p in range(4))),
    ("forall_indexes_of_string_foralls_in_range",
     lambda m, x, y, i, j, k: m.add_constraint(Xor(x[k], k="[i, j]") | y[0, 1], i=range(3), j="range(i + 1, 4)"),
     lambda a: all(a.x[p] != a.x[q] or a.y[0][1] for p in range(3) for q in range(p + 1, 4))),
    ("forall_index_beside_a_later_forall",
     lambda m, x, y, i, j, k: m.add_constraint(Implication(y[i, k], Or(x[j], j="range(2 * i, 2 * i + 2)")),
                                               i=range(2), k=[1, 0]),
     lambda a: all(not a.y[p][q] or a.x[2 * p] or a.x[2 * p + 1] for p in range(2) for q in range(2))),
    ("string_range_of_no_index", lambda m, x, y, i, j, k: (m.add_constraint(Sum(x[j], j="range(0, 4, 2)") == 1),
                                                           m.add_constraint(Or(y[j, 1], j="range(1, -1, -1)")),
                                                           m.add_constraint(Xor(x[j], j="[1, 3]") | y[0, 0])),
     lambda a: a.x[0] + a.x[2] == 1 and (a.y[1][1] or a.y[0][1]) and (a.x[1] != a.x[3] or a.y[0][0])),
]


# Every sequence of ints the docs name as the range of a for-all and of each sum or connective: (name, the
# range, its values). The same model in both modes, counted against brute force.
SEQUENCES = [
    ("list", lambda: [1, 3], [1, 3]),
    ("tuple", lambda: (0, 2, 3), [0, 2, 3]),
    ("range", lambda: range(1, 4), [1, 2, 3]),
    ("stepped_range", lambda: range(0, 4, 3), [0, 3]),
    ("reversed_range", lambda: range(3, -1, -2), [3, 1]),
    ("empty_range", lambda: range(2, 2), []),
    ("repeated_list", lambda: [2, 2, 0], [2, 2, 0]),
    # A bool or a numpy integer in a list counts as the int it holds (a numpy array of bools is refused).
    ("list_of_bool_and_numpy_ints", lambda: [True, np.int64(3), np.uint8(0)], [1, 3, 0]),
    ("np_array", lambda: np.array([1, 3]), [1, 3]),
    ("np_arange", lambda: np.arange(2, 4), [2, 3]),
    ("np_arange_stepped", lambda: np.arange(3, -1, -3), [3, 0]),
    ("np_flatnonzero", lambda: np.flatnonzero([0, 1, 1, 0]), [1, 2]),
    ("np_uint8", lambda: np.array([3, 0], dtype=np.uint8), [3, 0]),
    ("np_int32", lambda: np.array([2], dtype=np.int32), [2]),
    ("np_empty", lambda: np.array([], dtype=np.int64), []),
    ("np_empty_default", lambda: np.array([]), []),
    ("np_flatnonzero_empty", lambda: np.flatnonzero([0, 0]), []),
]

# Each place a range stands: (name, add(model, x, y, k, the range), holds(cells, values)). No form is a constant
# contradiction over an empty range (container mode refuses those where they are added, encoder mode at the
# build, as the docs tell).
PLACES = [
    ("forall", lambda m, x, y, k, r: m.add_constraint(~x[k] | y[0, 0], k=r),
     lambda a, v: all(not a.x[n] or a.y[0][0] for n in v)),
    ("sum", lambda m, x, y, k, r: m.add_constraint(Sum(x[k], k=r) + y[1, 1] == 1),
     lambda a, v: sum(a.x[n] for n in v) + a.y[1][1] == 1),
    ("weighted_sum", lambda m, x, y, k, r: m.add_constraint(Sum(2 * x[k], k=r) - y[0, 1] >= 0),
     lambda a, v: 2 * sum(a.x[n] for n in v) - a.y[0][1] >= 0),
    ("and", lambda m, x, y, k, r: m.add_constraint(And(~x[k], k=r) | y[1, 0]),
     lambda a, v: all(not a.x[n] for n in v) or a.y[1][0]),
    ("or", lambda m, x, y, k, r: m.add_constraint(Or(x[k], k=r) | y[0, 1]),
     lambda a, v: any(a.x[n] for n in v) or a.y[0][1]),
    ("xor", lambda m, x, y, k, r: m.add_constraint(Xor(x[k], k=r) ^ y[1, 0]),
     lambda a, v: (sum(a.x[n] for n in v) + a.y[1][0]) % 2 == 1),
]


def _sequence_row(place, sequence):
    (place_name, add, holds), (sequence_name, values, kept) = place, sequence
    return (place_name + "_" + sequence_name, lambda m, x, y, i, j, k: add(m, x, y, k, values()),
            lambda a: holds(a, kept))


HARD += [_sequence_row(place, sequence) for place in PLACES for sequence in SEQUENCES]

# Optimisation: (name, add(model, x, y, i, j, k) with its hard constraints, holds(cells), kind, objective(cells)).
# A target is bounded by the border loop, minimised or maximised; a soft sum is solved by ZAVI.
WEIGHTS = [4, 1, 3, 2]
OPTIMA = [
    ("target_weighted_min",
     lambda m, x, y, i, j, k: (m.add_constraint(SumIt([x[0], x[1], x[2], x[3]]) >= 2),
                               m.add_target(SumIt([w * x[n] for n, w in enumerate(WEIGHTS)]))),
     lambda a: sum(a.x) >= 2, "min", lambda a: sum(w * v for w, v in zip(WEIGHTS, a.x))),
    ("target_weighted_max",
     lambda m, x, y, i, j, k: (m.add_constraint(~x[i] | ~x[j], i=range(4), j="range(i + 1, 4)"),
                               m.add_target(SumIt([w * x[n] for n, w in enumerate(WEIGHTS)]))),
     lambda a: at_most_one(a.x), "max", lambda a: sum(w * v for w, v in zip(WEIGHTS, a.x))),
    ("target_min_at_zero",
     lambda m, x, y, i, j, k: (m.add_constraint(x[0] | ~x[1]), m.add_target(Sum(x[k], k=range(3, -1, -1)))),
     lambda a: a.x[0] or not a.x[1], "min", lambda a: sum(a.x)),
    ("target_max_at_top",
     lambda m, x, y, i, j, k: (m.add_constraint(Or(y[j, k], k=range(2)), j=range(2)),
                               m.add_target(x[0] + 2 * x[1] + Sum(y[j, 0], j=range(0, 2, 1)))),
     lambda a: (a.y[0][0] or a.y[0][1]) and (a.y[1][0] or a.y[1][1]), "max",
     lambda a: a.x[0] + 2 * a.x[1] + a.y[0][0] + a.y[1][0]),
    ("soft_weighted_min",
     lambda m, x, y, i, j, k: (m.add_constraint(SumIt([x[0], x[1], x[2], x[3]]) >= 2),
                               m.add_soft_constraint(SumIt([w * x[n] for n, w in enumerate(WEIGHTS)]), 1, True)),
     lambda a: sum(a.x) >= 2, "min", lambda a: sum(w * v for w, v in zip(WEIGHTS, a.x))),
    ("soft_plain_max",
     lambda m, x, y, i, j, k: (m.add_constraint(~x[i] | ~x[j], i=range(4), j="range(i + 1, 4)"),
                               m.add_soft_constraint(SumIt([x[0], x[1], x[2], x[3]]), 2, False),
                               m.add_soft_constraint(y[0, 0], 1, False)),
     lambda a: at_most_one(a.x), "max", lambda a: 2 * sum(a.x) + a.y[0][0]),
    ("soft_over_foralls",
     lambda m, x, y, i, j, k: (m.add_constraint(x[0] | x[1] | y[1, 1]),
                               m.add_soft_constraint(Sum(y[j, k], k=range(2)), 3, True, j=range(1, -1, -1)),
                               m.add_soft_constraint(x[i], 2, True, i=range(0, 4, 3)),
                               m.add_soft_constraint(x[i] + x[j], 1, True, i=[1], j="range(i + 1, 3)")),
     lambda a: a.x[0] or a.x[1] or a.y[1][1], "min",
     lambda a: 3 * (sum(a.y[0]) + sum(a.y[1])) + 2 * (a.x[0] + a.x[3]) + a.x[1] + a.x[2]),
    ("soft_forall_index_in_range",
     lambda m, x, y, i, j, k: (m.add_constraint(x[2] | x[3]),
                               m.add_soft_constraint(Sum(x[j], j="range(i, 4)"), 1, True, i=np.arange(2, 4))),
     lambda a: a.x[2] or a.x[3], "min", lambda a: a.x[2] + 2 * a.x[3]),
    ("target_numpy_ranges_alone",
     lambda m, x, y, i, j, k: m.add_target(Sum(3 * x[k], k=np.arange(2)) + Sum(y[j, 1], j=np.array([1, 0]))),
     lambda a: True, "max", lambda a: 3 * (a.x[0] + a.x[1]) + a.y[0][1] + a.y[1][1]),
    ("soft_mixed_signs",
     lambda m, x, y, i, j, k: (m.add_constraint(x[0] | x[1]),
                               m.add_soft_constraint(3 * x[0] - x[1] + SumIt([2 * x[2], 2 * y[0, 1]]), 1, True)),
     lambda a: a.x[0] or a.x[1], "min", lambda a: 3 * a.x[0] - a.x[1] + 2 * a.x[2] + 2 * a.y[0][1]),
]


@pytest.fixture(scope="module")
def shared_manager():
    m = tx.manager()
    yield m
    m.stop()
    del m
    gc.collect()


@pytest.fixture
def manager(shared_manager):
    """The module's manager, initialised for a SAT run (one manager at a time: a failed test keeps its
    models, and with them their manager, alive)."""
    shared_manager.stop()
    assert shared_manager.init(SAT_PARAMS)
    return shared_manager


def new_model(manager, name, use_encoder, add):
    model = Model(manager, ("enc_" if use_encoder else "box_") + name, use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=4)
    y = model.create_variables("y", j=2, k=2)
    add(model, x, y, *model.get_indexes(["i", "j", "k"]))
    return model


def business(model):
    """The DIMACS number of each of the eight variables."""
    names = model.get_var_mapping().get_var_map()
    return [names[n] for n in NAMES]


def clause_models(model):
    """The assignments of the eight variables that the built hard clauses allow."""
    numbers, clauses = business(model), hard_clauses(model.get_cnf_storage())
    return [satisfiable(clauses, {n: bool(v) for n, v in zip(numbers, a.x + a.y[0] + a.y[1])}) for a in ALL]


def solve(manager, params):
    """The run's status and the witness read through the model's interpreter (None without a model)."""
    status = manager.run()
    cells = None
    if status in (10, 30):
        interpreter = manager.get_witness_interpreter()
        cells = Cells(list(interpreter.get_sat_var_values("x").get_data()) +
                      list(interpreter.get_sat_var_values("y").get_data()))
    manager.stop()
    assert manager.init(params)
    return status, cells


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,add,holds", HARD, ids=[c[0] for c in HARD])
def test_hard_forms_answer_as_brute_force_in_both_modes(manager, use_encoder, name, add, holds):
    expected = [bool(holds(a)) for a in ALL]
    model = new_model(manager, name, use_encoder, add)
    assert model.build_cnf() is True
    assert clause_models(model) == expected
    status, cells = solve(manager, SAT_PARAMS)
    assert status == (10 if any(expected) else 20)
    assert cells is None or holds(cells)


def border_loop(manager, model, minimization, start):
    """The border loop of the docs: the best objective and witness found, or None when nothing meets the hard
    constraints; a border the target can never meet ends it, as a run without a model does."""
    border = start
    for _ in range(40):
        try:
            if not model.build_cnf(border, minimization):
                break
        except FormulaError as error:
            assert str(error) == "Contradiction was detected in target"
            break
        status, cells = solve(manager, SAT_PARAMS)
        if status != 10:
            assert status == 20
            break
        yield cells, border
        border = model.objective(cells) - 1 if minimization else model.objective(cells) + 1
    else:
        pytest.fail("the border loop did not end")


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,add,holds,sense,objective", OPTIMA, ids=[c[0] for c in OPTIMA])
def test_optima_are_the_brute_force_optima_in_both_modes(manager, use_encoder, name, add, holds, sense, objective):
    feasible = [a for a in ALL if holds(a)]
    pick = min if sense == "min" else max
    optimum = pick(objective(a) for a in feasible)
    model = new_model(manager, name, use_encoder, add)
    model.objective = objective
    if name.startswith("target"):
        found = []
        for cells, border in border_loop(manager, model, sense == "min", 10 if sense == "min" else -10):
            assert holds(cells) and (objective(cells) <= border if sense == "min" else objective(cells) >= border)
            found.append(objective(cells))
        assert found and found[-1] == optimum
        return
    assert model.build_wcnf() is True
    storage = model.get_cnf_storage()
    numbers, clauses, softs = business(model), hard_clauses(storage), soft_clauses(storage)
    # The soft clauses are over the model's variables: the cost of each allowed assignment is counted here.
    assert all(abs(lit) in numbers for lits, _ in softs for lit in lits)
    costs = {}
    for k, a in enumerate(ALL):
        fixed = {n: bool(v) for n, v in zip(numbers, a.x + a.y[0] + a.y[1])}
        assert satisfiable(clauses, fixed) == bool(holds(a))
        if holds(a):
            costs[k] = sum(w for lits, w in softs if not any(fixed[abs(lit)] == (lit > 0) for lit in lits))
    cheapest = min(costs.values())
    assert sorted(k for k, c in costs.items() if c == cheapest) == \
        [k for k, a in enumerate(ALL) if holds(a) and objective(a) == optimum]
    manager.stop()
    assert manager.init(MAXSAT_PARAMS)
    model.build_wcnf()
    status, cells = solve(manager, MAXSAT_PARAMS)
    assert status == 30 and holds(cells) and objective(cells) == optimum


# Forms refused where they are added: (name, add, {mode: (exception, message or None for Python's own)}); a mode
# absent from the dict takes the form and builds the models of BUILT[name]. One pair stands for both modes when
# they refuse alike.
ENCODER_RANGE = (" is refused in encoder mode: the formula encoder reads the ranges of sums and connectives as "
                 "range(a, b) or a list of integers, fixed when the formula is written")
NO_VALUE = ("Index i has no value here: a range that depends on an index is written as a string (\"range(i, 6)\") and "
            "the index is given values by a for-all of its constraint or an earlier index of its sum or connective")
REFUSED = [
    ("forall_float", lambda m, x, y, i, j, k: m.add_constraint(~x[i], i=[0, 1.5]),
     (TypeError, "The values of index i must be ints, float 1.5 given")),
    ("forall_int", lambda m, x, y, i, j, k: m.add_constraint(~x[i], i=3),
     (TypeError, "The values of index i must be a range, a list of ints or a string, int 3 given")),
    ("soft_forall_none", lambda m, x, y, i, j, k: m.add_soft_constraint(x[i], 1, True, i=None),
     (TypeError, "The values of index i must be a range, a list of ints or a string, NoneType None given")),
    ("soft_forall_np_bool", lambda m, x, y, i, j, k: m.add_soft_constraint(x[i], 1, True, i=np.array([True])),
     (TypeError, "The values of index i must be ints, ndarray of bools given")),
    ("target_comparison", lambda m, x, y, i, j, k: m.add_target(SumIt([x[0], x[1]]) <= 1),
     (TargetError, "Target is not a pseudo-boolean function without border")),
    ("target_np_float", lambda m, x, y, i, j, k: m.add_target(Sum(x[k], k=np.arange(2.0))),
     (TypeError, "The values of index k must be ints, float 0.0 given")),
    ("string_forall_of_floats", lambda m, x, y, i, j, k: m.add_constraint(~x[i], i="[0.5]"),
     (TypeError, "The values of index i must be ints, float 0.5 given")),
    # A sum's range that names an earlier index of the sum (a triangle): container mode evaluates it.
    ("aggregate_range_of_its_index",
     lambda m, x, y, i, j, k: m.add_constraint(Sum(y[j, k], j=range(2), k="range(j, 2)") <= 1),
     {True: (TypeError, "Range <range(j, 2)> of formula FormulaPB(Sum(*[y(j,k).to_pb() for j in range(0, 2) for k "
                        "in range(j, 2)]), pb.Comparator_type.LEQ, 1).to_bx(manager)" + ENCODER_RANGE)}),
    ("aggregate_conditional_range_of_its_index",
     lambda m, x, y, i, j, k: m.add_constraint(Sum(y[j, k], j=range(2), k="[0] if j == 0 else [1]") <= 1),
     {True: (TypeError, "Range <[0] if j == 0 else [1]> of formula FormulaPB(Sum(*[y(j,k).to_pb() for j in "
                        "range(0, 2) for k in ([0] if j == 0 else [1])]), pb.Comparator_type.LEQ, 1).to_bx(manager)"
                        + ENCODER_RANGE)}),
    ("target_range_of_its_index",
     lambda m, x, y, i, j, k: m.add_target(Sum(y[j, k], j=range(2), k="range(0, j + 1)")),
     {True: (TypeError, "Range <range(0, j + 1)> of formula Sum(*[y(j,k).to_pb() for j in range(0, 2) for k in "
                        "range(0, j + 1)])" + ENCODER_RANGE)}),
    # ... and one that names a for-all index beside it: written at each point, then as above.
    ("aggregate_range_of_a_forall_and_its_index",
     lambda m, x, y, i, j, k: m.add_constraint(Sum(y[j, k], j=range(2), k="range(j, i + 1)") <= 1, i=range(2)),
     {True: (TypeError, "Range <range(j, 0 + 1)> of formula FormulaPB(Sum(*[y(j,k).to_pb() for j in range(0, 2) for "
                        "k in range(j, 0 + 1)]), pb.Comparator_type.LEQ, 1).to_bx(manager)" + ENCODER_RANGE)}),
    # A string range that names an index no for-all of its constraint gives values.
    ("aggregate_range_of_an_index_without_values",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[k], k="range(i, 4)")),
     {False: (TypeError, NO_VALUE),
      True: (TypeError, "Range <range(i, 4)> of formula bx.or_s([x(k).to_bx() for k in range(i, 4)])"
                        + ENCODER_RANGE)}),
]
BUILT = {
    "aggregate_range_of_its_index": lambda a: a.y[0][0] + a.y[0][1] + a.y[1][1] <= 1,
    "aggregate_conditional_range_of_its_index": lambda a: a.y[0][0] + a.y[1][1] <= 1,
    "target_range_of_its_index": lambda a: True,
    "aggregate_range_of_a_forall_and_its_index": lambda a: a.y[0][0] + a.y[0][1] + a.y[1][1] <= 1,
}

# Each value no place takes as its range, refused alike in both modes (TypeError; a string that is no Python
# expression raises Python's SyntaxError): (name, value, message).
BAD_RANGES = [
    ("int", 3, "The values of index k must be a range, a list of ints or a string, int 3 given"),
    ("none", None, "The values of index k must be a range, a list of ints or a string, NoneType None given"),
    ("np_int_scalar", np.int64(2), "The values of index k must be a range, a list of ints or a string, int 2 given"),
    ("list_of_float", [0, 1.5], "The values of index k must be ints, float 1.5 given"),
    ("list_of_str", [0, "1"], "The values of index k must be ints, str '1' given"),
    ("np_float", np.array([0.0, 1.0]), "The values of index k must be ints, float 0.0 given"),
    ("np_bool", np.array([True, False]), "The values of index k must be ints, ndarray of bools given"),
    ("np_empty_bool", np.array([], dtype=bool), "The values of index k must be ints, ndarray of bools given"),
    ("np_2d", np.array([[0, 1]]), "The values of index k must be a range, a list of ints or a string, ndarray of "
     "shape (1, 2) given"),
    ("np_0d", np.array(1), "The values of index k must be a range, a list of ints or a string, int 1 given"),
    ("string_of_floats", "[0.5]", "The values of index k must be ints, float 0.5 given"),
    ("string_of_a_string", "'ab'", "The values of index k must be ints, str 'ab' given"),
    ("string_not_python", "range(", None),
]

REFUSED += [(place_name + "_" + bad_name, lambda m, x, y, i, j, k, add=add, value=value: add(m, x, y, k, value),
             (SyntaxError if message is None else TypeError, message))
            for place_name, add, _ in PLACES for bad_name, value, message in BAD_RANGES]

# A string range that names a variable of the script (these two stand beside the table): the model evaluates a
# range with its own names alone, so both modes refuse it alike where it is added, naming the name, at every
# place a range stands (a soft constraint's and a target's sum too). Container mode raised Python's bare
# NameError; encoder mode one too for a for-all, and for a sum a TypeError that asked for the form it had.
n = 3
np_array = np.array([1, 2, 3])
SCRIPT_RANGES = [("script_int", "range(n)", "n"), ("script_array", "range(len(np_array))", "np_array"),
                 ("script_name_in_a_comprehension", "[v for v in range(n)]", "n")]
RANGE_PLACES = [(name, add) for name, add, _ in PLACES] + [
    ("soft_sum", lambda m, x, y, k, r: m.add_soft_constraint(Sum(x[k], k=r), 1, True)),
    ("target_sum", lambda m, x, y, k, r: m.add_target(Sum(x[k], k=r))),
]
REFUSED += [(place_name + "_" + range_name, lambda m, x, y, i, j, k, add=add, text=text: add(m, x, y, k, text),
             (NameError, "Range <" + text + "> of index k names " + read + ", which the model does not know: a "
              "string range reads only the model's indexes and families and plain built-in names; give the range "
              "itself (" + text + " without the quotes)"))
            for place_name, add in RANGE_PLACES for range_name, text, read in SCRIPT_RANGES]


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,add,refusal", REFUSED, ids=[c[0] for c in REFUSED])
def test_forms_are_refused_where_they_are_added(manager, use_encoder, name, add, refusal):
    refusal = refusal.get(use_encoder) if isinstance(refusal, dict) else refusal
    if refusal is None:
        model = new_model(manager, name, use_encoder, add)
        assert (model.build_cnf(1, True) if name.startswith("target") else model.build_cnf()) is True
        if not name.startswith("target"):
            assert clause_models(model) == [bool(BUILT[name](a)) for a in ALL]
        return
    error, message = refusal
    with pytest.raises(error) as raised:
        new_model(manager, name, use_encoder, add)
    assert message is None or str(raised.value) == message


# A constraint of many points refused at one of them adds none of them: the model builds with what it held
# before. (name, add, {mode: (exception, where: "add" or "build")}); encoder mode hands a constant
# contradiction over unevaluated, and its build refuses it.
PARTLY_REFUSED = [
    ("element_outside_at_the_last_point",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[j], j="range(i, i + 2)"), i=range(4)),
     {False: (IndexError, "add"), True: (IndexError, "add")}),
    ("later_forall_of_floats_at_a_point",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[j], j="range(i, 4)") | ~y[k, 0], i=range(2),
                                               k="[0] if i == 0 else [0.5]"),
     {False: (TypeError, "add"), True: (TypeError, "add")}),
    ("soft_element_outside_at_the_last_point",
     lambda m, x, y, i, j, k: m.add_soft_constraint(Sum(x[j], j="range(i, i + 2)"), 1, True, i=range(4)),
     {False: (IndexError, "add"), True: (IndexError, "add")}),
    ("contradiction_at_the_last_point",
     lambda m, x, y, i, j, k: m.add_constraint(Or(x[j], j="range(i, 2)"), i=range(3)),
     {False: (FormulaError, "add"), True: (BuildError, "build")}),
]


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,add,refusal", PARTLY_REFUSED, ids=[c[0] for c in PARTLY_REFUSED])
def test_a_constraint_refused_at_one_point_adds_none(manager, use_encoder, name, add, refusal):
    error, where = refusal[use_encoder]

    def before_and_refused(m, x, y, i, j, k):
        m.add_constraint(AndIt([~x[0], ~x[1], ~x[2], ~x[3]]))     # any point of the refused one would cut
        if where == "add":
            with pytest.raises(error):
                add(m, x, y, i, j, k)
        else:
            add(m, x, y, i, j, k)

    model = new_model(manager, name, use_encoder, before_and_refused)
    if where == "build":
        with pytest.raises(error):
            model.build_cnf()
        return
    assert model.build_cnf() is True
    assert clause_models(model) == [not any(a.x) for a in ALL]
    assert soft_clauses(model.get_cnf_storage()) == []


# A border the target can never meet is one error in both modes, raised by the build before anything is
# handed to the manager; a border it always meets bounds nothing. (target, border, minimization, outcome).
BORDERS = [
    ("below_zero", lambda x, k: SumIt([x[0], x[1]]), -1, True, "never"),
    ("below_weighted", lambda x, k: SumIt([3 * x[0], 2 * x[1], -1 * x[2]]), -2, True, "never"),
    ("above_top", lambda x, k: SumIt([x[0], x[1]]), 3, False, "never"),
    ("above_weighted", lambda x, k: x[0] + 2 * x[1] + Sum(x[k], k=range(3, 1, -1)), 6, False, "never"),
    ("at_zero", lambda x, k: SumIt([x[0], x[1]]), 0, True, "bound"),
    ("at_top", lambda x, k: SumIt([3 * x[0], x[1]]), 4, False, "bound"),
    ("always_below", lambda x, k: SumIt([x[0], x[1]]), 2, True, "always"),
    ("always_above", lambda x, k: SumIt([2 * x[0], -1 * x[1]]), -1, False, "always"),
]


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,target,border,minimization,outcome", BORDERS, ids=[c[0] for c in BORDERS])
def test_a_border_the_target_never_meets_is_one_error_in_both_modes(manager, use_encoder, name, target, border,
                                                                     minimization, outcome):
    model = Model(manager, ("enc_" if use_encoder else "box_") + name, use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=4)
    model.add_constraint(x[0] | x[3])
    model.add_target(target(x, model.get_indexes(["k"])))
    if outcome == "never":
        before = manager.get_input_cnf_storage()
        with pytest.raises(FormulaError) as raised:
            model.build_cnf(border, minimization)
        assert str(raised.value) == "Contradiction was detected in target"
        assert manager.get_input_cnf_storage() is before
        return
    assert model.build_cnf(border, minimization) is True
    numbers = [model.get_var_mapping().get_var_map()["x[%d]" % n] for n in range(4)]
    clauses = hard_clauses(model.get_cnf_storage())
    weights = {"at_zero": [1, 1, 0, 0], "at_top": [3, 1, 0, 0], "always_below": [1, 1, 0, 0],
               "always_above": [2, -1, 0, 0]}[name]
    for a in itertools.product([0, 1], repeat=4):
        total = sum(w * v for w, v in zip(weights, a))
        meets = (a[0] or a[3]) and (total <= border if minimization else total >= border)
        assert satisfiable(clauses, {n: bool(v) for n, v in zip(numbers, a)}) == bool(meets), a



# A model to which nothing was added is refused alike at its build; its neighbours, a model of one constraint
# over an empty range (which states nothing), of a constraint that always holds, or of a target alone, build in
# both modes as a model that allows every assignment. (name, add, builds)
NOTHING_ADDED = [
    ("no_constraints", lambda m, x, i: None, False),
    ("empty_forall", lambda m, x, i: m.add_constraint(x[i], i=np.arange(0)), True),
    ("constraint_always_true", lambda m, x, i: m.add_constraint(x[0] | ~x[0]), True),
    ("target_alone", lambda m, x, i: m.add_target(Sum(x[i], i=np.arange(4))), True),
]


@pytest.mark.parametrize("use_encoder", MODES, ids=MODE_IDS)
@pytest.mark.parametrize("name,add,builds", NOTHING_ADDED, ids=[c[0] for c in NOTHING_ADDED])
def test_a_model_of_nothing_added_is_refused_alike(manager, use_encoder, name, add, builds):
    model = Model(manager, ("enc_" if use_encoder else "box_") + name, use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=4)
    add(model, x, model.get_indexes(["i"]))
    build = (lambda: model.build_cnf(4, True)) if name.startswith("target") else model.build_cnf
    if not builds:
        with pytest.raises(BuildError) as raised:
            build()
        assert str(raised.value) == "The model doesn't contain any formula container"
        return
    assert build() is True
    numbers = [model.get_var_mapping().get_var_map()["x[%d]" % n] for n in range(4)]
    clauses = hard_clauses(model.get_cnf_storage())
    assert all(satisfiable(clauses, {n: bool(v) for n, v in zip(numbers, a)})
               for a in itertools.product([0, 1], repeat=4))
