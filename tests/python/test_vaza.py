"""The VAZA engine from Python: storage and file roads, answers against brute force, the witness."""
import gc
import random

import dulmet.talvex as tx

from sat_check import brute_force_sat, fill, satisfies


def run_vaza(setup, extra=None):
    params = {"vaza.algorithm_enable": "true", "log_console_enable": "false"}
    params.update(extra or {})
    m = tx.manager()
    assert m.init(params)
    setup(m)
    status = m.run()
    w = m.get_witness_data(tx.algorithm_type.vaza)
    model = list(w.get_witness()) if w is not None else []
    m.stop()
    del m
    gc.collect()
    return status, model


def write_pigeonhole(folder, holes):
    """Writes holes + 1 pigeons into `holes` holes as DIMACS (unsatisfiable) and returns the path."""
    path = folder / "php.cnf"
    x = lambda i, j: i * holes + j + 1  # noqa: E731
    clauses = [[x(i, j) for j in range(holes)] for i in range(holes + 1)]
    clauses += [[-x(a, j), -x(b, j)] for j in range(holes) for a in range(holes + 1) for b in range(a + 1, holes + 1)]
    path.write_text(f"p cnf {(holes + 1) * holes} {len(clauses)}\n" + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses))
    return path


def test_random_storages_against_brute_force():
    rng = random.Random(4)
    for _ in range(12):
        n = rng.randint(3, 9)
        clauses = [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(rng.randint(3, 5 * n))]
        status, model = run_vaza(lambda m: m.set_input_cnf_storage(fill(tx.cnf_storage(), clauses)))
        assert status == (10 if brute_force_sat(clauses, n) else 20)
        if status == 10:
            assert satisfies(clauses, model)


def test_file_road_with_both_readers(tmp_path):
    path = write_pigeonhole(tmp_path, 3)
    for universal in ("true", "false"):
        status, model = run_vaza(lambda m: m.set_cnf_file(str(path)), {"vaza.univ_cnf_parser_use": universal})
        assert status == 20
    sat = tmp_path / "sat.cnf"
    sat.write_text("p cnf 3 2\n1 -2 0\n2 3 0\n")
    status, model = run_vaza(lambda m: m.set_cnf_file(str(sat)))
    assert status == 10 and satisfies([[1, -2], [2, 3]], model)


def test_online_proof_checkers_accept_a_manager_run(tmp_path, capfd):
    path = write_pigeonhole(tmp_path, 5)
    for lrat in ("false", "true"):
        capfd.readouterr()
        checks = {"log_console_enable": "true", "vaza.check_internal": "true", "vaza.check_proof": "true", "vaza.lrat_use": lrat}
        status, _ = run_vaza(lambda m: m.set_cnf_file(str(path)), checks)
        out = capfd.readouterr().out
        assert status == 20
        assert "checker statistics" in out and "checks:" in out
        for failure in ("Failed to check", "not in proof", "unproven", "Finalize check failed"):
            assert failure not in out


def test_propagator_rows_against_brute_force():
    """Clauses and linear rows filled from Python, solved with the linear-constraint propagator."""
    import itertools

    kinds = (tx.ineq_type.less_equal, tx.ineq_type.greater_equal, tx.ineq_type.equality)
    rng = random.Random(11)
    for case in range(30):
        n = rng.randint(3, 9)
        clauses = [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(rng.randint(0, n))]
        rows = []
        for r in range(rng.randint(1, 3)):
            cells = {v: rng.choice((1, 1, 2, 3, -1, 0.5)) for v in rng.sample(range(1, n + 1), rng.randint(2, n))}
            rows.append((kinds[(case + r) % 3], cells, float(rng.randint(-1, 3))))

        def holds(bits):
            for kind, cells, bound in rows:
                total = sum(w for v, w in cells.items() if bits[v - 1])
                if kind == tx.ineq_type.less_equal and total > bound + 1e-9:
                    return False
                if kind == tx.ineq_type.greater_equal and total < bound - 1e-9:
                    return False
                if kind == tx.ineq_type.equality and abs(total - bound) > 1e-9:
                    return False
            return True

        def models():
            for bits in itertools.product((False, True), repeat=n):
                model = [(i + 1) if bits[i] else -(i + 1) for i in range(n)]
                if satisfies(clauses, model) and holds(bits):
                    yield model

        def setup(m):
            s = fill(tx.cnf_storage(), clauses)
            s.set_variable_count(n)
            data = s.get_propagator_data()
            for i, (kind, cells, bound) in enumerate(rows):
                e = tx.linear_expression(tx.name_string(f"row{i}"), kind, bound, bound)
                for v, w in cells.items():
                    e.set_var(v, w)
                assert data.add_linear_expression(e)
            m.set_input_cnf_storage(s)

        expected = next(models(), None) is not None
        for mode in ({}, {"vaza.propagat_lazy": "true"}, {"vaza.propagat_freq": "3"}):
            status, model = run_vaza(setup, {"vaza.extern_propagator_use": "true", **mode})
            assert status == (10 if expected else 20), (clauses, rows, mode)
            if status == 10:
                bits = [False] * n
                for lit in model[:n]:
                    bits[abs(lit) - 1] = lit > 0
                assert satisfies(clauses, model) and holds(bits)


def test_propagator_row_refuted_by_units(capfd):
    def setup(m):
        s = fill(tx.cnf_storage(), [[1], [2]])
        e = tx.linear_expression(tx.name_string("amo"), tx.ineq_type.less_equal, 0, 1)
        for v in (1, 2, 3):
            e.set_one(v)
        assert s.get_propagator_data().add_linear_expression(e)
        m.set_input_cnf_storage(s)

    status, _ = run_vaza(setup, {"vaza.extern_propagator_use": "true", "log_console_enable": "true"})
    assert status == 20
    assert "VAZA algorithm result = 20 (UNSAT)" in capfd.readouterr().out
