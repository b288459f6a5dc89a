import itertools
import os
import random
import re
import sys
import time

import pytest

import dulmet.talvex as tx
from hb_encoder import (And, AndIt, Equiv, IfThenElse, Implication, Model, One, Or, OrIt, Sum, SumIt, Xor, XorIt,
                        Zero, pow_expression)
from hb_encoder._exceptions import BuildError, FormulaError, TargetError, VariableError
from hb_encoder.encode.expressions import Expression
from hb_check import INDEX_FORMS, hard_clauses, log, soft_clauses, tmanager  # noqa: F401 (fixtures)
from pb_check import satisfiable
from sat_check import dade  # noqa: F401 (fixture)

PARAMS = {"dade.algorithm_enable": "true", "witness_interpreter_use": "true", "log_console_output_level": "trace",
          "log_file_enable": "false"}


# Direct evaluation of formula text: the same names, bound to plain Python truth values and integers.
class B:
    def __init__(self, value):
        self.value = bool(value)

    def __invert__(self):
        return B(not self.value)


class PyBx:
    and_s = staticmethod(lambda items: B(all(i.value for i in items)))
    or_s = staticmethod(lambda items: B(any(i.value for i in items)))
    xor_s = staticmethod(lambda items: B(sum(i.value for i in items) % 2))
    eq_s = staticmethod(lambda items: B(len({i.value for i in items}) <= 1))
    impl_s = staticmethod(lambda p, q: B(not p.value or q.value))
    ite_s = staticmethod(lambda s, d1, d0: d1 if s.value else d0)
    one = staticmethod(lambda: B(True))
    zero = staticmethod(lambda: B(False))


class PyComparators:
    LEQ, GEQ, BOTH = "LEQ", "GEQ", "BOTH"


class PyPb:
    Comparator_type = PyComparators


class PyFormulaPB:
    def __init__(self, total, comparator, *border):
        self.total, self.comparator, self.border = total, comparator, border

    def to_bx(self, manager):
        k = self.border[0]
        return B({"LEQ": self.total <= k, "GEQ": self.total >= k, "BOTH": self.total == k}[self.comparator])


class Record:
    def __init__(self, value):
        self.value = value

    def to_bx(self):
        return B(self.value)

    def to_pb(self):
        return int(self.value)


def direct(model, expression, point, values):
    """The truth value (or, for a pseudo-Boolean function, the integer value) of an expression's text."""
    ns = {"bx": PyBx, "pb": PyPb, "FormulaPB": PyFormulaPB, "Sum": lambda *t: sum(t), "manager": None}
    for name, family in model._variables.items():
        ns[name] = (lambda f: lambda *items: Record(values[f(*items)]))(family)
    ns.update(point)
    result = eval(str(expression), ns)
    return result.to_bx().value if isinstance(result, Record) else (result.value if isinstance(result, B) else result)


def points(foralls):
    names = list(foralls)
    return [dict(zip(names, combo)) for combo in itertools.product(*[list(v) for v in foralls.values()])]


def assignments(n, first=1):
    for bits in itertools.product([False, True], repeat=n):
        yield {first + k: b for k, b in enumerate(bits)}


def new_model(tmanager, name="m"):
    model = Model(tmanager, name)
    x = model.create_variables("x", i=3)
    y = model.create_variables("y", j=2, k=2)
    i, j, k = model.get_indexes(["i", "j", "k"])
    return model, x, y, i, j, k


def random_expression(rng, x, y, bound, depth):
    """A random Boolean expression over the model's families, using only the indexes bound by the for-alls."""
    def atom():
        choices = [lambda: x[rng.randrange(3)], lambda: y[rng.randrange(2), rng.randrange(2)]]
        if "i" in bound:
            choices += [lambda: x[bound["i"]], lambda: x[bound["i"] + 1]]
        if "j" in bound:
            choices.append(lambda: y[bound["j"], rng.randrange(2)])
        if "j" in bound and "k" in bound:
            choices.append(lambda: y[bound["j"], bound["k"]])
        return rng.choice(choices)()

    def pb_term():
        parts = [rng.choice([1, 2, -1, 3]) * atom() for _ in range(rng.randint(1, 3))]
        total = parts[0]
        for part in parts[1:]:
            total = total + part if rng.random() < 0.7 else total - part
        return total

    def comparison():
        forms = [lambda: pb_term() <= rng.randint(-1, 3), lambda: pb_term() >= rng.randint(-1, 3),
                 lambda: pb_term() == rng.randint(0, 2), lambda: Sum(x["a"], a=range(3)) <= rng.randint(0, 2),
                 lambda: SumIt([atom(), atom(), atom()]) >= rng.randint(1, 2),
                 lambda: Sum(pow_expression(2, "a") * x["a"], a=range(3)) >= rng.randint(1, 6)]
        if "j" in bound:
            forms.append(lambda: Sum(y[bound["j"], "b"], b=range(2)) == 1)
        return rng.choice(forms)()

    def build(d):
        if d == 0:
            return atom() if rng.random() < 0.6 else comparison()
        form = rng.randrange(11)
        sub = lambda: build(d - 1)  # noqa: E731
        return [lambda: sub() & sub(), lambda: sub() | sub(), lambda: sub() ^ sub(), lambda: ~sub(),
                lambda: Equiv(sub(), sub()), lambda: Implication(sub(), sub()),
                lambda: IfThenElse(sub(), sub(), sub()), lambda: AndIt([sub(), sub()]),
                lambda: OrIt([sub(), sub(), sub()]), lambda: XorIt([sub(), sub()]),
                lambda: rng.choice([lambda: Or(x["a"] & sub(), a=range(2)), lambda: And(sub() | x["a"], a=[0, 2]),
                                    lambda: Xor(x["a"], a=range(3)) | sub()])()
                ][form]()

    return build(depth)


