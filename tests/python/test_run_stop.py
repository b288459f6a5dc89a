"""Stopping a running solve: Ctrl-C (SIGINT) during manager.run() and LinearSolver.run(), and stop()
from another thread. Each case runs in a child interpreter; the parent sends the signal 1.5 s into
the run and checks that the call returns with the stopped status and the answer so far (how soon:
bench/timing/suite_times.py).
The answer kept after stop() from another thread is checked in this process, read from two threads."""
import gc
import glob
import os
import signal
import subprocess
import sys
import textwrap
import threading
import time

import pytest

import dulmet.talvex as tx
import stop_instances
from child_check import HANG_GUARD, TIME_SCALE, child_env, cpu_seconds, run_child, wait_for_event, wait_until_catching

HERE = os.path.dirname(os.path.abspath(__file__))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")

# A child prints "ready" just before the solve and one result line after it.
CHILD_HEAD = """
import os, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
""" % HERE

MANAGER_RUN = CHILD_HEAD + """
m = tx.manager()
assert m.init(dict(PARAMS, log_console_enable="false"))
INPUT(m)
print("ready", flush=True)
status = m.run()
print("result", status, flush=True)
ANSWER(m)
"""


def start_child(code, deadline=HANG_GUARD):
    """Starts the child; it is killed if it still runs `deadline` seconds later (the hang guard), so
    a run that misses its stop fails the test instead of holding it."""
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(code)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, text=True, env=child_env())
    child.deadline = threading.Timer(deadline, child.kill)
    child.deadline.daemon = True
    child.deadline.start()
    return child


def interrupt_after_ready(child, delay=1.5, sig=signal.SIGINT):
    """Waits for "ready", signals the child once it has worked `delay` s more (its processor time,
    which a loaded machine does not shorten as it does a pause: the search has an incumbent by
    then); returns (seconds to the result line, lines)."""
    assert child.stdout.readline().strip() == "ready", child.stderr.read()[-3000:]
    worked = cpu_seconds(child.pid) + delay * TIME_SCALE
    wait_for_event(lambda: cpu_seconds(child.pid) >= worked or child.poll() is not None, "the child's work")
    if sig is not None:
        assert child.poll() is None, "the run ended before the signal: the instance is too easy"
        os.kill(child.pid, sig)
    sent = time.monotonic()
    line = child.stdout.readline()
    took = time.monotonic() - sent
    # Read through the same buffered readers: communicate() would skip what they already hold.
    rest = child.stdout.read()
    err = child.stderr.read()
    status = child.wait(timeout=60)
    child.deadline.cancel()
    assert status != -signal.SIGKILL, "the child still ran at its deadline: " + err[-3000:]
    assert status == 0, err[-3000:]
    return took, [line.strip()] + rest.splitlines()


def no_answer(m, engine):
    return "print('answer', m.get_witness_data(tx.algorithm_type.%s).get_witness() is None)" % engine


SAT_INPUT = "lambda m: m.set_cnf_file('php.cnf')"

# engine tag, parameters, input, what the child prints of the answer
MANAGER_CASES = [
    ("vaza", {"vaza.algorithm_enable": "true"}, SAT_INPUT, "None"),
    ("dade", {"dade.algorithm_enable": "true"}, SAT_INPUT, "None"),
    ("rure", {"rure.algorithm_enable": "true"}, SAT_INPUT, "None"),
    ("zavi", {"zavi.algorithm_enable": "true"}, "lambda m: m.set_cnf_file('cover.wcnf')", "model"),
    ("vevo", {"vevo.algorithm_enable": "true"}, "lambda m: m.set_lp_file('knapsack.lp')", "incumbent"),
    ("vevo", {"vevo.algorithm_enable": "true", "vevo.pmip_use": "true"}, "lambda m: m.set_lp_file('knapsack.lp')",
     "incumbent"),
]

ANSWER_CODE = {
    "None": "w = m.get_witness_data(tx.algorithm_type.ENGINE)\nprint('answer', None if w is None else list(w.get_witness()))",
    "model": "w = m.get_witness_data(tx.algorithm_type.zavi)\n"
             "print('answer', w.get_optimum_value(), list(w.get_witness()))",
    "incumbent": "s = m.get_lp_solution(tx.algorithm_type.vevo)\nprint('answer', list(s.get_full_x()) if s else None)",
}


@pytest.fixture
def instances():
    php = stop_instances.pigeonhole("php.cnf", 12)
    cover = stop_instances.set_cover("cover.wcnf")
    knap = stop_instances.knapsack("knapsack.lp")
    return php, cover, knap


