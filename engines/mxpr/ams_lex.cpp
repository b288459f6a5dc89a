#include "engines/mxpr/ams_lex.h"

namespace mxpr {

AMSLEX::AMSLEX(const ProblemInstance& i) : instance(i) {}

zt::zt_vector<int> AMSLEX::amsLexSE(const zt::zt_vector<int>&) {
    return {};
}

std::pair<zt::zt_vector<int>, zt::zt_vector<int>> AMSLEX::amsLexSSR(const zt::zt_vector<int>&,
                                                                    const zt::zt_vector<int>&, int) {
    return {};
}

} // namespace mxpr