FORALLS = [{}, {"i": range(2)}, {"j": [0, 1]}, {"j": range(2), "k": [1, 0]}, {"i": [1], "j": [0]}]


def storage_holds(clauses, n):
    return [satisfiable(clauses, a) for a in assignments(n)]


@pytest.mark.parametrize("seed", range(12))
def test_random_hard_models_match_their_constraints_and_dade(dade, tmanager, seed):
    rng = random.Random(seed)
    model, x, y, i, j, k = new_model(tmanager, "random%d" % seed)
    named = {"i": i, "j": j, "k": k}
    kept = []
    for _ in range(rng.randint(2, 4)):
        foralls = dict(rng.choice(FORALLS))
        expression = random_expression(rng, x, y, {n: named[n] for n in foralls}, rng.randint(0, 2))
        truth = [all(direct(model, expression, p, a) for p in points(foralls)) for a in assignments(7)]
        try:
            model.add_constraint(expression, **foralls)
        except FormulaError as error:
            assert str(error).startswith("Contradiction was detected in formula")
            assert not any(direct(model, expression, p, a) for p in points(foralls) for a in assignments(7))
            continue
        kept.append(truth)
    assert model.build_cnf() is True
    storage = tmanager.get_input_cnf_storage()
    assert storage is model.get_cnf_storage()
    clauses = hard_clauses(storage)
    assert storage.get_clause_count() == len(clauses)
    expected = [all(t[n] for t in kept) for n in range(2 ** 7)]
    assert storage_holds(clauses, 7) == expected
    status = tmanager.run()
    assert status == (10 if any(expected) else 20)
    if status == 10:
        interpreter = tmanager.get_witness_interpreter()
        values = list(interpreter.get_sat_var_values("x").get_data()) + \
            list(interpreter.get_sat_var_values("y").get_data())
        assert set(values) <= {0, 1}
        assert expected[int("".join(str(v) for v in values), 2)]


@pytest.mark.parametrize("seed", range(6))
def test_soft_models_price_every_assignment_as_the_objective(tmanager, seed):
    rng = random.Random(100 + seed)
    model, x, y, i, j, k = new_model(tmanager)
    model.add_constraint(x[0] | y[0, 0])
    costs = []
    for _ in range(rng.randint(1, 3)):
        forms = [(lambda: rng.choice([1, 2, -3]) * x[rng.randrange(3)] - y[rng.randrange(2), 1], {}),
                 (lambda: Sum(y[j, "b"], b=range(2)) - x[0], {"j": [0, 1]}),
                 (lambda: 2 * x[i] + x[i + 1], {"i": range(2)}),
                 (lambda: SumIt([x[2], y[j, 0]]), {"j": range(2)})]
        make, foralls = rng.choice(forms)
        objective = make()
        weight, minimization = rng.randint(1, 3), rng.random() < 0.5
        model.add_soft_constraint(objective, weight=weight, minimization=minimization, **foralls)
        sign = 1 if minimization else -1
        costs.append(lambda a, o=objective, f=foralls, w=weight, s=sign:
                     s * w * sum(direct(model, o, p, a) for p in points(f)))
    assert model.build_wcnf() is True
    storage = model.get_cnf_storage()
    softs = soft_clauses(storage)
    total = sum(w for _, w in softs)
    assert storage.get_weight_limit() > total
    gaps = set()
    for a in assignments(7):
        violated = sum(w for lits, w in softs if not any(a[abs(l)] == (l > 0) for l in lits))
        gaps.add(violated - sum(c(a) for c in costs))
    assert len(gaps) == 1
    assert model.build_wcnf() is True                      # a model with soft constraints builds again


def test_border_loop_reaches_the_optimum_with_one_bound_per_build(dade, tmanager):
    coefs = [3, -2, 4, 1, 2]
    model = Model(tmanager, "loop")
    x = model.create_variables("x", i=5)
    model.add_constraint(Sum(x["a"], a=range(5)) >= 2)
    model.add_constraint(x[0] | x[1] | x[2])
    model.add_constraint(Implication(x[3], x[1]))
    hard = [a for a in assignments(5) if sum(a.values()) >= 2 and (a[1] or a[2] or a[3]) and (not a[4] or a[2])]
    objective = lambda a: sum(c * a[n + 1] for n, c in enumerate(coefs))  # noqa: E731
    optimum = min(objective(a) for a in hard)
    model.add_target(SumIt([c * x[n] for n, c in enumerate(coefs)]))
    border, best, builds = sum(c for c in coefs if c > 0), None, 0
    while True:
        assert model.build_cnf(border, True) is True
        builds += 1
        clauses = hard_clauses(model.get_cnf_storage())
        assert model.get_cnf_storage().get_clause_count() == len(clauses)
        assert storage_holds(clauses, 5) == [a in hard and objective(a) <= border for a in assignments(5)]
        status = tmanager.run()
        if status == 20:
            break
        assert status == 10
        values = tmanager.get_witness_interpreter().get_sat_var_values("x").get_data()
        found = {n + 1: bool(v) for n, v in enumerate(values)}
        assert found in hard and objective(found) <= border
        best = objective(found)
        border = best - 1
        tmanager.stop()
        assert tmanager.init(PARAMS)
    assert best == optimum and builds >= 2


