import typing as tp
import os
import sys
import traceback
import re
from functools import reduce
from operator import mul
from datetime import datetime, timedelta

import dulmet.talvex as tx
import dulmet.talvex.bxpr as bx
import dulmet.talvex.pbct as pb

from hb_encoder.encode.variables import Variable, Index
from hb_encoder.encode.expressions import Expression
from hb_encoder.core.formula_container import FormulaContainer
from hb_encoder.core import pboperations, formulapb, manager, variable
from hb_encoder._exceptions import VariableError, FormulaError, TargetError, BuildError
from hb_encoder.core.hb_logger import *


class Model(object):
    """
    Main class of pseudo-boolean model
    """
