/*
 * Keeps removal counts and timers for each preprocessing technique and rations a time budget among
 * them. timePlan splits the budget into shares in seconds, using fixed base weights. While
 * techniques run, requestTime compares a technique's share with the time since its last start. If
 * the share is used up, it is topped up first from techniques that ran in between, then from a
 * common spare pool. startTimer has to run before the first request under a limit, because the
 * total is measured from it.
 */
#include "engines/mxpr/technique_log.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "core/base_time.h"

namespace mxpr {

namespace {

constexpr double c_base_weights[24] = {0,    0.05, 0.03, 0.3,  0.2,  0.15, 0.03,  0.03,
                                       0.05, 0.15, 0.15, 0.08, 0.15, 0.15, 0.15,  0.01,
                                       0.01, 0.07, 0.001, 0.01, 0.001, 0.01, 0.005, 0.03};
constexpr double c_no_limit = 5e8;

void restart(zt::events::timer& t) {
    const uint64_t now = zt::get_system_time();
    t.start_time = now;
    t.stop_time = now;
    t.elapsed_time = 0;
    t.running = true;
}

void halt(zt::events::timer& t) {
    if (!t.running) return;
    const uint64_t now = zt::get_system_time();
    t.stop_time = now;
    t.elapsed_time += now - t.start_time;
    t.running = false;
}

double seconds_since(uint64_t start) {
    return static_cast<double>(zt::get_system_time() - start) / 1e6;
}

} // namespace

Log::Log() : techniqueWeights(slots, 0.0), allocatedTime(slots, 0.0) {}

void Log::startTechnique(Technique t) {
    currentTechnique = t;
    restart(techniqueTimers[t]);
}

void Log::stopTechnique(Technique) {
    halt(techniqueTimers[currentTechnique]);
    currentTechnique = NONE;
}

// The count goes to the technique that startTechnique made current; after stopTechnique it lands
// in slot 0.
void Log::removeClause(int n) {
    if (n != 0) techniqueCounts[currentTechnique].removedClauses += n;
}

void Log::removeVariable(int n) {
    if (n != 0) techniqueCounts[currentTechnique].removedVariables += n;
}

void Log::removeLiteral(int n) {
    if (n != 0) techniqueCounts[currentTechnique].removedLiterals += n;
}

void Log::removeLabel(int n) {
    if (n != 0) techniqueCounts[currentTechnique].removedLabels += n;
}

Log::Technique Log::charToTechnique(char c) {
    switch (c) {
    case 'b': return BCE;
    case 'u': return UP;
    case 'v': return BVE;
    case 's': return SE;
    case 'r': return SSR;
    case 'l': return SLE;
    case 'c': return BCR;
    case 'i': return SIE;
    case 'e': return BIG;
    case 'a': return BVA;
    case 'g': return GSLE;
    case 'p': return FLP;
    case 'h': return BIG_EXTRA;
    case 't': return LS;
    case 'm': case 'G': case 'S': case 'Q': return AM1;
    case 'T': return TMS;
    case 'V': return BBTMS;
    case 'd': return LRED;
    case 'D': return CRED;
    case 'M': return MRED;
    case 'L': return UPLRED;
    case 'H': return HARD;
    case 'U': case 'R': return FLE;
    default: return NONE;
    }
}

// A technique counts once however often its letters appear, since they go through a set. With
// limit 8 and the string "bu", the weights 0.05 and 0.03 give shares of 5 and 3 seconds. Unknown
// letters become NONE, whose weight is 0, so they take no share. A later plan adds its budget to
// the total already there.
void Log::timePlan(double limit, const std::string& techniques) {
    techniqueWeights.assign(slots, 0.0);
    for (int t = 1; t < 24; ++t) techniqueWeights[static_cast<size_t>(t)] = c_base_weights[t];
    std::set<Technique> named;
    for (const char c : techniques)
        if (c != '[' && c != ']' && c != '#') named.insert(charToTechnique(c));
    const double budget = std::max(limit, 0.0);
    totalTime += budget;
    double w = 0;
    for (const Technique t : named) w += techniqueWeights[static_cast<size_t>(t)];
    allocatedTime.resize(slots, 0.0);
    for (const Technique t : named) {
        // Avoids dividing by zero when the string names no technique with a weight.
        if (w < 1e-9) allocatedTime[static_cast<size_t>(t)] = 0;
        else allocatedTime[static_cast<size_t>(t)] += budget * techniqueWeights[static_cast<size_t>(t)] / w;
    }
}

void Log::startTimer() {
    restart(globalTimer);
}

void Log::stopTimer() {
    halt(globalTimer);
}

double Log::used(Technique t) const {
    return seconds_since(techniqueTimers[t].start_time);
}

double Log::elapsed() const {
    return seconds_since(globalTimer.start_time);
}

bool Log::requestTime(Technique t) {
    if (totalTime > c_no_limit) return true;
    // Repeated requests by one technique are recorded once, so the history lists changes of
    // technique and donations are tried only at such a change.
    if (requestHistory.empty() || requestHistory.back() != t) newRequest(t);
    if (elapsed() > totalTime) return false;
    double& mine = allocatedTime[static_cast<size_t>(t)];
    if (mine > used(t)) return true;
    // The whole pool goes to the first technique that asks after overrunning its share; the next
    // one finds it empty.
    mine += spareTime;
    spareTime = 0;
    return mine > used(t);
}

void Log::newRequest(Technique t) {
    requestHistory.push_back(t);
    if (elapsed() > totalTime) return;
    if (allocatedTime[static_cast<size_t>(t)] > used(t)) return;
    // Techniques that ran since t's previous request each give a third of what they have left.
    std::set<Technique> met;
    std::map<Technique, double> left;
    // Starts at the entry before the one just pushed, which is t itself.
    for (size_t i = requestHistory.size() - 1; i-- > 0;) {
        const Technique a = requestHistory[i];
        if (a == t) break;
        if (!met.insert(a).second) continue;
        const double l = allocatedTime[static_cast<size_t>(a)] - used(a);
        if (l > 0) left.emplace(a, l);
    }
    for (const auto& [a, l] : left) {
        // A donor with 6 seconds left hands over 2 and keeps 4.
        allocatedTime[static_cast<size_t>(t)] += l / 3;
        allocatedTime[static_cast<size_t>(a)] -= l / 3;
    }
}

double Log::allocatedTimeLeft(Technique t) const {
    if (totalTime > c_no_limit) return 1e9;
    return allocatedTime[static_cast<size_t>(t)] - used(t) + spareTime;
}

bool Log::isTimeLimit() const {
    return totalTime < c_no_limit;
}

void Log::neverAgain(char c) {
    const Technique t = charToTechnique(c);
    // The max keeps an overdrawn technique from shrinking the pool.
    spareTime += std::max(allocatedTime[static_cast<size_t>(t)] - used(t), 0.0);
}

} // namespace mxpr
