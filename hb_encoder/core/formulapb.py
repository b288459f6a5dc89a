import dulmet.talvex.pbct as pb
import dulmet.talvex.bxpr as bx

from .hb_logger import *


class FormulaPB(object):
    def __init__(self, expression, comparator, *border):
        self.expression = expression
        self.comparator = comparator
        self.border = border

    def to_bx(self, manager):
        if debug_wanted():
            log_d(f"FormulaPB before to_bx: {self.expression}")
        pb_expression = self.expression.to_pb()
        pb_constraint = pb.PBConstraint(pb_expression, self.comparator, *self.border)
        formula = pb.VectorClauseDatabase(manager.pb_config)
        pb2cnf = pb.pb2cnf(manager.pb_config)
        pb2cnf.encode2(pb_constraint, formula, manager.pb_var_manager)
        clauses = formula.get_clauses()
        # Auxiliary numbers get their names in the order they first occur, clause by clause.
        bx_formula = bx.and_s([bx.or_s([manager.get_pb_var(lit) if lit > 0 else ~manager.get_pb_var(-lit)
                                        for lit in clause])
                               for clause in clauses])
        if debug_wanted():
            log_d(f"Bx formula from FormulaPB: {bx_formula}")
        return bx_formula

    def encode_terms(self, manager, table):
        """(state, clauses) of the constraint over terms numbered 1, 2, ... (table[n] the model number of term
        variable n): the clauses held natively (see pb.EncodedClauses), the auxiliaries indexed as to_bx names
        them and counted by the manager. None when a weight or bound does not fit 64 bits (to_bx refuses it)."""
        terms = self.expression.to_maxsat()
        weights = [w for _, w in terms]
        values = weights + list(self.border)
        if values and (min(values) < -2 ** 63 or max(values) >= 2 ** 63):
            return None
        encoded = pb.encode_terms(manager.pb_config, [n for n, _ in terms], weights, self.comparator,
                                  list(self.border), len(table))
        state = encoded.resolve(table, manager.cnt_pbvar)
        manager.cnt_pbvar += encoded.aux_count
        return state, encoded

    def to_maxsat(self, manager, minimization):
        log_d(f"FormulaPB before to_maxsat: {self.expression}")
        weights = []
        maxsat_formula = []
        for var_idx, weight in self.expression.to_maxsat():
            weights.append(abs(weight))
            x = manager.get_pb_var(var_idx)
            # The soft literal is the one whose truth costs nothing.
            if weight > 0:
                maxsat_formula.append(~x if minimization else x)
            else:
                maxsat_formula.append(x if minimization else ~x)
        return bx.and_(maxsat_formula), weights


class PendingFormulaPB(FormulaPB):
    """A FormulaPB whose to_bx gives the constraint itself: the text of a comparison evaluated with this class
    as FormulaPB yields the constraint for a native encoding."""

    def to_bx(self, manager):
        return self
