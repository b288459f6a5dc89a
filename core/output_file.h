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
    // replaces the target); otherwise the temporary is removed, so the old file stays whole. Logs an
    // error line naming the file when it is not written.
    write_result finish(bool written);

private:
    void discard();
    // Ends a write whose rename cannot be made by copying the temporary into the file it replaces.
    write_result write_in_place();

    std::string path_;       // as the caller named it
    std::string target_;     // the file that gets the text
    std::string temp_;       // the temporary beside it; empty when written in place
    bool truncated_ = false; // a regular file written in place
    std::optional<struct stat> replaced_; // the existing regular file the text replaces
    stdio_file file_;
};

} // namespace zt::fs
