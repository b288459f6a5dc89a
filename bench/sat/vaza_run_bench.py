#!/usr/bin/env python3
"""Runs VAZA's benchmark set through vaza_bench (VAZA with its defaults, and on the plain road: the
twelve preprocessing switches, walks and lucky phases off) beside Debian's clasp, and prints per
instance time and status, then solved counts, PAR-2 per column and the ratios to clasp. An answer
that differs from clasp's, or a wrong model, fails the run (exit code 1).

Example: python3 vaza_run_bench.py build --limit 60
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS = ("default", "plain")


def timed(cmd, limit):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit + 10,
                              cwd=tempfile.gettempdir())
    except subprocess.TimeoutExpired:
        return None, limit, ""
    return proc.returncode, time.monotonic() - start, proc.stdout.decode(errors="replace")


def status_word(code):
    # clasp ends an interrupted (time-limited) run with 1; the driver with 0.
    return {10: "SAT", 20: "UNSAT"}.get(code, "TIMEOUT" if code in (None, 0, 1, 102) else "ERR%s" % code)


def record(totals, answers, column, code, secs, limit, width):
    """Counts one run in its column's solved count and PAR-2 and returns its cell of the instance line."""
    solved = code in (10, 20)
    totals[column][0] += solved
    totals[column][1] += secs if solved else 2 * limit
    if solved:
        answers[column] = code
    return " | %-*s %9.3f %7s" % (width, "", secs if solved else limit, status_word(code))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding bench/vaza_bench")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    args = ap.parse_args()

    driver = os.path.join(os.path.abspath(args.build), "bench", "vaza_bench")
    inst_dir = args.dir or os.path.join(tempfile.gettempdir(), "vaza_sat_bench")
    if not os.path.isdir(inst_dir) or not os.listdir(inst_dir):
        subprocess.run([sys.executable, os.path.join(HERE, "vaza_instances.py"), inst_dir], check=True)
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    solvers = ["vaza " + c for c in COLUMNS] + (["clasp"] if clasp else [])
    totals = {s: [0, 0.0] for s in solvers}   # solved, PAR-2
    failures = []
    print("%-32s" % "instance" + "".join(" | %-13s %9s %7s" % (s, "time", "status") for s in solvers))
    for f in files:
        path = os.path.join(inst_dir, f)
        line = "%-32s" % f[:-4]
        answers = {}
        for s in solvers:
            if s == "clasp":
                code, secs, out = timed([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit)
            else:
                code, secs, out = timed([driver, path, "%g" % args.limit, s.split()[1]], args.limit)
                if "WRONG_MODEL" in out:
                    failures.append("%s: wrong model from %s" % (f, s))
            line += record(totals, answers, s, code, secs, args.limit, 13)
        if len(set(answers.values())) > 1:
            failures.append("%s: answers differ %s" % (f, answers))
        print(line, flush=True)
    print()
    for s in solvers:
        text = "%-13s solved %2d/%2d PAR-2 %9.2f s" % (s, totals[s][0], len(files), totals[s][1])
        if clasp and s != "clasp" and totals["clasp"][1] > 0:
            text += " | ratio to clasp %.2f" % (totals[s][1] / totals["clasp"][1])
        print(text)
    for msg in failures:
        print("FAILED:", msg)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
