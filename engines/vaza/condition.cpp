// Globally blocked clause elimination against the search's assignment. The trail is extended to a
// full assignment; its true literals are split into a conditional part (those that falsify some
// clause literal) and an autarky part. A satisfied clause is removed when the conditional literals
// it does not falsify can all be dropped while the autarky still satisfies every clause it touched;
// its witness on the extension stack is the autarky part of the assignment.
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <climits>

namespace vaza {

using P = vaza_param;

namespace {

// Mark byte of a variable: bit 0 its true literal is conditional; bits 6-7 the sign of its literal
// in the candidate under test (01 positive, 11 negative, 00 absent).
constexpr unsigned c_conditional_bit = 1u;
constexpr unsigned c_sign_bits = 0xC0u;

// The cast to unsigned char prevents sign extension: 0xC0 is stored as -64 and must read back as
// 192, not as a value with all upper bits set.
unsigned mark_bits(const std::vector<signed char>& marks, int v) { return static_cast<unsigned char>(marks[static_cast<size_t>(v)]); }

void set_mark_bits(std::vector<signed char>& marks, int v, unsigned bits) {
    marks[static_cast<size_t>(v)] = static_cast<signed char>(static_cast<unsigned char>(bits));
}

struct less_conditioned {
    // Clauses not yet tried sort before those already tried; the stable sort leaves the order
    // within both groups alone.
    bool operator()(const Clause* a, const Clause* b) const { return !a->conditioned && b->conditioned; }
};

} // namespace

// Only the two value entries change. Trail, level and reason stay as they are, which lets the
// round drop and restore values freely, but the caller must undo each change itself.
void InternalState::condition_assign(int lit) {
    values[lit] = 1;
    values[-lit] = -1;
}

void InternalState::condition_unassign(int lit) {
    values[lit] = 0;
    values[-lit] = 0;
}

bool InternalState::conditioning() const {
    if (!opts.condition_use) return false;
    if (!preprocessing && !opts.inprocessing) return false;
    if (stats.conflicts < lim.condition) return false;
    if (level() <= 0 || level() <= static_cast<double>(averages.current.jump)) return false;
    // Besides skipping pointless work, this keeps the divisor of the ratio below positive.
    if (irredundant_clauses() <= 0 || stats.active <= 0) return false;
    const double ratio = static_cast<double>(irredundant_clauses()) / static_cast<double>(stats.active);
    return ratio <= static_cast<double>(param_int(P::condition_max_ratio));
}

void InternalState::condition(bool update_limits) {
    if (unsat || irredundant_clauses() <= 0) return;
    start_simplifier(profile_module::condition, mode_condition);
    ++stats.condition.calls;
    const int64_t rel_eff = param_int(P::condition_rel_eff), min_eff = param_int(P::condition_min_eff),
                  max_eff = param_int(P::condition_max_eff), interval = param_int(P::condition_interval);
    int64_t limit = rel_eff * stats.propagations / 1000;
    if (limit < min_eff) limit = min_eff;
    if (limit > max_eff) limit = max_eff;
    const int64_t active2 = 2 * stats.active;
    // The quotient is truncated before it scales the limit. With 1000 active variables and 1500
    // irredundant clauses, 1.33 becomes 1 and the effort equals the limit; with 4000 clauses, 0.5
    // becomes 0 and the effort is raised to 2000.
    const double quotient = static_cast<double>(active2) / static_cast<double>(irredundant_clauses());
    int64_t effort = static_cast<int64_t>(quotient) * limit;
    if (effort < active2) effort = active2;
    condition_round(effort);
    stop_simplifier(profile_module::condition, mode_condition);
    report('g');
    // The call counter was already raised above, so the wait grows with each call: after the
    // second one the next is due three intervals later.
    if (update_limits) lim.condition = stats.conflicts + (stats.condition.calls + 1) * interval;
}

// Returns the number of clauses removed. The round works on a temporary assignment and temporary
// marks; values, trail and levels are put back before it returns, whichever way the candidate loop
// ends.
int64_t InternalState::condition_round(int64_t effort) {
    auto& st = stats.condition;
    // The step counter runs on across rounds, so the limit is relative to its current value and
    // saturates instead of overflowing.
    const int64_t limit = st.steps > INT64_MAX - effort ? INT64_MAX : st.steps + effort;
    const size_t initial_trail = trail.size();
    const int initial_level = level();
    protect_reasons();

    // Candidate assignment: every active, non-frozen variable gets a value.
    for (int v = 1; v <= max_var; ++v) {
        // Frozen or inactive variables assigned above root lose their value but stay on the trail,
        // so the last loop of the round can find and restore them.
        if (values[v] != 0) {
            if (var(v).level > 0 && (!active(v) || frozen(v))) condition_unassign(v);
            continue;
        }
        if (frozen(v) || !active(v)) continue;
        // One extra level is opened for the first added literal and shared by all later ones, so
        // none of them can be taken for root-fixed.
        if (level() == initial_level) levels.emplace_back(0, 0);
        const int lit = decide_phase(v, true);
        condition_assign(lit);
        var(v).level = level();
        trail.push_back(lit);
    }
    int64_t assigned = 0;
    for (int v = 1; v <= max_var; ++v)
        if (values[v] != 0 && var(v).level > 0) ++assigned;

    // The bit belongs to the variable, so the current value decides which of its literals is
    // meant; an unassigned literal is never conditional.
    const auto is_conditional = [this](int lit) {
        return val(lit) > 0 && (mark_bits(marks, vidx(lit)) & c_conditional_bit) != 0;
    };
    std::vector<int> conditional;
    const auto make_conditional = [this, &conditional](int lit) {
        const int v = vidx(lit);
        set_mark_bits(marks, v, mark_bits(marks, v) | c_conditional_bit);
        conditional.push_back(lit);
    };

    init_occs();
    std::vector<Clause*> candidates;
    size_t fresh = 0, old = 0;
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        int positive = 0, negative = 0, watch = 0;
        bool satisfied_at_root = false;
        for (const int lit : *c) {
            const signed char value = val(lit);
            if (value == 0) continue;
            if (var(lit).level == 0) {
                if (value > 0) {
                    satisfied_at_root = true;
                    break;
                }
                continue;
            }
            if (value > 0) {
                // The first true literal is taken without looking at the list of literal 0; a
                // later one replaces it only if its list is shorter.
                if (!positive++ || occs(lit).size() < occs(watch).size()) watch = lit;
            } else {
                ++negative;
            }
        }
        if (satisfied_at_root) {
            mark_garbage(*c);
            continue;
        }
        if (positive > 0) {
            candidates.push_back(c);
            ++(c->conditioned ? old : fresh);
            // Clauses without a false literal need no watch: when they lose their true literals
            // there is nothing to make conditional.
            if (negative > 0) occs(watch).push_back(c);
        } else if (negative > 0) {
            // No true literal satisfies this clause, so the literals that falsify it can't belong
            // to the autarky and are conditional from the start.
            for (const int lit : *c)
                if (val(lit) < 0 && var(lit).level > 0 && !is_conditional(-lit)) make_conditional(-lit);
        }
    }
    const int64_t conditional_count = static_cast<int64_t>(conditional.size());
    const int64_t autarky_count = assigned - conditional_count;
    st.assigned += assigned;
    st.conditional += conditional_count;
    st.autarky += autarky_count;
    st.active += stats.active;
    // Root values are hidden during the tests, which keeps root literals out of the witnesses and
    // out of the search for conditional literals.
    for (size_t i = 0; i < initial_trail; ++i)
        if (var(trail[i]).level == 0) condition_unassign(trail[i]);

