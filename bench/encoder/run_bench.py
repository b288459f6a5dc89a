#!/usr/bin/env python3
"""Encoding throughput of the formula encoder on a fixed, seeded formula set.

Each family is stated with hb_encoder expressions; their texts (exactly what a Model in encoder
mode hands over) are encoded through the Python formula_encoder with encd.multithreading_auto
false, once with every stage thread count 1 and once with the stage counts at the core count.
The per-constraint generation pool takes encd.generate_constraint_threads as well, so the all-cores
run sets that one to the core count and the parsing, checking, for-all and template stages too.
Printed per family: wall time, constraints/s, clauses/s and the speed-up, then the whole set; the
same families built by a Model in container mode are timed beside them for information. A run that
fails (refused, raising, or giving other clause counts on 1 and N threads) shows ERR or WRONG in its
row and fails the driver (exit code 1).

The "separate constraints" family (--separate) states N constraints of one small shape each
(pairwise clauses, small sums, implications), each with empty for-alls as a Python loop would, and
runs them through four roads: formula_encoder.generate_cnf with the default (automatic) threads,
a Model in encoder mode and one in container mode (add and build), and the same clauses as one
constraint over a for-all range. Every road runs in a child process of its own; printed are wall
time, peak resident memory and the stage-1 thread count, and every road must give the same clauses.

--memory-run N encodes N varied texts of these shapes (other names and numbers) in batches of a
thousand in one process and prints the resident memory along the way. --texts FILE writes every
family's texts, as (expression, for-all) pairs in JSON, for the parser's tree-equality test.

The "sums" family (--sums) states sums of 20-200 terms with varied bounds (<=, >= and ==, unit and
small weights) and a roster-like model (about 20 000 constraints, a fifth of them cover sums of
20-100 terms), each case through a Model in container and in encoder mode in a child process of its
own (the encoders keep their cost tables for the life of a process). Printed per case and mode: the
add and build times, the clause count and a digest of the stored literal stream, which must equal the
digest recorded in SUMS_DIGESTS. --first-encoding times the first encoding of a cardinality shape in
a fresh process against the same shape encoded again.

Example: PYTHONPATH=build/python:. python3 bench/encoder/run_bench.py --cores 8
         PYTHONPATH=build/python:. taskset -c 0-3 python3 bench/encoder/run_bench.py --separate
         PYTHONPATH=build/python:. taskset -c 0-3 python3 bench/encoder/run_bench.py --sums
"""
import argparse
import gc
import glob
import hashlib
import json
import os
import random
import re
import resource
import subprocess
import sys
import tempfile
import time

import dulmet.talvex as tx
from hb_encoder import Implication, Model, Sum, SumIt

SEED = 20261219


class Family:
    """A named formula family: its arrays, a builder that states its constraints on a Model, and the
    texts of those constraints (stated once on a Model of `texts_manager`)."""

    def __init__(self, name, arrays, build, texts_manager):
        self.name = name
        self.arrays = arrays   # (name, dims as a keyword dict)
        self.build = build     # model, variables by name, indexes by name -> [(expression, foralls)]
        constraints = self.state(Model(texts_manager, "texts"))
        self.count = len(constraints)
        self.texts = [(str(e), "Foralls: " + str(f)) for e, f in constraints]

    def state(self, model):
        made = {name: model.create_variables(name, **dims) for name, dims in self.arrays}
        indexes = dict(zip("ijkr", model.get_indexes(["i", "j", "k", "r"])))
        return self.build(made, indexes)


