"""Python subclasses of BaseExpr answering the native virtual calls."""
import gc

import pytest

from dulmet.talvex import bxpr as bx


class Leaf(bx.BaseExpr):
    """A node that answers only a few operations."""

    def __init__(self):
        bx.BaseExpr.__init__(self, bx.Kind.VAR)
        self.calls = []

    def size(self):
        return 7

    def restrict(self, point):
        return self

    def op_lsh(self, text):
        self.calls.append(text)
        text += "ignored"


@pytest.fixture
def a():
    ctx = bx.Context()
    a = ctx.get_var("a")
    yield a, ctx


def test_native_operator_asks_python_methods(a):
    var, ctx = a
    leaf = Leaf()
    op = bx.Or(False, [var, leaf])
    assert op.size() == 1 + 1 + 7
    assert str(op) == "Or(a, )" and leaf.calls == ["Or(a, "]
    assert leaf.restrict({}) is leaf


@pytest.mark.parametrize("call, name", [
    (lambda op: op.depth(), "depth"),
    (lambda op: op.restrict({}), "restrict_"),
    (lambda op: op.support(), "insert_support_var"),
    (lambda op: op.to_posop(), "to_posop"),
    (lambda op: op.sat(), "simplify"),
])
def test_missing_override_names_the_native_operation(a, call, name):
    var, ctx = a
    leaf = Leaf()
    op = bx.Or(False, [var, leaf])
    with pytest.raises(RuntimeError, match='Tried to call pure virtual function "BaseExpr::%s"' % name):
        call(op)


class Bad(bx.BaseExpr):
    def __init__(self):
        bx.BaseExpr.__init__(self, bx.Kind.VAR)

    def size(self):
        return bx.BaseExpr.size(self)

    def depth(self):
        return -1

    def is_cnf(self):
        return [1]

    def is_dnf(self):
        return None

    def to_cnf(self):
        return 5

    def to_dnf(self):
        raise KeyError("boom")


# The base class's binding called from outside the Python method reaches the override through
# the native virtual call; the same binding called from inside the override of that name does not.
@pytest.mark.parametrize("call, error, text", [
    (lambda b: b.size(), RuntimeError, 'pure virtual function "BaseExpr::size"'),
    (lambda b: bx.BaseExpr.depth(b), RuntimeError, "Unable to cast Python instance"),
    (lambda b: bx.And(False, [b]).depth(), RuntimeError, "Unable to cast Python instance"),
    (lambda b: bx.BaseExpr.is_cnf(b), RuntimeError, "Unable to cast Python instance"),
    (lambda b: bx.BaseExpr.to_cnf(b), RuntimeError, "Unable to cast Python instance"),
    (lambda b: bx.BaseExpr.to_dnf(b), KeyError, "boom"),
], ids=["base_call_is_no_override", "negative_depth", "negative_depth_in_operator", "list_as_bool",
        "int_as_expr", "python_error"])
def test_override_results_and_errors(call, error, text):
    bad = Bad()
    with pytest.raises(error, match=text):
        call(bad)


def test_none_counts_as_false_for_is_dnf():
    assert bx.BaseExpr.is_dnf(Bad()) is False


def test_sat_through_python_method(a):
    var, ctx = a

    class Fixed(bx.BaseExpr):
        def __init__(self):
            bx.BaseExpr.__init__(self, bx.Kind.VAR)

        def simplify(self):
            return self

        def _sat(self):
            return (True, {var: bx.one()})

    ok, point = Fixed().sat()
    assert ok is True and point[var] is bx.one()


def test_init_must_call_base():
    class NoInit(bx.BaseExpr):
        def __init__(self):
            pass

    with pytest.raises(TypeError, match="__init__\\(\\) must be called when overriding __init__"):
        NoInit()


def test_dropped_python_object_fails_cleanly(a):
    var, ctx = a
    op = bx.And(False, [var, Leaf()])
    gc.collect()
    with pytest.raises(RuntimeError, match='"BaseExpr::size"'):
        op.size()


def test_arguments_are_passed_as_fresh_python_objects():
    ctx = bx.Context()
    var = ctx.get_var("a")
    got = {}

    class Probe(bx.BaseExpr):
        def __init__(self):
            bx.BaseExpr.__init__(self, bx.Kind.VAR)

        def tseytin(self, c, prefix):
            got["tseytin"] = (c, prefix)
            return self

        def compose(self, mapping):
            got["compose"] = mapping
            mapping.clear()
            return var

        def insert_support_var(self, s):
            got["support"] = s
            s.add(var)

        def sat_iter_init(self, it):
            got["iter"] = type(it)

    p = Probe()
    assert bx.BaseExpr.tseytin(p, ctx, "t") is p and got["tseytin"][0] is ctx and got["tseytin"][1] == "t"
    mapping = {var: bx.one()}
    assert bx.BaseExpr.compose(p, mapping) is var and got["compose"] == {} and mapping == {var: bx.one()}
    assert p.support() == set() and got["support"] == {var}
    bx.sat_iter(p)
    assert got["iter"] is bx.sat_iter
