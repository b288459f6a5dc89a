"""A Model in encoder mode: Boolean constraints compiled by the formula encoder have the same models,
over the business variables, as the same constraints built by the formula container."""
import itertools
import random

import pytest

from hb_encoder._exceptions import BuildError
from hb_encoder.encode.expressions import Expression
from hb_encoder import And, AndIt, Equiv, IfThenElse, Implication, Model, Or, OrIt, Xor, XorIt
from hb_check import hard_clauses, log, tmanager  # noqa: F401 (fixtures)
from pb_check import satisfiable
from child_check import run_python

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


# Random programs of every operator, aggregate and pseudo-Boolean comparison, built in both modes.
from test_hb_model import FORALLS, PARAMS, assignments, direct, points, random_expression  # noqa: E402
from hb_encoder import Sum, SumIt  # noqa: E402
from hb_encoder._exceptions import FormulaError  # noqa: E402
from hb_check import soft_clauses  # noqa: E402
from sat_check import dade  # noqa: E402,F401 (fixture)


def two_models(tmanager, name):
    built = []
    for use_encoder in (False, True):
        model = Model(tmanager, ("enc_" if use_encoder else "box_") + name, use_formula_encoder=use_encoder)
        x = model.create_variables("x", i=3)
        y = model.create_variables("y", j=2, k=2)
        built.append((model, x, y, dict(zip("ijk", model.get_indexes(["i", "j", "k"])))))
    return built


def business(model):
    """DIMACS number of every model variable, by mapping name."""
    return {n: v for n, v in model.get_var_mapping().get_var_map().items() if n[:2] in ("x[", "y[")}


def solve_and_read(tmanager, model):
    """DADE's answer read through the model's witness interpreter, as one assignment of the 7 cells."""
    status = tmanager.run()
    values = None
    if status == 10:
        interpreter = tmanager.get_witness_interpreter()
        values = list(interpreter.get_sat_var_values("x").get_data()) + \
            list(interpreter.get_sat_var_values("y").get_data())
    tmanager.stop()
    assert tmanager.init(PARAMS)
    return status, values


@pytest.mark.parametrize("seed", range(10))
def test_random_hard_programs_have_the_same_models_in_both_modes(dade, tmanager, seed):
    rng = random.Random(500 + seed)
    (box, bx_x, bx_y, bx_ix), (enc, en_x, en_y, en_ix) = two_models(tmanager, "hard%d" % seed)
    kept = []
    for _ in range(rng.randint(2, 4)):
        foralls = dict(rng.choice(FORALLS))
        state = rng.getstate()
        box_expr = random_expression(rng, bx_x, bx_y, {n: bx_ix[n] for n in foralls}, rng.randint(0, 2))
        rng.setstate(state)
        enc_expr = random_expression(rng, en_x, en_y, {n: en_ix[n] for n in foralls}, rng.randint(0, 2))
        assert str(box_expr) == str(enc_expr)
        try:
            box.add_constraint(box_expr, **foralls)
        except FormulaError:
            continue                   # a contradiction container mode refuses at once
        enc.add_constraint(enc_expr, **foralls)
        kept.append((box_expr, foralls))
    expected = [all(direct(box, e, p, a) for e, f in kept for p in points(f)) for a in assignments(7)]
    results = []
    for model in (box, enc):
        assert model.build_cnf() is True
        names = business(model)
        assert len(names) == 7
        clauses = hard_clauses(model.get_cnf_storage())
        order = sorted(names, key=lambda n: names[n])
        got = [satisfiable(clauses, {names[n]: a[k + 1] for k, n in enumerate(order)}) for a in assignments(7)]
        assert got == expected, model.get_name()
        status, values = solve_and_read(tmanager, model)
        assert status == (10 if any(expected) else 20)
        if values is not None:
            assert set(values) <= {0, 1}
            assert expected[int("".join(str(v) for v in values), 2)]
        results.append(got)
    assert results[0] == results[1]


