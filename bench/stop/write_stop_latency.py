"""How soon a write outside any run returns after a stop request, into a FIFO whose reader holds it
open, its pipe full, and reads nothing: for each writer and each request (a manager's stop() from
another thread, Ctrl-C), the time from the one request, made half a second into the write, to the
call's return, and what it returned. On demand only (never a timed test):

    /usr/bin/python3 bench/stop/write_stop_latency.py [--build build] [--repeat 3]

Without a request each of these writes fails at the bound of a pipe's wait outside any run (10 s)."""
import argparse
import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))

CHILD = r"""
import json, os, signal, sys, threading, time
import dulmet.talvex as tx
from dulmet.talvex import vevo

WAY = sys.argv[1]
m = tx.manager()
assert m.init({"log_file_folder": "logs", "log_console_enable": "false"})
with open("small.lp", "w") as f:
    f.write("Maximize\n obj: 3 x + 2 y\nSubject To\n c: x + y <= 4\nBounds\n x <= 3\nEnd\n")
h = vevo.LinearSolver()
h.setOptionValue("output_flag", False)
assert h.readModel("small.lp") == vevo.VevoStatus.kOk
h.run()
storage = tx.cnf_storage()
storage.add_clause(tx.int_vector([1, -2]))
WRITERS = {
    "writeModel": lambda p: h.writeModel(p),
    "writeSolution": lambda p: h.writeSolution(p, 0),
    "writeInfo": lambda p: h.writeInfo(p),
    "cnf_storage.save_to_file": lambda p: storage.save_to_file(p, tx.input_sat_format.cnf, None),
    "manager.save_config_file": lambda p: m.save_config_file(p, False),
}
signal.signal(signal.SIGINT, lambda number, frame: None)
figures = {}
for k, (name, write) in enumerate(WRITERS.items()):
    path = "q%d.mps" % k
    os.mkfifo(path)
    held = os.open(path, os.O_RDONLY | os.O_NONBLOCK)
    filling = os.open(path, os.O_WRONLY | os.O_NONBLOCK)
    try:
        while True:
            os.write(filling, b"#" * 4096)
    except BlockingIOError:
        pass
    os.close(filling)
    asked = []

    def request():
        time.sleep(0.5)
        asked.append(time.monotonic())
        if WAY == "stop()":
            m.stop()
        else:
            os.kill(os.getpid(), signal.SIGINT)

    requester = threading.Thread(target=request)
    requester.start()
    begin = time.monotonic()
    result = str(write(path))
    end = time.monotonic()
    requester.join()
    figures[name] = [round(end - asked[0], 3) if asked and end >= asked[0] else None, result,
                     round(end - begin, 3)]
    os.close(held)
print(json.dumps(figures))
sys.stdout.flush()
os._exit(0)
"""


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--repeat", type=int, default=3)
    args = parser.parse_args()
    env = dict(os.environ, PYTHONPATH=os.pathsep.join([os.path.join(os.path.abspath(args.build), "python"), ROOT]))
    print("%-26s %-8s %-28s %s" % ("writer", "request", "request to return (s)", "returned"))
    for way in ("stop()", "Ctrl-C"):
        runs = []
        for _ in range(args.repeat):
            with tempfile.TemporaryDirectory() as folder:
                done = subprocess.run([sys.executable, "-c", CHILD, way], cwd=folder, env=env, capture_output=True,
                                      text=True, timeout=600)
                if done.returncode != 0:
                    sys.exit(done.stderr[-3000:])
                runs.append(json.loads(done.stdout.splitlines()[-1]))
        for name in runs[0]:
            times = [r[name][0] for r in runs]
            shown = ", ".join("-" if t is None else "%.3f" % t for t in times)
            print("%-26s %-8s %-28s %s" % (name, way, shown, runs[0][name][1]))


if __name__ == "__main__":
    main()
