// Decision queue (move-to-front with bump stamps), EVSIDS scores, shuffling and variable status.
#include "engines/vaza/internal.h"

#include "core/base_random.h"
#include "engines/vaza/external.h"
#include "engines/vaza/external_propagator.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

// Keeps two decision orders over the variables and the counters of their status. The list in links
// runs from queue.first to queue.last with stamps in btab that rise strictly along it, while
// queue.unassigned and queue.bumped remember where the search for an unassigned variable starts
// and its stamp. bump_queue moves a variable to the end; the score functions raise stab and have
// the heap in scores follow. rephase backtracks to level 0 and then runs the shuffle for the
// current mode. The mark functions and reactivate change a status together with its counters.
void InternalState::init_queue(int old_max_var, int new_max_var) {
    const bool reverse = param_bool(vaza_param::reverse);
    for (int v = old_max_var + 1; v <= new_max_var; ++v) {
        Link& l = links[v];
        if (!reverse) {
            l.next = 0;
            l.prev = queue.last;
            if (queue.last) links[queue.last].next = v;
            else queue.first = v;
            btab[v] = ++stats.bumped;
            queue.last = v;
            queue.unassigned = v;
            queue.bumped = btab[v];
        } else {
            l.prev = 0;
            l.next = queue.first;
            if (queue.first) {
                links[queue.first].prev = v;
                // Prepending stamps one below the old head keeps stamps rising towards queue.last.
                // Starting from an empty queue, three variables get 0, -1 and -2, so negative
                // stamps are normal here.
                btab[v] = btab[queue.first] - 1;
            } else {
                btab[v] = 0;
                queue.last = v;
            }
            queue.first = v;
            if (!queue.unassigned) {
                queue.unassigned = queue.last;
                queue.bumped = btab[queue.last];
            }
        }
    }
}

void InternalState::bump_queue(int lit) {
    const int v = std::abs(lit);
    Link& l = links[v];
    // Without a successor v is already last and keeps its stamp. Past this test another element
    // follows v, so links[l.next] and queue.last are valid and differ from v.
    if (!l.next) return;
    // unlink
    if (l.prev) links[l.prev].next = l.next;
    else queue.first = l.next;
    links[l.next].prev = l.prev;
    // append
    l.prev = queue.last;
    l.next = 0;
    links[queue.last].next = v;
    queue.last = v;
    btab[v] = ++stats.bumped;
    // An assigned v leaves the search start alone. An unassigned one now carries the highest
    // stamp, so the search has to start from it.
    if (!values[v]) {
        queue.unassigned = v;
        queue.bumped = btab[v];
    }
}

void InternalState::rescale_variable_scores() {
    ++stats.rescored;
    double divider = score_inc;
    for (int v = 1; v <= max_var; ++v) divider = std::max(divider, stab[v]);
    if (max_var == 0) {
        score_inc = 1.0;
        return;
    }
    // Dividing by the largest of all scores and score_inc brings everything to at most 1. The
    // factor is the same for all, so the relative order stays and the heap is not touched.
    const double factor = 1.0 / divider;
    for (int v = 1; v <= max_var; ++v) stab[v] *= factor;
    score_inc *= factor;
}

void InternalState::bump_variable_score(int lit) {
    const int v = std::abs(lit);
    double s = stab[v] + score_inc;
    // The sum is formed again after rescaling because both operands changed: with stab[v] = 5e149
    // and score_inc = 1e150 as the largest value, they become 0.5 and 1, and s becomes 1.5.
    if (s > 1e150) {
        rescale_variable_scores();
        s = stab[v] + score_inc;
    }
    stab[v] = s;
    scores.update(v);
}

void InternalState::bump_variable_score_inc() {
    // Growing the increment stands in for decaying every score: a score_factor of 950 gives about
    // 1.053, so later bumps weigh more than earlier ones.
    const double factor = 1000.0 / opts.score_factor;
    double inc_new = score_inc * factor;
    if (inc_new > 1e150) {
        rescale_variable_scores();
        inc_new = score_inc * factor;
    }
    score_inc = inc_new;
}

namespace {
void fisher_yates(std::vector<int>& list, uint32_t seed) {
    zt::random_generator rng;
    rng.set_seed(seed);
    const int n = static_cast<int>(list.size());
    // Slot i takes an element from the part not yet settled. The bound i + 1 < n also covers lists
    // of zero or one element.
    for (int i = 0; i + 1 < n; ++i) std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(rng.pick_int(i, n - 1))]);
}
} // namespace

