#include "core/root.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "core/root_impl.h"

namespace zt {

namespace {

// Live roots in construction order; s_instance is always the last one.
std::mutex& roots_lock() {
    static std::mutex m;
    return m;
}
std::vector<global_root*>& live_roots() {
    static std::vector<global_root*> roots;
    return roots;
}
// The serial of the last root made (under roots_lock).
uint64_t last_serial = 0;

} // namespace

global_root* global_root::create_instance(i_application* app) {
    return new global_root(app);
}

global_root::global_root(i_application* app) {
    impl_ = std::make_unique<global_root_impl>(app);
    std::lock_guard<std::mutex> guard(roots_lock());
    serial_ = ++last_serial;
    live_roots().push_back(this);
    s_instance = this;
}

global_root::~global_root() {
    if (impl_) {
        finish();
        impl_.reset();
    }
    std::lock_guard<std::mutex> guard(roots_lock());
    auto& roots = live_roots();
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    s_instance = roots.empty() ? nullptr : roots.back();
}

bool global_root::init() {
    bool ok = impl_->file_system.init();
    ok = impl_->network_manager.init() && ok;
    ok = impl_->log_manager.init() && ok;
    ok = impl_->param_manager.init() && ok;
    ok = impl_->thread_manager.init() && ok;
    ok = impl_->profiler.init() && ok;
    return ok;
}

void global_root::finish() {
    impl_->profiler.clear();
    impl_->dispatcher.stop();
    impl_->log_manager.close_network();
    impl_->thread_manager.destroy();
    impl_->network_manager.clear();
    impl_->log_manager.destroy();
}

i_application* global_root::application() const {
    return impl_->application;
}
events::i_dispatcher* global_root::dispatcher() const {
    return &impl_->dispatcher;
}
fs::i_file_system* global_root::file_system() const {
    return &impl_->file_system;
}
logs::i_log_manager* global_root::log_manager() const {
    return &impl_->log_manager;
}
net::i_network_manager* global_root::network_manager() const {
    return &impl_->network_manager;
}
store::i_param_manager* global_root::param_manager() const {
    return &impl_->param_manager;
}
stat::i_profiler* global_root::profiler() const {
    return &impl_->profiler;
}
threads::i_thread_manager* global_root::thread_manager() const {
    return &impl_->thread_manager;
}

} // namespace zt
