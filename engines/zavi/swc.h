#pragma once
// Sequential weight counter: sum of the weights of the true literals at most rhs, as a register
// whose row i counts, in unary up to the bound, the weight of literals 1..i. One-shot form (bound
// lowered by unit clauses or assumptions) and incremental form (overflow clauses guarded by an
// activation literal, so the bound can rise and literals can join). Bound and weights are at most
// 2147483646, and the register must fit the memory the process has available (otherwise an error
// line and false, and no register is made).
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class SWC : public Encodings {
public:
    void reset() override;

    bool encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    bool update(uint64_t rhs);
    bool updateAssumps(zt::zt_vector<dade::Lit>& assumps, uint64_t rhs);
    bool encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs,
                zt::zt_vector<dade::Lit>& assumps, int size);
    bool update(uint64_t rhs, zt::zt_vector<dade::Lit>& assumps);
    bool join(const zt::zt_vector<dade::Lit>& lits, const zt::zt_vector<uint64_t>& coeffs,
              zt::zt_vector<dade::Lit>& assumps);

    zt::zt_vector<dade::Lit> outputs;
    uint64_t current_rhs = c_no_weight;
    dade::Lit other_block_lit = lit_Undef;
    dade::Lit blockLit = lit_Undef;
    zt::zt_vector<dade::Lit> unassignedLits;
    zt::zt_vector<uint64_t> unassignedCoeffs;
    zt::zt_vector<zt::zt_vector<dade::Lit>> registers;
    zt::zt_vector<dade::Lit> pbLits;
    zt::zt_vector<uint64_t> pbCoeffs;
    int32_t n_lits = 0;
    int32_t n_clauses = 0;

private:
    // Clauses of row i (1-based) of register s over positions 1..rhs; the overflow clause carries
    // block (lit_Undef for none).
    void row_clauses(const zt::zt_vector<zt::zt_vector<dade::Lit>>& s, size_t i, dade::Lit x, uint64_t w, uint64_t rhs,
                     dade::Lit block);
    void fresh_row(zt::zt_vector<dade::Lit>& row, uint64_t from, uint64_t to);
    // False, with the memory error line, when rows x columns new registers do not fit.
    static bool registers_fit(const char* fn, int line, uint64_t rows, uint64_t columns);
};

} // namespace omsat
