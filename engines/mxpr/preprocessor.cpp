/*
 * Loads a weighted clause set into the problem instance and brings the per-run state to its
 * starting point. Each of the three loaders fills pi first and then calls pre_init, which reads
 * variable, clause and weight totals from it, so that order matters. The weight sums serve both as
 * log baseline and as statistics. Occurrence-based variable ordering reads the instance's live
 * occurrence lists.
 */
#include "engines/mxpr/preprocessor.h"

#include <algorithm>
#include <string>

#include "engines/dade/solver_wrapper.h"

namespace mxpr {

// amsLex keeps a reference to pi, so pi has to stay declared before it in the class.
Preprocessor::Preprocessor() : amsLex(pi) {}

Preprocessor::~Preprocessor() = default;

void Preprocessor::init1(const zt::zt_vector<zt::zt_vector<int>>& clauses, const zt::zt_vector<uint64_t>& weights,
                         uint64_t top) {
    pi.init1(clauses, weights, top);
    pre_init();
}

void Preprocessor::init2(const zt::zt_vector<zt::zt_vector<int>>& clauses,
                         const zt::zt_vector<std::pair<uint64_t, uint64_t>>& weights, uint64_t top) {
    pi.init2(clauses, weights, top);
    pre_init();
}

void Preprocessor::init3(const zt::zt_vector<zt::zt_vector<int>>& clauses,
                         const zt::zt_vector<zt::zt_vector<uint64_t>>& weights, uint64_t top) {
    pi.init3(clauses, weights, top);
    pre_init();
}

void Preprocessor::set_time_limit(double seconds) {
    opt.oracleTimeLimit = seconds;
}

void Preprocessor::pre_init() {
    BVElocalGrowLimit = 0;
    BVEglobalGrowLimit = 0;
    redCounter = 0;
    flePosition = 0;
    fleActiveRedMask = 0;
    bigRound = 1;
    originalVars = pi.vars;
    originalClauses = static_cast<int>(pi.clauses.size());
    bestCost = HARDWEIGHT;
    // The fixed seed makes random choices repeat from one load to the next.
    rng.set_seed(321);
    const zt::zt_vector<uint64_t> sums = pi.getWeightSums();
    rLog.finalWeightSums = sums;
    rLog.initialWeightSums = sums;
    for (size_t j = 0; j < sums.size(); ++j)
        stats["original_weight_sum" + std::to_string(j)] = static_cast<double>(sums[j]);
    stats["original_clauses"] = originalClauses;
    stats["original_variables"] = originalVars;
}

void Preprocessor::printStats() const {}

void Preprocessor::sortByOccurrences(zt::zt_vector<int>& variables, bool maxFirst) const {
    // Counts both polarities: three clauses with 2v and two with 2v+1 give 5.
    auto occurrences = [this](int v) {
        return pi.litClauses[2 * static_cast<size_t>(v)].size() + pi.litClauses[2 * static_cast<size_t>(v) + 1].size();
    };
    std::sort(variables.begin(), variables.end(), [&](int a, int b) {
        return maxFirst ? occurrences(a) > occurrences(b) : occurrences(a) < occurrences(b);
    });
}

} // namespace mxpr
