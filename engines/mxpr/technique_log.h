#pragma once
// Log: the preprocessor's per-technique counters and timers, and the time plan that shares a
// budget among the techniques of a technique string and moves time between them while they run.
// All 30-slot tables are sized at construction, so a request before the first plan follows the
// empty plan (and is refused). Single-threaded, owned by one preprocessor.
#include <cstdint>
#include <string>

#include "core/dispatcher.h"
#include "core/zt_vector.h"

namespace mxpr {

struct LogT {
    int removedClauses = 0;
    int removedVariables = 0;
    int removedLiterals = 0;
    int removedLabels = 0;
};

class Log {
public:
    enum Technique : int32_t {
        NONE = 0,
        BCE = 1,
        UP = 2,
        BVE = 3,
        SE = 4,
        SSR = 5,
        SLE = 6,
        BCR = 7,
        SIE = 8,
        BIG = 9,
        BVA = 10,
        GSLE = 11,
        FLP = 12,
        BIG_EXTRA = 13,
        LS = 14,
        AM1 = 15,
        TMS = 16,
        BBTMS = 17,
        LRED = 18,
        CRED = 19,
        MRED = 20,
        UPLRED = 21,
        HARD = 22,
        FLE = 23,
    };
    static constexpr int slots = 30;

    Log();

    void startTechnique(Technique t);
    void stopTechnique(Technique t);
    void removeClause(int n);
    void removeVariable(int n);
    void removeLiteral(int n);
    void removeLabel(int n);

    static Technique charToTechnique(char c);
    void timePlan(double limit, const std::string& techniques);
    void startTimer();
    void stopTimer();
    bool requestTime(Technique t);
    double allocatedTimeLeft(Technique t) const;
    bool isTimeLimit() const;
    void neverAgain(char c);

    zt::zt_vector<double> techniqueWeights;
    zt::zt_vector<double> allocatedTime;
    double spareTime = 0;
    double totalTime = 0;
    Technique currentTechnique = NONE;
    zt::events::timer globalTimer;
    LogT techniqueCounts[slots];
    zt::events::timer techniqueTimers[slots];
    zt::zt_vector<Technique> requestHistory;
    int matchedLabels = 0;
    zt::zt_vector<uint64_t> initialWeightSums;
    zt::zt_vector<uint64_t> finalWeightSums;

private:
    void newRequest(Technique t);
    double used(Technique t) const;
    double elapsed() const;
};

} // namespace mxpr
