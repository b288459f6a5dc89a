"""Container mode stores a comparison's clauses natively: the same clauses, numbers, names and errors as the
template road (a formula object per clause, the dumper's text), which the tests run beside it."""
import gc
import itertools

import pytest

import dulmet.talvex as tx
from hb_encoder import Implication, Model, SumIt
from hb_encoder._exceptions import FormulaError
from hb_encoder.core import formulapb, pboperations
from hb_check import hard_clauses, log, tmanager  # noqa: F401 (fixtures)
from pb_check import satisfiable


@pytest.fixture
def quiet():
    """A manager that writes no debug line (the native road is taken only then)."""
    m = tx.manager()
    assert m.init({"log_console_output_level": "error", "log_file_enable": "false"})
    yield m
    m.stop()
    del m
    gc.collect()


# Each case: constraints over x (12 elements) and y (3 x 4); sums of several shapes and encodings, clauses
# whose literals repeat or cancel, a sum that always holds, and sums between other constraints.
CASES = {
    "at least 5 of 12": lambda x, y: [SumIt([x[i] for i in range(12)]) >= 5],
    "at most 2 of 12, exactly 3 of 7": lambda x, y: [SumIt([x[i] for i in range(12)]) <= 2,
                                                     SumIt([x[i] for i in range(7)]) == 3],
    "weighted, both sides": lambda x, y: [3 * x[0] + 2 * x[1] + x[2] + 4 * x[3] <= 5,
                                          SumIt([2 * x[i] for i in range(5)] + [x[6]]) == 4],
    "negative weights": lambda x, y: [x[0] - x[1] + x[2] - 2 * x[3] >= 0],
    "repeated terms": lambda x, y: [SumIt([x[0], x[0], x[1], x[2]]) <= 1,
                                    x[4] + x[4] >= 1, x[5] - x[5] + x[6] == 1],
    "two dimensions": lambda x, y: [SumIt([y[i, j] for i in range(3) for j in range(4)]) == 6],
    "always holds": lambda x, y: [SumIt([x[0], x[1]]) <= 2, SumIt([x[2]]) >= 0],
    "between other constraints": lambda x, y: [~x[0] | ~x[1], SumIt([x[i] for i in range(8)]) >= 3,
                                               Implication(x[2], y[0, 1]), SumIt([x[9], y[1, 1], x[10]]) <= 1,
                                               x[11] | y[2, 3]],
    "negative weights and bounds in lists": lambda x, y: [SumIt([-2 * x[0], x[1], 3 * x[2]]) >= -1,
                                                          SumIt([y[0, 0], -1 * y[1, 1], x[0]]) <= 0,
                                                          SumIt([x[3], 2 * x[3], x[4]]) == 3],
    # clauses and implications of literals, beside sums and shapes left to the template road
    "clauses and implications": lambda x, y: [
        ~x[3] | ~x[1], x[2] | ~y[0, 1] | x[0], Implication(x[4], ~x[5]), Implication(~x[7], x[6]),
        SumIt([x[i] for i in range(6)]) <= 2, Implication(~y[1, 0], ~x[8]), ~x[11], x[8] | x[8],
        x[9] | ~x[9], Implication(x[10], x[10]), Implication(x[10], x[9] | x[1]), y[2, 2] | ~(x[0] & x[1])],
}


def template_road_only(patch):
    patch.setattr(Model, "_Model__native_form", lambda self, c, f: None)
    patch.setattr(Model, "_Model__native_clause", lambda self, c, f: None)


def built(manager, case, native, monkeypatch):
    with monkeypatch.context() as patch:
        if not native:
            template_road_only(patch)
        model = Model(manager, "sums")
        x = model.create_variables("x", i=12)
        y = model.create_variables("y", i=3, j=4)
        for constraint in CASES[case](x, y):
            model.add_constraint(constraint)
        assert model.build_cnf() is True
        storage = model.get_cnf_storage()
        return (list(storage.get_input_lits()), storage.get_variable_count(), storage.get_clause_count(),
                dict(model.get_var_mapping().get_var_map()))


