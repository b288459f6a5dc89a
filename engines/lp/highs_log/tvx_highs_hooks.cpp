// The installed local MIP runner and stop check.
#include "tvx_highs_hooks.h"

#include <atomic>

namespace linhg {

namespace {
std::atomic<local_mip_runner> g_runner{nullptr};
std::atomic<stop_check> g_stop_check{nullptr};
}

void set_local_mip_runner(local_mip_runner runner) { g_runner.store(runner, std::memory_order_release); }

int run_local_mip(const HighsLp* model, const local_mip_request& request, double& obj_value,
                  std::vector<double>& solution) {
    local_mip_runner runner = g_runner.load(std::memory_order_acquire);
    return runner ? runner(model, request, obj_value, solution) : 1;
}

void set_stop_check(stop_check check) { g_stop_check.store(check, std::memory_order_release); }

bool stop_requested() {
    stop_check check = g_stop_check.load(std::memory_order_acquire);
    return check != nullptr && check();
}

} // namespace linhg
