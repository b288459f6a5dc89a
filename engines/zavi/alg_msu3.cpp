// MSU3: unweighted core-guided search over one incremental totalizer.
#include "core/static_string.h"
#include "engines/zavi/algorithms.h"
#include "engines/zavi/encoder.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

// Solves unweighted instances from below, counting disjoint increases of the lower bound until a
// model fits it. The first solve has no assumptions and yields an upper bound; later solves assume
// that the soft clauses hold. Each unsat answer raises lbCost by one, moves the soft clauses of
// the core into relaxedSoft and adds their relaxation literals to a single growing totalizer. The
// next assumptions combine the untouched soft clauses with the totalizer's new limit, and the
// first model found under them is optimal.
void MSU3::printConfiguration() {
    print_MSU3_configuration();
    print_Card_configuration(1);
}

zt::result_status MSU3::search() {
    // Only the models this search finds count (not the preprocessor's best model).
    maxsat_formula->model.clear();
    // Each core adds exactly 1 to lbCost, which fits only soft clauses of equal unit cost, so
    // weighted input is turned away.
    if (maxsat_formula->problem_type == 1) {
        // The answer's "s ERROR" line follows: no answer line of its own here.
        log_text(log_error, "search", __LINE__, "Error: Currently algorithm MSU3 does not support weighted Max SAT instances.");
        return zt::result_status::error;
    }
    if (incremental_strategy == 3 && cardinality_encoding != 1) {
        totalizer_only_error("search", __LINE__, "MSU3", cardinality_encoding, "");
        return zt::result_status::error;
    }
    printConfiguration();
    return reconstruct_answer(MSU3_iterative());
}

void MSU3::initRelaxation() {
    relax_every_soft(*maxsat_formula, objectiveLits);
}

bool MSU3::rebuildSolver() {
    return rebuild_with_relaxed_softs(*this, 0);
}

zt::result_status MSU3::MSU3_iterative() {
    using zt::result_status;
    if (cardinality_encoding != 1) {
        totalizer_only_error("MSU3_iterative", __LINE__, "MSU3", cardinality_encoding, "");
        return result_status::error;
    }
    initRelaxation();
    if (!rebuildSolver() || !dade_solver) return result_status::error;
    Encoder enc(3, 1, 0, 0);
    // The encoder must be bound after rebuildSolver, so that the totalizer's clauses go into the
    // solver being searched.
    enc.init_solvers(dade_solver, vaza_solver);
    MaxSATFormula& f = *maxsat_formula;
    relaxedSoft.resize(f.soft_clauses.size(), false);
    // Assumptions are passed negated and a MiniSat-style conflict lists their negations, so core
    // literals match these keys without flipping.
    for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) assumption_soft_map[f.soft_clauses[i].assumption_lit] = i;
    zt::zt_vector<dade::Lit> assumptions, joined, objective, encoding_assumptions, none;
    bool seen_model = false;
    for (;;) {
        const result_status r = search_dade_sat_solver(dade_solver, assumptions);
        if (r == result_status::sat) {
            const zt::zt_vector<dade::lbool>& model = dade_solver->get_model();
            ++sat_calls;
            // The reported cost holds the weight the set-up netted or preprocessing removed.
            const weight_t cost = model_cost(model);
            f.model = model;
            printBound(cost);
            ubCost = cost;
            // The second model obeys the assumptions and so costs no more than the proven lower
            // bound.
            if (seen_model) return result_status::optimum;
            seen_model = true;
            for (const dade::Lit l : objectiveLits) assumptions.push_back(dade::neg(l));
            continue;
        }
        if (r != result_status::unsat) {
            // Undecided answers (time-out, error) repeat at once: the search ends here.
            return f.model.empty() ? r : result_status::sat;
        }
        ++lbCost;
        ++unsat_calls;
        if (!seen_model) return result_status::unsat;
        // The bounds meet, so the first model, already stored, is optimal without another solve.
        if (lbCost == ubCost) return result_status::optimum;
        const zt::zt_vector<dade::Lit>& conflict = dade_solver->get_conflict_list();
        core_size_sum += conflict.size();
        if (conflict.empty()) return result_status::unsat;
        joined.clear();
        for (const dade::Lit l : conflict) {
            const auto it = assumption_soft_map.find(l);
            // Core literals outside the map, such as the totalizer's limit, stand for no soft
            // clause.
            if (it == assumption_soft_map.end()) continue;
            relaxedSoft[it->second] = true;
            joined.push_back(f.soft_clauses[it->second].relaxation_lits[0]);
        }
        objective.clear();
        assumptions.clear();
        for (uint64_t i = 0; i < f.soft_clauses.size(); ++i) {
            if (relaxedSoft[i]) objective.push_back(f.soft_clauses[i].relaxation_lits[0]);
            else assumptions.push_back(dade::neg(f.soft_clauses[i].assumption_lit));
        }
        // Cores counted so far (the lower bound also holds the netted and the removed weight).
        const int64_t k = static_cast<int64_t>(lbCost - fixed_cost());
        if (enc.hasCardEncoding()) {
            // New inputs must join the totalizer before its limit is updated, or the limit would
            // not count them.
            if (!joined.empty()) enc.joinEncoding(joined, k);
            enc.incUpdateCardinality(none, objective, k, encoding_assumptions);
        } else if (static_cast<int64_t>(objective.size()) != k) {
            enc.buildCardinality(objective, k);
            enc.incUpdateCardinality(none, objective, k, encoding_assumptions);
        }
        // The limit is an assumption rather than a clause, so the next core can loosen it.
        assumptions.insert(assumptions.end(), encoding_assumptions.begin(), encoding_assumptions.end());
    }
}

} // namespace omsat
