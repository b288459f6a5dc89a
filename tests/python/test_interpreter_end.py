"""The interpreter ends beside a worker thread inside a native call: every native call that runs
without the interpreter lock or calls back into Python, on a daemon thread or not, while the main
thread returns, raises, calls sys.exit or takes SIGINT, and exit handlers registered before or
after the import that stop and join their worker. Each child ends as the same ending ends a child
without the module: its own status, its output (printed without a flush) in full, the stderr Python
itself writes (a traceback or nothing). The children run in parallel, each under a deadline, in a
folder of its own."""
import concurrent.futures
import os
import re
import subprocess
import sys
import textwrap

import pytest

import stop_instances
from child_check import child_env

# Threads beside the module's native calls: the TSan job runs these.
pytestmark = pytest.mark.threads

DEADLINE = 60

SMALL_MIP = "Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nGeneral\n x y\nEnd\n"
TINY_WCNF = "p wcnf 4 7 100\n100 1 2 0\n100 2 3 0\n100 3 4 0\n3 -1 0\n5 -2 0\n4 -3 0\n6 -4 0\n"

MANAGER_RUN = """
m = tx.manager()
assert m.init({%r: "true", "log_console_enable": "false", "log_file_enable": "false"})
m.set_%s_file(%r)
call = m.run
stop = m.stop
"""

LINEAR_SOLVER = """
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.setOptionValue("time_limit", 0.1)
assert h.readModel(%r) == vevo.VevoStatus.kOk
%s
def call():
    h.clearSolver()
    h.%s()
"""

# A callback whose body gives the lock away (longer than the switch interval) or returns at once.
CALLBACK = LINEAR_SOLVER % ("knapsack.lp", """
def body(*args):
    entered.set()
    %s
h.setCallback(body, None)
h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
""", "run")

ENCODING = """
m = tx.manager()
assert m.init({"log_console_enable": "false", "log_file_enable": "false"})
ROSTER = 600
%s
"""

# The native call each worker makes over and over, and what sets `entered` (the loop, before each
# call, unless the body sets it): each call is short, a run or a solve of a tiny model.
NATIVE_CALLS = {
    "run_vaza": MANAGER_RUN % ("vaza.algorithm_enable", "cnf", "php.cnf"),
    "run_dade": MANAGER_RUN % ("dade.algorithm_enable", "cnf", "php.cnf"),
    "run_rure": MANAGER_RUN % ("rure.algorithm_enable", "cnf", "php.cnf"),
    "run_zavi": MANAGER_RUN % ("zavi.algorithm_enable", "cnf", "tiny.wcnf"),
    "run_vevo": MANAGER_RUN % ("vevo.algorithm_enable", "lp", "small.lp"),
    "linear_solver_run": LINEAR_SOLVER % ("small.lp", "", "run"),
    "linear_solver_presolve": LINEAR_SOLVER % ("knapsack.lp", "", "presolve"),
    "callback_short": CALLBACK % "pass",
    "callback_busy": CALLBACK % "busy()",
    "callback_sleep": CALLBACK % "time.sleep(0.02)",
    # A Python override that a native call calls, with the lock held by the caller.
    "python_override": """
class Slow(pb.ClauseDatabase):
    def addClauseIntern(self, clause):
        entered.set()
        busy()
db = Slow()
def call():
    db.add_clause([1, 2])
""",
    # Texts parsed by the encoder's threads, 0.1-0.2 s for each encoding.
    "generate_cnf": ENCODING % """
def call():
    e = m.create_formula_encoder("e")
    e.create_variables("x", [ROSTER, 3])
    for k in range(ROSTER):
        e.add_constraint("FormulaPB(Sum(*[x(%d,j).to_pb() for j in range(0, 3)]), pb.Comparator_type.LEQ, 1)"
                         ".to_bx(manager)" % k, "Foralls: {}")
    e.generate_cnf()
""",
    "build_cnf": ENCODING % """
model = Model(m, "b", use_formula_encoder=True)
x = model.create_variables("x", i=ROSTER, j=3)
for k in range(ROSTER):
    model.add_constraint(x[k, 0] | x[k, 1] | ~x[k, 2])

def call():
    try:
        model.build_cnf()
    except BuildError:
        pass  # Ctrl-C stops the encodings going on, so the build fails, as a stopped run ends
""",
}

