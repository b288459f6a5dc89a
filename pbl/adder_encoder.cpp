/*
 * Encodes a weighted sum of literals against constant bounds. Each encode run stores the database
 * and variable source in the object, fills the buckets, lets adderTree shrink them to sum_bits,
 * spells the bound with numToBits and hands both bit lists to a comparator. The gate methods and
 * resultIsEqual write through emit and need those stored pointers; lessThanOrEqual and the PBL
 * helpers get the database as an argument and use its clause_buffer as scratch.
 */
#include "pbl/adder_encoder.h"

#include <algorithm>

namespace PBL {

int non_builtin_clz11(uint64_t x) {
    int n = 0;
    for (int b = 63; b >= 0; --b) {
        if ((x >> b) & 1u) break;
        ++n;
    }
    return n;
}

// Number of binary digits of x: 5 has 61 leading zeros and gives 3. Zero is handled apart because
// __builtin_clzll is undefined for it.
int ld64(uint64_t x) { return x == 0 ? 0 : 64 - __builtin_clzll(x); }

int32_t adder_true_var(ClauseDatabase& db, AuxVarManager& aux) {
    const int32_t t = aux.getVariable();
    db.clause_buffer.clear();
    db.clause_buffer.push_back(t);
    db.add_clause(db.clause_buffer);
    db.clause_buffer.clear();
    return t;
}

// For equal widths, sum >= bound holds exactly when the complement of sum is <= the complement of
// bound. With three bits and bound 3 the complement is 4: sum 5 becomes 2 and passes, sum 2
// becomes 5 and is excluded.
void adder_geq(std::vector<int32_t>& sum_bits, std::vector<int32_t>& bound_bits, int64_t bound, ClauseDatabase& db,
               int32_t t) {
    AdderEncoding::numToBits(bound_bits, static_cast<int64_t>(sum_bits.size()), bound);
    for (int32_t& b : bound_bits) b = 1 - b;
    // A constant-false bit is stored as 0, which has no negation, so its complement is written as
    // t.
    for (int32_t& s : sum_bits) s = s == 0 ? t : -s;
    AdderEncoding::lessThanOrEqual(sum_bits, bound_bits, db);
    for (int32_t& s : sum_bits) s = -s;
}

}  // namespace PBL

void AdderEncoding::emit(std::initializer_list<int32_t> lits) {
    clause_.assign(lits.begin(), lits.end());
    clause_sink->add_clause(clause_);
}

int32_t AdderEncoding::HA_carry(int32_t a, int32_t b) {
    const int32_t v = aux_source->getVariable();
    emit({a, -v});
    emit({b, -v});
    emit({-a, -b, v});
    return v;
}

int32_t AdderEncoding::HA_sum(int32_t a, int32_t b) {
    const int32_t v = aux_source->getVariable();
    emit({-a, -b, -v});
    emit({a, b, -v});
    emit({-a, b, v});
    emit({a, -b, v});
    return v;
}

int32_t AdderEncoding::FA_carry(int32_t a, int32_t b, int32_t c) {
    const int32_t v = aux_source->getVariable();
    emit({b, c, -v});
    emit({a, c, -v});
    emit({a, b, -v});
    emit({-b, -c, v});
    emit({-a, -c, v});
    emit({-a, -b, v});
    return v;
}

// v is the parity of the inputs: the first four clauses forbid v with an even number of true
// inputs, the last four forbid -v with an odd number.
int32_t AdderEncoding::FA_sum(int32_t a, int32_t b, int32_t c) {
    const int32_t v = aux_source->getVariable();
    emit({a, b, c, -v});
    emit({a, -b, -c, -v});
    emit({-a, b, -c, -v});
    emit({-a, -b, c, -v});
    emit({-a, -b, -c, v});
    emit({-a, b, c, v});
    emit({a, -b, c, v});
    emit({a, b, -c, v});
    return v;
}

// These clauses follow from the two gate definitions but help unit propagation: carry and sum both
// true force three true inputs, which the gate clauses alone do not propagate.
void AdderEncoding::FA_extra(int32_t xc, int32_t xs, int32_t a, int32_t b, int32_t c) {
    emit({-xc, -xs, a});
    emit({-xc, -xs, b});
    emit({-xc, -xs, c});
    emit({xc, xs, -a});
    emit({xc, xs, -b});
    emit({xc, xs, -c});
}

// Works from the lowest bucket up, since carries move to the next one. bits must come in with a 0
// per bucket, because an empty bucket is skipped and keeps that 0.
void AdderEncoding::adderTree(std::vector<std::deque<int32_t>>& buckets, std::vector<int32_t>& bits) {
    for (size_t i = 0; i < buckets.size(); ++i) {
        if (buckets[i].empty()) continue;
        // Two or more literals in the top bucket produce a carry, so its target is created first;
        // the loop rereads buckets.size() and continues into it.
        if (i + 1 == buckets.size() && buckets[i].size() >= 2) {
            buckets.emplace_back();
            bits.push_back(0);
        }
        while (buckets[i].size() >= 3) {
            const int32_t x = buckets[i].front();
            buckets[i].pop_front();
            const int32_t y = buckets[i].front();
            buckets[i].pop_front();
            const int32_t z = buckets[i].front();
            buckets[i].pop_front();
            const int32_t s = FA_sum(x, y, z);
            const int32_t c = FA_carry(x, y, z);
            buckets[i].push_back(s);
            buckets[i + 1].push_back(c);
            FA_extra(c, s, x, y, z);
        }
        if (buckets[i].size() == 2) {
            const int32_t x = buckets[i].front();
            buckets[i].pop_front();
            const int32_t y = buckets[i].front();
            buckets[i].pop_front();
            buckets[i].push_back(HA_sum(x, y));
            buckets[i + 1].push_back(HA_carry(x, y));
        }
        bits[i] = buckets[i].front();
        buckets[i].pop_front();
    }
}

