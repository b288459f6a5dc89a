#include "core/file_rights.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zt::fs {

namespace {

constexpr const char* c_access_acl = "system.posix_acl_access";

// Reads a list or value by the getxattr convention (size first, then the data); false with errno.
template <typename Get> bool read_sized(std::vector<char>& out, Get get) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        if (size == 0) return true;
        const ssize_t got = get(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<size_t>(got));
            return true;
        }
        if (errno != ERANGE) return false;  // grown in between: read again
    }
    errno = ERANGE;
    return false;
}

bool unsupported(int error) {
    return error == ENOTSUP || error == ENOSYS;
}

bool listed(const std::vector<char>& names, const char* name) {
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1)
        if (std::strcmp(names.data() + at, name) == 0) return true;
    return false;
}

// Every attribute of `from` the process can read, set on `fd`; those `fd` has and `from` lacks (an
// ACL inherited from the folder, a label given at creation) removed, where the system lets them go.
bool copy_attributes(int fd, const std::string& from) {
    std::vector<char> names;
    if (!read_sized(names, [&](char* data, size_t size) { return ::listxattr(from.c_str(), data, size); }))
        return unsupported(errno);  // a file system without attributes: none to keep
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!read_sized(value, [&](char* data, size_t size) { return ::getxattr(from.c_str(), name, data, size); })) {
            if (errno == ENODATA) continue;  // removed in between
            return false;
        }
        if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) return false;
    }
    std::vector<char> own;
    if (!read_sized(own, [&](char* data, size_t size) { return ::flistxattr(fd, data, size); })) return false;
    for (size_t at = 0; at < own.size(); at += std::strlen(own.data() + at) + 1) {
        const char* name = own.data() + at;
        if (listed(names, name) || ::fremovexattr(fd, name) == 0 || errno == ENODATA) continue;
        // An ACL the old file lacks would open the file to others; another attribute that stays
        // (one the system keeps on every file) gives no one more rights.
        if (std::strcmp(name, c_access_acl) == 0) return false;
    }
    return true;
}

} // namespace

bool copy_rights(int fd, const std::string& from, const struct stat& old) {
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) return false;
    struct stat now {};
    if (::fstat(fd, &now) != 0) return false;
    if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
        errno = EPERM;
        return false;
    }
    // The bits last: set on a file with an ACL they give its mask the old file's group bits, which
    // its ACL's mask was.
    return copy_attributes(fd, from) && ::fchmod(fd, old.st_mode & 07777) == 0;
}

} // namespace zt::fs
