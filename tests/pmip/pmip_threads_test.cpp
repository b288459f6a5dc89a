// Initial tree builds with split and activation threads; the engine thread's polls of the tree's
// end and result while a worker's result ends its nodes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engines/lp/pmip/mip_node.h"
#include "tree_fixture.h"

namespace {

using namespace zt::keld::pmip;

using pmip_test::tree_fixture;

TEST(pmip_tree_threads, initial_builds_for_several_targets) {
    lp_test::env env;
    std::mt19937 rng(21);
    for (uint32_t threads : {4u, 8u, 16u, 33u}) {
        SCOPED_TRACE(threads);
        pmip_test::mip p = pmip_test::random_mip(rng, 10, 5);
        tree_fixture f(p, threads);
        pm_scheduler& s = f.s;
        s.tree.build_init_nodes(s.run_timer);
        ASSERT_NE(s.tree.get_build_state(), build_state::pending);
        if (s.tree.get_build_state() == build_state::built && !s.tree.is_end()) {
            EXPECT_GE(s.tree.waiting_count() + 1, 1u);
        }
        // Every node in the table is in a known state.
        for (size_t id = 0; id < s.nodes.size(); ++id) EXPECT_LE(static_cast<int>(s.get_node(id)->status.load()), 5);
    }
}

// The scheduler's poll loop reads whether the root has ended, and with what, without the tree's
// lock while a worker's result ends nodes and propagates the end to the root. A second thread
// polls as the engine thread does while every open leaf is reported infeasible: the root ends
// infeasible (optimal when the build solved a leaf), and the thread sanitizer sees the polls meet
// the writes.
TEST(pmip_tree_threads, polls_of_the_root_meet_node_results_ending_the_tree) {
    lp_test::env env;
    std::mt19937 rng(5);
    int polled_rounds = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        pmip_test::mip p = pmip_test::random_mip(rng, 24, 3);
        tree_fixture f(p, 8);
        pm_scheduler& s = f.s;
        s.tree.build_init_nodes(s.run_timer);
        if (s.tree.get_build_state() != build_state::built || s.tree.is_end()) continue;
        ++polled_rounds;
        std::atomic<bool> started{false};
        std::atomic<size_t> seen{0};
        // At least one poll, however soon the results end the tree: the root's end and result are
        // read while the results are written (and once more after).
        std::thread poller([&] {
            started = true;
            do {
                seen += s.tree.is_optimal() + s.tree.is_infeasible() + s.tree.is_unknown() + s.tree.is_feasible();
            } while (!s.tree.is_end());
        });
        while (!started) std::this_thread::yield();
        // A leaf the build's presolve already solved keeps its optimum; the others end infeasible.
        const zt::lp::lp_solution none;
        bool solved_at_build = false;
        for (size_t id = 0; id < s.nodes.size(); ++id) {
            std::shared_ptr<mip_node> n = s.get_node(id);
            if (n->left_id != no_index) continue;
            if (n->status == node_status::end) {
                solved_at_build |= n->result != zt::result_status::unsat;
                continue;
            }
            s.tree.inform_node_result(id, 8, false, none, 0);
        }
        poller.join();
        EXPECT_TRUE(s.tree.is_end());
        EXPECT_EQ(s.tree.is_infeasible(), !solved_at_build);
        EXPECT_EQ(s.tree.is_optimal(), solved_at_build);
    }
    EXPECT_GE(polled_rounds, 3);
}

} // namespace
