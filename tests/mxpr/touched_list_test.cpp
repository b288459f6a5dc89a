// Touched lists: reads under names, the items of each getter, and compaction.
#include <gtest/gtest.h>

#include <algorithm>

#include "engines/mxpr/problem_instance.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;

namespace {

// Takes its argument by value, so a getter's result is sorted in a copy. It serves the checks
// where order is not under test; a duplicated item would still fail the comparison.
zt::zt_vector<int> sorted(zt::zt_vector<int> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Hard clauses (1 2 3), (-1 4), (2 -4) over four variables.
struct small_instance {
    small_instance() { pi.init1({{1, 2, 3}, {-1, 4}, {2, -4}}, {9, 9, 9}, 9); }
    ProblemInstance pi;
};

} // namespace

TEST(mxpr_touched, first_read_is_full_range_then_only_changes) {
    small_instance s;
    TouchedList& t = s.pi.touched;
    // The first read under a name returns the full range: 3 clauses, 4 variables and 8 literal
    // codes, two per variable. It also moves that name forward, so the second read under "a" or
    // "b" is empty.
    EXPECT_EQ(t.getModClauses("a"), (zt::zt_vector<int>{0, 1, 2}));
    EXPECT_EQ(t.getModVariables("b"), (zt::zt_vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t.getTouchedLiterals("c").size(), 8u);
    EXPECT_EQ(t.getBinaryLiterals("d").size(), 8u);
    EXPECT_TRUE(t.getModClauses("a").empty());
    EXPECT_TRUE(t.getModVariables("b").empty());

    s.pi.removeLiteralFromClause(code(3), 0, true);
    // Two names see the same change independently.
    EXPECT_EQ(t.getModClauses("a"), (zt::zt_vector<int>{0}));
    EXPECT_EQ(sorted(t.getModVariables("b")), (zt::zt_vector<int>{0, 1}));
    // Mod variables come from the clause as it stands now, so variable 2 (literal 3) is missing
    // above, whereas touched literals still include the literal that was taken out.
    EXPECT_EQ(sorted(t.getTouchedLiterals("c")), sorted(codes({1, 2, 3})));
    EXPECT_EQ(sorted(t.getBinaryLiterals("d")), sorted(codes({1, 2}))); // (1 2 3) cut to two literals
}

TEST(mxpr_touched, items_listed_once_in_walking_order) {
    small_instance s;
    TouchedList& t = s.pi.touched;
    t.getModClauses("m");
    t.getModLiterals("l");
    s.pi.removeLiteralFromClause(code(3), 0, true);
    s.pi.addLiteralToClause(code(3), 0, true);
    s.pi.removeLiteralFromClause(code(3), 0, true);
    s.pi.removeLiteralFromClause(code(-4), 2, true);
    EXPECT_EQ(t.getModClauses("m"), (zt::zt_vector<int>{2, 0}));
    // Newest entry first: clause 2 (now (2)), then clause 0 (1 2).
    EXPECT_EQ(t.getModLiterals("l"), codes({2, 1}));
}

TEST(mxpr_touched, removed_clause_is_no_mod_clause_but_its_variables_are_touched) {
    small_instance s;
    TouchedList& t = s.pi.touched;
    t.getModClauses("m");
    t.getTouchedVariables("v");
    s.pi.removeLiteralFromClause(code(4), 1, true);
    s.pi.removeClause(1);
    EXPECT_TRUE(t.getModClauses("m").empty());
    // Literal 4 had left the clause before the removal, so variable 3 is listed because of the
    // earlier step, not the removal itself.
    EXPECT_EQ(sorted(t.getTouchedVariables("v")), (zt::zt_vector<int>{0, 3}));
}

TEST(mxpr_touched, binary_literals_follow_the_size_at_read_time) {
    small_instance s;
    TouchedList& t = s.pi.touched;
    t.getBinaryLiterals("b");
    s.pi.removeLiteralFromClause(code(2), 2, true); // (2 -4) -> (-4): one literal now
    s.pi.addLiteralToClause(code(3), 1, true);      // (-1 4) -> three literals
    EXPECT_TRUE(t.getBinaryLiterals("b").empty());
}

TEST(mxpr_touched, init_and_setItr) {
    small_instance s;
    TouchedList& t = s.pi.touched;
    t.getModClauses("m");
    s.pi.removeLiteralFromClause(code(2), 2, true);
    // Moves "m" past the change to clause 2 without returning it, so the next read reports clause
    // 0 alone.
    t.setItr("m");
    s.pi.removeLiteralFromClause(code(3), 0, true);
    EXPECT_EQ(t.getModClauses("m"), (zt::zt_vector<int>{0}));
    t.getModVariables("v");
    // After init the names start over: "v" gets the full range again although it has been read
    // before.
    t.init(s.pi.vars);
    EXPECT_EQ(t.getModVariables("v"), (zt::zt_vector<int>{0, 1, 2, 3}));
    s.pi.removeLiteralFromClause(code(4), 1, true);
    EXPECT_EQ(t.getModVariables("v"), (zt::zt_vector<int>{0})); // the clause's literals now
}

TEST(mxpr_touched, compaction) {
    ProblemInstance owner;
    owner.init1({{1}}, {9}, 9);
    struct row {
        int nVars;
        bool drops;
    };
    for (const row r : {row{50, true}, row{200, false}}) {
        SCOPED_TRACE(r.nVars);
        TouchedList t(owner);
        t.init(r.nVars);
        for (int i = 0; i < 6000; ++i) t.touchLiteral(0);
        t.itrs["a"] = 100;
        t.itrs["b"] = 5000;
        t.shrink_list();
        // The lowest iterator decides what may go: "a" at 100 still needs the entries from stamp
        // 100 on, so with 50 variables the log begins there. With 200 variables the same 6000
        // entries stay and begin at stamp 1.
        EXPECT_EQ(t.firstKept, r.drops ? 100u : 1u);
        EXPECT_EQ(t.touchedLitLog.front().first, r.drops ? 100u : 1u);
        const size_t kept = t.touchedLitLog.size();
        t.shrink_list(); // iterators unmoved: nothing more
        EXPECT_EQ(t.touchedLitLog.size(), kept);
    }
    // Without iterators everything goes and later compactions still work.
    TouchedList t(owner);
    t.init(2);
    for (int i = 0; i < 10; ++i) t.modClause(0);
    t.shrink_list();
    EXPECT_TRUE(t.modClauseLog.empty());
    EXPECT_EQ(t.firstKept, t.clock);
    t.getModVariables("x");
    for (int i = 0; i < 10; ++i) t.modClause(0);
    t.getModVariables("x");
    t.shrink_list();
    EXPECT_TRUE(t.modClauseLog.empty());
}