@pytest.mark.parametrize("seed", range(6))
def test_random_soft_programs_have_the_same_optimum_in_both_modes(tmanager, seed):
    rng = random.Random(900 + seed)
    (box, bx_x, bx_y, bx_ix), (enc, en_x, en_y, en_ix) = two_models(tmanager, "soft%d" % seed)
    optima = []
    plan = [(rng.choice(range(4)), rng.randint(1, 3), rng.random() < 0.5) for _ in range(rng.randint(1, 3))]
    hard_pick = rng.randrange(3)
    for model, x, y, ix in ((box, bx_x, bx_y, bx_ix), (enc, en_x, en_y, en_ix)):
        i, j = ix["i"], ix["j"]
        model.add_constraint([x[0] | y[0, 0], Sum(y[j, "b"], b=range(2)) <= 1, ~x[2] | (x[0] + x[1] >= 1)][hard_pick],
                             **({"j": range(2)} if hard_pick == 1 else {}))
        forms = [(lambda: Sum(y[j, "b"], b=range(2)), {"j": [0, 1]}), (lambda: Sum(x["a"], a=range(3)), {}),
                 (lambda: SumIt([x[2], y[j, 0]]), {"j": range(2)}), (lambda: SumIt([x[i], x[i + 1]]), {"i": range(2)})]
        for form, weight, minimization in plan:
            make, foralls = forms[form]
            model.add_soft_constraint(make(), weight=weight, minimization=minimization, **foralls)
        assert model.build_wcnf() is True
        names = business(model)
        order = sorted(names, key=lambda n: names[n])
        storage = model.get_cnf_storage()
        clauses, softs = hard_clauses(storage), soft_clauses(storage)
        assert all(abs(l) <= 7 for lits, _ in softs for l in lits)
        costs = {}
        for a in assignments(7):
            fixed = {names[n]: a[k + 1] for k, n in enumerate(order)}
            if satisfiable(clauses, fixed):
                costs[tuple(a.values())] = sum(w for lits, w in softs if not any(fixed[abs(l)] == (l > 0) for l in lits))
        best = min(costs.values())
        optima.append((best, sorted(k for k, c in costs.items() if c == best)))
    assert optima[0] == optima[1]


def test_pseudo_boolean_texts_encoder_mode_refuses(tmanager):
    """A non-linear left side fails the build in encoder mode with its reason."""
    model = Model(tmanager, "bad_left", use_formula_encoder=True)
    x = model.create_variables("x", i=3)
    model.add_constraint(Sum(x["a"], a=range(3)) * x[0] <= 1)
    with pytest.raises(BuildError):
        model.build_cnf()


# The border loop of a target: each build bounds the target by the border (minimization: target <= border,
# else target >= border), the run's model moves the border past it, and the loop ends at the optimum, in
# both modes. Before, encoder mode built without the bound and returned True: the loop never ended.
@pytest.mark.parametrize("minimization", [True, False], ids=["minimize", "maximize"])
@pytest.mark.parametrize("use_encoder", [False, True], ids=["container", "encoder"])
def test_the_border_loop_ends_at_the_optimum_in_both_modes(dade, tmanager, use_encoder, minimization):
    model = Model(tmanager, "border_%d_%d" % (use_encoder, minimization), use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=5)
    model.add_constraint(x[0] | x[1])
    model.add_constraint(~x[2] | ~x[3])
    model.add_constraint(Implication(x[4], x[0]))
    model.add_target(SumIt([x[k] for k in range(5)]))
    hard = [a for a in itertools.product([0, 1], repeat=5) if (a[0] or a[1]) and not (a[2] and a[3]) and
            (a[0] or not a[4])]
    optimum = (min if minimization else max)(sum(a) for a in hard)
    border, best = (5, None) if minimization else (0, None)
    for _ in range(7):
        assert model.build_cnf(border, minimization) is True
        status = tmanager.run()
        if status == 20:
            break
        assert status == 10
        found = tuple(tmanager.get_witness_interpreter().get_sat_var_values("x").get_data())
        tmanager.stop()
        assert tmanager.init(PARAMS)
        assert found in hard and (sum(found) <= border if minimization else sum(found) >= border), (found, border)
        best = sum(found)
        border = best - 1 if minimization else best + 1
    else:
        pytest.fail("the border loop did not end: the border is not applied")
    tmanager.stop()
    assert tmanager.init(PARAMS)
    assert best == optimum


