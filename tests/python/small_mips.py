"""Small random MIPs of columns of every bound form, for checking the MIP solver's status, optimum
and dual bound against the exact answer (exact_mip.answer): 2 to 6 columns, continuous or integer,
free, unbounded below (-inf <= x <= u), unbounded above, boxed or binary; 1 to 5 rows of every
sense (<=, >=, =, ranged) of small coefficients (halves and whole numbers); both senses. Free
columns leave many models unbounded, and a side past the drawn point some infeasible, beside the
optimal ones. At most one integer column is
unbounded (the oracle holds it next to its relaxation's value), and the other integer columns'
ranges multiply to at most MAX_PICKS points; drawn_free's models hold up to three unbounded
integer columns, all but one bounded by the rows."""
import random

from exact_mip import INF, Model, integer_ranges, wide_integers

MAX_PICKS = 96
# (kind, lower, upper); an integer column unbounded on a side is the model's one wide column.
CONTINUOUS = (("C", -INF, INF), ("C", -INF, 6), ("C", -INF, -1), ("C", 0, INF), ("C", -2, INF), ("C", -3, 4),
              ("C", 0, 2.5), ("C", 1, 1))
INTEGER = (("I", 0, 1), ("I", 0, 1), ("I", -2, 3), ("I", 0, 5), ("I", -1, 1.5), ("I", 2, 2))
WIDE = (("I", -INF, 4), ("I", -INF, INF), ("I", -1, INF))
COEFFICIENTS = (1, 1, -1, -1, 2, -2, 3, 0.5)
COSTS = (1, -1, 2, -2, 0, 3, -0.5)
SLACKS = (0, 0, 0.5, 1, 2, 3.5)


def picks(cols):
    n = 1
    for kind, lower, upper in cols:
        if kind == "I" and lower > -INF and upper < INF:
            n *= int(upper) - int(-(-lower // 1)) + 1
    return n


def planted(r, kind, lower, upper):
    """A value in the column's domain, within a few units of its finite bound."""
    lo = lower if lower > -INF else (upper - 4 if upper < INF else -4)
    hi = upper if upper < INF else lo + 8
    if kind == "I":
        return r.randint(int(-(-lo // 1)), int(hi // 1))
    return lo + (hi - lo) * r.randint(0, 4) / 4


def drawn(seed):
    """The model of the seed: its rows' sides around the activity of a point drawn in the columns'
    domains (mostly held, so that most models are feasible; a side past it in one row of ten)."""
    r = random.Random(seed)
    return drawn_with(r, Model("small %d" % seed, r.choice((1, -1))), 1)


def drawn_free(seed):
    """A model of the seed with up to three integer columns unbounded on a side (free among them),
    drawn again until the relaxation bounds all but one of them within a range the oracle's branch
    and bound covers (exact_mip.integer_ranges)."""
    r = random.Random("free %d" % seed)
    while True:
        m = drawn_with(r, Model("free integers %d" % seed, r.choice((1, -1))), 3)
        ranges = integer_ranges(m)
        if ranges is None:
            return m
        if len(wide_integers(m, ranges)) <= 1 and picks([(c[4], ranges[j][0] if ranges[j][0] is not None else -INF,
                                                         ranges[j][1] if ranges[j][1] is not None else INF)
                                                        for j, c in enumerate(m.cols)]) <= 4 * MAX_PICKS:
            return m


def drawn_with(r, m, most_wide):
    while True:
        cols = [r.choice(CONTINUOUS + INTEGER + WIDE) for j in range(r.randint(2, 6))]
        wide = sum(1 for c in cols if c in WIDE)
        if wide <= most_wide and picks(cols) <= MAX_PICKS and any(c[0] == "I" for c in cols):
            break
    names = ["x%d" % j for j in range(len(cols))]
    point = {}
    for name, (kind, lower, upper) in zip(names, cols):
        m.col(name, r.choice(COSTS), lower, upper, kind)
        point[name] = planted(r, kind, lower, upper)
    for i in range(r.randint(1, 5)):
        terms = {n: r.choice(COEFFICIENTS) for n in names if r.random() < 0.5}
        if not terms:
            terms = {r.choice(names): r.choice(COEFFICIENTS)}
        activity = sum(a * point[n] for n, a in terms.items())
        slack = r.choice(SLACKS)
        form = r.randrange(4)
        if r.random() < 0.1:
            slack = -r.choice(SLACKS[2:])
        if form == 0:
            m.row(terms, -INF, activity + slack)
        elif form == 1:
            m.row(terms, activity - slack, INF)
        elif form == 2:
            m.row(terms, activity + min(slack, 0), activity + min(slack, 0))
        else:
            m.row(terms, activity - abs(slack), activity + r.choice(SLACKS))
    return m
