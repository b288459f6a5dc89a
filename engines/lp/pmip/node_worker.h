#pragma once
// A node worker: solves, one after another, the presolved models of the tree nodes the scheduler
// gives it, each tightened by an objective cut, and reports every result.
#include <atomic>
#include <cstddef>

#include "engines/lp/pmip/base_worker.h"
#include "engines/lp/pmip/pmip_records.h"

namespace zt::keld::pmip {

class node_worker : public base_worker {
public:
    bool init(unsigned id, pm_scheduler* scheduler) override;
    void set_node(size_t id) override;
    void run() override;
    bool have_incumbent() const override;
    double get_incumbent() const override;
    void set_busy() override { busy = true; }
    void set_phase2() override { phase2 = true; }
    bool is_node_worker() const override { return true; }
    void end_running() override;

    void setup_callback();
    void setup_parameter();
    bool object_cut();
    bool deal_result();

    size_t node_id = no_index;
    std::atomic<bool> end_requested{false};
    std::atomic<bool> phase2{false};
};

} // namespace zt::keld::pmip
