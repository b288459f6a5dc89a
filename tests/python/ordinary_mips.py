"""Ordinary MIPs as users write them, at several magnitudes, for the MIP status table
(tests/python/test_mip_status_at_the_point.py) and the MIP families benchmark
(bench/lp/mip_families_bench.py): budgets and knapsacks in cents, capital budgeting with continuous
capacities, unit costs near 1e6 on amounts in [0, 1000], facility location and lot sizing with a
big M, machine scheduling with disjunctive big-M rows, set cover and bin packing.

Each generator takes a seed and its parameters and gives an exact_mip.Model (its name says them
all); `loose` writes a bound that no solution reaches (an amount's upper bound of 1e9, a slack's
of 1e12), `form` "infeasible" a model no point meets (a budget too small for what the model must
buy, a count no set of binaries reaches, too few bins or sets), by construction. The table and the benchmark each list the calls they make."""
import math
import random

from exact_mip import INF, Model

LOOSE = 1e9


def cents(r, low, high):
    """A sum of money in [low, high] with whole cents."""
    return r.randint(int(round(low * 100)), int(round(high * 100))) / 100.0


def budget(seed, n=30, low=2e7, high=8e7, loose=False, form="feasible"):
    """Projects in dollars and cents: maximise the value of the binaries picked, their costs in
    [low, high] in one budget row of 40% of the costs' sum. With `loose` the budget row's unspent
    money is a column of its own, bounded by 1e12. The infeasible forms: at least 5 projects
    under a budget below the 5 cheapest ("small"), or a second group of 10 binaries of which at
    least 11 are picked ("count")."""
    r = random.Random(seed)
    name = "budget %d n=%d [%g, %g]%s %s" % (seed, n, low, high, " loose" if loose else "", form)
    m = Model(name, -1)
    cost = [cents(r, low, high) for j in range(n)]
    for j in range(n):
        m.col("x%d" % j, round(cost[j] * r.uniform(1.05, 1.6), 2), 0, 1, "I")
    side = round(0.4 * sum(cost), 2)
    if form == "small":
        side = round(0.9 * sum(sorted(cost)[:5]), 2)
        m.row({"x%d" % j: 1 for j in range(n)}, 5, INF)
    spend = {"x%d" % j: cost[j] for j in range(n)}
    if loose:
        m.col("left", 0, 0, 1e12)
        spend["left"] = 1
        m.row(spend, side, side)
    else:
        m.row(spend, -INF, side)
    if form == "count":
        for k in range(10):
            m.col("p%d" % k, round(r.uniform(1, 9) * low / 10, 2), 0, 1, "I")
        m.row({"p%d" % k: 1 for k in range(10)}, 11, INF)
    return m


def knapsack(seed, n=500, high=1e5, form="feasible"):
    """A knapsack of whole values and weights in cents up to `high`, of half the weights' sum;
    "infeasible": at least a third of the items picked where the capacity is below a third of the
    lightest ones."""
    r = random.Random(seed)
    m = Model("knapsack %d n=%d weights to %g %s" % (seed, n, high, form), -1)
    weight = [cents(r, 1, high) for j in range(n)]
    for j in range(n):
        m.col("x%d" % j, r.randint(1, 1000), 0, 1, "I")
    side = round(sum(weight) / 2, 2)
    if form == "infeasible":
        k = n // 3
        side = round(0.95 * sum(sorted(weight)[:k]), 2)
        m.row({"x%d" % j: 1 for j in range(n)}, k, INF)
    return m.row({"x%d" % j: weight[j] for j in range(n)}, -INF, side)


def unit_costs(seed, n=10, unit=1e6, loose=False, form="feasible"):
    """Whole amounts in [0, 1000] (or [0, 1e9] with `loose`; three small resource rows bound
    them) at unit costs near `unit` in cents: maximise their value within a budget of 1e12 that
    the optimum leaves far from full. "infeasible": a least amount the resource rows cannot
    give."""
    r = random.Random(seed)
    m = Model("unit costs %d n=%d unit %g%s %s" % (seed, n, unit, " loose" if loose else "", form), -1)
    for j in range(n):
        m.col("a%d" % j, r.randint(5, 60), 0, LOOSE if loose else 1000, "I")
    m.row({"a%d" % j: cents(r, 0.9 * unit, 1.1 * unit) for j in range(n)}, -INF, 1e12)
    for i in range(3):
        m.row({"a%d" % j: r.randint(1, 9) for j in range(n)}, -INF, r.randint(2000, 4000))
    if form == "infeasible":
        m.row({"a%d" % j: 1 for j in range(n)}, 4001, INF)
    return m