def child_code(engine, params, input_code, answer):
    code = MANAGER_RUN.replace("PARAMS", repr(params)).replace("INPUT(m)", "(%s)(m)" % input_code)
    return code.replace("ANSWER(m)", ANSWER_CODE[answer].replace("ENGINE", engine))


def check_answer(kind, line, cover, knap):
    assert line.startswith("answer "), line
    if kind == "model":
        bound, witness = line.split(" ", 2)[1:]
        model = {abs(l): l > 0 for l in eval(witness)}
        hard, soft = cover
        assert all(any(model.get(s, False) for s in c) for c in hard), "the best model must cover every element"
        assert int(bound) == sum(w for w, s in soft if model.get(s, False)), "the bound is the model's cost"
        return
    value = eval(line[len("answer "):])
    if kind == "incumbent":
        profits, weights, capacities = knap
        if value:  # HiGHS may hold no incumbent yet
            x = value[:len(profits)]
            assert all(abs(v - round(v)) < 1e-6 for v in x)
            assert all(sum(w[i] * x[i] for i in range(len(x))) <= c + 1e-6 for w, c in zip(weights, capacities))
    else:
        assert value is None or value == [], line


@pytest.mark.parametrize("engine,params,input_code,answer", MANAGER_CASES,
                         ids=["vaza", "dade", "rure", "zavi", "vevo", "pmip"])
def test_ctrl_c_stops_a_manager_run_with_its_answer(instances, engine, params, input_code, answer):
    child = start_child(child_code(engine, params, input_code, answer))
    _, lines = interrupt_after_ready(child)
    assert lines[0] == "result 103", lines
    check_answer(answer, lines[1], instances[1], instances[2])
    logs = glob.glob("**/*.log", recursive=True)
    assert logs, "no log file"
    text = open(logs[0]).read()
    assert "[solving finished]" in text and "stopped on request" in text


# Moments of a search: each falls on another of its phases (a search pass, a restart, a reduction
# of the learnt clauses, their simplification after it, which on the pigeonhole instance lasts most
# of a second), and Ctrl-C must reach every one. They are not scaled under a sanitizer: there they
# fall on other phases, which must be reached as well.
MOMENTS = [round(0.1 * k, 1) for k in range(1, 31)]


# (engine, input, the usual bound of the stop in seconds, which bench/ measures): the SAT engines
# and HiGHS take a stop within milliseconds; ZAVI's SAT calls sort their clauses for a vivification
# round (up to about 0.35 s here) before they look at the stop again.
EVERY_MOMENT = [("vaza", "-cnf=php.cnf", 0.5), ("dade", "-cnf=php.cnf", 0.5), ("rure", "-cnf=php.cnf", 0.5),
                ("zavi", "-cnf=cover.wcnf", 1.5), ("vevo", "-lp=knapsack.lp", 0.5)]


@pytest.mark.parametrize("engine, given, bound", EVERY_MOMENT, ids=[e[0] for e in EVERY_MOMENT])
def test_ctrl_c_reaches_the_search_at_every_moment(instances, engine, given, bound):
    """tvx gets SIGINT at each moment of its first three seconds: the run ends as stopped every time,
    whatever phase the signal falls on."""
    took = {}

    def at(moment):
        child = subprocess.Popen([TVX, "-c=(no)", "-log_file_enable=false", "-log_console_enable=false",
                                  "-%s.algorithm_enable=true" % engine, given], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL)
        try:
            wait_until_catching(child, signal.SIGINT)
            time.sleep(moment)
            if child.poll() is not None:
                took[moment] = ("ended before the signal", child.returncode)
                return
            child.send_signal(signal.SIGINT)
            took[moment] = ("stopped", child.wait(HANG_GUARD))
        finally:
            if child.poll() is None:
                child.kill()
                child.wait()

    for first in range(0, len(MOMENTS), 6):
        batch = [threading.Thread(target=at, args=(m,)) for m in MOMENTS[first:first + 6]]
        for thread in batch:
            thread.start()
        for thread in batch:
            thread.join()
    late = {m: t for m, t in sorted(took.items()) if t != ("stopped", 103)}
    assert len(took) == len(MOMENTS) and not late, late


