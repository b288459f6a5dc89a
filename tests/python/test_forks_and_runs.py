"""Forked children, two runs of one manager, and stops beside encodings. Every case runs in a child
interpreter under a deadline, so a hang fails the case instead of blocking the suite; each child
prints its answers, which are checked here against answers found by enumeration."""
import itertools
import os

import pytest

import stop_instances
from child_check import HANG_GUARD, run_child, skip_fork_beside_allocating_threads_under_tsan, skip_fork_beside_threads_under_asan

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD_HEAD = """
import multiprocessing, os, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
import stop_instances
QUIET = {"log_console_enable": "false", "log_file_enable": "false"}
""" % HERE


# The small models of each kind, and their answers by enumeration.
SAT_CNF = [[1, 2, -3], [-1, 3], [-2, -3], [2, 3], [-1, -2]]
WCNF_HARD = [[1, 2], [2, 3], [-1, -3]]
WCNF_SOFT = [(4, [-1]), (3, [-2]), (5, [-3]), (2, [1, 3])]
# max x + y with x + 2 y <= 4, 3 x + y <= 6, x, y >= 0 (General: x, y integer)
ROWS = [((1, 2), 4), ((3, 1), 6)]


def satisfies(model, clauses):
    values = set(model)
    return all(any(lit in values for lit in c) for c in clauses)


def maxsat_optimum():
    best = None
    for bits in itertools.product((False, True), repeat=3):
        model = [v if bits[v - 1] else -v for v in (1, 2, 3)]
        if satisfies(model, WCNF_HARD):
            cost = sum(w for w, c in WCNF_SOFT if not satisfies(model, [c]))
            best = cost if best is None else min(best, cost)
    return best


def mip_optimum():
    return max(x + y for x in range(5) for y in range(5)
               if all(a * x + b * y <= r for (a, b), r in ROWS))


def lp_optimum():
    """The best vertex: intersections of pairs among the rows and the axes x = 0, y = 0."""
    lines = [((a, b), r) for (a, b), r in ROWS] + [((1, 0), 0), ((0, 1), 0)]
    best = 0.0
    for ((a1, b1), r1), ((a2, b2), r2) in itertools.combinations(lines, 2):
        det = a1 * b2 - a2 * b1
        if det == 0:
            continue
        x, y = (r1 * b2 - r2 * b1) / det, (a1 * r2 - a2 * r1) / det
        if x >= -1e-9 and y >= -1e-9 and all(a * x + b * y <= r + 1e-9 for (a, b), r in ROWS):
            best = max(best, x + y)
    return best


def write_models(folder):
    with open(os.path.join(folder, "sat.cnf"), "w") as f:
        f.write("p cnf 3 %d\n" % len(SAT_CNF) + "".join(" ".join(map(str, c)) + " 0\n" for c in SAT_CNF))
    top = sum(w for w, _ in WCNF_SOFT) + 1
    with open(os.path.join(folder, "max.wcnf"), "w") as f:
        f.write("p wcnf 3 %d %d\n" % (len(WCNF_HARD) + len(WCNF_SOFT), top))
        f.writelines("%d %s 0\n" % (top, " ".join(map(str, c))) for c in WCNF_HARD)
        f.writelines("%d %s 0\n" % (w, " ".join(map(str, c))) for w, c in WCNF_SOFT)
    rows = "".join(" c%d: %d x + %d y <= %d\n" % (i, a, b, r) for i, ((a, b), r) in enumerate(ROWS))
    for name, tail in (("mip.lp", "General\n x y\n"), ("lp.lp", "")):
        with open(os.path.join(folder, name), "w") as f:
            f.write("Maximize\n obj: x + y\nSubject To\n" + rows + tail + "End\n")


