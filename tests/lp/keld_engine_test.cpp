// The KELD engine through the frame (storage, file, failures, a second run) and its simplex solver
// front on its own (modes, verification, the solving timer).
#include <string>

#include "app/base_factory.h"
#include "engines/lp/keld/keld_algorithm.h"
#include "engines/lp/keld/keld_algorithm_impl.h"
#include "engines/lp/keld/simplex_solver.h"
#include "keld_test_support.h"
#include "reader_test_support.h"

namespace {

using keld_test::c_infinity;
using string_map = zt::application::string_map;
using zt::lp::var_type;

// max x + y, x + 2y <= 4, 3x + y <= 6; without objective its objective vector is empty.
std::shared_ptr<zt::lp::lp_storage> small_lp(bool with_objective = true) {
    // The arguments are the columns with their bounds, the rows with their bounds, the cells as
    // row, column and value, the objective coefficients, and true for a maximisation. The first
    // row's cells 1 and 2 give x + 2y <= 4.
    auto s = lp_test::make_storage({{0, c_infinity, var_type::floating}, {0, c_infinity, var_type::floating}},
                                   {{-c_infinity, 4}, {-c_infinity, 6}}, {{0, 0, 1}, {0, 1, 2}, {1, 0, 3}, {1, 1, 1}},
                                   {1, 1}, true);
    // Rows, columns and cells stay in place, so the missing objective is the only reason a loader
    // has to refuse this storage.
    if (!with_objective) s->get_objective().clear();
    return s;
}

// One factory with the engine enabled. The constructor initialises it and makes the first run;
// further calls of run reuse the same factory and append to log, so a test that wants only a later
// run's output notes log.size() before it.
struct keld_run {
    zt::base_factory factory;
    std::string log;
    // Neither 0 nor 101, the two values the tests expect, so a run that never returned a status
    // cannot pass for one.
    int status = -1;

    void run(const std::shared_ptr<zt::lp::lp_storage>& storage) {
        log += app_test::capture_console([&] {
            // With a null storage the setter is not called at all, which leaves the engine to the
            // input_lp_file parameter.
            if (storage) factory.set_input_lp_storage(storage);
            status = factory.run();
        });
    }
    keld_run(string_map values, const std::shared_ptr<zt::lp::lp_storage>& storage) {
        // emplace keeps an existing entry, so a test that passes this key itself wins. Without the
        // entry the engine would stay off, as the parameter's default is false.
        values.emplace("keld.algorithm_enable", "true");
        log = app_test::capture_console([&] { EXPECT_TRUE(factory.init(values)); });
        run(storage);
    }
    std::shared_ptr<zt::keld::keld_algorithm_impl> engine() const {
        auto h = std::dynamic_pointer_cast<zt::keld::keld_algorithm>(factory.get_algorithms().at(zt::algorithm_type::keld));
        return h ? h->get_impl() : nullptr;
    }
    // Runs before the members are destroyed, so the factory is stopped while still whole. The
    // captured text is dropped.
    ~keld_run() {
        app_test::capture_console([&] { factory.stop(); });
    }
};

// Each line is searched for from the end of the previous match, so other output may lie between
// them and a repeated line needs a second occurrence. In "a b a" the lines {"a", "a"} match at 0
// and, searching from 1, at 4.
void expect_in_order(const std::string& log, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t p = log.find(line, at);
        // A failed ASSERT leaves only this function; the calling test goes on with its remaining
        // checks.
        ASSERT_NE(p, std::string::npos) << line << "\n" << log;
        at = p + line.size();
    }
}

TEST(keld_engine, storage_is_loaded_verified_and_reported_unknown) {
    // Declared before the run and so destroyed after it: the factory stops while the directory
    // still exists.
    app_test::scratch_dir dir;
    keld_run r({{"keld.solution_verify", "true"}}, small_lp());
    EXPECT_EQ(r.status, 0) << r.log;
    EXPECT_EQ(r.engine()->status, zt::result_status::unknown);
    expect_in_order(r.log, {"   KELD version : 0.2.6", "Dual simplex algorithm is started",
                            "   Loading data : from LP storage to LP model completed. Duration = ",
                            "[SECTION = verify]", "[SECTION = result]", "KELD algorithm result = 0 (UNKNOWN)",
                            "KELD solving time = 0.000 (mks)"});
    EXPECT_EQ(r.log.find("[SECTION = parsing]"), std::string::npos);
    // The front's solve prints this heading even in mode 0, as the front test shows. Its absence
    // means the engine only loaded and verified here, which fits the UNKNOWN result and the time
    // of 0.000.
    EXPECT_EQ(r.log.find("[SECTION = solving]"), std::string::npos);
    EXPECT_EQ(r.engine()->get_simplex_solver()->get_name(), "KELD_algorithm");
    EXPECT_TRUE(r.engine()->get_pmip_controller() != nullptr);
}

