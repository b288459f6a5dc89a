// The HiGHS wrapper: status mapping, solving, cached read-back, the callback pack, the added
// options and members, and optima against published values and brute force.
#include "engines/lp/vevo_wrapper.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "lp_test_env.h"
#include "tests/app/app_test_support.h"

namespace {

using namespace zt::lp;
using lp_test::cell_def;
using lp_test::col_def;
using lp_test::row_def;
using zt::result_status;

// The macro goes into a std::string first, because + cannot join two string literals.
std::string instance(const char* name) { return std::string(TVX_HIGHS_INSTANCES) + "/" + name; }

// A model file read by HiGHS, converted to the system's model.
lp_model read_instance(const char* name) {
    // This wrapper only reads the file. The model is returned by value, since the reader ends with
    // this call.
    linhg::vevo_wrapper reader;
    reader.get_solver()->setOptionValue("output_flag", false);
    // EXPECT and not ASSERT, because ASSERT needs a void function. After a failed read the call
    // goes on and returns whatever model the reader holds, so a caller that needs a real one has
    // to check it.
    EXPECT_TRUE(reader.load_model_from_file(instance(name)));
    return reader.get_main_lp_model();
}

lp_model model_of(const std::shared_ptr<lp_storage>& s) {
    lp_model m;
    EXPECT_TRUE(m.init_from_storage(s, false));
    return m;
}

// max x0 + x1 s.t. x0 + 2 x1 <= 4, 3 x0 + x1 <= 6, integers in [0, 5]: optimum 2 ((2,1) breaks row 1).
std::shared_ptr<lp_storage> small_mip() {
    // Cells are {row, column, value}. The relaxation's best is 2.8 at (1.6, 1.2), so a solve that
    // lost the integer types would miss the optimum of 2 clearly. (1,1), (2,0) and (0,2) all reach
    // 2, so tests can rely on the objective but not on the point.
    return lp_test::make_storage({{0, 5, var_type::integer}, {0, 5, var_type::integer}},
                                 {{-c_infinity, 4.0}, {-c_infinity, 6.0}},
                                 {{0, 0, 1.0}, {0, 1, 2.0}, {1, 0, 3.0}, {1, 1, 1.0}}, {1.0, 1.0}, true);
}

TEST(vevo_wrapper, model_status_maps_to_result_status) {
    // The position in this table is the number of the HighsModelStatus. Only 7 (optimal) gives
    // optimum. 8 to 11 all give unsat, so an unbounded model (10) is reported like an infeasible
    // one.
    const result_status expected[] = {
        result_status::unknown, result_status::error,  result_status::error,   result_status::error,
        result_status::error,   result_status::error,  result_status::error,   result_status::optimum,
        result_status::unsat,   result_status::unsat,  result_status::unsat,   result_status::unsat,
        result_status::sat,     result_status::timeout, result_status::error,  result_status::unknown,
        // 17, interrupted (a stop request, or the engine's own limits through the callback): as at a
        // time limit
        result_status::error,   result_status::timeout, result_status::error,  result_status::unknown};
    for (int s = 0; s < 20; ++s) {
        SCOPED_TRACE(s);
        EXPECT_EQ(linhg::vevo_wrapper::get_result_status_from_model_status(s), expected[s]);
    }
    // A number below the table's range must also give unknown.
    EXPECT_EQ(linhg::vevo_wrapper::get_result_status_from_model_status(-1), result_status::unknown);
}

TEST(vevo_wrapper, empty_model_is_refused_before_highs) {
    lp_test::env env;
    linhg::vevo_wrapper w;
    // Both calls run inside the capture, so the checks below see every line they log. Reading the
    // solution after a refused solve must give an empty one.
    std::string out = env.lines([&] {
        EXPECT_FALSE(w.do_solve(lp_model()));
        EXPECT_TRUE(w.get_main_lp_solution().get_full_x().get_item_count() == 0);
    });
    EXPECT_EQ(lp_test::count_of(out, "Unable to solve model because model is empty."), 1u) << out;
    EXPECT_EQ(lp_test::count_of(out, "VEVO wrapper"), 0u) << out;
    // 0 is HiGHS's status of a model not yet solved, so the refusal left the solver untouched.
    EXPECT_EQ(w.get_model_status(), 0);
}

TEST(vevo_wrapper, solves_a_small_mip_and_caches_the_solution) {
    lp_test::env env;
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    ASSERT_TRUE(w.do_solve(model_of(small_mip())));
    EXPECT_TRUE(w.is_optimal_incumbent());
    EXPECT_TRUE(w.is_feasible_incumbent());
    EXPECT_EQ(w.get_result_status_from_model(), result_status::optimum);
    EXPECT_NEAR(w.get_objective_value(), 2.0, 1e-9);
    // Held as a reference, so that the address check below can tell a cached object from one built
    // again by each call.
    const lp_solution& s = w.get_main_lp_solution();
    ASSERT_EQ(s.get_x_size(), 2u);
    // Compared exactly, with no tolerance: the solution must carry the very double the wrapper
    // reports.
    EXPECT_EQ(s.get_objective_value(), w.get_objective_value());
    EXPECT_EQ(&w.get_main_lp_solution(), &s);
    // The model is read back from the wrapper after the solve, and the integer type must have
    // survived the way there and back.
    const lp_model& back = w.get_main_lp_model();
    EXPECT_EQ(back.get_cols(), 2u);
    EXPECT_EQ(back.get_storage()->get_var_type(0), var_type::integer);
}

TEST(vevo_wrapper, infeasible_model) {
    lp_test::env env;
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    // One column in [0, 1] and the row x0 >= 2: the row reaches 1 at most, so no point satisfies
    // it.
    auto s = lp_test::make_storage({{0, 1, var_type::floating}}, {{2.0, c_infinity}}, {{0, 0, 1.0}}, {1.0});
    // The returned value is left unchecked. What counts here is how the status queries describe an
    // infeasible model.
    w.do_solve(model_of(s));
    EXPECT_TRUE(w.is_infeasible_incumbent());
    EXPECT_FALSE(w.is_optimal_incumbent());
    EXPECT_FALSE(w.is_feasible_incumbent());
    EXPECT_EQ(w.get_result_status_from_model(), result_status::unsat);
}

// Netlib LPs read by HiGHS, converted to the system's model and solved again from it.
TEST(vevo_wrapper, netlib_optima_through_the_converter) {
    lp_test::env env;
    const struct {
        const char* file;
        double optimum;
    } table[] = {{"afiro.mps", -4.6475314286e+02},
                 {"adlittle.mps", 2.2549496316e+05},
                 {"israel.mps", -8.9664482186e+05},
                 {"25fv47.mps", 5.5018458883e+03}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.file);
        lp_model m = read_instance(row.file);
        // read_instance only records a failed read and still returns, so the round has to stop
        // here before an empty model is solved.
        ASSERT_FALSE(m.is_empty());
        linhg::vevo_wrapper w;
        w.get_solver()->setOptionValue("output_flag", false);
        ASSERT_TRUE(w.do_solve(m));
        EXPECT_EQ(w.get_result_status_from_model(), result_status::optimum);
        // Dividing by the optimum makes the tolerance relative, which also works for negative
        // optima but needs a non-zero one. For afiro, 1e-6 allows about 0.00046; for israel, about
        // 0.9.
        EXPECT_NEAR(w.get_objective_value() / row.optimum, 1.0, 1e-6);
    }
}

