#pragma once
// AMSLEX: subsumption candidates among a list of clauses of the problem instance, found by
// lexicographic search. Clauses are sorted lexicographically; a clause that has an earlier clause
// as a prefix is a superset of it, and every other subset of a clause sorts after the clause, where
// a recursive search over the sorted list finds it. Long lists are first renumbered by ascending
// occurrence count so the rarest literal of a clause comes first. Bound read-only to the instance
// for its whole life; keeps a flat literal store and per-literal tables between calls, otherwise
// every call is self-contained. Not re-entrant; a store that cannot grow throws std::bad_alloc.
#include <cstdint>
#include <memory>
#include <utility>

#include "core/zt_vector.h"

namespace mxpr {

class ProblemInstance;

class AMSLEX {
public:
    explicit AMSLEX(const ProblemInstance& instance);
    ~AMSLEX();
    AMSLEX(const AMSLEX&) = delete;
    AMSLEX& operator=(const AMSLEX&) = delete;

    // Every clause of the list that is a proper superset of another one of the list, and of every
    // set of identical clauses all but one; in sorted order. Clauses hold at least one literal.
    zt::zt_vector<int> amsLexSE(const zt::zt_vector<int>& clauses);
    // The same over the clauses of 2var (first list) and 2var+1 (second list), each taken without
    // its literal of var; the candidates of each list. A clause of one literal returns both lists.
    std::pair<zt::zt_vector<int>, zt::zt_vector<int>> amsLexSSR(const zt::zt_vector<int>& firstList,
                                                                const zt::zt_vector<int>& secondList, int var);

    zt::zt_vector<int> amsLexSEPerm(const zt::zt_vector<int>& clauses);
    zt::zt_vector<int> amsLexSENonPerm(const zt::zt_vector<int>& clauses);
    std::pair<zt::zt_vector<int>, zt::zt_vector<int>> amsLexSSRPerm(const zt::zt_vector<int>& firstList,
                                                                    const zt::zt_vector<int>& secondList, int var);

    struct vecP {
        uint32_t first;
        uint32_t end;
        int32_t tag;
    };

private:
    bool CSO1(const zt::zt_vector<vecP>& records, int lo, int hi, const vecP& x, int i, int j,
              const zt::zt_vector<int>& startOf) const;
    bool CSO2(const zt::zt_vector<int>& order, int lo, int hi, const zt::zt_vector<int>& clause, int i, int j) const;
    static bool isPrefix(const zt::zt_vector<int>& a, const zt::zt_vector<int>& b);
    bool isPrefix(const vecP& a, const vecP& b) const;
    void assumeSize(uint32_t n);
    // Renumbers the records' literals by ascending occurrence count, sorts them, and returns the
    // candidate flags in sorted order.
    zt::zt_vector<char> searchRecords(zt::zt_vector<vecP>& records);

    zt::zt_vector<int> seenStamp;
    zt::zt_vector<int> litId;
    zt::zt_vector<int> idCount;
    int callStamp = 0;
    std::unique_ptr<int[]> lits;
    uint32_t litsCap = 0;
    const ProblemInstance& instance;
};

} // namespace mxpr
