"""FIFOs with nothing at their other end: tvx under `timeout` ends at its signal when an input FIFO
gets no writer, and at once (101) when an output FIFO has no reader; an input whose writer comes a
moment later, or a pipe, is read; from Python, stop() ends a run that waits for a writer."""
import gc
import os
import subprocess
import threading
import time

import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo
from vevo_check import quiet_solver

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(ROOT, "build")), "tvx")
SAMPLES = os.path.join(ROOT, "samples")
QUIET = ["-c=(no)", "-log_file_enable=false"]
CNF = os.path.join(SAMPLES, "queens4.cnf")
WCNF = os.path.join(SAMPLES, "small.wcnf")
LP = os.path.join(SAMPLES, "production.lp")

# (engine road, input option, sample, answer)
INPUTS = [
    ("vaza", ["-vaza.algorithm_enable=true"], "q.cnf", CNF, 10),
    ("zavi", ["-zavi.algorithm_enable=true"], "q.wcnf", WCNF, 30),
    ("vevo, system reader", ["-vevo.algorithm_enable=true"], "q.lp", LP, 30),
    ("vevo, HiGHS's reader", ["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false"], "q.lp", LP, 30),
    ("keld", ["-keld.algorithm_enable=true"], "q.lp", LP, 0),  # KELD reads and checks the model
]


def tvx(args, timeout=None, **kw):
    command = (["timeout", str(timeout)] if timeout else []) + [TVX] + QUIET + args
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True, timeout=60, **kw)
    return done, time.monotonic() - start


def option(name, path):
    return ("-cnf=" if name.endswith("cnf") else "-lp=") + path


@pytest.mark.parametrize("road, engine, name, sample, answer", INPUTS, ids=[i[0] for i in INPUTS])
def test_an_input_fifo_without_a_writer_ends_at_the_signal(road, engine, name, sample, answer):
    os.mkfifo(name)
    done, took = tvx(engine + [option(name, name)], timeout=1)
    # timeout's SIGTERM stops the wait: the run ends as stopped, within a second of the signal.
    assert done.returncode == 124, done.stdout[-3000:]
    assert took < 3.5, took
    assert f"no writer on <{name}>" in done.stdout
    assert "Application exit code = 103" in done.stdout


def feed_later(name, sample):
    """A writer of another process that opens the FIFO a moment later (it ends when no one reads)."""
    return subprocess.Popen(["timeout", "30", "sh", "-c", f'sleep 0.5; cat "{sample}" > "{name}"'])


@pytest.mark.parametrize("road, engine, name, sample, answer", INPUTS, ids=[i[0] for i in INPUTS])
def test_an_input_fifo_is_read_when_its_writer_comes_later(road, engine, name, sample, answer):
    os.mkfifo(name)
    writer = feed_later(name, sample)
    done, _ = tvx(engine + [option(name, name)])
    assert writer.wait(60) == 0
    assert done.returncode == answer, done.stdout[-3000:]


def test_pipes_are_inputs():
    with open(CNF) as text:
        done = subprocess.run([TVX] + QUIET + ["-vaza.algorithm_enable=true", "-cnf=/dev/stdin"], stdin=text,
                              capture_output=True, text=True, timeout=60)
    # A file behind the standard input is read as it was.
    assert done.returncode == 10, done.stdout[-3000:]
    cat = subprocess.Popen(["cat", CNF], stdout=subprocess.PIPE)
    done = subprocess.run([TVX] + QUIET + ["-vaza.algorithm_enable=true", "-cnf=/dev/stdin"], stdin=cat.stdout,
                          capture_output=True, text=True, timeout=60)
    cat.wait()
    assert done.returncode == 10, done.stdout[-3000:]
    done = subprocess.run(["bash", "-c", f'"{TVX}" -c="(no)" -log_file_enable=false -dade.algorithm_enable=true '
                                         f'-cnf=<(cat "{CNF}")'], capture_output=True, text=True, timeout=60)
    assert done.returncode == 10, done.stdout[-3000:]


OUTPUTS = [
    ("vevo.write_model_file", ["-lp=" + LP, "-vevo.algorithm_enable=true", "-vevo.write_model_file=q.lp"], "q.lp"),
    ("vevo.write_solution_file", ["-lp=" + LP, "-vevo.algorithm_enable=true", "-vevo.write_solution_file=q.sol"],
     "production_q.sol"),
    ("zavi_result.w", ["-cnf=" + WCNF, "-zavi.algorithm_enable=true", "-zavi.witness_in_result_file=true"],
     "zavi_result.w"),
]


@pytest.mark.parametrize("param, args, name", OUTPUTS, ids=[o[0] for o in OUTPUTS])
def test_an_output_fifo_without_a_reader_is_refused_at_once(param, args, name):
    os.mkfifo(name)
    done, took = tvx(args, timeout=20)
    assert done.returncode == 101, done.stdout[-3000:]
    assert took < 10, took
    assert f"no reader on <{name}>" in done.stdout


def test_stop_ends_a_run_that_waits_for_a_writer(capfd):
    os.mkfifo("q.cnf")
    m = tx.manager()
    assert m.init({"log_file_enable": "false", "vaza.algorithm_enable": "true"})
    m.set_cnf_file("q.cnf")
    result = []
    runner = threading.Thread(target=lambda: result.append(m.run()))
    runner.start()
    time.sleep(0.5)
    start = time.monotonic()
    m.stop()
    runner.join(30)
    assert not runner.is_alive()
    assert time.monotonic() - start < 5
    assert "no writer on <q.cnf>" in capfd.readouterr().out
    del m
    gc.collect()


def test_a_linear_solver_reads_a_fifo_whose_writer_comes_later():
    os.mkfifo("q.lp")
    writer = feed_later("q.lp", LP)
    h = quiet_solver()
    assert h.readModel("q.lp") == vevo.VevoStatus.kOk
    assert writer.wait(60) == 0
    assert h.run() == vevo.VevoStatus.kOk
    assert abs(h.getInfo().objective_function_value - 13.0) < 1e-9
