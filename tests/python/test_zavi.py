"""The MaxSAT engine from Python: a weighted storage solved on the DADE unit."""
import gc

import pytest

import dulmet.talvex as tx


# Soft clauses beside the hard clause [1, 2]; the optimum model is [1, -2] in every case.
CASES = [
    ("two softs", [([-1], 3), ([-2], 5)], 3),
    ("empty soft clause counts its weight", [([-1], 3), ([-2], 5), ([], 4)], 7),
]


@pytest.mark.parametrize("name,softs,optimum", CASES, ids=[c[0] for c in CASES])
def test_zavi_solves_a_weighted_storage(capfd, name, softs, optimum):
    m = tx.manager()
    assert m.init({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false"})
    s = tx.wcnf_storage()
    s.add_hard_clause(tx.int_vector([1, 2]))
    for lits, weight in softs:
        s.add_soft_clause(tx.int_vector(lits), weight)
    m.set_input_cnf_storage(s)
    status = m.run()
    w = m.get_witness_data(tx.algorithm_type.zavi)
    out = capfd.readouterr().out
    assert status == 30
    assert list(w.get_witness()) == [1, -2]
    assert w.get_optimum_value() == optimum
    assert "bound = %d" % optimum in out
    m.stop()
    del m
    gc.collect()
