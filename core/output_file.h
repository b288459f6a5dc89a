#pragma once
// One file written whole (the rule of write_whole_file): opened at the place its path leads to,
// filled through its stream, then finished. One thread at a time; the object owns its temporary
// file and removes it when the write is not finished.
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>

#include "core/stdio_file.h"

namespace zt::fs {

enum class write_result : uint8_t { written, open_failed, write_failed };

// Whether `path` (links followed) leads to no file in a folder: a device, a FIFO or a descriptor
// (such as /dev/stdout). Such a target is written as named: a writer that derives its file's name
// (an extension, a prefix) leaves it as it is, and makes no file beside it.
bool written_as_named(const std::string& path);

// For a process about to end at once (_exit) while other threads may be writing files: each write
// still filling its temporary loses it (the old file stays whole, nothing is left behind) and
// never finishes; each write that is renaming or copying its finished text into place ends first
// (a bounded step that calls nothing but the system). Any thread; the process must end right
// after, for writes that begin or finish from then on wait for that end.
void end_writes_under_way() noexcept;

class output_file {
public:
    output_file() = default;
    output_file(const output_file&) = delete;
    output_file& operator=(const output_file&) = delete;
    ~output_file();

    // Opens the place `path` leads to (see write_whole_file); false when it cannot be opened, with
    // errno telling why and no line logged, except the refusal of a FIFO without a reader.
    bool open(const std::string& path);
    i_file& file() { return file_; }
    std::FILE* stream() const { return file_.stream(); }
    // Closes the file. With `written` and a clean close the text becomes the file's (the temporary
    // replaces the target, or is copied into it); otherwise the temporary is removed, so the old
    // file stays whole. Logs an error line naming the file when it is not written.
    write_result finish(bool written);

private:
    void discard();
    // Puts the finished temporary in place: renamed over the target, or copied into it where the
    // target keeps its inode. Calls nothing but the system (an end of the process waits for it);
    // the line of a failure goes to `failure`.
    write_result commit(std::string& failure);
    // After the temporary and the target exchanged names: the old file's name goes, and a file
    // linked meanwhile gets the new text and its name back.
    write_result settle_replaced(const struct stat& old);

    std::string path_;       // as the caller named it
    std::string target_;     // the file that gets the text
    std::string temp_;       // the temporary with the new text; empty for a file written as it goes
    int temp_fd_ = -1;       // the temporary, for its rights and its copy into the target
    int target_fd_ = -1;     // the target opened to be written in place
    bool in_place_ = false;  // the target keeps its inode: the temporary is copied into it
    bool kept_ = false;      // the temporary outlives a failed copy, for its text
    std::optional<struct stat> replaced_; // the existing regular file the text replaces
    stdio_file file_;
};

} // namespace zt::fs
