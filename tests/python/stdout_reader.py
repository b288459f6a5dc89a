"""Runs a child interpreter whose standard output is a pipe of one page (or a pseudo-terminal) that
the test reads as a reader of a program's output would, and returns what that reader got, for the
tests of the files a run writes to its standard output. Every wait is on an event: a file the
child writes into its folder ("notes", one line per event), the pipe full, the child's end.

Readers:
- "late": takes nothing until the pipe is full (the writer then waits for it), or, for a child that
  makes a request (`requested`), until the child noted that the request's call returned
  ("stopped"); then all it finds;
- "20 KB/s": 1000 bytes every 50 ms; once the child noted "asked" it pauses until the child's end;
- "from the program's exit handlers": takes nothing until the child noted "exit handlers" (its
  interpreter has begun to end), then all it finds;
- "never reads": takes nothing until the child's end;
- "closes early": takes 100 bytes once the child noted "stopped", then closes its end (a child
  that ends before the close gives the rest up instead: the child waits for the close);
- "a pseudo-terminal not read": the child's standard output is a terminal whose other side nobody
  reads until the child's end.
Once the reader has all of `expected` (when given) it creates the file "reader has the file" in the
child's folder. After the child's end it takes what is left."""
import fcntl
import os
import pty
import select
import signal
import subprocess
import sys
import termios
import time
import tty

from child_check import TIME_SCALE, child_env

F_SETPIPE_SZ = 1031


def notes_of(folder):
    path = os.path.join(folder, "notes")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        return f.read().splitlines()


def _pipe_holds_a_page(fd):
    held = bytearray(4)
    fcntl.ioctl(fd, termios.FIONREAD, held)
    return int.from_bytes(held, sys.byteorder) >= 4096


def run_reading_stdout(code, folder, reader, expected=None, requested=False, deadline=300):
    """Runs `code` in `folder` with its standard output read by `reader`; returns (exit status or
    None when it hung and was killed, the bytes read, the child's standard error, its notes)."""
    terminal = reader == "a pseudo-terminal not read"
    if terminal:
        read_end, write_end = pty.openpty()
        tty.setraw(write_end)
    else:
        read_end, write_end = os.pipe()
        fcntl.fcntl(write_end, F_SETPIPE_SZ, 4096)
    with open(os.path.join(folder, "err"), "wb") as err:
        child = subprocess.Popen([sys.executable, "-c", code], cwd=folder, stdout=write_end, stderr=err,
                                 env=child_env(), start_new_session=True)
    os.close(write_end)
    os.set_blocking(read_end, False)
    got = bytearray()
    told = False
    started = reader not in ("late", "never reads", "a pseudo-terminal not read", "closes early",
                             "from the program's exit handlers")
    closed = False
    bound = time.monotonic() + deadline * TIME_SCALE
    hung = False

    def take(most):
        try:
            piece = os.read(read_end, most)
        except BlockingIOError:
            return None
        except OSError:  # a terminal whose other side closed
            return b""
        got.extend(piece)
        return piece

    while child.poll() is None:
        if time.monotonic() > bound:
            hung = True
            break
        notes = notes_of(folder)
        words = {line.split(" ", 1)[0] for line in notes}
        asked, stopped = "asked" in words, "stopped" in words
        if reader == "late" and not started:
            started = stopped if requested else _pipe_holds_a_page(read_end)
        if reader == "from the program's exit handlers":
            started = "exit" in words
        if reader == "20 KB/s" and asked:
            started = False
        if reader == "closes early" and stopped and not closed:
            while len(got) < 100 and child.poll() is None:
                select.select([read_end], [], [], 0.05)
                take(100 - len(got))
            os.close(read_end)
            closed = True
        if closed or not started:
            time.sleep(0.005)
            continue
        select.select([read_end], [], [], 0.05)
        take(1000 if reader == "20 KB/s" else 1 << 16)
        if expected is not None and not told and len(got) >= len(expected):
            open(os.path.join(folder, "reader has the file"), "w").close()
            told = True
        if reader == "20 KB/s":
            time.sleep(0.05)
    if hung:
        os.killpg(child.pid, signal.SIGKILL)
    code_or_none = None if hung else child.wait()
    # What is left, once the child (and any process it left holding the pipe) ended.
    while not closed:
        ready = select.select([read_end], [], [], 0.2 if terminal else 5 * TIME_SCALE)[0]
        piece = take(1 << 16) if ready else b""
        if not piece:
            break
    if not closed:
        os.close(read_end)
    try:
        os.killpg(child.pid, signal.SIGKILL)
    except ProcessLookupError:
        pass
    with open(os.path.join(folder, "err"), "rb") as f:
        err_text = f.read().decode(errors="replace")
    if hung:
        child.wait()
    return code_or_none, bytes(got), err_text, notes_of(folder)
