#!/usr/bin/env python3
"""Writes the seeded CNF-plus-rows benchmark set of VAZA's linear-constraint propagator: per
instance NAME.cnf (the clauses), NAME.rows (the linear rows, one a line: "le|ge|eq BOUND VAR:WEIGHT
...", 1-based variables) and NAME.opb (clauses and rows together in OPB form).

Family: pigeonhole formulas whose at-most-one constraints are rows, and random 3-SAT with random
pseudo-Boolean rows (weights 1 to 5) over it.

Example: python3 vaza_pb_instances.py /tmp/vaza_pb_bench
"""
import os
import random
import sys


def pigeonhole(p):
    h = p - 1
    x = lambda i, j: i * h + j + 1  # noqa: E731
    clauses = [[x(i, j) for j in range(h)] for i in range(p)]
    rows = [("le", 1, [(x(i, j), 1) for i in range(p)]) for j in range(h)]
    return p * h, clauses, rows


def random_pb(n, ratio, rows, width, seed):
    rng = random.Random(seed)
    clauses = [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(int(ratio * n))]
    out = []
    for _ in range(rows):
        cells = [(v, rng.randint(1, 5)) for v in rng.sample(range(1, n + 1), width)]
        total = sum(w for _, w in cells)
        kind = rng.choice(("le", "le", "ge"))
        bound = total // 3 if kind == "le" else total // 3
        out.append((kind, bound, cells))
    return n, clauses, out


def write(folder, name, n, clauses, rows):
    with open(os.path.join(folder, name + ".cnf"), "w") as f:
        f.write("p cnf %d %d\n" % (n, len(clauses)))
        for c in clauses:
            f.write(" ".join(map(str, c)) + " 0\n")
    with open(os.path.join(folder, name + ".rows"), "w") as f:
        for kind, bound, cells in rows:
            f.write("%s %d %s\n" % (kind, bound, " ".join("%d:%d" % c for c in cells)))
    with open(os.path.join(folder, name + ".opb"), "w") as f:
        f.write("* #variable= %d #constraint= %d\n" % (n, len(clauses) + len(rows)))
        for c in clauses:
            f.write(" ".join("+1 %sx%d" % ("" if l > 0 else "~", abs(l)) for l in c) + " >= 1 ;\n")
        for kind, bound, cells in rows:
            sign = -1 if kind == "le" else 1  # at-most rows as at-least rows over negated weights
            terms = " ".join("%+d x%d" % (sign * w, v) for v, w in cells)
            f.write("%s %s %d ;\n" % (terms, "=" if kind == "eq" else ">=", sign * bound))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "vaza_pb_bench"
    os.makedirs(folder, exist_ok=True)
    for p in (7, 8, 9):
        write(folder, "php_%02d" % p, *pigeonhole(p))
    for n in (100, 150, 200):
        for seed in range(1, 4):
            write(folder, "rpb_%03d_%d" % (n, seed), *random_pb(n, 3.0, n // 5, 12, seed * 1000 + n))


if __name__ == "__main__":
    main()
