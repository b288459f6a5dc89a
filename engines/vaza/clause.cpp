// Clause records: creation from the clause buffer and from input, promotion, shrinking, marking
// garbage and freeing.
#include "engines/vaza/internal.h"

#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vaza {

namespace {
Clause external_reason_sentinel;
Clause decision_reason_sentinel;
// Fills in the two sentinels during static initialisation. Their size is 0, so they hold no
// literals, and their ids sit near the top of the unsigned range, far from ids counted up from
// clause_id.
struct sentinel_init {
    sentinel_init() {
        external_reason_sentinel.clear_flags();
        external_reason_sentinel.id = ~0u - 1;
        external_reason_sentinel.size = 0;
        decision_reason_sentinel.clear_flags();
        decision_reason_sentinel.id = ~0u - 2;
        decision_reason_sentinel.size = 0;
    }
} sentinel_init_once;
} // namespace

Clause* const s_external_reason_clause = &external_reason_sentinel;
Clause* const s_decision_reason_clause = &decision_reason_sentinel;

// Records come from malloc() with undefined contents, so this must run before any flag is read or
// set on a new clause.
void Clause::clear_flags() {
    conditioned = covered = enqueued = all_frozen = garbage = gate = hyper = instantiated = false;
    keep = moved = reason = redundant = transred = subsume = vivified = vivify = false;
}

namespace {

constexpr size_t text_capacity = 2042;

// Appends each literal as "%d ", in the given order or sorted, until `out` holds `limit` characters.
void append_literals(std::string& out, const int* first, const int* last, bool sorted, size_t limit) {
    // Sorting works on a copy, because the first two literals of a clause are its watched ones and
    // must stay in place.
    std::vector<int> copy;
    if (sorted) {
        copy.assign(first, last);
        std::sort(copy.begin(), copy.end(), clause_lit_less_than());
        first = copy.data();
        last = first + copy.size();
    }
    // The longest text, "-2147483648 ", has 12 characters and fits with its terminator.
    char buffer[16];
    for (const int* p = first; p != last && out.size() < limit; ++p) {
        const int n = std::snprintf(buffer, sizeof buffer, "%d ", *p);
        if (n > 0) out.append(buffer, static_cast<size_t>(n));
    }
    // The loop tests the length before appending, so the last literal can run past the limit and
    // is cut here. The limit counts whatever text was already in out.
    if (out.size() > limit) out.resize(limit);
}

} // namespace

void Clause::data_to_string(std::string& out, bool sorted) const {
    append_literals(out, begin(), end(), sorted, SIZE_MAX);
}

const zt::static_string_t<2042>& Clause::to_string(bool sorted) const {
    std::string text;
    if (redundant) text = zt::ssb("glue <%d> redundant", static_cast<int>(glue)).c_str();
    text += zt::ssb(" [ci=%zd] {size=%d}: ", static_cast<size_t>(id), size).c_str();
    if (moved)
        text += " __ (moved)";
    else
        append_literals(text, begin(), end(), sorted, text_capacity);
    return zt::ssb("%s", text);
}

const zt::static_string_t<2042>& raw_clause::to_string(bool sorted) const {
    std::string text = zt::ssb(" [ci=%zd] {size=%zd}: ", static_cast<size_t>(id), literals.size()).c_str();
    append_literals(text, literals.data(), literals.data() + literals.size(), sorted, text_capacity);
    return zt::ssb("%s", text);
}

// The memory is uninitialised and is released through deallocate_clause(). On failure it logs
// once, asks the solver to terminate and returns null, which callers have to handle.
Clause* InternalState::allocate_clause(int size) {
    void* p = std::malloc(Clause::bytes_for(size));
    if (p == nullptr) {
        if (!out_of_memory)
            log_line(log_error, "allocate_clause", __LINE__,
                     [size] { return zt::ssb("Out of memory: clause of <%d> literals cannot be allocated.", size).c_str(); });
        out_of_memory = true;
        request_terminate();
        return nullptr;
    }
    return static_cast<Clause*>(p);
}

