// Clause database of gs_solver: attaching and detaching watchers, removal, and compaction.
#include "engines/dade/gs_solver.h"

#include <algorithm>

namespace dade {

// Each watcher is filed under the negated literal, so the list of p names the clauses to visit
// once p becomes true. It carries the other watched literal beside the reference. Both c[0] and
// c[1] are read, so a clause needs at least two literals.
void gs_solver::attachClause(CRef cr) {
    const Clause& c = arena_[cr];
    auto& table = c.size() == 2 ? binary_watches_ : watches_;
    table[neg(c[0])].push_back(Watcher{cr, c[1]});
    table[neg(c[1])].push_back(Watcher{cr, c[0]});
    // Slots 19 and 20 count literals, not clauses: a learnt clause of 5 literals adds 5 to slot
    // 20.
    stats_[c.learnt() ? 20 : 19] += c.size();
}

void gs_solver::detachClause(CRef cr, bool strict) {
    const Clause& c = arena_[cr];
    auto& table = c.size() == 2 ? binary_watches_ : watches_;
    if (strict) {
        for (const Lit l : {neg(c[0]), neg(c[1])}) {
            auto& ws = table[l];
            auto it = std::find(ws.begin(), ws.end(), Watcher{cr, lit_undef});
            if (it != ws.end()) ws.erase(it);
        }
    } else {
        // The lazy path only flags both lists, which avoids a search; stale watchers stay in them
        // until a clean.
        table.smudge(neg(c[0]));
        table.smudge(neg(c[1]));
    }
    stats_[c.learnt() ? 20 : 19] -= c.size();
}

bool gs_solver::locked(const Clause& c) const {
    // The reference is the word offset of c in the arena, so c must be the stored clause itself,
    // not a copy.
    const CRef cr = static_cast<CRef>(reinterpret_cast<const uint32_t*>(&c) - arena_.region.data());
    if (is_true(c[0]) && reason(var(c[0])) == cr) return true;
    // A binary clause may have its implied literal in either position, while longer clauses are
    // tested at c[0] only.
    return c.size() == 2 && is_true(c[1]) && reason(var(c[1])) == cr;
}

void gs_solver::removeClause(CRef cr, bool) {
    Clause& c = arena_[cr];
    if (drat_output_) {
        drat_original_.assign(c.lits(), c.lits() + c.size());
        addToDrat(drat_original_, false);
    }
    detachClause(cr, false);
    // The implied literal can stay assigned after its clause goes, so its reason is cleared rather
    // than left pointing at freed words.
    if (is_true(c[0]) && reason(var(c[0])) == cr)
        var_data_[var(c[0])].reason = cref_undef;
    else if (c.size() == 2 && is_true(c[1]) && reason(var(c[1])) == cr)
        var_data_[var(c[1])].reason = cref_undef;
    c.set_mark(1);
    arena_.free(cr);
}

bool gs_solver::satisfied(const Clause& c) const {
    for (uint32_t i = 0; i < c.size(); ++i)
        if (is_true(c[i])) return true;
    return false;
}

void gs_solver::removeSatisfied(zt::zt_vector<CRef>& cs) {
    // Otherwise a satisfied promoted clause would be removed twice, once through each learnt list.
    if (&cs == &learnt_clauses_) compactPromoted();
    size_t j = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        if (satisfied(arena_[cs[i]]))
            removeClause(cs[i]);
        else
            cs[j++] = cs[i];
    }
    cs.resize(j);
}

// A learnt clause promoted to the permanent tier during analysis only loses its learnt bit and
// is appended to the permanent list; its stale entry here is dropped before any walk.
void gs_solver::compactPromoted() {
    size_t j = 0;
    for (size_t i = 0; i < learnt_clauses_.size(); ++i)
        if (arena_[learnt_clauses_[i]].learnt()) learnt_clauses_[j++] = learnt_clauses_[i];
    learnt_clauses_.resize(j);
}

void gs_solver::checkGarbage() {
    // With 1000 words in use, 300 wasted and a fraction of 0.2, 300 exceeds 200 and collection
    // runs.
    if (static_cast<double>(arena_.wasted()) > static_cast<double>(arena_.size()) * opt_.garbage_frac)
        garbageCollect();
}

void gs_solver::set_arena_error() { arena_error_ = true; }

void gs_solver::relocAll(ClauseAllocator& to) {
    // Lists must be cleaned first, or watchers of removed clauses would carry those clauses into
    // the new arena.
    watches_.cleanAll();
    binary_watches_.cleanAll();
    bool ok = true;
    const int n = nVars();
    for (int v = 0; v < n && ok; ++v) {
        for (int s = 0; s < 2 && ok; ++s) {
            const Lit p = mkLit(v, s != 0);
            for (auto* table : {&watches_, &binary_watches_}) {
                auto& ws = (*table)[p];
                for (auto& w : ws) ok = ok && arena_.reloc(w.cref, to);
            }
        }
    }
    for (size_t i = 0; i < trail_.size() && ok; ++i) {
        const int v = var(trail_[i]);
        CRef& r = var_data_[v].reason;
        if (r == cref_undef) continue;
        const Clause& c = arena_[r];
        // A moved clause has to be followed to its new place, and a locked one must survive
        // because its literal's assignment rests on it.
        if (c.moved() || locked(c)) ok = arena_.reloc(r, to);
    }
    compactPromoted();
    for (auto* list : {&learnt_clauses_, &permanent_learnt_clauses_, &clauses_})
        for (size_t i = 0; i < list->size() && ok; ++i) ok = arena_.reloc((*list)[i], to);
    if (!ok) set_arena_error();
}

void gs_solver::garbageCollect() {
    ClauseAllocator to;
    to.region.set_limit_words(arena_.region.limit_words());
    // Live clauses never need more than the words not wasted, so reserving them up front means
    // relocation cannot fail half way.
    if (!to.capacity(std::max<uint32_t>(arena_.size() - arena_.wasted(), 1u))) {
        set_arena_error();
        return;
    }
    relocAll(to);
    if (arena_error_) return;
    to.moveTo(arena_);
}

} // namespace dade
