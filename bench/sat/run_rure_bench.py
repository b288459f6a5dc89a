#!/usr/bin/env python3
"""Runs the generated SAT instance set through the host program tvx with one RURE instance per file
(preset "plain" and the defaults) beside Debian's clasp, and prints per instance the time and status,
then solved counts, PAR-2 totals and the ratio of each RURE total to clasp's.

Example: python3 run_rure_bench.py build --limit 30
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
MODES = {"plain": ["-rure.configuration=plain"], "default": []}


def timed(cmd, limit):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=limit + 5,
                              cwd=tempfile.gettempdir())
    except subprocess.TimeoutExpired:
        return None, limit
    return proc.returncode, time.monotonic() - start


def status_word(code):
    return {10: "SAT", 20: "UNSAT"}.get(code, "TIMEOUT" if code in (None, 102) else "ERR%s" % code)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=30.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    args = ap.parse_args()
    tvx = os.path.join(os.path.abspath(args.build), "tvx")
    inst_dir = args.dir or os.path.join(tempfile.gettempdir(), "dade_sat_bench")
    if not os.path.isdir(inst_dir) or not os.listdir(inst_dir):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_instances.py"), inst_dir], check=True)
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    totals = {}

    def account(solver, code, secs):
        row = totals.setdefault(solver, [0, 0, 0.0])
        row[1] += 1
        ok = code in (10, 20)
        row[0] += ok
        row[2] += secs if ok else 2 * args.limit

    head = "%-20s" % "instance"
    for m in MODES:
        head += " | rure %-7s %8s %7s" % (m, "time", "status")
    head += " | %8s %7s" % ("clasp", "status")
    print(head)
    for f in files:
        path = os.path.join(inst_dir, f)
        line = "%-20s" % f[:-4]
        for m, extra in MODES.items():
            code, secs = timed([tvx, "-cnf=" + path, "-rure.algorithm_enable=true", "-log_file_enable=false",
                                "-rure.search_time_limit=%g" % args.limit] + extra, args.limit)
            if code == 102:
                secs = max(secs, args.limit)
            account("rure " + m, code, secs)
            line += " | %12s %8.3f %7s" % ("", secs, status_word(code))
        if clasp:
            code, secs = timed([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit)
            account("clasp", code, secs)
            line += " | %8.3f %7s" % (secs, status_word(code))
        print(line, flush=True)
    print()
    for solver, (solved, count, par2) in totals.items():
        ratio = ""
        if "clasp" in totals and solver != "clasp" and totals["clasp"][2] > 0:
            ratio = "  ratio to clasp %.2f" % (par2 / totals["clasp"][2])
        print("%-14s solved %3d/%-3d PAR-2 %9.1f%s" % (solver, solved, count, par2, ratio))


if __name__ == "__main__":
    main()