@pytest.mark.threads
def test_stop_from_another_thread_ends_a_running_run(instances):
    code = CHILD_HEAD + textwrap.dedent("""
    m = tx.manager()
    assert m.init({"dade.algorithm_enable": "true", "log_console_enable": "false"})
    m.set_cnf_file("php.cnf")
    ticks = []
    ticker = threading.Thread(target=lambda: [ticks.append(time.sleep(0.1)) for _ in range(10)])
    stopper = threading.Thread(target=lambda: (ticker.join(), m.stop()))  # once the ticker ran beside the run
    print("ready", flush=True)
    ticker.start()
    stopper.start()
    t = time.monotonic()
    status = m.run()
    print("result", status, round(time.monotonic() - t, 2), len(ticks), flush=True)
    stopper.join()
    ticker.join()
    print("after stop", m.run())
    """)
    child = start_child(code)
    _, lines = interrupt_after_ready(child, delay=0, sig=None)
    word, status, seconds, ticks = lines[0].split()
    assert status == "103", lines
    assert int(ticks) == 10, "another Python thread must run while the engines run"
    assert lines[1] == "after stop -5", "after stop() a run needs init again"


def test_a_run_after_ctrl_c_solves_again(instances):
    # Ctrl-C leaves the manager initialised: the next run answers in full.
    code = child_code("dade", {"dade.algorithm_enable": "true"}, SAT_INPUT, "None") + """
    stop_instances.pigeonhole("small.cnf", 4)
    m.set_cnf_file("small.cnf")
    print("again", m.run())
    m.stop()
    assert m.init({})
    print("after init", m.run())
    """.replace("\n    ", "\n")
    code = code.replace("from dulmet import talvex as tx", "from dulmet import talvex as tx\nimport stop_instances")
    child = start_child(code)
    _, lines = interrupt_after_ready(child)
    assert lines[0] == "result 103"
    assert lines[2] == "again 20" and lines[3] == "after init 20", lines


def test_without_a_signal_the_run_is_not_stopped():
    stop_instances.pigeonhole("small.cnf", 6)
    code = CHILD_HEAD + textwrap.dedent("""
    m = tx.manager()
    assert m.init({"vaza.algorithm_enable": "true", "log_console_enable": "false"})
    m.set_cnf_file("small.cnf")
    print("ready", flush=True)
    print("result", m.run(), flush=True)
    """)
    _, lines = interrupt_after_ready(start_child(code), delay=0, sig=None)
    assert lines[0] == "result 20"


LINEAR_SOLVER = CHILD_HEAD + """
from dulmet.talvex import vevo
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("knapsack.lp") == vevo.VevoStatus.kOk
CALLBACK
print("ready", flush=True)
status = h.run()
print("result", h.getModelStatus(), flush=True)
print("calls", sorted(set(SEEN)))
x = list(h.getSolution().col_value)
print("answer", x if h.getInfo().primal_solution_status == 2 else None)
"""

CALLBACKS = {
    "none": "SEEN = []",
    # A user callback for improving solutions only: the interrupt checks are the solve's own.
    "user": "SEEN = []\n"
            "h.setCallback(lambda t, msg, out, inp, data: SEEN.append(int(t)), None)\n"
            "h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipImprovingSolution)",
}


@pytest.mark.parametrize("callback", sorted(CALLBACKS))
def test_ctrl_c_interrupts_linear_solver_run(instances, callback):
    child = start_child(LINEAR_SOLVER.replace("CALLBACK", CALLBACKS[callback]))
    _, lines = interrupt_after_ready(child)
    assert lines[0] == "result VevoModelStatus.kInterrupt", lines
    if callback == "user":
        # kCallbackMipImprovingSolution is 4; the interrupt types (1, 2, 6) must not reach the callable.
        assert lines[1] in ("calls []", "calls [4]"), "the callable sees only the type it started"
    check_answer("incumbent", lines[2], None, instances[2])


def knapsack_model(m, knap):
    from hb_encoder.linear_parser import LinearModel
    profits, weights, capacities = knap
    lm = LinearModel(m, "knapsack")
    x = lm.create_variable("x", tx.var_type.binary, [len(profits)], 0, 1)
    for w, c in zip(weights, capacities):
        lm.add_constraint(x.dot(w) <= c)
    lm.add_target(x.dot(profits))
    lm.set_maximization(True)
    lm.apply_storage()
    return lm


def read_answer(m, engine, lm):
    """What a caller reads of the stopped run's answer, as plain values."""
    if engine == "mip":
        x = lm.get_result("x")
        solution = m.get_lp_solution(tx.algorithm_type.vevo)
        return (lm.get_objective_value(), None if x is None else x.tolist(),
                None if solution is None else list(solution.get_full_x()))
    w = m.get_witness_data(getattr(tx.algorithm_type, engine))
    return None if w is None else (int(w.get_res_status()), w.get_optimum_value(), list(w.get_witness()))


