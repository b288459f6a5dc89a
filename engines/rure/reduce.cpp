// Reduction of learned clauses: rank the candidates outside the protected tiers by glue and size,
// delete the worst fraction and collect the arena behind the first reducible clause.
#include "core/static_string.h"
#include "engines/rure/limits.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {

double sqrt_of(uint64_t n) { return zevodo_sqrt(n); }

} // namespace

// `params` is tested first because pbool reads from it. Without redundant clauses there is nothing
// to delete, whatever the limit.
bool rure_solver::zevodo_reducing() {
    return params && pbool(rure_param::reduce_use) && stats.get(stat_id::clauses_redundant) != 0 &&
           stats.get(stat_id::conflicts) >= reduce_limit;
}

// Compares the inactive variables with a percentage of all: for 1000 variables and a setting of
// 10, the threshold is 100 and 101 inactive ones are needed.
bool rure_solver::compacting_due() const {
    if (!params || !pbool(rure_param::compact_gc_use)) return false;
    const uint64_t inactive = vars - active;
    return inactive > static_cast<uint64_t>(pint(rure_param::compact_lim)) * vars / 100;
}

// Marks reasons, ranks the candidates, marks the worst as garbage and collects, in that order.
// Returns 20 when the solver is inconsistent and 0 otherwise.
int rure_solver::zevodo_reduce() {
    profile_scope scope(profiles, kis_profile_module::reduce);
    stats.inc(stat_id::reductions);
    rure_phase("reduce", stat_id::reductions,
               zt::ssb("reduce limit %zu hit after %zu conflicts", reduce_limit, stats.get(stat_id::conflicts)).c_str());
    const bool compact = compacting_due();
    // A compacting run covers the whole arena; otherwise the part before the first reducible
    // clause can be skipped.
    const uint32_t start_ref = compact ? 0 : first_reducible;
    if (start_ref == INVALID_REF) {
        rure_phase("reduce", stat_id::reductions, "nothing to reduce");
    } else {
        if (!quiet_mode) {
            rure_phase("reduce", stat_id::reductions, zt::ssb("reducing clauses after offset <%d> in arena", int(start_ref)).c_str());
            const uint64_t words = arena.size() - start_ref;
            const std::string bytes = bytes_text(words * 16);
            rure_phase("reduce", stat_id::reductions,
                       zt::ssb("reducing %zu double-word %s = %.0f%%", words, bytes,
                               arena.empty() ? 0.0 : 100.0 * double(words) / double(arena.size())).c_str());
        }
        // Must precede collect_reducibles, which passes over clauses marked as reasons; otherwise
        // a clause that justifies a current assignment could be deleted.
        zevodo_flush_and_mark_reason_clauses(start_ref);
        std::vector<reducible> candidates;
        if (collect_reducibles(candidates, start_ref)) {
            sort_reducibles(candidates);
            mark_less_useful_clauses_as_garbage(candidates);
            zevodo_sparse_collect(compact, start_ref);
        } else if (compact) {
            zevodo_sparse_collect(true, start_ref);
        } else {
            // Nothing is collected on this path, so the marks are taken off here, over the same
            // range in which they were set.
            zevodo_unmark_reason_clauses(start_ref);
        }
    }
    // Moved on even when nothing was reduced, or zevodo_reducing would report true again at once.
    update_conflict_limit(rure_param::reduce_interval, stat_id::reductions, sqrt_of, false, reduce_limit);
    zevodo_report(false, '-', "reduce");
    return inconsistent ? 20 : 0;
}

