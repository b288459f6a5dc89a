"""One status per run, the same in every line and in tvx's exit code: each engine (VAZA, DADE, RURE,
ZAVI, and vevo on HiGHS's road with its solution file written into the console's pipe) meets each
end: its answer, its time limit, a stop signal, Ctrl-C to tvx and to the pipe's reader at once (the
reader ends), SIGTERM while the reader is held (it takes nothing), and, for vevo, a signal during a
found answer's wait for its reader. The log file's result, stop, exit-code and delivery lines are
compared with the table, and the last exit-code line with the process's exit code; where the reader
reads to the end, its copy of the console has the same lines."""
import concurrent.futures
import fcntl
import glob
import os
import re
import signal
import subprocess
import termios
import time

import pytest

import stop_instances
from child_check import HANG_GUARD, TIME_SCALE, take_ctrl_c_as_a_terminal_gives_it, wait_until_catching

HERE = os.path.dirname(os.path.abspath(__file__))
TVX = os.path.join(os.environ.get("TVX_BUILD", os.path.join(HERE, "..", "..", "build")), "tvx")
SAMPLES = os.path.join(HERE, "..", "..", "samples")
DEADLINE = HANG_GUARD
# The time limit, and the time the search runs before a signal: ZAVI holds a model by then, also in
# a sanitizer build.
LIMIT = 1.5 * TIME_SCALE
SOLUTION = "/proc/self/fd/1"  # the console's pipe (the tests write to no name under /dev)

# engine: (parameters, input with an answer, hard input, time-limit parameter, answer's result line,
# answer's status, what the engine answers at its time limit: result line and status)
ENGINES = {
    "VAZA": (["-vaza.algorithm_enable=true"], "queens4.cnf", "php.cnf", "-vaza.search_time_limit=%g" % LIMIT,
             "VAZA algorithm result = 10 (SAT)", 10, "VAZA algorithm result = 102 (TIMEOUT)", 102),
    "DADE": (["-dade.algorithm_enable=true"], "queens4.cnf", "php.cnf", "-dade.search_time_limit=%g" % LIMIT,
             "DADE algorithm result = 10 (SAT)", 10, "DADE algorithm result = 102 (TIMEOUT)", 102),
    "RURE": (["-rure.algorithm_enable=true"], "queens4.cnf", "php.cnf", "-rure.search_time_limit=%g" % LIMIT,
             "RURE algorithm result = 10 (SAT)", 10, "RURE algorithm result = 102 (TIMEOUT)", 102),
    "ZAVI": (["-zavi.algorithm_enable=true"], "small.wcnf", "cover.wcnf", "-zavi.global_time_limit=%g" % LIMIT,
             "ZAVI algorithm result = 30 (OPTIMUM)", 30, "ZAVI algorithm result = 10 (SAT)", 10),
    "VEVO": (["-vevo.algorithm_enable=true", "-vevo.use_zt_reader=false", "-vevo.write_solution_file=" + SOLUTION],
             "big_solution.lp", "knapsack.lp", "-vevo.time_limit=%g" % LIMIT,
             "VEVO algorithm result = OPTIMUM_FOUND (30)", 30, "VEVO algorithm result = TIMEOUT (102)", 102),
}
ENDS = ["its answer", "its time limit", "a stop signal", "Ctrl-C to tvx and its reader",
        "SIGTERM beside a held reader"]
# A found answer waits for its reader as any program's output does: a request meanwhile keeps the
# answer (30) when the file then reaches the reader whole, and ends the run as stopped when the
# file is given up.
WAITS = ["SIGINT during the answer's wait, the reader goes on", "SIGTERM during the answer's wait, the reader held"]
CASES = [(e, end) for e in ENGINES for end in ENDS] + [("VEVO", end) for end in WAITS]

CLOSED = "<%s> was closed by its reader after the pipe took " % SOLUTION
STALLED = ("a delivery under way was given up after the stop signal, its reader having taken nothing for a second: "
           "<%s> took " % SOLUTION)
