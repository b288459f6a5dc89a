/*
 * Answers questions about the process, the user and the machine from system calls and small files
 * under /etc and /proc. The queries keep nothing between calls, so each answer is read anew. The
 * /etc files go through read_small_file, whose result code the callers turn into log lines or a
 * silent fallback, while the /proc files are read with stdio. The memory queries build on one
 * another: the available size falls back to the total and is then lowered by the address-space
 * limit.
 */
#include "core/user_and_system_info.h"

#include <limits.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/file_system.h"
#include "core/i_application.h"
#include "core/log_manager.h"
#include "core/product_info.h"
#include "core/root.h"
#include "core/static_string.h"

namespace zt {

namespace {

// Callers pass one byte less than this and zero the buffer first, so the text ends in a NUL even
// when a system call fills all the room it was given.
constexpr size_t name_buffer_size = 1000;
// Serves as the failure value of the session id queries, and get_process_name refuses it as a pid.
constexpr uint32_t all_ones = 0xFFFFFFFFu;

void log_core(logs::level_type level, const char* function, int line,
              const std::function<const char*()>& text) {
    logs::print_log(level, logs::core, 0, function, line, text);
}

// Reads a whole small file through the file-system service into text (size + 1 zero bytes).
// Returns 0 on success, 1 when it cannot be opened, 2 when empty, 3 on a short read.
int read_small_file(const std::string& path, std::string& text) {
    text.clear();
    std::shared_ptr<fs::i_file> file = fs::service().open_read_file(path);
    if (!file || !file->is_open()) return 1;
    // The size is taken before reading, so this does not suit /proc files, which usually report
    // size 0 and would count as empty.
    const uint64_t size = file->get_file_size();
    if (size == 0) return 2;
    // The extra zero byte stays behind the content, so the text's size() is one more than the
    // file's. A caller must stop at that byte or cut it off.
    text.assign(static_cast<size_t>(size) + 1, '\0');
    // After a short read the text holds a partly filled buffer, so the result code must be checked
    // before the text is used.
    if (file->read_buf(text.data(), static_cast<size_t>(size)) != size) return 3;
    return 0;
}

} // namespace

bool user_and_system_info::get_os_version_desc(std::string& desc, std::string& domain,
                                               std::string& node) const {
    desc.clear();
    domain.clear();
    node.clear();
    struct utsname u {};
    if (uname(&u) == 0) {
        desc = ssb("%s, %s, release: %s, version: %s", u.sysname, u.machine, u.release, u.version).c_str();
        domain = u.domainname;
        node = u.nodename;
    }
    const std::string path = "/etc/lsb-release";
    // A system without this file is no failure: the check skips the block without a log line and
    // the uname text stands alone.
    if (fs::service().access_to_file_or_dir(path, fs::readable)) {
        std::string content;
        const int rc = read_small_file(path, content);
        if (rc == 1) {
            log_core(logs::warning, "get_os_version_desc", __LINE__,
                     [&] { return ssb("Cannot open Linux version file: <%s>", path).c_str(); });
            return false;
        }
        if (rc == 2) {
            log_core(logs::warning, "get_os_version_desc", __LINE__,
                     [&] { return ssb("Linux version file is empty: <%s>", path).c_str(); });
            return false;
        }
        // A short read (3) also leaves the uname text as it is.
        if (rc == 0) {
            // Passing c_str() ends the text at its first NUL and so drops the padding byte of
            // read_small_file. With DISTRIB_DESCRIPTION="Example 1" the result begins "Example 1 -
            // Linux, ".
            const std::string value = get_spec_value(content.c_str(), "DISTRIB_DESCRIPTION");
            if (!value.empty()) desc = value + " - " + desc;
        }
    }
    return !desc.empty();
}

bool user_and_system_info::get_user_and_domain(std::string& user, std::string& domain) const {
    user.clear();
    domain.clear();
    char buf[name_buffer_size] = {};
    const int rc = getdomainname(buf, name_buffer_size - 1);
    if (rc != 0) {
        // errno is copied before anything else runs, because building or writing the log line
        // could overwrite it.
        const int err = errno;
        log_core(logs::warning, "get_user_and_domain", __LINE__, [&] {
            return ssb("Cannot get domain name by function getdomainname(). Error code: %d;    err_no: %d",
                       rc, err)
                .c_str();
        });
        return false;
    }
    // This is the NIS domain name, not the DNS one; Linux reports "(none)" when it was never set.
    domain = buf;
    return true;
}

bool user_and_system_info::get_host_name(std::string& name) const {
    name.clear();
    char buf[name_buffer_size] = {};
    const int rc = gethostname(buf, name_buffer_size - 1);
    if (rc != 0) {
        log_core(logs::error, "get_host_name", __LINE__,
                 [&] { return ssb("gethostname() error: %d", rc).c_str(); });
        return false;
    }
    name = buf;
    return !name.empty();
}

bool user_and_system_info::get_user_name_by_type(uint32_t, std::string& name) const {
    name.clear();
    char buf[name_buffer_size] = {};
    // getlogin_r reports the login name of the session, not the name of the effective user, so it
    // can fail in a service without a login. It returns its error code directly, which is why
    // errno is not read here.
    const int rc = getlogin_r(buf, name_buffer_size - 1);
    if (rc != 0) {
        log_core(logs::warning, "get_user_name_by_type", __LINE__,
                 [&] { return ssb("getlogin_r() error: %d", rc).c_str(); });
        return false;
    }
    name = buf;
    return !name.empty();
}

bool user_and_system_info::get_ext_user_name(std::string& name) const {
    name.clear();
    return false;
}

bool user_and_system_info::get_fqdn(std::string& name) const {
    name.clear();
    char buf[name_buffer_size] = {};
    if (gethostname(buf, name_buffer_size - 1) != 0) {
        const int err = errno;
        log_core(logs::warning, "get_fqdn", __LINE__,
                 [&] { return ssb("Cannot get domain name: gethostname() error: %d", err).c_str(); });
    } else {
        const int err = errno;
        log_core(logs::warning, "get_fqdn", __LINE__,
                 [&] { return ssb("Cannot get full domain name: gethostbyname() error: %d", err).c_str(); });
    }
    return false;
}

bool user_and_system_info::get_unique_id(unique_id_type kind, std::string& id) const {
    id.clear();
    if (kind != machine_id) return false;
    const std::string path = "/etc/machine-id";
    std::string content;
    const int rc = read_small_file(path, content);
    if (rc == 1) {
        log_core(logs::warning, "get_unique_id", __LINE__,
                 [&] { return ssb("Cannot open id file: %s", path).c_str(); });
        return false;
    }
    if (rc == 2) {
        log_core(logs::warning, "get_unique_id", __LINE__,
                 [&] { return ssb("Id file size = 0!   File: %s", path).c_str(); });
        return false;
    }
    if (rc != 0) return false;
    // Only the leading hex digits are kept, which drops the line end and the padding byte:
    // "ab12\n" gives "ab12". A file that starts with another character gives an empty id and
    // false.
    size_t n = 0;
    while (n < content.size() && cform::is_xdigit(content[n])) ++n;
    id = content.substr(0, n);
    return !id.empty();
}

// The path ends in a slash, so a file name can be appended directly. The folder is neither created
// nor checked here.
std::string user_and_system_info::get_program_data_product_folder() const {
    return std::string("/var/opt") + "/" + "orvisto" + "/";
}

uint32_t user_and_system_info::get_cpu_cores() const {
    // The standard library may return 0 when the count is unknown, so callers must allow for it,
    // as thread_manager::pool_worker_count does.
    return std::thread::hardware_concurrency();
}

uint32_t user_and_system_info::get_cur_process_id() const {
    return static_cast<uint32_t>(getpid());
}

uint32_t user_and_system_info::get_parent_process_id(uint32_t) const {
    return static_cast<uint32_t>(getppid());
}

uint32_t user_and_system_info::get_cur_console_session_id() const {
    const pid_t sid = getsid(0);
    if (sid < 0) {
        const int err = errno;
        log_core(logs::error, "get_cur_console_session_id", __LINE__,
                 [&] { return ssb("Getting current session ID failed! Error: %d", err).c_str(); });
        return all_ones;
    }
    return static_cast<uint32_t>(sid);
}

uint32_t user_and_system_info::get_session_id(uint32_t pid) const {
    // getsid takes pid 0 as the calling process, so 0 gives the same answer as
    // get_cur_console_session_id.
    const pid_t sid = getsid(static_cast<pid_t>(pid));
    if (sid < 0) {
        const int err = errno;
        log_core(logs::error, "get_session_id", __LINE__,
                 [&] { return ssb("Getting session ID failed! Error: %d", err).c_str(); });
        return all_ones;
    }
    return static_cast<uint32_t>(sid);
}

int user_and_system_info::get_cur_thread_id() const {
    // This id is unique across the system while the thread lives. The handle from
    // get_cur_thread_id2 has a meaning only inside this process, and the two must not be compared.
    return static_cast<int>(syscall(SYS_gettid));
}

uint64_t user_and_system_info::get_cur_thread_id2() const {
    return static_cast<uint64_t>(pthread_self());
}

bool user_and_system_info::get_process_name(uint32_t pid, std::string& name) const {
    name.clear();
    if (pid == 0 || pid == all_ones) return false;
    const auto& link = ssb("/proc/%u/exe", pid);
    // realpath needs room for PATH_MAX bytes when it is given a buffer.
    char resolved[PATH_MAX] = {};
    // This fails without a log line when the process is gone, when the caller may not read its
    // link, or when the executable was deleted, since the link's target then no longer exists.
    if (realpath(link.c_str(), resolved) == nullptr) return false;
    name = resolved;
    return !name.empty();
}

uint64_t user_and_system_info::get_app_ram_size(bool peak) const {
    if (peak) {
        struct rusage usage {};
        if (getrusage(RUSAGE_SELF, &usage) != 0) return 0;
        // Linux gives ru_maxrss in KiB, so 2048 becomes 2097152 bytes.
        return static_cast<uint64_t>(usage.ru_maxrss) * 1024u;
    }
    static_string_t<155> path;
    path.set(ssb("/proc/%zu/statm", static_cast<size_t>(getpid())).c_str(), UINT32_MAX);
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr) return 0;
    size_t program = 0;
    size_t resident = 0;
    // The first two fields of statm are the total and the resident size, both in pages. The first
    // is read only to reach the second: 2560 resident pages of 4096 bytes give 10485760.
    const int got = std::fscanf(f, "%zu %zu", &program, &resident);
    std::fclose(f);
    if (got != 2) return 0;
    return static_cast<uint64_t>(resident) * static_cast<uint32_t>(sysconf(_SC_PAGESIZE));
}

