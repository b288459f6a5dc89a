#!/usr/bin/env python3
"""Runs the generated SAT instance set through the host program tvx (DADE with its defaults and in
the two-tier mode) beside Debian's clasp, and prints per instance the time, status, conflicts and
conflicts per second, then PAR-2 sums and ratios per family group.

Conflict counts come from dade_bench (the solver class configured as the parameters configure it:
the same search, so the same conflicts); times are those of the host program as a user runs it.

Example: python3 run_bench.py build --limit 60
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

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


def timed(cmd, limit, env=None):
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit + 5, env=env,
                              cwd=tempfile.gettempdir())
    except subprocess.TimeoutExpired:
        return None, limit, b""
    return proc.returncode, time.monotonic() - start, proc.stdout


def status_word(code):
    return {10: "SAT", 20: "UNSAT"}.get(code, "TIMEOUT" if code in (None, 102) else "ERR%s" % code)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build", help="build folder holding tvx and bench/dade_bench")
    ap.add_argument("--limit", type=float, default=60.0, help="seconds per instance and solver")
    ap.add_argument("--dir", default=None, help="instance folder (generated when missing)")
    ap.add_argument("--only", default="", help="comma-separated name prefixes to run")
    ap.add_argument("--modes", default="default,two-tier")
    args = ap.parse_args()

    build = os.path.abspath(args.build)
    tvx = os.path.join(build, "tvx")
    driver = os.path.join(build, "bench", "dade_bench")
    inst_dir = args.dir or os.path.join(tempfile.gettempdir(), "dade_sat_bench")
    if not os.path.isdir(inst_dir) or not os.listdir(inst_dir):
        subprocess.run([sys.executable, os.path.join(HERE, "gen_instances.py"), inst_dir], check=True)
    files = sorted(f for f in os.listdir(inst_dir) if f.endswith(".cnf"))
    if args.only:
        files = [f for f in files if f.startswith(tuple(args.only.split(",")))]
    clasp = shutil.which("clasp")
    modes = args.modes.split(",")
    work = tempfile.mkdtemp(prefix="dade_bench_run_")   # the host program's log folder lands here

    par2 = {}   # (solver, group) -> [solved, count, par2]
    def account(solver, group, code, secs):
        row = par2.setdefault((solver, group), [0, 0, 0.0])
        row[1] += 1
        ok = code in (10, 20)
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
        for m in modes:
            code, secs, _ = timed([tvx, "-cnf=" + path, "-dade.algorithm_enable=true", "-log_file_enable=false",
                                   "-dade.search_time_limit=%g" % args.limit] + MODES[m], args.limit)
            if code == 102:
                secs = max(secs, args.limit)
            account("dade " + m, group, code, secs)
            env = dict(os.environ)
            if m == "two-tier":
                env["DADE_BENCH_TWO_TIER"] = "1"
            dcode, _, out = timed([driver, path, "%g" % args.limit], args.limit, env)
            conflicts, rate = "-", "-"
            fields = out.decode(errors="replace").split()
            if len(fields) >= 3 and fields[2].isdigit():
                solver_secs = float(fields[1])
                conflicts = fields[2]
                if solver_secs >= 0.01:   # shorter solves give no meaningful rate
                    rate = "%.0f" % (int(fields[2]) / solver_secs)
            line += " | %-8s %9.3f %7s %10s %9s" % ("", secs, status_word(code), conflicts, rate)
        if clasp:
            code, secs, _ = timed([clasp, "-q", "--time-limit=%d" % int(args.limit), path], args.limit)
            if code not in (10, 20) and secs >= args.limit:
                code = None   # clasp's own time limit
            account("clasp", group, code, secs)
            line += " | %9.3f %7s" % (secs, status_word(code))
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
                                                                               d[2] / c[2] if c[2] else float("nan"))
            print(text)


if __name__ == "__main__":
    main()
