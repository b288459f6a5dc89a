#pragma once
// Facts about the process, the user and the machine. Stateless: construct on the stack, call,
// drop. Any thread may call any operation; failures return false/0/empty with a log line.
#include <cstdint>
#include <string>

namespace zt {

class user_and_system_info {
public:
    uint32_t get_cur_process_id() const;
    // Kernel thread id of the caller.
    int get_cur_thread_id() const;
};

} // namespace zt
