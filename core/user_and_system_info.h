#pragma once
// Facts about the process, the user and the machine. Stateless: construct on the stack, call,
// drop. Any thread may call any operation; failures return false/0/all-ones/empty with a log line
// and never throw. Text out-parameters are cleared first.
#include <cstdint>
#include <string>

namespace zt {

// Kind of machine identifier; only machine_id (/etc/machine-id) is served.
enum unique_id_type : uint32_t { machine_id = 0 };

class user_and_system_info {
public:
    // uname text ("sys, machine, release: r, version: v"), prefixed by the distribution
    // description when /etc/lsb-release holds one; true when desc is not empty.
    bool get_os_version_desc(std::string& desc, std::string& domain, std::string& node) const;
    bool get_user_and_domain(std::string& user, std::string& domain) const;
    bool get_host_name(std::string& name) const;
    bool get_user_name_by_type(uint32_t type, std::string& name) const;
    bool get_ext_user_name(std::string& name) const;
    bool get_fqdn(std::string& name) const;
    bool get_unique_id(unique_id_type kind, std::string& id) const;
    std::string get_program_data_product_folder() const;

    uint32_t get_cpu_cores() const;
    uint32_t get_cur_process_id() const;
    uint32_t get_parent_process_id(uint32_t pid) const;
    uint32_t get_cur_console_session_id() const;
    uint32_t get_session_id(uint32_t pid) const;
    // Kernel thread id of the caller.
    int get_cur_thread_id() const;
    // POSIX thread handle of the caller.
    uint64_t get_cur_thread_id2() const;
    // Resolved path of the executable of process pid (false for pid 0 / all-ones / unknown pid).
    bool get_process_name(uint32_t pid, std::string& name) const;
    // Peak (true) or current resident size of this process in bytes; 0 when unknown.
    uint64_t get_app_ram_size(bool peak) const;
    // Physical memory in MiB.
    uint64_t get_ram_total_size() const;
    // Bytes this process can still take: MemAvailable of /proc/meminfo (physical memory when it
    // cannot be read), lowered to the room left under the address-space limit (RLIMIT_AS);
    // all-ones when neither is known. Reads two small proc files: not for hot loops.
    uint64_t get_available_memory_size() const;

    // The value after "key=" up to the end of its line, trimmed of blanks and quotes.
    std::string get_spec_value(const std::string& text, const std::string& key) const;
    // Standard output of a shell command. Internal use only: never reachable from outside input.
    std::string exec(const char* command) const;
    std::string get_error_message(int32_t code) const;
    // Prints "<app> version: <v> / build time: <date>, <hh:mm>" to standard output.
    void show_version() const;

    bool activate_console() const { return true; }
    bool deactivate_console() const { return true; }
    std::string sys_ctl(const std::string&) const { return std::string(); }
    bool get_clipboard_data(std::string& text) const {
        text.clear();
        return false;
    }
    bool get_registry_value(uint32_t, const std::string&, const std::string&, std::string&,
                            uint32_t& number) const {
        number = 0;
        return false;
    }
    bool set_file_permission_all(const std::string&) const { return false; }
};

} // namespace zt
