#pragma once
// Generalized totalizer: sum of the weights of the true literals is at most rhs, as a balanced tree
// over the weighted literals in which every node has one output per distinct partial sum (sums at
// or above the node's bound merged). Outputs are implied by the inputs only. predict counts the
// clauses encode would add, without a solver, and stops at 3000000.
#include <cstdint>
#include <map>

#include "engines/zavi/encodings.h"

namespace omsat {

struct wlitt {
    dade::Lit lit;
    uint64_t weight;
};

struct less_than_wlitt {
    bool operator()(const wlitt& a, const wlitt& b) const { return a.weight < b.weight; }
};

class GTE : public Encodings {
public:
    using weight_map = std::map<uint64_t, dade::Lit>;

    void reset() override;

    // lits/coeffs keep the literals that entered the tree (weight not 0 and not above rhs).
    bool encode(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    int predict(zt::zt_vector<dade::Lit>& lits, zt::zt_vector<uint64_t>& coeffs, uint64_t rhs);
    bool update(uint64_t rhs);
    bool updateAssumps(zt::zt_vector<dade::Lit>& assumps, uint64_t rhs);

    bool encodeLeq(uint64_t k, const zt::zt_vector<wlitt>& in, weight_map& out);
    bool predictEncodeLeq(uint64_t k, const zt::zt_vector<wlitt>& in, weight_map& out);
    dade::Lit get_var(weight_map& out, uint64_t w);
    dade::Lit get_var_predict(weight_map& out, uint64_t w);
    dade::Lit getNewLit() { return freshLit(); }
    void printLit(dade::Lit) {}

    uint64_t current_rhs = 0;
    weight_map outputMap;
    int32_t predictedClauses = 0;
    int32_t predictedVars = 0;
    // What the last encode made: unit clauses for inputs heavier than the bound, tree literals and
    // tree clauses (the final bound units not counted), as predict counts them.
    int32_t heavy_units = 0;
    int32_t tree_lits = 0;
    int32_t tree_clauses = 0;

private:
    // The sorted distinct output keys of the subtree over in, counting its clauses.
    bool predict_keys(uint64_t k, const zt::zt_vector<wlitt>& in, zt::zt_vector<uint64_t>& keys);

    // Inputs of the last encode (reused buffers).
    zt::zt_vector<dade::Lit> input_lits_;
    zt::zt_vector<uint64_t> input_coeffs_;
    zt::zt_vector<wlitt> sorted_;
};

} // namespace omsat
