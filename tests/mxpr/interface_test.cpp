// The preprocessor interface: loading, numbering of the handed-out instance, reconstruction and
// the option setters.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engines/mxpr/preprocessor_interface.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::contains;

namespace {

class mxpr_interface : public mxpr_test::root_fixture {};

} // namespace

// inputVars is the largest variable number, 7, although only variables 1, 3 and 7 occur.
TEST_F(mxpr_interface, loading_counts_variables_and_splits_by_top) {
    PreprocessorInterface pif;
    pif.init1({{1, -7}, {3}}, {5, 100}, 100);
    EXPECT_EQ(pif.inputVars, 7);
    EXPECT_EQ(pif.maxVar, 7);
    EXPECT_EQ(pif.getTopWeight(), 100u);
    EXPECT_FALSE(pif.preprocessor.pi.clauses[0].isHard());
    EXPECT_TRUE(pif.preprocessor.pi.clauses[1].isHard());

    // An empty load counts 0 variables here. Reconstruction then reports failure and still clears
    // the output, which is why the vector starts with a stale 5.
    PreprocessorInterface none;
    none.init1({}, {}, 10);
    EXPECT_EQ(none.inputVars, 0);
    zt::zt_vector<int> out{5};
    EXPECT_FALSE(none.reconstruct({1}, false, out));
    EXPECT_TRUE(out.empty());
}

// Loading resets gate extraction and label matching, so these two must be set after init1, while
// the skip value survives in the options.
TEST_F(mxpr_interface, settings_before_loading) {
    PreprocessorInterface pif;
    pif.setBVEGateExtraction(true);
    pif.setLabelMatching(true);
    pif.setSkipTechnique(20);
    pif.init1({{1}}, {1}, 10);
    EXPECT_FALSE(pif.bveGateExtraction);
    EXPECT_FALSE(pif.labelMatching);
    EXPECT_EQ(pif.options.skipTechnique, 20);
}

// Handed-out numbers go to labels first, then to the other variables as the clauses mention them:
// 5 becomes 1, 9 becomes 2 and 2 becomes 3.
TEST_F(mxpr_interface, numbering_labels_first_and_reconstruction) {
    // The only label is inner literal -5 (soft unit (-5)); hard clauses (5 9) and (9 2).
    PreprocessorInterface pif;
    pif.init1({{5, 9}, {9, 2}, {-5}}, {10, 10, 3}, 10);
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9));
    zt::zt_vector<zt::zt_vector<int>> clauses;
    zt::zt_vector<int> labels;
    zt::zt_vector<uint64_t> weights;
    pif.getInstance(clauses, weights, labels, false, false);
    EXPECT_EQ(labels, (zt::zt_vector<int>{-1}));
    EXPECT_EQ(clauses, (mxpr_test::clauses{{1, 2}, {3, 2}, {-1}})); // literals in inner order
    EXPECT_EQ(weights, (zt::zt_vector<uint64_t>{10, 10, 3})); // hard clauses carry the top weight
    // Indexed by the handed-out number minus 1, with the inner variable as value. The inner order
    // 2 < 9 is also why the second clause reads {3, 2}.
    EXPECT_EQ(pif.outerToInner, (zt::zt_vector<int>{5, 9, 2}));
    EXPECT_EQ(pif.maxVar, 9);

    // [1, -2, 3] is the inner model [5, -9, 2]; 4 is numbered by nothing and dropped. Variable 9
    // occurs only positively in the handed-out instance, so the trace makes it true.
    zt::zt_vector<int> out;
    ASSERT_TRUE(pif.reconstruct({1, -2, 3, -4}, true, out));
    EXPECT_EQ(out, (zt::zt_vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // With false the literals are already in inner numbers and are not translated. The given -2
    // still comes out as 2, since variable 2 also occurs only positively; variables without a
    // value default to true.
    ASSERT_TRUE(pif.reconstruct({-5, 9, -2}, false, out));
    EXPECT_EQ(out, (zt::zt_vector<int>{1, 2, 3, 4, -5, 6, 7, 8, 9}));

    // A second hand-out keeps the numbers.
    zt::zt_vector<zt::zt_vector<uint64_t>> lists;
    labels.clear();
    pif.getInstance(clauses, lists, labels, false, false);
    EXPECT_EQ(clauses, (mxpr_test::clauses{{1, 2}, {3, 2}, {-1}})); // literals in inner order
    // The list form marks a hard clause by an empty list, the same convention init3 reads, and not
    // by the top weight.
    EXPECT_EQ(lists, (zt::zt_vector<zt::zt_vector<uint64_t>>{{}, {}, {3}}));
    // The stale pair shows that the call clears the vector when the instance cannot be given in
    // pairs.
    zt::zt_vector<std::pair<uint64_t, uint64_t>> pairs{{1, 1}};
    pif.getInstance(clauses, pairs, labels, false, false);
    EXPECT_TRUE(pairs.empty()); // single objective
    EXPECT_EQ(pif.outerToInner.size(), 3u);
}

// A hard clause carries the top weight in both halves of its pair. The two soft units are labels
// already, so no clause is added and the three come back in loading order.
TEST_F(mxpr_interface, two_objective_weight_forms) {
    PreprocessorInterface pif;
    pif.init2({{1, 2}, {-1}, {-2}}, {{50, 50}, {2, 3}, {4, 0}}, 50);
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9));
    zt::zt_vector<zt::zt_vector<int>> clauses;
    zt::zt_vector<int> labels;
    zt::zt_vector<std::pair<uint64_t, uint64_t>> pairs;
    pif.getInstance(clauses, pairs, labels, false, false);
    ASSERT_EQ(clauses.size(), 3u);
    EXPECT_EQ(pairs[0], (std::pair<uint64_t, uint64_t>{50, 50}));
    EXPECT_EQ(pairs[1], (std::pair<uint64_t, uint64_t>{2, 3}));
    EXPECT_EQ(pairs[2], (std::pair<uint64_t, uint64_t>{4, 0}));
    zt::zt_vector<uint64_t> single;
    pif.getInstance(clauses, single, labels, false, false);
    // The single-weight form keeps objective 0 only: the 3 of the second clause is not handed out.
    EXPECT_EQ(single, (zt::zt_vector<uint64_t>{50, 2, 4}));
}

