#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/zthread_pool.h"
#include "test_support.h"

namespace core_test {
// Slot of the ring of another source file (see ssb_other_file.cpp), which nothing else here uses.
const zt::static_string_t<2042>& ssb_in_other_file(int n);
} // namespace core_test

namespace {

using namespace zt::logs;

// Lines from several threads all reach the file whole, and each thread's lines keep their order.
TEST(log_manager_threads, concurrent_lines_reach_the_file_whole_and_in_order) {
    core_test::temp_dir dir;
    log_manager lm;
    lm.init();
    lm.enable_console_output(false);
    ASSERT_TRUE(lm.set_log_file(dir / "logs/t"));
    constexpr int threads = 4;
    constexpr int per_thread = 200;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([&lm, t] {
            // Each thread formats into its own buffer: the message ring of this file is shared by
            // all threads, and a slot may be reused before a preempted thread's line is copied.
            std::string text;
            for (int i = 0; i < per_thread; ++i)
                lm.print_log(info, core, 0, "worker", i, [&] {
                    text = "thread " + std::to_string(t) + " line " + std::to_string(i);
                    return text.c_str();
                });
        });
    }
    // Switches flipped meanwhile by another thread must not disturb the lines.
    for (int k = 0; k < 100; ++k) lm.set_module_verbose(dade, k);
    for (auto& th : pool) th.join();
    lm.flush_log_file();
    lm.destroy();

    const std::string text = core_test::read_file(dir / "logs/t.log");
    const std::regex line_re(R"(\[[^\]]+\]\([^)]+\)\{INFOR\} \|\[core\] thread (\d) line (\d+))");
    std::map<int, int> next;
    size_t start = 0;
    int count = 0;
    while (start < text.size()) {
        const size_t nl = text.find('\n', start);
        ASSERT_NE(nl, std::string::npos);
        const std::string line = text.substr(start, nl - start);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, line_re)) << line;
        const int t = std::stoi(m[1]);
        EXPECT_EQ(std::stoi(m[2]), next[t]++) << line;
        ++count;
        start = nl + 1;
    }
    EXPECT_EQ(count, threads * per_thread);
}

// Threads started through the thread manager format into rings of their own: a thread's slot holds
// its text for 250 further messages of that thread, however many messages other threads format in
// the same file meanwhile.
TEST(log_manager_threads, started_threads_keep_their_message_slots_to_themselves) {
    constexpr int threads = 8;
    constexpr int per_thread = 3000;
    constexpr int held = 200;
    std::vector<int> broken(threads, 0);
    std::vector<std::unique_ptr<zt::threads::zthread>> pool;
    for (int t = 0; t < threads; ++t) {
        pool.push_back(std::make_unique<zt::threads::zthread>("ring_" + std::to_string(t), [t, &broken] {
            std::vector<const zt::static_string_t<2042>*> slots;
            for (int i = 0; i < per_thread; ++i) {
                slots.push_back(&zt::ssb("thread %d message %d", t, i));
                if (i < held) continue;
                const std::string expected = "thread " + std::to_string(t) + " message " + std::to_string(i - held);
                if (slots[static_cast<size_t>(i - held)]->c_str() != expected) ++broken[static_cast<size_t>(t)];
            }
        }));
    }
    for (auto& th : pool) ASSERT_TRUE(th->start());
    for (auto& th : pool) th->join();
    EXPECT_EQ(broken, std::vector<int>(threads, 0));
    // A text handed out by a thread stays readable after the thread has ended.
    const zt::static_string_t<2042>* handed = nullptr;
    zt::threads::zthread once("ring_once", [&handed] { handed = &zt::ssb("last words %d", 7); });
    ASSERT_TRUE(once.start());
    once.join();
    ASSERT_NE(handed, nullptr);
    EXPECT_STREQ(handed->c_str(), "last words 7");
    // The main thread still formats into this file's shared ring.
    const auto* first = &zt::ssb("main %d", 0);
    for (int i = 1; i < 250; ++i) zt::ssb("main %d", i);
    EXPECT_EQ(&zt::ssb("main %d", 250), first);
}

// A file's ring is allocated at its first message: threads that all format their first messages in
// that file at once share one ring, and each gets a slot of its own holding its text.
TEST(log_manager_threads, first_messages_of_a_file_from_many_threads_share_one_ring) {
    constexpr int threads = 8;
    constexpr int per_thread = 30; // 240 slots: none is reused
    std::atomic<int> waiting{threads};
    std::vector<std::vector<const zt::static_string_t<2042>*>> slots(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t) {
        pool.emplace_back([t, &waiting, &slots] {
            waiting.fetch_sub(1);
            while (waiting.load() > 0) std::this_thread::yield();
            for (int i = 0; i < per_thread; ++i)
                slots[static_cast<size_t>(t)].push_back(&core_test::ssb_in_other_file(t * 1000 + i));
        });
    }
    for (auto& th : pool) th.join();
    std::set<const zt::static_string_t<2042>*> distinct;
    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < per_thread; ++i) {
            const zt::static_string_t<2042>* slot = slots[static_cast<size_t>(t)][static_cast<size_t>(i)];
            EXPECT_EQ(slot->c_str(), "other " + std::to_string(t * 1000 + i));
            distinct.insert(slot);
        }
    EXPECT_EQ(distinct.size(), size_t(threads * per_thread));
    // All of them came from one ring: ten more messages fill it, the next one takes the first slot.
    const auto* last = &core_test::ssb_in_other_file(0);
    for (int i = 1; i < 10; ++i) core_test::ssb_in_other_file(i);
    EXPECT_EQ(distinct.count(&core_test::ssb_in_other_file(10)), 1u);
    EXPECT_EQ(distinct.count(last), 0u);
}

} // namespace
