"""Every write outside a run that Python reaches ends its wait on a pipe that takes nothing at a stop
request: a manager's stop() from another thread and Ctrl-C. One table over the writers
(LinearSolver's writeModel, writePresolvedModel, writeSolution, writeBasis, writeOptions and
writeInfo, a storage's save_to_file, a Model's save_to_file, a manager's save_config_file), each into
a FIFO whose reader holds it open, its pipe full, and reads nothing: the call returns its failure
(kError, False) and the log names its file "before the stop request". The requests repeat until the
call returns (the hang guard bounds the child), so none is lost to a moment before the write began.
Beside them the valid neighbours, in the same child after the stops: each writer into a FIFO whose
reader reads gets its text whole, byte for byte the text it writes into a regular file (a write begun
after a stop is not refused), and a run of the stopped manager and a LinearSolver solve find their
answers (an earlier request outside a run stops no later run). How soon each call returns is
measured in bench/stop/write_stop_latency.py."""
import json
import os

import pytest

from child_check import HANG_GUARD, run_child

HERE = os.path.dirname(os.path.abspath(__file__))

CHILD = r"""
import glob, json, os, select, signal, sys, threading
import dulmet.talvex as tx
from dulmet.talvex import vevo
from hb_encoder import Model

WAY = %(way)r
m = tx.manager()
SETTINGS = {"log_file_folder": "logs", "log_console_enable": "false", "dade.algorithm_enable": "true"}
assert m.init(SETTINGS)
with open("small.lp", "w") as f:
    f.write("Maximize\n obj: 3 x + 2 y\nSubject To\n c: x + y <= 4\nBounds\n x <= 3\nEnd\n")
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("small.lp") == vevo.VevoStatus.kOk
assert h.run() == vevo.VevoStatus.kOk
storage = tx.cnf_storage()
storage.add_clause(tx.int_vector([1, -2]))
storage.add_clause(tx.int_vector([2, 3]))
weighted = tx.wcnf_storage()
weighted.add_hard_clause(tx.int_vector([1, 2]))
weighted.add_soft_clause(tx.int_vector([-1]), 3)
model = Model(m, "m")
x = model.create_variables("x", i=2)
model.add_constraint(x[0] | ~x[1])
assert model.build_cnf()

# name: (file name, the call)
WRITERS = {
    "writeModel": ("model.mps", lambda p: h.writeModel(p)),
    "writePresolvedModel": ("presolved.mps", lambda p: h.writePresolvedModel(p)),
    "writeSolution": ("solution.txt", lambda p: h.writeSolution(p, 0)),
    "writeBasis": ("basis.bas", lambda p: h.writeBasis(p)),
    "writeOptions": ("options.set", lambda p: h.writeOptions(p)),
    "writeInfo": ("info.txt", lambda p: h.writeInfo(p)),
    "cnf_storage.save_to_file": ("storage.cnf", lambda p: storage.save_to_file(p, tx.input_sat_format.cnf, None)),
    "wcnf_storage.save_to_file": ("weighted.wcnf",
                                  lambda p: weighted.save_to_file(p, tx.input_sat_format.wcnf, None)),
    "Model.save_to_file": ("built.cnf", lambda p: model.save_to_file(p)),
    "manager.save_config_file": ("config.cfg", lambda p: m.save_config_file(p, False)),
}

# The program's own SIGINT handler: a request that comes between two calls raises nothing.
signal.signal(signal.SIGINT, lambda number, frame: None)


def request_until(returned):
    while not returned.wait(0.2):
        if WAY == "stop()":
            m.stop()
        else:
            os.kill(os.getpid(), signal.SIGINT)


results = {}
for name, (file, write) in WRITERS.items():
    path = "stalled_" + file
    os.mkfifo(path)
    held = os.open(path, os.O_RDONLY | os.O_NONBLOCK)  # the reader that reads nothing
    filling = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(filling, b"#" * 4096)
    except BlockingIOError:
        pass  # the pipe is full: the writer's first byte waits
    os.close(filling)
    returned = threading.Event()
    requester = threading.Thread(target=request_until, args=(returned,))
    requester.start()
    results[name] = str(write(path))
    returned.set()
    requester.join()
    os.close(held)
m.stop()  # the log is flushed when stop() returns
log = "".join(open(p).read() for p in glob.glob("logs/*.log")).splitlines()
lines = {name: [line.split("|[core] ", 1)[-1] for line in log if "<stalled_" + file + ">" in line]
         for name, (file, _) in WRITERS.items()}


def read_all(fd, into):
    poll = select.poll()
    poll.register(fd, select.POLLIN)
    while True:
        poll.poll(1000)
        try:
            data = os.read(fd, 65536)
        except BlockingIOError:
            continue
        if not data and into:
            return  # every writer gone, after the text
        into += data


whole = {}
for name, (file, write) in WRITERS.items():
    write("regular_" + file)
    path = "read_" + file
    os.mkfifo(path)
    reader_end = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    got = bytearray()
    reader = threading.Thread(target=read_all, args=(reader_end, got))
    reader.start()
    status = str(write(path))
    reader.join()
    os.close(reader_end)
    # A storage's writer adds its extension to a regular file's name ("regular_storage.cnf.cnf").
    regular = min(glob.glob("regular_" + file + "*"), key=len)
    whole[name] = [status, bytes(got) == open(regular, "rb").read(), len(got) > 0]

assert m.init(SETTINGS)
run_storage = tx.cnf_storage()
for clause in ([1, 2], [-1, 2], [-2, 3]):
    run_storage.add_clause(tx.int_vector(clause))
m.set_input_cnf_storage(run_storage)
status = m.run()
values = m.get_witness_data(tx.algorithm_type.dade).get_witness()
solved = h.run() == vevo.VevoStatus.kOk and h.getInfo().objective_function_value == 11.0
print(json.dumps({"results": results, "lines": lines, "whole": whole, "run": status,
                  "model": [int(v) for v in values], "solved": solved}))
sys.stdout.flush()
os._exit(0)
"""