// Random MIPs of up to 12 integer variables (and two continuous ones) against enumeration.
struct random_mip {
    // Integer columns come first and continuous ones after them, in the rows of `a` and in `cost`.
    // `ub` covers the integer columns alone. Each row means a x <= rhs, and the objective is
    // maximised.
    int ints, conts, rows;
    std::vector<int> ub;
    std::vector<std::vector<double>> a;
    std::vector<double> rhs, cost;
};

random_mip make_random_mip(std::mt19937& rng, int ints, int conts) {
    random_mip p{ints, conts, 3, {}, {}, {}, {}};
    // Upper bounds of 1 or 2 keep the enumeration small: 12 columns have at most 3^12 = 531441
    // points.
    std::uniform_int_distribution<int> coef(-3, 5), cst(-4, 6), bnd(1, 2);
    const int n = ints + conts;
    // The order of the draws (bounds, then each row with its side, then costs) decides which
    // models a seed gives. Moving one draw changes every model after it.
    for (int j = 0; j < ints; ++j) p.ub.push_back(bnd(rng));
    for (int i = 0; i < p.rows; ++i) {
        std::vector<double> row(n);
        for (double& v : row) v = coef(rng);
        p.a.push_back(row);
        // Sides lie between 2 and 9, so the point of all zeros satisfies every row whatever the
        // coefficients are.
        p.rhs.push_back(2.0 + (rng() % 8));
    }
    for (int j = 0; j < n; ++j) p.cost.push_back(cst(rng));
    return p;
}

