#pragma once
// The rights of a file handed to the file that replaces it: owner, group, permission bits, the
// access ACL and the security attributes (system.posix_acl_access, security.*). Stateless, any
// thread.
#include <sys/stat.h>

#include <string>

namespace zt::fs {

// Gives the open file `fd` the rights of the file `from` (described by `old`): its owner and group,
// its ACL or none (also none inherited from the folder), its security attributes and its permission
// bits. False, with errno, when any of them cannot be kept (the process may not give the owner, the
// file system refuses an attribute): the file would then be readable or writable by others than
// `from` is, and must not replace it.
bool copy_rights(int fd, const std::string& from, const struct stat& old);

} // namespace zt::fs
