"""Small MIPs with their optima in exact arithmetic, for checking the solver's answers at big
numbers: a model of columns (continuous, integer, semi-continuous, semi-integer) and rows, its
optimum by enumeration, its LP text, passModel of it and a check of a point against the model
within the solver's tolerances.

The optimum enumerates every integer column of at most 64 values and both branches of each semi
column, and solves what is left exactly (fractions) by enumerating the vertices of the continuous
columns' polytope. At most one integer column may be wider: its relaxation's value is rounded down
and up, since the LP's value as a function of that column is convex, so the best integer lies next
to the relaxation's. The continuous part must be bounded (every column has finite bounds, or a
free integer column is fixed by an equation of bounded columns)."""
import itertools
import math
from fractions import Fraction

from dulmet.talvex import vevo

INF = math.inf
KIND = {"C": 0, "I": 1, "SC": 2, "SI": 3}
NARROW = 64


class Model:
    """min (sense 1) or max (sense -1) of sum cost x over columns (name, cost, lower, upper, kind)
    and rows (coefficients by name, lower, upper)."""

    def __init__(self, name, sense=1):
        self.name, self.sense = name, sense
        self.cols = []
        self.rows = []

    def col(self, name, cost, lower, upper, kind="C"):
        self.cols.append((name, float(cost), float(lower), float(upper), kind))
        return self

    def row(self, coefficients, lower, upper):
        self.rows.append(({n: float(v) for n, v in coefficients.items()}, float(lower), float(upper)))
        return self

    def names(self):
        return [c[0] for c in self.cols]


def solve_exact(a, b):
    n = len(a)
    m = [list(a[i]) + [b[i]] for i in range(n)]
    for c in range(n):
        p = next((r for r in range(c, n) if m[r][c] != 0), None)
        if p is None:
            return None
        m[c], m[p] = m[p], m[c]
        for r in range(n):
            if r != c and m[r][c] != 0:
                f = m[r][c] / m[c][c]
                m[r] = [m[r][k] - f * m[c][k] for k in range(n + 1)]
    return [m[i][n] / m[i][i] for i in range(n)]


def lp_minimum(cost, bounds, rows):
    """(minimum, point) of cost x over the bounds (pairs, None for infinite) and rows (coefficient
    list, lower, upper), or None when empty; vertices only, so the polytope must be pointed."""
    n = len(cost)

    def feasible(x):
        for j, (lo, hi) in enumerate(bounds):
            if (lo is not None and x[j] < lo) or (hi is not None and x[j] > hi):
                return False
        for a, lo, hi in rows:
            v = sum(a[k] * x[k] for k in range(n))
            if (lo is not None and v < lo) or (hi is not None and v > hi):
                return False
        return True

    if n == 0:
        return (Fraction(0), []) if feasible([]) else None
    planes = [([Fraction(int(k == j)) for k in range(n)], b) for j, bs in enumerate(bounds) for b in bs if b is not None]
    planes += [(a, b) for a, lo, hi in rows for b in (lo, hi) if b is not None]
    best = None
    for combo in itertools.combinations(planes, n):
        x = solve_exact([p[0] for p in combo], [p[1] for p in combo])
        if x is not None and feasible(x):
            v = sum(cost[k] * x[k] for k in range(n))
            if best is None or v < best[0]:
                best = (v, x)
    return best


def exact(v):
    return None if math.isinf(v) else Fraction(v)


def fixed_part(m, domains, sense):
    """The minimum (in the sense's sign) with each column held to its domain (lower, upper), and
    the whole point, or None."""
    free = [j for j, (lo, hi) in enumerate(domains) if lo is None or hi is None or lo != hi]
    fixed = {j: lo for j, (lo, hi) in enumerate(domains) if j not in free}
    cost = [sense * Fraction(m.cols[j][1]) for j in free]
    constant = sum(sense * Fraction(m.cols[j][1]) * v for j, v in fixed.items())
    rows = []
    for coefficients, lo, hi in m.rows:
        a = [Fraction(coefficients.get(m.cols[j][0], 0)) for j in free]
        shift = sum(Fraction(coefficients.get(m.cols[j][0], 0)) * v for j, v in fixed.items())
        rows.append((a, None if math.isinf(lo) else Fraction(lo) - shift, None if math.isinf(hi) else Fraction(hi) - shift))
    found = lp_minimum(cost, [domains[j] for j in free], rows)
    if found is None:
        return None
    x = [None] * len(domains)
    for j, v in fixed.items():
        x[j] = v
    for k, j in enumerate(free):
        x[j] = found[1][k]
    return constant + found[0], x


