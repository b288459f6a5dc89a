// A library for LD_PRELOAD that fails one allocation of a parse inside the ANTLR runtime's locked
// table insertions, for tests of processes that load the runtime in different ways (the Python
// module). Its operator new stands before the C++ library's; a thread arms it through its C
// functions (ctypes), and the n-th allocation that thread makes while one of the runtime's two
// table locks is held for writing throws std::bad_alloc. The test's process parses on the armed
// thread alone, so a lock held for writing then is that thread's. It does not link the runtime: it
// finds the runtime's locks among the loaded objects when armed.
#include <dlfcn.h>

#include <condition_variable>
#include <cstddef>
#include <cstdlib>
#include <mutex>
#include <new>

#include "support/CPPUtils.h"

namespace {

// The runtime's lock as its header lays it out.
struct lock_layout {
    std::condition_variable reader_gate;
    std::condition_variable writer_gate;
    std::mutex mutex;
    size_t active_readers;
    size_t waiting_writers;
    size_t active_writers;
};
static_assert(sizeof(lock_layout) == sizeof(antlrcpp::SingleWriteMultipleReadLock));

const lock_layout* s_locks[2] = {nullptr, nullptr};

thread_local long t_countdown = -1;
thread_local long t_locked_allocations = 0;
thread_local int t_injected = 0;

bool a_table_lock_is_written() noexcept {
    for (const lock_layout* lock : s_locks) {
        if (lock != nullptr && __atomic_load_n(&lock->active_writers, __ATOMIC_RELAXED) != 0) return true;
    }
    return false;
}

bool fails_now() noexcept {
    if (t_countdown < 0 || !a_table_lock_is_written()) return false;
    ++t_locked_allocations;
    if (t_countdown-- != 0) return false;
    t_countdown = -1;
    ++t_injected;
    return true;
}

} // namespace

extern "C" {

// Arms the calling thread: its allocation number `n` (from 0) made under a written table lock
// fails. 0 when the runtime is not loaded, else 1.
__attribute__((visibility("default"))) int tvx_fault_arm(long n) {
    void* runtime = dlopen("libantlr4-runtime.so.4.9", RTLD_NOW | RTLD_NOLOAD);
    if (runtime == nullptr) return 0;
    s_locks[0] = static_cast<const lock_layout*>(dlsym(runtime, "_ZN6antlr43atn12ATNSimulator10_stateLockE"));
    s_locks[1] = static_cast<const lock_layout*>(dlsym(runtime, "_ZN6antlr43atn12ATNSimulator9_edgeLockE"));
    dlclose(runtime);
    t_countdown = n;
    t_locked_allocations = 0;
    t_injected = 0;
    return s_locks[0] != nullptr && s_locks[1] != nullptr ? 1 : 0;
}

// Disarms the calling thread; returns how many failures it injected there.
__attribute__((visibility("default"))) int tvx_fault_disarm() {
    t_countdown = -1;
    return t_injected;
}

// The allocations the calling thread made under a written table lock since it was armed.
__attribute__((visibility("default"))) long tvx_fault_locked_allocations() {
    return t_locked_allocations;
}

} // extern "C"

// The replacements pair malloc with free, as the C++ library's own delete does.
__attribute__((visibility("default"))) void* operator new(std::size_t size) {
    if (fails_now()) throw std::bad_alloc();
    if (void* p = std::malloc(size != 0 ? size : 1)) return p;
    throw std::bad_alloc();
}

__attribute__((visibility("default"))) void* operator new[](std::size_t size) {
    return operator new(size);
}