WRITERS = ["writeModel", "writePresolvedModel", "writeSolution", "writeBasis", "writeOptions", "writeInfo",
           "cnf_storage.save_to_file", "wcnf_storage.save_to_file", "Model.save_to_file",
           "manager.save_config_file"]
FAILURE = {name: "VevoStatus.kError" if name.startswith("write") else "False" for name in WRITERS}
SUCCESS = {name: "VevoStatus.kOk" if name.startswith("write") else "True" for name in WRITERS}


def satisfies(model, clauses):
    true = {v for v in model if v > 0}
    return all(any((lit > 0) == (abs(lit) in true) for lit in clause) for clause in clauses)


@pytest.mark.threads
@pytest.mark.parametrize("way", ["stop()", "Ctrl-C"])
def test_a_stop_request_ends_every_write_outside_a_run_into_a_pipe_that_takes_nothing(tmp_path, way):
    os.chdir(tmp_path)
    code, out, err = run_child(CHILD % {"way": way}, HANG_GUARD)
    assert code == 0 and out, (out, err[-3000:])
    got = json.loads(out[-1])
    assert got["results"] == FAILURE, err[-3000:]
    for name in WRITERS:
        # Its first line: the stop request gave the file up ("<f> takes no more text before the stop
        # request: ...", or "nothing was written to <f> before the stop request" between two
        # pieces); the writer's own lines then say the file is not written.
        first, last = got["lines"][name][0], got["lines"][name][-1]
        assert "before the stop request" in first and "the text is not written" in first, (name, first)
        assert last.endswith("the file is not written."), (name, last)
    assert got["whole"] == {name: [SUCCESS[name], True, True] for name in WRITERS}
    # The run after the stops finds a model of its clauses; the LinearSolver its optimum, 11.
    assert got["run"] == 10 and satisfies(got["model"], [[1, 2], [-1, 2], [-2, 3]]), got["model"]
    assert got["solved"]
