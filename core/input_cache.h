#pragma once
// Inputs read once per run, and the openings of pipes whose text a read took.
//
// A pipe, FIFO or socket gives its text once: within a run, the first read of such an input to its
// end (read_input_text) keeps its text, and every later open of the same input (what the path leads
// to, by device and inode) by that run, on any of its threads, reads the kept text from memory, so
// every engine and every reader of the run takes that same text and none waits for a writer again.
// A regular file is read anew at each open.
//
// A pipe or socket of this process reached through its descriptor (/dev/stdin, /proc/self/fd/N,
// /dev/fd/N of a process substitution, links to them) whose text a read took, whole or in part, is
// drained: every later open of that same opening but those of the run that keeps its text is
// refused (-1 with errno ENODATA and the error line "no text left on <path>: ..."). The mark belongs
// to the opening (the open file description the descriptor stands for), not to the file nor to the
// descriptor's number: a duplicate of the descriptor (dup, os.dup) reaches the same drained opening,
// while once the program closes that opening and opens the FIFO again, with a new writer, a
// descriptor, at any number, stands for a new text that a later run reads. A FIFO opened by its name
// is read anew by every later run.
// Thread-safe: one lock, held only for the lookups; a forked child starts with the parent's marks.
#include <memory>
#include <string>

namespace zt {
class run_stop_state;
}

namespace zt::fs {

class run_input_scope {
public:
    // Keeps the texts read by the run whose stop state is `run` until the scope ends; a scope on a
    // run that has one already shares its texts. Without `keep` (a run of one engine, which reads
    // its input once) no text is kept, but the pipes read are marked as read all the same.
    run_input_scope(std::shared_ptr<const run_stop_state> run, bool keep);
    ~run_input_scope();
    run_input_scope(const run_input_scope&) = delete;
    run_input_scope& operator=(const run_input_scope&) = delete;

private:
    std::shared_ptr<const run_stop_state> run_;
    bool keep_;
};

// For read_input_text: `text` was read from the pipe at `path`, to its end when `whole` (else it
// was given up on the way). Keeps a whole text for the calling thread's run and marks the opening
// of a pipe of this process as drained.
void note_pipe_read(const std::string& path, const std::string& text, bool whole);

// For open_for_reading. A descriptor on the text the calling thread's run keeps for `path` (`kept`
// true; -1 with errno when it cannot be opened), or nothing kept (`kept` false).
int open_kept_text(const std::string& path, bool& kept);

// For open_for_reading: true, with the error line and errno ENODATA, when `path` reaches an opening
// of a pipe of this process that a read drained.
bool refuse_drained_pipe(const std::string& path);

} // namespace zt::fs