// Without `fixed` this builds the MIP itself. With it, each integer column is pinned to the given
// value (lower bound = upper bound) and made floating, which leaves a plain LP over the continuous
// columns. brute_force uses that form to price one integer point.
std::shared_ptr<lp_storage> storage_of(const random_mip& p, const std::vector<double>* fixed = nullptr) {
    std::vector<col_def> cols;
    for (int j = 0; j < p.ints; ++j) {
        const double lo = fixed ? (*fixed)[j] : 0.0, hi = fixed ? (*fixed)[j] : p.ub[j];
        cols.push_back({lo, hi, fixed ? var_type::floating : var_type::integer});
    }
    for (int j = 0; j < p.conts; ++j) cols.push_back({0.0, 1.5, var_type::floating});
    std::vector<row_def> rows;
    std::vector<cell_def> cells;
    for (int i = 0; i < p.rows; ++i) {
        // Zero coefficients get no cell, so the stored matrix holds true entries only.
        rows.push_back({-c_infinity, p.rhs[i]});
        for (int j = 0; j < p.ints + p.conts; ++j)
            if (p.a[i][j] != 0) cells.push_back({size_t(i), size_t(j), p.a[i][j]});
    }
    cells.push_back({0, 0, 1e-9 + 0.0}); // keeps every model non-empty when row 0 misses x0
    cells.pop_back();
    return lp_test::make_storage(cols, rows, cells, p.cost, true);
}

// Best objective by enumerating the integer points; the continuous part by an LP per point.
double brute_force(const random_mip& p, bool& feasible) {
    // Both results describe "nothing found" until a point passes: `feasible` is false and `best`
    // is minus infinity, which any real value replaces.
    feasible = false;
    double best = -INFINITY;
    std::vector<double> x(p.ints, 0.0);
    // A std::function, because the walk calls itself. Each level sets one integer column, and
    // level p.ints is a complete point. With two columns of bound 2 it reaches 3 * 3 = 9 points.
    std::function<void(int)> walk = [&](int j) {
        if (j == p.ints) {
            double value;
            if (p.conts == 0) {
                for (int i = 0; i < p.rows; ++i) {
                    double lhs = 0;
                    for (int k = 0; k < p.ints; ++k) lhs += p.a[i][k] * x[k];
                    // This leaves the current point only; the walk goes on with the next. The
                    // slack of 1e-9 keeps rounding from rejecting a point that lies on a row.
                    if (lhs > p.rhs[i] + 1e-9) return;
                }
                value = 0;
                for (int k = 0; k < p.ints; ++k) value += p.cost[k] * x[k];
            } else {
                linhg::vevo_wrapper lp;
                lp.get_solver()->setOptionValue("output_flag", false);
                lp.do_solve(model_of(storage_of(p, &x)));
                // The continuous columns are boxed in [0, 1.5], so this LP cannot be unbounded. A
                // result other than optimal is taken to mean that no continuous values complete
                // the integer point.
                if (!lp.is_optimal_incumbent()) return;
                value = lp.get_objective_value();
            }
            feasible = true;
            best = std::max(best, value);
            return;
        }
        // The bound itself is included. x[j] needs no reset on the way back, since each visit to
        // this level writes it before going deeper.
        for (int v = 0; v <= p.ub[j]; ++v) {
            x[j] = v;
            walk(j + 1);
        }
    };
    walk(0);
    return best;
}

