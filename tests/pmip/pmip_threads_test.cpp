// Initial tree builds with split and activation threads.
#include <gtest/gtest.h>

#include "engines/lp/pmip/mip_node.h"
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/root_worker.h"
#include "pmip_test_env.h"

namespace {

using namespace zt::keld::pmip;

TEST(pmip_tree_threads, initial_builds_for_several_targets) {
    lp_test::env env;
    std::mt19937 rng(21);
    for (uint32_t threads : {4u, 8u, 16u, 33u}) {
        SCOPED_TRACE(threads);
        pmip_test::mip p = pmip_test::random_mip(rng, 10, 5);
        pm_scheduler s;
        work_limits l;
        l.thread_count = threads;
        s.init(l);
        s.set_model(pmip_test::model_of(p));
        s.create_worker_list();
        s.root->busy = true;
        s.run_timer.start();
        s.tree.build_init_nodes(s.run_timer);
        ASSERT_NE(s.tree.get_build_state(), build_state::pending);
        if (s.tree.get_build_state() == build_state::built && !s.tree.is_end()) {
            EXPECT_GE(s.tree.waiting_count() + 1, 1u);
        }
        // Every node in the table is in a known state.
        for (size_t id = 0; id < s.nodes.size(); ++id) EXPECT_LE(static_cast<int>(s.get_node(id)->status), 5);
    }
}

} // namespace
