"""A child forked at any moment works and keeps what it writes. A thread of the parent makes one long
call after another (a formula parse, an encoding on 1 and on 4 threads, a run reading a pipe, a
vevo solve, KELD's check) while the main thread forks children at random moments; the process is
pinned to one CPU, so a fork finds the other thread wherever its call had come to (inside the
ANTLR runtime's tables, a pool's lock, a pipe's read). Each child renews the manager it inherited,
runs a small model of its own to its answer with its log in a folder of its own, and ends with
sys.exit: it must end within its deadline with the right answer and its log whole (the result and
the end lines). Before, a child waited for ever for a lock of the runtime that the parent's thread
held, and a child whose parent was inside a call lost its log's lines at its end. The parent runs
in a child interpreter under a deadline too."""
import os
import re

import pytest

import stop_instances
from child_check import (HANG_GUARD, run_child, run_python, skip_fork_beside_allocating_threads_under_tsan,
                         skip_fork_beside_threads_under_asan)
from test_forks_and_runs import mip_optimum, write_models

HERE = os.path.dirname(os.path.abspath(__file__))

CHILDREN = 12
CHILD_DEADLINE = HANG_GUARD

HEAD = """
import os, random, sys, threading, time
random.seed(%(seed)d)
# Pinned before any thread exists: every thread of the process, and every child, shares the CPU.
os.sched_setaffinity(0, {random.choice(sorted(os.sched_getaffinity(0)))})
sys.path.insert(0, %(here)r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
import stop_instances
from child_check import wait_or_kill
# The parent logs to a file of its own (a child's init then moves the log to the child's folder).
QUIET = {"log_console_enable": "false", "log_file_enable": "true", "log_file_folder": "parent-log"}
m = tx.manager()
assert m.init(QUIET)

def logged(folder, **params):
    return dict(params, log_console_enable="false", log_file_enable="true", log_file_folder=folder)

FORMS = ["bx.or_s([x(%%d, 0), x(%%d, 1), ~x(%%d, 2)])", "bx.and_s([bx.or_s([x(%%d, 0), x(%%d, 1)]), ~x(%%d, 2)])",
         "bx.xor_s([x(%%d, 0), bx.and_s([x(%%d, 1), ~x(%%d, 2)])])"]

# Forms the parent never parses: a child's parse adds to the runtime's shared tables.
def small_encoding(folder):
    m.stop()
    assert m.init(logged(folder))
    e = m.create_formula_encoder("small")
    e.create_variables("y", [6, 3])
    for i in range(6):
        e.add_constraint("bx.impl_s(y(%%d, 0), bx.or_s([y(%%d, 1), ~y(%%d, 2)]))" %% (i, i, i), "Foralls: {}")
    e.add_constraint("FormulaPB(Sum(*[y(i, 0).to_pb() for i in range(0, 6)]), pb.Comparator_type.LEQ, 2)"
                     ".to_bx(manager)", "Foralls: {}")
    return e.generate_cnf(), e.get_cnf_storage().get_hard_clauses_count()

def encode(name, count, texts):
    e = m.create_formula_encoder(name)
    e.create_variables("x", [count, 3])
    for text in texts:
        e.add_constraint(text, "Foralls: {}")
    e.generate_cnf()
"""

