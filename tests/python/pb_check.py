"""Independent checks of clause sets for the pbct tests: a small DPLL over integer clauses."""
import itertools


def satisfiable(clauses, fixed):
    """Whether the clauses have a model extending the partial assignment fixed (var -> bool)."""
    assign = dict(fixed)
    return _dpll([list(c) for c in clauses], assign)


def _value(lit, assign):
    v = assign.get(abs(lit))
    return None if v is None else (v if lit > 0 else not v)


def _dpll(clauses, assign):
    while True:
        unit = None
        for c in clauses:
            vals = [_value(l, assign) for l in c]
            if True in vals:
                continue
            free = [l for l, v in zip(c, vals) if v is None]
            if not free:
                return False
            if len(free) == 1:
                unit = free[0]
                break
        if unit is None:
            break
        assign = {**assign, abs(unit): unit > 0}
    for c in clauses:
        for l in c:
            if _value(l, assign) is None and not any(_value(x, assign) for x in c):
                return _dpll(clauses, {**assign, abs(l): True}) or _dpll(clauses, {**assign, abs(l): False})
    return True


def assignments(n):
    for bits in itertools.product([False, True], repeat=n):
        yield {i + 1: b for i, b in enumerate(bits)}


def term_sum(terms, x):
    """terms: (literal, weight) pairs; x: var -> bool."""
    return sum(w for l, w in terms if (x[abs(l)] if l > 0 else not x[abs(l)]))


def assert_encodes(clauses, n, holds):
    """The clauses restricted to every assignment of variables 1..n are satisfiable exactly when holds(x)."""
    for x in assignments(n):
        assert satisfiable(clauses, x) == holds(x), x
