/*
 * Forwards each constraint request to the encoding object picked by the matching selector:
 * amo_encoding, cardinality_encoding or pb_encoding. Selectors are stored unchecked, so an unknown
 * or unsupported id shows up only at a call that needs it. Control runs from init, which stores
 * the selectors and resets the encodings, through init_solvers and set_unit_type, which settle
 * where clauses go, to an encode or build call and then to updates of the bound. Those updates
 * work on state the encoding object holds from the earlier call, so the selector has to stay the
 * same in between.
 */
#include "engines/zavi/encoder.h"

#include "core/static_string.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
// The error line alone: the run's one answer line ("s ...") comes with the search's answer.
void encoder_error(const char* fn, int line, const char* text) { log_text(log_error, fn, line, text); }

void card_error(const char* fn, int line, int id) {
    encoder_error(fn, line, zt::ssb("Error: Invalid cardinality encoding (%d).", id).c_str());
}

void pb_error(const char* fn, int line, int id) {
    encoder_error(fn, line, zt::ssb("Error: Invalid PB encoding (%d)", id).c_str());
}

void card_inc_error(const char* fn, int line, int id) {
    encoder_error(fn, line, zt::ssb("Error: Cardinality encoding does not support incrementality (%d).", id).c_str());
}

void pb_inc_error(const char* fn, int line, int id) {
    encoder_error(fn, line, zt::ssb("Error: PB encoding (%d) does not support incrementality.", id).c_str());
}
} // namespace

Encoder::Encoder(int incremental, int cardinality, int amo, int pb) {
    init(incremental, cardinality, amo, pb);
}

// Every setup step goes through this list: an encoding member left out of it would miss its reset,
// its solvers and its unit type. The casts hand the callback the common base, so one lambda serves
// all of them and reset still dispatches virtually.
template <typename F>
void Encoder::for_each_encoding(F&& f) {
    f(static_cast<Encodings&>(ladder));
    f(static_cast<Encodings&>(cnetworks));
    f(static_cast<Encodings&>(mtotalizer));
    f(static_cast<Encodings&>(totalizer));
    f(static_cast<Encodings&>(adder));
    f(static_cast<Encodings&>(swc));
    f(static_cast<Encodings&>(gte));
}

// Takes any ids and returns true. Solvers and unit type are not touched here; they come from
// init_solvers and set_unit_type. Only the totalizer gets a copy of the incremental strategy.
bool Encoder::init(int incremental, int cardinality, int amo, int pb) {
    incremental_strategy = incremental;
    cardinality_encoding = cardinality;
    amo_encoding = amo;
    pb_encoding = pb;
    reset_data();
    totalizer.incremental_strategy = incremental;
    return true;
}

void Encoder::reset_data() {
    for_each_encoding([](Encodings& e) { e.reset(); });
}

void Encoder::init_solvers(const std::shared_ptr<dade::i_solver>& dade_solver,
                           const std::shared_ptr<vaza::cd_solver>& vaza_solver) {
    for_each_encoding([&](Encodings& e) {
        e.dade_solver = dade_solver;
        e.vaza_solver = vaza_solver;
        // send_clause refuses everything once time_over is set, so a new search with new solvers
        // has to start with it cleared.
        e.time_over = false;
    });
}

// Both solver pointers may be set at once; the unit type decides which of them send_clause,
// unitVarCount and freshLit use.
void Encoder::set_unit_type(solver_unit_type unit) {
    for_each_encoding([unit](Encodings& e) { e.unit_type = unit; });
}

// True means that the selector was known. Ladder::encode returns nothing, so a clause refused by
// the solver does not show in the result.
bool Encoder::encodeAMO(zt::zt_vector<dade::Lit>& lits) {
    if (amo_encoding == 0) {
        ladder.encode(lits);
        return true;
    }
    encoder_error("encodeAMO", __LINE__, zt::ssb("Error: Invalid at-most-one encoding (%d).", amo_encoding).c_str());
    return false;
}