def test_construction_and_variables(tmanager, log):
    model = Model(tmanager, "m")
    assert log.lines("info") == [" python version : " + tx.get_python_version(), "     model name : m",
                                 "           ztfe : False", "    add new var : dummy_var{'d': 1} = [1]"]
    assert list(model._variables) == ["dummy_var"] and model._used_vars == {"dummy_var"}
    assert model._shift_target_variable == 1 and model.get_name() == "m"
    x = model.create_variables("x", i=3, j=4)
    assert log.lines("info") == ["    add new var : x{'i': 3, 'j': 4} = [12]"]
    assert (x.st_shift, model._shift_target_variable, x.shifts) == (1, 13, [4, 1])
    z = model.create_variables("z")
    assert (z.st_shift, model._shift_target_variable, z()) == (13, 14, 13)
    assert model.create_variables("xé", a=0).st_shift == 14 and model._shift_target_variable == 14
    assert model.get_cnf_storage() is None and model.get_var_mapping() is None and model.use_target is False
    i = model.get_indexes(["i"])
    a, b = model.get_indexes("ab")
    assert (str(i), str(a), str(b)) == ("i", "a", "b") and model._indexes["a"] is a
    assert model.get_var_index(7) == 7
    assert Model.__doc__.startswith("\n    Main class of pseudo-boolean model\n")
    assert Model.create_variables.__doc__ == ("\n        Provides variables for writing expressions.\n"
                                              "        :param name: name for variable.\n"
                                              "        :param dims: dimensions of a variable with index names.\n"
                                              "        :return: variable for writing expression.\n        ")


RESERVED = "Names '_bxpr_aux' and '_pbct_aux' are reserved. Change the name to a valid one"
LETTERS = "Variable must have a non-empty name containing only letters"
SIZES = "Dimension sizes must be non-negative integers"
REFUSALS = [
    ("empty_name", lambda m: m.create_variables(""), ValueError, LETTERS),
    ("digit", lambda m: m.create_variables("x1"), ValueError, LETTERS),
    ("underscore", lambda m: m.create_variables("x_y"), ValueError, LETTERS),
    ("reserved_family", lambda m: m.create_variables("_pbct_aux"), ValueError, LETTERS),
    ("dummy", lambda m: m.create_variables("dummy_var"), VariableError, "Variable named dummy_var is already in use"),
    ("twice", lambda m: m.create_variables("x"), VariableError, "Variable named x is already in use"),
    ("negative_size", lambda m: m.create_variables("w", i=-1), ValueError, SIZES),
    ("float_size", lambda m: m.create_variables("w", i=2.0), ValueError, SIZES),
    ("bool_size", lambda m: m.create_variables("w", i=True), ValueError, SIZES),
    ("beyond_numbers", lambda m: m.create_variables("w", i=10 ** 6, j=10 ** 6), ValueError,
     "Variable w of shape (1000000, 1000000) has 1000000000000 elements: its numbers would pass the largest "
     "variable number 2147483647"),
    # x holds 1 and 2: numbers 3 .. 2^31 would pass the last one by one.
    ("one_beyond", lambda m: m.create_variables("w", i=2 ** 31 - 2), ValueError,
     "Variable w of shape (2147483646,) has 2147483646 elements: its numbers would pass the largest "
     "variable number 2147483647"),
    ("no_indexes", lambda m: m.get_indexes([]), ValueError,
     "The indexes parameter must contain a non-empty sequence of index names"),
    ("reserved_index", lambda m: m.get_indexes(["i", "_bxpr_aux"]), VariableError, RESERVED),
    ("index_of_family", lambda m: m.get_indexes(["x"]), VariableError, "Index named x is already in use"),
    ("not_expression", lambda m: m.add_constraint(True), TypeError,
     "Variable 'constraint' must contain only objects of type 'Expression'"),
    ("soft_not_soft", lambda m: m.add_soft_constraint(m._variables["x"][0] <= 1), FormulaError,
     "Input constraint cannot be converted to a soft constraints"),
    ("target_not_soft", lambda m: m.add_target(m._variables["x"][0] & m._variables["x"][1]), TargetError,
     "Target is not a pseudo-boolean function without border"),
    ("wcnf_without_soft", lambda m: m.build_wcnf(), BuildError,
     "Unable to build WCNF storage because this model has CNF format"),
    ("no_container", lambda m: m.build_cnf(), BuildError, "The model doesn't contain any formula container"),
]


@pytest.mark.parametrize("call,error,message", [r[1:] for r in REFUSALS], ids=[r[0] for r in REFUSALS])
def test_refusals_are_logged_once_and_raised(tmanager, log, call, error, message):
    model = Model(tmanager, "m")
    model.create_variables("x", i=2)
    log.lines()
    with pytest.raises(error) as caught:
        call(model)
    assert caught.value.args == (message,)
    assert log.lines("error") == [message]


_OWN = "a name the package keeps for its own, as every name beginning with '__'"
# Names that would break the generated Python text, or hide a name it relies on; refused where they are made,
# in both modes. Before, each was taken and the constraint failed with SyntaxError, TypeError or AttributeError.
NAMES = [
    # (make, name, reason)
    ("family", "lambda", "a Python keyword"), ("family", "for", "a Python keyword"),
    ("family", "True", "a Python keyword"), ("family", "range", "a built-in name of formula text"),
    ("family", "max", "a built-in name of formula text"), ("family", "bx", "a name of the formula namespace"),
    ("family", "manager", "a name of the formula namespace"), ("family", "Sum", "a name of the formula namespace"),
    ("index", "for", "a Python keyword"), ("index", "None", "a Python keyword"),
    ("index", "bx", "a name of the formula namespace"), ("index", "FormulaPB", "a name of the formula namespace"),
    ("index", "len", "a built-in name of formula text"),
    # The evaluation's own names: a text's numbers, the builtins, for-all ranges (each overwrote or hid the index:
    # ~x[i] | x[3] over range(3) built no clause).
    ("index", "__text_number_0", _OWN), ("index", "__builtins__", _OWN), ("index", "__import__", _OWN),
    ("index", "__forall_i", _OWN), ("index", "_", _OWN), ("family", "__text_number_0", _OWN),
    ("family", "__builtins__", _OWN), ("family", "_", _OWN),
]


