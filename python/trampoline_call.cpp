// Thread tripwire of the forwarded calls.
#include "python/trampoline_call.h"

#include "core/log_manager.h"
#include "core/static_string.h"

#include <atomic>
#include <thread>

namespace zt::pyb {
namespace {
// Holds the id of no thread until note_python_thread stores one; atomic because worker threads
// read it.
std::atomic<std::thread::id> python_thread{};
}

void note_python_thread() { python_thread.store(std::this_thread::get_id()); }

void check_foreign_thread(const char* cls, const char* name) {
#ifndef NDEBUG
    // forwarded_call declares its tripwire before gil_, so PyGILState_Check sees whether the
    // caller already held the lock; taken later, it would always pass here.
    if (PyGILState_Check() || std::this_thread::get_id() == python_thread.load()) return;
    zt::logs::print_log(zt::logs::warning, zt::logs::pyth, 0, "check_foreign_thread", __LINE__, [&]() {
        return zt::ssb("forwarded call %s::%s from a worker thread waits for the interpreter lock", cls, name).c_str();
    });
#else
    (void)cls;
    (void)name;
#endif
}

} // namespace zt::pyb
