#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/base_time.h"
#include "core/dispatcher.h"
#include "runtime_test_root.h"

namespace {

using zt::events::dispatcher;
using zt::events::timer;

class dispatcher_test : public zt::testing_support::runtime_root_test {};

void wait_until_clock(uint64_t target) {
    while (zt::get_system_time() < target) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

TEST(timer, flexible_duration_texts) {
    const std::pair<uint64_t, const char*> cases[] = {
        {0, "0.000 (mks)"},          {500, "500.000 (mks)"},       {1000, "1000.000 (mks)"},
        {1001, "1.001 (ms)"},        {2500, "2.500 (ms)"},         {1000000, "1000.000 (ms)"},
        {1500000, "1.500 (sec)"},    {180000000, "180.000 (sec)"}, {180000001, "3.000 (min)"},
        {240000000, "4.000 (min)"},
    };
    for (auto [us, text] : cases) {
        SCOPED_TRACE(us);
        EXPECT_STREQ(timer::get_flex(us), text);
    }
}

TEST(timer, cutoff_needs_a_limit_and_a_running_timer) {
    timer t;
    EXPECT_FALSE(t.cutoff_check(false));
    t.limit = 1;
    EXPECT_FALSE(t.cutoff_check(true));   // not running
    t.limit = 0;
    t.start();
    wait_until_clock(t.start_time + 2000);
    EXPECT_FALSE(t.cutoff_check(true));   // no cut-off
    EXPECT_TRUE(t.running);
}

TEST(timer, cutoff_reached_after_the_limit) {
    timer t;
    t.limit = 3000;
    t.start();
    EXPECT_EQ(t.stop_time, t.start_time);
    EXPECT_EQ(t.elapsed_time, 0u);
    const uint64_t started = t.start_time;
    if (zt::get_system_time() < started + 3000) {
        EXPECT_FALSE(t.cutoff_check(true));
    }
    wait_until_clock(started + 3000);
    const timer& seen = t;
    EXPECT_TRUE(seen.cutoff_check(false));   // const use, keeps running
    EXPECT_TRUE(t.running);
    EXPECT_TRUE(seen.cutoff_check(true));
    EXPECT_FALSE(t.running);
    EXPECT_GE(t.elapsed_time, 3000u);
    EXPECT_EQ(t.elapsed_time, t.stop_time - t.start_time);
    EXPECT_FALSE(t.cutoff_check(true));   // stopped: never reached again

    t.stop();   // stopping a stopped timer changes nothing
    EXPECT_EQ(t.elapsed_time, t.stop_time - t.start_time);
    t.start();   // a new start forgets the measurement
    EXPECT_EQ(t.elapsed_time, 0u);
    EXPECT_TRUE(t.running);
}

TEST_F(dispatcher_test, named_timers_are_shared_and_reset) {
    dispatcher d;
    EXPECT_EQ(d.find_timer("global_timer"), nullptr);
    auto first = d.create_timer("global_timer");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(d.find_timer("global_timer"), first);
    first->limit = 1000000;
    first->start();

    std::shared_ptr<timer> second;
    const std::string out = console_of([&] { second = d.create_timer("global_timer"); });
    EXPECT_NE(out.find("Such timer <global_timer> already exists."), std::string::npos);
    EXPECT_EQ(second, first);
    EXPECT_FALSE(first->running);
    EXPECT_EQ(first->limit, 0u);
    EXPECT_EQ(first->start_time, 0u);

    EXPECT_TRUE(d.delete_timer("global_timer"));
    EXPECT_FALSE(d.delete_timer("global_timer"));
    EXPECT_EQ(d.find_timer("global_timer"), nullptr);
    first->start();   // holders keep a valid timer
    EXPECT_TRUE(first->running);
}

TEST_F(dispatcher_test, queues_without_back_end_fail_quietly) {
    dispatcher d;
    bool called = false;
    EXPECT_FALSE(d.set_message_handler("app_in", [&](const char*) { return called = true; }, true, 4060, 64));
    EXPECT_FALSE(d.set_message_handler("app_in", [&](const char*) { return called = true; }, false, 4060, 64));
    EXPECT_FALSE(d.start_receiving_messages("app_in"));
    EXPECT_TRUE(d.start_receiving_all_messages());
    EXPECT_FALSE(d.test_received_queue("app_in"));
    EXPECT_FALSE(d.create_queue("out"));
    EXPECT_FALSE(d.delete_queue("out"));
    std::string reply = "untouched";
    EXPECT_FALSE(d.request_reply("out", "hello", 100, reply));
    EXPECT_EQ(reply, "untouched");
    EXPECT_FALSE(called);
}

TEST_F(dispatcher_test, send_builds_and_verifies_and_stop_twice) {
    dispatcher d;
    EXPECT_TRUE(d.send_message("peer", "hello", false));
    EXPECT_TRUE(d.delete_queue("peer"));   // stored, since it was not to be created
    EXPECT_FALSE(d.send_message("peer", "", false));
    EXPECT_TRUE(d.send_message("made", "hello", true));   // creation failed: serves this send only
    EXPECT_FALSE(d.delete_queue("made"));
    d.stop();
    d.stop();
    auto t = d.create_timer("kept");
    d.stop();
    EXPECT_EQ(d.find_timer("kept"), t);   // timers are unaffected by stop
}

} // namespace
