import re

import pytest

from hb_encoder.encode.expressions import VariableProxy
from hb_encoder._exceptions import FormulaError
from hb_encoder.encode.variables import Index, Variable
from hb_check import INDEX_FORMS

i, j, k = Index("i"), Index("j"), Index("k")


@pytest.mark.parametrize("index,text,name", [
    (i, "i", "i"), (Index("i", None), "i", "i"), (Index("i", "k"), "k", "i"),
    (i + 1, "i + 1", "i"), (i - 1, "i - 1", "i"), (2 * i, "2 * i", "i"), (i + -1, "i + -1", "i"),
    ((i + 1) + 2, "i + 1 + 2", "i"), (2 * (i + 1), "2 * (i + 1)", "i"), (i + (j + 1), "i + j + 1", "i"),
    (i - j, "i - j", "i"), (i - (j + 1), "i - (j + 1)", "i"), (i - (j - 1), "i - (j - 1)", "i"),
    ((i - j) * 2, "(i - j) * 2", "i"), (3 * i + j, "3 * i + j", "i"), (j + 3 * i, "j + 3 * i", "j"),
    (1 + i, "1 + i", "i"), (1 - i, "1 - i", "i"), (5 - (i + 1), "5 - (i + 1)", "i"), (i * 2, "i * 2", "i"),
    (i * j, "i * j", "i"), (2 * i * j, "2 * i * j", "i"), (i * (j + 1), "i * (j + 1)", "i"),
    (i * -1, "i * -1", "i"), (i - -1, "i - -1", "i"), (-1 + i, "-1 + i", "i"),
    (Index("i", "k") + 1, "k + 1", "i"), (2 * Index("i", "k + 1"), "2 * (k + 1)", "i"),
])
def test_index_arithmetic_texts(index, text, name):
    assert str(index) == index.expression == text
    assert index.name == name


@pytest.mark.parametrize("form", range(len(INDEX_FORMS)))
def test_index_arithmetic_selects_the_element_integers_give(form):
    f = INDEX_FORMS[form]
    x = Variable("x", {"n": 40}, 0)
    points = [(a, b) for a in range(3) for b in range(3)]
    # Indexes on both sides, and an index beside an integer on either side, as inside a comprehension.
    for left_index, right_index in ((True, True), (True, False), (False, True)):
        for a, b in points:
            text = str(x[f(i if left_index else a, j if right_index else b)])
            assert eval(text, {"x": lambda n: n, "i": a, "j": b}) == f(a, b), (text, a, b)


@pytest.mark.parametrize("op,call", [
    ("//", lambda: i // 2), ("//", lambda: 7 // i), ("//", lambda: i // j), ("%", lambda: i % 3),
    ("%", lambda: 7 % i), ("%", lambda: (i + 1) % j),
])
def test_index_floor_division_and_remainder_are_refused_by_name(op, call):
    with pytest.raises(FormulaError) as caught:
        call()
    assert "'" + op + "'" in str(caught.value)


def test_index_has_no_other_operators():
    for op in (lambda: -i, lambda: i / 2, lambda: 2 / i, lambda: i ** 2):
        with pytest.raises(TypeError):
            op()


def row_major(sizes, start):
    """Every index tuple in row-major order (last index fastest) with its flat number, built by counting."""
    points = [()]
    for size in sizes:
        points = [p + (v,) for p in points for v in range(size)]
    return [(p, start + n) for n, p in enumerate(points)] if all(sizes) else []


@pytest.mark.parametrize("dims,start,strides", [
    ({}, 4, []), ({"i": 1}, 0, [1]), ({"i": 2, "j": 3}, 5, [3, 1]), ({"a": 2, "b": 3, "c": 4}, 1, [12, 4, 1]),
    ({"i": 3, "z": 0, "j": 2}, 7, [0, 2, 1]), ({"i": 0}, 3, [1]),
])
def test_family_numbering_against_row_major_enumeration(dims, start, strides):
    x = Variable("x", dims, start)
    assert x.indexes is dims and x.st_shift == start and x.shifts == strides
    expected = row_major(list(dims.values()), start)
    assert list(x.map.items()) == [("x[%s]" % ",".join(map(str, p)), n) for p, n in expected]
    for point, number in expected:
        assert x(*point) == number
    if not dims:
        assert x.map == {"x[]": start} and x() == start
    copy = x.copy()
    assert copy is not x and copy.indexes == dims and copy.indexes is not dims
    assert (copy.name, copy.st_shift, copy.shifts, copy.map) == (x.name, x.st_shift, x.shifts, x.map)
    assert x.map is not x.map


def test_family_call_checks_count_type_and_shape():
    x = Variable("x", {"i": 2, "j": 3}, 5)
    assert x(1, 2) == 5 + 3 + 2
    assert x(True, 1) == 5 + 3 + 1
    # Beyond its shape a number would name an element of the next family.
    for family, items, text in ((x, (2, 0), "(2, 0) of variable x is outside its shape (2, 3)"),
                                (x, (0, -1), "(0, -1) of variable x is outside its shape (2, 3)"),
                                (Variable("y", {"i": 0}, 3), (0,), "(0,) of variable y is outside its shape (0,)")):
        with pytest.raises(IndexError, match=re.escape("Index " + text)):
            family(*items)
    for items in ((1,), (1, 2, 3), (1.0, 2), ("1", 2), (None, 1)):
        with pytest.raises(TypeError) as caught:
            x(*items)
        assert caught.value.args == ()


@pytest.mark.parametrize("items,text", [
    ((i, j), "x(i,j)"), (i, "x(i)"), ((i + 1, 2 * j), "x(i + 1,2 * j)"), ((0, 3), "x(0,3)"), ("ij", "x(i,j)"),
    ([i, 1], "x(i,1)"), (range(2), "x(0,1)"), (5, "x(5)"), ((), "x()"),
])
def test_indexing_writes_variable_references(items, text):
    proxy = Variable("x", {"i": 2, "j": 3}, 0)[items]
    assert isinstance(proxy, VariableProxy) and str(proxy) == proxy.name == text and proxy.soft is True