// Greedy from the highest power down: n = 4 and number = 5 push 0, 1, 0, 1, which is then
// reversed. A number too large for n bits comes out as all ones, a negative one as all zeros.
void AdderEncoding::numToBits(std::vector<int32_t>& bits, int64_t n, int64_t number) {
    bits.clear();
    for (int64_t p = n - 1; p >= 0; --p) {
        // 2^p exceeds every int64 number from p = 63 on.
        if (p >= 63 || number < (int64_t{1} << p)) {
            bits.push_back(0);
        } else {
            bits.push_back(1);
            number -= int64_t{1} << p;
        }
    }
    std::reverse(bits.begin(), bits.end());
}

// A sum bit may be true where the bound has 0 only if some higher position has the bound at 1 and
// the sum at 0, or is itself a bit covered by its own clause. Bound 5 on three variable bits gives
// the single clause {-xs[1], -xs[2]} (in reverse order), excluding 6 and 7. ys must be at least as
// long as xs.
void AdderEncoding::lessThanOrEqual(std::vector<int32_t>& xs, std::vector<int32_t>& ys, ClauseDatabase& db) {
    std::vector<int32_t>& clause = db.clause_buffer;
    for (size_t i = 0; i < xs.size(); ++i) {
        if (ys[i] != 0 || xs[i] == 0) continue;
        bool dropped = false;
        clause.clear();
        for (size_t j = i + 1; j < xs.size(); ++j) {
            if (ys[j] == 1) {
                // The sum is constantly 0 where the bound has 1, so this clause would already be
                // satisfied.
                if (xs[j] == 0) {
                    dropped = true;
                    break;
                }
                clause.push_back(-xs[j]);
            } else if (xs[j] != 0) {
                clause.push_back(xs[j]);
            }
        }
        if (!dropped) {
            clause.push_back(-xs[i]);
            db.add_clause(clause);
        }
        clause.clear();
    }
}

void AdderEncoding::resultIsEqual(std::vector<int32_t>& xs, std::vector<int32_t>& ys) {
    for (size_t i = 0; i < xs.size(); ++i) {
        if (ys[i] == 1) {
            if (xs[i] == 0) {
                clause_sink->addUnsat();
                return;
            }
            emit({xs[i]});
        } else if (xs[i] != 0) {
            emit({-xs[i]});
        }
    }
}

void AdderEncoding::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings && !incremental_mode) PBL::log_i("c encode with adder");
    clause_sink = &db;
    aux_source = &aux;
    sum_bits.clear();
    // Weights never exceed the bound in pre-encoded form; the bit length of the heaviest weight is
    // taken as well so that no weight bit is ever lost.
    const int nb = std::max(PBL::ld64(static_cast<uint64_t>(std::max<int64_t>(c.getLeq(), 0))),
                            PBL::ld64(static_cast<uint64_t>(std::max<int64_t>(c.getMaxWeight(), 0))));
    std::vector<std::deque<int32_t>> buckets(static_cast<size_t>(nb));
    sum_bits.assign(static_cast<size_t>(nb), 0);
    for (int i = 0; i < nb; ++i)
        for (const auto& t : c.getWeightedLiterals())
            if (t.weight > 0 && ((static_cast<uint64_t>(t.weight) >> i) & 1u)) buckets[static_cast<size_t>(i)].push_back(t.lit);
    adderTree(buckets, sum_bits);
    std::vector<int32_t> bound;
    numToBits(bound, static_cast<int64_t>(buckets.size()), c.getLeq());
    // The adder clauses were added before this point because they merely define new variables; the
    // conditionals apply to the comparison. The bound was also spelled after adderTree, which may
    // have added buckets.
    db.addConditionals(c.getConditionals());
    if (c.getLeq() < 0) {
        db.addUnsat();
    } else if (c.getComparator() == PBL::BOTH) {
        if (!incremental_mode && c.getLeq() == c.getGeq()) {
            resultIsEqual(sum_bits, bound);
        } else {
            // The unit clause of t comes first, then the <= comparator, then the >= one over t.
            const int32_t t = PBL::adder_true_var(db, aux);
            // Has to run before adder_geq, which overwrites bound with the bits of the other
            // limit.
            lessThanOrEqual(sum_bits, bound, db);
            PBL::adder_geq(sum_bits, bound, c.getGeq(), db, t);
        }
    } else {
        lessThanOrEqual(sum_bits, bound, db);
    }
    db.popConditionals(c.getConditionals().size());
}

void AdderEncoding::encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode incremental with adder");
    incremental_mode = true;
    encode(static_cast<const SimplePBConstraint&>(*c), db, aux);
    c->setIncrementalData(std::make_shared<AdderIncData>(sum_bits));
    incremental_mode = false;
}

void AdderEncoding::AdderIncData::encodeNewLeq(int64_t k, ClauseDatabase& db, AuxVarManager&,
                                               std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (k < 0) {
        db.addUnsat();
    } else {
        // The adders are not rebuilt, and earlier bounds keep their clauses, so an unconditional
        // bound can only tighten the constraint.
        numToBits(bound_bits, static_cast<int64_t>(sum_bits.size()), k);
        lessThanOrEqual(sum_bits, bound_bits, db);
    }
    db.popConditionals(condition.size());
}

void AdderEncoding::AdderIncData::encodeNewGeq(int64_t k, ClauseDatabase& db, AuxVarManager& aux,
                                               std::vector<int32_t> condition) {
    db.addConditionals(condition);
    PBL::adder_geq(sum_bits, bound_bits, k, db, PBL::adder_true_var(db, aux));
    db.popConditionals(condition.size());
}