# Per long call: its setup, one call (made over and over by the parent's thread), how the parent
# ends it, and the child's job (which returns its answer).
LONG_CALLS = {
    "formula_parse": dict(setup="""
N = 2000
TEXT = "bx.or_s([" + ", ".join("%sx(%d, %d)" % ("~" if i % 3 == 0 else "", i % 50, i % 3) for i in range(N)) + "])"
""", call="encode('long', 50, [TEXT])", end="m.stop()", child="small_encoding(folder)"),
    "encoding_1_thread": dict(setup="""
assert m.init(dict(QUIET, **{"encd.multithreading_auto": "false"}))
TEXTS = [FORMS[i % 3].replace("%d", str(i)) for i in range(600)]
""", call="encode('long', 600, TEXTS)", end="m.stop()", child="small_encoding(folder)"),
    "encoding_4_threads": dict(setup="""
assert m.init(dict(QUIET, **{"encd.multithreading_auto": "false", "encd.generate_ast_threads": "4",
                             "encd.checking_ast_threads": "4", "encd.generate_template_threads": "4",
                             "encd.generate_constraint_threads": "4"}))
TEXTS = [FORMS[i % 3].replace("%d", str(i)) for i in range(600)]
""", call="encode('long', 600, TEXTS)", end="m.stop()", child="small_encoding(folder)"),
    # A CNF of 60 000 clauses written into a pipe piece by piece while the run reads it.
    "run_reading_a_pipe": dict(setup="""
BIG = "p cnf 30001 60000\\n" + "".join("%d -%d 0\\n%d %d 0\\n" % (i, i + 1, i + 1, i + 2) for i in range(1, 30001))
BIG = BIG.encode()

def through_a_pipe(text, pause):
    r, w = os.pipe()
    def send():
        try:
            for k in range(0, len(text), 1 << 16):
                os.write(w, text[k:k + (1 << 16)])
                time.sleep(pause)
        except OSError:
            pass  # a stopped run read no further, and its end of the pipe is closed
        os.close(w)
    writer = threading.Thread(target=send)
    writer.start()
    return r, writer

def run_on_a_pipe(params, text, pause):
    r, writer = through_a_pipe(text, pause)
    assert m.init(params)
    m.set_cnf_file("/proc/self/fd/%d" % r)
    status = m.run()
    os.close(r)
    writer.join()
    return status

def run_once():
    run_on_a_pipe(dict(QUIET, **{"dade.algorithm_enable": "true"}), BIG, 0.005)
    m.stop()

def small_pipe_run(folder):
    m.stop()
    return run_on_a_pipe(logged(folder, **{"dade.algorithm_enable": "true"}), open("php4.cnf", "rb").read(), 0)
""", call="run_once()", end="m.stop()", child="small_pipe_run(folder)"),
    "vevo_solve": dict(setup="""
stop_instances.knapsack("knapsack.lp", items=40, rows=5)
h = vevo.LinearSolver()
for name, value in (("output_flag", False), ("time_limit", 0.3)):
    h.setOptionValue(name, value)
assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk

def solve_once():
    h.clearSolver()
    h.run()

def small_mip(folder):
    m.stop()
    assert m.init(logged(folder, **{"vevo.algorithm_enable": "true"}))
    m.set_lp_file("mip.lp")
    status = m.run()
    return status, round(m.get_lp_solution(tx.algorithm_type.vevo).get_objective_value(), 6)
""", call="solve_once()", end="", child="small_mip(folder)"),
    "keld_check": dict(setup="""
with open("big.lp", "w") as f:
    n = 100000
    f.write("Minimize\\n obj: " + " + ".join("x%d" % j for j in range(n)) + "\\nSubject To\\n")
    f.writelines(" r%d: x%d + 2 x%d >= 1\\n" % (i, 2 * i, 2 * i + 1) for i in range(n // 2))
    f.write("End\\n")

def check_once():
    assert m.init(dict(QUIET, **{"keld.algorithm_enable": "true"}))
    m.set_lp_file("big.lp")
    m.run()
    m.stop()

def small_check(folder):
    m.stop()
    assert m.init(logged(folder, **{"keld.algorithm_enable": "true"}))
    m.set_lp_file("mip.lp")
    return m.run()
""", call="check_once()", end="m.stop()", child="small_check(folder)"),
}

