#!/usr/bin/env python3
"""Runs the MaxSAT benchmark set through build/tvx (ZAVI with its default algorithm) beside Debian's
clasp in its optimisation mode (when installed), and prints per instance time and status, then the
solved counts, PAR-2 per column and the ratio of the PAR-2 totals to clasp's. Every ZAVI model is
checked (hard clauses satisfied, cost equal to the reported bound) and every optimum both report is
compared; a mismatch is printed as WRONG and fails the run (exit code 1). A run that fails shows
ERR; every ZAVI run failing fails the driver too.

--algorithms adds the other ZAVI algorithms (types 0 and 2-6), the core-boosted search with each of
its core-guided strategies, on the DADE unit and with the MaxSAT preprocessor, and prints per family
each column's PAR-2 ratio to clasp ("refused" where every run of the column in the family was
refused, as MSU3 and partitioned MSU3 refuse weighted formulas). --jobs runs that many solver
processes at once (ratios are then taken under the same load for every column).

Example: python3 run_bench.py build --limit 60 --algorithms --jobs 4
"""
import argparse
import concurrent.futures
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import bench_runs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))

# Column names as docs/zavi.md's tables use them.
DEFAULT = ("default", [])
ALGORITHMS = [
    ("strategy-0", ["-zavi.core_g_linear_strategy=0"]),
    ("strategy-1", ["-zavi.core_g_linear_strategy=1"]),
    ("strategy-2", ["-zavi.core_g_linear_strategy=2"]),
    ("preprocess", ["-zavi.preprocess_use=true"]),
    ("dade-unit", ["-zavi.use_c_solver=false"]),
    ("wbo", ["-zavi.zavi_algorithm_type=0"]),
    ("linsu", ["-zavi.zavi_algorithm_type=2"]),
    ("msu3", ["-zavi.zavi_algorithm_type=3"]),
    ("pmsu3", ["-zavi.zavi_algorithm_type=4"]),
    ("oll", ["-zavi.zavi_algorithm_type=5"]),
    ("oll-pre", ["-zavi.zavi_algorithm_type=5", "-zavi.preprocess_use=true"]),
    ("oll-it", ["-zavi.zavi_algorithm_type=6"]),
]


def read_wcnf(path):
    hard, soft, top = [], [], None
    with open(path) as f:
        for line in f:
            t = line.split()
            if not t or t[0] == "c":
                continue
            if t[0] == "p":
                top = int(t[4])
                continue
            w, lits = int(t[0]), [int(x) for x in t[1:-1]]
            (hard if w >= top else soft).append((w, lits))
    return hard, soft


def check_model(bits, hard, soft):
    """Cost of the model, or None when it breaks a hard clause."""
    def true(lit):
        v = abs(lit) - 1
        return v < len(bits) and (bits[v] == "1") == (lit > 0)

    if any(not any(true(l) for l in c) for _, c in hard):
        return None
    return sum(w for w, c in soft if not any(true(l) for l in c))


def run_zavi(tvx, path, extra, limit):
    """(status word, seconds, cost or None, problem text or None)."""
    with tempfile.TemporaryDirectory() as cwd:
        cmd = [tvx, "-c=(no)", "-cnf=" + path, "-zavi.algorithm_enable=true", "-log_file_enable=false",
               "-zavi.global_time_limit=%g" % limit, "-zavi.witness_output=true",
               "-zavi.witness_in_result_file=true"] + extra
        rc, secs, out = bench_runs.run(cmd, limit, cwd)
        bound = None
        for line in out.splitlines():
            at = line.find("] bound = ")
            if at >= 0:
                bound = int(line[at + 10:].split()[0])
        bits = None
        result = os.path.join(cwd, "zavi_result.w")
        if os.path.exists(result):
            for line in open(result).read().split("\n"):
                if line.startswith("v "):
                    bits = line[2:].strip()
    word = bench_runs.status_word(rc, bench_runs.HOST)
    problem = None
    if rc in (10, 30):
        hard, soft = read_wcnf(path)
        cost = check_model(bits or "", hard, soft)
        if cost is None:
            problem = "model breaks a hard clause"
        elif cost != bound:
            problem = "model cost %s != reported bound %s" % (cost, bound)
    return "WRONG" if problem else word, secs, bound, problem


def run_clasp(clasp, path, limit):
    rc, secs, out = bench_runs.run([clasp, "--time-limit=%d" % max(1, int(limit)), "--quiet=1", path], limit,
                                   tempfile.gettempdir())
    cost = None
    for line in out.splitlines():
        if line.startswith("o "):
            cost = int(line.split()[1])
    return bench_runs.status_word(rc, bench_runs.CLASP), secs, cost


