#pragma once
// Adder network: sum of the weights of the true literals at most rhs, as full and half adders
// computing the binary sum, then a comparator forbidding every sum above the bound. The fallback
// PB encoding when the generalized totalizer would be too large.
#include <cstdint>
#include <deque>

#include "engines/zavi/encodings.h"

namespace omsat {

class Adder : public Encodings {
public:
    void reset() override;

    bool encode(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    bool update(uint64_t rhs);
    void encodeInc(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs,
                   zt::zt_vector<dade::Lit>& assumps);
    void updateInc(uint64_t rhs, zt::zt_vector<dade::Lit>& assumps);
    void adderTree(zt::zt_vector<std::deque<dade::Lit>>& buckets_, zt::zt_vector<dade::Lit>& out);
    void lessThanOrEqual(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys);
    void lessThanOrEqualInc(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys,
                            zt::zt_vector<dade::Lit>& assumps);
    static void numToBits(zt::zt_vector<uint64_t>& bits, uint64_t n, uint64_t number);
    static uint64_t ld64(uint64_t x);
    dade::Lit FA_sum(dade::Lit a, dade::Lit b, dade::Lit c);
    dade::Lit FA_carry(dade::Lit a, dade::Lit b, dade::Lit c);
    dade::Lit HA_sum(dade::Lit a, dade::Lit b);
    dade::Lit HA_carry(dade::Lit a, dade::Lit b);
    void FA_extra(dade::Lit xc, dade::Lit xs, dade::Lit a, dade::Lit b, dade::Lit c);

    zt::zt_vector<dade::Lit> outputBits;
    zt::zt_vector<std::deque<dade::Lit>> buckets;

private:
    // The adder's fresh literal: the variable newVar returns (0 without a solver).
    dade::Lit new_lit();
    // Steps of encode before the comparator.
    void build(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    // The comparator clauses forbidding xs > ys; each gets a fresh activation literal with assumps.
    void comparator(const zt::zt_vector<dade::Lit>& xs, const zt::zt_vector<uint64_t>& ys,
                    zt::zt_vector<dade::Lit>* assumps);

    zt::zt_vector<dade::Lit> work_lits_;
    zt::zt_vector<uint64_t> work_bits_;
};

} // namespace omsat
