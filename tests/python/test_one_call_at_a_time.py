"""One call at a time per manager, formula encoder and vevo.LinearSolver: every method called by a
second thread while a call of the object goes on is refused at once with its line, and the call
going on keeps its answer; a solver's own callback may read the solver but not change it, and a
callback that replaces itself takes effect after the solve; a forked child uses the object a
parent's thread was calling at the fork once it is renewed. The method tables cover every method the
bindings have, so a new one must be added here."""
import itertools
import json
import os
import textwrap
import threading
import time

import numpy as np
import pytest

import dulmet.talvex as tx
import solver_calls
import stop_instances
from child_check import HANG_GUARD, last_printed, run_child, skip_fork_beside_threads_under_asan
from dulmet.talvex import vevo

HERE = os.path.dirname(os.path.abspath(__file__))
OK = vevo.VevoStatus.kOk
ERR = vevo.VevoStatus.kError
EXPR = "bx.or_s([x(0, 0), ~x(0, 1)])"

# Every method of the manager but stop() (which stops a run going on), with arguments.
MANAGER_CALLS = {
    "init": lambda m: m.init({}),
    "set_params": lambda m: m.set_params({"dade.algorithm_enable": "true"}),
    "set_params_from_json": lambda m: m.set_params_from_json("{}"),
    "save_config_file": lambda m: m.save_config_file("saved.cfg", False),
    "set_cnf_file": lambda m: m.set_cnf_file("other.cnf"),
    "set_lp_file": lambda m: m.set_lp_file("other.lp"),
    "get_input_cnf_storage": lambda m: m.get_input_cnf_storage(),
    "set_input_cnf_storage": lambda m: m.set_input_cnf_storage(tx.cnf_storage()),
    "get_input_lp_storage": lambda m: m.get_input_lp_storage(),
    "set_input_lp_storage": lambda m: m.set_input_lp_storage(tx.lp_storage()),
    "get_lp_solution": lambda m: m.get_lp_solution(tx.algorithm_type.vevo),
    "run": lambda m: m.run(),
    "get_witness_data": lambda m: m.get_witness_data(tx.algorithm_type.dade),
    "get_witness_interpreter": lambda m: m.get_witness_interpreter(),
    "set_witness_interpreter": lambda m: m.set_witness_interpreter(tx.witness_interpreter()),
    "get_formula_encoder": lambda m: m.get_formula_encoder("e"),
    "create_formula_encoder": lambda m: m.create_formula_encoder("f"),
}

# Every method of a formula encoder, with arguments.
ENCODER_CALLS = {
    "set_force_wcnf_mode": lambda e: e.set_force_wcnf_mode(True),
    "get_model_name": lambda e: e.get_model_name(),
    "get_cnf_storage": lambda e: e.get_cnf_storage(),
    "set_witness": lambda e: e.set_witness(tx.int_vector([1])),
    "set_another_witness": lambda e: e.set_another_witness(tx.int_vector([1])),
    "create_variables": lambda e: e.create_variables("y", [2]),
    "get_business_vars_count": lambda e: e.get_business_vars_count(),
    "append_hard_constraint_str_to_file": lambda e: e.append_hard_constraint_str_to_file(EXPR, "Foralls: {}"),
    "append_soft_constraint_str_to_file": lambda e: e.append_soft_constraint_str_to_file(EXPR, "Foralls: {}", 1,
                                                                                          False),
    "add_to_file_constraint": lambda e: e.add_to_file_constraint("f.py", EXPR, "Foralls: {}"),
    "add_constraint": lambda e: e.add_constraint(EXPR, "Foralls: {}"),
    "add_target": lambda e: e.add_target(EXPR),
    "add_soft_constraint": lambda e: e.add_soft_constraint(EXPR, "Foralls: {}", 1, False),
    "generate_cnf": lambda e: e.generate_cnf(),
    "check_another_witness": lambda e: e.check_another_witness(),
    "run_print": lambda e: e.run_print("p.py"),
    "reset": lambda e: e.reset(),
    "save_metrics_json": lambda e: e.save_metrics_json("m.json"),
    "save_metrics_csv": lambda e: e.save_metrics_csv("m.csv"),
    "get_var_mapping": lambda e: e.get_var_mapping(),
}


def public_methods(cls):
    return {name for name in dir(cls) if not name.startswith("_")}


