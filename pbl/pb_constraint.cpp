/*
 * Builds constraints from weighted literals and one or two bounds, and turns them into text for
 * the log or for a caller's string. The constructors fill the bounds the relation needs. The print
 * functions assemble a whole line before handing it to vlog, while the to_string functions append
 * to the string they are given. SimplePBConstraint adds the type and sums found during
 * normalisation, and its output shows DONTCARE for constraints of that type.
 */
#include "pbl/pb_constraint.h"

#include <cstdio>
#include <cstdlib>

#include "core/c_locale.h"
#include "pbl/pb_config.h"

namespace PBL {

namespace {
// A 64-bit decimal takes at most 20 characters, so the buffer leaves 27 for the fixed text of fmt,
// which must hold exactly one %lld.
void append_fmt(std::string& out, const char* fmt, long long v) {
    char buf[48];
    zt::cform::snprintf(buf, sizeof buf, fmt, v);
    out += buf;
}

// Terms as "w x<v>" (negated_prefix for negative literals), joined by separator.
void append_terms_text(std::string& out, const std::vector<WeightedLit>& terms, const char* negated_prefix,
                       const char* separator) {
    for (size_t i = 0; i < terms.size(); ++i) {
        const WeightedLit& t = terms[i];
        append_fmt(out, "%lld", t.weight);
        out += t.lit < 0 ? negated_prefix : " x";
        append_fmt(out, "%lld", t.lit < 0 ? -static_cast<long long>(t.lit) : t.lit);
        if (i + 1 < terms.size()) out += separator;
    }
}
}  // namespace

// Ignores the sign, so x5 and its negation compare as equal and end up side by side after sorting,
// which PreEncoder::join_duplicat_literals relies on.
bool WeightedLit::compVariable_des_var(const WeightedLit& a, const WeightedLit& b) {
    return std::abs(a.lit) > std::abs(b.lit);
}

PBConstraint::PBConstraint(const std::vector<WeightedLit>& lits, Comparator rel, int64_t upper, int64_t lower)
    : upper_bound(upper), lower_bound(lower), terms(lits), relation(rel) {}

// With BOTH the single bound becomes both limits, an equality: bound 3 means 3 <= sum <= 3. With
// LEQ or GEQ the other bound keeps its default of 0.
PBConstraint::PBConstraint(const std::vector<WeightedLit>& lits, Comparator rel, int64_t bound)
    : terms(lits), relation(rel) {
    if (rel == LEQ) {
        upper_bound = bound;
    } else if (rel == GEQ) {
        lower_bound = bound;
    } else {
        upper_bound = bound;
        lower_bound = bound;
    }
}

// Weights 3, -2 and 4 give 7 here and -2 from getMinSum. The additions are unchecked, so the
// weights must sum within int64.
int64_t PBConstraint::getMaxSum() const {
    int64_t s = 0;
    for (const WeightedLit& t : terms)
        if (t.weight >= 0) s += t.weight;
    return s;
}

int64_t PBConstraint::getMinSum() const {
    int64_t s = 0;
    for (const WeightedLit& t : terms)
        if (t.weight < 0) s += t.weight;
    return s;
}

// The list arrives as a copy, so passing this object's own getConditionals() works; a vector may
// not insert a range of itself.
void PBConstraint::addConditionals(std::vector<int32_t> lits) {
    condition_literals.insert(condition_literals.end(), lits.begin(), lits.end());
}

// Carries the condition literals over, so this half is required under the same conditions as the
// whole; together with getLeqConstraint it expresses a BOTH constraint.
PBConstraint PBConstraint::getGeqConstraint() const {
    PBConstraint c(terms, GEQ, lower_bound);
    c.condition_literals = condition_literals;
    return c;
}

PBConstraint PBConstraint::getLeqConstraint() const {
    PBConstraint c(terms, LEQ, upper_bound);
    c.condition_literals = condition_literals;
    return c;
}

std::string PBConstraint::text(bool with_conditionals) const {
    if (terms.empty()) return "TRUE";
    std::string s;
    if (with_conditionals && !condition_literals.empty()) {
        s += "[";
        for (int32_t c : condition_literals) {
            append_fmt(s, "%lld", c);
            s += ",";
        }
        s += "] => ";
    }
    append_terms_text(s, terms, " -x", " +");
    if (relation == LEQ) {
        append_fmt(s, " =< %lld", upper_bound);
    } else if (relation == GEQ) {
        append_fmt(s, " >= %lld", lower_bound);
    } else {
        append_fmt(s, " >= %lld", lower_bound);
        append_fmt(s, " =< %lld", upper_bound);
    }
    return s;
}

void PBConstraint::print(bool is_error) const { vlog(text(true), is_error); }

void PBConstraint::printNoNL(bool is_error) const { vlog(text(false) + " ", is_error); }

void PBConstraint::printGeq(bool is_error) const {
    if (relation != LEQ) {
        print(false);
        return;
    }
    if (terms.empty()) {
        vlog("TRUE", is_error);
        return;
    }
    // Multiplying both sides by -1 turns =< into >=: 3 x1 +2 x2 =< 4 is written as "-3 x1 -2 x2 >=
    // -4 ;".
    std::string s = "-";
    append_terms_text(s, terms, " ~x", " -");
    append_fmt(s, " >= %lld ;", -upper_bound);
    vlog(s, is_error);
}

void PBConstraint::to_string(std::string& dest) const {
    char buf[64];
    for (const WeightedLit& t : terms) {
        std::snprintf(buf, sizeof buf, "[%d, %lld]  ", t.lit, static_cast<long long>(t.weight));
        dest += buf;
    }
}

// Weight 1 is left out and literals keep their sign, so 2 <= 3 x1 + ~x2 <= 4 becomes "2 <=
// +3x1+x-2 <= 4".
void PBConstraint::to_string2(std::string& dest) const {
    if (relation == BOTH) append_fmt(dest, "%lld <= ", lower_bound);
    for (const WeightedLit& t : terms) {
        if (t.weight > 0) {
            dest += "+";
            if (t.weight != 1) append_fmt(dest, "%lld", t.weight);
        } else {
            append_fmt(dest, "%lld", t.weight);
        }
        append_fmt(dest, "x%lld", t.lit);
    }
    if (relation == GEQ)
        append_fmt(dest, " >= %lld", lower_bound);
    else
        append_fmt(dest, " <= %lld", upper_bound);
}

}  // namespace PBL

