import pytest

from child_check import take_ctrl_c_as_a_terminal_gives_it


def pytest_configure(config):
    # The ThreadSanitizer job (make test-tsan) runs the tests with this marker, as ctest's label
    # `threads` picks the C++ ones: tests of threads beside the module's native calls.
    config.addinivalue_line("markers", "threads: a test of threads beside native calls (run by the TSan job)")
    take_ctrl_c_as_a_terminal_gives_it()


@pytest.fixture(autouse=True)
def _run_in_tmp_dir(tmp_path, monkeypatch):
    """Every test runs in its own empty working directory, so no logs/ lands in the repository."""
    monkeypatch.chdir(tmp_path)
    yield
