import copy
import typing as tp
import keyword
import os
import sys
import traceback
import re
from functools import reduce
from numbers import Integral
from operator import mul
from datetime import datetime, timedelta

import dulmet.talvex as tx
import dulmet.talvex.bxpr as bx
import dulmet.talvex.pbct as pb

from hb_encoder.encode.variables import Variable, Index, ElementIndexChecker
from hb_encoder.encode.expressions import Comparison, Expression
from hb_encoder.core.formula_container import FormulaContainer
from hb_encoder.core.dumper import _FORMULA_BUILTINS
from hb_encoder.core.text_forms import evaluate_text, number_position, split_numbers, form_text
from hb_encoder.core.range_forms import count_points, forall_reads, forall_ranges, foralls_texts, index_values, \
    point_constraints, range_reads, refuse_unknown_range_name, unfixed_range
from hb_encoder.core import pboperations, formulapb, manager, variable
from hb_encoder._exceptions import VariableError, FormulaError, TargetError, BuildError
from hb_encoder.core.hb_logger import *
from hb_encoder.core.plain_numbers import plain_number


# What a model asks of its manager.
_MANAGER_METHODS = ("create_formula_encoder", "set_input_cnf_storage", "get_input_cnf_storage",
                    "set_witness_interpreter", "get_witness_interpreter")
# DIMACS variable numbers are 32-bit signed integers.
_LAST_VARIABLE = 2 ** 31 - 1
# Names the fixed part of the evaluation namespace binds; a family or an index of such a name would hide them.
_NAMESPACE_NAMES = ("Sum", "FormulaPB", "bx", "pb", "manager")


def _label(label: str, text: str) -> str:
    return f"{label:>15} : {text}"


def _refuse(error: type, message: str) -> tp.NoReturn:
    log_e(message)
    raise error(message)


def _check_package_name(name) -> None:
    # The evaluation binds names of its own beside the model's (a text's numbers, for-all ranges, the builtins),
    # all beginning with '__'; a family or an index of such a name would be overwritten by them, or hide them.
    if isinstance(name, str) and (name.startswith("__") or name == "_"):
        _refuse(VariableError, "Name '" + name + "' is reserved (a name the package keeps for its own, as every "
                "name beginning with '__'). Change the name to a valid one")


def _check_formula_name(name) -> None:
    # Family and index names become names of the generated Python text: a keyword breaks its syntax, and a
    # built-in or a fixed namespace name the text relies on would be hidden by the family or the index.
    if not isinstance(name, str):
        _refuse(VariableError, "Name " + repr(name) + " is not a string")
    _check_package_name(name)
    if keyword.iskeyword(name):
        reason = "a Python keyword"
    elif name in _FORMULA_BUILTINS:
        reason = "a built-in name of formula text"
    elif name in _NAMESPACE_NAMES:
        reason = "a name of the formula namespace"
    else:
        return
    _refuse(VariableError, "Name '" + name + "' is reserved (" + reason + "). Change the name to a valid one")


def _evaluate(text: str, namespace: tp.Dict[str, tp.Any]):
    # Python's compiler refuses deep nesting with one of these; the package reports it as its own error.
    try:
        return evaluate_text(text, namespace)
    except (RecursionError, MemoryError) as error:
        _refuse(FormulaError, "Formula is nested too deeply to evaluate (" + type(error).__name__ + ")")
    except SyntaxError as error:
        if "too many nested" not in str(error):
            raise
        _refuse(FormulaError, "Formula is nested too deeply to evaluate (" + error.msg + ")")


class _NotPlain(Exception):
    pass


class _NumberedTerm(object):
    __slots__ = ("pb_var",)

    def __init__(self, pb_var: int) -> None:
        self.pb_var = pb_var

    def to_pb(self) -> pboperations.PBVariable:
        return pboperations.PBVariable(self.pb_var, None)


class _Terms(object):
    """The terms of a plain sum as to_maxsat gives them: (term variable, weight) in the order they stand."""
    __slots__ = ("terms",)

    def __init__(self, terms: tp.List[tp.Tuple[int, int]]) -> None:
        self.terms = terms

    def to_maxsat(self) -> tp.List[tp.Tuple[int, int]]:
        return self.terms


# The text SumIt(...) compared with an int gives when every term is an element of int indexes, weighted or not:
# read without evaluating it. Any other text is evaluated.
_INT = r"(?:0|[1-9]\d*)"
_ELEMENT = r"[A-Za-z]\w*\(" + _INT + r"(?:," + _INT + r")*\)"
_TERM = r"(?:-?" + _INT + r" \* \(" + _ELEMENT + r"\.to_pb\(\)\)|" + _ELEMENT + r"\.to_pb\(\))"
_PLAIN_SUM = re.compile(r"FormulaPB\(Sum\(\*\[((?:" + _TERM + r", )*" + _TERM + r")\]\), "
                        r"pb\.Comparator_type\.(LEQ|GEQ|BOTH), (-?" + _INT + r")\)\.to_bx\(manager\)")
# The text of a disjunction of literals of int-indexed elements, and of an implication between two such literals;
# _PLAIN_LITERALS gives (negation or "", element text, family name, index text) per literal of a matched text.
_LITERAL = r"(?:~\(" + _ELEMENT + r"\.to_bx\(\)\)|" + _ELEMENT + r"\.to_bx\(\))"
_PLAIN_OR = re.compile(r"bx\.or_s\(\[" + _LITERAL + r"(?:, " + _LITERAL + r")*\]\)")
_PLAIN_IMPLICATION = re.compile(r"bx\.impl_s\(" + _LITERAL + r", " + _LITERAL + r"\)")
_PLAIN_LITERALS = re.compile(r"(~\()?(([A-Za-z]\w*)\((" + _INT + r"(?:," + _INT + r")*)\))\.to_bx")
# Over a body _PLAIN_SUM has matched: (weight or "", element text, family name, index text) per term.
_PLAIN_TERMS = re.compile(r"(?:(-?" + _INT + r") \* \()?(([A-Za-z]\w*)\((" + _INT + r"(?:," + _INT + r")*)\))")


