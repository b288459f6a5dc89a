#pragma once
// Cardinality networks: at most k of the literals true, through half sorters and simplified
// merges over m (the smallest power of two above k) outputs; only the direction inputs -> outputs
// is encoded. The bound is lowered later with unit clauses.
#include <cstdint>

#include "engines/zavi/encodings.h"

namespace omsat {

class CNetworks : public Encodings {
public:
    void reset() override;

    bool encode(const zt::zt_vector<dade::Lit>& lits, uint64_t k);
    bool update(uint64_t k);
    void CN_encode(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& c, uint64_t m);
    void CN_hsort(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& c);
    void CN_hmerge(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& b, const zt::zt_vector<dade::Lit>& c);
    void CN_smerge(const zt::zt_vector<dade::Lit>& a, const zt::zt_vector<dade::Lit>& b, const zt::zt_vector<dade::Lit>& c);

    uint64_t current_rhs = c_no_weight;
    zt::zt_vector<dade::Lit> outputs;

private:
    // (not d or not e or high), (not d or low), (not e or low).
    void pair_clauses(dade::Lit d, dade::Lit e, dade::Lit low, dade::Lit high);
    void fresh(zt::zt_vector<dade::Lit>& out, uint64_t count);
};

} // namespace omsat
