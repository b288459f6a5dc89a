// Failed-literal probing between searches: roots of the binary implication graph are assigned at
// level 1 and propagated (binary clauses first); a conflict learns the negated dominator of the
// conflict and the path from it to the probe as root units, and clauses that become unit at level 1
// give hyper-binary resolvents. The phase also runs substitution and duplicate-binary removal.
#include "engines/vaza/internal.h"
#include "engines/vaza/radix.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <climits>

namespace vaza {

using P = vaza_param;

bool InternalState::probing() const {
    if (!opts.probe_use) return false;
    if (!preprocessing && !opts.inprocessing) return false;
    if (stats.probings > 0 && stats.reductions == probe_mark_reductions) return false;
    return stats.conflicts >= lim.probe;
}

void InternalState::probe(bool update_limits) {
    if (unsat) return;
    if (level() > 0) backtrack(0);
    if (!propagate()) {
        learn_empty_clause();
        return;
    }
    ++stats.probings;
    decompose();
    if (ternary()) decompose();
    mark_duplicated_binary_clauses_as_garbage();
    const int64_t rounds = param_int(P::probe_rounds);
    for (int64_t round = 0; round < rounds; ++round)
        if (!probe_round()) break;
    decompose();
    probe_mark_propagations = stats.propagations;
    if (update_limits) {
        // The gap grows with the number of phases, as probings is already incremented: with an
        // interval of 100, a first phase ending at 1000 conflicts sets 1000 + 100 * 2 = 1200, and
        // the second adds 300.
        lim.probe = stats.conflicts + param_int(P::probe_interval) * (stats.probings + 1);
        probe_mark_reductions = stats.reductions;
    }
}

// Judges the clause under the current values, whatever its stored size: (1 2 3) with 3 false
// yields a = 1 and b = 2. A garbage or satisfied clause, or one without exactly two unassigned
// literals, gives false and leaves a and b untouched.
bool InternalState::is_binary_clause(Clause* c, int& a, int& b) const {
    if (c->garbage) return false;
    int first = 0, second = 0;
    for (const int lit : *c) {
        const signed char v = values[lit];
        if (v > 0) return false;
        if (v < 0) continue;
        if (first == 0) first = lit;
        else if (second == 0) second = lit;
        else return false;
    }
    if (second == 0) return false;
    a = first;
    b = second;
    return true;
}

void InternalState::count_probe_noccs() {
    init_noccs();
    int a = 0, b = 0;
    for (Clause* c : clauses)
        if (is_binary_clause(c, a, b)) {
            ++noccs(a);
            ++noccs(b);
        }
}

void InternalState::sort_probes() {
    // The key is the number of binary clauses holding the negated probe, which is how many
    // literals the probe implies directly. The counts come from count_probe_noccs and are reset
    // here, so the two calls belong together.
    rsort(probes.begin(), probes.end(), [this](int lit) { return static_cast<uint64_t>(noccs(-lit)); });
    reset_noccs();
    probes.shrink_to_fit();
}

void InternalState::generate_probes() {
    count_probe_noccs();
    for (int v = 1; v <= max_var; ++v) {
        const bool pos = noccs(v) > 0, neg = noccs(-v) > 0;
        // A root has its negation in binary clauses and itself in none: (-1 2) and (-1 3) give
        // noccs(-1) = 2 and noccs(1) = 0, so 1 is the probe. Literals on an implication cycle
        // occur in both signs and are passed over.
        if (pos == neg) continue;
        const int lit = neg ? v : -v;
        if (propfixed[vlit(lit)] >= stats.fixed.all) continue;
        probes.push_back(lit);
    }
    sort_probes();
}

// Rechecks probes left from an earlier round, since the binary clauses may have changed. A probe
// can drop out or turn into its negation: if 4 now occurs and -4 does not, -4 is the root. The
// list is compacted in place, with j at or behind the read position.
void InternalState::flush_probes() {
    count_probe_noccs();
    size_t j = 0;
    for (const int probe : probes) {
        if (!active(probe)) continue;
        const bool pos = noccs(probe) > 0, neg = noccs(-probe) > 0;
        if (pos == neg) continue;
        const int lit = pos ? -probe : probe;
        if (propfixed[vlit(lit)] >= stats.fixed.all) continue;
        probes[j++] = lit;
    }
    probes.resize(j);
    sort_probes();
}

// Returns 0 when nothing is left. The list is generated at most once per call, which ends the loop
// even if the check at the bottom turns down all new candidates.
int InternalState::next_probe(bool lookahead) {
    bool generated = false;
    for (;;) {
        if (probes.empty()) {
            if (generated) return 0;
            if (lookahead) lookahead_generate_probes();
            else generate_probes();
            generated = true;
            if (probes.empty()) return 0;
        }
        const int probe = probes.back();
        probes.pop_back();
        const bool usable = lookahead ? lookahead_usable(probe) : active(probe);
        if (usable && propfixed[vlit(probe)] < stats.fixed.all) return probe;
    }
}

// Consumes probe_reason, so a later decision cannot inherit it; callers set it just before an
// assignment that has a reason. The parent is stored relative to the positive literal: assigning
// -3 with parent 5 stores -5, and parent_of(-3) gives 5 back.
void InternalState::probe_assign(int lit, int parent) {
    const int v = std::abs(lit);
    Var& x = vtab[v];
    const int lvl = level();
    x.level = lvl;
    x.trail = static_cast<int>(trail.size());
    x.reason = lvl > 0 ? probe_reason : nullptr;
    probe_reason = nullptr;
    parents[static_cast<size_t>(v)] = lit > 0 ? parent : -parent;
    if (lvl == 0) learn_unit_clause(lit);
    values[lit] = 1;
    values[-lit] = -1;
    trail.push_back(lit);
    // Lets next_probe skip a literal that another probe already implied, until stats.fixed.all
    // grows.
    if (lvl > 0) propfixed[vlit(lit)] = stats.fixed.all;
}

void InternalState::probe_assign_decision(int lit) {
    // The level is opened first because probe_assign reads level(). Parent 0 makes the literal the
    // root at which probe_dominator stops.
    levels.emplace_back(lit, static_cast<int>(trail.size()));
    probe_assign(lit, 0);
}

void InternalState::probe_assign_unit(int lit) { probe_assign(lit, 0); }

int InternalState::parent_of(int lit) const {
    const int p = parents[static_cast<size_t>(std::abs(lit))];
    return lit > 0 ? p : -p;
}

// Finds the closest common ancestor of two true literals in the parent tree. Parents precede
// children on the trail, so the later literal steps up until both meet. With 1 implying 2, and 2
// implying 3 and 4, the pair (3, 4) becomes (3, 2), then (2, 2), giving 2.
int InternalState::probe_dominator(int a, int b) const {
    int l = a, k = b;
    while (l != k) {
        if (vtab[std::abs(l)].trail > vtab[std::abs(k)].trail) std::swap(l, k);
        if (parent_of(l) == 0) return l;
        k = parent_of(k);
    }
    return l;
}

// Must run before probe_assign, which clears probe_reason and learns the unit. Units that falsify
// the other literals come first and the clause itself last, the order in which a chain is
// replayed.
void InternalState::probe_lrat_for_units(int lit) {
    if (!lrat_chains() || level() != 0 || probe_reason == nullptr) return;
    for (const int o : *probe_reason) {
        if (o == lit || values[o] == 0) continue;
        lrat_chain.push_back(unit_ids[vlit(values[o] > 0 ? o : -o)]);
    }
    lrat_chain.push_back(probe_reason->id);
}

// Walks the reasons depth first from the given clause back to dom; root-level literals contribute
// their unit id. The seen flags stay set, so the caller has to run clear_analyzed_literals before
// the next analysis.
void InternalState::probe_dominator_lrat(int dom, Clause* reason) {
    if (!lrat_chains() || dom == 0) return;
    // Explicit stack: antecedents before the clauses that use them.
    struct frame {
        Clause* c;
        int next;
    };
    std::vector<frame> stack{{reason, 0}};
    while (!stack.empty()) {
        frame& f = stack.back();
        if (f.next == f.c->size) {
            lrat_chain.push_back(f.c->id);
            stack.pop_back();
            continue;
        }
        // The index advances before any push, because push_back can reallocate the stack and leave
        // f dangling.
        const int k = f.c->literals[f.next++];
        if (values[k] >= 0 || -k == dom) continue;
        Flags& fl = flags(k);
        if (fl.seen) continue;
        fl.seen = true;
        analyzed.push_back(-k);
        const Var& x = vtab[std::abs(k)];
        if (x.level > 0) {
            if (is_real_reason(x.reason)) stack.push_back({x.reason, 0});
        } else {
            lrat_chain.push_back(unit_ids[vlit(-k)]);
        }
    }
}

bool InternalState::probehbr_lrat() const { return lrat_chains() && !opts.probe_hbr; }

// With hyper-binary resolution off, the step from dom to lit has no clause of its own. Its chain
// is kept under a key with dom in the high and lit in the low 32 bits, for failed_literal to use
// when it refutes ancestors.
void InternalState::set_probehbr_lrat(int dom, int lit) {
    if (!probehbr_lrat()) return;
    probehbr_chains[(static_cast<uint64_t>(vlit(dom)) << 32) | vlit(lit)] = lrat_chain;
    lrat_chain.clear();
}

void InternalState::get_probehbr_lrat(int dom, int lit) {
    if (!probehbr_lrat()) return;
    const auto it = probehbr_chains.find((static_cast<uint64_t>(vlit(dom)) << 32) | vlit(lit));
    // Nothing stored for (dom, lit): the unit alone.
    lrat_chain = it != probehbr_chains.end() ? it->second : lrat_ids{};
    lrat_chain.push_back(unit_ids[vlit(-lit)]);
}

// Expects the implied literal in lits[0] and the false watch in lits[1], and returns the parent
// for the implied literal. If 1 implies 2 and 3, the clause (4 -2 -3) starts with dom = 2, moves
// to the dominator of 2 and 3, which is 1, and yields (-1 4). With count 0 the clause already acts
// as a binary one and needs no resolvent.
int InternalState::hyper_binary_resolve(Clause* reason) {
    int* lits = reason->literals;
    int dom = -lits[1];
    int count = 0;
    for (int k = 2; k < reason->size; ++k) {
        const int lit = lits[k];
        if (vtab[std::abs(lit)].level == 0) continue;
        dom = probe_dominator(dom, -lit);
        ++count;
    }
    probe_reason = reason;
    if (count > 0 && opts.probe_hbr) {
        bool contained = false;
        for (int k = 1; k < reason->size && !contained; ++k) contained = lits[k] == -dom;
        // If the long clause contains -dom, the resolvent subsumes and replaces it, so it must be
        // irredundant whenever the long clause was. Otherwise it is an extra, redundant clause.
        const bool redundant = !contained || reason->redundant;
        const int unit = lits[0];
        probe_dominator_lrat(dom, reason);
        if (lrat_chains()) clear_analyzed_literals();
        clause_buffer.literals.assign({-dom, unit});
        Clause* c = new_clause(redundant, 2);
        if (c == nullptr) {
            out_of_memory = true;
            clause_buffer.literals.clear();
            lrat_chain.clear();
            return dom;
        }
        if (proof) {
            if (lrat_chains()) proof->add_derived_clause(*c, lrat_chain);
            else proof->add_derived_clause(*c);
        }
        lrat_chain.clear();
        watch_clause(c);
        ++stats.hbrs;
        probe_reason = c;
        if (redundant) c->hyper = true;
        clause_buffer.literals.clear();
        if (contained) mark_garbage(*reason);
    } else if (count > 0 && lrat_chains()) {
        probe_dominator_lrat(dom, reason);
        clear_analyzed_literals();
        set_probehbr_lrat(dom, lits[0]);
    }
    return dom;
}

void InternalState::probe_propagate_binaries() {
    while (propagated2 < trail.size()) {
        const int t = trail[propagated2++];
        for (const Watch& w : watches(-t)) {
            if (!w.binary()) continue;
            const signed char b = values[w.blit];
            if (b > 0) continue;
            if (b < 0) {
                conflict = w.clause;
                continue;
            }
            probe_reason = w.clause;
            probe_lrat_for_units(w.blit);
            probe_assign(w.blit, t);
            lrat_chain.clear();
        }
    }
}

// propagated2 runs over the trail for binary clauses, propagated for long ones. Binary
// implications are exhausted before the next literal is taken and again after each assignment by a
// long clause, so they always get ahead of the long clauses.
bool InternalState::probe_propagate() {
    start(profile_module::propagate);
    const size_t before = propagated2 = propagated;
    while (conflict == nullptr) {
        probe_propagate_binaries();
        if (conflict != nullptr || propagated >= trail.size()) break;
        const int lit = -trail[propagated++];
        Watches& ws = watches(lit);
        size_t i = 0, j = 0;
        // Indices are used and the size is read again on each turn, because a resolvent whose
        // dominator is -lit can add a watch to this very list. A conflict does not end the loop
        // either: the remaining watches must still be copied down before the resize.
        while (i < ws.size()) {
            Watch w = ws[j++] = ws[i++];
            if (w.binary() || values[w.blit] > 0) continue;
            Clause* c = w.clause;
            if (c->garbage) continue;
            int* lits = c->literals;
            // XOR cancels the known watch and leaves the other one: 5 ^ -3 ^ -3 is 5.
            const int other = lits[0] ^ lits[1] ^ lit;
            if (values[other] > 0) {
                ws[j - 1].blit = other;
                continue;
            }
            const int moved = replace_long_watch(c, lit, other, ws[j - 1].blit);
            if (moved == 1) continue;
            if (moved == 2) {
                --j;
                continue;
            }
            if (values[other] < 0) {
                conflict = c;
                continue;
            }
            if (level() > 0) {
                lits[0] = other;
                lits[1] = lit;
                const int dom = hyper_binary_resolve(c);
                probe_assign(other, dom);
            } else {
                probe_reason = c;
                probe_lrat_for_units(other);
                probe_assign_unit(other);
                lrat_chain.clear();
            }
            probe_propagate_binaries();
        }
        ws.resize(j);
    }
    stats.probe_propagations += static_cast<int64_t>(propagated2 - before);
    stop(profile_module::propagate);
    return conflict == nullptr;
}

// Replacement watch of a long clause whose watched `lit` became false (the other watched literal
// is not true): 1 when a true literal became the blocking literal `blit`, 2 when the watch moved
// to an unassigned literal, 0 when every other literal is false.
int InternalState::replace_long_watch(Clause* c, int lit, int other, int& blit) {
    int* lits = c->literals;
    const int size = c->size, pos = c->pos;
    int r = 0;
    signed char rv = -1;
    // The search resumes at the saved position and wraps around to 2: size 6 and pos 4 try 4, 5,
    // 2, 3. Positions 0 and 1 hold the watches, which lets r = 0 mean that nothing was found.
    for (int k = pos; k < size && r == 0; ++k)
        if ((rv = values[lits[k]]) >= 0) r = k;
    for (int k = 2; k < pos && r == 0; ++k)
        if ((rv = values[lits[k]]) >= 0) r = k;
    if (r == 0) return 0;
    c->pos = r;
    const int rl = lits[r];
    if (rv > 0) {
        blit = rl;
        return 1;
    }
    // Keeps the watched literals in the first two places. The new watch goes to another list, so
    // the caller drops its own entry on result 2.
    lits[0] = other;
    lits[1] = rl;
    lits[r] = lit;
    watches(rl).emplace_back(lit, c, size);
    return 2;
}

// After the dominator, its ancestors are refuted one at a time: with 1 implying 2, 2 implying 3,
// and 3 dominating the conflict, path is {2, 1} and the units are -3, -2, -1. An ancestor already
// false is skipped; one that is true contradicts the step below it and gives the empty clause.
void InternalState::failed_literal(int probe) {
    start(profile_module::analyze);
    ++stats.failed_literals;
    if (conflict == nullptr) {
        stop(profile_module::analyze);
        return;
    }
    int uip = 0;
    for (const int k : *conflict) {
        if (vtab[std::abs(k)].level == 0) continue;
        uip = uip == 0 ? -k : probe_dominator(uip, -k);
    }
    probe_dominator_lrat(uip, conflict);
    if (lrat_chains()) clear_analyzed_literals();
    // Taken before backtracking, as is the chain above: both read level 1 state, and the root
    // assignments below overwrite parents.
    std::vector<int> path;
    for (int p = uip; p != probe;) {
        p = parent_of(p);
        path.push_back(p);
    }
    backtrack(0);
    conflict = nullptr;
    probe_assign_unit(-uip);
    lrat_chain.clear();
    if (!probe_propagate()) learn_empty_clause();
    for (const int p : path) {
        if (unsat) break;
        if (values[p] > 0) {
            get_probehbr_lrat(p, uip);
            learn_empty_clause();
        } else if (values[p] == 0) {
            get_probehbr_lrat(p, uip);
            probe_assign_unit(-p);
            lrat_chain.clear();
            if (!probe_propagate()) learn_empty_clause();
        }
        uip = p;
    }
    stop(profile_module::analyze);
}

// Returns true when some literal failed and the formula is not refuted, which makes probe() try
// another round.
bool InternalState::probe_round() {
    if (unsat || terminated_asynchronously(1)) return false;
    start_simplifier(profile_module::probe, mode_probe);
    ++stats.probe_rounds;
    const int64_t failed_before = stats.failed_literals;
    // Budget in probe propagations; the per-mille quotient is integral, so values below 1000 add 0.
    int64_t delta = (stats.propagations - probe_mark_propagations) * (param_int(P::probe_rel_eff) / 1000);
    delta = std::max<int64_t>(delta, param_int(P::probe_min_eff));
    delta = std::min<int64_t>(delta, param_int(P::probe_max_eff));
    const int64_t limit = stats.probe_propagations + delta + 2 * stats.active;
    if (!probes.empty()) flush_probes();
    // Dropping the marks to -1 lets literals be probed again in this round; flush_probes above
    // still needed the old marks.
    for (int v = 1; v <= max_var; ++v) propfixed[vlit(v)] = propfixed[vlit(-v)] = -1;
    propagated = propagated2 = trail.size();
    while (!unsat) {
        if (terminated_asynchronously(1) || stats.probe_propagations >= limit) break;
        const int probe = next_probe();
        if (probe == 0) break;
        probe_assign_decision(probe);
        if (probe_propagate()) backtrack(0);
        else failed_literal(probe);
        probehbr_chains.clear();
    }
    if (!unsat && propagated < trail.size()) {
        if (!propagate()) learn_empty_clause();
        else sort_watches();
    }
    stop_simplifier(profile_module::probe, mode_probe);
    report('p');
    return !unsat && stats.failed_literals > failed_before;
}

} // namespace vaza