uint64_t user_and_system_info::get_ram_total_size() const {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    // sysconf returns -1 for a value it cannot tell; without this check the casts below would turn
    // that into a huge size.
    if (pages <= 0 || page_size <= 0) return 0;
    // Both factors are widened before the product, so it does not overflow where long has 32 bits.
    // 4194304 pages of 4096 bytes give 17179869184 bytes, and the shift makes that 16384 MiB.
    return (static_cast<uint64_t>(pages) * static_cast<uint64_t>(page_size)) >> 20;
}

uint64_t user_and_system_info::get_available_memory_size() const {
    // All-ones means "not known yet". It is also neutral for the std::min below, so a limit alone
    // still gives an answer.
    uint64_t room = UINT64_MAX;
    if (std::FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        unsigned long long kb = 0;
        while (std::fgets(line, sizeof(line), f) != nullptr) {
            // Lines with another label match nothing and are passed over. The value is in KiB,
            // hence the factor 1024.
            if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
                room = static_cast<uint64_t>(kb) * 1024u;
                break;
            }
        }
        std::fclose(f);
    }
    if (room == UINT64_MAX) {
        const uint64_t total = get_ram_total_size();
        // The total comes in MiB and is shifted back to bytes, which loses less than one MiB.
        if (total != 0) room = total << 20;
    }
    struct rlimit limit {};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        // The limit bounds the whole address space: what is mapped already is not available.
        size_t program = 0;
        // If statm cannot be read, `program` stays 0 and the whole limit counts as free.
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%zu", &program) != 1) program = 0;
            std::fclose(f);
        }
        const uint64_t mapped = static_cast<uint64_t>(program) * static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
        const uint64_t cap = static_cast<uint64_t>(limit.rlim_cur);
        // With a 4 GiB limit and 1 GiB mapped, at most 3 GiB remain. When the mapped size has
        // reached the limit the result is 0; a plain subtraction would wrap to a huge value.
        room = std::min(room, cap > mapped ? cap - mapped : 0);
    }
    return room;
}

