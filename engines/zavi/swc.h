#pragma once
// Sequential weight counter (sum of weights of the true literals at most k), one-shot and
// incremental. The layout of the encoding; the clause generation is not part of this build yet.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class SWC : public Encodings {
public:
    void reset() override {
        hasEncoding = false;
        outputs.clear();
        current_rhs = c_no_weight;
        blockLit = lit_Undef;
        other_block_lit = lit_Undef;
        unassignedLits.clear();
        unassignedCoeffs.clear();
        registers.clear();
        pbLits.clear();
        pbCoeffs.clear();
        n_lits = 0;
        n_clauses = 0;
    }

    zt::zt_vector<dade::Lit> outputs;
    uint64_t current_rhs = c_no_weight;
    dade::Lit blockLit = lit_Undef;
    dade::Lit other_block_lit = lit_Undef;
    zt::zt_vector<dade::Lit> unassignedLits;
    zt::zt_vector<uint64_t> unassignedCoeffs;
    zt::zt_vector<zt::zt_vector<dade::Lit>> registers;
    zt::zt_vector<dade::Lit> pbLits;
    zt::zt_vector<uint64_t> pbCoeffs;
    int32_t n_lits = 0;
    int32_t n_clauses = 0;
};

} // namespace omsat