// The first loop finds the earliest redundant clause not marked keep and stores it as the start
// for later reductions; the second gathers candidates from there. References count 16-byte units,
// so a 48-byte clause advances the position by 3.
bool rure_solver::collect_reducibles(std::vector<reducible>& candidates, uint32_t start_ref) {
    uint64_t at = start_ref;
    const uint64_t end = arena.size();
    while (at < end) {
        const clause* c = clause_at(static_cast<uint32_t>(at));
        if (c->redundant() && !c->keep()) break;
        at += footprint_bytes(c) / 16;
    }
    if (at >= end) {
        first_reducible = INVALID_REF;
        return false;
    }
    first_reducible = static_cast<uint32_t>(at);
    while (at < end) {
        clause* c = clause_at(static_cast<uint32_t>(at));
        at += footprint_bytes(c) / 16;
        if (!c->redundant() || c->garbage() || c->reason() || c->keep()) continue;
        // Each reduction uses up one unit of `used`. With a glue within opt_tier2 and a count of
        // 2, a clause is spared twice and becomes a candidate the third time; with a higher glue
        // it is a candidate at once.
        if (c->used() != 0) {
            c->set_used(static_cast<uint8_t>(c->used() - 1));
            if (c->glue() <= opt_tier2) continue;
        }
        // Both parts are inverted so that ascending order puts the worst first: high glue, then
        // large size. In 32 bits, glue 8 gives 0xFFFFFFF7, which sorts before 0xFFFFFFFC for glue
        // 3.
        const uint64_t key = (uint64_t(~c->glue()) << 32) | uint64_t(~c->size());
        candidates.push_back(reducible{key, reference_of(c)});
    }
    return !candidates.empty();
}

// Byte-wise radix sort from the lowest byte up. Each pass is stable, which the later passes rely
// on, and equal keys keep their arena order.
void rure_solver::sort_reducibles(std::vector<reducible>& candidates) {
    if (candidates.size() < 2) return;
    uint64_t all_and = ~uint64_t(0), all_or = 0;
    for (const reducible& r : candidates) {
        all_and &= r.key;
        all_or |= r.key;
    }
    std::vector<reducible> scratch;
    for (unsigned shift = 0; shift < 64; shift += 8) {
        // AND and OR of all keys agree in a byte only if every key has the same value there, so
        // that pass would change nothing.
        if (((all_and >> shift) & 0xFF) == ((all_or >> shift) & 0xFF)) continue;
        size_t counts[257] = {};
        bool sorted = true;
        uint64_t prev = 0;
        for (const reducible& r : candidates) {
            const uint64_t d = (r.key >> shift) & 0xFF;
            if (d < prev) sorted = false;
            prev = d;
            // Counting one slot higher turns the prefix sums into start positions: bytes 0, 2, 2
            // give start 0 for byte 0 and start 1 for byte 2.
            ++counts[d + 1];
        }
        if (sorted) continue;
        if (scratch.empty()) scratch.resize(candidates.size());
        for (int i = 0; i < 256; ++i) counts[i + 1] += counts[i];
        for (const reducible& r : candidates) scratch[counts[(r.key >> shift) & 0xFF]++] = r;
        candidates.swap(scratch);
    }
}

void rure_solver::mark_less_useful_clauses_as_garbage(std::vector<reducible>& candidates) {
    const size_t n = candidates.size();
    // Rounds down: 7 candidates at 75 percent give 5. The list must already be sorted, as the
    // clauses to go are taken from its front.
    const size_t target = n * static_cast<size_t>(pint(rure_param::reduce_fraction)) / 100;
    const uint64_t all = stats.get(stat_id::clauses_irredundant) + stats.get(stat_id::clauses_redundant);
    rure_phase("reduce", stat_id::reductions,
               zt::ssb("reducing %zu (%.0f%%) out of %zu (%.0f%%) reducible clauses", target,
                       n == 0 ? 0.0 : 100.0 * double(target) / double(n), n,
                       all == 0 ? 0.0 : 100.0 * double(n) / double(all)).c_str());
    for (size_t i = 0; i < target; ++i) zevodo_mark_clause_as_garbage(clause_at(candidates[i].ref));
    stats.add(stat_id::clauses_reduced, target);
}

} // namespace rure
