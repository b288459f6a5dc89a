#!/usr/bin/env python3
"""Clauses and solving time of one model under the pbct encodings a user can choose.

The model: ten "exactly 20 of 60" rows over 120 variables and one weighted row (weights 1-4,
at most 140), all seeded. Each setting encodes every row through pbct into one clause storage,
DADE solves it, and the model found is checked against the rows themselves (not the clauses).
Printed per setting: clauses, variables, the solve's wall time (median of --repeat runs) and
the check. A setting whose model breaks a row, or that finds none, prints WRONG and makes the
driver exit with 1.

Example: PYTHONPATH=build/python:. taskset -c 0-3 python3 bench/encoder/sum_encodings.py
"""
import argparse
import random
import statistics
import sys
import time

import dulmet.talvex as tx
import dulmet.talvex.pbct as pb

SEED = 20261229
VARIABLES = 120
CARD_ROWS = 10
CARD_TERMS = 60
CARD_BOUND = 20
WEIGHTED_BOUND = 140

# (name, encoder of the cardinality rows, encoder of the weighted row)
SETTINGS = [
    ("the modes' choice (BEST / ADDER)", pb.AMK_Encoder_type.BEST, pb.PB_Encoder_type.ADDER),
    ("cardinality networks (CARD / ADDER)", pb.AMK_Encoder_type.CARD, pb.PB_Encoder_type.ADDER),
    ("BDDs for every row (BDD / BDD)", pb.AMK_Encoder_type.BDD, pb.PB_Encoder_type.BDD),
    ("sorting networks for the weighted row", pb.AMK_Encoder_type.BEST, pb.PB_Encoder_type.SORTINGNETWORKS),
    ("BEST for the weighted row too", pb.AMK_Encoder_type.BEST, pb.PB_Encoder_type.BEST),
]


def make_rows():
    """The rows as (terms [(weight, variable)], comparator, bound)."""
    rng = random.Random(SEED)
    rows = []
    for _ in range(CARD_ROWS):
        chosen = rng.sample(range(1, VARIABLES + 1), CARD_TERMS)
        rows.append(([(1, v) for v in chosen], pb.Comparator_type.BOTH, CARD_BOUND))
    rows.append(([(rng.randint(1, 4), v) for v in range(1, VARIABLES + 1)], pb.Comparator_type.LEQ, WEIGHTED_BOUND))
    return rows


def encode(rows, amk, pbe):
    clauses = []
    aux = pb.AuxVarManager(VARIABLES + 1)
    for terms, comparator, bound in rows:
        config = pb.PBConfig()
        config.amk_encoder = amk
        config.pb_encoder = pbe
        config.max_clauses_per_constraint = 1000000
        db = pb.VectorClauseDatabase(config)
        lits = [pb.WeightedLit(v, w) for w, v in terms]
        pb.pb2cnf(config).encode2(pb.PBConstraint(lits, comparator, bound), db, aux)
        clauses.extend(list(c) for c in db.get_clauses())
    return clauses


def holds(rows, model):
    value = {abs(l): l > 0 for l in model}
    for terms, comparator, bound in rows:
        total = sum(w for w, v in terms if value.get(v, False))
        if comparator == pb.Comparator_type.BOTH and total != bound:
            return False
        if comparator == pb.Comparator_type.LEQ and total > bound:
            return False
    return True


def solve(clauses):
    m = tx.manager()
    m.init({"dade.algorithm_enable": "true", "log_console_enable": "false", "log_file_enable": "false"})
    s = tx.cnf_storage()
    for c in clauses:
        s.add_clause(tx.int_vector(c))
    m.set_input_cnf_storage(s)
    start = time.perf_counter()
    status = m.run()
    took = time.perf_counter() - start
    model = list(m.get_witness_data(tx.algorithm_type.dade).get_witness()) if status == 10 else []
    m.stop()
    return status, took, model


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--repeat", type=int, default=3, help="solves per setting (the median is printed)")
    args = ap.parse_args()
    rows = make_rows()
    print("%-40s %9s %9s %10s  %s" % ("setting", "clauses", "vars", "solve (s)", "check"))
    failed = False
    for name, amk, pbe in SETTINGS:
        clauses = encode(rows, amk, pbe)
        variables = max((abs(l) for c in clauses for l in c), default=0)
        times = []
        ok = True
        for _ in range(max(1, args.repeat)):
            status, took, model = solve(clauses)
            times.append(took)
            ok = ok and status == 10 and holds(rows, model)
        failed = failed or not ok
        print("%-40s %9d %9d %10.2f  %s" % (name, len(clauses), variables, statistics.median(times),
                                             "ok" if ok else "WRONG"), flush=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
