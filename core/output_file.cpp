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
#include "core/file_rights.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/string_utils.h"

namespace zt::fs {

namespace {

void log_error(int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, "write_whole_file", line, text);
}

// A name beside `target` for its temporary file: the target's own name, cut on a character boundary
// (UTF-8: never inside a character) so that the whole name stays within the folder's name limit,
// then ".tmp", the process id and a serial number.
std::string temporary_name(const std::string& target, uint64_t serial) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string own = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial);
    size_t keep = std::min(own.size(), static_cast<size_t>(NAME_MAX) - suffix.size());
    while (keep > 0 && keep < own.size() && (static_cast<unsigned char>(own[keep]) & 0xC0) == 0x80) --keep;
    return folder + own.substr(0, keep) + suffix;
}

bool denied(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Whether `target` (described by `info`) lies in a sticky folder (such as /tmp) that lets only the
// file's owner and the folder's replace or remove it, and the process is neither: a temporary given
// the file's owner could then be neither renamed over it nor removed.
bool in_others_sticky_folder(const std::string& target, const struct stat& info) {
    const size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
    struct stat folder_info {};
    if (::stat(folder.c_str(), &folder_info) != 0 || (folder_info.st_mode & S_ISVTX) == 0) return false;
    const uid_t self = ::geteuid();
    return info.st_uid != self && folder_info.st_uid != self;
}

// Creates the temporary file; for a file it replaces, with that file's rights (copy_rights). -1 with
// errno; EPERM also when the rights cannot be kept.
int create_temporary(std::string& temp, const std::string& target, const struct stat* old) {
    static std::atomic<uint64_t> serial{0};
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name(target, ++serial);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old != nullptr ? 0600 : 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0 || old == nullptr || copy_rights(fd, target, *old)) return fd;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = EPERM;  // the file is written in place instead
    return -1;
}

// An existing regular file opened to be written in place: the same file as `info` (not one put in
// its place since), truncated when `truncate`. -1 with errno.
int open_in_place(const std::string& target, const struct stat& info, bool truncate) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat now {};
    int reason = 0;
    if (::fstat(fd, &now) != 0) reason = errno;
    else if (!S_ISREG(now.st_mode) || now.st_dev != info.st_dev || now.st_ino != info.st_ino) reason = ESTALE;
    else if (truncate && ::ftruncate(fd, 0) != 0) reason = errno;
    if (reason != 0) {
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

// Copies the whole text of `from` into `to` (open for writing); false on a failed read or write.
bool copy_text(const std::string& from, int to) {
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(to, buffer + done, static_cast<size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!ok) break;
    }
    ::close(in);
    return ok;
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

bool written_as_named(const std::string& path) {
    const write_place place = resolve_write_place(path);
    return place.exists && !place.regular && !S_ISDIR(place.info.st_mode);
}

output_file::~output_file() {
    discard();
}

bool output_file::open(const std::string& path) {
    discard();
    path_ = path;
    truncated_ = false;
    replaced_.reset();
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
        // A file with more than one name is written in place, so that every name shows the new text;
        // so is another user's file in a sticky folder, which no temporary could replace.
        const bool shared = place.exists && (place.info.st_nlink > 1 || in_others_sticky_folder(target_, place.info));
        if (!shared) fd = create_temporary(temp_, target_, place.exists ? &place.info : nullptr);
        // A folder that takes no temporary file (read-only), or a file whose rights a new file could
        // not keep (another owner, an ACL the file system refuses): an existing file is written in
        // place. Other failures (a full disk) leave the file as it is.
        const bool in_place = shared || (place.exists && fd < 0 && denied(errno));
        if (fd < 0) temp_.clear();
        if (in_place) {
            fd = open_in_place(target_, place.info, true);
            truncated_ = fd >= 0;
        }
        if (place.exists) replaced_ = place.info;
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
    if (!temp_.empty() && ::rename(temp_.c_str(), target_.c_str()) != 0) return write_in_place();
    temp_.clear();
    return write_result::written;
}

write_result output_file::write_in_place() {
    // A rename that cannot be made (a file mounted on its name, another user's file in a sticky
    // folder): the file it would replace, still there and writable, gets the text in place.
    const int fd = replaced_ ? open_in_place(target_, *replaced_, false) : -1;
    if (fd < 0) {
        log_error(__LINE__, [&] {
            return ssb("Cannot rename <%s> to <%s>: the file is not written.", temp_, target_).c_str();
        });
        discard();
        return write_result::write_failed;
    }
    const bool copied = ::ftruncate(fd, 0) == 0 && copy_text(temp_, fd);
    const bool closed = ::close(fd) == 0;
    discard();
    if (copied && closed) return write_result::written;
    log_error(__LINE__, [&] {
        return ssb("Cannot write file <%s>: the file, written in place, is incomplete.", path_).c_str();
    });
    return write_result::write_failed;
}

void output_file::discard() {
    file_.close();
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

} // namespace zt::fs
