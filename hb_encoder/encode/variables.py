from __future__ import annotations

import typing as tp
from itertools import accumulate, product
from operator import mul
from copy import deepcopy

from hb_encoder.encode.expressions import VariableProxy
from hb_encoder.core.hb_logger import *


class Index(object):
    def __init__(self, name: str, expression: tp.Optional[str] = None) -> None:
        self.name = name
        self.expression = expression if expression is not None else name

    def __add__(self, shift: tp.Union[int, Index]) -> Index:
        return Index(self.name, self.name + " + " + str(shift))

    def __sub__(self, shift: tp.Union[int, Index]) -> Index:
        return Index(self.name, self.name + " - " + str(shift))

    def __rmul__(self, shift: tp.Union[int, Index]) -> Index:
        return Index(self.name, str(shift) + " * " + self.name)

    def __str__(self) -> str:
        return self.expression


class Variable(object):
    def __init__(self, name: str, indexes: tp.Dict[str, int], st_shift: int) -> None:
        self.name = name
        self.indexes = indexes
        self.st_shift = st_shift
        sizes = list(reversed(list(indexes.values())))
        # Row-major strides: each dimension's stride is the product of the sizes after it.
        self.shifts = list(reversed(list(accumulate(sizes, mul, initial=1))[:-1]))

    def __getitem__(self, items) -> VariableProxy:
        if isinstance(items, tp.Sequence):
            return VariableProxy(self.name + "(" + ",".join(str(item) for item in items) + ")")
        return VariableProxy(self.name + "(" + str(items) + ")")

    def __call__(self, *items: int) -> int:
        if len(items) != len(self.shifts) or not all(isinstance(item, int) for item in items):
            raise TypeError()
        return self.st_shift + sum(shift * item for shift, item in zip(self.shifts, items))

    @property
    def map(self) -> tp.Dict[str, int]:
        ranges = [range(size) for size in self.indexes.values()]
        return {self.name + "[" + ",".join(str(v) for v in point) + "]":
                self.st_shift + sum(shift * v for shift, v in zip(self.shifts, point))
                for point in product(*ranges)}

    def copy(self) -> Variable:
        return Variable(self.name, deepcopy(self.indexes), self.st_shift)
