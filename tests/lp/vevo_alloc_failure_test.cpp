// The VEVO and SCIP engines with one allocation failure injected at a time: each failure ends the
// call with a memory line and status 101 (or is absorbed and the answer stands), never with an
// escaped exception or a thread left running, and the engine solves again afterwards. The global
// allocation functions are replaced here, so this is a test binary of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "app/base_factory.h"
#include "core/root.h"
#include "core/thread_manager.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/thread_batch.h"
#include "model/lp_solution.h"
#include "tests/app/app_test_support.h"
#include "tests/lp/lp_test_env.h"
#include "tests/replaced_allocation.h"

namespace {

// The n-th allocation of the armed thread after arming fails, once; other threads are never hit.
thread_local long t_countdown = -1;
thread_local long t_count = 0;

} // namespace

bool allocation_fails() noexcept {
    ++t_count;
    return t_countdown >= 0 && t_countdown-- == 0;
}

namespace {

using string_map = zt::application::string_map;
using zt::lp::c_infinity;
using zt::lp::var_type;

// Arms the failure of the n-th allocation (n >= 0) for its lifetime; fired() tells whether it came.
class failing_allocation {
public:
    explicit failing_allocation(long n) { t_countdown = n; }
    ~failing_allocation() { t_countdown = -1; }
    bool fired() const { return t_countdown == -1; }
};

// Allocations the calling thread makes while `work` runs.
template <class F>
long allocations_of(F&& work) {
    const long before = t_count;
    work();
    return t_count - before;
}

// "Memory allocation error ..." of the engines and the frame, or HiGHS's own presolve line.
bool has_memory_line(const std::string& log) {
    return log.find("Memory allocation error") != std::string::npos ||
           log.find("Presolve fails due to memory allocation error") != std::string::npos;
}

// max 5a + 4b + 3c  s.t.  2a + 3b + c <= 5,  4a + b + 2c <= 11,  3a + 4b + 2c <= 8,  a, b, c in
// [0, 10] integer: optimum 13 (a = 2, c = 1), as enumeration of the box finds.
std::shared_ptr<zt::lp::lp_storage> production_mip() {
    const lp_test::col_def col{0, 10, var_type::integer};
    return lp_test::make_storage({col, col, col}, {{-c_infinity, 5}, {-c_infinity, 11}, {-c_infinity, 8}},
                                 {{0, 0, 2}, {0, 1, 3}, {0, 2, 1}, {1, 0, 4}, {1, 1, 1}, {1, 2, 2}, {2, 0, 3}, {2, 1, 4},
                                  {2, 2, 2}},
                                 {5, 4, 3}, true);
}

struct engine_under_test {
    zt::base_factory factory;
    explicit engine_under_test(string_map values) {
        app_test::capture_console([&] { EXPECT_TRUE(factory.init(values)); });
    }
    ~engine_under_test() {
        app_test::capture_console([&] { factory.stop(); });
    }
    zt::algorithm_base& handle(zt::algorithm_type type) { return *factory.get_algorithms().at(type); }
};

TEST(vevo_alloc_failure, init_memory_of_vevo_and_scip_ends_with_its_memory_line_and_101) {
    app_test::scratch_dir dir;
    for (const auto type : {zt::algorithm_type::vevo, zt::algorithm_type::scip}) {
        const bool vevo = type == zt::algorithm_type::vevo;
        SCOPED_TRACE(vevo ? "vevo" : "scip");
        engine_under_test e(string_map{{vevo ? "vevo.algorithm_enable" : "scip.algorithm_enable", "true"}});
        zt::algorithm_base& h = e.handle(type);
        bool parser_line = false;
        for (long n = 0;; ++n) {
            SCOPED_TRACE(n);
            h.reset_result();
            bool ok = false, fired = false;
            const std::string log = app_test::capture_console([&] {
                failing_allocation f(n);
                ok = h.init_memory();
                fired = f.fired();
            });
            if (!fired) {
                // Every allocation of the call has been failed once: it succeeds (SCIP never loads its library).
                EXPECT_EQ(ok, vevo) << log;
                EXPECT_EQ(static_cast<int>(h.get_result_status()), 0);
                break;
            }
            ASSERT_FALSE(ok) << log;
            EXPECT_TRUE(has_memory_line(log)) << log;
            EXPECT_EQ(static_cast<int>(h.get_result_status()), 101) << log;
            parser_line = parser_line || log.find("Memory allocation error for lp_parser_system!") != std::string::npos;
        }
        EXPECT_TRUE(parser_line);
    }
}

// A batch whose thread cannot be added or started, one allocation failed at a time: the run's
// failure is recorded, and no thread is left in the thread manager's registry, where the next run's
// thread of the same name would find it and run its stale work.
TEST(vevo_alloc_failure, a_thread_batch_leaves_no_thread_behind_when_an_allocation_fails) {
    app_test::scratch_dir dir;
    engine_under_test e(string_map{});
    zt::threads::i_thread_manager& threads = *zt::global_root::s_instance.load()->thread_manager();
    const std::string name = "pmip_thread_with_a_name_beyond_the_short_string";
    for (long n = 0;; ++n) {
        SCOPED_TRACE(n);
        zt::keld::pmip::pm_scheduler scheduler;
        std::atomic<int> ran{0};
        bool fired = false;
        const std::string log = app_test::capture_console([&] {
            zt::keld::pmip::thread_batch batch(scheduler, 1);
            {
                failing_allocation f(n);
                if (batch.add(name, [&ran] { ++ran; })) batch.start();
                fired = f.fired();
            }
            batch.join();
        });
        EXPECT_EQ(threads.get_thread_by_name(name, true), nullptr) << log;
        if (!fired) {
            EXPECT_EQ(ran.load(), 1);
            EXPECT_FALSE(scheduler.failed.load());
            break;
        }
        EXPECT_TRUE(scheduler.failed.load()) << log;
        EXPECT_EQ(ran.load(), 0);
        EXPECT_NE(log.find("the parallel MIP stops."), std::string::npos) << log;
    }
}

// app_main of the VEVO engine on the production MIP, with the n-th allocation of the engine's thread
// failed (n < 0: none).
class failing_runs {
public:
    explicit failing_runs(const string_map& values) : e_(values), h_(e_.handle(zt::algorithm_type::vevo)) {}