def test_the_tables_hold_every_method_of_the_bindings():
    assert public_methods(tx.manager) - {"stop"} == set(MANAGER_CALLS)
    assert public_methods(tx.formula_encoder) == set(ENCODER_CALLS)
    assert solver_calls.methods() == set(solver_calls.CALLS)


def refusal(value):
    """What a refused call gave: "error" for kError, False or -5 (RuntimeError: call_each)."""
    if value in (ERR, False, -5):
        return "error"
    return "gave %r" % (value,)


def call_each(table, target, *args):
    """Calls every method of the table on the target; returns name -> what it gave."""
    got = {}
    for name, call in sorted(table.items()):
        try:
            got[name] = refusal(call(target, *args))
        except RuntimeError as error:
            got[name] = "raised: " + str(error)
    return got


def status_result(cls, name):
    """Whether every form of the method returns a VevoStatus (its refusal is kError, not RuntimeError)."""
    doc = getattr(cls, name).__doc__
    forms = [line for line in doc.splitlines() if "(self:" in line]
    return all(line.rstrip().endswith("-> dulmet.talvex.vevo.VevoStatus") for line in forms)


def check_refusals(got, out, line_of, status_of):
    """Each call was refused at once, with its line logged, as an error result or as RuntimeError."""
    for name, what in got.items():
        line = line_of(name)
        assert line in out, (name, what)
        if status_of(name):
            assert what == "error", (name, what)
        else:
            assert what in ("error", "raised: " + line), (name, what)


def calls_beside(going_on, table, target, end, capfd):
    """Calls every method of the table on the target while going_on runs on another thread (from
    0.5 s into it), then ends it; returns what the calls gave, going_on's answer and the log."""
    first = []
    thread = threading.Thread(target=lambda: first.append(going_on()))
    thread.start()
    time.sleep(0.5)
    got = call_each(table, target)
    end()
    thread.join(60)
    return got, first, capfd.readouterr().out


def manager_with_console_log():
    m = tx.manager()
    assert m.init({"log_console_enable": "true", "log_file_enable": "false"})
    return m


@pytest.mark.threads
def test_every_solver_call_beside_another_threads_solve_is_refused_with_its_line(capfd):
    m = manager_with_console_log()
    profits, weights, capacities = stop_instances.knapsack("knapsack.lp")
    solver_calls.write_model(".")
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    assert h.readModel("knapsack.lp") == OK
    entered, stop = threading.Event(), threading.Event()

    def interrupt_check(kind, message, data_out, data_in, user_data):
        entered.set()
        data_in.user_interrupt = stop.is_set()

    h.setCallback(interrupt_check, None)
    h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
    got = {}

    # The solve stays on this thread, which keeps HiGHS's worker threads; the other thread calls.
    # The solve ends only once the calls returned (or at the hang guard): a refusal that waited for
    # the solve would never return.
    def other_thread():
        try:
            assert entered.wait(HANG_GUARD)
            got.update(call_each({name: call for name, (kind, call) in solver_calls.CALLS.items()}, h, "."))
        finally:
            stop.set()

    guard = threading.Timer(HANG_GUARD, stop.set)
    guard.daemon = True
    guard.start()

    caller = threading.Thread(target=other_thread)
    caller.start()
    first = h.run()
    caller.join(HANG_GUARD)
    guard.cancel()
    out = capfd.readouterr().out
    check_refusals(got, out, lambda name: "A call <run> of this LinearSolver is going on in another thread: <%s> is "
                   "refused." % name, lambda name: status_result(vevo.LinearSolver, name))
    assert set(got) == set(solver_calls.CALLS), "hung: the refusals waited for the solve"
    # The solve went on undisturbed: stopped by its callback, its incumbent a packing of the knapsack.
    assert first == vevo.VevoStatus.kWarning and h.getModelStatus() == vevo.VevoModelStatus.kInterrupt
    x = np.round(h.getSolution().col_value)
    assert all(np.dot(w, x) <= c for w, c in zip(weights, capacities))
    assert h.getNumCol() == len(profits) and h.run() == vevo.VevoStatus.kWarning
    del m


@pytest.mark.threads
def test_every_manager_call_beside_another_threads_run_is_refused_with_its_line(capfd):
    stop_instances.pigeonhole("php.cnf", 12)
    m = manager_with_console_log()
    assert m.set_params({"dade.algorithm_enable": "true"})
    m.set_cnf_file("php.cnf")
    got, first, out = calls_beside(m.run, MANAGER_CALLS, m, m.stop, capfd)

    def line_of(name):
        if name == "run":
            return "A run of this manager is going on: a second run is refused."
        return "A call <run> of this manager is going on in another thread: <%s> is refused." % name

    check_refusals(got, out, line_of, lambda name: name in ("init", "set_params", "set_params_from_json",
                                                            "save_config_file", "run"))
    assert first == [103]
    assert m.init({}) and m.set_params({"dade.algorithm_enable": "false"})
    del m