@pytest.mark.threads
@pytest.mark.parametrize("engine", ["dade", "zavi", "mip"])
def test_the_answer_of_a_run_stopped_by_another_thread_stays_readable_until_init(instances, engine):
    _, cover, knap = instances
    params = {"%s.algorithm_enable" % ("vevo" if engine == "mip" else engine): "true",
              "witness_interpreter_use": "true", "log_console_enable": "false", "log_file_enable": "false"}
    gc.collect()
    m = tx.manager()
    try:
        assert m.init(params)
        lm = None
        if engine == "mip":
            lm = knapsack_model(m, knap)
        else:
            m.set_cnf_file("php.cnf" if engine == "dade" else "cover.wcnf")
        stopper = threading.Timer(1.5, m.stop)
        stopper.start()
        assert m.run() == 103
        stopper.join()
        answer = read_answer(m, engine, lm)
        seen = []
        reader = threading.Thread(target=lambda: seen.append(read_answer(m, engine, lm)))
        reader.start()
        reader.join()
        assert seen == [answer], "another thread reads the same answer"
        if engine == "dade":
            assert answer == (103, -1, []), "a stopped SAT run: its status and no model"
        elif engine == "zavi":
            check_answer("model", "answer %d %s" % (answer[1], answer[2]), cover, knap)
        else:
            objective, x, full = answer
            assert x is not None and x == full[:len(x)], "the incumbent is readable"
            check_answer("incumbent", "answer %s" % x, cover, knap)
            assert abs(objective - sum(p * v for p, v in zip(knap[0], x))) < 1e-6
        assert m.init(params)
        dropped = (None, None, None) if engine == "mip" else None
        assert read_answer(m, engine, lm) == dropped, "the next init drops it"
    finally:
        m.stop()
        del m
        gc.collect()


@pytest.mark.threads
def test_stop_reaches_its_run_beside_linear_solver_runs(instances):
    # A thread solves small LPs in a loop while the manager runs DADE in the main thread; stop()
    # meant for the manager stops it, and no LP solve of the loop is stopped by it.
    with open("small.lp", "w") as f:
        f.write("Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nEnd\n")
    code = CHILD_HEAD + textwrap.dedent("""
    from dulmet.talvex import vevo
    m = tx.manager()
    assert m.init({"dade.algorithm_enable": "true", "log_console_enable": "false"})
    m.set_cnf_file("php.cnf")
    done = threading.Event()
    statuses = []

    def lp_loop():
        h = vevo.LinearSolver()
        h.setOptionValue("output_flag", False)
        h.setOptionValue("presolve", "off")
        while not done.is_set():
            assert h.readModel("small.lp") == vevo.VevoStatus.kOk
            h.run()
            statuses.append((str(h.getModelStatus()), round(h.getInfo().objective_function_value, 6)))  # optimum 2.8

    loop = threading.Thread(target=lp_loop)
    loop.start()
    while len(statuses) < 20:
        time.sleep(0.01)
    asked = []
    stopper = threading.Timer(1.0, lambda: (asked.append(time.monotonic()), m.stop()))
    print("ready", flush=True)
    stopper.start()
    status = m.run()
    ended = time.monotonic()
    stopper.join()
    count = len(statuses)
    while len(statuses) < count + 20:
        time.sleep(0.01)
    done.set()
    loop.join()
    print("result", status, round(ended - asked[0], 2), flush=True)
    print("lp", sorted(set(statuses)))
    """)
    child = start_child(code)
    _, lines = interrupt_after_ready(child, delay=0, sig=None)
    word, status, seconds = lines[0].split()
    assert status == "103", lines
    assert lines[1] == "lp [('VevoModelStatus.kOptimal', 2.8)]", lines


@pytest.mark.threads
@pytest.mark.parametrize("system_reader", ["true", "false"])
def test_a_run_stopped_while_its_model_loads_gives_no_lp_solution(tmp_path, system_reader):
    # 150 000 rows take the readers well over the 0.1 s after which stop() comes: the run ends as at
    # its time limit before it holds a point, so it has no LP solution to give (not an empty one).
    path = tmp_path / "large.lp"
    with open(path, "w") as f:
        f.write("Maximize\n obj: " + " + ".join("x%d" % i for i in range(1000)) + "\nSubject To\n")
        f.writelines(" c%d: x%d + x%d <= 1\n" % (k, k % 1000, (k * 7 + 1) % 1000) for k in range(150000))
        f.write("End\n")
    gc.collect()
    m = tx.manager()
    try:
        assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": system_reader,
                       "log_console_enable": "false", "log_file_enable": "false"})
        m.set_lp_file(str(path))
        stopper = threading.Timer(0.1, m.stop)
        stopper.start()
        assert m.run() == 103
        stopper.join()
        assert m.get_lp_solution(tx.algorithm_type.vevo) is None
    finally:
        m.stop()
        del m
        gc.collect()


