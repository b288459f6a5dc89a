"""The MIP families benchmark: this build's HiGHS against the previous release's and plain HiGHS
1.11.0 on the MIPs of HiGHS's check instances and on the ordinary families of
tests/python/ordinary_mips.py (budgets and knapsacks in cents, capital budgeting, unit costs near
1e6, facility location and lot sizing at a big M of 1e3 to 1e12, machine scheduling with big-M
rows, set cover, bin packing; with and without a bound no solution reaches; feasible and
infeasible), written to MPS files.

Each solver is bench/lp/highs_plain linked against that HiGHS: this build's bench/highs_plain, the
same program linked against the HiGHS library of a build of the previous release (--main, a build
folder where `ninja highs_plain` ran) and against plain HiGHS 1.11.0, which the driver builds from
the release's tarball into --plain when that folder holds no build (its sha256 checked first). All
run one after another, pinned to one core, with threads=1, presolve on, the default MIP gap and a
time limit of 60 s; each model runs --runs times per solver (the solvers in turn, so a change of
the machine's load falls on all three), and a model whose times spread by more than a third, or
whose ratio is beyond 1.5 either way, runs --runs times more. The time is the median of run()'s wall
time (the file's read left out), the ratio that of (time + 10 ms) to the baseline's, so that models
solved in a few milliseconds do not weigh by their noise. A MIP's search path moves with any change
of its arithmetic, so a single model's ratio is judged over several --seed values (HiGHS's
random_seed), not from one.

It prints per model the times and nodes, the ratios against the previous release and plain 1.11.0,
then per family and overall the geometric mean and the worst ratio of time and of nodes over the
models where this build and the baseline answer alike (a faster wrong answer is no baseline). A
model where the solvers' statuses differ, or their objectives by more than the MIP gap, is flagged
DIFF and solved by cbc (when installed) to show which answer holds (a big-M model at a big M of
1e5, beyond its sums, where its optimum is that of every bigger M: cbc errs at 1e9 and 1e12); a
flagged model where this build's answer is not cbc's is WRONG. The driver exits non-zero on a WRONG
answer or when every run of this build failed.

    /usr/bin/python3 bench/lp/mip_families_bench.py --main MAIN_BUILD --plain PLAIN_FOLDER \
        [--build build] [--only family,...] [--runs 3] [--core N] [--seed S]

MAIN_BUILD is the previous release configured into a folder of its own (`cmake -S <its checkout>
-B MAIN_BUILD -G Ninja && ninja -C MAIN_BUILD highs_plain`); PLAIN_FOLDER is created when missing.
Models, harnesses and logs go to <build>/bench/mip_families.
"""
import argparse
import glob
import hashlib
import json
import math
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import tarfile

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(REPO, "bench"))
import bench_runs  # noqa: E402

LIMIT = 60
GAP, ABS_GAP = 1e-4, 1e-6   # HiGHS's default mip_rel_gap and mip_abs_gap
SHIFT = 0.01                # seconds added to both times of a ratio
OPTIONS = ["threads=1", "presolve=on", "time_limit=%d" % LIMIT]
STATUS = {4: "SolveError", 7: "Optimal", 8: "Infeasible", 9: "UnbddOrInf", 10: "Unbounded", 13: "TimeLimit", 15: "Unknown",
          17: "Interrupt"}
INSTANCES = os.path.join(REPO, "third_party", "highs", "check", "instances")
TARBALL = "highs-1.11.0.tar.gz"
# The same flags as the project's build of its vendored HiGHS (cmake/highs.cmake), so that the ratio
# against plain 1.11.0 measures the sources, not the compiler's options.
PLAIN_FLAGS = "-O2 -g1 -DNDEBUG"

