import pytest

from hb_encoder import (And, AndIt, Equiv, IfThenElse, Implication, One, Or, OrIt, Sum, SumIt, Xor, XorIt, Zero,
                        pow_expression)
from hb_encoder.encode.expressions import Expression, VariableProxy
from hb_encoder.encode.variables import Index, Variable
from hb_check import log, tmanager  # noqa: F401 (fixtures)

i, j, k = Index("i"), Index("j"), Index("k")
x, y, z = Variable("x", {"i": 3}, 1)[i], Variable("y", {"j": 3}, 4)[j], Variable("z", {"k": 3}, 7)[k]
x0, x1, x2, y0, y1 = (Variable(n, {"d": 5}, 0)[v] for n, v in (("x", 0), ("x", 1), ("x", 2), ("y", 0), ("y", 1)))


# Stand-ins for the names a formula text uses. Each records what the text calls, so an evaluated text can be
# compared with the structure it should build (bracket and comma slips change that structure).
class Node:
    def __init__(self, tag, *args):
        self.key = (tag,) + args

    def __invert__(self):
        return Node("not", self)

    def __eq__(self, other):
        return isinstance(other, Node) and self.key == other.key

    def __repr__(self):
        return "%s%r" % (self.key[0], self.key[1:])


class Lin:
    """A pseudo-Boolean sum as variable -> coefficient (order kept)."""

    def __init__(self, terms):
        self.terms = tuple(terms)

    def __add__(self, other):
        return Lin(self.terms + other.terms)

    def __sub__(self, other):
        return self + -other

    def __neg__(self):
        return Lin((v, -c) for v, c in self.terms)

    def __rmul__(self, factor):
        return Lin((v, factor * c) for v, c in self.terms)

    def __eq__(self, other):
        return isinstance(other, Lin) and self.terms == other.terms

    def __repr__(self):
        return "Lin%r" % (self.terms,)


class Record:
    def __init__(self, name, items):
        self.name = "%s%s" % (name, ",".join(map(str, items)))

    def to_bx(self):
        return Node("var", self.name)

    def to_pb(self):
        return Lin([(self.name, 1)])


class Generator:
    def __init__(self, name):
        self.name = name

    def __call__(self, *items):
        return Record(self.name, items)


class FormulaPB:
    def __init__(self, expression, comparator, *border):
        self.args = (expression, comparator, border)

    def to_bx(self, manager):
        assert manager == "MANAGER"
        return Node("pb", *self.args)

    def to_maxsat(self, manager, minimization):
        assert manager == "MANAGER"
        return Node("maxsat", self.args, minimization)


class Bx:
    def __getattr__(self, name):
        return lambda *args: Node(name, *[tuple(a) if isinstance(a, list) else a for a in args])


class Comparators:
    LEQ, GEQ, BOTH = "LEQ", "GEQ", "BOTH"


class Pb:
    Comparator_type = Comparators


def evaluate(text):
    ns = {"bx": Bx(), "pb": Pb(), "manager": "MANAGER", "FormulaPB": FormulaPB,
          "Sum": lambda *terms: Lin(t for term in terms for t in term.terms),
          "x": Generator("x"), "y": Generator("y"), "z": Generator("z"), "i": 1, "j": 2, "k": 3}
    return eval(text, ns)


def L(*pairs):
    return Lin(pairs)


def V(name):
    return Node("var", name)


def pbc(lin, comparator, border):
    return Node("pb", lin, comparator, (border,))


def not_(node):
    return Node("not", node)


