// Transitive reduction of the binary implication graph: a binary clause whose implication is also
// reached through other binary clauses (breadth first) is removed; a source that reaches a literal
// and its negation is a failed literal and its negation becomes a root unit.
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

void InternalState::transred() {
    if (unsat || terminated_asynchronously(1) || (stats.current.redundant == 0 && stats.current.irredundant == 0))
        return;
    start_simplifier(profile_module::transred, mode_transred);
    ++stats.transreds;
    // The allowance grows with the propagations made since the previous run. The upper bound is
    // applied last, so it wins if the two bounds conflict.
    int64_t budget = (param_int(P::trans_reduct_rel_eff) / 1000) * (stats.propagations - transred_mark_propagations);
    budget = std::max<int64_t>(budget, param_int(P::trans_reduct_min_eff));
    budget = std::min<int64_t>(budget, param_int(P::trans_reduct_max_eff));
    const auto candidate = [](const Clause* c) {
        return !c->garbage && c->size == 2 && !(c->redundant && c->hyper) && !c->transred;
    };
    // Work resumes at the first clause not yet tried. Once none is left, the flags of all clauses
    // are cleared and a new pass begins at index 0.
    size_t start = 0;
    while (start < clauses.size() && !candidate(clauses[start])) ++start;
    if (start == clauses.size()) {
        for (Clause* c : clauses) c->transred = false;
        start = 0;
    }
    // The search below leaves a watch list at its first long watch, so the binary watches have to
    // come first.
    sort_watches();
    int64_t counter = 0, removed = 0, units = 0;
    const bool lrat = lrat_chains();
    std::vector<int> queue, parents_of;
    std::vector<unsigned> ids;
    // Marks hold one sign per variable: the result is positive if lit itself was reached, negative
    // if its negation was, and 0 if neither.
    const auto mark = [this](int lit) {
        const signed char m = marks[vidx(lit)];
        return lit < 0 ? -m : m;
    };
    for (size_t i = start; i < clauses.size() && !unsat && !terminated_asynchronously(1) && counter < budget; ++i) {
        Clause* c = clauses[i];
        if (!candidate(c)) continue;
        c->transred = true;
        int src = -c->literals[0], dst = c->literals[1];
        if (values[src] != 0 || values[dst] != 0) continue;
        // The clause (a or b) reads as -a implies b or as -b implies a. Either direction proves
        // the same thing, and the search takes the one whose first expansion has the longer watch
        // list.
        if (watches(c->literals[1]).size() > watches(c->literals[0]).size()) {
            src = -c->literals[1];
            dst = c->literals[0];
        }
        marks[vidx(src)] = src < 0 ? -1 : 1;
        queue.assign(1, src);
        parents_of.assign(1, 0);
        ids.assign(1, 0);
        bool transitive = false;
        int failed = 0;
        for (size_t j = 0; j < queue.size() && !transitive && failed == 0; ++j) {
            const int lit = queue[j];
            ++counter;
            for (const Watch& w : watches(-lit)) {
                if (!w.binary()) break;
                Clause* d = w.clause;
                // A redundant clause may not justify removing an irredundant one, since it can
                // itself be dropped later.
                if (d == c || (d->redundant && !c->redundant) || d->garbage) continue;
                const int o = w.blit;
                if (o == dst) {
                    transitive = true;
                    break;
                }
                const int m = mark(o);
                if (m > 0) continue;
                // The literal is queued before the contradiction test, so that both o and -o are
                // in the queue when the chain is rebuilt.
                queue.push_back(o);
                parents_of.push_back(lit);
                ids.push_back(d->id);
                if (m < 0) {
                    failed = o;
                    break;
                }
                marks[vidx(o)] = o < 0 ? -1 : 1;
            }
        }
        if (failed != 0 && lrat) {
            // Back from the two ends o and -o along their parents; reversed it runs from src.
            lrat_chain.clear();
            int t1 = 0, t2 = 0;
            // Parents precede children in the queue, so one backward pass collects both paths and
            // takes a shared part once. With 1->2, 1->3 and 2->-3 the queue is 1, 2, 3, -3; the
            // pass takes the clauses that reached -3, 3 and 2, and reversing puts them in
            // propagation order.
            for (size_t k = queue.size(); k-- > 1;) {
                const int e = queue[k];
                if (e == failed || e == t1) {
                    lrat_chain.push_back(ids[k]);
                    t1 = parents_of[k];
                } else if (e == -failed || e == t2) {
                    lrat_chain.push_back(ids[k]);
                    t2 = parents_of[k];
                }
            }
            std::reverse(lrat_chain.begin(), lrat_chain.end());
        }
        // Each variable marked by this search is in the queue, so this restores the zero marks the
        // next one starts from.
        for (const int lit : queue) marks[vidx(lit)] = 0;
        if (transitive) {
            ++stats.transitive;
            ++removed;
            mark_garbage(*c);
        } else if (failed != 0) {
            ++stats.transred_units;
            ++units;
            assign_unit(-src);
            lrat_chain.clear();
            if (!propagate()) learn_empty_clause();
        }
        lrat_chain.clear();
    }
    transred_mark_propagations = stats.propagations;
    stats.transred_propagations += counter;
    stop_simplifier(profile_module::transred, mode_transred);
    report('t', opts.report_all || removed + units > 0 ? 0 : 1);
}

} // namespace vaza