@pytest.mark.parametrize("case", sorted(CASES))
def test_native_road_gives_the_template_roads_clauses(quiet, case, monkeypatch):
    native = built(quiet, case, True, monkeypatch)
    assert native == built(quiet, case, False, monkeypatch)


def test_native_clauses_hold_exactly_the_sum(quiet, monkeypatch):
    # Over every assignment of the sum's inputs, the clauses (auxiliaries free) are satisfiable exactly
    # when the sum lies within its bounds.
    weights, low, high = [2, 1, 3, 1, 2], 3, 5
    model = Model(quiet, "exact")
    x = model.create_variables("x", i=5)
    model.add_constraint(SumIt([w * x[i] for i, w in enumerate(weights)]) >= low)
    model.add_constraint(SumIt([w * x[i] for i, w in enumerate(weights)]) <= high)
    assert model.build_cnf() is True
    clauses = hard_clauses(model.get_cnf_storage())
    numbers = [model.get_var_mapping().get_var_map()["x[%d]" % i] for i in range(5)]
    for bits in itertools.product([False, True], repeat=5):
        total = sum(w for w, b in zip(weights, bits) if b)
        assert satisfiable(clauses, dict(zip(numbers, bits))) == (low <= total <= high), bits


def test_native_road_refuses_a_contradiction_as_the_template_road(quiet, monkeypatch):
    errors = []
    for native in (True, False):
        with monkeypatch.context() as patch:
            if not native:
                patch.setattr(Model, "_Model__native_form", lambda self, c, f: None)
            model = Model(quiet, "never")
            x = model.create_variables("x", i=3)
            with pytest.raises(FormulaError) as error:
                model.add_constraint(SumIt([x[0], x[1], x[2]]) >= 4)
            errors.append(str(error.value))
            model.add_constraint(x[0] | x[1])
            assert model.build_cnf() is True
            errors.append(list(model.get_cnf_storage().get_input_lits()))
    assert errors[0].startswith("Contradiction was detected in formula ") and errors[:2] == errors[2:]


def test_without_debug_lines_no_formula_object_or_text_is_made(quiet, monkeypatch):
    # A comparison in container mode is encoded without a formula object per clause and without the texts
    # only debug lines would show.
    def refuse(*args):
        raise AssertionError("template road taken")

    monkeypatch.setattr(formulapb.FormulaPB, "to_bx", refuse)
    monkeypatch.setattr(pboperations.Sum, "__repr__", refuse)
    monkeypatch.setattr(pboperations.PBVariable, "__repr__", refuse)
    model = Model(quiet, "quiet")
    x = model.create_variables("x", i=30)
    model.add_constraint(SumIt([x[i] for i in range(30)]) >= 7)
    model.add_constraint(SumIt([x[i] for i in range(0, 30, 2)]) <= 3)
    assert model.build_cnf() is True and model.get_cnf_storage().get_clause_count() > 0


def test_with_debug_lines_the_texts_are_logged_as_before(tmanager, log):
    # While debug lines are written, a comparison takes the template road and logs its texts.
    model = Model(tmanager, "loud")
    x = model.create_variables("x", i=3)
    model.add_constraint(SumIt([x[0], x[1], x[2]]) <= 1)
    assert model.build_cnf() is True
    lines = log.lines("debug")
    assert any(line.startswith("FormulaPB before to_bx: Sum(Var(coeff: 1; pb num: 1; bx var: x(0)), ")
               for line in lines)
    assert any(line.startswith("Bx formula from FormulaPB: ") for line in lines)


@pytest.mark.parametrize("constraint", [lambda x: SumIt([x[0], x[5]]) >= 1, lambda x: ~x[0] | ~x[7],
                                        lambda x: Implication(x[9], x[1])], ids=["sum", "clause", "implication"])
def test_an_element_outside_its_shape_is_refused_as_on_the_template_road(quiet, constraint, monkeypatch):
    errors = []
    for native in (True, False):
        with monkeypatch.context() as patch:
            if not native:
                template_road_only(patch)
            model = Model(quiet, "outside")
            x = model.create_variables("x", i=3)
            with pytest.raises(IndexError) as error:
                model.add_constraint(constraint(x))
            errors.append(str(error.value))
    assert errors[0] == errors[1] and "outside its shape" in errors[0]
