// Formula set-up before the search (standardisation; preprocessing), literal conversions,
// reconstruction of models, the prefatory comparison and the BMO test.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>

#include "core/base_time.h"
#include "core/static_string.h"
#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor_interface.h"
#include "engines/zavi/maxsat.h"
#include "engines/zavi/zavi_log.h"
#include "engines/zavi/zavi_param.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

namespace omsat {

// Replaces the working formula with a rewritten one, preprocessed or standardised. Returns false
// when there is no formula or preprocessing fails; in the second case maxsat_formula still holds
// the input, because it is overwritten only after the rewrite has succeeded.
bool MaxSAT::setup_formula() {
    if (preprocess_use) set_preprocessing_parameters(false, true, 20);
    if (!maxsat_formula) return false;
    // Only hard and soft clauses are handed to the preprocessor, so these constraints would be
    // lost on that path; the standardised path copies them.
    if (preprocessing_active &&
        (!maxsat_formula->pb_constraints.empty() || !maxsat_formula->cardinality_constraints.empty())) {
        log_text(log_warning, "setup_formula", __LINE__,
                 "A formula with pseudo-Boolean or cardinality constraints is not preprocessed.");
        preprocessing_active = false;
    }
    // This and the variable count must be taken before the formula is swapped below: they describe
    // the input, whereas objective_softs is copied from the rewritten formula.
    original_softs = maxsat_formula->copySoftsFromFormula();
    input_var_count = maxsat_formula->initial_var_count;
    std::shared_ptr<MaxSATFormula> f = preprocessing_active ? preprocessed_formula() : standardized_formula();
    if (!f) return false;
    maxsat_formula = f;
    objective_softs = f->copySoftsFromFormula();
    return true;
}

// Calling this also turns preprocessing on; the options are only stored here and reach the
// preprocessor in preprocessed_formula.
void MaxSAT::set_preprocessing_parameters(bool gate_extraction, bool label_matching_, int skip) {
    preprocessing_active = true;
    preprocess_option = 0;
    bve_gate_extraction = gate_extraction;
    label_matching = label_matching_;
    skip_technique = skip;
}

// Rewrites the soft clauses so that only unit softs remain. A longer clause gets a fresh literal
// r: (a or b) of weight 3 becomes hard (a or b or r) plus soft (not r) of weight 3, so breaking
// the clause costs 3 through r. Unit softs are first gathered per literal and added at the end.
std::shared_ptr<MaxSATFormula> MaxSAT::standardized_formula() {
    log_text(log_notice, "standardized_formula", __LINE__, "Preprocessor disabled.");
    const MaxSATFormula& w = *maxsat_formula;
    std::shared_ptr<MaxSATFormula> f = MaxSATFormula::create_new_formula(maxsat_formula_type::standard);
    f->initial_var_count = w.var_count;
    // Raised before the first newLiteral call, so that the fresh literals are numbered after the
    // input's variables.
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
            // Repeated units on one literal add up: x with weight 2 and again with weight 5 gives
            // one entry of 7.
            units[lit_to_dimacs(s.clause[0])] += s.weight;
            continue;
        }
        // An empty soft clause comes here too: its hard clause is r alone, so its weight is paid
        // in every model.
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
    // Here l is a signed variable number. In an unweighted formula a weight of 3 yields three
    // softs of weight 1, otherwise one soft of weight 3.
    const auto add_units = [&](int l, weight_t weight) {
        lits.assign(1, dimacs_to_lit(l));
        if (!unit_copies) {
            f->addSoftClause(weight, lits);
            return;
        }
        for (weight_t i = 0; i < weight; ++i) f->addSoftClause(1, lits);
    };
    // Holds literals already dealt with together with their negation. The map runs in increasing
    // order, so -x is met before x; marking x at that point keeps the pair from being charged
    // twice.
    std::set<int> settled;
    for (const auto& [l, w1] : units) {
        if (settled.count(l) != 0) continue;
        const auto other = units.find(-l);
        if (other != units.end()) {
            settled.insert(-l);
            const weight_t w2 = other->second;
            // A literal and its negation cannot both hold, so the smaller weight is lost in every
            // model and only the difference stays as a soft. With -x at 3 and x at 5, x is kept
            // with weight 2 and 3 is paid; equal weights leave no soft at all.
            if (w1 < w2) add_units(-l, w2 - w1);
            else if (w2 < w1) add_units(l, w1 - w2);
            const weight_t paid = w1 < w2 ? w1 : w2;
            // The paid part is in no soft of the new formula, so the lower bound and the offset
            // have to carry it.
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

// Builds the instance in the preprocessor's form, runs the techniques and turns the result back
// into a formula; null means that preprocessing failed. The preprocessor is kept in a member
// because reconstruct_model_prepro needs it later to map models back to the input variables.
std::shared_ptr<MaxSATFormula> MaxSAT::preprocessed_formula() {
    // The preprocessor's time plan and its oracles get no more than the run's limit leaves.
    preprocess_time_limit = std::min(param_double(zavi_param::preprocess_build_time, 34.0), global_time_left());
    const MaxSATFormula& w = *maxsat_formula;
    // With sum_weights as the total of the soft weights, one more keeps every soft below the hard
    // weight: softs of 2 and 3 give a sum of 5 and a top of 6.
    const uint64_t top = w.sum_weights + 1;
    zt::zt_vector<zt::zt_vector<int>> clauses;
    zt::zt_vector<uint64_t> weights;
    clauses.reserve(w.hard_clauses.size() + w.soft_clauses.size());
    weights.reserve(w.hard_clauses.size() + w.soft_clauses.size());
    zt::zt_vector<int> pp;
    for (const Hard& h : w.hard_clauses) {
        solClause2ppClause(h.clause, pp);
        clauses.push_back(pp);
        weights.push_back(top);
    }
    for (const Soft& s : w.soft_clauses) {
        if (s.weight == 0) continue;
        solClause2ppClause(s.clause, pp);
        clauses.push_back(pp);
        weights.push_back(s.weight);
    }
    preprocessor = std::make_shared<mxpr::PreprocessorInterface>();
    preprocessor->init1(clauses, weights, top);
    preprocessor->set_time_limit(global_time_left());
    preprocessor->setBVEGateExtraction(bve_gate_extraction);
    preprocessor->setLabelMatching(label_matching);
    preprocessor->setSkipTechnique(skip_technique);
    if (!preprocessor->preprocess(preprocess_techniques, preprocess_option, preprocess_time_limit)) {
        const std::string techs = preprocess_techniques;
        const double limit = preprocess_time_limit;
        log_line(log_error, "preprocessed_formula", __LINE__, [&techs, limit] {
            return zt::ssb("Preprocessing failed!   Techs: %s,   preprocess build time = %.3f (sec)", techs, limit)
                .c_str();
        });
        return nullptr;
    }
    // Only the first entry of this list is used, and an empty list counts as 0.
    const zt::zt_vector<uint64_t> removed = preprocessor->getRemovedWeight();
    const weight_t r = removed.empty() ? 0 : removed[0];
    removed_weight += r;
    lbCost += removed_weight;

    zt::zt_vector<int> labels;
    // This overwrites clauses and weights: from here on they hold the preprocessed instance, whose
    // hard clauses are recognised by top2 and not by the top computed earlier.
    preprocessor->getInstance(clauses, weights, labels, false, false);
    const uint64_t top2 = preprocessor->getTopWeight();
    // The best model is read after getInstance: only then is it in the handed-out numbering.
    preprocess_ub = preprocessor->getBestCost();
    zt::zt_vector<dade::lbool> best;
    dade::solver_wrapper::bools_to_lbools(preprocessor->getBestModel(), best);
    {
        const weight_t ub = preprocess_ub;
        const weight_t lb = lbCost;
        log_line(log_info, "preprocessed_formula", __LINE__, [ub, r, lb] {
            return zt::ssb("Preprocessing result: {UB = %s, LB = %s, lbCost = %s}", zt::sat::weight_to_str(ub),
                           zt::sat::weight_to_str(r), zt::sat::weight_to_str(lb))
                .c_str();
        });
        // INT64_MAX stands for no known upper bound; that is only logged, and the formula is built
        // all the same.
        if (ub == static_cast<weight_t>(INT64_MAX)) {
            log_line(log_info, "preprocessed_formula", __LINE__, [ub] {
                return zt::ssb("Unable to calculate UpperBound (UB) in preprocessing. (UB = %s).",
                               zt::sat::weight_to_str(ub))
                    .c_str();
            });
        }
        const uint64_t n = clauses.size();
        log_line(log_info, "preprocessed_formula", __LINE__, [n, top2] {
            return zt::ssb("Preprocessing: clauses size = %zd,   top = %s", n, zt::sat::weight_to_str(top2)).c_str();
        });
    }

    std::shared_ptr<MaxSATFormula> f = MaxSATFormula::create_new_formula(maxsat_formula_type::standard);
    f->problem_type = w.problem_type;
    f->hard_weight = top2;
    // The preprocessor's best model becomes the formula's first model, in the instance's
    // numbering, so reconstruct_original_model can map it back like one found by a search.
    f->model = best;
    f->set_prefatory_values(w.prefatory_values);
    f->problem_format = w.problem_format;
    // A first pass gathers the weight figures and the highest variable number, so that these are
    // in place before the second pass adds clauses. Weights from top2 up mark hard clauses and
    // must stay out of the sum.
    weight_t soft_sum = 0, soft_max = 0;
    uint64_t largest = 0;
    for (size_t c = 0; c < clauses.size(); ++c) {
        if (weights[c] < top2) {
            soft_sum += weights[c];
            soft_max = std::max(soft_max, weights[c]);
        }
        for (const int l : clauses[c]) largest = std::max<uint64_t>(largest, static_cast<uint64_t>(std::abs(l)));
    }
    // Reconstructed models hold one value per input variable, and the answer prints that many: the
    // input's count stays the formula's initial count even when the instance uses fewer variables.
    f->initial_var_count = std::max<uint64_t>(largest, w.initial_var_count);
    f->updateSumWeights(soft_sum);
    if (soft_max != top2) f->max_weight = soft_max;
    f->raise_var_count(largest);
    // Merged soft clauses of an unweighted input carry weights above 1: they go in as copies of
    // weight 1, as in the standardized formula, since the searches for unweighted formulas count
    // clauses, not weights.
    const bool unit_copies = w.problem_type == 0;
    zt::zt_vector<dade::Lit> lits;
    for (size_t c = 0; c < clauses.size(); ++c) {
        ppClause2SolClause(lits, clauses[c]);
        if (weights[c] >= top2) f->addHardClause(lits);
        else if (!unit_copies) f->addSoftClause(weights[c], lits);
        else
            for (uint64_t k = 0; k < weights[c]; ++k) f->addSoftClause(1, lits);
    }
    // After the copying no soft weighs more than 1. The sum needs no such change: three copies of
    // weight 1 still add up to 3.
    if (unit_copies && soft_max > 1) f->max_weight = 1;
    return f;
}

// Yields signed variable numbers. The output is emptied first, so one buffer can serve a whole
// loop over clauses.
void MaxSAT::solClause2ppClause(const zt::zt_vector<dade::Lit>& clause, zt::zt_vector<int>& out) {
    out.clear();
    for (const dade::Lit l : clause) out.push_back(lit_to_dimacs(l));
}

// Reverse of solClause2ppClause; note that the output is the first parameter here.
void MaxSAT::ppClause2SolClause(zt::zt_vector<dade::Lit>& out, const zt::zt_vector<int>& clause) {
    out.clear();
    for (const int d : clause) out.push_back(dimacs_to_lit(d));
}

// Maps a model of the working formula to the input variables by way of signed numbers: {true,
// false} becomes 1, -2, goes through the preprocessor and is turned back into values. With clear
// false the values are appended to whatever out already holds.
void MaxSAT::reconstruct_model_prepro(const zt::zt_vector<dade::lbool>& model, zt::zt_vector<dade::lbool>& out,
                                      bool clear) {
    zt::zt_vector<int> literals;
    literals.reserve(model.size());
    for (size_t i = 0; i < model.size(); ++i) {
        const int v = static_cast<int>(i) + 1;
        const dade::Lit neg_lit = dade::mkLit(static_cast<int>(i), true);
        // A variable becomes -v only if its negative literal holds in the model; in any other case
        // it is passed on as true.
        literals.push_back(literalTrueInModel(neg_lit, model) ? -v : v);
    }
    // Without a preprocessor the model is already one of the input variables.
    if (preprocessor) preprocessor->reconstruct(literals, true, literals);
    // The model has been read completely by now, so out may even be the same vector as model.
    if (clear) out.clear();
    // Just the sign survives; the variable a value belongs to follows from its position.
    for (const int l : literals) out.push_back(l > 0 ? dade::l_True : dade::l_False);
}

// Replaces the stored model by its counterpart over the input variables and sets ubCost to the
// cost of that model. Run it once per model: afterwards the stored model is no longer in the
// instance's numbering, and a second run would hand it to the preprocessor as if it were.
void MaxSAT::reconstruct_original_model() {
    if (!preprocessing_active || !maxsat_formula) return;
    // An empty model is an error only if there are hard clauses; without them it goes on to the
    // reconstruction.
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
    // Taken over even when it is worse, because the bound has to match the model stored with it.
    ubCost = c;
    maxsat_formula->model = m;
}

// Only these two answers come with a model to map back; the status itself is returned unchanged in
// every case.
zt::result_status MaxSAT::reconstruct_answer(zt::result_status r) {
    if (r == zt::result_status::sat || r == zt::result_status::optimum) reconstruct_original_model();
    return r;
}

// Returns the percentage of prefatory values the witness agrees with, or 0 when there is nothing
// to compare. Both lists hold signed variable numbers, and the witness is expected to have
// variable v at position v - 1. Values 1, -2, 3 against a witness 1, 2, 3 give two equal, one
// opposite and 66.67.
double MaxSAT::compare_prefatory_and_witness() {
    if (!prefatory_use || !maxsat_formula || maxsat_formula->prefatory_values.empty()) return 0.0;
    const zt::zt_vector<int> empty;
    // A missing witness acts as an empty list: each value then ends in the error branch below and
    // the result is 0.
    const zt::zt_vector<int>& L = witness ? witness->witness : empty;
    const zt::zt_vector<int>& P = maxsat_formula->prefatory_values;
    int equal = 0, opposite = 0, invalid = 0;
    for (const int p : P) {
        // Widening to 64 bits keeps abs defined for the smallest int. For p = 0 the subtraction
        // wraps round to a huge index, and the test below rejects 0 explicitly as well.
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
    // Values skipped above were not counted, so they make the sum fall short of n too. The
    // percentage is still computed, with the skipped values in the divisor.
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

// Tests whether each distinct soft weight is at least the total of all softs of smaller weight.
// Weights 10, 3, 3, 2 pass (10 against 8, 3 against 2, 2 against 0); weights 4, 3, 2 fail at 4
// against 5. Without soft clauses the answer is true. With keep_levels the distinct weights stay
// in bmo_weights, largest first, even when the answer is false.
bool MaxSAT::isBMO(bool keep_levels) {
    std::map<weight_t, uint64_t> counts;
    if (maxsat_formula)
        for (const Soft& s : maxsat_formula->soft_clauses) ++counts[s.weight];
    bmo_weights.clear();
    for (const auto& [w, n] : counts) bmo_weights.push_back(w);
    // The loop below needs descending order: it takes one level at a time off the total, which
    // leaves s with just the smaller weights.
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
