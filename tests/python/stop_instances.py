"""Instances that keep each engine busy for well over the few seconds a stop test needs, written to
files in the current folder: the pigeonhole formula (unsatisfiable, hard for clause learning), a
weighted set cover that the default linear MaxSAT search does not prove within a minute, and a
multi-dimensional knapsack that HiGHS does not prove within a minute."""
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "bench", "maxsat"))
import gen_instances  # noqa: E402  (the benchmark set's generators)


def pigeonhole(path, holes):
    """holes + 1 pigeons in `holes` holes: unsatisfiable by construction."""
    pigeons = holes + 1

    def x(p, h):
        return p * holes + h + 1

    clauses = [[x(p, h) for h in range(holes)] for p in range(pigeons)]
    clauses += [[-x(p, h), -x(q, h)] for h in range(holes) for p in range(pigeons) for q in range(p + 1, pigeons)]
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (pigeons * holes, len(clauses)))
        for c in clauses:
            f.write(" ".join(map(str, c)) + " 0\n")
    return clauses


def set_cover(path, elements=90, sets=60, density=0.08, seed=7):
    """Weighted set cover as MaxSAT (the benchmark family's generator) with distinct weights up to
    10^6: hard clauses cover each element, the soft unit clause -s costs the weight of set s."""
    rng = random.Random(seed)
    _, hard, soft = gen_instances.set_cover(rng, elements, sets, density)
    soft = [(rng.randint(1, 10 ** 6), c) for _, c in soft]
    gen_instances.write(path, sets, hard, soft)
    return hard, [(w, -c[0]) for w, c in soft]


def knapsack(path, items=60, rows=6, seed=3, padding=0):
    """max sum p x s.t. sum w_k x <= c_k (k < rows), x binary; returns (profits, weights, capacities).
    `padding` columns more, in [0, 1] and in no row (presolve removes them; a solution file lists
    them after the items, which makes it that much longer)."""
    rng = random.Random(seed)
    weights = [[rng.randint(10, 1000) for _ in range(items)] for _ in range(rows)]
    capacities = [sum(w) // 2 for w in weights]
    profits = [sum(weights[k][i] for k in range(rows)) // rows + rng.randint(0, 100) for i in range(items)]
    with open(path, "w") as f:
        f.write("Maximize\n obj: " + " + ".join("%d x%d" % (p, i) for i, p in enumerate(profits)) + "\n")
        f.write("Subject To\n")
        for k in range(rows):
            f.write(" c%d: " % k + " + ".join("%d x%d" % (w, i) for i, w in enumerate(weights[k])))
            f.write(" <= %d\n" % capacities[k])
        if padding:
            f.write("Bounds\n" + "".join(" 0 <= padding_column_of_the_file_%05d <= 1\n" % k for k in range(padding)))
        f.write("Binary\n " + " ".join("x%d" % i for i in range(items)) + "\nEnd\n")
    return profits, weights, capacities
