/*
 * Measures how long each module of the search core runs. The constructor creates one record per
 * module from the table; starting a timer notes the current time, and stopping it adds the elapsed
 * seconds to the module's total. Timers are independent of each other, so time spent in a nested
 * module also counts for the module around it. The level parameter is read again on each call and
 * should stay the same between a start and its stop, because a stop below the module's level
 * returns before it touches the timer.
 */
#include "engines/vaza/profile.h"

#include "core/static_string.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

namespace vaza {

namespace {
struct module_row {
    const char* name;
    int level;
};
// Rows are indexed by the numeric value of profile_module, so their order must match the enum. The
// number is the lowest profile level at which the module is timed: at level 2 "probe" (2) is
// measured and "propagate" (4) is not.
const module_row module_table[profile_module_count] = {
    {"none", 7},     {"analyze", 3},   {"backward", 3},   {"block", 2},       {"bump", 4},        {"checking", 2},
    {"cdcl", 1},     {"collect", 3},   {"compact", 3},    {"condition", 2},   {"connecting", 3},  {"copy", 4},
    {"cover", 2},    {"decide", 3},    {"decompose", 3},  {"elim", 2},        {"extend", 3},      {"instantiate", 2},
    {"lucky", 2},    {"lookahead", 2}, {"minimize", 4},   {"shrink", 4},      {"parse", 0},       {"probe", 2},
    {"deduplicate", 3}, {"propagate", 4}, {"reduce", 3},  {"restart", 3},     {"restore", 2},     {"search", 1},
    {"solve", 0},    {"stable", 2},    {"preprocess", 2}, {"simplify", 1},    {"subsume", 2},     {"ternary", 2},
    {"transred", 3}, {"unstable", 2},  {"vivify", 2},     {"walk", 2},
};
} // namespace

profile_system::profile_system() {
    for (unsigned i = 0; i < profile_module_count; ++i) {
        profile_data d;
        d.name = module_table[i].name;
        d.level = module_table[i].level;
        modules_.emplace(static_cast<profile_module>(i), d);
    }
}

void profile_system::init_profiling() { enabled_ = param_bool(vaza_param::profile_status); }

bool profile_system::start_profiling_module(profile_module m) {
    if (!enabled_) return false;
    const int level = param_int(vaza_param::profile_level);
    profile_data& d = modules_[m];
    if (level < d.level) return false;
    if (!d.running) {
        d.started = now_sec();
        d.running = true;
        return true;
    }
    // Starting a running timer keeps its first start time; the call only warns and returns false.
    const char* name = d.name != nullptr ? d.name : "";
    const int id = static_cast<int>(m);
    log_line(log_warning, "start_profiling_module", 89,
             [name, id] { return zt::ssb("Such profiling <%s>(%d) is already started (active).", name, id).c_str(); });
    return false;
}

bool profile_system::stop_profiling_module(profile_module m) {
    if (!enabled_) return false;
    const int level = param_int(vaza_param::profile_level);
    profile_data& d = modules_[m];
    if (level < d.level) return false;
    if (d.running) {
        d.running = false;
        d.value += now_sec() - d.started;
        return true;
    }
    const char* name = d.name != nullptr ? d.name : "";
    const int id = static_cast<int>(m);
    log_line(log_warning, "stop_profiling_module", 117, [name, id] {
        return zt::ssb("Such profiling <%s>(%d) has not been started (not active).", name, id).c_str();
    });
    return false;
}

// Adds the time so far of running timers and moves their start to now, so nothing is counted
// twice: started at 10 and updated at 13 adds 3, and a stop at 15 adds the other 2. Returns the
// time used, or 0 when profiling is off.
double profile_system::update_profiles() {
    if (!enabled_) return 0.0;
    const int level = param_int(vaza_param::profile_level);
    const double now = now_sec();
    for (auto& [m, d] : modules_) {
        if (!d.running || level < d.level) continue;
        d.value += now - d.started;
        d.started = now;
    }
    return now;
}

double profile_system::solve_time() {
    if (!enabled_) return 0.0;
    update_profiles();
    return modules_.at(profile_module::solve).value;
}

} // namespace vaza
