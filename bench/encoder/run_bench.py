#!/usr/bin/env python3
"""Encoding throughput of the formula encoder on a fixed, seeded formula set.

Each family is stated with hb_encoder expressions; their texts (exactly what a Model in encoder
mode hands over) are encoded through the Python formula_encoder with encd.multithreading_auto
false, once with every stage thread count 1 and once with the stage counts at the core count.
The per-constraint generation pool takes encd.generate_constraint_threads as well, so the all-cores
run sets that one to the core count and the parsing, checking, for-all and template stages too.
Printed per family: wall time, constraints/s, clauses/s and the speed-up, then the whole set; the
same families built by a Model in container mode are timed beside them for information. A run that
fails (refused, raising, or giving other clause counts on 1 and N threads) shows ERR or WRONG in its
row and fails the driver (exit code 1).

Example: PYTHONPATH=build/python:. python3 bench/encoder/run_bench.py --cores 8
"""
import argparse
import gc
import os
import random
import sys
import time

import dulmet.talvex as tx
from hb_encoder import Model, Sum, SumIt

SEED = 20261219


class Family:
    """A named formula family: its arrays, a builder that states its constraints on a Model, and the
    texts of those constraints (stated once on a Model of `texts_manager`)."""

    def __init__(self, name, arrays, build, texts_manager):
        self.name = name
        self.arrays = arrays   # (name, dims as a keyword dict)
        self.build = build     # model, variables by name, indexes by name -> [(expression, foralls)]
        constraints = self.state(Model(texts_manager, "texts"))
        self.count = len(constraints)
        self.texts = [(str(e), "Foralls: " + str(f)) for e, f in constraints]

    def state(self, model):
        made = {name: model.create_variables(name, **dims) for name, dims in self.arrays}
        indexes = dict(zip("ijkr", model.get_indexes(["i", "j", "k", "r"])))
        return self.build(made, indexes)


