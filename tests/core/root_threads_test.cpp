#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "core/log_manager.h"
#include "core/root.h"
#include "test_support.h"

namespace {

using zt::global_root;

// A hold taken before a root's deletion keeps the root's services alive until it ends: the
// deletion withdraws the root at once (a new hold gets null), then waits for the hold, and tears
// the services down only after it.
TEST(root_threads, a_hold_keeps_the_root_it_got_until_it_ends) {
    ASSERT_EQ(global_root::s_instance.load(), nullptr);
    core_test::named_app app("held");
    global_root* root = global_root::create_instance(&app);
    std::atomic<bool> holding{false}, withdrawn_seen{false}, released{false}, deleted{false};
    std::thread holder([&] {
        const global_root::hold held;
        EXPECT_EQ(held.get(), root);
        holding = true;
        // The deletion withdraws the root while this hold lasts.
        while (global_root::s_instance.load() != nullptr) std::this_thread::yield();
        withdrawn_seen = true;
        {
            const global_root::hold later;
            EXPECT_EQ(later.get(), nullptr) << "a withdrawn root is handed out to no new hold";
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Still alive: the services answer.
        EXPECT_NE(held.get()->log_manager(), nullptr);
        EXPECT_FALSE(deleted.load());
        released = true;
    });
    while (!holding) std::this_thread::yield();
    delete root;
    deleted = true;
    holder.join();
    EXPECT_TRUE(withdrawn_seen);
    EXPECT_TRUE(released) << "the deletion returned before the hold ended";
    const global_root::hold after;
    EXPECT_EQ(after.get(), nullptr);
}

// A hold begun after the withdrawal never delays the deletion, also when holds follow one another
// without a pause on another thread (a solve that logs all the time).
TEST(root_threads, holds_that_follow_one_another_do_not_hold_up_a_deletion) {
    std::atomic<bool> stop{false};
    std::thread logger([&] {
        while (!stop) {
            const global_root::hold held;
            if (global_root* r = held.get()) {
                EXPECT_NE(r->log_manager(), nullptr);
            }
        }
    });
    for (int k = 0; k < 200; ++k) {
        core_test::named_app app("busy");
        std::unique_ptr<global_root> root(global_root::create_instance(&app));
        root.reset();
    }
    stop = true;
    logger.join();
}

// Roots made, initialised and deleted in a loop beside threads that log all the while: every line
// that reaches a root's file is whole, and no line reaches a root torn down (the thread sanitizer
// job runs this; before, the log line's read of the root raced its publication, and the deletion
// tore the log down while the root was still published).
TEST(root_threads, lines_logged_while_roots_come_and_go_reach_live_roots) {
    core_test::temp_dir dir;
    std::atomic<bool> stop{false};
    std::atomic<long> logged{0};
    std::vector<std::thread> loggers;
    for (int t = 0; t < 3; ++t) {
        loggers.emplace_back([&, t] {
            std::string text;
            for (long n = 0; !stop; ++n) {
                zt::logs::print_log(zt::logs::info, zt::logs::core, 0, "logger", t, [&] {
                    text = "line " + std::to_string(t) + " " + std::to_string(n) + " whole";
                    return text.c_str();
                });
                ++logged;
            }
        });
    }
    for (int k = 0; k < 60; ++k) {
        core_test::named_app app("coming");
        std::unique_ptr<global_root> root(global_root::create_instance(&app));
        core_test::capture_console([&] { root->init(); });
        root->log_manager()->enable_console_output(false);
        ASSERT_TRUE(root->log_manager()->set_log_file(dir / ("logs/r" + std::to_string(k))));
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        root.reset();
        const std::string lines = core_test::read_file(dir / ("logs/r" + std::to_string(k) + ".log"));
        for (size_t at = lines.find("line "); at != std::string::npos; at = lines.find("line ", at + 1))
            EXPECT_NE(lines.find(" whole", at), std::string::npos) << lines.substr(at, 80);
    }
    stop = true;
    for (std::thread& t : loggers) t.join();
    EXPECT_GT(logged.load(), 0);
}

} // namespace
