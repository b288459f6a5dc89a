"""A built Model takes more constraints, or a target, and builds again, in both modes: each build holds every
constraint added so far. Answers are checked against brute force over the family's cells."""
import itertools

import pytest

from hb_encoder import Model, SumIt
from hb_check import hard_clauses, tmanager  # noqa: F401 (fixture)
from pb_check import satisfiable
from sat_check import dade  # noqa: F401 (fixture)

PARAMS = {"dade.algorithm_enable": "true", "witness_interpreter_use": "true", "log_console_enable": "false",
          "log_file_enable": "false"}


def build_and_solve(tmanager, model, *bound):
    """The build's clauses over the cells x[0..3], DADE's status and the cells it answers."""
    assert model.build_cnf(*bound) is True
    cells = {n: v for n, v in model.get_var_mapping().get_var_map().items() if n.startswith("x[")}
    order = [cells["x[%d]" % k] for k in range(4)]
    clauses = hard_clauses(model.get_cnf_storage())
    status = tmanager.run()
    values = tmanager.get_witness_interpreter().get_sat_var_values("x") if status == 10 else None
    answer = list(values.get_data()) if values is not None else None
    tmanager.stop()
    assert tmanager.init(PARAMS)
    return clauses, order, status, answer


def check(tmanager, model, rules, *bound):
    """The build has exactly the models of all rules so far, and DADE's answer is one of them."""
    clauses, order, status, answer = build_and_solve(tmanager, model, *bound)
    allowed = [bits for bits in itertools.product([0, 1], repeat=4) if all(rule(bits) for rule in rules)]
    for bits in itertools.product([0, 1], repeat=4):
        assert satisfiable(clauses, {v: bool(b) for v, b in zip(order, bits)}) == (bits in allowed), bits
    assert status == (10 if allowed else 20)
    assert answer is None if not allowed else tuple(answer) in allowed
    return answer


@pytest.mark.parametrize("use_encoder", [False, True], ids=["container", "encoder"])
def test_constraints_added_after_a_build_reach_the_next_build(dade, tmanager, use_encoder):
    model = Model(tmanager, "again", use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=4)
    i = model.get_indexes(["i"])
    model.add_constraint(SumIt([x[0], x[1], x[2], x[3]]) == 1)
    rules = [lambda b: sum(b) == 1]
    check(tmanager, model, rules)
    check(tmanager, model, rules)                                  # a build without changes holds the same
    model.add_constraint(~x[0])
    rules.append(lambda b: b[0] == 0)
    check(tmanager, model, rules)
    model.add_constraint(~x[i] | ~x[i + 1], i=range(3))
    model.add_constraint(x[1] | x[2])
    rules += [lambda b: not any(b[k] and b[k + 1] for k in range(3)), lambda b: b[1] or b[2]]
    check(tmanager, model, rules)
    model.add_constraint(~x[1] & ~x[2])
    rules.append(lambda b: not b[1] and not b[2])
    check(tmanager, model, rules)                                  # now UNSAT, and the answer None


def test_a_target_added_after_a_build_bounds_the_next_builds(dade, tmanager):
    model = Model(tmanager, "target_later")
    x = model.create_variables("x", i=4)
    model.add_constraint(x[0] | x[1])
    model.add_constraint(x[2] | x[3])
    rules = [lambda b: b[0] or b[1], lambda b: b[2] or b[3]]
    check(tmanager, model, rules)
    model.add_target(SumIt([x[0], x[1], x[2], x[3]]))
    assert model.use_target is True
    for border in (3, 2):
        check(tmanager, model, rules + [lambda b, k=border: sum(b) <= k], border, True)
