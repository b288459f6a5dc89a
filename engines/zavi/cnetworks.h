#pragma once
// Cardinality networks (at most k of the literals true) over sorting-network merges. The layout
// of the encoding; the clause generation is not part of this build yet.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class CNetworks : public Encodings {
public:
    void reset() override {
        hasEncoding = false;
        current_rhs = -1;
        outputs.clear();
    }

    int64_t current_rhs = -1;
    zt::zt_vector<dade::Lit> outputs;
};

} // namespace omsat