# The ordinary families by the generators' calls; each family at several magnitudes and sizes (money
# in cents to 1e11, a big M to 1e12), with and without loose bounds, and its infeasible forms at a
# middle magnitude and the largest, tight and loose.
FAMILIES = {
    "budget": ["budget(%d, n=%d, low=%g, high=%g%s)" % (s, n, lo, 4 * lo, loose)
               for s in (1, 2) for n in (30, 60) for lo in (2e3, 2e5, 2e7, 2e9) for loose in ("", ", loose=True")]
              + ["budget(1, low=%g, high=%g%s, form='%s')" % (lo, 4 * lo, loose, f) for lo in (2e7, 2e9)
                 for loose in ("", ", loose=True") for f in ("small", "count")],
    "knapsack": ["knapsack(%d, n=%d, high=%g)" % (s, n, h) for s in (1, 2) for n in (500, 2000)
                 for h in (1e3, 1e5, 1e7, 1e9)]
                + ["knapsack(1, n=500, high=%g, form='infeasible')" % h for h in (1e5, 1e9)],
    "unit costs": ["unit_costs(%d, n=%d, unit=%g%s)" % (s, n, u, loose) for s in (1, 2) for n in (10, 30)
                   for u in (1e4, 1e6, 1e8, 1e10) for loose in ("", ", loose=True")]
                  + ["unit_costs(1, unit=%g%s, form='infeasible')" % (u, loose) for u in (1e6, 1e10)
                     for loose in ("", ", loose=True")],
    "capital": ["capital(%d, n=%d, scale=%g%s)" % (s, n, sc, loose) for s in (1, 2) for n in (12, 40)
                for sc in (1e3, 1e6, 1e8, 1e10) for loose in ("", ", loose=True")]
               + ["capital(1, n=40, scale=%g%s, form='infeasible')" % (sc, loose) for sc in (1e6, 1e10)
                  for loose in ("", ", loose=True")],
    "facility": ["facility(%d, sites=%d, customers=%d, big_m=%g%s)" % (s, si, cu, m, loose) for s in (1, 2)
                 for si, cu in ((5, 10), (15, 40)) for m in (1e3, 1e5, 1e7, 1e9, 1e12) for loose in ("", ", loose=True")]
                + ["facility(1, sites=15, customers=40, big_m=%g%s, form='infeasible')" % (m, loose) for m in (1e5, 1e12)
                   for loose in ("", ", loose=True")],
    "lot sizing": ["lot_sizing(%d, periods=%d, big_m=%g%s)" % (s, t, m, loose) for s in (1, 2) for t in (12, 40)
                   for m in (1e3, 1e5, 1e7, 1e9, 1e12) for loose in ("", ", loose=True")]
                  + ["lot_sizing(1, periods=40, big_m=%g%s, form='infeasible')" % (m, loose) for m in (1e5, 1e12)
                     for loose in ("", ", loose=True")],
    "scheduling": ["scheduling(%d, jobs=%d, machines=%d, big_m=%g)" % (s, j, k, m) for s in (1, 2, 3)
                   for j, k in ((6, 2), (7, 3)) for m in (1e3, 1e6, 1e7, 1e9)]
                  + ["scheduling(%d, jobs=6, machines=2, big_m=%g, form='infeasible')" % (s, m) for s in (1, 3)
                     for m in (1e3, 1e9)],
    "set cover": ["set_cover(%d, sets=%d, elements=%d%s)" % (s, n, e, form) for s in (1, 2, 3)
                  for n, e in ((40, 30), (200, 120)) for form in ("", ", form='infeasible'")],
    "bin packing": ["bin_packing(%d, items=%d, bins=%d, scale=%g%s)" % (s, i, b, sc, form) for s in (1, 2, 3)
                    for i, b in ((12, 6), (16, 8)) for sc in (1, 1e6, 1e9)
                    for form in ("", ", form='infeasible'")],
}


def fail(text):
    sys.exit("mip_families_bench: " + text)


# -- the solvers ------------------------------------------------------------------------------------

def run_quiet(cmd, log, cwd=None):
    """Runs a build step with its output into the log file; stops the driver when the step fails."""
    with open(log, "a") as out:
        out.write("$ %s\n" % " ".join(shlex.quote(c) for c in cmd))
        out.flush()
        if subprocess.run(cmd, stdout=out, stderr=subprocess.STDOUT, cwd=cwd).returncode != 0:
            fail("<%s> failed; its output is in <%s>." % (cmd[0], log))


def short_digest(folder):
    """A short name for a library's folder, so that each folder has a harness of its own."""
    return hashlib.sha256(os.path.abspath(folder).encode()).hexdigest()[:8]


def link_harness(out, includes, libraries, log):
    """bench/lp/highs_plain.cpp linked against the given HiGHS library files into `out`."""
    if os.path.exists(out) and os.path.getmtime(out) >= max(os.path.getmtime(f) for f in
                                                            libraries + [os.path.join(HERE, "highs_plain.cpp")]):
        return out
    cmd = ["c++", "-std=c++17", "-O2", "-DNDEBUG", os.path.join(HERE, "highs_plain.cpp"), "-o", out]
    cmd += ["-I" + i for i in includes] + libraries + ["-lpthread"]
    run_quiet(cmd, log)
    return out


