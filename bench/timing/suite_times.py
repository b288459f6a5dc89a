"""The times that the tests do not assert: each test waits for the event that shows its behaviour
under a hang guard, and what a behaviour's time promises is measured here, on demand only:

    PYTHONPATH=build/python:. /usr/bin/python3 bench/timing/suite_times.py [--build build] [--only a,b]

Each measure prints its figures beside the figure it should stay within (what the suite asserted
before it waited on events instead); a figure past it is marked OVER, and the driver then exits 1.
On a machine busy on every core the figures grow: compare them on a quiet one. Measures:

- refusal: a long formula text refused costs what the parse of a valid text of its length costs
  (at most 3 times, + 0.05 s), and grows with the length as that does (4 times the length: at most
  8 times the time); a comprehension that leaves its family, over up to 2^31 elements, is refused
  within a second; an element leaving its family at a point of a "for all" range, within 2 s;
- keld_load: KELD's parse and load with every log off follows the model's entries (8 times the
  entries: under 20 times the time, + 0.1 s; 24 000 columns under 2 s);
- small_runs: small runs of every engine through one manager, median under 25 ms (no engine waits
  a fixed time before it looks at its answer);
- giving_back: deleting a LinearSolver and stopping a manager on a fragmented heap with nothing to
  give back, median under 2 ms;
- stop_waits: every wait of tests/python/test_stop_every_wait.py (a configuration FIFO, the
  LinearSolver readers, the stages of an encoding) ends within 1.5 s of its end (stop(), Ctrl-C,
  the program's handler, the manager's deletion, the interpreter's end);
- sigint: tvx takes SIGINT at moments of its first three seconds and ends within the engine's
  bound (0.5 s; ZAVI 1.5 s);
- exit_line: tvx ends within 0.3 s of its exit line on every MaxSAT road at its time limit;
- time_limits: tvx with DADE at a time limit of 1 s and 3 s ends within 0.6 s past it, and its
  abort line states a time within 0.6 s past it.

The stop of a run whose solution file goes to a FIFO reader, reader by reader, is measured by
bench/stop/stop_latency.py."""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import textwrap
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TESTS = os.path.join(ROOT, "tests", "python")
sys.path.insert(0, TESTS)

OVER = []


def report(name, figure, bound, unit="s"):
    """Prints one figure against its bound; a figure past it is remembered for the exit status."""
    over = figure > bound
    if over:
        OVER.append(name)
    print("  %-66s %9.3f %s  (within %.3f)%s" % (name, figure, unit, bound, "  OVER" if over else ""), flush=True)


def child(code, cwd, timeout=600):
    """Runs the code in a child interpreter with the build's module; its stdout (fails on an error)."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], cwd=cwd, capture_output=True, text=True,
                          timeout=timeout, env=dict(os.environ, PYTHONPATH=":".join(sys.path)))
    if done.returncode != 0:
        raise RuntimeError(done.stderr[-3000:])
    return done.stdout


REFUSAL = """
import time
import dulmet.talvex as tx
m = tx.manager()
assert m.init({"log_console_enable": "false", "dade.algorithm_enable": "true"})

def seconds(text, expected, foralls="Foralls: {}", shape=(2,), name="x"):
    best = None
    for attempt in range(3):  # the best of three, against noise
        enc = m.create_formula_encoder("long_%d" % attempt)
        enc.create_variables(name, list(shape))
        enc.add_constraint(text, foralls)
        start = time.monotonic()
        assert enc.generate_cnf() is expected, text[:80]
        took = time.monotonic() - start
        best = took if best is None else min(best, took)
        del enc
    return best

FORMS = {"call": "bx.or_s(%s)", "sum": "FormulaPB(Sum(*[%s]), pb.LEQ, 1)"}
FAULTS = {"bad_end": lambda form, items: form % (items + ", ?"), "bad_start": lambda form, items: form % ("?, " + items),
          "cut": lambda form, items: (form % items)[:-3]}
