#!/usr/bin/env python3
"""Runs weighted set covers and vertex covers of several shapes, five seeds each, through build/tvx
with the ZAVI settings docs/zavi.md advises on weighted instances, beside Debian's clasp (when
installed), and prints per instance time and status, then per shape and column the median time, the
range and how many seeds were proved optimal. Every ZAVI model is checked against the clauses and
its reported cost, and every optimum both report is compared; a mismatch is printed as WRONG and
fails the run (exit code 1).

Example: python3 seed_runs.py build --limit 20 --jobs 4
"""
import argparse
import concurrent.futures
import os
import random
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.dirname(HERE))
import bench_runs  # noqa: E402
import gen_instances  # noqa: E402
import run_bench  # noqa: E402

# (name, generator, arguments): the bench's generators with other sizes and weights.
SHAPES = [
    ("sc60", gen_instances.set_cover, (80, 60, 0.08, 50)),
    ("sc60w", gen_instances.set_cover, (120, 60, 0.1, 10**6)),
    ("vc70", gen_instances.vertex_cover, (70, 0.1, 100)),
    ("sc100", gen_instances.set_cover, (200, 100, 0.2, 10**6)),
    ("sc200", gen_instances.set_cover, (300, 200, 0.1, 10**6)),
]
SEEDS = [1, 2, 3, 4, 5]
COLUMNS = [("default", []), ("strategy-0", ["-zavi.core_g_linear_strategy=0"]),
           ("strategy-1", ["-zavi.core_g_linear_strategy=1"]), ("oll", ["-zavi.zavi_algorithm_type=5"]),
           ("oll-it", ["-zavi.zavi_algorithm_type=6"])]


def summary(times, limit):
    """Median (min-max), k of n proved; an unproved run counts as longer than any proved one."""
    ts = sorted(secs if run_bench.solved_in_time(word, secs, limit) else float("inf") for word, secs in times)
    proved = sum(1 for t in ts if t != float("inf"))
    if proved == 0:
        return "none of %d" % len(ts)
    text = lambda t: "not proved" if t == float("inf") else ("%.2f" % t if t < 10 else "%.0f" % t)
    median = ts[len(ts) // 2]
    return "%s%s (%s-%s), %d of %d" % (text(median), "" if median == float("inf") else " s", text(ts[0]),
                                       text(ts[-1]), proved, len(ts))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=20.0, help="seconds per instance and solver")
    ap.add_argument("--jobs", type=int, default=1, help="solver processes run at once")
    ap.add_argument("--only", default=None, help="shapes whose name contains this text")
    args = ap.parse_args()
    tvx = os.path.abspath(os.path.join(args.build, "tvx"))
    if not os.path.exists(tvx):
        sys.exit("no tvx in %s" % args.build)
    clasp = shutil.which("clasp")
    if not clasp:
        print("clasp not found: ZAVI columns only (install Debian's clasp to compare)")
    folder = tempfile.mkdtemp(prefix="tvx_maxsat_seeds_")
    instances = []
    for shape, make, make_args in SHAPES:
        if args.only and args.only not in shape:
            continue
        for seed in SEEDS:
            n, hard, soft = make(random.Random("%s-%d" % (shape, seed)), *make_args)
            path = os.path.join(folder, "%s_%d.wcnf" % (shape, seed))
            gen_instances.write(path, n, hard, soft)
            instances.append((shape, path))
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs))
    futures = {}
    for _, path in instances:
        for column, extra in COLUMNS:
            futures[(path, column)] = pool.submit(run_bench.run_zavi, tvx, path, extra, args.limit)
        if clasp:
            futures[(path, "clasp")] = pool.submit(run_bench.run_clasp, clasp, path, args.limit)
    names = [c for c, _ in COLUMNS] + (["clasp"] if clasp else [])
    print("%-10s" % "instance" + "".join("%22s" % c for c in names))
    outcome = bench_runs.Outcome()
    per_shape = {}
    for shape, path in instances:
        line = "%-10s" % os.path.basename(path)[:-5]
        optima, notes = {}, []
        for column in names:
            result = futures[(path, column)].result()
            word, secs, cost = result[0], result[1], result[2]
            problem = result[3] if len(result) > 3 else None
            outcome.count(column, word, own=column != "clasp")
            if problem:
                outcome.wrong_answer("%s: %s: %s" % (path, column, problem))
                notes.append("WRONG %s: %s" % (column, problem))
            if word == "OPT":
                optima[column] = cost
            per_shape.setdefault(shape, {}).setdefault(column, []).append((word, secs))
            line += "%22s" % ("%s %.2f %s" % (word, secs, cost))
        if len(set(optima.values())) > 1:
            outcome.wrong_answer("%s: optima differ %s" % (path, optima))
            notes.append("WRONG optima differ: %s" % optima)
        print(line + ("   " + "; ".join(notes) if notes else ""), flush=True)
    pool.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    print()
    print("| shape | " + " | ".join(names) + " |")
    for shape in per_shape:
        print("| %s | " % shape + " | ".join(summary(per_shape[shape][c], args.limit) for c in names) + " |")
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
