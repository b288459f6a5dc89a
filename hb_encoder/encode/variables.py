from __future__ import annotations

import ast
import typing as tp
from collections.abc import Sequence
from itertools import accumulate, product
from operator import mul
from copy import deepcopy

from hb_encoder.encode.expressions import VariableProxy
from hb_encoder.core.hb_logger import *
from hb_encoder.core.text_forms import bind_numbers, form_text, number_position, split_numbers


# How tightly a text's outermost operation binds: 0 a name, number, call or unary form; 1 a product;
# 2 another multiplicative operation (//, %, /); 3 a sum or difference; 4 anything looser.
_ADDITIVE = 3


def _rank(text: str) -> int:
    try:
        node = ast.parse(text, mode="eval").body
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return 4
    if isinstance(node, ast.BinOp):
        if isinstance(node.op, (ast.Add, ast.Sub)):
            return _ADDITIVE
        if isinstance(node.op, ast.Mult):
            return 1
        return 0 if isinstance(node.op, ast.Pow) else 2
    return 0 if isinstance(node, (ast.Name, ast.Constant, ast.Call, ast.UnaryOp, ast.Subscript, ast.Attribute)) else 4


def _operand(text: str, bracket: bool) -> str:
    return "(" + text + ")" if bracket else text


def _combine(left: str, op: str, right: str) -> str:
    # Integer arithmetic is exact, so a sum on either side of + and a product on the left of * need no
    # brackets; everything else that binds more loosely than the operation is bracketed.
    lr, rr = _rank(left), _rank(right)
    if op == "+":
        return _operand(left, lr > _ADDITIVE) + " + " + _operand(right, rr > _ADDITIVE)
    if op == "-":
        return _operand(left, lr > _ADDITIVE) + " - " + _operand(right, rr >= _ADDITIVE)
    return _operand(left, lr >= _ADDITIVE) + " * " + _operand(right, rr > 1)


def _text(value) -> str:
    return value.expression if isinstance(value, Index) else str(value)


class Index(object):
    """An index of formula text: it prints as its expression. +, - and * with integers or other indexes, on
    either side, give an index whose text is the whole expression, bracketed where needed:
    3 * i + j prints as 3 * i + j, 2 * (i + 1) as 2 * (i + 1). // and % raise FormulaError.
    """

    def __init__(self, name: str, expression: tp.Optional[str] = None) -> None:
        self.name = name
        self.expression = expression if expression is not None else name

    def __add__(self, shift: tp.Union[int, Index]) -> Index:
        return Index(self.name, _combine(self.expression, "+", _text(shift)))

    def __radd__(self, shift: int) -> Index:
        return Index(self.name, _combine(_text(shift), "+", self.expression))

    def __sub__(self, shift: tp.Union[int, Index]) -> Index:
        return Index(self.name, _combine(self.expression, "-", _text(shift)))

    def __rsub__(self, shift: int) -> Index:
        return Index(self.name, _combine(_text(shift), "-", self.expression))

    def __mul__(self, factor: tp.Union[int, Index]) -> Index:
        return Index(self.name, _combine(self.expression, "*", _text(factor)))

    def __rmul__(self, factor: tp.Union[int, Index]) -> Index:
        return Index(self.name, _combine(_text(factor), "*", self.expression))

    def __floordiv__(self, other):
        self.__refuse("//", self.expression, _text(other))

    def __rfloordiv__(self, other):
        self.__refuse("//", _text(other), self.expression)

    def __mod__(self, other):
        self.__refuse("%", self.expression, _text(other))

    def __rmod__(self, other):
        self.__refuse("%", _text(other), self.expression)

    @staticmethod
    def __refuse(op: str, left: str, right: str) -> tp.NoReturn:
        message = ("Operation '" + op + "' is not supported on indexes (only +, - and *): " + left + " " + op + " "
                   + right)
        log_e(message)
        # Imported here so that the package's modules keep their import order.
        from hb_encoder._exceptions import FormulaError
        raise FormulaError(message)

    def __index__(self) -> int:
        # An index has values only within the ranges of its constraint: range(i, 6) with i an Index, or a
        # string range naming an index its constraint gives no values, has none to take. Python's own
        # protocol asks, and a model's roads that try a text may ask and go on, so nothing is logged.
        raise TypeError("Index " + self.expression + " has no value here: a range that depends on an index is "
                        "written as a string (\"range(i, 6)\") and the index is given values by a for-all of its "
                        "constraint or an earlier index of its sum or connective")

    def __str__(self) -> str:
        return self.expression