@pytest.mark.parametrize("use_encoder", [False, True], ids=["container", "encoder"])
@pytest.mark.parametrize("make,name,reason", NAMES, ids=[n[0] + "_" + n[1] for n in NAMES])
def test_names_the_formula_text_cannot_hold_are_refused(tmanager, log, use_encoder, make, name, reason):
    model = Model(tmanager, "names", use_formula_encoder=use_encoder)
    x = model.create_variables("x", i=3)
    i = model.get_indexes(["i"])
    log.lines()
    with pytest.raises(VariableError) as caught:
        model.create_variables(name, i=2) if make == "family" else model.get_indexes(["j", name])
    message = "Name '" + name + "' is reserved (" + reason + "). Change the name to a valid one"
    assert caught.value.args == (message,)
    assert log.lines("error") == [message]
    assert name not in model._shapes and name not in model._manager.name2genvar
    # The model still works with the names it has.
    model.add_constraint(x[i] | ~x[0], i=range(3))
    assert model.build_cnf() is True


def test_an_index_name_that_is_no_identifier_is_refused(tmanager, log):
    model = Model(tmanager, "names")
    for name in ("i j", "1i", "i-1", ""):
        with pytest.raises(VariableError) as caught:
            model.get_indexes([name])
        assert caught.value.args == ("Index name '" + name + "' is not a Python identifier",)
    assert model.get_indexes(["i2", "_k"])[1].name == "_k"


STATES = [
    # (set-up, call, error, message)
    ("soft_then_hard", lambda m, x: m.add_soft_constraint(x[0]), lambda m, x: m.add_constraint(x[1]), TargetError,
     " - Soft constraint has already been defined."),
    ("soft_then_target", lambda m, x: m.add_soft_constraint(x[0]), lambda m, x: m.add_target(x[1]), FormulaError,
     "Current model already works with WCNF"),
    ("soft_then_cnf", lambda m, x: m.add_soft_constraint(x[0]), lambda m, x: m.build_cnf(), BuildError,
     "Unable to build CNF storage because this model has WCNF format"),
    ("target_then_hard", lambda m, x: m.add_target(x[0]), lambda m, x: m.add_constraint(x[1]), TargetError,
     "Target has already been defined "),
    ("target_then_soft", lambda m, x: m.add_target(x[0]), lambda m, x: m.add_soft_constraint(x[1]), FormulaError,
     "Current model already works with CNF"),
    ("target_without_border", lambda m, x: m.add_target(x[0]), lambda m, x: m.build_cnf(5), BuildError,
     "Border or minimization arguments are not defined, but target is set"),
    ("target_contradiction", lambda m, x: m.add_target(x[0] + x[1]), lambda m, x: m.build_cnf(-1, True),
     FormulaError, "Contradiction was detected in target"),
    ("wcnf_after_cnf", lambda m, x: (m.add_constraint(x[0]), m.build_cnf()), lambda m, x: m.build_wcnf(),
     BuildError, "Unable to build WCNF storage because this model has CNF format"),
    ("late_family", lambda m, x: m.add_constraint(x[0]), lambda m, x: m.create_variables("w", i=2), VariableError,
     "Variables must be created before the first constraint"),
]


@pytest.mark.parametrize("setup,call,error,message", [s[1:] for s in STATES], ids=[s[0] for s in STATES])
def test_state_refusals(tmanager, log, setup, call, error, message):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=2)
    setup(model, x)
    log.lines()
    with pytest.raises(error) as caught:
        call(model, x)
    assert caught.value.args == (message,)
    assert log.lines("error") == [message]
    assert not model._manager.name2pb and model._manager.cnt_pbvar == 0


def test_contradiction_and_redundancy_name_the_callers_line(tmanager, log):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=2)
    line = sys._getframe().f_lineno + 2
    with pytest.raises(FormulaError) as caught:
        model.add_constraint(Zero)
    message = "Contradiction was detected in formula model.add_constraint(Zero), line %d" % line
    assert str(caught.value) == message
    assert log.lines("error") == [message]
    assert model._formula_container is not None and model._formula_container.num_clauses == 0
    model.add_constraint(x[0] & ~x[0] | One)
    line = sys._getframe().f_lineno - 1
    assert log.lines("warning") == ["Redundant constraint was detected in formula "
                                    "model.add_constraint(x[0] & ~x[0] | One), line %d" % line]
    model.add_constraint(x[1])
    assert model._formula_container.num_clauses == 1


def test_failed_evaluation_resets_the_registry(tmanager):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=2)
    with pytest.raises(NameError):
        model.add_constraint(x[0] & Expression("undefined"))
    assert model._manager.name2pb == {} and model._manager.cnt_pbvar == 0
    with pytest.raises(TypeError):
        model.add_constraint(x[0] * pow_expression(2, 1) <= 1)
    assert model._manager.name2pb == {}
    model.add_constraint(Sum(x["a"], a=range(2)) == 1)
    assert model.build_cnf() is True
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 2) == [False, True, True, False]


