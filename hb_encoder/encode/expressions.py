from __future__ import annotations

import typing as tp
from numbers import Integral

from hb_encoder.core.hb_logger import *
from hb_encoder.core.plain_numbers import plain_number
from hb_encoder.core.range_forms import aggregate_text


class Expression(object):
    """A formula over a model's variables, built with operators: ``~a``, ``a & b``, ``a | b``,
    ``a ^ b`` (Boolean), ``a + b``, ``a - b``, ``3 * a`` (sums), and a sum compared with an int by
    ``<=``, ``>=`` or ``==`` (a pseudo-Boolean constraint).

    Example:
        model.add_constraint((x[0] | ~x[1]) & x[2])
        model.add_constraint(x[0] + x[1] + 2 * x[2] <= 2)
    """

    # numpy scalars leave operators with an expression to the expression (np.int64(2) >= x[0] is x[0] <= 2).
    __array_ufunc__ = None

    def __init__(self, expr: str = '', soft: bool = True) -> None:
        self._expr = expr
        self._soft = soft

    def __add__(self, other: Expression) -> Expression:
        _expect_expression(other)
        return Expression(_expr2pb(self) + " + " + _expr2pb(other), True)

    def __sub__(self, other: Expression) -> Expression:
        _expect_expression(other)
        return Expression(_expr2pb(self) + " - (" + _expr2pb(other) + ")", True)

    def __mul__(self, other: tp.Union[Integral, Expression]) -> Expression:
        other = plain_number(other)
        if isinstance(other, Integral):
            return Expression(str(other) + " * (" + _expr2pb(self) + ")", True)
        if isinstance(other, Expression):
            return Expression(str(self) + " * (" + _expr2pb(other) + ")", True)
        _refuse("Type 'Expression' or 'int' is expected for expression")

    def __rmul__(self, other: int) -> Expression:
        return self.__mul__(other)

    def __le__(self, other: Integral) -> Expression:
        return _comparison(self, "LEQ", other)

    def __ge__(self, other: Integral) -> Expression:
        return _comparison(self, "GEQ", other)

    def __eq__(self, other: Integral) -> Expression:
        return _comparison(self, "BOTH", other)

    def __and__(self, other: Expression) -> Expression:
        return _connective("bx.and_s", self, other)

    def __or__(self, other: Expression) -> Expression:
        return _connective("bx.or_s", self, other)

    def __xor__(self, other: Expression) -> Expression:
        return _connective("bx.xor_s", self, other)

    def __invert__(self) -> Expression:
        return Expression("~(" + _expr2bx(self) + ")", False)

    def maxsat(self, minimization: bool) -> Expression:
        return Expression("FormulaPB(" + _expr2pb(self) + ", None, None).to_maxsat(manager, " + str(minimization)
                          + ")", True)

    @property
    def soft(self) -> bool:
        return self._soft

    def __str__(self) -> str:
        return self._expr


class VariableProxy(Expression):
    def __init__(self, name: str) -> None:
        super().__init__(name)
        self.name = name

    def __repr__(self) -> str:
        return self.name


def _expr2bx(expr: Expression) -> str:
    if isinstance(expr, VariableProxy):
        return str(expr) + ".to_bx()"
    return str(expr)


def _expr2pb(expr: Expression) -> str:
    if isinstance(expr, VariableProxy):
        return str(expr) + ".to_pb()"
    return str(expr)


def _refuse(message: str) -> tp.NoReturn:
    log_e(message)
    raise TypeError(message)


def _expect_expression(other) -> None:
    if not isinstance(other, Expression):
        _refuse("Type 'Expression' is expected for left side of expression")


class Comparison(Expression):
    """A sum compared with an int: the text of one pseudo-Boolean constraint and nothing around it."""


def _comparison(expr: Expression, comparator: str, border) -> Expression:
    border = plain_number(border)
    if not isinstance(border, Integral):
        _refuse("Type 'int' is expected for left side of expression")
    return Comparison("FormulaPB(" + _expr2pb(expr) + ", pb.Comparator_type." + comparator + ", " + str(border)
                      + ").to_bx(manager)", False)


def _connective(call: str, left: Expression, right) -> Expression:
    _expect_expression(right)
    return Expression(call + "([" + _expr2bx(left) + ", " + _expr2bx(right) + "])", False)


def pow_expression(base: int, exp) -> Expression:
    return Expression(str(base) + " ** " + str(exp), True)


def _aggregate(opening: str, operand: tp.Callable[[Expression], str], expr, indexes: dict) -> str:
    # One term repeated over keyword index ranges, written as a single list comprehension. The ranges are
    # written as both back ends read them: a sequence of ints (a numpy array among them) or a string that
    # names no index as its values (a range of another step than 1 as its values, none as range(0, 0)).
    if not isinstance(expr, Expression):
        _refuse("Type 'Expression' is expected for variable 'expression'")
    # Imported here so that the package's modules keep their import order.
    from hb_encoder.core.dumper import _FORMULA_BUILTINS
    clauses = " ".join("for " + name + " in " + aggregate_text(name, values, _FORMULA_BUILTINS)
                       for name, values in indexes.items())
    return opening + operand(expr) + " " + clauses + "])"


class Sum(Expression):
    """The sum of one term over keyword index ranges, for pseudo-Boolean constraints and targets.

    Example:
        k = model.get_indexes(["k"])
        model.add_constraint(Sum(x[k], k=range(4)) == 2)      # exactly two of x[0..3]
    """

    def __init__(self, expr: Expression, **indexes) -> None:
        super().__init__(soft=True)
        self._expr = _aggregate("Sum(*[", _expr2pb, expr, indexes)


