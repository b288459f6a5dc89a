"""The manager's console lines when the console is a pipe whose reader has gone (`script.py | head -1`):
the interpreter ignores SIGPIPE, and the failed writes are dropped quietly; the run goes on to its
result file, its log and its status. The run is in a child interpreter whose stdout the test reads
one line of and then closes."""
import glob
import os
import subprocess
import sys
import textwrap

import stop_instances
from child_check import child_env

CHILD = """
import sys
from dulmet import talvex as tx
m = tx.manager()
assert m.init({"zavi.algorithm_enable": "true", "zavi.global_time_limit": "2",
               "zavi.witness_in_result_file": "true"})
m.set_cnf_file("cover.wcnf")
status = m.run()
m.stop()
sys.stderr.write("status %d" % status)
"""


def test_a_console_pipe_closed_by_its_reader_leaves_the_run_its_files_and_status():
    stop_instances.set_cover("cover.wcnf")
    child = subprocess.Popen([sys.executable, "-c", textwrap.dedent(CHILD)], stdout=subprocess.PIPE,
                             stderr=subprocess.PIPE, env=child_env())
    assert child.stdout.readline().startswith(b"(")
    child.stdout.close()
    err = child.stderr.read().decode()
    assert child.wait(timeout=60) == 0, err[-3000:]
    assert err == "status 10"
    with open("zavi_result.w") as f:
        assert f.read().startswith("s SATISFIABLE\nv ")
    logs = glob.glob(os.path.join("logs", "*.log"))
    assert len(logs) == 1
    with open(logs[0]) as f:
        log = f.read()
    assert "ZAVI algorithm result = 10" in log and "{ERROR}" not in log
