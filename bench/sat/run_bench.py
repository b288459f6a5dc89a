#!/usr/bin/env python3
"""Runs the generated SAT instance set through the host program tvx (DADE with its defaults and in
the two-tier mode) beside Debian's clasp, and prints per instance the time, status, conflicts and
conflicts per second, then PAR-2 sums and ratios per family group. A run that fails shows ERR
(WRONG for a wrong model from dade_bench); answers that differ between the columns, a wrong model,
or every DADE run failing fail the driver (exit code 1).

Conflict counts come from dade_bench (the solver class configured as the parameters configure it:
the same search, so the same conflicts); times are those of the host program as a user runs it.

Example: python3 run_bench.py build --limit 60
"""
import argparse
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import bench_runs  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
MODES = {
    "default": [],
    "two-tier": ["-dade.chanseok_use=true", "-dade.glu_reduction=false"],
}
GROUPS = {
    "small random/pigeonhole": ("rand3_", "php_"),
    "structured": ("fact_", "miter_", "latin_"),
    "other": ("col", "tseitin_"),
}


def group_of(name):
    for g, prefixes in GROUPS.items():
        if name.startswith(prefixes):
            return g
    return "other"


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx and bench/dade_bench")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    ap.add_argument("--modes", default="default,two-tier")
    args = ap.parse_args()
    modes = args.modes.split(",")
    if any(m not in MODES for m in modes):
        ap.error("--modes takes %s" % ", ".join(MODES))

    build = os.path.abspath(args.build)
    tvx = os.path.join(build, "tvx")
    driver = os.path.join(build, "bench", "dade_bench")
    inst_dir = bench_runs.instance_folder(args.dir, os.path.join(tempfile.gettempdir(), "dade_sat_bench"),
                                          os.path.join(HERE, "gen_instances.py"))
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    work = tempfile.mkdtemp(prefix="dade_bench_run_")   # the runs' own files land here
    outcome = bench_runs.Outcome()

    par2 = {}   # (solver, group) -> [solved, count, par2]
    def account(solver, group, word, secs):
        row = par2.setdefault((solver, group), [0, 0, 0.0])
        row[1] += 1
        ok = word in ("SAT", "UNSAT")
        row[0] += ok
        row[2] += secs if ok else 2 * args.limit

    head = "%-20s" % "instance"
    for m in modes:
        head += " | %-8s %9s %7s %10s %9s" % (m, "time", "status", "conflicts", "confl/s")
    head += " | %9s %7s" % ("clasp", "status")
    print(head)
    for f in files:
        path = os.path.join(inst_dir, f)
        name = f[:-4]
        group = group_of(name)
        line = "%-20s" % name
        answers = {}
        for m in modes:
            cmd = [tvx, "-cnf=" + path, "-dade.algorithm_enable=true", "-log_file_enable=false",
                   "-dade.search_time_limit=%g" % args.limit] + MODES[m]
            code, secs, _ = bench_runs.run(cmd, args.limit, work, grace=5)
            word = bench_runs.status_word(code, bench_runs.HOST)
            if word == "TIMEOUT":
                secs = max(secs, args.limit)
            account("dade " + m, group, word, secs)
            outcome.count("dade " + m, word)
            env = dict(os.environ)
            if m == "two-tier":
                env["DADE_BENCH_TWO_TIER"] = "1"
            dcode, _, out = bench_runs.run([driver, path, "%g" % args.limit], args.limit, work, env, grace=5)
            conflicts, rate = "-", "-"
            fields = out.split()
            dword = "WRONG" if fields[:1] == ["WRONG_MODEL"] else bench_runs.status_word(dcode, bench_runs.ONE_SOLVE)
            outcome.count("dade_bench " + m, dword, own=False)
            if dword == "WRONG":
                outcome.wrong_answer("%s: wrong model from dade_bench %s" % (name, m))
            elif dword in ("SAT", "UNSAT"):
                answers["dade_bench " + m] = dword
            if len(fields) >= 3 and fields[2].isdigit():
                solver_secs = float(fields[1])
                conflicts = fields[2]
                if solver_secs >= 0.01:   # shorter solves give no meaningful rate
                    rate = "%.0f" % (int(fields[2]) / solver_secs)
            if word in ("SAT", "UNSAT"):
                answers["dade " + m] = word
            line += " | %-8s %9.3f %7s %10s %9s" % ("", secs, word, conflicts, rate)
        if clasp:
            code, secs, _ = bench_runs.run([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit, work,
                                           grace=5)
            word = bench_runs.status_word(code, bench_runs.CLASP)
            account("clasp", group, word, secs)
            outcome.count("clasp", word, own=False)
            if word in ("SAT", "UNSAT"):
                answers["clasp"] = word
            line += " | %9.3f %7s" % (secs, word)
        outcome.compare(name, answers)
        print(line, flush=True)
    shutil.rmtree(work, ignore_errors=True)

    print()
    for g in GROUPS:
        for m in modes:
            d = par2.get(("dade " + m, g))
            c = par2.get(("clasp", g))
            if not d:
                continue
            text = "%-24s %-9s solved %2d/%2d PAR-2 %9.2f s" % (g, m, d[0], d[1], d[2])
            if c:
                text += " | clasp solved %2d/%2d PAR-2 %9.2f s | ratio %.2f" % (c[0], c[1], c[2],
                                                                               d[2] / c[2] if c[0] else float("nan"))
            print(text)
    return outcome.report()


if __name__ == "__main__":
    sys.exit(main())
