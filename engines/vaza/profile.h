/*
 * Holds the timer records in a map keyed by module, with accumulated seconds apart from the start
 * of the current run. The getters return stored values only, so update_profiles must run first if
 * a running timer is to be included.
 */
#pragma once
// Per-module wall-clock timers of the search core. A timer runs only while profiling is on
// (vaza.profile_status, read by init_profiling) and vaza.profile_level is at least its level.
#include <cstdint>
#include <unordered_map>

namespace vaza {

enum class profile_module : uint32_t {
    none = 0, analyze, backward, block, bump, checking, cdcl, collect, compact, condition, connecting, copy,
    cover, decide, decompose, elim, extend, instantiate, lucky, lookahead, minimize, shrink, parse, probe,
    deduplicate, propagate, reduce, restart, restore, search, solve, stable, preprocess, simplify, subsume,
    ternary, transred, unstable, vivify, walk,
};
// Must equal the number of enumerators: walk is the last with value 39, so the count is 40. It
// sizes the name table and bounds the loop that creates the records.
constexpr unsigned profile_module_count = 40;

struct profile_data {
    bool running = false;
    double value = 0.0;
    double started = 0.0;
    const char* name = nullptr;
    int level = 0;
};

class profile_system {
public:
    profile_system();
    void init_profiling();
    bool enabled() const { return enabled_; }
    bool start_profiling_module(profile_module m);
    bool stop_profiling_module(profile_module m);
    double update_profiles();
    double solve_time();
    // at() throws for a module without a record, whereas the start and stop calls would insert
    // one.
    double get_value(profile_module m) const { return modules_.at(m).value; }
    double get_started(profile_module m) const { return modules_.at(m).started; }
    int get_level(profile_module m) const { return modules_.at(m).level; }
    bool is_running(profile_module m) const { return modules_.at(m).running; }
    void print_profile() { update_profiles(); }

private:
    bool enabled_ = false;
    std::unordered_map<profile_module, profile_data> modules_;
};

} // namespace vaza
