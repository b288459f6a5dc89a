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
// look-ups that allocate nothing). The runtime makes these calls through its procedure linkage
// table, so the definitions exported by the module and by the programs stand in for its own. A parse releases, when it ends, whatever its
// thread still holds: after a normal parse that is nothing; after an exception, the locks that the
// exception left held.
namespace antlr_pp {

// Releases the runtime's locks the calling thread still holds for writing; returns how many.
// Never throws, never allocates.
int release_parser_locks() noexcept;

// How many of the runtime's locks the calling thread holds for writing now.
int parser_locks_held() noexcept;

// The write-lock calls the calling thread made through these definitions: a parse that adds to
// its tables makes some, in a process where the definitions took the runtime's place.
unsigned long parser_lock_calls() noexcept;

// Releases the calling thread's parser locks when it ends, however the scope is left.
class parser_locks_release {
public:
    parser_locks_release() noexcept = default;
    ~parser_locks_release() { release_parser_locks(); }
    parser_locks_release(const parser_locks_release&) = delete;
    parser_locks_release& operator=(const parser_locks_release&) = delete;
};

} // namespace antlr_pp
