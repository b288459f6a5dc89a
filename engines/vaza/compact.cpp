// Compaction of the variable range: when enough variables are inactive, the active ones (and one
// representative of the root-fixed ones) are renumbered densely from 1 and every table, list,
// the queue and heap order and the external map follow. Runs at decision level 0 only.
#include "engines/vaza/external.h"

#include "core/static_string.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/mapper.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace vaza {

using P = vaza_param;

bool InternalState::compacting() const {
    if (level() != 0 || !opts.compact_use || external == nullptr) return false;
    if (stats.conflicts < lim.compact) return false;
    const int64_t inactive = max_var - stats.active;
    if (inactive == 0) return false;
    if (inactive < param_int(P::compact_min)) return false;
    // The per-mille quotient is taken first: below 1000 it is 0 and this test always passes.
    return inactive >= static_cast<int64_t>(max_var) * (param_int(P::compact_limit) / 1000);
}

namespace {

// Per-literal lists indexed 2*v + sign: both lists of each kept variable move.
template <class T> void map_lists(const Mapper& m, std::vector<T>& lists) {
    if (lists.empty()) return;
    const size_t limit = std::min(lists.size() / 2, m.table.size());
    for (size_t i = 1; i < limit; ++i) {
        const size_t n = static_cast<size_t>(m.table[i]);
        if (n == 0 || n == i) continue;
        lists[2 * n].swap(lists[2 * i]);
        lists[2 * n + 1].swap(lists[2 * i + 1]);
    }
    lists.resize(2 * m.new_vsize);
    lists.shrink_to_fit();
}

} // namespace

