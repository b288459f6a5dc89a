// Applying the winner's witness to the witness interpreter at the end of a run.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "model/var_mapping.h"
#include "model/witness_data.h"
#include "model/lp_storage.h"
#include "model/witness_interpreter.h"

using namespace app_test;
using zt::algorithm_type;
using zt::result_status;

namespace {

// An interpreter over the variables x[0] (index 1) and x[1] (index 2).
std::shared_ptr<zt::wit::witness_interpreter> interpreter_over_x() {
    // Each index is the variable number that the witness literals refer to: 1 or -1 is x[0], 2 or
    // -2 is x[1]. The mapping is filled and handed over before the tables are built from it.
    auto mapping = std::make_shared<zt::var_mapping>();
    mapping->add_var("x[0]", 1);
    mapping->add_var("x[1]", 2);
    auto interpreter = std::make_shared<zt::wit::witness_interpreter>();
    interpreter->set_var_mapping(mapping);
    interpreter->build_mapping_tables(true);
    return interpreter;
}

// Expects one signed literal per variable, because the length of the list becomes the variable
// count: {1, -2} gives 2, with x[0] true and x[1] false. A caller that needs a count that
// disagrees with the literals overwrites it afterwards.
std::shared_ptr<zt::wit::witness_data> witness_of(std::vector<int> literals) {
    auto w = std::make_shared<zt::wit::witness_data>();
    w->variable_count = literals.size();
    for (int l : literals) w->add_witness_item(l);
    return w;
}

} // namespace

TEST(witness_application, the_winners_witness_reaches_the_interpreter) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza, algorithm_type::dade});
    factory.script(algorithm_type::dade).status = result_status::sat;
    factory.script(algorithm_type::dade).witness = witness_of({1, -2});
    // With the first algorithm disabled, the result has to come from dade. The message must then
    // carry dade's own name and number, not those of whichever algorithm is listed first.
    factory.script(algorithm_type::vaza).enabled = false;
    // This option makes run() apply the witness by itself at the end; the test never calls
    // apply_sat_witness_data.
    ASSERT_TRUE(factory.init(no_config({{"witness_interpreter_use", "true"}})));
    const auto interpreter = interpreter_over_x();
    factory.set_witness_interpreter(interpreter);
    // The 10 returned by run() is the code for a satisfiable result, and the same number appears
    // as "result = 10" in the log line.
    std::string console = capture_console([&] { EXPECT_EQ(factory.run(), 10); });
    EXPECT_NE(console.find("Global witness interpreter uses SAT witness data (vars = 2; result = 10) from <dade>(1) "
                           "algorithm (OK)."),
              std::string::npos);
    // The lookup takes the base name "x", without the index, although the mapping was filled with
    // "x[0]" and "x[1]".
    const auto values = interpreter->get_sat_var_values("x");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(factory.get_witness_data(algorithm_type::dade)->get_variable_count(), 2u);
}

// Each failing row spoils one condition and keeps the later ones good where it can, so the logged
// line tells which check stopped the call. The number after the algorithm's name belongs to the
// algorithm, not to its place in the factory: rure is the sole entry here and still prints (2).
TEST(witness_application, checks_run_in_order_and_stop_at_the_first_failure) {
    struct row {
        const char* name;
        bool interpreter;
        std::vector<int> literals;  // empty: no witness
        // Overwrites the count taken from the literals, which lets the "no variables" row pair two
        // literals with a count of 0.
        uint64_t variable_count;
        // Passed straight to apply_sat_witness_data. The scripted status is sat whenever there are
        // literals, so the "unknown status" row fails on this argument alone.
        result_status status;
        const char* line;
        bool applied;
    };
    // The "wrong witness" row holds the literals 2 and 1, the same variables as a good witness but
    // swapped. It passes every earlier check and fails during application, so a literal's position
    // has to agree with its variable. The sign is free, as {-1, 2} shows.
    const std::vector<row> rows = {
        {"no interpreter", false, {1, 2}, 2, result_status::sat, "Witness interpreter not specified (apply SAT).", false},
        {"no witness", true, {}, 0, result_status::sat, "Witness data of algorithm <rure>(2) is empty.", false},
        {"no variables", true, {1, 2}, 0, result_status::sat, "Witness data of algorithm <rure>(2) is empty.", false},
        {"unknown status", true, {1, 2}, 2, result_status::unknown, "Result code SAT solver is unknown (0).", false},
        {"wrong witness", true, {2, 1}, 2, result_status::sat, "from <rure>(2) algorithm (fail).", false},
        {"applied", true, {-1, 2}, 2, result_status::sat, "from <rure>(2) algorithm (OK).", true},
    };
    scratch_dir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_factory factory({algorithm_type::rure});
        ASSERT_TRUE(factory.init(no_config()));
        if (r.interpreter) factory.set_witness_interpreter(interpreter_over_x());
        // This run has no scripted witness, and the "no witness" row is tested in the state it
        // leaves. The other rows script a witness and run again, since the factory picks it up
        // from a run.
        factory.run();
        if (!r.literals.empty()) {
            auto w = witness_of(r.literals);
            w->variable_count = r.variable_count;
            factory.script(algorithm_type::rure).witness = w;
            factory.script(algorithm_type::rure).status = result_status::sat;
            factory.run();
        }
        // Capturing starts after the runs, so the expected line can come only from this direct
        // call.
        std::string console = capture_console(
            [&] { EXPECT_EQ(factory.apply_sat_witness_data(r.status, algorithm_type::rure), r.applied); });
        EXPECT_NE(console.find(r.line), std::string::npos) << console;
    }
}

