/*
 * Bounds the number of true literals by sorting them into unary outputs, where output i stands for
 * at least i + 1 true inputs, and fixing outputs with unit clauses. A plain upper bound above half
 * the literals is counted on their negations instead, which needs fewer outputs. The incremental
 * form stores the outputs in CardIncData, whose methods later add units for new bounds. The cost
 * of a plain constraint is found by encoding it into a counting database, unless a rough estimate
 * is already over the limit.
 */
#include "pbl/card_encoder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "pbl/amo_encoders.h"
#include "pbl/cardinality_networks.h"

using PBL::Sorting::Impl_Dir;

namespace {
// Bounds beyond the int range behave like the largest int: no sorter has that many outputs.
int to_int(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, 0, std::numeric_limits<int>::max()));
}
void unit(ClauseDatabase& db, int32_t lit) {
    // Appends to the shared buffer, so the buffer must be empty on entry; it is left empty again.
    db.clause_buffer.push_back(lit);
    db.add_clause(db.clause_buffer);
    db.clause_buffer.clear();
}
}  // namespace

void CardEncoding::encode_upward(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux,
                                 std::vector<int32_t>& out) {
    const int64_t k = c.getLeq();
    inputs_.clear();
    for (const auto& t : c.getWeightedLiterals()) inputs_.push_back(t.lit);
    const bool two_sided = c.getComparator() == PBL::BOTH;
    // One output more than the bound is needed, as output k is the one that shows a violation: leq
    // = 3 asks for four outputs and forbids out[3]. If the sorter has no output k, too few inputs
    // exist to break the bound. A lower bound also needs outputs to imply inputs, hence both
    // directions.
    PBL::Sorting::sort(to_int(k + 1), inputs_, db, aux, out, two_sided ? Impl_Dir::BOTH : Impl_Dir::INPUT_TO_OUTPUT);
    db.addConditionals(c.getConditionals());
    if (k < 0)
        db.addUnsat();
    else if (k < static_cast<int64_t>(out.size()))
        unit(db, -out[static_cast<size_t>(k)]);
    if (two_sided) {
        const int64_t g = c.getGeq();
        if (static_cast<int64_t>(out.size()) < g) {
            db.addUnsat();
        } else {
            for (int64_t i = 0; i < g; ++i) unit(db, out[static_cast<size_t>(i)]);
        }
    }
    db.popConditionals(c.getConditionals().size());
}

void CardEncoding::encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode with card");
    const int64_t k = c.getLeq();
    const int64_t n = c.getN();
    std::vector<int32_t> out;
    // With n = 10 and k = 8 the negations need d = 2 outputs, where the upward form would need
    // nine.
    if (c.getComparator() != PBL::LEQ || n / 2 >= k) {
        encode_upward(c, db, aux, out);
        return;
    }
    // Upper bound above half: at least n - k literals are false, counted on the negations.
    const int64_t d = n - k;
    inputs_.clear();
    for (const auto& t : c.getWeightedLiterals()) inputs_.push_back(-t.lit);
    // The outputs are asserted, so they must force their inputs; the other direction would add
    // nothing. For k >= n the clamp turns d into 0 and neither outputs nor units arise.
    PBL::Sorting::sort(to_int(d), inputs_, db, aux, out, Impl_Dir::OUTPUT_TO_INPUT);
    db.addConditionals(c.getConditionals());
    for (int64_t i = 0; i < d && i < static_cast<int64_t>(out.size()); ++i) unit(db, out[static_cast<size_t>(i)]);
    db.popConditionals(c.getConditionals().size());
}

void CardEncoding::encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) {
    if (config->print_used_encodings) PBL::log_i("c encode incremental with card");
    std::vector<int32_t> out;
    // Stays with the upward form even for large bounds, because encodeNewLeq and encodeNewGeq read
    // the outputs as counts of true literals.
    encode_upward(*c, db, aux, out);
    c->setIncrementalData(std::make_shared<CardIncData>(out, c->getComparator() == PBL::BOTH));
}

int64_t CardEncoding::estimate(int64_t n) {
    const double l = PBL::ceil_log2(n);
    return n * static_cast<int64_t>(l * l);
}

int64_t CardEncoding::encodingValue(const SimplePBConstraint& c) {
    const int64_t est = estimate(c.getN());
    // Skips the trial encoding when the estimate alone exceeds the limit.
    if (est > config->max_clauses_per_constraint) return est;
    CountingClauseDatabase counter(config);
    // The numbering starts at a known value, so subtracting it from the biggest variable handed
    // out gives the number used by the trial run.
    AuxVarManager aux(1000000);
    encode(c, counter, aux);
    return valueFunction(counter.getNumberOfClauses(), aux.getBiggestReturnedAuxVar() - 1000000);
}

int64_t CardEncoding::encodingValue(const std::shared_ptr<IncSimplePBConstraint>& c) { return estimate(c->getN()); }

void CardEncoding::CardIncData::encodeNewLeq(int64_t new_leq, ClauseDatabase& db, AuxVarManager&,
                                             std::vector<int32_t> condition) {
    db.addConditionals(condition);
    if (new_leq < 0)
        db.addUnsat();
    else if (new_leq < static_cast<int64_t>(outputs.size()))
        unit(db, -outputs[static_cast<size_t>(new_leq)]);
    db.popConditionals(condition.size());
}

void CardEncoding::CardIncData::encodeNewGeq(int64_t new_geq, ClauseDatabase& db, AuxVarManager&,
                                             std::vector<int32_t> condition) {
    if (!two_way && new_geq > 0) {
        // Upward outputs do not imply their inputs: a unit on them would enforce nothing.
        PBL::log_e("c [PBL] error: a lower bound cannot be added to an upper-bound constraint");
        return;
    }
    db.addConditionals(condition);
    if (static_cast<int64_t>(outputs.size()) < new_geq)
        db.addUnsat();
    else if (new_geq > 0)
        unit(db, outputs[static_cast<size_t>(new_geq - 1)]);
    db.popConditionals(condition.size());
}
