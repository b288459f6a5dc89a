import typing as tp
import os
import sys
from abc import ABC, abstractmethod
from dataclasses import dataclass, asdict
from functools import reduce
from operator import ior

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *


class DumpArgs(object):
    pass


class Dumper(ABC):
    pass


class One2OneDumper(Dumper):
    pass


def reduce_ex(mappings):
    pass