TEST(witness_application, a_witness_of_an_earlier_run_is_never_applied) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza});
    factory.script(algorithm_type::vaza).status = result_status::sat;
    factory.script(algorithm_type::vaza).witness = witness_of({1, 2});
    ASSERT_TRUE(factory.init(no_config({{"witness_interpreter_use", "true"}})));
    factory.set_witness_interpreter(interpreter_over_x());
    capture_console([&] { EXPECT_EQ(factory.run(), 10); });
    // Only the enabled flag changes. The scripted witness and the sat status stay in place, so the
    // second run must not fall back on what the first one collected.
    factory.script(algorithm_type::vaza).enabled = false;
    std::string console = capture_console([&] { EXPECT_EQ(factory.run(), 0); });
    EXPECT_NE(console.find("Witness data of algorithm <vaza>(0) is empty."), std::string::npos);
    // In this run the witness is missing and the result is 0 as well. Reporting the empty witness,
    // and not the unknown result, shows that the witness check comes first.
    EXPECT_EQ(console.find("Result code SAT solver is unknown"), std::string::npos);
}

namespace {

// Columns and a row but no objective: a feasibility model.
std::shared_ptr<zt::lp::lp_storage> feasibility_lp() {
    // Two columns match the two solution values that the "feasibility model" row supplies.
    auto storage = std::make_shared<zt::lp::lp_storage>();
    storage->resize_row_infos_memory(1);
    storage->resize_col_infos_memory(2);
    storage->add_cell(0, 1, 1.0);
    return storage;
}

} // namespace

TEST(witness_application, lp_solution_checks_run_in_order) {
    struct row {
        const char* name;
        bool interpreter;
        // Selects which storage the factory gets before init; with 0 the setter is not called at
        // all, which must be reported the same way as a storage with nothing in it.
        int storage;  // 0 none, 1 empty, 2 small, 3 feasibility model
        std::vector<double> values;
        // Goes to apply_lp_solution_data only; the scripted run ends with optimum in every row.
        result_status status;
        const char* line;
        bool applied;
    };
    // The single value in "too few values" passes the emptiness check and fails in the application
    // itself, because the model has two columns. The "applied" row pins the whole message: the
    // scripted 3.5 prints as 3.500000 and optimum as 30. The last row shows that a model without
    // an objective is still accepted.
    const std::vector<row> rows = {
        {"no interpreter", false, 2, {1, 2}, result_status::optimum, "Witness interpreter not specified (apply LP).", false},
        {"no storage", true, 0, {1, 2}, result_status::optimum, "Input LP storage is empty.", false},
        {"empty storage", true, 1, {1, 2}, result_status::optimum, "Input LP storage is empty.", false},
        {"no solution", true, 2, {}, result_status::optimum, "LP solution of algorithm <vevo>(5) is empty.", false},
        {"unknown status", true, 2, {1, 2}, result_status::unknown, "Result code from LP solver is unknown (0).", false},
        {"too few values", true, 2, {1}, result_status::optimum, "from algorithm <vevo>(5) ---> Fail", false},
        {"applied", true, 2, {1, 2}, result_status::optimum,
         "LP solution data (vars = 2; obj_value = 3.500000; result = 30) from algorithm <vevo>(5) ---> OK", true},
        {"feasibility model", true, 3, {1, 2}, result_status::optimum, "from algorithm <vevo>(5) ---> OK", true},
    };
    scratch_dir dir;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scripted_factory factory({algorithm_type::vevo});
        if (r.storage == 1) factory.set_input_lp_storage(std::make_shared<zt::lp::lp_storage>());
        if (r.storage == 2) factory.set_input_lp_storage(small_lp());
        if (r.storage == 3) factory.set_input_lp_storage(feasibility_lp());
        ASSERT_TRUE(factory.init(no_config()));
        // This interpreter has no variable mapping, yet the "applied" row succeeds with it, so
        // applying an LP solution does not depend on the mapping tables that the SAT tests build.
        if (r.interpreter) factory.set_witness_interpreter(std::make_shared<zt::wit::witness_interpreter>());
        factory.script(algorithm_type::vevo).lp_values = r.values;
        factory.script(algorithm_type::vevo).objective_value = 3.5;
        factory.script(algorithm_type::vevo).status = result_status::optimum;
        // The output of the run is captured and thrown away, so a line logged there cannot satisfy
        // the search below.
        capture_console([&] { factory.run(); });
        std::string console = capture_console(
            [&] { EXPECT_EQ(factory.apply_lp_solution_data(r.status, algorithm_type::vevo), r.applied); });
        EXPECT_NE(console.find(r.line), std::string::npos) << console;
    }
}
