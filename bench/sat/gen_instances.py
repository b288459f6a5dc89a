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


def xor_clauses(vs, rhs):
    """Clauses forbidding every assignment of vs whose parity differs from rhs."""
    out = []
    for mask in range(1 << len(vs)):
        signs = [(mask >> i) & 1 for i in range(len(vs))]
        if (sum(signs) % 2 == 1) != rhs:
            out.append([-v if s else v for v, s in zip(vs, signs)])
    return out


def tseitin(vertices, seed, odd):
    """Parity constraints on a random 4-regular multigraph: one variable per edge, each vertex's
    edges XOR to its charge. An odd total charge makes the formula unsatisfiable."""
    rng = random.Random(seed)
    while True:
        stubs = [v for v in range(vertices) for _ in range(4)]
        rng.shuffle(stubs)
        edges = [(stubs[i], stubs[i + 1]) for i in range(0, len(stubs), 2)]
        if all(a != b for a, b in edges):
            break
    incident = [[] for _ in range(vertices)]
    for e, (a, b) in enumerate(edges):
        incident[a].append(e + 1)
        incident[b].append(e + 1)
    charge = [rng.random() < 0.5 for _ in range(vertices)]
    if (sum(charge) % 2 == 1) != odd:
        charge[0] = not charge[0]
    out = []
    for v in range(vertices):
        out += xor_clauses(incident[v], charge[v])
    return len(edges), out


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "sat_bench"
    os.makedirs(out_dir, exist_ok=True)
    items = []
    for n, seeds in ((200, range(1, 7)), (250, range(1, 5)), (300, range(1, 3))):
        for s in seeds:
            items.append(("rand3_n%d_s%d" % (n, s), random_3sat(n, 4.26, 1000 * n + s)))
    for p in (8, 9, 10):
        items.append(("php_%d" % p, pigeonhole(p)))
    for s in range(1, 3):
        items.append(("col3_n250_s%d" % s, colouring(250, 575, 3, s)))
    for s in range(1, 5):
        items.append(("col4_n100_s%d" % s, colouring(100, 430 + 10 * s, 4, 100 + s)))
    for n in (20, 24, 28, 32):
        items.append(("tseitin_unsat_v%d" % n, tseitin(n, n, True)))
    for n in (100, 300):
        items.append(("tseitin_sat_v%d" % n, tseitin(n, n, False)))
    for name, (nvars, clauses) in items:
        write_cnf(os.path.join(out_dir, name + ".cnf"), nvars, clauses)
    print("%d instances in %s" % (len(items), out_dir))


if __name__ == "__main__":
    main()
