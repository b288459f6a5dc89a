/*
 * Rewrites one constraint so that the weights are positive and the relation is LEQ or BOTH, then
 * either settles it with a few clauses or classifies it for an encoder. Both public entry points
 * begin with common_start, which resets the working fields, merges and flips terms, shifts the
 * bounds and drops literals that are too heavy; the steps must run in that order, as each relies
 * on the form left by the one before. The condition literals stay on the database from
 * common_start until finish, a restart or the incremental path pops them.
 */
#include "pbl/pre_encoder.h"

#include <algorithm>
#include <cstdlib>

using PBL::WeightedLit;

namespace {
// a + b, a - b and -a that record a 64-bit overflow instead of wrapping.
int64_t add_ck(int64_t a, int64_t b, bool& overflow) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) overflow = true;
    return r;
}
int64_t sub_ck(int64_t a, int64_t b, bool& overflow) {
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r)) overflow = true;
    return r;
}
// Overflows only for the smallest int64, whose negative does not fit.
int64_t neg_ck(int64_t a, bool& overflow) { return sub_ck(0, a, overflow); }
// a + b for b >= 0, saturated at the largest int64: an upper bound beyond it exceeds every sum that
// can be represented, so it bounds exactly as much.
int64_t add_sat(int64_t a, int64_t b) {
    int64_t r;
    return __builtin_add_overflow(a, b, &r) ? INT64_MAX : r;
}
}  // namespace

// The owns_stats flag is taken from the pointer as passed in, before a private object replaces
// null, so the destructor deletes only what was allocated here.
PreEncoder::PreEncoder(std::shared_ptr<PBConfigClass> cfg, statistic* st)
    : config(std::move(cfg)), stats(st), owns_stats(st == nullptr) {
    if (owns_stats) stats = new statistic();
}

PreEncoder::~PreEncoder() {
    if (owns_stats) delete stats;
}

void PreEncoder::common_start(const std::vector<WeightedLit>& lits, PBL::Comparator comparator, int64_t leq,
                              int64_t geq, const std::vector<int32_t>& conditionals, ClauseDatabase& db) {
    // Pushed before any clause is written, and before the early returns below, so every caller can
    // pop the same number whatever the outcome.
    db.addConditionals(conditionals);
    terms = lits;
    bool bad_literal = false;
    // INT32_MIN is refused along with 0 because later steps negate literals and take their
    // absolute value, and neither fits an int32 for that number.
    for (const WeightedLit& t : terms) bad_literal = bad_literal || t.lit == 0 || t.lit == INT32_MIN;
    for (int32_t c : conditionals) bad_literal = bad_literal || c == 0 || c == INT32_MIN;
    relation = comparator;
    all_ones = false;
    bound_offset = 0;
    constraint_type = PB;
    largest_weight = 0;
    largest_sum = 0;
    term_count = static_cast<int32_t>(terms.size());
    upper_bound = leq;
    lower_bound = geq;
    overflow_ = false;
    if (bad_literal) {
        // 0 ends a clause in every clause format; such a constraint cannot be written.
        PBL::log_e("c [PBL] error: literal 0 (or out of range) in a constraint, can not encode constraint");
        terms.clear();
        term_count = 0;
        constraint_type = DONTCARE;
        return;
    }
    // sum >= k is the same as -sum <= -k, so everything after this handles only LEQ and BOTH. The
    // smallest int64 has no negative and becomes the largest bound instead.
    if (relation == PBL::GEQ) {
        relation = PBL::LEQ;
        upper_bound = lower_bound == INT64_MIN ? INT64_MAX : -lower_bound;
        for (WeightedLit& t : terms) t.weight = neg_ck(t.weight, overflow_);
    }
    join_duplicat_literals();
    normalize_variables();
    // Merging and flipping took a constant out of the sum, and the bounds move with it. For 5 x1 +
    // 3 ~x1 <= 4, merging into ~x1 gives offset -5 and weight -2; flipping gives 2 x1 and offset
    // -3, so the bound becomes 1.
    upper_bound = add_sat(upper_bound, bound_offset);
    if (relation == PBL::BOTH) lower_bound = add_ck(lower_bound, bound_offset, overflow_);  // unused otherwise
    if (overflow_) {
        report_overflow();
        return;
    }
    remove_lits_with_w_greater_leq_and_check_isamk(db);
    if (overflow_) {
        report_overflow();
        return;
    }
    check_for_trivial_constraints(db);
}

void PreEncoder::join_duplicat_literals() {
    // Brings the literals of one variable together, so comparing neighbours is enough. The later
    // term takes over the weight gathered so far: weights 2, 3 and 4 on one literal become 5, then
    // 9, and only the last term stays unmarked.
    std::sort(terms.begin(), terms.end(), WeightedLit::compVariable_des_var);
    marks_.assign(terms.size(), 0);
    for (size_t i = 1; i < terms.size(); ++i) {
        WeightedLit& prev = terms[i - 1];
        WeightedLit& cur = terms[i];
        if (prev.lit == cur.lit) {
            cur.weight = add_ck(cur.weight, prev.weight, overflow_);
            marks_[i - 1] = 1;
        } else if (prev.lit == -cur.lit) {
            // x*w1 + ~x*w2 = w1 + (w2 - w1)*~x
            bound_offset = sub_ck(bound_offset, prev.weight, overflow_);
            cur.weight = sub_ck(cur.weight, prev.weight, overflow_);
            marks_[i - 1] = 1;
        }
    }
    // Runs from the back so that the term moved into a gap has already been checked and is one to
    // keep.
    for (size_t i = terms.size(); i-- > 0;) {
        if (!marks_[i]) continue;
        terms[i] = terms.back();
        terms.pop_back();
        --term_count;
    }
}