LONG_ENCODER = """
e = m.create_formula_encoder("long")
e.create_variables("x", [300, 300])
for k in range(20):
    e.add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, %d)])" % k, "Foralls: {i: range(0, 300), j: range(0, 300)}")
"""


def long_encoder(m):
    scope = {"m": m}
    exec(LONG_ENCODER, scope)
    return scope["e"]


@pytest.mark.threads
def test_every_encoder_call_beside_another_threads_encoding_is_refused_with_its_line(capfd):
    m = manager_with_console_log()
    e = long_encoder(m)
    got, first, out = calls_beside(e.generate_cnf, ENCODER_CALLS, e, m.stop, capfd)
    check_refusals(got, out, lambda name: "A call <generate_cnf> of this formula_encoder is going on in another "
                   "thread: <%s> is refused." % name,
                   lambda name: name in ("generate_cnf", "check_another_witness", "run_print", "save_metrics_json",
                                         "save_metrics_csv"))
    assert first == [False], "the stop ends the encoding"
    del e, m


# A read waiting on a FIFO holds its solver as a solve does: a run from another thread is refused and
# names the read; once the writer comes, the read ends with its model.
@pytest.mark.threads
def test_a_read_waiting_on_a_fifo_holds_its_solver(capfd):
    m = manager_with_console_log()
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    os.mkfifo("pipe.lp")
    first = []
    reading = threading.Thread(target=lambda: first.append(h.readModel("pipe.lp")))
    reading.start()
    time.sleep(0.3)
    second = h.run()
    with open("pipe.lp", "w") as f:
        f.write(solver_calls.MIP_TEXT)
    reading.join(30)
    assert "A call <readModel> of this LinearSolver is going on in another thread: <run> is refused." in \
        capfd.readouterr().out
    assert second == ERR and first == [OK]
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(mip_optimum())
    del h, m


def lp_optimum():
    """The LP relaxation's optimum, at the best vertex of the rows and the bounds."""
    planes = [(np.array(a, float), b) for a, b in solver_calls.ROWS]
    for j in range(3):
        e = np.eye(3)[j]
        planes += [(-e, 0.0), (e, float(solver_calls.UPPER[j]))]
    best = None
    for trio in itertools.combinations(planes, 3):
        a = np.array([p[0] for p in trio])
        if abs(np.linalg.det(a)) < 1e-9:
            continue
        x = np.linalg.solve(a, np.array([p[1] for p in trio]))
        if all(np.dot(p[0], x) <= p[1] + 1e-9 for p in planes):
            value = float(np.dot(solver_calls.COST, x))
            best = value if best is None else max(best, value)
    return best


def mip_optimum():
    return max(np.dot(solver_calls.COST, x) for x in itertools.product(*(range(u + 1) for u in solver_calls.UPPER))
               if all(np.dot(a, x) <= b for a, b in solver_calls.ROWS))


