"""The VEVO engine from Python: an LP file solved by the manager, its solution read back."""
import gc
import itertools
import os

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


def test_a_qp_read_by_highs_gives_its_objective_with_the_quadratic_part(tmp_path, capfd):
    # min -x - y + (x^2 + y^2)/2 over x + y <= 10: x = y = 1, objective -1.
    path = tmp_path / "qp.lp"
    path.write_text("Minimize\n obj: - x - y + [ x^2 + y^2 ] / 2\nSubject To\n c1: x + y <= 10\nEnd\n")
    m = tx.manager()
    assert m.init({"vevo.algorithm_enable": "true", "vevo.use_zt_reader": "false"})
    m.set_lp_file(str(path))
    assert m.run() == 30
    solution = m.get_lp_solution(tx.algorithm_type.vevo)
    x, y = solution.get_x(0), solution.get_x(1)
    assert abs(solution.get_objective_value() - (-x - y + (x * x + y * y) / 2)) < 1e-9
    assert abs(solution.get_objective_value() + 1.0) < 1e-6
    capfd.readouterr()
    m.stop()
    del m
    gc.collect()