def check_element(name: str, items: tp.Sequence[int], shape: tp.Sequence[int]) -> None:
    """Raises IndexError unless the element index `items` lies within the family's `shape`."""
    if len(items) != len(shape) or not all(0 <= item < size for item, size in zip(items, shape)):
        message = ("Index " + str(tuple(items)) + " of variable " + name + " is outside its shape "
                   + str(tuple(shape)))
        log_e(message)
        raise IndexError(message)


_COMPREHENSIONS = (ast.ListComp, ast.SetComp, ast.GeneratorExp, ast.DictComp)


def _element_calls(tree: ast.AST, families) -> tp.List[tp.Tuple[ast.Call, tp.Tuple[ast.comprehension, ...]]]:
    """Every call of a family in the tree with the comprehension clauses it lies in, outermost first."""
    found = []
    stack = [(tree, ())]
    while stack:
        node, clauses = stack.pop()
        if isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id in families:
            found.append((node, clauses))
        if isinstance(node, _COMPREHENSIONS):
            inner = clauses + tuple(node.generators)
            parts = [node.key, node.value] if isinstance(node, ast.DictComp) else [node.elt]
            stack.extend((part, inner) for part in parts)
            for k, clause in enumerate(node.generators):
                stack.append((clause.iter, clauses + tuple(node.generators[:k])))
                stack.extend((cond, clauses + tuple(node.generators[:k + 1])) for cond in clause.ifs)
        else:
            stack.extend((child, clauses) for child in ast.iter_child_nodes(node))
    return found


def _names(nodes) -> tp.Set[str]:
    return {node.id for part in nodes for node in ast.walk(part) if isinstance(node, ast.Name)}


_RANGE = "__forall_"
# A model of many shapes of constraint keeps the analyses of at most this many forms.
_MOST_FORMS = 4096


def _values_text(expressions, clauses, foralls) -> str:
    # The values of the expressions (a tuple of them) at every point of the loops they use. A string range
    # is evaluated at each point of the loops before it, as generation does, so those loops run too.
    used = _names([*expressions, *clauses])
    names = list(foralls)
    if any(isinstance(values, str) for values in foralls.values()):
        last = max((k for k, name in enumerate(names) if name in used), default=-1)
        names = names[:last + 1]
    else:
        names = [name for name in names if name in used]
    outer = "".join(" for " + name + " in " + ("(" + foralls[name] + ")" if isinstance(foralls[name], str)
                                               else _RANGE + name)
                    for name in names)
    items = "(" + "".join(ast.unparse(e) + ", " for e in expressions) + ")"
    return "[" + items + outer + "".join(ast.unparse(clause) for clause in clauses) + "]"


def _element_checks(text: str, foralls, shapes) -> tp.Optional[tp.List[tuple]]:
    """Per distinct element call of the text: the family, its compiled per-index value lists and its compiled
    point list. None when the text does not parse."""
    try:
        tree = ast.parse(text, mode="eval")
    except (SyntaxError, ValueError, RecursionError, MemoryError):
        return None
    checks, seen = [], set()
    for call, clauses in _element_calls(tree, shapes):
        if call.keywords or len(call.args) != len(shapes[call.func.id]) or \
                any(isinstance(a, ast.Starred) for a in call.args):
            continue
        key = (call.func.id, ast.unparse(call), "".join(ast.unparse(clause) for clause in clauses))
        if key in seen:
            continue
        seen.add(key)
        numbers = [number_position(arg.id) if isinstance(arg, ast.Name) else None for arg in call.args]
        if not clauses and None not in numbers:
            # An element of plain numbers (x(3, 4)): its point is read from the text's numbers.
            checks.append((call.func.id, numbers, None))
            continue
        try:
            per_index = [compile(_values_text([arg], clauses, foralls), "<index>", "eval") for arg in call.args]
            point = compile(_values_text(call.args, clauses, foralls), "<index>", "eval")
        except (SyntaxError, ValueError, RecursionError, MemoryError):
            continue
        checks.append((call.func.id, per_index, point))
    return checks


