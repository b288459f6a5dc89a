"""Every number that crosses into dulmet.talvex is taken exactly or refused naming the argument: no
integer wraps past its width, no fraction is cut off, no imaginary part dropped, no text read as a
number, no float32 turned infinite or zero."""
import decimal
import json
import math
import os
import re
import sys
import types
import warnings
from fractions import Fraction

import numpy as np
import pytest

import dulmet.talvex as tx
from dulmet.talvex import vevo

from child_check import run_child

# ---------------------------------------------------------------------------------------------
# The module's own bindings, walked from its classes and their signatures, so a new binding that
# takes a number is in the table without being listed here.

_SIGNATURE = re.compile(r"^(?:\d+\. )?(\w*)\((.*)\) -> .*$")


def _parameters(text):
    """'self: X, arg0: int, b: int = 1' -> [('self', 'X'), ('arg0', 'int'), ('b', 'int')]."""
    items, depth, current = [], 0, ""
    for ch in text:
        depth += ch in "[(" and 1 or ch in "])" and -1 or 0
        if ch == "," and depth == 0:
            items.append(current)
            current = ""
        else:
            current += ch
    if current.strip():
        items.append(current)
    result = []
    for item in items:
        name, _, kind = item.strip().partition(":")
        result.append((name.strip(), kind.split(" = ")[0].strip()))
    return result


def _overloads(function):
    lines = [line.strip() for line in (function.__doc__ or "").splitlines()]
    if len(lines) > 1 and lines[1] == "Overloaded function.":
        lines = [line for line in lines[2:] if re.match(r"^\d+\. ", line)]
    else:
        lines = lines[:1]
    return [_parameters(m.group(2)) for m in map(_SIGNATURE.match, lines) if m]


def _bindings():
    """(label, callable, overloads, class): every function, method, constructor and property setter of the
    module and its submodules. A method is called through its class with None for self, so only the
    argument conversion runs; a constructor is the class itself (its overloads without self)."""
    found, seen = [], set()

    def scope(module):
        for name, value in sorted(vars(module).items()):
            if isinstance(value, types.ModuleType):
                if value.__name__.startswith(module.__name__ + ".") and value not in seen:
                    seen.add(value)
                    scope(value)
            elif isinstance(value, type):
                if value not in seen:
                    seen.add(value)
                    cls(value)
            elif type(value).__name__ == "builtin_function_or_method":
                found.append((name, value, _overloads(value), None))

    def cls(klass):
        for name, value in sorted(vars(klass).items()):
            label = klass.__name__ + "." + name
            if isinstance(value, property):
                if value.fset is not None:
                    found.append((label, value.fset, [[("self", ""), ("value", p[-1][1])]
                                                      for p in _overloads(value.fset)], klass))
            elif name == "__init__":
                found.append((klass.__name__, klass, [p[1:] for p in _overloads(getattr(klass, name))], None))
            elif isinstance(value, staticmethod):
                found.append((label, getattr(klass, name), _overloads(getattr(klass, name)), None))
            elif callable(value) and "(" in (getattr(value, "__doc__", None) or ""):
                found.append((label, getattr(klass, name), _overloads(getattr(klass, name)), klass))

    scope(tx)
    return found


