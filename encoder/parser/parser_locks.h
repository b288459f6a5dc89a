#pragma once
// The ANTLR runtime guards the prediction tables its recognizers share (the DFA states and edges of
// every parser and lexer in the process) with two process-wide locks whose lock and unlock are
// separate calls. An exception between the two (std::bad_alloc when an insertion into a table finds
// no memory) leaves a lock held for ever, and every later parse of the process, on any thread,
// waits for it: a parse stage under memory pressure hangs instead of failing.
//
// parser_locks.cpp defines the runtime's four lock calls again (same contract: one writer or many
// readers, waiting writers first) and keeps, per thread, which of those locks the thread holds for
// writing (the runtime's insertions into the tables, where it allocates; its read sections are
// look-ups that allocate nothing). The definitions are this library's own (not exported), and
// when the library is loaded it writes them into the runtime's slots for its lock calls
// (runtime_binding.h): the runtime's calls reach them however the process loaded the runtime
// (as this library's dependency, before it, or preloaded). A parse releases, when it ends,
// whatever its thread still holds: after a normal parse that is nothing; after an exception, the
// locks that the exception left held.
//
// A process may load more than one copy of this library (an installed package beside one built
// elsewhere, a copy loaded with ctypes): the first copy loaded binds the runtime and keeps the
// ledger for all, and the others leave both to it (their parses release through its ledger).
// When the runtime cannot be bound (its slots cannot be made writable, its lock calls have no
// slots), parses run without the guard, and the first parse of each copy says so in a warning.
//
// Across a fork the locks, and the lock of the grammar's shared ATN (its cache of the tokens that
// follow a state), are held by the forking thread, so no thread of the parent is inside the tables
// then; the parent gets them back, the child gets them afresh (the parent's other threads, which
// may have waited on them, are not there): a child parses whatever the parent's threads did. The
// runtime's locks are held by the first copy's handler alone, each copy's ATNs by its own.
#include <antlr4-runtime.h>

#include <mutex>

namespace antlr_pp {

// Releases the runtime's locks the calling thread still holds for writing; returns how many.
// Never throws, never allocates.
int release_parser_locks() noexcept;

// How many of the runtime's locks the calling thread holds for writing now.
int parser_locks_held() noexcept;

// The write-lock calls the calling thread made through these definitions: a parse that adds to
// its tables makes some.
unsigned long parser_lock_calls() noexcept;

// The runtime's lock-call slots that the process's guard pointed at its definitions (the runtime
// makes its four calls through one slot each), or a code of bind_imports below zero when they
// could not be bound (runtime_binding.h).
int runtime_lock_calls_bound() noexcept;

// Why parses run without the guard, or null when the guard is on.
const char* parser_guard_off_reason() noexcept;

// The runtime's two table locks (of its DFA states and of their edges) and the lock of an ATN's
// cache of the tokens that follow each state, a private member reached by name.
antlrcpp::SingleWriteMultipleReadLock& runtime_state_lock() noexcept;
antlrcpp::SingleWriteMultipleReadLock& runtime_edge_lock() noexcept;
std::mutex& atn_cache_lock(const antlr4::atn::ATN& atn) noexcept;

// The fork handlers' part: before the fork, waits until no thread of the process is inside the
// runtime's tables or the cache of `atns` (the shared ATNs the process's recognizers use; null
// entries are skipped) and keeps them so; after it, gives them back in the parent and makes them
// afresh in the child. Called by the forking thread, which must not be inside the runtime.
void hold_parser_locks_for_fork(const antlr4::atn::ATN* const* atns, int count) noexcept;
void release_parser_locks_after_fork(bool child) noexcept;

// Releases the calling thread's parser locks when it ends, however the scope is left.
class parser_locks_release {
public:
    parser_locks_release() noexcept = default;
    ~parser_locks_release() { release_parser_locks(); }
    parser_locks_release(const parser_locks_release&) = delete;
    parser_locks_release& operator=(const parser_locks_release&) = delete;
};

} // namespace antlr_pp
