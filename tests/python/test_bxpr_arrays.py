"""Arrays, cursors and builder functions of bxpr."""
import pytest

from dulmet.talvex import bxpr as bx
from bxpr_eval import as_names, evaluate, points, truth_table


@pytest.fixture
def abc():
    ctx = bx.Context()
    return ctx, [ctx.get_var(n) for n in "abc"]


def texts(arr):
    return [str(x) for x in arr]


def test_array_index_rule_and_assignment(abc):
    ctx, (a, b, c) = abc
    arr = bx.Array([a, b, c])
    assert arr[-1] is c and arr[3] is a and arr[-4] is a and arr.get_item(1) is b
    with pytest.raises(TypeError):
        arr[2 ** 31]
    arr[1] = c
    assert arr[1] is c and len(arr) == arr.size() == 3
    arr.set_item(-1, a)
    assert texts(arr) == ["a", "c", "a"]


def test_array_text_slices_and_iteration(abc):
    ctx, (a, b, c) = abc
    assert str(bx.Array([a, b])) == repr(bx.Array([a, b])) == "(a, b, )" and str(bx.Array()) == "()"
    arr = bx.Array([a, b, c])
    assert texts(arr.get_slice(0, 2)) == ["a", "b"] and arr.get_slice(0, 3) == []
    with pytest.raises(ValueError):
        arr.get_slice(2, 1)
    it = iter(bx.Array([a, b]))
    assert list(it) == [a, b]
    assert list(bx.Array([a, b]).begin()) == [a, b] and list(arr.end()) == []


@pytest.mark.parametrize("call, error", [
    (lambda e: e[0], IndexError), (lambda e: e.set_item(0, bx.one()), IndexError),
    (lambda e: e.sext(1), ValueError), (lambda e: e.arsh(1), ValueError),
    (lambda e: bx.Array([bx.one()]).lsh(bx.Array([bx.one()] * 2)), ValueError),
    (lambda e: bx.Array([bx.one()]).rsh(bx.Array([bx.one()] * 2)), ValueError),
    (lambda e: e | None, TypeError),
], ids=["get", "set", "sext", "arsh", "lsh_long_fill", "rsh_long_fill", "none_operand"])
def test_array_errors(call, error):
    with pytest.raises(error):
        call(bx.Array())


def test_array_operations(abc):
    ctx, (a, b, c) = abc
    ored = bx.Array([a, b]) | bx.Array([c])
    assert texts(ored) == ["Or(a, c)", "b"]
    assert texts(bx.Array([a]) & bx.Array([b, c])) == ["And(a, b)", "c"]
    assert texts(bx.Array([a]).xor_(bx.Array([b]))) == ["Xor(a, b)"]
    assert len(bx.Array([a]) * 3) == len(3 * bx.Array([a])) == 3 and len(bx.Array([a]) * 0) == 0
    assert texts(bx.Array([a, b]) + bx.Array([c])) == ["a", "b", "c"]
    assert texts(~bx.Array([a, ~b])) == ["~a", "b"]
    z = bx.Array([a, b]).zext(2)
    assert z[2] is bx.zero() and z[3] is bx.zero()
    assert bx.Array([a, b]).sext(1)[2] is b
    assert texts(bx.Array([a | bx.zero(), b & bx.one()]).simplify()) == ["a", "b"]
    assert texts(bx.Array([a, b]).compose({a: c})) == ["c", "b"]
    assert texts(bx.Array([a, b]).restrict({a: bx.one()})) == ["1", "b"]
    assert texts(bx.Array([a, b]).restrict2([b], [bx.zero()])) == ["a", "0"]
    assert bx.Array([a | b]).equiv(bx.Array([b | a])) and bx.Array().equiv(bx.Array())
    assert not bx.Array([a]).equiv(bx.Array([a, b]))
    arr = bx.Array([a, b, c])
    assert arr.or_reduce().equiv(a | b | c) and arr.nand_reduce().equiv(~(a & b & c))
    assert arr.xor_reduce().equiv(a ^ b ^ c) and arr.xnor_reduce().equiv(~(a ^ b ^ c))
    assert arr.and_reduce().equiv(a & b & c) and arr.nor_reduce().equiv(~(a | b | c))
    lo, hi = arr.lsh(bx.Array([bx.one()]))
    assert (texts(lo), texts(hi)) == (["1", "a", "b"], ["c"])
    lo, hi = arr.rsh(bx.Array([bx.one()]))
    assert (texts(lo), texts(hi)) == (["a"], ["b", "c", "1"])
    lo, hi = arr.arsh(1)
    assert (texts(lo), texts(hi)) == (["a"], ["b", "c", "c"])


def test_space_iter_and_parity():
    it = bx.space_iter(2)
    seen = []
    while it != bx.space_iter():
        seen.append((it.get_value(), it.parity()))
        assert it.next() is it
    assert seen == [([False, False, False], False), ([True, False, False], True),
                    ([False, True, False], True), ([True, True, False], False)]
    assert (bx.space_iter() == 5) is False