def test_build_lines_mapping_and_handover(tmanager, log):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=3)
    model.add_constraint(x[0] | x[1])
    log.lines()
    assert model.build_cnf(7, False) is True               # state None: the arguments are ignored
    lines = log.lines("info")
    assert lines[0] == "      CNF build : started. Model <m>; Target variables = 3"
    assert re.fullmatch(r"         action : CNF build finished\. Duration = \d\d:\d\d:\d\d\.\d{3}", lines[1])
    assert model._is_wcnf is None and model.use_target is False       # a build leaves the form as it was
    assert tmanager.get_input_cnf_storage() is model.get_cnf_storage()
    mapping = model.get_var_mapping()
    assert mapping is not model.get_var_mapping()
    assert dict(mapping.get_var_map()) == {"dummy_var[0]": 0, "x[0]": 1, "x[1]": 2, "x[2]": 3}
    soft = Model(tmanager, "s")
    y = soft.create_variables("y", i=2)
    soft.add_soft_constraint(y[0] + y[1], weight=2, minimization=True)
    log.lines()
    assert soft.build_wcnf() is True
    assert log.lines("info") == ["     WCNF build : started. Model <s>; Target variables = 2",
                                 "         action : WCNF build finished."]
    assert tmanager.get_input_cnf_storage() is soft.get_cnf_storage()
    assert soft_clauses(soft.get_cnf_storage()) == [([-1], 2.0), ([-2], 2.0)]


def test_model_without_variables_of_its_own_builds_and_returns_false(tmanager, log):
    model = Model(tmanager, "m")
    model.add_constraint(One)
    assert model.build_cnf() is False
    assert tmanager.get_input_cnf_storage() is model.get_cnf_storage()
    assert tmanager.get_witness_interpreter() is None


@pytest.mark.parametrize("owner", [None, 5, "manager", tx.wcnf_storage])
def test_model_without_manager_is_refused(log, owner):
    message = "Model needs a talvex manager, not " + type(owner).__name__
    for mode in (False, True):
        with pytest.raises(TypeError) as caught:
            Model(owner, "m", mode)
        assert caught.value.args == (message,)
        assert log.lines() == [message]


# For-all ranges given as text, evaluated at each point of the ranges before them. Each case: the ranges, the
# constraint over the 8 x 8 family q and the indexes i, j, k, and the clauses of one instance.
STRING_RANGES = [
    ("queens_diagonals", dict(i=range(8), j=range(8), k="range(1, 8 - max(i, j))"),
     lambda q, i, j, k: ~(q[i, j] & q[i + k, j + k]), 4),
    ("triangle", dict(i=[0, 2, 5], j="range(i)"), lambda q, i, j, k: q[i, j] | q[j, i], 1),
    ("text_first", dict(i="range(2, 5)", j=range(2)), lambda q, i, j, k: ~q[i, j] | q[j, i], 1),
    ("empty", dict(i=range(3), j="range(0)"), lambda q, i, j, k: q[i, j], 1),
]


def range_points(foralls):
    """The points of for-all ranges, text ranges evaluated at each point of the loops before them."""
    found = [{}]
    for name, values in foralls.items():
        found = [dict(p, **{name: v}) for p in found for v in (eval(values, dict(p)) if isinstance(values, str)
                                                                else values)]
    return found


@pytest.mark.parametrize("foralls,constraint,per_point", [c[1:] for c in STRING_RANGES],
                         ids=[c[0] for c in STRING_RANGES])
def test_string_ranges_count_their_points(tmanager, foralls, constraint, per_point):
    model = Model(tmanager, "ranges")
    q = model.create_variables("q", i=8, j=8)
    i, j, k = model.get_indexes(["i", "j", "k"])
    model.add_constraint(constraint(q, i, j, k), **foralls)
    model.add_constraint(~(q[i, 0] & q[i, 1]), i=range(2))     # 2 instances of 4 clauses and one auxiliary
    count = len(range_points(foralls))
    assert model.build_cnf() is True
    storage = model.get_cnf_storage()
    clauses = hard_clauses(storage)
    assert storage.get_clause_count() == len(clauses) == count * per_point + 8
    # Auxiliary numbers follow the 64 cells and the reserved variable without a gap, block after block.
    numbers = sorted({abs(lit) for clause in clauses for lit in clause} | set(range(1, 65)))
    assert numbers == list(range(1, len(numbers) + 1)) and storage.get_variable_count() == len(numbers)
    last = {n: v for n, v in model.get_var_mapping().get_var_map().items() if n.startswith("_bxpr_aux[1,")}
    assert sorted(last.values()) == [len(numbers) - 1, len(numbers)]
    model.save_to_file("ranges")
    with open("ranges.cnf") as f:
        lines = f.read().splitlines()
    body = [line for line in lines if line and line[0] not in "cp%"]
    assert [line for line in lines if line.startswith("p ")] == ["p cnf %d %d" % (len(numbers), len(body))]
    assert len(body) == len(clauses)


def test_string_ranges_match_the_figures_of_the_queens_diagonals(tmanager):
    model = Model(tmanager, "queens")
    q = model.create_variables("q", i=8, j=8)
    i, j, k = model.get_indexes(["i", "j", "k"])
    model.add_constraint(~(q[i, j] & q[i + k, j + k]), i=range(8), j=range(8), k="range(1, 8 - max(i, j))")
    model.add_constraint(~(q[0, 0] & q[2, 2]))
    assert model._formula_container.num_clauses == 560 + 4
    assert model.build_cnf() is True
    # 140 instances of one auxiliary each take 65 .. 204: the next constraint's auxiliary is 205.
    assert dict(model.get_var_mapping().get_var_map())["_bxpr_aux[1,0,0]"] == 205


def test_string_ranges_weigh_soft_constraints_by_their_points(tmanager):
    model = Model(tmanager, "soft_ranges")
    q = model.create_variables("q", i=3, j=3)
    i, j = model.get_indexes(["i", "j"])
    model.add_soft_constraint(q[i, j], 3, False, i=range(3), j="range(i + 1)")  # 6 points of weight 3
    assert model.build_wcnf() is True
    storage = model.get_cnf_storage()
    assert len(soft_clauses(storage)) == 6 and storage.get_weight_limit() == 6 * 3 + 1