@pytest.fixture
def models(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    write_models(str(tmp_path))
    stop_instances.pigeonhole("php.cnf", 12)
    stop_instances.set_cover("cover.wcnf")
    stop_instances.knapsack("knapsack.lp")
    stop_instances.pigeonhole("php4.cnf", 4)


# One job of each kind, each printing its answer; the same jobs run in the parent before the fork,
# on the manager the children inherit (stopped), and on LinearSolvers.
JOBS = CHILD_HEAD + """
m = tx.manager()

def manager_job(kind):
    engine, give = {"sat": ("dade", "m.set_cnf_file('sat.cnf')"), "unsat": ("rure", "m.set_cnf_file('php4.cnf')"),
                    "maxsat": ("zavi", "m.set_cnf_file('max.wcnf')"), "mip": ("vevo", "m.set_lp_file('mip.lp')"),
                    "lp": ("vevo", "m.set_lp_file('lp.lp')")}[kind]
    # parameters carry over from one init to the next: the other engines are turned off
    assert m.init(dict(QUIET, **{e + ".algorithm_enable": str(e == engine).lower()
                                 for e in ("vaza", "dade", "rure", "zavi", "vevo")}))
    exec(give)
    status = m.run()
    if engine == "vevo":
        answer = round(m.get_lp_solution(tx.algorithm_type.vevo).get_objective_value(), 6)
    elif engine == "zavi":
        answer = m.get_witness_data(tx.algorithm_type.zavi).get_optimum_value()
    else:
        answer = sorted(m.get_witness_data(getattr(tx.algorithm_type, engine)).get_witness())
    m.stop()
    return kind, status, answer

def solver_job(name):
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.readModel(name) == vevo.VevoStatus.kOk
    h.run()
    return name, round(h.getInfo().objective_function_value, 6)

def encoder_job(size):
    # 64 constraints or more: the stages run on the shared pool's threads
    assert m.init(QUIET)
    e = m.create_formula_encoder("e")
    e.create_variables("x", [size, 3])
    for i in range(size):
        e.add_constraint("bx.or_s([x(%d, 0), x(%d, 1), ~x(%d, 2)])" % (i, i, i), "Foralls: {}")
    ok = e.generate_cnf()
    count = e.get_cnf_storage().get_hard_clauses_count()
    m.stop()
    return "encoder", ok, count

def job(item):
    kind, arg = item
    return {"manager": manager_job, "solver": solver_job, "encoder": encoder_job}[kind](arg)

ITEMS = [("manager", k) for k in ("sat", "unsat", "maxsat", "mip", "lp")] + \\
        [("solver", n) for n in ("mip.lp", "lp.lp")] + [("encoder", 96)]
parent = [job(item) for item in ITEMS]
with multiprocessing.get_context("fork").Pool(4) as pool:
    children = pool.map(job, ITEMS * 3, chunksize=1)
print(repr(parent))
print(repr(children))
"""


def check_answers(answers):
    expected_status = {"sat": 10, "unsat": 20, "maxsat": 30, "mip": 30, "lp": 30}
    for answer in answers:
        if answer[0] == "encoder":
            assert answer[1:] == (True, 96), answer
        elif answer[0].endswith(".lp"):
            assert answer[1] == pytest.approx(mip_optimum() if answer[0] == "mip.lp" else lp_optimum()), answer
        else:
            kind, status, value = answer
            assert status == expected_status[kind], answer
            if kind == "sat":
                assert satisfies(value, SAT_CNF), answer
            elif kind == "maxsat":
                assert value == maxsat_optimum(), answer
            elif kind in ("mip", "lp"):
                assert value == pytest.approx(mip_optimum() if kind == "mip" else lp_optimum()), answer


def test_a_fork_pool_solves_every_kind_after_the_parent_solved_it(models):
    code, lines, err = run_child(JOBS, deadline=120)
    assert code == 0 and err == "", err[-3000:]
    parent, children = (eval(line) for line in lines[-2:])
    assert len(children) == 3 * len(parent)
    check_answers(parent + children)


# Threads take and give back the interpreter lock over and over (LP solves) while the main thread
# forks: each child ends at once with its own status.
FORKS_BESIDE_LOCK_WAITS = CHILD_HEAD + """
def loop():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.readModel("lp.lp")
    while True:
        h.clearSolver()
        h.run()

for _ in range(3):
    threading.Thread(target=loop, daemon=True).start()
time.sleep(0.2)
ends = []
for trial in range(30):
    pid = os.fork()
    if pid == 0:
        sys.exit(7)
    begin = time.monotonic()
    while time.monotonic() - begin < 120:  # the hang guard of one child
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            ends.append(os.waitstatus_to_exitcode(status))
            break
        time.sleep(0.005)
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
        ends.append("hung")
print(ends, flush=True)
os._exit(0)
"""


@skip_fork_beside_threads_under_asan
@skip_fork_beside_allocating_threads_under_tsan
@pytest.mark.threads
def test_children_forked_while_threads_wait_for_the_lock_end_with_their_status(models):
    code, lines, err = run_child(FORKS_BESIDE_LOCK_WAITS, deadline=HANG_GUARD)
    assert code == 0 and err == "", err[-3000:]
    assert lines[-1] == repr([7] * 30)


# engine, its long input, a small input and that input's status
ENGINES = [
    ("vaza", "m.set_cnf_file('php.cnf')", "m.set_cnf_file('php4.cnf')", 20),
    ("dade", "m.set_cnf_file('php.cnf')", "m.set_cnf_file('php4.cnf')", 20),
    ("rure", "m.set_cnf_file('php.cnf')", "m.set_cnf_file('php4.cnf')", 20),
    ("zavi", "m.set_cnf_file('cover.wcnf')", "m.set_cnf_file('max.wcnf')", 30),
    ("pmip", "m.set_lp_file('knapsack.lp')", "m.set_lp_file('mip.lp')", 30),
]


def engine_params(engine):
    if engine == "pmip":
        return {"vevo.algorithm_enable": "true", "vevo.pmip_use": "true"}
    return {engine + ".algorithm_enable": "true"}


# A thread runs the manager on the engine's long input (its status goes to `results`).
RUN_ON_A_THREAD = CHILD_HEAD + """
PARAMS = dict(QUIET, **%r)
m = tx.manager()
assert m.init(PARAMS)
%s
results = []
runner = threading.Thread(target=lambda: results.append(m.run()))
runner.start()
time.sleep(0.5)
"""

# The main thread forks while another thread runs the manager on a long input: the child stops,
# initialises and runs the inherited manager on a small input; the parent then stops its own run.
FORK_DURING_A_RUN = RUN_ON_A_THREAD + """
pid = os.fork()
if pid == 0:
    begin = time.monotonic()
    m.stop()
    took = time.monotonic() - begin
    assert m.init(PARAMS)
    %s
    print("child", m.run(), round(took, 3), flush=True)
    m.stop()
    sys.exit(0)
_, status = os.waitpid(pid, 0)
m.stop()
runner.join()
print("parent", results[0], os.waitstatus_to_exitcode(status), flush=True)
"""


@skip_fork_beside_threads_under_asan
@pytest.mark.parametrize("engine,long_input,small_input,status", ENGINES, ids=[e[0] for e in ENGINES])
def test_a_child_forked_during_a_run_stops_inits_and_runs_its_manager(models, engine, long_input,
                                                                       small_input, status):
    code, lines, err = run_child(FORK_DURING_A_RUN % (engine_params(engine), long_input, small_input),
                                 deadline=90)
    assert code == 0 and err == "", err[-3000:]
    child, parent = lines[-2].split(), lines[-1].split()
    assert child[:2] == ["child", str(status)], lines
    assert parent == ["parent", "103", "0"], lines


# Two threads call run() on one manager: the second is refused at once (-5) while the first goes
# on; the first is then stopped (103), and the manager solves the small input right after init.
TWO_RUNS = RUN_ON_A_THREAD + """
second = m.run()
first_goes_on = runner.is_alive() and not results  # the refusal did not wait for the first run
m.stop()
runner.join()
assert m.init(PARAMS)
%s
print(results[0], second, first_goes_on, m.run(), flush=True)
m.stop()
"""


@pytest.mark.threads
@pytest.mark.parametrize("engine,long_input,small_input,status", ENGINES, ids=[e[0] for e in ENGINES])
def test_a_second_run_of_one_manager_is_refused_at_once(models, engine, long_input, small_input, status):
    code, lines, err = run_child(TWO_RUNS % (engine_params(engine), long_input, small_input), deadline=90)
    assert code == 0 and err == "", err[-3000:]
    assert lines[-1].split() == ["103", "-5", "True", str(status)], lines


# An encoder whose generate_cnf takes some seconds.
LONG_ENCODER = CHILD_HEAD + """
m = tx.manager()
assert m.init(QUIET)
e = m.create_formula_encoder("e")
e.create_variables("x", [300, 300])
for k in range(20):
    e.add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, %d)])" % k, "Foralls: {i: range(0, 300), j: range(0, 300)}")
"""

# A long generate_cnf (about 5 s) on one thread; 0.5 s into it another thread stops or deletes the
# manager, which returns; the encoding reports that it was stopped (False), not its end (True).
STOP_BESIDE_ENCODING = LONG_ENCODER + """
took = []

def end_manager():
    global m
    time.sleep(0.5)
    begin = time.monotonic()
    ENDING
    took.append(time.monotonic() - begin)

ender = threading.Thread(target=end_manager)
ender.start()
begin = time.monotonic()
result = e.generate_cnf()
encoding = time.monotonic() - begin
ender.join()
print(result, round(encoding, 3), round(took[0], 3), flush=True)
"""

ENDINGS = {"stop": "m.stop()", "deletion": "del m"}


@pytest.mark.parametrize("ending", sorted(ENDINGS))
def test_an_encoding_takes_the_stop_of_its_manager(models, ending):
    code, lines, err = run_child(STOP_BESIDE_ENCODING.replace("ENDING", ENDINGS[ending]), deadline=90)
    assert code == 0 and err == "", err[-3000:]
    result, _, _ = lines[-1].split()
    assert result == "False", lines


# The main thread forks while another thread encodes (for some seconds): the child stops,
# initialises and encodes a small model with the inherited manager; the parent stops its encoding.
FORK_DURING_AN_ENCODING = LONG_ENCODER + """
results = []
encoding = threading.Thread(target=lambda: results.append(e.generate_cnf()))
encoding.start()
time.sleep(0.5)
pid = os.fork()
if pid == 0:
    m.stop()
    assert m.init(QUIET)
    small = m.create_formula_encoder("small")
    small.create_variables("y", [96, 3])
    for i in range(96):
        small.add_constraint("bx.or_s([y(%d, 0), ~y(%d, 1)])" % (i, i), "Foralls: {}")
    print("child", small.generate_cnf(), small.get_cnf_storage().get_hard_clauses_count(), flush=True)
    m.stop()
    sys.exit(0)
_, status = os.waitpid(pid, 0)
m.stop()
encoding.join()
print("parent", results[0], os.waitstatus_to_exitcode(status), flush=True)
"""


@skip_fork_beside_threads_under_asan
def test_a_child_forked_during_an_encoding_stops_inits_and_encodes(models):
    code, lines, err = run_child(FORK_DURING_AN_ENCODING, deadline=90)
    assert code == 0 and err == "", err[-3000:]
    assert lines[-2:] == ["child True 96", "parent False 0"], lines
