import typing as tp
import os
from functools import reduce
from operator import mul, ior

import dulmet.talvex as tx
import dulmet.talvex.bxpr as bx

from hb_encoder.core.dumper import _FORMULA_BUILTINS, DumpArgs, One2OneDumper
from hb_encoder.core.range_forms import count_points


class FormulaContainer(object):
    """Clause templates of one model and the storage they are expanded into.

    Hard and soft formulas stay pending until the next formula of their kind or the build; each takes an
    auxiliary block of instances x (pseudo-Boolean + Tseytin auxiliaries) numbers after the running shift.
    The container holds at most one target: a new target replaces the previous one's clauses, mapping part
    and clause count, and cnf_storage() always holds the dumped hard and soft clauses plus the current target.
    """

    def __init__(self, target_variables, shift_target_variable: int):
        self._target_variables = target_variables
        self._cur_init_shift_variable = shift_target_variable
        self._num_formula = 0
        self._num_clauses = 0
        self._target_num_clauses = 0
        self._cur_count_clauses_hard_constraints = 0
        self._cur_count_clauses_soft_constraints = 0
        self._list_hard_constraint_dump_args = []
        self._list_soft_constraint_dump_args = []
        self._cnf_stor = self.__create_cnf_storage()
        self._mappings = [v.map for v in target_variables.values()]
        self._merged = {}
        self._merged_count = 0
        self.hard_weight = 1
        # Everything dumped except the target, kept to refill the storage when the target changes.
        self._base_stor = self.__create_cnf_storage()
        self._target_stor = None
        self._target_mapping = {}
        self._target_end = shift_target_variable
        self._target_stale = False

    @property
    def mapping(self) -> tp.Dict[str, int]:
        """Every name and its number (the container's own dict while no target is held: read it only)."""
        # The formulas' mappings only grow, so each is merged once; the target's is added on reading.
        while self._merged_count < len(self._mappings):
            self._merged.update(self._mappings[self._merged_count])
            self._merged_count += 1
        return {**self._merged, **self._target_mapping} if self._target_mapping else self._merged

    @property
    def num_clauses(self) -> int:
        return self._num_clauses

    def cnf_storage(self) -> tx.wcnf_storage:
        return self._cnf_stor

    def add_hard_constraint(self, template_constraint: bx.BaseExpr, foralls: tp.Dict[str, tp.Sequence[int]],
                            shift_pb_variable: int, shift_bx_variable: int) -> None:
        self.__dump_hard_constraints()
        self.__start_after_target()
        record, offset, count = self.__inner_add_constraint(template_constraint, None, foralls, shift_pb_variable,
                                                            shift_bx_variable)
        self.__count_hard_formula(record, count, offset)

    def add_hard_clauses(self, clauses, shift_pb_variable: int) -> None:
        """A hard formula without for-alls whose clauses are encoded natively (pb.EncodedClauses): they are
        written into its storage at once, numbered as the dumper numbers a template's, and the formula is
        merged like any other hard formula."""
        self.__dump_hard_constraints()
        self.__start_after_target()
        first = self._cur_init_shift_variable
        stor = self.__create_cnf_storage()
        mapping = clauses.store(stor, first, "_pbct_aux[" + str(self._num_formula) + ",0,")
        record = DumpArgs(template_constraint=[], weights=None, foralls={}, num_formula=self._num_formula,
                          init_shift_variable=first, shift_pb_variable=shift_pb_variable, shift_bx_variable=0,
                          offset_shift_for_formula=0, eval_state={}, cnf_stor=stor, mapping=mapping)
        self.__count_hard_formula(record, clauses.clause_count, shift_pb_variable)

    def add_hard_clause(self, literals: tp.List[int]) -> None:
        """A hard formula that is one clause over model variables (literals ordered by variable)."""
        self.__add_plain_formula(lambda first: ([literals], {}), 0)

    def add_hard_implication(self, if_literal: int, then_literal: int) -> None:
        """A hard implication between literals of two model variables, as its Tseytin form over one auxiliary
        (the clauses the template road stores for it)."""
        def clauses(aux):
            return ([[aux], sorted([aux, if_literal], key=abs), sorted([aux, -then_literal], key=abs),
                     sorted([-aux, -if_literal, then_literal], key=abs)],
                    {"_bxpr_aux[" + str(self._num_formula) + ",0,0]": aux})
        self.__add_plain_formula(clauses, 1)

    def __add_plain_formula(self, make, auxiliaries: int) -> None:
        # A hard formula whose clauses are known as they will be stored: make(first number of its auxiliary
        # block) gives them and the names of its auxiliaries; they are written into the storages when the
        # formula is dumped, and numbered and merged like any other hard formula.
        self.__dump_hard_constraints()
        self.__start_after_target()
        first = self._cur_init_shift_variable
        clauses, mapping = make(first)
        record = DumpArgs(template_constraint=[], weights=None, foralls={}, num_formula=self._num_formula,
                          init_shift_variable=first, shift_pb_variable=0, shift_bx_variable=auxiliaries,
                          offset_shift_for_formula=0, eval_state={}, cnf_stor=None, mapping=mapping,
                          clauses=clauses)
        self.__count_hard_formula(record, len(clauses), auxiliaries)

    def __count_hard_formula(self, record: DumpArgs, clause_count: int, variables: int) -> None:
        # Every hard formula is kept for the dumper and counted alike, whatever road made its clauses.
        self._list_hard_constraint_dump_args.append(record)
        self._cur_count_clauses_hard_constraints += clause_count
        self._cur_init_shift_variable += variables
        self._num_clauses += clause_count
        self._num_formula += 1

    def add_target_constraint(self, template_constraint: bx.BaseExpr, foralls: tp.Dict[str, tp.Sequence[int]],
                              shift_pb_variable: int, shift_bx_variable: int) -> None:
        list_dump_args = []
        record, offset, count = self.__inner_add_constraint(template_constraint, None, foralls, shift_pb_variable,
                                                            shift_bx_variable)
        list_dump_args.append(record)
        target_mapping = One2OneDumper.dump(list_dump_args)
        self.__drop_target()
        self._target_stor = record.cnf_stor
        self._target_mapping = target_mapping
        self._target_end = record.init_shift_variable + offset
        self._cnf_stor.merge(self._target_stor)
        self._target_num_clauses = count

    def reset_target(self) -> None:
        """The current target has been handed out: it leaves the storage at the next add or build."""
        if self._target_stor is not None:
            self._target_stale = True

    def add_soft_formula(self, template_constraint: bx.BaseExpr, weights: tp.Sequence[int],
                         foralls: tp.Dict[str, tp.Sequence[int]], shift_pb_variable: int,
                         shift_bx_variable: int) -> None:
        # Every instance carries the weights, so the limit must exceed their total over all instances.
        self.hard_weight += sum(weights) * self.__instances(foralls)
        self.__dump_soft_constraints()
        self.__start_after_target()
        record, offset, count = self.__inner_add_constraint(template_constraint, weights, foralls, shift_pb_variable,
                                                            shift_bx_variable)
        self._list_soft_constraint_dump_args.append(record)
        self._cur_count_clauses_soft_constraints += count
        self._cur_init_shift_variable += offset
        self._num_clauses += count
        self._num_formula += 1

    def build_cnf_formula(self, name_formula: str) -> None:
        self.__dump_hard_constraints()
        self.__refresh()
        self._cnf_stor.set_model_name(name_formula)
        self._cnf_stor.set_variable_count(max(self.mapping.values()))
        self._cnf_stor.set_clause_count(self._num_clauses + self._target_num_clauses)

    def build_wcnf_formula(self, name_formula: str) -> None:
        self.__dump_hard_constraints()
        self.__dump_soft_constraints()
        self.__refresh()
        self._cnf_stor.set_model_name(name_formula)
        self._cnf_stor.set_variable_count(max(self.mapping.values()))
        self._cnf_stor.set_clause_count(self._num_clauses)
        self._cnf_stor.set_weight_limit(self.hard_weight)

    def __dump_hard_constraints(self) -> None:
        if self._cur_count_clauses_hard_constraints > 0:
            self.__dump(self._list_hard_constraint_dump_args)
            self._cur_count_clauses_hard_constraints = 0

    def __dump_soft_constraints(self) -> None:
        if self._cur_count_clauses_soft_constraints > 0:
            self.__dump(self._list_soft_constraint_dump_args)
            self._cur_count_clauses_soft_constraints = 0

    def __dump(self, list_dump_args) -> None:
        self.__refresh()
        mapping = One2OneDumper.dump(list_dump_args)
        if mapping:
            self._mappings.append(mapping)
        self.__cnf_stor_merge(list_dump_args)
        list_dump_args.clear()

    def __instances(self, foralls) -> int:
        if not foralls:
            return 1
        if not any(isinstance(values, str) for values in foralls.values()):
            return reduce(mul, [len(values) for values in foralls.values()], 1)
        # A string range may depend on the indexes before it: its points are counted at each point of the
        # loops before it, in the namespace the dumper expands them in, and its values checked to be ints.
        return count_points(foralls, {"__builtins__": _FORMULA_BUILTINS, **self._target_variables})

    def __inner_add_constraint(self, template_constraint, weights, foralls, shift_pb_variable, shift_bx_variable):
        template = FormulaContainer.__bx2list_clauses(template_constraint)
        # The families are never changed once made, so the records share them.
        eval_state = dict(self._target_variables)
        record = DumpArgs(template_constraint=template, weights=weights, foralls=dict(foralls),
                          num_formula=self._num_formula, init_shift_variable=self._cur_init_shift_variable,
                          shift_pb_variable=shift_pb_variable, shift_bx_variable=shift_bx_variable,
                          offset_shift_for_formula=0, eval_state=eval_state, cnf_stor=self.__create_cnf_storage())
        n = self.__instances(foralls)
        return record, n * (shift_pb_variable + shift_bx_variable), n * len(template)

    @staticmethod
    def __bx2list_clauses(bx_clauses):
        def parsing_clause(clause):
            texts = [str(a) for a in clause.get_args()] if isinstance(clause, bx.Or) else [str(clause)]
            # Model variables print with their indexes and evaluate to their numbers; auxiliaries stay names.
            return [t.replace("~", "-") if "(" in t else "'" + t + "'" for t in texts]

        if isinstance(bx_clauses, bx.And):
            return [parsing_clause(c) for c in bx_clauses.get_args()]
        return [parsing_clause(bx_clauses)]

    @staticmethod
    def __create_cnf_storage() -> tx.wcnf_storage:
        return tx.wcnf_storage()

    def __cnf_stor_merge(self, list_dump_args) -> None:
        for a in list_dump_args:
            if a.clauses is not None:
                for clause in a.clauses:
                    self._cnf_stor.add_hard_clause(clause)
                    self._base_stor.add_hard_clause(clause)
            elif a.cnf_stor is not None:
                self._cnf_stor.merge(a.cnf_stor)
                self._base_stor.merge(a.cnf_stor)

    def __start_after_target(self) -> None:
        # A formula added while a target is held takes numbers after the target's block.
        if self._target_stor is not None:
            self._cur_init_shift_variable = max(self._cur_init_shift_variable, self._target_end)

    def __drop_target(self) -> None:
        if self._target_stor is None:
            return
        self._target_stor = None
        self._target_mapping = {}
        self._target_num_clauses = 0
        self._target_stale = False
        # The storage object stays the one handed out; it is refilled with everything but the old target.
        prefatory = self._cnf_stor.get_prefatory_values()
        self._cnf_stor.reset_data()
        self._cnf_stor.merge(self._base_stor)
        self._cnf_stor.add_prefatory_values(prefatory)

    def __refresh(self) -> None:
        if self._target_stale:
            self.__drop_target()