void InternalState::shuffle_queue() {
    if (!param_bool(vaza_param::shuffle) || !param_bool(vaza_param::shuffle_queue)) return;
    ++stats.shuffled;
    std::vector<int> list;
    if (param_bool(vaza_param::shuffle_random)) {
        for (int v = max_var; v >= 1; --v) list.push_back(v);
        // Adding the shuffle count gives each shuffle its own seed while runs with equal settings
        // stay repeatable.
        fisher_yates(list, static_cast<uint32_t>(param_int(vaza_param::seed) + stats.shuffled));
    } else {
        // Collecting from last to first and appending in that order reverses the queue.
        for (int v = queue.last; v; v = links[v].prev) list.push_back(v);
    }
    queue.first = queue.last = 0;
    for (const int v : list) {
        Link& l = links[v];
        l.prev = queue.last;
        l.next = 0;
        if (queue.last) links[queue.last].next = v;
        else queue.first = v;
        queue.last = v;
    }
    // Stamps are reissued downwards from the old queue.bumped: with 7 and three variables they
    // become 5, 6 and 7 from first to last. No stamp exceeds the old value, so the next bump still
    // lands on top.
    int64_t stamp = queue.bumped;
    for (int v = queue.last; v; v = links[v].prev) btab[v] = stamp--;
    queue.unassigned = queue.last;
    queue.bumped = queue.last ? btab[queue.last] : 0;
}

void InternalState::shuffle_scores() {
    if (!param_bool(vaza_param::shuffle) || !param_bool(vaza_param::shuffle_scores)) return;
    ++stats.shuffled;
    std::vector<int> list;
    if (param_bool(vaza_param::shuffle_random)) {
        scores.release();
        for (int v = max_var; v >= 1; --v) list.push_back(v);
        fisher_yates(list, static_cast<uint32_t>(param_int(vaza_param::seed) + stats.shuffled));
    } else {
        while (!scores.empty()) {
            list.push_back(scores.front());
            scores.pop_front();
        }
    }
    // Scores are handed out as 0, 1, 2 and so on, and score_inc ends one above the largest. After
    // three variables it is 3, so a single bump lifts even the lowest above the rest.
    score_inc = 0;
    for (const int v : list) {
        stab[v] = score_inc;
        score_inc += 1;
        scores.push_back(v);
    }
}

void InternalState::mark_fixed(int lit) {
    if (external_prop_active()) {
        const size_t v = static_cast<size_t>(vidx(lit));
        // observed may be shorter than the variable range, hence the size test before the lookup.
        // The propagator is told the external literal, with the sign of lit.
        if (v < observed.size() && observed[v] > 0) {
            const int e = i2e[v];
            external->propagator->notify_assignment(lit < 0 ? -e : e, true);
        }
    }
    Flags& f = flags(lit);
    f.status = Flags::fixed;
    ++stats.fixed.all;
    ++stats.fixed.now;
    --stats.active;
    ++stats.inactive;
}

void InternalState::mark_eliminated(int lit) {
    flags(lit).status = Flags::eliminated;
    ++stats.eliminated.all;
    ++stats.eliminated.now;
    --stats.active;
    ++stats.inactive;
}

void InternalState::mark_substituted(int lit) {
    flags(lit).status = Flags::substituted;
    ++stats.substituted.all;
    ++stats.substituted.now;
    --stats.active;
    ++stats.inactive;
}

void InternalState::mark_pure(int lit) {
    flags(lit).status = Flags::pure;
    ++stats.pure.all;
    ++stats.pure.now;
    --stats.active;
    ++stats.inactive;
}

void InternalState::mark_active(int lit) {
    flags(lit).status = Flags::active;
    --stats.unused;
    --stats.inactive;
    ++stats.active;
}

// Expects a substituted, pure or eliminated variable; the default branch counts as eliminated.
// Only the now counters drop, the all counters keep the running total.
void InternalState::reactivate(int lit) {
    Flags& f = flags(lit);
    switch (f.status) {
    case Flags::substituted: --stats.substituted.now; break;
    case Flags::pure: --stats.pure.now; break;
    default: --stats.eliminated.now; break;
    }
    f.status = Flags::active;
    ++stats.active;
    --stats.inactive;
    ++stats.reactivated;
}

void InternalState::reset_subsume_bits() {
    for (int v = 1; v <= max_var; ++v) ftab[v].subsume = false;
}

} // namespace vaza
