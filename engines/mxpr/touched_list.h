#pragma once
// TouchedList: the change logs of one problem instance, read through named iterators. Each log
// entry is (time, index); times are unique over the four logs and grow from front to back. A read
// under a name lists every item changed since the previous read under that name (the full range on
// the first read), each item once. Clause contents are looked up in the owning instance at read
// time. Single-threaded; the owner outlives the list.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <utility>

#include "core/zt_vector.h"

namespace mxpr {

class ProblemInstance;

class TouchedList {
public:
    using entry = std::pair<uint64_t, int>;

    explicit TouchedList(const ProblemInstance& owner);

    void init(int nVars);
    void addVar();

    void modClause(int clause);
    void modLiteral(int literal);
    void touchClause(int clause);
    void touchLiteral(int literal);

    void setItr(std::string name);

    zt::zt_vector<int> getModClauses(std::string name);
    zt::zt_vector<int> getModVariables(std::string name);
    zt::zt_vector<int> getModLiterals(std::string name);
    zt::zt_vector<int> getTouchedVariables(std::string name);
    zt::zt_vector<int> getTouchedLiterals(std::string name);
    zt::zt_vector<int> getBinaryLiterals(std::string name);

    // Scan helpers: append under the current stamp, from `position` on; no iterator moves.
    void getModVarsCh(uint64_t position, zt::zt_vector<int>& out);
    void getModLiteralsCh(uint64_t position, zt::zt_vector<int>& out);
    void getTouchedVarsCh(uint64_t position, zt::zt_vector<int>& out);
    void getTouchedLiteralsCh(uint64_t position, zt::zt_vector<int>& out);

    // Drops the entries no iterator can read any more, once at least nVars time units are free.
    void shrink_list();

    std::deque<entry> touchedLitLog;
    std::deque<entry> modLitLog;
    std::deque<entry> touchedClauseLog;
    std::deque<entry> modClauseLog;
    std::map<std::string, uint64_t> itrs;
    zt::zt_vector<int> listed;
    uint64_t clock = 0;
    uint64_t firstKept = 0;
    int stamp = 0;
    int nVars = 0;

private:
    // Starts a read: false (and `out` holds nothing yet) for a new name, else the old position.
    bool beginRead(const std::string& name, uint64_t& position);
    void list(int item, zt::zt_vector<int>& out);
    void fullRange(int count, zt::zt_vector<int>& out) const;

    const ProblemInstance& owner;
};

} // namespace mxpr
