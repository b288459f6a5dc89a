"""How long a stop takes when the stopped run's solution file goes to a reader through a FIFO: for
each kind of reader, the time stop() took, the time from the request to run()'s return (or to
tvx's end), and how much of the file the reader got. On demand only (never a timed test):

    /usr/bin/python3 bench/stop/stop_latency.py [--build build] [--limit 60] [--tvx] [KIND ...]

The model is the 2000-item knapsack of the stop tests with 30000 columns more that no row holds
(HiGHS removes them at once; the solution file lists them): a solution file of about 1.1 MB. The
request comes 1.5 s into the run; a reader that never reads gets a second request 1.5 s later.
A run still going on `--limit` seconds after the request is reported as "> limit"."""
import argparse
import os
import pty
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tests", "python"))
import stop_instances  # noqa: E402

KINDS = ["1 KB/s", "20 KB/s", "40 KB/s", "100 KB/s", "full speed", "bursts", "pager on a pty",
         "SIGSTOP then SIGCONT", "never reads", "closes early"]
DELAY = 1.5

# The reader of the FIFO: `rate` bytes a second in pieces of a tenth of it, or all it finds (0);
# bursts: 64 KiB, then a pause of 1 s; closes: 100 bytes, then its end closed.
READ = r"""
import os, select, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
kind = sys.argv[2]
open("reading", "w").close()
if kind == "never reads":
    time.sleep(3600)
rate = {"1 KB/s": 1000, "20 KB/s": 20000, "40 KB/s": 40000, "100 KB/s": 100000}.get(kind, 0)
got = 0
p = select.poll()
p.register(fd, select.POLLIN)
while True:
    events = p.poll(1000)
    try:
        data = os.read(fd, rate // 10 if rate else 65536) if events else None
    except BlockingIOError:
        data = None
    if data == b"" and events[0][1] & select.POLLHUP:
        break
    if not data:
        time.sleep(0.01)
        continue
    got += len(data)
    with open("got", "w") as f:
        f.write(str(got))
    if kind == "closes early":
        break
    if rate:
        time.sleep(0.1)
    elif kind == "bursts":
        time.sleep(1.0)
os.close(fd)
"""

CHILD = r"""
import os, sys, threading, time
sys.path.insert(0, %(build)r + "/python")
import dulmet.talvex as tx
KIND, DELAY = %(kind)r, %(delay)r
def note(*words):
    with open("notes", "a") as f:
        f.write(" ".join(map(str, words)) + "\n")
m = tx.manager()
m.init({"log_file_enable": "false", "log_console_enable": "false", "vevo.algorithm_enable": "true",
        "vevo.write_solution_file": "q.sol"})
m.set_lp_file("model.lp")
def ask():
    time.sleep(DELAY)
    note("asked", time.monotonic())
    begin = time.monotonic()
    m.stop()
    note("stop", time.monotonic() - begin)
    if KIND == "never reads":
        time.sleep(DELAY)
        note("asked", time.monotonic())
        begin = time.monotonic()
        m.stop()
        note("stop", time.monotonic() - begin)
threading.Thread(target=ask, daemon=True).start()
status = m.run()
note("returned", time.monotonic(), status)
time.sleep(2 * DELAY + 0.5)
"""


def write_model(path):
    stop_instances.knapsack(path, items=2000)
    text = open(path).read()
    names = ["padding_column_of_the_solution_%05d" % k for k in range(30000)]
    head, binary = text.split("Binary\n")
    with open(path, "w") as f:
        f.write(head.replace("Subject To\n", "Subject To\n") + "Bounds\n")
        f.write("".join(" 0 <= %s <= 1\n" % n for n in names))
        f.write("Binary\n" + binary)