bool Encoder::encodeCardinality(const zt::zt_vector<dade::Lit>& lits, int64_t k) {
    switch (cardinality_encoding) {
    // The network takes an unsigned bound, so a negative k becomes 0; a plain cast would turn -1
    // into 2^64 - 1, which is no bound at all.
    case 0: cnetworks.encode(lits, k < 0 ? 0 : static_cast<uint64_t>(k)); return true;
    case 1: {
        totalizer.build(lits, k);
        // build may leave the totalizer without an encoding; there is a bound to set only when
        // hasEncoding is true. The empty list stands for "no new literals", and whatever update
        // writes to scratch is dropped.
        if (totalizer.hasEncoding) {
            zt::zt_vector<dade::Lit> scratch;
            totalizer.update(k, zt::zt_vector<dade::Lit>(), scratch);
        }
        return true;
    }
    case 2: mtotalizer.encode(lits, k); return true;
    default: break;
    }
    card_error("encodeCardinality", __LINE__, cardinality_encoding);
    return false;
}

// Merges the other encoder's totalizer into this one under bound k. Both encoders must have
// selector 1, as the other two cardinality encodings have no such merge here.
bool Encoder::addCardinality(Encoder& other, int64_t k) {
    if (cardinality_encoding == 1 && other.cardinality_encoding == 1) {
        totalizer.add(other.totalizer, k);
        return true;
    }
    encoder_error("addCardinality", __LINE__,
              zt::ssb("Error: Cardinality encoding does not support incrementality (%d)(%d).", cardinality_encoding,
                      other.cardinality_encoding)
                  .c_str());
    return false;
}

// Changes the bound of a constraint encoded earlier by the same selector. Negative bounds are
// clamped for the networks exactly as in encodeCardinality, so both calls read k alike.
bool Encoder::updateCardinality(int64_t k) {
    if (cardinality_encoding == 0) return cnetworks.update(k < 0 ? 0 : static_cast<uint64_t>(k));
    if (cardinality_encoding == 1) {
        zt::zt_vector<dade::Lit> scratch;
        return totalizer.update(k, zt::zt_vector<dade::Lit>(), scratch);
    }
    if (cardinality_encoding == 2) return mtotalizer.update(k);
    card_error("updateCardinality", __LINE__, cardinality_encoding);
    return false;
}

// Unlike encodeCardinality, this builds the totalizer without setting the bound through update;
// incUpdateCardinality or updateCardinality does that later.
bool Encoder::buildCardinality(zt::zt_vector<dade::Lit>& lits, int64_t k) {
    if (cardinality_encoding == 1) return totalizer.build(lits, k);
    card_inc_error("buildCardinality", __LINE__, cardinality_encoding);
    return false;
}

bool Encoder::incUpdateCardinality(zt::zt_vector<dade::Lit>& join, zt::zt_vector<dade::Lit>& lits, int64_t k,
                                   zt::zt_vector<dade::Lit>& assumptions) {
    if (cardinality_encoding == 1) {
        // The join comes before the update, so that update already works on the totalizer with the
        // new literals in it. An empty join list leaves just the bound change.
        if (!join.empty()) totalizer.join(join, k);
        return totalizer.update(k, lits, assumptions);
    }
    card_inc_error("incUpdateCardinality", __LINE__, cardinality_encoding);
    return false;
}

bool Encoder::joinEncoding(zt::zt_vector<dade::Lit>& lits, int64_t k) {
    if (cardinality_encoding == 1) return totalizer.join(lits, k);
    card_inc_error("joinEncoding", __LINE__, cardinality_encoding);
    return false;
}

bool Encoder::encodePB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    if (pb_encoding == 1) {
        // GTE::encode clears the lists it is given and refills them with the items it kept.
        // Working on copies leaves the caller's lists as they were; the same is done for swc,
        // which also takes them by non-const reference.
        zt::zt_vector<dade::Lit> l = lits;
        zt::zt_vector<uint64_t> c = coeffs;
        return gte.encode(l, c, rhs);
    }
    if (pb_encoding == 2) return adder.encode(lits, coeffs, rhs);
    if (pb_encoding == 0) {
        zt::zt_vector<dade::Lit> l = lits;
        zt::zt_vector<uint64_t> c = coeffs;
        return swc.encode(l, c, rhs);
    }
    pb_error("encodePB", __LINE__, pb_encoding);
    return false;
}

