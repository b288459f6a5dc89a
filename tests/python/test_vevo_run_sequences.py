"""Runs of the LP engine one after another in one process, their options changed in turn (the thread
count, presolve, the solver, the time limit, the parallel MIP): on one LinearSolver, on several, on
one manager and in a fork pool's worker that takes several tasks, each run answers as in a fresh
process and starts the worker threads it asks for. A solve started from inside another's callback
shares that solve's task scheduler: one asking another thread count is refused with a line. Each case
runs in a child interpreter, whose first solve is the process's first."""
import itertools
import json
import os

import pytest

from child_check import run_child, skip_fork_beside_allocating_threads_under_tsan

HERE = os.path.dirname(os.path.abspath(__file__))
# HiGHS's worker threads are stopped, joined and started again between the runs.
pytestmark = pytest.mark.threads

CHILD_HEAD = """
import json, multiprocessing, os, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
OK = vevo.VevoStatus.kOk
QUIET = {"log_console_enable": "false", "log_file_enable": "false"}

def thread_ids():
    return set(os.listdir("/proc/self/task"))

# A thread started and joined first: a sanitizer's runtime starts a thread of its own at the first
# thread the process makes, which is then among the threads before any solve.
first = threading.Thread(target=lambda: None)
first.start()
first.join()
BEFORE = thread_ids()

# The solving thread and the threads started since: the scheduler's workers. A joined thread may
# stay listed a moment after its join, so the count is taken again for a while until it is the one
# expected (a wrong count stays wrong).
def workers(expected):
    for _ in range(500):
        count = len(thread_ids() - BEFORE) + 1
        if count == expected:
            break
        time.sleep(0.01)
    return count

def automatic():
    return max(1, (len(os.sched_getaffinity(0)) + 1) // 2)

def solve(h, options):
    for name, value in options.items():
        assert h.setOptionValue(name, value) == OK, (name, value)
    status = h.run()
    return [int(status), int(h.getModelStatus()), round(h.getInfo().objective_function_value, 6)]
""" % HERE

# max x + y with x + 2 y <= 4, 3 x + y <= 6, x, y >= 0; integer in mip.lp.
ROWS = [((1, 2), 4), ((3, 1), 6)]


def write_models(folder):
    rows = "".join(" c%d: %d x + %d y <= %d\n" % (i, a, b, r) for i, ((a, b), r) in enumerate(ROWS))
    for name, tail in (("mip.lp", "General\n x y\n"), ("lp.lp", "")):
        with open(os.path.join(folder, name), "w") as f:
            f.write("Maximize\n obj: x + y\nSubject To\n" + rows + "Bounds\n x <= 4\n y <= 4\n" + tail + "End\n")


def optimum(name):
    """By enumeration: integer points for the MIP; for the LP the vertices, intersections of two lines."""
    if name == "mip.lp":
        return max(x + y for x in range(5) for y in range(5) if all(a * x + b * y <= r for (a, b), r in ROWS))
    lines = [((a, b), r) for (a, b), r in ROWS] + [((1, 0), 0), ((0, 1), 0), ((1, 0), 4), ((0, 1), 4)]
    best = 0.0
    for ((a1, b1), r1), ((a2, b2), r2) in itertools.combinations(lines, 2):
        det = a1 * b2 - a2 * b1
        if det:
            x, y = (r1 * b2 - r2 * b1) / det, (a1 * r2 - a2 * r1) / det
            if -1e-9 <= x <= 4 + 1e-9 and -1e-9 <= y <= 4 + 1e-9 and all(a * x + b * y <= r + 1e-9
                                                                          for (a, b), r in ROWS):
                best = max(best, x + y)
    return round(best, 6)


@pytest.fixture
def models(tmp_path, monkeypatch):
    monkeypatch.chdir(tmp_path)
    write_models(str(tmp_path))


def child_answers(code, deadline=120):
    status, lines, err = run_child(CHILD_HEAD + code, deadline)
    assert status == 0, err[-3000:]
    return [json.loads(line) for line in lines if line.startswith("[")]


