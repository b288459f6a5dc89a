// The manager's services beside init, run and stop.
#include <gtest/gtest.h>

#include "app/core_param.h"
#include "app_test_support.h"
#include "core/param_manager.h"
#include "core/root.h"

using namespace app_test;
using zt::algorithm_type;
using zt::result_status;

// Drives one manager per test through its smaller services: witness application, lookups, logging,
// parameters and messages. Tests that check log text wrap the calls in a console capture, after
// init has run, so start-up output stays out of the compared text. The scratch folder is declared
// before the manager and therefore outlives it.
TEST(manager_services, witness_application_without_an_interpreter_only_warns) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    // Set after init, so that the null is what the two apply calls meet.
    factory.set_witness_interpreter(nullptr);
    EXPECT_EQ(factory.get_witness_interpreter(), nullptr);
    std::string console = capture_console([&] {
        EXPECT_FALSE(factory.apply_sat_witness_data(result_status::sat, algorithm_type::dade));
        EXPECT_FALSE(factory.apply_lp_solution_data(result_status::optimum, algorithm_type::vevo));
    });
    EXPECT_NE(console.find("{WARNG}|[fctr] Witness interpreter not specified (apply SAT)."), std::string::npos);
    EXPECT_NE(console.find("{WARNG}|[fctr] Witness interpreter not specified (apply LP)."), std::string::npos);
}

TEST(manager_services, answers_of_unknown_types_and_names_are_empty) {
    scratch_dir dir;
    zt::base_factory factory;
    // Asking before init is allowed and gives null.
    EXPECT_EQ(factory.get_witness_data(algorithm_type::dade), nullptr);
    ASSERT_TRUE(factory.init(no_config()));
    std::string console = capture_console([&] {
        // The number is cast to the enum unchecked, so the lookup itself has to cope with a value
        // outside the known types.
        EXPECT_EQ(factory.get_witness_data(static_cast<algorithm_type>(9)), nullptr);
        EXPECT_EQ(factory.get_lp_solution(static_cast<algorithm_type>(9)), nullptr);
        EXPECT_EQ(factory.get_formula_encoder("none"), nullptr);
    });
    // Compared with the empty text, so a lookup that finds nothing may not log even a warning.
    EXPECT_EQ(console, "");
}

TEST(manager_services, log_entry_points_use_their_level_and_module) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    std::string console = capture_console([&] {
        // Without a level the line is logged as information, and log and logl share one module tag
        // while the encoder entry point has its own.
        zt::base_factory::log("plain line");
        zt::base_factory::logl("warned line", zt::logs::warning);
        zt::base_factory::log_py_encoder("encoder line", zt::logs::error);
        zt::base_factory::logl("hidden line", zt::logs::debug);
    });
    EXPECT_NE(console.find("{INFOR}|[pyth] plain line"), std::string::npos);
    EXPECT_NE(console.find("{WARNG}|[pyth] warned line"), std::string::npos);
    EXPECT_NE(console.find("{ERROR}|[penc] encoder line"), std::string::npos);
    // With the default parameters a debug line stays below the console's level.
    EXPECT_EQ(console.find("hidden line"), std::string::npos);
}

TEST(manager_services, parameters_change_and_are_saved) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    zt::store::i_param_manager& params = *factory.root()->param_manager();
    // An unregistered key does not fail the call, and the known key beside it is still applied.
    EXPECT_TRUE(factory.set_params({{"input_cnf_file", "a.cnf"}, {"no_such_key", "1"}}));
    EXPECT_EQ(params.get_string(zt::core_param::input_cnf_file), "a.cnf");
    EXPECT_TRUE(factory.set_params_from_json(R"({"input_lp_file": "b.lp"})"));
    EXPECT_EQ(params.get_string(zt::core_param::input_lp_file), "b.lp");
    // Empty text is not valid JSON, so it is refused, unlike an unknown key.
    EXPECT_FALSE(factory.set_params_from_json(""));
    ASSERT_TRUE(factory.save_config_file("saved.cfg", false));
    const std::string saved = read_file("saved.cfg");
    // The value set through the map is still there after the JSON call, which changes just the
    // keys it names.
    EXPECT_NE(saved.find("a.cnf"), std::string::npos);
    EXPECT_NE(saved.find("b.lp"), std::string::npos);
    // This key was never set here, so the saved file also holds parameters left untouched by the
    // test.
    EXPECT_NE(saved.find("dade.algorithm_enable"), std::string::npos);
}

TEST(manager_services, common_message_without_a_queue_name_is_refused) {
    scratch_dir dir;
    zt::base_factory factory;
    ASSERT_TRUE(factory.init(no_config()));
    // The message body is valid JSON, so the refusal comes from the empty queue name, as the
    // logged line confirms.
    std::string console = capture_console([&] { EXPECT_FALSE(factory.send_common_message("{}")); });
    EXPECT_NE(console.find("IMS queue name is empty."), std::string::npos);
}
