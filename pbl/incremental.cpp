/*
 * Tightens already encoded pseudo-Boolean constraints by adding clauses to the same database. A
 * new bound enters at IncPBConstraint, which drops it if it is no tighter than the current one,
 * picks the normalised constraint that carries that side and negates lower bounds where that side
 * was stored as "at most". IncSimplePBConstraint then shifts the bound by its offset, settles the
 * trivial and impossible cases itself and hands the rest to the encoder's IncrementalData. Clauses
 * are added between addConditionals and a popConditionals of the same count, so the database's
 * list of conditionals ends as it began.
 */
#include "pbl/incremental.h"

#include <cstdio>

#include "pbl/clause_database.h"
#include "pbl/pb_config.h"

// The bound itself is ignored: the caller has already turned away values at or below zero and
// above the upper bound, so for an at-most-one constraint only "at least one" remains, which the
// stored clause says.
void AMOIncrementalData::encodeNewGeq(int64_t, ClauseDatabase& db, AuxVarManager&,
                                      std::vector<int32_t> condition) {
    db.addConditionals(condition);
    db.add_clause(stored_clause);
    db.popConditionals(condition.size());
}

// With no terms the sum is 0, so a bound of 0 or less holds without a clause and a bound of 1 is a
// contradiction under the conditionals.
void IncrementalDontCare::encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager&,
                                       std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (new_lower > 0) db.addUnsat();
    db.popConditionals(condition.size());
}

void IncrementalDontCare::encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager&,
                                       std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (new_upper < 0) db.addUnsat();
    db.popConditionals(condition.size());
}

// The bounds passed here are already normalised: the encodeNew methods compare them with values
// that have bound_offset added, so passing caller-side bounds would shift the comparison.
IncSimplePBConstraint::IncSimplePBConstraint(int64_t largest_sum_, int64_t largest_weight_, int64_t offset,
                                             PBTYPE type, const std::vector<PBL::WeightedLit>& lits,
                                             PBL::Comparator rel, int64_t upper, int64_t lower)
    : SimplePBConstraint(largest_sum_, largest_weight_, type, lits, rel, upper, lower),
      bound_offset(offset),
      initial_upper_bound(upper),
      initial_lower_bound(lower) {}

IncSimplePBConstraint::IncSimplePBConstraint(int64_t largest_sum_, int64_t largest_weight_, int64_t offset,
                                             PBTYPE type, const std::vector<PBL::WeightedLit>& lits,
                                             PBL::Comparator rel, int64_t bound)
    : SimplePBConstraint(largest_sum_, largest_weight_, type, lits, rel, bound),
      bound_offset(offset),
      initial_upper_bound(bound),
      initial_lower_bound(0) {}

// A copy takes the lower bound reached so far as its starting point: copied from a source raised
// to 3, it adds nothing for a shifted bound of 3. The upper side keeps the source's original
// start.
IncSimplePBConstraint::IncSimplePBConstraint(const IncSimplePBConstraint& o)
    : SimplePBConstraint(o),
      bound_offset(o.bound_offset),
      initial_upper_bound(o.initial_upper_bound),
      initial_lower_bound(o.lower_bound),
      inc_data(o.inc_data) {}

void IncSimplePBConstraint::encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager& aux) {
    const int64_t g = new_lower + bound_offset;
    lower_bound = g;
    if (g <= initial_lower_bound) {
        lower_bound = initial_lower_bound;
        return;
    }
    // The two bounds now exclude each other, so the contradiction is added under the conditionals:
    // only the case where they hold becomes impossible.
    if (g > upper_bound) {
        db.addConditionals(condition_literals);
        db.addUnsat();
        db.popConditionals(condition_literals.size());
        return;
    }
    // Past this point the encoder sees only bounds from 1 up to upper_bound.
    if (g <= 0) return;
    if (!inc_data) {
        PBL::log_e("c [PBL] error: incremental constraint was not encoded");
        return;
    }
    inc_data->encodeNewGeq(g, db, aux, condition_literals);
}

// Also serves "at least" constraints, whose bound arrives negated. With an offset of 3, a lower
// bound of 2 comes in as -2 and becomes l = 1.
void IncSimplePBConstraint::encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager& aux) {
    const int64_t l = new_upper + bound_offset;
    upper_bound = l;
    if (l >= initial_upper_bound) {
        upper_bound = initial_upper_bound;
        return;
    }
    if (l < 0 || l < lower_bound) {
        db.addConditionals(condition_literals);
        db.addUnsat();
        db.popConditionals(condition_literals.size());
        return;
    }
    if (l != 0) {
        if (!inc_data)
            PBL::log_e("c [PBL] error: incremental constraint was not encoded");
        else
            inc_data->encodeNewLeq(l, db, aux, condition_literals);
        return;
    }
    // An upper bound of 0 needs no encoder data: a unit clause per term makes its literal false.
    // The shared clause_buffer is emptied after each clause so that the next one starts clean.
    db.addConditionals(condition_literals);
    for (const PBL::WeightedLit& t : terms) {
        db.clause_buffer.push_back(-t.lit);
        db.add_clause(db.clause_buffer);
        db.clause_buffer.clear();
    }
    db.popConditionals(condition_literals.size());
}

IncPBConstraint::IncPBConstraint(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator rel, int64_t upper,
                                 int64_t lower)
    : upper_bound(upper),
      lower_bound(lower),
      initial_upper_bound(upper),
      initial_lower_bound(lower),
      terms(lits),
      relation(rel) {}

