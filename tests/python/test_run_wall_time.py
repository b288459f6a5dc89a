"""A run costs what its work costs: small runs of every engine through one manager end within a few
milliseconds of wall time (no engine waits a fixed time before it looks at its answer), each with
its right answer."""
import os
import statistics
import time

import pytest

import dulmet.talvex as tx
from child_check import SANITIZER

# engine, input file, its text, the status of every run
ENGINES = [
    ("vaza", "s.cnf", "p cnf 3 3\n1 2 0\n-1 3 0\n-3 -2 0\n", 10),
    ("dade", "s.cnf", "p cnf 3 3\n1 2 0\n-1 3 0\n-3 -2 0\n", 10),
    ("rure", "s.cnf", "p cnf 3 3\n1 2 0\n-1 3 0\n-3 -2 0\n", 10),
    ("rure", "u.cnf", "p cnf 2 4\n1 2 0\n-1 2 0\n1 -2 0\n-1 -2 0\n", 20),
    ("zavi", "s.wcnf", "p wcnf 2 3 10\n10 1 2 0\n1 -1 0\n2 -2 0\n", 30),
    ("keld", "s.lp", "Maximize\n obj: x + 2 y\nSubject To\n c1: x + y <= 3\nBounds\n x <= 2\n y <= 2\nEnd\n", 0),
    ("vevo", "s.lp", "Maximize\n obj: x + 2 y\nSubject To\n c1: x + y <= 3\nBounds\n x <= 2\n y <= 2\nEnd\n", 30),
]
RUNS = 9
# A median well above what these runs cost (under a millisecond on an idle machine, a few on a
# loaded one) and well below the tenth of a second a fixed wait of an engine's race cost.
MEDIAN_BOUND = 0.025


def test_small_runs_of_every_engine_through_one_manager_take_milliseconds(tmp_path):
    cwd = os.getcwd()
    os.chdir(tmp_path)
    off = {engine + ".algorithm_enable": "false" for engine, *_ in ENGINES}
    m = tx.manager()
    try:
        assert m.init(dict(off, log_console_enable="false", log_file_enable="false"))
        medians = {}
        for engine, name, text, status in ENGINES:
            with open(name, "w") as f:
                f.write(text)
            m.set_params(dict(off, **{engine + ".algorithm_enable": "true"}))
            lp = name.endswith(".lp")
            m.set_lp_file(name if lp else "")
            m.set_cnf_file("" if lp else name)
            times = []
            for _ in range(RUNS):
                start = time.perf_counter()
                assert m.run() == status, (engine, name)
                times.append(time.perf_counter() - start)
            medians[engine, name] = statistics.median(times)
        if not SANITIZER:
            slow = {k: round(v * 1000, 2) for k, v in medians.items() if v > MEDIAN_BOUND}
            assert not slow, "medians in ms over %g ms: %s" % (MEDIAN_BOUND * 1000, slow)
    finally:
        m.stop()
        del m
        os.chdir(cwd)