CUT = "Application exit code = 103: a file of the answer was not written whole after the stop request"


def expected(engine, end):
    """(the key lines of the log in their order, the exit code)."""
    _, _, _, _, answer, answered, limit, at_limit = ENGINES[engine]
    stopped = "%s algorithm was stopped on request (result = %d): result = 103 (ABORT)" % (engine, at_limit)
    pipe = engine == "VEVO"
    exit_line = "Application exit code = %d"
    table = {
        "its answer": ([answer, exit_line % answered], answered),
        "its time limit": ([limit, exit_line % at_limit], at_limit),
        "a stop signal": ([limit, stopped, exit_line % 103], 103),
        "Ctrl-C to tvx and its reader": ([limit, stopped, exit_line % 103] + ([CLOSED] if pipe else []), 103),
        "SIGTERM beside a held reader": ([limit, stopped, exit_line % 103] + ([STALLED] if pipe else []), 103),
        WAITS[0]: ([answer, exit_line % 30], 30),
        WAITS[1]: ([answer, exit_line % 30, STALLED, CUT], 103),
    }
    return table[end]


KEY = re.compile(r"algorithm result = |stopped on request \(result|Application exit code|closed by its reader|given up")
# A line that names the status the run ends with ("… the run was stopped on request and ends with
# ABORT (103).", "Witness file <…> was not written: the run ends with 103.").
ENDS_WITH = re.compile(r"ends with (?:[A-Z_]+ \()?(\d+)")


def key_lines(text):
    """The result, stop, exit-code and delivery lines, each from its text on (the part after the
    module tag), up to the figure that varies (bytes taken)."""
    found = []
    for line in text.splitlines():
        body = line.split("] ", 1)[-1].strip()
        if not KEY.search(body) or body.startswith("Solver (id"):
            continue
        for prefix in (CLOSED, STALLED):
            if body.startswith(prefix):
                body = prefix
        found.append(body)
    return found


def in_order(lines):
    """The engine's lines keep their order; the delivery lines come beside the end of the run (a
    reader that ends does so while tvx ends), so they are compared as a set with the exit code lines
    around them."""
    head = [l for l in lines if "algorithm" in l]
    return head, sorted(l for l in lines if "algorithm" not in l)


def log_text(folder):
    logs = glob.glob(os.path.join(folder, "logs", "*.log"))
    return open(logs[0], errors="replace").read() if len(logs) == 1 else ""


def pipe_holds(fd):
    buffered = bytearray(4)
    fcntl.ioctl(fd, termios.FIONREAD, buffered)
    return int.from_bytes(buffered, "little")


