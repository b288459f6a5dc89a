"""Expression classes: construction, text, normal forms, Tseytin encoding and satisfiability,
checked against brute-force evaluation over every assignment."""
import pytest

from dulmet.talvex import bxpr as bx
from bxpr_eval import as_names, evaluate, names, points, truth_table

K = bx.Kind


@pytest.fixture
def v():
    ctx = bx.Context()
    vs = [ctx.get_var(n) for n in "abcd"]
    return ctx, vs


FORMULAS = {
    "or_and": lambda a, b, c, d: (a | b) & (~c | d),
    "xor_chain": lambda a, b, c, d: a ^ b ^ c ^ d,
    "nested_neg": lambda a, b, c, d: ~((a & ~b) | bx.xnor([c, d, a])),
    "impl_ite": lambda a, b, c, d: bx.impl(a, bx.ite(b, c, ~d)),
    "nite_nimpl": lambda a, b, c, d: bx.nite(bx.nimpl(a, b), c, d) | bx.neq([a, c]),
    "eq_nand_nor": lambda a, b, c, d: bx.eq([a, bx.nand([b, c]), bx.nor([c, d])]),
    "onehot": lambda a, b, c, d: bx.onehot([a, b, c, d]),
    "unsat": lambda a, b, c, d: (a | b) & ~a & ~b & (c | d),
    "tautology": lambda a, b, c, d: bx.or_([a, ~a, b & c]),
}


@pytest.mark.parametrize("name", FORMULAS)
def test_transformations_keep_the_function(v, name):
    ctx, vs = v
    f = FORMULAS[name](*vs)
    all_names = [str(x) for x in vs]
    expected = truth_table(f, all_names)
    forms = {
        "simplify": f.simplify(), "to_binop": f.to_binop(), "to_latop": f.to_latop(),
        "to_posop": f.to_posop(), "to_nnf": f.to_nnf(), "to_cnf": f.to_cnf(), "to_dnf": f.to_dnf(),
        "double_negation": ~~f,
    }
    for label, g in forms.items():
        assert truth_table(g, all_names) == expected, label
    assert truth_table(~f, all_names) == [not x for x in expected]
    # The library counts the constant 1 as CNF only and 0 as DNF only.
    assert f.to_cnf().is_cnf() or f.to_cnf().kind == K.ZERO
    assert f.to_dnf().is_dnf() or f.to_dnf().kind == K.ONE
    assert f.equiv(f.to_cnf()) and not f.equiv(~f)


@pytest.mark.parametrize("name", FORMULAS)
def test_tseytin_is_equisatisfiable_per_point(v, name):
    ctx, vs = v
    f = FORMULAS[name](*vs)
    cnf = f.tseytin(ctx, "t")
    assert cnf.is_cnf()
    aux = [n for n in names(cnf) if n.startswith("t_")]
    assert all(n in "abcd" for n in names(cnf) if n not in aux)
    base = [str(x) for x in vs]
    for p in points(base):
        extended = any(evaluate(cnf, {**p, **q}) for q in points(aux))
        assert extended == evaluate(f, p), p


@pytest.mark.parametrize("name", FORMULAS)
def test_sat_and_sat_iter_against_brute_force(v, name):
    ctx, vs = v
    f = FORMULAS[name](*vs)
    support = names(f)
    models = [p for p in points(support) if evaluate(f, p)]
    ok, point = f.sat()
    assert ok == bool(models)
    if ok:
        # The point covers the simplified expression; every completion of it satisfies f.
        for fill in (False, True):
            assert evaluate(f, {**{n: fill for n in support}, **as_names(point)})
    else:
        assert point is None
    found = []
    it = bx.sat_iter(f)
    while it != bx.sat_iter():
        found.append(as_names(it.get_value()))
        it.next()
    key = lambda p: tuple(sorted(p.items()))
    assert sorted(map(key, found)) == sorted(map(key, models))


def test_context_ids_and_names():
    ctx = bx.Context()
    assert ctx.get_name("", 1) is False
    a, b = ctx.get_var("a"), ctx.get_var("b")
    assert (a.get_id(), b.get_id()) == (1, 3)
    assert ctx.get_var("a") is a
    assert isinstance(ctx.get_lit(0), bx.Complement) and str(ctx.get_lit(0)) == "~a"
    assert ctx.get_lit(99) is None
    assert [ctx.get_name("", i) for i in range(5)] == [True] * 4 + [False]
    assert a.get_ctx() is ctx
    assert ctx.remove_var("a") is True and ctx.remove_var("a") is False


def test_kind_enumeration():
    assert (K.OR.value, K.NIMPL.value) == (17, 24)
    assert K(9) == K.VAR
    assert not hasattr(bx, "OR")
    with pytest.raises(TypeError):
        bx.Atom(9)


