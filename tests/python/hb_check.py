"""Helpers of the hb_encoder tests: a manager whose package log lines are captured, and the lines read back."""
import gc
import re

import pytest

import dulmet.talvex as tx

LEVELS = {"CRITC": "critical", "ERROR": "error", "WARNG": "warning", "INFOR": "info", "DEBUG": "debug",
          "TRACE": "trace"}
_LINE = re.compile(r"\{(\w+)\}\|\[penc\] (.*)$")


def penc_lines(text):
    """(level, message) of every package line in captured console output."""
    found = []
    for line in text.splitlines():
        match = _LINE.search(line)
        if match:
            found.append((LEVELS.get(match.group(1), match.group(1)), match.group(2)))
    return found


class Log:
    """Reads the package lines written since the last read."""

    def __init__(self, capfd):
        self._capfd = capfd
        capfd.readouterr()

    def lines(self, level=None):
        found = penc_lines(self._capfd.readouterr().out)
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
