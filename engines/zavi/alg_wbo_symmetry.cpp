// WBO symmetry breaking: binary hard clauses over the relaxation literals of soft clauses that share
// cores, so that equivalent relaxations across cores are searched once.
#include <algorithm>

#include "engines/zavi/algorithms.h"

namespace omsat {

void WBO::initSymmetry() {
    for (size_t i = 0; i < maxsat_formula->soft_clauses.size(); ++i) {
        softCoreIds.emplace_back();
        softCoreRelax.emplace_back();
    }
}

void WBO::symmetryLog(uint64_t i) {
    if (symmetry_clauses >= symmetryLimit) return;
    // Split soft clauses are created after the lists were made.
    while (softCoreIds.size() <= i) {
        softCoreIds.emplace_back();
        softCoreRelax.emplace_back();
    }
    softCoreIds[i].push_back(unsat_calls);
    softCoreRelax[i].push_back(maxsat_formula->soft_clauses[i].relaxation_lits.back());
    if (softCoreIds[i].size() >= 2) symmetryPending.push_back(static_cast<int>(i));
}

void WBO::symmetryBreaking() {
    if (symmetryPending.empty()) return;
    if (symmetry_clauses >= symmetryLimit) {
        symmetryPending.clear();
        return;
    }
    // Per core number: the earlier-core relaxation literals (A) and the latest-core ones (B) of
    // the pending soft clauses relaxed in it.
    const size_t cores = static_cast<size_t>(unsat_calls);
    zt::zt_vector<zt::zt_vector<dade::Lit>> A(cores), B(cores);
    zt::zt_vector<int> touched, noted;
    zt::zt_vector<dade::Lit> clause(2);
    bool full = false;
    for (size_t p = 0; p < symmetryPending.size() && !full; ++p) {
        const size_t i = static_cast<size_t>(symmetryPending[p]);
        const zt::zt_vector<int>& ids = softCoreIds[i];
        const zt::zt_vector<dade::Lit>& relax = softCoreRelax[i];
        const size_t m = ids.size();
        if (m != 1) {
            noted.clear();
            for (size_t k = 0; k + 1 < m; ++k) {
                const size_t c = static_cast<size_t>(ids[k]);
                noted.push_back(ids[k]);
                if (A[c].empty()) touched.push_back(ids[k]);
                A[c].push_back(relax[k]);
            }
            for (const int c : noted) B[static_cast<size_t>(c)].push_back(relax[m - 1]);
        }
        for (size_t t0 = 0; t0 < touched.size() && !full; ++t0) {
            const size_t c = static_cast<size_t>(touched[t0]);
            for (size_t j = 0; j < A[c].size() && !full; ++j) {
                for (size_t t = j + 1; t < B[c].size(); ++t) {
                    const dade::Lit a = A[c][j], b = B[c][t];
                    const int va = dade::var(a), vb = dade::var(b);
                    if (!symmetryPairs.insert({std::min(va, vb), std::max(va, vb)}).second) continue;
                    clause[0] = dade::neg(a);
                    clause[1] = dade::neg(b);
                    maxsat_formula->addHardClause(clause);
                    if (++symmetry_clauses >= symmetryLimit) {
                        full = true;
                        break;
                    }
                }
            }
        }
    }
    symmetryPending.clear();
}

} // namespace omsat
