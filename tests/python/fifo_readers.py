"""Readers of a FIFO for the tests of a stopped run's files, each a process of its own started in the
current folder: it opens the FIFO at once (without waiting for a writer), shrinks its pipe to one
page, so that a file of a few pages waits for it, and copies what it takes to the file "got". Kinds:

- "1 KB/s", "20 KB/s", "40 KB/s", "100 KB/s": steady at that rate, in pieces of a twentieth of it;
- "full speed": all it finds; "bursts": 8 KiB, then a pause of 0.7 s;
- "SIGSTOP then SIGCONT": a full-speed reader that the test holds with SIGSTOP and lets go on;
- "never reads": holds the FIFO open and reads nothing; "closes early": 100 bytes, then it closes;
- "pager on a pty": less, on a pseudo-terminal, copying its input to "got" (-O), which reads a
  screenful and waits for a key as a user's pager does.

speed_up() makes a reader take the rest at full speed (SIGUSR1, the key G for the pager), so that a
test sees the file whole without waiting for the rate; finish() waits for it to end."""
import os
import pty
import shutil
import signal
import subprocess
import sys
import time

from child_check import wait_for_event, waits_in_a_fifo_open

KINDS = ["1 KB/s", "20 KB/s", "40 KB/s", "100 KB/s", "full speed", "bursts", "pager on a pty",
         "SIGSTOP then SIGCONT", "never reads", "closes early"]

READ = r"""
import fcntl, os, select, signal, sys, time
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
kind = sys.argv[2]
fcntl.fcntl(fd, 1031, 4096)  # F_SETPIPE_SZ: one page
fast = []
signal.signal(signal.SIGUSR1, lambda signum, frame: fast.append(True))
open("reading", "w").close()
rate = {"1 KB/s": 1000, "20 KB/s": 20000, "40 KB/s": 40000, "100 KB/s": 100000}.get(kind, 0)
out = open("got", "wb")
p = select.poll()
p.register(fd, select.POLLIN)
while True:
    if kind == "never reads" and not fast:
        time.sleep(0.02)
        continue
    events = p.poll(100)
    piece = 65536 if fast or not rate else rate // 20
    if kind == "bursts" and not fast:
        piece = 8192
    if kind == "closes early":
        piece = 100
    try:
        data = os.read(fd, piece) if events else None
    except BlockingIOError:
        data = None
    if data == b"" and events[0][1] & select.POLLHUP:
        break
    if not data:
        time.sleep(0.005)
        continue
    out.write(data)
    out.flush()
    if kind == "closes early":
        break
    if fast:
        continue
    if rate:
        time.sleep(0.05)
    elif kind == "bursts":
        time.sleep(0.7)
out.close()
os.close(fd)
open("read", "w").close()
"""


def pager_available():
    return shutil.which("less") is not None


class fifo_reader:
    """A reader of `fifo` of `kind`, started at once; the FIFO is made when missing."""

    def __init__(self, fifo, kind):
        if not os.path.exists(fifo):
            os.mkfifo(fifo)
        self.kind = kind
        self.master = None
        if kind == "pager on a pty":
            # less opens the FIFO itself (-f: a file that is no regular one), as `less q.sol` does,
            # and waits there for its writer; its terminal is the pseudo-terminal.
            self.master, slave = pty.openpty()
            env = {"PATH": os.environ.get("PATH", "/usr/bin:/bin"), "TERM": "xterm", "LINES": "24", "COLUMNS": "80",
                   "HOME": os.getcwd()}
            self.process = subprocess.Popen(["less", "-f", "-O", "got", fifo], stdin=slave, stdout=slave, stderr=slave,
                                            env=env, start_new_session=True)
            os.close(slave)
            self.drained = []
            self.asked = 0
            # Ready once it waits in its open of the FIFO for a writer (it then counts as the reader).
            wait_for_event(lambda: waits_in_a_fifo_open(self.process.pid), "the pager's open of <%s>" % fifo)
            return
        # Its output goes nowhere: a reader left running must not hold the output of the program open.
        self.process = subprocess.Popen([sys.executable, "-c", READ, fifo,
                                         "full speed" if kind == "SIGSTOP then SIGCONT" else kind],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        while not os.path.exists("reading"):
            time.sleep(0.005)

    def hold(self):
        os.kill(self.process.pid, signal.SIGSTOP)

    def go_on(self):
        os.kill(self.process.pid, signal.SIGCONT)

    def _drain_terminal(self):
        import select
        while self.master is not None and select.select([self.master], [], [], 0)[0]:
            try:
                self.drained.append(os.read(self.master, 65536))
            except OSError:
                break

    def speed_up(self):
        if self.process.poll() is not None:
            return
        if self.master is not None:
            self._drain_terminal()
            self.asked = len(self.drained)
            os.write(self.master, b"G")
            return
        self.go_on()
        os.kill(self.process.pid, signal.SIGUSR1)

    def finish(self, timeout=30):
        """Waits for the reader's end (the writers closed the FIFO); True when it ended."""
        deadline = time.monotonic() + timeout
        while self.process.poll() is None and time.monotonic() < deadline:
            if self.master is not None:
                self._drain_terminal()
                # Once the pager shows the end of its input (G asked for it), it is asked to quit.
                if b"(END)" in b"".join(self.drained[self.asked:]):
                    os.write(self.master, b"q")
            time.sleep(0.05)
        return self.process.poll() is not None

    def kill(self):
        if self.process.poll() is None:
            self.go_on()
            self.process.kill()
        self.process.wait()
        if self.master is not None:
            os.close(self.master)
            self.master = None

    def got(self):
        if not os.path.exists("got"):
            return b""
        with open("got", "rb") as f:
            return f.read()
