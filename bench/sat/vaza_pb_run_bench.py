#!/usr/bin/env python3
"""Runs the CNF-plus-rows set of vaza_pb_instances.py through vaza_bench with its rows files (rows
propagated, and rows checked on models only) and, unless --no-clasp, clasp on the same instances in OPB form; prints
per instance time and status, then solved counts and PAR-2 per column. An answer that differs
between columns, or a wrong model, fails the run (exit code 1).

Example: python3 vaza_pb_run_bench.py build --limit 60 --no-clasp
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from vaza_run_bench import record, timed  # noqa: E402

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
    inst_dir = args.dir or os.path.join(tempfile.gettempdir(), "vaza_pb_bench")
    if not os.path.isdir(inst_dir) or not os.listdir(inst_dir):
        subprocess.run([sys.executable, os.path.join(HERE, "vaza_pb_instances.py"), inst_dir], check=True)
    names = sorted(f[:-4] for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    clasp = None if args.no_clasp else shutil.which("clasp")
    solvers = ["vaza " + c for c in COLUMNS] + (["clasp"] if clasp else [])
    totals = {s: [0, 0.0] for s in solvers}
    failures = []
    print("%-16s" % "instance" + "".join(" | %-10s %9s %7s" % (s, "time", "status") for s in solvers))
    for name in names:
        base = os.path.join(inst_dir, name)
        line = "%-16s" % name
        answers = {}
        for s in solvers:
            if s == "clasp":
                code, secs, out = timed([clasp, "-q", "--time-limit=%d" % int(args.limit), base + ".opb"], args.limit)
            else:
                code, secs, out = timed([driver, base + ".cnf", "%g" % args.limit, "default", base + ".rows",
                                         s.split()[1]], args.limit)
                if "WRONG_MODEL" in out:
                    failures.append("%s: wrong model from %s" % (name, s))
            line += record(totals, answers, s, code, secs, args.limit, 10)
        if len(set(answers.values())) > 1:
            failures.append("%s: answers differ %s" % (name, answers))
        print(line, flush=True)
    print()
    for s in solvers:
        print("%-10s solved %2d/%2d PAR-2 %9.2f s" % (s, totals[s][0], len(names), totals[s][1]))
    for msg in failures:
        print("FAILED:", msg)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