def optimum(m):
    """The exact optimum in the model's own sense, or None when the model is infeasible."""
    choices, wide = [], None
    for j, (name, cost, lo, hi, kind) in enumerate(m.cols):
        integral = kind in ("I", "SI")
        lo_x, hi_x = exact(lo), exact(hi)
        if integral:
            lo_x = None if lo_x is None else Fraction(math.ceil(lo_x))
            hi_x = None if hi_x is None else Fraction(math.floor(hi_x))
        domains = [(Fraction(0), Fraction(0), False)] if kind in ("SC", "SI") else []
        if integral and lo_x is not None and hi_x is not None and hi_x - lo_x < NARROW:
            domains += [(Fraction(v), Fraction(v), False) for v in range(int(lo_x), int(hi_x) + 1)]
        else:
            if integral:
                assert wide is None, "one wide integer column"
                wide = j
            domains.append((lo_x, hi_x, integral))
        choices.append(domains)
    best = None
    for pick in itertools.product(*choices):
        picks = [[d[:2] for d in pick]]
        if wide is not None and pick[wide][2]:
            relaxed = fixed_part(m, picks[0], m.sense)
            if relaxed is None:
                continue
            value = relaxed[1][wide]
            picks = []
            for v in {math.floor(value), math.ceil(value)}:
                p = [d[:2] for d in pick]
                p[wide] = (Fraction(v), Fraction(v))
                picks.append(p)
        for p in picks:
            if any(lo is not None and hi is not None and lo > hi for lo, hi in p):
                continue
            found = fixed_part(m, p, m.sense)
            if found is not None and (best is None or found[0] < best[0]):
                best = found
    return None if best is None else m.sense * best[0]


def text(v):
    return repr(float(v))


def lp_text(m):
    """The model in the LP format; a ranged row as its two sides."""
    def terms(coefficients):
        return "".join("%s %s %s" % (" -" if v < 0 else " +", text(abs(v)), n) for n, v in coefficients.items() if v)
    out = "%s\n obj:%s\nSubject To\n" % ("Maximize" if m.sense < 0 else "Minimize",
                                         terms({c[0]: c[1] for c in m.cols}) or " 0 " + m.cols[0][0])
    for i, (coefficients, lo, hi) in enumerate(m.rows):
        if lo == hi:
            out += " r%d:%s = %s\n" % (i, terms(coefficients), text(lo))
            continue
        if not math.isinf(lo):
            out += " r%dl:%s >= %s\n" % (i, terms(coefficients), text(lo))
        if not math.isinf(hi):
            out += " r%du:%s <= %s\n" % (i, terms(coefficients), text(hi))
    out += "Bounds\n"
    for name, cost, lo, hi, kind in m.cols:
        if math.isinf(lo) and math.isinf(hi):
            out += " %s free\n" % name
        else:
            out += " %s <= %s <= %s\n" % ("-inf" if math.isinf(lo) else text(lo), name, "+inf" if math.isinf(hi) else text(hi))
    integers = [c[0] for c in m.cols if c[4] in ("I", "SI")]
    semis = [c[0] for c in m.cols if c[4] in ("SC", "SI")]
    if integers:
        out += "General\n %s\n" % " ".join(integers)
    if semis:
        out += "Semi-continuous\n %s\n" % " ".join(semis)
    return out + "End\n"


def pass_model(h, m):
    starts, index, value = [], [], []
    for name in m.names():
        starts.append(len(index))
        for i, (coefficients, lo, hi) in enumerate(m.rows):
            if name in coefficients:
                index.append(i)
                value.append(coefficients[name])
    return h.passModel(len(m.cols), len(m.rows), len(index), int(vevo.MatrixFormat.kColwise), m.sense, 0.0,
                       [c[1] for c in m.cols], [c[2] for c in m.cols], [c[3] for c in m.cols], [r[1] for r in m.rows],
                       [r[2] for r in m.rows], starts, index, value, [KIND[c[4]] for c in m.cols])


