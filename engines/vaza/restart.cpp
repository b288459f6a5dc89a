// Restarts (glue averages in focused mode, reluctant doubling in stable mode), mode switches,
// trail reuse, rephasing and the moving averages.
#include "engines/vaza/internal.h"

#include "core/base_random.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cmath>

namespace vaza {

// Steers the search between its two modes and decides when to restart or reset the saved phases.
// restarting first lets stabilizing switch the mode if its conflict limit is reached, then applies
// the test of the current mode. restart keeps the part of the trail that would be decided again,
// while rephase goes back to the root, rewrites phases.saved and shuffles the decision order. The
// limits are conflict counts, set anew after each event.
void InternalState::init_averages() {
    Averages::set& a = averages.current;
    a.jump.init(param_or(vaza_param::ema_jump, 100000), "averages.current.jump");
    a.level.init(param_or(vaza_param::ema_level, 100000), "averages.current.level");
    a.size.init(param_or(vaza_param::ema_size, 100000), "averages.current.size");
    a.glue.slow.init(param_or(vaza_param::ema_glue_slow, 100000), "averages.current.glue.slow");
    a.glue.fast.init(param_or(vaza_param::ema_glue_fast, 33), "averages.current.glue.fast");
    a.trail.slow.init(param_or(vaza_param::ema_trail_slow, 100000), "averages.current.trail.slow");
    a.trail.fast.init(param_or(vaza_param::ema_trail_fast, 100), "averages.current.trail.fast");
}

void InternalState::swap_averages() {
    std::swap(averages.current, averages.saved);
    // On the first switch the set swapped in has not been used yet and needs its windows. Later
    // switches resume the averages each mode left behind.
    if (averages.swapped == 0) init_averages();
    ++averages.swapped;
}

// Not a plain query: once the limit is reached it flips stable, so callers must read stable
// afterwards. The closing report and stop run with the old mode, and the opening ones after the
// swap, so that profiles stay paired and the new line shows the new averages.
bool InternalState::stabilizing() {
    if (!opts.stabilize) return false;
    if (stable && opts.stabilize_only) return true;
    if (stats.conflicts < lim.stabilize) return stable;
    report(stable ? ']' : '}');
    stop(stable ? profile_module::stable : profile_module::unstable);
    stable = !stable;
    if (stable) ++stats.stable_phases;
    // With a factor of 200 an interval of 1000 becomes 2000, until stabilize_max_int caps it.
    int64_t next = (opts.stabilize_factor / 100) * inc.stabilize;
    if (next > opts.stabilize_max_int) next = opts.stabilize_max_int;
    inc.stabilize = next;
    lim.stabilize = stats.conflicts + inc.stabilize;
    // Keeps the next switch at least one conflict away, even if the interval is zero.
    if (lim.stabilize <= stats.conflicts) lim.stabilize = stats.conflicts + 1;
    swap_averages();
    report(stable ? '[' : '{');
    start(stable ? profile_module::stable : profile_module::unstable);
    return stable;
}

bool InternalState::restarting() {
    if (!opts.restart) return false;
    // Below this depth there is too little to undo beyond the assumptions: with two assumptions
    // the level must be at least 4.
    if (static_cast<size_t>(level()) < assumptions.literals.size() + 2) return false;
    if (stabilizing()) {
        const bool res = reluctant.trigger;
        // The trigger is consumed here, which also lets tick_reluctant count again.
        reluctant.trigger = false;
        return res;
    }
    if (stats.conflicts <= lim.restart) return false;
    // A margin of 10 gives 1.1: with a slow average of 5, a fast one of 6 restarts and one of 5
    // does not.
    const double f = (sopts.restart_margin + 100.0) / 100.0;
    const double fast = averages.current.glue.fast, slow = averages.current.glue.slow;
    return fast >= f * slow;
}

void InternalState::tick_reluctant() {
    Reluctant& r = reluctant;
    if (!r.period || r.trigger) return;
    if (--r.countdown) return;
    // u & (~u + 1) isolates the lowest set bit of u. Starting from u = v = 1, v runs through 1, 1,
    // 2, 1, 1, 2, 4, and the waiting time is period times v.
    if ((r.u & (~r.u + 1)) == r.v) {
        ++r.u;
        r.v = 1;
    } else {
        r.v *= 2;
    }
    // Reaching the limit starts the sequence over, which bounds the wait.
    if (r.limited && r.v >= r.limit) {
        r.u = r.v = 1;
        r.countdown = r.period;
    } else {
        r.countdown = r.period * r.v;
    }
    r.trigger = true;
}

int InternalState::reuse_trail() {
    const size_t na = assumptions.literals.size();
    int b = static_cast<int>(na);
    // A level without a decision literal directly after the assumptions is kept as well.
    if (na + 1 < levels.size() && levels[na + 1].decision == 0) ++b;
    if (!opts.restart_reuse_trail) return b;
    const int d = next_decision_variable();
    int r = b;
    const bool by_score = opts.score && stable;
    while (r < level()) {
        const int x = std::abs(levels[static_cast<size_t>(r) + 1].decision);
        if (x == 0) break;
        // A level stays if its decision ranks before the next candidate d, as it would be chosen
        // again. With b = 1, stamps 90, 80, 40 on levels 2 to 4 and 60 for d, the result is 3.
        // Equal scores go to the smaller index.
        const bool better = by_score ? (stab[x] > stab[d] || (stab[x] == stab[d] && x < d)) : btab[x] > btab[d];
        if (!better) break;
        ++r;
    }
    if (r > b) {
        ++stats.reused_trails;
        stats.reused_levels += r - b;
        if (stable) ++stats.stable_reused;
    }
    return r;
}

void InternalState::restart() {
    start(profile_module::restart);
    ++stats.restarts;
    stats.restart_levels += level();
    if (stable) ++stats.stable_restarts;
    backtrack(reuse_trail());
    lim.restart = stats.conflicts + sopts.restart_interval;
    report('R', 2);
    stop(profile_module::restart);
}

bool InternalState::rephasing() { return opts.rephasing && !opts.force_phase && stats.conflicts > lim.rephase; }

char InternalState::rephase_original() {
    ++stats.rephased.original;
    const signed char v = opts.phase_use ? 1 : -1;
    for (int i = 1; i <= max_var; ++i) phases.saved[i] = v;
    return 'O';
}

char InternalState::rephase_inverted() {
    ++stats.rephased.inverted;
    const signed char v = opts.phase_use ? -1 : 1;
    for (int i = 1; i <= max_var; ++i) phases.saved[i] = v;
    return 'I';
}

char InternalState::rephase_flipping() {
    ++stats.rephased.flipping;
    for (int i = 1; i <= max_var; ++i) phases.saved[i] = static_cast<signed char>(-phases.saved[i]);
    return 'F';
}

char InternalState::rephase_random() {
    ++stats.rephased.random;
    zt::random_generator rng;
    rng.set_seed(static_cast<uint32_t>(param_int(vaza_param::seed)) + static_cast<uint32_t>(stats.rephased.random));
    for (int i = 1; i <= max_var; ++i) phases.saved[i] = rng.generate_bool() ? -1 : 1;
    return '#';
}

char InternalState::rephase_best() {
    ++stats.rephased.best;
    for (int i = 1; i <= max_var; ++i)
        if (phases.best[i]) phases.saved[i] = phases.best[i];
    return 'B';
}

char InternalState::rephase_walk() {
    ++stats.rephased.walk;
    walk();
    return 'W';
}

void InternalState::rephase() {
    ++stats.rephased.total;
    report('~', 1);
    backtrack(0);
    clear_phases(phases.target);
    target_assigned = 0;
    // Each mode has its own counter, so its sequence continues where it stopped when the mode
    // returns.
    int64_t& counter = lim.rephased[stable ? 1 : 0];
    const int64_t n = counter++;
    const bool walk = opts.walk_use;
    char kind;
    auto pick = [](const char* seq, int64_t i) { return seq[i]; };
    if (!opts.stabilize || opts.stabilize_only) {
        kind = walk ? pick("IBWFBW#BWOBW", n % 12) : pick("IBFB#BOB", n % 8);
    } else if (stable) {
        // Stable mode opens with O and I, then cycles: with walk, n = 2 gives B, n = 3 gives W and
        // n = 8 starts again at B. The modulus must equal the string length, or pick would skip
        // letters or read past the end.
        if (n < 2) kind = n == 0 ? 'O' : 'I';
        else kind = walk ? pick("BWOBWI", (n - 2) % 6) : pick("BOBI", (n - 2) % 4);
    } else {
        if (n == 0) kind = 'F';
        else if (walk && sopts.walk_non_stable) kind = pick("#BWFBW", (n - 1) % 6);
        else kind = pick("#BFB", (n - 1) % 4);
    }
    switch (kind) {
    case 'O': kind = rephase_original(); break;
    case 'I': kind = rephase_inverted(); break;
    case 'F': kind = rephase_flipping(); break;
    case '#': kind = rephase_random(); break;
    case 'B': kind = rephase_best(); break;
    default: kind = rephase_walk(); break;
    }
    last_rephase = kind;
    last_run.rephase.conflicts = stats.conflicts;
    // The gap grows linearly: an interval of 1000 gives 2000 after the first rephase and 3000
    // after the second.
    lim.rephase = stats.conflicts + static_cast<int64_t>(sopts.rephase_interval) * (stats.rephased.total + 1);
    if (stable) shuffle_scores();
    else shuffle_queue();
}

void InternalState::copy_phases(std::vector<signed char>& dst) {
    start(profile_module::copy);
    for (int i = 1; i <= max_var; ++i) dst[i] = phases.saved[i];
    stop(profile_module::copy);
}

void InternalState::clear_phases(std::vector<signed char>& dst) {
    start(profile_module::copy);
    for (int i = 1; i <= max_var; ++i) dst[i] = 0;
    stop(profile_module::copy);
}

} // namespace vaza