# Options changed in turn: each step's options are set on top of the step before.
STEPS = [{"threads": 2}, {"threads": 1}, {"threads": 3, "presolve": "off"}, {"threads": 0, "presolve": "on"},
         {"threads": 2, "solver": "ipm"}, {"threads": 4, "solver": "simplex", "parallel": "on"},
         {"threads": 1, "parallel": "off", "time_limit": 1000.0}, {"threads": 0, "solver": "choose"}]
OPTIMAL = 7


def expected(name, solver):
    """A MIP given the simplex or the interior point solver is solved as its relaxation."""
    return optimum("lp.lp" if solver in ("simplex", "ipm") else name)


def check_solves(answers):
    for kind, name, solver, threads, status, model_status, objective, workers in answers:
        assert (status, model_status, objective) == (0, OPTIMAL, expected(name, solver)), (kind, name, threads)
        # The solve's task scheduler has the worker threads asked for; 0 asks for the automatic count.
        assert workers == threads, (kind, name, threads)


def test_linear_solvers_in_turn_take_each_the_options_they_ask_for(models):
    answers = child_answers("""
steps = %s
one = {name: vevo.LinearSolver() for name in ("lp.lp", "mip.lp")}
for name, h in one.items():
    h.setOptionValue("output_flag", False)
    assert h.readModel(name) == OK
kept = {}
for step in steps:
    threads = step["threads"] or automatic()
    kept.update(step)
    for name, h in one.items():
        answer = ["one solver", name, kept.get("solver", "choose"), threads] + solve(h, step)
        print(json.dumps(answer + [workers(threads)]))
    for name in one:
        # a new solver each time: only this step's options
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        assert h.readModel(name) == OK
        answer = ["new solver", name, step.get("solver", "choose"), threads] + solve(h, step)
        print(json.dumps(answer + [workers(threads)]))
        del h
""" % json.dumps(STEPS).replace("true", "True").replace("false", "False"))
    assert len(answers) == 4 * len(STEPS)
    check_solves(answers)


