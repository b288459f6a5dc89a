#include "core/user_and_system_info.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace zt {

uint32_t user_and_system_info::get_cur_process_id() const { return static_cast<uint32_t>(getpid()); }

int user_and_system_info::get_cur_thread_id() const { return static_cast<int>(syscall(SYS_gettid)); }

} // namespace zt
