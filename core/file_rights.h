#pragma once
// The rights and attributes of a file handed to the file that replaces it: owner, group, permission
// bits and every extended attribute (the access ACL, security.*, trusted.*, user.*). Stateless, any
// thread.
#include <sys/stat.h>

#include <string>

namespace zt::fs {

// Gives the open file `fd` the rights of the file `from` (described by `old`): its owner and group,
// its extended attributes, none it lacks (no ACL inherited from the folder), and its permission
// bits. False, with errno, when any of them cannot be kept (the process may not give the owner or
// set an attribute): the file would then be readable or writable by others than `from` is, or lack
// what `from` holds, and must not replace it.
bool copy_rights(int fd, const std::string& from, const struct stat& old);

} // namespace zt::fs
