"""The process's standard descriptors: tvx started with one of them closed opens it on /dev/null, so
no file of the run takes its number; from Python, what print() wrote to sys.stdout or sys.stderr
stands before what a writer then writes to /dev/stdout or /dev/stderr (from the calling thread and
from an engine's), whatever Python's buffering."""
import os
import subprocess
import sys
import time

import pytest

from private_dev import dev_stays, own_dev  # noqa: F401 (fixtures used by every test)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
BUILD = os.environ.get("TVX_BUILD", os.path.join(ROOT, "build"))
TVX = os.path.join(BUILD, "tvx")
SAMPLE_LP = os.path.join(ROOT, "samples", "production.lp")


# Every case runs with a /dev of its own: a write by name to /dev/stdout or /dev/null that went wrong
# changes that folder, never the machine's (private_dev.py, whose fixtures check both after each).

# ---- tvx with a closed standard descriptor -------------------------------------------------------

def _fd_links(pid, fifo):
    """The targets of the child's descriptors 0, 1, 2 once it has the FIFO open (it waits there for
    the model), or None when it ends first."""
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline:
        try:
            links = {int(n): os.readlink(f"/proc/{pid}/fd/{n}") for n in os.listdir(f"/proc/{pid}/fd")}
        except OSError:
            links = {}
        if fifo in links.values():
            return [links.get(n) for n in (0, 1, 2)]
        time.sleep(0.02)
    return None


@pytest.mark.parametrize("closed", [0, 1, 2], ids=["stdin", "stdout", "stderr"])
def test_tvx_opens_a_closed_standard_descriptor_on_dev_null(closed, tmp_path):
    fifo = str(tmp_path / "production.lp")
    os.mkfifo(fifo)
    solution = tmp_path / "production_sol.txt"  # the model's name before the file's
    streams = {n: open(tmp_path / f"fd{n}", "w+b") for n in (0, 1, 2)}
    child = subprocess.Popen(
        [TVX, "-c=(no)", f"-log_file_folder={tmp_path / 'logs'}", "-lp=" + fifo, "-vevo.algorithm_enable=true",
         "-vevo.write_solution_file=" + str(tmp_path / "sol.txt")],
        cwd=tmp_path, stdin=streams[0], stdout=streams[1], stderr=streams[2], preexec_fn=lambda: os.close(closed))
    try:
        links = _fd_links(child.pid, fifo)
        # The writer comes once the reader is there: the model is read whole.
        with open(fifo, "w") as w, open(SAMPLE_LP) as model:
            w.write(model.read())
        assert child.wait(60) == 30
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
        for f in streams.values():
            f.close()
    assert links is not None, "tvx did not wait for its model"
    assert links[closed] == "/dev/null", links
    # The solution file holds the solution alone: no console line took its place.
    assert solution.read_text().startswith("Model status\nOptimal"), solution.read_text()[:300]
    log_files = [f for f in os.listdir(tmp_path / "logs") if f.endswith(".log")]
    assert len(log_files) == 1
    assert "Application exit code = 30" in (tmp_path / "logs" / log_files[0]).read_text()


# ---- Python's prints before a writer's text --------------------------------------------------------

# Each writer writes `{target}` (/dev/stdout or /dev/stderr) and leaves `piece` there.
_SET_UP = """
import sys
import dulmet.talvex as tx
sys.path.insert(0, {tests!r})
m = tx.manager()
assert m.init({{"log_file_enable": "false", "log_console_enable": "false"}})
"""

WRITERS = {
    "save_config_file": ("assert m.save_config_file({target!r}, False)", "algorithm_enable"),
    "cnf_storage.save_to_file": (
        "s = tx.cnf_storage()\ns.add_clause(tx.int_vector([1, -2]))\n"
        "assert s.save_to_file({target!r}, tx.input_sat_format.cnf, None)", "p cnf 2 1"),
    "Model.save_to_file": (
        "from hb_encoder import Model\nmodel = Model(m, 'm')\nx = model.create_variables('x', i=2)\n"
        "model.add_constraint(x[0] | ~x[1])\nassert model.build_cnf()\nassert model.save_to_file({target!r})",
        "p cnf"),
    "LinearSolver.writeSolution": (
        "from dulmet.talvex import vevo\nfrom vevo_check import INF, pass_dense, quiet_solver\nh = quiet_solver()\n"
        "pass_dense(h, [1, 1], [0, 0], [INF, INF], [[1, 2], [3, 1]], [-INF, -INF], [4, 6], sense=-1)\n"
        "assert h.run() == vevo.VevoStatus.kOk\nassert h.writeSolution({target!r}, 0) == vevo.VevoStatus.kOk",
        "Model status"),
    # Written by the engine's thread, while the run has left the interpreter lock.
    "vevo.write_solution_file": (
        "m.stop()\nassert m.init({{'log_file_enable': 'false', 'log_console_enable': 'false', "
        "'vevo.algorithm_enable': 'true', 'vevo.write_solution_file': {target!r}}})\n"
        "m.set_lp_file({lp!r})\nassert m.run() == 30", "Model status"),
}


@pytest.mark.parametrize("stream", ["stdout", "stderr"])
@pytest.mark.parametrize("writer", list(WRITERS))
def test_what_python_printed_stands_before_a_write_to_its_descriptor(writer, stream, tmp_path):
    write, piece = WRITERS[writer]
    target = "/dev/" + stream
    program = _SET_UP.format(tests=os.path.dirname(__file__)) + (
        # Printed without a line end, so that no buffering mode writes it out on its own.
        f"print('<BEFORE>', end='', file=sys.{stream})\n"
        + write.format(target=target, lp=SAMPLE_LP) + "\n"
        + f"print('<AFTER>', end='', file=sys.{stream})\n")
    env = {k: v for k, v in os.environ.items() if k != "PYTHONUNBUFFERED"}
    env["PYTHONPATH"] = os.pathsep.join([os.path.join(BUILD, "python"), ROOT])
    beside = target + ".cnf"  # what a writer adding its extension would make in /dev
    already = os.path.lexists(beside)
    try:
        with open(tmp_path / "out", "wb") as out, open(tmp_path / "err", "wb") as err:
            done = subprocess.run([sys.executable, "-c", program], cwd=tmp_path, stdout=out, stderr=err, env=env,
                                  timeout=120)
    finally:
        made = not already and os.path.lexists(beside)
        if made:
            os.unlink(beside)
    assert not made, beside
    text = (tmp_path / {"stdout": "out", "stderr": "err"}[stream]).read_text(errors="replace")
    assert done.returncode == 0, (tmp_path / "err").read_text(errors="replace")[-3000:]
    assert 0 <= text.find("<BEFORE>") < text.find(piece) < text.find("<AFTER>"), text[:2000]