    // Untried candidates go first, so repeated rounds with limited effort reach all of them. Once
    // none is untried, the flags are cleared and a new pass begins.
    if (fresh > 0 && old > 0) std::stable_sort(candidates.begin(), candidates.end(), less_conditioned{});
    else if (fresh == 0)
        for (Clause* c : candidates) c->conditioned = false;

    int64_t eliminated = 0;
    std::vector<int> unassigned;
    if (!candidates.empty() && autarky_count > 0) {
        for (Clause* c : candidates) {
            if (terminated_asynchronously(1) || st.steps >= limit) break;
            // A clause that is the reason of a trail literal must stay.
            if (c->reason) continue;
            c->conditioned = true;
            for (const int lit : *c) {
                const int v = vidx(lit);
                set_mark_bits(marks, v, (mark_bits(marks, v) & ~c_sign_bits) | (lit > 0 ? 0x40u : 0xC0u));
            }
            // The witness is a true literal of the candidate in the autarky part; 0 means there is
            // none and the clause can't be removed by this assignment.
            const auto first_witness = [&]() {
                for (const int lit : *c)
                    if (val(lit) > 0 && !is_conditional(lit)) return lit;
                return 0;
            };
            const auto contains = [this](int lit) {
                const unsigned s = mark_bits(marks, vidx(lit)) & c_sign_bits;
                return s == (lit > 0 ? 0x40u : 0xC0u);
            };
            int witness = first_witness();
            const size_t conditional_before = conditional.size();
            bool blocked = false;
            if (witness != 0) {
                ++st.tested;
                int64_t local_conditional = conditional_count, local_autarky = autarky_count, local_assigned = assigned;
                size_t p = 0, next_unassigned = 0;
                bool failed = false;
                while (!failed) {
                    if (st.steps >= limit) break;
                    // The list may grow while it is walked, so its size is read again each time.
                    // Reaching its end means that every conditional literal is either falsified by
                    // the candidate or dropped.
                    if (p == conditional.size()) {
                        blocked = true;
                        break;
                    }
                    const int lit = conditional[p];
                    if (contains(-lit)) {
                        ++p;
                        continue;
                    }
                    condition_unassign(lit);
                    // This list is both the work queue of the loop below and the undo log for the
                    // end of the test.
                    unassigned.push_back(lit);
                    --local_conditional;
                    --local_assigned;
                    while (!failed && next_unassigned < unassigned.size() && st.steps < limit) {
                        const int u = unassigned[next_unassigned++];
                        ++st.steps;
                        Occs& os = occs(u);
                        size_t j = 0, k = 0;
                        for (; k < os.size() && !failed; ++k) {
                            Clause* d = os[k];
                            int last_true = 0;
                            for (const int other : *d)
                                if (val(other) > 0) last_true = other;
                            if (last_true != 0) {
                                // The clause moves to the list of another true literal, which
                                // differs from the list being walked because u has no value now.
                                // The move needs no undo: restoring values only makes more
                                // literals true, so the new watch stays valid.
                                occs(last_true).push_back(d);
                                continue;
                            }
                            os[j++] = d;
                            // Nothing satisfies d any more, so the autarky may not falsify any of
                            // its literals. With d = (3 -4), dropping 3 makes a true 4
                            // conditional; it joins the list and is later dropped too, unless the
                            // candidate contains -4.
                            for (const int other : *d) {
                                if (val(other) >= 0 || is_conditional(-other)) continue;
                                make_conditional(-other);
                                ++local_conditional;
                                --local_autarky;
                                if (-other == witness) {
                                    witness = first_witness();
                                    if (witness == 0) {
                                        failed = true;
                                        break;
                                    }
                                }
                            }
                        }
                        // After a failure the entries not yet visited are kept, or later
                        // candidates would miss these clauses.
                        for (; k < os.size(); ++k) os[j++] = os[k];
                        os.resize(j);
                    }
                    // Running out of steps leaves `blocked` false, so an unfinished test removes
                    // nothing.
                    if (failed || next_unassigned < unassigned.size()) break;
                    ++p;
                }
                if (blocked) {
                    ++st.eliminated;
                    ++eliminated;
                    external->push_zero_on_extension_stack();
                    // What is still true and not conditional is the autarky for this candidate, so
                    // it must be written out before the undo below restores the dropped literals.
                    for (const int lit : trail)
                        if (val(lit) > 0 && !is_conditional(lit)) external->push_witness_literal_on_extension_stack(lit);
                    external->push_clause_on_extension_stack(c);
                    mark_garbage(*c);
                    st.conditional_clause += local_conditional;
                    st.autarky_clause += local_autarky;
                    st.assigned_clause += assigned + local_assigned;
                }
            }
            for (size_t i = unassigned.size(); i-- > 0;) condition_assign(unassigned[i]);
            unassigned.clear();
            // Only literals added during this test lose their mark; the initial conditional part
            // is shared by all candidates.
            while (conditional.size() > conditional_before) {
                const int v = vidx(conditional.back());
                set_mark_bits(marks, v, mark_bits(marks, v) & ~c_conditional_bit);
                conditional.pop_back();
            }
            for (const int lit : *c) {
                const int v = vidx(lit);
                set_mark_bits(marks, v, mark_bits(marks, v) & ~c_sign_bits);
            }
        }
    }

    for (const int lit : conditional) {
        const int v = vidx(lit);
        set_mark_bits(marks, v, mark_bits(marks, v) & ~c_conditional_bit);
    }
    while (trail.size() > initial_trail) {
        condition_unassign(trail.back());
        trail.pop_back();
    }
    levels.resize(static_cast<size_t>(initial_level) + 1);
    reset_occs();
    // Gives back the values taken from root literals and from frozen or inactive variables.
    for (size_t i = 0; i < initial_trail; ++i)
        if (val(trail[i]) == 0) condition_assign(trail[i]);
    unprotect_reasons();
    return eliminated;
}

} // namespace vaza
