#!/usr/bin/env python3
"""Runs the DADE benchmark driver (and Debian's clasp when installed) on the generated instance set
and prints per-instance times, solved counts and PAR-2 scores.

Example: python3 run_bench.py build/bench/dade_bench --limit 60
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(cmd, limit):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=limit)
    except subprocess.TimeoutExpired:
        return None, limit
    elapsed = time.monotonic() - start
    status = {10: "SAT", 20: "UNSAT"}.get(proc.returncode)
    if status is None and b"WRONG_MODEL" in proc.stdout:
        status = "WRONG"
    return status, elapsed


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("dade_bench", help="path of the dade_bench executable")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    args = ap.parse_args()

    inst_dir = args.dir or os.path.join(tempfile.gettempdir(), "dade_sat_bench")
    if not os.path.isdir(inst_dir) or not os.listdir(inst_dir):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_instances.py"), inst_dir], check=True)
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    clasp = shutil.which("clasp")

    totals = {"dade": [0, 0.0], "clasp": [0, 0.0]}
    print("%-24s %10s %8s %10s %8s" % ("instance", "dade", "status", "clasp", "status"))
    for f in files:
        path = os.path.join(inst_dir, f)
        row = [f[:-4]]
        for name, cmd in (("dade", [args.dade_bench, path, str(args.limit)]),
                          ("clasp", [clasp, "-q", path] if clasp else None)):
            if cmd is None:
                row += ["-", "-"]
                continue
            status, secs = run(cmd, args.limit)
            if status in ("SAT", "UNSAT"):
                totals[name][0] += 1
                totals[name][1] += secs
            else:
                totals[name][1] += 2 * args.limit
            row += ["%.3f" % secs, status or "TIMEOUT"]
        print("%-24s %10s %8s %10s %8s" % tuple(row))
    n = len(files)
    print()
    print("dade : solved %d/%d, PAR-2 %.2f s" % (totals["dade"][0], n, totals["dade"][1]))
    if clasp:
        print("clasp: solved %d/%d, PAR-2 %.2f s" % (totals["clasp"][0], n, totals["clasp"][1]))
        if totals["clasp"][1] > 0:
            print("ratio dade/clasp (PAR-2): %.2f" % (totals["dade"][1] / totals["clasp"][1]))


if __name__ == "__main__":
    main()
