// The engine handle and the engine implementation base.
#include <gtest/gtest.h>

#include "app_test_support.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/lp_solution.h"

using namespace app_test;

TEST(engine_handle, forwards_to_its_engine_and_keeps_only_its_answer_once_destroyed) {
    // The script is shared between test, handle and engine, so what the engine recorded can still
    // be read after the handle drops it.
    auto script = std::make_shared<engine_script>();
    script->status = zt::result_status::sat;
    scripted_handle handle("eng", script);
    EXPECT_EQ(handle.get_algorithm_name(), "eng");
    EXPECT_STREQ(handle.get_lib_version(), "1.0");
    ASSERT_TRUE(handle.init_memory());
    ASSERT_TRUE(handle.init());
    handle.set_cnf_file_name("x.cnf");
    // The scripted engine returns its status as an integer, which makes 10 the numeric value of
    // `sat`.
    EXPECT_EQ(handle.app_main(), 10);
    EXPECT_EQ(handle.get_result_status(), zt::result_status::sat);
    EXPECT_EQ(script->cnf_file_name, "x.cnf");
    // The script has no LP values, so this is the untouched solution object made by init_memory.
    // Holding it here allows the identity check after destroy and the owner count at the end.
    const auto solution = handle.get_lp_solution();
    ASSERT_NE(solution, nullptr);

    handle.destroy();
    EXPECT_FALSE(handle.has_implementation());
    // Without an engine, calls report failure through their return value: false from the two
    // set-up steps and -1 from the run.
    EXPECT_FALSE(handle.init_memory());
    EXPECT_FALSE(handle.init());
    EXPECT_EQ(handle.app_main(), -1);
    // The last run's answer stays readable until the handle is replaced or reset.
    EXPECT_EQ(handle.get_result_status(), zt::result_status::sat);
    EXPECT_EQ(handle.get_lp_solution(), solution);
    EXPECT_EQ(handle.get_algorithm_name(), "no_name");
    // The text getters must return an empty string and not null; EXPECT_STREQ treats the two as
    // different.
    EXPECT_STREQ(handle.get_full_name(), "");
    EXPECT_STREQ(handle.get_lib_version(), "");
    EXPECT_STREQ(handle.get_copyright(), "");
    EXPECT_EQ(handle.get_lp_storage(), nullptr);
    // Setters and a second destroy have no engine to act on; the test only requires that they
    // return normally. reset_result, by contrast, must still clear the answer kept by the handle.
    handle.set_cnf_file_name("y.cnf");
    handle.set_cnf_storage(std::make_shared<zt::sat::cnf_storage>());
    handle.destroy();
    handle.reset_result();
    EXPECT_EQ(handle.get_result_status(), zt::result_status::unknown);
    EXPECT_EQ(handle.get_witness_data(), nullptr);
    EXPECT_EQ(handle.get_lp_solution(), nullptr);
    // A caller that fetched the answer keeps it after the engine is gone.
    EXPECT_EQ(solution.use_count(), 1);
}

TEST(engine_base, init_memory_makes_fresh_reader_and_solution_and_reset_drops_the_answer) {
    scripted_impl engine("eng", std::make_shared<engine_script>());
    EXPECT_FALSE(engine.is_initialised());
    ASSERT_TRUE(engine.init_memory());
    const auto parser = engine.cnf_parser;
    // Keeping the old solution alive means the new one cannot reuse its address, so the inequality
    // below really proves a new object.
    const auto solution = engine.lp_solution;
    ASSERT_NE(parser, nullptr);
    ASSERT_NE(solution, nullptr);
    // Size 3 marks the old solution: after the second init_memory the new one must have size 0 and
    // the old one still 3.
    solution->init(3);
    ASSERT_TRUE(engine.init_memory());
    EXPECT_NE(engine.cnf_parser, parser);
    EXPECT_NE(engine.lp_solution, solution);
    EXPECT_EQ(engine.lp_solution->get_x_size(), 0u);
    EXPECT_EQ(solution->get_x_size(), 3u);

    ASSERT_TRUE(engine.init());
    EXPECT_TRUE(engine.is_initialised());
    engine.status = zt::result_status::unsat;
    engine.reset_result();
    EXPECT_EQ(engine.status, zt::result_status::unknown);
    EXPECT_EQ(engine.lp_solution, nullptr);
    // reset_result lets go of the solution without emptying it, so another holder's data survives.
    EXPECT_EQ(solution->get_x_size(), 3u);
    engine.destroy();
    EXPECT_FALSE(engine.is_initialised());
}

TEST(engine_handle, empty_storage_clears_the_engine_input) {
    auto script = std::make_shared<engine_script>();
    scripted_handle handle("eng", script);
    // A storage without clauses still counts as input, since the engine records only whether its
    // pointer is set. It is given before init_memory and must survive the set-up.
    handle.set_cnf_storage(std::make_shared<zt::sat::cnf_storage>());
    ASSERT_TRUE(handle.init_memory() && handle.init());
    handle.app_main();
    EXPECT_TRUE(script->had_cnf_storage);
    // Null has to reach the engine and replace the earlier storage. The second run needs no new
    // set-up and overwrites the recorded flag.
    handle.set_cnf_storage(nullptr);
    handle.app_main();
    EXPECT_FALSE(script->had_cnf_storage);
}

TEST(engine_handle, type_tags) {
    // Values 7 and 255 have no name of their own and must give a single space, neither null nor an
    // empty string.
    const std::vector<std::pair<int, const char*>> rows = {{0, "vaza"}, {1, "dade"}, {2, "rure"}, {3, "zavi"},
                                                           {4, "keld"}, {5, "vevo"}, {6, "scip"}, {7, " "},
                                                           {255, " "}};
    for (const auto& [value, tag] : rows) {
        SCOPED_TRACE(value);
        EXPECT_STREQ(zt::algorithm_type_tag(static_cast<zt::algorithm_type>(value)), tag);
    }
}