def drain(it, end):
    out = []
    while it != end:
        out.append(it.get_value())
        it.next()
    return out


def test_point_cursors(abc):
    ctx, (a, b, c) = abc
    pts = [as_names(p) for p in drain(bx.points_iter([a, b]), bx.points_iter())]
    assert pts == [{"a": x, "b": y} for y in (False, True) for x in (False, True)]
    terms = drain(bx.terms_iter([a, b]), bx.terms_iter())
    assert [texts(t) for t in terms] == [["~a", "~b"], ["a", "~b"], ["~a", "b"], ["a", "b"]]
    assert len(drain(bx.terms_iter([a | b]), bx.terms_iter())) == 2
    f = (a & b) | c
    dom = drain(bx.domain_iter(f), bx.domain_iter())
    assert len(dom) == 8 and {tuple(sorted(as_names(p).items())) for p in dom} == \
        {tuple(sorted(p.items())) for p in points(["a", "b", "c"])}
    cofactors = drain(bx.cf_iter(f, [c]), bx.cf_iter())
    assert cofactors[0].equiv(a & b) and cofactors[1] is bx.one()


def test_dfs_and_sat_cursors(abc):
    ctx, (a, b, c) = abc
    it = bx.dfs_iter(a | b)
    assert drain(it, bx.dfs_iter())[0] is a
    assert [str(n) for n in drain(bx.dfs_iter(a | b), bx.dfs_iter())] == ["a", "b", "Or(a, b)"]
    assert bx.sat_iter(a & ~a) == bx.sat_iter()
    assert len(drain(bx.sat_iter(bx.one()), bx.sat_iter())) == 1
    models = [as_names(p) for p in drain(bx.sat_iter(a ^ b), bx.sat_iter())]
    assert sorted(m["a"] for m in models) == [False, True] and all(m["a"] != m["b"] for m in models)


@pytest.mark.parametrize("fn, args, expected", [
    ("or_", [], "0"), ("and_", [], "1"), ("xor_", [], "0"), ("eq", ["a"], "1"), ("nor", [], "1"),
    ("or_", ["a"], "a"), ("or_", ["a", "b"], "Or(a, b)"), ("eq", ["a", "b"], "Equal(a, b)"),
    ("nand", ["a", "b"], "Nand(a, b)"), ("xnor", ["a", "b"], "Xnor(a, b)"), ("neq", ["a", "b"], "Unequal(a, b)"),
    ("or2", ["a", "b"], "Or(a, b)"), ("and_s2", ["a", "1"], "a"), ("onehot0", ["a"], "1"), ("onehot", ["a"], "a"),
    ("onehot0", ["a", "b", "c"], "And(Or(~a, ~b), Or(~a, ~c), Or(~b, ~c))"),
    ("onehot0b", ["a", "b"], "Or(~a, ~b)"), ("or_s", ["a", "b", "0"], "Or(a, b)"),
    ("xor_s", ["a", "a"], "0"), ("eq_s", ["a", "0"], "~a"), ("nor_s", ["a", "b"], "Nor(a, b)"),
])
def test_list_builders(abc, fn, args, expected):
    ctx, _ = abc
    consts = {"0": bx.zero(), "1": bx.one()}
    assert str(getattr(bx, fn)([consts.get(n) or ctx.get_var(n) for n in args])) == expected


def test_builders_against_brute_force(abc):
    ctx, (a, b, c) = abc
    n = ["a", "b", "c"]
    cases = {
        "onehot": (bx.onehot([a, b, c]), lambda p: sum(p.values()) == 1),
        "onehot0": (bx.onehot0([a, b, c]), lambda p: sum(p.values()) <= 1),
        "impl_s": (bx.impl_s(a, b), lambda p: not p["a"] or p["b"]),
        "nimpl_s": (bx.nimpl_s(a, b), lambda p: p["a"] and not p["b"]),
        "ite_s": (bx.ite_s(a, b, c), lambda p: p["b"] if p["a"] else p["c"]),
        "nite_s": (bx.nite_s(a, b, c), lambda p: not (p["b"] if p["a"] else p["c"])),
        "neq_s": (bx.neq_s([a, b, c]), lambda p: len(set(p.values())) == 2),
        "not_": (bx.not_(a & b), lambda p: not (p["a"] and p["b"])),
    }
    for label, (expr, truth) in cases.items():
        assert truth_table(expr, n) == [truth(p) for p in points(n)], label
    assert bx.ite(a, b, c).get_simple() is False and type(bx.nimpl(a, b)) is bx.NotImplies


def test_shared_constants_and_version():
    assert bx.zero() is bx.zero() and bx.one() is bx.one()
    assert type(bx.logical()) is bx.Logical and type(bx.illogical()) is bx.Illogical
    assert bx.get_version() == bx.__version__ == "2.7.2"