HEAD = """
import atexit, os, signal, sys, threading, time
done = threading.Event()
entered = threading.Event()
stop = lambda: None

def busy():
    begin = time.perf_counter()
    while time.perf_counter() - begin < 0.02:
        pass

def finish():
    done.set()
    stop()
    worker.join()
    print("joined")
"""

IMPORT = """
from dulmet import talvex as tx
from dulmet.talvex import pbct as pb
from dulmet.talvex import vevo
from hb_encoder import Model
from hb_encoder._exceptions import BuildError
"""

WORKER = """
DAEMON = %r
CALLS = %r
until = time.monotonic() + 0.8

def work():
    calls = 0
    while not done.is_set() and (DAEMON or (time.monotonic() < until and calls != CALLS)):
        if not OWN_ENTRY:
            entered.set()
        call()
        calls += 1

worker = threading.Thread(target=work, daemon=DAEMON)
worker.start()
assert entered.wait(30)
time.sleep(0 if OWN_ENTRY else 0.05)
"""

# The calls a joined worker makes at most (a daemon one calls until the process ends): under TSan a
# few, as each run starts and ends threads, and after many of them in one process TSan's runtime
# resets its shadow memory with a mapping that reaches past this machine's address space (ENOMEM:
# "ThreadSanitizer failed to allocate"), ending the child with status 66; elsewhere as many as fit
# the worker's time.
CALLS = 10 if os.environ.get("TVX_SANITIZER") == "thread" else -1

ENDINGS = {
    "return": "",
    "raise": "raise RuntimeError('main ends')",
    "exit": "sys.exit(3)",
    "sigint": "os.kill(os.getpid(), signal.SIGINT)\ntime.sleep(10)",
}


def child_code(call, daemon, ending, handler):
    """handler: None, or when the exit handler that stops and joins the worker is registered."""
    register = "atexit.register(finish)\n"
    setup = NATIVE_CALLS[call] + "OWN_ENTRY = %r\n" % ("entered.set()" in NATIVE_CALLS[call])
    return "".join([HEAD, register if handler == "before" else "", IMPORT, register if handler == "after" else "",
                    setup, WORKER % (daemon, CALLS), 'print("main ends")\n', ENDINGS[ending], "\n"])