def harness_of_release(folder, work):
    """highs_plain linked against the HiGHS of a build folder of this project (an earlier release):
    its include folders from that build's compile commands, its library and log routing files."""
    commands = os.path.join(folder, "compile_commands.json")
    library = os.path.join(folder, "lib", "libhighs.a")
    if not os.path.exists(commands) or not os.path.exists(library):
        fail("<%s> is no build folder of this project with its HiGHS built (run `ninja -C %s highs_plain`)."
             % (folder, folder))
    with open(commands) as f:
        entry = next((e for e in json.load(f) if e["file"].endswith("/highs/lp_data/Highs.cpp")), None)
    if entry is None:
        fail("<%s> holds no compile command of HiGHS." % commands)
    includes = [a[2:] for a in shlex.split(entry["command"]) if a.startswith("-I")]
    libraries = [library] + glob.glob(os.path.join(folder, "libtvx_highs_log.a"))
    return link_harness(os.path.join(work, "highs_plain_main_" + short_digest(folder)), includes, libraries,
                        os.path.join(work, "build.log"))


def find_tarball(given):
    for path in [given] if given else [os.path.join(REPO, up, "shared", "third_party", TARBALL) for up in ("..", "../..")]:
        if path and os.path.exists(path):
            return os.path.abspath(path)
    fail("the release's tarball <%s> is not found; give it with --tarball." % TARBALL)


