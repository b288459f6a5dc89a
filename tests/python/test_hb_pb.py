import itertools
import random

import pytest

import dulmet.talvex.bxpr as bx
import dulmet.talvex.pbct as pb
from hb_encoder.core.formulapb import FormulaPB
from hb_encoder.core.manager import Manager
from hb_encoder.core.pboperations import AddOp, PBBaseOp, PBVariable, Sum
from hb_encoder.core.variable import GeneratorVariable, Index, Variable
from hb_check import cnf_of, log, numbered, tmanager  # noqa: F401 (fixtures)
from pb_check import satisfiable

LEQ, GEQ, BOTH = pb.Comparator_type.LEQ, pb.Comparator_type.GEQ, pb.Comparator_type.BOTH


def test_registry_numbers_names_and_resets(tmanager):
    m = Manager()
    assert m.pb_config.pb_encoder == pb.PB_Encoder_type.ADDER and m.pb_config.max_clauses_per_constraint == 1000000
    assert (m.name2genvar, m.name2pb, m.pb2bx, m.pb2name, m.cnt_pbvar) == ({}, {}, {}, {}, 0)
    m.registration_generator_variables("x")
    first = m.name2genvar["x"]
    m.registration_generator_variables("x")
    assert m.name2genvar["x"] is first and isinstance(first, GeneratorVariable) and first.manager is m
    a, na = m.add_variable("a")
    b, nb = m.add_variable("b")
    a2, na2 = m.add_variable("a")
    assert (na, nb, na2) == (1, 2, 1) and a2 is a and str(a) == "a" and isinstance(a, bx.Variable)
    assert m.pb_var_manager.get_variable() == 3          # the repeated name took no number
    assert m.get_pb_var(1) is a and m.cnt_pbvar == 0
    aux7 = m.get_pb_var(7)
    aux9 = m.get_pb_var(9)
    assert (str(aux7), str(aux9), m.cnt_pbvar) == ("_pbct_aux_0", "_pbct_aux_1", 2) and m.get_pb_var(7) is aux7
    m.cnt_pbvar = 3
    assert str(m.get_pb_var(11, "aux")) == "aux_3" and m.cnt_pbvar == 4
    assert m.name2pb == {"a": 1, "b": 2, "_pbct_aux_0": 7, "_pbct_aux_1": 9, "aux_3": 11}
    assert {v: m.name2pb[k] for v, k in m.pb2name.items()} == {v: v for v in m.pb2name}
    assert all(str(m.pb2bx[n]) == name for n, name in m.pb2name.items())
    old = (m.bx_context, m.pb_config, m.pb_var_manager, m.name2pb)
    m.reset()
    assert (m.name2pb, m.pb2bx, m.pb2name, m.cnt_pbvar) == ({}, {}, {}, 0) and m.name2pb is old[3]
    assert all(new is not o for new, o in zip((m.bx_context, m.pb_config, m.pb_var_manager), old))
    assert m.pb_config.pb_encoder == pb.PB_Encoder_type.ADDER and m.pb_config.max_clauses_per_constraint == 1000000
    assert m.name2genvar == {"x": first}
    a3, na3 = m.add_variable("b")
    assert na3 == 1 and a3 is not b


def test_generator_variables(tmanager):
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    r1, r2 = x(1, 2), x("1", "2")
    assert isinstance(r1, Variable) and r1 is not r2 and r1.name == r2.name == "x(1,2)"
    assert r1.bx_var is r2.bx_var and r1.pb_var == r2.pb_var == 1 and r1.to_bx() is r1.bx_var
    assert m.pb_var_manager.get_variable() == 2
    assert x().name == "x()" and x((1, 2)).name == "x((1, 2))" and x(Index("i", 0, 3)).name.startswith("x(<")
    from hb_encoder.encode.variables import Index as TextIndex
    i = TextIndex("i")
    assert x(i, i + 1).name == "x(i,i + 1)"
    p1, p2 = r1.to_pb(), r1.to_pb()
    assert p1 is not p2 and (p1.pb_var, p1.name, p1.coefficient) == (1, "x(1,2)", 1)
    m.reset()
    r3 = x(1, 2)
    assert r3.bx_var is not r1.bx_var and r3.pb_var == 1
    assert vars(Index("i", 0, 3)) == {"name": "i", "range_start": 0, "range_end": 3, "range_step": 1}