for name, form in FORMS.items():
    times = {}
    for length in (10000, 40000):
        items = ", ".join(["x[0]", "x[1]"] * (length // 12))
        valid = seconds(form % items, True)
        for fault, make in FAULTS.items():
            took = seconds(make(form, items), False)
            times[fault, length] = took
            print("ratio", name, fault, length, took, 3 * valid + 0.05)
    for fault in FAULTS:
        print("growth", name, fault, times[fault, 40000], 8 * times[fault, 10000] + 0.05)
worst = max(seconds(text % (begin, end), False, shape=(5,), name="z")
            for text in ("bx.or_s([z(k) for k in range(%d, %d)])", "Sum(*[z(k) for k in range(%d, %d)])")
            for begin, end in ((-2 ** 31, 4), (0, 2 ** 31 - 1), (-10 ** 6, 5)))
print("leaving", worst, 1.0)
worst = max(seconds(text, False, foralls, shape=(3, 4)) for text, foralls in (
    ("bx.or_s([x(i, k) for k in range(-1000000, 4)])", "Foralls: {i: range(0, 3)}"),
    ("bx.or_s([x(i + k, 0) for k in range(0, 2)])", "Foralls: {i: range(0, 100000)}")))
print("point", worst, 2.0)
"""


def refusal(folder):
    for line in child(REFUSAL, folder).splitlines():
        words = line.split()
        if words[0] == "ratio":
            report("refused %s, %s, %s characters, against 3x its parse" % tuple(words[1:4]), float(words[4]),
                   float(words[5]))
        elif words[0] == "growth":
            report("refused %s, %s, 40 000 against 8x 10 000 characters" % tuple(words[1:3]), float(words[3]),
                   float(words[4]))
        elif words[0] == "leaving":
            report("a comprehension leaving its family, the slowest", float(words[1]), float(words[2]))
        else:
            report("an element leaving its family at a point, the slowest", float(words[1]), float(words[2]))


KELD_LOAD = """
import time
from dulmet import talvex as tx
""" + __import__("test_keld_load").MODEL + """
m = tx.manager()
for n in (3000, 6000, 12000, 24000):
    write_model("model.lp", n)
    best = None
    for _ in range(3):
        assert m.init({"keld.algorithm_enable": "true", "log_console_enable": "false", "log_file_enable": "false"})
        m.set_lp_file("model.lp")
        begin = time.perf_counter()
        m.run()
        took = time.perf_counter() - begin
        best = took if best is None else min(best, took)
        m.stop()
    print(n, best, flush=True)
"""


def keld_load(folder):
    times = {int(n): float(t) for n, t in (line.split() for line in child(KELD_LOAD, folder).splitlines())}
    for n, t in sorted(times.items()):
        print("  KELD load of %d columns: %.3f s" % (n, t))
    report("KELD load, 24 000 columns against 20x 3 000", times[24000], 20 * times[3000] + 0.1)
    report("KELD load, 24 000 columns", times[24000], 2.0)


SMALL_RUNS = """
import statistics, time
import dulmet.talvex as tx
ENGINES = [
    ("vaza", "s.cnf", "p cnf 3 3\\n1 2 0\\n-1 3 0\\n-3 -2 0\\n", 10),
    ("dade", "s.cnf", "p cnf 3 3\\n1 2 0\\n-1 3 0\\n-3 -2 0\\n", 10),
    ("rure", "s.cnf", "p cnf 3 3\\n1 2 0\\n-1 3 0\\n-3 -2 0\\n", 10),
    ("rure", "u.cnf", "p cnf 2 4\\n1 2 0\\n-1 2 0\\n1 -2 0\\n-1 -2 0\\n", 20),
    ("zavi", "s.wcnf", "p wcnf 2 3 10\\n10 1 2 0\\n1 -1 0\\n2 -2 0\\n", 30),
    ("keld", "s.lp", "Maximize\\n obj: x + 2 y\\nSubject To\\n c1: x + y <= 3\\nBounds\\n x <= 2\\n y <= 2\\nEnd\\n", 0),
    ("vevo", "s.lp", "Maximize\\n obj: x + 2 y\\nSubject To\\n c1: x + y <= 3\\nBounds\\n x <= 2\\n y <= 2\\nEnd\\n", 30),
]
off = {engine + ".algorithm_enable": "false" for engine, *_ in ENGINES}
m = tx.manager()
assert m.init(dict(off, log_console_enable="false", log_file_enable="false"))
for engine, name, text, status in ENGINES:
    with open(name, "w") as f:
        f.write(text)
    m.set_params(dict(off, **{engine + ".algorithm_enable": "true"}))
    lp = name.endswith(".lp")
    m.set_lp_file(name if lp else "")
    m.set_cnf_file("" if lp else name)
    times = []
    for _ in range(9):
        start = time.perf_counter()
        assert m.run() == status, (engine, name)
        times.append(time.perf_counter() - start)
    print(engine, name, statistics.median(times) * 1000, flush=True)
m.stop()
"""


def small_runs(folder):
    for line in child(SMALL_RUNS, folder).splitlines():
        engine, name, ms = line.split()
        report("a small run of %s on %s, median of 9" % (engine, name), float(ms), 25.0, "ms")


GIVING_BACK = """
import random, statistics, time
from dulmet import talvex as tx
from dulmet.talvex import vevo
rng = random.Random(1)
keep = [bytearray(rng.choice((64, 200, 5000, 20000))) for _ in range(200000)]
del keep[::2]
m = tx.manager()
QUIET = {"dade.algorithm_enable": "true", "log_console_enable": "false", "log_file_enable": "false"}

def timed(call, setup=lambda: None):
    took = []
    for _ in range(30):
        setup()
        begin = time.perf_counter()
        call()
        took.append(time.perf_counter() - begin)
    return statistics.median(took) * 1000

solvers = [vevo.LinearSolver() for _ in range(31)]

def delete_solver():
    h = solvers.pop()
    del h

delete_solver()
print("linear_solver_deletion", timed(delete_solver))
print("manager_stop", timed(m.stop, lambda: m.init(QUIET)))
"""


def giving_back(folder):
    for line in child(GIVING_BACK, folder).splitlines():
        call, ms = line.split()
        report("%s on a fragmented heap, median of 30" % call, float(ms), 2.0, "ms")


def stop_waits(folder):
    import test_stop_every_wait as t
    here = os.path.join(folder, "stop_waits")
    os.makedirs(here, exist_ok=True)
    cwd = os.getcwd()
    os.chdir(here)
    try:
        with open("a.cnf", "w") as f:
            f.write("p cnf 1 1\n1 0\n")
        cases = [("init, " + end, t.INIT % {"here": t.HERE, "end": end, "delay": 1.0}) for end in t.INIT_ENDS]
        cases += [("%s, %s" % (r[0], end), t.READER % {"here": t.HERE, "end": end, "delay": 1.0, "name": r[1],
                                                      "head": r[2], "line": r[3], "call": r[4]})
                  for r in t.READERS for end in t.READER_ENDS]
        cases += [("encoding %s, %s" % (stage, end), t.ENCODING % {"here": t.HERE, "end": end, "delay": delay,
                                                                   "fill": fill})
                  for stage, fill, delay in t.STAGES for end in t.ENCODING_ENDS]
        for name, code in cases:
            for leftover in ("q.cfg", "q.lp", "q.sol", "q.bas", "q.set", "text cut"):
                if os.path.exists(leftover):
                    os.unlink(leftover)
            status, lines, err = t.run_child(code, 600)
            _, _, after, _ = t.outcome(status, lines, err)
            report("ended after its end: " + name, after, 1.5)
    finally:
        os.chdir(cwd)


MOMENTS = [round(0.3 * k, 1) for k in range(1, 11)]
SIGINT_ENGINES = [("vaza", "-cnf=php.cnf", 0.5), ("dade", "-cnf=php.cnf", 0.5), ("rure", "-cnf=php.cnf", 0.5),
                  ("zavi", "-cnf=cover.wcnf", 1.5), ("vevo", "-lp=knapsack.lp", 0.5)]


def sigint(folder, build):
    import stop_instances
    from child_check import wait_until_catching
    cwd = os.getcwd()
    os.chdir(folder)
    try:
        stop_instances.pigeonhole("php.cnf", 12)
        stop_instances.set_cover("cover.wcnf")
        stop_instances.knapsack("knapsack.lp")
        for engine, given, bound in SIGINT_ENGINES:
            worst = 0.0
            for moment in MOMENTS:
                run = subprocess.Popen([os.path.join(build, "tvx"), "-c=(no)", "-log_file_enable=false",
                                        "-log_console_enable=false", "-%s.algorithm_enable=true" % engine, given],
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                wait_until_catching(run, signal.SIGINT, bound=300)
                time.sleep(moment)
                if run.poll() is not None:
                    print("  %s ended before the signal at %.1f s" % (engine, moment))
                    continue
                run.send_signal(signal.SIGINT)
                sent = time.monotonic()
                code = run.wait(600)
                worst = max(worst, time.monotonic() - sent)
                if code != 103:
                    print("  %s at %.1f s ended with %d, not 103" % (engine, moment, code))
                    OVER.append(engine)
            report("tvx %s, SIGINT to its end, the slowest of %d moments" % (engine, len(MOMENTS)), worst, bound)
    finally:
        os.chdir(cwd)


def exit_line(folder, build):
    """How soon tvx ends after its exit line on each MaxSAT road at a 4 s time limit (the line's
    wall-clock stamp in the log file against the moment the process ended)."""
    import datetime
    import glob
    import stop_instances
    cwd = os.getcwd()
    os.chdir(folder)
    try:
        stop_instances.set_cover("cover.wcnf")
        for road in ("", "-zavi.core_g_linear_strategy=0", "-zavi.zavi_algorithm_type=6"):
            logs = os.path.join(folder, "exit_logs")
            subprocess.run(["rm", "-rf", logs])
            args = [os.path.join(build, "tvx"), "-c=(no)", "-log_console_enable=false", "-log_file_folder=" + logs,
                    "-zavi.algorithm_enable=true", "-zavi.global_time_limit=4", "-cnf=cover.wcnf"] + ([road] if road else [])
            subprocess.run(args, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            ended = datetime.datetime.now()
            text = "".join(open(p).read() for p in glob.glob(os.path.join(logs, "*.log")))
            line = next(l for l in text.splitlines() if "Application exit code" in l)
            logged = datetime.datetime.strptime(line[1:line.index("]")], "%Y-%m-%d_%H:%M:%S.%f")
            report("tvx's end after its exit line, ZAVI %s" % (road or "default"), (ended - logged).total_seconds(), 0.3)
    finally:
        os.chdir(cwd)


def time_limits(folder, build):
    """How far past its time limit tvx ends with DADE on a random 3-CNF near its threshold (600
    variables, 2556 clauses, as tests/app/tvx_host_test.cpp draws it), and the time its abort line
    states."""
    import random
    import re
    rng = random.Random(5)
    path = os.path.join(folder, "hard.cnf")
    with open(path, "w") as f:
        f.write("p cnf 600 2556\n")
        for _ in range(2556):
            f.write(" ".join(str(v if rng.random() < 0.5 else -v) for v in rng.sample(range(1, 601), 3)) + " 0\n")
    for limit in (1.0, 3.0):
        begin = time.monotonic()
        done = subprocess.run([os.path.join(build, "tvx"), "-c=(no)", "-log_file_enable=false", "-cnf=" + path,
                               "-dade.algorithm_enable=true", "-dade.search_time_limit=%g" % limit],
                              capture_output=True, text=True, timeout=600)
        took = time.monotonic() - begin
        if done.returncode != 102:
            print("  DADE at a %g s limit ended with %d, not 102" % (limit, done.returncode))
            continue
        report("tvx with DADE at a %g s limit, its end past the limit" % limit, took - limit, 0.6)
        stated = re.search(r"aborted after <[^>]*>[^:]*: ([0-9.]+)", done.stdout)
        if stated:
            report("  the time its abort line states, past the limit", float(stated.group(1)) - limit, 0.6)


MEASURES = ["refusal", "keld_load", "small_runs", "giving_back", "stop_waits", "sigint", "exit_line", "time_limits"]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--only", default=",".join(MEASURES))
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    sys.path.insert(0, os.path.join(build, "python"))
    os.environ["TVX_BUILD"] = build
    with tempfile.TemporaryDirectory(prefix="suite_times_") as folder:
        for name in args.only.split(","):
            print("==", name, flush=True)
            if name in ("sigint", "exit_line", "time_limits"):
                globals()[name](folder, build)
            else:
                globals()[name](folder)
    if OVER:
        print("over their bounds:", ", ".join(OVER))
    return 1 if OVER else 0


if __name__ == "__main__":
    sys.exit(main())