void InternalState::compact() {
    start(profile_module::compact);
    ++stats.compacts;
    garbage_collection();
    Mapper mapper(*this);
    const std::vector<int>& table = mapper.table;
    const int first_fixed = mapper.first_fixed;
    const auto kept = [&table](int v) { return table[static_cast<size_t>(v)] != 0; };

    if (!assumptions.literals.empty()) reset_assumptions();
    const bool had_constraint = !constraint.empty();
    if (had_constraint) reset_constraint();

    // External view: every external variable follows its internal literal (fixed ones onto the
    // representative, vanished ones to 0).
    // A unit id stays with the literal it proves: e's slots take those of its internal literal l
    // (exchanged when l is negative), unless e already holds one.
    std::vector<unsigned>& ext_units = external->unit_ids;
    if (ext_units.size() < 2 * (static_cast<size_t>(external->max_var) + 1))
        ext_units.resize(2 * (static_cast<size_t>(external->max_var) + 1), 0);
    for (int e = 1; e <= external->max_var; ++e) {
        int& l = external->ext_to_int[static_cast<size_t>(e)];
        if (l == 0) continue;
        const size_t pos = 2 * static_cast<size_t>(e), neg = pos + 1;
        if (ext_units[pos] == 0 && ext_units[neg] == 0) {
            ext_units[pos] = unit_ids[vlit(l)];
            ext_units[neg] = unit_ids[vlit(-l)];
        }
        l = mapper.map_literal(l);
    }

    // Unit ids of unassigned kept variables and of the representative move; the rest are dropped.
    for (int v = 1; v <= max_var; ++v) {
        const size_t n = static_cast<size_t>(table[static_cast<size_t>(v)]);
        const size_t i = static_cast<size_t>(v);
        if (n != 0 && (values[v] == 0 || v == first_fixed)) {
            unit_ids[2 * n] = unit_ids[2 * i];
            unit_ids[2 * n + 1] = unit_ids[2 * i + 1];
            if (n != i) unit_ids[2 * i] = unit_ids[2 * i + 1] = 0;
        } else {
            unit_ids[2 * i] = unit_ids[2 * i + 1] = 0;
        }
    }
    unit_ids.resize(2 * mapper.new_vsize);
    unit_ids.shrink_to_fit();

    for (Clause* c : clauses) {
        for (int& lit : *c) lit = mapper.map_literal(lit);
    }
    if (!wtab.empty())
        for (int v = 1; v <= max_var; ++v)
            for (const int lit : {-v, v})
                for (Watch& w : watches(lit)) w.blit = mapper.map_literal(w.blit);

    // Queue: kept variables in their order, linked under their new indices in the old slots.
    {
        int first = 0, last = 0, last_old = 0;
        for (int v = queue.first; v != 0; v = links[static_cast<size_t>(v)].next) {
            if (!kept(v) || v == first_fixed) continue;
            const int n = table[static_cast<size_t>(v)];
            if (last_old != 0) links[static_cast<size_t>(last_old)].next = n;
            else first = n;
            links[static_cast<size_t>(v)].prev = last;
            last = n;
            last_old = v;
        }
        if (last_old != 0) links[static_cast<size_t>(last_old)].next = 0;
        queue.first = first;
        queue.last = queue.unassigned = last;
        queue.bumped = last_old != 0 ? btab[static_cast<size_t>(last_old)] : 0;
    }

    const auto renumber = [&mapper](std::vector<int>& lits) {
        size_t j = 0;
        for (const int lit : lits) {
            const int n = mapper.map_plain(lit);
            if (n != 0) lits[j++] = n;
        }
        lits.resize(j);
        lits.shrink_to_fit();
    };
    renumber(trail);
    propagated = propagated2 = trail.size();
    flip_propagated = 0;
    if (first_fixed != 0) vtab[static_cast<size_t>(first_fixed)].trail = 0;
    renumber(probes);

    mapper.map_vector(ftab);
    mapper.map_vector(parents);
    mapper.map_vector(marks);
    mapper.map_vector(phases.saved);
    mapper.map_vector(phases.forced);
    mapper.map_vector(phases.target);
    mapper.map_vector(phases.best);
    mapper.map_vector(phases.prev);

    // Freeze and observation counts of vanished fixed variables accumulate on the representative.
    for (std::vector<unsigned>* counts : {&frozentab, &observed}) {
        std::vector<unsigned>& t = *counts;
        for (int v = 1; v <= max_var; ++v) {
            const int m = std::abs(mapper.map_literal(v));
            if (m == 0 || m == v) continue;
            const uint64_t sum = uint64_t{t[static_cast<size_t>(m)]} + t[static_cast<size_t>(v)];
            t[static_cast<size_t>(m)] = sum > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<unsigned>(sum);
            t[static_cast<size_t>(v)] = 0;
        }
        t.resize(mapper.new_vsize);
        t.shrink_to_fit();
    }

    const auto translate = [this](int elit) {
        if (elit == 0) return 0;
        const int l = external->ext_to_int[static_cast<size_t>(std::abs(elit))];
        return elit < 0 ? -l : l;
    };
    // Assumptions come back from the external list (the translation of a fixed one may be 0 only
    // without a representative, which cannot happen for a fixed variable).
    for (const int a : external->assumptions) {
        const int l = translate(a);
        if (l != 0) assume(l);
    }

    {
        const size_t n = mapper.new_vsize;
        signed char* block = static_cast<signed char*>(std::calloc(2 * n, 1));
        if (block == nullptr) throw std::bad_alloc();
        signed char* mid = block + n;
        for (int v = 1; v <= max_var; ++v) {
            const int m = table[static_cast<size_t>(v)];
            if (m == 0) continue;
            mid[m] = values[v];
            mid[-m] = values[-v];
        }
        std::free(values_block);
        values_block = block;
        values = mid;
    }

    mapper.map_vector(i2e);
    mapper.map2_vector(propfixed);
    mapper.map_vector(btab);
    gtab.resize(mapper.new_vsize + 1);
    gtab.shrink_to_fit();
    mapper.map_vector(links);
    mapper.map_vector(vtab);

    if (!ntab.empty()) mapper.map2_vector(ntab);
    map_lists(mapper, wtab);
    map_lists(mapper, otab);
    map_lists(mapper, big);

    // Heap: pop in order, keep the new indices, push back in that order over the remapped scores.
    {
        std::vector<int> order;
        while (!scores.empty()) {
            const int v = scores.front();
            scores.pop_front();
            if (kept(v) && v != first_fixed) order.push_back(table[static_cast<size_t>(v)]);
        }
        scores.release();
        mapper.map_vector(stab);
        scores.shrink_positions(mapper.new_vsize);
        for (const int v : order) scores.push_back(v);
    }

    const int old_max_var = max_var;
    max_var = mapper.new_max_var;
    vsize = static_cast<int>(mapper.new_vsize);

    if (had_constraint) {
        for (const int elit : external->constraint) constrain(translate(elit));
    }

    best_assigned = target_assigned = 0;
    for (int v = 1; v <= max_var; ++v) {
        if (phases.best[static_cast<size_t>(v)]) ++best_assigned;
        if (phases.target[static_cast<size_t>(v)]) ++target_assigned;
    }
    conflict_free_trail = 0;
    notified = 0;
    averages.current.trail.slow.init(param_or(P::ema_trail_slow, 100000), "averages.current.trail.slow");
    averages.current.trail.fast.init(param_or(P::ema_trail_fast, 100), "averages.current.trail.fast");

    stats.unused = 0;
    stats.pure.now = stats.eliminated.now = stats.substituted.now = 0;
    stats.fixed.now = stats.inactive = first_fixed != 0 ? 1 : 0;
    lim.compact = stats.conflicts + (stats.compacts + 1) * int64_t{param_or(P::compact_int, 2000)};
    const int new_max_var = max_var;
    log_line(log_debug, "compact", __LINE__, [old_max_var, new_max_var] {
        return zt::ssb("compacted %d variables to %d", old_max_var, new_max_var).c_str();
    });
    stop(profile_module::compact);
}

} // namespace vaza