def capital(seed, n=12, scale=1e6, loose=False, form="feasible"):
    """Capital budgeting: build plants (binaries, whole-dollar costs of 1 to 9 times `scale`)
    whose continuous capacities (up to 100-900 units, at a unit cost in dollars and cents) meet a
    demand at least cost, with at most 40% of the building costs spent. With `loose` a capacity's
    own bound is 1e9 (its row bounds it). "infeasible": a budget below what the demand needs."""
    r = random.Random(seed)
    m = Model("capital %d n=%d scale %g%s %s" % (seed, n, scale, " loose" if loose else "", form), 1)
    build = [r.randint(1, 9) * int(scale) + r.randint(0, int(scale) - 1) for j in range(n)]
    cap = [r.randint(1, 9) * 100 for j in range(n)]
    for j in range(n):
        m.col("y%d" % j, build[j], 0, 1, "I")
        m.col("q%d" % j, cents(r, 1, 30), 0, LOOSE if loose else cap[j])
        m.row({"q%d" % j: 1, "y%d" % j: -cap[j]}, -INF, 0)
    demand = sum(cap) // 3
    m.row({"q%d" % j: 1 for j in range(n)}, demand, INF)
    spend = 0.4 * sum(build)
    if form == "infeasible":
        # Below the demand over the best capacity a dollar buys: no choice of plants meets it.
        spend = 0.99 * demand * min(build[j] / cap[j] for j in range(n))
    return m.row({"y%d" % j: build[j] for j in range(n)}, -INF, float(spend))