def checked(tarball):
    """The tarball once its sha256 is the one its .sha256 file gives."""
    try:
        with open(tarball + ".sha256") as f:
            expected = f.read().split()[0].lower()
    except (OSError, IndexError):
        fail("<%s.sha256> is missing or empty: the tarball cannot be checked." % tarball)
    digest = hashlib.sha256()
    with open(tarball, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    if digest.hexdigest() != expected:
        fail("<%s> has the sha256 %s, not %s." % (tarball, digest.hexdigest(), expected))
    return tarball


def extract(tarball, into):
    """The tarball's files into the folder, refusing members that would land outside it or are links."""
    root = os.path.realpath(into)
    with tarfile.open(tarball) as t:
        members = t.getmembers()
        for m in members:
            target = os.path.realpath(os.path.join(root, m.name))
            if not (m.isfile() or m.isdir()) or os.path.commonpath([root, target]) != root:
                fail("<%s> holds the member <%s> outside plain files and folders." % (tarball, m.name))
        t.extractall(root, members)


def harness_of_plain(folder, tarball, work):
    """highs_plain linked against plain HiGHS 1.11.0 built static in `folder` (built there first
    from the checked tarball when the folder holds no build)."""
    folder = os.path.abspath(folder)
    install = os.path.join(folder, "install")
    library = os.path.join(install, "lib", "libhighs.a")
    log = os.path.join(folder, "build.log")
    if not os.path.exists(library):
        os.makedirs(folder, exist_ok=True)
        source = os.path.join(folder, "highs-1.11.0")
        if not os.path.isdir(source):
            extract(checked(find_tarball(tarball)), folder)
        print("building plain HiGHS 1.11.0 into %s (output in %s)" % (folder, log), flush=True)
        build = os.path.join(folder, "build")
        run_quiet(["cmake", "-S", source, "-B", build, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release",
                   "-DCMAKE_CXX_FLAGS_RELEASE=" + PLAIN_FLAGS, "-DCMAKE_C_FLAGS_RELEASE=" + PLAIN_FLAGS,
                   "-DBUILD_SHARED_LIBS=OFF", "-DBUILD_TESTING=OFF", "-DBUILD_EXAMPLES=OFF", "-DZLIB=OFF",
                   "-DCMAKE_INSTALL_PREFIX=" + install], log)
        run_quiet(["ninja", "-C", build, "-j", "4"], log)
        run_quiet(["cmake", "--install", build], log)
    return link_harness(os.path.join(work, "highs_plain_1.11.0_" + short_digest(folder)),
                        [os.path.join(install, "include", "highs")],
                        [library], os.path.join(work, "build.log"))


# -- the models -------------------------------------------------------------------------------------

def check_instances():
    """The MIPs among HiGHS's check instances: MPS files with integer markers or integer bounds."""
    found = []
    for path in sorted(glob.glob(os.path.join(INSTANCES, "*.mps"))):
        with open(path, errors="replace") as f:
            text = f.read()
        if "'MARKER'" in text.upper() or re.search(r"^\s*(BV|UI|LI|SI)\s", text, re.M):
            found.append(path)
    return found


def number(v):
    return repr(float(v))


def mps_text(m):
    """An exact_mip.Model in free MPS: every bound written out (an integer column's too, so no
    reader takes it for a binary), a ranged row as a G row with its range."""
    names = m.names()
    entries = {n: [] for n in names}
    kinds, ends = [], []
    for i, (coefficients, lo, hi) in enumerate(m.rows):
        if lo == hi:
            kinds.append("E")
            ends.append((lo, None))
        elif math.isinf(hi):
            kinds.append("G")
            ends.append((lo, None))
        elif math.isinf(lo):
            kinds.append("L")
            ends.append((hi, None))
        else:
            kinds.append("G")
            ends.append((lo, hi - lo))
        for n, v in coefficients.items():
            if v:
                entries[n].append(("r%d" % i, v))
    out = ["NAME bench"] + (["OBJSENSE", "    MAX"] if m.sense < 0 else []) + ["ROWS", " N obj"]
    out += [" %s r%d" % (k, i) for i, k in enumerate(kinds)]
    out.append("COLUMNS")
    marker = 0
    integral = False
    for name, cost, lo, hi, kind in m.cols:
        if (kind in ("I", "SI")) != integral:
            out.append("    MARKER%d 'MARKER' '%s'" % (marker, "INTEND" if integral else "INTORG"))
            marker += 1
            integral = not integral
        out.append("    %s obj %s" % (name, number(cost)))
        out += ["    %s %s %s" % (name, r, number(v)) for r, v in entries[name]]
    if integral:
        out.append("    MARKER%d 'MARKER' 'INTEND'" % marker)
    out.append("RHS")
    out += ["    rhs r%d %s" % (i, number(side)) for i, (side, spread) in enumerate(ends) if side]
    ranged = [(i, spread) for i, (side, spread) in enumerate(ends) if spread is not None]
    if ranged:
        out.append("RANGES")
        out += ["    rng r%d %s" % (i, number(spread)) for i, spread in ranged]
    out.append("BOUNDS")
    for name, cost, lo, hi, kind in m.cols:
        if kind in ("SC", "SI"):
            fail("the MPS text writes no semi columns (%s)." % name)
        if lo == hi:
            out.append(" FX bnd %s %s" % (name, number(lo)))
        elif math.isinf(lo) and math.isinf(hi):
            out.append(" FR bnd %s" % name)
        else:
            out.append(" MI bnd %s" % name if math.isinf(lo) else " LO bnd %s %s" % (name, number(lo)))
            out.append(" PL bnd %s" % name if math.isinf(hi) else " UP bnd %s %s" % (name, number(hi)))
    return "\n".join(out + ["ENDATA", ""])


# A big M beyond every sum of the big-M families' models (demands, times): each model's optimum is
# that of every bigger M, and cbc referees the model at this M, as it errs at 1e9 and 1e12 (a worse
# schedule, lot sizing called infeasible).
REFEREE_BIG_M = "big_m=100000"


def family_models(work, only):
    """(family, name, MPS file, LP file of the referee's model) of the ordinary families, written into
    work/models; a big-M model's referee model is the same model at REFEREE_BIG_M."""
    sys.path.insert(0, os.path.join(REPO, "tests", "python"))
    import exact_mip  # noqa: E402 (needs the build's Python module on the path)
    import ordinary_mips  # noqa: E402
    folder = os.path.join(work, "models")
    os.makedirs(folder, exist_ok=True)
    models = []
    for family, calls in FAMILIES.items():
        if only and family not in only:
            continue
        for call in calls:
            path = os.path.join(folder, re.sub(r"[^A-Za-z0-9.=+-]+", "_", call).strip("_") + ".mps")
            model = eval(call, vars(ordinary_mips))
            # cbc reads the LP text: its MPS reader ignores OBJSENSE MAX.
            referee = eval(re.sub(r"big_m=[^,)]+", REFEREE_BIG_M, call), vars(ordinary_mips))
            for name, text in ((path, mps_text(model)), (path[:-4] + ".lp", exact_mip.lp_text(referee))):
                if not os.path.exists(name) or open(name).read() != text:
                    with open(name, "w") as f:
                        f.write(text)
            models.append((family, call, path, path[:-4] + ".lp"))
    return models


# -- the runs ---------------------------------------------------------------------------------------

class Answer:
    """One run: its status word, objective, nodes and run()'s seconds (None where the run failed)."""

    def __init__(self, code, seconds, output):
        found = re.search(r"objective (\S+) status (\d+) nodes (-?\d+) seconds (\S+)", output)
        if code == 0 and found:
            self.objective = float(found.group(1))
            self.status = STATUS.get(int(found.group(2)), "status%s" % found.group(2))
            self.nodes = int(found.group(3))
            self.seconds = float(found.group(4))
        else:
            self.objective, self.nodes, self.seconds = math.nan, None, None
            self.status = bench_runs.status_word(code, ({}, ()))


def run_once(program, path, core, work):
    cmd = (["taskset", "-c", str(core)] if core is not None else []) + [program, path] + OPTIONS
    return Answer(*bench_runs.run(cmd, LIMIT, work))


def median(values):
    return statistics.median(values) if values else None


def spread(values):
    return (max(values) - min(values)) / max(median(values), SHIFT) if values else 0.0


def ratio(t, base):
    return None if t is None or base is None else (t + SHIFT) / (base + SHIFT)


def node_ratio(n, base):
    # A run that ended without a node count (a solve error) reports -1.
    return None if n is None or base is None or n < 0 or base < 0 else (n + 1.0) / (base + 1.0)


def agree(a, b):
    if a.status != b.status:
        return False
    if a.status != "Optimal":
        return True
    return abs(a.objective - b.objective) <= GAP * max(abs(a.objective), abs(b.objective)) + ABS_GAP


def cbc_answer(path, work):
    """cbc's (status, objective) on the file, None without cbc."""
    cbc = shutil.which("cbc")
    if not cbc:
        return None
    code, seconds, o = bench_runs.run([cbc, path, "-sec", str(LIMIT), "-threads", "1", "-solve", "-quit"], LIMIT, work)
    at = o.find("Result - ")
    result = o[at:o.find("\n", at)] if at >= 0 else ""
    value = re.search(r"Objective value:\s*(\S+)", o)
    if "Optimal solution found" in result and value:
        return "Optimal", float(value.group(1))
    # An infeasible relaxation ends before the branch and bound's "Result - " line.
    if "infeasible" in result.lower() or (not result and "Problem is infeasible" in o):
        return "Infeasible", math.nan
    return "cbc:" + (result or "ERR%s" % code), math.nan


class Model:
    def __init__(self, family, name, path, referee_path=None):
        self.family, self.name, self.path = family, name, path
        self.referee_path = referee_path or path
        self.runs = {}   # solver -> answers

    def time(self, solver):
        return median([a.seconds for a in self.runs[solver] if a.seconds is not None])

    def nodes(self, solver):
        return median([a.nodes for a in self.runs[solver] if a.nodes is not None])

    def last(self, solver):
        return self.runs[solver][-1]

    def times(self, solver):
        return [a.seconds for a in self.runs[solver] if a.seconds is not None]


def measure(model, solvers, rounds, core, work):
    for r in range(rounds):
        for label, program in solvers:
            model.runs.setdefault(label, []).append(run_once(program, model.path, core, work))


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(REPO, "build"), help="this build (its bench/highs_plain)")
    p.add_argument("--main", required=True, help="a build folder of the previous release (`ninja highs_plain` run)")
    p.add_argument("--plain", required=True, help="the folder of plain HiGHS 1.11.0's build (built there if missing)")
    p.add_argument("--tarball", help="highs-1.11.0.tar.gz (default: shared/third_party beside the checkout)")
    p.add_argument("--runs", type=int, default=3)
    p.add_argument("--core", type=int, default=os.cpu_count() - 1, help="the core every run is pinned to")
    p.add_argument("--only", help="families to run, by comma (\"check\" for the check instances)")
    p.add_argument("--no-check", action="store_true", help="leave out HiGHS's check instances")
    p.add_argument("--seed", type=int, help="HiGHS's random_seed for every run (default: HiGHS's own)")
    args = p.parse_args()
    build = os.path.abspath(args.build)
    if args.seed is not None:
        OPTIONS.append("random_seed=%d" % args.seed)
    sys.path.insert(0, os.path.join(build, "python"))
    work = os.path.join(build, "bench", "mip_families")
    os.makedirs(work, exist_ok=True)
    this = os.path.join(build, "bench", "highs_plain")
    if not os.path.exists(this):
        fail("<%s> is missing: run `ninja -C %s highs_plain`." % (this, build))
    solvers = [("this", this), ("main", harness_of_release(os.path.abspath(args.main), work)),
               ("plain", harness_of_plain(args.plain, args.tarball, work))]
    only = set(args.only.split(",")) if args.only else None
    models = []
    if not args.no_check and (not only or "check" in only):
        models += [Model("check", os.path.basename(f), f) for f in check_instances()]
    models += [Model(*m) for m in family_models(work, only)]
    print("%d models, %s, %d runs each, pinned to core %s" % (len(models), " ".join(OPTIONS), args.runs, args.core))
    outcome = bench_runs.Outcome()
    print("%-58s %9s %8s %9s %8s %9s %8s %7s %7s  %s" % ("model", "this s", "nodes", "main s", "nodes", "plain s",
                                                         "nodes", "x main", "x plain", "answer"))
    for model in models:
        measure(model, solvers, args.runs, args.core, work)
        this_t = model.time("this")
        ratios = [ratio(this_t, model.time(b)) for b in ("main", "plain")]
        if any(spread(model.times(s)) > 1 / 3 for s, _ in solvers) or any(r and (r > 1.5 or r < 1 / 1.5) for r in ratios):
            measure(model, solvers, args.runs, args.core, work)
        answers = {s: model.last(s) for s, _ in solvers}
        for s, _ in solvers:
            outcome.count(s, "ERR" if answers[s].seconds is None else "ok", own=(s == "this"))
        model.agrees = {b: agree(answers["this"], answers[b]) for b in ("main", "plain")}
        note = answers["this"].status
        if answers["this"].status == "Optimal":
            note += " %.10g" % answers["this"].objective
        if not all(model.agrees.values()):
            referee = cbc_answer(model.referee_path, work)
            note += " DIFF (main %s %.10g, plain %s %.10g" % (answers["main"].status, answers["main"].objective,
                                                             answers["plain"].status, answers["plain"].objective)
            if referee:
                note += ", cbc %s %.10g" % referee
                held = Answer(0, 0, "objective %r status %d nodes 0 seconds 0" % (
                    referee[1], {"Optimal": 7, "Infeasible": 8}.get(referee[0], 4)))
                if referee[0] in ("Optimal", "Infeasible") and not agree(answers["this"], held):
                    note += ") WRONG"
                    outcome.wrong_answer("%s: %s" % (model.name, note))
                else:
                    note += ")"
            else:
                note += ")"
        model.note = note

        def cell(s):
            t, n = model.time(s), model.nodes(s)
            return ("%9.3f" % t if t is not None else "%9s" % answers[s].status[:9]) + (
                " %8d" % n if n is not None else " %8s" % "-")

        print("%-58s %s %s %s %7s %7s  %s" % (model.name[:58], cell("this"), cell("main"), cell("plain"),
                                              *("%.2f" % r if r else "-" for r in
                                                (ratio(this_t, model.time("main")), ratio(this_t, model.time("plain")))),
                                              note), flush=True)
    summary(models)
    sys.exit(outcome.report())


