"""A Model in encoder mode: Boolean constraints compiled by the formula encoder have the same models,
over the business variables, as the same constraints built by the formula container."""
import itertools

import pytest

from hb_encoder import And, AndIt, Equiv, IfThenElse, Implication, Model, Or, OrIt, Xor, XorIt
from hb_check import hard_clauses, log, tmanager  # noqa: F401 (fixtures)
from pb_check import satisfiable

CASES = [
    ("xor_or", lambda m, x: m.add_constraint(XorIt([x[m.i, 0], ~x[m.i, 1]]) | x[0, 0], i=range(3))),
    ("or_over_j", lambda m, x: m.add_constraint(Or(x[1, m.j] & ~x[2, m.j], j=range(2)))),
    ("and_over_j", lambda m, x: m.add_constraint(And(x[m.j, 0] | x[m.j + 1, 1], j=range(2)))),
    ("xor_over_i", lambda m, x: m.add_constraint(Xor(x[m.i, 1], i=range(3)))),
    ("implication", lambda m, x: m.add_constraint(Implication(x[0, 0], x[1, 1]))),
    ("ite", lambda m, x: m.add_constraint(IfThenElse(x[m.i, 0], x[m.i, 1], ~x[2, 0]), i=range(2))),
    ("equiv", lambda m, x: m.add_constraint(Equiv(x[0, 0], x[1, 0], x[2, 1]))),
    ("lists", lambda m, x: (m.add_constraint(OrIt([x[0, 1], x[2, 0]])), m.add_constraint(AndIt([~x[1, 0], x[2, 1]])))),
    ("negation", lambda m, x: m.add_constraint(~(x[0, 0] & x[0, 1]))),
    ("element", lambda m, x: m.add_constraint(x[m.i, 1], i=range(1, 3))),
]


def build(manager, name, use_encoder, add):
    model = Model(manager, name, use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=3, j=2)
    model.i, model.j = model.get_indexes(["i", "j"])
    add(model, x)
    assert model.build_cnf() is True
    names = {n: v for n, v in model.get_var_mapping().get_var_map().items() if n.startswith("x[")}
    return hard_clauses(model.get_cnf_storage()), names


@pytest.mark.parametrize("name,add", CASES, ids=[c[0] for c in CASES])
def test_encoder_mode_has_the_models_of_container_mode(tmanager, name, add):
    encoded, enc_names = build(tmanager, "enc_" + name, True, add)
    contained, box_names = build(tmanager, "box_" + name, False, add)
    assert sorted(enc_names) == sorted(box_names) and len(enc_names) == 6
    restrictive = False
    for values in itertools.product([False, True], repeat=6):
        point = dict(zip(sorted(enc_names), values))
        by_encoder = satisfiable(encoded, {enc_names[n]: v for n, v in point.items()})
        by_container = satisfiable(contained, {box_names[n]: v for n, v in point.items()})
        assert by_encoder == by_container, point
        restrictive = restrictive or not by_encoder
    assert restrictive