def test_text_and_operator_forms(v):
    ctx, (a, b, c, d) = v
    assert str(a | b) == "Or(a, b)" and bytes(a & b) == b"And(a, b)" and repr(~a) == "~a"
    assert str(a.__ror__(b)) == "Or(a, b)"
    assert type(a ^ b) is bx.Xor and (a | b).get_simple() is False
    assert (a | a).size() == 3 and ((a | b) & c).depth() == 2
    assert [str(x) for x in (a | b).get_args()] == ["a", "b"]
    assert isinstance(a + b, bx.Array) and len(a + b) == 2
    assert len(3 * a) == len(a * 3) == 3
    assert str(bx.Implies(False, a, b)) == "Implies(a, b)"
    assert str(bx.NotIfThenElse(False, a, b, c)) == "NotIfThenElse(a, b, c)"
    assert a.to_string("") is True and bx.Atom(K.VAR).to_string("") is False
    assert (a | b).to_dot("") is True


def test_constants_and_base_classes(v):
    ctx, (a, b, c, d) = v
    z = bx.Zero()
    assert type(z) is bx.Zero and str(z) == "0" and z.kind == K.ZERO and z is not bx.zero()
    assert bx.zero() is bx.zero()
    assert [str(x) for x in (bx.one(), bx.logical(), bx.illogical())] == ["1", "X", "?"]
    assert bx.Or.identity() is bx.zero() and bx.Or.dominator() is bx.one() and bx.And.identity() is bx.one()
    assert bx.zero().sat() == (False, None) and bx.logical().sat() == (False, None)
    assert bx.Atom(K.VAR).invert() is None
    assert bx.Operator(K.OR, False, [a, b]).to_cnf() is None
    simple = bx.Or(True, [a, b])
    assert simple.simplify() is simple
    assert abs(~a) is a and bx.abs_(~a) is a


def test_subclass_registration_order():
    own = [k for k in bx.Literal.__dict__ if not k.startswith("_p") and k not in ("__doc__", "__module__")]
    assert own == ["__init__", "__abs__", "is_cnf", "is_dnf", "get_ctx", "get_id"]


def test_composition_restriction_and_support(v):
    ctx, (a, b, c, d) = v
    f = (a & b) | ~c
    assert f.restrict({c: bx.one(), a: bx.one()}).equiv(b)
    assert f.restrict2([c], [bx.zero()]) is bx.one()
    assert f.compose({c: a & d}).equiv((a & b) | ~(a & d))
    assert set(f.support()) == {a, b, c} and f.degree() == 3
    assert f.smoothing([c]) is bx.one()
    assert f.consensus([a]).equiv(~c)
    assert f.derivative([b]).equiv(a & c)
    assert f.expand([a]).equiv(f)


@pytest.mark.parametrize("make", [
    lambda a: a | None, lambda a: a & 1, lambda a: a * -1, lambda a: bx.Or(False, [a, None]),
    lambda a: bx.or_s([None]), lambda a: bx.Variable(None, 1), lambda a: a.tseytin(None, "x"),
    lambda a: a.compose({a: None}), lambda a: bx.impl(None, a), lambda a: bx.Array([a, None]),
], ids=["or_none", "and_int", "mul_neg", "ctor_list_none", "builder_none", "ctx_none",
        "tseytin_ctx_none", "compose_value_none", "impl_none", "array_none"])
def test_bad_arguments_raise_type_error(v, make):
    ctx, (a, b, c, d) = v
    with pytest.raises(TypeError):
        make(a)


def test_empty_operators_print_without_reading_an_argument():
    for cls, name in [(bx.Or, "Or"), (bx.And, "And"), (bx.Xor, "Xor"), (bx.Equal, "Equal"), (bx.Nor, "Nor")]:
        assert str(cls(False, [])) == name + "()"
    assert str(bx.Operator(K.OR, False, [])) == "()"
    assert bx.Or(False, []).depth() == 1 and bx.And(False, []).size() == 1


def test_literal_outliving_its_context_raises_runtime_error():
    ctx = bx.Context()
    e = ctx.get_var("a") | ctx.get_var("b")
    del ctx
    with pytest.raises(RuntimeError):
        str(e)


def test_implication_chain_of_40000_levels_through_every_walk(v):
    # One level per implication: walks that recursed per level used to overflow the C stack here.
    ctx, (a, b, c, d) = v
    x = a
    for _ in range(40000):
        x = bx.impl(x, b)
    # (..((a -> b) -> b) ..) -> b with an even count of levels is a | b.
    flat = a | b
    assert x.depth() == 40000 and x.size() == 80001
    assert str(x).startswith("Implies(Implies(") and len(str(x)) == 1 + 40000 * len("Implies(, b)")
    assert x.to_dot("") is True
    for deep in (x.to_binop(), x.to_latop(), x.to_posop()):
        assert deep.depth() >= 40000
    for form in (x.simplify(), x.to_nnf(), x.to_cnf(), x.to_dnf()):
        assert form.equiv(flat)
    assert x.tseytin(bx.Context(), "t").is_cnf()
    assert x.sat()[0] is True and x.equiv(flat)
    assert x.restrict({a: bx.zero()}).equiv(b) and x.compose({a: c}).equiv(c | b)
