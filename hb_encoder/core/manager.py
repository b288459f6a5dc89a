import typing as tp

import dulmet.talvex.bxpr as bx
import dulmet.talvex.pbct as pb

from hb_encoder.core.variable import GeneratorVariable


class Manager(object):
    pass