    int run(long n, bool& fired, std::string& log) {
        h_.reset_result();
        int status = -1;
        log = app_test::capture_console([&] {
            EXPECT_TRUE(h_.init_memory());
            EXPECT_TRUE(h_.init());
            h_.set_lp_storage(production_mip());
            failing_allocation f(n);
            status = h_.app_main();
            fired = f.fired();
        });
        return status;
    }
    // Allocations of a run without a failure; 0 when it does not find the optimum.
    long total() {
        bool fired = false;
        std::string log;
        int status = -1;
        const long n = allocations_of([&] { status = run(-1, fired, log); });
        EXPECT_EQ(status, 30) << log;
        return status == 30 ? n : 0;
    }
    // The outcome of a failed allocation: 101 with a memory line and no answer, or the optimum when
    // the failure was absorbed; then a clean run finds the optimum (the engine is whole again).
    // True for a failure that ended the run.
    bool check(int status, const std::string& log) {
        if (status == 30) {
            EXPECT_NEAR(h_.get_lp_solution()->get_objective_value(), 13.0, 1e-6) << log;
            return false;
        }
        EXPECT_EQ(status, 101) << log;
        EXPECT_TRUE(has_memory_line(log)) << log;
        EXPECT_NE(log.find("VEVO algorithm result = ERROR (101)"), std::string::npos) << log;
        EXPECT_EQ(h_.get_lp_solution(), nullptr) << log;
        bool fired = false;
        std::string again;
        EXPECT_EQ(run(-1, fired, again), 30) << again;
        EXPECT_NEAR(h_.get_lp_solution()->get_objective_value(), 13.0, 1e-6) << again;
        return true;
    }

private:
    engine_under_test e_;
    zt::algorithm_base& h_;
};

// The n-th allocation failed for n over the whole call in `points` steps.
void sweep_app_main(failing_runs& runs, long total, int points) {
    int failures = 0;
    for (int k = 0; k < points; ++k) {
        const long n = total * k / points;
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of about " << total);
        bool fired = false;
        std::string log;
        const int status = runs.run(n, fired, log);
        if (fired && runs.check(status, log)) ++failures;
    }
    EXPECT_GT(failures, points / 4);
}

TEST(vevo_alloc_failure, a_failed_allocation_in_a_solve_ends_it_with_101_and_the_next_solve_succeeds) {
    app_test::scratch_dir dir;
    failing_runs runs({{"vevo.algorithm_enable", "true"}, {"vevo.threads", "1"}});
    const long total = runs.total();
    ASSERT_GT(total, 0);
    sweep_app_main(runs, total, 30);
}

TEST(vevo_alloc_failure, a_failed_allocation_on_the_parallel_mip_engine_thread_joins_its_workers_and_ends_with_101) {
    app_test::scratch_dir dir;
    failing_runs runs({{"vevo.algorithm_enable", "true"}, {"vevo.pmip_use", "true"}, {"vevo.pmip_threads", "4"}});
    const long total = runs.total();
    ASSERT_GT(total, 0);
    sweep_app_main(runs, total, 8);
    // The few allocations of the parallel run itself (its threads, the hand-out and the polling)
    // come near the end: from the last one back, every eighth, until a failure comes before the run
    // starts. Each one that falls into the run stops it, joins its workers and ends with 101.
    int in_run = 0;
    for (long n = total - 1; n >= 0; n -= 8) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of about " << total);
        bool fired = false;
        std::string log;
        const int status = runs.run(n, fired, log);
        if (!fired || !runs.check(status, log)) continue;
        const size_t error = log.find("{ERROR}");
        const size_t started = log.find("[PMIP solving start]");
        if (started == std::string::npos || started > error) break;
        if (log.find("the parallel MIP stops.") == std::string::npos) continue;
        ++in_run;
        EXPECT_NE(log.find("[PMIP solving finished]", error), std::string::npos) << log;
    }
    EXPECT_GT(in_run, 0);
}

} // namespace
