// Two wrappers solving on two threads, each with its own HiGHS object.
#include <string>
#include <thread>
#include <vector>

#include "engines/lp/vevo_wrapper.h"
#include "lp_test_env.h"

namespace {

std::string instance(const char* name) { return std::string(TVX_HIGHS_INSTANCES) + "/" + name; }

TEST(vevo_threads, two_wrappers_solve_on_two_threads) {
    lp_test::env env;
    double objective[2] = {0, 0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 2; ++t) {
        threads.emplace_back([t, &objective] {
            linhg::vevo_wrapper reader;
            reader.get_solver()->setOptionValue("output_flag", false);
            if (!reader.load_model_from_file(instance(t ? "adlittle.mps" : "afiro.mps"))) return;
            linhg::vevo_wrapper w;
            w.get_solver()->setOptionValue("output_flag", false);
            w.set_thread_count(1);
            if (w.do_solve(reader.get_main_lp_model())) objective[t] = w.get_objective_value();
        });
    }
    for (std::thread& th : threads) th.join();
    EXPECT_NEAR(objective[0] / -4.6475314286e+02, 1.0, 1e-6);
    EXPECT_NEAR(objective[1] / 2.2549496316e+05, 1.0, 1e-6);
}

} // namespace
