// Search-state tables: allocation and the debug dumps.
#include "engines/lp/localmip/lm_state.h"

#include "core/static_string.h"
#include "engines/lp/localmip/lm_log.h"

namespace zt::lmip {

namespace {

// Common exit of the dumps in this file: everything is logged at info level under the name
// "print", and only the line number tells the callers apart.
void info(int line, const std::function<const char*()>& text) {
    lm_log(zt::logs::level_type::info, "print", line, text);
}

// The format must take the index first, as %zu, and then the element with a conversion that fits
// T. An empty list still prints its heading.
template <typename T> void print_list(const char* head, const char* format, const std::vector<T>& list) {
    info(__LINE__, [head] { return head; });
    for (size_t k = 0; k < list.size(); ++k) {
        const T v = list[k];
        info(__LINE__, [&] { return zt::ssb(format, k, v).c_str(); });
    }
}

// The set is copied into a vector only to number its elements. The order is that of the hash
// table, so the same index can show a different element in another dump.
void print_set(const char* head, const char* format, const std::unordered_set<size_t>& set) {
    print_list(head, format, std::vector<size_t>(set.begin(), set.end()));
}

} // namespace

void local_var::print() const {
    info(__LINE__, [this] { return zt::ssb("nowValue = %f", nowValue).c_str(); });
    info(__LINE__, [this] { return zt::ssb("bestValue = %f", bestValue).c_str(); });
    info(__LINE__, [this] { return zt::ssb("allowIncStep = %zu", allowIncStep).c_str(); });
    info(__LINE__, [this] { return zt::ssb("allowDecStep = %zu", allowDecStep).c_str(); });
    info(__LINE__, [this] { return zt::ssb("lastIncStep = %zu", lastIncStep).c_str(); });
    info(__LINE__, [this] { return zt::ssb("lastDecStep = %zu", lastDecStep).c_str(); });
}

// The tolerance is not printed, although SAT() compares LHS with RHS plus tolerance; the two
// printed sides alone do not settle a close case. The position means something only while the
// constraint is in the unsat list, since RemoveUnsat leaves the old value behind.
void local_con::print() const {
    info(__LINE__, [this] { return zt::ssb("weight = %zu", weight).c_str(); });
    info(__LINE__, [this] { return zt::ssb("posInUnsatConIdxs = %zu", posInUnsatConIdxs).c_str(); });
    info(__LINE__, [this] { return zt::ssb("RHS = %f", RHS).c_str(); });
    info(__LINE__, [this] { return zt::ssb("LHS = %f", LHS).c_str(); });
}

// Tables accessed by index are resized, while scratch lists only get capacity and stay empty.
// Because resize leaves existing entries alone, a fresh search needs clear() first, or old values
// and tabu steps carry over.
void local_var_util::Allocate(size_t n, size_t m) {
    tempDeltas.reserve(n);
    tempVarIdxs.reserve(n);
    affectedVar.reserve(n);
    varSet.resize(n);
    scoreTable.resize(n, false);
    lowerDeltaInLiftMove.resize(m, 0.0);
    upperDeltaInLifiMove.resize(m, 0.0);
}

// Emptying varSet is what makes the next Allocate create default entries again.
void local_var_util::clear() {
    varSet.clear();
    lowerDeltaInLiftMove.clear();
    upperDeltaInLifiMove.clear();
    tempDeltas.clear();
    tempVarIdxs.clear();
    scoreTable.clear();
    binaryIdx.clear();
    affectedVar.clear();
}

void local_var_util::print() const {
    info(__LINE__, [] { return "varSet:"; });
    for (size_t k = 0; k < varSet.size(); ++k) {
        info(__LINE__, [k] { return zt::ssb("varSet[%zu]:", k).c_str(); });
        varSet[k].print();
    }
    print_list("lowerDeltaInLiftMove:", "lowerDeltaInLiftMove[%zu] = %f", lowerDeltaInLiftMove);
    print_list("upperDeltaInLifiMove:", "upperDeltaInLifiMove[%zu] = %f", upperDeltaInLifiMove);
    print_list("tempDeltas:", "tempDeltas[%zu] = %f", tempDeltas);
    print_list("tempVarIdxs:", "tempVarIdxs[%zu] = %zu", tempVarIdxs);
    // vector<bool> stores packed bits rather than addressable elements, so the flags are widened
    // to int to fit the %d format.
    std::vector<int> bits(scoreTable.begin(), scoreTable.end());
    print_list("scoreTable:", "scoreTable[%zu] = %d", bits);
    print_list("binaryIdx:", "binaryIdx[%zu] = %zu", binaryIdx);
    print_set("affectedVar:", "affectedVar[%zu] = %zu", affectedVar);
}

// Each constraint is in the unsat list at most once, so capacity for n entries is enough to insert
// without reallocating. New constraints start with weight 1.
void local_con_util::Allocate(size_t n) {
    unsatConIdxs.reserve(n);
    tempSatConIdxs.reserve(n);
    tempUnsatConIdxs.reserve(n);
    conSet.resize(n);
}

// The constraints and the unsat list must be emptied together: each constraint stores its position
// in that list, and each list entry is an index into conSet.
void local_con_util::clear() {
    conSet.clear();
    unsatConIdxs.clear();
    tempUnsatConIdxs.clear();
    tempSatConIdxs.clear();
    sampleSet.clear();
}

void local_con_util::print() const {
    info(__LINE__, [] { return "conSet:"; });
    for (size_t k = 0; k < conSet.size(); ++k) {
        info(__LINE__, [k] { return zt::ssb("conSet[%zu]:", k).c_str(); });
        conSet[k].print();
    }
    print_list("unsatConIdxs:", "unsatConIdxs[%zu] = %zu", unsatConIdxs);
    print_list("tempUnsatConIdxs:", "tempUnsatConIdxs[%zu] = %zu", tempUnsatConIdxs);
    print_list("tempSatConIdxs:", "tempSatConIdxs[%zu] = %zu", tempSatConIdxs);
    // print_list takes a vector, so the set is copied first; the printed numbering follows hash
    // order and not the order of sampling.
    std::vector<size_t> samples(sampleSet.begin(), sampleSet.end());
    print_list("sampleSet:", "sampleSet[%zu] = %zu", samples);
}

} // namespace zt::lmip
