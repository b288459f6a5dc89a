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


class circuit:
    """Tseitin clauses of a gate circuit; bits are literals, None is the constant 0."""

    def __init__(self):
        self.nvars = 0
        self.clauses = []

    def var(self):
        self.nvars += 1
        return self.nvars

    def bits(self, k):
        return [self.var() for _ in range(k)]

    def and2(self, x, y):
        if x is None or y is None:
            return None
        o = self.var()
        self.clauses += [[-o, x], [-o, y], [o, -x, -y]]
        return o

    def xor2(self, x, y):
        if x is None:
            return y
        if y is None:
            return x
        o = self.var()
        self.clauses += [[-o, x, y], [-o, -x, -y], [o, -x, y], [o, x, -y]]
        return o

    def full_add(self, x, y, c):
        """(sum, carry) of three bits."""
        ins = [b for b in (x, y, c) if b is not None]
        if len(ins) < 3:
            if not ins:
                return None, None
            if len(ins) == 1:
                return ins[0], None
            return self.xor2(ins[0], ins[1]), self.and2(ins[0], ins[1])
        s, k = self.var(), self.var()
        for mask in range(8):
            v = [(mask >> i) & 1 for i in range(3)]
            lits = [-l if b else l for l, b in zip(ins, v)]
            self.clauses.append(lits + [s if sum(v) % 2 else -s])
            self.clauses.append(lits + [k if sum(v) >= 2 else -k])
        return s, k

    def multiply(self, a, b):
        """Array multiplier: rows of partial products a & b[j] added by ripple-carry adders."""
        acc = [self.and2(x, b[0]) for x in a] + [None] * len(b)
        for j in range(1, len(b)):
            carry = None
            for i in range(len(a)):
                acc[i + j], carry = self.full_add(acc[i + j], self.and2(a[i], b[j]), carry)
            for i in range(len(a) + j, len(acc)):
                acc[i], carry = self.full_add(acc[i], carry, None)
        return acc

    def fix(self, bit, value):
        if bit is None:
            if value:
                self.clauses.append([])
            return
        self.clauses.append([bit if value else -bit])


def factoring(n):
    """Non-trivial factors a*b = n through an array multiplier: UNSAT exactly for a prime n."""
    width = n.bit_length()
    c = circuit()
    a = c.bits((width + 1) // 2)
    b = c.bits(width - 1)
    product = c.multiply(a, b)
    for i, bit in enumerate(product):
        c.fix(bit, (n >> i) & 1)
    c.clauses.append(a[1:])   # a >= 2
    c.clauses.append(b[1:])   # b >= 2
    return c.nvars, c.clauses


def commutativity_miter(k):
    """a*b and b*a by two array multipliers differ in some output bit: unsatisfiable."""
    c = circuit()
    a, b = c.bits(k), c.bits(k)
    diffs = [c.xor2(x, y) for x, y in zip(c.multiply(a, b), c.multiply(b, a))]
    c.clauses.append([d for d in diffs if d is not None])
    return c.nvars, c.clauses


def latin_square(n, holes, seed):
    """Completion of a random Latin square of order n with a fraction of its cells emptied
    (satisfiable by construction): one value per cell, each value once per row and column."""
    rng = random.Random(seed)
    rows, cols, syms = list(range(n)), list(range(n)), list(range(n))
    rng.shuffle(rows)
    rng.shuffle(cols)
    rng.shuffle(syms)
    x = lambda r, c, v: (r * n + c) * n + v + 1
    out = []
    for r in range(n):
        for c in range(n):
            if rng.random() >= holes:
                out.append([x(r, c, syms[(rows[r] + cols[c]) % n])])
    for i in range(n):
        for j in range(n):
            groups = ([x(i, j, v) for v in range(n)], [x(i, c, j) for c in range(n)],
                      [x(r, i, j) for r in range(n)])
            for g in groups:
                out.append(g)
                out += [[-g[a], -g[b]] for a in range(n) for b in range(a + 1, n)]
    return n * n * n, out


def is_prime(n):
    return n > 1 and all(n % d for d in range(2, int(n ** 0.5) + 1))


def prime_below(n):
    while not is_prime(n):
        n -= 1
    return n


def structured():
    items = []
    for bits in (17, 18, 19):
        items.append(("fact_prime_b%d" % bits, factoring(prime_below((1 << bits) - 1))))
        p = prime_below(1 << (bits // 2))
        q = prime_below((1 << bits) // p)
        items.append(("fact_semi_b%d" % bits, factoring(p * q)))
    for k in (7, 8):
        items.append(("miter_mul_b%d" % k, commutativity_miter(k)))
    for n, s in ((30, 1), (33, 2), (35, 3)):
        items.append(("latin_n%d_s%d" % (n, s), latin_square(n, 0.42, s)))
    return items


def parity_chain(n, seed, odd_twice):
    """x1 xor ... xor xn = 1 through a chain of xor definitions; with odd_twice, a second chain over a
    shuffled order asserts parity 0, so the formula is unsatisfiable."""
    rng = random.Random(seed)
    out = []
    nxt = [n]

    def chain(order, rhs):
        acc = order[0]
        for v in order[1:]:
            nxt[0] += 1
            t = nxt[0]
            out.extend([[-t, acc, v], [-t, -acc, -v], [t, -acc, v], [t, acc, -v]])
            acc = t
        out.append([acc if rhs else -acc])

    order = list(range(1, n + 1))
    chain(order, True)
    if odd_twice:
        rng.shuffle(order)
        chain(order, False)
    return nxt[0], out


def gate_chain(kind, n, seed, closed):
    """A chain of n gates (equivalence, AND or if-then-else) from variable 1, its output asserted.
    closed makes it unsatisfiable: the AND chain gets one of its inputs asserted false; the other
    two get the inputs that pass variable 1 through to the output, and variable 1 asserted false."""
    rng = random.Random(seed)
    out = []
    prev = 1
    nvars = 1
    pass_units = []
    ands = []
    for _ in range(n):
        x = nvars + 1
        g = nvars + 2
        nvars += 2
        if kind == "equiv":
            # g <-> (prev <-> x)
            out.extend([[-g, prev, -x], [-g, -prev, x], [g, prev, x], [g, -prev, -x]])
            pass_units.append([x])
        elif kind == "and":
            out.extend([[-g, prev], [-g, x], [g, -prev, -x]])
            ands.append(x)
        else:
            # g <-> (x ? prev : e)
            nvars += 1
            e = nvars
            out.extend([[-x, -prev, g], [-x, prev, -g], [x, -e, g], [x, e, -g]])
            pass_units.append([x])
        prev = g
    out.append([prev])
    if closed:
        if kind == "and":
            out.append([-ands[rng.randrange(len(ands))]])
        else:
            out.extend(pass_units)
            out.append([-1])
    return nvars, out


def chains():
    items = []
    for n, s in ((32, 1), (40, 2)):
        items.append(("parity_sat_n%d" % n, parity_chain(n, s, False)))
        items.append(("parity_unsat_n%d" % n, parity_chain(n, s, True)))
    for kind in ("equiv", "and", "ite"):
        items.append(("%s_chain_sat" % kind, gate_chain(kind, 20000, 7, False)))
        items.append(("%s_chain_unsat" % kind, gate_chain(kind, 20000, 7, True)))
    return items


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
    items += structured()
    items += chains()
    for name, (nvars, clauses) in items:
        write_cnf(os.path.join(out_dir, name + ".cnf"), nvars, clauses)
    print("%d instances in %s" % (len(items), out_dir))


if __name__ == "__main__":
    main()
