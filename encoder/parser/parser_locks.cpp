#include "encoder/parser/parser_locks.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>

#include "encoder/parser/runtime_binding.h"
#include "support/CPPUtils.h"

namespace {

using runtime_lock = antlrcpp::SingleWriteMultipleReadLock;

// The locks the thread holds for writing, innermost last. The runtime holds one at a time (two at
// most); a thread that held more than the ledger keeps still works, only those beyond it are not
// released. Read locks are not kept: the runtime's read sections are look-ups that allocate
// nothing, so no exception leaves one, and they are taken at every step of a parse, where the
// thread-local ledger would cost a sixth of the parse.
struct held_locks {
    static constexpr int capacity = 8;
    runtime_lock* lock[capacity];
    int count;
    // Lock calls made through these definitions on the thread.
    unsigned long calls;
};

// Trivial: no constructor or destructor for the C library to run at thread start or end.
thread_local held_locks t_held;

void note_taken(runtime_lock* lock) noexcept {
    ++t_held.calls;
    if (t_held.count >= held_locks::capacity) return;
    t_held.lock[t_held.count++] = lock;
}

bool note_released(runtime_lock* lock) noexcept {
    for (int i = t_held.count - 1; i >= 0; --i) {
        if (t_held.lock[i] != lock) continue;
        for (int j = i + 1; j < t_held.count; ++j) t_held.lock[j - 1] = t_held.lock[j];
        --t_held.count;
        return true;
    }
    return false;
}

bool held_here(const runtime_lock* lock) noexcept {
    for (int i = 0; i < t_held.count; ++i) {
        if (t_held.lock[i] == lock) return true;
    }
    return false;
}

// The runtime's two table locks, static members of its simulators' base.
struct simulator_locks : antlr4::atn::ATNSimulator {
    static runtime_lock& states() { return _stateLock; }
    static runtime_lock& edges() { return _edgeLock; }
};

// The ATN's cache lock, a private member: named through an explicit instantiation, where access is
// not checked.
struct atn_cache_member {
    using type = std::mutex antlr4::atn::ATN::*;
    friend type member(atn_cache_member);
};
template <class Tag, typename Tag::type Member>
struct member_named {
    friend typename Tag::type member(Tag) { return Member; }
};
template struct member_named<atn_cache_member, &antlr4::atn::ATN::_mutex>;

} // namespace

// The runtime's lock calls, this library's own: the runtime reaches them through the slots that
// bind_runtime_lock_calls writes below.
namespace antlrcpp {

__attribute__((visibility("hidden"))) void SingleWriteMultipleReadLock::readLock() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (_waitingWriters != 0) _readerGate.wait(lock);
    ++_activeReaders;
}

// The wakes are made under the lock: a forked child makes the gates afresh, and so no wake of a
// parent's thread can still be touching them once the fork's holder has the lock.
__attribute__((visibility("hidden"))) void SingleWriteMultipleReadLock::readUnlock() {
    std::lock_guard<std::mutex> lock(_mutex);
    --_activeReaders;
    // Only the last reader out wakes a writer: the waits are otherwise left alone.
    if (_activeReaders == 0 && _waitingWriters != 0) _writerGate.notify_one();
}

__attribute__((visibility("hidden"))) void SingleWriteMultipleReadLock::writeLock() {
    std::unique_lock<std::mutex> lock(_mutex);
    ++_waitingWriters;
    while (_activeReaders != 0 || _activeWriters != 0) _writerGate.wait(lock);
    ++_activeWriters;
    note_taken(this);
}

__attribute__((visibility("hidden"))) void SingleWriteMultipleReadLock::writeUnlock() {
    std::lock_guard<std::mutex> lock(_mutex);
    --_activeWriters;
    --_waitingWriters;
    note_released(this);
    // Writers go first; once none waits, every reader may go.
    if (_waitingWriters != 0) {
        _writerGate.notify_one();
    } else {
        _readerGate.notify_all();
    }
}

} // namespace antlrcpp

namespace {

// The address of a member function that is not virtual (the first word of its pointer, by the
// Itanium C++ ABI).
template <class M>
void* function_address(M member) {
    static_assert(sizeof(member) == 2 * sizeof(void*));
    void* address = nullptr;
    std::memcpy(&address, &member, sizeof(address));
    return address;
}

// The runtime's table locks, as the runtime's own code reaches them, show which loaded object is
// the runtime this library parses with.
int bind_runtime_lock_calls() {
    const antlr_pp::import_binding bindings[] = {
        {"_ZN8antlrcpp27SingleWriteMultipleReadLock8readLockEv", function_address(&runtime_lock::readLock)},
        {"_ZN8antlrcpp27SingleWriteMultipleReadLock10readUnlockEv", function_address(&runtime_lock::readUnlock)},
        {"_ZN8antlrcpp27SingleWriteMultipleReadLock9writeLockEv", function_address(&runtime_lock::writeLock)},
        {"_ZN8antlrcpp27SingleWriteMultipleReadLock11writeUnlockEv", function_address(&runtime_lock::writeUnlock)},
    };
    return antlr_pp::bind_imports("_ZN6antlr43atn12ATNSimulator10_stateLockE", &antlr_pp::runtime_state_lock(), bindings,
                                  sizeof(bindings) / sizeof(bindings[0]));
}

int own_release() noexcept;
int own_held() noexcept { return t_held.count; }
unsigned long own_calls() noexcept { return t_held.calls; }

// The guard of one loaded copy of this library: the ledger its definitions keep and what its
// binding of the runtime's lock calls came to.
struct runtime_guard {
    int (*release)() noexcept;
    int (*held)() noexcept;
    unsigned long (*calls)() noexcept;
    const int* bound_slots;
};

int s_own_bound_slots = 0;
constinit const runtime_guard s_own_guard{&own_release, &own_held, &own_calls, &s_own_bound_slots};

} // namespace