FORKS = """
stop = threading.Event()

def work():
    while not stop.is_set():
        %(call)s

worker = threading.Thread(target=work, daemon=True)
worker.start()
time.sleep(0.3)

ends = []
for n in range(%(children)d):
    time.sleep(random.uniform(0, 0.1))
    folder = os.path.abspath("child%%d" %% n)
    os.mkdir(folder)
    pid = os.fork()
    if pid == 0:
        try:
            answer = %(child)s
        except BaseException as e:
            answer = ("raised", repr(e))
        with open(os.path.join(folder, "answer"), "w") as f:
            f.write(repr(answer))
        sys.exit(0)
    ends.append((folder, pid, wait_or_kill(pid, %(deadline)d)))
stop.set()
%(end)s
worker.join(60)
print(repr(ends), flush=True)
os._exit(0)
"""

# What each child's job answers: its status (20 for the unsatisfiable pigeonhole formula, 30 for an
# optimum, 0 for KELD's check) and what its log holds then.
EXPECTED_LOG = {
    "formula_parse": "formula encoder : CNF generation completed.",
    "encoding_1_thread": "formula encoder : CNF generation completed.",
    "encoding_4_threads": "formula encoder : CNF generation completed.",
    "run_reading_a_pipe": "DADE algorithm result = 20 (UNSAT)",
    "vevo_solve": "[solving finished]",
    "keld_check": "Input model : [rows=2, cols=2]",
}

@pytest.fixture(scope="module")
def small_encoding_answer(tmp_path_factory):
    """The child's small encoding in a process of its own, forked from nothing."""
    folder = tmp_path_factory.mktemp("reference")
    code = "import os\nos.chdir(%r)\n" % str(folder) + (HEAD % dict(seed=0, here=HERE)) + \
        "print(repr(small_encoding(%r)))\n" % str(folder)
    return eval(run_python(code).splitlines()[-1])


def expected_answer(kind, small_encoding_answer):
    if kind == "run_reading_a_pipe":
        return 20
    if kind == "vevo_solve":
        return (30, mip_optimum())
    if kind == "keld_check":
        return 0
    return small_encoding_answer


# Under either sanitizer a child forked beside a thread that allocates may wait for the
# sanitizer's own lock; the deterministic forks of tests/formula_parser/parser_fork_test.cpp run
# under both.
@skip_fork_beside_threads_under_asan
@skip_fork_beside_allocating_threads_under_tsan
@pytest.mark.threads
@pytest.mark.parametrize("seed", [1, 2])
@pytest.mark.parametrize("kind", sorted(LONG_CALLS))
def test_a_child_forked_at_any_moment_of_a_long_call_answers_and_keeps_its_log(tmp_path, monkeypatch, kind, seed,
                                                                               small_encoding_answer):
    monkeypatch.chdir(tmp_path)
    write_models(str(tmp_path))
    stop_instances.pigeonhole("php4.cnf", 4)
    case = LONG_CALLS[kind]
    code = (HEAD % dict(seed=seed, here=HERE)) + case["setup"] + FORKS % dict(
        call=case["call"], end=case["end"], child=case["child"], children=CHILDREN, deadline=CHILD_DEADLINE)
    status, lines, err = run_child(code, deadline=CHILDREN * (CHILD_DEADLINE + 5) + 60)
    assert status == 0, err[-3000:]
    ends = eval(lines[-1])
    assert len(ends) == CHILDREN
    answer = expected_answer(kind, small_encoding_answer)
    for folder, pid, end in ends:
        assert end == 0, (folder, "the child hung" if end == "hung" else end)
        with open(os.path.join(folder, "answer")) as f:
            assert eval(f.read()) == answer, folder
        logs = [name for name in os.listdir(folder) if name.endswith(".log")]
        assert len(logs) == 1, (folder, logs)
        with open(os.path.join(folder, logs[0])) as f:
            log = f.read()
        assert EXPECTED_LOG[kind] in log, (folder, log[-2000:])
        assert re.search(r"action : <talvex> finished\. Pid = <%d>" % pid, log), (folder, log[-2000:])