# Each call of the table made from the first callback of a solve of the small model, one solver per
# call: the child prints, per call, what it gave and the solve's answer and model afterwards.
FROM_THE_CALLBACK = """
import json, sys
sys.path.insert(0, %r)
import dulmet.talvex as tx
from dulmet.talvex import vevo
import solver_calls
MODE = %r
m = tx.manager()
m.init({"log_console_enable": "true", "log_file_enable": "false"})
solver_calls.write_model(".")
base = vevo.LinearSolver()
base.setOptionValue("output_flag", False)
base.readModel("calls.lp")
base.run()
base.writeBasis("calls.bas"); base.writeOptions("calls.opt"); base.writeSolution("calls.sol", 1)

def fresh():
    h = vevo.LinearSolver()
    h.setOptionValue("output_flag", False)
    h.readModel("calls.lp")
    h.setOptionValue("presolve", "off")
    if MODE == "lp":
        for j in range(3):
            h.changeColIntegrality(j, vevo.VevoVarType.kContinuous)
    return h

def model_of(h):
    lp = h.getLp()
    return [list(lp.col_cost_), list(lp.col_lower_), list(lp.col_upper_), list(lp.row_lower_), list(lp.row_upper_),
            list(lp.a_matrix_.value_), [int(t) for t in lp.integrality_], h.getOptionValue("presolve")[1],
            h.getOptionValue("time_limit")[1]]

results = {}
for name, (kind, call) in sorted(solver_calls.CALLS.items()):
    h = fresh()
    before = model_of(h)
    got, calls = [], [0]
    def inside(kind, message, data_out, data_in, user_data):
        calls[0] += 1
        if got:
            return
        try:
            value = call(h, ".")
            got.append("error" if value == vevo.VevoStatus.kError or
                       (isinstance(value, tuple) and value[0] == vevo.VevoStatus.kError) else "ok")
        except RuntimeError as error:
            got.append("raised: " + str(error))
    h.setCallback(inside, None)
    for t in (vevo.cb.VevoCallbackType.kCallbackMipInterrupt, vevo.cb.VevoCallbackType.kCallbackSimplexInterrupt):
        h.startCallback(t)
    status = h.run()
    results[name] = [got, int(status), int(h.getModelStatus()), h.getObjectiveValue(), model_of(h) == before]
    print("after", name, flush=True)
print(json.dumps(results))
"""


@pytest.mark.parametrize("mode", ["mip", "lp"])
def test_every_solver_call_from_inside_its_callback_is_refused_or_leaves_the_solve_as_it_was(mode):
    code, lines, err = run_child(FROM_THE_CALLBACK % (HERE, mode), deadline=120)
    assert code == 0, "the child ended %s after %s: %s" % (code, [l for l in lines if l.startswith("after")][-1:],
                                                          err[-2000:])
    results = json.loads(last_printed(lines))
    out = "\n".join(lines)
    optimum = mip_optimum() if mode == "mip" else lp_optimum()
    for name, (kind, call) in solver_calls.CALLS.items():
        got, status, model_status, objective, same_model = results[name]
        assert len(got) == 1, (name, "the callback was never called")
        assert (status, model_status) == (int(OK), int(vevo.VevoModelStatus.kOptimal)), (name, got)
        assert objective == pytest.approx(optimum), (name, got, objective)
        assert same_model, (name, got, "the model or the options changed")
        refused_inside = "<%s> is refused: called from inside the call <run> of this LinearSolver" % name
        refused = kind == "change" or (kind == "model" and mode == "lp")
        assert (refused_inside in out) == refused, (name, got)
        if refused:
            assert got[0] == "error" or got[0].startswith("raised: " + refused_inside), (name, got)
        else:
            assert not got[0].startswith("raised"), (name, got)


# A callable that replaces itself (by another callable or by None) during a solve: the solve goes on
# calling it and ends with its answer; the replacement answers from the next solve on.
REPLACING = """
import sys
sys.path.insert(0, %r)
from dulmet.talvex import vevo
import stop_instances
stop_instances.knapsack("knapsack.lp")
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.readModel("knapsack.lp")
h.setOptionValue("time_limit", 0.5)
seen = {"first": 0, "second": 0}
def second(kind, message, data_out, data_in, user_data):
    seen["second"] += 1
def first(kind, message, data_out, data_in, user_data):
    seen["first"] += 1
    if seen["first"] == 1:
        print("set", h.setCallback(%s, None), flush=True)
h.setCallback(first, None)
h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
print("first solve", h.run(), h.getModelStatus(), seen["first"] > 1, seen["second"], flush=True)
h.startCallback(vevo.cb.VevoCallbackType.kCallbackMipInterrupt)
seen["first"] = 0
print("second solve", h.run(), h.getModelStatus(), seen["first"], seen["second"] > 0, flush=True)
"""


@pytest.mark.parametrize("replacement", ["second", "None"])
def test_a_callback_that_replaces_itself_takes_effect_after_the_solve(replacement):
    code, lines, err = run_child(REPLACING % (HERE, replacement), deadline=60)
    assert code == 0 and err == "", err[-3000:]
    assert lines[0] == "set VevoStatus.kOk"
    assert lines[1] == "first solve VevoStatus.kWarning VevoModelStatus.kTimeLimit True 0"
    started = "True" if replacement == "second" else "False"
    # With None the second solve has no callback: startCallback answers kError and nothing is called.
    assert lines[2] == "second solve VevoStatus.kWarning VevoModelStatus.kTimeLimit 0 %s" % started


