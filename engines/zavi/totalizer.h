#pragma once
// Incremental totalizer (at most k of the literals true) with blocking-literal, assumption and
// iterative bound strategies. The layout of the encoding; the clause generation is not part of
// this build yet.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class Totalizer : public Encodings {
public:
    void reset() override {
        hasEncoding = false;
        tree_left.clear();
        tree_right.clear();
        tree_outputs.clear();
        tree_rhs.clear();
        blocking = lit_Undef;
        ilits.clear();
        cardinality_inlits.clear();
        cardinality_outlits.clear();
        incremental_strategy = 0;
        current_rhs = -1;
        disable_lits.clear();
        join_mode = false;
    }

    zt::zt_vector<zt::zt_vector<dade::Lit>> tree_left;
    zt::zt_vector<zt::zt_vector<dade::Lit>> tree_right;
    zt::zt_vector<zt::zt_vector<dade::Lit>> tree_outputs;
    zt::zt_vector<int64_t> tree_rhs;
    dade::Lit blocking = lit_Undef;
    zt::zt_vector<dade::Lit> ilits;
    zt::zt_vector<dade::Lit> cardinality_inlits;
    zt::zt_vector<dade::Lit> cardinality_outlits;
    int32_t incremental_strategy = 0;
    int64_t current_rhs = -1;
    zt::zt_vector<dade::Lit> disable_lits;
    bool join_mode = false;
};

} // namespace omsat
