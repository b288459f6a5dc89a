// Hyper ternary resolution at the root: pairs of ternary clauses are resolved on a pivot and the
// binary and ternary resolvents not already present are added (a binary one replaces both
// antecedents). Works on occurrence lists; the watches are rebuilt afterwards.
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

// Returns true only if some round added a binary clause. The two budgets are shared by all rounds,
// and a round starts only while neither is below zero.
bool InternalState::ternary() {
    if (!param_bool(P::ternary_mode) || unsat || terminated_asynchronously(1) ||
        stats.mark.ternary == last_run.ternary.marked)
        return false;
    start_simplifier(profile_module::ternary, mode_ternary);
    ++stats.ternary_calls;
    if (!wtab.empty()) reset_watches();
    int64_t steps = (param_int(P::ternary_rel_eff) / 1000) * stats.propagations;
    steps = std::max<int64_t>(steps, param_int(P::ternary_min_eff));
    steps = std::min<int64_t>(steps, param_int(P::ternary_max_eff));
    // A percentage of the current clauses: with ternary_max_add at 10 and 500 clauses, htrs starts
    // at 50. Each tried pair takes one from it, even if no clause is added.
    int64_t htrs = param_int(P::ternary_max_add) * (stats.current.redundant + stats.current.irredundant) / 100;
    const int64_t rounds = param_int(P::ternary_rounds);
    bool result = false, remain = false;
    for (int64_t round = 0; !terminated_asynchronously(1) && round < rounds && steps >= 0 && htrs >= 0; ++round) {
        if (round > 0) ++stats.ternary_calls;
        const int64_t binaries = stats.htrs2, ternaries = stats.htrs3;
        remain = ternary_round(steps, htrs);
        if (opts.report_all || stats.htrs2 > binaries) report('3');
        else report('3', 1);
        if (stats.htrs2 > binaries) result = true;
        // Without new ternary clauses another round would have no new antecedents.
        if (stats.htrs3 == ternaries) break;
    }
    init_watches();
    connect_watches(false);
    if (!unsat && !propagate()) learn_empty_clause();
    if (remain) last_run.ternary.marked = stats.mark.ternary;
    stop_simplifier(profile_module::ternary, mode_ternary);
    return result;
}

bool InternalState::ternary_round(int64_t& steps, int64_t& htrs) {
    init_occs();
    for (Clause* c : clauses) {
        if (c->garbage || c->size > 3) continue;
        bool assigned = false, flagged = false;
        for (const int lit : *c) {
            if (values[lit] != 0) assigned = true;
            if (flags(lit).ternary) flagged = true;
        }
        // Binary clauses are connected whether flagged or not, since the duplicate tests look for
        // them; ternary ones need a flagged variable.
        if (assigned || (c->size != 2 && !flagged)) continue;
        for (const int lit : *c) occs(lit).push_back(c);
    }
    for (int idx = 1; idx <= max_var; ++idx) {
        if (terminated_asynchronously(1) || steps < 0 || htrs < 0) break;
        ternary_idx(idx, steps, htrs);
    }
    int64_t remaining = 0;
    for (int idx = 1; idx <= max_var; ++idx)
        if (active(idx) && flags(idx).ternary) ++remaining;
    reset_occs();
    return remaining > 0;
}

void InternalState::ternary_idx(int idx, int64_t& steps, int64_t& htrs) {
    if (!active(idx) || !flags(idx).ternary) return;
    const size_t pos = occs(idx).size(), neg = occs(-idx).size();
    // The longer list decides whether the variable is tried, and the shorter one drives the outer
    // loop: with 2 positive and 9 negative occurrences and a limit of 9, the pivot is idx.
    if (static_cast<int64_t>(std::max(pos, neg)) <= param_int(P::ternary_occur_limit))
        ternary_lit(pos > neg ? -idx : idx, steps, htrs);
    // Cleared even when the lists were too long, so later rounds pass over the variable unless it
    // is marked again.
    flags(idx).ternary = false;
}

namespace {
bool has_assigned(const signed char* values, const Clause* c) {
    for (const int lit : *c)
        if (values[lit] != 0) return true;
    return false;
}
} // namespace

