// The solver rebuild shared by the searches that make their own DADE solver.
#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

bool encode_formula_constraints(MaxSAT& s, MaxSATFormula& f) {
    Encoder local(0, 2, 0, 1);
    local.init_solvers(s.dade_solver, s.vaza_solver);
    for (const auto& pb : f.pb_constraints) {
        local.reset_data();
        if (!pb->sign) pb->changeSign();
        if (!local.encodePB(pb->literals, pb->coefficients, static_cast<uint64_t>(pb->rhs < 0 ? 0 : pb->rhs))) {
            // A clause refused because the hard part became inconsistent: the solve answers UNSAT.
            if (s.dade_solver && !s.dade_solver->okay()) return true;
            if (s.dade_solver) s.dade_solver->set_build_error(true);
            return false;
        }
        // A negative bound of the at-most form cannot be met.
        if (pb->rhs < 0 && s.dade_solver) s.dade_solver->addEmptyClause();
    }
    for (const auto& card : f.cardinality_constraints) {
        local.reset_data();
        zt::zt_vector<dade::Lit> lits = card->literals;
        if (card->rhs < 0) {
            if (s.dade_solver) s.dade_solver->addEmptyClause();
            continue;
        }
        const bool ok = card->rhs == 1 ? local.encodeAMO(lits) : local.encodeCardinality(lits, card->rhs);
        if (!ok) {
            if (s.dade_solver && !s.dade_solver->okay()) return true;
            if (s.dade_solver) s.dade_solver->set_build_error(true);
            return false;
        }
    }
    return true;
}

bool rebuild_dade_solver(MaxSAT& s) {
    if (!s.use_vaza_solver) s.dade_solver = s.new_dade_solver();
    if (!s.dade_solver) {
        const bool flag = s.use_vaza_solver;
        log_line(log_error, "rebuildSolver", __LINE__, [flag] {
            return zt::ssb("rebuild solver: Invalid solver (vaza_solver = %s)", flag ? "true" : "false").c_str();
        });
        return false;
    }
    MaxSATFormula& f = *s.maxsat_formula;
    s.reserve_sat_variables(f.var_count, f.hard_clauses.size(), solver_unit_type::dade);
    MaxSAT::new_sat_variables(s.dade_solver, f.var_count);
    for (const Hard& h : f.hard_clauses) s.dade_solver->addClause(h.clause);
    return encode_formula_constraints(s, f);
}

} // namespace omsat