# Values no parameter of the kind can take exactly, with the refusal's class. The ints are past 64
# bits (every integer width refuses them), the floats need conversion of a kind that loses something.
_BAD = {
    "int": [(2 ** 64, OverflowError), (-2 ** 63 - 1, OverflowError), (1.5, TypeError), (np.float32(1.5), TypeError),
            (math.nan, TypeError), ("2", TypeError), (1 + 2j, TypeError), (np.array([1]), TypeError),
            (Fraction(1), TypeError)],
    "float": [(2 ** 1100, OverflowError), ("2", TypeError), (1 + 2j, TypeError), (np.complex128(1 + 2j), TypeError),
              (np.array([1.5]), TypeError)],
    "List[int]": [([0, 2 ** 64], OverflowError), ([1.5], TypeError), ([np.float32(1.5)], TypeError),
                  (["2"], TypeError)],
    "List[float]": [(["2"], TypeError), ([1 + 2j], TypeError), ([np.complex64(1 + 2j)], TypeError),
                    ([2 ** 1100], OverflowError), ([np.array([1.5])], TypeError)],
    "List[int[9]]": [([2 ** 64] + [1] * 8, OverflowError), ([1.5] * 9, TypeError)],
    "numpy.ndarray[numpy.int32]": [([2 ** 32 + 1], OverflowError), (np.array([2 ** 32]), OverflowError),
                                   ([1.9], ValueError), (np.array([np.nan]), ValueError), (["2"], TypeError),
                                   ([Fraction(3, 2)], ValueError), ([decimal.Decimal("0.5")], ValueError),
                                   ([Fraction(2 ** 32)], OverflowError), ([decimal.Decimal("NaN")], ValueError),
                                   (np.array([1 + 2j]), TypeError), ([[1, 2], [3]], TypeError)],
    "numpy.ndarray[numpy.float64]": [(np.array([1 + 2j]), TypeError), (["2"], TypeError), ([2 ** 1100], OverflowError),
                                     ([None], TypeError)],
    "numpy.ndarray[numpy.uint8]": [([256], OverflowError), ([-1], OverflowError), ([1.5], ValueError)],
}


# Parameter types that could take a bad value of another number kind as what it is (a float takes 1.5):
# where another overload of the same arity has one of these at the position, the value is not tested.
_TAKE_ANYTHING = {"object", "handle", "Any"}


def _cases():
    """(kind, label, callable, parameters, position, bad value, refusal class, class, needs self)
    for every parameter of a number kind, where no other overload of the same arity could take the
    value there as what it is. A method without named parameters is called with None for self (only
    the conversion of its arguments runs); one with names refuses None before any conversion, so it is
    called on an object of its class."""
    cases = []
    for label, function, overloads, klass in _bindings():
        for params in overloads:
            if any(_unbound(k) for _, k in params):
                continue  # takes a type the module has no class for: no call reaches it
            same_arity = [p for p in overloads if len(p) == len(params) and p is not params]
            needs_self = bool(params) and params[0][0] == "self" and any(
                not re.match(r"^arg\d+$", n) for n, _ in params[1:])
            for position, (name, kind) in enumerate(params):
                others = {p[position][1] for p in same_arity}
                if kind not in _BAD or others & (set(_BAD) | _TAKE_ANYTHING) - {kind}:
                    continue
                for bad, refusal in _BAD[kind]:
                    cases.append((kind, label, function, params, position, bad, refusal, klass, needs_self))
    return cases


_PLAIN_TYPES = {"int", "float", "str", "bool", "bytes", "object", "handle", "Any", "slice", "tuple", "list", "dict",
                "function", "capsule", "iterator", "iterable", "sequence", "buffer", ""}


def _class_named(kind):
    """The module's class a signature names: by its dotted name, or by its C++ or bare name where the
    class was registered after the function."""
    module, _, name = kind.rpartition(".")
    if module in sys.modules:
        return getattr(sys.modules[module], name, None)
    name = kind.rpartition("::")[2]
    for scope in (tx, tx.bxpr, tx.pbct, tx.vevo):
        if isinstance(getattr(scope, name, None), type):
            return getattr(scope, name)
    return None


def _unbound(kind):
    if kind in _PLAIN_TYPES or kind in _BAD or kind.startswith(("List[", "Dict[", "Callable[", "Optional[",
                                                                 "numpy.", "Tuple[", "Set[", "Iterator[")):
        return False
    return _class_named(kind) is None


_ALL_CASES = _cases()

# Classes that have no constructor, and how the module gives an object of them.
_MADE_BY = {
    "EncodedClauses": lambda: tx.pbct.encode_terms(tx.pbct.PBConfig(), [1, 2], [1, 1], tx.pbct.Comparator_type.LEQ,
                                                  [1], 3),
}