bool InternalState::likely_to_be_kept_clause(const Clause& c) const {
    if (!c.redundant || c.keep) return true;
    return static_cast<int64_t>(c.glue) <= lim.keptglue && c.size <= lim.keptsize;
}

// Flags the variables of a new or shortened clause as changed for later subsumption, ternary and
// blocking work. Each counter rises only when its flag goes from off to on, so a variable met in
// several clauses is counted once.
void InternalState::mark_added(const Clause& c) {
    const bool ternary = c.size == 3;
    for (const int lit : c) {
        Flags& f = flags(lit);
        if (!f.subsume) {
            f.subsume = true;
            ++stats.mark.subsume;
        }
        if (ternary && !f.ternary) {
            f.ternary = true;
            ++stats.mark.ternary;
        }
        if (!c.redundant) {
            // Blocking is tracked per polarity, so 4 and -4 set different bits of the same
            // variable.
            const unsigned bit = Flags::polarity_bit(lit);
            if (!(f.block & bit)) {
                f.block |= bit;
                ++stats.mark.block;
            }
        }
    }
}

// Builds a record from clause_buffer, which needs at least two literals, and enters it in the
// clause list and statistics. It does not watch the clause or tell the proof; that is left to the
// caller.
Clause* InternalState::new_clause(bool redundant, unsigned glue) {
    const int size = static_cast<int>(clause_buffer.literals.size());
    assert(size >= 2);
    // Glue can't exceed the number of literals: glue 5 on a clause of 3 becomes 3.
    glue = std::min(glue, static_cast<unsigned>(size));
    Clause* c = allocate_clause(size);
    if (c == nullptr) return nullptr;
    // The id is taken only after the allocation succeeded, so a failure leaves the counter
    // unchanged.
    c->id = ++clause_id;
    c->clear_flags();
    c->keep = !redundant || glue <= static_cast<unsigned>(opts.reduce_tier1_glue);
    c->redundant = redundant;
    c->used = 0;
    c->glue = glue;
    c->size = size;
    // Positions 0 and 1 are the watched literals, so a search for a replacement starts at 2.
    c->pos = 2;
    std::memcpy(c->literals, clause_buffer.literals.data(), sizeof(int) * static_cast<size_t>(size));
    ++stats.current.all;
    ++stats.added.all;
    if (redundant) {
        ++stats.current.redundant;
        ++stats.added.redundant;
    } else {
        stats.irr_lits += size;
        ++stats.current.irredundant;
        ++stats.added.irredundant;
    }
    clauses.push_back(c);
    // This has to follow the field assignments, because the decision reads redundant, keep, glue
    // and size.
    if (likely_to_be_kept_clause(*c)) mark_added(*c);
    return c;
}

void InternalState::watch_clause(Clause* c) {
    const int l0 = c->literals[0], l1 = c->literals[1];
    watches(l0).emplace_back(l1, c, c->size);
    watches(l1).emplace_back(l0, c, c->size);
}

// The external check reads clause_buffer, so the literals must still be there when this is called.
// The id is lent to the buffer for the call and then restored.
void InternalState::check_learned_clause_against_solution(unsigned id) {
    if (!checking_solution()) return;
    const unsigned saved = clause_buffer.id;
    clause_buffer.id = id;
    external->check_solution_on_learned_clause();
    clause_buffer.id = saved;
}

// The solution check needs only the buffer and runs even if allocation failed, with id 0. The
// proof step and the watches need the record, so a null result returns before them.
Clause* InternalState::new_learned_redundant_clause(int glue) {
    Clause* c = new_clause(true, static_cast<unsigned>(glue));
    check_learned_clause_against_solution(c != nullptr ? c->id : 0);
    if (c == nullptr) return c;
    if (proof) {
        if (lrat_chains()) proof->add_derived_clause(*c, lrat_chain);
        else proof->add_derived_clause(*c);
    }
    watch_clause(c);
    return c;
}