void PreEncoder::normalize_variables() {
    size_t i = 0;
    while (i < terms.size()) {
        WeightedLit& t = terms[i];
        if (t.weight == 0) {
            // The index stays put, because the term moved in from the back still has to be
            // examined.
            t = terms.back();
            terms.pop_back();
            --term_count;
            continue;
        }
        if (t.weight < 0) {
            // w*l = w + |w|*~l
            t.weight = neg_ck(t.weight, overflow_);
            bound_offset = add_ck(bound_offset, t.weight, overflow_);
            t.lit = -t.lit;
        }
        ++i;
    }
}

void PreEncoder::remove_lits_with_w_greater_leq_and_check_isamk(ClauseDatabase& db) {
    // The sum of the kept weights is checked first, so a refused constraint writes no clause.
    for (const WeightedLit& t : terms)
        if (t.weight <= upper_bound) largest_sum = add_ck(largest_sum, t.weight, overflow_);
    if (overflow_) return;
    largest_sum = 0;
    all_ones = !terms.empty();
    size_t i = 0;
    while (i < terms.size()) {
        WeightedLit& t = terms[i];
        // With positive weights, a literal heavier than the bound must be false. For 7 x1 + 2 x2 +
        // 3 x3 <= 5 this writes the unit clause ~x1 and keeps weights 2 and 3, with largest_sum 5.
        if (t.weight > upper_bound) {
            db.clause_buffer.push_back(-t.lit);
            db.add_clause(db.clause_buffer);
            db.clause_buffer.clear();
            t = terms.back();
            terms.pop_back();
            --term_count;
            continue;
        }
        largest_sum = add_ck(largest_sum, t.weight, overflow_);
        if (t.weight != 1) all_ones = false;
        largest_weight = std::max(largest_weight, t.weight);
        ++i;
    }
}

// Sums beyond 64 bits cannot be represented: the constraint is refused with an error line.
void PreEncoder::report_overflow() {
    // Without a failure_sink a throwaway record takes the call, so the error line is still logged.
    PBL::failure_record unowned;
    (failure_sink ? *failure_sink : unowned)
        .set(PBL::encode_failure::overflow, "pre-encoder", "its weights, bounds or weight sum exceed 64-bit integers");
    constraint_type = DONTCARE;
    largest_weight = 0;
    largest_sum = 0;
}

void PreEncoder::check_for_trivial_constraints(ClauseDatabase& db) {
    // Weights are positive by now, so reachable sums lie between 0 and largest_sum; a range
    // outside that cannot be met. When no terms remain and this test passes, the sum 0 satisfies
    // the bounds.
    const bool unsat =
        upper_bound < 0 || (relation == PBL::BOTH && (upper_bound < lower_bound || lower_bound > largest_sum));
    if (unsat) {
        constraint_type = DONTCARE;
        db.addUnsat();
        stats->trivial++;
    } else if (term_count == 0) {
        constraint_type = DONTCARE;
        stats->trivial++;
        largest_weight = 0;
        largest_sum = 0;
    }
}

void PreEncoder::sort_literals() { std::sort(terms.begin(), terms.end(), WeightedLit::compVariable_des); }

void PreEncoder::type_two_sided() {
    if (all_ones && upper_bound == 1) {
        constraint_type = AMO;
        stats->amo++;
    } else if (all_ones) {
        constraint_type = AMK;
        stats->amk++;
    } else {
        constraint_type = PB;
        stats->pb++;
    }
    sort_literals();
}

// LEQ rules from "not all literals may be true" on (rules 3 to 6).
void PreEncoder::add_leq_classification(ClauseDatabase& db) {
    // At most n-1 of n literals says only that one of them is false: x1 + x2 + x3 <= 2 is the
    // single clause ~x1, ~x2, ~x3.
    if (all_ones && term_count == upper_bound + 1) {
        for (const WeightedLit& t : terms) clause_buffer.push_back(-t.lit);
        db.add_clause(clause_buffer);
        clause_buffer.clear();
        constraint_type = DONTCARE;
        stats->clause++;
        sort_literals();
        return;
    }
    type_two_sided();
}

SimplePBConstraint PreEncoder::finish(const PBL::PBConstraint& constraint, ClauseDatabase& db) {
    db.popConditionals(constraint.getConditionals().size());
    SimplePBConstraint result =
        relation == PBL::BOTH
            ? SimplePBConstraint(largest_sum, largest_weight, constraint_type, terms, PBL::BOTH, upper_bound,
                                 lower_bound)
            : SimplePBConstraint(largest_sum, largest_weight, constraint_type, terms, PBL::LEQ, upper_bound);
    result.condition_literals = constraint.getConditionals();
    return result;
}

