import gc
import shutil
import sys

import pytest

from child_check import take_ctrl_c_as_a_terminal_gives_it


def pytest_configure(config):
    # The ThreadSanitizer job (make test-tsan) runs the tests with this marker, as ctest's label
    # `threads` picks the C++ ones: tests of threads beside the module's native calls.
    config.addinivalue_line("markers", "threads: a test of threads beside native calls (run by the TSan job)")
    take_ctrl_c_as_a_terminal_gives_it()


@pytest.fixture(autouse=True)
def _run_in_tmp_dir(request, tmp_path, monkeypatch):
    """Every test runs in its own empty working directory, so no logs/ lands in the repository."""
    request.node.stash[_FOLDER] = tmp_path
    monkeypatch.chdir(tmp_path)
    yield


@pytest.fixture(scope="module")
def console_log_manager():
    """A manager whose log reaches the console (HiGHS's log lines among it), for the tests of a
    module that read those lines; stopped at the module's end."""
    import dulmet.talvex as tx
    m = tx.manager()
    assert m.init({"log_file_enable": "false"})
    yield m
    m.stop()


# A test that raised (failed or xfailed) leaves its traceback in sys.last_* and in reference cycles
# of its frames, and with them the test's fixtures, a manager among them: they are released once
# the test is over, so that a failing test leaves no manager alive for the next module its worker
# runs ("a manager already exists" there would hide the first failure).
@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    yield
    if call.excinfo is not None:
        item.stash[_RAISED] = True


# The folder of a test that passed goes once the test is over; a failed test's stays for a look.
# A whole run's folders (copies of the module, large inputs) took gigabytes, on a disk other runs
# share.
@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_protocol(item, nextitem):
    yield
    if item.stash.get(_RAISED, False):
        sys.last_type = sys.last_value = sys.last_traceback = None
        gc.collect()
    elif (folder := item.stash.get(_FOLDER, None)) is not None:
        shutil.rmtree(folder, ignore_errors=True)


_RAISED = pytest.StashKey[bool]()
_FOLDER = pytest.StashKey[object]()
