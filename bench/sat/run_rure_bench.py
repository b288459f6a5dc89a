#!/usr/bin/env python3
"""Runs the generated SAT instance set through the host program tvx with RURE beside Debian's clasp:
one instance per file (preset "plain" and the defaults) and the portfolio of eight instances over the
bundled region samples/rure_portfolio.pcs. Prints per instance the time and status (and for the
portfolio the winning instance and the stop latency: from the winner's exit-code line to the last
"finished (after abort)" line, by the log's timestamps), then solved counts, PAR-2 totals, the ratio
of each RURE total to clasp's, the ratio of the one-instance defaults to the portfolio, how often
each portfolio instance won and the largest stop latency.

Example: python3 run_rure_bench.py build --limit 30 --modes default,portfolio
"""
import argparse
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
REGION = os.path.join(os.path.dirname(os.path.dirname(HERE)), "samples", "rure_portfolio.pcs")
MODES = {
    "plain": ["-rure.configuration=plain"],
    "default": [],
    "portfolio": ["-rure.one_plus_one_use=true", "-input_pcs_file=" + REGION, "-rure.instance=8"],
}
# Presets of the portfolio's instances by id; ids 4 and up run configurations generated from the region.
PRESETS = {1: "default", 2: "sat", 3: "unsat"}
STAMP = r"^\((\d+):(\d+):(\d+)\.(\d+)\)"


def timed(cmd, limit, keep_output=False):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE if keep_output else subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL, timeout=limit + 5, cwd=tempfile.gettempdir())
    except subprocess.TimeoutExpired:
        return None, limit, ""
    out = proc.stdout.decode("utf-8", "replace") if keep_output else ""
    return proc.returncode, time.monotonic() - start, out


def seconds_of(line):
    m = re.match(STAMP, line)
    if not m:
        return None
    h, mi, s, frac = m.groups()
    return int(h) * 3600 + int(mi) * 60 + int(s) + int(frac) / 10.0 ** len(frac)


def race_of(output):
    """(winner id, stop latency in seconds) of a portfolio run's log; None where the log lacks them."""
    winner = re.search(r"Solver \(id = (\d+)\) finished first", output)
    if not winner:
        return None, None
    wid = winner.group(1)
    exit_at = last_stop = None
    for line in output.splitlines():
        if exit_at is None and ("Solver (id = %s) exit code" % wid) in line:
            exit_at = seconds_of(line)
        elif "finished (after abort)" in line:
            last_stop = seconds_of(line)
    if exit_at is None or last_stop is None:
        return int(wid), None
    return int(wid), last_stop - exit_at


def status_word(code):
    return {10: "SAT", 20: "UNSAT"}.get(code, "TIMEOUT" if code in (None, 102) else "ERR%s" % code)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=30.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    ap.add_argument("--modes", default=",".join(MODES), help="comma-separated RURE modes: " + ", ".join(MODES))
    args = ap.parse_args()
    modes = {m: MODES[m] for m in args.modes.split(",") if m in MODES}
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

    wins = collections.Counter()
    latencies = []
    head = "%-20s" % "instance"
    for m in modes:
        head += " | rure %-9s %8s %7s" % (m, "time", "status")
        if m == "portfolio":
            head += " %6s %7s" % ("winner", "stop")
    head += " | %8s %7s" % ("clasp", "status")
    print(head)
    for f in files:
        path = os.path.join(inst_dir, f)
        line = "%-20s" % f[:-4]
        for m, extra in modes.items():
            race = m == "portfolio"
            code, secs, out = timed([tvx, "-cnf=" + path, "-rure.algorithm_enable=true", "-log_file_enable=false",
                                     "-rure.search_time_limit=%g" % args.limit] + extra, args.limit, race)
            if code == 102:
                secs = max(secs, args.limit)
            account("rure " + m, code, secs)
            line += " | %14s %8.3f %7s" % ("", secs, status_word(code))
            if race:
                wid, latency = race_of(out)
                if wid is not None:
                    wins[wid] += 1
                if latency is not None:
                    latencies.append(latency)
                line += " %6s %7s" % (wid if wid is not None else "-", "%.3f" % latency if latency is not None else "-")
        if clasp:
            code, secs, _ = timed([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit)
            account("clasp", code, secs)
            line += " | %8.3f %7s" % (secs, status_word(code))
        print(line, flush=True)
    print()
    for solver, (solved, count, par2) in totals.items():
        ratio = ""
        if "clasp" in totals and solver != "clasp" and totals["clasp"][2] > 0:
            ratio = "  ratio to clasp %.2f" % (par2 / totals["clasp"][2])
        print("%-14s solved %3d/%-3d PAR-2 %9.1f%s" % (solver, solved, count, par2, ratio))
    one, eight = totals.get("rure default"), totals.get("rure portfolio")
    if one and eight and eight[2] > 0:
        print("one instance / eight instances: PAR-2 ratio %.2f (goal at least 1.5)" % (one[2] / eight[2]))
    if wins:
        print("portfolio wins by instance: " + ", ".join(
            "%d (%s) %d" % (i, PRESETS.get(i, "generated"), n) for i, n in sorted(wins.items())))
    if latencies:
        print("stop latency: largest %.3f s over %d answered files (goal: at most 0.6 s, the 100 ms poll included)"
              % (max(latencies), len(latencies)))


if __name__ == "__main__":
    main()