X, Y, Z = V("x1"), V("y2"), V("z3")
CASES = [
    # operators
    ("add", lambda: x + y, "x(i).to_pb() + y(j).to_pb()", True, L(("x1", 1), ("y2", 1))),
    ("sub", lambda: x - y, "x(i).to_pb() - (y(j).to_pb())", True, L(("x1", 1), ("y2", -1))),
    ("sub_sum", lambda: x - (y + z), "x(i).to_pb() - (y(j).to_pb() + z(k).to_pb())", True,
     L(("x1", 1), ("y2", -1), ("z3", -1))),
    ("rmul", lambda: 3 * x, "3 * (x(i).to_pb())", True, L(("x1", 3))),
    ("mul", lambda: x * 3, "3 * (x(i).to_pb())", True, L(("x1", 3))),
    ("mul_negative", lambda: -1 * x, "-1 * (x(i).to_pb())", True, L(("x1", -1))),
    ("mul_bool", lambda: x * True, "True * (x(i).to_pb())", True, L(("x1", 1))),
    ("mul_sum", lambda: 2 * (x + y) - z, "2 * (x(i).to_pb() + y(j).to_pb()) - (z(k).to_pb())", True,
     L(("x1", 2), ("y2", 2), ("z3", -1))),
    ("pow", lambda: pow_expression(2, i) * x, "2 ** i * (x(i).to_pb())", True, L(("x1", 2))),
    ("pow_alone", lambda: pow_expression(3, 2), "3 ** 2", True, 9),
    ("leq", lambda: x <= 3, "FormulaPB(x(i).to_pb(), pb.Comparator_type.LEQ, 3).to_bx(manager)", False,
     pbc(L(("x1", 1)), "LEQ", 3)),
    ("reflected_geq", lambda: 3 >= x, "FormulaPB(x(i).to_pb(), pb.Comparator_type.LEQ, 3).to_bx(manager)", False,
     pbc(L(("x1", 1)), "LEQ", 3)),
    ("geq", lambda: 3 <= x, "FormulaPB(x(i).to_pb(), pb.Comparator_type.GEQ, 3).to_bx(manager)", False,
     pbc(L(("x1", 1)), "GEQ", 3)),
    ("eq", lambda: x == 1, "FormulaPB(x(i).to_pb(), pb.Comparator_type.BOTH, 1).to_bx(manager)", False,
     pbc(L(("x1", 1)), "BOTH", 1)),
    ("eq_reflected", lambda: 1 == x, "FormulaPB(x(i).to_pb(), pb.Comparator_type.BOTH, 1).to_bx(manager)", False,
     pbc(L(("x1", 1)), "BOTH", 1)),
    ("geq_sum_negative", lambda: x + y >= -2,
     "FormulaPB(x(i).to_pb() + y(j).to_pb(), pb.Comparator_type.GEQ, -2).to_bx(manager)", False,
     pbc(L(("x1", 1), ("y2", 1)), "GEQ", -2)),
    ("and_not", lambda: (x <= 1) & ~y,
     "bx.and_s([FormulaPB(x(i).to_pb(), pb.Comparator_type.LEQ, 1).to_bx(manager), ~(y(j).to_bx())])", False,
     Node("and_s", (pbc(L(("x1", 1)), "LEQ", 1), not_(Y)))),
    ("and_one", lambda: x & One, "bx.and_s([x(i).to_bx(), bx.one()])", False, Node("and_s", (X, Node("one")))),
    ("xor_zero", lambda: x ^ Zero, "bx.xor_s([x(i).to_bx(), bx.zero()])", False, Node("xor_s", (X, Node("zero")))),
    ("or", lambda: x | y, "bx.or_s([x(i).to_bx(), y(j).to_bx()])", False, Node("or_s", (X, Y))),
    ("invert_or", lambda: ~(x | y), "~(bx.or_s([x(i).to_bx(), y(j).to_bx()]))", False, not_(Node("or_s", (X, Y)))),
    ("nested", lambda: (x & y) | ~z, "bx.or_s([bx.and_s([x(i).to_bx(), y(j).to_bx()]), ~(z(k).to_bx())])", False,
     Node("or_s", (Node("and_s", (X, Y)), not_(Z)))),
    ("maxsat", lambda: (x + y).maxsat(False),
     "FormulaPB(x(i).to_pb() + y(j).to_pb(), None, None).to_maxsat(manager, False)", True,
     Node("maxsat", (L(("x1", 1), ("y2", 1)), None, (None,)), False)),
    ("maxsat_weighted", lambda: (5 * x).maxsat(True),
     "FormulaPB(5 * (x(i).to_pb()), None, None).to_maxsat(manager, True)", True,
     Node("maxsat", (L(("x1", 5)), None, (None,)), True)),
    ("proxy", lambda: x, "x(i)", True, None),
    ("empty", lambda: Expression(), "", True, None),
    ("one", lambda: One, "bx.one()", True, Node("one")),
    ("zero", lambda: Zero, "bx.zero()", True, Node("zero")),
    # indexed aggregates
    ("sum_range", lambda: Sum(x, i=range(3)), "Sum(*[x(i).to_pb() for i in range(0, 3)])", True,
     L(("x0", 1), ("x1", 1), ("x2", 1))),
    ("and_two", lambda: And(Variable("x", {"i": 2, "j": 3}, 0)[i, j], i=range(2), j=range(3)),
     "bx.and_s([x(i,j).to_bx() for i in range(0, 2) for j in range(0, 3)])", False,
     Node("and_s", tuple(V("x%d,%d" % (a, b)) for a in range(2) for b in range(3)))),
    ("and_swapped", lambda: And(Variable("x", {"i": 2, "j": 3}, 0)[i, j], j=range(3), i=range(2)),
     "bx.and_s([x(i,j).to_bx() for j in range(0, 3) for i in range(0, 2)])", False,
     Node("and_s", tuple(V("x%d,%d" % (a, b)) for b in range(3) for a in range(2)))),
    ("xor_list", lambda: Xor(y, j=[1, 4]), "bx.xor_s([y(j).to_bx() for j in [1, 4]])", False,
     Node("xor_s", (V("y1"), V("y4")))),
    ("or_compound", lambda: Or(x & y, i=range(2)), "bx.or_s([bx.and_s([x(i).to_bx(), y(j).to_bx()]) for i in "
     "range(0, 2)])", False, Node("or_s", (Node("and_s", (V("x0"), Y)), Node("and_s", (V("x1"), Y))))),
    ("sum_no_range", lambda: Sum(x0), "Sum(*[x(0).to_pb() ])", True, L(("x0", 1))),
    ("and_no_range", lambda: And(x0), "bx.and_s([x(0).to_bx() ])", False, Node("and_s", (V("x0"),))),
    ("sum_triangle", lambda: Sum(Variable("x", {"i": 3, "j": 3}, 0)[i, j], i=range(3), j="range(i)"),
     "Sum(*[x(i,j).to_pb() for i in range(0, 3) for j in range(i)])", True,
     L(("x1,0", 1), ("x2,0", 1), ("x2,1", 1))),
    ("sum_nested", lambda: Sum(Sum(Variable("x", {"i": 2, "j": 2}, 0)[i, j], j=range(2)), i=range(2)),
     "Sum(*[Sum(*[x(i,j).to_pb() for j in range(0, 2)]) for i in range(0, 2)])", True,
     L(("x0,0", 1), ("x0,1", 1), ("x1,0", 1), ("x1,1", 1))),
    ("sum_pow", lambda: Sum(pow_expression(2, i) * x, i=range(3)), "Sum(*[2 ** i * (x(i).to_pb()) for i in "
     "range(0, 3)])", True, L(("x0", 1), ("x1", 2), ("x2", 4))),
    ("sum_leq", lambda: Sum(x, i=range(2)) <= 1,
     "FormulaPB(Sum(*[x(i).to_pb() for i in range(0, 2)]), pb.Comparator_type.LEQ, 1).to_bx(manager)", False,
     pbc(L(("x0", 1), ("x1", 1)), "LEQ", 1)),
    # sequence aggregates and connectives
    ("sumit", lambda: SumIt([x0, x1, x2]), "Sum(*[x(0).to_pb(), x(1).to_pb(), x(2).to_pb()])", True,
     L(("x0", 1), ("x1", 1), ("x2", 1))),
    ("orit_tuple", lambda: OrIt((x0, y1)), "bx.or_s([x(0).to_bx(), y(1).to_bx()])", False,
     Node("or_s", (V("x0"), V("y1")))),
    ("orit_list", lambda: OrIt([x0, y1]), "bx.or_s([x(0).to_bx(), y(1).to_bx()])", False,
     Node("or_s", (V("x0"), V("y1")))),
    ("andit", lambda: AndIt([x0, ~y1]), "bx.and_s([x(0).to_bx(), ~(y(1).to_bx())])", False,
     Node("and_s", (V("x0"), not_(V("y1"))))),
    ("xorit", lambda: XorIt([x0, x1 | y0]), "bx.xor_s([x(0).to_bx(), bx.or_s([x(1).to_bx(), y(0).to_bx()])])",
     False, Node("xor_s", (V("x0"), Node("or_s", (V("x1"), V("y0")))))),
    ("sumit_empty", lambda: SumIt([]), "Sum(*[])", True, L()),
    ("andit_empty", lambda: AndIt([]), "bx.and_s([])", False, Node("and_s", ())),
    ("andit_empty_str", lambda: AndIt(""), "bx.and_s([])", False, Node("and_s", ())),
    ("orit_empty", lambda: OrIt(()), "bx.or_s([])", False, Node("or_s", ())),
    ("xorit_empty", lambda: XorIt([]), "bx.xor_s([])", False, Node("xor_s", ())),
    ("equiv", lambda: Equiv(x0, y0, x1 & y1), "bx.eq_s([x(0).to_bx(), y(0).to_bx(), bx.and_s([x(1).to_bx(), "
     "y(1).to_bx()])])", False, Node("eq_s", (V("x0"), V("y0"), Node("and_s", (V("x1"), V("y1")))))),
    ("equiv_empty", lambda: Equiv(), "bx.eq_s([])", False, Node("eq_s", ())),
    ("equiv_one", lambda: Equiv(x0), "bx.eq_s([x(0).to_bx()])", False, Node("eq_s", (V("x0"),))),
    ("implication", lambda: Implication(x0, y0), "bx.impl_s(x(0).to_bx(), y(0).to_bx())", False,
     Node("impl_s", V("x0"), V("y0"))),
    ("ite", lambda: IfThenElse(x0, y0, y1), "bx.ite_s(x(0).to_bx(), y(0).to_bx(), y(1).to_bx())", False,
     Node("ite_s", V("x0"), V("y0"), V("y1"))),
    ("ite_compound", lambda: IfThenElse(x0 <= 0, ~y0, Zero),
     "bx.ite_s(FormulaPB(x(0).to_pb(), pb.Comparator_type.LEQ, 0).to_bx(manager), ~(y(0).to_bx()), bx.zero())",
     False, Node("ite_s", pbc(L(("x0", 1)), "LEQ", 0), not_(V("y0")), Node("zero"))),
]


