// Formula set-up before the search (standardisation; preprocessing), literal conversions,
// reconstruction of models, the prefatory comparison and the BMO test.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/zavi/maxsat.h"
#include "engines/zavi/zavi_log.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace omsat {

bool MaxSAT::setup_formula() {
    if (preprocess_use) set_preprocessing_parameters(false, true, 20);
    if (global_timer) global_timer->start();
    if (!maxsat_formula) return false;
    if (preprocessing_active &&
        (!maxsat_formula->pb_constraints.empty() || !maxsat_formula->cardinality_constraints.empty())) {
        log_text(log_warning, "setup_formula", __LINE__,
                 "A formula with pseudo-Boolean or cardinality constraints is not preprocessed.");
        preprocessing_active = false;
    }
    original_softs = maxsat_formula->copySoftsFromFormula();
    std::shared_ptr<MaxSATFormula> f = preprocessing_active ? preprocessed_formula() : standardized_formula();
    if (!f) return false;
    maxsat_formula = f;
    objective_softs = f->copySoftsFromFormula();
    return true;
}

void MaxSAT::set_preprocessing_parameters(bool gate_extraction, bool label_matching_, int skip) {
    preprocessing_active = true;
    preprocess_option = 0;
    bve_gate_extraction = gate_extraction;
    label_matching = label_matching_;
    skip_technique = skip;
}

std::shared_ptr<MaxSATFormula> MaxSAT::standardized_formula() {
    log_text(log_notice, "standardized_formula", __LINE__, "Preprocessor disabled.");
    const MaxSATFormula& w = *maxsat_formula;
    std::shared_ptr<MaxSATFormula> f = MaxSATFormula::create_new_formula(maxsat_formula_type::standard);
    f->initial_var_count = w.var_count;
    f->raise_var_count(w.var_count);
    f->hard_clauses.reserve(w.hard_clauses.size());
    for (const Hard& h : w.hard_clauses) f->addHardClause(h.clause);
    std::map<int, weight_t> units;
    zt::zt_vector<dade::Lit> lits;
    for (const Soft& s : w.soft_clauses) {
        // A soft clause of weight 0 (an objective term with coefficient 0) never costs anything;
        // the searches take positive weights only.
        if (s.weight == 0) continue;
        if (s.clause.size() == 1) {
            units[lit_to_dimacs(s.clause[0])] += s.weight;
            continue;
        }
        const dade::Lit r = f->newLiteral(false);
        lits = s.clause;
        lits.push_back(r);
        f->addHardClause(lits);
        lits.assign(1, dade::neg(r));
        f->addSoftClause(s.weight, lits);
    }
    // An unweighted formula stays unweighted: repeated unit softs stay separate copies of weight 1
    // (the searches for unweighted formulas count clauses, not weights).
    const bool unit_copies = w.problem_type == 0;
    const auto add_units = [&](int l, weight_t weight) {
        lits.assign(1, dimacs_to_lit(l));
        if (!unit_copies) {
            f->addSoftClause(weight, lits);
            return;
        }
        for (weight_t i = 0; i < weight; ++i) f->addSoftClause(1, lits);
    };
    std::set<int> settled;
    for (const auto& [l, w1] : units) {
        if (settled.count(l) != 0) continue;
        const auto other = units.find(-l);
        if (other != units.end()) {
            settled.insert(-l);
            const weight_t w2 = other->second;
            if (w1 < w2) add_units(-l, w2 - w1);
            else if (w2 < w1) add_units(l, w1 - w2);
            const weight_t paid = w1 < w2 ? w1 : w2;
            lbCost += paid;
            standardize_offset += paid;
        } else {
            add_units(l, w1);
        }
    }
    f->problem_type = w.problem_type;
    f->updateSumWeights(w.sum_weights);
    f->set_max_weight(w.max_weight);
    f->hard_weight = w.hard_weight;
    f->set_prefatory_values(w.prefatory_values);
    f->problem_format = w.problem_format;
    // The pseudo-Boolean and cardinality constraints of an OPB input go along: every search
    // encodes them.
    f->cardinality_constraints = w.cardinality_constraints;
    f->pb_constraints = w.pb_constraints;
    f->objective = w.objective;
    return f;
}

std::shared_ptr<MaxSATFormula> MaxSAT::preprocessed_formula() {
    log_text(log_error, "preprocessed_formula", __LINE__, "The MaxSAT preprocessor is not available in this build.");
    const std::string techs = preprocess_techniques;
    const double limit = preprocess_time_limit;
    log_line(log_error, "preprocessed_formula", __LINE__, [&techs, limit] {
        return zt::ssb("Preprocessing failed!   Techs: %s,   preprocess build time = %.3f (sec)", techs, limit).c_str();
    });
    return nullptr;
}

void MaxSAT::solClause2ppClause(const zt::zt_vector<dade::Lit>& clause, zt::zt_vector<int>& out) {
    out.clear();
    for (const dade::Lit l : clause) out.push_back(lit_to_dimacs(l));
}

