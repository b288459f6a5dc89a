// Variable compaction, one mode of sparse garbage collection: active variables are renumbered onto
// 0..n-1 in their order, all root-fixed variables fold onto one variable, and every per-variable
// and per-literal table follows. Between the two steps `imports` already holds the new literals while
// `export_lits` still holds the old entries; `map_literal` reads both.
#include <cstdlib>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Goes from the literal to its signed external number and from there to the literal in `imports`,
// flipping the sign on the way in and out. With export_lits[3] = 5 and imports[5] holding 4,
// literal 7 gives e = -5 and maps to 5. A variable without an external link, out of range or with
// an eliminated import gives INVALID_LIT.
uint32_t rure_solver::map_literal(uint32_t lit) const {
    const uint32_t v = lit >> 1;
    if (v >= export_lits.size()) return INVALID_LIT;
    int e = export_lits[v];
    if (e == 0) return INVALID_LIT;
    if (lit & 1u) e = -e;
    const uint32_t x = static_cast<uint32_t>(std::abs(e));
    if (x >= imports.size() || imports[x].eliminated()) return INVALID_LIT;
    const uint32_t mapped = imports[x].lit();
    return e < 0 ? mapped ^ 1u : mapped;
}

// Keeps only the variable of the mapped literal. Its sign is lost, which matters for fixed
// variables, as they may fold onto the shared one with opposite sign.
uint32_t rure_solver::map_idx(uint32_t idx) const {
    const uint32_t l = map_literal(2 * idx);
    return l == INVALID_LIT ? INVALID_IDX : l >> 1;
}

void rure_solver::reimport_literal(uint32_t eidx, uint32_t lit) {
    import_t& entry = imports[eidx];
    if (entry.lit() != lit) entry.set_lit(lit);
}

// Returns the new variable count but leaves `vars` and the per-variable tables alone, so old
// indices stay readable until zevodo_finalize_compacting. A new index is at most the old one,
// because g grows at most once per variable; the later copies rely on that.
uint32_t rure_solver::zevodo_compact_literals(uint32_t& fixed_lit) {
    stats.inc(stat_id::compacted);
    const uint32_t inactive = vars - active;
    rure_phase("compact", stat_id::compacted,
               zt::ssb("compacting garbage collection (%u inactive variables %.2f%%)", inactive,
                       vars == 0 ? 0.0 : 100.0 * double(inactive) / double(vars)).c_str());
    compacting = true;
    fixed_lit = INVALID_LIT;
    uint32_t g = 0;
    for (uint32_t v = 0; v < vars; ++v) {
        const flags f = var_flags[v];
        if (f.has(flags::eliminated)) continue;
        uint32_t mapped;
        if (f.has(flags::fixed)) {
            if (fixed_lit == INVALID_LIT) {
                mapped = 2 * g;
                // fixed_lit is the true literal of the shared variable. With g = 3 and a false
                // positive literal, the variable maps to 6 and fixed_lit is 7; a later fixed
                // variable whose positive literal is true then maps to 7.
                fixed_lit = values[2 * v] > 0 ? 2 * g : 2 * g + 1;
                ++g;
            } else {
                mapped = values[2 * v] > 0 ? fixed_lit : fixed_lit ^ 1u;
            }
        } else if (f.has(flags::active)) {
            mapped = 2 * g++;
        } else {
            // Neither active, fixed nor eliminated: the variable loses its external link.
            const int e = v < export_lits.size() ? export_lits[v] : 0;
            if (e != 0) {
                imports[static_cast<uint32_t>(std::abs(e))].set_imported(false);
                export_lits[v] = 0;
            }
            continue;
        }
        const int e = v < export_lits.size() ? export_lits[v] : 0;
        // The import entry stands for the positive external number, so a negative export flips the
        // literal. With export -9 and mapped 6, imports[9] gets 7, and map_literal flips it back
        // to 6.
        if (mapped != 2 * v && e != 0) reimport_literal(static_cast<uint32_t>(std::abs(e)), e < 0 ? mapped ^ 1u : mapped);
    }
    return g;
}

// Overwrites the target slot, so variables must be moved in rising order: whatever lived there has
// then been copied down or dropped. Phases are copied without a sign change.
void rure_solver::compact_literal(uint32_t new_lit, uint32_t old_lit) {
    const uint32_t n = new_lit >> 1, o = old_lit >> 1;
    assigned[n] = assigned[o];
    var_flags[n] = var_flags[o];
    best_phases[n] = best_phases[o];
    saved_phases[n] = saved_phases[o];
    target_phases[n] = target_phases[o];
    values[new_lit] = values[old_lit];
    values[new_lit ^ 1u] = values[old_lit ^ 1u];
}

// Must run while the records still sit at their old indices, since each is reached through the old
// trail literal. Only binary reasons are mapped, because they are literals; large reasons are
// arena references and were repaired by the sweep.
void rure_solver::compact_trail() {
    for (uint32_t& lit : trail) {
        assigned_t& a = assigned[lit >> 1];
        if (a.binary()) a.set_reason(map_literal(a.reason()));
        lit = map_literal(lit);
    }
}

void rure_solver::compact_units(uint32_t fixed_lit) {
    // The sign of a unit tells which way it is fixed: with fixed_lit 6, unit -4 makes imports[4]
    // the false literal 7.
    for (const int u : fixed_units) {
        const uint32_t e = static_cast<uint32_t>(std::abs(u));
        if (e < imports.size()) reimport_literal(e, u > 0 ? fixed_lit : fixed_lit ^ 1u);
    }
}