def test_the_automatic_thread_count_follows_the_cores_the_process_may_run_on(models):
    cores = sorted(os.sched_getaffinity(0))
    for allowed in ([cores[-1]], cores[:3], cores):
        answers = child_answers("""
os.sched_setaffinity(0, %r)
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("mip.lp") == OK
print(json.dumps(["solver", "mip.lp", "choose", automatic()] + solve(h, {"threads": 0}) +
                 [workers(automatic())]))
""" % (allowed,))
        check_solves(answers)
        assert answers[0][3] == max(1, (len(allowed) + 1) // 2)


# The manager's engine: its parameters for each run (every one given, as they carry over).
MANAGER_STEPS = [
    {"vevo.threads": "2", "vevo.pmip_use": "false", "vevo.presolve": "on", "vevo.solver": "choose"},
    {"vevo.threads": "1", "vevo.pmip_use": "false", "vevo.presolve": "off", "vevo.solver": "choose"},
    {"vevo.threads": "3", "vevo.pmip_use": "true", "vevo.presolve": "on", "vevo.solver": "choose"},
    {"vevo.threads": "0", "vevo.pmip_use": "false", "vevo.presolve": "on", "vevo.solver": "ipm"},
    {"vevo.threads": "4", "vevo.pmip_use": "false", "vevo.presolve": "on", "vevo.solver": "simplex",
     "vevo.time_limit": "1000"},
    {"vevo.threads": "1", "vevo.pmip_use": "true", "vevo.presolve": "on", "vevo.solver": "choose"},
]

MANAGER_JOBS = """
m = tx.manager()
steps = %s

def manager_job(step, name):
    assert m.init(dict(QUIET, **{"vevo.algorithm_enable": "true"}, **step))
    m.set_lp_file(name)
    status = m.run()
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    m.stop()
    return ["manager", name, step["vevo.solver"], status, round(solution.get_objective_value(), 6)]

def solver_job(threads, name):
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.readModel(name) == OK
    return ["solver", name, "choose"] + solve(h, {"threads": threads})

def job(item):
    kind, arg, name = item
    return manager_job(arg, name) if kind == "manager" else solver_job(arg, name)
""" % json.dumps(MANAGER_STEPS)


def check_jobs(answers):
    for answer in answers:
        if answer[0] == "manager":
            assert answer[3:] == [30, expected(answer[1], answer[2])], answer
        else:
            assert answer[3:] == [0, OPTIMAL, expected(answer[1], answer[2])], answer


def test_one_manager_takes_each_run_its_thread_count_and_options(models):
    answers = child_answers(MANAGER_JOBS + """
for step in steps:
    for name in ("lp.lp", "mip.lp"):
        print(json.dumps(manager_job(step, name)))
""")
    assert len(answers) == 2 * len(MANAGER_STEPS)
    check_jobs(answers)


@skip_fork_beside_allocating_threads_under_tsan
def test_a_fork_pool_worker_takes_tasks_of_other_thread_counts_in_turn(models):
    # The parent solves first, so the worker starts from a scheduler of the parent's; a single worker
    # takes every task, one after another.
    answers = child_answers(MANAGER_JOBS + """
items = [("solver", t, n) for t in (2, 1, 3, 0) for n in ("lp.lp", "mip.lp")]
items += [("manager", s, n) for s in steps for n in ("lp.lp", "mip.lp")]
print(json.dumps(solver_job(2, "mip.lp")))
print(json.dumps(manager_job(steps[0], "mip.lp")))
with multiprocessing.get_context("fork").Pool(1) as pool:
    for answer in pool.map(job, items, chunksize=1):
        print(json.dumps(answer))
""", deadline=180)
    assert len(answers) == 2 + 8 + 2 * len(MANAGER_STEPS)
    check_jobs(answers)


def test_a_solve_inside_another_solves_callback_keeps_its_thread_count(models):
    answers = child_answers("""
cb = vevo.cb
inner_answers = []

def inner(threads):
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", True)
    h.readModel("lp.lp")
    return solve(h, {"threads": threads})

def on_event(kind, message, out, inp, data):
    if kind == cb.kCallbackMipInterrupt and not inner_answers:
        for threads in (3, 2, 0):
            inner_answers.append([threads] + inner(threads))

outer = vevo.LinearSolver()
outer.setOptionValue("output_flag", False)
assert outer.readModel("mip.lp") == OK
outer.setOptionValue("presolve", "off")
outer.setCallback(on_event, None)
outer.startCallback(cb.VevoCallbackType.kCallbackMipInterrupt)
print(json.dumps(["outer"] + solve(outer, {"threads": 2})))
for answer in inner_answers:
    print(json.dumps(["inner"] + answer))
sys.stdout.flush()
after = vevo.LinearSolver()
after.setOptionValue("output_flag", False)
after.readModel("lp.lp")
print(json.dumps(["after", 3] + solve(after, {"threads": 3})))
""")
    outer, *inner, after = answers
    assert outer == ["outer", 0, OPTIMAL, optimum("mip.lp")]
    # 3 is refused (no model status), 2 (the outer solve's) and the automatic count are taken.
    assert inner[0][:4] == ["inner", 3, -1, 0]
    assert [a[1:4] for a in inner[1:]] == [[2, 0, OPTIMAL], [0, 0, OPTIMAL]]
    # Once the outer solve has ended, the next solve takes the count it asks for.
    assert after == ["after", 3, 0, OPTIMAL, optimum("lp.lp")]


def test_the_refusal_of_a_solve_inside_another_names_the_python_way(models):
    status, lines, err = run_child(CHILD_HEAD + """
cb = vevo.cb
def on_event(kind, message, out, inp, data):
    if kind == cb.kCallbackMipInterrupt and not data:
        data.append(1)
        h = vevo.LinearSolver()
        h.readModel("lp.lp")
        h.setOptionValue("threads", 3)
        print("inner", int(h.run()))
        sys.stdout.flush()

outer = vevo.LinearSolver()
outer.setOptionValue("output_flag", False)
outer.readModel("mip.lp")
outer.setOptionValue("presolve", "off")
outer.setOptionValue("threads", 2)
outer.setCallback(on_event, [])
outer.startCallback(cb.VevoCallbackType.kCallbackMipInterrupt)
print("outer", int(outer.run()))
""", 120)
    assert status == 0, err[-3000:]
    assert "inner -1" in lines and "outer 0" in lines
    refusal = [line for line in lines if "Option 'threads' is set to 3" in line]
    assert len(refusal) == 1 and "vevo.LinearSolver.resetGlobalScheduler(True)" in refusal[0]
