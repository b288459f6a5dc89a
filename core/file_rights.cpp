#include "core/file_rights.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace zt::fs {

namespace {

constexpr const char* c_access_acl = "system.posix_acl_access";

bool carries_rights(const char* name) {
    return std::strcmp(name, c_access_acl) == 0 || std::strncmp(name, "security.", 9) == 0;
}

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

// The attributes of `from` that carry rights, set on `fd`; an ACL `fd` has but `from` lacks is
// removed.
bool copy_attributes(int fd, const std::string& from) {
    std::vector<char> names;
    if (!read_sized(names, [&](char* data, size_t size) { return ::listxattr(from.c_str(), data, size); }))
        return unsupported(errno);  // a file system without attributes: none to keep
    bool has_acl = false;
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        if (!carries_rights(name)) continue;
        if (!read_sized(value, [&](char* data, size_t size) { return ::getxattr(from.c_str(), name, data, size); })) {
            if (errno == ENODATA) continue;  // removed in between
            return false;
        }
        if (::fsetxattr(fd, name, value.data(), value.size(), 0) != 0) return false;
        has_acl = has_acl || std::strcmp(name, c_access_acl) == 0;
    }
    if (!has_acl && ::fremovexattr(fd, c_access_acl) != 0 && errno != ENODATA && !unsupported(errno)) return false;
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