def leaf(n, c=1):
    return PBVariable(n, "x(%d)" % n, c) if c != 1 else PBVariable(n, "x(%d)" % n)


def test_operation_tree_texts_and_flattening(log):
    x, y, z = leaf(7), leaf(8), leaf(9)
    assert repr(PBVariable(7, "x(1)", 3)) == "Var(coeff: 3; pb num: 7; bx var: x(1))"
    assert str(PBVariable(7, "x(1)", 3) + PBVariable(8, "x(2)", -1)) == \
        "AddOp(Var(coeff: 3; pb num: 7; bx var: x(1)), Var(coeff: -1; pb num: 8; bx var: x(2)))"
    assert str(Sum()) == "Sum()" and str(Sum(x, y)) == "Sum(%s, %s)" % (x, y)
    cases = [
        (x, [(7, 1)]),
        (x - y, [(7, 1), (8, -1)]),
        (3 * (x + y), [(7, 3), (8, 3)]),
        (-(x - y), [(7, -1), (8, 1)]),
        (2 * Sum(x, y, z), [(7, 2), (8, 2), (9, 2)]),
        (-(2 * Sum(x, y, z)), [(7, -2), (8, -2), (9, -2)]),
        (Sum(x + y, z), [(7, 1), (8, 1), (9, 1)]),
        (Sum(Sum(x, y), 5 * z) - x, [(7, 1), (8, 1), (9, 5), (7, -1)]),
        (x + x, [(7, 1), (7, 1)]),
        (0 * x, [(7, 0)]),
        (Sum(), []), (-Sum(), []), (4 * Sum(), []),
    ]
    for tree, terms in cases:
        assert tree.to_maxsat() == terms
        assert [(w.lit, w.weight) for w in tree.to_pb()] == terms
    assert (x.coefficient, (-x).coefficient, (5 * x).coefficient, x.coefficient) == (1, -1, 5, 1)
    log.lines()
    assert [(w.lit, w.weight) for w in Sum(PBVariable(7, "a", 3), PBVariable(8, "b", -1)).to_pb()] == [(7, 3), (8, -1)]
    assert log.lines("debug") == ["Sum to_pb result [3 7, -1 ~8]"]
    Sum(Sum(x), Sum()).to_pb()
    assert log.lines("debug") == ["Sum to_pb result [1 7]", "Sum to_pb result []", "Sum to_pb result [1 7]"]
    Sum(x).to_maxsat()
    assert log.lines() == []


def test_operation_tree_failures():
    x = leaf(7)
    bad = x + 5
    assert isinstance(bad, AddOp)
    for call in (bad.to_pb, bad.to_maxsat):
        with pytest.raises(AttributeError):
            call()
    for op in (lambda: x * 3, lambda: 3 + x, lambda: 3 - x, lambda: x * x, lambda: x - "a", PBBaseOp):
        with pytest.raises(TypeError):
            op()
    half = 2.5 * x
    assert half.coefficient == 2.5 and half.to_maxsat() == [(7, 2.5)]
    with pytest.raises(TypeError):
        half.to_pb()


# Comparisons checked by brute force: (coefficients over the variables x(0)..., variable of each term, comparator,
# bounds). A repeated variable index adds a second term on the same variable.
COMPARISONS = [
    ("leq_card", [1, 1, 1], None, LEQ, (1,)),
    ("leq_weighted", [2, 3, -1, 1], None, LEQ, (2,)),
    ("leq_negative", [-2, -1, -3], None, LEQ, (-3,)),
    ("geq_card", [1, 1, 1, 1], None, GEQ, (2,)),
    ("geq_weighted", [3, -2, 1, 2], None, GEQ, (1,)),
    ("both_one_bound", [1, 1], None, BOTH, (1,)),
    ("both_weighted", [1, 2, 3, 1], None, BOTH, (3,)),
    ("both_two_bounds", [1, 1, 1, 1], None, BOTH, (3, 1)),
    ("both_two_bounds_weighted", [2, -1, 3], None, BOTH, (2, 0)),
    ("repeated_variable", [1, 1, 1], [0, 1, 0], LEQ, (1,)),
    ("repeated_with_signs", [2, -1, 1, 1], [0, 0, 1, 2], GEQ, (2,)),
    ("zero_coefficient", [0, 1, 1], None, GEQ, (1,)),
    ("always_holds", [1, 1], None, LEQ, (2,)),
    ("impossible", [1, 1], None, GEQ, (3,)),
    ("impossible_equality", [2, 2], None, BOTH, (1,)),
    ("empty_interval", [1, 1, 1], None, BOTH, (0, 1)),
]


