// Blocked clause elimination over full occurrence lists of the irredundant clauses, with the
// watches disconnected. A clause with literal l is blocked on l when every resolvent on l is a
// tautology; it goes onto the extension stack with witness l. A literal whose negation occurs
// nowhere removes all its clauses and its variable becomes pure.
#include "core/static_string.h"
#include "engines/vaza/blocker.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>

namespace vaza {

namespace {

// Maps literals to dense non-negative heap indices: 3 becomes 6 and -3 becomes 7. lit_of reverses
// it, as 7 >> 1 is 3 and the odd bit restores the sign.
unsigned code_of(int lit) { return 2u * static_cast<unsigned>(std::abs(lit)) + (lit < 0 ? 1u : 0u); }

int lit_of(unsigned code) {
    const int v = static_cast<int>(code >> 1);
    return code & 1u ? -v : v;
}

// Drops garbage clauses from the list; frees its storage when it became empty.
void drop_garbage(Occs& os) {
    size_t j = 0;
    for (Clause* c : os)
        if (!c->garbage) os[j++] = c;
    os.resize(j);
    if (j == 0) Occs().swap(os);
}

} // namespace

// Redundant clauses are not in the occurrence lists used here, so removing a pure variable's
// irredundant clauses does not reach them. Those that still mention such a variable are dropped in
// this separate pass.
void InternalState::mark_redundant_clauses_with_eliminated_variables_as_garbage() {
    for (Clause* c : clauses) {
        if (c->garbage || !c->redundant) continue;
        for (const int lit : *c) {
            const Flags& f = flags(lit);
            if (f.is_eliminated() || f.is_pure()) {
                mark_garbage(*c);
                break;
            }
        }
    }
}

// Returns true only if clauses were blocked; removing clauses of pure literals alone does not
// count. Literals are taken from the heap one by one, and block_reschedule follows each of them so
// that counts and order are current before the next is popped.
bool InternalState::block() {
    if (!opts.block_use || unsat || irredundant_clauses() <= 0 || terminated_asynchronously(1)) return false;
    // Pending root assignments have to be propagated before the clauses are judged. That needs
    // watches, which are therefore built for this step alone and removed again before the
    // occurrence lists are set up.
    if (propagated < trail.size()) {
        init_watches();
        connect_watches(false);
        if (!propagate()) learn_empty_clause();
        clear_watches();
        reset_watches();
        if (unsat) return false;
    }
    start_simplifier(profile_module::block, mode_block);
    ++stats.block.rounds;
    mark_satisfied_clauses_as_garbage();
    init_occs();
    init_noccs();
    Blocker blocker(*this);
    block_schedule(blocker);
    const int64_t blocked_before = stats.block.blocked, pure_before = stats.block.pure;
    while (!terminated_asynchronously(1) && !blocker.schedule.empty()) {
        const int lit = lit_of(blocker.schedule.front());
        blocker.schedule.pop_front();
        block_literal(blocker, lit);
        block_reschedule(blocker, lit);
    }
    std::vector<Clause*>().swap(blocker.candidates);
    std::vector<Clause*>().swap(blocker.reschedule);
    blocker.schedule.release();
    reset_noccs();
    reset_occs();
    const int64_t blocked = stats.block.blocked - blocked_before;
    if (stats.block.pure != pure_before) mark_redundant_clauses_with_eliminated_variables_as_garbage();
    report('b', blocked == 0 && !opts.report_all ? 1 : 0);
    stop_simplifier(profile_module::block, mode_block);
    return blocked > 0;
}

void InternalState::block_schedule(Blocker& blocker) {
    for (const Clause* c : clauses) {
        if (c->garbage || c->redundant || c->size <= opts.block_max_clause_limit) continue;
        // An overlong clause holding x sets skip for -x, because blocking on -x would have to
        // resolve against that clause.
        for (const int lit : *c) flags(-lit).skip |= Flags::polarity_bit(-lit);
    }
    for (Clause* c : clauses) {
        if (c->garbage || c->redundant) continue;
        for (const int lit : *c) occs(lit).push_back(c);
    }
    for (int v = 1; v <= max_var; ++v) {
        if (!active(v)) continue;
        // The counts start equal to the list lengths and are then lowered by
        // block_reschedule_clause for each removed clause. The lists may still hold garbage
        // entries, so the count and not the length is the number to decide by.
        for (const int lit : {v, -v}) noccs(lit) = static_cast<int64_t>(occs(lit).size());
    }
    for (int v = 1; v <= max_var; ++v) {
        if (!active(v) || frozen(v)) continue;
        Flags& f = flags(v);
        for (const int lit : {-v, v}) {
            const unsigned bit = Flags::polarity_bit(lit);
            // The block bit marks a literal as worth trying and is used up here, so a later round
            // passes over it unless the bit has been set again.
            if ((f.skip & bit) || !(f.block & bit)) continue;
            f.block &= ~bit;
            blocker.schedule.push_back(code_of(lit));
        }
    }
}

void InternalState::block_literal(Blocker& blocker, int lit) {
    // Checked again on leaving the heap, since removals made for other literals may have changed
    // the counts or the variable's status since it was scheduled.
    if (!active(lit) || frozen(lit) || noccs(-lit) > opts.block_occur_limit) return;
    ++stats.block.tried;
    if (noccs(-lit) == 0) block_pure_literal(blocker, lit);
    else if (noccs(lit) == 0) {
    } else if (noccs(-lit) == 1) block_literal_with_one_negative_occ(blocker, lit);
    else block_literal_with_at_least_two_negative_occs(blocker, lit);
    flags(lit).block &= ~Flags::polarity_bit(lit);
}

// Without a live clause holding -lit, making lit true satisfies all clauses listed here at no
// cost. Each goes onto the extension stack with lit as witness and into reschedule, whose literals
// are still read after the garbage mark.
void InternalState::block_pure_literal(Blocker& blocker, int lit) {
    if (frozen(lit)) return;
    ++stats.block.pure_attempts;
    for (Clause* c : occs(lit)) {
        if (c->garbage) continue;
        blocker.reschedule.push_back(c);
        external->push_clause_on_extension_stack(c, lit);
        ++stats.block.pure;
        mark_garbage(*c);
    }
    Occs().swap(occs(lit));
    Occs().swap(occs(-lit));
    mark_pure(lit);
    ++stats.block.pure;
}

namespace {

// Index of a literal o != except of c with ¬o sign-marked (marks hold the signs of a clause's
// literals), moved to the front of c with the literals before it moved back by one; -1 if none.
int move_complement_to_front(std::vector<signed char>& marks, Clause& c, int except) {
    int* lits = c.literals;
    for (int i = 0; i < c.size; ++i) {
        const int o = lits[i];
        if (o == except) continue;
        if (marks[static_cast<size_t>(std::abs(o))] != (o < 0 ? 1 : -1)) continue;
        // A literal that clashed once is likely to clash again, so the next test of this clause
        // finds it early. With marks from (-x b), the clause (x a -b) becomes (-b x a) and 2 is
        // returned. Reordering relies on the watches being disconnected, as they depend on literal
        // positions.
        std::rotate(lits, lits + i, lits + i + 1);
        return i;
    }
    return -1;
}

} // namespace

void InternalState::block_literal_with_one_negative_occ(Blocker& blocker, int lit) {
    Occs& nos = occs(-lit);
    Clause* d = nullptr;
    for (Clause* c : nos)
        if (!c->garbage) {
            d = c;
            break;
        }
    if (d == nullptr) {
        log_line(log_error, "block_literal_with_one_negative_occ", 371,
                 [lit] { return zt::ssb("Clause {d} is NULL. (lit <%d>", lit).c_str(); });
        return;
    }
    nos.resize(1);
    nos[0] = d;
    if (d->size > opts.block_max_clause_limit) return;
    // With a single partner d, marking it once serves every clause of occs(lit). The clash on lit
    // itself is excluded by the last argument of move_complement_to_front, because it is the
    // literal resolved on.
    for (const int x : *d) marks[static_cast<size_t>(std::abs(x))] = static_cast<signed char>(sign(x));
    Occs& os = occs(lit);
    size_t j = 0;
    int64_t count = 0;
    for (Clause* c : os) {
        if (c->garbage) continue;
        if (c->size >= opts.block_min_clause_limit && c->size <= opts.block_max_clause_limit &&
            move_complement_to_front(marks, *c, lit) >= 0) {
            ++count;
            external->push_clause_on_extension_stack(c, lit);
            blocker.reschedule.push_back(c);
            mark_garbage(*c);
            continue;
        }
        os[j++] = c;
    }
    os.resize(j);
    if (j == 0) Occs().swap(os);
    stats.block.blocked += count;
    for (const int x : *d) marks[static_cast<size_t>(std::abs(x))] = 0;
}

// Runs the tests from cheap to costly: clause lengths, then candidates with some possible clash,
// then one d that rules out all candidates, and only then the full pairwise test.
void InternalState::block_literal_with_at_least_two_negative_occs(Blocker& blocker, int lit) {
    Occs& nos = occs(-lit);
    drop_garbage(nos);
    int max_size = 0;
    for (const Clause* d : nos) max_size = std::max(max_size, d->size);
    if (max_size > opts.block_max_clause_limit) return;
    const size_t n = block_candidates(blocker, lit);
    if (n == 0) return;
    // For a single candidate this group test would cost as much as the direct test, so it is
    // skipped.
    if (n > 1 && block_impossible(blocker, lit) != nullptr) return;
    int64_t count = 0;
    for (Clause* c : blocker.candidates) {
        if (!is_blocked_clause(c, lit)) continue;
        ++count;
        external->push_clause_on_extension_stack(c, lit);
        blocker.reschedule.push_back(c);
        mark_garbage(*c);
    }
    blocker.candidates.clear();
    stats.block.blocked += count;
    if (count > 0) flush_occs(lit);
}

namespace {

// Uses one bit per sign, because marks are gathered from several clauses and both signs of a
// variable may occur: 4 and -4 together give 3. The sign marks used elsewhere can hold only one of
// them.
void two_bit_mark(std::vector<signed char>& marks, int x) {
    marks[static_cast<size_t>(std::abs(x))] |= static_cast<signed char>(x > 0 ? 1 : 2);
}

bool two_bit_marked(const std::vector<signed char>& marks, int x) {
    return (marks[static_cast<size_t>(std::abs(x))] & (x > 0 ? 1 : 2)) != 0;
}

} // namespace

// A clause with no literal besides lit whose complement occurs in some clause of occs(-lit) cannot
// have a tautological resolvent, so it is no candidate. Appends to blocker.candidates and thus
// relies on the list being empty on entry.
size_t InternalState::block_candidates(Blocker& blocker, int lit) {
    Occs& nos = occs(-lit);
    for (const Clause* d : nos)
        for (const int x : *d) two_bit_mark(marks, x);
    Occs& os = occs(lit);
    size_t j = 0;
    for (Clause* c : os) {
        if (c->garbage) continue;
        os[j++] = c;
        if (c->size < opts.block_min_clause_limit || c->size > opts.block_max_clause_limit) continue;
        for (const int o : *c)
            if (o != lit && two_bit_marked(marks, -o)) {
                blocker.candidates.push_back(c);
                break;
            }
    }
    os.resize(j);
    if (j == 0) Occs().swap(os);
    for (const Clause* d : nos)
        for (const int x : *d) marks[static_cast<size_t>(std::abs(x))] = 0;
    return blocker.candidates.size();
}

// Looks from the other side: a d that clashes with no candidate outside lit refutes all of them at
// once. The candidates are then cleared, as block_candidates expects for the next literal.
Clause* InternalState::block_impossible(Blocker& blocker, int lit) {
    for (const Clause* c : blocker.candidates)
        for (const int x : *c) two_bit_mark(marks, x);
    Clause* result = nullptr;
    for (Clause* d : occs(-lit)) {
        bool shares = false;
        for (const int o : *d)
            if (o != -lit && two_bit_marked(marks, -o)) {
                shares = true;
                break;
            }
        if (!shares) result = d;
    }
    for (const Clause* c : blocker.candidates)
        for (const int x : *c) marks[static_cast<size_t>(std::abs(x))] = 0;
    if (result != nullptr) blocker.candidates.clear();
    return result;
}

bool InternalState::is_blocked_clause(Clause* c, int lit) {
    for (const int x : *c) marks[static_cast<size_t>(std::abs(x))] = static_cast<signed char>(sign(x));
    const auto unmark = [this, c] {
        for (const int x : *c) marks[static_cast<size_t>(std::abs(x))] = 0;
    };
    Occs& nos = occs(-lit);
    for (size_t k = 0; k < nos.size(); ++k) {
        Clause* d = nos[k];
        ++stats.block.resolutions;
        if (move_complement_to_front(marks, *d, -lit) >= 0) continue;
        // Moves the clause that refuted c to the front, so that the next candidate meets it first
        // and probably fails just as quickly.
        std::rotate(nos.begin(), nos.begin() + static_cast<std::ptrdiff_t>(k), nos.begin() + static_cast<std::ptrdiff_t>(k) + 1);
        unmark();
        return false;
    }
    unmark();
    return true;
}

void InternalState::block_reschedule(Blocker& blocker, int lit) {
    while (!blocker.reschedule.empty()) {
        Clause* c = blocker.reschedule.back();
        blocker.reschedule.pop_back();
        block_reschedule_clause(blocker, lit, c);
    }
}

void InternalState::block_reschedule_clause(Blocker& blocker, int, Clause* c) {
    auto& schedule = blocker.schedule;
    for (const int x : *c) {
        // Both heap orders that depend on noccs(x) are repaired at once. For -x it is the count of
        // negative occurrences, for x the tie-breaker; since it only falls, both entries can only
        // move forward and up() suffices. -x is also scheduled anew, as it has one clause fewer to
        // resolve against.
        --noccs(x);
        const unsigned neg = code_of(-x);
        if (schedule.contains(neg)) schedule.up(neg);
        else if (active(x) && !frozen(x) && !(flags(x).skip & Flags::polarity_bit(-x))) schedule.push_back(neg);
        const unsigned pos = code_of(x);
        if (schedule.contains(pos)) schedule.up(pos);
    }
}

} // namespace vaza
