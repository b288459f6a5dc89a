/*
 * Turns a weighted at-most bound, optionally paired with an at-least bound, into clauses over a
 * running unary counter. Both public encode calls go through encode_intern, which allocates the
 * registers, links each one to its predecessor and the next literal, and then adds the bounds
 * under the constraint's conditionals. The incremental call also sets keep_outputs, so the last
 * register is collected in register_outputs and moves into a SWCIncData, where later bounds become
 * unit clauses. These members and the scratch vectors are shared state, so one encoder object can
 * run only one encoding at a time.
 */
#include "pbl/swc_encoder.h"

#include <algorithm>

// Index k holds the bit for "at least k + 1", so negating it says "at most k". With five outputs,
// k = 3 negates register_outputs[3], the bit for 4. A k of 5 or more is no tighter than the
// encoded bound and adds nothing.
void SWC_Encoder::SWCIncData::encodeNewLeq(int64_t k, ClauseDatabase& db, AuxVarManager&,
                                           std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (k < 0) {
        db.addUnsat();
    } else if (k < static_cast<int64_t>(register_outputs.size())) {
        db.clause_buffer.push_back(-register_outputs[static_cast<size_t>(k)]);
        db.add_clause(db.clause_buffer);
        db.clause_buffer.clear();
    }
    db.popConditionals(condition.size());
}

// Index g - 1 holds the bit for "at least g". Asserting it forces real weight only because the
// incremental form is encoded with the reverse clauses too.
void SWC_Encoder::SWCIncData::encodeNewGeq(int64_t g, ClauseDatabase& db, AuxVarManager&,
                                           std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (g > static_cast<int64_t>(register_outputs.size())) {
        db.addUnsat();  // above the encoded upper bound
    } else if (g > 0) {
        db.clause_buffer.push_back(register_outputs[static_cast<size_t>(g - 1)]);
        db.add_clause(db.clause_buffer);
        db.clause_buffer.clear();
    }
    db.popConditionals(condition.size());
}

namespace {
// n * leq register bits, or -1 when they do not fit into the variable range at all.
int64_t register_bits(int64_t n, int64_t leq) {
    int64_t bits = 0;
    // The product is tested for 64-bit overflow before the variable range is checked. A leq of
    // zero or less needs no registers and yields 0.
    if (leq > 0 && __builtin_mul_overflow(n, leq, &bits)) return -1;
    return bits > INT32_MAX ? -1 : bits;
}
}  // namespace

int64_t SWC_Encoder::encodingValue(const SimplePBConstraint& c) {
    const int64_t bits = register_bits(c.getN(), c.getLeq());
    if (bits < 0) return -1;
    // Estimates two clauses per register bit, or four when the reverse clauses are needed: n = 3
    // and leq = 2 give 6 bits and 24 clauses for BOTH.
    return valueFunction((c.getComparator() == PBL::BOTH ? 4 : 2) * bits, bits);
}

int64_t SWC_Encoder::encodingValue(const std::shared_ptr<IncSimplePBConstraint>& c) {
    const int64_t bits = register_bits(c->getN(), c->getLeq());
    if (bits < 0) return -1;
    return valueFunction(4 * bits, bits);
}

void SWC_Encoder::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode with SWC");
    encode_intern(c, db, aux, false);
}

void SWC_Encoder::encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode incremental with SWC");
    keep_outputs = true;
    encode_intern(*c, db, aux, true);
    keep_outputs = false;
    // SWCIncData keeps its own copy of the outputs, so the member can be cleared right after.
    c->setIncrementalData(std::make_shared<SWCIncData>(register_outputs));
    register_outputs.clear();
}