class _Objects:
    """Plain values and objects of the module's classes for the parameters not under test: pybind11
    stops at the first argument it cannot take, so the ones before the tested one must pass."""

    def __init__(self):
        self._made = {}

    def of(self, klass):
        if klass not in self._made:
            self._made[klass] = self._make(klass)
        return self._made[klass]

    def _make(self, klass):
        if klass.__name__ in _MADE_BY:
            return _MADE_BY[klass.__name__]()
        try:
            return klass()
        except Exception:
            pass
        for params in _overloads(klass.__init__):
            try:
                return klass(*[self.good(k) for _, k in params[1:]])
            except Exception:
                pass
        return None

    def good(self, kind):
        if kind in _BAD:
            return {"int": 0, "float": 0.0, "List[int[9]]": [1] * 9}.get(kind, [])
        plain = {"str": "", "bool": False, "bytes": b"", "list": [], "dict": {}, "tuple": ()}
        if kind in plain or kind.startswith(("List[", "Dict[")):
            return plain.get(kind, [] if kind.startswith("List[") else {})
        klass = _class_named(kind)
        return self.of(klass) if isinstance(klass, type) and not _is_enum(klass) else _first_member(klass)


def _is_enum(klass):
    return hasattr(klass, "__members__")


def _first_member(klass):
    return next(iter(klass.__members__.values())) if klass is not None and _is_enum(klass) else None


def test_the_walk_reaches_the_module_bindings():
    labels = {c[1] for c in _ALL_CASES}
    for expected in ("LinearSolver.changeColsCost", "LinearSolver.passModel", "float_vector", "vec_float.__setitem__",
                     "lp_storage.create_variable_block", "VevoLp.col_cost_", "mdn_shape", "PBConstraint",
                     "wcnf_storage.add_hard_clause", "formula_encoder.create_variables", "EncodedClauses.resolve"):
        assert expected in labels, expected


@pytest.mark.parametrize("make, name, base", [
    (lambda: tx.int_vector([2 ** 32]), "ArgumentOverflowError", OverflowError),
    (lambda: vevo.LinearSolver().deleteCols(1, np.array([1.5])), "ArgumentValueError", ValueError),
])
def test_the_refusal_classes_are_caught_by_their_names_on_the_module(make, name, base):
    refusal = getattr(tx, name)
    assert issubclass(refusal, base) and issubclass(refusal, TypeError)
    with pytest.raises(refusal):
        make()


def _failures(kind):
    """Runs the table's calls for one kind with a manager alive (storages and the like need its
    services when they are made); prints each call before it is made, so a crash names it; returns the
    calls whose bad value was not refused as the table says."""
    made = tx.manager()
    made.init({"log_console_enable": "false"})
    failures, objects = [], _Objects()
    for _, label, function, params, position, bad, refusal, klass, needs_self in (c for c in _ALL_CASES if c[0] == kind):
        name = params[position][0]
        arguments = [objects.good(k) for _, k in params]
        arguments[position] = bad
        if label.endswith(".__setstate__"):
            # It makes an object anew, as a constructor does: called on one not made yet.
            arguments[0] = klass.__new__(klass)
        elif needs_self:
            arguments[0] = objects.of(klass)
            if arguments[0] is None:
                failures.append("%s: no %s to call it on (add a way to make one to _MADE_BY)" % (label, klass))
                continue
        elif params and params[0][0] == "self":
            arguments[0] = None
        print("call", label, name, repr(bad)[:40], flush=True)
        try:
            with warnings.catch_warnings():
                warnings.simplefilter("ignore")
                function(*arguments)
            failures.append("%s(%s=%r): taken" % (label, name, bad))
        except refusal as error:
            if "argument <%s>" % name not in str(error):
                failures.append("%s(%s=%r): %s" % (label, name, bad, str(error).splitlines()[0][:160]))
        except Exception as error:  # another class: the value was not refused as what it is
            failures.append("%s(%s=%r): %s %s" % (label, name, bad, type(error).__name__,
                                                  str(error).splitlines()[0][:160]))
    made.stop()
    return failures