def violation(m, x, tolerance=1e-6, rounding=False):
    """What breaks the point beyond the tolerance (a bound, an integrality or a row, the row with
    its exact activity), or None. With `rounding` a row may break by four units in the last place
    of the sum of the magnitudes of its terms of continuous columns (and of integer columns off an
    integer) more: the rows double precision cannot check."""
    tol = Fraction(tolerance)
    for (name, cost, lo, hi, kind), v in zip(m.cols, x):
        v = Fraction(v)
        if kind in ("I", "SI") and abs(v - round(v)) > tol:
            return "%s = %r is no integer" % (name, float(v))
        if kind in ("SC", "SI") and abs(v) <= tol:
            continue
        if (not math.isinf(lo) and v < Fraction(lo) - tol) or (not math.isinf(hi) and v > Fraction(hi) + tol):
            return "%s = %r is out of [%r, %r]" % (name, float(v), lo, hi)
    names = m.names()
    for i, (coefficients, lo, hi) in enumerate(m.rows):
        terms = [(Fraction(a) * Fraction(x[names.index(n)]), m.cols[names.index(n)][4], Fraction(x[names.index(n)]))
                 for n, a in coefficients.items()]
        activity = sum(t for t, kind, v in terms)
        slack = tol
        if rounding:
            slack += Fraction(4 * 2.0 ** -52) * sum(abs(t) for t, kind, v in terms
                                                    if kind in ("C", "SC") or v != round(v))
        if (not math.isinf(lo) and activity < Fraction(lo) - slack) or (not math.isinf(hi) and activity > Fraction(hi) + slack):
            return "row %d's activity %r is out of [%r, %r]" % (i, float(activity), lo, hi)
    return None


# -- an exact simplex, for models whose columns are unbounded (free, or -inf <= x <= u) -------------

def simplex(cost, a_eq, b_eq):
    """min cost v over a_eq v = b_eq, v >= 0 in fractions (two phases, Bland's rule):
    ("Optimal", value, v), ("Infeasible", None, None) or ("Unbounded", None, None)."""
    m, n = len(a_eq), len(cost)
    rows = [[Fraction(x) for x in a] + [Fraction(b)] for a, b in zip(a_eq, b_eq)]
    for r in rows:
        if r[-1] < 0:
            r[:] = [-x for x in r]
    # The artificial columns n..n+m-1 start as the basis.
    for i, r in enumerate(rows):
        r[n:n] = [Fraction(int(k == i)) for k in range(m)]
    basis = list(range(n, n + m))
    width = n + m

    def run(objective, allowed):
        # The reduced costs' row of the objective over the current basis, then pivots.
        while True:
            z = [objective[j] - sum(objective[basis[i]] * rows[i][j] for i in range(m)) for j in range(width)]
            enter = next((j for j in range(width) if allowed(j) and z[j] < 0), None)
            if enter is None:
                return True
            ratios = [(rows[i][-1] / rows[i][enter], basis[i], i) for i in range(m) if rows[i][enter] > 0]
            if not ratios:
                return False
            leave = min(ratios)[2]
            pivot(leave, enter)

    def pivot(i, j):
        p = rows[i][j]
        rows[i] = [x / p for x in rows[i]]
        for k in range(m):
            if k != i and rows[k][j] != 0:
                f = rows[k][j]
                rows[k] = [x - f * y for x, y in zip(rows[k], rows[i])]
        basis[i] = j

    run([Fraction(0)] * n + [Fraction(1)] * m, lambda j: True)
    if any(rows[i][-1] != 0 for i in range(m) if basis[i] >= n):
        return "Infeasible", None, None
    # Artificials left in the basis at zero are pivoted out where a real column can take their place.
    for i in range(m):
        if basis[i] >= n:
            j = next((j for j in range(n) if rows[i][j] != 0), None)
            if j is not None:
                pivot(i, j)
    objective = [Fraction(c) for c in cost] + [Fraction(0)] * m
    if not run(objective, lambda j: j < n):
        return "Unbounded", None, None
    v = [Fraction(0)] * n
    for i in range(m):
        if basis[i] < n:
            v[basis[i]] = rows[i][-1]
    return "Optimal", sum(c * x for c, x in zip(objective, v)), v