void MaxSAT::ppClause2SolClause(zt::zt_vector<dade::Lit>& out, const zt::zt_vector<int>& clause) {
    out.clear();
    for (const int d : clause) out.push_back(dimacs_to_lit(d));
}

void MaxSAT::reconstruct_model_prepro(const zt::zt_vector<dade::lbool>& model, zt::zt_vector<dade::lbool>& out,
                                      bool clear) {
    // Without a preprocessor the model is already one of the input variables.
    if (clear) out.clear();
    for (size_t i = 0; i < model.size(); ++i) {
        const dade::Lit neg_lit = dade::mkLit(static_cast<int>(i), true);
        out.push_back(literalTrueInModel(neg_lit, model) ? dade::l_False : dade::l_True);
    }
}

void MaxSAT::reconstruct_original_model() {
    if (!preprocessing_active || !maxsat_formula) return;
    if (!maxsat_formula->hard_clauses.empty() && maxsat_formula->model.empty()) {
        const uint64_t hards = maxsat_formula->hard_clauses.size();
        const uint64_t size = maxsat_formula->model.size();
        log_line(log_error, "reconstruct_original_model", __LINE__, [hards, size] {
            return zt::ssb("Unable to reconstruct original model: hard clauses = %zd, model size = %zd", hards, size)
                .c_str();
        });
        return;
    }
    zt::zt_vector<dade::lbool> m;
    reconstruct_model_prepro(maxsat_formula->model, m, false);
    const weight_t c = computeCostOriginalClauses(m);
    const weight_t ub = ubCost;
    if (c < ub) {
        log_line(log_info, "reconstruct_original_model", __LINE__, [c, ub] {
            return zt::ssb("New UB (%s) improved after reconstruction (old UB = %s)", zt::sat::weight_to_str(c),
                           zt::sat::weight_to_str(ub))
                .c_str();
        });
    } else if (c > ub) {
        log_line(log_warning, "reconstruct_original_model", __LINE__, [c, ub] {
            return zt::ssb("Warning: new UB (%s) worsened after final reconstruct (old UB = %s)",
                           zt::sat::weight_to_str(c), zt::sat::weight_to_str(ub))
                .c_str();
        });
    }
    ubCost = c;
    maxsat_formula->model = m;
}

double MaxSAT::compare_prefatory_and_witness() {
    if (!prefatory_use || !maxsat_formula || maxsat_formula->prefatory_values.empty()) return 0.0;
    const zt::zt_vector<int> empty;
    const zt::zt_vector<int>& L = witness ? witness->witness : empty;
    const zt::zt_vector<int>& P = maxsat_formula->prefatory_values;
    int equal = 0, opposite = 0, invalid = 0;
    for (const int p : P) {
        const uint64_t index = static_cast<uint64_t>(std::abs(static_cast<int64_t>(p))) - 1;
        if (p == 0 || index >= L.size()) {
            const uint64_t size = L.size();
            log_line(log_error, "compare_prefatory_and_witness", __LINE__, [p, size] {
                return zt::ssb("Prefatory value (%d) more witness count (%zd)", p, size).c_str();
            });
            continue;
        }
        const int q = L[index];
        if (p == q) ++equal;
        else if (std::abs(q) == std::abs(p)) ++opposite;
        else ++invalid;
    }
    const uint64_t n = P.size();
    if (static_cast<uint64_t>(equal + opposite) != n || invalid != 0) {
        const uint64_t size = L.size();
        log_line(log_warning, "compare_prefatory_and_witness", __LINE__, [invalid, size] {
            return zt::ssb("Witness indexes are wrong (invalid count = %d)! (witness size = %zd)", invalid, size).c_str();
        });
    }
    const double result = static_cast<double>(static_cast<uint32_t>(equal * 100)) / static_cast<double>(n);
    log_line(log_notice, "compare_prefatory_and_witness", __LINE__, [result, equal, n] {
        return zt::ssb("Equivalence percentage between prefatory and witness values = %.2f %% _ (%d / %zd)", result,
                       equal, n)
            .c_str();
    });
    return result;
}

bool MaxSAT::isBMO(bool keep_levels) {
    std::map<weight_t, uint64_t> counts;
    if (maxsat_formula)
        for (const Soft& s : maxsat_formula->soft_clauses) ++counts[s.weight];
    bmo_weights.clear();
    for (const auto& [w, n] : counts) bmo_weights.push_back(w);
    std::sort(bmo_weights.begin(), bmo_weights.end(), std::greater<uint64_t>());
    bool result = true;
    if (!bmo_weights.empty()) {
        uint64_t s = 0;
        for (const auto& [w, n] : counts) s += w * n;
        for (const uint64_t w : bmo_weights) {
            s -= w * counts[w];
            if (w < s) {
                result = false;
                break;
            }
        }
    }
    if (!keep_levels) bmo_weights.clear();
    return result;
}

} // namespace omsat