// Gives the clause estimate of GTE::predict. Selectors 0 and 2 have no estimate and return -1
// without an error line; an unknown selector returns -1 with one.
int Encoder::predictPB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs) {
    if (pb_encoding == 1) {
        zt::zt_vector<dade::Lit> l = lits;
        zt::zt_vector<uint64_t> c = coeffs;
        return gte.predict(l, c, rhs);
    }
    if (pb_encoding == 0 || pb_encoding == 2) return -1;
    pb_error("predictPB", __LINE__, pb_encoding);
    return -1;
}

bool Encoder::updatePB(uint64_t rhs) {
    if (pb_encoding == 1) return gte.update(rhs);
    if (pb_encoding == 2) return adder.update(rhs);
    if (pb_encoding == 0) return swc.update(rhs);
    pb_error("updatePB", __LINE__, pb_encoding);
    return false;
}

// Like updatePB, but the new bound is handed back as assumption literals for the caller's next
// solve. Selector 2 has no such form here and ends in the error line.
bool Encoder::updatePBA(zt::zt_vector<dade::Lit>& assumptions, uint64_t rhs) {
    if (pb_encoding == 1) return gte.updateAssumps(assumptions, rhs);
    if (pb_encoding == 0) return swc.updateAssumps(assumptions, rhs);
    pb_error("updatePBA", __LINE__, pb_encoding);
    return false;
}

bool Encoder::incEncodePB(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, int64_t rhs,
                          zt::zt_vector<dade::Lit>& assumptions, int size) {
    // rhs is signed here and unsigned in the encoding, so it must not be negative: -1 would arrive
    // as 2^64 - 1. The same holds for incUpdatePB.
    if (pb_encoding == 0) return swc.encode(lits, coeffs, static_cast<uint64_t>(rhs), assumptions, size);
    pb_inc_error("incEncodePB", __LINE__, pb_encoding);
    return false;
}

bool Encoder::incUpdatePB(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, int64_t rhs,
                          zt::zt_vector<dade::Lit>& assumptions) {
    if (pb_encoding == 0) {
        // Both results are taken before they are combined, so the join runs even when the update
        // returns false; update() && join() would skip it.
        const bool updated = swc.update(static_cast<uint64_t>(rhs), assumptions);
        const bool joined = swc.join(lits, coeffs, assumptions);
        return updated && joined;
    }
    pb_inc_error("incUpdatePB", __LINE__, pb_encoding);
    return false;
}

// Appends to the list without clearing it: first the negated blocking literal, then the negation
// of each literal that swc still holds as unassigned.
bool Encoder::incUpdatePBAssumptions(zt::zt_vector<dade::Lit>& assumptions) {
    if (pb_encoding == 0) {
        assumptions.push_back(dade::neg(swc.blockLit));
        for (const dade::Lit u : swc.unassignedLits) assumptions.push_back(dade::neg(u));
        return true;
    }
    pb_inc_error("incUpdatePBAssumptions", __LINE__, pb_encoding);
    return false;
}

// An unknown selector just counts as "no encoding" here, whereas hasPBEncoding also logs an error
// line for it.
bool Encoder::hasCardEncoding() const {
    switch (cardinality_encoding) {
    case 0: return cnetworks.hasEncoding;
    case 1: return totalizer.hasEncoding;
    case 2: return mtotalizer.hasEncoding;
    default: return false;
    }
}

bool Encoder::hasPBEncoding() const {
    switch (pb_encoding) {
    case 0: return swc.hasEncoding;
    case 1: return gte.hasEncoding;
    case 2: return adder.hasEncoding;
    default: break;
    }
    const int id = pb_encoding;
    log_line(log_error, "hasPBEncoding", __LINE__, [id] { return zt::ssb("Error: should not be here. (%d)", id).c_str(); });
    return false;
}

} // namespace omsat
