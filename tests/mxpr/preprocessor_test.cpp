// The preprocessor's fixed phases and driver: variable fixing, unit propagation, clean-up,
// technique-string validation and interpretation, statistics.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::contains;
using mxpr_test::has_live;
using mxpr_test::live;

namespace {

// Checks the preprocessor's phases one at a time on small instances, then the preprocess driver
// that chains them under a technique string. The part before the '#' holds the early techniques
// and the part after it the main ones; tautologies, duplicates, empty soft clauses and labels are
// handled even when both are empty. Removed clauses stay in the clause vector and are only
// flagged, so indices from the input remain usable in the checks. Driver errors show as a false
// return and a log line, which the fixture captures.
constexpr double c_unlimited = 1e9;

class mxpr_preprocessor : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_preprocessor, set_variable_removes_satisfied_and_shortens_the_rest) {
    Preprocessor p;
    p.init1({{1, 2}, {-1, 3}, {-1}, {1, -2}}, {10, 10, 10, 4}, 10);
    // Clauses 0 and 3 hold literal 1 and go, hence the 2; clauses 1 and 2 only lose -1.
    EXPECT_EQ(p.setVariable(0, true), 2);
    EXPECT_TRUE(has_live(p, codes({3})));
    EXPECT_TRUE(has_live(p, {})); // the hard unit (-1) is now empty
    EXPECT_EQ(p.trace.recordData.back(), (zt::zt_vector<int>{0, 1}));
    EXPECT_TRUE(p.pi.litClauses[code(1)].empty() && p.pi.litClauses[code(-1)].empty());
}

TEST_F(mxpr_preprocessor, unit_propagation_to_fixpoint_and_its_check) {
    Preprocessor p;
    // The chain runs 1, then 2 from (-1 2), then 4 from (-2 3 4) once -3 has removed 3. That fixes
    // four variables, and 5 is never forced.
    p.init1({{1}, {-1, 2}, {-2, 3, 4}, {-3}, {4, 5}}, {9, 9, 9, 9, 2}, 9);
    ASSERT_TRUE(p.preprocess("#u", c_unlimited, true, false, true, false)); // debug: doUP2 passes
    EXPECT_TRUE(has_live(p, codes({4, 5})) == false);                       // satisfied by 4
    for (int v : {0, 1, 2, 3}) EXPECT_TRUE(p.pi.isVarRemoved(v)) << v;
    EXPECT_EQ(p.rLog.techniqueCounts[Log::UP].removedVariables, 4);
    EXPECT_TRUE(p.doUP2());

    Preprocessor clash; // (x) and (-x): x fixed from the first, an empty hard clause stays
    clash.init1({{1}, {-1}, {2, 1}}, {9, 9, 9}, 9);
    ASSERT_TRUE(clash.preprocess("#u", c_unlimited, false, false, true, false));
    EXPECT_TRUE(has_live(clash, {}));
}

TEST_F(mxpr_preprocessor, failed_up_check_is_reported) {
    Preprocessor p;
    p.init1({{2}, {-2, 1}}, {9, 9}, 9);
    std::string text = capture([&] { EXPECT_FALSE(p.doUP2()); });
    // The log prints the internal code: literal 2 has code 2 * (2 - 1) = 2, which only happens to
    // equal the signed number.
    EXPECT_TRUE(contains(text, "tryUP != 0   (lit = 2)")) << text;
}

TEST_F(mxpr_preprocessor, tautologies_and_empty_clauses) {
    Preprocessor p;
    p.init1({{1, -1, 2}, {1, 2}, {}, {}}, {9, 9, 9, 3}, 9);
    EXPECT_TRUE(p.isTautology(0));
    EXPECT_FALSE(p.isTautology(1));
    p.removeTautologies();
    EXPECT_EQ(p.pi.isClauseRemoved[0], 1);
    // Dropping a hard empty clause would make an unsatisfiable instance look satisfiable, whereas
    // a soft one costs its 3 in every model and can move to the removed weight.
    EXPECT_EQ(p.removeEmptyClauses(), 1); // the soft one; the hard empty clause stays
    EXPECT_EQ(p.pi.isClauseRemoved[2], 0);
    EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{3}));
}