SimplePBConstraint::SimplePBConstraint(int64_t largest_sum_, int64_t largest_weight_, PBTYPE type,
                                       const std::vector<PBL::WeightedLit>& lits, PBL::Comparator rel,
                                       int64_t upper, int64_t lower)
    : PBConstraint(lits, rel, upper, lower),
      constraint_type(type),
      largest_sum(largest_sum_),
      largest_weight(largest_weight_) {}

SimplePBConstraint::SimplePBConstraint(int64_t largest_sum_, int64_t largest_weight_, PBTYPE type,
                                       const std::vector<PBL::WeightedLit>& lits, PBL::Comparator rel,
                                       int64_t bound)
    : PBConstraint(lits, rel, bound),
      constraint_type(type),
      largest_sum(largest_sum_),
      largest_weight(largest_weight_) {}

void SimplePBConstraint::print(bool is_error) const {
    if (constraint_type == DONTCARE)
        PBL::vlog("DONTCARE", is_error);
    else
        PBConstraint::print(is_error);
}

void SimplePBConstraint::printNoNL(bool is_error) const {
    if (constraint_type == DONTCARE)
        PBL::vlog("DONTCARE ", is_error);
    else
        PBConstraint::printNoNL(is_error);
}

// Not virtual, unlike print: through a PBConstraint reference the base version runs and the
// DONTCARE line is missing.
void SimplePBConstraint::to_string(std::string& dest) const {
    if (constraint_type == DONTCARE) dest += "DONTCARE\n";
    PBConstraint::to_string(dest);
}