class _Clause(object):
    """A disjunction of model literals (signed model numbers)."""
    __slots__ = ("lits",)

    def __init__(self, lits: tp.List[int]) -> None:
        self.lits = lits


class _Literal(_Clause):
    __slots__ = ()

    def to_bx(self) -> "_Literal":
        return self

    def __invert__(self) -> "_Literal":
        return _Literal([-self.lits[0]])


class _ClauseConnectives(object):
    """Stands for bx while a clause text is read: disjunctions and implications of literals give the clause
    itself; anything else leaves the text to the template road."""

    @staticmethod
    def or_s(args) -> _Clause:
        lits = []
        for arg in args:
            if not isinstance(arg, _Clause):
                raise _NotPlain()
            lits.extend(arg.lits)
        return _Clause(lits)

    @staticmethod
    def impl_s(if_expr, then_expr) -> "_Implication":
        if not isinstance(if_expr, _Literal) or not isinstance(then_expr, _Literal):
            raise _NotPlain()
        return _Implication(if_expr.lits[0], then_expr.lits[0])


class _Implication(object):
    __slots__ = ("if_literal", "then_literal")

    def __init__(self, if_literal: int, then_literal: int) -> None:
        self.if_literal = if_literal
        self.then_literal = then_literal


class _TextTerm(object):
    """An element of a soft sum read for the formula encoder: its text, the indexes of the for-alls as written."""
    __slots__ = ("text",)

    def __init__(self, text: str) -> None:
        self.text = text

    def to_pb(self) -> pboperations.PBVariable:
        return pboperations.PBVariable(self.text, None)

    def to_maxsat(self) -> tp.List[tp.Tuple[str, int]]:
        return [(self.text, 1)]


def _text_element(name: str):
    def element(*items):
        return _TextTerm(name + "(" + ",".join(str(item) for item in items) + ")")
    return element


def _element_number(family, numbers: tp.Dict[tp.Tuple, int], items) -> int:
    # The model number of an element within its family's shape, kept per family once found (a family never
    # changes once made). A key of bools equal to a kept one of ints gets the number the template road gives
    # it too; any other element not within the shape leaves the constraint to the template road.
    number = numbers.get(items)
    if number is None:
        number = family.number_within(items)
        if number is None:
            raise _NotPlain()
        numbers[items] = number
    return number


def _literal_element(family, numbers: tp.Dict[tp.Tuple, int]):
    def element(*items):
        return _Literal([_element_number(family, numbers, items)])
    return element


def _term_variable(number: int, table: tp.List[int], positions: tp.Dict[int, int]) -> int:
    # Term variables are numbered 1, 2, ... in the order their elements first occur, as the manager numbers
    # them; table[n] is the model number of term variable n, positions the inverse.
    pb_var = positions.get(number)
    if pb_var is None:
        pb_var = positions[number] = len(table)
        table.append(number)
    return pb_var


def _numbered_element(family, numbers: tp.Dict[tp.Tuple, int], table: tp.List[int], positions: tp.Dict[int, int]):
    # An element of the family as a sum's term, numbered by _term_variable.
    def element(*items):
        return _NumberedTerm(_term_variable(_element_number(family, numbers, items), table, positions))
    return element


