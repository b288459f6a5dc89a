#!/usr/bin/env python3
"""Writes the fixed, seeded MaxSAT benchmark set in the "p wcnf V C top" form: weighted partial
random instances, weighted set cover, weighted vertex cover, weighted graph colouring and
timetabling-like instances, each family from small (seconds) to large (near the time limit). The
weighted max-cut generator (no hard clauses) serves seed_runs.py.

Example: python3 gen_instances.py /tmp/maxsat_set
"""
import os
import random
import sys


def write(path, nvars, hard, soft):
    top = sum(w for w, _ in soft) + 1
    with open(path, "w") as f:
        f.write("p wcnf %d %d %d\n" % (nvars, len(hard) + len(soft), top))
        for c in hard:
            f.write("%d %s 0\n" % (top, " ".join(map(str, c))))
        for w, c in soft:
            f.write("%d %s 0\n" % (w, " ".join(map(str, c))))


def random_partial(rng, n, ratio):
    # Random 3-clauses (hard) below the threshold, weighted unit and binary softs.
    hard = []
    for _ in range(int(n * ratio)):
        vs = rng.sample(range(1, n + 1), 3)
        hard.append([v if rng.random() < 0.5 else -v for v in vs])
    soft = []
    for v in range(1, n + 1):
        soft.append((rng.randint(1, 20), [v if rng.random() < 0.5 else -v]))
    for _ in range(n):
        a, b = rng.sample(range(1, n + 1), 2)
        soft.append((rng.randint(1, 20), [a if rng.random() < 0.5 else -a, b if rng.random() < 0.5 else -b]))
    return n, hard, soft


def set_cover(rng, elements, sets, density, max_weight=50):
    members = [[e for e in range(elements) if rng.random() < density] for _ in range(sets)]
    hard = []
    for e in range(elements):
        cover = [s + 1 for s in range(sets) if e in members[s]]
        if not cover:
            s = rng.randrange(sets)
            members[s].append(e)
            cover = [s + 1]
        hard.append(cover)
    soft = [(rng.randint(1, max_weight), [-(s + 1)]) for s in range(sets)]
    return sets, hard, soft


def vertex_cover(rng, vertices, p, max_weight=40):
    # Every edge covered (hard), each chosen vertex costs its weight.
    hard = [[u + 1, v + 1] for u in range(vertices) for v in range(u + 1, vertices) if rng.random() < p]
    soft = [(rng.randint(1, max_weight), [-(v + 1)]) for v in range(vertices)]
    return vertices, hard, soft


def max_cut(rng, vertices, p, max_weight=100):
    # An edge (u, v) of weight w gives the soft clauses (u | v) and (-u | -v) of weight w: a cut edge
    # satisfies both, an uncut one breaks one, so the cost is the weight of the edges not cut.
    soft = []
    for u in range(1, vertices + 1):
        for v in range(u + 1, vertices + 1):
            if rng.random() < p:
                w = rng.randint(1, max_weight)
                soft += [(w, [u, v]), (w, [-u, -v])]
    return vertices, [], soft


def graph_colouring(rng, vertices, colours, p):
    def x(v, c):
        return v * colours + c + 1

    used = vertices * colours  # y_c = used + c + 1
    hard, soft = [], []
    for v in range(vertices):
        hard.append([x(v, c) for c in range(colours)])
        for c in range(colours):
            for d in range(c + 1, colours):
                hard.append([-x(v, c), -x(v, d)])
            hard.append([-x(v, c), used + c + 1])
    for u in range(vertices):
        for v in range(u + 1, vertices):
            if rng.random() < p:
                w = rng.randint(5, 30)
                for c in range(colours):
                    # A hard edge, or a weighted conflict for the lighter ones.
                    if w > 25:
                        hard.append([-x(u, c), -x(v, c)])
                    else:
                        soft.append((w, [-x(u, c), -x(v, c)]))
    for c in range(colours):
        soft.append((rng.randint(1, 10) * (c + 1), [-(used + c + 1)]))
    return used + colours, hard, soft


def timetabling(rng, events, slots, clash_p, heavy_p):
    def x(e, t):
        return e * slots + t + 1

    hard, soft = [], []
    for e in range(events):
        hard.append([x(e, t) for t in range(slots)])
        for t in range(slots):
            for u in range(t + 1, slots):
                hard.append([-x(e, t), -x(e, u)])
    for e in range(events):
        for f in range(e + 1, events):
            r = rng.random()
            # Clashes (shared students) and capacity (two large events never share a slot).
            if r < clash_p + heavy_p:
                for t in range(slots):
                    hard.append([-x(e, t), -x(f, t)])
    for e in range(events):
        for t in rng.sample(range(slots), max(1, slots // 3)):
            soft.append((rng.randint(1, 9), [x(e, t)]))
        for t in rng.sample(range(slots), max(1, slots // 4)):
            soft.append((rng.randint(1, 9), [-x(e, t)]))
    return events * slots, hard, soft


FAMILIES = [
    ("rnd", random_partial, [(50, 2.0), (70, 2.5), (90, 3.0), (120, 3.5), (160, 4.0)]),
    ("cover", set_cover, [(40, 30, 0.15), (80, 60, 0.08), (150, 100, 0.05), (250, 160, 0.03)]),
    ("vcover", vertex_cover, [(40, 0.15), (80, 0.08), (140, 0.05), (220, 0.03)]),
    ("colour", graph_colouring, [(20, 4, 0.25), (35, 5, 0.2), (50, 6, 0.2), (80, 7, 0.15)]),
    ("tt", timetabling, [(20, 6, 0.15, 0.05), (28, 8, 0.14, 0.05), (36, 10, 0.12, 0.04), (45, 12, 0.1, 0.03)]),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "maxsat_set"
    os.makedirs(out, exist_ok=True)
    names = []
    for family, make, sizes in FAMILIES:
        for i, args in enumerate(sizes):
            rng = random.Random("%s-%d" % (family, i))
            n, hard, soft = make(rng, *args)
            name = "%s_%d.wcnf" % (family, i)
            write(os.path.join(out, name), n, hard, soft)
            names.append(name)
    print("\n".join(names))


if __name__ == "__main__":
    main()