def test_files_and_warm_start_values(tmanager, log):
    model = Model(tmanager, "hardmodel")
    model.save_to_file()
    assert [f for f in os.listdir(".") if "cnf" in f] == []   # no container yet: nothing written
    x = model.create_variables("x", i=3)
    model.add_preliminary_var_value(5)
    assert log.lines("debug") == ["Preliminary variable value was added: 5"]
    model.add_constraint(x[0] | ~x[2])
    model.build_cnf()
    model.save_to_file()
    model.save_to_file("out")
    log.lines()
    assert sorted(f for f in os.listdir(".") if f.endswith("cnf")) == ["hardmodel.cnf", "out.cnf"]
    model.add_preliminary_var_value(3, True)
    model.add_preliminary_var_value(3)
    assert log.lines("debug") == ["Preliminary variable value was added: -3", "Preliminary variable value was added: 3"]
    assert list(tmanager.get_input_cnf_storage().get_prefatory_values()) == [-3]
    soft = Model(tmanager, "softmodel")
    y = soft.create_variables("y", i=2)
    soft.add_soft_constraint(y[0] - y[1])
    soft.build_wcnf()
    soft.save_to_file()
    assert os.path.exists("softmodel.wcnf")
    # The writer adds the extension of the file's kind only when the name lacks it.
    os.mkdir("sub")
    for owner, name, written in ((model, "named.cnf", "named.cnf"), (model, "sub/named.cnf", "sub/named.cnf"),
                                 (model, "named.wcnf", "named.wcnf.cnf"), (model, "dotted.v1", "dotted.v1.cnf"),
                                 (soft, "weighted.wcnf", "weighted.wcnf"), (soft, "weighted.cnf", "weighted.cnf.wcnf")):
        owner.save_to_file(name)
        assert os.path.exists(written), name
    assert not [f for f in os.listdir(".") + os.listdir("sub") if f.endswith((".cnf.cnf", ".wcnf.wcnf"))]
    for name, result in (("reset", None), ("check_another_witness", False)):
        assert getattr(model, name)() is result
    assert model.set_witness([1]) is None and model.set_another_witness([1]) is None
    assert model.save_metrics_json("m.json") is False and model.save_metrics_csv("m.csv") is False
    assert not os.path.exists("m.json")


class StandInEncoder:
    def __init__(self, generated=True):
        self.calls, self.generated, self.storage, self.mapping = [], generated, None, None

    def __getattr__(self, name):
        def call(*args):
            self.calls.append((name,) + args)
        return call

    def generate_cnf(self):
        self.calls.append(("generate_cnf",))
        self.storage = tx.wcnf_storage()
        self.storage.add_hard_clause([1, 2])
        self.mapping = tx.var_mapping()
        self.mapping.set_var_map({"dummy_var[0]": 0, "x[0]": 1, "x[1]": 2})
        self.mapping.build_inverse_map()
        return self.generated

    def get_cnf_storage(self):
        return self.storage

    def get_var_mapping(self):
        return self.mapping

    def check_another_witness(self):
        self.calls.append(("check_another_witness",))
        return True


class StandInManager:
    def __init__(self, encoder):
        self.encoder, self.calls = encoder, []

    def create_formula_encoder(self, name):
        self.calls.append(("create_formula_encoder", name))
        return self.encoder

    def __getattr__(self, name):
        return lambda *args: self.calls.append((name,) + args)


def test_encoder_mode_forwards_everything(tmanager, log):
    encoder = StandInEncoder()
    manager = StandInManager(encoder)
    model = Model(manager, "enc", use_formula_encoder=True)
    assert model._variables == {} and model._used_vars == set() and model._shift_target_variable == 0
    x = model.create_variables("x", i=3, j=4)
    model.create_variables("x", i=1)
    z = model.create_variables("z")
    assert (x.st_shift, z.st_shift, model._shift_target_variable) == (0, 0, 14)
    i = model.get_indexes(["i"])
    model.add_constraint(Sum(x[i, "b"], b=range(4)) <= 1, i=range(3))
    model.add_target(x[0, 0] + x[1, 1])
    assert model._is_wcnf is None
    model.add_constraint(x[0, 0])
    model.add_soft_constraint(x[0, 1], weight=2, minimization=True)
    assert model._is_wcnf is True
    assert model.build_wcnf() is True
    assert manager.calls[0] == ("create_formula_encoder", "enc")
    assert encoder.calls == [
        ("create_variables", "x", [3, 4]), ("create_variables", "x", [1]), ("create_variables", "z", []),
        ("add_constraint", "FormulaPB(Sum(*[x(i,b).to_pb() for b in range(0, 4)]), pb.Comparator_type.LEQ, 1)"
         ".to_bx(manager)", "Foralls: {'i': range(0, 3)}"),
        ("add_constraint", "x(0,0)", "Foralls: {}"),
        ("add_soft_constraint", "Sum(*[x(0,1).to_pb()])", "Foralls: {}", 2, True),
        ("generate_cnf",)]
    assert [c[0] for c in manager.calls[1:]] == ["set_input_cnf_storage", "set_witness_interpreter"]
    assert manager.calls[1][1] is encoder.storage
    assert log.lines("info")[-1] == "         action : WCNF build finished(formula encoder)."
    assert model.get_cnf_storage() is encoder.storage and model.get_var_mapping() is encoder.mapping
    encoder.calls.clear()
    assert model.save_metrics_json("m.json") is None and model.save_metrics_csv("m.csv") is None
    model.reset()
    model.set_witness([1, -2])
    model.set_another_witness([1, 2])
    assert model.check_another_witness() is True
    assert encoder.calls == [("save_metrics_json", "m.json"), ("save_metrics_csv", "m.csv"), ("reset",),
                             ("set_witness", [1, -2]), ("set_another_witness", [1, 2]), ("check_another_witness",)]
    target_encoder = StandInEncoder()
    cnf = Model(StandInManager(target_encoder), "c", use_formula_encoder=True)
    cnf.add_target(Sum(cnf.create_variables("x", i=2)["a"], a=range(2)))
    assert cnf.build_cnf(1, True) is True                  # the target's bound of this build goes as a constraint
    assert target_encoder.calls[-2:] == [
        ("add_constraint", "FormulaPB(Sum(*[x(a).to_pb() for a in range(0, 2)]), pb.Comparator_type.LEQ, 1)"
         ".to_bx(manager)", "Foralls: {}"), ("generate_cnf",)]
    assert log.lines("info")[-1].startswith("         action : CNF build finished (formula encoder). Duration = ")