// For the key NAME and the line NAME="my os", the value starts at offset 5 and stops at the line
// end at 12. Trimming then removes the two quotes and keeps the blank inside, giving: my os. A
// missing key or '=' gives an empty string.
std::string user_and_system_info::get_spec_value(const std::string& text, const std::string& key) const {
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    const size_t eq = text.find('=', at + 1);
    if (eq == std::string::npos) return std::string();
    const size_t start = eq + 1;
    size_t stop = text.find('\n', start + 1);
    if (stop == std::string::npos) stop = text.size();
    if (start >= stop) return std::string();
    std::string value = text.substr(start, stop - start);
    const char* strip = " \t\"'";
    const size_t first = value.find_first_not_of(strip);
    if (first == std::string::npos) return value;
    return value.substr(first, value.find_last_not_of(strip) - first + 1);
}

// Blocks until the command closes its output. Standard error is not captured and the exit status
// is dropped, so a command that failed silently looks the same as one that printed nothing.
std::string user_and_system_info::exec(const char* command) const {
    std::string out;
    if (command == nullptr) return out;
    // The deleter is pclose, which also waits for the shell, so no child process is left behind,
    // even if appending to `out` throws.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command, "r"), pclose);
    if (!pipe) {
        log_core(logs::warning, "exec", __LINE__,
                 [&] { return ssb("exec warning: no pipe from cmd: <%s>", command).c_str(); });
        return out;
    }
    // A longer output line arrives in pieces of up to 255 characters, which are joined unchanged.
    char line[256];
    while (std::fgets(line, sizeof(line), pipe.get()) != nullptr) out += line;
    return out;
}

std::string user_and_system_info::get_error_message(int32_t code) const {
    // The text is copied at once because strerror may return a buffer that a later call
    // overwrites.
    std::string text = std::strerror(code);
    std::string out;
    // Line ends are dropped so that the message fits into a single log line.
    for (char c : text)
        if (c != '\r' && c != '\n') out.push_back(c);
    return out;
}

void user_and_system_info::show_version() const {
    std::string name;
    // Without a root or an application the name stays empty and the line is still printed,
    // beginning with " version:".
    if (global_root* root = global_root::instance())
        if (i_application* app = root->application()) name = app->get_app_name();
    // The macros give the moment this source file was compiled, so a build that recompiles only
    // other files shows the earlier time.
    const date_and_time build = get_build_time(__DATE__, __TIME__);
    const auto& text = ssb("%s version: %s / build time: %04d-%02d-%02d, %02d:%02d", name, product_version,
                           build.year, build.month, build.day, build.hour, build.minute);
    activate_console();
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    // Flushed at once, since output to a pipe or file is buffered and could be lost if the process
    // ended abnormally.
    std::fflush(stdout);
}

} // namespace zt
