// Learned-clause minimisation through reasons (bounded recursion) and the level-wise shrinking
// entry.
#include "engines/vaza/internal.h"

#include "engines/vaza/external.h"

#include "core/static_string.h"
#include "engines/vaza/radix.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>

namespace vaza {

// Shortens the learned clause in clause_buffer by dropping literals that the others make
// redundant. minimize_clause tests literals singly; shrink_and_minimize_clause first tries to
// replace each level's block by one literal. Both cache verdicts in the variable flags, which must
// last until the LRAT chains are built and are then reset by clear_minimized_literals.
// minimize_literal takes the true literal, the negation of a clause literal, and asks whether its
// reasons lead back only to kept, removable or root-level literals. Chains are gathered in
// removal_chain and appended to lrat_chain in reverse.
bool InternalState::minimize_literal(int lit, int depth) {
    const int v = std::abs(lit);
    Flags& f = ftab[v];
    const Var& x = vtab[v];
    if (!x.level || f.removable || f.retained) return true;
    // Decisions have no reason to follow, and conflict-level literals are not expanded. These
    // early exits set no flag and so need no entry in `minimized`.
    if (!is_real_reason(x.reason) || f.poison || x.level == level()) return false;
    const Level& L = levels[static_cast<size_t>(x.level)];
    // Gives up without reading the reason: removal would need another seen literal of the same
    // level earlier on the trail, which a clause literal alone on its level does not have.
    if ((!depth && L.seen_count < 2) || x.trail <= L.seen_trail) return false;
    if (depth > opts.minimize_depth) return false;
    bool res = true;
    for (const int other : *x.reason) {
        if (other == lit) continue;
        if (!minimize_literal(-other, depth + 1)) {
            res = false;
            break;
        }
    }
    // The verdict holds for all later literals of this clause, including a failure caused by the
    // depth limit further down.
    if (res) f.removable = true;
    else f.poison = true;
    minimized.push_back(lit);
    return res;
}

void InternalState::minimize_clause() {
    start(profile_module::minimize);
    check_learned_clause_against_solution(0); // no id before the clause is learned
    std::vector<int>& lits = clause_buffer.literals;
    // Ascending trail position: a reason only holds earlier literals, so every clause literal that
    // the recursion meets has been decided (kept or removable) already.
    auto rank = [this](int lit) { return static_cast<uint64_t>(static_cast<uint32_t>(vtab[std::abs(lit)].trail)); };
    if (lits.size() > static_cast<size_t>(opts.radix_sort_limit)) rsort(lits.begin(), lits.end(), rank);
    else std::sort(lits.begin(), lits.end(), [&rank](int a, int b) { return rank(a) < rank(b); });
    const bool lrat = lrat_chains();
    size_t j = 0;
    for (size_t i = 0; i < lits.size(); ++i) {
        const int lit = lits[i];
        if (minimize_literal(-lit, 0)) {
            if (lrat) {
                calculate_minimize_chain(-lit);
                removal_chain.insert(removal_chain.end(), minimize_chain.begin(), minimize_chain.end());
                minimize_chain.clear();
            }
            ++stats.minimized;
        } else {
            lits[j++] = lit;
            ftab[std::abs(lit)].retained = true;
        }
    }
    lits.resize(j);
    // Runs after the resize: removed literals are reached through `minimized`, the remaining ones
    // through clause_buffer.
    clear_minimized_literals();
    if (lrat) {
        // Each chain lists a reason after the reasons it depends on; reversed, the dependent one
        // comes first.
        lrat_chain.insert(lrat_chain.end(), removal_chain.rbegin(), removal_chain.rend());
        removal_chain.clear();
    }
    stop(profile_module::minimize);
}

void InternalState::clear_minimized_literals() {
    for (const int lit : minimized) {
        Flags& f = ftab[std::abs(lit)];
        f.removable = f.poison = f.shrinkable = f.chained = false;
        // Removed clause literals are in `minimized` too: their kept marks go with the others.
        f.retained = false;
    }
    minimized.clear();
    for (const int lit : clause_buffer.literals) {
        Flags& f = ftab[std::abs(lit)];
        f.retained = f.shrinkable = f.chained = false;
    }
}

// Depth-first walk on an explicit stack, so long implication chains do not deepen the call stack.
// A frame holds a literal and the next position in its reason, -1 before its first visit. If a's
// reason is clause 7, which needs b, and b's is clause 5, which needs a retained literal, the
// result is 5, 7.
void InternalState::calculate_minimize_chain(int lit) {
    chain_stack.clear();
    chain_stack.emplace_back(lit, -1);
    while (!chain_stack.empty()) {
        auto& [l, next] = chain_stack.back();
        const int v = std::abs(l);
        Flags& f = ftab[v];
        const Var& x = vtab[v];
        if (next < 0) {
            // Retained literals stay in the clause and need no derivation; chained ones are
            // already covered.
            if (f.retained || f.chained) {
                chain_stack.pop_back();
                continue;
            }
            if (x.level == 0) {
                if (!f.seen) {
                    f.seen = true;
                    unit_analyzed.push_back(l);
                    unit_chain.push_back(unit_ids[vlit(l)]);
                }
                chain_stack.pop_back();
                continue;
            }
            f.chained = true;
            minimized.push_back(l);
            next = 0;
        }
        const Clause* r = x.reason;
        assert(is_real_reason(r));
        if (next < r->size) {
            const int o = r->literals[next++];
            if (o != l) chain_stack.emplace_back(-o, -1); // may move the frame: `l`, `next` are dead
            continue;
        }
        minimize_chain.push_back(r->id);
        chain_stack.pop_back();
    }
}

// Marks the literal as final in the learned clause; cleared with the minimisation marks.
void InternalState::keep_literal(int lit) {
    ftab[std::abs(lit)].retained = true;
    minimized.push_back(lit);
}

// Returns 1 for a literal newly opened on the block's level, 0 for one that needs no work and -1
// when a lower-level literal would have to be added, which ends the attempt.
int InternalState::shrink_literal(int lit, int blevel, int max_trail) {
    const int v = std::abs(lit);
    const Var& x = vtab[v];
    Flags& f = ftab[v];
    if (x.level == 0 || f.shrinkable) return 0;
    if (x.level < blevel) {
        if (f.removable) return 0;
        // Depth 1 skips the test for a lone literal on its level, as this one comes from a reason.
        // Kept literals of lower blocks pass, being retained.
        if (opts.shrink_count > 2 && minimize_literal(-lit, 1)) return 0;
        return -1;
    }
    f.shrinkable = true;
    shrinkable.push_back(lit);
    if (opts.shrink_reap) reap.push(static_cast<unsigned>(max_trail - x.trail));
    return 1;
}

// Replaces the block of literals at positions [first, last] (one decision level, `last` the
// smallest trail position) by the negation of their level's unique implication point, or minimises
// them one by one when no such point is reachable through the allowed reasons.
int InternalState::shrink_block(size_t first, size_t last, int blevel, int max_trail, int uip0, int64_t& minimized_count) {
    std::vector<int>& lits = clause_buffer.literals;
    shrinkable.clear();
    for (size_t i = first; i <= last; ++i) {
        const int v = std::abs(lits[i]);
        ftab[v].shrinkable = true;
        shrinkable.push_back(lits[i]);
        if (opts.shrink_reap) reap.push(static_cast<unsigned>(max_trail - vtab[v].trail));
    }
    // Counts marked literals not yet expanded. Each round takes the latest on the trail and adds
    // the new ones of its reason: a block of 3 whose first reason adds 1 goes 3, 2, 3. At zero,
    // the literal just taken was the only one left and is the implication point.
    int open = static_cast<int>(last - first + 1);
    size_t scan = static_cast<size_t>(max_trail);
    int uip = 0;
    bool fallback = false;
    for (;;) {
        if (opts.shrink_reap) {
            // The queue stores distances: with max_trail 40, distance 3 is trail position 37.
            uip = trail[static_cast<size_t>(max_trail) - reap.pop()];
        } else {
            while (!ftab[std::abs(trail[scan])].shrinkable) --scan;
            uip = trail[scan--];
        }
        if (--open == 0) break;
        const Var& x = vtab[std::abs(uip)];
        const Clause* r = x.reason;
        if (r == nullptr) {
            const int lvl = x.level, pos = x.trail;
            log_line(log_error, "shrink_along_reason", 278, [uip, lvl, pos] {
                return zt::ssb("Shrinking along reason: Clause in <v.reason> is NULL!   uip = <%d>; dlevel = <%d>; trail = <%d>",
                               uip, lvl, pos)
                    .c_str();
            });
            fallback = true;
            break;
        }
        if (!is_real_reason(r) || (opts.shrink_count < 3 && r->size != 2)) {
            fallback = true;
            break;
        }
        for (const int o : *r) {
            if (o == uip) continue;
            const int res = shrink_literal(o, blevel, max_trail);
            if (res < 0) {
                fallback = true;
                break;
            }
            open += res;
        }
        if (fallback) break;
    }
    int shrunken = 0;
    if (!fallback) {
        lits[last] = -uip;
        Level& L = levels[static_cast<size_t>(blevel)];
        // The level now has a single clause literal, and minimize_literal reads these two fields
        // while higher blocks are handled.
        L.seen_count = 1;
        L.seen_trail = vtab[std::abs(uip)].trail;
        Flags& f = ftab[std::abs(uip)];
        if (!f.seen) {
            f.seen = true;
            analyzed.push_back(-uip);
        }
        keep_literal(-uip);
        // uip0 marks a dropped position; shrink_and_minimize_clause filters it out later, so until
        // then positions stay aligned with clause_buffer_old.
        for (size_t i = first; i < last; ++i) lits[i] = uip0;
        shrunken = static_cast<int>(last - first);
        for (const int lit : shrinkable) {
            Flags& g = ftab[std::abs(lit)];
            g.shrinkable = false;
            // These literals follow from the kept one and lower levels, so reasons met in higher
            // blocks may pass through them.
            if (!g.removable) {
                g.removable = true;
                minimized.push_back(lit);
            }
        }
    } else {
        for (const int lit : shrinkable) ftab[std::abs(lit)].shrinkable = false;
        // Runs from last down to first, which is ascending trail order, so earlier literals are
        // decided before those that depend on them.
        for (size_t i = last + 1; i-- > first;) {
            const int c = lits[i];
            if (opts.minimize && minimize_literal(-c, 0)) {
                ++minimized_count;
                lits[i] = uip0;
            } else {
                keep_literal(c);
            }
        }
    }
    // A fallback can leave entries that would otherwise carry over into the next block.
    if (opts.shrink_reap) reap.clear();
    shrinkable.clear();
    return shrunken;
}

void InternalState::shrink_and_minimize_clause() {
    start(profile_module::shrink);
    check_learned_clause_against_solution(0); // no id before the clause is learned
    std::vector<int>& lits = clause_buffer.literals;
    auto key = [this](int lit) {
        const Var& x = vtab[std::abs(lit)];
        // The complement turns ascending key order into descending level, then descending trail:
        // level 3, trail 10 sorts before level 2, trail 50.
        return ~((static_cast<uint64_t>(static_cast<uint32_t>(x.level)) << 32) | static_cast<uint32_t>(x.trail));
    };
    if (lits.size() > static_cast<size_t>(opts.radix_sort_limit)) rsort(lits.begin(), lits.end(), key);
    else std::sort(lits.begin(), lits.end(), [&key](int a, int b) { return key(a) < key(b); });
    const int uip0 = lits[0];
    int64_t shrunken = 0, minimized_count = 0;
    const bool lrat = lrat_chains();
    // Copied after sorting, so that equal positions can be compared once the blocks are done.
    if (lrat) clause_buffer_old.literals.assign(lits.begin(), lits.end());
    // Blocks from the lowest decision level upwards; the conflict level's literal stays.
    size_t pos = lits.size();
    while (pos > 1) {
        const size_t last = pos - 1;
        const int blevel = vtab[std::abs(lits[last])].level;
        size_t first = last;
        while (first > 1 && vtab[std::abs(lits[first - 1])].level == blevel) --first;
        const int max_trail = vtab[std::abs(lits[first])].trail;
        if (first < last) shrunken += shrink_block(first, last, blevel, max_trail, uip0, minimized_count);
        else keep_literal(lits[last]);
        pos = first;
    }
    size_t j = 1;
    for (size_t i = 1; i < lits.size(); ++i) {
        // A changed entry was dropped or replaced by its level's implication point; its derivation
        // is recorded while the retained flags still stand.
        if (lrat && lits[i] != clause_buffer_old.literals[i]) {
            calculate_minimize_chain(-clause_buffer_old.literals[i]);
            removal_chain.insert(removal_chain.end(), minimize_chain.begin(), minimize_chain.end());
            minimize_chain.clear();
        }
        if (lits[i] != uip0) lits[j++] = lits[i];
    }
    lits.resize(j);
    stats.shrunken += shrunken;
    stats.minimized += minimized_count;
    stop(profile_module::shrink);
    start(profile_module::minimize);
    clear_minimized_literals();
    stop(profile_module::minimize);
    if (lrat) {
        lrat_chain.insert(lrat_chain.end(), removal_chain.rbegin(), removal_chain.rend());
        removal_chain.clear();
    }
}

} // namespace vaza