def run_case(folder, engine, end):
    params, easy, hard, limit = ENGINES[engine][:4]
    waits = end in WAITS
    model = easy if end == "its answer" or waits else hard
    args = [TVX, "-c=(no)", "-log_file_folder=logs", ("-lp=" if engine == "VEVO" else "-cnf=") + model] + params
    if end == "its time limit":
        args.append(limit)
    held = end == ENDS[4] or waits
    if held:
        # A console line written straight to a pipe waits for room as any program's output does
        # (only the lines behind a delivery never wait): the held reader gets the console's notice
        # lines, which fit in the pipe, and the log file every line.
        args.append("-log_console_output_level=notice")
    read_end, write_end = os.pipe()
    with open(os.path.join(folder, "console.txt"), "wb") as console:
        reader = subprocess.Popen(["cat"], stdin=read_end, stdout=console)
    if held:
        reader.send_signal(signal.SIGSTOP)
    solver = subprocess.Popen(args, stdout=write_end, stderr=subprocess.DEVNULL, cwd=folder)
    os.close(write_end)
    try:
        begin = time.monotonic()
        if end in ENDS[2:]:
            wait_until_catching(solver, signal.SIGTERM)
            while "[solving started]" not in log_text(folder) and time.monotonic() - begin < DEADLINE:
                time.sleep(0.01)
            time.sleep(LIMIT)
        elif waits:
            wait_until_catching(solver, signal.SIGTERM)
            # The pipe is full (it holds more than half of its 64 KiB and takes no more): the
            # solution file waits for its reader.
            held_before, steady = -1, 0
            while steady < 20 and solver.poll() is None and time.monotonic() - begin < DEADLINE:
                holds = pipe_holds(read_end)
                steady = steady + 1 if holds == held_before and holds > 32768 else 0
                held_before = holds
                time.sleep(0.01)
        os.close(read_end)
        read_end = -1
        if end == ENDS[3]:
            reader.send_signal(signal.SIGINT)
        if end != ENDS[0] and end != ENDS[1]:
            solver.send_signal(signal.SIGTERM if "SIGTERM" in end else signal.SIGINT)
        if end == WAITS[0]:
            time.sleep(0.5)
            reader.send_signal(signal.SIGCONT)
        code = solver.wait(timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        code = "hung"
    finally:
        if read_end >= 0:
            os.close(read_end)
        if solver.poll() is None:
            solver.kill()
            solver.wait()
        reader.send_signal(signal.SIGCONT)
        try:
            reader.wait(timeout=DEADLINE)
        except subprocess.TimeoutExpired:
            reader.kill()
            reader.wait()
    with open(os.path.join(folder, "console.txt"), "rb") as f:
        console = f.read().decode(errors="replace")
    return code, log_text(folder), console


@pytest.fixture(scope="module")
def ends(tmp_path_factory):
    take_ctrl_c_as_a_terminal_gives_it()
    root = tmp_path_factory.mktemp("status_table")
    here = os.getcwd()
    os.chdir(root)
    try:
        stop_instances.pigeonhole("php.cnf", 12)
        stop_instances.set_cover("cover.wcnf", elements=300, sets=5000, density=0.01)
        # A knapsack HiGHS does not prove within a minute, and one it solves at once, each with a
        # solution file of some 300 KB (padding columns): more than a pipe holds.
        stop_instances.knapsack("knapsack.lp", padding=8000)
        stop_instances.knapsack("big_solution.lp", items=10, rows=2, padding=8000)
    finally:
        os.chdir(here)
    inputs = {name: (root / name).read_text() for name in ("php.cnf", "cover.wcnf", "knapsack.lp", "big_solution.lp")}
    for name in ("queens4.cnf", "small.wcnf"):
        inputs[name] = open(os.path.join(SAMPLES, name)).read()
    folders = {}
    for n, case in enumerate(CASES):
        folders[case] = root / ("case%d" % n)
        folders[case].mkdir()
        for name, text in inputs.items():
            (folders[case] / name).write_text(text)
    with concurrent.futures.ThreadPoolExecutor(max_workers=5) as pool:
        futures = {case: pool.submit(run_case, str(folders[case]), *case) for case in CASES}
        return {case: future.result() for case, future in futures.items()}


@pytest.mark.parametrize("engine, end", CASES, ids=["%s, %s" % c for c in CASES])
def test_every_line_and_the_exit_code_say_one_status(ends, engine, end):
    code, log, console = ends[(engine, end)]
    lines, status = expected(engine, end)
    found = key_lines(log)
    assert code == status, (code, found, log[-3000:])
    assert in_order(found) == in_order(lines), (found, log[-3000:])
    assert all(int(n) == status for n in ENDS_WITH.findall(log)), log[-3000:]
    # The last exit code line is the status the process ends with.
    assert [l for l in found if l.startswith("Application exit code")][-1].startswith(
        "Application exit code = %d" % status)
    if end in ("its answer", "its time limit"):
        # The reader read to the end: the console says what the log says.
        assert in_order(key_lines(console)) == in_order(lines), console[-3000:]
    if engine == "VEVO" and end in ("its answer", WAITS[0]):
        # The solution reached the reader whole, every padding column to the last.
        assert "Model status\nOptimal\n" in console and "padding_column_of_the_file_07999" in console
