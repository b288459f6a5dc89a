#pragma once
// The simplified instance as the preprocessor hands it out: hard clauses, then (optionally) the
// excess unit, then one soft unit clause per label. Literal codes 2v and 2v+1. Single-objective
// instances fill outWeights (HARDWEIGHT for a hard clause), others outWeightVectors (empty for a
// hard clause).
#include <cstdint>
#include <utility>

#include "core/zt_vector.h"

namespace mxpr {

struct PreprocessedInstance {
    zt::zt_vector<zt::zt_vector<int>> outClauses;
    zt::zt_vector<zt::zt_vector<uint64_t>> outWeightVectors;
    zt::zt_vector<uint64_t> outWeights;
    zt::zt_vector<std::pair<int, zt::zt_vector<uint64_t>>> outLabels;
};

} // namespace mxpr