@pytest.mark.parametrize("kind", sorted(_BAD))
def test_every_binding_refuses_a_number_it_cannot_take_naming_the_argument(kind):
    # In a child: a value taken where it must be refused reaches a native call with made-up arguments.
    status, out, err = run_child("""
        import json, sys
        sys.path.insert(0, %r)
        import test_exact_numbers as t
        print("failures", json.dumps(t._failures(%r)))
    """ % (os.path.dirname(__file__), kind), deadline=120)
    assert status == 0, "ended %d after %s\n%s" % (status, out[-1:] or "nothing", err[-2000:])
    failures = json.loads(out[-1][len("failures "):])
    assert not failures, "\n".join(failures[:40]) + "\n(%d in all)" % len(failures)


# ---------------------------------------------------------------------------------------------
# Taken exactly: each framework vector type holds a value as numpy's type of the same width does, or
# refuses it (a float in an integer, a value past the range, a float32 that would be infinite or 0).

_VECTORS = {"s8": np.int8, "u8": np.uint8, "int": np.int32, "u32": np.uint32, "s64": np.int64, "u64": np.uint64,
            "float": np.float32, "double": np.float64}
_VALUES = [0, -1, 127, 128, 255, 256, 2 ** 31 - 1, 2 ** 31, -2 ** 31 - 1, 2 ** 32, 2 ** 63 - 1, 2 ** 63, 2 ** 64 - 1,
           2 ** 64, -2 ** 63 - 1, True, np.int64(-5), np.uint64(2 ** 64 - 1), 1.5, 2.0, np.float32(1.5), math.nan,
           math.inf, -math.inf, 1e308, -1e308, 1e-50, 1e-45, 3.4e38, 2 ** 1100, "2", "\u00e9" * 30, 1 + 2j,
           np.complex64(1), None]


def _held(dtype, value):
    """The value as numpy's dtype holds it exactly, or None where it must be refused."""
    if value is None or isinstance(value, (str, complex, np.complexfloating)):
        return None
    if np.issubdtype(dtype, np.integer):
        if isinstance(value, (float, np.floating)):
            return None
        info = np.iinfo(dtype)
        return int(value) if info.min <= int(value) <= info.max else None
    if isinstance(value, int) and abs(value) > 2 ** 1023:
        return None
    number = float(value)
    with np.errstate(all="ignore"):
        held = dtype(number)
    if (math.isfinite(number) and not np.isfinite(held)) or (number != 0.0 and held == 0.0):
        return None
    return float(held)


@pytest.mark.parametrize("suffix", _VECTORS)
def test_a_vector_holds_each_value_exactly_or_refuses_it_naming_the_argument(suffix):
    vector, dtype = getattr(tx, suffix + "_vector"), _VECTORS[suffix]
    for value in _VALUES:
        held = _held(dtype, value)
        # As a list element (position 0), as the fill value of (count, value), and set at an index.
        for make, argument in ((lambda: vector([value]), "arg0"), (lambda: vector(1, value), "arg1"),
                               (lambda: _set(vector(1, 0), value), "arg1")):
            if held is None:
                with pytest.raises(TypeError, match="argument <%s>" % argument):
                    make()
                continue
            got = make()[0]
            assert got == held or (math.isnan(held) and math.isnan(got)), (suffix, value, got)


def _set(v, value):
    v[0] = value
    return v


# ---------------------------------------------------------------------------------------------
# vevo: a refused index or value leaves the model as it was, and its optimum.

OK, ERR = vevo.VevoStatus.kOk, vevo.VevoStatus.kError
INF = vevo.kVevoInf


def _solver():
    h = vevo.LinearSolver()
    assert h.setOptionValue("output_flag", False) == OK
    # max 2 x0 + 3 x1  s.t.  x0 + x1 <= 4,  0 <= x <= 3: optimum 11 at (1, 3).
    assert h.passModel(2, 1, 2, 1, -1, 0.0, [2, 3], [0, 0], [3, 3], [-INF], [4], [0, 1], [0, 0], [1.0, 1.0],
                       []) == OK
    return h


