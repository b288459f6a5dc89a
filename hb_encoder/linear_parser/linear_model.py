from __future__ import annotations

from pathlib import Path
from typing import Sequence

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder._exceptions import *
from hb_encoder.linear_parser.lp_variable import VariableArray
from hb_encoder.linear_parser.linear_expression import LinearExpression, _unavailable


class LinearModel:
    """An interface for initializing and solving a MILP problem with a quadratic objective function"""

    def __init__(self, *args, **kwargs):
        _unavailable()
