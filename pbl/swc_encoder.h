#pragma once
// Sequential weight counter: after every literal a register of leq unary bits, bit j of register i
// meaning "the weighted sum of the first i literals is at least j". The incremental form keeps the
// last register, so a tighter upper or a raised lower bound costs one unit clause.
// Size: n * leq variables and O(n * leq) clauses (the caller keeps leq moderate).

#include <vector>

#include "pbl/encoder.h"

class SWC_Encoder : public Encoder {
public:
    class SWCIncData : public IncrementalData {
    public:
        explicit SWCIncData(std::vector<int32_t>& outputs) : register_outputs(outputs) {}
        void encodeNewGeq(int64_t g, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t> condition) override;
        void encodeNewLeq(int64_t k, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t> condition) override;

        std::vector<int32_t> register_outputs;
    };

    explicit SWC_Encoder(const std::shared_ptr<PBConfigClass>& config) : Encoder(config) {}

    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    void encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) override;
    int64_t encodingValue(const SimplePBConstraint& c) override;
    int64_t encodingValue(const std::shared_ptr<IncSimplePBConstraint>& c) override;
    void encode_intern(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux, bool encodeComplete);

    std::vector<int32_t> register_outputs;
    bool keep_outputs = false;

private:
    std::vector<int32_t> s_;  // register matrix, row-major (n + 1) x (k + 1)
    std::vector<int32_t> clause_;
};
