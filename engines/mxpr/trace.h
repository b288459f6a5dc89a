#pragma once
// Trace: the records a model of the preprocessed instance cannot reflect by itself (fixed values,
// eliminations, blocked clauses, equalities, label operations), oldest first, and the soft weight
// removed per objective. getSolution replays the records newest first over a model. Records use
// internal literal codes (2v, 2v+1) and 0-based variables; models are signed 1-based literals.
// Single-threaded, owned by one preprocessor.
#include <cstdint>

#include "core/zt_vector.h"

namespace mxpr {

class Trace {
public:
    enum record_type : int { fixed_value = 1, bve = 2, bce = 3, bcr = 4, equality = 5, ls = 6, label_elimination = 7 };

    void setVar(int v, bool value);
    void BVE(int v, const zt::zt_vector<zt::zt_vector<int>>& clauses);
    void BCE(int l, const zt::zt_vector<int>& clause);
    void BCR(int a, int b, const zt::zt_vector<zt::zt_vector<int>>& clauses);
    void setEqual(int a, int b);
    void LS(int a, int b, const zt::zt_vector<int>& clause);
    void labelEliminate(int a, int b, int c);

    // Additions must not pass 2^64 - 1 (asserted).
    void removeWeight(const zt::zt_vector<uint64_t>& weights);
    void removeWeight(uint64_t w, uint64_t objective);

    // Precondition: nOut <= nVars and every recorded variable is below nVars.
    bool getSolution(const zt::zt_vector<int>& model, int nVars, int nOut, zt::zt_vector<int>& out) const;

    zt::zt_vector<uint64_t> removedWeight;
    zt::zt_vector<int> recordTypes;
    zt::zt_vector<zt::zt_vector<int>> recordData;
};

} // namespace mxpr