// Only the side named by the relation is set; the other side's bounds stay 0.
IncPBConstraint::IncPBConstraint(const std::vector<PBL::WeightedLit>& lits, PBL::Comparator rel, int64_t bound)
    : terms(lits), relation(rel) {
    if (rel == PBL::LEQ) {
        upper_bound = initial_upper_bound = bound;
    } else {
        lower_bound = initial_lower_bound = bound;
    }
}

void IncPBConstraint::addConditionals(std::vector<int32_t> lits) {
    condition_literals.insert(condition_literals.end(), lits.begin(), lits.end());
}

// Uses the current, possibly tightened bounds. The conditionals are not passed on.
PBL::PBConstraint IncPBConstraint::getNonIncConstraint() const {
    if (relation == PBL::LEQ) return PBL::PBConstraint(terms, PBL::LEQ, upper_bound);
    if (relation == PBL::GEQ) return PBL::PBConstraint(terms, PBL::GEQ, lower_bound);
    return PBL::PBConstraint(terms, relation, upper_bound, lower_bound);
}

// The half starts afresh from the current bound, without encoder data or conditionals, so it has
// to be encoded before it can be tightened.
IncPBConstraint IncPBConstraint::getGeqConstraint() const { return IncPBConstraint(terms, PBL::GEQ, lower_bound); }

IncPBConstraint IncPBConstraint::getLeqConstraint() const { return IncPBConstraint(terms, PBL::LEQ, upper_bound); }

// Setting either half switches both encodeNew methods from inc_simple to the separate halves.
void IncPBConstraint::setLeqIncSimplePBConstraint(std::shared_ptr<IncSimplePBConstraint> c) {
    upper_inc_simple = std::move(c);
    is_dual_encoded = true;
}

void IncPBConstraint::setGeqIncSimplePBConstraint(std::shared_ptr<IncSimplePBConstraint> c) {
    lower_inc_simple = std::move(c);
    is_dual_encoded = true;
}

void IncPBConstraint::encodeNewGeq(int64_t new_lower, ClauseDatabase& db, AuxVarManager& aux) {
    if (relation == PBL::LEQ && !is_dual_encoded) {
        PBL::log_e("c [PBL] error: a lower bound cannot be added to an upper-bound constraint");
        return;
    }
    if (new_lower <= lower_bound) return;
    // Stored before the clauses are added, so a repeat of the same bound returns at the check
    // above.
    lower_bound = new_lower;
    if (is_dual_encoded) {
        if (lower_inc_simple) lower_inc_simple->encodeNewLeq(-new_lower, db, aux);
    } else if (!inc_simple) {
        PBL::log_e("c [PBL] error: incremental constraint was not encoded");
    } else if (relation == PBL::BOTH) {
        // One normalised constraint holds both sides in their original direction, so the lower
        // bound goes through unnegated.
        inc_simple->encodeNewGeq(new_lower, db, aux);
    } else {
        // sum >= k is held as -sum <= -k, so raising k lowers the upper bound of the stored form.
        inc_simple->encodeNewLeq(-new_lower, db, aux);
    }
}

void IncPBConstraint::encodeNewLeq(int64_t new_upper, ClauseDatabase& db, AuxVarManager& aux) {
    if (relation == PBL::GEQ && !is_dual_encoded) {
        PBL::log_e("c [PBL] error: an upper bound cannot be added to a lower-bound constraint");
        return;
    }
    if (new_upper >= upper_bound) return;
    upper_bound = new_upper;
    std::shared_ptr<IncSimplePBConstraint> target = is_dual_encoded ? upper_inc_simple : inc_simple;
    if (!target) {
        PBL::log_e("c [PBL] error: incremental constraint was not encoded");
        return;
    }
    target->encodeNewLeq(new_upper, db, aux);
}

void IncPBConstraint::print() const {
    PBL::PBConstraint c(terms, relation, upper_bound, lower_bound);
    c.condition_literals = condition_literals;
    c.print(false);
}

void IncPBConstraint::to_string(std::string& dest) const {
    PBL::PBConstraint(terms, relation, upper_bound, lower_bound).to_string(dest);
}

// Terms 2 x1 and 3 ~x4 with upper bound 4 under conditional 7 give "[7,] => 2 x1, +3 -x4, =< 4,".
void IncPBConstraint::to_string2(std::string& dest) const {
    if (terms.empty()) {
        dest += "TRUE";
        return;
    }
    // Large enough for the longest piece, two 64-bit numbers of up to 20 characters with their
    // signs.
    char buf[96];
    if (!condition_literals.empty()) {
        dest += "[";
        for (int32_t c : condition_literals) {
            std::snprintf(buf, sizeof buf, "%d,", c);
            dest += buf;
        }
        dest += "] => ";
    }
    for (size_t i = 0; i < terms.size(); ++i) {
        const PBL::WeightedLit& t = terms[i];
        if (t.lit < 0)
            std::snprintf(buf, sizeof buf, "%lld -x%d,", static_cast<long long>(t.weight), -t.lit);
        else
            std::snprintf(buf, sizeof buf, "%lld x%d,", static_cast<long long>(t.weight), t.lit);
        dest += buf;
        if (i + 1 < terms.size()) dest += " +";
    }
    if (relation == PBL::LEQ)
        std::snprintf(buf, sizeof buf, " =< %lld,", static_cast<long long>(upper_bound));
    else if (relation == PBL::GEQ)
        std::snprintf(buf, sizeof buf, " >= %lld,", static_cast<long long>(lower_bound));
    else
        std::snprintf(buf, sizeof buf, " >= %lld  =< %lld,", static_cast<long long>(lower_bound),
                      static_cast<long long>(upper_bound));
    dest += buf;
}
