#!/usr/bin/env python3
"""VAZA's benchmark set: the seeded families of gen_instances.py (random 3-SAT near the threshold
with 250-400 variables, pigeonhole 8-11, Tseytin parity on random regular graphs, colouring near the
threshold) and bounded-model-checking-like chains: a counter unrolled k steps with a safety property
(SAT when the bad state is reachable within k steps, UNSAT otherwise).

Example: python3 vaza_instances.py /tmp/vaza_sat_bench
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_instances import colouring, pigeonhole, random_3sat, tseitin, write_cnf  # noqa: E402


def counter_chain(bits, steps, bad):
    """A bits-wide counter from 0 that either increments or holds at each step (a free input per
    step), unrolled `steps` times; the property is 'the counter never equals `bad`'. The formula
    asserts that the bad state is reached at some step: SAT exactly when bad <= steps."""
    nv = [0]

    def new():
        nv[0] += 1
        return nv[0]

    clauses = []
    state = [new() for _ in range(bits)]
    for b in state:
        clauses.append([-b])                      # initial state 0
    reach = []
    for _ in range(steps):
        inc = new()                               # input: increment now
        carry = inc
        nxt = []
        for b in state:
            s = new()                             # s = b xor carry
            clauses += [[-s, b, carry], [-s, -b, -carry], [s, -b, carry], [s, b, -carry]]
            c2 = new()                            # c2 = b and carry
            clauses += [[-c2, b], [-c2, carry], [c2, -b, -carry]]
            nxt.append(s)
            carry = c2
        clauses.append([-carry])                  # no overflow
        state = nxt
        hit = new()                               # hit <-> state == bad
        for i, b in enumerate(state):
            clauses.append([-hit, b if (bad >> i) & 1 else -b])
        clauses.append([hit] + [-b if (bad >> i) & 1 else b for i, b in enumerate(state)])
        reach.append(hit)
    clauses.append(reach)
    return nv[0], clauses


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "vaza_sat_bench"
    os.makedirs(out_dir, exist_ok=True)
    items = []
    for n, seeds in ((250, range(1, 5)), (300, range(1, 4)), (350, range(1, 3)), (400, range(1, 2))):
        for s in seeds:
            items.append(("rand3_n%d_s%d" % (n, s), random_3sat(n, 4.26, 7000 * n + s)))
    for p in (8, 9, 10, 11):
        items.append(("php_%d" % p, pigeonhole(p)))
    for n in (20, 24, 28):
        items.append(("tseitin_unsat_v%d" % n, tseitin(n, n, True)))
    for n in (100, 300):
        items.append(("tseitin_sat_v%d" % n, tseitin(n, n, False)))
    for s in range(1, 3):
        items.append(("col3_n250_s%d" % s, colouring(250, 575, 3, s)))
        items.append(("col4_n100_s%d" % s, colouring(100, 440 + 10 * s, 4, 100 + s)))
    for bits, steps, bad in ((8, 60, 60), (8, 60, 61), (9, 90, 90), (9, 90, 91), (10, 120, 121)):
        items.append(("bmc_counter_b%d_k%d_bad%d" % (bits, steps, bad), counter_chain(bits, steps, bad)))
    for name, (nvars, clauses) in items:
        write_cnf(os.path.join(out_dir, name + ".cnf"), nvars, clauses)
    print("%d instances in %s" % (len(items), out_dir))


if __name__ == "__main__":
    main()