@pytest.mark.parametrize("build,text,soft,structure", [c[1:] for c in CASES], ids=[c[0] for c in CASES])
def test_texts_flags_and_what_they_evaluate_to(build, text, soft, structure):
    expression = build()
    assert str(expression) == text and expression.soft is soft
    assert isinstance(expression, Expression)
    if structure is not None:
        assert evaluate(text) == structure


def test_operands_stay_unchanged_and_expressions_are_values():
    a, b = x + y, x & y
    for combined in (a + b, a - b, 2 * a, a <= 2, a & b, ~a, a.maxsat(True)):
        assert combined is not a and combined is not b
    assert (str(a), a.soft, str(b), b.soft) == ("x(i).to_pb() + y(j).to_pb()", True,
                                                "bx.and_s([x(i).to_bx(), y(j).to_bx()])", False)
    assert repr(x) == str(x) == "x(i)" and isinstance(x, VariableProxy) and x.name == "x(i)"
    with pytest.raises(AttributeError):
        a.soft = False
    with pytest.raises(TypeError):
        hash(x)
    with pytest.raises(TypeError):
        {x + y}
    assert (x != 3) is False
    assert SumIt([x0]).ability_use_for_target is True
    with pytest.raises(AttributeError):
        AndIt([x0]).ability_use_for_target
    assert str(SumIt((x0, x1))) == str(SumIt([x0, x1]))
    text = str(x * pow_expression(2, i))
    assert text == "x(i) * (2 ** i)"
    with pytest.raises(TypeError):
        evaluate(text)              # a variable record cannot be multiplied