def _model(h):
    lp = h.getLp()
    return (lp.num_col_, lp.num_row_, lp.col_cost_, lp.col_lower_, lp.col_upper_, lp.row_lower_, lp.row_upper_,
            lp.a_matrix_.start_, lp.a_matrix_.index_, lp.a_matrix_.value_, lp.integrality_)


def _pass(h, **changed):
    args = dict(num_col=2, num_row=1, num_nz=2, a_format=1, sense=-1, offset=0.0, col_cost=[2, 3], col_lower=[0, 0],
                col_upper=[3, 3], row_lower=[-INF], row_upper=[4], a_start=[0, 1], a_index=[0, 0],
                a_value=[1.0, 1.0], integrality=[])
    args.update(changed)
    return h.passModel(*args.values())


def _pass_with_hessian(h, **changed):
    args = dict(num_col=2, num_row=1, num_nz=2, q_num_nz=1, a_format=1, q_format=1, sense=-1, offset=0.0,
                col_cost=[2, 3], col_lower=[0, 0], col_upper=[3, 3], row_lower=[-INF], row_upper=[4], a_start=[0, 1],
                a_index=[0, 0], a_value=[1.0, 1.0], q_start=[0, 1], q_index=[0], q_value=[1.0], integrality=[])
    args.update(changed)
    return h.passModel(*args.values())


_REFUSED = [
    ("column index past 2^32 (would be column 1)", lambda h: h.changeColsBounds(1, np.array([2 ** 32 + 1]), [0.0], [0.0]),
     OverflowError, "arg1"),
    ("cost index 2^32 (would be column 0)", lambda h: h.changeColsCost(1, np.array([2 ** 32]), [5.0]), OverflowError,
     "arg1"),
    ("deleted column 2^32", lambda h: h.deleteCols(1, np.array([2 ** 32])), OverflowError, "arg1"),
    ("deleted column 1.9", lambda h: h.deleteCols(1, [1.9]), ValueError, "arg1"),
    ("deleted column NaN", lambda h: h.deleteVars(1, [math.nan]), ValueError, "arg1"),
    ("deleted row -2^63-1", lambda h: h.deleteRows(1, [-2 ** 63 - 1]), OverflowError, "arg1"),
    ("variable type 257", lambda h: h.changeColsIntegrality(1, [0], [257]), OverflowError, "arg2"),
    ("complex cost", lambda h: h.changeColsCost(1, [0], np.array([5 + 1j])), TypeError, "arg2"),
    ("cost as a text", lambda h: h.changeColsCost(1, [0], ["5"]), TypeError, "arg2"),
    ("row entry index 0.9", lambda h: h.addRow(0.0, 1.0, 1, [0.9], [1.0]), ValueError, "arg3"),
    ("cost column 2^32", lambda h: h.changeColCost(2 ** 32, 5.0), OverflowError, "arg0"),
    ("cost column as a numpy float", lambda h: h.changeColCost(np.float32(0.7), 5.0), TypeError, "arg0"),
    ("bound past a double", lambda h: h.changeColBounds(0, 0.0, 2 ** 1100), OverflowError, "arg2"),
    ("fewer indices than the count", lambda h: h.changeColsCost(2, [0], [5.0, 6.0]), ValueError, "indices"),
    # passModel names its arguments as its size checks do, in each of its forms.
    ("integrality past 2^32 (would be integer)", lambda h: _pass(h, integrality=[2 ** 32 + 1, 0]), OverflowError,
     "integrality"),
    ("matrix index 2^32 (would be row 0)", lambda h: _pass(h, a_index=[2 ** 32, 0]), OverflowError, "a_index"),
    ("matrix index 0.9", lambda h: _pass(h, a_index=[0.9, 0]), ValueError, "a_index"),
    ("matrix start 1.5", lambda h: _pass(h, a_start=[0, 1.5]), ValueError, "a_start"),
    ("column count 1.5", lambda h: _pass(h, num_col=1.5), TypeError, "num_col"),
    ("offset as a text", lambda h: _pass(h, offset="1"), TypeError, "offset"),
    ("Hessian count 2^32 in the full form", lambda h: _pass_with_hessian(h, q_num_nz=2 ** 32), OverflowError,
     "q_num_nz"),
    ("Hessian index 0.5 in the full form", lambda h: _pass_with_hessian(h, q_index=[0.5]), ValueError, "q_index"),
    ("Hessian start 0.5", lambda h: h.passHessian(2, 1, 1, [0, 0.5], [0], [1.0]), ValueError, "start"),
    ("deleted column Fraction(3, 2)", lambda h: h.deleteCols(1, [Fraction(3, 2)]), ValueError, "arg1"),
    ("deleted column Decimal 0.5", lambda h: h.deleteCols(1, np.array([decimal.Decimal("0.5")])), ValueError, "arg1"),
    ("deleted column Decimal infinity", lambda h: h.deleteCols(1, [decimal.Decimal("Infinity")]), ValueError, "arg1"),
    ("cost index Fraction 2^32", lambda h: h.changeColsCost(1, [Fraction(2 ** 32)], [5.0]), OverflowError, "arg1"),
    # A number argument takes no array of one element, real or integer.
    ("cost as an array of one", lambda h: h.changeColCost(0, np.array([1.5])), TypeError, "arg1"),
    ("cost column as an array of one", lambda h: h.changeColCost(np.array([0]), 5.0), TypeError, "arg0"),
    ("bound as a 2-d array of one", lambda h: h.changeColBounds(0, np.array([[0.0]]), 1.0), TypeError, "arg1"),
    # An integer argument keeps Python's rule: no whole Fraction or Decimal, as no 2.0.
    ("cost column as a whole Fraction", lambda h: h.changeColCost(Fraction(1), 5.0), TypeError, "arg0"),
    ("cost column as a whole Decimal", lambda h: h.changeColCost(decimal.Decimal(1), 5.0), TypeError, "arg0"),
]


