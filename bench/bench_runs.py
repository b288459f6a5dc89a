"""What the benchmark drivers share: the instance folder, one solver run as a whole process under a
time limit, the word its exit status stands for, and the failed runs that decide the driver's exit
status.

A run that fails (the program or its file not found, an error status, a signal, a wrong answer) is
an error, never a timeout: only the codes a program gives at its own time limit, and a run the
driver had to stop, are timeouts. A driver exits non-zero when an answer was wrong, or when no run
of the system's own solvers succeeded (peers such as clasp do not count there).
"""
import os
import subprocess
import sys
import time

# Per program: its answer words by exit code, and the exit codes of its own time limit.
HOST = ({10: "SAT", 20: "UNSAT", 30: "OPT"}, (102,))  # build/tvx (0: no engine gave a status)
ONE_SOLVE = ({10: "SAT", 20: "UNSAT"}, (0,))  # vaza_bench, dade_bench (1: bad input or wrong model)
# Debian's clasp: 10 and 20 answers, 30 an optimum; 1 added when interrupted at its time limit
# (11: a model, not proven optimal); 0 no answer; 65 and 128 errors.
CLASP = ({10: "SAT", 20: "UNSAT", 30: "OPT"}, (0, 1, 11))


def instance_folder(given, default, generator, quiet=False):
    """The instance folder as an absolute path (runs start in other folders), written by the
    generator script when it is missing or empty."""
    folder = os.path.abspath(given or default)
    if not os.path.isdir(folder) or not os.listdir(folder):
        subprocess.run([sys.executable, generator, folder], check=True,
                       stdout=subprocess.DEVNULL if quiet else None)
    return folder


def run(cmd, limit, cwd, env=None, grace=10.0):
    """(exit code, seconds, output) of one run started in cwd, standard error included. The code is
    None when the driver stopped the run limit + grace seconds after its start, and 127 (with the
    reason as output) when the program could not be started."""
    start = time.monotonic()
    try:
        proc = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=limit + grace,
                              cwd=cwd, env=env)
    except subprocess.TimeoutExpired:
        return None, limit, ""
    except OSError as e:
        return 127, time.monotonic() - start, str(e)
    return proc.returncode, time.monotonic() - start, proc.stdout.decode(errors="replace")


def status_word(code, program):
    """The answer word of an exit code, TIMEOUT for the program's time-limit codes and for a run
    the driver stopped, else ERR and the code (a negative code is the signal that ended the run)."""
    answers, timeouts = program
    if code in answers:
        return answers[code]
    if code is None or code in timeouts:
        return "TIMEOUT"
    return "ERR%s" % code


def failed(word):
    return word.startswith("ERR") or word == "WRONG"


class Outcome:
    """The failed runs of a driver and its exit status."""

    def __init__(self):
        self.own_runs = 0
        self.own_failed = 0
        self.errors = {}   # column -> number of failed runs
        self.wrong = []    # notes on wrong answers

    def count(self, column, word, own=True):
        if own:
            self.own_runs += 1
        if failed(word):
            self.errors[column] = self.errors.get(column, 0) + 1
            if own:
                self.own_failed += 1

    def wrong_answer(self, note):
        self.wrong.append(note)

    def compare(self, name, answers):
        """Answers (column -> word) given on one instance must agree."""
        if len(set(answers.values())) > 1:
            self.wrong_answer("%s: answers differ %s" % (name, answers))

    def report(self):
        """Prints the failures and returns the driver's exit status."""
        for column, n in self.errors.items():
            print("ERRORS: %s: %d failed run%s" % (column, n, "" if n == 1 else "s"))
        for note in self.wrong:
            print("FAILED:", note)
        if self.own_runs == 0:
            print("FAILED: no run was made")
        elif self.own_failed == self.own_runs:
            print("FAILED: every run failed")
        return 1 if self.wrong or self.own_runs == 0 or self.own_failed == self.own_runs else 0
