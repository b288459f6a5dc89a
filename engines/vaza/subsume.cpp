// Forward subsumption and strengthening between searches: candidates in order of increasing size
// are checked against the clauses already connected (each in the occurrence list of one literal,
// irredundant binary clauses in the binary lists), subsumed ones are deleted and self-subsuming
// resolution shortens the others.
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <climits>

namespace vaza {

using P = vaza_param;

// The last two tests tie a round to the conflict count: with reducing on, it must equal the count
// recorded for the last reduction, and in either case it must have reached lim.subsume.
bool InternalState::subsuming() const {
    if (!opts.subsume && !opts.vivify) return false;
    if (!preprocessing && !opts.inprocessing) return false;
    if (opts.reducing && stats.conflicts != last_run.reduce.conflicts) return false;
    return stats.conflicts >= lim.subsume;
}

// A return on an empty clause leaves lim.subsume as it was. Otherwise the phase counter, already
// raised at entry, stretches the next wait: with an interval of 1000 the first phase passes 1000 *
// 2 = 2000 to scale1, the second 3000.
void InternalState::subsume(bool update_limits) {
    ++stats.subsume_phases;
    if (stats.current.redundant > 0 || stats.current.irredundant > 0) {
        if (unsat) return;
        if (level() > 0) backtrack(0);
        if (!propagate()) {
            learn_empty_clause();
            return;
        }
        if (opts.subsume) {
            // The round reorders and shortens clause literals in place, so the watches are dropped
            // first and rebuilt before propagate runs again.
            reset_watches();
            subsume_round();
            init_watches();
            connect_watches(false);
            if (!unsat && !propagate()) learn_empty_clause();
        }
        if (opts.vivify) vivify();
        if (param_bool(P::trans_reduct_mode)) transred();
    }
    if (update_limits) lim.subsume = stats.conflicts + scale1(static_cast<double>(opts.subsume_interval) * (stats.subsume_phases + 1));
}

// Expects the candidate's literals signed in marks. Returns 0 for no match, INT_MIN when every
// literal of subsuming occurs in the candidate, or the single literal that occurs there negated.
// With (1 2 3) marked and strengthening on, (1 2) gives INT_MIN, (1 -2) gives -2, and (-1 -2)
// gives 0 at the second flip.
int InternalState::subsume_check(Clause* subsuming, Clause* subsumed) {
    (void)subsumed; // its literals are the marked ones
    ++stats.subsume_checks;
    int prev = 0, flipped = 0, stop = 0;
    bool failed = false;
    int* lits = subsuming->literals;
    const int size = subsuming->size;
    int k = 0;
    for (; k < size; ++k) {
        const int lit = lits[k];
        // Shifts the literals passed over one place to the right, so that the stopping one can go
        // to the front: a stop at 5 in (4 5 6) leaves (5 4 6). Slot 0 holds 0 during the walk, so
        // each way out of the loop must reach the write that refills it.
        lits[k] = prev;
        prev = lit;
        const signed char m = marks[vidx(lit)];
        const signed char s = lit < 0 ? -1 : 1;
        if (m == 0) {
            failed = true;
            stop = lit;
            break;
        }
        if (m == -s) {
            if (flipped != 0) {
                failed = true;
                stop = lit;
                break;
            }
            flipped = lit;
        }
    }
    // Move-to-front: the literal the walk stopped at (the last one when it completed).
    lits[0] = failed ? stop : prev;
    if (failed) return 0;
    if (flipped == 0) return INT_MIN;
    return param_bool(P::subsume_strengthen) ? flipped : 0;
}

void InternalState::subsume_clause(Clause* subsuming, Clause* subsumed) {
    const bool irredundant = !subsumed->redundant;
    mark_garbage(*subsumed);
    ++stats.subsumed.total;
    if (irredundant) ++stats.subsumed.irredundant;
    else ++stats.subsumed.redundant;
    // An irredundant clause may go only if the clause covering it stays, and redundant ones can be
    // dropped by a later reduction. The subsuming clause is therefore promoted and its counts move
    // over.
    if (irredundant && subsuming->redundant) {
        subsuming->redundant = false;
        --stats.current.redundant;
        --stats.added.redundant;
        ++stats.current.irredundant;
        ++stats.added.irredundant;
        stats.irr_lits += subsuming->size;
    }
}

void InternalState::strengthen_clause(Clause& c, int lit) {
    if (proof) {
        if (lrat_chains()) proof->strengthen_clause(c, lit, lrat_chain);
        else proof->strengthen_clause(c, lit);
    }
    if (!c.redundant) mark_removed(lit);
    // Needs lit to be in c exactly once, because the size drops by one whatever was removed here.
    // The other literals keep their order.
    int* end = std::remove(c.begin(), c.end(), lit);
    (void)end;
    const unsigned glue = c.glue;
    shrink_clause(c, c.size - 1);
    if (c.glue == glue) {
        const uint8_t u = c.used;
        c.used = 1;
        if (u != 0 && c.glue <= static_cast<unsigned>(opts.reduce_tier2_glue)) c.used = 2;
    }
    ++stats.strengthened;
    if (checking_solution()) external->check_solution_on_shrunken_clause(&c);
}

// Returns 1 if c was deleted, -1 if it lost a literal, 0 if it is unchanged; one connected clause
// at most is applied per call. Both signs of each literal are looked up, since a connected clause
// sits under a single literal, which may be the one c holds negated.
int InternalState::try_to_subsume_clause(Clause& c, std::vector<Clause*>& shrunken) {
    for (const int lit : c) marks[vidx(lit)] = lit < 0 ? -1 : 1;
    Clause* d = nullptr;
    int flipped = 0;
    // A binary subsuming clause from the binary lists, as a local record.
    Clause local;
    for (const int lit : c) {
        if (d != nullptr) break;
        if (!flags(lit).subsume) continue;
        for (const int sign : {-1, 1}) {
            if (d != nullptr) break;
            const int s = sign * lit;
            for (const bin_t& b : bins(s)) {
                const int o = b.lit;
                const signed char mo = marks[vidx(o)];
                const signed char so = o < 0 ? -1 : 1;
                const int m = mo == so ? 1 : mo == -so ? -1 : 0;
                // For c = (1 2 3), the pair (-1 2) sets flipped to -1 and c loses 1, while (1 -2)
                // sets it to -2 and c loses 2. A pair with both literals negated, such as (-1 -2),
                // is of no use.
                if (m == 0 || (sign < 0 && m < 0)) continue;
                local.clear_flags();
                local.id = b.id;
                local.size = 2;
                local.literals[0] = s;
                local.literals[1] = o;
                d = &local;
                if (sign < 0) flipped = s;          // (-lit or o): c loses lit
                else flipped = m > 0 ? INT_MIN : o;  // subsumed, or c loses -o
                break;
            }
            if (d != nullptr) break;
            for (Clause* e : occs(s)) {
                if (e->garbage) continue;
                const int r = subsume_check(e, &c);
                if (r == 0) continue;
                d = e;
                flipped = r;
                break;
            }
        }
    }
    // Cleared while c still has all its literals; after strengthening, the mark of the removed one
    // would remain and disturb the next candidate.
    for (const int lit : c) marks[vidx(lit)] = 0;
    if (d == nullptr) return 0;
    if (flipped == INT_MIN) {
        subsume_clause(d, &c);
        return 1;
    }
    // d holds `flipped`, whose negation c loses.
    if (lrat_chains()) lrat_chain.assign({c.id, d->id});
    strengthen_clause(c, -flipped);
    ++stats.subsume_strengthened;
    lrat_chain.clear();
    shrunken.push_back(&c);
    return -1;
}

bool InternalState::subsume_round() {
    if (!opts.subsume || unsat || terminated_asynchronously(1)) return false;
    if (stats.current.redundant == 0 && stats.current.irredundant == 0) return false;
    start_simplifier(profile_module::subsume, mode_subsume);
    ++stats.subsume_rounds;
    int64_t limit = INT64_MAX;
    if (param_bool(P::subsume_limited)) {
        int64_t delta = (param_int(P::subsume_rel_eff) / 1000) * stats.propagations;
        delta = std::max<int64_t>(delta, param_int(P::subsume_min_eff));
        delta = std::min<int64_t>(delta, param_int(P::subsume_max_eff));
        // This floor is applied after the cap and can exceed it: with a cap of 1000 and 800 active
        // variables, delta becomes 1600.
        delta = std::max<int64_t>(delta, 2 * stats.active);
        limit = stats.subsume_checks + delta;
    }
    const int clause_limit = param_int(P::subsume_clause_limit);
    const size_t occur_limit = static_cast<size_t>(std::max(0, param_int(P::subsume_occur_limit)));
    const size_t bin_limit = static_cast<size_t>(std::max(0, param_int(P::subsume_bin_limit)));
    const int64_t marked_before = stats.mark.elim;
    init_noccs();
    struct entry {
        uint64_t size;
        Clause* clause;
    };
    std::vector<entry> schedule;
    size_t left_over = 0;
    for (Clause* c : clauses) {
        if (c->garbage || c->size > clause_limit || !likely_to_be_kept_clause(*c)) continue;
        bool assigned = false;
        int marked = 0;
        for (const int lit : *c) {
            if (values[lit] != 0) {
                assigned = true;
                break;
            }
            if (flags(lit).subsume) ++marked;
        }
        // Only clauses whose variables are all flagged get connected, and a match covers at least
        // two variables. With fewer than two flagged, a clause can neither be matched nor
        // connected.
        if (assigned || marked < 2) continue;
        if (c->subsume) ++left_over;
        schedule.push_back({static_cast<uint64_t>(c->size), c});
        for (const int lit : *c) ++noccs(lit);
    }
    schedule.shrink_to_fit();
    std::sort(schedule.begin(), schedule.end(), [](const entry& a, const entry& b) { return a.size < b.size; });
    // Candidates left from a round that stopped early go first. Once there are none, all scheduled
    // clauses above size 2 become candidates.
    if (left_over == 0)
        for (const entry& e : schedule)
            if (e.clause->size > 2) e.clause->subsume = true;
    init_occs();
    init_bins();
    std::vector<Clause*> shrunken;
    size_t checked = 0;
    for (const entry& e : schedule) {
        if (terminated_asynchronously(1) || stats.subsume_checks >= limit) break;
        ++checked;
        Clause* c = e.clause;
        if (c->size > 2 && c->subsume) {
            c->subsume = false;
            if (try_to_subsume_clause(*c, shrunken) == 1) continue;
        }
        // The size is read after the check, because a ternary clause may just have become binary.
        const bool binary = c->size == 2 && !c->redundant;
        int minlit = 0;
        size_t minsize = 0;
        bool connect = true;
        for (const int lit : *c) {
            if (!flags(lit).subsume) {
                connect = false;
                break;
            }
            const size_t size = binary ? bins(lit).size() : occs(lit).size();
            if (minlit == 0 || size < minsize) {
                minlit = lit;
                minsize = size;
            }
        }
        if (!connect || minsize > (binary ? bin_limit : occur_limit)) continue;
        if (binary) {
            // The XOR cancels minlit and leaves the other literal: for (4 -7) with minlit 4 it
            // yields -7.
            bins(minlit).push_back(bin_t{c->literals[0] ^ c->literals[1] ^ minlit, c->id});
        } else {
            occs(minlit).push_back(c);
            // Literals that are rare in the schedule come first, so subsume_check tends to fail
            // after few steps.
            std::sort(c->begin(), c->end(), [this](int a, int b) {
                const bool aa = values[a] != 0, ab = values[b] != 0;
                if (aa != ab) return !aa;
                const int64_t na = noccs(a), nb = noccs(b);
                if (na != nb) return na < nb;
                return std::abs(a) < std::abs(b);
            });
        }
    }
    const bool complete = checked == schedule.size();
    std::vector<entry>().swap(schedule);
    reset_noccs();
    reset_occs();
    reset_bins();
    // After an unfinished round the variable flags stay for the next one. The shortened clauses
    // are marked after this reset, so that it cannot undo their marks.
    if (complete) reset_subsume_bits();
    for (Clause* c : shrunken) mark_added(*c);
    report('s');
    stop_simplifier(profile_module::subsume, mode_subsume);
    return stats.mark.elim > marked_before;
}

} // namespace vaza