// Rebuilds the list in its old order without the unmapped variables and numbers the stamps from 1
// again. The new links are built aside, because the walk still reads the old ones and new indices
// overlap them.
void rure_solver::compact_queue(uint32_t n) {
    std::vector<index_links> fresh(n);
    uint32_t stamp = 0, prev = INVALID_IDX, first = INVALID_IDX;
    uint32_t search_idx = INVALID_IDX, search_stamp = 0;
    for (uint32_t idx = queue.first; idx != INVALID_IDX; idx = links[idx].next) {
        const uint32_t m = map_idx(idx);
        if (m == INVALID_IDX || m >= n) continue;
        fresh[m].stamp = ++stamp;
        fresh[m].prev = prev;
        fresh[m].next = INVALID_IDX;
        if (prev == INVALID_IDX) first = m;
        else fresh[prev].next = m;
        if (idx == queue.search_idx) {
            search_idx = m;
            search_stamp = stamp;
        }
        prev = m;
    }
    queue.first = first;
    queue.last = prev;
    queue.stamp = stamp;
    queue.search_idx = search_idx != INVALID_IDX ? search_idx : first;
    queue.search_stamp = search_idx != INVALID_IDX ? search_stamp : (first != INVALID_IDX ? fresh[first].stamp : 0);
    for (uint32_t m = 0; m < n; ++m) links[m] = fresh[m];
}

void rure_solver::compact_sweep() {
    size_t j = 0;
    for (const uint32_t idx : sweep_schedule) {
        const uint32_t m = map_idx(idx);
        if (m != INVALID_IDX) sweep_schedule[j++] = m;
    }
    sweep_schedule.resize(j);
    sweep_schedule.shrink_to_fit();
}

void rure_solver::compact_scores(uint32_t n) {
    auto fresh = std::make_shared<heap_t>();
    fresh->check_level = opt_check_level;
    fresh->resize_heap(n);
    if (scores) {
        const heap_t& old = *scores;
        if (old.tainted && vars != 0) {
            for (uint32_t v = 0; v < vars; ++v) {
                const uint32_t m = map_idx(v);
                if (m == INVALID_IDX || m >= n) continue;
                fresh->update(m, v < old.vars ? old.score[v] : 0.0);
            }
        }
        // Scores are in place before variables are pushed, so the heap order comes out right.
        // Membership follows the old heap, while variables outside it still keep their score.
        for (const uint32_t v : old.stack) {
            const uint32_t m = map_idx(v);
            if (m != INVALID_IDX && m < n) fresh->push_heap(m);
        }
    }
    scores = fresh;
}

void rure_solver::compact_frames() {
    for (size_t l = 1; l < frames.size(); ++l) {
        const uint32_t d = frames[l].decision;
        frames[l].decision = d == INVALID_LIT ? INVALID_LIT : map_literal(d);
    }
}

// Must come after the other users of map_idx: after the swap export_lits is indexed by new
// variables, and mapping an old one would give a wrong answer.
void rure_solver::compact_export(uint32_t n) {
    std::vector<int> fresh(n, 0);
    for (uint32_t v = 0; v < export_lits.size(); ++v) {
        if (export_lits[v] == 0) continue;
        const uint32_t m = map_idx(v);
        if (m != INVALID_IDX && m < n) fresh[m] = export_lits[v];
    }
    export_lits.swap(fresh);
}

// Recounts over the new indices, so the moved phases and flags must already be in place.
void rure_solver::compact_best_and_target_values(uint32_t n) {
    uint32_t target = 0, best = 0;
    for (uint32_t v = 0; v < n; ++v) {
        if (!var_flags[v].has(flags::active)) continue;
        if (target_phases[v] != 0) ++target;
        if (best_phases[v] != 0) ++best;
    }
    if (max_target_assigned != target) max_target_assigned = target;
    if (max_best_assigned != best) max_best_assigned = best;
}

void rure_solver::zevodo_finalize_compacting(uint32_t n, uint32_t fixed_lit) {
    // An unchanged count means that each variable kept its own index, so the tables are already
    // right.
    if (n == vars) {
        compacting = false;
        return;
    }
    bool first_fixed = true;
    for (uint32_t v = 0; v < vars && v < export_lits.size(); ++v) {
        const flags f = var_flags[v];
        if (f.has(flags::active)) continue;
        if (f.has(flags::fixed) && first_fixed) {
            first_fixed = false;
            continue;
        }
        // Of the fixed variables just the first keeps its export link, so that each new index has
        // one old variable to be filled from.
        export_lits[v] = 0;
    }
    compact_trail();
    for (uint32_t v = 0; v < vars && v < export_lits.size(); ++v) {
        if (export_lits[v] == 0) continue;
        const uint32_t mapped = map_literal(2 * v);
        if (mapped != INVALID_LIT && mapped != 2 * v) compact_literal(mapped, 2 * v);
    }
    if (fixed_lit != INVALID_LIT) {
        compact_units(fixed_lit);
        // The folded variable has no clauses of its own: every binary with a fixed literal went.
        watches[fixed_lit & ~1u] = watch_block();
        watches[fixed_lit | 1u] = watch_block();
    }
    for (uint32_t v = n; v < vars; ++v) {
        assigned[v] = assigned_t();
        var_flags[v] = flags();
        values[2 * v] = values[2 * v + 1] = 0;
        watches[2 * v] = watch_block();
        watches[2 * v + 1] = watch_block();
    }
    compact_queue(n);
    compact_sweep();
    compact_scores(n);
    compact_frames();
    compact_export(n);
    compact_best_and_target_values(n);
    // Lowered late, because the steps above, compact_scores among them, still need the old count
    // to reach every old variable.
    vars = n;
    compacting = false;
    zevodo_decrease_size();
}

} // namespace rure
