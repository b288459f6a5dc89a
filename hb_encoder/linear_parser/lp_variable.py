from typing import Sequence, Union
from numbers import Integral

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder.linear_parser.linear_expression import LinearExpression, _real_values
from hb_encoder._exceptions import VariableError

_IndexType = Union[Integral, np.integer, slice]


def _refuse(exception, message: str):
    log_e(message)
    raise exception(message)


# A block holds at most nine extents and fewer than 2^32 variables (the storage's 32-bit cell indexes).
_MOST_EXTENTS = 9
_MOST_ITEMS = 2 ** 32 - 1


def _check_shape(name: str, shape: list) -> None:
    # Refused before the storage sees it: it would make no block, and a wrong shape is named here.
    where = "Shape " + str(shape) + " of variable <" + str(name) + ">"
    if not 1 <= len(shape) <= _MOST_EXTENTS:
        _refuse(VariableError, where + " has " + str(len(shape)) + " extents, from 1 to " + str(_MOST_EXTENTS)
                + " are possible")
    items = 1
    for extent in shape:
        if not isinstance(extent, (Integral, np.integer)) or isinstance(extent, (bool, np.bool_)) or extent < 1:
            _refuse(VariableError, where + ": the extent " + repr(extent) + " is not a positive integer")
        items *= int(extent)
    if items > _MOST_ITEMS:
        _refuse(VariableError, where + " holds " + str(items) + " variables, more than " + str(_MOST_ITEMS))


class VariableArray:
    """Array of task variables"""

    def __init__(self, storage: tx.lp_storage, name: str, shape: list, variable_type: tx.var_type,
                 lower_bound: float, upper_bound: float) -> None:
        self._name = name
        self._lp_storage = storage
        _check_shape(name, shape)
        # The shape as given, which get_result keeps: the storage's own drops trailing extents of 1.
        self._shape = tuple(int(extent) for extent in shape)
        self._var_block_index = storage.create_variable_block(name, shape, variable_type, lower_bound, upper_bound)
        if self._var_block_index >= storage.get_var_block_info_count():
            # The storage's own line says why (an empty name, say).
            _refuse(VariableError, "Variable <" + str(name) + "> of shape " + str(shape) + " is refused by the storage")
        info = storage.get_var_block_info(self._var_block_index)
        self._bshift = info.get_initial_shift()
        self._item_count = info.get_item_count()

    def _get_var_block(self):
        return self._lp_storage.get_var_block_info(self._var_block_index)

    def _new_expression(self):
        expr = tx.linear_expression()
        expr.set_var_count(self._lp_storage.get_col_count())
        return expr

    def __getitem__(self, item: Union[_IndexType, list, np.ndarray, Sequence[_IndexType]]) -> LinearExpression:
        expr = self._new_expression()
        if isinstance(item, (Integral, np.integer)):
            if DEBUG_LOG and (item < 0 or item >= self._item_count):
                _refuse(IndexError, "[" + str(item) + "] is not a valid index (out of range)")
            expr.set_name_iet(self._name + "[" + str(item) + "]", tx.ineq_type.unknown)
            expr.set_one(int(item) + self._bshift)
            return LinearExpression(expr)
        if isinstance(item, slice):
            if DEBUG_LOG and ((item.start is not None and item.start < 0) or
                              (item.stop is not None and self._item_count < item.stop)):
                _refuse(IndexError, "[" + str(item) + "] is not a valid indexes (out of range)")
            # Omitted parts take their defaults over the block, as Python's own sequences do.
            start, stop, step = item.indices(self._item_count)
            expr.set_name_iet(self._name + "[" + str(item) + "]", tx.ineq_type.unknown)
            expr.set_ones(list(range(start, stop, step)), self._bshift)
            return LinearExpression(expr)
        if isinstance(item, (list, np.ndarray)):
            if isinstance(item, np.ndarray) and np.issubdtype(item.dtype, "bool"):
                # A mask selects by position: of another size it would select from a part of the block.
                if DEBUG_LOG and item.size != self._item_count:
                    _refuse(IndexError, "Boolean mask of " + str(item.size) + " entries does not match the "
                            + str(self._item_count) + " variables of " + self._name)
                positions = np.flatnonzero(item).tolist()
            elif isinstance(item, np.ndarray):
                if DEBUG_LOG and not (np.issubdtype(item.dtype, np.integer) and item.ndim == 1):
                    _refuse(IndexError, str(item) + " is not a valid index")
                positions = item.tolist()
            else:
                positions = item
            # Positions are checked against the block, so they never address another block's columns.
            if DEBUG_LOG and any(not isinstance(p, (Integral, np.integer)) or p < 0 or p >= self._item_count
                                 for p in positions):
                _refuse(IndexError, str(item) + " is not a valid index")
            expr.set_name_iet(self._name + "[" + str(len(item)) + "]", tx.ineq_type.unknown)
            expr.set_ones([int(p) for p in positions], self._bshift)
            return LinearExpression(expr)
        _refuse(IndexError, "Undefined type " + str(type(item)) + " for indexing")

    def dot(self, coefs: Union[list, np.ndarray]) -> LinearExpression:
        expr = self._new_expression()
        if not isinstance(coefs, (list, np.ndarray)):
            _refuse(IndexError, "Undefined type " + str(type(coefs)) + " for dot()")
        count = coefs.size if isinstance(coefs, np.ndarray) else len(coefs)
        expr.set_name_iet("dot(" + self._name + ", " + str(count) + ")", tx.ineq_type.unknown)
        if DEBUG_LOG and len(coefs) != self._item_count:
            _refuse(VariableError, "Coefficient count (" + str(len(coefs)) + ") != variable count (" +
                    str(self._item_count) + ") for variable " + str(self._name))
        values = coefs.tolist() if isinstance(coefs, np.ndarray) else list(coefs)
        expr.set_by_coefficients(self._bshift, _real_values(values, "dot() of variable " + self._name + ": coefs"))
        return LinearExpression(expr)

    def get_shape(self):
        """The block's shape as a list of extents."""
        shape = self._get_var_block().get_shape()
        return [shape.get_dim(i) for i in range(shape.get_dimension())]

    def get_var_count(self) -> int:
        return self._get_var_block().get_shape().get_item_count()

    def lower_bound(self) -> float:
        return self._get_var_block().get_lower_var_bound()

    def upper_bound(self) -> float:
        return self._get_var_block().get_upper_var_bound()

    def name(self) -> str:
        return self._get_var_block().get_name()

    def type(self) -> tx.var_type:
        return self._get_var_block().get_var_type()
