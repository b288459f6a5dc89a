from __future__ import annotations

from numbers import Real, Integral
from typing import Union, Type

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder._exceptions import FormulaError, BuildError

_UNAVAILABLE = "Linear models are not available in this build"


def _unavailable():
    log_e(_UNAVAILABLE)
    raise BuildError(_UNAVAILABLE)


class LinearExpression:
    """An expression specifying a single row of the constraint matrix"""

    def __init__(self, *args, **kwargs):
        _unavailable()