TEST(vevo_wrapper, random_mips_match_enumeration) {
    lp_test::env env;
    // A fixed seed makes a failing round repeatable with the same standard library. The
    // distributions may draw other numbers on another one.
    std::mt19937 rng(20261219);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Integer columns run from 2 to 12 and start again at 2 in round 11. Every third round
        // adds two continuous columns.
        const int ints = 2 + round % 11, conts = round % 3 == 0 ? 2 : 0;
        // With continuous columns each integer point costs an LP solve, so the count is capped at
        // 6: at most 3^6 = 729 solves. Round 9 would have 11 integer columns and gets 6.
        random_mip p = make_random_mip(rng, conts ? std::min(ints, 6) : ints, conts);
        bool feasible;
        const double best = brute_force(p, feasible);
        linhg::vevo_wrapper w;
        w.get_solver()->setOptionValue("output_flag", false);
        w.do_solve(model_of(storage_of(p)));
        if (!feasible) {
            EXPECT_EQ(w.get_result_status_from_model(), result_status::unsat);
            continue;
        }
        ASSERT_EQ(w.get_result_status_from_model(), result_status::optimum);
        EXPECT_NEAR(w.get_objective_value(), best, 1e-6);
    }
}

// The callback pack: interrupts, improving solutions, iteration sums and the invalid pack.
linhg::callback_pack valid_pack(int* interrupt_calls, std::vector<double>* improving) {
    // The functions keep the raw pointers they are given, so the counter and the vector must
    // outlive each solve that uses the pack. The tests declare both before the pack for that
    // reason.
    linhg::callback_pack pack;
    // It counts the calls and answers false, so a solve that ends as interrupted was not stopped
    // by this function.
    pack.interrupt_check = [interrupt_calls] {
        ++*interrupt_calls;
        return false;
    };
    pack.on_improving_solution = [improving](double v) { improving->push_back(v); };
    return pack;
}

TEST(vevo_callback, node_limit_zero_interrupts_an_lp) {
    lp_test::env env;
    int calls = 0;
    std::vector<double> improving;
    linhg::callback_pack pack = valid_pack(&calls, &improving);
    // The limit is the one reason to stop in this test, since the pack's own check answers false.
    pack.node_iteration_limit = 0;
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    w.init_callback_node(&pack);
    w.do_solve(read_instance("25fv47.mps"));
    EXPECT_EQ(w.get_solver()->getModelStatus(), HighsModelStatus::kInterrupt);
    // The pack's function must have been asked as well, not just the limit.
    EXPECT_GT(calls, 0);
}

TEST(vevo_callback, iteration_sum_adds_growth_over_two_solves) {
    lp_test::env env;
    int calls = 0;
    std::vector<double> improving;
    linhg::callback_pack pack = valid_pack(&calls, &improving);
    const lp_model m = read_instance("25fv47.mps");
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    w.init_callback_node(&pack);
    // `total` adds up the final iteration counts HiGHS reports for each solve. The pack's sum may
    // stay below it, as iterations can follow the last callback, but must not exceed it. Reports
    // of 100, 200 and 300 within one solve have to add 300, not 600.
    uint64_t total = 0;
    for (int solve = 0; solve < 2; ++solve) {
        ASSERT_TRUE(w.do_solve(m));
        total += static_cast<uint64_t>(w.get_solver()->getInfo().simplex_iteration_count);
        EXPECT_LE(pack.iteration_sum, total);
    }
    // Cumulative counts are not summed again: the sum stays within the solves' iterations.
    EXPECT_GT(pack.iteration_sum, total / 2);
    EXPECT_EQ(w.get_result_status_from_model(), result_status::optimum);
}

TEST(vevo_callback, improving_solutions_are_reported) {
    lp_test::env env;
    int calls = 0;
    std::vector<double> improving;
    linhg::callback_pack pack = valid_pack(&calls, &improving);
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    w.init_callback_node(&pack);
    ASSERT_TRUE(w.do_solve(model_of(small_mip())));
    ASSERT_FALSE(improving.empty());
    // The last value reported must be the optimum. Earlier entries may be any weaker solutions met
    // on the way.
    EXPECT_NEAR(improving.back(), 2.0, 1e-9);
}