namespace antlr_pp {

// The guard of the process (a runtime_guard): the first copy of this library that the process
// loads claims it, and every copy loaded beside it (another package's, one loaded with ctypes)
// finds it claimed and leaves the runtime's lock calls, their ledger and their hold across a fork
// to it. A vague-linkage object of default visibility: the loader gives every copy the first
// copy's (a unique symbol), whatever scope each was loaded in, and keeps every copy loaded to the
// process's end, so the claimed guard's functions stay in place.
inline constinit std::atomic<const void*> process_runtime_guard_v1 __attribute__((visibility("default"))){nullptr};

} // namespace antlr_pp

namespace {

// When the library is loaded: the runtime and its relocations are in place, no parse has begun.
bool claim_runtime_guard() {
    const void* claimed = nullptr;
    if (!antlr_pp::process_runtime_guard_v1.compare_exchange_strong(claimed, &s_own_guard)) return false;
    s_own_bound_slots = bind_runtime_lock_calls();
    return true;
}

const bool s_claimed = claim_runtime_guard();

// The process's guard; this copy's own until the claim (an allocation of another library's static
// initialisation may come first).
const runtime_guard& guard() noexcept {
    const void* claimed = antlr_pp::process_runtime_guard_v1.load(std::memory_order_acquire);
    return claimed != nullptr ? *static_cast<const runtime_guard*>(claimed) : s_own_guard;
}

// The process's fork holder holds the runtime's locks across a fork: one copy only, as a second
// holder would wait for the first. A copy of a build before the guard's claim that bound the
// runtime first holds them itself.
bool holds_runtime_locks_for_fork() noexcept {
    return &guard() == &s_own_guard && s_own_bound_slots != antlr_pp::imports_bound_elsewhere;
}

// What the fork handlers hold from before the fork until after it.
struct fork_hold {
    bool states = false;
    bool edges = false;
    static constexpr int atn_capacity = 4;
    std::mutex* caches[atn_capacity] = {};
    int cache_count = 0;
};
fork_hold s_fork_hold;

// Releases the write locks the calling thread's ledger holds: the guard's release.
int own_release() noexcept {
    int released = 0;
    while (t_held.count > 0) {
        const int i = t_held.count - 1;
        // The unlock takes the entry off the ledger; it throws only if the mutex is broken.
        try {
            t_held.lock[i]->writeUnlock();
        } catch (...) {
            t_held.count = i;
        }
        ++released;
    }
    return released;
}

} // namespace

namespace antlr_pp {

int release_parser_locks() noexcept { return guard().release(); }

int parser_locks_held() noexcept { return guard().held(); }

unsigned long parser_lock_calls() noexcept { return guard().calls(); }

int runtime_lock_calls_bound() noexcept { return *guard().bound_slots; }

const char* parser_guard_off_reason() noexcept {
    switch (runtime_lock_calls_bound()) {
    case imports_not_writable: return "the runtime's lock-call slots cannot be made writable";
    case imports_without_slot: return "the runtime makes its lock calls without slots";
    case imports_bound_elsewhere: return "another copy of this library bound the runtime's lock calls";
    default: return nullptr;
    }
}


antlrcpp::SingleWriteMultipleReadLock& runtime_state_lock() noexcept { return simulator_locks::states(); }

antlrcpp::SingleWriteMultipleReadLock& runtime_edge_lock() noexcept { return simulator_locks::edges(); }

std::mutex& atn_cache_lock(const antlr4::atn::ATN& atn) noexcept {
    return const_cast<antlr4::atn::ATN&>(atn).*member(atn_cache_member{});
}

void hold_parser_locks_for_fork(const antlr4::atn::ATN* const* atns, int count) noexcept {
    fork_hold& h = s_fork_hold;
    h = fork_hold{};
    // Writers exclude every reader and writer: once both are held, no thread is inside the tables.
    // Locks are never nested in the runtime, so taking both here waits for nothing but their
    // present sections. The grammar's ATNs are this copy's own, held by every copy.
    try {
        const bool runtime_locks = holds_runtime_locks_for_fork();
        h.states = runtime_locks && !held_here(&runtime_state_lock());
        if (h.states) runtime_state_lock().writeLock();
        h.edges = runtime_locks && !held_here(&runtime_edge_lock());
        if (h.edges) runtime_edge_lock().writeLock();
        for (int i = 0; i < count && h.cache_count < fork_hold::atn_capacity; ++i) {
            if (atns[i] == nullptr) continue;
            std::mutex& cache = atn_cache_lock(*atns[i]);
            cache.lock();
            h.caches[h.cache_count++] = &cache;
        }
    } catch (...) {
        // A broken mutex: what was taken is given back after the fork as usual.
    }
}

void release_parser_locks_after_fork(bool child) noexcept {
    fork_hold& h = s_fork_hold;
    // The forking thread took these mutexes: it unlocks them on both sides.
    for (int i = h.cache_count - 1; i >= 0; --i) h.caches[i]->unlock();
    const auto give_back = [child](bool taken, runtime_lock& lock) {
        if (!taken) return;
        if (!child) {
            lock.writeUnlock();
            return;
        }
        // The parent's threads that waited at the lock's gates left them counted there: the child's
        // lock starts afresh, as no thread of the child holds it or waits for it.
        note_released(&lock);
        new (&lock) runtime_lock();
    };
    try {
        give_back(h.edges, runtime_edge_lock());
        give_back(h.states, runtime_state_lock());
    } catch (...) {
    }
    h = fork_hold{};
}

} // namespace antlr_pp
