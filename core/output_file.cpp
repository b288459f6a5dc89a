#include "core/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <mutex>
#include <new>
#include <vector>

#include "core/file_open.h"
#include "core/file_rights.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/utf8_cut.h"

namespace zt::fs {

namespace {

void log_error(int line, const std::function<const char*()>& text) {
    logs::print_log(logs::error, logs::core, 0, "write_whole_file", line, text);
}

// The temporaries of the writes under way in the process, so that a process ending at once
// removes those still being filled and lets those being put in place finish.
struct writes_state {
    std::mutex mutex;
    std::condition_variable committed;
    std::vector<std::string> filling;
    int committing = 0;
    bool ending = false;
};

void hold_writes();
void release_writes();
void forget_parent_writes();

// Never destroyed: a write may go on while the static objects go.
writes_state& writes() {
    static writes_state* s = [] {
        writes_state* made = new writes_state();
        ::pthread_atfork(&hold_writes, &release_writes, &forget_parent_writes);
        return made;
    }();
    return *s;
}

void hold_writes() {
    writes().mutex.lock();
}

void release_writes() {
    writes().mutex.unlock();
}

// The child has none of the parent's other threads: their writes are not the child's to end.
void forget_parent_writes() {
    writes_state& s = writes();
    s.filling.clear();
    s.committing = 0;
    new (&s.committed) std::condition_variable();
    new (&s.mutex) std::mutex();
}

[[noreturn]] void wait_for_process_end() noexcept {
    for (;;) ::pause();
}

// Creates the temporary `name` (a new file) and counts it as being filled; -1 with errno.
int create_filling(const std::string& name, mode_t mode) {
    writes_state& s = writes();
    std::unique_lock<std::mutex> lock(s.mutex);
    if (s.ending) {
        lock.unlock();
        wait_for_process_end();
    }
    s.filling.push_back(name);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) s.filling.pop_back();
    return fd;
}

// The temporary `name` is no longer filled; removed unless `keep`.
void forget_filling(const std::string& name, bool keep) {
    writes_state& s = writes();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const auto it = std::find(s.filling.begin(), s.filling.end(), name);
    if (it != s.filling.end()) s.filling.erase(it);
    if (!keep) ::unlink(name.c_str());
}

// From its start to its end the finished temporary `name` is put in place; an end of the process
// waits for it. Once that end has begun, a write that finishes waits for the process to end. The
// temporary that outlives the step (copied into the target, or not put in place at all) is removed
// by the step itself, unless `keep` asks for it: the process may end as soon as the step does.
struct commit_scope {
    commit_scope(std::string& name, const bool& keep) : name_(name), keep_(keep) {
        writes_state& s = writes();
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.ending) {
            lock.unlock();
            wait_for_process_end();
        }
        const auto it = std::find(s.filling.begin(), s.filling.end(), name);
        if (it != s.filling.end()) s.filling.erase(it);
        ++s.committing;
    }
    ~commit_scope() {
        writes_state& s = writes();
        {
            const std::lock_guard<std::mutex> lock(s.mutex);
            if (!name_.empty() && !keep_) {
                ::unlink(name_.c_str());
                name_.clear();
            }
            --s.committing;
        }
        s.committed.notify_all();
    }
    commit_scope(const commit_scope&) = delete;
    commit_scope& operator=(const commit_scope&) = delete;

private:
    std::string& name_;
    const bool& keep_;
};

// A name in `folder` (empty, or ending in '/') for a temporary of the file named `own`: that name,
// cut on a character boundary (UTF-8: never inside a character) so that the whole name stays within
// the folder's name limit, then ".tmp", the process id and a serial number.
std::string temporary_name(const std::string& folder, const std::string& own, uint64_t serial) {
    const std::string suffix = ".tmp" + std::to_string(::getpid()) + "_" + std::to_string(serial);
    const size_t keep = utf8_cut(own.data(), own.size(), static_cast<size_t>(NAME_MAX) - suffix.size());
    return folder + own.substr(0, keep) + suffix;
}