// steps pays for each ternary clause taken from the pivot's list, htrs for each pair. Both are
// references, so what is spent here is missing for the next variable.
void InternalState::ternary_lit(int pivot, int64_t& steps, int64_t& htrs) {
    for (size_t i = 0; i < occs(pivot).size() && htrs >= 0; ++i) {
        Clause* c = occs(pivot)[i];
        if (c->garbage || c->size != 3) continue;
        if (--steps < 0) return;
        if (has_assigned(values, c)) continue;
        for (size_t j = 0; j < occs(-pivot).size() && htrs >= 0; ++j) {
            Clause* d = occs(-pivot)[j];
            if (d->garbage || d->size != 3 || has_assigned(values, d)) continue;
            --htrs;
            if (!hyper_ternary_resolve(c, pivot, d)) {
                clause_buffer.literals.clear();
                continue;
            }
            const size_t size = clause_buffer.literals.size();
            // A ternary resolvent is an extra beside its antecedents and may be dropped later. A
            // binary one takes the place of both, so it must be irredundant if either of them was.
            const bool redundant = size == 3 || (c->redundant && d->redundant);
            if (lrat_chains()) lrat_chain.assign({c->id, d->id});
            Clause* r = new_clause(redundant, static_cast<unsigned>(size));
            if (r == nullptr) {
                out_of_memory = true;
                lrat_chain.clear();
                clause_buffer.literals.clear();
                return;
            }
            if (proof) {
                if (lrat_chains()) proof->add_derived_clause(*r, lrat_chain);
                else proof->add_derived_clause(*r);
            }
            r->hyper = redundant;
            lrat_chain.clear();
            clause_buffer.literals.clear();
            ++stats.htrs;
            // Connected at once, so that the duplicate tests and later pivots see it. The two
            // lists being walked do not grow, since the resolvent holds neither the pivot nor its
            // negation.
            for (const int lit : *r) occs(lit).push_back(r);
            if (size == 2) {
                ++stats.htrs2;
                // Size 2 arises from pairs such as (1 2 3) and (-1 2 3), whose resolvent (2 3)
                // subsumes both. With c gone, the loop over its partners ends.
                mark_garbage(*c);
                mark_garbage(*d);
                break;
            }
            ++stats.htrs3;
        }
    }
}

// Leaves the resolvent in clause_buffer.literals and returns true if it is new and has at most
// three literals. On pivot 1, (1 2 3) and (-1 2 4) give (2 3 4); (-1 -2 4) would give a tautology
// and (-1 4 5) four literals, so both are refused. The caller must empty the buffer in either
// case.
bool InternalState::hyper_ternary_resolve(Clause* c, int pivot, Clause* d) {
    ++stats.htr_attempts;
    std::vector<int>& out = clause_buffer.literals;
    out.clear();
    for (const int lit : *c)
        if (lit != pivot) out.push_back(lit);
    const int first = out[0], second = out[1];
    for (const int lit : *d) {
        if (lit == -pivot || lit == first || lit == second) continue;
        if (lit == -first || lit == -second) return false;
        out.push_back(lit);
    }
    if (out.size() > 3) return false;
    if (out.size() == 2) return !ternary_find_binary_clause(out[0], out[1]);
    return !ternary_find_ternary_clause(out[0], out[1], out[2]);
}

bool InternalState::ternary_find_binary_clause(int a, int b) {
    const Occs& list = occs(a).size() < occs(b).size() ? occs(a) : occs(b);
    // A list too long to search counts as a hit, which makes the caller drop the resolvent.
    if (static_cast<int64_t>(list.size()) > param_int(P::ternary_occur_limit)) return true;
    for (const Clause* c : list) {
        if (c->size != 2) continue;
        const int x = c->literals[0], y = c->literals[1];
        if ((x == a && y == b) || (x == b && y == a)) return true;
    }
    return false;
}

// Searches only the shortest of the three lists, where an equal connected clause must appear. A
// binary clause found there over two of the literals counts too, since it subsumes the resolvent.
bool InternalState::ternary_find_ternary_clause(int a, int b, int c) {
    const size_t na = occs(a).size(), nb = occs(b).size(), nc = occs(c).size();
    const Occs* list;
    if (nb <= na) list = nc < nb ? &occs(c) : &occs(b);
    else list = nc < na ? &occs(c) : &occs(a);
    if (static_cast<int64_t>(list->size()) > param_int(P::ternary_occur_limit)) return true;
    const auto among = [a, b, c](int x) { return x == a || x == b || x == c; };
    for (const Clause* d : *list) {
        // The literals through begin(): the member array is declared with two of the clause's literals.
        const int* l = d->begin();
        // The lists hold clauses of size 2 and 3 only, so the other branch may read l[2].
        if (d->size == 2) {
            if (among(l[0]) && among(l[1])) return true;
        } else if (among(l[0]) && among(l[1]) && among(l[2]) && l[0] != l[1] && l[0] != l[2] && l[1] != l[2]) {
            return true;
        }
    }
    return false;
}

} // namespace vaza
