// The installed local MIP runner and stop check.
#include "tvx_highs_hooks.h"

#include <atomic>

namespace linhg {

namespace {
std::atomic<local_mip_runner> g_runner{nullptr};
std::atomic<stop_check> g_stop_check{nullptr};
std::atomic<write_file_opener> g_opener{nullptr};
std::atomic<write_file_closer> g_closer{nullptr};
}

void set_local_mip_runner(local_mip_runner runner) { g_runner.store(runner, std::memory_order_release); }

// Without a runner it returns 1 and leaves obj_value and solution untouched.
int run_local_mip(const HighsLp* model, const local_mip_request& request, double& obj_value,
                  std::vector<double>& solution) {
    local_mip_runner runner = g_runner.load(std::memory_order_acquire);
    return runner ? runner(model, request, obj_value, solution) : 1;
}

void set_stop_check(stop_check check) { g_stop_check.store(check, std::memory_order_release); }

// The pointer is loaded once into a local, so a removal by another thread cannot turn it null
// between test and call.
bool stop_requested() {
    stop_check check = g_stop_check.load(std::memory_order_acquire);
    return check != nullptr && check();
}

void set_write_file_hooks(write_file_opener opener, write_file_closer closer) {
    // The closer is stored before the opener: a thread that sees the new opener also sees its
    // closer, and does not end the opener's stream with plain fclose.
    g_closer.store(closer, std::memory_order_release);
    g_opener.store(opener, std::memory_order_release);
}

FILE* open_write_file(const char* name) {
    write_file_opener opener = g_opener.load(std::memory_order_acquire);
    return opener != nullptr ? opener(name) : std::fopen(name, "w");
}

bool close_write_file(FILE* file, bool keep) {
    write_file_closer closer = g_closer.load(std::memory_order_acquire);
    if (closer != nullptr) return closer(file, keep);
    // fclose comes first so that the stream is closed even without `keep`; the answer is then
    // false.
    return std::fclose(file) == 0 && keep;
}

} // namespace linhg
