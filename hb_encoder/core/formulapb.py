import dulmet.talvex.pbct as pb
import dulmet.talvex.bxpr as bx

from .hb_logger import *


class FormulaPB(object):
    pass
