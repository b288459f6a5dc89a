// Settings, model tables, the search state and the convergence-speed monitor.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "../pbl/log_capture.h"
#include "engines/lp/localmip/lm_engine.h"
#include "lm_test_model.h"

namespace {

using namespace zt::lmip;

// Checks the 17 defaults one by one, then what print() logs. The 18 lines expected are one more
// than the 17 settings, for the heading, so a setting added to print() changes this count.
TEST(lm_settings, defaults_and_print) {
    pb_log_capture::scope env;
    common_settings s;
    EXPECT_EQ(s.feasibility_tol, 1e-6);
    EXPECT_EQ(s.optimal_tol, 1e-4);
    EXPECT_EQ(s.verify_tol, 1e-3);
    EXPECT_EQ(s.relative_cutoff, 1.0);
    EXPECT_EQ(s.absolute_cutoff, 60.0);
    EXPECT_EQ(s.speed_lb, 0.05);
    EXPECT_EQ(s.break_step, 0u);
    EXPECT_EQ(s.smooth_probability, 3u);
    EXPECT_EQ(s.tabu_base, 3u);
    EXPECT_EQ(s.tabu_variation, 10u);
    EXPECT_EQ(s.sample_unsat, 12u);
    EXPECT_EQ(s.bms_unsat_infeas, 2000u);
    EXPECT_EQ(s.bms_unsat_feas, 3000u);
    EXPECT_EQ(s.sample_sat, 20u);
    EXPECT_EQ(s.bms_sat, 190u);
    EXPECT_EQ(s.bms_flip, 20u);
    EXPECT_EQ(s.bms_random, 150u);
    const std::string out = env.lines([&] { s.print(); });
    size_t lines = 0;
    for (char ch : out) lines += ch == '\n';
    EXPECT_EQ(lines, 18u);
    // The real values are printed with six decimals, so the default 1e-6 still shows as 0.000001.
    for (const char* l : {"LocalMIP settings:", "feasibility_tol = 0.000001", "speed_lb = 0.050000", "break_step = 0",
                          "bms_random = 150"}) {
        EXPECT_NE(out.find(l), std::string::npos) << l;
    }
}

TEST(lm_model, bounds_types_and_tests) {
    model_var v("x", 0, false, 1e-6);
    EXPECT_EQ(v.type, var_type::real);
    v.SetUpperBound(2.7);
    v.SetLowerBound(-2.5);
    EXPECT_EQ(v.upperBound, 2.7);
    EXPECT_EQ(v.lowerBound, -2.5);
    // The bounds are set again after the type because the setters round inwards for an integer
    // variable: 2.7 goes down to 2 and -2.5 goes up to -2.
    v.SetType(var_type::integer);
    v.SetUpperBound(2.7);
    v.SetLowerBound(-2.5);
    EXPECT_EQ(v.upperBound, 2.0);
    EXPECT_EQ(v.lowerBound, -2.0);
    // An infinite bound has to survive the integer rounding unchanged.
    v.SetUpperBound(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isinf(v.upperBound));
    EXPECT_FALSE(v.InBound(-2.0 - 1e-6)); // exactly a tolerance below is out
    EXPECT_TRUE(v.InBound(-2.0 - 0.5e-6));

    model_var f("f", 1, false, 1e-6);
    f.SetLowerBound(0);
    // A range narrower than the tolerance counts as fixed. A width of exactly 1e-6 does not, so
    // the comparison is strict.
    f.SetUpperBound(0.5e-6);
    EXPECT_TRUE(f.IsFixed());
    f.SetUpperBound(1e-6);
    EXPECT_FALSE(f.IsFixed());

    // An upper bound of 1 is not enough for IsBinary: the same bounds on a real variable fail
    // until the type is integer.
    model_var i("i", 2, false, 1e-6);
    i.SetUpperBound(1.0);
    EXPECT_FALSE(i.IsBinary());
    i.SetType(var_type::integer);
    EXPECT_TRUE(i.IsBinary());
    model_var b("b", 3, true, 1e-6);
    EXPECT_EQ(b.type, var_type::binary);
    EXPECT_EQ(b.upperBound, 1.0);
    EXPECT_TRUE(b.IsBinary());
}

TEST(lm_model, mirrored_incidence_lists_and_names) {
    lm_test::model m;
    lm_test::build(m, {{var_type::binary, 0, 1}, {var_type::integer, 0, 4}, {var_type::real, 0, 2}},
                   {{{0, 1, 2}, {1, 2, 3}, 4}, {{2, 0}, {1, -1}, 1}}, {1, 0, 2});
    // Row 0 is the objective, so c0 and c1 are rows 1 and 2. Asking for a name that exists returns
    // its index and adds no row.
    EXPECT_EQ(m.cons.MakeCon("c1"), 2u);
    EXPECT_EQ(m.cons.conSet.size(), 3u);
    EXPECT_EQ(m.cons.GetConIdx("obj"), 0u);
    // The same holds for variables: x1 keeps its integer type although binary is asked for here.
    EXPECT_EQ(m.vars.MakeVar("x1", true, 0.5), 1u);
    EXPECT_EQ(m.vars.GetVar("x1").type, var_type::integer);
    // The two incidence lists point at each other: term p of row c knows its place in the
    // variable's list, and the entry at that place gives back p.
    for (const model_con& c : m.cons.conSet) {
        for (size_t p = 0; p < c.varIdxSet.size(); ++p) {
            const model_var& v = m.vars.varSet[c.varIdxSet[p]];
            EXPECT_EQ(v.conIdxSet[c.posInVar[p]], c.idx);
            EXPECT_EQ(v.posInCon[c.posInVar[p]], p);
        }
    }
    // Removing the first term of c0 moves its last term in and keeps the lists mirrored.
    model_con& c0 = m.cons.conSet[1];
    // The row holds x0, x1, x2; taking out place 0 leaves x2, x1. The place stored with x2 must
    // change from 2 to 0, or later removals would hit the wrong term.
    remove_term(c0, m.vars.varSet, 0);
    ASSERT_EQ(c0.varIdxSet.size(), 2u);
    EXPECT_EQ(c0.varIdxSet[0], 2u);
    const model_var& moved = m.vars.varSet[2];
    EXPECT_EQ(moved.posInCon[c0.posInVar[0]], 0u);

    pb_log_capture::scope env;
    const std::string out = env.lines([&] { m.vars.print(); });
    // x1 has cost 0 and so no place in the objective. Its entry is the no-index mark, printed as
    // the largest 64-bit unsigned number.
    EXPECT_NE(out.find("varIdx2ObjIdx[ 1 ] = 18446744073709551615"), std::string::npos);
    EXPECT_NE(out.find("#0, name2idx[ x0 ] = 0"), std::string::npos);
}

TEST(lm_state, unsat_set_and_tests) {
    local_con_util u;
    u.Allocate(5);
    u.insertUnsat(3);
    EXPECT_EQ(u.GetCon(3).posInUnsatConIdxs, 0u);
    u.RemoveUnsat(3);
    EXPECT_TRUE(u.unsatConIdxs.empty());
    // The set is 1, 2, 3, 4 in order of insertion. Removing 2 moves the last entry, 4, into its
    // place, so the order changes and the stored place of 4 becomes 1.
    for (size_t c : {1, 2, 3, 4}) u.insertUnsat(c);
    u.RemoveUnsat(2);
    EXPECT_EQ(u.unsatConIdxs, (std::vector<size_t>{1, 4, 3}));
    EXPECT_EQ(u.GetCon(4).posInUnsatConIdxs, 1u);

    local_con c;
    EXPECT_EQ(c.weight, 1u);
    c.RHS = 5.0;
    c.tolerance = 0.5;
    // 5.5 is exactly RHS plus tolerance, and the boundary counts as violated. All three numbers
    // are exact in binary, so no rounding blurs the case.
    c.LHS = 5.5;
    EXPECT_FALSE(c.SAT());
    EXPECT_TRUE(c.UNSAT());
    // Comparisons with NaN are false, so the row is neither satisfied nor violated; neither test
    // may be written as the negation of the other.
    c.LHS = std::nan("");
    EXPECT_FALSE(c.SAT());
    EXPECT_FALSE(c.UNSAT());

    local_var_util vu;
    vu.Allocate(3, 1);
    const local_var_util& cvu = vu;
    EXPECT_EQ(cvu.GetVar(2).nowValue, 0.0);
    EXPECT_THROW(cvu.GetVar(3), std::out_of_range);
}

TEST(lm_statistics, window_of_ten) {
    statistics s(0.05, 10);
    s.add_measurement(100.0, 0.1);
    s.calc_stats();
    EXPECT_TRUE(s.check_stats());
    s.add_measurement(90.0, 0.2);
    s.calc_stats();
    EXPECT_EQ(s.get_stat_size(), 1u); // the first measurement is dropped
    // Eleven more values join the one kept, and the window holds ten of these twelve. All are 90,
    // so the average speed is 0, below the bound of 0.05, and check_stats turns false.
    for (int k = 0; k < 11; ++k) {
        s.add_measurement(90.0, 0.3 + 0.1 * k);
        s.calc_stats();
    }
    EXPECT_EQ(s.get_stat_size(), 10u);
    EXPECT_EQ(s.get_avg_speed(), 0.0);
    EXPECT_FALSE(s.check_stats());
}

} // namespace
