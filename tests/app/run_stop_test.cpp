// A stop request during a run (another thread, or a signal's watcher): the running engine ends as
// at its time limit, the run reports 103 unless the answer is complete, no later engine starts, and
// the next run is not stopped by the earlier request.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "app_test_support.h"
#include "core/run_stop.h"
#include "core/zthread_pool.h"
#include "model/witness_data.h"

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
        std::thread stopper([&first] {
            while (!first.running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            zt::request_run_stop();
        });
        EXPECT_EQ(factory.run(), r.run_status);
        stopper.join();
        EXPECT_TRUE(first.ended_by_stop.load()) << "the engine ended at its hang guard, not at the request";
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
    factory.request_stop();
    EXPECT_EQ(factory.run(), 103);
    EXPECT_EQ(factory.script(algorithm_type::vaza).runs, 0);
    EXPECT_EQ(factory.run(), 10);
    // A process-wide request stops only the runs going on when it is made.
    zt::request_run_stop();
    EXPECT_EQ(factory.run(), 10);
    factory.stop();
}

// A call that marks its start before it sets up what makes requests (a signal handler) and opens
// the run's scope later: a request in between stops the run, one before the mark does not.
TEST(run_stop, a_request_after_the_origin_mark_and_before_the_run_stops_the_run) {
    scratch_dir dir;
    scripted_factory factory({algorithm_type::vaza});
    ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
    factory.script(algorithm_type::vaza).status = result_status::sat;
    {
        zt::request_run_stop();
        const zt::run_stop_origin origin;
        EXPECT_EQ(factory.run(), 10) << "a request before the mark is not the call's";
        zt::request_run_stop();
        EXPECT_EQ(factory.run(), 103);
        EXPECT_EQ(factory.script(algorithm_type::vaza).runs, 1);
    }
    // Without the mark a run counts only the requests made once it has begun.
    zt::request_run_stop();
    EXPECT_EQ(factory.run(), 10);
    factory.stop();
}

// A stop before the run or during an engine's run: every enabled SAT or MaxSAT engine leaves a
// witness record with the run's status and no literals, those that never started included, and an
// enabled LP engine that never started reports the stop too.
TEST(run_stop, every_engine_of_a_stopped_run_reports_it) {
    struct row {
        const char* what;
        bool during_first;  // the request comes while VAZA runs, else before the run
    };
    const row rows[] = {{"before the run", false}, {"during the first engine", true}};
    const algorithm_type sat_types[] = {algorithm_type::vaza, algorithm_type::dade, algorithm_type::zavi};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        scratch_dir dir;
        scripted_factory factory({algorithm_type::vaza, algorithm_type::dade, algorithm_type::zavi, algorithm_type::vevo});
        factory.set_input_lp_storage(small_lp());
        ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
        engine_script& first = factory.script(algorithm_type::vaza);
        first.until_stop = r.during_first;
        first.status = result_status::timeout;
        for (const algorithm_type t : {algorithm_type::dade, algorithm_type::zavi, algorithm_type::vevo})
            factory.script(t).status = result_status::sat;
        std::thread stopper;
        if (r.during_first) {
            stopper = std::thread([&factory, &first] {
                while (!first.running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                factory.request_stop();
            });
        } else {
            factory.request_stop();
        }
        EXPECT_EQ(factory.run(), 103);
        if (stopper.joinable()) stopper.join();
        EXPECT_EQ(first.runs, r.during_first ? 1 : 0);
        for (const algorithm_type t : sat_types) {
            SCOPED_TRACE(zt::algorithm_type_tag(t));
            if (t != algorithm_type::vaza) { EXPECT_EQ(factory.script(t).runs, 0); }
            const auto w = factory.get_witness_data(t);
            ASSERT_NE(w, nullptr);
            EXPECT_EQ(w->get_res_status(), result_status::abort);
            EXPECT_TRUE(w->get_witness().empty());
            EXPECT_EQ(w->get_optimum_value(), -1);
        }
        EXPECT_EQ(factory.get_algorithms().at(algorithm_type::vevo)->get_result_status(), result_status::abort);
        factory.stop();
    }
}