TEST(vevo_callback, an_invalid_pack_stops_every_solve) {
    lp_test::env env;
    linhg::callback_pack pack; // no functions
    linhg::vevo_wrapper w;
    w.get_solver()->setOptionValue("output_flag", false);
    w.init_callback_node(&pack);
    // The pack is installed before the capture begins, so the message has to be logged by the
    // solve itself. The text is matched up to "<", which leaves the reason after it free.
    std::string out = env.lines([&] { w.do_solve(model_of(small_mip())); });
    EXPECT_NE(out.find("Init callback node: callback pack is invalid! Message: <"), std::string::npos) << out;
    EXPECT_EQ(w.get_solver()->getModelStatus(), HighsModelStatus::kInterrupt);
}

TEST(vevo_callback, the_pack_outlives_a_destroyed_wrapper) {
    lp_test::env env;
    int calls = 0;
    std::vector<double> improving;
    linhg::callback_pack pack = valid_pack(&calls, &improving);
    {
        // The wrapper receives the address of a local object, so its destructor must not free the
        // pack. No solve runs, hence no calls.
        linhg::vevo_wrapper w;
        w.init_callback_node(&pack);
    }
    EXPECT_EQ(calls, 0);
}

// Postsolving a MIP without a basis warns with the solver's name, unless it is a secondary one.
TEST(vevo_wrapper, postsolve_warning_follows_the_secondary_flag) {
    lp_test::env env;
    for (bool secondary : {false, true}) {
        SCOPED_TRACE(secondary);
        linhg::vevo_wrapper w;
        w.init(secondary);
        w.set_solver_name("PRE");
        ASSERT_TRUE(w.do_presolve(model_of(small_mip())));
        const lp_model& reduced = w.get_presolved_lp_model();
        lp_solution s;
        // A vector of zeros as long as the reduced model, but of at least one entry, so its size
        // is valid even when presolve removes every column. It comes without a basis, which is
        // what the warning is about.
        s.set_full_x(zt::math::vec_t<double>(std::max<uint64_t>(reduced.get_cols(), 1), 0.0));
        std::string out = env.lines([&] { w.do_postsolve(s); });
        const bool warned = out.find("Postsolve performed for MIP, but model status cannot be known (PRE)") !=
                            std::string::npos;
        if (reduced.get_cols() == 0) continue; // presolve solved it: nothing to postsolve
        EXPECT_EQ(warned, !secondary) << out;
    }
}

TEST(vevo_wrapper, solving_report_layout) {
    lp_test::env env;
    linhg::vevo_wrapper w;
    w.set_solver_name("REPORTER");
    // The ASSERT inside the lambda leaves the lambda only. The checks below still run on what was
    // logged.
    std::string out = env.lines([&] { ASSERT_TRUE(w.do_solve(model_of(small_mip()))); });
    // Fragments, looked up in any order. Lines whose value changes from run to run, such as the
    // total time, are matched by their label alone. The numbers are small_mip's: primal and dual
    // bound both 2, so the gap is 0%.
    const char* lines[] = {
        "********************************************* Solving report ***************************************",
        "       Solver name = REPORTER", "        Model name = m", "      Model status = Optimal",
        "      Primal bound = 2;  Dual bound = 2;  Gap = 0%", "Prim-Dual integral = ",
        "   Solution status = feasible", "   Objective value = 2.000000000",
        "   Bound violation = 0;  integrality violation = 0;  row violation = 0",
        "        Total time = ", " Max sub-MIP depth = ", "Linear H-solver <REPORTER> has started"};
    for (const char* l : lines) EXPECT_NE(out.find(l), std::string::npos) << l << "\n" << out;

    linhg::vevo_wrapper quiet;
    // With timeless_log the lines that depend on the clock must go, while the rest of the report
    // stays.
    quiet.get_solver()->setOptionValue("timeless_log", true);
    out = env.lines([&] { quiet.do_solve(model_of(small_mip())); });
    EXPECT_EQ(out.find("Prim-Dual integral"), std::string::npos);
    EXPECT_EQ(out.find("Total time"), std::string::npos);
    EXPECT_NE(out.find("   Solution status = feasible"), std::string::npos);
}