// The folder for temporary files: TMPDIR, else /tmp.
std::string temporary_folder() {
    const char* named = std::getenv("TMPDIR");
    std::string folder = named != nullptr && *named != '\0' ? named : "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

// Creates the temporary of `target`: beside it, or (`elsewhere`) in the folder for temporary files.
// -1 with errno.
int create_temporary(std::string& temp, const std::string& target, bool elsewhere, mode_t mode) {
    static std::atomic<uint64_t> serial{0};
    const size_t slash = target.rfind('/');
    const std::string own = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string folder = elsewhere ? temporary_folder()
                               : slash == std::string::npos ? std::string()
                                                            : target.substr(0, slash + 1);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = temporary_name(folder, own, ++serial);
        fd = create_filling(temp, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) temp.clear();
    return fd;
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

// An existing regular file opened to be written in place: the same file as `info` (not one put in
// its place since). -1 with errno.
int open_in_place(const std::string& target, const struct stat& info) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat now {};
    int reason = 0;
    if (::fstat(fd, &now) != 0) reason = errno;
    else if (!S_ISREG(now.st_mode) || now.st_dev != info.st_dev || now.st_ino != info.st_ino) reason = ESTALE;
    if (reason != 0) {
        ::close(fd);
        errno = reason;
        return -1;
    }
    return fd;
}

enum class copy_result : uint8_t { copied, not_copied, incomplete };

// Copies the whole text of `from` over the text of `to`, with errno on failure. The room for the
// new text is made first (posix_fallocate to its size), so a full disk leaves the old text whole
// (not_copied); then the text goes over the old one from the start and the old tail is cut.
copy_result copy_over(int from, int to) {
    struct stat source {};
    struct stat old {};
    if (::fstat(from, &source) != 0 || ::fstat(to, &old) != 0) return copy_result::not_copied;
    const off_t size = source.st_size;
    if (size > 0) {
        int error = 0;
        do error = ::posix_fallocate(to, 0, size);
        while (error == EINTR);
        if (error != 0) {
            // A file system may have grown the file on the way: its old size back.
            struct stat after {};
            if (::fstat(to, &after) == 0 && after.st_size != old.st_size) (void)::ftruncate(to, old.st_size);
            errno = error;
            return copy_result::not_copied;
        }
    }
    char buffer[1 << 16];
    for (off_t at = 0; at < size;) {
        const ssize_t got = ::pread(from, buffer, static_cast<size_t>(std::min<off_t>(sizeof buffer, size - at)), at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            if (got == 0) errno = EIO;
            return copy_result::incomplete;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::pwrite(to, buffer + done, static_cast<size_t>(got - done), at + done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                if (put == 0) errno = ENOSPC;
                return copy_result::incomplete;
            }
            done += put;
        }
        at += got;
    }
    return ::ftruncate(to, size) == 0 ? copy_result::copied : copy_result::incomplete;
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

void end_writes_under_way() noexcept {
    writes_state& s = writes();
    std::unique_lock<std::mutex> lock(s.mutex);
    s.ending = true;
    for (const std::string& name : s.filling) ::unlink(name.c_str());
    s.filling.clear();
    s.committed.wait(lock, [&s] { return s.committing == 0; });
}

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
    in_place_ = false;
    replaced_.reset();
    const write_place place = resolve_write_place(path);
    target_ = place.path;
    int fd = -1;
    if (!place.regular) {
        // A device, a FIFO, a descriptor, a folder or a loop: written where it stands (or refused).
        fd = open_for_writing(target_, true);
    } else {
        // A file the user may not write is not replaced either.
        if (place.exists && ::access(target_.c_str(), W_OK) != 0) return false;
        // A name longer than a folder takes cannot be made (the temporary's name is cut to fit).
        const size_t slash = target_.rfind('/');
        if (!place.exists && target_.size() - (slash == std::string::npos ? 0 : slash + 1) > NAME_MAX) {
            errno = ENAMETOOLONG;
            return false;
        }
        // Only the folders the caller named are made: never those a followed link leads into.
        if (!place.exists && !place.followed && !make_own_folder(path)) return false;
        if (place.exists) replaced_ = place.info;
        // A file with more than one name keeps its inode, so that every name shows the new text; so
        // does another user's file in a sticky folder, which no temporary could replace.
        in_place_ = place.exists && (place.info.st_nlink > 1 || in_others_sticky_folder(target_, place.info));
        // The text is made whole in a temporary first, in every case: beside the file, or for a
        // folder that takes none (read-only) in the folder for temporary files, to be copied in.
        // Other failures (a full disk) leave the file as it is.
        fd = create_temporary(temp_, target_, false, place.exists ? 0600 : 0666);
        if (fd < 0 && place.exists && denied(errno)) {
            in_place_ = true;
            fd = create_temporary(temp_, target_, true, 0600);
        }
        if (fd < 0) return false;
        // Rights a new file could not keep (another owner, an attribute the process may not set):
        // the file keeps its inode and gets the text in place. (Looked at again before the rename.)
        if (!in_place_ && place.exists && !copy_rights(fd, target_, place.info)) in_place_ = true;
        // Opened now, so that a file that cannot be written in place is refused before its text.
        if (in_place_) target_fd_ = open_in_place(target_, place.info);
        temp_fd_ = in_place_ && target_fd_ < 0 ? -1 : ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (temp_fd_ < 0) {
            const int reason = errno;
            ::close(fd);
            discard();
            errno = reason;
            return false;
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
            return ssb(written ? "Cannot close file <%s>: its data may be lost, so the file is not written."
                               : "Cannot write file <%s>: the file is not written.",
                       path_)
                .c_str();
        });
        discard();
        return write_result::write_failed;
    }
    write_result result = write_result::written;
    if (!temp_.empty()) {
        std::string failure;
        result = commit(failure);
        if (!failure.empty()) log_error(__LINE__, [&] { return failure.c_str(); });
    }
    discard();
    return result;
}

