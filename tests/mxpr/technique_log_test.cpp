// The technique log: letters, the time plan and its arithmetic, time requests and counters.
#include <gtest/gtest.h>

#include "core/base_time.h"
#include "engines/mxpr/technique_log.h"

using namespace mxpr;

namespace {

// Makes technique t look as if it started `seconds` ago. The clock moves on between this set-up
// and the request, hence the tolerances of 0.05 s below.
void started_ago(Log& log, Log::Technique t, double seconds) {
    // The clock counts microseconds, so seconds are scaled by 1e6 before the subtraction. Only the
    // start time moves; the timer's other state stays as it was.
    log.techniqueTimers[t].start_time = zt::get_system_time() - static_cast<uint64_t>(seconds * 1e6);
}

} // namespace

TEST(mxpr_log, letters_map_to_techniques) {
    struct row {
        char c;
        Log::Technique t;
    };
    // Letters are case-sensitive ('b' is BCE, 'B' is nothing), and several may share one
    // technique: G with Q, R with U. Brackets and unknown characters give NONE, which lets a whole
    // technique string be mapped character by character.
    for (const row r : {row{'b', Log::BCE}, row{'u', Log::UP}, row{'v', Log::BVE}, row{'h', Log::BIG_EXTRA},
                        row{'e', Log::BIG}, row{'G', Log::AM1}, row{'Q', Log::AM1}, row{'R', Log::FLE},
                        row{'U', Log::FLE}, row{'H', Log::HARD}, row{'P', Log::NONE}, row{'7', Log::NONE},
                        row{'[', Log::NONE}, row{'B', Log::NONE}}) {
        SCOPED_TRACE(r.c);
        EXPECT_EQ(Log::charToTechnique(r.c), r.t);
    }
}

TEST(mxpr_log, time_plan_shares_the_budget_by_base_weight) {
    Log log;
    // The budget equals the sum of the distinct letters' weights, 3+30+20+15+8+7+1+3 = 87, so each
    // share in seconds is the weight itself. The u that occurs twice counts once, otherwise the
    // sum would be 90 and every share smaller.
    log.timePlan(87, "[u]#[uvsrgVGc]");
    EXPECT_DOUBLE_EQ(log.totalTime, 87);
    struct row {
        Log::Technique t;
        double seconds;
    };
    for (const row r : {row{Log::UP, 3}, row{Log::BVE, 30}, row{Log::SE, 20}, row{Log::SSR, 15}, row{Log::GSLE, 8},
                        row{Log::BBTMS, 7}, row{Log::AM1, 1}, row{Log::BCR, 3}, row{Log::BCE, 0}}) {
        SCOPED_TRACE(r.t);
        EXPECT_NEAR(log.allocatedTime[r.t], r.seconds, 1e-9);
    }
    // Plans accumulate: u as the sole letter gets all 10 s on top of its 3, and the total grows
    // from 87 to 97. A negative budget then changes neither.
    log.timePlan(10, "[u]");
    EXPECT_NEAR(log.allocatedTime[Log::UP], 13, 1e-9);
    EXPECT_DOUBLE_EQ(log.totalTime, 97);
    log.timePlan(-5, "[u]");
    EXPECT_NEAR(log.allocatedTime[Log::UP], 13, 1e-9);
    EXPECT_DOUBLE_EQ(log.totalTime, 97);
}

TEST(mxpr_log, plans_without_known_letters) {
    Log brackets;
    // With no weight to divide by, the total is still recorded but no share is handed out.
    brackets.timePlan(20, "[]#");
    EXPECT_DOUBLE_EQ(brackets.totalTime, 20);
    for (const double a : brackets.allocatedTime) EXPECT_EQ(a, 0);
    Log unknown;
    unknown.timePlan(20, "xyzP");
    EXPECT_DOUBLE_EQ(unknown.totalTime, 20);
    EXPECT_EQ(unknown.allocatedTime[Log::NONE], 0);
    Log h;
    h.timePlan(10, "h");
    EXPECT_NEAR(h.allocatedTime[Log::BIG_EXTRA], 10, 1e-9);
    EXPECT_EQ(h.allocatedTime[Log::BIG], 0);
}

