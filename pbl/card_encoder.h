#pragma once
// Cardinality constraints (all weights 1) with an upper bound or both bounds, through a k-sorter
// and unit clauses on its outputs. The sorter is unconditional; only the bound clauses carry the
// constraint's conditionals. The incremental form keeps the outputs: a tighter bound is one unit.

#include <vector>

#include "pbl/encoder.h"

class CardEncoding : public Encoder {
public:
    class CardIncData : public IncrementalData {
    public:
        // two_way: the outputs also imply the inputs (needed for raising the lower bound).
        explicit CardIncData(std::vector<int32_t>& outputs, bool two_way = true)
            : outputs(outputs), two_way(two_way) {}
        void encodeNewGeq(int64_t new_geq, ClauseDatabase& db, AuxVarManager& aux,
                          std::vector<int32_t> condition) override;
        void encodeNewLeq(int64_t new_leq, ClauseDatabase& db, AuxVarManager& aux,
                          std::vector<int32_t> condition) override;

        std::vector<int32_t> outputs;
        bool two_way;
    };

    explicit CardEncoding(const std::shared_ptr<PBConfigClass>& config) : Encoder(config) {}

    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    void encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) override;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    int64_t encodingValue(const std::shared_ptr<IncSimplePBConstraint>& c) override;

private:
    static int64_t estimate(int64_t n);
    // Sorter upward (with the lower bound when two-sided) and the bound units; returns the outputs.
    void encode_upward(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t>& out);
    std::vector<int32_t> inputs_;
};
