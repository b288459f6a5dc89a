"""The MaxSAT engine from Python: a weighted storage solved on the DADE unit."""
import gc
import itertools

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


@pytest.fixture
def zavi():
    """A manager with ZAVI enabled on the DADE unit, stopped and released after the test."""
    m = tx.manager()
    assert m.init({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false", "witness_interpreter_use": "true"})
    yield m
    m.stop()
    del m
    gc.collect()


# Weights a MaxSAT cost cannot hold, from Python: before, 2**64 and 1e300 turned hard (answer 20) and
# negative weights were taken (optimum 0).
REFUSED = [("2**64", 2**64, "above 9223372036854775807"), ("2**63", 2**63, "above 9223372036854775807"),
           ("1e300", 1e300, "above 9223372036854775807"), ("10**400", 10**400, "above 9223372036854775807"),
           ("-1", -1, "must not be negative"), ("-7", -7, "must not be negative"), ("-0.5", -0.5, "must not be negative"),
           ("nan", float("nan"), "finite"), ("-inf", float("-inf"), "finite")]


@pytest.mark.parametrize("weight,reason", [r[1:] for r in REFUSED], ids=[r[0] for r in REFUSED])
def test_soft_weights_a_cost_cannot_hold_are_refused(zavi, capfd, weight, reason):
    s = tx.wcnf_storage()
    s.add_hard_clause(tx.int_vector([1, 2]))
    with pytest.raises(ValueError, match=reason):
        s.add_soft_clause(tx.int_vector([-1]), weight)
    assert s.get_soft_clauses_count() == 0
    assert "the clause is refused." in capfd.readouterr().out


def test_whole_number_weights_from_python_are_exact(zavi, capfd):
    """2**53 + 1 is not a double: read as one it would tie with 2**53 + 2. 2**63 - 1 is held by the
    storage, and the engine refuses the sum it makes (101)."""
    m = zavi
    s = tx.wcnf_storage()
    s.add_hard_clause(tx.int_vector([1, 2]))
    s.add_soft_clause(tx.int_vector([-1]), 2**53 + 1)
    s.add_soft_clause(tx.int_vector([-2]), 2**53 + 2)
    m.set_input_cnf_storage(s)
    assert m.run() == 30
    w = m.get_witness_data(tx.algorithm_type.zavi)
    assert list(w.get_witness()) == [1, -2] and w.get_optimum_value() == 2**53 + 1
    largest = tx.wcnf_storage()
    largest.add_hard_clause(tx.int_vector([1, 2]))
    largest.add_soft_clause(tx.int_vector([-1]), 2**63 - 1)
    m.set_input_cnf_storage(largest)
    assert m.run() == 101
    assert "The soft weights sum to 9223372036854775807 or more" in capfd.readouterr().out


def brute_force_cost(hard, softs, n):
    """The least cost over all assignments of n variables that satisfy the hard clauses."""
    best = None
    for bits in itertools.product([False, True], repeat=n):
        holds = lambda c: any(bits[abs(l) - 1] == (l > 0) for l in c)  # noqa: E731
        if all(holds(c) for c in hard):
            cost = sum(w for c, w in softs if not holds(c))
            best = cost if best is None else min(best, cost)
    return best


@pytest.mark.parametrize("softs", [
    [([-1], 1.4), ([-2], 0.6), ([-3], 0.6)],            # rounding alone picks x1 (cost 1 against 1.2)
    [([-1], 2.5), ([-2], 1.25), ([-3], 1.25), ([-1, -3], 0.1)],
    [([-1], 0.003), ([-2], 0.002), ([-3], 0.0015)],    # all below one half: rounding makes them ties
])
def test_fractional_weights_from_python_are_scaled_as_the_file_reader_scales_them(zavi, capfd, softs):
    hard = [[1, 2], [1, 3]]
    s = tx.wcnf_storage()
    for c in hard:
        s.add_hard_clause(tx.int_vector(c))
    for c, w in softs:
        s.add_soft_clause(tx.int_vector(c), w)
    zavi.set_input_cnf_storage(s)
    assert zavi.run() == 30
    model = list(zavi.get_witness_data(tx.algorithm_type.zavi).get_witness())
    satisfied = lambda c: any((l > 0) == (model[abs(l) - 1] > 0) for l in c)  # noqa: E731
    assert all(satisfied(c) for c in hard)
    assert abs(sum(w for c, w in softs if not satisfied(c)) - brute_force_cost(hard, softs, 3)) < 1e-12
    assert "Fractional soft weights of the storage are scaled by 10^" in capfd.readouterr().out
    # The storage keeps the weights it was given.
    assert [s.get_soft_clause(i).weight for i in range(len(softs))] == [w for _, w in softs]


@pytest.mark.parametrize("softs,exponent", [
    ([([1], 1.5), ([2], 2.5), ([3], 4.5), ([4], 10.5), ([5], 3.25), ([6], 7.75)], 4),
    ([([1], 2), ([2], 3), ([3], 4), ([4], 11), ([5], 5), ([6], 7)], None),
])
def test_a_files_fractional_weights_are_scaled_by_the_factor_the_log_names(zavi, capfd, tmp_path, softs, exponent):
    """The costs ZAVI reports count in the scaled units; divided by the factor they are the file's."""
    hard = [[-1, -4], [-2, -3], [-3, -6], [-4, -5], [-5, -6]]
    path = tmp_path / "fractional.wcnf"
    path.write_text("p wcnf 6 %d 100\n" % (len(hard) + len(softs)) +
                    "".join("100 %s 0\n" % " ".join(map(str, c)) for c in hard) +
                    "".join("%s %s 0\n" % (w, " ".join(map(str, c))) for c, w in softs))
    zavi.set_cnf_file(str(path))
    assert zavi.run() == 30
    out = capfd.readouterr().out
    factor = 10 ** (exponent or 0)
    optimum = zavi.get_witness_data(tx.algorithm_type.zavi).get_optimum_value()
    assert optimum == brute_force_cost(hard, softs, 6) * factor
    bounds = [int(line.split("bound = ")[1]) for line in out.splitlines() if "bound = " in line]
    assert bounds and bounds[-1] == optimum and min(bounds) == optimum
    told = [line for line in out.splitlines() if "Fractional soft weights of the file are scaled by" in line]
    if exponent is None:
        assert told == []
    else:
        assert len(told) == 1 and told[0].endswith("scaled by 10^%d to whole numbers." % exponent)


def test_soft_constraint_weights_from_the_model_package_reach_the_user(zavi):
    from hb_encoder import Model, SumIt
    model = Model(zavi, "weights")
    x = model.create_variables("x", k=2)
    model.add_constraint(x[0] | x[1])
    model.add_soft_constraint(SumIt([x[0], x[1]]), 2**64, True)
    with pytest.raises(ValueError, match="above 9223372036854775807"):
        model.build_wcnf()