write_result output_file::commit(std::string& failure) {
    const commit_scope scope(temp_, kept_);
    // The rights and links of the file as they stand now, after the text was written (a write
    // drops a file's capabilities), whatever changed during the write: a new hard link keeps the
    // file's inode, and so do rights the temporary could not take over; other rights it takes over.
    std::optional<struct stat> now;
    struct stat info {};
    if (!in_place_ && ::lstat(target_.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        now = info;
        in_place_ = info.st_nlink > 1 || in_others_sticky_folder(target_, info) ||
                    !copy_rights(temp_fd_, target_, info);
    } else if (!in_place_ && replaced_) {
        // The file was removed meanwhile: made again with its owner and bits, as far as they go.
        (void)::fchown(temp_fd_, replaced_->st_uid, replaced_->st_gid);
        (void)::fchmod(temp_fd_, replaced_->st_mode & 07777);
    }
    // The file and the temporary change names in one step; a file system that cannot exchange
    // names takes the rename below.
    if (!in_place_ && now &&
        ::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0)
        return settle_replaced(*now);
    if (!in_place_) {
        if (::rename(temp_.c_str(), target_.c_str()) == 0) {
            temp_.clear();
            return write_result::written;
        }
        // A rename that cannot be made (a file mounted on its name): the file it would replace,
        // still there and writable, gets the text in place.
        if (!now) now = replaced_;
        if (!now || (target_fd_ = open_in_place(target_, *now)) < 0) {
            failure = ssb("Cannot rename <%s> to <%s>: the file is not written.", temp_, target_).c_str();
            return write_result::write_failed;
        }
    }
    if (target_fd_ < 0 && now) target_fd_ = open_in_place(target_, *now);
    if (target_fd_ < 0) {
        failure = ssb("Cannot write file <%s> in place (%s): the file keeps its old text.", path_, std::strerror(errno))
                      .c_str();
        return write_result::write_failed;
    }
    copy_result copied = copy_over(temp_fd_, target_fd_);
    const int reason = errno;
    if (::close(target_fd_) != 0 && copied == copy_result::copied) copied = copy_result::incomplete;
    target_fd_ = -1;
    switch (copied) {
    case copy_result::copied: return write_result::written;
    case copy_result::not_copied:
        failure = ssb("Cannot write file <%s> in place (%s): the file keeps its old text.", path_, std::strerror(reason))
                      .c_str();
        break;
    case copy_result::incomplete:
        // Its new text stays in the temporary, which the line names.
        kept_ = true;
        failure = ssb("Cannot write file <%s>: the file, written in place, is incomplete (%s); its new text is kept "
                      "in <%s>.",
                      path_, std::strerror(reason), temp_)
                      .c_str();
        break;
    }
    return write_result::write_failed;
}

// After the exchange the old file has the temporary's name, which goes. A name the old file was
// given after the look at its links (a hard link made meanwhile) keeps it: that name would show the
// old text, so the file gets the new text in place and takes its name back, and every name shows
// the new text in one file. A link still under way when the old file's last name went fails, as it
// would at a rename (the file has no name left to be linked).
write_result output_file::settle_replaced(const struct stat& old) {
    const int fd = open_in_place(temp_, old);
    const bool unnamed = ::unlink(temp_.c_str()) == 0;
    struct stat left {};
    bool named_again = false;
    if (fd >= 0 && ::fstat(fd, &left) == 0 && left.st_nlink > 0 &&
        copy_over(temp_fd_, fd) == copy_result::copied) {
        char own[32];
        std::snprintf(own, sizeof own, "/proc/self/fd/%d", fd);
        // The new file, under the temporary's name after the second exchange, goes as the scope ends.
        named_again = ::linkat(AT_FDCWD, own, AT_FDCWD, temp_.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (named_again)
            (void)::renameat2(AT_FDCWD, temp_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE);
    }
    if (fd >= 0) ::close(fd);
    if (unnamed && !named_again) temp_.clear();
    return write_result::written;
}

void output_file::discard() {
    file_.close();
    if (target_fd_ >= 0) ::close(target_fd_);
    if (temp_fd_ >= 0) ::close(temp_fd_);
    target_fd_ = temp_fd_ = -1;
    if (!temp_.empty()) forget_filling(temp_, kept_);
    temp_.clear();
    kept_ = false;
}

} // namespace zt::fs
