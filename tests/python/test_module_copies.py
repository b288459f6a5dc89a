"""A second copy of the native module loaded beside it (by ctypes, before or after the import, kept or
closed again, or by an import that pybind11 refuses) leaves forks and parses working: the fork
handlers of the copies do not wait on each other for the ANTLR runtime's locks. Before, every fork
after the copy's load hung, with no parse under way. Each case runs in a child interpreter pinned to
one CPU under a deadline; a child of it that hangs is killed at its own deadline."""
import os

import pytest

from child_check import HANG_GUARD, run_child, skip_fork_beside_allocating_threads_under_tsan, \
    skip_fork_beside_threads_under_asan
from module_copy import LOADINGS, loading_code, make_copy

HERE = os.path.dirname(os.path.abspath(__file__))
CHILD_DEADLINE = HANG_GUARD

HEAD = """
import os, random, sys, threading, time
random.seed(%(seed)d)
os.sched_setaffinity(0, {random.choice(sorted(os.sched_getaffinity(0)))})
sys.path.insert(0, %(here)r)
from child_check import wait_or_kill
%(before)s
from dulmet import talvex as tx
%(after)s
m = tx.manager()
assert m.init({"log_console_enable": "false", "log_file_enable": "false"})

def encode(name, rows, texts):
    e = m.create_formula_encoder(name)
    e.create_variables("x", [rows, 3])
    for text in texts:
        e.add_constraint(text, "Foralls: {}")
    return e.generate_cnf(), e.get_cnf_storage().get_hard_clauses_count()

def small_encoding():
    return encode("small", 6, ["bx.impl_s(x(%%d, 0), bx.or_s([x(%%d, 1), ~x(%%d, 2)]))" %% (i, i, i) for i in range(6)] +
                  ["FormulaPB(Sum(*[x(i, 0).to_pb() for i in range(0, 6)]), pb.Comparator_type.LEQ, 2).to_bx(manager)"])

def forked(job):
    pid = os.fork()
    if pid == 0:
        try:
            answer = job()
        except BaseException as e:
            answer = ("raised", repr(e))
        print(repr(answer), flush=True)
        os._exit(0)
    return wait_or_kill(pid, %(deadline)d)
"""

# A fork before any parse, a fork after one (the child parses forms the parent has not), and the
# parent's parse after both.
QUIET_FORKS = """
ends = [forked(lambda: None)]
first = encode("first", 4, ["bx.or_s([x(0, 0), ~x(1, 1), x(2, 2)])"])
ends.append(forked(small_encoding))
print(repr((ends, first, small_encoding())), flush=True)
"""

# Children forked at random moments while a thread of the parent parses new texts over and over.
BUSY_FORKS = """
stop = threading.Event()
def work():
    n = 0
    while not stop.is_set():
        n += 1
        encode("busy", 40, ["bx.or_s([" + ", ".join("x(%d, %d)" % ((n + i) % 40, i % 3) for i in range(300)) + "])"])
worker = threading.Thread(target=work, daemon=True)
worker.start()
time.sleep(0.2)
ends = []
for n in range(6):
    time.sleep(random.uniform(0, 0.1))
    ends.append(forked(small_encoding))
stop.set()
worker.join(60)
print(repr(ends), flush=True)
"""


def run_case(tmp_path, loading, body, seed=0):
    before, after = loading_code(loading, make_copy(tmp_path))
    code = HEAD % dict(seed=seed, here=HERE, before=before, after=after, deadline=CHILD_DEADLINE) + body
    status, lines, err = run_child(code, deadline=10 * CHILD_DEADLINE + 60)
    assert status == 0, (lines[-5:], err[-3000:])
    return lines


@pytest.mark.parametrize("loading", sorted(LOADINGS))
def test_forks_and_parses_work_with_a_second_copy_of_the_module(tmp_path, loading):
    lines = run_case(tmp_path, loading, QUIET_FORKS)
    ends, first, parent_answer = eval(lines[-1])
    assert ends == [0, 0], "a child hung or failed: %r" % ends
    assert first == (True, 1)                     # one clause
    # The forked child's small encoding printed its answer just before the parent's last line.
    assert eval(lines[-2]) == parent_answer and parent_answer[0] is True


@skip_fork_beside_threads_under_asan
@skip_fork_beside_allocating_threads_under_tsan
@pytest.mark.threads
@pytest.mark.parametrize("loading", sorted(LOADINGS))
def test_children_forked_beside_a_parsing_thread_work_with_a_second_copy_of_the_module(tmp_path, loading):
    lines = run_case(tmp_path, loading, BUSY_FORKS, seed=1)
    ends = eval(lines[-1])
    assert ends == [0] * 6, "a child hung or failed: %r" % ends
    answers = {line for line in lines[:-1]}
    assert len(answers) == 1 and eval(answers.pop())[0] is True, lines
