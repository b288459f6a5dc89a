import pytest


@pytest.fixture(autouse=True)
def _run_in_tmp_dir(tmp_path, monkeypatch):
    """Every test runs in its own empty working directory, so no logs/ lands in the repository."""
    monkeypatch.chdir(tmp_path)
    yield
