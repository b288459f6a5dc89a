// Resolvents of one elimination candidate: occurrence counts with their limits, the gate search,
// and clause distribution over the occurrence lists (all clauses of one side against the other, or
// gate clauses against the rest), bounded by the clause count plus the elimination bound.
#include "engines/rure/rure_solver.h"

namespace rure {

// Counts the clauses containing `lit` and, on the way, removes satisfied binaries and garbage
// clauses from its list. A clause above the size limit ends the count with the largest 32-bit
// value, which stands for too many.
uint32_t rure_solver::occurrences_literal(uint32_t lit) {
    // Widening through a signed type turns a negative setting into a huge unsigned one: -1 becomes
    // the largest 64-bit value and so no limit at all.
    const uint64_t clause_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::eliminate_clause_limit)));
    std::vector<watch_unit>& data = watch_stack.stack_data;
    watch_block& block = watches[lit];
    const uint64_t end = block.begin_index + block.size;
    uint64_t j = block.begin_index;
    uint32_t count = 0;
    bool too_long = false;
    uint64_t i = block.begin_index;
    for (; i < end; ++i) {
        const watch_unit w = data[i];
        if (w.binary()) {
            const uint32_t other = w.value();
            if (values[other] > 0) {
                zevodo_eliminate_binary(lit, other);
                continue;
            }
            data[j++] = w;
            ++count;
            continue;
        }
        const clause* c = zevodo_dereference_clause(w.value());
        if (c == nullptr || c->garbage()) continue;
        if (c->size() > clause_limit) {
            // The long clause has not been copied yet; it stays in the list because the loop below
            // moves it down with the rest.
            too_long = true;
            break;
        }
        data[j++] = w;
        ++count;
    }
    // On an early stop the rest of the list moves down unchanged.
    for (; i < end; ++i) data[j++] = data[i];
    if (j != end) zevodo_resize_vector(block, j - block.begin_index);
    return too_long ? 0xFFFFFFFFu : count;
}

// Gives binary and large clauses one form, so that callers can scan either. A binary clause is
// written into `scratch` with every header field set, and the result lasts only until that scratch
// is used again. It is no arena clause and must not be marked as garbage.
clause* rure_solver::watch_to_clause(conflict_storage& scratch, uint32_t lit, const watch_unit& w) {
    if (!w.binary()) return zevodo_dereference_clause(w.value());
    clause* s = reinterpret_cast<clause*>(&scratch);
    s->set_glue(0);
    s->set_flags_word(0);
    s->set_searched(0);
    s->set_size(2);
    s->set_lit(0, lit);
    s->set_lit(1, w.value());
    return s;
}

// Tries to replace all clauses of a variable by their resolvents. True means elimination fits the
// limits, with the new clauses in `resolvents`; on failure partial results are dropped. `pivot`
// becomes the literal with fewer occurrences and is left unwritten when the occurrence limit is
// exceeded.
bool rure_solver::zevodo_generate_resolvents(uint32_t idx, uint32_t& pivot) {
    const uint32_t pos = 2 * idx, neg = pos + 1;
    const uint32_t pos_count = occurrences_literal(pos);
    const uint32_t neg_count = occurrences_literal(neg);
    const bool positive = pos_count <= neg_count;
    const uint64_t s = positive ? pos_count : neg_count;
    const uint64_t l = positive ? neg_count : pos_count;
    const uint32_t p = positive ? pos : neg;
    gate_kind = 0;
    // One polarity does not occur, so there is nothing to resolve and the candidate succeeds
    // without resolvents, even if the other side was reported as too many.
    if (s == 0) {
        pivot = p;
        stats.inc(stat_id::eliminate_attempted);
        return true;
    }
    const uint64_t occur_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::eliminate_occur_limit)));
    if (s + l > occur_limit) return false;
    pivot = p;
    // With 3 and 4 occurrences and a bound of 0, at most 7 resolvents are allowed, so the clause
    // count cannot grow; a bound of 8 would allow 15.
    const uint64_t limit = s + l + eliminate_bound;
    stats.inc(stat_id::eliminate_attempted);
    const bool gate = zevodo_find_gates(p);
    // The gate search can end with the pivot assigned. It is then no longer a candidate, and the
    // gates found are discarded.
    if (values[p] != 0) {
        gates[0].clear();
        gates[1].clear();
        gate_kind = 0;
        return false;
    }
    uint64_t count = 0;
    zevodo_get_antecedents(p);
    bool ok;
    if (!gate) {
        gate_kind = 0;
        ok = generate_resolvents(p, antecedents[0], antecedents[1], count, limit);
    } else {
        // With a gate, only gate clauses of one side are resolved with the antecedents of the
        // other. The second call passes the negated pivot because its first list holds that
        // literal. `count` runs through all calls, so the limit applies to their sum.
        ok = generate_resolvents(p, gates[0], antecedents[1], count, limit);
        if (ok) ok = generate_resolvents(lit_not(p), gates[1], antecedents[0], count, limit);
        if (ok && resolve_gate) ok = generate_resolvents(p, gates[0], gates[1], count, limit);
    }
    antecedents[0].clear();
    antecedents[1].clear();
    if (!ok) resolvents.clear();
    gates[0].clear();
    gates[1].clear();
    return ok;
}