# Ctrl-C during an encoding on the main thread: the encoding stops within about a second and the
# call raises KeyboardInterrupt. Each encoding takes some seconds unstopped.
ENCODINGS = {
    "generate_cnf": """
e = m.create_formula_encoder("long")
e.create_variables("x", [300, 300])
for k in range(20):
    e.add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, %d)])" % k, "Foralls: {i: range(0, 300), j: range(0, 300)}")
encode = e.generate_cnf
""",
    "build_cnf_encoder_mode": """
from hb_encoder import Model
model = Model(m, "long", use_formula_encoder=True)
x = model.create_variables("x", i=300, j=300)
i, j = model.get_indexes(["i", "j"])
for k in range(20):
    model.add_constraint(~x[i, j] | x[j, i] | x[i, k], i=range(300), j=range(300))
encode = model.build_cnf
""",
    # The container expands each constraint as it is added: the build is the additions and build_cnf.
    "build_cnf_container_mode": """
from hb_encoder import Model
model = Model(m, "long")
x = model.create_variables("x", i=300, j=300)
i, j = model.get_indexes(["i", "j"])

def encode():
    for k in range(20):
        model.add_constraint(~x[i, j] | x[j, i] | x[i, k], i=range(300), j=range(300))
    return model.build_cnf()
""",
}

ENCODING_RUN = CHILD_HEAD + """
m = tx.manager()
assert m.init({"log_console_enable": "false", "log_file_enable": "false"})
%s
print("ready", flush=True)
try:
    print("result", encode(), flush=True)
except KeyboardInterrupt:
    print("result KeyboardInterrupt", flush=True)
"""


@pytest.mark.parametrize("encoding", sorted(ENCODINGS))
def test_ctrl_c_stops_an_encoding_and_raises_keyboard_interrupt(encoding):
    child = start_child(ENCODING_RUN % ENCODINGS[encoding])
    _, lines = interrupt_after_ready(child, delay=0.5)
    assert lines[0] == "result KeyboardInterrupt", lines


# A SIGINT from another thread 0 to 1000 microseconds after the call is made, over and over: each
# call stops within about a second (a run with 103, a solve with kInterrupt), and no
# KeyboardInterrupt is raised. Every call would take minutes unstopped.
EARLY_SIGNALS = CHILD_HEAD + """
from dulmet.talvex import vevo
import signal
m = tx.manager()
assert m.init(dict(%r, log_console_enable="false", log_file_enable="false"))
CALL = %r
if CALL == "linear_solver":
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.readModel("knapsack.lp")
    call = lambda: (h.clearSolver(), h.run(), str(h.getModelStatus()))[2]
else:
    m.set_%s_file(%r)
    call = m.run
go = threading.Event()

def signal_after(delay):
    go.wait()
    begin = time.perf_counter()
    while time.perf_counter() - begin < delay:
        pass
    os.kill(os.getpid(), signal.SIGINT)

print("ready", flush=True)
for step in range(11):
    go.clear()
    killer = threading.Thread(target=signal_after, args=(step * 100e-6,))
    killer.start()
    begin = time.monotonic()
    try:
        go.set()
        result = call()
    except KeyboardInterrupt:
        result = "KeyboardInterrupt"
    print(step * 100, result, round(time.monotonic() - begin, 3), flush=True)
    killer.join()
"""

EARLY_CASES = [
    ("vaza", {"vaza.algorithm_enable": "true"}, "cnf", "php.cnf"),
    ("dade", {"dade.algorithm_enable": "true"}, "cnf", "php.cnf"),
    ("rure", {"rure.algorithm_enable": "true"}, "cnf", "php.cnf"),
    ("zavi", {"zavi.algorithm_enable": "true"}, "cnf", "cover.wcnf"),
    ("vevo", {"vevo.algorithm_enable": "true"}, "lp", "knapsack.lp"),
    ("linear_solver", {}, "lp", "knapsack.lp"),
]


@pytest.mark.parametrize("call,params,kind,path", EARLY_CASES, ids=[c[0] for c in EARLY_CASES])
def test_ctrl_c_in_the_first_moment_of_a_call_stops_it(instances, call, params, kind, path):
    code, lines, err = run_child(EARLY_SIGNALS % (params, call, kind, path), deadline=HANG_GUARD)
    assert code == 0 and lines[0] == "ready", err[-3000:]
    lines = lines[1:]
    expected = "VevoModelStatus.kInterrupt" if call == "linear_solver" else "103"
    assert len(lines) == 11, lines
    for line in lines:
        delay, result, _ = line.split()
        assert result == expected, lines