class ElementIndexChecker(object):
    """Raises IndexError when an element of a formula text leaves its family's shape at a point of the
    for-all ranges or of the text's own comprehensions. Each index of an element call is evaluated over the
    loops it uses; only an index found outside its size is evaluated again with the whole element, to name
    the first point outside. A text or an index that does not evaluate is left to the formula's own evaluation.

    The analysis of a text is kept per form: the text with its integer literals taken out, the for-all names
    and string ranges. Texts that differ only in their numbers (x(3), x(4), ...) are parsed once; `clear()`
    drops what was kept when the families change, and at most a few thousand forms are kept. Not
    thread-safe.
    """

    def __init__(self, shapes: tp.Dict[str, tp.Sequence[int]], builtins: tp.Dict[str, tp.Any]) -> None:
        self._shapes = shapes
        self._builtins = builtins
        self._forms = {}

    def clear(self) -> None:
        self._forms.clear()

    def check(self, text: str, foralls: tp.Dict[str, tp.Sequence[int]]) -> None:
        form, numbers = split_numbers(text)
        key = (form, tuple((name, values if isinstance(values, str) else None) for name, values in foralls.items()))
        checks = self._forms.get(key)
        if checks is None:
            checks = _element_checks(form_text(form), foralls, self._shapes)
            if len(self._forms) >= _MOST_FORMS:
                self._forms.clear()
            self._forms[key] = checks
        namespace = None
        for family, per_index, point in checks or ():
            shape = self._shapes[family]
            if point is None:
                items = [numbers[k] for k in per_index]
                if not all(0 <= item < size for item, size in zip(items, shape)):
                    check_element(family, items, shape)
                continue
            if namespace is None:
                namespace = bind_numbers({"__builtins__": self._builtins}, numbers)
                for name, values in foralls.items():
                    namespace[_RANGE + name] = values
            try:
                outside = False
                for code, size in zip(per_index, shape):
                    values = [v for (v,) in eval(code, namespace)]
                    if values and set(map(type, values)) <= {int, bool} and (min(values) < 0 or max(values) >= size):
                        outside = True
                        break
                points = eval(point, namespace) if outside else []
            except Exception:
                continue
            for items in points:
                if all(isinstance(v, int) for v in items):
                    check_element(family, items, shape)


class Variable(object):
    def __init__(self, name: str, indexes: tp.Dict[str, int], st_shift: int) -> None:
        self.name = name
        self.indexes = indexes
        self.st_shift = st_shift
        self._shape = tuple(indexes.values())
        sizes = list(reversed(self._shape))
        # Row-major strides: each dimension's stride is the product of the sizes after it.
        self.shifts = list(reversed(list(accumulate(sizes, mul, initial=1))[:-1]))

    def __getitem__(self, items) -> VariableProxy:
        if isinstance(items, Sequence):
            return VariableProxy(self.name + "(" + ",".join(str(item) for item in items) + ")")
        return VariableProxy(self.name + "(" + str(items) + ")")

    def __call__(self, *items: int) -> int:
        if len(items) != len(self.shifts):
            raise TypeError()
        # One pass numbers the element and checks it: the dumper calls this for every literal it writes.
        number = self.st_shift
        for item, size, shift in zip(items, self._shape, self.shifts):
            if not isinstance(item, int) or not 0 <= item < size:
                break
            number += shift * item
        else:
            return number
        if not all(isinstance(item, int) for item in items):
            raise TypeError()
        # Out of its shape a flat number would name an element of the next family.
        check_element(self.name, items, self._shape)
        return number

    def number_within(self, items) -> tp.Optional[int]:
        """The element's number when items are ints (not bools) within the shape, else None; nothing is
        logged."""
        if len(items) != len(self.shifts):
            return None
        number = self.st_shift
        for item, size, shift in zip(items, self._shape, self.shifts):
            if type(item) is not int or not 0 <= item < size:
                return None
            number += shift * item
        return number

    @property
    def map(self) -> tp.Dict[str, int]:
        ranges = [range(size) for size in self.indexes.values()]
        return {self.name + "[" + ",".join(str(v) for v in point) + "]":
                self.st_shift + sum(shift * v for shift, v in zip(self.shifts, point))
                for point in product(*ranges)}

    def copy(self) -> Variable:
        return Variable(self.name, deepcopy(self.indexes), self.st_shift)
