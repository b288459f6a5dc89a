from typing import Sequence, Union
from numbers import Integral

import numpy as np

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder.linear_parser.linear_expression import LinearExpression, _unavailable
from hb_encoder._exceptions import VariableError


class VariableArray:
    """Array of task variables"""

    def __init__(self, *args, **kwargs):
        _unavailable()