void SWC_Encoder::encode_intern(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                                bool encodeComplete) {
    register_outputs.clear();
    const bool complete = c.getComparator() == PBL::BOTH || keep_outputs || encodeComplete;
    const auto& lits = c.getWeightedLiterals();
    const int64_t n = static_cast<int64_t>(lits.size());
    const int64_t k = c.getLeq();
    if (n == 0) return;
    if (k <= 0) {
        // Outside the pre-encoded form: nothing may be true (k = 0) or nothing fits (k < 0).
        db.addConditionals(c.getConditionals());
        if (k < 0) {
            db.addUnsat();
        } else {
            for (const auto& t : lits) {
                clause_.assign(1, -t.lit);
                db.add_clause(clause_);
            }
        }
        db.popConditionals(c.getConditionals().size());
        return;
    }
    const int64_t bits = register_bits(n, k);
    // Checked before any variable is taken or clause written, so a refusal leaves no partial
    // encoding behind.
    if (bits < 0 || bits > static_cast<int64_t>(INT32_MAX) - aux.next_free_variable) {
        failures().set(PBL::encode_failure::unrepresentable, "sequential weight counter",
                       "its registers need " + std::to_string(n) + " * " + std::to_string(k) +
                           " auxiliary variables, more than exist");
        return;
    }
    const int64_t cols = k + 1;
    s_.assign(static_cast<size_t>((n + 1) * cols), 0);
    auto s = [&](int64_t i, int64_t j) -> int32_t& { return s_[static_cast<size_t>(i * cols + j)]; };
    auto x = [&](int64_t i) { return lits[static_cast<size_t>(i - 1)].lit; };
    auto w = [&](int64_t i) { return lits[static_cast<size_t>(i - 1)].weight; };
    auto emit = [&](std::initializer_list<int32_t> l) {
        clause_.assign(l.begin(), l.end());
        db.add_clause(clause_);
    };
    for (int64_t i = 1; i <= n; ++i)
        for (int64_t j = 1; j <= k; ++j) s(i, j) = aux.getVariable();
    for (int64_t i = 1; i < n; ++i)
        for (int64_t j = 1; j <= k; ++j) emit({-s(i, j), s(i + 1, j)});
    for (int64_t i = 1; i <= n; ++i)
        for (int64_t j = 1; j <= w(i) && j <= k; ++j) emit({-x(i), s(i, j)});
    // Adds the weight of a true literal to the sum so far: with w(2) = 3 and k = 4, s(1, 1) and
    // x(2) imply s(2, 4). Larger sums have no bit and are left to the bound clauses below.
    for (int64_t i = 2; i <= n; ++i)
        for (int64_t j = std::max<int64_t>(1, 1 - w(i)); j <= k - w(i) && j <= k; ++j)
            emit({-s(i - 1, j), -x(i), s(i, j + w(i))});
    // The reverse direction: a bit may be true only if the sum reaches it. Without it a solver
    // could set output bits freely, and a lower bound would force nothing.
    if (complete) {
        for (int64_t i = 2; i <= n; ++i)
            for (int64_t j = 1; j <= k; ++j) emit({-s(i, j), x(i), s(i - 1, j)});
        for (int64_t i = 2; i <= n; ++i)
            for (int64_t j = std::max<int64_t>(w(i) + 1, 1); j <= k && j - w(i) <= k; ++j)
                emit({-s(i, j), s(i - 1, j), s(i - 1, j - w(i))});
        for (int64_t j = 1; j <= w(1) && j <= k; ++j) emit({-s(1, j), x(1)});
    }
    for (int64_t j = std::max<int64_t>(w(1) + 1, 1); j <= k; ++j) emit({-s(1, j)});
    if (keep_outputs)
        for (int64_t j = 1; j <= k; ++j) register_outputs.push_back(s(n, j));
    // Only the bounds carry the conditionals. The register clauses above merely define the counter
    // and hold regardless.
    db.addConditionals(c.getConditionals());
    // Forbids a literal once the sum before it leaves too little room: for k = 4 and w(2) = 3 the
    // bit is s(1, 2), since 2 + 3 exceeds 4.
    for (int64_t i = 1; i <= n; ++i) {
        if (w(i) > k)
            emit({-x(i)});  // heavier than the bound (not in pre-encoded form)
        else if (i >= 2 && w(i) >= 1)
            emit({-s(i - 1, k + 1 - w(i)), -x(i)});
    }
    if (c.getComparator() == PBL::BOTH) {
        if (c.getGeq() > k)
            db.addUnsat();
        else
            for (int64_t j = 1; j <= c.getGeq(); ++j) emit({s(n, j)});
    }
    db.popConditionals(c.getConditionals().size());
}