// Columns and bounds alone are a model: loaded, reported as any other (nothing of an earlier
// storage's model stays). Rows without any cell are still no model for the dual simplex: the engine
// looks for a file instead.
TEST(keld_engine, a_storage_without_rows_is_loaded) {
    app_test::scratch_dir dir;
    keld_run r({{"keld.solution_verify", "true"}}, small_lp());
    EXPECT_EQ(r.status, 0) << r.log;
    const size_t first = r.log.size();
    r.run(lp_test::make_storage({{0, 3, var_type::floating}, {-1, 2, var_type::integer}}, {}, {}, {1, 2}, true));
    const std::string second = r.log.substr(first);
    EXPECT_EQ(r.status, 0) << second;
    expect_in_order(second, {"The model has no rows: its columns and bounds are taken, and the dual simplex has no rows "
                             "to load.",
                             "[SECTION = result]", "KELD algorithm result = 0 (UNKNOWN)"});
    EXPECT_EQ(second.find("Input storage is empty."), std::string::npos) << second;
    // The first run loaded two columns, so a model left over from it would show 2 here.
    EXPECT_EQ(r.engine()->get_simplex_solver()->get_dual_simplex().get_source_model()->get_cols(), 0u);

    const size_t third_at = r.log.size();
    // One row and no cells. The fallback to a file finds no file name either, so the run ends with
    // the error status.
    r.run(lp_test::make_storage({{0, 3, var_type::floating}}, {{-c_infinity, 1}}, {}, {1}, true));
    EXPECT_EQ(r.status, 101);
    EXPECT_NE(r.log.find("Error parsing input data from LP storage.", third_at), std::string::npos)
        << r.log.substr(third_at);
}

TEST(keld_engine, input_failures_give_the_error_status) {
    app_test::scratch_dir dir;
    {
        keld_run r({}, nullptr);
        EXPECT_EQ(r.status, 101);
        expect_in_order(r.log, {"Input LP file name is empty.", "Error parsing input data from LP storage. Returned (101)"});
    }
    {
        reader_test::write_text("m.xyz", "x");
        keld_run r({{"input_lp_file", "m.xyz"}}, nullptr);
        EXPECT_EQ(r.status, 101);
        // The parsing section is opened and closed with its duration before the failure is
        // reported, and the last message speaks of LP storage although the input was a file.
        expect_in_order(r.log, {"[SECTION = parsing]", "Parsing LP file is finished. Parsing duration = ",
                                "Parsing LP file failed: <m.xyz>",
                                "Error parsing input data from LP storage. Returned (101)"});
    }
}

TEST(keld_engine, a_storage_whose_cells_the_model_refuses_is_an_error) {
    app_test::scratch_dir dir;
    // Each extra cell breaks one rule: (0, 0) is already in the small LP, and row 5 lies outside
    // its two rows.
    const struct {
        const char* what;
        lp_test::cell_def extra;
    } table[] = {{"repeated cell", {0, 0, 2.0}}, {"cell outside the rows", {5, 0, 1.0}}};
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        // A fresh storage for each case keeps the count at 4 good cells plus 1 refused, the "1 of
        // 5" in the message. A single refused cell fails the whole load.
        auto s = small_lp();
        s->get_cells().emplace_back(static_cast<uint32_t>(t.extra.row), static_cast<uint32_t>(t.extra.col),
                                    t.extra.value);
        keld_run r({}, s);
        EXPECT_EQ(r.status, 101) << r.log;
        expect_in_order(r.log, {"Loading: 1 of the storage's 5 cells were refused (repeated or outside the matrix)",
                                "Unable to load data from LP storage:"});
    }
}

TEST(keld_engine, file_read_at_every_run_and_a_storage_without_objective_counts_as_empty) {
    app_test::scratch_dir dir;
    reader_test::write_text("m.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + 2 y <= 4\n c2: 3 x + y <= 6\nEnd\n");
    keld_run r({{"input_lp_file", "m.lp"}}, nullptr);
    EXPECT_EQ(r.status, 0) << r.log;
    expect_in_order(r.log, {"[SECTION = parsing]", "Parsing LP file is finished.", "KELD algorithm result = 0 (UNKNOWN)"});
    const size_t first = r.log.size();
    r.run(nullptr);
    const std::string second = r.log.substr(first);
    EXPECT_EQ(r.status, 0) << second;
    EXPECT_NE(second.find("Previous <simplex_solver> will be destroyed."), std::string::npos) << second;
    // The file may have changed since: it is read again.
    EXPECT_NE(second.find("[SECTION = parsing]"), std::string::npos) << second;
    EXPECT_NE(second.find("KELD algorithm result = 0 (UNKNOWN)"), std::string::npos);

    // Rows, columns and cells but no objective coefficient: the file is read instead.
    const std::shared_ptr<zt::keld::keld_algorithm_impl> engine = r.engine();
    // The input is set on the engine itself and app_main is called directly, so the factory takes
    // no part in this third run.
    engine->lp_storage = small_lp(false);
    engine->lp_file_name = "m.lp";
    int status = -1;
    const std::string third = app_test::capture_console([&] { status = engine->app_main(); });
    EXPECT_EQ(status, 0);
    EXPECT_NE(third.find("[SECTION = parsing]"), std::string::npos) << third;
    // The engine started with an empty objective, so the coefficients it holds now come from the
    // file.
    EXPECT_FALSE(engine->lp_storage->get_objective().empty());
}

