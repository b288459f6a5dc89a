/*
 * Records changes to clauses and literals in four time-ordered logs and answers, per named reader,
 * what changed since that reader last asked. The mod and touch calls append with a shared clock. A
 * get call moves the reader's position to the current clock, then walks the relevant logs
 * backwards from the newest entry to the old position. Duplicates are dropped by stamping items in
 * the shared table `listed`. shrink_list frees the entries that all readers have passed.
 */
#include "engines/mxpr/touched_list.h"

#include <algorithm>

#include "engines/mxpr/problem_instance.h"

namespace mxpr {

namespace {

// Walks one log from its newest entry back to the first entry older than `position`.
template <typename F>
void walk(const std::deque<TouchedList::entry>& log, uint64_t position, F&& visit) {
    for (auto it = log.rbegin(); it != log.rend() && it->first >= position; ++it) visit(it->second);
}

} // namespace

TouchedList::TouchedList(const ProblemInstance& o) : owner(o) {}

void TouchedList::init(int n) {
    touchedLitLog.clear();
    modLitLog.clear();
    touchedClauseLog.clear();
    modClauseLog.clear();
    // Forgetting the readers makes the next read under each name return the full range again.
    itrs.clear();
    listed.assign(2 * static_cast<size_t>(std::max(n, 0)), 0);
    clock = 1;
    firstKept = 1;
    stamp = 1;
    nVars = n;
}

void TouchedList::addVar() {
    nVars += 1;
    listed.resize(2 * static_cast<size_t>(nVars), 0);
}

void TouchedList::modClause(int clause) {
    modClauseLog.emplace_back(clock++, clause);
}

void TouchedList::modLiteral(int literal) {
    modLitLog.emplace_back(clock++, literal);
}

void TouchedList::touchClause(int clause) {
    touchedClauseLog.emplace_back(clock++, clause);
}

void TouchedList::touchLiteral(int literal) {
    touchedLitLog.emplace_back(clock++, literal);
}

void TouchedList::setItr(std::string name) {
    // A reader placed here skips the full first read and sees just what is logged from now on.
    itrs[name] = clock;
}

bool TouchedList::beginRead(const std::string& name, uint64_t& position) {
    const auto it = itrs.find(name);
    if (it == itrs.end()) {
        itrs.emplace(name, clock);
        return false;
    }
    // A new stamp makes every mark in `listed` stale at once, so the table need not be cleared
    // between reads. It also lets the same table serve clause, variable and literal indices in
    // turn.
    stamp += 1;
    position = it->second;
    // The clock is the time the next entry will get. If it stands at 7 now, an entry logged next
    // has time 7 and is found by the following read, because walk includes the position itself.
    it->second = clock;
    return true;
}

void TouchedList::list(int item, zt::zt_vector<int>& out) {
    if (static_cast<size_t>(item) >= listed.size()) listed.resize(static_cast<size_t>(item) + 1, 0);
    int& mark = listed[static_cast<size_t>(item)];
    if (mark == stamp) return;
    mark = stamp;
    out.push_back(item);
}

void TouchedList::fullRange(int count, zt::zt_vector<int>& out) const {
    out.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) out.push_back(i);
}

zt::zt_vector<int> TouchedList::getModClauses(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) {
        for (size_t c = 0; c < owner.clauses.size(); ++c)
            if (!owner.isClauseRemoved[c]) out.push_back(static_cast<int>(c));
        return out;
    }
    if (listed.size() < owner.clauses.size()) listed.resize(owner.clauses.size(), 0);
    walk(modClauseLog, position, [&](int c) {
        // Removal is checked at read time, so a clause changed and later removed is not reported.
        if (!owner.isClauseRemoved[static_cast<size_t>(c)]) list(c, out);
    });
    return out;
}

void TouchedList::getModVarsCh(uint64_t position, zt::zt_vector<int>& out) {
    walk(modLitLog, position, [&](int l) { list(l >> 1, out); });
    walk(modClauseLog, position, [&](int c) {
        // These are the literals the clause holds now. One that has since left the clause is found
        // only if it was logged in modLitLog as well.
        for (const int l : owner.clauses[static_cast<size_t>(c)].lit) list(l >> 1, out);
    });
}

void TouchedList::getModLiteralsCh(uint64_t position, zt::zt_vector<int>& out) {
    walk(modLitLog, position, [&](int l) { list(l, out); });
    walk(modClauseLog, position, [&](int c) {
        for (const int l : owner.clauses[static_cast<size_t>(c)].lit) list(l, out);
    });
}

void TouchedList::getTouchedVarsCh(uint64_t position, zt::zt_vector<int>& out) {
    walk(touchedLitLog, position, [&](int l) { list(l >> 1, out); });
    walk(touchedClauseLog, position, [&](int c) {
        for (const int l : owner.clauses[static_cast<size_t>(c)].lit) list(l >> 1, out);
    });
}

void TouchedList::getTouchedLiteralsCh(uint64_t position, zt::zt_vector<int>& out) {
    walk(touchedLitLog, position, [&](int l) { list(l, out); });
    walk(touchedClauseLog, position, [&](int c) {
        for (const int l : owner.clauses[static_cast<size_t>(c)].lit) list(l, out);
    });
}

zt::zt_vector<int> TouchedList::getModVariables(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) fullRange(nVars, out);
    else getModVarsCh(position, out);
    return out;
}

zt::zt_vector<int> TouchedList::getModLiterals(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) fullRange(2 * nVars, out);
    else getModLiteralsCh(position, out);
    return out;
}

zt::zt_vector<int> TouchedList::getTouchedVariables(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) {
        fullRange(nVars, out);
    } else {
        // A modification counts as a touch too. Both scans run under one stamp, so an item found
        // by both is listed once.
        getModVarsCh(position, out);
        getTouchedVarsCh(position, out);
    }
    return out;
}

zt::zt_vector<int> TouchedList::getTouchedLiterals(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) {
        fullRange(2 * nVars, out);
    } else {
        getModLiteralsCh(position, out);
        getTouchedLiteralsCh(position, out);
    }
    return out;
}

zt::zt_vector<int> TouchedList::getBinaryLiterals(std::string name) {
    zt::zt_vector<int> out;
    uint64_t position = 0;
    if (!beginRead(name, position)) {
        fullRange(2 * nVars, out);
        return out;
    }
    walk(modClauseLog, position, [&](int c) {
        const zt::zt_vector<int>& lits = owner.clauses[static_cast<size_t>(c)].lit;
        // The length is tested now, not when the change was logged: a clause cut from three
        // literals to two counts, while one since cut to a single literal does not.
        if (lits.size() != 2) return;
        list(lits[0], out);
        list(lits[1], out);
    });
    return out;
}

void TouchedList::shrink_list() {
    // Without any iterator every entry is unreadable; the current clock keeps later compactions
    // working (a first read returns the full range anyway).
    uint64_t m = clock;
    // The reader furthest behind decides what can go, so a name that is no longer read holds back
    // all later entries.
    for (const auto& [name, position] : itrs) m = std::min(m, position);
    if (firstKept >= m) return;
    // Batches the work. With 100 variables and firstKept 1, nothing happens until the slowest
    // reader reaches time 101. The test above keeps this subtraction from wrapping.
    if (m - firstKept < static_cast<uint64_t>(std::max(nVars, 0))) return;
    firstKept = m;
    for (std::deque<entry>* log : {&touchedLitLog, &touchedClauseLog, &modLitLog, &modClauseLog}) {
        while (!log->empty() && log->front().first < m) log->pop_front();
        log->shrink_to_fit();
    }
}

} // namespace mxpr
