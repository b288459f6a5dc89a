import typing as tp
import os
import sys
from abc import ABC, abstractmethod
from dataclasses import dataclass, asdict
from functools import reduce
from operator import ior

import dulmet.talvex as tx

from hb_encoder.core.hb_logger import *
from hb_encoder._exceptions import FormulaError
from hb_encoder.core.text_forms import evaluate_text


@dataclass
class DumpArgs:
    template_constraint: tp.Sequence[tp.Sequence[str]]
    weights: tp.Optional[tp.Sequence[int]]
    foralls: tp.Dict[str, tp.Sequence[int]]
    num_formula: int
    init_shift_variable: int
    shift_pb_variable: int
    shift_bx_variable: int
    offset_shift_for_formula: int
    eval_state: tp.Dict[str, tp.Any]
    cnf_stor: tp.Optional[tx.wcnf_storage]
    # Set for a formula whose clauses are in cnf_stor already: the names of its auxiliaries.
    mapping: tp.Optional[tp.Dict[str, int]] = None
    # Set for a formula whose clauses are known as they are stored: written as they stand.
    clauses: tp.Optional[tp.List[tp.List[int]]] = None


# The built-in names formula texts and for-all ranges may use. Formula text is the package's own text over the
# model's names; leaving out imports, file access and code evaluation keeps a range text from reaching them
# by name (a limit on what the text names, not a sandbox).
_FORMULA_BUILTINS = {f.__name__: f for f in (abs, all, any, bool, divmod, enumerate, filter, frozenset, int, len,
                                             list, map, max, min, pow, range, reversed, round, set, sorted, sum,
                                             tuple, zip)}


def forall_loops(foralls) -> str:
    """The comprehension clauses that run over the for-all ranges in order; a string range is Python text
    evaluated at each point of the loops before it (bracketed, so that any expression reads as one)."""
    return " ".join("for " + name + " in " + ("(" + values + ")" if isinstance(values, str) else str(values))
                    for name, values in foralls.items())


def reduce_ex(mappings):
    return reduce(ior, mappings, {})


def _refuse(message):
    log_w(message)
    raise FormulaError(message)


class Dumper(ABC):
    __BXPR_AUX = "_bxpr_aux"
    __PBCT_AUX = "_pbct_aux"

    @classmethod
    @abstractmethod
    def dump(cls, dump_args):
        pass

    @staticmethod
    def _dump_cnf(a):
        if a.mapping is not None:
            return a.mapping
        mapping = {}
        if a.cnf_stor is None:
            return mapping
        clauses = ",".join("[" + ",".join(clause) + "]" for clause in a.template_constraint)
        loops = forall_loops(a.foralls)
        # One comprehension instantiates the whole template for every combination of the for-all values;
        # the text is built here from the template's literal names and the ranges' printed forms.
        namespace = {"__builtins__": _FORMULA_BUILTINS, **a.eval_state}
        temp_cnf = evaluate_text("[[" + clauses + "] " + loops + "]", namespace)
        Dumper.__print_all_formula(temp_cnf, a.weights, a.num_formula, a.init_shift_variable, a.shift_pb_variable,
                                   a.shift_bx_variable, a.offset_shift_for_formula, mapping, a.cnf_stor)
        return mapping

    @staticmethod
    def __print_all_formula(temp_cnf, weights, num_formula, init_shift_variable, shift_pb_variable,
                            shift_bx_variable, offset_shift_formulas, mapping, cnf_stor):
        block = shift_pb_variable + shift_bx_variable
        for k, instance in enumerate(temp_cnf):
            # Instance k owns the numbers first .. first + block - 1: pseudo-Boolean auxiliaries, then Tseytin ones.
            first = init_shift_variable + k * block
            for j, clause in enumerate(instance):
                weight = weights[j] if weights is not None else 0
                literals = []
                for value in clause:
                    if not isinstance(value, str):
                        literals.append(value)
                        continue
                    sign, name = (-1, value[1:]) if "~" in value else (1, value)
                    if Dumper.__PBCT_AUX in name:
                        prefix, base, size = Dumper.__PBCT_AUX, first, shift_pb_variable
                    elif Dumper.__BXPR_AUX in name:
                        prefix, base, size = Dumper.__BXPR_AUX, first + shift_pb_variable, shift_bx_variable
                    else:
                        _refuse("Index is not pbct or bxpr")
                    index = int(name[name.rindex("_") + 1:])
                    if not 0 <= index < size:
                        _refuse("Indefinite " + prefix[1:].split("_")[0] + " index")
                    number = base + index
                    mapping[prefix + "[" + str(num_formula) + "," + str(k) + "," + str(index) + "]"] = number
                    literals.append(sign * number)
                literals.sort(key=abs)
                if weight != 0:
                    cnf_stor.add_soft_clause(literals, weight)
                else:
                    cnf_stor.add_hard_clause(literals)


class One2OneDumper(Dumper):
    @classmethod
    def dump(cls, list_dump_args):
        mappings = [cls._dump_cnf(a) for a in list_dump_args]
        # Each record's mapping is a dict of its own, so a single one is handed on as it is.
        return mappings[0] if len(mappings) == 1 else reduce_ex(mappings)
