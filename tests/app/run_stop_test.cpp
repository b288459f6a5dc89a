// A stop request during a run (another thread, or a signal's watcher): the running engine ends as
// at its time limit, the run reports 103 unless the answer is complete, no later engine starts, and
// the next run is not stopped by the earlier request.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app_test_support.h"
#include "core/run_stop.h"

using namespace app_test;
using zt::algorithm_type;
using zt::result_status;

TEST(run_stop, a_stop_request_ends_the_run_as_stopped_unless_the_answer_is_complete) {
    struct row {
        result_status at_stop;  // what the engine answers when it ends on the request
        int run_status;
    };
    const row rows[] = {
        {result_status::timeout, 103}, {result_status::unknown, 103}, {result_status::error, 103},
        {result_status::sat, 10},      {result_status::unsat, 20},    {result_status::optimum, 30},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.at_stop));
        scratch_dir dir;
        scripted_factory factory({algorithm_type::dade, algorithm_type::rure});
        ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
        engine_script& first = factory.script(algorithm_type::dade);
        engine_script& second = factory.script(algorithm_type::rure);
        first.until_stop = true;
        first.status = r.at_stop;
        second.status = result_status::sat;
        std::thread stopper([] {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            zt::request_run_stop();
        });
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(factory.run(), r.run_status);
        stopper.join();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(second.runs, 0) << "no engine starts after a stop request";
        EXPECT_EQ(static_cast<int>(factory.get_algorithms().at(algorithm_type::dade)->get_result_status()), r.run_status);
        // The request ended with its run: the next run goes through both engines.
        first.until_stop = false;
        first.status = result_status::unknown;
        EXPECT_EQ(factory.run(), 10);
        EXPECT_EQ(second.runs, 1);
        factory.stop();
    }
}

TEST(run_stop, a_request_before_the_run_stops_it_before_any_engine) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza});
    ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
    factory.script(algorithm_type::vaza).status = result_status::sat;
    zt::request_run_stop();
    EXPECT_EQ(factory.run(), 103);
    EXPECT_EQ(factory.script(algorithm_type::vaza).runs, 0);
    EXPECT_FALSE(zt::run_stop_requested());
    EXPECT_EQ(factory.run(), 10);
    factory.stop();
}
