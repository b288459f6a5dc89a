#pragma once
// Per-instance wall-clock timers of the profiled activities. A timer runs only when profiling is on
// (rure.profile_level above 0) and the module's level is within the profile level ("guarded" start
// and stop). The table is a flat array indexed by module; used only by the owning instance's thread.
#include <array>
#include <cstdint>

namespace rure {

enum class kis_profile_module : uint32_t {
    none = 0, analyze, backbone, bump, collect, decide, deduce, definition, defrag, dominate, eliminate,
    extend, focused, forward, minimize, parse, probe, propagate, radix, reduce, rephase, restart, search,
    shrink, simplify, sort, stable, sweep, substitute, subsume, total, vivify, walking, warmup,
};

constexpr uint32_t profile_module_count = 34;

struct profile_data {
    const char* name = "";
    int32_t level = 0;
    double start = 0;
    double total = 0;
    bool running = false;
};

class profile_system {
public:
    profile_system();

    // Reads rure.profile_level from the process-wide manager; always true.
    bool init();
    // Sets the level directly (the same effect as init with that parameter value).
    void set_level(int32_t level) {
        level_ = level;
        enabled_ = level > 0;
    }
    bool enabled() const { return enabled_; }
    int32_t level() const { return level_; }

    bool start_profiling_data(kis_profile_module m);
    bool stop_profiling_data(kis_profile_module m);
    double update_profile(profile_data& d, double now);
    void update_profiles();

    // Guarded forms: act only when profiling is on and the module's level is within the profile level.
    bool start_module(kis_profile_module m) {
        return enabled_ && level_ >= modules_[idx(m)].level && start_profiling_data(m);
    }
    bool stop_module(kis_profile_module m) {
        return enabled_ && level_ >= modules_[idx(m)].level && stop_profiling_data(m);
    }

    bool stop_search_and_start_simplifier(kis_profile_module m, bool stable);
    double stop_simplifier_and_resume_search(kis_profile_module m, bool stable);
    void print_profiles();

    const profile_data& data(kis_profile_module m) const { return modules_[idx(m)]; }

private:
    static uint32_t idx(kis_profile_module m) { return static_cast<uint32_t>(m); }
    bool enabled_ = false;
    int32_t level_ = 0;
    std::array<profile_data, profile_module_count> modules_;
};

// Starts a guarded module on construction and stops it on destruction.
class profile_scope {
public:
    profile_scope(profile_system& p, kis_profile_module m) : p_(p), m_(m), on_(p.start_module(m)) {}
    ~profile_scope() {
        if (on_) p_.stop_module(m_);
    }
    profile_scope(const profile_scope&) = delete;
    profile_scope& operator=(const profile_scope&) = delete;

private:
    profile_system& p_;
    kis_profile_module m_;
    bool on_;
};

} // namespace rure
