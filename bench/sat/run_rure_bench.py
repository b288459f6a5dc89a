#!/usr/bin/env python3
"""Runs the generated SAT instance set through the host program tvx with RURE beside Debian's clasp:
one instance per file (preset "plain" and the defaults) and the portfolio of eight instances over the
bundled region samples/rure_portfolio.pcs. Prints per instance the time and status (and for the
portfolio the winning instance and the stop latency: from the winner's exit-code line to the last
"finished (after abort)" line, by the log's timestamps), then solved counts, PAR-2 totals, the ratio
of each RURE total to clasp's, the ratio of the one-instance defaults to the portfolio, how often
each portfolio instance won and the largest stop latency. A run that fails shows ERR; answers that
differ between the columns, or every RURE run failing, fail the driver (exit code 1).

Example: python3 run_rure_bench.py build --limit 30 --modes default,portfolio
"""
import argparse
import collections
import os
import re
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import bench_runs  # noqa: E402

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


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=30.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    ap.add_argument("--modes", default=",".join(MODES), help="comma-separated RURE modes: " + ", ".join(MODES))
    args = ap.parse_args()
    if any(m not in MODES for m in args.modes.split(",")):
        ap.error("--modes takes %s" % ", ".join(MODES))
    modes = {m: MODES[m] for m in args.modes.split(",")}
    tvx = os.path.join(os.path.abspath(args.build), "tvx")
    inst_dir = bench_runs.instance_folder(args.dir, os.path.join(tempfile.gettempdir(), "dade_sat_bench"),
                                          os.path.join(HERE, "gen_instances.py"))
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    work = tempfile.mkdtemp(prefix="rure_bench_run_")   # the runs' own files land here
    totals = {}
    outcome = bench_runs.Outcome()

    def account(answers, solver, word, secs):
        row = totals.setdefault(solver, [0, 0, 0.0])
        row[1] += 1
        ok = word in ("SAT", "UNSAT")
        row[0] += ok
        row[2] += secs if ok else 2 * args.limit
        outcome.count(solver, word, own=solver != "clasp")
        if ok:
            answers[solver] = word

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
        answers = {}
        for m, extra in modes.items():
            race = m == "portfolio"
            cmd = [tvx, "-cnf=" + path, "-rure.algorithm_enable=true", "-log_file_enable=false",
                   "-rure.search_time_limit=%g" % args.limit] + extra
            code, secs, out = bench_runs.run(cmd, args.limit, work, grace=5)
            word = bench_runs.status_word(code, bench_runs.HOST)
            if word == "TIMEOUT":
                secs = max(secs, args.limit)
            account(answers, "rure " + m, word, secs)
            line += " | %14s %8.3f %7s" % ("", secs, word)
            if race:
                wid, latency = race_of(out)
                if wid is not None:
                    wins[wid] += 1
                if latency is not None:
                    latencies.append(latency)
                line += " %6s %7s" % (wid if wid is not None else "-", "%.3f" % latency if latency is not None else "-")
        if clasp:
            code, secs, _ = bench_runs.run([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit, work,
                                           grace=5)
            word = bench_runs.status_word(code, bench_runs.CLASP)
            account(answers, "clasp", word, secs)
            line += " | %8.3f %7s" % (secs, word)
        outcome.compare(f, answers)
        print(line, flush=True)
    shutil.rmtree(work, ignore_errors=True)
    print()
    for solver, (solved, count, par2) in totals.items():
        ratio = ""
        # No ratio to a peer that solved nothing.
        if "clasp" in totals and solver != "clasp" and totals["clasp"][0] > 0:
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
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
