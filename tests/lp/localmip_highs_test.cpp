// The local MIP heuristic over HiGHS models: loading, the launcher, and the heuristic step in
// HiGHS's MIP solver.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/localmip/lm_launcher.h"
#include "engines/lp/localmip/lm_solver.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "lp_test_env.h"

namespace {

using namespace zt::lmip;
// HiGHS marks an absent bound with kHighsInf, so a row with inf on one side is one-sided and a row
// with inf on both sides is free.
const double inf = kHighsInf;

// Rows refer to a column by its position in the vector passed to make_lp, not by its name. The
// name is a borrowed pointer, so its text must live until make_lp has copied it.
struct col {
    const char* name;
    double lower, upper, cost;
    bool integer;
};
// A row reads lower <= sum of terms <= upper. Equal borders make an equality, two different finite
// borders a ranged row.
struct row {
    const char* name;
    double lower, upper;
    std::vector<std::pair<int, double>> terms; // (column, coefficient)
};

// Turns the row-wise test description into the column-wise matrix HiGHS holds. For each column it
// scans the terms of the rows in order, so row indices ascend within a column. With the three rows
// of rows_become_le_constraints, column 0 gives rows 0, 1, 2 with values 1, 2, 1, column 1 gives
// rows 0, 2 with values 1, 1, and start_ ends as 0, 3, 5.
HighsLp make_lp(const std::vector<col>& cols, const std::vector<row>& rows, bool maximize = false) {
    HighsLp lp;
    lp.num_col_ = static_cast<HighsInt>(cols.size());
    lp.num_row_ = static_cast<HighsInt>(rows.size());
    lp.sense_ = maximize ? ObjSense::kMaximize : ObjSense::kMinimize;
    bool any_integer = false;
    for (const col& c : cols) {
        lp.col_names_.push_back(c.name);
        lp.col_lower_.push_back(c.lower);
        lp.col_upper_.push_back(c.upper);
        lp.col_cost_.push_back(c.cost);
        lp.integrality_.push_back(c.integer ? HighsVarType::kInteger : HighsVarType::kContinuous);
        any_integer |= c.integer;
    }
    // HiGHS takes an empty integrality vector as a pure LP. A vector that is present must have one
    // entry per column, so it is either complete or cleared.
    if (!any_integer) lp.integrality_.clear();
    for (const row& r : rows) {
        lp.row_names_.push_back(r.name);
        lp.row_lower_.push_back(r.lower);
        lp.row_upper_.push_back(r.upper);
    }
    lp.a_matrix_.format_ = MatrixFormat::kColwise;
    lp.a_matrix_.num_col_ = lp.num_col_;
    lp.a_matrix_.num_row_ = lp.num_row_;
    // start_ needs one entry more than there are columns: column j lies between start_[j] and
    // start_[j + 1], and the leading 0 opens column 0.
    lp.a_matrix_.start_.assign(1, 0);
    for (size_t j = 0; j < cols.size(); ++j) {
        for (size_t i = 0; i < rows.size(); ++i) {
            for (const auto& [c, a] : rows[i].terms) {
                if (c != static_cast<int>(j)) continue;
                lp.a_matrix_.index_.push_back(static_cast<HighsInt>(i));
                lp.a_matrix_.value_.push_back(a);
            }
        }
        // Pushed for a column without terms too. Its start and end are then equal, and the columns
        // after it keep their places.
        lp.a_matrix_.start_.push_back(static_cast<HighsInt>(lp.a_matrix_.index_.size()));
    }
    return lp;
}

// A >= row is negated: x + y >= 2 is held as -x - y <= -2. An equality becomes a pair, 2x <= 4 and
// -2x <= -4, whose second half takes the row's name with "!" added. The ranged row 1 <= x + y <= 5
// is split in the same way into x + y <= 5 and -x - y <= -1.
TEST(localmip_load, rows_become_le_constraints) {
    lp_test::env env;
    common_settings s;
    LocalMIPSolver solver(s);
    HighsLp lp = make_lp({{"x", 0, 10, 1, false}, {"y", 0, 10, 0, false}},
                         {{"ge", 2, inf, {{0, 1}, {1, 1}}}, {"eq", 4, 4, {{0, 2}}}, {"rg", 1, 5, {{0, 1}, {1, 1}}}});
    ASSERT_TRUE(solver.load_model(&lp));
    const model_con_util& cons = solver.cons();
    const model_con& ge = cons.GetCon("ge");
    EXPECT_TRUE(ge.isLarge);
    EXPECT_EQ(ge.coeffSet, (std::vector<double>{-1, -1}));
    EXPECT_EQ(ge.RHS, -2);
    const model_con& eq = cons.GetCon("eq");
    const model_con& eq2 = cons.GetCon("eq!");
    EXPECT_TRUE(eq.isEqual && eq2.isEqual);
    // The two halves of an equality stand next to each other, the negated one second.
    EXPECT_EQ(eq.idx + 1, eq2.idx);
    EXPECT_EQ(eq.RHS, 4);
    EXPECT_EQ(eq2.RHS, -4);
    EXPECT_EQ(eq2.coeffSet, (std::vector<double>{-2}));
    // A ranged row is two <= rows, so its upper border holds too.
    const model_con& rg = cons.GetCon("rg");
    const model_con& rg2 = cons.GetCon("rg!");
    EXPECT_EQ(rg.RHS, 5);
    EXPECT_EQ(rg2.RHS, -1);
    EXPECT_EQ(rg2.coeffSet, (std::vector<double>{-1, -1}));
}

TEST(localmip_load, bounds_types_and_fixed_columns) {
    lp_test::env env;
    common_settings s;
    {
        LocalMIPSolver solver(s);
        // The single-term rows act as bounds: 2x <= 5 gives x <= 2.5, which an integer column
        // rounds down to 2, and -w <= -2.5 gives w >= 2.5, rounded up to 3. The bounds of z round
        // inward, from [-3.5, 7.2] to [-3, 7]. Row u has two terms, so it bounds neither z nor b
        // by itself.
        HighsLp lp = make_lp({{"x", 0, 10, 1, true}, {"z", -3.5, 7.2, 1, true}, {"w", 2.5, 10, 0, true},
                              {"b", 0, 1, 1, false}},
                             {{"cap", -inf, 5, {{0, 2}}}, {"lo", -inf, -2.5, {{2, -1}}}, {"u", -inf, 9, {{1, 1}, {3, 1}}}});
        ASSERT_TRUE(solver.load_model(&lp));
        const model_var_util& v = solver.vars();
        EXPECT_EQ(v.GetVar("x").upperBound, 2.0); // 2x <= 5 on an integer
        EXPECT_EQ(v.GetVar("z").lowerBound, -3.0);
        EXPECT_EQ(v.GetVar("z").upperBound, 7.0);
        EXPECT_EQ(v.GetVar("w").lowerBound, 3.0);
        EXPECT_EQ(v.GetVar("b").type, var_type::binary); // continuous [0, 1]
    }
    {
        // A column fixed at 4 with cost 2 is eliminated into objBias and the right-hand sides.
        LocalMIPSolver solver(s);
        // The fixed column adds 4 * 2 = 8 to objBias and takes 4 from the right-hand side, 10 - 4
        // = 6. One column counts as deleted and y stays in the model.
        HighsLp lp = make_lp({{"f", 4, 4, 2, false}, {"y", 0, 10, 1, false}}, {{"r", -inf, 10, {{0, 1}, {1, 1}}}});
        ASSERT_TRUE(solver.load_model(&lp));
        EXPECT_EQ(solver.vars().objBias, 8.0);
        EXPECT_EQ(solver.cons().GetCon("r").RHS, 6.0);
        EXPECT_EQ(solver.deleteVarNum, 1u);
    }
    {
        // Two fixed columns empty x + y <= 1 with RHS -1: infeasible.
        LocalMIPSolver solver(s);
        HighsLp lp = make_lp({{"x", 1, 1, 1, false}, {"y", 1, 1, 1, false}}, {{"r", -inf, 1, {{0, 1}, {1, 1}}}});
        // The load runs inside env.lines so that its log lines are captured. Both the right-hand
        // side left over, 1 - 1 - 1 = -1, and the verdict are expected there.
        const std::string out = env.lines([&] { EXPECT_FALSE(solver.load_model(&lp)); });
        EXPECT_NE(out.find("LM: con.rhs -1.000000"), std::string::npos) << out;
        EXPECT_NE(out.find("LM: model is infeasible"), std::string::npos) << out;
    }
}

TEST(localmip_load, refused_models) {
    lp_test::env env;
    common_settings s;
    struct {
        const char* why;
        HighsLp lp;
    } table[] = {
        {"free row", make_lp({{"x", 0, 1, 1, false}}, {{"free", -inf, inf, {{0, 1}}}})},
        {"duplicate row", make_lp({{"x", 0, 1, 1, false}}, {{"r", -inf, 1, {{0, 1}}}, {"r", -inf, 2, {{0, 1}}}})},
        {"duplicate column", make_lp({{"x", 0, 1, 1, false}, {"x", 0, 1, 1, false}}, {{"r", -inf, 1, {{0, 1}}}})},
    };
    // Taken by reference, because the launcher is given the address of the model inside the table
    // entry.
    for (auto& row : table) {
        SCOPED_TRACE(row.why);
        local_mip_solver_launcher launcher(&row.lp, s);
        // Marker values: after a failed load the launcher must return 1 and leave both outputs as
        // the caller set them, so 7 and the two entries have to survive the call.
        double obj = 7;
        std::vector<double> sol{1, 2};
        const std::string out = env.lines([&] { EXPECT_EQ(launcher.run(obj, sol), 1); });
        EXPECT_NE(out.find("LM: Failed to load model for LocalMIP heuristics"), std::string::npos);
        EXPECT_EQ(obj, 7);
        EXPECT_EQ(sol.size(), 2u);
    }
    // A semi-continuous column is refused too.
    HighsLp semi = make_lp({{"x", 0, 1, 1, false}}, {{"r", -inf, 1, {{0, 1}}}});
    // With an upper bound of 3 the column is not the continuous [0, 1] case, which loads as
    // binary, so its type is what the refusal turns on.
    semi.col_upper_[0] = 3;
    // make_lp left integrality_ empty here, since x is not an integer column, so the whole vector
    // is set rather than one entry.
    semi.integrality_ = {HighsVarType::kSemiContinuous};
    LocalMIPSolver solver(s);
    EXPECT_FALSE(solver.load_model(&semi));
}

TEST(localmip_load, unnamed_models_get_generated_names) {
    lp_test::env env;
    HighsLp lp = make_lp({{"", 0, 1, -1, true}, {"", 0, 1, -1, true}}, {{"", -inf, 1, {{0, 1}, {1, 1}}}});
    // make_lp has pushed an empty string per column and row. Clearing the vectors gives a model
    // with no name lists at all, which is the case under test.
    lp.col_names_.clear();
    lp.row_names_.clear();
    common_settings quick;
    quick.relative_cutoff = 0.05;
    local_mip_solver_launcher launcher(&lp, quick);
    double obj = 0;
    std::vector<double> sol;
    ASSERT_EQ(launcher.run(obj, sol), 0);
    ASSERT_EQ(sol.size(), 2u);
    // Both columns are binary with cost -1 and share x0 + x1 <= 1, so the best points set exactly
    // one of them to 1 and have the objective -1. Either column may be the one chosen, hence the
    // check on the sum.
    EXPECT_EQ(sol[0] + sol[1], 1.0);
    EXPECT_EQ(obj, -1.0);
}

// Seeded knapsacks: the launcher's point meets every row and its objective is sum c x.
TEST(localmip_launcher, knapsacks_and_an_infeasible_model) {
    lp_test::env env;
    common_settings s;
    s.relative_cutoff = 0.05;
    for (unsigned seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        // The standard fixes the output of mt19937 for a given seed, and the values are taken with
        // % rather than through a distribution, so a seed gives the same knapsack on each
        // platform.
        std::mt19937 rng(seed);
        std::vector<col> cols;
        std::vector<std::string> names;
        // The upper border of 0 is a placeholder. It depends on the total weight, which is known
        // only after the loop below.
        row cap{"cap", -inf, 0, {}};
        double total = 0;
        // The names are complete before any column takes a c_str() pointer. Filling both in one
        // loop could move the strings when the vector grows and leave earlier columns with
        // dangling names.
        for (int j = 0; j < 30; ++j) names.push_back("x" + std::to_string(j));
        for (int j = 0; j < 30; ++j) {
            // Weights run from 5 to 44 and costs from -10 to -59. The costs are negative because
            // the model is minimized, so packing an item lowers the objective.
            const double w = 5 + rng() % 40;
            cols.push_back({names[j].c_str(), 0, 1, -double(10 + rng() % 50), true});
            cap.terms.push_back({j, w});
            total += w;
        }
        // A third of the total weight fits, rounded down: a total of 740 gives a limit of 246. The
        // zero point is feasible, while taking all items is not.
        cap.upper = std::floor(total / 3);
        HighsLp lp = make_lp(cols, {cap}, false);
        local_mip_solver_launcher launcher(&lp, s);
        double obj = 0;
        std::vector<double> sol;
        ASSERT_EQ(launcher.run(obj, sol), 0);
        double lhs = 0, value = 0;
        for (size_t j = 0; j < sol.size(); ++j) {
            // Terms were pushed in column order, so terms[j] belongs to column j and can be paired
            // with sol[j].
            lhs += cap.terms[j].second * sol[j];
            value += lp.col_cost_[j] * sol[j];
        }
        EXPECT_LE(lhs, cap.upper + 1e-6);
        // The objective is recomputed from the returned point, so a value that belongs to some
        // other point would show here.
        EXPECT_NEAR(obj, value, 1e-9);
    }
    // Two binaries sum to at most 2, so x + y >= 3 has no solution. The launcher answers 13, not
    // the 1 of a refused model, and obj keeps its 5.
    HighsLp bad = make_lp({{"x", 0, 1, 1, true}, {"y", 0, 1, 1, true}}, {{"r", 3, inf, {{0, 1}, {1, 1}}}});
    local_mip_solver_launcher launcher(&bad, s);
    double obj = 5;
    std::vector<double> sol;
    EXPECT_EQ(launcher.run(obj, sol), 13);
    EXPECT_EQ(obj, 5);
}

TEST(localmip_launcher, empty_seed_list) {
    lp_test::env env;
    HighsLp lp = make_lp({{"x", 0, 1, 1, true}}, {{"r", -inf, 1, {{0, 1}}}});
    local_mip_solver_launcher launcher(&lp, common_settings());
    double obj = 0;
    std::vector<double> sol;
    // The model itself is solvable, x = 0 meets it. With no seeds there is no run to supply a
    // point, and the status is the same 13 as for a search without a result.
    EXPECT_EQ(launcher.run_parallel(obj, sol, {}), 13);
}

// The heuristic step inside HiGHS's MIP solver.
std::string solve_lines(lp_test::env& env, linhg::vevo_wrapper& w, const zt::lp::lp_model& m) {
    // The result of do_solve is dropped here, so callers check the objective or the result status
    // of the wrapper instead.
    return env.lines([&] { w.do_solve(m); });
}

zt::lp::lp_model read_instance(const char* name) {
    linhg::vevo_wrapper reader;
    reader.get_solver()->setOptionValue("output_flag", false);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and does not
    // compile in a function that returns one. After a failed load the model is still returned.
    EXPECT_TRUE(reader.load_model_from_file(std::string(TVX_HIGHS_INSTANCES) + "/" + name));
    return reader.get_main_lp_model();
}

// Each instance is solved twice, first with feasibility jump off for a reference objective, then
// with local MIP on. A heuristic may change the path of the search but not the optimum it ends at.
TEST(localmip_step, lines_and_final_answers_on_bundled_mips) {
    lp_test::env env;
    for (const char* file : {"flugpl.mps", "egout.mps", "bell5.mps", "lseu.mps"}) {
        SCOPED_TRACE(file);
        const zt::lp::lp_model m = read_instance(file);
        double reference = 0;
        {
            // The inner scope destroys the reference solver, with its options, before the second
            // solve starts from a fresh wrapper.
            linhg::vevo_wrapper w;
            w.get_solver()->setOptionValue("output_flag", false);
            w.get_solver()->setOptionValue("mip_heuristic_run_feasibility_jump", false);
            ASSERT_TRUE(w.do_solve(m));
            reference = w.get_objective_value();
        }
        linhg::vevo_wrapper w;
        w.get_solver()->setOptionValue("mip_heuristic_run_local_mip", true);
        w.get_solver()->setOptionValue("mip_heuristic_local_mip_abs_timeout", 0.3);
        w.get_solver()->setOptionValue("mip_heuristic_local_mip_rel_timeout", 0.05);
        const std::string out = solve_lines(env, w, m);
        // Each solve ends within the MIP's relative gap (1e-4 by default) of its dual bound, so two
        // solves agree within that gap (bell5 ends at two points 4e-5 apart), not closer.
        EXPECT_NEAR(w.get_objective_value(), reference, 1e-4 * std::max(1.0, std::fabs(reference)));
        EXPECT_NE(out.find("Call <0> Mip solver run()"), std::string::npos);
        EXPECT_NE(out.find("Restart of MIP solver <1>"), std::string::npos) << out;
        EXPECT_NE(out.find("M => Local MIP"), std::string::npos);
    }
}

TEST(localmip_step, repeat_zero_runs_no_local_mip) {
    lp_test::env env;
    const zt::lp::lp_model m = read_instance("flugpl.mps");
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("mip_heuristic_run_local_mip", true);
    w.get_solver()->setOptionValue("mip_heuristic_local_mip_repeat", 0);
    w.get_solver()->setOptionValue("log_dev_level", 1);
    const std::string out = solve_lines(env, w, m);
    // An absent line proves little alone, as the heuristic step might not have been reached. The
    // feasibility jump line expected next shows that the step did run.
    EXPECT_EQ(out.find("Starting local MIP heuristics"), std::string::npos);
    EXPECT_NE(out.find("Starting Feasibility Jump heuristics <1>"), std::string::npos) << out;
}

TEST(localmip_step, the_better_candidate_is_submitted) {
    lp_test::env env;
    // A knapsack: both heuristics find points; the submitted one is the better of the two.
    auto s = lp_test::make_storage(std::vector<lp_test::col_def>(20, {0, 1, zt::lp::var_type::integer}),
                                   {{-zt::lp::c_infinity, 40.0}}, {}, {});
    for (size_t j = 0; j < 20; ++j) {
        // Weights run from 3 to 13 and values from 5 to 17: columns 0, 1, 2 weigh 3, 10, 6 and are
        // worth 5, 10, 15. All twenty weigh 158 against the limit of 40, so the row binds.
        s->add_cell(0, j, 3.0 + double((j * 7) % 11));
        s->add_objective_item(j, 5.0 + double((j * 5) % 13));
    }
    s->set_maximization(true);
    zt::lp::lp_model m;
    ASSERT_TRUE(m.init_from_storage(s, false));
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("mip_heuristic_run_local_mip", true);
    w.get_solver()->setOptionValue("mip_heuristic_local_mip_rel_timeout", 0.1);
    // Presolve could shrink or even solve so small a model before the heuristic step gets to it.
    w.get_solver()->setOptionValue("presolve", "off");
    const std::string out = solve_lines(env, w, m);
    const bool lm = out.find("LM found better solution") != std::string::npos;
    const bool fj = out.find("FJ found better solution") != std::string::npos;
    // Which heuristic wins may depend on timing, so either line will do, but one of them must be
    // there.
    EXPECT_TRUE(lm || fj) << out;
    EXPECT_EQ(w.get_result_status_from_model(), zt::result_status::optimum);
}

TEST(localmip_step, one_empty_candidate_gives_way_to_the_other) {
    lp_test::env env;
    // Set covering: the zero point is infeasible, so a local MIP run cut off at once finds nothing
    // while feasibility jump finds a cover; its point is submitted without the size line.
    std::vector<lp_test::col_def> cols(12, {0, 1, zt::lp::var_type::integer});
    std::vector<lp_test::row_def> rows;
    std::vector<lp_test::cell_def> cells;
    for (size_t e = 0; e < 10; ++e) {
        rows.push_back({1.0, zt::lp::c_infinity});
        // Row e is covered by columns e, e + 1 and e + 5, taken modulo 12: row 9 has columns 9, 10
        // and 2. The three offsets differ modulo 12, so no cell is given twice.
        cells.push_back({e, e, 1.0});
        cells.push_back({e, (e + 1) % 12, 1.0});
        cells.push_back({e, (e + 5) % 12, 1.0});
    }
    std::vector<double> cost(12);
    for (size_t j = 0; j < 12; ++j) cost[j] = 1.0 + double(j % 4);
    auto s = lp_test::make_storage(cols, rows, cells, cost);
    zt::lp::lp_model m;
    ASSERT_TRUE(m.init_from_storage(s, false));
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("mip_heuristic_run_local_mip", true);
    // Both limits are zero, which ends the local MIP run before it has a point to offer.
    w.get_solver()->setOptionValue("mip_heuristic_local_mip_abs_timeout", 0.0);
    w.get_solver()->setOptionValue("mip_heuristic_local_mip_rel_timeout", 0.0);
    w.get_solver()->setOptionValue("presolve", "off");
    w.get_solver()->setOptionValue("log_dev_level", 1);
    const std::string out = solve_lines(env, w, m);
    EXPECT_NE(out.find("Time limit reached for localMIP"), std::string::npos) << out;
    EXPECT_NE(out.find("Feasibility Jump result:"), std::string::npos) << out;
    EXPECT_EQ(out.find("Different solution sizes"), std::string::npos) << out;
    // The lost candidate costs nothing in the answer: the MIP search still goes on to an optimum.
    EXPECT_EQ(w.get_result_status_from_model(), zt::result_status::optimum);
}

} // namespace