TEST(highs_options, local_mip_records_defaults_bounds_and_place) {
    Highs h;
    h.setOptionValue("output_flag", false);
    // A reference to the solver's own options, so the records read further down belong to this
    // same object.
    const HighsOptions& o = h.getOptions();
    EXPECT_FALSE(o.mip_heuristic_run_local_mip);
    EXPECT_EQ(o.mip_heuristic_local_mip_repeat, 1);
    EXPECT_EQ(o.mip_heuristic_local_mip_rel_timeout, 1.0);
    EXPECT_EQ(o.mip_heuristic_local_mip_abs_timeout, 60.0);
    EXPECT_EQ(o.mip_heuristic_local_mip_speed_lb, 0.05);
    EXPECT_FALSE(o.secondary_instance);
    // Limits are tried on both sides: 100 and 86400 are still accepted, 100.5 and 86401 are not,
    // nor is -1. The values are doubles so that the call picks setOptionValue's double overload.
    const struct {
        const char* name;
        double value;
        bool accepted;
    } table[] = {{"mip_heuristic_local_mip_speed_lb", 100.0, true},  {"mip_heuristic_local_mip_speed_lb", 100.5, false},
                 {"mip_heuristic_local_mip_speed_lb", -1.0, false},  {"mip_heuristic_local_mip_rel_timeout", 86400, true},
                 {"mip_heuristic_local_mip_rel_timeout", 86401, false}, {"mip_heuristic_local_mip_abs_timeout", 86400, true},
                 {"mip_heuristic_local_mip_abs_timeout", 86401, false}, {"mip_heuristic_local_mip_abs_timeout", -1, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(h.setOptionValue(row.name, row.value) == HighsStatus::kOk, row.accepted);
    }
    EXPECT_EQ(h.setOptionValue("mip_heuristic_local_mip_repeat", 0), HighsStatus::kOk);
    EXPECT_EQ(h.setOptionValue("mip_heuristic_run_local_mip", true), HighsStatus::kOk);

    const std::vector<OptionRecord*>& records = o.records;
    // The size stands for "not found", so the ASSERT below fails when the record is missing. It
    // also keeps the loop's furthest access, fj + 6, inside the vector.
    size_t fj = records.size();
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i]->name == "mip_heuristic_run_feasibility_jump") fj = i;
    ASSERT_LT(fj + 6, records.size());
    const char* after[] = {"mip_heuristic_run_local_mip", "mip_heuristic_local_mip_repeat",
                           "mip_heuristic_local_mip_rel_timeout", "mip_heuristic_local_mip_abs_timeout",
                           "mip_heuristic_local_mip_speed_lb", "mip_heuristic_run_rins"};
    for (size_t k = 0; k < 6; ++k) {
        EXPECT_EQ(records[fj + 1 + k]->name, after[k]);
        // The sixth name only marks where the added records end, so its `advanced` flag is not
        // checked.
        if (k < 5) {
            EXPECT_FALSE(records[fj + 1 + k]->advanced);
        }
    }
}

