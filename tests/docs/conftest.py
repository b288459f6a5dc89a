import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "python"))

from child_check import take_ctrl_c_as_a_terminal_gives_it  # noqa: E402


def pytest_configure(config):
    take_ctrl_c_as_a_terminal_gives_it()
