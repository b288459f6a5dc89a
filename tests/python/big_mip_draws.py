"""Random small MIPs of big coefficients and big integer values, for checking the MIP solver against
exact optima (tests/python/exact_mip.py): a big integer column (free, bounded, or near 2^31 or 2^53)
in a row beside a coefficient of 1e6 to 1e12 on a continuous, integer or semi-continuous column,
narrow integer and continuous columns, a second row of small or big coefficients, both senses. The
sides are those of a point drawn in the columns' domains, held as an equation or with a slack; a
side double precision cannot hold is held by the doubles around it, so every model is feasible.
Each model holds an integer column."""
import math
import random
from fractions import Fraction

from exact_mip import INF, Model

BIG = (1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 2.0 ** 31, 2.0 ** 31 + 1, 3e9 + 0.5, 2.5e11, 7e11 + 3)
SMALL = (0.3, 1.0, -1.0, 0.25, 3.0, 7.0, -1.5, 0.5, -2.0)
COSTS = (-2.5, 1.0, -1.0, 0.5, 1.5, 0.0, 0.25, 3.0, -0.75)
SLACKS = (0, 0, 0.5, 0.25, 3, 1e-3)
# Domains of the other columns: (kind, lower, upper).
CONTINUOUS = (("C", 2, 10), ("C", 3, 10), ("C", 0, 1), ("C", -5, 5), ("C", 0, 1e6), ("C", -2.5, 7.25))
NARROW = (("I", -3, 12), ("I", 0, 1), ("I", 2.0 ** 31 - 2, 2.0 ** 31 + 2), ("I", 2.0 ** 53 - 8, 2.0 ** 53),
          ("I", -2.0 ** 31 - 3, -2.0 ** 31 + 3))
SEMI = (("SC", 2, 40), ("SI", 1, 4), ("SC", 0.5, 1e3), ("SI", 2, 12))


def below(v):
    """The greatest double at most v."""
    d = float(v)
    return d if Fraction(d) <= v else math.nextafter(d, -INF)


def above(v):
    d = float(v)
    return d if Fraction(d) >= v else math.nextafter(d, INF)


def planted_value(r, kind, lower, upper):
    if r.random() < 0.25 and kind in ("SC", "SI"):
        return Fraction(0)
    if kind in ("I", "SI"):
        return Fraction(r.randint(int(lower), int(upper)))
    return Fraction(lower) + (Fraction(upper) - Fraction(lower)) * Fraction(r.randint(0, 8), 8)


def drawn(seed):
    """The model of the seed."""
    r = random.Random(seed)
    sense = r.choice((1, -1))
    c = r.choice(BIG)
    m = Model("draw %d" % seed, sense)
    cols = []  # (name, kind, lower, upper, planted value)
    # The column the big coefficient sits on.
    kind, lower, upper = r.choice(CONTINUOUS[:4] + NARROW[:1] + SEMI)
    cols.append(("s", kind, lower, upper, planted_value(r, kind, lower, upper)))
    for k in range(r.randint(0, 2)):
        kind, lower, upper = r.choice(CONTINUOUS + NARROW + SEMI)
        cols.append(("u%d" % k, kind, lower, upper, planted_value(r, kind, lower, upper)))
    # The big integer column, balancing the big term.
    y_form = r.choice(("free", "free", "bounded", "2^31", "2^53", "none"))
    big_term = Fraction(c) * cols[0][4]
    if y_form != "none":
        y = -round(big_term) + r.randint(-3, 3)
        if y_form == "free":
            lower, upper = -INF, INF
        elif y_form == "bounded":
            lower, upper = float(y - r.randint(0, 5) * int(c)), float(y + r.randint(0, 5) * int(c))
        elif y_form == "2^31":
            y = 2 ** 31 + r.randint(-3, 3)
            lower, upper = float(r.choice((0, 2 ** 31 - 10, -2 ** 31))), float(2 ** 31 + r.randint(0, 20))
        else:
            y = 2 ** 53 - r.randint(0, 100)
            lower, upper = float(2 ** 53 - 200), float(2 ** 53)
        if lower <= y <= upper:
            cols.append(("y", "I", lower, upper, Fraction(y)))
        else:
            y_form = "none"
    if all(kind == "C" for name, kind, lower, upper, v in cols):
        cols.append(("i", "I", -3, 12, Fraction(r.randint(-3, 12))))
    for name, kind, lower, upper, v in cols:
        cost = r.choice(COSTS) if name != "y" else r.choice((0.0, 0.0, 1.0, -1.0, 1e-9))
        m.col(name, cost, lower, upper, kind)
    value = {name: v for name, kind, lower, upper, v in cols}

    def add_row(coefficients, equation):
        activity = sum(Fraction(a) * value[n] for n, a in coefficients.items())
        if equation:
            # An activity double precision cannot hold is held by the doubles on its two sides.
            m.row(coefficients, below(activity), above(activity))
        elif r.random() < 0.5:
            m.row(coefficients, -INF, above(activity + Fraction(r.choice(SLACKS))))
        else:
            m.row(coefficients, below(activity - Fraction(r.choice(SLACKS))), INF)

    small = {name for name, kind, lower, upper, v in cols if max(abs(lower), abs(upper)) <= 1e3}
    first = {"s": c}
    for name, kind, lower, upper, v in cols[1:]:
        first[name] = 1.0 if name == "y" else r.choice(SMALL)
    # A free y needs an equation to be bounded.
    add_row(first, y_form == "free" or r.random() < 0.5)
    if r.random() < 0.6:
        second = {}
        for name, kind, lower, upper, v in cols:
            if r.random() < 0.7:
                second[name] = r.choice(SMALL + ((c, -c, r.choice(BIG)) if name in small else ()))
        if second:
            add_row(second, r.random() < 0.3)
    return m