TEST_F(mxpr_interface, oracle_time_limit_follows_set_time_limit) {
    PreprocessorInterface pif;
    pif.init1({{1, 2}}, {10}, 10);
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9));
    // The 1e9 given to preprocess does not reach this option, which stays at its default of 600.
    EXPECT_EQ(pif.preprocessor.opt.oracleTimeLimit, 600);
    pif.set_time_limit(30);
    // The new limit is checked after another run. The second argument arrives as the shrink level.
    ASSERT_TRUE(pif.preprocess("#", 3, 1e9));
    EXPECT_EQ(pif.preprocessor.opt.oracleTimeLimit, 30);
    EXPECT_EQ(pif.preprocessor.shrinkLevel, 3);
}

// The failed call must not use up the first run, or the soft clause (1 2) would never get its
// label.
TEST_F(mxpr_interface, first_run_flag_follows_success) {
    PreprocessorInterface pif;
    pif.init1({{1, 2}, {-1}}, {3, 10}, 10);
    EXPECT_FALSE(pif.preprocess("#x", 0, 1e9));
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9)); // still a first run: labels are created
    const size_t clauses = pif.preprocessor.pi.clauses.size();
    // Two loaded clauses plus the soft unit of the new label, variable 3. A repeated label phase
    // would raise the count again.
    EXPECT_EQ(clauses, 3u);
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9)); // later run: no second label phase
    EXPECT_EQ(pif.preprocessor.pi.clauses.size(), clauses);
    EXPECT_EQ(pif.maxVar, 3);
}

