/*
 * Turns a weighted at-most constraint into clauses in three stages that share `buckets` and
 * `outputBits`. `build` drops each literal into one bucket per set bit of its weight, `adderTree`
 * reduces every bucket to a single sum literal and passes carries upward, and `comparator` adds
 * the clauses that bind the sum to the bound. `update` and `updateInc` rerun only the last stage
 * on the stored `outputBits`, so they need an earlier `encode` or `encodeInc`.
 */
#include "engines/zavi/adder.h"

#include "engines/vaza/cd_solver.h"

namespace omsat {

// `build` clears `outputBits` but appends to `buckets`, so this must run before the same object
// encodes a second constraint.
void Adder::reset() {
    hasEncoding = false;
    outputBits.clear();
    buckets.clear();
    work_lits_.clear();
    work_bits_.clear();
}

// With VAZA, two calls without a clause in between would give the same variable, so callers add a
// clause holding the new literal before asking again.
dade::Lit Adder::new_lit() {
    if (unit_type == solver_unit_type::dade && dade_solver) return dade::mkLit(dade_solver->newVar(true, true), false);
    // The VAZA unit's variable comes into being with the clause that uses it at once.
    if (unit_type == solver_unit_type::vaza && vaza_solver) return dade::mkLit(vaza_solver->vars() + 1, false);
    return 0;
}

// Bit length of x: 5 gives 3, 8 gives 4 and 0 gives 0, hence x < 2^ld64(x).
uint64_t Adder::ld64(uint64_t x) {
    uint64_t n = 0;
    for (; x != 0; x >>= 1) ++n;
    return n;
}

void Adder::numToBits(zt::zt_vector<uint64_t>& bits, uint64_t n, uint64_t number) {
    bits.clear();
    // A number too wide for n bits saturates: n = 3 and number = 9 give 1,1,1, which no 3-bit sum
    // exceeds, so `comparator` adds nothing. The tests against 64 avoid an undefined shift.
    const bool all_ones = n < 64 && number >= (uint64_t{1} << n);
    for (uint64_t i = 0; i < n; ++i) bits.push_back(all_ones ? 1 : (i < 64 ? (number >> i) & 1 : 0));
}

dade::Lit Adder::FA_sum(dade::Lit a, dade::Lit b, dade::Lit c) {
    const dade::Lit x = new_lit();
    using dade::neg;
    // The first four clauses make x false when an even number of inputs is true, the last four
    // make it true when the number is odd.
    addQuaternaryClause(a, b, c, neg(x));
    addQuaternaryClause(a, neg(b), neg(c), neg(x));
    addQuaternaryClause(neg(a), b, neg(c), neg(x));
    addQuaternaryClause(neg(a), neg(b), c, neg(x));
    addQuaternaryClause(neg(a), neg(b), neg(c), x);
    addQuaternaryClause(neg(a), b, c, x);
    addQuaternaryClause(a, neg(b), c, x);
    addQuaternaryClause(a, b, neg(c), x);
    return x;
}

dade::Lit Adder::FA_carry(dade::Lit a, dade::Lit b, dade::Lit c) {
    const dade::Lit x = new_lit();
    using dade::neg;
    addTernaryClause(b, c, neg(x));
    addTernaryClause(a, c, neg(x));
    addTernaryClause(a, b, neg(x));
    addTernaryClause(neg(b), neg(c), x);
    addTernaryClause(neg(a), neg(c), x);
    addTernaryClause(neg(a), neg(b), x);
    return x;
}

dade::Lit Adder::HA_sum(dade::Lit a, dade::Lit b) {
    const dade::Lit x = new_lit();
    using dade::neg;
    addTernaryClause(neg(a), neg(b), neg(x));
    addTernaryClause(a, b, neg(x));
    addTernaryClause(neg(a), b, x);
    addTernaryClause(a, neg(b), x);
    return x;
}

dade::Lit Adder::HA_carry(dade::Lit a, dade::Lit b) {
    const dade::Lit x = new_lit();
    using dade::neg;
    addBinaryClause(a, neg(x));
    addBinaryClause(b, neg(x));
    addTernaryClause(neg(a), neg(b), x);
    return x;
}

// Both outputs true means all three inputs are true, both false means none is. These clauses
// follow from the sum and carry clauses, but let unit propagation fix the inputs directly.
void Adder::FA_extra(dade::Lit xc, dade::Lit xs, dade::Lit a, dade::Lit b, dade::Lit c) {
    using dade::neg;
    addTernaryClause(neg(xc), neg(xs), a);
    addTernaryClause(neg(xc), neg(xs), b);
    addTernaryClause(neg(xc), neg(xs), c);
    addTernaryClause(xc, xs, neg(a));
    addTernaryClause(xc, xs, neg(b));
    addTernaryClause(xc, xs, neg(c));
}

void Adder::adderTree(zt::zt_vector<std::deque<dade::Lit>>& b, zt::zt_vector<dade::Lit>& out) {
    for (size_t i = 0; i < b.size(); ++i) {
        if (b[i].empty()) continue;
        // The top bucket is about to produce carries, so a higher one is added, with its output
        // slot to keep both vectors aligned. The loop rereads `b.size()` and visits it too.
        if (i + 1 == b.size() && b[i].size() >= 2) {
            b.emplace_back();
            out.push_back(lit_Undef);
        }
        // Each full adder takes three literals and returns one, so five shrink to three, then one.
        // Sums join the back of the queue, which keeps the tree shallow.
        while (b[i].size() >= 3) {
            const dade::Lit x = b[i].front();
            b[i].pop_front();
            const dade::Lit y = b[i].front();
            b[i].pop_front();
            const dade::Lit z = b[i].front();
            b[i].pop_front();
            const dade::Lit xs = FA_sum(x, y, z);
            const dade::Lit xc = FA_carry(x, y, z);
            b[i].push_back(xs);
            b[i + 1].push_back(xc);
            FA_extra(xc, xs, x, y, z);
        }
        if (b[i].size() == 2) {
            const dade::Lit x = b[i].front();
            b[i].pop_front();
            const dade::Lit y = b[i].front();
            b[i].pop_front();
            b[i].push_back(HA_sum(x, y));
            b[i + 1].push_back(HA_carry(x, y));
        }
        out[i] = b[i].front();
        b[i].pop_front();
    }
}

void Adder::comparator(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys,
                       zt::zt_vector<dade::Lit>* assumps) {
    const size_t n = std::min(xs.size(), ys.size());
    for (size_t i = 0; i < n; ++i) {
        // Take ys = 5 over three bits: only bit 1 is zero, and the clause (not x2 or not x1)
        // forbids 6 and 7. In general a clause fails when bit i is set and all higher bits equal
        // those of ys. An undefined output is a constant 0; facing a 1 in ys it already makes the
        // sum smaller, so no clause is needed.
        if (ys[i] != 0 || xs[i] == lit_Undef) continue;
        clause.clear();
        bool skip = false;
        for (size_t j = i + 1; j < n; ++j) {
            if (ys[j] == 1) {
                if (xs[j] == lit_Undef) {
                    skip = true;
                    break;
                }
                clause.push_back(dade::neg(xs[j]));
            } else if (xs[j] != lit_Undef) {
                clause.push_back(xs[j]);
            }
        }
        if (skip) continue;
        clause.push_back(dade::neg(xs[i]));
        // Assuming the negation of b enforces the clause; without that assumption b may be true
        // and satisfy it.
        if (assumps != nullptr) {
            const dade::Lit b = new_lit();
            clause.push_back(b);
            assumps->push_back(dade::neg(b));
        }
        if (unit_type == solver_unit_type::dade && dade_solver) dade_solver->addClause(clause);
        else if (unit_type == solver_unit_type::vaza) send_clause();
    }
}

void Adder::lessThanOrEqual(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys) {
    comparator(xs, ys, nullptr);
}

void Adder::lessThanOrEqualInc(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys,
                               zt::zt_vector<dade::Lit>& assumps) {
    comparator(xs, ys, &assumps);
}

void Adder::build(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    outputBits.clear();
    const uint64_t nb = ld64(rhs);
    const size_t n = std::min(lits.size(), coeffs.size());
    for (size_t i = 0; i < n; ++i)
        if (nb < 64 && (coeffs[i] >> nb) != 0) addUnitClause(dade::neg(lits[i]));
    for (uint64_t p = 0; p < nb; ++p) {
        buckets.emplace_back();
        outputBits.push_back(lit_Undef);
        for (size_t i = 0; i < n; ++i) {
            if (nb < 64 && (coeffs[i] >> nb) != 0) continue;
            if ((coeffs[i] >> p) & 1) buckets.back().push_back(lits[i]);
        }
    }
    adderTree(buckets, outputBits);
}

bool Adder::encode(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    build(lits, coeffs, rhs);
    // The width is read after `build`, because `adderTree` may have added buckets for carries.
    numToBits(work_bits_, buckets.size(), rhs);
    lessThanOrEqual(outputBits, work_bits_);
    hasEncoding = true;
    return true;
}

// Earlier comparator clauses stay in the solver, so only a smaller rhs has an effect.
bool Adder::update(uint64_t rhs) {
    numToBits(work_bits_, buckets.size(), rhs);
    lessThanOrEqual(outputBits, work_bits_);
    return true;
}

void Adder::encodeInc(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs,
                      zt::zt_vector<dade::Lit>& assumps) {
    build(lits, coeffs, rhs);
    numToBits(work_bits_, buckets.size(), rhs);
    lessThanOrEqualInc(outputBits, work_bits_, assumps);
    hasEncoding = true;
}

// The new bound's literals are appended to `assumps`; those of earlier bounds are left in it. The
// unit clauses from `encodeInc` have no activation literal and hold for every later bound.
void Adder::updateInc(uint64_t rhs, zt::zt_vector<dade::Lit>& assumps) {
    numToBits(work_bits_, buckets.size(), rhs);
    lessThanOrEqualInc(outputBits, work_bits_, assumps);
}

} // namespace omsat