def geometric(values):
    values = [v for v in values if v is not None]
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else None


def summary(models):
    """Per family and overall, against each baseline: the geometric mean and the worst ratio of
    time, and the geometric mean of nodes, over the models where the two answers agree (a faster
    wrong answer, or a failed run, is no baseline: those models are counted as left out)."""
    print("\nper family, this build against each baseline over the models both answer alike: geometric mean and "
          "worst time ratio, geometric mean of nodes ((nodes + 1) / (base + 1)); left out: answers differ")
    print("%-12s %4s | %4s %7s %7s %-44s %7s | %4s %7s %7s %-44s %7s" % (
        "family", "n", "out", "t main", "worst", "at", "nodes", "out", "t plain", "worst", "at", "nodes"))
    groups = {}
    for m in models:
        groups.setdefault(m.family, []).append(m)
    groups["all"] = models
    for family, group in groups.items():
        cells = []
        for base in ("main", "plain"):
            alike = [m for m in group if m.agrees[base] and m.time("this") is not None and m.time(base) is not None]
            r = [(ratio(m.time("this"), m.time(base)), m.name) for m in alike]
            worst = max(r) if r else (None, "-")
            nodes = geometric([node_ratio(m.nodes("this"), m.nodes(base)) for m in alike])
            cells.append("%4d %7s %7s %-44s %7s" % (len(group) - len(alike), fmt(geometric([v for v, n in r])),
                                                    fmt(worst[0]), worst[1][:44], fmt(nodes)))
        print("%-12s %4d | %s | %s" % (family, len(group), cells[0], cells[1]))


def fmt(v):
    return "-" if v is None else "%.3f" % v


if __name__ == "__main__":
    main()
