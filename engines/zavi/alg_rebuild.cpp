// The solver rebuilds shared by the searches that make their own DADE solver, and their common
// configuration error.
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

void totalizer_only_error(const char* function, int line, const char* algorithm, int selector, const char* end) {
    log_line(log_error, function, line, [algorithm, selector, end] {
        return zt::ssb("Error: Currently algorithm %s with iterative encoding only supports the totalizer encoding (%d)%s",
                       algorithm, selector, end)
            .c_str();
    });
    // The search answers 101; its answer line ("s ERROR") follows.
}

void relax_every_soft(MaxSATFormula& f, zt::zt_vector<dade::Lit>& objective) {
    for (Soft& s : f.soft_clauses) {
        const dade::Lit r = f.newLiteral(false);
        s.relaxation_lits.push_back(r);
        s.assumption_lit = r;
        objective.push_back(r);
    }
}

// At most rhs of n literals with rhs >= n: no assignment breaks it. Nothing is encoded (the
// at-most-one encoding of a single literal would assert it).
static bool always_holds(const Card& card) { return card.rhs >= static_cast<int64_t>(card.literals.size()); }

// The constraints of an OPB input on the VAZA unit: an empty clause stands for a bound that cannot
// be met, and a refused clause of an inconsistent solver leaves the answer to the solve, as does
// an encoding cut short by the time limit (no solve runs after it).
static bool encode_vaza_constraints(MaxSAT& s, MaxSATFormula& f) {
    if (!s.vaza_solver) return true;
    Encoder local(0, 2, 0, 1);
    local.init_solvers(s.dade_solver, s.vaza_solver);
    local.set_unit_type(solver_unit_type::vaza);
    for (const auto& pb : f.pb_constraints) {
        local.reset_data();
        if (!pb->sign) pb->changeSign();
        if (pb->rhs < 0) {
            s.vaza_solver->add(0);
            continue;
        }
        if (!local.encodePB(pb->literals, pb->coefficients, static_cast<uint64_t>(pb->rhs)) &&
            !s.vaza_solver->inconsistent())
            return s.global_time_up();
    }
    for (const auto& card : f.cardinality_constraints) {
        local.reset_data();
        if (card->rhs < 0) {
            s.vaza_solver->add(0);
            continue;
        }
        if (always_holds(*card)) continue;
        zt::zt_vector<dade::Lit> lits = card->literals;
        const bool ok = card->rhs == 1 ? local.encodeAMO(lits) : local.encodeCardinality(lits, card->rhs);
        if (!ok && !s.vaza_solver->inconsistent()) return s.global_time_up();
    }
    return true;
}

bool encode_formula_constraints(MaxSAT& s, MaxSATFormula& f, solver_unit_type unit) {
    if (unit == solver_unit_type::vaza) return encode_vaza_constraints(s, f);
    Encoder local(0, 2, 0, 1);
    local.init_solvers(s.dade_solver, s.vaza_solver);
    for (const auto& pb : f.pb_constraints) {
        local.reset_data();
        if (!pb->sign) pb->changeSign();
        if (!local.encodePB(pb->literals, pb->coefficients, static_cast<uint64_t>(pb->rhs < 0 ? 0 : pb->rhs))) {
            // A clause refused because the hard part became inconsistent: the solve answers UNSAT;
            // one refused because the time is up: no solve runs after it.
            if ((s.dade_solver && !s.dade_solver->okay()) || s.global_time_up()) return true;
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
        if (always_holds(*card)) continue;
        const bool ok = card->rhs == 1 ? local.encodeAMO(lits) : local.encodeCardinality(lits, card->rhs);
        if (!ok) {
            if ((s.dade_solver && !s.dade_solver->okay()) || s.global_time_up()) return true;
            if (s.dade_solver) s.dade_solver->set_build_error(true);
            return false;
        }
    }
    return true;
}

bool fresh_dade_solver(MaxSAT& s, const char* function, const char* message) {
    if (!s.use_vaza_solver) s.dade_solver = s.new_dade_solver();
    if (!s.dade_solver) {
        const bool flag = s.use_vaza_solver;
        log_line(log_error, function, __LINE__,
                 [message, flag] { return zt::ssb(message, flag ? "true" : "false").c_str(); });
        return false;
    }
    MaxSATFormula& f = *s.maxsat_formula;
    s.reserve_sat_variables(f.var_count, f.hard_clauses.size(), solver_unit_type::dade);
    MaxSAT::new_sat_variables(s.dade_solver, f.var_count);
    for (const Hard& h : f.hard_clauses) s.dade_solver->addClause(h.clause);
    return true;
}

bool rebuild_dade_solver(MaxSAT& s) {
    return fresh_dade_solver(s, "rebuildSolver", c_invalid_solver) && encode_formula_constraints(s, *s.maxsat_formula);
}

bool rebuild_with_relaxed_softs(MaxSAT& s, uint64_t min_weight) {
    if (!rebuild_dade_solver(s)) return false;
    zt::zt_vector<dade::Lit> clause;
    for (const Soft& soft : s.maxsat_formula->soft_clauses) {
        if (soft.weight < min_weight) continue;
        clause = soft.clause;
        clause.insert(clause.end(), soft.relaxation_lits.begin(), soft.relaxation_lits.end());
        s.dade_solver->addClause(clause);
    }
    return true;
}

} // namespace omsat