void InternalState::add_new_original_clause(unsigned id) {
    // Literals are dropped or satisfied by their values below, which is only valid for assignments
    // made at the root level.
    if (level() > 0) backtrack(0);
    clause_buffer.literals.clear();
    // The input clause as given, for the proof's deletions.
    auto delete_input = [this](unsigned input_id) {
        if (!proof) return;
        if (external) proof->delete_external_original_clause(raw_clause{input_id, external->current_clause.literals});
        else proof->delete_clause(raw_clause{input_id, original});
    };
    if (unsat) {
        delete_input(id);
        lrat_chain.clear();
        return;
    }
    const bool lrat = lrat_chains();
    bool skip = false;
    for (const int lit : original) {
        const int v = vidx(lit);
        // The mark holds the sign already seen for this variable. In 3 -5 3 the second 3 finds
        // mark 1 equal to its sign and is skipped, while a -3 would find the opposite sign and
        // make the clause a tautology.
        const signed char m = marks[v];
        const signed char s = lit < 0 ? -1 : 1;
        if (m == s) continue; // repeated literal
        if (m == -s) {        // tautology
            skip = true;
            continue;
        }
        marks[v] = s;
        const signed char value = values[lit];
        if (value > 0) skip = true;
        else if (value == 0) clause_buffer.literals.push_back(lit);
        else if (lrat) {
            // The external layer may have put the same unit in front already.
            const unsigned uid = unit_ids[vlit(-lit)];
            if (std::find(lrat_chain.begin(), lrat_chain.end(), uid) == lrat_chain.end()) lrat_chain.push_back(uid);
        }
    }
    // Marks are cleared over the whole input, which also covers clauses that are skipped.
    for (const int lit : original) marks[vidx(lit)] = 0;
    if (skip) {
        delete_input(id);
        clause_buffer.literals.clear();
        lrat_chain.clear();
        return;
    }
    if (clause_buffer.literals.size() < original.size()) {
        // Dropped literals: the shorter clause is derived under a fresh id from the input clause.
        const unsigned input_id = id;
        // Suppose input 10 is {1,2,3} and 2 is false. Then {1,3} gets a fresh id, its chain is the
        // unit id of -2 followed by 10, and input 10 is deleted afterwards. The deletion must come
        // last because the derivation relies on the input.
        id = ++clause_id;
        if (proof) {
            clause_buffer.id = id;
            if (lrat) {
                // The units come first in the chain, so the dropped literals are already false
                // when the input clause is reached.
                lrat_chain.push_back(input_id);
                proof->add_derived_clause(clause_buffer, lrat_chain);
            } else {
                proof->add_derived_clause(clause_buffer);
            }
            clause_buffer.id = 0;
            delete_input(input_id);
        }
    }
    lrat_chain.clear();
    const size_t size = clause_buffer.literals.size();
    const bool dropped = size < original.size();
    if (size == 0) {
        if (!original.empty()) ++absorbed_units;
        unsat = true;
        conflict_id = id;
    } else if (size == 1) {
        assign_original_unit(id, clause_buffer.literals[0]);
    } else {
        Clause* c = new_clause(false, 0);
        if (c != nullptr) {
            // new_clause() took a new id, but this clause already has one. With clause_id and id
            // both 10, the counter went to 11 and is brought back to 10. After a failed allocation
            // there is nothing to give back.
            c->id = id;
            --clause_id;
            watch_clause(c);
        }
    }
    // This must run before the buffer is cleared on the next line, since the check reads its
    // literals.
    if (dropped) check_learned_clause_against_solution(id);
    clause_buffer.literals.clear();
}

// The literal must be unassigned and the level 0, as the caller ensures. The unit has no reason
// clause, so its id is stored in unit_ids, from which later LRAT chains cite it. A conflict in the
// propagation that follows leads to the empty clause.
void InternalState::assign_original_unit(unsigned id, int lit) {
    const int v = vidx(lit);
    Var& x = vtab[v];
    x.level = level();
    x.trail = static_cast<int>(trail.size());
    x.reason = nullptr;
    values[lit] = 1;
    values[-lit] = -1;
    trail.push_back(lit);
    unit_ids[vlit(lit)] = id;
    ++absorbed_units;
    mark_fixed(lit);
    if (!propagate()) learn_empty_clause();
}