def test_encoder_mode_numbers_families_after_the_encoders_dummy_var(log):
    encoder = StandInEncoder()
    model = Model(StandInManager(encoder), "e", use_formula_encoder=True)
    with pytest.raises(ValueError, match=r"^Variable w of shape \(2147483648,\) has 2147483648 elements"):
        model.create_variables("w", i=2 ** 31)
    assert encoder.calls == [] and model._shift_target_variable == 0
    model.create_variables("w", i=2 ** 31 - 1)                 # numbers 1 .. 2^31 - 1
    assert encoder.calls == [("create_variables", "w", [2 ** 31 - 1])]


@pytest.mark.parametrize("manager,message", [
    (StandInManager(None), "Unable to create formula encoder <enc>"),
])
def test_encoder_that_cannot_be_created(log, manager, message):
    model = Model(manager, "enc", use_formula_encoder=True)
    with pytest.raises(BuildError) as caught:
        model.create_variables("x", i=2)
    assert str(caught.value) == message and log.lines("error") == [message]
    assert model.save_metrics_json("m") is False


def test_encoder_failing_to_generate_is_a_build_error(log):
    model = Model(StandInManager(StandInEncoder(generated=False)), "enc", use_formula_encoder=True)
    model.add_constraint(model.create_variables("x", i=2)[0])
    with pytest.raises(BuildError) as caught:
        model.build_cnf()
    message = "Formula encoder failed to generate CNF for model <enc>"
    assert str(caught.value) == message and log.lines("error") == [message]


def test_formula_texts_reach_only_plain_builtins(tmanager):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=3, j=3)
    i, j = model.get_indexes(["i", "j"])
    for text in ("__import__('os')", "open('f')", "eval('1')"):
        with pytest.raises(NameError):
            model.add_constraint(Expression(text))
    model.add_constraint(Sum(x[i, j], i=range(3), j="sorted(range(i))") <= 1, k="reversed(range(1))")
    assert model.build_cnf() is True
    clauses = hard_clauses(model.get_cnf_storage())
    triangle = [4, 7, 8]                                   # x[1,0], x[2,0], x[2,1]
    assert storage_holds(clauses, 9) == [sum(a[n] for n in triangle) <= 1 for a in assignments(9)]
    other = Model(tmanager, "o")
    x = other.create_variables("x", i=3)
    i = other.get_indexes(["i"])
    # A string range is evaluated where it is added, with the same builtins.
    with pytest.raises(NameError):
        other.add_constraint(x[i], i="__import__('os').listdir('.')")


def test_missing_storage_or_mapping_from_the_encoder(log):
    class NoStorage(StandInEncoder):
        def get_cnf_storage(self):
            return None

    class NoMapping(StandInEncoder):
        def get_var_mapping(self):
            return None

    for build, message in ((lambda m: (m.add_constraint(m.create_variables("x")[0]), m.build_cnf()),
                            "CNF storage is empty"),
                           (lambda m: (m.add_soft_constraint(m.create_variables("x")[0]), m.build_wcnf()),
                            "WCNF storage is empty")):
        with pytest.raises(BuildError) as caught:
            build(Model(StandInManager(NoStorage()), "enc", use_formula_encoder=True))
        assert str(caught.value) == message and log.lines("error") == [message]
    manager = StandInManager(NoMapping())
    model = Model(manager, "enc", use_formula_encoder=True)
    model.add_constraint(model.create_variables("x")[0])
    assert model.build_cnf() is False
    assert log.lines("error") == ["Variable mapping is empty"]
    assert [c[0] for c in manager.calls] == ["create_formula_encoder", "set_input_cnf_storage"]
    assert model._is_wcnf is None


def test_soft_terms_without_weight_add_nothing(tmanager):
    model = Model(tmanager, "m")
    x = model.create_variables("x", i=2)
    model.add_soft_constraint(SumIt([]), weight=3)
    model.add_soft_constraint(x[1], weight=2, minimization=True)
    model.add_soft_constraint(x[0] + x[1], weight=0)         # costs nothing: no clause, hard or soft
    model.add_soft_constraint(0 * x[0] - 3 * x[1], minimization=True)
    assert model.build_wcnf() is True
    assert soft_clauses(model.get_cnf_storage()) == [([-2], 2.0), ([2], 3.0)]
    assert hard_clauses(model.get_cnf_storage()) == []