def solved_in_time(word, secs, limit):
    # Searches without a time limit of their own are stopped by the outer time-out only: an answer
    # after the limit does not count.
    return word in ("OPT", "UNSAT") and secs <= limit + 1.0


def par2(rows, limit):
    return sum(secs if solved_in_time(word, secs, limit) else 2 * limit for word, secs in rows)


def family(name):
    return name.rsplit("_", 1)[0]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--algorithms", action="store_true", help="also the other ZAVI algorithms and settings")
    ap.add_argument("--only", default=None, help="instances whose name contains this text")
    ap.add_argument("--jobs", type=int, default=1, help="solver processes run at once")
    args = ap.parse_args()
    tvx = os.path.abspath(os.path.join(args.build, "tvx"))
    if not os.path.exists(tvx):
        sys.exit("no tvx in %s" % args.build)
    folder = bench_runs.instance_folder(args.dir, os.path.join(tempfile.gettempdir(), "tvx_maxsat_bench"),
                                        os.path.join(HERE, "gen_instances.py"), quiet=True)
    names = sorted(n for n in os.listdir(folder) if n.endswith(".wcnf") and (not args.only or args.only in n))
    columns = [DEFAULT] + (ALGORITHMS if args.algorithms else [])
    clasp = shutil.which("clasp")
    if not clasp:
        print("clasp not found: ZAVI columns only (install Debian's clasp to compare)")
    header = "%-12s" % "instance" + "".join("%18s" % c for c, _ in columns) + ("%18s" % "clasp" if clasp else "")
    print(header)
    # Every run is submitted at once; rows print in instance order as they complete.
    pool = concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs))
    futures = {}
    for name in names:
        path = os.path.join(folder, name)
        for column, extra in columns:
            futures[(name, column)] = pool.submit(run_zavi, tvx, path, extra, args.limit)
        if clasp:
            futures[(name, "clasp")] = pool.submit(run_clasp, clasp, path, args.limit)
    results = {c: [] for c, _ in columns}
    clasp_rows = []
    by_family = {}
    outcome = bench_runs.Outcome()
    for name in names:
        line = "%-12s" % name[:-5]
        optima = {}
        notes = []
        fam = by_family.setdefault(family(name), {})
        for column, _ in columns:
            word, secs, cost, problem = futures[(name, column)].result()
            results[column].append((word, secs))
            fam.setdefault(column, []).append((word, secs))
            outcome.count(column, word)
            if problem:
                outcome.wrong_answer("%s: %s: %s" % (name, column, problem))
                notes.append("WRONG %s: %s" % (column, problem))
            if word == "OPT":
                optima[column] = cost
            line += "%18s" % ("%s %.2f" % (word, secs))
        if clasp:
            word, secs, cost = futures[(name, "clasp")].result()
            clasp_rows.append((word, secs))
            fam.setdefault("clasp", []).append((word, secs))
            outcome.count("clasp", word, own=False)
            if word == "OPT":
                optima["clasp"] = cost
            line += "%18s" % ("%s %.2f" % (word, secs))
        if len(set(optima.values())) > 1:
            outcome.wrong_answer("%s: optima differ %s" % (name, optima))
            notes.append("WRONG optima differ: %s" % optima)
        print(line + ("   " + "; ".join(notes) if notes else ""), flush=True)
    pool.shutdown()
    print()
    solved = lambda rows: sum(1 for w, secs in rows if solved_in_time(w, secs, args.limit))
    for column, _ in columns:
        print("%-12s solved %2d/%d   PAR-2 %10.2f" % (column, solved(results[column]), len(names),
                                                     par2(results[column], args.limit)))
    if clasp:
        c = par2(clasp_rows, args.limit)
        print("%-12s solved %2d/%d   PAR-2 %10.2f" % ("clasp", solved(clasp_rows), len(names), c))
        for column, _ in columns:
            print("ratio %s / clasp = %.3f" % (column, par2(results[column], args.limit) / c
                                               if solved(clasp_rows) > 0 else float("nan")))
        if args.algorithms:
            # PAR-2 ratio to clasp per family and column.
            print()
            print("%-12s" % "family" + "".join("%12s" % c for c, _ in columns))
            for fam_name in sorted(by_family):
                rows = by_family[fam_name]
                base = par2(rows["clasp"], args.limit)
                line = "%-12s" % fam_name
                for column, _ in columns:
                    if all(bench_runs.failed(w) for w, _ in rows[column]):
                        # Every run refused (MSU3 on a weighted family): no ratio to give.
                        line += "%12s" % "refused"
                        continue
                    r = par2(rows[column], args.limit) / base if base > 0 else float("inf")
                    line += "%12.2f" % r
                print(line)
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
