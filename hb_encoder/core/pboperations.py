from abc import ABC, abstractmethod

import dulmet.talvex.pbct as pb

from hb_encoder.core.hb_logger import *


class PBBaseOp(ABC):
    def __add__(self, other):
        return AddOp(self, other)

    def __sub__(self, other):
        return AddOp(self, -other)

    @abstractmethod
    def __neg__(self):
        pass

    @abstractmethod
    def __rmul__(self, other):
        pass

    @abstractmethod
    def to_pb(self):
        pass

    @abstractmethod
    def to_maxsat(self):
        pass


class PBVariable(PBBaseOp):
    def __init__(self, pb_var, name, coefficient=1):
        self.pb_var = pb_var
        self.name = name
        self.coefficient = coefficient

    def __neg__(self):
        return PBVariable(self.pb_var, self.name, -self.coefficient)

    def __rmul__(self, other):
        return PBVariable(self.pb_var, self.name, other * self.coefficient)

    def __repr__(self):
        return f"Var(coeff: {self.coefficient}; pb num: {self.pb_var}; bx var: {self.name})"

    def to_pb(self):
        return [pb.WeightedLit(self.pb_var, self.coefficient)]

    def to_maxsat(self):
        return [(self.pb_var, self.coefficient)]


class AddOp(PBBaseOp):
    def __init__(self, first_variable, second_variable):
        self.first_variable = first_variable
        self.second_variable = second_variable

    def __neg__(self):
        first = -self.first_variable
        return AddOp(first, -self.second_variable)

    def __rmul__(self, other):
        first = other * self.first_variable
        return AddOp(first, other * self.second_variable)

    def __repr__(self):
        return f"AddOp({self.first_variable}, {self.second_variable})"

    def to_pb(self):
        first = self.first_variable.to_pb()
        second = self.second_variable.to_pb()
        return [*first, *second]

    def to_maxsat(self):
        first = self.first_variable.to_maxsat()
        second = self.second_variable.to_maxsat()
        return [*first, *second]


class Sum(PBBaseOp):
    def __init__(self, *variables):
        self.variables = variables

    def __neg__(self):
        return Sum(*[-variable for variable in self.variables])

    def __rmul__(self, other):
        return Sum(*[other * variable for variable in self.variables])

    def __repr__(self):
        return "Sum(" + ", ".join(str(variable) for variable in self.variables) + ")"

    def to_pb(self):
        result = []
        for variable in self.variables:
            result.extend(variable.to_pb())
        if debug_wanted():
            log_d(f"Sum to_pb result {result}")
        return result

    def to_maxsat(self):
        result = []
        for variable in self.variables:
            result.extend(variable.to_maxsat())
        return result
