#pragma once
// A parallel-MIP scheduler set up far enough for its tree: model, workers, the root worker counted
// busy, the run's timer started. The tests build the tree from here as the run does.
#include "engines/lp/pmip/pm_scheduler.h"
#include "engines/lp/pmip/root_worker.h"
#include "pmip_test_env.h"

namespace pmip_test {

struct tree_fixture {
    tree_fixture(const mip& p, uint32_t threads) {
        zt::keld::pmip::work_limits l;
        l.thread_count = threads;
        s.init(l);
        s.set_model(model_of(p));
        s.create_worker_list();
        s.root->busy = true;
        s.run_timer.start();
    }
    zt::keld::pmip::pm_scheduler s;
};

} // namespace pmip_test