SimplePBConstraint PreEncoder::preEncodePBConstraint(const PBL::PBConstraint& c, ClauseDatabase& db) {
    common_start(c.getWeightedLiterals(), c.getComparator(), c.getLeq(), c.getGeq(), c.getConditionals(), db);
    if (constraint_type == DONTCARE) return finish(c, db);
    const int64_t S = largest_sum;
    auto restart = [&](PBL::PBConstraint next) {
        // The nested call pushes the same condition literals again, so they come off first;
        // otherwise they would be on the database twice.
        db.popConditionals(c.getConditionals().size());
        next.condition_literals = c.getConditionals();
        return preEncodePBConstraint(next, db);
    };

    if (relation == PBL::LEQ) {
        if (upper_bound >= S) {
            stats->trivial++;
            constraint_type = DONTCARE;
        } else if (term_count == 2) {
            // Neither weight alone exceeds the bound but their sum does, so only both literals
            // together break it: 2 x1 + 3 x2 <= 4 becomes ~x1 or ~x2.
            clause_buffer.push_back(-terms[0].lit);
            clause_buffer.push_back(-terms[1].lit);
            db.add_clause(clause_buffer);
            clause_buffer.clear();
            constraint_type = DONTCARE;
            stats->clause++;
        } else {
            add_leq_classification(db);
        }
        return finish(c, db);
    }

    // BOTH, with lower_bound <= upper_bound and lower_bound <= S.
    if (lower_bound == S) {
        constraint_type = DONTCARE;
        stats->trivial++;
        // The sum reaches S only when every literal is true, hence one unit clause for each.
        for (const WeightedLit& t : terms) {
            db.clause_buffer.push_back(t.lit);
            db.add_clause(db.clause_buffer);
            db.clause_buffer.clear();
        }
        return finish(c, db);
    }
    // The upper bound can no longer be broken, so only the lower one goes on. common_start turns
    // it into LEQ over negated literals: 2 x1 + 3 x2 + 4 x3 >= 5 becomes 2 ~x1 + 3 ~x2 + 4 ~x3 <=
    // 4.
    if (S <= upper_bound) return restart(PBL::PBConstraint(terms, PBL::GEQ, lower_bound));
    if (S - upper_bound >= lower_bound) {
        // No sum is below 0, so the lower bound says nothing; changing relation makes finish
        // return a plain LEQ constraint.
        if (lower_bound <= 0) {
            relation = PBL::LEQ;
            add_leq_classification(db);
            return finish(c, db);
        }
        if (lower_bound == 1) {
            // With positive integer weights, a sum of at least 1 means at least one true literal,
            // which one clause states; the upper bound is then encoded by itself.
            for (const WeightedLit& t : terms) clause_buffer.push_back(t.lit);
            db.add_clause(clause_buffer);
            clause_buffer.clear();
            stats->clause++;
            return restart(PBL::PBConstraint(terms, PBL::LEQ, upper_bound));
        }
        type_two_sided();
        return finish(c, db);
    }
    if (S - lower_bound >= upper_bound) {
        type_two_sided();
        return finish(c, db);
    }
    // Both bounds are nearer the top: the negated literals give the smaller bounds.
    std::vector<WeightedLit> negated = terms;
    // The negated sum is S minus the original, so the bounds swap places: 3 to 4 of five literals
    // true becomes 1 to 2 of the negated ones.
    for (WeightedLit& t : negated) t.lit = -t.lit;
    return restart(PBL::PBConstraint(negated, PBL::BOTH, S - lower_bound, S - upper_bound));
}

// Takes none of the shortcuts of preEncodePBConstraint, so a constraint whose upper bound already
// covers the whole sum is still typed as AMO, AMK or PB. The bounds are only clamped to the range
// from 0 to largest_sum, and bound_offset goes into the result, which c receives too.
std::shared_ptr<IncSimplePBConstraint> PreEncoder::preEncodeIncPBConstraint(IncPBConstraint& c, ClauseDatabase& db) {
    common_start(c.getWeightedLiterals(), c.getComparator(), c.getLeq(), c.getGeq(), c.getConditionals(), db);
    if (constraint_type != DONTCARE) type_two_sided();
    db.popConditionals(c.getConditionals().size());
    if (largest_sum < upper_bound) upper_bound = largest_sum;
    std::shared_ptr<IncSimplePBConstraint> result;
    if (relation == PBL::BOTH) {
        if (lower_bound < 0) lower_bound = 0;
        result = std::make_shared<IncSimplePBConstraint>(largest_sum, largest_weight, bound_offset, constraint_type,
                                                         terms, PBL::BOTH, upper_bound, lower_bound);
    } else {
        result = std::make_shared<IncSimplePBConstraint>(largest_sum, largest_weight, bound_offset, constraint_type,
                                                         terms, PBL::LEQ, upper_bound);
    }
    c.setIncSimplePBConstraint(result);
    result->condition_literals = c.getConditionals();
    return result;
}