TEST(highs_options, renamed_records_and_descriptions) {
    Highs h;
    // Options are set by their record name but read through the struct's fields, which keep the
    // highs_ prefix. The old record name must be refused.
    EXPECT_EQ(h.setOptionValue("debug_level", 2), HighsStatus::kOk);
    EXPECT_EQ(h.setOptionValue("analysis_level", 4), HighsStatus::kOk);
    EXPECT_EQ(h.getOptions().highs_debug_level, 2);
    EXPECT_EQ(h.getOptions().highs_analysis_level, 4);
    EXPECT_NE(h.setOptionValue("highs_debug_level", 1), HighsStatus::kOk);
    std::string desc;
    const struct {
        const char* name;
        const char* description;
    } texts[] = {{"random_seed", "Random seed used in vevo_solver"},
                 {"threads", "Number of threads used by vevo_solver (0: automatic)"},
                 {"debug_level", "Debugging level in vevo_solver"},
                 {"analysis_level", "Analysis level in vevo_solver"}};
    for (const OptionRecord* r : h.getOptions().records) {
        for (const auto& t : texts) {
            if (r->name == t.name) {
                EXPECT_EQ(r->description, t.description);
            }
        }
        if (r->name == "write_solution_style") desc = r->description;
    }
    // `desc` stays empty if no record of that name exists, and then this check fails too.
    EXPECT_NE(desc.find("4 => vevo_solver sparse raw"), std::string::npos);
    HighsOptions copy = h.getOptions();
    // The flag is set directly as a field and must survive copy construction, or a copied set of
    // options would lose its secondary mark.
    copy.secondary_instance = true;
    HighsOptions again(copy);
    EXPECT_TRUE(again.secondary_instance);
}

// HiGHS's LP writer writes no name holding a blank: it would read back as two words.
TEST(vevo_wrapper, highs_lp_writer_refuses_names_with_a_blank) {
    app_test::scratch_dir dir;
    // One round puts the blank in the column's name and the other in the row's, so each check of
    // the writer is tested by itself.
    for (const bool column : {true, false}) {
        SCOPED_TRACE(column);
        linhg::vevo_wrapper w;
        Highs& h = *w.get_solver();
        h.setOptionValue("output_flag", false);
        HighsLp lp;
        lp.num_col_ = 1;
        lp.num_row_ = 1;
        lp.col_cost_ = {1};
        lp.col_lower_ = {0};
        lp.col_upper_ = {1};
        lp.row_lower_ = {0};
        lp.row_upper_ = {1};
        // The matrix is stored by columns: column 0 owns the entries from start_[0] = 0 up to
        // start_[1] = 1, which is the single 1 in row 0.
        lp.a_matrix_.start_ = {0, 1};
        lp.a_matrix_.index_ = {0};
        lp.a_matrix_.value_ = {1};
        lp.col_names_ = {column ? "x y" : "x"};
        lp.row_names_ = {column ? "c1" : "c 1"};
        ASSERT_EQ(h.passModel(lp), HighsStatus::kOk);
        EXPECT_EQ(h.writeModel("m.lp"), HighsStatus::kError);
        // A refused write must leave no file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists("m.lp"));
        // The same model with plain names is written, which shows that the blank was the cause. It
        // has to be passed again, because the solver works on its own copy.
        lp.col_names_ = {"x"};
        lp.row_names_ = {"c1"};
        ASSERT_EQ(h.passModel(lp), HighsStatus::kOk);
        EXPECT_EQ(h.writeModel("m.lp"), HighsStatus::kOk);
        EXPECT_TRUE(std::filesystem::exists("m.lp"));
        // Removed so that the next round's check for a missing file does not find this one.
        std::filesystem::remove("m.lp");
    }
}

TEST(highs_counts, non_zero_cost_count) {
    HighsLp lp;
    lp.num_col_ = 7;
    // A cost counts when its magnitude is above 1e-14: the two at exactly 1e-14, the NaN and the
    // zero are left out, which leaves 2e-14, -2e-14 and 5.
    lp.col_cost_ = {1e-14, -1e-14, 2e-14, -2e-14, NAN, 0.0, 5.0};
    EXPECT_EQ(lp.non_zero_cost_count(false), 3);
    EXPECT_EQ(lp.non_zero_cost_count(true), 3); // no integrality entries: all columns
    lp.integrality_.assign(7, HighsVarType::kContinuous);
    // Of the two integer columns, 2 has the cost 2e-14 and 5 has zero, so the count over integer
    // columns is 1.
    lp.integrality_[2] = HighsVarType::kInteger;
    lp.integrality_[5] = HighsVarType::kInteger;
    EXPECT_EQ(lp.non_zero_cost_count(true), 1);
    HighsLp none;
    EXPECT_EQ(none.non_zero_cost_count(false), 0);
    Highs h;
    h.setOptionValue("output_flag", false);
    EXPECT_EQ(h.non_zero_cost_count(false), 0);
}

} // namespace
