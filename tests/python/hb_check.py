"""Helpers of the hb_encoder tests: a manager whose package log lines are captured, and the lines read back."""
import gc
import re

import pytest

import dulmet.talvex as tx

LEVELS = {"CRITC": "critical", "ERROR": "error", "WARNG": "warning", "INFOR": "info", "DEBUG": "debug",
          "TRACE": "trace"}
_LINE = re.compile(r"\{(\w+)\}\|\[(\w+)\] (.*)$")


def log_lines(text, module="penc"):
    """(level, message) of every line of one log module in captured console output."""
    found = []
    for line in text.splitlines():
        match = _LINE.search(line)
        if match and match.group(2) == module:
            found.append((LEVELS.get(match.group(1), match.group(1)), match.group(3)))
    return found


class Log:
    """Reads the package lines written since the last read."""

    def __init__(self, capfd):
        self._capfd = capfd
        capfd.readouterr()

    def lines(self, level=None, module="penc"):
        found = log_lines(self._capfd.readouterr().out, module)
        return [text for lvl, text in found if level is None or lvl == level]


@pytest.fixture
def tmanager():
    """An initialised manager (DADE enabled, every level on the console, no log file), released after the test."""
    m = tx.manager()
    assert m.init({"dade.algorithm_enable": "true", "witness_interpreter_use": "true",
                   "log_console_output_level": "trace", "log_file_enable": "false"})
    yield m
    m.stop()
    del m
    gc.collect()


@pytest.fixture
def log(tmanager, capfd):
    return Log(capfd)


def cnf_of(expr):
    """The clauses of a CNF-shaped Boolean expression, each a list of (name, positive) literals."""
    import dulmet.talvex.bxpr as bx
    if isinstance(expr, bx.One):
        return []
    if isinstance(expr, bx.Zero):
        return [[]]
    parts = expr.get_args() if isinstance(expr, bx.And) else [expr]
    clauses = []
    for part in parts:
        lits = part.get_args() if isinstance(part, bx.Or) else [part]
        clauses.append([(str(l)[1:], False) if str(l).startswith("~") else (str(l), True) for l in lits])
    return clauses


def numbered(clauses, names):
    """Integer clauses for named-literal clauses: the names given first get 1, 2, ..., the rest follow."""
    number = {n: k + 1 for k, n in enumerate(names)}
    for clause in clauses:
        for name, _ in clause:
            number.setdefault(name, len(number) + 1)
    return [[number[n] if pos else -number[n] for n, pos in clause] for clause in clauses]


def hard_clauses(storage):
    """The hard clauses of a storage as lists of literals."""
    clauses, current = [], []
    for lit in storage.get_input_lits():
        if lit == 0:
            clauses.append(current)
            current = []
        else:
            current.append(lit)
    return clauses


def soft_clauses(storage):
    """The soft clauses of a weighted storage as (literals, weight)."""
    found = []
    for k in range(storage.get_soft_clauses_count()):
        clause = storage.get_soft_clause(k)
        found.append((list(clause.lits), clause.weight))
    return found


# Index forms over two operands; each one is also evaluated with plain integers, which gives the element
# the text must select.
INDEX_FORMS = [
    lambda a, b: a + b, lambda a, b: a - b, lambda a, b: a * b, lambda a, b: 3 * a + b, lambda a, b: b + 3 * a,
    lambda a, b: a * 3 + b, lambda a, b: 2 * (a + 1) - b, lambda a, b: (a + 1) + (b + 2), lambda a, b: a - (b - 1),
    lambda a, b: 8 - (a + b), lambda a, b: (a - b) * (b + 1), lambda a, b: 1 + a * b - 2, lambda a, b: -2 + a - b * 2,
    lambda a, b: (a + b) * (a - b) + 9, lambda a, b: a - b - (a - b) + 4,
]
