// Dense mode: large clauses leave the watch lists (passes connect them as full occurrence lists),
// binaries optionally move into side vectors; resuming watches everything again and propagates the
// whole trail.
#include "engines/rure/rure_solver.h"

namespace rure {

// Switches the solver between sparse watching and dense occurrence lists. Entering compacts the
// watch lists in place and clears the watching flag; resuming drops the occurrence entries, sets
// the flag and rebuilds the watches. Binaries moved into the caller's vectors on entry are absent
// from the lists until the same vectors are passed to the resume call. After an elimination, the
// resume step also discards the moved binaries and large clauses that mention an eliminated
// variable.
void rure_solver::zevodo_enter_dense_mode(std::vector<litpair>* pairs, std::vector<litwatch>* binaries) {
    if (pairs != nullptr || binaries != nullptr) flush_large_watches(pairs, binaries);
    else zevodo_flush_large_watches();
    watching = false;
}

// Filters every list with a read index i and a write index j that never overtakes it. A binary
// sits in two lists, so the test lit < other deletes or saves it once while both entries
// disappear.
void rure_solver::flush_large_watches(std::vector<litpair>* pairs, std::vector<litwatch>* binaries) {
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint32_t lit = 0; lit < 2 * vars; ++lit) {
        watch_block& block = watches[lit];
        uint64_t j = block.begin_index;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
            const watch_unit w = data[i];
            if (!w.binary()) {
                // A large watch takes two units while watching is on; this skips the second, which
                // must not be read as an entry.
                ++i;
                continue;
            }
            const uint32_t other = w.value();
            // Needs a fully propagated root-level trail: a false literal has then already made the
            // other one true, so the clause is satisfied.
            if (values[lit] != 0 || values[other] != 0) {
                if (lit < other) zevodo_delete_binary(w.redundant(), lit, other);
                continue;
            }
            if (!w.redundant() && pairs != nullptr) {
                if (lit < other) {
                    litpair p;
                    p.lits[0] = lit;
                    p.lits[1] = other;
                    pairs->push_back(p);
                }
                continue;
            }
            if (w.redundant() && binaries != nullptr) {
                if (lit < other) {
                    litwatch lw;
                    lw.lit = lit;
                    lw.watch = watch_unit(other, static_cast<uint16_t>(watch_unit::w_binary | watch_unit::w_redundant |
                                                                       (w.flags & watch_unit::w_spare)));
                    binaries->push_back(lw);
                }
                continue;
            }
            data[j++] = w;
        }
        zevodo_resize_vector(block, j - block.begin_index);
    }
}

void rure_solver::zevodo_resume_sparse_mode(bool after_elimination, std::vector<litpair>* pairs,
                                            std::vector<litwatch>* binaries) {
    // An inconsistent solver returns early and stays in dense mode, with watching still off.
    if (inconsistent) return;
    // Occurrence entries are one unit long but large watches are two, so the old entries must go
    // before the flag changes how lists are read.
    zevodo_flush_large_connected();
    watching = true;
    if (pairs != nullptr) resume_watching_irredundant_binaries(*pairs);
    if (binaries != nullptr) {
        if (after_elimination) {
            resume_watching_binaries_after_elimination(*binaries);
            resume_watching_large_clauses_after_elimination();
        } else {
            completely_resume_watching_binaries(*binaries);
            zevodo_watch_large_clauses();
        }
    } else if (after_elimination) {
        resume_watching_large_clauses_after_elimination();
    } else {
        zevodo_watch_large_clauses();
    }
    // Literals assigned during dense mode have not visited the rebuilt watches, so the trail is
    // replayed from its start.
    propagate = 0;
    // Probing propagation belongs to the probing pass; outside it the search propagation runs.
    zevodo_search_propagate();
}

void rure_solver::resume_watching_irredundant_binaries(const std::vector<litpair>& pairs) {
    for (const litpair& p : pairs) {
        // Clause (a b) puts b into the list of a and a into the list of b.
        zevodo_push_vectors(watches[p.lits[0]], watch_unit(p.lits[1], watch_unit::w_binary));
        zevodo_push_vectors(watches[p.lits[1]], watch_unit(p.lits[0], watch_unit::w_binary));
    }
}

void rure_solver::completely_resume_watching_binaries(const std::vector<litwatch>& binaries) {
    for (const litwatch& b : binaries) {
        const uint32_t other = b.watch.value();
        zevodo_push_vectors(watches[b.lit], b.watch);
        zevodo_push_vectors(watches[other], watch_unit(b.lit, b.watch.flags));
    }
}

void rure_solver::resume_watching_binaries_after_elimination(const std::vector<litwatch>& binaries) {
    for (const litwatch& b : binaries) {
        const uint32_t other = b.watch.value();
        // Redundant binaries were not resolved when their variable was eliminated, so they must
        // not bring it back.
        if (var_flags[lit_var(b.lit)].has(flags::eliminated) || var_flags[lit_var(other)].has(flags::eliminated)) {
            zevodo_delete_binary(b.watch.redundant(), b.lit, other);
            continue;
        }
        zevodo_push_vectors(watches[b.lit], b.watch);
        zevodo_push_vectors(watches[other], watch_unit(b.lit, b.watch.flags));
    }
}

void rure_solver::resume_watching_large_clauses_after_elimination() {
    walk_arena([this](clause* c) {
        if (c->garbage()) return;
        const uint32_t n = c->size();
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t l = c->lit(i);
            // One true or eliminated literal discards the whole clause; a false literal alone does
            // not, and the clause goes on to be rewatched.
            if (values[l] > 0 || var_flags[lit_var(l)].has(flags::eliminated)) {
                zevodo_mark_clause_as_garbage(c);
                return;
            }
        }
        rewatch_large_clause(c);
    });
}

} // namespace rure
