#!/usr/bin/env python3
"""Writes the fixed, seeded SAT benchmark set as DIMACS CNF files.

Example: python3 gen_instances.py /tmp/sat_bench
"""
import os
import random
import sys


def write_cnf(path, nvars, clauses):
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (nvars, len(clauses)))
        for c in clauses:
            f.write(" ".join(map(str, c)) + " 0\n")


def random_3sat(n, ratio, seed):
    rng = random.Random(seed)
    out = []
    for _ in range(int(n * ratio)):
        vs = rng.sample(range(1, n + 1), 3)
        out.append([v if rng.random() < 0.5 else -v for v in vs])
    return n, out


def pigeonhole(p):
    h = p - 1
    x = lambda i, j: i * h + j + 1
    out = [[x(i, j) for j in range(h)] for i in range(p)]
    for j in range(h):
        for a in range(p):
            for b in range(a + 1, p):
                out.append([-x(a, j), -x(b, j)])
    return p * h, out


def colouring(nodes, edges, colours, seed):
    rng = random.Random(seed)
    x = lambda n, c: n * colours + c + 1
    out = []
    for n in range(nodes):
        out.append([x(n, c) for c in range(colours)])
        for a in range(colours):
            for b in range(a + 1, colours):
                out.append([-x(n, a), -x(n, b)])
    seen = set()
    while len(seen) < edges:
        a, b = rng.sample(range(nodes), 2)
        e = (min(a, b), max(a, b))
        if e in seen:
            continue
        seen.add(e)
        for c in range(colours):
            out.append([-x(a, c), -x(b, c)])
    return nodes * colours, out


def parity(n, m, seed, consistent):
    """Random system of m XOR equations over 3 of n variables, each cut into 4 clauses."""
    rng = random.Random(seed)
    planted = [rng.random() < 0.5 for _ in range(n + 1)]
    out = []
    for k in range(m):
        vs = rng.sample(range(1, n + 1), 3)
        rhs = planted[vs[0]] ^ planted[vs[1]] ^ planted[vs[2]]
        if not consistent and k == m - 1:
            rhs = not rhs
        for mask in range(8):
            signs = [(mask >> i) & 1 for i in range(3)]
            # Forbid every assignment whose parity differs from rhs.
            if (sum(signs) % 2 == 1) != rhs:
                out.append([-v if s else v for v, s in zip(vs, signs)])
    return n, out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "sat_bench"
    os.makedirs(out_dir, exist_ok=True)
    items = []
    for n, seeds in ((200, range(1, 7)), (250, range(1, 5)), (300, range(1, 3))):
        for s in seeds:
            items.append(("rand3_n%d_s%d" % (n, s), random_3sat(n, 4.26, 1000 * n + s)))
    for p in (8, 9, 10):
        items.append(("php_%d" % p, pigeonhole(p)))
    for s in range(1, 5):
        items.append(("col3_n150_s%d" % s, colouring(150, 340, 3, s)))
    for s in range(1, 3):
        items.append(("col4_n60_s%d" % s, colouring(60, 260, 4, 100 + s)))
    for s in range(1, 3):
        items.append(("xor_sat_n120_s%d" % s, parity(120, 110, s, True)))
        items.append(("xor_unsat_n30_s%d" % s, parity(30, 40, s, False)))
    for name, (nvars, clauses) in items:
        write_cnf(os.path.join(out_dir, name + ".cnf"), nvars, clauses)
    print("%d instances in %s" % (len(items), out_dir))


if __name__ == "__main__":
    main()
