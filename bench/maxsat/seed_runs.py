#!/usr/bin/env python3
"""Runs weighted set covers and vertex covers of several shapes, five seeds each (--seeds), through
build/tvx with the ZAVI settings docs/zavi.md advises on weighted instances, beside Debian's clasp
(when installed), and prints per instance time, status and cost, then per shape and column the
median time, the range and how many seeds were proved optimal, and a second table of how close the
runs came to the best known cost: on how many seeds a column ended with it, and the gap above it of
the others. The best known cost of an instance is the lowest any column reported (a proved optimum
where there is one). Every ZAVI model is checked against the clauses and its reported cost, every
optimum both report is compared, and no model may cost less than a proved optimum; a mismatch is
printed as WRONG and fails the run (exit code 1). The vertex covers with weights up to 1000 (vc80w,
vc100w, vc120w at edge probability 0.1, vc100p05w at 0.05) and the weighted max-cuts (mcut40,
mcut60, mcut60d) run only when --only names them.

Example: python3 seed_runs.py build --limit 20 --jobs 4
         python3 seed_runs.py build --limit 30 --jobs 4 --only vc100w --seeds 10
         python3 seed_runs.py build --limit 30 --jobs 4 --only mcut --seeds 16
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
# Weighted vertex covers with weights up to 1000, run only when --only names them.
VERTEX_COVER_SHAPES = [
    ("vc80w", gen_instances.vertex_cover, (80, 0.1, 1000)),
    ("vc100w", gen_instances.vertex_cover, (100, 0.1, 1000)),
    ("vc120w", gen_instances.vertex_cover, (120, 0.1, 1000)),
    ("vc100p05w", gen_instances.vertex_cover, (100, 0.05, 1000)),
]
# Weighted max-cuts (edge weights up to 100, no hard clauses), run only when --only names them.
MAX_CUT_SHAPES = [
    ("mcut40", gen_instances.max_cut, (40, 0.15, 100)),
    ("mcut60", gen_instances.max_cut, (60, 0.08, 100)),
    ("mcut60d", gen_instances.max_cut, (60, 0.1, 100)),
]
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


def gap_summary(costs, best):
    """On how many seeds the column ended with the best known cost, and the gap above it (in per cent
    of it) of the runs that ended with a costlier model; runs without a model are counted apart."""
    at_best = sum(1 for c, b in zip(costs, best) if c is not None and c == b)
    gaps = sorted(100.0 * (c - b) / b if b > 0 else float("inf") for c, b in zip(costs, best)
                  if c is not None and c != b)
    no_model = sum(1 for c in costs if c is None)
    text = "best %d of %d" % (at_best, len(costs))
    if gaps:
        fmt = lambda g: "%.2f" % g if g < 1 else ("%.1f" % g if g < 10 else "%.0f" % g)
        text += ", %d above (%s %%)" % (len(gaps), fmt(gaps[0]) if len(gaps) == 1 else
                                         "%s-%s" % (fmt(gaps[0]), fmt(gaps[-1])))
    if no_model:
        text += ", %d without a model" % no_model
    return text


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=20.0, help="seconds per instance and solver")
    ap.add_argument("--jobs", type=int, default=1, help="solver processes run at once")
    ap.add_argument("--only", default=None, help="shapes whose name contains this text (several: comma-separated)")
    ap.add_argument("--seeds", type=int, default=5, help="seeds per shape")
    args = ap.parse_args()
    tvx = os.path.abspath(os.path.join(args.build, "tvx"))
    if not os.path.exists(tvx):
        sys.exit("no tvx in %s" % args.build)
    clasp = shutil.which("clasp")
    if not clasp:
        print("clasp not found: ZAVI columns only (install Debian's clasp to compare)")
    folder = tempfile.mkdtemp(prefix="tvx_maxsat_seeds_")
    instances = []
    for shape, make, make_args in SHAPES + (VERTEX_COVER_SHAPES + MAX_CUT_SHAPES if args.only else []):
        if args.only and not any(t and t in shape for t in args.only.split(",")):
            continue
        for seed in range(1, args.seeds + 1):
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
    per_shape, final_costs = {}, {}
    for shape, path in instances:
        line = "%-10s" % os.path.basename(path)[:-5]
        optima, notes, costs = {}, [], {}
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
            # The cost of the model a run ended with: ZAVI answers 10 with its best model at its
            # limit, clasp gives its time-out's best model in its last "o" line.
            ended_with_model = word in ("OPT", "SAT") or (column == "clasp" and word == "TIMEOUT")
            costs[column] = cost if ended_with_model else None
            per_shape.setdefault(shape, {}).setdefault(column, []).append((word, secs))
            line += "%22s" % ("%s %.2f %s" % (word, secs, cost))
        if len(set(optima.values())) > 1:
            outcome.wrong_answer("%s: optima differ %s" % (path, optima))
            notes.append("WRONG optima differ: %s" % optima)
        found = [c for c in costs.values() if c is not None]
        best = min(found) if found else None
        if optima and best is not None and best < min(optima.values()):
            outcome.wrong_answer("%s: a model costs %s, below the proved optimum %s" % (path, best, optima))
            notes.append("WRONG a model below the optimum: %s" % costs)
        for column in names:
            final_costs.setdefault(shape, {}).setdefault(column, []).append((costs[column], best))
        print(line + ("   " + "; ".join(notes) if notes else ""), flush=True)
    pool.shutdown()
    shutil.rmtree(folder, ignore_errors=True)
    print()
    print("| shape | " + " | ".join(names) + " |")
    for shape in per_shape:
        print("| %s | " % shape + " | ".join(summary(per_shape[shape][c], args.limit) for c in names) + " |")
    print()
    print("| shape (final cost) | " + " | ".join(names) + " |")
    for shape in final_costs:
        print("| %s | " % shape + " | ".join(gap_summary([c for c, _ in final_costs[shape][col]],
                                                         [b for _, b in final_costs[shape][col]])
                                             for col in names) + " |")
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