// Runs beside each other in one process: a manager's request stops its run alone, and the other
// runs (solves that open and close runs of their own in a loop) neither take it nor clear it.
TEST(run_stop, a_request_reaches_its_own_run_and_no_other) {
    struct row {
        const char* what;
        bool process_wide;  // a signal's request instead of the manager's own
    };
    const row rows[] = {{"the manager's stop", false}, {"a signal", true}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        scratch_dir dir;
        scripted_factory factory({algorithm_type::dade});
        ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
        engine_script& engine = factory.script(algorithm_type::dade);
        engine.until_stop = true;
        engine.status = result_status::timeout;
        std::atomic<bool> done{false};
        std::atomic<int> loop_runs{0};
        std::atomic<int> loop_runs_stopped{0};
        std::thread loop([&] {
            while (!done.load()) {
                const zt::run_stop_scope run;
                ++loop_runs;
                // A short solve, with a worker of its own as the engines have.
                zt::threads::zthread worker("loop_worker", [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    if (zt::run_stop_requested()) ++loop_runs_stopped;
                });
                worker.start();
                worker.join();
            }
        });
        std::thread stopper([&] {
            while (loop_runs.load() < 20 || !engine.running.load())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (r.process_wide) zt::request_run_stop();
            else factory.request_stop();
        });
        const int status = factory.run();
        stopper.join();
        // The loop goes on a while after the request: its later runs are not stopped by it.
        const int runs_at_end = loop_runs.load();
        while (loop_runs.load() < runs_at_end + 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        done = true;
        loop.join();
        EXPECT_EQ(status, 103);
        EXPECT_TRUE(engine.ended_by_stop.load()) << "the engine ended at its hang guard, not at the request";
        // A signal's request may meet the one loop run going on when it is made, no other.
        EXPECT_LE(loop_runs_stopped.load(), r.process_wide ? 1 : 0);
        // The request ended with the run it stopped.
        engine.until_stop = false;
        engine.status = result_status::sat;
        EXPECT_EQ(factory.run(), 10);
        factory.stop();
    }
}

// stop() from another thread while the manager runs: the run ends as stopped, and its answer (the
// witness record, the LP solution) stays readable from other threads until the next init.
TEST(run_stop, the_answer_of_a_run_stopped_from_another_thread_stays_readable_until_init) {
    const algorithm_type types[] = {algorithm_type::zavi, algorithm_type::vevo};
    for (const algorithm_type type : types) {
        SCOPED_TRACE(zt::algorithm_type_tag(type));
        scratch_dir dir;
        scripted_factory factory({type});
        const bool lp = type == algorithm_type::vevo;
        if (lp) factory.set_input_lp_storage(small_lp());
        ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
        engine_script& engine = factory.script(type);
        engine.until_stop = true;
        engine.status = result_status::timeout;
        if (lp) {
            engine.lp_values = {1.5, 0.0};
            engine.objective_value = 1.5;
        } else {
            auto w = std::make_shared<zt::wit::witness_data>();
            w->variable_count = 3;
            for (int l : {1, -2, 3}) w->add_witness_item(l);
            engine.witness = w;
        }
        std::atomic<bool> returned{false};
        int status = -1;
        std::thread runner([&] {
            status = factory.run();
            returned = true;
        });
        std::thread stopper([&] {
            // The engine waits for the request: sent once its run began.
            while (!engine.running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            factory.request_stop();
            while (!returned.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            factory.stop();
        });
        stopper.join();
        runner.join();
        ASSERT_EQ(engine.runs, 1);
        EXPECT_EQ(status, 103);
        // Readers on two threads of their own see the same answer.
        const auto read = [&] {
            if (lp) {
                const auto solution = factory.get_lp_solution(type);
                return solution != nullptr && solution->get_x_size() == 2 && solution->get_x(0) == 1.5 &&
                       solution->get_objective_value() == 1.5;
            }
            // ZAVI's record keeps its best model under the run's status.
            const auto w = factory.get_witness_data(type);
            return w != nullptr && w->get_witness().size() == 3 && w->get_witness()[1] == -2 &&
                   w->get_res_status() == result_status::abort;
        };
        std::atomic<int> readable{0};
        std::thread a([&] { readable += read() ? 1 : 0; });
        std::thread b([&] { readable += read() ? 1 : 0; });
        a.join();
        b.join();
        EXPECT_EQ(readable.load(), 2);
        ASSERT_TRUE(factory.init(no_config({{"log_console_enable", "false"}})));
        EXPECT_EQ(factory.get_witness_data(type), nullptr);
        EXPECT_EQ(factory.get_lp_solution(type), nullptr);
        factory.stop();
    }
}
