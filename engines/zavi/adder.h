#pragma once
// Adder network (weighted sum at most k as binary adders and a comparator). The layout of the
// encoding; the clause generation is not part of this build yet.
#include <deque>

#include "engines/zavi/encodings.h"

namespace omsat {

class Adder : public Encodings {
public:
    void reset() override {
        hasEncoding = false;
        outputBits.clear();
        buckets.clear();
        work_lits_.clear();
        work_bits_.clear();
    }

    zt::zt_vector<dade::Lit> outputBits;
    zt::zt_vector<std::deque<dade::Lit>> buckets;

private:
    zt::zt_vector<dade::Lit> work_lits_;
    zt::zt_vector<uint64_t> work_bits_;
};

} // namespace omsat
