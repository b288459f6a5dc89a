"""Independent evaluation of bxpr expressions for the tests: walks the node kinds in Python."""
import itertools

from dulmet.talvex import bxpr as bx

K = bx.Kind


def evaluate(e, point):
    """Value of e where point maps variable names to bool."""
    k = e.kind
    if k == K.ZERO:
        return False
    if k == K.ONE:
        return True
    if k == K.VAR:
        return point[str(e)]
    if k == K.COMP:
        return not point[str(abs(e))]
    v = [evaluate(x, point) for x in e.get_args()]
    if k in (K.OR, K.NOR):
        r = any(v)
    elif k in (K.AND, K.NAND):
        r = all(v)
    elif k in (K.XOR, K.XNOR):
        r = sum(v) % 2 == 1
    elif k in (K.EQ, K.NEQ):
        r = all(v) or not any(v)
    elif k in (K.IMPL, K.NIMPL):
        r = (not v[0]) or v[1]
    elif k in (K.ITE, K.NITE):
        r = v[1] if v[0] else v[2]
    else:
        raise ValueError("no value for kind %s" % k)
    return r if k.value % 2 == 1 else not r


def names(e):
    return sorted(str(v) for v in e.support())


def points(var_names):
    for bits in itertools.product([False, True], repeat=len(var_names)):
        yield dict(zip(var_names, bits))


def truth_table(e, var_names):
    return [evaluate(e, p) for p in points(var_names)]


def as_names(point):
    """A bxpr point (Variable -> constant) as name -> bool."""
    return {str(v): c.kind == K.ONE for v, c in point.items()}