class And(Expression):
    """The conjunction of one term over keyword index ranges.

    Example:
        model.add_constraint(And(~x[k], k=range(2)))          # x[0] and x[1] false
    """

    def __init__(self, expr: Expression, **indexes) -> None:
        super().__init__(soft=False)
        self._expr = _aggregate("bx.and_s([", _expr2bx, expr, indexes)


class Or(Expression):
    """The disjunction of one term over keyword index ranges.

    Example:
        model.add_constraint(Or(x[k], k=range(4)))            # at least one of x[0..3]
    """

    def __init__(self, expr: Expression, **indexes) -> None:
        super().__init__(soft=False)
        self._expr = _aggregate("bx.or_s([", _expr2bx, expr, indexes)


class Xor(Expression):
    """Exclusive or of one term over keyword index ranges: true when an odd number of terms is true.

    Example:
        model.add_constraint(Xor(x[k], k=range(3)))           # one or three of x[0..2]
    """

    def __init__(self, expr: Expression, **indexes) -> None:
        super().__init__(soft=False)
        self._expr = _aggregate("bx.xor_s([", _expr2bx, expr, indexes)


def _check_items(expressions) -> None:
    if not all(isinstance(e, Expression) for e in expressions):
        _refuse("Variable 'expressions' must contain only objects of type 'Expression'")


def _check_sequence(expressions, class_name: str, logged: bool) -> None:
    if not isinstance(expressions, tp.Sequence):
        message = "Use an iterable sequence as " + class_name + " input argument"
        if logged:
            log_e(message)
        raise TypeError(message)
    if len(expressions) == 0:
        log_w("The input sequence has zero length")
    _check_items(expressions)


def _joined(opening: str, operand: tp.Callable[[Expression], str], expressions) -> str:
    return opening + ", ".join([operand(e) for e in expressions]) + "])"


class SumIt(Expression):
    """The sum of a list of terms (weighted terms such as ``3 * x[0]`` included).

    Example:
        model.add_constraint(SumIt([x[0], 2 * x[1], x[2]]) >= 2)
    """

    def __init__(self, expressions: tp.Sequence[Expression]) -> None:
        super().__init__(soft=True)
        _check_sequence(expressions, "SumIt", True)
        self.ability_use_for_target = True
        self._expr = _joined("Sum(*[", _expr2pb, expressions)


class AndIt(Expression):
    """The conjunction of a list of expressions.

    Example:
        model.add_constraint(AndIt([~x[0], ~x[1], x[2]]))
    """

    def __init__(self, expressions: tp.Sequence[Expression]) -> None:
        super().__init__(soft=False)
        _check_sequence(expressions, "AndIt", False)
        self._expr = _joined("bx.and_s([", _expr2bx, expressions)


class OrIt(Expression):
    """The disjunction of a list of expressions.

    Example:
        model.add_constraint(OrIt([x[0], x[2], ~x[3]]))
    """

    def __init__(self, expressions: tp.Sequence[Expression]) -> None:
        super().__init__(soft=False)
        _check_sequence(expressions, "OrIt", False)
        self._expr = _joined("bx.or_s([", _expr2bx, expressions)


class XorIt(Expression):
    """Exclusive or of a list of expressions: true when an odd number of them is true.

    Example:
        model.add_constraint(XorIt([x[0], x[1], x[2]]))
    """

    def __init__(self, expressions: tp.Sequence[Expression]) -> None:
        super().__init__(soft=False)
        _check_sequence(expressions, "XorIt", False)
        self._expr = _joined("bx.xor_s([", _expr2bx, expressions)


class Equiv(Expression):
    """Equivalence of its arguments: true when all of them have the same value.

    Example:
        model.add_constraint(Equiv(x[0], ~x[1], x[2]))        # x[0] == not x[1] == x[2]
    """

    def __init__(self, *expressions: Expression) -> None:
        super().__init__(soft=False)
        _check_items(expressions)
        self._expr = _joined("bx.eq_s([", _expr2bx, expressions)


class Implication(Expression):
    """if_expr implies then_expr.

    Example:
        model.add_constraint(Implication(x[0], x[1] | x[2]))
    """

    def __init__(self, if_expr: Expression, then_expr: Expression) -> None:
        super().__init__(soft=False)
        if not (isinstance(if_expr, Expression) and isinstance(then_expr, Expression)):
            _refuse("Type 'Expression' is expected for variables 'if_expr' and 'then_expr'")
        self._expr = "bx.impl_s(" + _expr2bx(if_expr) + ", " + _expr2bx(then_expr) + ")"


class IfThenElse(Expression):
    """then_expr where if_expr holds, else_expr where it does not.

    Example:
        model.add_constraint(IfThenElse(x[0], x[1], ~x[2]))
    """

    def __init__(self, if_expr: Expression, then_expr: Expression, else_expr: Expression) -> None:
        super().__init__(soft=False)
        if not all(isinstance(e, Expression) for e in (if_expr, then_expr, else_expr)):
            _refuse("Type 'Expression' is expected for variables 'if_expr', 'then_expr' and 'else_expr'")
        self._expr = "bx.ite_s(" + ", ".join([_expr2bx(if_expr), _expr2bx(then_expr), _expr2bx(else_expr)]) + ")"


One = Expression("bx.one()")
Zero = Expression("bx.zero()")
