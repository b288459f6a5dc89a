"""Runs code in a fresh interpreter, so that a crash or a hang fails the test instead of ending pytest."""
import subprocess
import sys
import textwrap


def run_python(code, timeout=60):
    """Runs code with the test's import path and /usr/bin/python3 (the running one); returns its output."""
    done = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], capture_output=True, text=True,
                          env={"PYTHONPATH": ":".join(sys.path)}, timeout=timeout)
    assert done.returncode == 0, done.stderr[-3000:]
    return done.stdout
