// Rephasing in stable mode: the saved phases are reset from the best phases, the walk, the
// inverted or the original initial phase, in the fixed cycle B W I B W O.
#include <algorithm>

#include "core/static_string.h"
#include "engines/rure/limits.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

double nlogpow3(uint64_t n) { return zevodo_nlogpown(n, 3); }

const char* rephase_type_as_string(char letter) {
    switch (letter) {
    case 'B': return "best";
    case 'I': return "inverted";
    case 'O': return "original";
    default: return "walking";
    }
}

} // namespace

// Phases are reset in stable mode only, and only once the conflict count has passed the limit, not
// when it just reaches it.
bool rure_solver::zevodo_rephasing() {
    if (!params || !pbool(rure_param::rephase_use) || !stable) return false;
    return stats.get(stat_id::conflicts) > rephase_limit;
}

// The counter is raised before reset_phases, which derives its place in the cycle from it.
void rure_solver::zevodo_rephase() {
    zevodo_backtrack_propagate_and_flush_trail();
    profile_scope scope(profiles, kis_profile_module::rephase);
    stats.inc(stat_id::rephased);
    const char letter = reset_phases();
    zevodo_report(false, letter, "rephase");
}

// Picks the next source of phases, then renews everything that depends on the saved phases.
// Returns the letter of the source, used for the report.
char rure_solver::reset_phases() {
    // The counter is already at least 1 here: the first call gives index 0 (best), the sixth gives
    // 5 (original) and the seventh starts over.
    const uint32_t index = (static_cast<uint32_t>(stats.get(stat_id::rephased)) - 1u) % 6u;
    char letter;
    switch (index) {
    case 0:
    case 3: letter = rephase_best(); break;
    case 1:
    case 4: letter = rephase_walking(); break;
    case 2: letter = rephase_inverted(); break;
    default: letter = rephase_original(); break;
    }
    if (!quiet_mode && (opt_log_level >= 1 || opt_verbose_level >= 1)) {
        rure_phase("rephase", stat_id::rephased,
                   zt::ssb("%s phases in %s search mode", rephase_type_as_string(letter), stable ? "stable" : "focused").c_str());
    }
    // The target phases restart from the new saved phases, so the record of how many variables the
    // old target covered is cleared below as well.
    target_phases.assign(saved_phases.begin(), saved_phases.begin() + std::min<size_t>(vars, saved_phases.size()));
    update_conflict_limit(rure_param::rephase_interval, stat_id::rephased, nlogpow3, false, rephase_limit);
    max_target_assigned = 0;
    // The best phases have just been copied into the saved ones, so a new record may begin. After
    // the other kinds it stands, and the best phases stay available for the next 'B'.
    if (letter == 'B') max_best_assigned = 0;
    return letter;
}

// A best phase of 0 means none was recorded, and that variable keeps its saved phase. The range is
// cut to the shortest of the arrays.
char rure_solver::rephase_best() {
    const size_t n = std::min<size_t>(vars, std::min(saved_phases.size(), best_phases.size()));
    for (size_t v = 0; v < n; ++v)
        if (best_phases[v] != 0) saved_phases[v] = best_phases[v];
    stats.inc(stat_id::rephased_best);
    return 'B';
}

char rure_solver::rephase_walking() {
    // The rephase timer pauses during the walk so that the walk's time is not charged to it; the
    // calls must stay paired.
    profiles.stop_module(kis_profile_module::rephase);
    zevodo_walk();
    profiles.start_module(kis_profile_module::rephase);
    stats.inc(stat_id::rephased_walking);
    return 'W';
}

// Gives every variable the same phase, the negated initial one: an initial phase of 1 saves -1
// throughout.
char rure_solver::rephase_inverted() {
    const signed char phase = static_cast<signed char>(-get_initial_phase());
    const size_t n = std::min<size_t>(vars, saved_phases.size());
    for (size_t v = 0; v < n; ++v) saved_phases[v] = phase;
    stats.inc(stat_id::rephased_inverted);
    return 'I';
}

char rure_solver::rephase_original() {
    const signed char phase = static_cast<signed char>(get_initial_phase());
    const size_t n = std::min<size_t>(vars, saved_phases.size());
    for (size_t v = 0; v < n; ++v) saved_phases[v] = phase;
    stats.inc(stat_id::rephased_original);
    return 'O';
}

} // namespace rure
