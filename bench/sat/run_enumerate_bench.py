#!/usr/bin/env python3
"""Enumerates every solution of a small formula (the n-queens problem, 92 solutions for n = 8) by
blocking clauses on each SAT engine through one manager: each run takes the formula with the
negations of the models found so far, until the formula is unsatisfiable. Every model is checked
against the clauses and must be new; the count must be the known one. Debian's clasp enumerates the
same formula with its own enumeration (clasp -n 0) beside them, where it is installed.

Printed per engine: the solutions, the runs, the whole time, and the median and largest wall time
of one run (what a run costs, whatever its work, is what this measures). A wrong count, a model
that breaks a clause or comes twice, or a status other than 10 or the final 20 fails the driver
(exit code 1).

Example: PYTHONPATH=build/python:. python3 bench/sat/run_enumerate_bench.py --queens 8
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import dulmet.talvex as tx

ENGINES = ("dade", "vaza", "rure")
# Solutions of the n-queens problem for n = 1 .. 10.
KNOWN = {1: 1, 2: 0, 3: 0, 4: 2, 5: 10, 6: 4, 7: 40, 8: 92, 9: 352, 10: 724}


def queens(n):
    """The clauses of n queens on an n x n board, one variable per square (row-major from 1)."""
    def x(r, c):
        return r * n + c + 1

    clauses = [[x(r, c) for c in range(n)] for r in range(n)]
    squares = [(r, c) for r in range(n) for c in range(n)]
    for i, (r1, c1) in enumerate(squares):
        for r2, c2 in squares[i + 1:]:
            if r1 == r2 or c1 == c2 or abs(r1 - r2) == abs(c1 - c2):
                clauses.append([-x(r1, c1), -x(r2, c2)])
    return clauses, n * n


def satisfies(clauses, model):
    value = {abs(lit): lit > 0 for lit in model}
    return all(any(value.get(abs(lit)) == (lit > 0) for lit in clause) for clause in clauses)


def enumerate_on(m, engine, clauses, variables):
    """(solutions, run times, failure text or None) of one engine by blocking clauses."""
    m.set_params({e + ".algorithm_enable": "true" if e == engine else "false" for e in ENGINES})
    blocks = []
    seen = set()
    times = []
    while True:
        storage = tx.cnf_storage()
        for clause in clauses + blocks:
            storage.add_clause(tx.int_vector(clause))
        m.set_input_cnf_storage(storage)
        start = time.perf_counter()
        status = m.run()
        times.append(time.perf_counter() - start)
        if status == 20:
            return len(seen), times, None
        if status != 10:
            return len(seen), times, "status %d" % status
        model = [lit for lit in m.get_witness_data(getattr(tx.algorithm_type, engine)).get_witness() if lit != 0]
        model = [lit for lit in model if abs(lit) <= variables]
        if len(model) != variables or not satisfies(clauses + blocks, model):
            return len(seen), times, "a model that breaks a clause"
        key = tuple(sorted(lit for lit in model if lit > 0))
        if key in seen:
            return len(seen), times, "a model found twice"
        seen.add(key)
        blocks.append([-lit for lit in model])


def clasp_enumerates(clauses, variables, folder):
    """(models, seconds) of clasp -n 0 on the formula, or None without clasp."""
    clasp = shutil.which("clasp")
    if clasp is None:
        return None
    path = os.path.join(folder, "queens.cnf")
    with open(path, "w") as f:
        f.write("p cnf %d %d\n" % (variables, len(clauses)))
        for clause in clauses:
            f.write(" ".join(map(str, clause)) + " 0\n")
    start = time.perf_counter()
    done = subprocess.run([clasp, "-n", "0", "-q", path], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          timeout=600)
    took = time.perf_counter() - start
    found = re.search(r"^c Models\s*:\s*(\d+)", done.stdout.decode(errors="replace"), re.M)
    return (int(found.group(1)) if found else -1), took


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("build", nargs="?", help="the build folder (unused: the module comes from PYTHONPATH)")
    parser.add_argument("--queens", type=int, default=8, help="board size, 1 to 10 (default 8)")
    parser.add_argument("--engines", default=",".join(ENGINES), help="engines to run, comma-separated")
    args = parser.parse_args()
    if args.queens not in KNOWN:
        parser.error("--queens must be 1 to 10")
    engines = [e for e in args.engines.split(",") if e]
    unknown = [e for e in engines if e not in ENGINES]
    if unknown:
        parser.error("unknown engines: %s (known: %s)" % (", ".join(unknown), ", ".join(ENGINES)))
    clauses, variables = queens(args.queens)
    expected = KNOWN[args.queens]
    print("%d queens: %d variables, %d clauses, %d solutions" % (args.queens, variables, len(clauses), expected))
    print("%-6s %9s %6s %10s %13s %12s" % ("engine", "solutions", "runs", "total s", "median run ms", "max run ms"))
    failed = False
    with tempfile.TemporaryDirectory() as folder:
        cwd = os.getcwd()
        os.chdir(folder)
        m = tx.manager()
        try:
            assert m.init({"log_console_enable": "false", "log_file_enable": "false"})
            for engine in engines:
                found, times, failure = enumerate_on(m, engine, clauses, variables)
                wrong = failure or (None if found == expected else "%d solutions, not %d" % (found, expected))
                print("%-6s %9d %6d %10.3f %13.2f %12.2f%s" % (
                    engine, found, len(times), sum(times), 1000 * statistics.median(times), 1000 * max(times),
                    "  WRONG: " + wrong if wrong else ""))
                failed = failed or wrong is not None
        finally:
            m.stop()
            del m
            os.chdir(cwd)
        peer = clasp_enumerates(clauses, variables, folder)
    if peer is None:
        print("clasp  not installed")
    else:
        models, took = peer
        print("%-6s %9d %6s %10.3f   (clasp -n 0, one process)%s" % (
            "clasp", models, "-", took, "" if models == expected else "  DIFFERS"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