# A target that encoder mode cannot bound fails the build: one without a border.
ENCODER_TARGET_REFUSALS = [
    ("no_border", lambda m, x: m.add_target(SumIt([x[0], x[1]])), lambda m: m.build_cnf(),
     "Border or minimization arguments are not defined, but target is set"),
]


@pytest.mark.parametrize("name,add,build,message", ENCODER_TARGET_REFUSALS, ids=[c[0] for c in ENCODER_TARGET_REFUSALS])
def test_a_target_encoder_mode_cannot_bound_fails_the_build(tmanager, name, add, build, message):
    model = Model(tmanager, "target_" + name, use_formula_encoder=True)
    x = model.create_variables("x", i=3)
    model.add_constraint(x[0] | x[2])
    add(model, x)
    with pytest.raises(BuildError) as raised:
        build(model)
    assert str(raised.value) == message


# Elements outside their family's shape, refused where the formula is added, in both modes. Without the
# check container mode numbered x[3] as y[0] and encoder mode failed only at the build.
OUTSIDE = [
    ("shifted", lambda m, x, y: m.add_constraint(~x[m.i + 1], i=range(3)), "(3,) of variable x", "(3,)"),
    ("below", lambda m, x, y: m.add_constraint(x[m.i - 1] | y[m.i], i=range(3)), "(-1,) of variable x", "(3,)"),
    ("constant", lambda m, x, y: m.add_constraint(y[0] & x[5]), "(5,) of variable x", "(3,)"),
    ("in_sum", lambda m, x, y: m.add_constraint(Sum(x["a"], a=range(4)) <= 1), "(3,) of variable x", "(3,)"),
    ("in_comprehension", lambda m, x, y: m.add_constraint(Or(y[m.i + m.j], j=range(2)), i=range(3)),
     "(3,) of variable y", "(3,)"),
    ("soft", lambda m, x, y: m.add_soft_constraint(x[m.i + 2], i=range(2)), "(3,) of variable x", "(3,)"),
    ("target", lambda m, x, y: m.add_target(Sum(y["b"], b=range(4))), "(3,) of variable y", "(3,)"),
    ("two_dims", lambda m, x, y: m.add_constraint(m.z[m.i, 2], i=range(2)), "(0, 2) of variable z", "(2, 2)"),
]


@pytest.mark.parametrize("use_encoder", [False, True], ids=["container", "encoder"])
@pytest.mark.parametrize("name,add,index,shape", OUTSIDE, ids=[c[0] for c in OUTSIDE])
def test_an_element_outside_its_shape_is_an_index_error(tmanager, log, use_encoder, name, add, index, shape):
    model = Model(tmanager, "outside_" + name, use_formula_encoder=use_encoder)
    x, y = model.create_variables("x", i=3), model.create_variables("y", i=3)
    model.z = model.create_variables("z", i=2, j=2)
    model.i, model.j = model.get_indexes(["i", "j"])
    log.lines()
    with pytest.raises(IndexError) as caught:
        add(model, x, y)
    message = "Index " + index + " is outside its shape " + shape
    assert str(caught.value) == message
    assert log.lines("error") == [message]
    # The elements inside the shapes still build.
    model.add_constraint(~x[model.i + 1] | y[model.i], i=range(2))
    assert model.build_cnf() is True