@pytest.mark.parametrize("call,error,argument", [r[1:] for r in _REFUSED], ids=[r[0] for r in _REFUSED])
def test_a_refused_vevo_argument_leaves_the_model_and_its_optimum(call, error, argument):
    h = _solver()
    before = _model(h)
    with pytest.raises(error, match="argument <%s>" % argument):
        call(h)
    assert _model(h) == before
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(11.0)


@pytest.mark.parametrize("indices", [[1], np.array([1], dtype=np.int64), np.array([1], dtype=np.uint64),
                                     np.array([1], dtype=np.int8), [1.0], np.array([1.0], dtype=np.float32),
                                     [np.int16(1)], [Fraction(1)], [decimal.Decimal("1.000")],
                                     np.array([Fraction(2, 2)], dtype=object), [np.uint8(1), decimal.Decimal(1)][1:]],
                         ids=repr)
def test_vevo_takes_whole_indices_of_any_type(indices):
    h = _solver()
    assert h.changeColsCost(1, indices, np.array([7], dtype=np.float32)) == OK
    assert h.getLp().col_cost_ == [2.0, 7.0]


def test_whole_fractions_and_decimals_are_the_ints_they_hold_in_every_integer_array():
    # Deleted columns, changed bounds' indices and integrality: each array an int32 one within the call.
    h = _solver()
    assert h.changeColsIntegrality(2, [Fraction(0), decimal.Decimal(1)], np.array([Fraction(1), 1], dtype=object)) == OK
    assert h.getLp().integrality_ == [vevo.VevoVarType.kInteger] * 2
    assert h.changeColsBounds(1, [decimal.Decimal("1E0")], [Fraction(1)], [decimal.Decimal("2.5")]) == OK
    assert h.getLp().col_lower_ == [0.0, 1.0] and h.getLp().col_upper_ == [3.0, 2.5]
    assert h.deleteCols(1, np.array([[Fraction(4, 4)]], dtype=object)) == OK and h.getNumCol() == 1