def facility(seed, sites=5, customers=10, big_m=1e3, loose=False, form="feasible"):
    """Facility location: open sites (binaries) to ship each customer's demand (10-90 units) at
    least opening and shipping cost; a site ships at most big_m once open. With `loose` every
    amount shipped is bounded by 1e9. "infeasible": at most two sites open, each of a capacity of
    a quarter of the demand."""
    r = random.Random(seed)
    m = Model("facility %d %dx%d M=%g%s %s" % (seed, sites, customers, big_m, " loose" if loose else "", form), 1)
    demand = [r.randint(1, 9) * 10 for j in range(customers)]
    for i in range(sites):
        m.col("y%d" % i, r.randint(50, 150), 0, 1, "I")
    for i in range(sites):
        for j in range(customers):
            m.col("x%d_%d" % (i, j), r.randint(1, 9), 0, LOOSE if loose else INF)
    for j in range(customers):
        m.row({"x%d_%d" % (i, j): 1 for i in range(sites)}, demand[j], demand[j])
    for i in range(sites):
        row = {"x%d_%d" % (i, j): 1 for j in range(customers)}
        row["y%d" % i] = -big_m
        m.row(row, -INF, 0)
    if form == "infeasible":
        m.row({"y%d" % i: 1 for i in range(sites)}, -INF, 2)
        for i in range(sites):
            m.row({"x%d_%d" % (i, j): 1 for j in range(customers)}, -INF, sum(demand) // 4)
    return m


def lot_sizing(seed, periods=12, big_m=1e4, loose=False, form="feasible"):
    """Lot sizing: produce (continuous, at most big_m in a period with a set-up, a binary) and
    hold stock to meet each period's demand (20-200 units) at least set-up, production and holding
    cost. With `loose` amounts and stocks are bounded by 1e9. "infeasible": at most three set-ups
    of at most 300 units each."""
    r = random.Random(seed)
    m = Model("lot sizing %d T=%d M=%g%s %s" % (seed, periods, big_m, " loose" if loose else "", form), 1)
    demand = [r.randint(2, 20) * 10 for t in range(periods)]
    top = LOOSE if loose else INF
    for t in range(periods):
        m.col("y%d" % t, r.randint(100, 400), 0, 1, "I")
        m.col("x%d" % t, cents(r, 1, 5), 0, top)
        m.col("s%d" % t, cents(r, 0.2, 2), 0, top)
    for t in range(periods):
        row = {"x%d" % t: 1, "s%d" % t: -1}
        if t:
            row["s%d" % (t - 1)] = 1
        m.row(row, demand[t], demand[t])
        m.row({"x%d" % t: 1, "y%d" % t: -big_m}, -INF, 0)
    if form == "infeasible":
        m.row({"y%d" % t: 1 for t in range(periods)}, -INF, 3)
        for t in range(periods):
            m.row({"x%d" % t: 1}, -INF, 300)
    return m


def scheduling(seed, jobs=12, machines=3, big_m=1e3, form="feasible"):
    """Jobs (1-20 time units, weights 1-9) on identical machines, minimising the weighted sum of
    completion times: a binary per job and machine, one per pair of jobs for their order, and
    disjunctive rows relaxed by big_m where the pair is on different machines or in the other order.
    big_m must exceed the total of the times (12 jobs: at most 240) for every form to hold the same
    optimum. "infeasible": every job done by 20 time units, where the times sum beyond three
    machines' 60."""
    r = random.Random(seed)
    m = Model("scheduling %d %dx%d M=%g %s" % (seed, jobs, machines, big_m, form), 1)
    length = [r.randint(1, 20) for j in range(jobs)]
    weight = [r.randint(1, 9) for j in range(jobs)]
    for j in range(jobs):
        m.col("c%d" % j, weight[j], length[j], INF if form == "feasible" else 20)
        for k in range(machines):
            m.col("a%d_%d" % (j, k), 0, 0, 1, "I")
        m.row({"a%d_%d" % (j, k): 1 for k in range(machines)}, 1, 1)
    for j in range(jobs):
        for i in range(j):
            m.col("o%d_%d" % (i, j), 0, 0, 1, "I")
            for k in range(machines):
                # i before j on machine k: c_j >= c_i + length_j, unless o = 0 or another machine.
                m.row({"c%d" % j: 1, "c%d" % i: -1, "o%d_%d" % (i, j): -big_m, "a%d_%d" % (i, k): -big_m,
                       "a%d_%d" % (j, k): -big_m}, length[j] - 3 * big_m, INF)
                m.row({"c%d" % i: 1, "c%d" % j: -1, "o%d_%d" % (i, j): big_m, "a%d_%d" % (i, k): -big_m,
                       "a%d_%d" % (j, k): -big_m}, length[i] - 2 * big_m, INF)
    if form == "infeasible":
        total = sum(length)
        assert total > machines * 20, "the times must exceed what the machines hold by 20"
    return m


def set_cover(seed, sets=40, elements=30, form="feasible"):
    """Set cover: each element in 2-6 of the sets, each set of a whole cost 1-20. "infeasible": at
    most as many sets as cannot cover the elements even if each covered as many as the largest."""
    r = random.Random(seed)
    m = Model("set cover %d %dx%d %s" % (seed, sets, elements, form), 1)
    for s in range(sets):
        m.col("z%d" % s, r.randint(1, 20), 0, 1, "I")
    covers = {s: 0 for s in range(sets)}
    for e in range(elements):
        chosen = r.sample(range(sets), r.randint(2, 6))
        for s in chosen:
            covers[s] += 1
        m.row({"z%d" % s: 1 for s in chosen}, 1, INF)
    if form == "infeasible":
        m.row({"z%d" % s: 1 for s in range(sets)}, -INF, (elements - 1) // max(covers.values()))
    return m


def bin_packing(seed, items=12, bins=6, capacity=100.0, scale=1.0, form="feasible"):
    """Bin packing: items of weights 10-60 (times `scale`, in cents) into the fewest bins of
    `capacity` times `scale`. "infeasible": one bin fewer than the weights' sum needs."""
    r = random.Random(seed)
    m = Model("bin packing %d %d in %d scale %g %s" % (seed, items, bins, scale, form), 1)
    weight = [round(r.uniform(10, 60) * scale, 2) for i in range(items)]
    if form == "infeasible":
        bins = math.ceil(sum(weight) / (capacity * scale)) - 1
    for b in range(bins):
        m.col("u%d" % b, 1, 0, 1, "I")
    for i in range(items):
        for b in range(bins):
            m.col("p%d_%d" % (i, b), 0, 0, 1, "I")
        m.row({"p%d_%d" % (i, b): 1 for b in range(bins)}, 1, 1)
    for b in range(bins):
        row = {"p%d_%d" % (i, b): weight[i] for i in range(items)}
        row["u%d" % b] = -capacity * scale
        m.row(row, -INF, 0)
    return m
