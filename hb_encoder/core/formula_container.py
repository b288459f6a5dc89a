import typing as tp
import os
from functools import reduce
from operator import mul, ior

import dulmet.talvex as tx
import dulmet.talvex.bxpr as bx

from hb_encoder.core.dumper import DumpArgs, One2OneDumper, reduce_ex


class FormulaContainer(object):
    pass
