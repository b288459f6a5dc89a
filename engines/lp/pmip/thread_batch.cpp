// Named threads of a parallel MIP run whose failures end the run instead of the process.
#include "engines/lp/pmip/thread_batch.h"

#include "core/root.h"
#include "core/thread_manager.h"
#include "engines/lp/keld/keld_log.h"
#include "engines/lp/pmip/pm_scheduler.h"

namespace zt::keld::pmip {

namespace {
zt::threads::i_thread_manager* thread_mgr() {
    zt::global_root* root = zt::global_root::s_instance;
    return root ? root->thread_manager() : nullptr;
}
} // namespace

thread_batch::thread_batch(pm_scheduler& scheduler, size_t capacity) : scheduler_(scheduler), capacity_(capacity) {
    // Room for every name up front, so that recording a created thread cannot fail.
    names_.reserve(capacity);
}

bool thread_batch::add(const std::string& name, std::function<void()> work) noexcept {
    zt::threads::i_thread_manager* tm = thread_mgr();
    if (tm == nullptr || scheduler_.failed.load() || names_.size() >= capacity_) return false;
    pm_scheduler* s = &scheduler_;
    // The name is copied first: a thread that exists is always named here, so that it is joined
    // and leaves the registry (a thread left there would be taken up by the next run of that name).
    try {
        names_.push_back(name);
    } catch (...) {
        scheduler_.record_current_failure();
        return false;
    }
    try {
        // The thread's lines carry the tag of the engine that runs the parallel MIP.
        const zt::logs::module_type engine = t_engine_module;
        auto tagged = [s, engine, work = std::move(work)] {
            const engine_tag tag(engine);
            s->guarded(work);
        };
        if (tm->create_thread(name, false, std::move(tagged)) != nullptr) return true;
    } catch (...) {
        scheduler_.record_current_failure();
    }
    names_.pop_back();
    return false;
}

bool thread_batch::start() noexcept {
    zt::threads::i_thread_manager* tm = thread_mgr();
    if (tm == nullptr) return false;
    for (const std::string& name : names_) {
        if (scheduler_.failed.load()) return false;
        try {
            if (!tm->start_thread(name)) return false;
        } catch (...) {
            scheduler_.record_current_failure();
            return false;
        }
    }
    return true;
}

void thread_batch::join() noexcept {
    zt::threads::i_thread_manager* tm = thread_mgr();
    if (tm == nullptr) return;
    for (const std::string& name : names_) {
        try {
            tm->waiting_thread_end(name, false);
        } catch (...) {
            scheduler_.record_current_failure();
        }
    }
    names_.clear();
}

} // namespace zt::keld::pmip