def families(scale, texts_manager):
    rng = random.Random(SEED)
    out = []

    # exactly one per row and per column of an n x n array, at most one on the central diagonals
    n = int(160 * scale)

    def assignment(v, ix):
        x, i, j = v["x"], ix["i"], ix["j"]
        rows = [(Sum(x[i, "b"], b=range(n)) == 1, {"i": range(n)}), (Sum(x["a", j], a=range(n)) == 1, {"j": range(n)})]
        return rows + [(SumIt([x[a, a - d] for a in range(n) if 0 <= a - d < n]) <= 1, {})
                       for d in range(-(n // 4), n // 4)]
    out.append(Family("assignment n x n (exactly-one rows/columns)", [("x", {"i": n, "j": n})], assignment,
                      texts_manager))

    # capacity rows with random coefficients over "for all" ranges
    rows, cols = int(400 * scale), 40
    blocks = [[rng.randint(1, 30) for _ in range(cols)] for _ in range(20)]

    def capacity(v, ix):
        y, r = v["y"], ix["r"]
        return [(SumIt([w * y[r, c] for c, w in enumerate(weights)]) <= sum(weights) // 3,
                 {"r": range(b * rows // 20, (b + 1) * rows // 20)}) for b, weights in enumerate(blocks)]
    out.append(Family("pseudo-Boolean capacity rows", [("y", {"r": rows, "c": cols})], capacity, texts_manager))

    # graph colouring: a few thousand edge constraints over the colours, exactly one colour per vertex
    vertices, colours = int(1000 * scale), 6
    edges = set()
    while len(edges) < 3 * vertices:
        a, b = rng.randrange(vertices), rng.randrange(vertices)
        if a != b:
            edges.add((min(a, b), max(a, b)))

    def colouring(v, ix):
        col, k, i = v["col"], ix["k"], ix["i"]
        return [(~col[a, k] | ~col[b, k], {"k": range(colours)}) for a, b in sorted(edges)] + \
            [(Sum(col[i, "c"], c=range(colours)) == 1, {"i": range(vertices)})]
    out.append(Family("graph colouring", [("col", {"v": vertices, "k": colours})], colouring, texts_manager))

    # many small constraints and a few with 10^5 points
    points = int(100000 * scale)
    small = [(rng.randrange(64), rng.randrange(64), rng.randrange(8)) for _ in range(600)]

    def mix(v, ix):
        z, w, i = v["z"], v["w"], ix["i"]
        chains = [~z[i] | z[i + 1], z[i] | ~z[i + 1], ~z[i] | ~z[i + 1] | w[0, 0], z[i] | z[i + 1]]
        return [(c, {"i": range(points)}) for c in chains] + \
            [(w[a, c] | ~w[b, (c + 1) % 8] | w[(a + b) % 64, c], {}) for a, b, c in small]
    out.append(Family("mix: small constraints and 10^5-point chains", [("z", {"i": points + 1}), ("w", {"i": 64, "j": 8})],
                      mix, texts_manager))
    return out


def manager(threads):
    m = tx.manager()
    params = {"log_console_output_level": "error", "log_file_enable": "false",
              "encd.multithreading_auto": "false"}
    for p in ("generate_ast_threads", "checking_ast_threads", "generate_forall_threads",
              "generate_template_threads", "generate_constraint_threads"):
        params["encd." + p] = str(threads)
    if not m.init(params):
        raise RuntimeError("the manager refused its parameters")
    return m


def encode(family, threads):
    """(seconds, clauses) of one encoding; raises when the encoder refuses the family."""
    m = manager(threads)
    try:
        enc = m.create_formula_encoder("bench")
        for name, dims in family.arrays:
            enc.create_variables(name, list(dims.values()))
        for text, foralls in family.texts:
            enc.add_constraint(text, foralls)
        start = time.perf_counter()
        ok = enc.generate_cnf()
        elapsed = time.perf_counter() - start
        clauses = enc.get_cnf_storage().get_clause_count()
        del enc
    finally:
        m.stop()
        del m
        gc.collect()
    if not ok:
        raise RuntimeError("the encoder refused the family")
    return elapsed, clauses


def container(family):
    """Seconds of the same family built by a Model in container mode; raises when it is refused."""
    m = manager(1)
    try:
        model = Model(m, "box")
        start = time.perf_counter()
        for expression, foralls in family.state(model):
            model.add_constraint(expression, **foralls)
        built = model.build_cnf()
        elapsed = time.perf_counter() - start
        del model
    finally:
        m.stop()
        del m
        gc.collect()
    if built is not True:
        raise RuntimeError("the Model refused the family")
    return elapsed


def attempt(failures, what, run, *args):
    """The run's result, or None (and the reason among the failures) when it raised."""
    try:
        return run(*args)
    except Exception as e:  # noqa: BLE001 - any failure of a run is reported, and the next run goes on
        failures.append("%s: %s" % (what, e))
        return None


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cores", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--no-container", action="store_true", help="skip the container-mode timing")
    args = ap.parse_args()
    print("cores = %d, scale = %.2f, seed = %d" % (args.cores, args.scale, SEED))
    texts = manager(1)
    fams = families(args.scale, texts)
    texts.stop()
    del texts
    gc.collect()
    header = "%-46s %8s %9s %10s %8s %12s %12s %8s %10s" % (
        "family", "constr", "clauses", "1 thr (s)", "N (s)", "constr/s N", "clauses/s N", "speed-up", "box (s)")
    print(header)
    total1 = totaln = 0.0
    failures = []
    for family in fams:
        one = attempt(failures, "%s, 1 thread" % family.name, encode, family, 1)
        many = attempt(failures, "%s, %d threads" % (family.name, args.cores), encode, family, args.cores)
        box = "-"
        if not args.no_container:
            secs = attempt(failures, "%s, container" % family.name, container, family)
            box = "ERR" if secs is None else "%.2f" % secs
        if one is None or many is None:
            print("%-46s %8d %9s %10s %8s %12s %12s %8s %10s" % (
                family.name, family.count, "ERR", "-" if one is None else "%.2f" % one[0],
                "-" if many is None else "%.2f" % many[0], "-", "-", "-", box), flush=True)
            continue
        (t1, c1), (tn, cn) = one, many
        note = ""
        if c1 != cn:
            failures.append("%s: %d clauses on 1 thread, %d on %d" % (family.name, c1, cn, args.cores))
            note = "  WRONG: clause counts differ"
        total1 += t1
        totaln += tn
        print("%-46s %8d %9d %10.2f %8.2f %12.0f %12.0f %8.2f %10s%s" % (
            family.name, family.count, cn, t1, tn, family.count / tn, cn / tn, t1 / tn, box, note), flush=True)
    if totaln > 0:
        print("whole set: 1 thread %.2f s, %d cores %.2f s, speed-up %.2f" % (total1, args.cores, totaln,
                                                                            total1 / totaln))
    for note in failures:
        print("FAILED:", note)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
