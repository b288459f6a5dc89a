/*
 * Wraps a C stdio stream in a handle that opens files by name or takes over a descriptor, then
 * reads, writes, seeks and measures them. Both ways in first close what was open and get their
 * stream from stream_of, which picks a waiting pipe stream or a plain one. A null stream pointer
 * means closed, and the public operations test it before touching the stream. The stored mode then
 * decides whether reading or writing is allowed and whether the size must be measured again.
 */
#include "core/stdio_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "core/file_open.h"
#include "core/log_manager.h"

namespace zt::fs {

namespace {

// The text is handed on as a callable, so the message is not built at this point.
void log_line(int level, const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(static_cast<logs::level_type>(level), logs::core, 0, function, line, text);
}

// A pipe's stream waits for text or room with the stop request and is never cut short by a signal;
// so does one that writes to a terminal or another device whose writes may wait.
std::FILE* stream_of(int fd, const std::string& name, file_mode mode, bool lines) {
    if (mode == read_mode ? is_pipe_descriptor(fd) : writes_may_wait(fd))
        return open_pipe_stream(fd, name, mode != read_mode, lines);
    return ::fdopen(fd, mode == read_mode ? "rb" : "wb");
}

} // namespace

// Only the part before the NUL goes into the message: for "ab", NUL, "cd" the line shows "ab" and
// position 2.
bool refuse_nul_path(const char* function, const std::string& path) {
    const size_t at = path.find('\0');
    if (at == std::string::npos) return false;
    log_line(logs::error, function, __LINE__, [&] {
        return ssb("File name <%s> holds a NUL byte at position %zu: it is refused.", path.substr(0, at), at).c_str();
    });
    return true;
}

stdio_file::~stdio_file() {
    close();
}

// Silent mode changes only the level of a line; return values and errno stay the same.
int stdio_file::failure_level(int normal_level) const {
    return silent_ ? logs::console_only : normal_level;
}

bool stdio_file::inner_fopen(const std::string& name, file_mode mode) {
    if (handle_ != nullptr) {
        log_line(failure_level(logs::error), "inner_fopen", __LINE__,
                 [&] { return ssb("Cannot open file: <%s>. File is opened now.", name).c_str(); });
        return false;
    }
    if (refuse_nul_path("inner_fopen", name)) {
        // Set after the log line, because logging may itself change errno.
        errno = EINVAL;
        return false;
    }
    // Gives errno a defined value for a mode outside the three cases, where fd stays -1 and no
    // open call sets a reason.
    errno = EINVAL;
    int fd = -1;
    switch (mode) {
    case read_mode: fd = open_for_reading(name); break;
    case write_mode: fd = open_for_writing(name, true); break;
    case append_mode: fd = open_for_writing(name, false); break;
    }
    // The descriptor was opened with the flags it needs: the stream adds no truncation or append.
    handle_ = fd >= 0 ? stream_of(fd, name, mode, line_output_) : nullptr;
    if (handle_ == nullptr) {
        // The caller may tell a lasting failure from a want of memory by errno: the line keeps it.
        const int reason = errno;
        // When the descriptor opened but no stream could be made, nothing else owns it, so it is
        // closed here. Both this close and the log line may overwrite errno, which is why it is
        // saved before and put back after them.
        if (fd >= 0) ::close(fd);
        log_line(failure_level(logs::error), "inner_fopen", __LINE__,
                 [&] { return ssb("Cannot open file: <%s> ", name).c_str(); });
        errno = reason;
        return false;
    }
    return true;
}

// The earlier file is closed even if the new one then fails to open. In that case the stored mode
// and name still belong to the earlier file, and a later clear() would reopen that one.
bool stdio_file::open(const std::string& name, file_mode mode) {
    close();
    if (!inner_fopen(name, mode)) return false;
    mode_ = mode;
    file_name_ = name;
    calc_file_size();
    return true;
}

// On success the stream owns the descriptor and close() closes it. On failure, unlike inner_fopen,
// the descriptor is left to the caller and no line is logged here; a negative fd fails without
// trying.
bool stdio_file::attach(int fd, const std::string& name, file_mode mode) {
    close();
    handle_ = fd >= 0 ? stream_of(fd, name, mode, line_output_) : nullptr;
    if (handle_ == nullptr) return false;
    mode_ = mode;
    file_name_ = name;
    calc_file_size();
    return true;
}

// Needs an open stream, as do inner_ftell and calc_file_size: the callers test the handle first.
bool stdio_file::inner_fseek(int64_t offset, int origin) const {
    return fseeko(handle_, static_cast<off_t>(offset), origin) == 0;
}

int64_t stdio_file::inner_ftell() const {
    return static_cast<int64_t>(ftello(handle_));
}

// Measures by seeking to the end and back, so the caller's position is kept: at position 4 of a
// 10-byte file it reads 10 and returns to 4. Seeking also writes out buffered data, so bytes still
// in the buffer are counted. A stream that cannot seek, such as a pipe, gets size 0.
void stdio_file::calc_file_size() const {
    const int64_t here = inner_ftell();
    inner_fseek(0, SEEK_END);
    const int64_t end = inner_ftell();
    file_size_ = end > 0 ? static_cast<uint64_t>(end) : 0;
    if (here < 0 || !inner_fseek(here, SEEK_SET)) file_size_ = 0;
}

// False also when nothing was open, without a log line. Buffered data is written out here, so an
// earlier write can turn out to have failed only now.
bool stdio_file::close() {
    if (handle_ == nullptr) return false;
    const int rc = std::fclose(handle_);
    // Cleared before the result is looked at: after fclose the stream is gone even when it reports
    // an error, and a second fclose on it would be undefined.
    handle_ = nullptr;
    if (rc != 0) {
        log_line(failure_level(logs::warning), "close", __LINE__,
                 [&] { return ssb("Cannot close file <%s>. Error: <%d>", file_name_, rc).c_str(); });
        return false;
    }
    return true;
}

// Hands the buffered bytes to the system; it does not force them onto the disk.
bool stdio_file::flush() {
    if (handle_ == nullptr) {
        log_line(failure_level(logs::error), "flush", __LINE__,
                 [&] { return ssb("File was not be opened for flushing! File: <%s>", file_name_).c_str(); });
        return false;
    }
    const int rc = std::fflush(handle_);
    if (rc != 0) {
        log_line(failure_level(logs::error), "flush", __LINE__,
                 [&] { return ssb("Cannot flush file <%s>. Error: <%d>", file_name_, rc).c_str(); });
        return false;
    }
    return true;
}

// Empties the file by closing it and opening the stored name again with truncation. The handle
// ends in write_mode even if it was reading or appending before; if the reopening fails, it stays
// closed.
void stdio_file::clear() {
    close();
    if (inner_fopen(file_name_, write_mode)) {
        mode_ = write_mode;
        calc_file_size();
        return;
    }
    log_line(failure_level(logs::warning), "clear", __LINE__,
             [&] { return ssb("Cannot clear the file: <%s>", file_name_).c_str(); });
}

bool stdio_file::set_position(uint64_t position) {
    if (handle_ == nullptr) {
        log_line(logs::error, "set_position", __LINE__,
                 [&] { return ssb("File was not be opened for set_pos! File: <%s>", file_name_).c_str(); });
        return false;
    }
    return inner_fseek(static_cast<int64_t>(position), SEEK_SET);
}

bool stdio_file::set_position_to_end() {
    if (handle_ == nullptr) {
        log_line(logs::error, "set_position_to_end", __LINE__, [&] {
            return ssb("File was not be opened for set_position_to_end()! File: <%s>", file_name_).c_str();
        });
        return false;
    }
    return inner_fseek(0, SEEK_END);
}

// A closed handle gives 0, while an open stream without a position gives -1.
int64_t stdio_file::get_position() const {
    if (handle_ == nullptr) {
        log_line(logs::error, "get_position", __LINE__,
                 [&] { return ssb("File was not be opened for get_pos! File: <%s>", file_name_).c_str(); });
        return 0;
    }
    return inner_ftell();
}

uint64_t stdio_file::get_file_size() const {
    if (handle_ == nullptr) {
        log_line(logs::error, "get_file_size", __LINE__, [&] {
            return ssb("File was not be opened for get_file_size()! File: <%s>", file_name_).c_str();
        });
        return 0;
    }
    // Writing changes the size, so it is measured anew on each call; when reading, the value taken
    // at opening is returned.
    if (mode_ != read_mode) calc_file_size();
    return file_size_;
}

// Returns the bytes the stream accepted, which may still sit in its buffer. A count below size
// means a write failed, and failed() then tells so.
size_t stdio_file::write_buf(const void* data, size_t size) {
    if (handle_ == nullptr) {
        log_line(logs::error, "write_buf", __LINE__,
                 [] { return ssb("File was not be opened !", "").c_str(); });
        return 0;
    }
    if (mode_ == read_mode) {
        log_line(failure_level(logs::error), "write_buf", __LINE__,
                 [&] { return ssb("File <%s> was opened in read-only mode !", file_name_).c_str(); });
        return 0;
    }
    return std::fwrite(data, 1, size, handle_);
}

size_t stdio_file::read_buf(void* data, size_t size) const {
    if (handle_ == nullptr) {
        log_line(logs::error, "read_buf", __LINE__,
                 [] { return ssb("File was not be opened !", "").c_str(); });
        return 0;
    }
    // Append mode is refused as well, since its stream is opened for writing only.
    if (mode_ != read_mode) {
        log_line(failure_level(logs::error), "read_buf", __LINE__,
                 [] { return ssb("File has write-only mode !", "").c_str(); });
        return 0;
    }
    return std::fread(data, 1, size, handle_);
}

// The stream's error mark outlasts later successful calls, so one check after a series of reads or
// writes is enough. Ask before close(): a closed handle reports false.
bool stdio_file::failed() const {
    return handle_ != nullptr && std::ferror(handle_) != 0;
}

} // namespace zt::fs
