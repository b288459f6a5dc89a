"""RURE solving through the manager: storages and files against brute force, pigeonhole, named values."""
import gc
import itertools
import random

import pytest

import dulmet.talvex as tx
from sat_check import brute_force_sat, fill, named_interpreter, satisfies


def pigeonhole(pigeons, holes):
    var = lambda p, h: p * holes + h + 1
    clauses = [[var(p, h) for h in range(holes)] for p in range(pigeons)]
    for h in range(holes):
        for p, q in itertools.combinations(range(pigeons), 2):
            clauses.append([-var(p, h), -var(q, h)])
    return clauses, pigeons * holes


def random_formula(seed, n=10, m=43):
    rng = random.Random(seed)
    return [[rng.choice((1, -1)) * v for v in rng.sample(range(1, n + 1), 3)] for _ in range(m)], n


FORMULAS = [("pigeonhole_4_3",) + pigeonhole(4, 3), ("pigeonhole_3_3",) + pigeonhole(3, 3)] + [
    ("random_%d" % s,) + random_formula(s) for s in range(5)
]


@pytest.fixture
def rure_manager():
    m = tx.manager()
    assert m.init({"rure.algorithm_enable": "true", "log_console_enable": "false"})
    yield m
    m.stop()
    del m
    gc.collect()


@pytest.mark.parametrize("name,clauses,n", FORMULAS, ids=[f[0] for f in FORMULAS])
@pytest.mark.parametrize("preset", ["none", "basic", "sat"])
def test_storage_answers_against_brute_force(rure_manager, name, clauses, n, preset):
    rure_manager.set_params({"rure.configuration": preset})
    rure_manager.set_input_cnf_storage(fill(tx.cnf_storage(), clauses))
    status = rure_manager.run()
    expected = brute_force_sat(clauses, n)
    assert status == (10 if expected else 20)
    w = rure_manager.get_witness_data(tx.algorithm_type.rure)
    if expected:
        assert satisfies(clauses, list(w.get_witness()))


def test_dimacs_file_with_the_own_reader(rure_manager, tmp_path):
    clauses, n = pigeonhole(4, 4)
    path = tmp_path / "php.cnf"
    path.write_text("p cnf %d %d\n" % (n, len(clauses)) + "".join(" ".join(map(str, c)) + " 0\n" for c in clauses))
    rure_manager.set_params({"rure.univ_cnf_parser_use": "false"})
    rure_manager.set_cnf_file(str(path))
    assert rure_manager.run() == 10
    assert satisfies(clauses, list(rure_manager.get_witness_data(tx.algorithm_type.rure).get_witness()))


def test_named_values_through_the_interpreter():
    m = tx.manager()
    assert m.init({"rure.algorithm_enable": "true", "witness_interpreter_use": "true", "log_console_enable": "false"})
    wi = named_interpreter(m, "x", 3)
    m.set_input_cnf_storage(fill(tx.cnf_storage(), [[1, 2], [-1, 3], [-2, -3], [-3]]))
    assert m.run() == 10
    assert list(wi.get_sat_var_values("x").get_data()) == [0, 1, 0]
    m.stop()
    del m
    gc.collect()
