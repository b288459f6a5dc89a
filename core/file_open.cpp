#include "core/file_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/log_manager.h"
#include "core/run_stop.h"
#include "core/standard_streams.h"
#include "core/static_string.h"

namespace zt::fs {

namespace stdfs = std::filesystem;

namespace {

void log_error(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, function, line, text);
}

bool on_proc_file_system(const std::string& path) {
    const std::string folder = stdfs::path(path).parent_path().string();
    struct statfs info {};
    return ::statfs(folder.empty() ? "." : folder.c_str(), &info) == 0 && info.f_type == PROC_SUPER_MAGIC;
}

// The link under /proc that `path` reaches through its chain of links (the path itself when it is
// one); empty when the chain ends elsewhere.
std::string proc_link_of(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return std::string();
        if (on_proc_file_system(current)) return current;
        std::error_code ec;
        stdfs::path next = stdfs::read_symlink(current, ec);
        if (ec) return std::string();
        if (next.is_relative()) next = stdfs::path(current).parent_path() / next;
        current = next.string();
    }
    return std::string();
}

// The descriptor number a /proc link names (…/fd/N), or -1.
int descriptor_number(const std::string& link) {
    const stdfs::path p(link);
    if (p.parent_path().filename() != "fd") return -1;
    const std::string digits = p.filename().string();
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
        return -1;
    return std::stoi(digits);
}

bool pipe_like(mode_t mode) {
    return S_ISFIFO(mode) || S_ISSOCK(mode);
}

// Until the pipe holds data or its writer has closed it: true. False on a stop request of the
// calling thread's run, or, outside any run (where no request can come), after `wait_ms`.
bool wait_for_writer(int fd, int64_t wait_ms) {
    const bool in_run = current_run_stop() != nullptr;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
    for (;;) {
        struct pollfd p {
            fd, POLLIN, 0
        };
        const int ready = ::poll(&p, 1, 20);
        if (ready > 0) return true;
        if (ready < 0 && errno != EINTR) return true; // the read that follows reports the failure
        if (in_run ? run_stop_requested() : std::chrono::steady_clock::now() >= until) return false;
    }
}

bool set_blocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    return flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;
}

int fail_with(int fd, int reason) {
    if (fd >= 0) ::close(fd);
    errno = reason;
    return -1;
}

} // namespace

write_place resolve_write_place(const std::string& path) {
    write_place place;
    std::string current = path;
    for (int hop = 0; hop < 40; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            place.path = current;
            place.regular = true;
            return place;
        }
        if (!S_ISLNK(info.st_mode)) {
            place.path = current;
            place.exists = true;
            place.regular = S_ISREG(info.st_mode);
            place.info = info;
            return place;
        }
        std::error_code ec;
        stdfs::path next = stdfs::read_symlink(current, ec);
        if (ec || on_proc_file_system(current)) break;
        if (next.is_relative()) next = stdfs::path(current).parent_path() / next;
        current = next.string();
        place.followed = true;
    }
    place = write_place{};
    place.path = path;
    place.exists = ::stat(path.c_str(), &place.info) == 0;
    return place;
}

int shared_descriptor(const std::string& path, int access, bool pipes_only) {
    const std::string link = proc_link_of(path);
    const int number = link.empty() ? -1 : descriptor_number(link);
    if (number < 0) return -1;
    struct stat by_path {};
    struct stat by_descriptor {};
    if (::stat(path.c_str(), &by_path) != 0 || ::fstat(number, &by_descriptor) != 0) return -1;
    if (by_path.st_dev != by_descriptor.st_dev || by_path.st_ino != by_descriptor.st_ino) return -1;
    if (pipes_only && !pipe_like(by_descriptor.st_mode)) return -1;
    const int flags = ::fcntl(number, F_GETFL);
    const int mode = flags & O_ACCMODE;
    if (flags < 0 || (mode != O_RDWR && mode != access)) return -1;
    flush_standard_streams();
    return ::fcntl(number, F_DUPFD_CLOEXEC, 3);
}

int open_for_writing(const std::string& path, bool truncate) {
    const int shared = shared_descriptor(path, O_WRONLY, false);
    if (shared >= 0) return shared;
    struct stat info {};
    const bool exists = ::stat(path.c_str(), &info) == 0;
    if (exists && S_ISFIFO(info.st_mode)) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0 && errno == ENXIO) {
            log_error("open_for_writing", __LINE__, [&] { return ssb("no reader on <%s>", path).c_str(); });
            return fail_with(-1, ENXIO);
        }
        if (fd < 0) return -1;
        return set_blocking(fd) ? fd : fail_with(fd, errno);
    }
    if (exists && (!S_ISREG(info.st_mode) || !proc_link_of(path).empty()))
        return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (truncate ? O_TRUNC : O_APPEND), 0666);
}

int open_for_reading(const std::string& path, int64_t wait_ms) {
    int fd = shared_descriptor(path, O_RDONLY, true);
    const bool shared = fd >= 0;
    if (!shared) {
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0 || !S_ISFIFO(info.st_mode))
            return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return -1;
    }
    if (!wait_for_writer(fd, wait_ms)) {
        log_error("open_for_reading", __LINE__, [&] { return ssb("no writer on <%s>", path).c_str(); });
        return fail_with(fd, EAGAIN);
    }
    // A shared descriptor keeps the flags its owner gave it.
    return shared || set_blocking(fd) ? fd : fail_with(fd, errno);
}

bool is_pipe(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && pipe_like(info.st_mode);
}

memory_file::memory_file() : fd_(::memfd_create("tvx_memory_file", MFD_CLOEXEC)) {
    if (fd_ >= 0) name_ = "/proc/self/fd/" + std::to_string(fd_);
}

memory_file::~memory_file() {
    if (fd_ >= 0) ::close(fd_);
}

bool memory_file::write_text(const std::string& text) {
    if (fd_ < 0 || ::ftruncate(fd_, 0) != 0) return false;
    for (size_t done = 0; done < text.size();) {
        const ssize_t put = ::pwrite(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<size_t>(put);
    }
    return true;
}

bool memory_file::read_text(std::string& text) const {
    text.clear();
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0) return false;
    text.resize(static_cast<size_t>(info.st_size));
    for (size_t done = 0; done < text.size();) {
        const ssize_t got = ::pread(fd_, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

} // namespace zt::fs
