#pragma once
// Shared pieces of the preprocessor tests: literal and clause builders in the signed 1-based form
// and the internal codes, and a service root whose log goes to the captured console.
#include <cstdint>

#include "core/zt_vector.h"
#include "engines/mxpr/preprocessor.h"
#include "tests/dade_engine/dade_engine_support.h"

namespace mxpr_test {

using clauses = zt::zt_vector<zt::zt_vector<int>>;
using weights = zt::zt_vector<uint64_t>;

// Internal code of a signed 1-based literal.
inline int code(int x) {
    return x > 0 ? 2 * (x - 1) : 2 * (-x) - 1;
}

inline zt::zt_vector<int> codes(std::initializer_list<int> xs) {
    zt::zt_vector<int> out;
    for (const int x : xs) out.push_back(code(x));
    return out;
}

using dade_engine_test::contains;

// Number of live clauses, and whether a live clause has exactly these literal codes.
inline int live(const mxpr::Preprocessor& p) {
    int n = 0;
    for (const int r : p.pi.isClauseRemoved) n += r ? 0 : 1;
    return n;
}

inline bool has_live(const mxpr::Preprocessor& p, const zt::zt_vector<int>& lits) {
    for (size_t c = 0; c < p.pi.clauses.size(); ++c)
        if (!p.pi.isClauseRemoved[c] && p.pi.clauses[c].lit == lits) return true;
    return false;
}

// Loads the clauses (weight `top`: hard), makes the soft units labels and plans unlimited time
// for the techniques.
inline void load_labelled(mxpr::Preprocessor& p, const clauses& cls, const weights& w, uint64_t top,
                          const char* techniques) {
    p.init1(cls, w, top);
    p.identifyLabels();
    p.rLog.timePlan(1e9, techniques);
    p.rLog.startTimer();
}

// The trace holds the fixed value of variable v (0-based).
inline bool fixed_to(const mxpr::Preprocessor& p, int v, bool value) {
    for (size_t r = 0; r < p.trace.recordTypes.size(); ++r)
        if (p.trace.recordTypes[r] == mxpr::Trace::fixed_value &&
            p.trace.recordData[r] == zt::zt_vector<int>{v, value ? 1 : 0})
            return true;
    return false;
}

// A service root whose log goes to the captured console.
using root_fixture = dade_engine_test::root_fixture;

} // namespace mxpr_test
