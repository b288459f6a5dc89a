"""Files LinearSolver writes read back as what it wrote: a cost of 1e20 or more, which the solver holds as
infinite, is written as a number a reader takes as infinite again (never as inf, which no reader takes as
a cost), numbers in their shortest exact text, and a basis file of no basis (a MIP's) reads as such."""
import pytest

from dulmet.talvex import vevo
from vevo_check import INF, pass_dense, quiet_solver

OK = vevo.VevoStatus.kOk
ERR = vevo.VevoStatus.kError
WARNING = vevo.VevoStatus.kWarning


@pytest.mark.parametrize("extension", ["lp", "mps", "ems"])
@pytest.mark.parametrize("big", [1e20, -1e21, 1e300])
def test_an_infinite_cost_is_written_as_a_number_that_reads_back_as_infinite(tmp_path, extension, big):
    # min big x + 10 y + 1500, x + y >= 1, x in [0, 4], y in [0, 3]: x at the bound its cost favours.
    h = quiet_solver()
    assert pass_dense(h, [big, 10], [0, 0], [4, 3], [[1, 1]], [1], [INF], offset=1500) != ERR
    assert h.getLp().col_cost_[0] == (INF if big > 0 else -INF)
    path = str(tmp_path / ("big." + extension))
    assert h.writeModel(path) == OK
    text = open(path).read()
    # An EMS file writes infinite bounds and sides as inf; the LP and MPS files have none.
    assert extension == "ems" or "inf" not in text, text
    assert "1e+01" not in text and "1.5e+03" not in text, text
    back = quiet_solver()
    assert back.readModel(path) != ERR
    assert back.getLp().col_cost_ == h.getLp().col_cost_
    assert back.getLp().offset_ == 1500


def test_a_mip_basis_file_of_no_basis_reads_as_no_basis(tmp_path):
    # max x + y, x + 2 y <= 4, x <= 3, y integer: its basis file is "None".
    path = str(tmp_path / "mip.bas")
    h = quiet_solver()
    assert pass_dense(h, [1, 1], [0, 0], [3, 10], [[1, 2]], [-INF], [4], sense=-1, integrality=[0, 1]) == OK
    assert h.run() == OK
    assert h.writeBasis(path) == OK
    assert open(path).read().split("\n")[1] == "None"
    for reader in (h, quiet_solver()):
        assert reader.readBasis(path) == WARNING