LOGGED = [
    ("add_int", lambda: x + 1, "Type 'Expression' is expected for left side of expression"),
    ("sub_int", lambda: x - 1, "Type 'Expression' is expected for left side of expression"),
    ("and_int", lambda: x & 1, "Type 'Expression' is expected for left side of expression"),
    ("or_none", lambda: x | None, "Type 'Expression' is expected for left side of expression"),
    ("xor_str", lambda: x ^ "y", "Type 'Expression' is expected for left side of expression"),
    ("mul_float", lambda: x * 2.5, "Type 'Expression' or 'int' is expected for expression"),
    ("rmul_float", lambda: 2.5 * x, "Type 'Expression' or 'int' is expected for expression"),
    ("leq_expr", lambda: x <= y, "Type 'int' is expected for left side of expression"),
    ("geq_float", lambda: x >= 2.0, "Type 'int' is expected for left side of expression"),
    ("eq_none", lambda: x == None, "Type 'int' is expected for left side of expression"),  # noqa: E711
    ("ne_none", lambda: x != None, "Type 'int' is expected for left side of expression"),  # noqa: E711
    ("sum_int", lambda: Sum(3, i=range(2)), "Type 'Expression' is expected for variable 'expression'"),
    ("and_str", lambda: And("x", i=range(2)), "Type 'Expression' is expected for variable 'expression'"),
    ("sum_range_int", lambda: Sum(x, i=3), "The values of index i must be a range, a list of ints or a string, "
     "int 3 given"),
    ("sumit_generator", lambda: SumIt(e for e in [x0]), "Use an iterable sequence as SumIt input argument"),
    ("sumit_item", lambda: SumIt([x0, 1]), "Variable 'expressions' must contain only objects of type 'Expression'"),
    ("andit_str", lambda: AndIt("ab"), "Variable 'expressions' must contain only objects of type 'Expression'"),
    ("xorit_item", lambda: XorIt([None]), "Variable 'expressions' must contain only objects of type 'Expression'"),
    ("equiv_item", lambda: Equiv(x0, 1), "Variable 'expressions' must contain only objects of type 'Expression'"),
    ("implication", lambda: Implication(x0, 1), "Type 'Expression' is expected for variables 'if_expr' and "
     "'then_expr'"),
    ("ite", lambda: IfThenElse(x0, y0, 0), "Type 'Expression' is expected for variables 'if_expr', 'then_expr' "
     "and 'else_expr'"),
]