TEST_F(mxpr_preprocessor, duplicate_clauses) {
    struct row {
        const char* name;
        mxpr_test::clauses cls;
        mxpr_test::weights w;
        int removed;
        int survivor;
        uint64_t weight; // of the survivor; 0 for hard
    };
    // Among soft copies the last survives and collects the weights, 1 + 2 + 4 = 7 at index 2. A
    // hard copy survives at either position and absorbs the soft ones, which can no longer be
    // violated once it holds.
    const row rows[] = {
        {"three soft", {{1, 2}, {2, 1}, {1, 2}}, {1, 2, 4}, 2, 2, 7},
        {"soft then hard", {{1, 2}, {1, 2}}, {3, 9}, 1, 1, 0},
        {"hard then soft", {{1, 2}, {1, 2}}, {9, 3}, 1, 0, 0},
        {"hard soft soft", {{1, 2}, {1, 2}, {1, 2}}, {9, 3, 4}, 2, 0, 0},
        {"different", {{1, 2}, {1, 3}}, {3, 4}, 0, 0, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        Preprocessor p;
        p.init1(r.cls, r.w, 9);
        EXPECT_EQ(p.removeDuplicateClauses(), r.removed);
        EXPECT_EQ(p.pi.isClauseRemoved[static_cast<size_t>(r.survivor)], 0);
        const ClauseMP& s = p.pi.clauses[static_cast<size_t>(r.survivor)];
        if (r.weight == 0) EXPECT_TRUE(s.isHard());
        else EXPECT_EQ(s.weight(0), r.weight);
        // A model of the survivor satisfies its copies too, so model reconstruction needs no
        // record.
        EXPECT_TRUE(p.trace.recordTypes.empty());
    }
}

TEST_F(mxpr_preprocessor, duplicates_found_from_the_modified_literals) {
    Preprocessor p;
    p.init1({{1, 2}, {1, 2, 3}, {4, 5}, {6, 7}, {8, 9}, {10, 1}}, {9, 9, 9, 9, 9, 9}, 9);
    EXPECT_EQ(p.removeDuplicateClauses(), 0); // first read: every literal, full scan
    // Clause 1 becomes a copy of clause 0 only after the first scan, so the second call depends on
    // the shortening having recorded its literals as modified.
    p.pi.removeLiteralFromClause(code(3), 1, true);
    EXPECT_EQ(p.removeDuplicateClauses(), 1); // two modified literals: scanned per literal
    EXPECT_EQ(p.pi.isClauseRemoved[1], 1);
    EXPECT_EQ(p.pi.isClauseRemoved[0], 0);
    EXPECT_EQ(p.removeDuplicateClauses(), 0);
}

TEST_F(mxpr_preprocessor, duplicate_of_a_label_unit) {
    // Beside a hard twin the label's literal is fixed true: both go with every clause holding it.
    Preprocessor hard;
    hard.init1({{2}, {2}, {2, 3}, {-2, 3}}, {5, 9, 9, 9}, 9);
    hard.pi.mkLabel(1, 0, 1);
    // With 2 fixed true, clauses 0, 1 and 2 are satisfied, which gives the count 3, and clause 3
    // loses -2 and stays as (3).
    EXPECT_EQ(hard.removeDuplicateClauses(), 3);
    EXPECT_EQ(live(hard), 1);
    EXPECT_TRUE(has_live(hard, codes({3})));
    EXPECT_EQ(hard.trace.recordData.back(), (zt::zt_vector<int>{1, 1}));
    // Beside a soft twin it only pours its weight: nothing is fixed, the twin leads the list.
    Preprocessor soft;
    soft.init1({{2}, {-2, 3}, {2}, {2, 4}}, {5, 100, 4, 100}, 100);
    soft.pi.mkLabel(1, 0, 1);
    EXPECT_EQ(soft.removeDuplicateClauses(), 1);
    EXPECT_TRUE(soft.trace.recordTypes.empty());
    // The order matters because the output expects a label literal's first occurrence to be its
    // soft unit; clause 2 takes over that place from clause 0, with weight 5 + 4 = 9.
    EXPECT_EQ(soft.pi.litClauses[code(2)], (zt::zt_vector<int>{2, 3}));
    EXPECT_EQ(soft.pi.clauses[2].weight(0), 9u);
}

TEST_F(mxpr_preprocessor, technique_string_validation) {
    struct row {
        const char* s;
        bool main;
        bool pre;
    };
    // Each validator sees one side of the '#', so a '#' inside fails, as do empty groups,
    // unbalanced brackets and unknown letters. The early set is narrower: v and P pass only as
    // main techniques.
    for (const row r : {row{"", true, true}, row{"[u]", true, true}, row{"[[u]v]", true, false},
                        row{"[]u", false, false}, row{"u]", false, false}, row{"[u", false, false},
                        row{"x", false, false}, row{"P", true, false}, row{"ubsU", true, true}, row{"v", true, false},
                        row{"u#v", false, false}, row{"buvsrilceagphtmGSQTVdDMLHURP", true, false}}) {
        SCOPED_TRACE(r.s);
        EXPECT_EQ(Preprocessor::validTechniques(r.s), r.main);
        EXPECT_EQ(Preprocessor::validPreTechniques(r.s), r.pre);
    }
}

TEST_F(mxpr_preprocessor, bad_strings_fail_with_a_clear_error) {
    struct row {
        const char* s;
        const char* quoted;
    };
    // The split is at the first '#', so "u#v#u" leaves "v#u" as the main part, which fails on its
    // own '#'.
    for (const row r : {row{"v#u", "u"}, row{"#x", "x"}, row{"#[]u", "[]u"}, row{"u#v#u", "v#u"}, row{"[u", "[u"}}) {
        SCOPED_TRACE(r.s);
        Preprocessor p;
        p.init1({{1, 1, -1}, {1}}, {9, 3}, 9);
        const std::string text = capture([&] { EXPECT_FALSE(p.preprocess(r.s, 10, false, false, true, false)); });
        EXPECT_TRUE(contains(text, std::string("Invalid techniques: ") + r.quoted)) << text;
        EXPECT_EQ(p.pi.isClauseRemoved[0], 0); // nothing changed: the tautology is still there
    }
    Preprocessor p;
    p.init1({{1}, {-1, 2}}, {9, 9}, 9);
    // P passes validTechniques, so the run starts and fails only when the driver reaches that
    // letter. A false return therefore does not mean that the instance is unchanged.
    const std::string text = capture([&] { EXPECT_FALSE(p.preprocess("#uP", 10, false, false, true, false)); });
    EXPECT_TRUE(contains(text, "Wrong technique type = <P>")) << text;
    EXPECT_TRUE(p.pi.isVarRemoved(0)); // u ran before the run stopped
}

TEST_F(mxpr_preprocessor, every_valid_letter_runs) {
    Preprocessor p;
    p.init1({{1, 2}, {-1, 3}, {2}}, {9, 9, 4}, 9);
    // The group holds each letter of the long string in the validation test except P, which the
    // driver rejects. Only completion is checked here, not what the letters change.
    EXPECT_TRUE(p.preprocess("ubsU#[buvsrilceagphtmGSQTVdDMLHUR]", c_unlimited, true, true, true, true));
}

TEST_F(mxpr_preprocessor, empty_string_still_runs_the_fixed_phases) {
    Preprocessor p;
    // The hard (2 3) absorbs its soft twin, the tautology goes and the empty clause becomes
    // removed weight 2. What stays is (2 3) and the label unit (3) of weight 5.
    p.init1({{1, -1}, {2, 3}, {2, 3}, {}, {3}}, {9, 4, 9, 2, 5}, 9);
    const std::string text = capture([&] { EXPECT_TRUE(p.preprocess("#", 10, false, false, true, false)); });
    EXPECT_TRUE(contains(text, "Preprocessor: variables   = 3, clauses = 5")) << text;
    EXPECT_TRUE(contains(text, "Preprocessor: techniques  = #")) << text;
    EXPECT_TRUE(contains(text, "Preprocessor: time limit  = 10 (sec)")) << text;
    // The limit is printed as an int, so 1e12 is capped at the largest 32-bit signed value.
    const std::string huge = capture([&] { p.preprocess("#", 1e12, false, false, false, false); });
    EXPECT_TRUE(contains(huge, "Preprocessor: time limit  = 2147483647 (sec)")) << huge;
    EXPECT_TRUE(contains(text, "Removed duplicate clauses = 1")) << text;
    EXPECT_EQ(p.pi.isClauseRemoved[0], 1);
    EXPECT_EQ(p.trace.removedWeight, (zt::zt_vector<uint64_t>{2}));
    EXPECT_EQ(p.pi.labelMask[2], 1u); // (3) is a label
    // The soft weights 4 + 2 + 5 give 11. The second run above has already happened, so the
    // original_ entries must keep the first run's values and not describe the reduced instance.
    EXPECT_EQ(p.stats.at("original_weight_sum0"), 11);
    EXPECT_EQ(p.stats.at("original_clauses"), 5);
    EXPECT_EQ(p.stats.at("original_variables"), 3);
    EXPECT_EQ(p.stats.at("final_weight_sum0"), 5);
    EXPECT_EQ(p.stats.at("final_clauses"), 2);
    EXPECT_EQ(p.stats.at("final_variables"), 2);
    EXPECT_EQ(p.rLog.finalWeightSums, (zt::zt_vector<uint64_t>{5}));
    EXPECT_EQ(p.rLog.initialWeightSums, (zt::zt_vector<uint64_t>{11}));
}

TEST_F(mxpr_preprocessor, groups_repeat_and_retire_their_letters) {
    Preprocessor p;
    p.init1({{1}, {-1, 2}}, {9, 9}, 9);
    // With this budget the clock cannot end a group in practice, so the nested groups must come to
    // rest on their own once both units are propagated.
    ASSERT_TRUE(p.preprocess("#[[u]u]u", c_unlimited, false, false, true, false));
    EXPECT_TRUE(p.pi.isVarRemoved(0) && p.pi.isVarRemoved(1));
    // With a real budget the last letter hands its unused share to the pool.
    Preprocessor q;
    q.init1({{1}, {-1, 2}}, {9, 9}, 9);
    ASSERT_TRUE(q.preprocess("#uu", 100, false, false, true, false));
    EXPECT_GT(q.rLog.spareTime, 50);
}

TEST_F(mxpr_preprocessor, later_runs_skip_the_label_phase) {
    Preprocessor p;
    p.init1({{1, 2}, {-1}}, {3, 9}, 9);
    ASSERT_TRUE(p.preprocess("#", c_unlimited, false, false, true, false));
    const size_t clauses = p.pi.clauses.size();
    ASSERT_TRUE(p.preprocess("#u", c_unlimited, false, false, false, false));
    // Propagation only flags clauses as removed, so the vector's size would change only if the
    // second run appended label units.
    EXPECT_EQ(p.pi.clauses.size(), clauses); // no new labels
    EXPECT_TRUE(p.pi.isVarRemoved(0));
}

TEST_F(mxpr_preprocessor, sat_oracle_holds_the_live_hard_clauses) {
    Preprocessor p;
    p.init1({{1, 2}, {-1}, {-2, 3}, {-3}}, {9, 9, 9, 1}, 9);
    p.prepareSatSolver();
    ASSERT_TRUE(p.satSolver);
    EXPECT_EQ(p.satSolver->solve(), zt::result_status::sat);
    // The hard clauses alone force 3: -1 makes (1 2) give 2, and (-2 3) then gives 3.
    EXPECT_EQ(p.satSolver->solve({code(-3)}), zt::result_status::unsat); // -3 is soft only
    p.pi.removeClause(0);
    // Prepared again after the removal, the solver must no longer hold (1 2); 2 is then not
    // forced, and -2 and -3 can hold together.
    p.prepareSatSolver();
    EXPECT_EQ(p.satSolver->solve({code(-2), code(-3)}), zt::result_status::sat);
}
