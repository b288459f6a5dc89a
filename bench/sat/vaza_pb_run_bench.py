#!/usr/bin/env python3
"""Runs the CNF-plus-rows set of vaza_pb_instances.py through vaza_bench with its rows files (rows
propagated, and rows checked on models only) and, unless --no-clasp, clasp on the same instances in OPB form; prints
per instance time and status, then solved counts and PAR-2 per column. A run that fails shows ERR
(WRONG for a wrong model); an answer that differs between columns, a wrong model, or every VAZA
run failing fails the driver (exit code 1).

Example: python3 vaza_pb_run_bench.py build --limit 60 --no-clasp
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vaza_run_bench import bench_runs, record, solve_clasp, solve_vaza  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS = ("prop", "lazy")


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding bench/vaza_bench")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--no-clasp", action="store_true", help="leave out the clasp column")
    args = ap.parse_args()

    driver = os.path.join(os.path.abspath(args.build), "bench", "vaza_bench")
    inst_dir = bench_runs.instance_folder(args.dir, os.path.join(tempfile.gettempdir(), "vaza_pb_bench"),
                                          os.path.join(HERE, "vaza_pb_instances.py"))
    names = sorted(f[:-4] for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    clasp = None if args.no_clasp else shutil.which("clasp")
    solvers = ["vaza " + c for c in COLUMNS] + (["clasp"] if clasp else [])
    totals = {s: [0, 0.0] for s in solvers}
    outcome = bench_runs.Outcome()
    print("%-16s" % "instance" + "".join(" | %-10s %9s %7s" % (s, "time", "status") for s in solvers))
    for name in names:
        base = os.path.join(inst_dir, name)
        line = "%-16s" % name
        answers = {}
        for s in solvers:
            if s == "clasp":
                word, secs = solve_clasp(clasp, base + ".opb", args.limit)
            else:
                word, secs = solve_vaza(driver, [base + ".cnf", "default", base + ".rows", s.split()[1]], args.limit)
            if word == "WRONG":
                outcome.wrong_answer("%s: wrong model from %s" % (name, s))
            line += record(totals, answers, outcome, s, word, secs, args.limit, 10)
        outcome.compare(name, answers)
        print(line, flush=True)
    print()
    for s in solvers:
        print("%-10s solved %2d/%2d PAR-2 %9.2f s" % (s, totals[s][0], len(names), totals[s][1]))
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