# Constraints of one form (the same text but for its numbers) are analysed once; each is still checked with
# its own numbers and ranges. Each step: the constraint and the index outside (None when it is inside).
SAME_FORM = [
    (lambda m, x, y: m.add_constraint(~x[0] | x[1]), None),
    (lambda m, x, y: m.add_constraint(~x[1] | x[3]), "(3,) of variable x"),
    (lambda m, x, y: m.add_constraint(~x[2] | x[0]), None),
    (lambda m, x, y: m.add_constraint(x[m.i + 1], i=range(2)), None),
    (lambda m, x, y: m.add_constraint(x[m.i + 1], i=range(3)), "(3,) of variable x"),
    (lambda m, x, y: m.add_constraint(x[m.i + 2], i=[0]), None),
    (lambda m, x, y: m.add_constraint(x[m.i + 2], i=[0, 1]), "(3,) of variable x"),
    (lambda m, x, y: m.add_constraint(y[m.i - 1] | x[0], i=range(1, 3)), None),
    (lambda m, x, y: m.add_constraint(y[m.i - 2] | x[0], i=range(1, 3)), "(-1,) of variable y"),
    # A text range, evaluated at each point of the ranges before it as generation does.
    (lambda m, x, y: m.add_constraint(x[m.i + m.j], i=range(3), j="range(3 - i)"), None),
    (lambda m, x, y: m.add_constraint(x[m.i + m.j], i=range(3), j="range(4 - i)"), "(3,) of variable x"),
]


@pytest.mark.parametrize("use_encoder", [False, True], ids=["container", "encoder"])
def test_constraints_of_one_form_are_each_checked_with_their_numbers(tmanager, log, use_encoder):
    model = Model(tmanager, "same_form", use_formula_encoder=use_encoder)
    x, y = model.create_variables("x", i=3), model.create_variables("y", i=3)
    model.i, model.j = model.get_indexes(["i", "j"])
    for step, (add, outside) in enumerate(SAME_FORM):
        log.lines()
        if outside is None:
            add(model, x, y)
            assert log.lines("error") == [], step
            continue
        with pytest.raises(IndexError) as caught:
            add(model, x, y)
        assert str(caught.value) == "Index " + outside + " is outside its shape (3,)", step
    assert model.build_cnf() is True



    model = Model(tmanager, "deep")
    x = model.create_variables("x", i=2)
    negated = x[0]
    for _ in range(5000):
        negated = ~negated
    for formula in (negated, Expression("~" * 30000 + "x(0).to_bx()"), Expression("-" * 100000 + "1")):
        with pytest.raises(FormulaError, match="Formula is nested too deeply to evaluate"):
            model.add_constraint(formula)
    assert model._manager.name2pb == {}
    model.add_constraint(~~x[0])
    assert model.build_cnf() is True


def test_deep_formulas_fail_the_build_in_encoder_mode():
    out = run_python("""
        from hb_encoder import Model
        from hb_encoder._exceptions import BuildError
        from sat_check import new_manager
        m = new_manager({"log_console_enable": "false"})
        model = Model(m, "deep", use_formula_encoder=True)
        x = model.create_variables("x", i=2)
        negated = x[0]
        for _ in range(5000):
            negated = ~negated
        model.add_constraint(negated)
        try:
            model.build_cnf()
        except BuildError as error:
            print("BuildError", error)
    """)
    assert out.strip() == "BuildError Formula encoder failed to generate CNF for model <deep>"


from test_formula_encoder import SOFT_WEIGHTS, check_soft_weight  # noqa: E402
from test_zavi import zavi  # noqa: E402,F401 (fixture)


@pytest.mark.parametrize("weight,refusal", [r[1:] for r in SOFT_WEIGHTS], ids=[r[0] for r in SOFT_WEIGHTS])
def test_soft_weights_in_encoder_mode_reach_the_engine_exactly_or_raise_value_error(zavi, capfd, weight, refusal):
    model = Model(zavi, "weights", use_formula_encoder=True)
    x = model.create_variables("x", k=1)
    model.add_constraint(x[0])

    def build():
        assert model.build_wcnf() is True
        return model.get_cnf_storage()

    check_soft_weight(zavi, capfd, weight, refusal, lambda w: model.add_soft_constraint(SumIt([x[0]]), w, True), build)


