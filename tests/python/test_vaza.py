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
