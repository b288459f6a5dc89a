// Garbage collection: in place (first collection) or by moving the survivors into the arena in
// queue or variable order, then rewriting watches and reasons.
#include "engines/vaza/internal.h"

#include <algorithm>

namespace vaza {

// Returns 1 at the first root-true literal, even after false ones; -1 means some literal is
// root-false and none is true.
int InternalState::clause_contains_fixed_literal(const Clause& c) const {
    int falsified = 0;
    for (const int lit : c) {
        const int f = fixed(lit);
        if (f > 0) return 1;
        if (f < 0) ++falsified;
    }
    return falsified ? -1 : 0;
}

void InternalState::remove_falsified_literals(Clause& c) {
    int num_non_false = 0;
    for (const int lit : c) {
        if (fixed(lit) >= 0) ++num_non_false;
        if (num_non_false >= 2) break;
    }
    // With fewer than two literals left the clause stays as it is, because a clause needs a size
    // of at least 2.
    if (num_non_false < 2) return;
    // The proof must see the clause while it still holds the dropped literals. The compaction
    // below keeps the order: {4, -7, 9} with -7 root-false becomes {4, 9} and j = 2.
    if (proof) proof->flush_clause(c);
    int* lits = c.begin();
    int j = 0;
    for (int i = 0; i < c.size; ++i)
        if (fixed(lits[i]) >= 0) lits[j++] = lits[i];
    stats.collected += static_cast<int64_t>(shrink_clause(c, j));
}

void InternalState::mark_satisfied_clauses_as_garbage() {
    if (last_run.fixed_seen == stats.fixed.all) return;
    // Root-false literals are only dropped at a fully propagated level 0: there the two watched
    // literals of an unsatisfied clause are never false, so compaction keeps them in front.
    const bool at_root = level() == 0 && propagated == trail.size();
    // Recorded only at root: a pass above level 0 marks satisfied clauses but leaves false
    // literals in place, so the next call must scan again even if nothing new was fixed.
    if (at_root) last_run.fixed_seen = stats.fixed.all;
    for (Clause* c : clauses) {
        if (c->garbage) continue;
        const int r = clause_contains_fixed_literal(*c);
        if (r > 0) mark_garbage(*c);
        else if (r < 0 && at_root) remove_falsified_literals(*c);
    }
}

void InternalState::protect_reasons() { set_reason_marks(true); }

void InternalState::unprotect_reasons() { set_reason_marks(false); }

// The reason clauses of the trail are marked so that a collection keeps them even when garbage.
void InternalState::set_reason_marks(bool protect) {
    for (const int lit : trail) {
        Clause* r = vtab[vidx(lit)].reason;
        if (is_real_reason(r)) r->reason = protect;
    }
    protected_reasons = protect;
}

void InternalState::update_reason_references() {
    for (const int lit : trail) {
        const int v = vidx(lit);
        Clause*& r = vtab[v].reason;
        if (is_real_reason(r) && r->moved) r = r->copy;
    }
}

// The collection counter is raised before this is asked, so the first collection sees 1 and works
// in place; the second is the earliest that may move clauses.
bool InternalState::arenaing() const { return sopts.arena_use && stats.collections > 1; }

void InternalState::copy_clause(Clause* c) {
    const size_t bytes = c->bytes();
    // The block is copied before the flag and forwarding pointer are set: the pointer shares
    // storage with the first literals and would overwrite them, and the new block must start with
    // `moved` false.
    Clause* d = reinterpret_cast<Clause*>(arena.copy(c, bytes));
    c->moved = true;
    c->copy = d;
}

size_t InternalState::flush_occs(int lit) {
    Occs& os = occs(lit);
    size_t j = 0;
    for (Clause* c : os) {
        if (c->garbage && !c->reason) continue;
        os[j++] = c->moved ? c->copy : c;
    }
    os.resize(j);
    os.shrink_to_fit();
    return j;
}

void InternalState::flush_all_occs_and_watches() {
    if (!otab.empty())
        for (int v = 1; v <= max_var; ++v) {
            flush_occs(v);
            flush_occs(-v);
        }
    if (wtab.empty()) return;
    for (int v = 1; v <= max_var; ++v) {
        for (const int lit : {v, -v}) {
            Watches& ws = watches(lit);
            watch_scratch.clear();
            size_t j = 0;
            for (size_t i = 0; i < ws.size(); ++i) {
                Watch w = ws[i];
                Clause* c = w.clause;
                if (c->garbage && !c->reason) continue;
                // A moved block has lost its first literals, so the copy is followed before they
                // are read. Size and blocking literal are refreshed because the clause may have
                // shrunk; the blocking literal becomes the other watched one.
                if (c->moved) c = c->copy;
                w.clause = c;
                w.size = c->size;
                w.blit = c->literals[0] == lit ? c->literals[1] : c->literals[0];
                if (w.size == 2) ws[j++] = w;
                else watch_scratch.push_back(w);
            }
            ws.resize(j);
            ws.insert(ws.end(), watch_scratch.begin(), watch_scratch.end());
            ws.shrink_to_fit();
        }
    }
}

void InternalState::delete_garbage_clauses() {
    // Flushing reads the garbage and reason flags through the stored pointers, so it has to finish
    // before any clause is deleted.
    flush_all_occs_and_watches();
    size_t j = 0;
    for (Clause* c : clauses) {
        if (c->garbage && !c->reason) delete_clause(c);
        else clauses[j++] = c;
    }
    clauses.resize(j);
    clauses.shrink_to_fit();
}

void InternalState::copy_non_garbage_clauses() {
    size_t bytes = 0;
    for (const Clause* c : clauses)
        if (!c->garbage || c->reason) bytes += c->bytes();
    if (!arena.prepare(bytes)) {
        // Without room for the copies the collection still frees in place.
        delete_garbage_clauses();
        return;
    }
    // The order of copying fixes the arena layout. Clauses already in the arena go first here, and
    // the later passes skip whatever has moved, so no survivor is copied twice.
    if (sopts.arena_compact)
        for (Clause* c : clauses)
            if ((!c->garbage || c->reason) && arena.contains(c)) copy_clause(c);
    const int type = sopts.arena_type;
    if (type != 1 && !wtab.empty()) {
        auto copy_watched = [this](int lit) {
            for (const Watch& w : watches(lit)) {
                Clause* c = w.clause;
                if ((!c->garbage || c->reason) && !c->moved) copy_clause(c);
            }
        };
        // The first pass takes clauses watched by literals that are likely false, the second those
        // watched by likely true ones.
        for (const int s : {-1, 1}) {
            if (type == 2) {
                for (int v = 1; v <= max_var; ++v) copy_watched(s * likely_phase(v));
            } else {
                for (int v = queue.last; v; v = links[v].prev) copy_watched(s * likely_phase(v));
            }
        }
    }
    for (Clause* c : clauses)
        if ((!c->garbage || c->reason) && !c->moved) copy_clause(c);
    // Every survivor now has a copy. Lists and reasons are redirected through the forwarding
    // pointers in the old blocks, so both calls must come before the loop that frees those blocks.
    flush_all_occs_and_watches();
    update_reason_references();
    size_t j = 0;
    for (Clause* c : clauses) {
        if (c->garbage && !c->reason) {
            delete_clause(c);
        } else {
            clauses[j++] = c->copy;
            deallocate_clause(c);
        }
    }
    clauses.resize(j);
    if (clauses.capacity() > 2 * clauses.size()) clauses.shrink_to_fit();
    if (sopts.arena_sort) std::sort(clauses.begin(), clauses.end(), std::less<Clause*>());
    arena.swap();
}

void InternalState::garbage_collection() {
    if (unsat) return;
    start(profile_module::collect);
    report('G', 1);
    ++stats.collections;
    mark_satisfied_clauses_as_garbage();
    if (!protected_reasons) protect_reasons();
    if (arenaing()) copy_non_garbage_clauses();
    else delete_garbage_clauses();
    // Reasons of moved clauses already point to the copies, which inherited the mark, so the marks
    // are cleared on the live blocks.
    unprotect_reasons();
    report('C', 1);
    stop(profile_module::collect);
}

} // namespace vaza
