#pragma once
// Incremental totalizer: at most k of the literals true, as a binary tree of unary counters. Nodes
// define their outputs up to the bound they were built for; under the iterative strategy (3) the
// nodes are stored, so the bound can be raised later, literals joined and two totalizers merged.
// Only the direction inputs -> outputs is encoded.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class Totalizer : public Encodings {
public:
    void reset() override;

    bool build(const zt::zt_vector<dade::Lit>& lits, int64_t k);
    bool update(int64_t k, const zt::zt_vector<dade::Lit>& lits, zt::zt_vector<dade::Lit>& assumptions);
    bool join(const zt::zt_vector<dade::Lit>& lits, int64_t k);
    void add(Totalizer& other, int64_t k);
    void incremental(int64_t k);
    void toCNF(const zt::zt_vector<dade::Lit>& outputs);
    void adder(const zt::zt_vector<dade::Lit>& left, const zt::zt_vector<dade::Lit>& right,
               const zt::zt_vector<dade::Lit>& outputs);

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

private:
    // The clause of the pair (i, j) of a node: the sum i + j of its children reaches output i+j-1.
    void pair_clause(const zt::zt_vector<dade::Lit>& left, const zt::zt_vector<dade::Lit>& right,
                     const zt::zt_vector<dade::Lit>& outputs, size_t i, size_t j);
    void bound_assumptions(int64_t k, zt::zt_vector<dade::Lit>& assumptions) const;
};

} // namespace omsat
