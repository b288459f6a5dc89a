"""The MaxSAT engine from Python: a weighted storage solved on the DADE unit."""
import gc
import itertools
from fractions import Fraction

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


# Fractional weight families against the exact optimum. The scale gives the largest weight
# `zavi.weight_scale_level` (6) significant digits: weights 10^e times larger, those below 1 counting
# as 1 and the others rounded. Where every scaled weight is whole the model is optimal in the
# file's own weights; elsewhere its cost is within what the scale changed.
def _digits(rng, places):
    return "".join(rng.choice("0123456789") for _ in range(places - 1)) + rng.choice("123456789")


WEIGHT_FAMILIES = {
    "halves": lambda rng: "%d.5" % rng.randint(0, 20),
    "3 decimals": lambda rng: "%d.%s" % (rng.randint(0, 40), _digits(rng, 3)),
    "5 decimals": lambda rng: "%d.%s" % (rng.randint(0, 9), _digits(rng, 5)),
    "mixed": lambda rng: rng.choice(["%d", "%d.5", "%d.25", "%d.125"]) % rng.randint(1, 30),
    "wide range": lambda rng: "%d.%s" % (rng.randint(1, 9) * 10 ** rng.randint(0, 6) // 10, _digits(rng, 2)),
    "tiny": lambda rng: "0.000000%s" % _digits(rng, 3),
    "large with decimals": lambda rng: rng.choice(["%d.%d" % (rng.randint(110000000000, 860000000000), rng.randint(0, 9)),
                                                   "%d000000.5" % rng.randint(1, 9)]),
}
EXACT_FAMILIES = {"halves", "3 decimals", "5 decimals", "mixed", "tiny"}


def _weighted_formula(family, seed):
    """Hard clauses (satisfiable) and soft clauses with weight texts over at most 10 variables."""
    rng = __import__("random").Random("%s/%d" % (family, seed))
    n = rng.randint(6, 10)
    lit = lambda: rng.choice([-1, 1]) * rng.randint(1, n)  # noqa: E731
    while True:
        hard = [[lit() for _ in range(rng.randint(2, 3))] for _ in range(rng.randint(2, n))]
        softs = [([lit() for _ in range(rng.randint(1, 2))], WEIGHT_FAMILIES[family](rng)) for _ in range(rng.randint(8, 14))]
        if len({w for _, w in softs}) > 1 and _falsified_sets(n, hard, softs):
            return n, hard, softs


def _falsified_sets(n, hard, softs):
    """The set of falsified soft clauses of every assignment that satisfies the hard clauses."""
    sets = set()
    for bits in itertools.product([False, True], repeat=n):
        holds = lambda c: any(bits[abs(l) - 1] == (l > 0) for l in c)  # noqa: E731
        if all(holds(c) for c in hard):
            sets.add(frozenset(i for i, (c, _) in enumerate(softs) if not holds(c)))
    return sets


def _scale_exponent(weights, level=6):
    """level - ceil(log10(largest)), exactly."""
    largest, a = max(weights), 0
    while Fraction(10) ** a < largest:
        a += 1
    while Fraction(10) ** (a - 1) >= largest:
        a -= 1
    return level - a


def _solve_each(formulas, road, tmp_path, capfd):
    """Status, model, reported optimum and log of each formula on one road. The manager is
    released here, so a failed check after it leaves none behind for the next test."""
    m = tx.manager()
    assert m.init({"zavi.algorithm_enable": "true", "zavi.use_c_solver": "false"})
    answers = []
    for k, (n, hard, softs) in enumerate(formulas):
        if road == "file":
            path = tmp_path / ("weights-%d.wcnf" % k)
            path.write_text("".join("h %s 0\n" % " ".join(map(str, c)) for c in hard) +
                            "".join("%s %s 0\n" % (w, " ".join(map(str, c))) for c, w in softs))
            m.set_cnf_file(str(path))
        else:
            s = tx.wcnf_storage()
            s.set_variable_count(n)
            for c in hard:
                s.add_hard_clause(tx.int_vector(c))
            for c, w in softs:
                s.add_soft_clause(tx.int_vector(c), float(w))
            if road == "storage scaled by the caller":
                assert s.check_weights_scale()
            m.set_input_cnf_storage(s)
        status = m.run()
        record = m.get_witness_data(tx.algorithm_type.zavi)
        answers.append((status, set(record.get_witness()), record.get_optimum_value(), capfd.readouterr().out))
    m.stop()
    del m, record
    gc.collect()
    return answers


@pytest.mark.parametrize("road", ["file", "storage", "storage scaled by the caller"])
@pytest.mark.parametrize("family", list(WEIGHT_FAMILIES))
def test_fractional_weight_families_reach_the_optimum_within_the_scale(capfd, tmp_path, family, road):
    _check_within_the_scale([_weighted_formula(family, seed) for seed in range(4)], family, road, tmp_path, capfd)


# From 2^52 on a double holds no fraction: the file's text keeps it, so the scale, the warning and the
# rounding are those of the text's value (a float from Python has lost it already).
PAST_2_52 = {"past 2^52": lambda rng: "%d.%s" % (rng.randint(2 ** 52, 3 * 2 ** 52), _digits(rng, rng.randint(1, 3)))}


def test_fractions_past_2_52_are_scaled_and_rounded_as_the_text_writes_them(capfd, tmp_path):
    WEIGHT_FAMILIES.update(PAST_2_52)
    try:
        formulas = [_weighted_formula("past 2^52", seed) for seed in range(6)]
    finally:
        del WEIGHT_FAMILIES["past 2^52"]
    # The largest weight's text lies above the power of ten its double is: the scale is 10^-11.
    formulas.append((1, [], [([1], "10000000000000000.5"), ([-1], "3")]))
    _check_within_the_scale(formulas, "past 2^52", "file", tmp_path, capfd)


@pytest.mark.parametrize("weight, bound", [("4503599627370497.5", 4503599627370498), ("4503599627370496.5", 4503599627370497),
                                           ("9007199254740993.25", 9007199254740993), ("4503599627370497.0", 4503599627370497)])
def test_a_lone_weight_past_2_52_rounds_as_its_text(capfd, tmp_path, weight, bound):
    """Weights all equal are not scaled: the one soft clause costs its text's value rounded half up."""
    [(status, model, reported, out)] = _solve_each([(1, [[-1]], [([1], weight)])], "file", tmp_path, capfd)
    assert (status, model, reported) == (30, {-1}, bound)
    assert ("Soft weights at the scale 10^0 are not all whole: <0> below 1 count as 1 and <1> are rounded"
            in out) == (not weight.endswith(".0"))


def _check_within_the_scale(formulas, family, road, tmp_path, capfd):
    for (n, hard, softs), (status, model, reported, out) in zip(formulas, _solve_each(formulas, road, tmp_path, capfd)):
        weights = [Fraction(w) for _, w in softs]
        e = _scale_exponent(weights)
        scaled = [w * Fraction(10) ** e for w in weights]
        # What the scale may change, in the file's units: a weight below 1 becomes 1, another moves
        # by half a unit at most.
        change = [0 if x == int(x) and x >= 1 else (1 - x if x < 1 else Fraction(1, 2)) for x in scaled]
        precision = sum(change) / Fraction(10) ** e
        assert (precision == 0) == (family in EXACT_FAMILIES)
        falsified = _falsified_sets(n, hard, softs)
        optimum = min(sum(weights[i] for i in f) for f in falsified)
        assert status == 30
        assert all(any(l in model for l in c) for c in hard)
        missed = [i for i, (c, _) in enumerate(softs) if not any(l in model for l in c)]
        cost = sum(weights[i] for i in missed)
        assert optimum <= cost <= optimum + precision, (softs, float(cost), float(optimum))
        # The costs the run reports count in the scaled units (unless a tie left the rounding open).
        whole = [max(1, int(x + Fraction(1, 2))) for x in scaled]
        if all(x < 1 or x - int(x) != Fraction(1, 2) for x in scaled):
            assert reported == sum(whole[i] for i in missed) == min(sum(whole[i] for i in f) for f in falsified)
        told = "of the file" if road == "file" else "of the storage"
        if road != "storage scaled by the caller" and e != 0:
            assert "Fractional soft weights %s are scaled by 10^%d to whole numbers." % (told, e) in out
        assert ("are not all whole" in out) == (precision != 0)


@pytest.mark.parametrize("road", ["file", "storage", "storage scaled by the caller"])
def test_large_weights_with_a_half_keep_their_order(capfd, tmp_path, road):
    """x1 costs 9000000.5 false and 4000001 true. Scaled until every weight was 1, the model was x1 = 0."""
    softs = [([1], "9000000.5"), ([-1], "2000000.5"), ([-1], "2000000.5")]
    [(status, model, reported, out)] = _solve_each([(1, [], softs)], road, tmp_path, capfd)
    assert (status, model, reported) == (30, {1}, 400000)
    assert "Soft weights at the scale 10^-1 are not all whole: <0> below 1 count as 1 and <3> are rounded" in out