def lp_answer(cost, bounds, rows):
    """The exact LP min cost x over bounds (pairs of fractions, None for infinite) and rows
    (coefficient lists, lower, upper: None for infinite): (status, value, x) as simplex gives them.
    Each column is its lower bound plus a nonnegative part, its upper bound minus one, or the
    difference of two; each side of a row an equation with a slack of its own."""
    n = len(cost)
    parts = []  # per column: (constant, [(part index, sign)])
    count = 0
    upper_rows = []
    for lo, hi in bounds:
        if lo is not None:
            parts.append((lo, [(count, 1)]))
            if hi is not None:
                upper_rows.append((count, hi - lo))
            count += 1
        elif hi is not None:
            parts.append((hi, [(count, -1)]))
            count += 1
        else:
            parts.append((Fraction(0), [(count, 1), (count + 1, -1)]))
            count += 2
    equations = []  # (coefficients over the parts, side, slack sign or 0)
    for p, spread in upper_rows:
        equations.append(({p: Fraction(1)}, spread, 1))
    for a, lo, hi in rows:
        terms, shift = {}, Fraction(0)
        for j in range(n):
            if a[j]:
                constant, ps = parts[j]
                shift += a[j] * constant
                for p, s in ps:
                    terms[p] = terms.get(p, 0) + s * a[j]
        if lo is not None and hi is not None and lo == hi:
            equations.append((terms, lo - shift, 0))
            continue
        if hi is not None:
            equations.append((terms, hi - shift, 1))
        if lo is not None:
            equations.append((terms, lo - shift, -1))
    slacks = sum(1 for e in equations if e[2])
    width = count + slacks
    a_eq, b_eq, k = [], [], count
    for terms, side, slack in equations:
        row = [Fraction(0)] * width
        for p, v in terms.items():
            row[p] = v
        if slack:
            row[k] = Fraction(slack)
            k += 1
        a_eq.append(row)
        b_eq.append(side)
    c = [Fraction(0)] * width
    constant = Fraction(0)
    for j in range(n):
        base, ps = parts[j]
        constant += cost[j] * base
        for p, s in ps:
            c[p] += s * cost[j]
    status, value, v = simplex(c, a_eq, b_eq)
    if status != "Optimal":
        return status, None, None
    x = [parts[j][0] + sum(s * v[p] for p, s in parts[j][1]) for j in range(n)]
    return status, constant + value, x


def rows_of(m):
    names = m.names()
    return [([Fraction(coefficients.get(n, 0)) for n in names], exact(lo), exact(hi)) for coefficients, lo, hi in m.rows]


def integer_ranges(m):
    """Each column's (lower, upper) in fractions (None for infinite), an integer column's rounded
    inward; where more than one integer column is unbounded, each such column's side bounded by
    the relaxation (its exact LP minimum and maximum: every point of the model lies within).
    None where the relaxation is infeasible."""
    bounds = []
    for name, cost, lo, hi, kind in m.cols:
        lo_x, hi_x = exact(lo), exact(hi)
        if kind == "I":
            lo_x = None if lo_x is None else Fraction(math.ceil(lo_x))
            hi_x = None if hi_x is None else Fraction(math.floor(hi_x))
        bounds.append((lo_x, hi_x))
    unbounded = [j for j, c in enumerate(m.cols) if c[4] == "I" and None in bounds[j]]
    if len(unbounded) > 1:
        rows = rows_of(m)
        for j in unbounded:
            unit = [Fraction(int(k == j)) for k in range(len(m.cols))]
            low = lp_answer(unit, bounds, rows)
            if low[0] == "Infeasible":
                return None
            high = lp_answer([-u for u in unit], bounds, rows)
            lo_x, hi_x = bounds[j]
            if lo_x is None and low[0] == "Optimal":
                lo_x = Fraction(math.ceil(low[1]))
            if hi_x is None and high[0] == "Optimal":
                hi_x = Fraction(math.floor(-high[1]))
            bounds[j] = (lo_x, hi_x)
    return bounds


def wide_integers(m, bounds):
    return [j for j, c in enumerate(m.cols) if c[4] == "I" and
            (None in bounds[j] or bounds[j][1] - bounds[j][0] >= NARROW)]