// Only lowers glue, and leaves kept and hyper clauses alone. With tier limits of 2 and 6, say,
// going from 9 to 2 sets keep, 9 to 5 sets used to 2, and 5 to 4 only records the new glue.
void InternalState::promote_clause(Clause& c, unsigned new_glue) {
    if (c.keep || c.hyper || new_glue >= c.glue) return;
    if (new_glue <= static_cast<unsigned>(opts.reduce_tier1_glue)) {
        c.keep = true;
        ++stats.promoted1;
    } else if (c.glue > static_cast<unsigned>(opts.reduce_tier2_glue) &&
               new_glue <= static_cast<unsigned>(opts.reduce_tier2_glue)) {
        c.used = 2;
        ++stats.promoted2;
    }
    ++stats.improved_glue;
    c.glue = new_glue;
}

// Cuts the clause to its first new_size literals, so the caller must have moved those to the
// front. The block itself stays where it is; the result is the difference in bytes().
size_t InternalState::shrink_clause(Clause& c, int new_size) {
    assert(new_size >= 2 && new_size < c.size);
    // The saved search position must stay inside the shortened clause.
    if (c.pos >= new_size) c.pos = 2;
    const size_t old_bytes = c.bytes();
    const int old_size = c.size;
    c.size = new_size;
    const size_t freed = old_bytes - c.bytes();
    // A redundant clause cut to 4 literals with glue 5 is offered glue 3.
    if (c.redundant) promote_clause(c, std::min(c.glue, static_cast<unsigned>(new_size - 1)));
    else stats.irr_lits -= old_size - new_size;
    if (likely_to_be_kept_clause(c)) mark_added(c);
    return freed;
}

// Called for literals of removed irredundant clauses. The bit set is that of -lit, because clauses
// with -lit lose a resolution partner and may now be blocked.
void InternalState::mark_removed(int lit) {
    Flags& f = flags(lit);
    if (!f.elim) {
        f.elim = true;
        ++stats.mark.elim;
    }
    const unsigned bit = Flags::polarity_bit(-lit);
    if (!(f.block & bit)) {
        f.block |= bit;
        ++stats.mark.block;
    }
}

// Moves the clause from the current to the garbage statistics but keeps the record allocated.
// delete_clause() later subtracts the same size and bytes, so the size must not change in between.
void InternalState::mark_garbage(Clause& c) {
    assert(!c.garbage);
    // Binary clauses leave the proof only when their record is freed.
    if (proof && c.size != 2) proof->delete_clause(c);
    --stats.current.all;
    if (c.redundant) {
        --stats.current.redundant;
    } else {
        --stats.current.irredundant;
        stats.irr_lits -= c.size;
        for (const int lit : c) mark_removed(lit);
    }
    ++stats.garbage.clauses;
    stats.garbage.bytes += static_cast<int64_t>(c.bytes());
    stats.garbage.literals += c.size;
    c.garbage = true;
    c.used = 0;
}

void InternalState::delete_clause(Clause* c) {
    // The size is read first, because the record is gone after deallocate_clause().
    const size_t bytes = c->bytes();
    stats.collected += static_cast<int64_t>(bytes);
    if (c->garbage) {
        stats.garbage.bytes -= static_cast<int64_t>(bytes);
        --stats.garbage.clauses;
        stats.garbage.literals -= c->size;
        if (proof && c->size == 2) proof->delete_clause(*c);
    }
    deallocate_clause(c);
}

void InternalState::deallocate_clause(Clause* c) {
    // Records inside the arena belong to it and can't be passed to free(); only those from
    // allocate_clause() are.
    if (!arena.contains(c)) std::free(c);
}

} // namespace vaza