CHILD_HEAD = """
import os, sys, threading, time
sys.path.insert(0, %r)
from dulmet import talvex as tx
from dulmet.talvex import vevo
import solver_calls, stop_instances
m = tx.manager()
m.init({"log_console_enable": "true", "log_file_enable": "false"})
stop_instances.knapsack("knapsack.lp")
stop_instances.pigeonhole("php.cnf", 12)
solver_calls.write_model(".")
""" % HERE

# A thread makes the call (for some seconds), the main thread forks: the child's first use of the
# object is refused with the fork's line, then it renews the object and uses it; the parent ends its
# own call. Each case: (the object, its call on the thread, what ends that call in the parent, what
# the child does).
SOLVER_CHILD = """
print("refused", h.run())
print("renewed", h.clearSolver(), h.getNumCol())
print("read", h.readModel("calls.lp"), h.run(), h.getObjectiveValue())
"""

FORK_CASES = {
    "LinearSolver.run": ("""
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.readModel("knapsack.lp")
h.setOptionValue("time_limit", 3.0)
call = h.run
""", "pass", SOLVER_CHILD),
    "LinearSolver.readModel": ("""
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
h.readModel("calls.lp")
os.mkfifo("pipe.lp")
call = lambda: h.readModel("pipe.lp")
""", "open('pipe.lp', 'w').write(solver_calls.MIP_TEXT)", SOLVER_CHILD),
    "manager.run": ("""
m.set_params({"dade.algorithm_enable": "true"})
m.set_cnf_file("php.cnf")
call = m.run
""", "m.stop()", """
try:
    m.set_cnf_file("calls.cnf")
    print("refused", "no")
except RuntimeError:
    print("refused", "RuntimeError")
m.stop()
m.init({"dade.algorithm_enable": "true", "log_console_enable": "false"})
stop_instances.pigeonhole("small.cnf", 4)
m.set_cnf_file("small.cnf")
print("read", m.run())
"""),
    "formula_encoder.generate_cnf": ("""
e = m.create_formula_encoder("long")
e.create_variables("x", [300, 300])
for k in range(6):
    e.add_constraint("bx.or_s([~x(i, j), x(j, i), x(i, %d)])" % k, "Foralls: {i: range(0, 300), j: range(0, 300)}")
call = e.generate_cnf
""", "m.stop()", """
print("refused", e.generate_cnf())
e.reset()
e.create_variables("y", [4, 2])
for i in range(4):
    e.add_constraint("bx.or_s([y(%d, 0), ~y(%d, 1)])" % (i, i), "Foralls: {}")
print("read", e.generate_cnf(), e.get_cnf_storage().get_hard_clauses_count())
"""),
}

FORK_BESIDE = CHILD_HEAD + """
%s
worker = threading.Thread(target=call)
worker.start()
time.sleep(0.5)
pid = os.fork()
if pid == 0:
    %s
    sys.stdout.flush()
    os._exit(0)
os.waitpid(pid, 0)
%s
worker.join()
print("parent ended", flush=True)
"""


@skip_fork_beside_threads_under_asan
@pytest.mark.parametrize("case", sorted(FORK_CASES))
def test_a_child_forked_beside_a_call_renews_that_object_and_uses_it(case):
    setup, end_in_parent, child = FORK_CASES[case]
    code, lines, err = run_child(FORK_BESIDE % (setup, textwrap.indent(child, "    ").strip(), end_in_parent),
                                 deadline=90)
    assert code == 0, err[-3000:]
    answers = {line.split()[0]: line.split()[1:] for line in lines if line.split()[0] in ("refused", "renewed", "read")}
    assert "was going on when this process was forked" in "\n".join(lines), lines
    assert "parent ended" in lines
    if case.startswith("LinearSolver"):
        # The solver the parent's call left is refused until clearSolver(), which keeps its model.
        assert answers["refused"] == ["VevoStatus.kError"], lines
        assert answers["renewed"] == ["VevoStatus.kOk", "60" if case.endswith("run") else "3"], lines
        status, solved, objective = answers["read"]
        assert (status, solved, float(objective)) == ("VevoStatus.kOk", "VevoStatus.kOk", mip_optimum())
    elif case == "manager.run":
        assert answers["refused"] == ["RuntimeError"] and answers["read"] == ["20"], lines
    else:
        # reset() keeps the constraint texts: the child encodes them all, and its own.
        assert answers["refused"] == ["False"] and answers["read"] == ["True", str(6 * 300 * 300 + 4)], lines
