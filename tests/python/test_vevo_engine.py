"""The VEVO engine from Python: LP and QP files solved by the manager, their solutions read back."""
import gc
import itertools
import os

import pytest

import dulmet.talvex as tx

SAMPLE = os.path.join(os.path.dirname(__file__), "..", "..", "samples", "production.lp")


def brute_force_optimum():
    best = None
    for a, b, c in itertools.product(range(11), repeat=3):
        if 2 * a + 3 * b + c <= 5 and 4 * a + b + 2 * c <= 11 and 3 * a + 4 * b + 2 * c <= 8:
            value = 5 * a + 4 * b + 3 * c
            best = value if best is None else max(best, value)
    return best


def test_vevo_solves_an_lp_file_by_both_readers(capfd):
    for reader in ("true", "false"):
        m = tx.manager()
        assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": reader})
        m.set_lp_file(SAMPLE)
        assert m.run() == 30
        solution = m.get_lp_solution(tx.algorithm_type.vevo)
        x = [solution.get_x(i) for i in range(solution.get_x_size())]
        assert len(x) == 3
        assert 2 * x[0] + 3 * x[1] + x[2] <= 5 + 1e-9
        assert abs(solution.get_objective_value() - brute_force_optimum()) < 1e-9
        assert "OPTIMUM_FOUND (30)" in capfd.readouterr().out
        m.stop()
        del m
        gc.collect()


# QPs read by HiGHS's reader: the model's objective at the returned point and the optimum by hand.
QPS = [
    # min -x - y + (x^2 + y^2)/2: x = y = 1, -1.
    ("sum.lp", "Minimize\n obj: - x - y + [ x^2 + y^2 ] / 2\nSubject To\n c1: x + y <= 10\nEnd\n",
     lambda x, y: -x - y + (x * x + y * y) / 2, -1.0),
    # min -x - y + (x^2 + xy + y^2)/2, an off-diagonal entry: x = y = 2/3, -2/3.
    ("cross.mps", "NAME cross\nROWS\n N obj\n L c1\nCOLUMNS\n    x obj -1 c1 1\n    y obj -1 c1 1\nRHS\n"
     "    rhs c1 10\nQUADOBJ\n    x x 1\n    x y 0.5\n    y y 1\nENDATA\n",
     lambda x, y: -x - y + (x * x + x * y + y * y) / 2, -2.0 / 3),
    # max 4x + 2y - (x^2 + 3y^2) + 5, with an offset: x = 2, y = 1/3, 9 + 1/3.
    ("max.lp", "Maximize\n obj: 4 x + 2 y + [ - 2 x^2 - 6 y^2 ] / 2 + 5\nSubject To\n c1: x + y <= 10\nEnd\n",
     lambda x, y: 4 * x + 2 * y - (x * x + 3 * y * y) + 5, 28.0 / 3),
]


@pytest.mark.parametrize("name, text, objective, optimum", QPS, ids=[q[0] for q in QPS])
def test_a_qp_read_by_highs_gives_its_objective_with_the_quadratic_part(name, text, objective, optimum, tmp_path,
                                                                        capfd):
    path = tmp_path / name
    path.write_text(text)
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": "false"})
    m.set_lp_file(str(path))
    assert m.run() == 30
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    x, y = solution.get_x(0), solution.get_x(1)
    assert abs(solution.get_objective_value() - objective(x, y)) < 1e-9
    assert abs(solution.get_objective_value() - optimum) < 1e-6
    assert "model objective value = %.9f" % solution.get_objective_value() in capfd.readouterr().out
    m.stop()
    del m
    gc.collect()
