import typing as tp

import dulmet.talvex.bxpr as bx

from hb_encoder.core.pboperations import PBVariable


class Index(object):
    pass


class GeneratorVariable(object):
    pass


class Variable(object):
    pass
