#include "core/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <exception>

#include "core/file_open.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/string_utils.h"

namespace zt::fs {

namespace {

void log_error(int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, "write_whole_file", line, text);
}

// A name beside `target` for its temporary file: the target's own name, cut so that the whole name
// stays within the folder's name limit, then ".tmp", the process id and a serial number.
std::string temporary_name(const std::string& target, uint64_t serial) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string own = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial);
    const size_t keep = std::min(own.size(), static_cast<size_t>(NAME_MAX) - suffix.size());
    return folder + own.substr(0, keep) + suffix;
}

// Creates the temporary file; for a file it replaces, with that file's owner and group where the
// process may give them, and its permission bits (group bits dropped when the group could not be
// kept, so the new file is readable by no one who could not read the old one). -1 with errno.
int create_temporary(std::string& temp, const std::string& target, const struct stat* old) {
    static std::atomic<uint64_t> serial{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name(target, ++serial);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old != nullptr ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0 || old == nullptr) return fd;
    if (::fchown(fd, old->st_uid, old->st_gid) != 0) (void)::fchown(fd, static_cast<uid_t>(-1), old->st_gid);
    struct stat now {};
    const bool known = ::fstat(fd, &now) == 0;
    mode_t mode = old->st_mode & 07777;
    if (!known || now.st_gid != old->st_gid) mode &= ~static_cast<mode_t>(S_IRWXG | S_ISGID);
    if (!known || now.st_uid != old->st_uid) mode &= ~static_cast<mode_t>(S_ISUID);
    if (::fchmod(fd, mode) != 0) {
        const int reason = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = reason;
        return -1;
    }
    return fd;
}

bool denied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// The missing folders of `path` as the caller named it; false when they cannot be made.
bool make_own_folder(const std::string& path) {
    std::string folder;
    if (!str_util::get_directory_from_path(path, folder)) return true;
    try {
        return service().create_path(folder);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

output_file::~output_file() {
    discard();
}

bool output_file::open(const std::string& path) {
    discard();
    path_ = path;
    truncated_ = false;
    const write_place place = resolve_write_place(path);
    target_ = place.path;
    int fd = -1;
    if (!place.regular) {
        // A device, a FIFO, a descriptor, a folder or a loop: written where it stands (or refused).
        fd = open_for_writing(target_, true);
    } else if (place.exists && ::access(target_.c_str(), W_OK) != 0) {
        // A file the user may not write is not replaced either.
        return false;
    } else {
        // Only the folders the caller named are made: never those a followed link leads into.
        if (!place.exists && !place.followed && !make_own_folder(path)) return false;
        // A file with more than one name is written in place, so that every name shows the new text.
        if (!place.exists || place.info.st_nlink <= 1)
            fd = create_temporary(temp_, target_, place.exists ? &place.info : nullptr);
        // A folder that takes no temporary file (read-only): an existing file is written in place.
        // Other failures (a full disk) leave the file as it is.
        const bool in_place = place.exists && (place.info.st_nlink > 1 || (fd < 0 && denied(errno)));
        if (fd < 0) temp_.clear();
        if (in_place) {
            fd = open_for_writing(target_, true);
            truncated_ = fd >= 0;
        }
    }
    if (fd < 0) return false;
    if (!file_.attach(fd, path_, write_mode)) {
        const int reason = errno;
        ::close(fd);
        discard();
        errno = reason;
        return false;
    }
    return true;
}

write_result output_file::finish(bool written) {
    const bool closed = file_.close();
    if (!written || !closed) {
        log_error(__LINE__, [&] {
            if (truncated_)
                return ssb("Cannot write file <%s>: the file, written in place, is incomplete.", path_)
                    .c_str();
            return ssb(written ? "Cannot close file <%s>: its data may be lost, so the file is not written."
                               : "Cannot write file <%s>: the file is not written.",
                       path_)
                .c_str();
        });
        discard();
        return write_result::write_failed;
    }
    if (!temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) {
        log_error(__LINE__, [&] {
            return ssb("Cannot rename <%s> to <%s>: the file is not written.", temp_, target_).c_str();
        });
        discard();
        return write_result::write_failed;
    }
    temp_.clear();
    return write_result::written;
}

void output_file::discard() {
    file_.close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

} // namespace zt::fs