# Coefficients and bounds over the whole 64-bit range: encoder mode builds what container mode builds, and
# both have the models a direct evaluation gives. Before, encoder mode refused 2**31 - 1 ("a term holds no
# number") and anything larger ("the expression is not understood") and the build raised BuildError.
LARGE = [
    ("int32_max", [2**31 - 1, 1, 1, 3], "<=", 2**31 - 1),
    ("int32_max_plus_one", [2**31, 2**31, 1, 1], ">=", 2**31 + 1),
    ("2**40_balanced", [2**40, -(2**40), 5, 1], "==", 6),
    ("2**62", [2**62, 2**60, 2**60, 1], "<=", 2**62 + 1),
    ("negative", [-(2**62), 3, 2**33, -1], ">=", 2**33 - 2**62),
    ("int64_max_sum", [2**63 - 4, 1, 1, 1], ">=", 2**63 - 3),
    ("int64_max_bound", [2**62, 2**61, 1, 1], "<=", 2**63 - 1),
    ("int64_min_bound", [-(2**61), -(2**61), -(2**61), -1], ">=", -(2**63)),
    ("ranged_sum", None, "<=", 2**34 + 2**33),
]
COMPARE = {"<=": lambda s, b: s <= b, ">=": lambda s, b: s >= b, "==": lambda s, b: s == b}


def large_model(manager, name, use_encoder, weights, sense, bound):
    model = Model(manager, ("enc_" if use_encoder else "box_") + name, use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=4)
    if weights is None:
        k = model.get_indexes(["k"])
        total = Sum(2**33 * x[k], k=range(4))
    else:
        total = SumIt([w * x[i] for i, w in enumerate(weights)])
    model.add_constraint({"<=": total <= bound, ">=": total >= bound, "==": total == bound}[sense])
    return model


@pytest.mark.parametrize("name,weights,sense,bound", LARGE, ids=[c[0] for c in LARGE])
def test_large_coefficients_build_the_models_of_container_mode(tmanager, name, weights, sense, bound):
    expected = []
    for values in itertools.product([0, 1], repeat=4):
        total = sum(w * v for w, v in zip(weights or [2**33] * 4, values))
        expected.append(COMPARE[sense](total, bound))
    for use_encoder in (False, True):
        model = large_model(tmanager, name, use_encoder, weights, sense, bound)
        assert model.build_cnf() is True
        names = business(model)
        clauses = hard_clauses(model.get_cnf_storage())
        got = [satisfiable(clauses, {names["x[%d]" % i]: bool(v) for i, v in enumerate(values)})
               for values in itertools.product([0, 1], repeat=4)]
        assert got == expected, ("encoder" if use_encoder else "container")


def test_numbers_beyond_64_bits_and_sums_beyond_them_are_refused_naming_why(tmanager, log):
    cases = [
        ([2**63, 1], 1, "the coefficient 9223372036854775808 is larger than 9223372036854775807, the largest one taken"),
        ([-(2**63) - 1, 1], 1,
         "the coefficient -9223372036854775809 is smaller than -9223372036854775808, the smallest one taken"),
        ([1, 1], 2**64, "the bound 18446744073709551616 is larger than 9223372036854775807, the largest one taken"),
        # Container mode raises OverflowError for the same sum: the encoders hold 64-bit sums only.
        ([2**62, 2**62, 2**62], 2**62 + 1, "its weights, bounds or weight sum exceed 64-bit integers"),
    ]
    for weights, bound, reason in cases:
        model = Model(tmanager, "beyond", use_formula_encoder=True)
        x = model.create_variables("x", i=len(weights))
        model.add_constraint(SumIt([w * x[i] for i, w in enumerate(weights)]) <= bound)
        log.lines()
        with pytest.raises(BuildError):
            model.build_cnf()
        errors = log.lines("error", module="encd")
        assert any(reason in line for line in errors), errors
