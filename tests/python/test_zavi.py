"""The MaxSAT engine from Python: a weighted storage solved on the DADE unit."""
import gc

import dulmet.talvex as tx


def test_zavi_solves_a_weighted_storage(capfd):
    m = tx.manager()
    assert m.init({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false"})
    s = tx.wcnf_storage()
    s.add_hard_clause(tx.int_vector([1, 2]))
    s.add_soft_clause(tx.int_vector([-1]), 3)
    s.add_soft_clause(tx.int_vector([-2]), 5)
    m.set_input_cnf_storage(s)
    status = m.run()
    w = m.get_witness_data(tx.algorithm_type.zavi)
    out = capfd.readouterr().out
    assert status == 30
    assert list(w.get_witness()) == [1, -2]
    assert w.get_optimum_value() == 3
    assert "bound = 3" in out
    m.stop()
    del m
    gc.collect()


def test_zavi_counts_an_empty_soft_clause_of_the_storage():
    m = tx.manager()
    assert m.init({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false"})
    s = tx.wcnf_storage()
    s.add_hard_clause(tx.int_vector([1, 2]))
    s.add_soft_clause(tx.int_vector([-1]), 3)
    s.add_soft_clause(tx.int_vector([-2]), 5)
    s.add_soft_clause(tx.int_vector([]), 4)
    m.set_input_cnf_storage(s)
    assert m.run() == 30
    assert m.get_witness_data(tx.algorithm_type.zavi).get_optimum_value() == 7
    m.stop()
    del m
    gc.collect()