def test_target_replacement_and_redundant_bounds(tmanager, log):
    model = Model(tmanager, "t")
    x = model.create_variables("x", i=3)
    model.add_constraint(x[0] | x[1])
    model.add_target(x[0] + x[1] + x[2])
    assert model.use_target is True
    model.add_target(x[0] + 2 * x[2])
    assert log.lines("warning") == ["Target already used"] and model.use_target is True
    assert model.build_cnf(3, True) is True                  # x0 + 2 x2 <= 3 always holds
    assert log.lines("warning") == ["Redundant constraint was detected in target"]
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 3) == [a[1] or a[2] for a in assignments(3)]
    assert model.build_cnf(0, False) is True                 # 0 and False are given values
    assert "Building target" in log.lines("info")
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 3) == [a[1] or a[2] for a in assignments(3)]
    assert model.build_cnf(2, False) is True
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 3) == \
        [(a[1] or a[2]) and a[1] + 2 * a[3] >= 2 for a in assignments(3)]
    assert model.build_cnf(1, True) is True                  # the earlier bound is gone
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 3) == \
        [(a[1] or a[2]) and a[1] + 2 * a[3] <= 1 for a in assignments(3)]
    assert model.build_cnf(5, True) is True                  # a bound that always holds leaves no bound behind
    assert storage_holds(hard_clauses(model.get_cnf_storage()), 3) == [a[1] or a[2] for a in assignments(3)]
    assert model.get_cnf_storage().get_clause_count() == len(hard_clauses(model.get_cnf_storage()))


@pytest.mark.parametrize("encoder", [False, True], ids=["container", "encoder"])
def test_index_arithmetic_constraints_hold_the_elements_integers_give(tmanager, encoder):
    for form, f in enumerate(INDEX_FORMS):
        model = Model(tmanager, "form%d" % form, encoder)
        x = model.create_variables("x", n=40)
        i, j, k = model.get_indexes(["i", "j", "k"])
        model.add_constraint(x[f(i, j) + 10], i=range(3), j=range(3))
        # k runs in the comprehension that And writes: evaluated, its integer stands beside the index i.
        model.add_constraint(And(x[f(i, k) + 10], k=range(3)), i=range(3))
        assert model.build_cnf() is True
        units = sorted(clause[0] for clause in hard_clauses(model.get_cnf_storage()))
        assert units == sorted(2 * [f(a, b) + 11 for a in range(3) for b in range(3)]), (form, str(f(i, j)))


SUDOKU = ["53..7....", "6..195...", ".98....6.", "8...6...3", "4..8.3..1", "7...2...6", ".6....28.", "...419..5",
          "....8..79"]


@pytest.mark.parametrize("encoder", [False, True], ids=["container", "encoder"])
def test_sudoku_with_index_arithmetic_is_solved_and_checked(dade, tmanager, encoder):
    model = Model(tmanager, "sudoku", encoder)
    x = model.create_variables("x", r=9, c=9, v=9)
    r, c, v, br, bc, dr, dc = model.get_indexes(["r", "c", "v", "br", "bc", "dr", "dc"])
    nine = range(9)
    model.add_constraint(Sum(x[r, c, v], v=nine) == 1, r=nine, c=nine)
    model.add_constraint(Sum(x[r, c, v], c=nine) == 1, r=nine, v=nine)
    model.add_constraint(Sum(x[r, c, v], r=nine) == 1, c=nine, v=nine)
    # The boxes: the integer of the comprehension (dr, dc) stands beside the index on either side.
    model.add_constraint(Sum(x[3 * br + dr, bc * 3 + dc, v], dr=range(3), dc=range(3)) == 1,
                         br=range(3), bc=range(3), v=nine)
    for row, line in enumerate(SUDOKU):
        for col, digit in enumerate(line):
            if digit != ".":
                model.add_constraint(x[row, col, int(digit) - 1])
    assert model.build_cnf() is True
    assert tmanager.run() == 10
    values = tmanager.get_witness_interpreter().get_sat_var_values("x").get_data()
    grid = [[[values[81 * row + 9 * col + k] for k in nine] for col in nine] for row in nine]
    assert all(sum(grid[row][col]) == 1 for row in nine for col in nine)
    digits = [[grid[row][col].index(1) + 1 for col in nine] for row in nine]
    units = [[(row, col) for col in nine] for row in nine] + [[(row, col) for row in nine] for col in nine] + \
        [[(3 * b + d // 3, 3 * e + d % 3) for d in nine] for b in range(3) for e in range(3)]
    assert all(sorted(digits[row][col] for row, col in unit) == list(range(1, 10)) for unit in units)
    assert all(digits[row][col] == int(digit) for row, line in enumerate(SUDOKU) for col, digit in enumerate(line)
               if digit != ".")


# Eight container-mode models built at once: the names a text's numbers are bound to are made by whichever
# thread first needs them. Before, two threads could make the same name, and every model of the process then
# bound two numbers to it (wrong clauses). The list of names yields the interpreter at each new name, so threads
# meet there every time instead of now and then.
class _YieldingList(list):
    def append(self, item):
        time.sleep(0.0005)
        super().append(item)


@pytest.mark.threads
def test_models_built_at_once_in_threads_get_their_own_clauses(tmanager, monkeypatch):
    import threading
    from functools import reduce
    from operator import or_
    from hb_encoder.core import text_forms
    monkeypatch.setattr(text_forms, "_number_names", _YieldingList())
    n, count = 24, 8
    barrier = threading.Barrier(count)
    built, failed = {}, []

    def build(k):
        try:
            model = Model(tmanager, "race%d" % k)
            x = model.create_variables("x", i=n)
            constraints = [reduce(or_, [~x[j] if j % 2 else x[j] for j in range(c)]) for c in range(1, n + 1)]
            barrier.wait()
            for constraint in constraints:
                model.add_constraint(constraint)
            model.build_cnf()
            built[k] = sorted(sorted(c) for c in hard_clauses(model.get_cnf_storage()))
        except Exception as error:   # reported below, on the test's thread
            failed.append(repr(error))

    threads = [threading.Thread(target=build, args=(k,)) for k in range(count)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert failed == []
    # Constraint c is the clause x[0] | ~x[1] | x[2] ... over its first c elements, numbered from 1.
    expected = sorted(sorted(-(j + 1) if j % 2 else j + 1 for j in range(c)) for c in range(1, n + 1))
    assert [k for k in range(count) if built[k] != expected] == []