def answer(m):
    """The exact answer of a model of continuous and integer columns, its columns free or
    unbounded on either side: ("Optimal", optimum in the model's sense, point), ("Infeasible",
    None, None) or ("Unbounded", None, None). A branch and bound over the integer columns of a
    finite range of at most NARROW values (where several are unbounded, over the range the
    relaxation leaves each), each node's exact LP pruning by its value; at most one other integer
    column (unbounded, or wide) is held at the whole values beside its relaxation's at each leaf
    (the LP's value is convex in it). A feasible MIP whose relaxation is unbounded is unbounded
    (rational data)."""
    assert all(c[4] in ("C", "I") for c in m.cols), "continuous and integer columns only"
    names = m.names()
    ranges = integer_ranges(m)
    if ranges is None:
        return "Infeasible", None, None
    domain, narrow, wide = [], [], None
    for j, (name, cost, lo, hi, kind) in enumerate(m.cols):
        lo_x, hi_x = ranges[j]
        if kind == "I":
            if lo_x is not None and hi_x is not None and hi_x - lo_x < NARROW:
                narrow.append(j)
            else:
                assert wide is None, "one wide integer column"
                wide = j
        domain.append((lo_x, hi_x))
    cost = [m.sense * Fraction(c[1]) for c in m.cols]
    rows = rows_of(m)
    state = {"best": None, "unbounded": False, "feasible": False}

    def empty(bounds):
        return any(lo is not None and hi is not None and lo > hi for lo, hi in bounds)

    def leaf(bounds, status, value, x):
        # Every narrow column is fixed: the wide one at the whole values beside its relaxation's,
        # or, where the relaxation is unbounded, at the ends of the range the rows leave it.
        answers = [(status, value, x)]
        if wide is not None:
            if status == "Optimal":
                values = {math.floor(x[wide]), math.ceil(x[wide])}
            else:
                unit = [Fraction(int(k == wide)) for k in range(len(cost))]
                low = lp_answer(unit, bounds, rows)
                high = lp_answer([-u for u in unit], bounds, rows)
                values = {math.ceil(low[1])} if low[0] == "Optimal" else set()
                if high[0] == "Optimal":
                    values.add(math.floor(-high[1]))
                values = values or {0}
            answers = []
            for v in values:
                t = list(bounds)
                t[wide] = (Fraction(v), Fraction(v))
                answers.append(lp_answer(cost, t, rows))
        for status, value, x in answers:
            if status != "Infeasible":
                state["feasible"] = True
            if status == "Unbounded":
                state["unbounded"] = True
            elif status == "Optimal" and (state["best"] is None or value < state["best"][0]):
                state["best"] = (value, x)

    def search(k, bounds):
        if empty(bounds) or (state["unbounded"] and state["feasible"]):
            return
        status, value, x = lp_answer(cost, bounds, rows)
        if status == "Infeasible":
            return
        if status == "Unbounded":
            state["unbounded"] = True
        elif state["best"] is not None and value >= state["best"][0]:
            return
        if k == len(narrow) or (status == "Optimal" and all(x[j] == math.floor(x[j]) for j in narrow[k:])
                                and (wide is None or x[wide] == math.floor(x[wide]))):
            if k < len(narrow):
                bounds = list(bounds)
                for j in narrow[k:]:
                    bounds[j] = (x[j], x[j])
            leaf(bounds, status, value, x)
            return
        j = narrow[k]
        lo, hi = domain[j]
        near = x[j] if status == "Optimal" else lo
        for v in sorted(range(int(lo), int(hi) + 1), key=lambda v: abs(v - near)):
            b = list(bounds)
            b[j] = (Fraction(v), Fraction(v))
            search(k + 1, b)

    search(0, domain)
    if state["unbounded"] and state["feasible"]:
        return "Unbounded", None, None
    if state["best"] is None:
        return "Infeasible", None, None
    return "Optimal", m.sense * state["best"][0], state["best"][1]


STATUS = {vevo.VevoModelStatus.kOptimal: "Optimal", vevo.VevoModelStatus.kInfeasible: "Infeasible",
          vevo.VevoModelStatus.kUnbounded: "Unbounded", vevo.VevoModelStatus.kUnboundedOrInfeasible: "UnbddOrInf",
          vevo.VevoModelStatus.kUnknown: "Unknown"}


def solved(m, presolve):
    """The LinearSolver's (status name, objective, dual bound, point) for the model, quiet."""
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == vevo.VevoStatus.kOk
    assert h.setOptionValue("presolve", presolve) == vevo.VevoStatus.kOk
    assert pass_model(h, m) == vevo.VevoStatus.kOk
    h.run()
    info = h.getInfo()
    return (STATUS.get(h.getModelStatus(), str(h.getModelStatus())), info.objective_function_value,
            info.mip_dual_bound, list(h.getSolution().col_value))


def three_rows(kind):
    """min A - B + E: A + B <= 8, A + E >= 2, B + D <= 5, -inf <= A <= 6, E free, D binary, a general
    integer or continuous: -3 at B = 5, D = 0 (E = 2 - A cancels A's cost)."""
    m = Model("three rows, D %s" % kind)
    m.col("A", 1, -INF, 6).col("B", -1, 0, INF).col("E", 1, -INF, INF)
    m.col("D", 0, 0, 1 if kind == "binary" else 9, "C" if kind == "continuous" else "I")
    return m.row({"A": 1, "B": 1}, -INF, 8).row({"A": 1, "E": 1}, 2, INF).row({"B": 1, "D": 1}, -INF, 5)