// Resolves each clause of `a`, which contains `pivot`, with each of `b`, which contains its
// negation. Results are appended to `resolvents`, each closed by INVALID_LIT. For (p x y) and (-p
// y z) it stores z, x, y and the end mark: the marks keep y from appearing twice.
bool rure_solver::generate_resolvents(uint32_t pivot, const std::vector<watch_unit>& a, const std::vector<watch_unit>& b,
                                      uint64_t& count, uint64_t limit) {
    const uint64_t clause_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::eliminate_clause_limit)));
    const uint32_t not_pivot = lit_not(pivot);
    conflict_storage first, second;
    const clause* const scratch_c = reinterpret_cast<const clause*>(&first);
    const clause* const scratch_d = reinterpret_cast<const clause*>(&second);
    uint64_t n = count;
    // `marks` has to be zero again whenever this method returns, so each exit after the marking
    // below goes through here.
    auto unmark = [&](const clause* c) {
        for (uint32_t k = 0; k < c->size(); ++k)
            if (c->lit(k) != pivot) marks[c->lit(k)] = 0;
    };
    for (const watch_unit& wa : a) {
        clause* c = watch_to_clause(first, pivot, wa);
        if (c == nullptr || c->garbage()) continue;
        bool satisfied = false;
        for (uint32_t k = 0; k < c->size() && !satisfied; ++k)
            satisfied = c->lit(k) != pivot && values[c->lit(k)] > 0;
        if (satisfied) {
            if (c != scratch_c) zevodo_mark_clause_as_garbage(c);
            continue;
        }
        for (uint32_t k = 0; k < c->size(); ++k)
            if (c->lit(k) != pivot) marks[c->lit(k)] = 1;
        bool c_satisfied = false;
        for (const watch_unit& wb : b) {
            if (c_satisfied) break;
            clause* d = watch_to_clause(second, not_pivot, wb);
            if (d == nullptr || d->garbage()) continue;
            // Literals of `d` are stored before it is known whether the resolvent is kept; this is
            // the point to roll back to.
            const size_t saved = resolvents.size();
            stats.inc(stat_id::eliminate_resolutions);
            bool skip = false;
            for (uint32_t k = 0; k < d->size() && !skip; ++k) {
                const uint32_t x = d->lit(k);
                if (x == not_pivot) continue;
                const int8_t v = values[x];
                if (v < 0) continue;
                if (v > 0) {
                    if (d != scratch_d) zevodo_mark_clause_as_garbage(d);
                    skip = true;
                } else if (marks[x] != 0) {
                    continue;
                } else if (marks[lit_not(x)] != 0) {
                    // The opposite literal is in `c`, so the resolvent would be a tautology.
                    skip = true;
                } else {
                    resolvents.push_back(x);
                }
            }
            if (skip) {
                resolvents.resize(saved);
                continue;
            }
            // Tautologies and satisfied resolvents are not counted, but units are, as the count
            // rises before the length is known.
            if (++n > limit) {
                unmark(c);
                count = n;
                return false;
            }
            for (uint32_t k = 0; k < c->size(); ++k) {
                const uint32_t x = c->lit(k);
                if (x != pivot && values[x] >= 0) resolvents.push_back(x);
            }
            const size_t k = resolvents.size() - saved;
            if (k == 0) {
                // No literal is left besides the pivot pair, so the two clauses contradict each
                // other and the formula is refuted.
                inconsistent = true;
                zevodo_check_and_add_empty();
                zevodo_add_empty_to_proof();
                unmark(c);
                count = n;
                return false;
            }
            if (k == 1) {
                const uint32_t unit = resolvents[saved];
                stats.inc(stat_id::eliminate_units);
                // A unit is learned right away and not kept as a resolvent. If it is a literal of
                // `c`, that clause is now satisfied and the rest of `b` is skipped.
                zevodo_learned_unit(unit);
                resolvents.resize(saved);
                if (marks[unit] != 0) c_satisfied = true;
                continue;
            }
            // One resolvent above the size limit gives up the whole candidate, as leaving out a
            // single resolvent would lose a constraint.
            if (k > clause_limit) {
                unmark(c);
                count = n;
                return false;
            }
            resolvents.push_back(INVALID_LIT);
        }
        unmark(c);
    }
    count = n;
    return true;
}

} // namespace rure
