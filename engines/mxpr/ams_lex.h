#pragma once
// AMSLEX: subsumption candidates among a list of clauses of the problem instance, found by
// lexicographic search. Bound read-only to the instance for its whole life. The search itself is
// not built yet: every query answers with no candidates.
#include <utility>

#include "core/zt_vector.h"

namespace mxpr {

class ProblemInstance;

class AMSLEX {
public:
    explicit AMSLEX(const ProblemInstance& instance);

    zt::zt_vector<int> amsLexSE(const zt::zt_vector<int>& clauses);
    std::pair<zt::zt_vector<int>, zt::zt_vector<int>> amsLexSSR(const zt::zt_vector<int>& firstList,
                                                                const zt::zt_vector<int>& secondList, int var);

private:
    const ProblemInstance& instance;
};

} // namespace mxpr
