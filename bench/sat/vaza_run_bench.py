#!/usr/bin/env python3
"""Runs VAZA's benchmark set through vaza_bench (VAZA with its defaults, and on the plain road: the
twelve preprocessing switches, walks and lucky phases off) beside Debian's clasp, and prints per
instance time and status, then solved counts, PAR-2 per column and the ratios to clasp. A run that
fails shows ERR (WRONG for a wrong model); an answer that differs from clasp's, a wrong model, or
every VAZA run failing fails the driver (exit code 1).

Example: python3 vaza_run_bench.py build --limit 60
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import bench_runs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
COLUMNS = ("default", "plain")


def solve_clasp(clasp, path, limit):
    """(status word, seconds) of clasp on a file."""
    code, secs, _ = bench_runs.run([clasp, "-q", "--time-limit=%d" % int(limit), path], limit, tempfile.gettempdir())
    return bench_runs.status_word(code, bench_runs.CLASP), secs


def solve_vaza(driver, arguments, limit):
    """(status word, seconds) of vaza_bench with its arguments after the file and the limit; WRONG
    for a model that breaks a clause or a row."""
    code, secs, out = bench_runs.run([driver, arguments[0], "%g" % limit] + arguments[1:], limit,
                                     tempfile.gettempdir())
    if "WRONG_MODEL" in out:
        return "WRONG", secs
    return bench_runs.status_word(code, bench_runs.ONE_SOLVE), secs


def record(totals, answers, outcome, column, word, secs, limit, width):
    """Counts one run in its column's solved count and PAR-2 and returns its cell of the instance line."""
    solved = word in ("SAT", "UNSAT")
    totals[column][0] += solved
    totals[column][1] += secs if solved else 2 * limit
    if solved:
        answers[column] = word
    outcome.count(column, word, own=column != "clasp")
    return " | %-*s %9.3f %7s" % (width, "", limit if word == "TIMEOUT" else secs, word)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding bench/vaza_bench")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    args = ap.parse_args()

    driver = os.path.join(os.path.abspath(args.build), "bench", "vaza_bench")
    inst_dir = bench_runs.instance_folder(args.dir, os.path.join(tempfile.gettempdir(), "vaza_sat_bench"),
                                          os.path.join(HERE, "vaza_instances.py"))
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    solvers = ["vaza " + c for c in COLUMNS] + (["clasp"] if clasp else [])
    totals = {s: [0, 0.0] for s in solvers}   # solved, PAR-2
    outcome = bench_runs.Outcome()
    print("%-32s" % "instance" + "".join(" | %-13s %9s %7s" % (s, "time", "status") for s in solvers))
    for f in files:
        path = os.path.join(inst_dir, f)
        line = "%-32s" % f[:-4]
        answers = {}
        for s in solvers:
            if s == "clasp":
                word, secs = solve_clasp(clasp, path, args.limit)
            else:
                word, secs = solve_vaza(driver, [path, s.split()[1]], args.limit)
            if word == "WRONG":
                outcome.wrong_answer("%s: wrong model from %s" % (f, s))
            line += record(totals, answers, outcome, s, word, secs, args.limit, 13)
        outcome.compare(f, answers)
        print(line, flush=True)
    print()
    for s in solvers:
        text = "%-13s solved %2d/%2d PAR-2 %9.2f s" % (s, totals[s][0], len(files), totals[s][1])
        if clasp and s != "clasp" and totals["clasp"][0] > 0:   # no ratio to a peer that solved nothing
            text += " | ratio to clasp %.2f" % (totals[s][1] / totals["clasp"][1])
        print(text)
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
