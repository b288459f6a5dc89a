import pytest


def pytest_configure(config):
    # The tests of several threads on one object, which the thread sanitizer's build also runs.
    config.addinivalue_line("markers", "threads: several threads on one object (run under the thread sanitizer)")


@pytest.fixture(autouse=True)
def _run_in_tmp_dir(tmp_path, monkeypatch):
    """Every test runs in its own empty working directory, so no logs/ lands in the repository."""
    monkeypatch.chdir(tmp_path)
    yield
