#pragma once
// Pseudo-Boolean upper bound by binary merging: weights are split into binary digits, the literals
// of each digit are counted in unary by a cardinality network, and the carries (every second output)
// are merged into the count of the next digit. The bound is rounded up to a multiple of the highest
// weight digit with constant-true literals, so every level is a threshold on its unary count.
// Optionally generalised-arc-consistent: one guarded merge per literal. BOTH is declined.

#include <vector>

#include "pbl/encoder.h"

class BinaryMerge : public Encoder {
public:
    explicit BinaryMerge(const std::shared_ptr<PBConfigClass>& config) : Encoder(config) {}

    using Encoder::encode;
    using Encoder::encodingValue;
    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    int64_t encodingValue(const SimplePBConstraint& c) override;

    // Encodes c.leq as upper bound; with gac_lit != 0 the bound only has to hold while gac_lit is false.
    void binary_merge(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, int32_t gac_lit);
    void totalizer(const std::vector<int32_t>& x, std::vector<int32_t>& out, ClauseDatabase& db, AuxVarManager& aux);
    void unary_adder(const std::vector<int32_t>& u, const std::vector<int32_t>& v, std::vector<int32_t>& w,
                     ClauseDatabase& db, AuxVarManager& aux);

    int32_t constant_true_lit = 0;

private:
    void cut(ClauseDatabase& db, const SimplePBConstraint& c, int32_t gac_lit, int32_t lit);
};
