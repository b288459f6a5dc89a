from __future__ import annotations

import platform
import typing as tp
from pathlib import Path
from typing import Sequence

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder._exceptions import *
from hb_encoder.linear_parser.lp_variable import VariableArray
from hb_encoder.linear_parser.linear_expression import LinearExpression, _real_values


def _refuse(message: str):
    log_e(message)
    raise BuildError(message)


class LinearModel:
    """A linear or mixed-integer model over an LP storage, solved by vevo: variable arrays, linear
    constraints and one linear objective (a product of two expressions raises FormulaError).

    Example:
        lm = LinearModel(manager, "plan")
        x = lm.create_variable("x", tx.var_type.integer, [3], 0, 10)
        lm.add_constraint(x[0] + 2 * x[1] <= 4)
        lm.add_target(x[0] + x[1] + x[2])
        lm.set_maximization(True)
        lm.apply_storage()                 # then manager.run() and lm.get_result("x")
    """

    def __init__(self, tmanager: tx.manager, name: str) -> None:
        self._talv_manager = tmanager
        self._lp_storage = tx.lp_storage()
        self._lp_storage.set_model_name(name)
        self._variables = {}
        self._general_shift_variables = 0
        self._prev_solution = None
        self._witness = tx.witness_interpreter()
        tmanager.set_witness_interpreter(self._witness)
        log_i(" python version : " + platform.python_version())
        log_i("  LP model name : " + self._lp_storage.get_model_name())

    def get_name(self) -> str:
        return self._lp_storage.get_model_name()

    def create_variable(self, name: str, variable_type: tx.var_type, shape: Sequence[int], lower_bound: float = 0,
                        upper_bound: float = tx.infin) -> VariableArray:
        log_i("New variable <" + name + "> ___ shape = " + str(list(shape)))
        array = VariableArray(self._lp_storage, name, list(shape), variable_type, lower_bound, upper_bound)
        self._variables[name] = array
        self._general_shift_variables = self._lp_storage.get_col_count()
        return array

    def get_variables(self) -> int:
        return self._lp_storage.get_var_block_info_count()

    def _widened(self, expression: LinearExpression) -> tx.linear_expression:
        # An expression built before a later create_variable is narrower than the storage: it is
        # widened with zero coefficients, so the row is not refused.
        expr = expression.lin_expr
        columns = self._lp_storage.get_col_count()
        if expr.get_var_count() > columns:
            _refuse("Expression has " + str(expr.get_var_count()) + " variables, more than the model's " +
                    str(columns))
        if expr.get_var_count() < columns:
            expr.set_var_count(columns)
        return expr

    def add_constraint(self, constraint: LinearExpression, name: str = "") -> int:
        if DEBUG_LOG and not isinstance(constraint, LinearExpression):
            _refuse("Unknown type of constraint: " + str(type(constraint)))
        return self._lp_storage.add_row_from_expression(self._widened(constraint), name)

    def add_target(self, target: LinearExpression, name: str = ""):
        if DEBUG_LOG and not isinstance(target, LinearExpression):
            _refuse("Unknown type " + str(type(target)) + " for target")
        return self._lp_storage.add_objective_from_expression(self._widened(target), name)

    def set_maximization(self, value: bool) -> None:
        self._lp_storage.set_maximization(value)

    def apply_storage(self) -> None:
        # The manager drops its witness interpreter at the init after a stop(): the model hands its
        # own again, so a model applied after a new init still reads its results.
        self._talv_manager.set_witness_interpreter(self._witness)
        self._talv_manager.set_input_lp_storage(self._lp_storage)

    def set_solution(self, variable_name: str, solution: np.ndarray) -> None:
        """Writes values of one variable array into the model-wide solution vector."""
        if variable_name not in self._variables:
            _refuse("Unknown variable <" + str(variable_name) + ">")
        array = self._variables[variable_name]
        values = np.ravel(np.asarray(solution, dtype=object))
        values = np.array(_real_values(values, "Solution of variable <" + variable_name + ">: solution"), dtype=float)
        if values.size != array._item_count:
            _refuse("Solution of variable <" + variable_name + "> has " + str(values.size) + " values, " +
                    str(array._item_count) + " expected")
        if self._prev_solution is None or self._prev_solution.size != self._general_shift_variables:
            self._prev_solution = np.zeros(self._general_shift_variables)
        self._prev_solution[array._bshift:array._bshift + array._item_count] = values

    def get_vevo_solution(self) -> tx.lp_solution:
        return self._talv_manager.get_lp_solution(tx.algorithm_type.vevo)

    def _is_input(self) -> bool:
        # Another input given after apply_storage (a file, another model) is what the runs solve.
        return self._talv_manager.get_input_lp_storage() is self._lp_storage

    def get_objective_value(self) -> tp.Optional[float]:
        """The objective value of the run's solution; None when the run found none (infeasible, say)
        or solved another input."""
        if not self._is_input():
            return None
        solution = self.get_vevo_solution()
        if solution is None or solution.get_x_size() == 0:
            return None
        return float(solution.get_objective_value())

    def get_result(self, var_name: str) -> tp.Optional[np.ndarray]:
        """The values of a variable array in its shape; None when the run found no solution or solved
        another input."""
        if not self._is_input():
            return None
        wi = self._talv_manager.get_witness_interpreter()
        if not wi:
            return None
        res = wi.get_lp_var_values(var_name)
        if res is None or res.get_item_count() == 0:
            return None
        values = res.get_ndarray()
        # In the shape the array was made with: a shape of [1] is one value in a 1-D array, [2, 1] a
        # column, where the storage's shape gave a 0-d array and a row.
        array = self._variables.get(var_name)
        return values.reshape(array._shape) if array is not None and values.size == array._item_count else values
