#pragma once
// Modulo totalizer: at most k of the literals are true, counted at every node in two unary digits
// (multiples of the modulo m and the remainder), so a node over n inputs has n/m upper and at most
// m - 1 lower outputs. Only the direction inputs -> digits is encoded; the bound can be lowered.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class MTotalizer : public Encodings {
public:
    void reset() override;

    bool encode(const zt::zt_vector<dade::Lit>& lits, int64_t k);
    bool update(int64_t k);
    void encode_output(int64_t k);
    void toCNF(int m, zt::zt_vector<dade::Lit>& upper, zt::zt_vector<dade::Lit>& lower, int64_t leaves);
    void adder(int m, zt::zt_vector<dade::Lit>& upper, zt::zt_vector<dade::Lit>& lower,
               zt::zt_vector<dade::Lit>& rupper, zt::zt_vector<dade::Lit>& rlower, zt::zt_vector<dade::Lit>& lupper,
               zt::zt_vector<dade::Lit>& llower);

    dade::Lit empty_digit = lit_Undef;
    int32_t modulo = -1;
    zt::zt_vector<dade::Lit> cardinality_inlits;
    zt::zt_vector<dade::Lit> upper_outputs;
    zt::zt_vector<dade::Lit> lower_outputs;
    int64_t current_rhs = -1;

private:
    static bool is_lit(dade::Lit l) { return l != -1 && l != -2; }
    // Sends the literals that are set (lit_Undef entries left out) when at least two remain.
    void add_if_two(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit d);
    void fresh_digits(zt::zt_vector<dade::Lit>& out, int64_t count);
};

} // namespace omsat
