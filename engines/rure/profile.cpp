/*
 * Keeps a start time, a running total and a running flag for each profiled activity, and moves
 * time between search and simplification around a pass. The raw start and stop functions warn and
 * refuse when called out of turn, while the guarded ones do nothing for activities above the
 * profile level. Each stop_search_and_start_simplifier needs a matching
 * stop_simplifier_and_resume_search with the same module and mode, or timers stay running.
 */
#include "engines/rure/profile.h"

#include "core/base_time.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_param.h"

namespace rure {

namespace {

struct module_row {
    const char* name;
    int32_t level;
};

// Rows are looked up by the numeric value of kis_profile_module, so their order must match the
// enum; a new module needs a row at the same place and a larger profile_module_count.
const module_row c_modules[profile_module_count] = {
    {"none", 7},      {"analyze", 3}, {"backbone", 2}, {"bump", 3},      {"collect", 3},  {"decide", 4},
    {"deduce", 3},    {"definition", 3}, {"defrag", 3}, {"dominate", 4}, {"eliminate", 2}, {"extend", 2},
    {"focused", 2},   {"forward", 4}, {"minimize", 3}, {"parse", 1},     {"probe", 2},    {"propagate", 4},
    {"radix", 4},     {"reduce", 2},  {"rephase", 3},  {"restart", 3},   {"search", 1},   {"shrink", 3},
    {"simplify", 1},  {"sort", 4},    {"stable", 2},   {"sweep", 2},     {"substitute", 2}, {"subsume", 2},
    {"total", 0},     {"vivify", 2},  {"walking", 2},  {"warmup", 2},
};

} // namespace

profile_system::profile_system() {
    for (uint32_t i = 0; i < profile_module_count; ++i) {
        modules_[i].name = c_modules[i].name;
        modules_[i].level = c_modules[i].level;
    }
}

bool profile_system::init() {
    const zt::global_root* root = zt::global_root::s_instance;
    const zt::store::i_param_manager* pm = root != nullptr ? root->param_manager() : nullptr;
    // Without a root or parameter manager the level is 0, which turns profiling off.
    set_level(pm != nullptr ? static_cast<int32_t>(pm->get_int64(rure_param::profile_level)) : 0);
    return true;
}

bool profile_system::start_profiling_data(kis_profile_module m) {
    profile_data& d = modules_[idx(m)];
    // A second start is refused so that it can't overwrite the start time and lose the stretch
    // already running.
    if (d.running) {
        rlog(l_warning, "start_profiling_data", 81, [&] {
            return zt::ssb("Such profiling <%s>(%d) is already started (active).", d.name, int(idx(m))).c_str();
        });
        return false;
    }
    d.start = zt::get_system_time_sec();
    d.running = true;
    return true;
}

bool profile_system::stop_profiling_data(kis_profile_module m) {
    profile_data& d = modules_[idx(m)];
    if (!d.running) {
        rlog(l_warning, "stop_profiling_data", 100, [&] {
            return zt::ssb("Such profiling <%s>(%d) has not been started (not active).", d.name, int(idx(m))).c_str();
        });
        return false;
    }
    d.running = false;
    d.total += zt::get_system_time_sec() - d.start;
    return true;
}

// Books the time so far without stopping the timer. Started at 10 and updated at 14, it adds 4 and
// moves start to 14, so a stop at 15 adds just 1 more.
double profile_system::update_profile(profile_data& d, double now) {
    if (!d.running || level_ < d.level) return 0;
    const double e = now - d.start;
    d.start = now;
    d.total += e;
    return e;
}

void profile_system::update_profiles() {
    if (!enabled_) return;
    const double now = zt::get_system_time_sec();
    for (profile_data& d : modules_) update_profile(d, now);
}

bool profile_system::stop_search_and_start_simplifier(kis_profile_module m, bool stable) {
    if (!enabled_) return false;
    // Timers nest, so the inner mode timer stops before search, and simplify starts before the
    // pass; the resume function undoes this in reverse.
    stop_module(stable ? kis_profile_module::stable : kis_profile_module::focused);
    stop_module(kis_profile_module::search);
    start_module(kis_profile_module::simplify);
    start_module(m);
    return true;
}

double profile_system::stop_simplifier_and_resume_search(kis_profile_module m, bool stable) {
    if (!enabled_) return 0;
    stop_module(m);
    const double now = zt::get_system_time_sec();
    // Updating before the stop yields the elapsed time to return, measured from the start or the
    // latest update; the stop then adds only the tiny rest.
    const double r = update_profile(modules_[idx(kis_profile_module::simplify)], now);
    stop_module(kis_profile_module::simplify);
    start_module(kis_profile_module::search);
    start_module(stable ? kis_profile_module::stable : kis_profile_module::focused);
    return r;
}

void profile_system::print_profiles() {
    if (enabled_) update_profiles();
}

} // namespace rure
