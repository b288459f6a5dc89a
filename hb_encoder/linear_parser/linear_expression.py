from __future__ import annotations

import math
from numbers import Real, Integral
from typing import Union, Type

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder.core.plain_numbers import plain_number
from hb_encoder._exceptions import FormulaError

_CoefType = Union[Integral, Real, np.integer, np.floating]
_NUMBER_TYPES = (Integral, Real, np.integer, np.floating)


def _refuse(exception: Type[Exception], message: str):
    log_e(message)
    raise exception(message)


def _is_number(value) -> bool:
    return isinstance(value, _NUMBER_TYPES)


def _real_values(values, what: str) -> list:
    """The values as Python floats, each a finite real number (a numpy one too); any other value is
    refused naming `what` and the position: TypeError for one that is no real number (a text, a
    complex number, None), ValueError for NaN and the infinities."""
    result = []
    for k, value in enumerate(values):
        value = plain_number(value)
        if not _is_number(value):
            _refuse(TypeError, what + "[" + str(k) + "] = " + repr(value) + " is not a real number")
        number = float(value)
        if not math.isfinite(number):
            _refuse(ValueError, what + "[" + str(k) + "] = " + repr(value) + " is not a finite number")
        result.append(number)
    return result


def _border(value):
    # Checked before anything changes, so a refused comparison leaves the expression as it was.
    value = plain_number(value)
    if not _is_number(value):
        _refuse(TypeError, "Type 'float' or 'int' is expected for right side of expression")
    return value


class LinearExpression:
    """An expression specifying a single row of the constraint matrix"""

    # numpy scalars leave operators with an expression to the expression (np.int64(4) >= e is e <= 4).
    __array_ufunc__ = None

    def __init__(self, lin_expression: tx.linear_expression = None) -> None:
        self._expr = tx.linear_expression() if lin_expression is None else lin_expression

    @property
    def lin_expr(self):
        return self._expr

    def get_linear_coefficients(self):
        return self._expr.get_linear_coefficients()

    def set_constant(self, constant: _CoefType):
        if DEBUG_LOG and not _is_number(constant):
            _refuse(TypeError, "Constant must be a float or integer number")
        self._expr.set_constant(constant)

    def get_constant(self):
        return self._expr.get_constant()

    def get_left_bound(self):
        return self._expr.get_left_border()

    def set_left_bound(self, bound: _CoefType):
        self._expr.set_left_border(bound)

    def get_right_bound(self):
        return self._expr.get_right_border()

    def set_right_bound(self, bound: _CoefType):
        self._expr.set_right_border(bound)

    def get_name(self) -> str:
        return self._expr.get_name()

    def set_name(self, name: str):
        return self._expr.set_name(name)

    def _sum(self, other, subtract: bool) -> LinearExpression:
        if not self._expr.is_border_free():
            kind = "sub" if subtract else "add"
            _refuse(FormulaError,
                    f"Operations ({kind}) with expressions with defined boundaries (lower, upper) are not allowed.")
        other = plain_number(other)
        if _is_number(other):
            return LinearExpression(self._expr.sub_num_new(other) if subtract else self._expr.add_num_new(other))
        if isinstance(other, LinearExpression):
            return LinearExpression(self._expr.sub_expr(other._expr) if subtract else self._expr.add_expr(other._expr))
        _refuse(TypeError, "Type 'float', 'int' or 'LinearExpression' is expected for left side of expression")

    def __add__(self, other: Union[_CoefType, LinearExpression]) -> LinearExpression:
        return self._sum(other, False)

    __radd__ = __add__

    def __sub__(self, other: Union[_CoefType, LinearExpression]) -> LinearExpression:
        return self._sum(other, True)

    def __rsub__(self, other: Union[_CoefType, LinearExpression]) -> LinearExpression:
        if not self._expr.is_border_free():
            _refuse(FormulaError,
                    "Operations (sub) with expressions with defined boundaries (lower, upper) are not allowed.")
        other = plain_number(other)
        if not _is_number(other):
            _refuse(TypeError, "Type 'float', 'int' or 'LinearExpression' is expected for left side of expression")
        return (self * -1) + other

    def __mul__(self, other: Union[_CoefType, LinearExpression]) -> LinearExpression:
        if not self._expr.is_border_free():
            _refuse(FormulaError, "Operations with expressions with defined boundaries are not allowed.")
        other = plain_number(other)
        if _is_number(other):
            return LinearExpression(self._expr.mul_num_new(other))
        if isinstance(other, LinearExpression):
            _refuse(FormulaError, "Objective function with quadratic coefficients is not supported.")
        _refuse(TypeError, "Type <LinearExpression> is expected for left side of expression")

    __rmul__ = __mul__

    def __eq__(self, value: _CoefType) -> LinearExpression:
        if not self._expr.is_border_free():
            _refuse(FormulaError, "The expression already has one of the boundaries set.")
        value = _border(value)
        self._expr.set_ineq_type(tx.ineq_type.equality)
        self._expr.set_borders(value, value)
        return self

    def __le__(self, value: _CoefType) -> LinearExpression:
        right = self._expr.get_right_border()
        if right != tx.infin:
            _refuse(FormulaError, "The expression already has upper bound = <" + format(right) + ">")
        value = _border(value)
        self._expr.set_ineq_type(tx.ineq_type.less_equal)
        self._expr.set_right_border(value)
        return self

    def __ge__(self, value: _CoefType) -> LinearExpression:
        left = self._expr.get_left_border()
        if left != -tx.infin:
            _refuse(FormulaError, "The expression already has a lower bound = " + format(left))
        value = _border(value)
        self._expr.set_ineq_type(tx.ineq_type.greater_equal)
        self._expr.set_left_border(value)
        return self

    __hash__ = None
