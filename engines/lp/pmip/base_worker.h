#pragma once
// What every parallel-MIP worker shares: its id, busy flag, stop requests, model, HiGHS wrapper
// and callback pack. Worker 0 is the root worker, the others node workers; each runs on its own
// thread. The busy and stop flags are atomics read by other threads without a lock.
#include <atomic>
#include <cstdint>

#include "core/dispatcher.h"
#include "engines/lp/vevo_wrapper.h"
#include "model/lp_model.h"

namespace zt::keld::pmip {

class pm_scheduler;

class base_worker {
public:
    base_worker();
    virtual ~base_worker() = default;

    virtual bool init(unsigned id, pm_scheduler* scheduler);
    virtual void set_node(size_t) {}
    virtual void run() = 0;
    virtual bool have_incumbent() const = 0;
    virtual double get_incumbent() const = 0;
    virtual void set_busy() {}
    virtual void set_phase2() {}
    virtual bool is_node_worker() const { return false; }
    virtual void end_running() {}

    void do_terminate();
    void set_idle() { busy = false; }
    void set_precision_mode(bool precise);
    void mark_finished();

    uint32_t id = 0;
    std::atomic<bool> busy{false};
    pm_scheduler* scheduler = nullptr;
    zt::events::timer run_timer;
    std::atomic<bool> stop_requested{false};
    std::atomic<bool> terminated{false};
    std::atomic<uint64_t> finished_at{0}; // microseconds on get_system_time when run() ended
    zt::lp::lp_model model;
    linhg::vevo_wrapper wrapper;
    linhg::callback_pack callbacks;
};

} // namespace zt::keld::pmip
