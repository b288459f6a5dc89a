#include "encoder/parser/parser_locks.h"

#include <cstddef>
#include <mutex>

#include "support/CPPUtils.h"

namespace {

// The locks the thread holds for writing, innermost last. The runtime holds one at a time (two at
// most); a thread that held more than the ledger keeps still works, only those beyond it are not
// released. Read locks are not kept: the runtime's read sections are look-ups that allocate
// nothing, so no exception leaves one, and they are taken at every step of a parse, where the
// thread-local ledger would cost a sixth of the parse.
struct held_locks {
    static constexpr int capacity = 8;
    antlrcpp::SingleWriteMultipleReadLock* lock[capacity];
    int count;
    // Lock calls made through these definitions on the thread.
    unsigned long calls;
};

// Trivial: no constructor or destructor for the C library to run at thread start or end.
thread_local held_locks t_held;

void note_taken(antlrcpp::SingleWriteMultipleReadLock* lock) noexcept {
    ++t_held.calls;
    if (t_held.count >= held_locks::capacity) return;
    t_held.lock[t_held.count++] = lock;
}

void note_released(antlrcpp::SingleWriteMultipleReadLock* lock) noexcept {
    for (int i = t_held.count - 1; i >= 0; --i) {
        if (t_held.lock[i] != lock) continue;
        for (int j = i + 1; j < t_held.count; ++j) t_held.lock[j - 1] = t_held.lock[j];
        --t_held.count;
        return;
    }
}

} // namespace

// The runtime's lock calls, exported so that they take the place of its own.
namespace antlrcpp {

__attribute__((visibility("default"))) void SingleWriteMultipleReadLock::readLock() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (_waitingWriters != 0) _readerGate.wait(lock);
    ++_activeReaders;
}

__attribute__((visibility("default"))) void SingleWriteMultipleReadLock::readUnlock() {
    bool wake_writer = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        --_activeReaders;
        wake_writer = _activeReaders == 0 && _waitingWriters != 0;
    }
    // Only the last reader out wakes a writer: the waits are otherwise left alone.
    if (wake_writer) _writerGate.notify_one();
}

__attribute__((visibility("default"))) void SingleWriteMultipleReadLock::writeLock() {
    std::unique_lock<std::mutex> lock(_mutex);
    ++_waitingWriters;
    while (_activeReaders != 0 || _activeWriters != 0) _writerGate.wait(lock);
    ++_activeWriters;
    note_taken(this);
}

__attribute__((visibility("default"))) void SingleWriteMultipleReadLock::writeUnlock() {
    bool writers_wait = false;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        --_activeWriters;
        --_waitingWriters;
        note_released(this);
        writers_wait = _waitingWriters != 0;
    }
    // Writers go first; once none waits, every reader may go.
    if (writers_wait) {
        _writerGate.notify_one();
    } else {
        _readerGate.notify_all();
    }
}

} // namespace antlrcpp

namespace antlr_pp {

int release_parser_locks() noexcept {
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

int parser_locks_held() noexcept { return t_held.count; }

unsigned long parser_lock_calls() noexcept { return t_held.calls; }

} // namespace antlr_pp
