from abc import ABC, abstractmethod

import dulmet.talvex.pbct as pb

from hb_encoder.core.hb_logger import *


class PBBaseOp(ABC):
    pass


class PBVariable(PBBaseOp):
    pass


class AddOp(PBBaseOp):
    pass


class Sum(PBBaseOp):
    pass
