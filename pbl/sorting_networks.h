#pragma once
// Pseudo-Boolean constraint by sorting networks over a mixed-radix number system: a base of small
// primes is searched (depth-first branch and bound on the total sorter size), every weight is split
// into digits, one odd-even merge sorter per digit counts it (carries feed the next digit), and the
// unary digits are compared lexicographically with the bound digits. The result is a formula of
// shared gates clausified by polarity, so every clause carries the constraint's conditionals.

#include <optional>
#include <vector>

#include "pbl/encoder.h"
#include "pbl/formula.h"

class SortingNetworks : public Encoder {
public:
    explicit SortingNetworks(const std::shared_ptr<PBConfigClass>& config);

    using Encoder::encode;
    using Encoder::encodingValue;
    void encode(const SimplePBConstraint& c, ClauseDatabase& db, AuxVarManager& aux) override;
    int64_t encodingValue(const SimplePBConstraint&) override { return config->max_clauses_per_constraint - 1; }

    Formula buildConstraint(const SimplePBConstraint& c);
    // lo <= sum(Cs[i] * fs[i]) <= hi over the base; an absent bound is not encoded.
    Formula buildConstraint(std::vector<Formula>& fs, std::vector<int64_t>& Cs, const std::vector<int>& base,
                            std::optional<int64_t> lo, std::optional<int64_t> hi);
    void buildConstraint(std::vector<Formula>& fs, std::vector<int64_t>& Cs, std::vector<Formula>& carry,
                         const std::vector<int>& base, int digit_no, std::vector<std::vector<Formula>>& out_digits);
    // Depth-first branch and bound over the primes. Costs are 64-bit and saturate, so huge weight
    // sums cannot wrap; the work is bounded (see kBaseSearchWork), so large weights cannot stall it.
    void optimizeBase(const std::vector<int64_t>& weights, int64_t carry_ins, int64_t cost, std::vector<int>& base,
                      int64_t& best_cost, std::vector<int>& best_base);
    void buildSorter(const std::vector<Formula>& fs, const std::vector<int64_t>& counts, std::vector<Formula>& out);
    void oddEvenMerge(std::vector<Formula>& fs, int64_t begin, int64_t end);
    void cmp2(std::vector<Formula>& fs, int64_t i);
    Formula lexComp(int64_t size, const std::vector<int64_t>& digits, const std::vector<std::vector<Formula>>& out_digits);

    std::vector<int> base_primes;

private:
    int64_t search_work_ = 0;
    std::vector<int64_t> digits_of(int64_t number, const std::vector<int>& base) const;
};