def families(scale, texts_manager):
    rng = random.Random(SEED)
    out = []

    # exactly one per row and per column of an n x n array, at most one on the central diagonals
    n = int(160 * scale)

    def assignment(v, ix):
        x, i, j = v["x"], ix["i"], ix["j"]
        rows = [(Sum(x[i, "b"], b=range(n)) == 1, {"i": range(n)}), (Sum(x["a", j], a=range(n)) == 1, {"j": range(n)})]
        return rows + [(SumIt([x[a, a - d] for a in range(n) if 0 <= a - d < n]) <= 1, {})
                       for d in range(-(n // 4), n // 4)]
    out.append(Family("assignment n x n (exactly-one rows/columns)", [("x", {"i": n, "j": n})], assignment,
                      texts_manager))

    # capacity rows with random coefficients over "for all" ranges
    rows, cols = int(400 * scale), 40
    blocks = [[rng.randint(1, 30) for _ in range(cols)] for _ in range(20)]

    def capacity(v, ix):
        y, r = v["y"], ix["r"]
        return [(SumIt([w * y[r, c] for c, w in enumerate(weights)]) <= sum(weights) // 3,
                 {"r": range(b * rows // 20, (b + 1) * rows // 20)}) for b, weights in enumerate(blocks)]
    out.append(Family("pseudo-Boolean capacity rows", [("y", {"r": rows, "c": cols})], capacity, texts_manager))

    # graph colouring: a few thousand edge constraints over the colours, exactly one colour per vertex
    vertices, colours = int(1000 * scale), 6
    edges = set()
    while len(edges) < 3 * vertices:
        a, b = rng.randrange(vertices), rng.randrange(vertices)
        if a != b:
            edges.add((min(a, b), max(a, b)))

    def colouring(v, ix):
        col, k, i = v["col"], ix["k"], ix["i"]
        return [(~col[a, k] | ~col[b, k], {"k": range(colours)}) for a, b in sorted(edges)] + \
            [(Sum(col[i, "c"], c=range(colours)) == 1, {"i": range(vertices)})]
    out.append(Family("graph colouring", [("col", {"v": vertices, "k": colours})], colouring, texts_manager))

    # many small constraints and a few with 10^5 points
    points = int(100000 * scale)
    small = [(rng.randrange(64), rng.randrange(64), rng.randrange(8)) for _ in range(600)]

    def mix(v, ix):
        z, w, i = v["z"], v["w"], ix["i"]
        chains = [~z[i] | z[i + 1], z[i] | ~z[i + 1], ~z[i] | ~z[i + 1] | w[0, 0], z[i] | z[i + 1]]
        return [(c, {"i": range(points)}) for c in chains] + \
            [(w[a, c] | ~w[b, (c + 1) % 8] | w[(a + b) % 64, c], {}) for a, b, c in small]
    out.append(Family("mix: small constraints and 10^5-point chains", [("z", {"i": points + 1}), ("w", {"i": 64, "j": 8})],
                      mix, texts_manager))
    return out


def manager(threads):
    m = tx.manager()
    params = {"log_console_output_level": "error", "log_file_enable": "false",
              "encd.multithreading_auto": "false"}
    for p in ("generate_ast_threads", "checking_ast_threads", "generate_forall_threads",
              "generate_template_threads", "generate_constraint_threads"):
        params["encd." + p] = str(threads)
    if not m.init(params):
        raise RuntimeError("the manager refused its parameters")
    return m


def encode(family, threads):
    """(seconds, clauses) of one encoding; raises when the encoder refuses the family."""
    m = manager(threads)
    try:
        enc = m.create_formula_encoder("bench")
        for name, dims in family.arrays:
            enc.create_variables(name, list(dims.values()))
        for text, foralls in family.texts:
            enc.add_constraint(text, foralls)
        start = time.perf_counter()
        ok = enc.generate_cnf()
        elapsed = time.perf_counter() - start
        clauses = enc.get_cnf_storage().get_clause_count()
        del enc
    finally:
        m.stop()
        del m
        gc.collect()
    if not ok:
        raise RuntimeError("the encoder refused the family")
    return elapsed, clauses


def container(family):
    """Seconds of the same family built by a Model in container mode; raises when it is refused."""
    m = manager(1)
    try:
        model = Model(m, "box")
        start = time.perf_counter()
        for expression, foralls in family.state(model):
            model.add_constraint(expression, **foralls)
        built = model.build_cnf()
        elapsed = time.perf_counter() - start
        del model
    finally:
        m.stop()
        del m
        gc.collect()
    if built is not True:
        raise RuntimeError("the Model refused the family")
    return elapsed


def attempt(failures, what, run, *args):
    """The run's result, or None (and the reason among the failures) when it raised."""
    try:
        return run(*args)
    except Exception as e:  # noqa: BLE001 - any failure of a run is reported, and the next run goes on
        failures.append("%s: %s" % (what, e))
        return None


SEPARATE_SIZES = (1000, 8000, 80000)
SHAPES = ("pairwise clauses", "small sums", "implications")
ROADS = ("generate_cnf", "Model encoder", "Model container", "one for-all")


def separate_arrays(count):
    return [("x", {"i": count + 2}), ("y", {"i": count + 2})]


def separate_constraint(shape, v, i):
    """One constraint of a shape at index i (an int or a for-all index)."""
    x, y = v["x"], v["y"]
    if shape == "pairwise clauses":
        return ~x[i] | ~x[i + 1]
    if shape == "small sums":
        return SumIt([x[i], x[i + 1], y[i]]) <= 1
    return Implication(x[i], y[i + 1])


def separate_constraints(shape, count, v):
    """The family's constraints as a Python loop states them: one each, without for-alls."""
    return [(separate_constraint(shape, v, i), {}) for i in range(count)]


def clause_digest(storage):
    """(clause count, digest of the sorted clause list) of a storage's hard clauses."""
    clauses, clause = [], []
    for lit in storage.get_input_lits():
        if lit == 0:
            clauses.append(tuple(sorted(clause)))
            clause = []
        else:
            clause.append(lit)
    clauses.sort()
    return len(clauses), hashlib.sha1(repr(clauses).encode()).hexdigest()[:12]


def stage_threads(folder):
    """The stage-1 thread count that the encoder's log gives, or '-'."""
    found = "-"
    for path in glob.glob(os.path.join(folder, "**", "*.log"), recursive=True):
        with open(path, errors="replace") as f:
            for line in f:
                m = re.search(r"AST generation completed.*\{threads = (\d+)", line)
                if m:
                    found = m.group(1)
    return found


def run_road(road, shape, count):
    """One road in this process: a dict of seconds, clause count, digest and threads."""
    folder = tempfile.mkdtemp(prefix="tvx_bench_")
    m = tx.manager()
    params = {"log_console_output_level": "error", "log_file_enable": "true", "log_file_output_level": "info",
              "log_file_folder": folder}
    if not m.init(params):
        raise RuntimeError("the manager refused its parameters")
    try:
        if road in ("generate_cnf", "one for-all"):
            texts_model = Model(m, "texts")
            v = {name: texts_model.create_variables(name, **dims) for name, dims in separate_arrays(count)}
            if road == "one for-all":
                i = texts_model.get_indexes(["i"])
                i = i[0] if isinstance(i, (list, tuple)) else i
                texts = [(str(separate_constraint(shape, v, i)), "Foralls: " + str({"i": range(count)}))]
            else:
                texts = [(str(e), "Foralls: " + str(f)) for e, f in separate_constraints(shape, count, v)]
            enc = m.create_formula_encoder("bench")
            for name, dims in separate_arrays(count):
                enc.create_variables(name, list(dims.values()))
            for text, foralls in texts:
                enc.add_constraint(text, foralls)
            start = time.perf_counter()
            ok = enc.generate_cnf()
            elapsed = time.perf_counter() - start
            storage = enc.get_cnf_storage() if ok else None
        else:
            model = Model(m, "box", use_formula_encoder=(road == "Model encoder"))
            start = time.perf_counter()
            v = {name: model.create_variables(name, **dims) for name, dims in separate_arrays(count)}
            for expression, foralls in separate_constraints(shape, count, v):
                model.add_constraint(expression, **foralls)
            ok = model.build_cnf() is True
            elapsed = time.perf_counter() - start
            storage = model.get_cnf_storage() if ok else None
        if not ok:
            raise RuntimeError("the road refused the family")
        clauses, digest = clause_digest(storage)
    finally:
        m.stop()
    return {"seconds": elapsed, "clauses": clauses, "digest": digest, "threads": stage_threads(folder),
            "peak_mb": resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0}


def child_road(road, shape, count):
    """One road in a child process of its own, so that its peak memory is its own."""
    done = subprocess.run([sys.executable, os.path.abspath(__file__), "--road", road, "--shape", shape,
                           "--count", str(count)], capture_output=True, text=True)
    for line in done.stdout.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    tail = (done.stderr.strip().splitlines() or ["no output"])[-1]
    raise RuntimeError("exit %d: %s" % (done.returncode, tail))


def separate_family(sizes):
    print("separate constraints: one constraint each, empty for-alls (peak: resident memory of the road's process)")
    print("%-18s %7s %-16s %9s %9s %8s %9s %s" % ("shape", "N", "road", "time (s)", "peak (MB)", "threads",
                                                  "clauses", "digest"))
    failures = []
    for count in sizes:
        for shape in SHAPES:
            digests = set()
            for road in ROADS:
                r = attempt(failures, "%s %d, %s" % (shape, count, road), child_road, road, shape, count)
                if r is None:
                    print("%-18s %7d %-16s %9s" % (shape, count, road, "ERR"), flush=True)
                    continue
                digests.add((r["clauses"], r["digest"]))
                print("%-18s %7d %-16s %9.2f %9.0f %8s %9d %s" % (shape, count, road, r["seconds"], r["peak_mb"],
                                                                 r["threads"], r["clauses"], r["digest"]), flush=True)
            if len(digests) > 1:
                failures.append("%s %d: the roads give different clauses" % (shape, count))
                print("WRONG: %s %d: the roads give different clauses" % (shape, count), flush=True)
    return failures


def resident_mb():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE") / 2 ** 20


def letters(n):
    """A name of letters only, different for every n."""
    out = "v"
    while True:
        out += "abcdefghijklmnopqrstuvwxyz"[n % 26]
        n //= 26
        if n == 0:
            return out


def memory_run(total):
    """Encodes `total` varied texts in batches of a thousand in one process; prints resident memory."""
    rng = random.Random(SEED)
    m = tx.manager()
    if not m.init({"log_console_output_level": "error", "log_file_enable": "false"}):
        raise RuntimeError("the manager refused its parameters")
    print("memory run: %d texts in batches of 1000 (resident memory in MB)" % total)
    failures = []
    batches = max(1, total // 1000)
    for b in range(batches):
        size = rng.randrange(50, 400)
        names = [letters(2 * b + k) for k in range(2)]
        texts_model = Model(m, "texts")
        made = {"x": texts_model.create_variables(names[0], i=size + 2),
                "y": texts_model.create_variables(names[1], i=size + 2)}
        i = texts_model.get_indexes(["i"])
        i = i[0] if isinstance(i, (list, tuple)) else i
        texts = []
        for _ in range(1000):
            shape = rng.choice(SHAPES)
            if rng.random() < 0.1:
                lo = rng.randrange(0, size // 2)
                texts.append((str(separate_constraint(shape, made, i)), "Foralls: " + str({"i": range(lo, size)})))
            else:
                texts.append((str(separate_constraint(shape, made, rng.randrange(size))), "Foralls: {}"))
        enc = m.create_formula_encoder("memory")
        enc.create_variables(names[0], [size + 2])
        enc.create_variables(names[1], [size + 2])
        for text, foralls in texts:
            enc.add_constraint(text, foralls)
        if not enc.generate_cnf():
            failures.append("batch %d refused" % b)
        del enc, texts_model
        gc.collect()
        if b % max(1, batches // 20) == 0 or b == batches - 1:
            print("after %7d texts: %8.1f MB" % ((b + 1) * 1000, resident_mb()), flush=True)
    m.stop()
    return failures


def write_texts(path, scale):
    texts = manager(1)
    records = []
    for family in families(scale, texts):
        records.extend(family.texts)
    model = Model(texts, "separate")
    for shape in SHAPES:
        v = {name: model.create_variables(name + shape[0], **dims) for name, dims in separate_arrays(100)}
        records.extend((str(e), "Foralls: " + str(f)) for e, f in separate_constraints(shape, 100, v))
    texts.stop()
    unique = sorted(set(records))
    with open(path, "w") as f:
        json.dump(unique, f, indent=0)
        f.write("\n")
    print("%d texts written to %s" % (len(unique), path))

SUMS_MODES = ("container", "encoder")
SUMS_SEED = 20261229
# Digests of the stored literal stream per case and mode, recorded on the build before the
# container's native road and the analytic network costs: any change of clauses shows here.
SUMS_DIGESTS = {
    "40 sums of 180 terms, >= 45 / container": "8c8ee0881483d8d0",
    "40 sums of 180 terms, >= 45 / encoder": "8c8ee0881483d8d0",
    "30 sums of 20-200 terms, <= / container": "a13898caba958ece",
    "30 sums of 20-200 terms, <= / encoder": "a13898caba958ece",
    "30 sums of 20-200 terms, >= / container": "7914931a67edf044",
    "30 sums of 20-200 terms, >= / encoder": "7914931a67edf044",
    "30 sums of 20-200 terms, == / container": "d7dc67e71de143cb",
    "30 sums of 20-200 terms, == / encoder": "d7dc67e71de143cb",
    "20 weighted sums of 20-100 terms / container": "0ac81771b02e2af0",
    "20 weighted sums of 20-100 terms / encoder": "0ac81771b02e2af0",
    "roster-like (sums of 20-100 terms) / container": "6ac99385b8526861",
    "roster-like (sums of 20-100 terms) / encoder": "6ac99385b8526861",
}


def _random_sums(rng, x, size, count, lengths, comparators, bounds, weights=(1, 1)):
    """count sums over random elements of x (of `size` elements), as (expression, for-alls) pairs."""
    out = []
    for _ in range(count):
        n = rng.randint(*lengths)
        terms = [x[i] if weights == (1, 1) else rng.randint(*weights) * x[i] for i in rng.sample(range(size), n)]
        s, op = SumIt(terms), rng.choice(comparators)
        k = rng.randint(*bounds(n))
        out.append((s <= k if op == "<=" else s >= k if op == ">=" else s == k, {}))
    return out


def _roster(rng, v):
    """A roster-like model: at most one shift a day, no morning after a night, cover sums per day and shift,
    workload sums per nurse and shift over windows of days: 19 960 constraints, a fifth of them sums of
    20-100 terms with small bounds."""
    x = v["x"]
    nurses, days, shifts = 40, 100, 3
    out = []
    for n in range(nurses):
        for d in range(days):
            out += [(~x[n, d, a] | ~x[n, d, b], {}) for a, b in ((0, 1), (0, 2), (1, 2))]
            if d + 1 < days:
                out.append((Implication(x[n, d, 2], ~x[n, d + 1, 0]), {}))
    sums = []
    for d in range(days):
        for s in range(shifts):
            team = rng.sample(range(nurses), rng.randint(20, nurses))
            sums.append((SumIt([x[n, d, s] for n in team]) >= rng.randint(2, 6), {}))
    while len(sums) < 4000:
        n, s, span = rng.randrange(nurses), rng.randrange(shifts), rng.randint(20, days)
        first = rng.randrange(days - span + 1)
        total = SumIt([x[n, d, s] for d in range(first, first + span)])
        op = rng.choice(("<=", ">=", "=="))
        sums.append((total <= rng.randint(2, 8) if op == "<=" else total >= rng.randint(1, 4) if op == ">="
                     else total == rng.randint(1, 3), {}))
    return out + sums


def sums_cases():
    """Case name -> (arrays, builder of its constraints from the variables and a seeded generator)."""
    flat = [("x", {"i": 400})]
    cases = {
        "40 sums of 180 terms, >= 45": (flat, lambda rng, v: [
            (SumIt([v["x"][i] for i in rng.sample(range(400), 180)]) >= 45, {}) for _ in range(40)]),
        "30 sums of 20-200 terms, <=": (flat, lambda rng, v: _random_sums(
            rng, v["x"], 400, 30, (20, 200), ("<=",), lambda n: (1, n // 2))),
        "30 sums of 20-200 terms, >=": (flat, lambda rng, v: _random_sums(
            rng, v["x"], 400, 30, (20, 200), (">=",), lambda n: (1, n // 2))),
        "30 sums of 20-200 terms, ==": (flat, lambda rng, v: _random_sums(
            rng, v["x"], 400, 30, (20, 200), ("==",), lambda n: (1, n // 3))),
        "20 weighted sums of 20-100 terms": (flat, lambda rng, v: _random_sums(
            rng, v["x"], 400, 20, (20, 100), ("<=", ">=", "=="), lambda n: (n // 4, n), (1, 4))),
        "roster-like (sums of 20-100 terms)": ([("x", {"n": 40, "d": 100, "s": 3})], _roster),
    }
    return cases


def stream_digest(storage):
    """(clause count, digest of the literal stream in storage order) of a storage."""
    import array
    lits = array.array("i", storage.get_input_lits())
    return lits.count(0), hashlib.sha1(lits.tobytes()).hexdigest()[:16]


def run_sums_case(name, mode):
    """One case through one mode in this process: add and build seconds, clauses, variables, digest."""
    arrays, build = sums_cases()[name]
    m = tx.manager()
    if not m.init({"log_console_output_level": "error", "log_file_enable": "false"}):
        raise RuntimeError("the manager refused its parameters")
    try:
        model = Model(m, "sums", use_formula_encoder=(mode == "encoder"))
        v = {a: model.create_variables(a, **dims) for a, dims in arrays}
        constraints = build(random.Random(SUMS_SEED), v)
        start = time.perf_counter()
        for expression, foralls in constraints:
            model.add_constraint(expression, **foralls)
        added = time.perf_counter()
        ok = model.build_cnf() is True
        built = time.perf_counter()
        if not ok:
            raise RuntimeError("the build failed")
        storage = model.get_cnf_storage()
        clauses, digest = stream_digest(storage)
        result = {"add": added - start, "build": built - added, "constraints": len(constraints),
                  "clauses": clauses, "variables": storage.get_variable_count(), "digest": digest}
    finally:
        m.stop()
    return result


FIRST_SHAPES = ((21, 3), (60, 8), (84, 20), (100, 30), (180, 45), (200, 100))


def run_first_encoding(n, k):
    """Seconds of the first encoding of an at-least-k of n in this process, then of the same again."""
    import dulmet.talvex.pbct as pb
    times = []
    for _ in range(2):
        config = pb.PBConfig()
        lits = [pb.WeightedLit(i + 1, 1) for i in range(n)]
        start = time.perf_counter()
        db = pb.VectorClauseDatabase(config)
        pb.pb2cnf(config).encode2(pb.PBConstraint(lits, pb.Comparator_type.GEQ, k), db, pb.AuxVarManager(n + 1))
        times.append(time.perf_counter() - start)
    return {"first": times[0], "again": times[1], "clauses": len(db.get_clauses())}


def child_json(args):
    done = subprocess.run([sys.executable, os.path.abspath(__file__)] + args, capture_output=True, text=True)
    for line in done.stdout.splitlines():
        if line.startswith("{"):
            return json.loads(line)
    tail = (done.stderr.strip().splitlines() or ["no output"])[-1]
    raise RuntimeError("exit %d: %s" % (done.returncode, tail))


def sums_family(record=False):
    print("sums: container and encoder mode, each case and mode in a process of its own")
    print("%-36s %-9s %7s %9s %9s %9s %9s %-16s %s" % ("case", "mode", "constr", "add (s)", "build (s)",
                                                      "clauses", "variables", "digest", "check"))
    failures, recorded = [], {}
    for name in sums_cases():
        for mode in SUMS_MODES:
            r = attempt(failures, "%s, %s" % (name, mode), child_json, ["--sums-case", name, "--mode", mode])
            if r is None:
                print("%-36s %-9s %7s" % (name, mode, "ERR"), flush=True)
                continue
            key = name + " / " + mode
            recorded[key] = r["digest"]
            expected = SUMS_DIGESTS.get(key)
            check = "-" if expected is None else "ok" if expected == r["digest"] else "WRONG"
            if check == "WRONG":
                failures.append("%s: digest %s, expected %s" % (key, r["digest"], expected))
            print("%-36s %-9s %7d %9.3f %9.3f %9d %9d %-16s %s" % (name, mode, r["constraints"], r["add"],
                                                                 r["build"], r["clauses"], r["variables"],
                                                                 r["digest"], check), flush=True)
    if record:
        print("SUMS_DIGESTS = " + json.dumps(recorded, indent=4))
    return failures


def first_encoding_family():
    print("first encoding of a cardinality shape (at least k of n) in a fresh process, against the same again")
    print("%5s %5s %11s %11s %7s %9s" % ("n", "k", "first (ms)", "again (ms)", "ratio", "clauses"))
    failures = []
    for n, k in FIRST_SHAPES:
        r = attempt(failures, "first encoding %d/%d" % (n, k), child_json, ["--first-shape", "%d,%d" % (n, k)])
        if r is None:
            print("%5d %5d %11s" % (n, k, "ERR"), flush=True)
            continue
        print("%5d %5d %11.2f %11.2f %7.1f %9d" % (n, k, 1000 * r["first"], 1000 * r["again"],
                                                   r["first"] / max(r["again"], 1e-9), r["clauses"]), flush=True)
    return failures


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cores", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--no-container", action="store_true", help="skip the container-mode timing")
    ap.add_argument("--separate", action="store_true", help="run the separate-constraints family only")
    ap.add_argument("--sizes", default=",".join(str(n) for n in SEPARATE_SIZES),
                    help="constraint counts of the separate-constraints family")
    ap.add_argument("--memory-run", type=int, default=0, metavar="N", help="memory over N varied texts")
    ap.add_argument("--texts", metavar="FILE", help="write every family's texts to FILE and stop")
    ap.add_argument("--sums", action="store_true", help="run the sums family only")
    ap.add_argument("--record", action="store_true", help="with --sums: print the digests to record")
    ap.add_argument("--first-encoding", action="store_true", help="time first encodings of cardinality shapes")
    ap.add_argument("--sums-case", help=argparse.SUPPRESS)
    ap.add_argument("--mode", choices=SUMS_MODES, help=argparse.SUPPRESS)
    ap.add_argument("--first-shape", help=argparse.SUPPRESS)
    ap.add_argument("--road", choices=ROADS, help=argparse.SUPPRESS)
    ap.add_argument("--shape", choices=SHAPES, help=argparse.SUPPRESS)
    ap.add_argument("--count", type=int, help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.road:
        print(json.dumps(run_road(args.road, args.shape, args.count)))
        return 0
    if args.sums_case:
        print(json.dumps(run_sums_case(args.sums_case, args.mode)))
        return 0
    if args.first_shape:
        print(json.dumps(run_first_encoding(*(int(v) for v in args.first_shape.split(",")))))
        return 0
    if args.sums or args.first_encoding:
        failures = (sums_family(args.record) if args.sums else []) + \
            (first_encoding_family() if args.first_encoding else [])
        for note in failures:
            print("FAILED:", note)
        return 1 if failures else 0
    if args.texts:
        write_texts(args.texts, args.scale)
        return 0
    if args.memory_run:
        failures = memory_run(args.memory_run)
        for note in failures:
            print("FAILED:", note)
        return 1 if failures else 0
    if args.separate:
        failures = separate_family([int(n) for n in args.sizes.split(",") if n])
        for note in failures:
            print("FAILED:", note)
        return 1 if failures else 0
    print("cores = %d, scale = %.2f, seed = %d" % (args.cores, args.scale, SEED))
    texts = manager(1)
    fams = families(args.scale, texts)
    texts.stop()
    del texts
    gc.collect()
    header = "%-46s %8s %9s %10s %8s %12s %12s %8s %10s" % (
        "family", "constr", "clauses", "1 thr (s)", "N (s)", "constr/s N", "clauses/s N", "speed-up", "box (s)")
    print(header)
    total1 = totaln = 0.0
    failures = []
    for family in fams:
        one = attempt(failures, "%s, 1 thread" % family.name, encode, family, 1)
        many = attempt(failures, "%s, %d threads" % (family.name, args.cores), encode, family, args.cores)
        box = "-"
        if not args.no_container:
            secs = attempt(failures, "%s, container" % family.name, container, family)
            box = "ERR" if secs is None else "%.2f" % secs
        if one is None or many is None:
            print("%-46s %8d %9s %10s %8s %12s %12s %8s %10s" % (
                family.name, family.count, "ERR", "-" if one is None else "%.2f" % one[0],
                "-" if many is None else "%.2f" % many[0], "-", "-", "-", box), flush=True)
            continue
        (t1, c1), (tn, cn) = one, many
        note = ""
        if c1 != cn:
            failures.append("%s: %d clauses on 1 thread, %d on %d" % (family.name, c1, cn, args.cores))
            note = "  WRONG: clause counts differ"
        total1 += t1
        totaln += tn
        print("%-46s %8d %9d %10.2f %8.2f %12.0f %12.0f %8.2f %10s%s" % (
            family.name, family.count, cn, t1, tn, family.count / tn, cn / tn, t1 / tn, box, note), flush=True)
    if totaln > 0:
        print("whole set: 1 thread %.2f s, %d cores %.2f s, speed-up %.2f" % (total1, args.cores, totaln,
                                                                            total1 / totaln))
    for note in failures:
        print("FAILED:", note)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