@pytest.mark.parametrize("value,held", [(np.array(1.5), 1.5), (np.float64(1.5), 1.5), (Fraction(3, 2), 1.5),
                                        (decimal.Decimal("1.5"), 1.5), (np.array(2), 2.0)], ids=repr)
def test_a_number_of_no_dimensions_is_taken_on_both_sides(value, held):
    h = _solver()
    assert h.changeColCost(np.array(1), value) == OK and h.getLp().col_cost_ == [2.0, held]


def test_vevo_takes_empty_arrays_where_the_count_is_zero():
    h = _solver()
    before = _model(h)
    assert h.changeColsCost(0, [], []) == OK and h.deleteRows(0, np.array([], dtype=np.int64)) == OK
    assert _model(h) == before


@pytest.mark.parametrize("option,value,status,read", [
    ("time_limit", 2 ** 40, OK, 2.0 ** 40),             # past 32 bits: the double it is
    ("mip_rel_gap", np.float32(0.5), OK, 0.5),          # a numpy float: a double, not a bool
    ("mip_rel_gap", np.float16(0.25), OK, 0.25),
    ("mip_rel_gap", 1, OK, 1.0),                        # an int for a double option
    ("threads", np.int64(2), OK, 2),
    ("output_flag", np.bool_(True), OK, True),
    ("presolve", "off", OK, "off"),
    ("threads", 2.5, ERR, 0),                           # a double for an int option: HiGHS refuses it
    ("time_limit", True, ERR, math.inf),                # a bool for a double option
])
def test_option_values_are_taken_as_what_they_are(option, value, status, read):
    h = vevo.LinearSolver()
    assert h.setOptionValue(option, value) == status
    got = h.getOptionValue(option)
    assert got[0] == OK and got[1] == read and type(got[1]) is type(read)


@pytest.mark.parametrize("field", ["weight", "offset", "coefficients", "abs_tolerance", "rel_tolerance"])
def test_a_nan_in_an_added_linear_objective_is_refused(field):
    h = _solver()
    obj = vevo.VevoLinearObjective()
    obj.weight, obj.offset, obj.coefficients = 1.0, 0.0, [1.0, 1.0]
    setattr(obj, field, [math.nan, 1.0] if field == "coefficients" else math.nan)
    assert h.addLinearObjective(obj) == ERR
    # Nothing was added: the model's own objective is solved.
    assert h.run() == OK and h.getObjectiveValue() == pytest.approx(11.0)


# ---------------------------------------------------------------------------------------------
# A callback is a callable or None: anything else is refused when it is given, the callback before
# it kept.

class _Calls:
    def __init__(self):
        self.seen = 0

    def __call__(self, *args):
        self.seen += 1

    def method(self, *args):
        self.seen += 1


@pytest.mark.parametrize("given", [1, "f", 1.5, [], object(), np.int64(1), b"f"], ids=lambda v: type(v).__name__)
def test_a_callback_that_cannot_be_called_is_refused_naming_the_argument(given):
    h = _solver()
    kept = _Calls()
    assert h.setCallback(kept, None) == OK and h.startCallback(vevo.cb.VevoCallbackType.kCallbackSimplexInterrupt) == OK
    with pytest.raises(TypeError, match=r"^LinearSolver.setCallback: argument <arg0>: a callable or None is expected"):
        h.setCallback(given, None)
    assert h.run() == OK and kept.seen > 0


def test_every_kind_of_callable_and_none_is_taken_as_a_callback():
    for make in (lambda c: c, lambda c: c.method, lambda c: (lambda *args: c(*args))):
        h = _solver()
        calls = _Calls()
        assert h.setCallback(make(calls), None) == OK
        assert h.startCallback(vevo.cb.VevoCallbackType.kCallbackSimplexInterrupt) == OK
        assert h.run() == OK and calls.seen > 0
        assert h.setCallback(None, None) == OK and h.run() == OK