TEST(keld_front, modes_verification_and_timer) {
    keld_test::env e;
    auto& params = keld_test::env::params();
    std::shared_ptr<zt::lp::lp_storage> storage = small_lp();
    {
        SCOPED_TRACE("mode 0 with verification on");
        // No block resets the parameters it sets, so verification stays on for the mode 1 block
        // below.
        params.set_bool(310, true);
        zt::keld::simplex_solver front("f");
        zt::result_status result = zt::result_status::unknown;
        // Starts as the opposite of the expected answer, so the check fails if the lambda returns
        // early. The other blocks choose their starting values in the same way.
        bool verified = true;
        const std::string log = e.root.lines([&] {
            ASSERT_TRUE(front.init());
            ASSERT_TRUE(front.load_from_storage(storage));
            result = front.solve();
            verified = front.verify();
            front.show_result();
        });
        // This says nothing about the LP, which has an optimum in mode 1: mode 0 gives unsat and
        // leaves no basis history behind.
        EXPECT_EQ(result, zt::result_status::unsat);
        EXPECT_FALSE(verified);
        expect_in_order(log, {"[SECTION = solving]", "[SECTION = verify]"});
        EXPECT_EQ(front.get_dual_simplex().get_working_model().multi_basis, nullptr);
    }
    {
        SCOPED_TRACE("mode 1");
        params.set_int64(317, 1);
        params.set_bool(308, true);
        params.set_bool(306, true);
        zt::keld::simplex_solver front("f");
        zt::result_status first = zt::result_status::unknown, second = first;
        bool verified = false;
        const std::string log = e.root.lines([&] {
            ASSERT_TRUE(front.init());
            ASSERT_TRUE(front.load_from_storage(storage));
            first = front.solve();
            // A second solve on the same front, without loading again, must reach the optimum too.
            second = front.solve();
            verified = front.verify();
            front.show_result();
        });
        EXPECT_EQ(first, zt::result_status::sat);
        EXPECT_EQ(second, zt::result_status::sat);
        EXPECT_TRUE(verified) << log;
        const zt::events::timer& t = front.get_solving_timer();
        // Checked after two solves: the elapsed time is that of one start and stop pair, not a sum
        // over both.
        EXPECT_EQ(t.elapsed_time, t.stop_time - t.start_time);
        expect_in_order(log, {"Final multiplicative basis by iterations:", "[0] {var = ", "Final basis matrix - before {Phase-2}:",
                              // The calculated value carries the sign of the minimised form for a maximisation.
                              "Objective value: (calculated) z = -2.8 (-2.800000000000);  model_z = 2.8 (2.800000000000)",
                              "extremum = max;  c0 = 0", "optimum = true", "unbound = false",
                              "Dual simplex iterations: <phase 1> = ",
                              "Multi-basis iterations (in Dual simplex): fixed[64] = "});
        const std::vector<double>& x = front.get_dual_simplex().get_source_model()->get_solution().get_full_x().data;
        // Both rows are tight at the optimum: 1.6 + 2 * 1.2 = 4 and 3 * 1.6 + 1.2 = 6, which gives
        // the objective 1.6 + 1.2 = 2.8.
        EXPECT_NEAR(x[0], 1.6, 1e-12);
        EXPECT_NEAR(x[1], 1.2, 1e-12);
    }
    {
        SCOPED_TRACE("an empty objective is refused");
        zt::keld::simplex_solver front("f");
        std::shared_ptr<zt::lp::lp_storage> no_objective = small_lp(false), none;
        bool loaded = true, missing = true;
        const std::string log = e.root.lines([&] {
            front.init();
            loaded = front.load_from_storage(no_objective);
            missing = front.load_from_storage(none);
        });
        EXPECT_FALSE(loaded);
        EXPECT_FALSE(missing);
        // One message for the storage without objective and one for the null pointer: both are
        // refused in the same way.
        EXPECT_EQ(lp_test::count_of(log, "Input storage is empty."), 2u) << log;
    }
}

} // namespace