// An entry is accepted only if its key exists with the type of the map it stands in. Accepted
// entries are erased from the maps, so what remains is what was refused.
TEST_F(mxpr_interface, option_variables_by_key_and_type) {
    PreprocessorInterface pif;
    pif.init1({{1}}, {1}, 10);
    std::map<std::string, int> ints{{"BIG_tries", 3}, {"noSuchOption", 1}};
    std::map<std::string, bool> bools{{"BIG_tries", true}, {"BVEsortMaxFirst", true}};
    std::map<std::string, double> doubles{{"HARD_wlsTimeLimit", 2.5}, {"oracleTimeLimit", 1.0}};
    std::map<std::string, uint64_t> counts{{"SSR_Lim", 7}, {"SE_Lim", 8}};
    const std::string text = capture([&] { pif.setOptionVariables(ints, bools, doubles, counts); });
    EXPECT_EQ(pif.options.BIG_tries, 3);
    EXPECT_TRUE(pif.options.BVEsortMaxFirst);
    EXPECT_EQ(pif.options.HARD_wlsTimeLimit, 2.5);
    EXPECT_EQ(pif.options.SSR_Lim, 7u);
    // The key is known but not as an unsigned 64-bit option, so 8 is refused and the default
    // stays. The same happens to oracleTimeLimit given as a double.
    EXPECT_EQ(pif.options.SE_Lim, 64);
    EXPECT_EQ(pif.options.oracleTimeLimit, 600);
    EXPECT_EQ(ints, (std::map<std::string, int>{{"noSuchOption", 1}}));
    EXPECT_EQ(bools, (std::map<std::string, bool>{{"BIG_tries", true}}));
    EXPECT_EQ(doubles.size(), 1u);
    EXPECT_EQ(counts.size(), 1u);
    for (const char* line : {"invalid option [noSuchOption] = <1>", "invalid option [BIG_tries] = <true>",
                             "invalid option [oracleTimeLimit] = <1.000000>", "invalid option [SE_Lim] = <8>"})
        EXPECT_TRUE(contains(text, line)) << line << "\n" << text;
    // The options live in the interface and are looked up in the preprocessor after a run.
    ASSERT_TRUE(pif.preprocess("#", 0, 1e9));
    EXPECT_EQ(pif.preprocessor.opt.BIG_tries, 3);
}

TEST_F(mxpr_interface, malformed_input_is_refused) {
    struct row {
        const char* name;
        mxpr_test::clauses cls;
        mxpr_test::weights w;
        const char* line;
    };
    // Clause numbers in the messages start at 0, so the huge literal in the second clause is
    // reported for <1>; 1 << 30 is 1073741824.
    const row rows[] = {
        {"zero literal", {{1, 0}}, {1}, "clause <0> holds the invalid literal <0>"},
        {"huge literal", {{1}, {1 << 30}}, {1, 1}, "clause <1> holds the invalid literal <1073741824>"},
        {"weight count", {{1}, {2}}, {1}, "<2> clauses but <1> weight entries"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        PreprocessorInterface pif;
        const std::string text = capture([&] { pif.init1(r.cls, r.w, 10); });
        EXPECT_TRUE(contains(text, r.line)) << text;
        // After a refused load every later run must fail too, and the variable count stays 0 even
        // where some clauses were well formed.
        EXPECT_FALSE(pif.preprocess("#u", 0, 1e9));
        EXPECT_EQ(pif.inputVars, 0);
    }
}

TEST_F(mxpr_interface, reconstruction_after_a_failed_run_stays_in_range) {
    // u fixes 1, which leaves the label of (1 2) in its soft unit only; P then fails the run. The
    // hand-out fixes that label in the trace, beyond the variables the interface counted.
    PreprocessorInterface pif;
    // Two variables are counted here; the label of (1 2) becomes the third.
    pif.init1({{1, 2}, {1}}, {3, 10}, 10);
    EXPECT_FALSE(pif.preprocess("#uP", 0, 1e9));
    zt::zt_vector<zt::zt_vector<int>> clauses;
    zt::zt_vector<uint64_t> weights;
    zt::zt_vector<int> labels;
    pif.getInstance(clauses, weights, labels, false, false);
    EXPECT_TRUE(clauses.empty());
    zt::zt_vector<int> out;
    // The empty model is enough: 1 is fixed by the trace and 2 falls back to true. The label's
    // value must not appear, so the output ends at variable 2.
    ASSERT_TRUE(pif.reconstruct({}, true, out));
    EXPECT_EQ(out, (zt::zt_vector<int>{1, 2}));
}