def holds(coefs, which, comparator, bounds, point):
    total = sum(c * point[v] for c, v in zip(coefs, which))
    if comparator == LEQ:
        return total <= bounds[0]
    if comparator == GEQ:
        return total >= bounds[0]
    upper, lower = (bounds[0], bounds[0]) if len(bounds) == 1 else bounds
    return lower <= total <= upper


@pytest.mark.parametrize("coefs,which,comparator,bounds", [c[1:] for c in COMPARISONS],
                         ids=[c[0] for c in COMPARISONS])
def test_to_bx_is_satisfiable_exactly_where_the_comparison_holds(tmanager, coefs, which, comparator, bounds):
    which = which or list(range(len(coefs)))
    n = max(which) + 1
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    names = ["x(%d)" % v for v in range(n)]
    for name in names:                                     # model variables get numbers 1..n
        m.add_variable(name)
    tree = Sum(*[c * x(v).to_pb() for c, v in zip(coefs, which)])
    result = FormulaPB(tree, comparator, *bounds).to_bx(m)
    clauses = numbered(cnf_of(result), names)
    for bits in itertools.product([0, 1], repeat=n):
        fixed = {v + 1: bool(b) for v, b in enumerate(bits)}
        assert satisfiable(clauses, fixed) == holds(coefs, which, comparator, bounds, bits), bits
    if not any(holds(coefs, which, comparator, bounds, p) for p in itertools.product([0, 1], repeat=n)):
        assert isinstance(result, bx.Zero)
    if all(holds(coefs, which, comparator, bounds, p) for p in itertools.product([0, 1], repeat=n)):
        assert isinstance(result, bx.One)


def test_auxiliary_names_follow_first_occurrence_and_continue_until_reset(log):
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    terms = [(3, 0), (2, 1), (-2, 2), (1, 3)]

    def encode():
        tree = Sum(*[c * x(v).to_pb() for c, v in terms])
        start = m.pb_var_manager.get_variable()             # the encoder's first number, taken back below
        mirror = pb.AuxVarManager(start)
        m.pb_var_manager = pb.AuxVarManager(start)
        db = pb.VectorClauseDatabase(m.pb_config)
        pb.pb2cnf(m.pb_config).encode2(pb.PBConstraint(tree.to_pb(), GEQ, 2), db, mirror)
        order = []
        for clause in db.get_clauses():
            for lit in clause:
                if abs(lit) >= start and abs(lit) not in order:
                    order.append(abs(lit))
        before = m.cnt_pbvar
        FormulaPB(tree, GEQ, 2).to_bx(m)
        return order, before

    order, before = encode()
    assert before == 0 and order
    assert [m.pb2name[n] for n in order] == ["_pbct_aux_%d" % k for k in range(len(order))]
    assert m.cnt_pbvar == len(order)
    order2, before2 = encode()
    assert before2 == len(order) and min(order2) > max(order)
    assert [m.pb2name[n] for n in order2] == ["_pbct_aux_%d" % k for k in range(len(order), len(order) + len(order2))]
    m.reset()
    order3, before3 = encode()
    assert before3 == 0 and [m.pb2name[n] for n in order3] == ["_pbct_aux_%d" % k for k in range(len(order3))]
    lines = [line for line in log.lines("debug") if not line.startswith("Sum to_pb")]
    assert lines[0].startswith("FormulaPB before to_bx: Sum(Var(coeff: 3; pb num: 1; bx var: x(0)), ")
    assert [line.split(":")[0] for line in lines[:2]] == ["FormulaPB before to_bx", "Bx formula from FormulaPB"]


