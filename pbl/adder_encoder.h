#pragma once
// Pseudo-Boolean constraint by an adder network: literals go into buckets by the binary digits of
// their weights, each bucket is reduced with full and half adders (carries to the next bucket) to
// one sum bit, and the binary sum is compared with the bound by clauses. The incremental form keeps
// the sum bits, so a later bound costs one more comparator. Bit lists are least significant first;
// 0 in a bit list is a constant-false bit.

#include <deque>
#include <vector>

#include "pbl/encoder.h"

class AdderEncoding : public Encoder {
public:
    class AdderIncData : public IncrementalData {
    public:
        explicit AdderIncData(std::vector<int32_t> bits) : sum_bits(std::move(bits)) {}
        void encodeNewGeq(int64_t k, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t> condition) override;
        void encodeNewLeq(int64_t k, ClauseDatabase& db, AuxVarManager& aux, std::vector<int32_t> condition) override;

        std::vector<int32_t> sum_bits;
        std::vector<int32_t> bound_bits;
    };

    explicit AdderEncoding(const std::shared_ptr<PBConfigClass>& config) : Encoder(config) {}

    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    void encode(const std::shared_ptr<IncSimplePBConstraint>& c, ClauseDatabase& db, AuxVarManager& aux) override;
    int64_t encodingValue(const SimplePBConstraint&) override { return config->max_clauses_per_constraint - 1; }
    int64_t encodingValue(const std::shared_ptr<IncSimplePBConstraint>&) override {
        return config->max_clauses_per_constraint - 1;
    }

    void adderTree(std::vector<std::deque<int32_t>>& buckets, std::vector<int32_t>& bits);
    static void numToBits(std::vector<int32_t>& bits, int64_t n, int64_t number);
    static void lessThanOrEqual(std::vector<int32_t>& xs, std::vector<int32_t>& ys, ClauseDatabase& db);
    void resultIsEqual(std::vector<int32_t>& xs, std::vector<int32_t>& ys);

    int32_t HA_carry(int32_t a, int32_t b);
    int32_t HA_sum(int32_t a, int32_t b);
    int32_t FA_carry(int32_t a, int32_t b, int32_t c);
    int32_t FA_sum(int32_t a, int32_t b, int32_t c);
    void FA_extra(int32_t xc, int32_t xs, int32_t a, int32_t b, int32_t c);

    bool incremental_mode = false;
    std::vector<int32_t> sum_bits;
    ClauseDatabase* clause_sink = nullptr;
    AuxVarManager* aux_source = nullptr;

private:
    void emit(std::initializer_list<int32_t> lits);
    std::vector<int32_t> clause_;
};

namespace PBL {
int ld64(uint64_t x);
int non_builtin_clz11(uint64_t x);
// A new variable t with its unit clause (t); t stands for the constant-true bit below.
int32_t adder_true_var(ClauseDatabase& db, AuxVarManager& aux);
// sum >= bound on the bit list: flips to complement <= complement, with t for constant bits.
void adder_geq(std::vector<int32_t>& sum_bits, std::vector<int32_t>& bound_bits, int64_t bound, ClauseDatabase& db,
               int32_t t);
}  // namespace PBL
