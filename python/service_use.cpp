// The Python face of the service gate: uses and teardowns made by the bindings (see bind_main.h).
#include <pybind11/pybind11.h>

#include <pthread.h>

#include <optional>

#include "core/memory_release.h"

#include "python/bind_main.h"
#include "python/interpreter_end.h"
#include "python/service_gate.h"

namespace zt::pyb {

namespace {

// A wait of the gate, without the GIL when the thread holds it.
void wait_without_gil(const std::function<void()>& wait) {
    std::optional<gil_released> nogil;
    if (PyGILState_Check() != 0) nogil.emplace();
    wait();
}

// Never destroyed: a thread that waits for the end of the process may still be counted here.
service_gate& gate() {
    static service_gate* g = new service_gate(&wait_without_gil);
    return *g;
}

// A forked child has only the forking thread: the uses and the waits for the lock of the parent's
// other threads are forgotten, so the child's stop(), deletion and end do not wait for them.
void forget_parent_threads() {
    gate().forget_other_threads_after_fork();
    forget_parent_threads_after_fork();
}

// Installed when the module is loaded, before any thread of it exists.
const bool s_fork_handler = [] {
    gate();
    return pthread_atfork(nullptr, nullptr, &forget_parent_threads) == 0;
}();

} // namespace

service_use::service_use(service_need need) : need_(need), held_(&service_gate::this_thread_counts()) {
    gate().begin_use(need, *held_);
}

service_use::~service_use() {
    end();
}

void service_use::end() {
    if (!active_) return;
    active_ = false;
    gate().end_use(need_, *held_);
}

void service_use::resume() {
    if (active_) return;
    gate().begin_use(need_, *held_);
    active_ = true;
}

service_teardown::service_teardown(service_need scope) : scope_(scope) {
    gate().begin_teardown(scope);
}

service_teardown::~service_teardown() {
    gate().end_teardown(scope_);
}

void service_teardown::wait_for_users() {
    gate().wait_for_users(scope_);
}

void release_free_memory_without_gil() noexcept {
    std::optional<gil_released> nogil;
    if (PyGILState_Check() != 0) nogil.emplace();
    release_free_memory();
}

} // namespace zt::pyb