def test_to_bx_refused_forms(tmanager):
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    for border in ((), (None,), (1, 2, 3), (1.5,)):
        with pytest.raises(TypeError):
            FormulaPB(x(0).to_pb(), LEQ, *border).to_bx(m)
    with pytest.raises(TypeError):
        FormulaPB(x(0).to_pb(), None, None).to_bx(m)
    with pytest.raises(AttributeError):
        FormulaPB(5, LEQ, 1).to_bx(m)


def violated(literals, weights, point):
    return sum(w for (name, positive), w in zip(literals, weights) if point[name] != positive)


@pytest.mark.parametrize("seed", range(6))
@pytest.mark.parametrize("minimization", [True, False, 1, ""])
def test_to_maxsat_prices_every_assignment_as_the_objective(tmanager, seed, minimization):
    rng = random.Random(seed)
    n = rng.randint(1, 5)
    terms = [(rng.randint(-4, 4), rng.randrange(n)) for _ in range(rng.randint(1, 6))]
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    tree = Sum(*[c * x(v).to_pb() for c, v in terms])
    formula, weights = FormulaPB(tree, None, None).to_maxsat(m, minimization)
    assert weights == [abs(c) for c, _ in terms]
    literals = [lit for clause in cnf_of(formula) for lit in clause] if len(terms) > 1 else cnf_of(formula)[0]
    assert [name for name, _ in literals] == ["x(%d)" % v for _, v in terms]
    sign = 1 if minimization else -1
    gaps = set()
    for bits in itertools.product([0, 1], repeat=n):
        point = {"x(%d)" % v: bool(b) for v, b in enumerate(bits)}
        objective = sum(c * bits[v] for c, v in terms)
        gaps.add(violated(literals, weights, point) - sign * objective)
    assert len(gaps) == 1


def test_to_maxsat_literal_table(tmanager):
    m = Manager()
    m.registration_generator_variables("x")
    x = m.name2genvar["x"]
    a, b = x(0), x(1)
    tree = 3 * a.to_pb() - 2 * b.to_pb()
    formula, weights = FormulaPB(tree, None, None).to_maxsat(m, True)
    assert (str(formula), weights) == ("And(~x(0), x(1))", [3, 2])
    formula, weights = FormulaPB(tree, None, None).to_maxsat(m, False)
    assert (str(formula), weights) == ("And(x(0), ~x(1))", [3, 2])
    assert [str(f) for f in FormulaPB(0 * a.to_pb(), None).to_maxsat(m, True)[:1]] == ["x(0)"]
    assert str(FormulaPB(0 * a.to_pb(), None).to_maxsat(m, False)[0]) == "~x(0)"
    assert str(FormulaPB(a.to_pb() + a.to_pb(), None).to_maxsat(m, True)[0]) == "And(~x(0), ~x(0))"
    empty, no_weights = FormulaPB(Sum(), None).to_maxsat(m, True)
    assert isinstance(empty, bx.One) and no_weights == []
    with pytest.raises(TypeError):
        FormulaPB(Sum(), None).to_maxsat(m)


def test_expression_text_evaluates_to_clauses(tmanager):
    from hb_encoder import Sum as TextSum
    from hb_encoder.encode.variables import Index as TextIndex, Variable as Family
    i = TextIndex("i")
    text = str(TextSum(Family("x", {"i": 3}, 1)[i], i=range(3)) >= 2)
    assert text == "FormulaPB(Sum(*[x(i).to_pb() for i in range(0, 3)]), pb.Comparator_type.GEQ, 2).to_bx(manager)"
    m = Manager()
    m.registration_generator_variables("x")
    result = eval(text, {"Sum": Sum, "FormulaPB": FormulaPB, "bx": bx, "pb": pb, "manager": m, **m.name2genvar})
    names = ["x(%d)" % v for v in range(3)]
    assert [m.pb2name[k] for k in (1, 2, 3)] == names
    clauses = numbered(cnf_of(result), names)
    for bits in itertools.product([0, 1], repeat=3):
        assert satisfiable(clauses, {v + 1: bool(b) for v, b in enumerate(bits)}) == (sum(bits) >= 2)
