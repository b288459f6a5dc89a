// Named threads of a parallel MIP run whose failures end the run instead of the process.
#include "engines/lp/pmip/thread_batch.h"

#include "core/root.h"
#include "core/thread_manager.h"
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
    try {
        if (tm->create_thread(name, false, [s, work = std::move(work)] { s->guarded(work); }) == nullptr) return false;
        names_.push_back(name);
        return true;
    } catch (...) {
        scheduler_.record_current_failure();
        return false;
    }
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