def run_child(code, folder):
    """(exit status, stdout lines, stderr) of the code in a child interpreter, or None when it was
    still running at the deadline."""
    env = child_env()
    if "TSAN_OPTIONS" in env:
        # These children end, by design, while a thread is inside a native call: the worker threads
        # that call started are not joined, and TSan would report those already finished as leaked.
        env["TSAN_OPTIONS"] += ":report_thread_leaks=0"
    child = subprocess.Popen([sys.executable, "-c", code], cwd=folder, stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=env)
    try:
        out, err = child.communicate(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        child.kill()
        child.communicate()
        return None
    return child.returncode, out.splitlines(), err


def same_text(err):
    """Python's own text of the ending, line numbers aside."""
    return re.sub(r"line \d+", "line N", err)


CASES = [(call, daemon, ending, None) for call in sorted(NATIVE_CALLS) for daemon in (True, False)
         for ending in ENDINGS]
CASES += [(call, True, "exit", handler) for call in sorted(NATIVE_CALLS) for handler in ("before", "after")]


def repeats(case):
    """Children per case: an encoding meets the end of the process at one of its stages, so a
    daemon thread's encoding case runs a few."""
    call, daemon = case[:2]
    return 3 if daemon and call in ("generate_cnf", "build_cnf") else 1


def case_id(case):
    call, daemon, ending, handler = case
    return "-".join([call, "daemon" if daemon else "joined", ending] + ([handler + "_import_handler"] if handler else []))


@pytest.fixture(scope="module")
def ends(tmp_path_factory):
    """Runs every case and a child without the module for each ending, in parallel."""
    root = tmp_path_factory.mktemp("interpreter_end")
    here = os.getcwd()
    os.chdir(root)
    try:
        stop_instances.pigeonhole("php.cnf", 5)
        stop_instances.knapsack("knapsack.lp")
    finally:
        os.chdir(here)
    inputs = {"small.lp": SMALL_MIP, "tiny.wcnf": TINY_WCNF}
    for name in ("php.cnf", "knapsack.lp"):
        inputs[name] = (root / name).read_text()
    jobs = {("plain", ending): "import os, signal, sys, time\nprint('main ends')\n" + ENDINGS[ending]
            for ending in ENDINGS}
    jobs.update({(case, n): child_code(*case) for case in CASES for n in range(repeats(case))})
    folders = {}
    for n, key in enumerate(jobs):
        folder = root / ("case%d" % n)
        folder.mkdir()
        for name, text in inputs.items():
            (folder / name).write_text(text)
        folders[key] = folder
    with concurrent.futures.ThreadPoolExecutor(max_workers=6) as pool:
        futures = {key: pool.submit(run_child, code, folders[key]) for key, code in jobs.items()}
        return {key: future.result() for key, future in futures.items()}


@pytest.mark.parametrize("case", CASES, ids=[case_id(c) for c in CASES])
def test_the_process_ends_as_its_main_thread_ends(ends, case):
    call, daemon, ending, handler = case
    plain_status, _, plain_err = ends[("plain", ending)]
    expected_lines = ["main ends"] + (["joined"] if handler else [])
    for n in range(repeats(case)):
        result = ends[(case, n)]
        assert result is not None, "the child hung past %d s" % DEADLINE
        status, lines, err = result
        assert (status, lines) == (plain_status, expected_lines), (status, lines, err[-3000:])
        assert same_text(err) == same_text(plain_err), err[-3000:]


# Each sub-interpreter imports the module (or hb_encoder, which imports it) and would use it; with
# FIRST the main interpreter imported it before. Every sub-interpreter is refused.
SUBINTERPRETER = """
import _testcapi
FIRST = %r
if FIRST:
    from dulmet import talvex
    m = talvex.manager()
code = '''
try:
    import %s
    from dulmet import talvex
    print("imported", talvex.vevo.LinearSolver().run())
except ImportError as e:
    print("ImportError:", e)
'''
for _ in range(2):
    print(_testcapi.run_in_subinterp(code), flush=True)
if FIRST:
    print("main", m.init({"log_console_enable": "false", "log_file_enable": "false"}))
"""


@pytest.mark.parametrize("first", [False, True], ids=["sub_interpreter_first", "main_interpreter_first"])
@pytest.mark.parametrize("module", ["dulmet.talvex", "hb_encoder"])
def test_every_sub_interpreter_is_refused(tmp_path, first, module):
    try:
        import _testcapi
    except ImportError:
        pytest.skip("this interpreter offers no sub-interpreters")
    if not hasattr(_testcapi, "run_in_subinterp"):
        pytest.skip("this interpreter offers no sub-interpreters")
    result = run_child(textwrap.dedent(SUBINTERPRETER % (first, module)), tmp_path)
    assert result is not None, "the import hung"
    status, lines, err = result
    assert status == 0 and err == "", err[-3000:]
    refused = ["ImportError: talvex: the module can be imported only in the main interpreter, not in a "
               "sub-interpreter", "0"]
    assert lines == refused * 2 + (["main True"] if first else [])