class Model(object):
    """
    Main class of pseudo-boolean model
    Formula texts, index names and string ranges are Python code that the model evaluates with eval:
    never build them from untrusted data.
    """
    __EXPRESSION_FORMULA_RE = re.compile("(.*),\\sline\\s(\\d+),(.*)\\n(.*)")
    __BXPR_AUX: str = "_bxpr_aux"
    __PBCT_AUX: str = "_pbct_aux"
    __DUMMY_VAR: str = "dummy_var"

    def __init__(self, tmanager: tx.manager, name: str, use_formula_encoder: bool = False) -> None:
        """
        Initializes an instance of model.
        :param tmanager: talvex manager is singleton
        """
        # The builds hand their storage and interpreter to the manager; without one the model cannot work.
        if not all(callable(getattr(tmanager, name, None)) for name in _MANAGER_METHODS):
            _refuse(TypeError, "Model needs a talvex manager, not " + type(tmanager).__name__)
        self._talv_manager = tmanager
        self._model_name = name
        self._use_formula_encoder = use_formula_encoder
        log_i(_label("python version", tx.get_python_version()))
        log_i(_label("model name", self._model_name))
        log_i(_label("ztfe", str(self._use_formula_encoder)))
        self._formula_encoder = None
        self._encoder_calls = []
        self._encoder_generated = False
        self._formula_container = None
        # Encoder mode: the families numbered as the encoder numbers them, for the target's bound read here,
        # and the analyses of the comprehension ranges of formula texts, by form.
        self._encoder_families = {}
        self._range_forms = {}
        # Whether a form's sums or connectives range over an index of the for-alls, by form and for-all names.
        self._forall_range_forms = {}
        # The names the ranges of a form's comprehensions read, by form, and those of for-all string ranges.
        self._range_reads = {}
        self._used_vars = set()
        self._manager = manager.Manager()
        self._variables = {}
        self._element_numbers = {}
        # Model numbers of the elements met in plain sums, by their text ("x(0,1)").
        self._element_text_numbers = {}
        self._shapes = {}
        self._index_checker = ElementIndexChecker(self._shapes, _FORMULA_BUILTINS)
        self._indexes = {}
        self._formulas_dir = {"Sum": pboperations.Sum, "FormulaPB": formulapb.FormulaPB, "bx": bx, "pb": pb,
                              "manager": self._manager}
        self._shift_target_variable = 0
        self._is_wcnf = None
        self._template_target = None
        self._start_time = datetime.now()
        if not self._use_formula_encoder:
            self.create_variables(self.__DUMMY_VAR, **{'d': 1})

    def get_name(self) -> str:
        return self._model_name

    def create_variables(self, name: str, **dims: int) -> Variable:
        """
        Provides variables for writing expressions.
        :param name: name for variable.
        :param dims: dimensions of a variable with index names.
        :return: variable for writing expression.
        """
        _check_package_name(name)
        if not name or not (name.isalpha() or name == self.__DUMMY_VAR):
            _refuse(ValueError, "Variable must have a non-empty name containing only letters")
        if name in (self.__BXPR_AUX, self.__PBCT_AUX):
            _refuse(VariableError, self.__reserved_text())
        _check_formula_name(name)
        if name in self._used_vars:
            _refuse(VariableError, "Variable named " + name + " is already in use")
        if not all(isinstance(size, int) and not isinstance(size, bool) and size >= 0 for size in dims.values()):
            _refuse(ValueError, "Dimension sizes must be non-negative integers")
        count = reduce(mul, dims.values(), 1)
        # In encoder mode the encoder's own dummy_var takes number 0, so the families start one later.
        last = self._shift_target_variable + count - (0 if self._use_formula_encoder else 1)
        if count > 0 and last > _LAST_VARIABLE:
            _refuse(ValueError, "Variable " + name + " of shape " + str(tuple(dims.values())) + " has " + str(count)
                    + " elements: its numbers would pass the largest variable number " + str(_LAST_VARIABLE))
        if self._use_formula_encoder:
            self.__to_encoder("create_variables", name, list(dims.values()))
            family = Variable(name, dims, 0)
            self._encoder_families[name] = Variable(name, dims, self._shift_target_variable + 1)
        else:
            # The container numbers auxiliaries from the count it was made with; later families would overlap.
            if self._formula_container is not None:
                _refuse(VariableError, "Variables must be created before the first constraint")
            self._used_vars.add(name)
            self._manager.registration_generator_variables(name)
            family = Variable(name, dims, self._shift_target_variable)
            self._variables[name] = family
        self._shapes[name] = tuple(dims.values())
        self._index_checker.clear()
        self._shift_target_variable += count
        log_i(_label("add new var", name + str(dims) + " = [" + str(count) + "]"))
        self._start_time = datetime.now()
        return family

    def get_indexes(self, indexes: tp.Sequence[str]) -> tp.Union[Index, tp.Sequence[Index]]:
        """
        Provides indexes for writing expressions.
        :param indexes: sequence of index names.
        :return: sequence of indexes or single index.
        """
        if len(indexes) == 0:
            _refuse(ValueError, "The indexes parameter must contain a non-empty sequence of index names")
        result = []
        for name in indexes:
            if name in (self.__BXPR_AUX, self.__PBCT_AUX):
                _refuse(VariableError, self.__reserved_text())
            _check_formula_name(name)
            if not name.isidentifier():
                _refuse(VariableError, "Index name '" + name + "' is not a Python identifier")
            if name in self._used_vars:
                _refuse(VariableError, "Index named " + name + " is already in use")
            index = Index(name)
            self._indexes[name] = index
            result.append(index)
        return result if len(result) > 1 else result[0]

    def __reserved_text(self) -> str:
        return "Names '" + self.__BXPR_AUX + "' and '" + self.__PBCT_AUX + "' are reserved. Change the name to a " \
               "valid one"

    def __init_formula_container(self):
        if self._formula_container is None:
            self._formula_container = FormulaContainer(self._variables, self._shift_target_variable)

    def __init_formula_encoder(self):
        if self._formula_encoder is None:
            if self._talv_manager is None:
                _refuse(BuildError, "Talv manager is not set or empty")
            encoder = self._talv_manager.create_formula_encoder(self._model_name)
            if encoder is None:
                _refuse(BuildError, "Unable to create formula encoder <" + self._model_name + ">")
            self._formula_encoder = encoder

    def add_constraint(self, constraint: Expression, **foralls: tp.Sequence[int]) -> None:
        """
        Adds hard constraint to the model.
        :param constraint: valid expression for constraint.
        :param foralls: indexes by which the substitution of expressions of the type 'for all' occurs.
        """
        if not isinstance(constraint, Expression):
            _refuse(TypeError, "Variable 'constraint' must contain only objects of type 'Expression'")
        if self._is_wcnf is not None:
            _refuse(TargetError, " - Soft constraint has already been defined." if self._is_wcnf
                    else "Target has already been defined ")
        foralls = self.__index_values(foralls)
        self.__check_range_names(str(constraint), foralls)
        if debug_wanted():
            log_d(_label("constraint", str(constraint) + "___" + str(foralls)))
        points = self.__points(constraint, foralls)
        if self._use_formula_encoder:
            # Every part is checked before the first is handed over, so a refused constraint adds nothing.
            calls = []
            for point_constraint, point_foralls in points:
                self.__check_elements(point_constraint, point_foralls)
                text = str(point_constraint)
                self.__check_fixed_ranges(text)
                calls.extend((text, foralls_text) for foralls_text in foralls_texts(point_foralls, _FORMULA_BUILTINS))
            for text, foralls_text in calls:
                self.__to_encoder("add_constraint", text, foralls_text)
        else:
            if points and points[0][0] is not constraint:
                self.__check_points(points, lambda point_constraint: point_constraint, True)
            for point_constraint, point_foralls in points:
                self.__fill_hard_constraint(point_constraint, point_foralls)

    def add_soft_constraint(self, constraint: Expression, weight: int = 1, minimization: bool = False,
                            **foralls: tp.Sequence[int]) -> None:
        """
        Adds soft constraint to the model.
        :param constraint: valid expression for constraint.
        :param weight: weight for soft constraint.
        :param minimization: flag for the task type.
        :param foralls: indexes by which the substitution of expressions of the type 'for all' occurs.
        """
        if self._is_wcnf is not None and not self._is_wcnf:
            _refuse(FormulaError, "Current model already works with CNF")
        if not constraint.soft:
            _refuse(FormulaError, "Input constraint cannot be converted to a soft constraints")
        weight = plain_number(weight)
        if not isinstance(weight, Integral):
            _refuse(TypeError, "The weight of a soft constraint must be an int, " + type(weight).__name__ + " " +
                    repr(weight) + " given")
        foralls = self.__index_values(foralls)
        self.__check_range_names(str(constraint), foralls)
        points = self.__points(constraint, foralls)
        for point_constraint, point_foralls in points:
            self.__check_elements(point_constraint, point_foralls)
        if self._use_formula_encoder:
            self.__init_formula_encoder()
            self._is_wcnf = True
            self.__soft_to_encoder(constraint, weight, minimization, points)
        else:
            if points and points[0][0] is not constraint:
                self.__check_points(points, lambda point_constraint: (weight * point_constraint).maxsat(minimization),
                                    False)
            for point_constraint, point_foralls in points:
                self.__fill_soft_constraint(point_constraint, weight, minimization, point_foralls)

    @property
    def use_target(self) -> bool:
        """Is the target set in the model"""
        return self._is_wcnf is not None and not self._is_wcnf

    def add_target(self, target) -> None:
        """
        Adds target to the model.
        :param target: valid expression for target.
        """
        if self._is_wcnf is not None and self._is_wcnf:
            _refuse(FormulaError, "Current model already works with WCNF")
        self.__check_range_names(str(target), {})
        self.__check_elements(target, {})
        if self._use_formula_encoder:
            # The encoder's own target adds no clauses and takes no weights: each CNF build hands it the bound
            # as a constraint instead. A target is refused and replaced as in container mode.
            if not target.soft:
                _refuse(TargetError, "Target is not a pseudo-boolean function without border")
            self.__check_fixed_ranges(str(target))
            self.__init_formula_encoder()
            if self._template_target is not None:
                log_w("Target already used")
            self._template_target = target
        else:
            self.__fill_target(target)

    def __known_name(self, name: str) -> bool:
        # The names a string range may read: what the model binds where it evaluates one.
        return name in _FORMULA_BUILTINS or name in self._indexes or name in self._shapes or \
            name in _NAMESPACE_NAMES or number_position(name) is not None

    def __check_range_names(self, text: str, foralls: tp.Dict[str, tp.Any]) -> None:
        # A string range is evaluated with the model's names alone, in both modes: one that reads another name
        # (a variable of the script, "range(n)") is refused alike in both, naming it, before anything is added.
        if len(self._range_reads) >= 4096:
            self._range_reads.clear()
        for index, values in foralls.items():
            if isinstance(values, str):
                reads = self._range_reads.get(values)
                if reads is None:
                    reads = self._range_reads[values] = forall_reads(values)
                for name in reads:
                    if not self.__known_name(name):
                        refuse_unknown_range_name(index, values, name)
        if "for " not in text:
            return
        form = split_numbers(text)[0]
        reads = self._range_reads.get(form)
        if reads is None:
            reads = self._range_reads[form] = range_reads(form_text(form))
        for _, _, name in reads:
            if not self.__known_name(name):
                # Shown with its numbers, as it was written.
                index, values, name = next(read for read in range_reads(text) if read[2] == name)
                refuse_unknown_range_name(index, values, name)

    def __check_elements(self, formula, foralls) -> None:
        # Both back ends number elements by position: an index outside its family's shape is refused here.
        self._index_checker.check(str(formula), foralls)

    @staticmethod
    def __index_values(foralls: tp.Dict[str, tp.Any]) -> tp.Dict[str, tp.Any]:
        # Ranges and strings as given, any other sequence as its list of ints (TypeError for other values).
        return {name: index_values(name, values) for name, values in foralls.items()}

    def __points(self, constraint, foralls: tp.Dict[str, tp.Any]) -> tp.List[tp.Tuple[Expression, tp.Dict]]:
        # The constraint over its for-alls as both back ends take it: itself, or, where a range of its sums or
        # connectives reads a for-all index (Sum(x[j], j="range(i, 6)") over i), one constraint per point of
        # the for-alls up to that index, the range written at the point (no constraint where they have none).
        text = str(constraint)
        if not foralls or "for " not in text:
            return [(constraint, foralls)]
        form = split_numbers(text)[0]
        key = (form, tuple(foralls))
        reads = self._forall_range_forms.get(key)
        if reads is None:
            reads = bool(forall_ranges(form_text(form), foralls, _FORMULA_BUILTINS))
            if len(self._forall_range_forms) >= 4096:
                self._forall_range_forms.clear()
            self._forall_range_forms[key] = reads
        if not reads:
            return [(constraint, foralls)]
        ranges = forall_ranges(text, foralls, _FORMULA_BUILTINS)
        points = []
        for point_text, point_foralls in point_constraints(text, ranges, foralls, _FORMULA_BUILTINS):
            point_constraint = copy.copy(constraint)
            point_constraint._expr = point_text
            points.append((point_constraint, point_foralls))
        return points

    def __check_points(self, points, formula: tp.Callable[[Expression], Expression], hard: bool) -> None:
        # Container mode adds a constraint's points one by one: what adding one of them can refuse (an element
        # outside its family, a string range of another for-all that gives no ints, the evaluation, a
        # contradiction) is found for all of them first, so a refused constraint adds nothing.
        namespace = {"__builtins__": _FORMULA_BUILTINS, **self._variables}
        for point_constraint, point_foralls in points:
            self.__check_elements(point_constraint, point_foralls)
            count_points(point_foralls, namespace)
            try:
                if hard:
                    template = self.__evaluate(formula(point_constraint))[0]
                    if isinstance(template, bx.Zero):
                        source, line = self.__caller_line()
                        _refuse(FormulaError, "Contradiction was detected in formula " + source + ", line " + line)
                else:
                    _evaluate(str(formula(point_constraint)), self.__namespace())
            finally:
                self._manager.reset()

    def __check_fixed_ranges(self, text: str) -> None:
        # The formula encoder reads the ranges of a text's comprehensions (sums and connectives over keyword
        # ranges) only as range(a, b) or a list of fixed numbers. Any other range (a string naming an index,
        # a value that does not iterate) cannot be handed over and is refused where it is added, with the
        # class container mode's evaluation raises for the ranges it cannot take either.
        if "for " not in text:
            return
        form = split_numbers(text)[0]
        found = self._range_forms.get(form, False)
        if found is False:
            found = unfixed_range(form_text(form), lambda name: number_position(name) is not None)
            if len(self._range_forms) >= 4096:
                self._range_forms.clear()
            self._range_forms[form] = found
        if found is not None:
            shown = unfixed_range(text, lambda name: False) or found
            _refuse(TypeError, "Range <" + shown + "> of formula " + text + " is refused in encoder mode: the "
                    "formula encoder reads the ranges of sums and connectives as range(a, b) or a list of "
                    "integers, fixed when the formula is written")

    def __soft_to_encoder(self, constraint, weight: int, minimization: bool, points) -> None:
        # The encoder takes a soft sum of plain elements, each term a soft clause of the constraint's weight.
        # The sum is read here as the container reads it (for-all indexes as written, its own ranges
        # evaluated) and handed over as one plain sum per coefficient, of weight |coefficient * weight| and
        # the other direction for a negative product, which gives the soft clauses the container makes; a
        # constraint of several points (__points) gives those sums at each.
        if weight < 0:
            # The encoder refuses a negative weight with its own message, before anything is added.
            self.__to_encoder("add_soft_constraint", str(constraint), "Foralls: {}", weight, minimization)
            return
        namespace = {"__builtins__": _FORMULA_BUILTINS, **self._formulas_dir, **self._indexes}
        for name in self._shapes:
            namespace[name] = _text_element(name)
        calls = []
        for point_constraint, point_foralls in points:
            texts = foralls_texts(point_foralls, _FORMULA_BUILTINS)
            groups = {}
            for term, coefficient in _evaluate(str(point_constraint), namespace).to_maxsat():
                groups.setdefault(coefficient, []).append(term)
            for coefficient, terms in groups.items():
                total = coefficient * weight
                text = "Sum(*[" + ", ".join(term + ".to_pb()" for term in terms) + "])"
                calls.extend((abs(total), abs(coefficient), text, foralls_text,
                              minimization if total >= 0 else not minimization) for foralls_text in texts)
        # The largest weight first: a weight the encoder cannot hold is refused before any part is added.
        calls.sort(key=lambda call: (-call[0], -call[1]))
        for total, _, text, foralls_text, direction in calls:
            self.__to_encoder("add_soft_constraint", text, foralls_text, total, direction)

    def __target_state(self, bound) -> tp.Optional[int]:
        # What the bound is over the target's own elements, read as container mode reads it: 0 when no
        # assignment meets it, 1 when every one does; None otherwise, or for a bound the native road does not
        # read (the encoder then decides).
        table, positions = [-1], {}
        namespace = {"__builtins__": _FORMULA_BUILTINS, **self._formulas_dir,
                     "FormulaPB": formulapb.PendingFormulaPB, **self._indexes}
        for name, family in self._encoder_families.items():
            namespace[name] = _numbered_element(family, self.__element_numbers(name), table, positions)
        try:
            formula = evaluate_text(str(bound), namespace)
            if not isinstance(formula, formulapb.PendingFormulaPB):
                return None
            encoded = formula.encode_terms(self._manager, table)
        except Exception:
            return None
        finally:
            self._manager.reset()
        if encoded is None or encoded[0] not in (0, 1):
            return None
        return encoded[0]

    def __reset_target(self) -> None:
        if self.use_target:
            self._template_target = None

    def __build_target(self, border: int, minimization: bool):
        self.__init_formula_container()
        bound = self._template_target <= border if minimization else self._template_target >= border
        log_i("Building target")
        try:
            template, shift_pb_variable, shift_bx_variable = self.__evaluate(bound)
            log_d("Enumerating target utility variables")
            if isinstance(template, bx.Zero):
                _refuse(FormulaError, "Contradiction was detected in target")
            if isinstance(template, bx.One):
                log_w("Redundant constraint was detected in target")
            else:
                self._formula_container.add_target_constraint(template, {}, shift_pb_variable, shift_bx_variable)
        finally:
            self._manager.reset()

    def __fill_hard_constraint(self, constraint, foralls: tp.Dict[str, tp.Sequence[int]]):
        clause = self.__native_clause(constraint, foralls)
        if clause is not None:
            self.__init_formula_container()
            if isinstance(clause, _Implication):
                self._formula_container.add_hard_implication(clause.if_literal, clause.then_literal)
            else:
                self._formula_container.add_hard_clause(clause)
            return
        native = self.__native_form(constraint, foralls)
        if native is None:
            self.__check_elements(constraint, foralls)
        self.__init_formula_container()
        try:
            encoded = native[0].encode_terms(self._manager, native[1]) if native is not None else None
            if encoded is None:
                template, shift_pb_variable, shift_bx_variable = self.__evaluate(constraint)
                false, true = isinstance(template, bx.Zero), isinstance(template, bx.One)
            else:
                state, clauses = encoded
                false, true = state == 0, state == 1
            log_t("Enumerating hard utility variables")
            if false:
                source, line = self.__caller_line()
                _refuse(FormulaError, "Contradiction was detected in formula " + source + ", line " + line)
            if true:
                source, line = self.__caller_line()
                log_w("Redundant constraint was detected in formula " + source + ", line " + line)
            elif encoded is None:
                self._formula_container.add_hard_constraint(template, foralls, shift_pb_variable, shift_bx_variable)
            else:
                self._formula_container.add_hard_clauses(clauses, self._manager.cnt_pbvar)
        finally:
            self._manager.reset()

    def __element_numbers(self, name: str) -> tp.Dict[tp.Tuple, int]:
        return self._element_numbers.setdefault(name, {})

    def __native_clause(self, constraint, foralls):
        # A disjunction of literals over distinct elements without for-alls is one clause (its literals ordered
        # by variable, as the template road stores it), an implication between literals of two elements an
        # _Implication. Elements are read as the sums' are; any other shape, a repeated variable or any
        # failure leaves the constraint to the template road.
        if foralls or isinstance(constraint, Comparison) or debug_wanted():
            return None
        text = str(constraint)
        clause = self.__plain_clause(text)
        if clause is False:
            namespace = {"__builtins__": _FORMULA_BUILTINS, "bx": _ClauseConnectives, **self._indexes}
            for name, family in self._variables.items():
                namespace[name] = _literal_element(family, self.__element_numbers(name))
            try:
                clause = evaluate_text(text, namespace)
            except Exception:
                return None
        if isinstance(clause, _Implication):
            return clause if abs(clause.if_literal) != abs(clause.then_literal) else None
        if not isinstance(clause, _Clause) or not clause.lits:
            return None
        lits = sorted(clause.lits, key=abs)
        if any(abs(a) == abs(b) for a, b in zip(lits, lits[1:])):
            return None
        return lits

    def __native_form(self, constraint, foralls):
        # A comparison without for-alls is encoded and stored natively: (its FormulaPB, the model numbers of
        # its term variables 1, 2, ...), its clauses those the template road gives. Its text is evaluated with
        # elements that number themselves; any element that is not ints within its family's shape, and any
        # failure, leaves the constraint to the template road and its errors (so the element check, which
        # finds nothing to refuse here, is left out). While debug lines are written the template road runs,
        # for the texts it logs.
        if foralls or not isinstance(constraint, Comparison) or debug_wanted():
            return None
        text = str(constraint)
        plain = self.__plain_sum(text)
        if plain is not None:
            return plain
        table, positions = [-1], {}
        namespace = {"__builtins__": _FORMULA_BUILTINS, **self._formulas_dir, "FormulaPB": formulapb.PendingFormulaPB,
                     **self._indexes}
        for name, family in self._variables.items():
            namespace[name] = _numbered_element(family, self.__element_numbers(name), table, positions)
        try:
            formula = evaluate_text(text, namespace)
        except Exception:
            return None
        return (formula, table) if isinstance(formula, formulapb.FormulaPB) else None

    def __element_text_numbers(self, found) -> tp.Optional[tp.List[int]]:
        # The model numbers of the elements of _PLAIN_TERMS or _PLAIN_LITERALS matches; None when a family is
        # missing or an element lies outside its family's shape.
        known = self._element_text_numbers
        numbers = [known.get(element) for _, element, _, _ in found]
        if None in numbers:
            try:
                for k, (_, element, name, items) in enumerate(found):
                    if numbers[k] is None:
                        family = self._variables.get(name)
                        if family is None:
                            return None
                        numbers[k] = known[element] = _element_number(
                            family, self.__element_numbers(name), tuple(int(n) for n in items.split(",")))
            except _NotPlain:
                return None
        return numbers

    def __plain_clause(self, text: str):
        # What evaluating a disjunction of literals or an implication between two gives (a _Clause or an
        # _Implication), read from its text; False for any other text (which is evaluated), None for a text of
        # that form whose elements the native road leaves to the template road.
        implication = _PLAIN_IMPLICATION.fullmatch(text) is not None
        if not implication and _PLAIN_OR.fullmatch(text) is None:
            return False
        found = _PLAIN_LITERALS.findall(text)
        numbers = self.__element_text_numbers(found)
        if numbers is None:
            return None
        lits = [-n if negated else n for n, (negated, _, _, _) in zip(numbers, found)]
        return _Implication(lits[0], lits[1]) if implication else _Clause(lits)

    def __plain_sum(self, text: str):
        # __native_form's answer for a sum of weighted elements read from its text, as evaluating it gives;
        # None for any other text, an element outside its family's shape or a family the model lacks.
        whole = _PLAIN_SUM.fullmatch(text)
        if whole is None:
            return None
        found = _PLAIN_TERMS.findall(whole.group(1))
        numbers = self.__element_text_numbers(found)
        if numbers is None:
            return None
        table, positions = [-1], {}
        terms = [(_term_variable(number, table, positions), int(w) if w else 1)
                 for number, (w, _, _, _) in zip(numbers, found)]
        comparator = getattr(pb.Comparator_type, whole.group(2))
        return formulapb.PendingFormulaPB(_Terms(terms), comparator, int(whole.group(3))), table

    def __fill_soft_constraint(self, constraint, weight: int, minimization: bool,
                               foralls: tp.Dict[str, tp.Sequence[int]]):
        self.__init_formula_container()
        objective = (weight * constraint).maxsat(minimization)
        log_d("Building soft constraint: " + str(constraint))
        try:
            template, weights = _evaluate(str(objective), self.__namespace())
            if 0 in weights:
                # A term of weight 0 costs nothing; handed on, the dumper would make its literal a hard clause.
                literals = template.get_args() if isinstance(template, bx.And) else [template]
                kept = [(lit, w) for lit, w in zip(literals, weights) if w != 0]
                template, weights = bx.and_([lit for lit, _ in kept]), [w for _, w in kept]
            # An objective without terms costs nothing under any assignment: no soft clause to add.
            if weights:
                self._formula_container.add_soft_formula(template, weights, foralls, 0, 0)
            self._is_wcnf = True
        finally:
            self._manager.reset()

    def __fill_target(self, target):
        self.__init_formula_container()
        if not target.soft:
            _refuse(TargetError, "Target is not a pseudo-boolean function without border")
        if self.use_target:
            log_w("Target already used")
        self.__reset_target()
        self._template_target = target
        self._is_wcnf = False

    def __namespace(self) -> tp.Dict[str, tp.Any]:
        return {"__builtins__": _FORMULA_BUILTINS, **self._formulas_dir, **self._indexes,
                **self._manager.name2genvar}

    def __evaluate(self, constraint):
        # The text is the package's own formula text over the model's names (see the class docstring).
        template = _evaluate(str(constraint), self.__namespace())
        if isinstance(template, variable.Variable):
            template = template.to_bx()
        template = template.tseytin(self._manager.bx_context, self.__BXPR_AUX)
        shift_pb_variable = self._manager.cnt_pbvar
        # Tseytin auxiliaries are numbered from 0; the block must hold the largest index left in the result.
        names = [str(v) for v in template.support()]
        indexes = [int(name[name.rindex("_") + 1:]) for name in names if self.__BXPR_AUX in name]
        shift_bx_variable = max(indexes) + 1 if indexes else 0
        return template, shift_pb_variable, shift_bx_variable

    def __caller_line(self) -> tp.Tuple[str, str]:
        # Innermost entries: the program's frame, add_constraint, __fill_hard_constraint and this method.
        entry = traceback.format_stack(limit=4)[0]
        match = self.__EXPRESSION_FORMULA_RE.match(entry)
        if match is None:
            return "", ""
        return match.group(4).strip(), match.group(2).strip()

    def build_cnf(self, border: tp.Optional[int] = None, minimization: tp.Optional[bool] = None) -> bool:
        """
        Creation CNF
        _model_name - name
        :param border: current boundary for target
        :param minimization: flag for the task type.
        """
        if self._is_wcnf:
            _refuse(BuildError, "Unable to build CNF storage because this model has WCNF format")
        if self.use_target:
            if border is None or minimization is None:
                _refuse(BuildError, "Border or minimization arguments are not defined, but target is set")
            if self._template_target is None:
                _refuse(BuildError, "The model has no target to bound")
            self.__build_target(border, minimization)
        bound = None
        if self._use_formula_encoder and self._template_target is not None:
            if border is None or minimization is None:
                _refuse(BuildError, "Border or minimization arguments are not defined, but target is set")
            bound = self._template_target <= border if minimization else self._template_target >= border
            # A border the target can never meet, and one it always meets, are told as container mode tells them.
            log_i("Building target")
            state = self.__target_state(bound)
            if state == 0:
                _refuse(FormulaError, "Contradiction was detected in target")
            if state == 1:
                log_w("Redundant constraint was detected in target")
                bound = None
        # The build leaves the model's form as it was: a model without a target takes more constraints
        # (or a target) and builds again, and each build holds every constraint added so far.
        result = self.__build_storage("CNF", self.__build_cnf_in_container, bound)
        if result is None:
            return False
        log_i(_label("action", "CNF build finished" + (" (formula encoder)." if self._use_formula_encoder else ".")
                     + " Duration = " + self.__duration()))
        return result

    def __build_cnf_in_container(self):
        self._formula_container.build_cnf_formula(self._model_name)
        if self.use_target:
            self._formula_container.reset_target()

    def build_wcnf(self) -> bool:
        if self._is_wcnf is None or not self._is_wcnf:
            _refuse(BuildError, "Unable to build WCNF storage because this model has CNF format")
        result = self.__build_storage("WCNF", lambda: self._formula_container.build_wcnf_formula(self._model_name))
        if result is None:
            return False
        log_i(_label("action", "WCNF build finished" + ("(formula encoder)." if self._use_formula_encoder else ".")))
        return result

    def __build_storage(self, kind: str, build_in_container, bound=None) -> tp.Optional[bool]:
        # The steps both builds share: the back end's storage goes to the manager, then a witness interpreter
        # over the mapping. None when there is no mapping, else whether the interpreter's tables were built.
        # In encoder mode `bound` is the target's bound of this build, a hard constraint of this build only.
        log_i(_label(kind + " build", "started. Model <" + self._model_name + ">; Target variables = "
                     + str(self._shift_target_variable - 1)))
        # A model to which nothing was added (no constraint, soft constraint or target) is refused alike in
        # both modes: in container mode it has no formula container.
        if self._use_formula_encoder:
            if self._template_target is None and all(method == "create_variables" for method, _ in self._encoder_calls):
                _refuse(BuildError, "The model doesn't contain any formula container")
            storage = self.__generate_with_encoder(bound)
        else:
            if self._formula_container is None:
                _refuse(BuildError, "The model doesn't contain any formula container")
            build_in_container()
            storage = self._formula_container.cnf_storage()
        if storage is None:
            _refuse(BuildError, kind + " storage is empty")
        if self._talv_manager is None:
            _refuse(BuildError, "Talv manager is not set or empty")
        self._talv_manager.set_input_cnf_storage(storage)
        mapping = self.get_var_mapping()
        if mapping is None:
            log_e("Variable mapping is empty")
            return None
        interpreter = tx.witness_interpreter()
        interpreter.set_var_mapping(mapping)
        interpreter.set_auxiliary_vars([self.__BXPR_AUX, self.__PBCT_AUX])
        tables = interpreter.build_mapping_tables(True)
        if tables:
            self._talv_manager.set_witness_interpreter(interpreter)
        return tables

    def __to_encoder(self, method: str, *args) -> None:
        # Every declaration and constraint handed to the encoder is kept, so that a later build can hand
        # the whole model to a new encoder.
        self.__init_formula_encoder()
        getattr(self._formula_encoder, method)(*args)
        self._encoder_calls.append((method, args))

    def __generate_with_encoder(self, bound=None):
        self.__init_formula_encoder()
        if self._encoder_generated:
            # An encoder compiles only what was added since its last run: a build after a build starts a
            # new encoder and hands it the whole model again, so the new storage holds every constraint.
            self._formula_encoder = None
            self.__init_formula_encoder()
            for method, args in self._encoder_calls:
                getattr(self._formula_encoder, method)(*args)
        self._encoder_generated = True
        if bound is not None:
            # Not kept among the model's calls: the next build bounds the target anew.
            self._formula_encoder.add_constraint(str(bound), "Foralls: {}")
        if not self._formula_encoder.generate_cnf():
            _refuse(BuildError, "Formula encoder failed to generate CNF for model <" + self._model_name + ">")
        storage = self._formula_encoder.get_cnf_storage()
        # The encoder counts the variables its clauses use; the model's families are counted whole, as in
        # container mode, so that a witness holds a value for every element, used or not.
        if storage is not None and storage.get_variable_count() < self._shift_target_variable:
            storage.set_variable_count(self._shift_target_variable)
        return storage

    def __duration(self) -> str:
        elapsed = datetime.now() - self._start_time
        return (datetime(1, 1, 1, 0, 0, 0, 0) + elapsed).strftime("%H:%M:%S.%f")[:-3]

    def get_cnf_storage(self) -> tx.wcnf_storage:
        if self._use_formula_encoder:
            return self._formula_encoder.get_cnf_storage() if self._formula_encoder is not None else None
        return self._formula_container.cnf_storage() if self._formula_container is not None else None

    def get_var_mapping(self) -> tx.var_mapping:
        if self._use_formula_encoder:
            return self._formula_encoder.get_var_mapping() if self._formula_encoder is not None else None
        if self._formula_container is None or len(self._formula_container.mapping) == 0:
            return None
        mapping = tx.var_mapping()
        mapping.set_var_map(self._formula_container.mapping)
        mapping.build_inverse_map()
        return mapping

    def save_to_file(self, filename: str = "") -> bool:
        """Writes the built clauses as a DIMACS file; True when it is written, False (the log says why)
        when it is not: no clauses built yet, or a file that cannot be written."""
        if not isinstance(filename, str):
            _refuse(TypeError, "File name must be a str, not " + type(filename).__name__)
        sat_format = tx.input_sat_format.wcnf if self._is_wcnf else tx.input_sat_format.cnf
        if len(filename) == 0:
            filename = self._model_name
        interpreter = self._talv_manager.get_witness_interpreter() if self._talv_manager is not None else None
        storage = self.get_cnf_storage()
        if storage is None:
            log_w("Model <" + self._model_name + "> holds no clauses to save: build it first.")
            return False
        # The writer appends the extension of the kind it writes; a name that has it already keeps it once.
        weighted = sat_format == tx.input_sat_format.wcnf and storage.get_format() == tx.input_sat_format.wcnf
        extension = ".wcnf" if weighted else ".cnf"
        if filename.endswith(extension) and len(filename) > len(extension):
            filename = filename[:-len(extension)]
        # Without an interpreter the file is written without variable names.
        return storage.save_to_file(filename, sat_format,
                                    interpreter.get_var_mapping() if interpreter is not None else None)

    def __encoder(self):
        return self._formula_encoder if self._use_formula_encoder and self._formula_encoder is not None else None

    def save_metrics_json(self, filename: str):
        encoder = self.__encoder()
        return encoder.save_metrics_json(filename) if encoder is not None else False

    def save_metrics_csv(self, filename: str):
        encoder = self.__encoder()
        return encoder.save_metrics_csv(filename) if encoder is not None else False

    def reset(self) -> None:
        encoder = self.__encoder()
        if encoder is not None:
            encoder.reset()

    def set_witness(self, witness) -> None:
        encoder = self.__encoder()
        if encoder is not None:
            encoder.set_witness(witness)

    def set_another_witness(self, witness) -> None:
        encoder = self.__encoder()
        if encoder is not None:
            encoder.set_another_witness(witness)

    def check_another_witness(self) -> bool:
        encoder = self.__encoder()
        return encoder.check_another_witness() if encoder is not None else False

    def get_var_index(self, var: int) -> int:
        return var

    def add_preliminary_var_value(self, var: int, negative=False):
        literal = -var if negative else var
        log_d("Preliminary variable value was added: " + str(literal))
        storage = self._talv_manager.get_input_cnf_storage() if self._talv_manager is not None else None
        if storage is not None:
            storage.insert_prefatory_value(literal)