TEST(mxpr_log, no_limit_above_5e8) {
    Log log;
    // Above 5e8 the plan is bypassed: even BVE, which has no share here, is granted time, and the
    // request leaves no history entry.
    log.timePlan(6e8, "u");
    log.startTimer();
    EXPECT_TRUE(log.requestTime(Log::BVE));
    EXPECT_TRUE(log.requestHistory.empty());
    EXPECT_EQ(log.allocatedTimeLeft(Log::BVE), 1e9);
    EXPECT_FALSE(log.isTimeLimit());
    Log edge;
    // The bound is strict: exactly 5e8 is still planned, and a refused request is recorded too.
    edge.timePlan(5e8, "u");
    EXPECT_FALSE(edge.isTimeLimit());
    edge.startTimer();
    EXPECT_FALSE(edge.requestTime(Log::BVE)); // follows the plan: BVE has nothing
    EXPECT_EQ(edge.requestHistory.size(), 1u);
}

TEST(mxpr_log, request_before_any_plan_is_refused) {
    Log log;
    EXPECT_FALSE(log.requestTime(Log::UP));
    EXPECT_LE(log.allocatedTimeLeft(Log::UP), 0); // 0 when the process clock has just started
    log.neverAgain('u');
    EXPECT_EQ(log.spareTime, 0);
}

TEST(mxpr_log, exhausted_technique_takes_a_third_of_what_the_others_left) {
    Log log;
    log.timePlan(1000, "vsr");
    log.startTimer();
    log.allocatedTime[Log::BVE] = 1;
    log.allocatedTime[Log::SE] = 4;
    log.allocatedTime[Log::SSR] = 3;
    // SE is listed twice but must give only once, and BVE's own entry gives nothing.
    log.requestHistory = {Log::BVE, Log::SE, Log::SSR, Log::SE};
    started_ago(log, Log::BVE, 2); // used up
    started_ago(log, Log::SE, 0);
    started_ago(log, Log::SSR, 0);
    log.requestTime(Log::BVE);
    // Own share 1, plus a third of SE's unused 4 s, plus a third of SSR's unused 3 s: about 3.33
    // s. The givers lose exactly these amounts.
    EXPECT_NEAR(log.allocatedTime[Log::BVE], 1 + 4.0 / 3 + 1, 0.05);
    EXPECT_NEAR(log.allocatedTime[Log::SE], 4 - 4.0 / 3, 0.05);
    EXPECT_NEAR(log.allocatedTime[Log::SSR], 2, 0.05);
    EXPECT_EQ(log.requestHistory.back(), Log::BVE);
}

TEST(mxpr_log, overrun_techniques_give_nothing) {
    Log log;
    log.timePlan(1000, "vs");
    log.startTimer();
    log.allocatedTime[Log::BVE] = 1;
    log.allocatedTime[Log::SE] = 1;
    log.requestHistory = {Log::SE};
    started_ago(log, Log::BVE, 1.5);
    started_ago(log, Log::SE, 5);
    // SE has used 5 s of its 1 s, so it has nothing to lend and BVE stays at 1 s with 1.5 s used.
    EXPECT_FALSE(log.requestTime(Log::BVE));
    EXPECT_EQ(log.allocatedTime[Log::SE], 1);
    log.neverAgain('s'); // overran: adds nothing
    EXPECT_EQ(log.spareTime, 0);
    // Restarting SE's clock leaves its whole second unused, which neverAgain can now move to the
    // spare pool.
    started_ago(log, Log::SE, 0);
    log.neverAgain('s');
    EXPECT_NEAR(log.spareTime, 1, 0.05);
    // The spare second lifts BVE's share to at least about 2 s, above the 1.5 s used, so the
    // request refused earlier is granted.
    EXPECT_TRUE(log.requestTime(Log::BVE)); // takes the spare pool
    EXPECT_EQ(log.spareTime, 0);
}

TEST(mxpr_log, timers_and_counters) {
    Log log;
    log.startTechnique(Log::SE);
    EXPECT_TRUE(log.techniqueTimers[Log::SE].running);
    log.stopTechnique(Log::UP); // stops the current one
    EXPECT_FALSE(log.techniqueTimers[Log::SE].running);
    EXPECT_EQ(log.currentTechnique, Log::NONE);
    // Removals are booked on the technique started last, so this start must come before them. The
    // counters are signed sums: 0 and -2 clauses give -2.
    log.startTechnique(Log::UP);
    log.removeClause(0);
    log.removeClause(-2);
    log.removeVariable(3);
    log.removeLabel(1);
    log.removeLiteral(4);
    EXPECT_EQ(log.techniqueCounts[Log::UP].removedClauses, -2);
    EXPECT_EQ(log.techniqueCounts[Log::UP].removedVariables, 3);
    EXPECT_EQ(log.techniqueCounts[Log::UP].removedLabels, 1);
    EXPECT_EQ(log.techniqueCounts[Log::UP].removedLiterals, 4);
}