def start_reader(kind):
    os.mkfifo("q.sol")
    if kind == "pager on a pty":
        master, slave = pty.openpty()
        fd = os.open("q.sol", os.O_RDONLY | os.O_NONBLOCK)
        os.set_blocking(fd, True)
        reader = subprocess.Popen(["less"], stdin=fd, stdout=slave, stderr=slave,
                                  env=dict(os.environ, TERM="xterm", LINES="24", COLUMNS="80"),
                                  start_new_session=True)
        os.close(fd)
        os.close(slave)
        reader.master = master
        return reader
    name = "full speed" if kind == "SIGSTOP then SIGCONT" else kind
    reader = subprocess.Popen([sys.executable, "-c", READ, "q.sol", name],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists("reading"):
        time.sleep(0.01)
    return reader


def notes():
    if not os.path.exists("notes"):
        return []
    return [line.split() for line in open("notes").read().splitlines()]


def one_case(build, kind, limit, tvx):
    folder = tempfile.mkdtemp(prefix="stop_latency_")
    os.chdir(folder)
    write_model("model.lp")
    reader = start_reader(kind)
    if tvx:
        console = open("console.txt", "w")
        child = subprocess.Popen([os.path.join(build, "tvx"), "-c=(no)", "-log_file_enable=false",
                                  "-vevo.algorithm_enable=true", "-lp=model.lp",
                                  "-vevo.write_solution_file=q.sol"], stdout=console, stderr=subprocess.STDOUT)
    else:
        child = subprocess.Popen([sys.executable, "-c", CHILD % {"build": build, "kind": kind, "delay": DELAY}],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    start = time.monotonic()
    asked = []
    if tvx:
        for k in range(2 if kind == "never reads" else 1):
            time.sleep(max(0.0, start + DELAY * (k + 1) - time.monotonic()))
            if kind == "SIGSTOP then SIGCONT" and k == 0:
                os.kill(reader.pid, signal.SIGSTOP)
            child.send_signal(signal.SIGINT)
            asked.append(time.monotonic())
    elif kind == "SIGSTOP then SIGCONT":
        time.sleep(DELAY)
        os.kill(reader.pid, signal.SIGSTOP)
    if kind == "SIGSTOP then SIGCONT":
        time.sleep(3.0)
        os.kill(reader.pid, signal.SIGCONT)
    ended = None
    while time.monotonic() - start < DELAY + limit:
        if child.poll() is not None:
            ended = time.monotonic()
            break
        time.sleep(0.02)
    result = {"kind": kind}
    if tvx:
        # The run's end: its "Application exit code" line, stamped with the time since tvx began.
        stamp = None
        for line in open("console.txt", errors="replace"):
            if "Application exit code" in line:
                h, m, sec = line[1:line.index(")")].split(":")
                stamp = int(h) * 3600 + int(m) * 60 + float(sec)
        result["run's end after request"] = None if stamp is None else stamp - (asked[0] - start)
        result["tvx's end after last signal"] = None if ended is None else ended - asked[-1]
        result["status"] = child.returncode
    else:
        lines = notes()
        requests = [float(n[1]) for n in lines if n[0] == "asked"]
        returned = [n for n in lines if n[0] == "returned"]
        stops = [float(n[1]) for n in lines if n[0] == "stop"]
        result["stop()"] = stops[0] if stops else None
        result["run() after request"] = float(returned[0][1]) - requests[0] if returned and requests else None
        result["status"] = returned[0][2] if returned else None
    if kind == "pager on a pty":
        os.write(reader.master, b"G")
        time.sleep(1.0)
        os.write(reader.master, b"q")
    deadline = time.monotonic() + 10
    while child.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    for p in (child, reader):
        if p.poll() is None:
            p.kill()
        p.wait()
    result["bytes read"] = open("got").read() if os.path.exists("got") else "-"
    return result


def show(value, limit):
    if value is None:
        return "> %d s" % limit
    return "%.2f s" % value if isinstance(value, float) else str(value)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--limit", type=int, default=60)
    parser.add_argument("--tvx", action="store_true", help="stop tvx with SIGINT instead of a manager with stop()")
    parser.add_argument("kinds", nargs="*", default=KINDS)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    here = os.getcwd()
    for kind in args.kinds:
        r = one_case(build, kind, args.limit, args.tvx)
        os.chdir(here)
        print(" | ".join("%s: %s" % (k, show(v, args.limit)) for k, v in r.items()), flush=True)


if __name__ == "__main__":
    main()
