#include "core/base_time.h"

#include <pthread.h>

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "core/static_string.h"

namespace zt {

uint64_t get_global_time() {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return static_cast<uint64_t>(ns.count()) / 1000u;
}

uint64_t init_system_time() {
    return get_global_time();
}

uint64_t get_system_time() {
    static const uint64_t origin = init_system_time();
    return get_global_time() - origin;
}

double get_system_time_sec() {
    return static_cast<double>(get_system_time()) / 1000000.0;
}

void convert_to_date_time(uint64_t us, date_and_time& out) {
    out.year = 1;
    out.month = 1;
    out.reserved = 0;
    out.microsecond = static_cast<uint32_t>(us % 1000u);
    out.millisecond = static_cast<uint32_t>((us / 1000u) % 1000u);
    out.second = static_cast<uint8_t>((us / 1000000u) % 60u);
    out.minute = static_cast<uint8_t>((us / 60000000u) % 60u);
    out.hour = static_cast<uint8_t>((us / 3600000000u) % 24u);
    out.day = static_cast<uint8_t>(us / 86400000000u);
}

void convert_tm_to_date_time(const std::tm& tm, date_and_time& out) {
    out.year = tm.tm_year + 1900;
    out.month = static_cast<uint8_t>(tm.tm_mon + 1);
    out.day = static_cast<uint8_t>(tm.tm_mday);
    out.hour = static_cast<uint8_t>(tm.tm_hour);
    out.minute = static_cast<uint8_t>(tm.tm_min);
    out.second = static_cast<uint8_t>(tm.tm_sec);
    out.millisecond = 0;
    out.microsecond = 0;
    out.reserved = 0;
}

namespace {

// The C library's local-time conversion holds a lock of its own that a fork does not hand on: a
// child forked while another thread was inside it would wait for that lock for ever at its first
// log line. Every conversion of ours goes through this mutex, which the fork handlers hold across
// the fork, so no thread of ours is inside the conversion then. The handlers are registered when
// the library is loaded, before any other of the process's fork handlers, so their prepare step
// runs last: a thread that holds another service's lock may still take this one before the fork.
std::mutex& local_time_lock() {
    static std::mutex* lock = new std::mutex(); // never destroyed: a fork may come at any time
    return *lock;
}

void hold_local_time() { local_time_lock().lock(); }
// In the child too: its one thread is the one that forked, which holds the lock.
void release_local_time() { local_time_lock().unlock(); }

const bool s_local_time_fork_handlers = pthread_atfork(&hold_local_time, &release_local_time, &release_local_time) == 0;

} // namespace

bool get_cur_date_time(date_and_time& out) {
    const uint64_t now = get_global_time();
    const std::time_t seconds = static_cast<std::time_t>(now / 1000000u);
    std::tm local{};
    // localtime_r: the same breakdown as localtime without its shared buffer.
    {
        std::lock_guard<std::mutex> guard(local_time_lock());
        if (localtime_r(&seconds, &local) == nullptr) return false;
    }
    convert_tm_to_date_time(local, out);
    out.millisecond = static_cast<uint32_t>((now / 1000u) % 1000u);
    out.microsecond = static_cast<uint32_t>(now % 1000u);
    return true;
}

namespace {

// Leading decimal digits of a trimmed piece; 0 when it starts with no digit or overflows 32 bits.
uint32_t read_piece(const std::string& text, size_t pos, size_t len) {
    std::string piece = text.substr(pos, len);
    const char* blanks = " \t\r\n";
    const size_t first = piece.find_first_not_of(blanks);
    if (first != std::string::npos) piece = piece.substr(first, piece.find_last_not_of(blanks) - first + 1);
    if (piece.empty() || piece[0] < '0' || piece[0] > '9') return 0;
    uint64_t value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9') break;
        value = value * 10 + static_cast<uint64_t>(c - '0');
        if (value > UINT32_MAX) return 0;
    }
    return static_cast<uint32_t>(value);
}

} // namespace

date_and_time get_build_time(const char* date, const char* time) {
    if (date == nullptr || time == nullptr) throw std::logic_error("get_build_time: null text");
    date_and_time out;
    out.year = 1;
    out.month = 1;
    out.day = 1;
    const std::string d(date);
    const std::string t(time);
    out.year = static_cast<int32_t>(read_piece(d, 7, 4));
    out.day = static_cast<uint8_t>(read_piece(d, 4, 2));
    static const char* const months[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                           "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::string name = d.substr(0, 3);
    out.month = 0;
    for (int i = 0; i < 12; ++i)
        if (name == months[i]) out.month = static_cast<uint8_t>(i + 1);
    out.hour = static_cast<uint8_t>(read_piece(t, 0, 2));
    out.minute = static_cast<uint8_t>(read_piece(t, 3, 2));
    out.second = static_cast<uint8_t>(read_piece(t, 6, 2));
    return out;
}

const char* get_compiler_version(uint32_t& major, uint32_t& minor, uint32_t& patch) {
    major = __GNUC__;
    minor = __GNUC_MINOR__;
    patch = __GNUC_PATCHLEVEL__;
    return ssb("%s : %s = %u.%u.%u (%ld)", "GNU C++", __VERSION__, major, minor, patch,
               static_cast<long>(__cplusplus))
        .c_str();
}

} // namespace zt