@pytest.mark.parametrize("build,message", [c[1:] for c in LOGGED], ids=[c[0] for c in LOGGED])
def test_refusals_log_one_error_and_raise_type_error(log, build, message):
    with pytest.raises(TypeError) as caught:
        build()
    assert str(caught.value) == message and caught.value.args == (message,)
    assert log.lines() == [message]


UNLOGGED = [
    ("radd", lambda: 1 + x, None),
    ("rsub", lambda: 1 - x, None),
    ("rand", lambda: 1 & x, None),
    ("neg", lambda: -x, None),
    ("lt", lambda: x < 3, None),
    ("maxsat_no_arg", lambda: x.maxsat(), None),
    ("andit_set", lambda: AndIt({1, 2}), "Use an iterable sequence as AndIt input argument"),
    ("orit_generator", lambda: OrIt(e for e in [x0]), "Use an iterable sequence as OrIt input argument"),
    ("xorit_dict", lambda: XorIt({"a": x0}), "Use an iterable sequence as XorIt input argument"),
]


@pytest.mark.parametrize("build,message", [c[1:] for c in UNLOGGED], ids=[c[0] for c in UNLOGGED])
def test_language_refusals_log_nothing(log, build, message):
    with pytest.raises(TypeError) as caught:
        build()
    if message is not None:
        assert str(caught.value) == message
    assert log.lines() == []


def test_empty_sequences_warn_and_are_built(log):
    for cls, text in ((SumIt, "Sum(*[])"), (AndIt, "bx.and_s([])"), (OrIt, "bx.or_s([])"), (XorIt, "bx.xor_s([])")):
        assert str(cls([])) == text
        assert log.lines() == ["The input sequence has zero length"]
    Equiv()
    assert log.lines() == []

