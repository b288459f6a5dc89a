/*
 * Decides a set of clauses under assumptions by conflict-driven learning and can extract the
 * clauses behind an unsatisfiable answer. import_literal renumbers the caller's literals;
 * subsolver_solve replays the unit list, then alternates propagate with decide and hands conflicts
 * to analyze, or to inconsistent at level 0. status orders the calls: a clause or assumption added
 * after an answer first goes through reset_incremental. A core needs subsolver_track_antecedents
 * before any learning, an unsat answer, then subsolver_compute_clausal_core, whose flags the
 * traverse and shrink calls read. klause, resolved, analyzed and marks are shared scratch, left
 * empty or zero between steps.
 */
#include "engines/rure/subsolver.h"

#include <algorithm>

#include "core/static_string.h"
#include "engines/rure/definition.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

namespace {
// Words in front of a clause's literals: the caller's id (in a learned clause the number of
// antecedents), the size, the flags. A tracked learned clause has its antecedent references after
// the literals. k_lits uses the same offset of 3.
constexpr uint32_t header_words = 3;
} // namespace

std::shared_ptr<subsolver> subsolver_create(rure_solver* owner) {
    return std::make_shared<subsolver>(owner);
}

// ---- interface checks -----------------------------------------------------------------------------

void subsolver::invalid_api_usage(const char* text) const {
    rlog(l_error, "invalid_api_usage", __LINE__,
         [text] { return zt::ssb("subsolver fatal error: invalid API usage: %s", text).c_str(); });
}

bool subsolver::require_status(zt::result_status expected) const {
    if (status == expected) return true;
    const std::string text = zt::ssb("invalid status '%s' (expected '%s')", status_word(int(status)),
                                     status_word(int(expected))).c_str();
    invalid_api_usage(text.c_str());
    return false;
}

void subsolver::add_ticks(uint64_t t) {
    if (solver != nullptr) solver->stats.add(stat_id::subsolver_ticks, t);
}

uint64_t subsolver::get_subsolver_ticks() const {
    return solver != nullptr ? solver->stats.get(stat_id::subsolver_ticks) : 0;
}

// ---- variables, queue and growth ------------------------------------------------------------------

void subsolver::grow(uint64_t needed) {
    // capacity counts literals, so arrays indexed by literal get c entries and those indexed by
    // variable c / 2. Doubling starts at 2: needing 10 with a capacity of 4 tries 8, then settles
    // on 16.
    if (capacity < needed) {
        uint64_t c = capacity == 0 ? 2 : 2 * capacity;
        while (c < needed) c *= 2;
        capacity = c;
        values.resize(c, 0);
        failed.resize(c, false);
        watches.resize(c);
        vars.resize(c / 2);
        links.resize(c / 2);
        marks.resize(c / 2, 0);
        phases.resize(c / 2, 0);
    }
}

// Appends at the last end with a fresh stamp, so stamps increase from first to last and comparing
// two stamps tells which variable sits later in the queue.
void subsolver::enqueue(uint32_t var) {
    kink& k = links[var];
    k.prev = queue.last;
    k.next = INVALID_IDX;
    k.stamp = queue.stamp++;
    if (queue.last == INVALID_IDX) queue.first = var;
    else links[queue.last].next = var;
    queue.last = var;
}

void subsolver::dequeue(uint32_t var) {
    kink& k = links[var];
    if (k.prev == INVALID_IDX) queue.first = k.next;
    else links[k.prev].next = k.next;
    if (k.next == INVALID_IDX) queue.last = k.prev;
    else links[k.next].prev = k.prev;
    k.prev = k.next = INVALID_IDX;
}

// The "front" is the last end of the list, where decide() starts looking, so variables from recent
// conflicts are picked earlier.
void subsolver::move_to_front(uint32_t var) {
    if (queue.last == var) return;
    dequeue(var);
    enqueue(var);
}

// Maps a caller literal to a dense internal one, registering new variables in order of arrival.
// import holds the internal index plus 1, with 0 for unmapped. If literal 15 comes first, e is 7,
// import grows to 8 entries, variable 0 is handed out, and the result is 2 * 0 + 1 = 1.
uint32_t subsolver::import_literal(uint32_t elit) {
    const uint32_t e = elit >> 1;
    if (e >= evars) {
        if (import.size() < uint64_t(e) + 1) {
            size_t n = import.empty() ? 2 : import.size();
            while (n <= e) n *= 2;
            import.resize(n, 0);
        }
        evars = uint64_t(e) + 1;
    }
    uint32_t var;
    if (import[e] != 0) {
        var = import[e] - 1;
    } else {
        var = static_cast<uint32_t>(export_vars.size());
        export_vars.push_back(e);
        import[e] = var + 1;
    }
    const uint32_t ilit = 2 * var + (elit & 1u);
    if (ilit >= lits) {
        const uint64_t needed = 2ull * (var + 1);
        grow(needed);
        for (uint64_t v = lits / 2; v < needed / 2; ++v) {
            enqueue(static_cast<uint32_t>(v));
            ++unassigned;
        }
        lits = needed;
        // The new variables are unassigned and sit at the end; decide() walks backwards from
        // search and would miss them if it stayed where it was.
        queue.search = queue.last;
    }
    return ilit;
}

// Lookup without registration: a variable that was not imported gives INVALID_IDX, so queries
// leave the numbering untouched.
uint32_t subsolver::find_literal(uint32_t elit) const {
    const uint32_t e = elit >> 1;
    if (e >= import.size() || import[e] == 0) return INVALID_IDX;
    return 2 * (import[e] - 1) + (elit & 1u);
}

// ---- clause store ---------------------------------------------------------------------------------

uint32_t subsolver::k_next(uint32_t ref) const {
    // Steps over one stored clause. The first word is a length only for learned clauses under
    // tracking; for an original clause it is the caller's id and must not be added.
    uint64_t next = uint64_t(ref) + header_words + k_size(ref);
    if (tracking && k_learned(ref)) next += klauses[ref];
    return static_cast<uint32_t>(next);
}

// The reference is the word index at which the caller must append the clause next, so nothing else
// may be pushed to klauses in between. A full store sets exhausted, which makes subsolver_solve
// end with 101.
uint32_t subsolver::new_reference() {
    if (klauses.size() >= 0xFFFFFFFFull - 2) {
        rlog(l_error, "new_reference", __LINE__, [] { return "subsolver: maximum number of literals exhausted"; });
        exhausted = true;
        return INVALID_IDX;
    }
    add_ticks(1);
    return static_cast<uint32_t>(klauses.size());
}

// Files a clause by size: the first empty one makes the formula inconsistent, units go to a list
// replayed by each solve, longer ones are watched through positions 0 and 1. Callers therefore
// choose which literals come first.
void subsolver::connect(uint32_t ref) {
    const uint32_t n = k_size(ref);
    if (n == 0) {
        if (inconsistent_ref == INVALID_IDX) inconsistent_ref = ref;
    } else if (n == 1) {
        units.push_back(ref);
    } else {
        const uint32_t* l = k_lits(ref);
        watches[l[0]].push_back(ref);
        watches[l[1]].push_back(ref);
    }
}

void subsolver::subsolver_clause_with_id_and_exception(uint32_t id, size_t size, const uint32_t* elits,
                                                       uint32_t except) {
    // Changing the formula invalidates the previous answer; this also undoes decisions and drops
    // the old assumptions before the clause is attached.
    if (status != zt::result_status::unknown) reset_incremental();
    for (size_t i = 0; i < size; ++i) {
        const uint32_t e = elits[i];
        // Compares whole literal codes, so the negation of the excepted literal is still added.
        if (e == except) continue;
        const uint32_t ilit = import_literal(e);
        if (marks[var_of(ilit)] != 0) {
            const std::string text =
                zt::ssb("variable <%u> of literal <%u> occurs twice", e >> 1, e).c_str();
            invalid_api_usage(text.c_str());
        }
        marks[var_of(ilit)] = 1;
        klause.push_back(ilit);
    }
    // conflict analysis uses the same marks and expects them to be zero.
    for (const uint32_t l : klause) marks[var_of(l)] = 0;
    const uint32_t ref = new_reference();
    if (ref == INVALID_IDX) {
        klause.clear();
        return;
    }
    klauses.push_back(id);
    klauses.push_back(static_cast<uint32_t>(klause.size()));
    klauses.push_back(0);
    klauses.insert(klauses.end(), klause.begin(), klause.end());
    connect(ref);
    // Clauses added after an earlier solve land behind learned ones, so the range below
    // end_original can contain both kinds. Walks over it have to test k_learned as well.
    end_original = klauses.size();
    klause.clear();
}

// Stores klause as a learned clause, with resolved as its antecedents when tracking. Both buffers
// are left filled for the caller to clear. On a full store nothing is written and INVALID_IDX
// comes back.
uint32_t subsolver::new_learned_klause() {
    const uint32_t ref = new_reference();
    if (ref == INVALID_IDX) return INVALID_IDX;
    klauses.push_back(tracking ? static_cast<uint32_t>(resolved.size()) : 0);
    klauses.push_back(static_cast<uint32_t>(klause.size()));
    klauses.push_back(learned_flag);
    klauses.insert(klauses.end(), klause.begin(), klause.end());
    if (tracking) klauses.insert(klauses.end(), resolved.begin(), resolved.end());
    connect(ref);
    learned = true;
    return ref;
}

void subsolver::subsolver_track_antecedents() {
    require_status(zt::result_status::unknown);
    // Clauses learned without tracking carry no antecedents, so a later core could not be traced
    // through them.
    if (learned) invalid_api_usage("can not start tracking antecedents after learning");
    tracking = true;
}

// The order of the calls matters: decide() takes the assumption at index i as the decision for
// level i + 1.
void subsolver::subsolver_assume(uint32_t lit) {
    if (status != zt::result_status::unknown) reset_incremental();
    assumptions.push_back(import_literal(lit));
}

// The limit is stored as an absolute tick count, saturating at the maximum: at 100 ticks a delta
// of 50 gives 150. With a delta of 0 the next solve stops at its first decision.
void subsolver::subsolver_set_ticks_limit(uint64_t delta) {
    const uint64_t now = get_subsolver_ticks();
    ticks_limit = delta > ~uint64_t(0) - now ? ~uint64_t(0) : now + delta;
}

// ---- assignment and propagation -------------------------------------------------------------------

void subsolver::assign(uint32_t ilit, uint32_t reason) {
    // Makes the literal true and its negation false. At level 0 this may append a clause to the
    // store, so pointers from k_lits do not survive the call, and klause and resolved must be
    // empty on entry.
    const uint32_t var = var_of(ilit);
    values[ilit] = 1;
    values[ilit ^ 1u] = -1;
    // Remembers the sign, so a later decision on this variable repeats its last value.
    phases[var] = static_cast<uint8_t>(ilit & 1u);
    trail.push_back(ilit);
    vars[var].level = level;
    if (level == 0 && reason != INVALID_IDX && k_size(reason) >= 2) {
        // Every root assignment gets a unit reason, so cores reach back to the clauses behind it.
        if (tracking) {
            // For a clause (a, b, c) that forces a at the root, the antecedents are the clause
            // itself and the reasons of b and c; the learned unit is a.
            resolved.push_back(reason);
            const uint32_t n = k_size(reason);
            for (uint32_t i = 0; i < n; ++i) {
                const uint32_t other = k_lits(reason)[i];
                if (other != ilit) resolved.push_back(vars[var_of(other)].reason);
            }
        }
        klause.push_back(ilit);
        const uint32_t unit = new_learned_klause();
        // If the store is full the long clause stays as the reason; the exhausted flag ends the
        // solve anyway.
        if (unit != INVALID_IDX) reason = unit;
        resolved.clear();
        klause.clear();
    }
    vars[var].reason = reason;
    --unassigned;
}

void subsolver::unassign(uint32_t ilit) {
    const uint32_t var = var_of(ilit);
    values[ilit] = 0;
    values[ilit ^ 1u] = 0;
    ++unassigned;
    // Keeps the rule decide() relies on: variables queued behind search are assigned. Freeing a
    // later one must therefore move search to it.
    if (queue.search == INVALID_IDX || links[var].stamp > links[queue.search].stamp) queue.search = var;
}

bool subsolver::replace_watch(uint32_t ref, uint32_t other, uint32_t lit, int8_t min_value) {
    uint32_t* l = k_lits(ref);
    const uint32_t size = k_size(ref);
    for (uint32_t k = 2; k < size; ++k) {
        const uint32_t repl = l[k];
        // Propagation passes 0 and accepts an unassigned or true literal; flipping passes 1 and
        // needs a true one.
        if (values[repl] < min_value) continue;
        l[0] = other;
        l[1] = repl;
        l[k] = lit;
        watches[repl].push_back(ref);
        return true;
    }
    return false;
}

// Visits the clauses watching the literal that just became false and compacts the list in place: i
// reads, j writes, and an entry is dropped when its watch moves elsewhere. Returns the first
// falsified clause or INVALID_IDX.
uint32_t subsolver::propagate_literal(uint32_t ilit) {
    const uint32_t not_lit = ilit ^ 1u;
    std::vector<uint32_t>& list = watches[not_lit];
    const size_t n = list.size();
    size_t j = 0, i = 0;
    uint32_t conflict = INVALID_IDX;
    for (; i < n; ++i) {
        const uint32_t ref = list[i];
        uint32_t* l = k_lits(ref);
        // XOR cancels the known watch: with l[0] = 4, l[1] = 9 and not_lit = 9, 4 ^ 9 ^ 9 leaves
        // 4, whichever position holds which.
        const uint32_t other = l[0] ^ l[1] ^ not_lit;
        if (values[other] > 0) {
            list[j++] = ref;
            continue;
        }
        if (replace_watch(ref, other, not_lit, 0)) continue;
        list[j++] = ref;
        if (values[other] < 0) {
            if (solver != nullptr) solver->stats.inc(stat_id::subsolver_conflicts);
            conflict = ref;
            ++i;
            break;
        }
        // The other watch is unassigned here, so the clause is unit. l may dangle after this call
        // at level 0; the next round fetches it again.
        assign(other, ref);
    }
    const uint64_t visited = i;
    // After a conflict the unvisited watches must be kept, or their clauses would stop being
    // propagated.
    for (; i < n; ++i) list[j++] = list[i];
    list.resize(j);
    // Visited entries count one tick each, plus 1 and a share of the list length: 64 watches with
    // 10 visited cost 1 + 2 + 10 = 13.
    add_ticks(1 + n / 32 + visited);
    return conflict;
}

uint32_t subsolver::propagate() {
    uint32_t conflict = INVALID_IDX;
    uint64_t count = 0;
    while (conflict == INVALID_IDX && propagated < trail.size()) {
        conflict = propagate_literal(trail[propagated++]);
        ++count;
    }
    if (solver != nullptr) solver->stats.add(stat_id::subsolver_propagations, count);
    return conflict;
}

// ---- search ---------------------------------------------------------------------------------------

void subsolver::analyze(uint32_t conflict) {
    // Resolves the conflict backwards along the trail until one literal of the current level is
    // left (the first unique implication point). Slot 0 is reserved for its negation, which is not
    // known yet.
    klause.assign(1, INVALID_IDX);
    uint32_t jump = 0, open = 0;
    uint32_t c = conflict;
    size_t cursor = trail.size();
    uint32_t uip = INVALID_IDX;
    for (;;) {
        resolved.push_back(c);
        const uint32_t n = k_size(c);
        const uint32_t* l = k_lits(c);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t lit = l[i];
            const uint32_t var = var_of(lit);
            if (marks[var] != 0) continue;
            marks[var] = 1;
            analyzed.push_back(var);
            const uint32_t lv = vars[var].level;
            if (lv == level) {
                ++open;
                continue;
            }
            // Keeps the literal of the highest lower level in slot 1. It is the second watch and
            // its level is the jump target, so after backtracking it is among the last to become
            // unassigned again. Root literals stay in the clause; if the jump goes to 0, assign()
            // derives a unit from it.
            if (lv > jump) {
                jump = lv;
                if (klause.size() >= 2) {
                    klause.push_back(klause[1]);
                    klause[1] = lit;
                } else {
                    klause.push_back(lit);
                }
            } else {
                klause.push_back(lit);
            }
        }
        uip = INVALID_IDX;
        while (cursor > 0) {
            const uint32_t t = trail[--cursor];
            if (marks[var_of(t)] != 0) {
                uip = t;
                break;
            }
        }
        // open counts marked variables of this level not yet resolved. With two open, the latest
        // on the trail is replaced by its reason; if that adds none from this level, one remains
        // and the next marked trail literal is the result.
        if (uip == INVALID_IDX || open <= 1) break;
        --open;
        c = vars[var_of(uip)].reason;
        if (c == INVALID_IDX) break;
    }
    klause[0] = uip ^ 1u;
    for (const uint32_t var : analyzed) {
        marks[var] = 0;
        // Done while these variables are still assigned, so placing them behind search keeps the
        // queue rule; backtrack() then adjusts search for those it frees.
        move_to_front(var);
    }
    analyzed.clear();
    const uint32_t ref = new_learned_klause();
    resolved.clear();
    klause.clear();
    // The clause is stored first, then the jump undone, since slot 0 must be unassigned before the
    // clause can force it.
    backtrack(jump);
    if (ref != INVALID_IDX) assign(uip ^ 1u, ref);
}

void subsolver::backtrack(uint32_t target) {
    while (!trail.empty() && vars[var_of(trail.back())].level > target) {
        unassign(trail.back());
        trail.pop_back();
    }
    level = target;
    propagated = static_cast<uint32_t>(trail.size());
}

// Undoes whatever is on the trail. Root assignments moved off the trail by decide() keep their
// values.
void subsolver::completely_backtrack_to_root_level() {
    while (!trail.empty()) {
        unassign(trail.back());
        trail.pop_back();
    }
    level = 0;
    propagated = 0;
}

// Finds which assumptions clash once one of them is false. Three cases in order: one refuted at
// the root, two that contradict each other, or one refuted through implications from others.
void subsolver::failing() {
    uint32_t first = INVALID_IDX, decided = INVALID_IDX;
    for (const uint32_t a : assumptions) {
        if (values[a] >= 0) continue;
        if (first == INVALID_IDX) first = a;
        const kar& r = vars[var_of(a)];
        if (r.level == 0) {
            failed[a] = true;
            failed_reason = r.reason;
            return;
        }
        // No reason means the opposite literal was decided, and while assumptions are being placed
        // decisions are assumptions. The pair fails by itself, so failed_reason stays unset.
        if (r.reason == INVALID_IDX && decided == INVALID_IDX) decided = a;
    }
    if (decided != INVALID_IDX) {
        failed[decided] = true;
        failed[decided ^ 1u] = true;
        return;
    }
    failed[first] = true;
    marks[var_of(first)] = 1;
    analyzed.push_back(var_of(first));
    klause.push_back(first ^ 1u);
    // analyzed grows while it is walked, so the loop goes by index. Following reasons from the
    // first false assumption ends at decided assumptions; their negations form a clause that the
    // formula implies without assumptions.
    for (size_t i = 0; i < analyzed.size(); ++i) {
        const uint32_t var = analyzed[i];
        const uint32_t reason = vars[var].reason;
        if (reason == INVALID_IDX) {
            const uint32_t true_lit = values[2 * var] > 0 ? 2 * var : 2 * var + 1;
            failed[true_lit] = true;
            if (var != var_of(first)) klause.push_back(true_lit ^ 1u);
            continue;
        }
        resolved.push_back(reason);
        const uint32_t n = k_size(reason);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t v = var_of(k_lits(reason)[k]);
            if (marks[v] != 0) continue;
            marks[v] = 1;
            analyzed.push_back(v);
        }
    }
    for (const uint32_t var : analyzed) marks[var] = 0;
    analyzed.clear();
    // A single reason clause already explains the failure. Assumptions a and b with the clause
    // (not a, not b) need no new clause; failed_reason points at that one.
    if (resolved.size() == 1) failed_reason = resolved[0];
    else failed_reason = new_learned_klause();
    resolved.clear();
    klause.clear();
}

void subsolver::inconsistent(uint32_t conflict) {
    // Records a conflict at level 0, after which each solve answers 20 at once. With tracking, the
    // reasons of the variables involved are collected and become the antecedents of a learned
    // empty clause, the starting point for the core.
    if (!tracking) {
        inconsistent_ref = conflict;
        return;
    }
    uint32_t c = conflict;
    size_t next = 0;
    for (;;) {
        resolved.push_back(c);
        const uint32_t n = k_size(c);
        for (uint32_t k = 0; k < n; ++k) {
            const uint32_t v = var_of(k_lits(c)[k]);
            if (marks[v] != 0) continue;
            marks[v] = 1;
            analyzed.push_back(v);
        }
        c = INVALID_IDX;
        while (next < analyzed.size() && c == INVALID_IDX) c = vars[analyzed[next++]].reason;
        if (c == INVALID_IDX) break;
    }
    for (const uint32_t var : analyzed) marks[var] = 0;
    analyzed.clear();
    klause.clear();
    const uint32_t ref = new_learned_klause();
    inconsistent_ref = ref != INVALID_IDX ? ref : conflict;
    resolved.clear();
}

int subsolver::propagate_units() {
    if (inconsistent_ref != INVALID_IDX) return 20;
    // Assigning and propagating at the root can append learned units to this list, hence the index
    // and the size read anew each round. Their literals are already true and are skipped, as are
    // units from earlier solves.
    for (size_t i = 0; i < units.size(); ++i) {
        const uint32_t ref = units[i];
        const uint32_t lit = k_lits(ref)[0];
        const int8_t v = values[lit];
        if (v > 0) continue;
        if (v < 0) {
            inconsistent(ref);
            return 20;
        }
        assign(lit, ref);
        const uint32_t conflict = propagate();
        if (conflict != INVALID_IDX) {
            inconsistent(conflict);
            return 20;
        }
    }
    return 0;
}

int subsolver::decide() {
    // Propagation is complete here, so root assignments can leave the trail: their values stay,
    // and later backtracking no longer reaches them.
    if (level == 0 && !trail.empty()) {
        trail.clear();
        propagated = 0;
    }
    uint32_t decision = INVALID_IDX;
    // Assumptions come before free decisions. One that is already true still takes up a level of
    // its own, which keeps level equal to the index of the next assumption, also after a backjump.
    while (level < assumptions.size()) {
        const uint32_t a = assumptions[level];
        if (values[a] < 0) {
            failing();
            return 20;
        }
        if (values[a] == 0) {
            decision = a;
            break;
        }
        ++level;
    }
    if (decision == INVALID_IDX && unassigned == 0) return 10;
    // Checked after the tests for an answer, so a model or failed assumption found by now is still
    // reported. Propagation does not check the limit and can overrun it.
    const uint64_t now = get_subsolver_ticks();
    if (now >= ticks_limit) {
        const uint64_t lim = ticks_limit;
        rlog(l_warning, "decide", __LINE__, [now, lim] {
            return zt::ssb("Sub-solver decide: sub-solver ticks (%zu) >= ticks limit (%zu). (Result = -1)", now, lim).c_str();
        });
        return 101;
    }
    // A termination request or the abort flag ends the search with 101.
    if (solver != nullptr && solver->check_terminate(6)) return 101;
    if (decision == INVALID_IDX) {
        uint32_t var = queue.search;
        while (var != INVALID_IDX && values[2 * var] != 0) var = links[var].prev;
        if (var == INVALID_IDX) return 10;
        // The variables skipped on the way are assigned, so the next search can start here.
        queue.search = var;
        decision = 2 * var + phases[var];
    }
    if (solver != nullptr) solver->stats.inc(stat_id::subsolver_decisions);
    ++level;
    assign(decision, INVALID_IDX);
    return 0;
}

zt::result_status subsolver::subsolver_solve() {
    // With an unknown status the assumptions just added are kept and only decisions are undone;
    // otherwise the previous answer and its assumptions go.
    if (status != zt::result_status::unknown) reset_incremental();
    else if (level > 0) completely_backtrack_to_root_level();
    if (solver != nullptr) solver->stats.inc(stat_id::subsolver_solved);
    int res = exhausted ? 101 : propagate_units();
    while (res == 0) {
        if (exhausted) {
            res = 101;
            break;
        }
        const uint32_t conflict = propagate();
        if (conflict == INVALID_IDX) {
            res = decide();
            continue;
        }
        if (level == 0) {
            inconsistent(conflict);
            res = 20;
        } else {
            analyze(conflict);
        }
    }
    // The last step may have filled the store and lost a learned clause, so its result is replaced
    // by 101.
    if (exhausted) res = 101;
    status = static_cast<zt::result_status>(res);
    if (solver != nullptr)
        solver->stats.inc(res == 10 ? stat_id::subsolver_sat : res == 20 ? stat_id::subsolver_unsat : stat_id::subsolver_unknown);
    return status;
}

void subsolver::reset_core() {
    for (uint32_t ref = 0; ref < klauses.size(); ref = k_next(ref)) klauses[ref + 2] &= ~core_flag;
    core.clear();
}

void subsolver::reset_incremental() {
    if (level > 0) completely_backtrack_to_root_level();
    if (!assumptions.empty()) {
        // failing() marks assumption literals or their negations and nothing else, so clearing
        // both signs of each assumption is enough.
        for (const uint32_t a : assumptions) {
            failed[a] = false;
            failed[a ^ 1u] = false;
        }
        assumptions.clear();
        failed_reason = INVALID_IDX;
    }
    if (status == zt::result_status::unsat_core) reset_core();
    status = zt::result_status::unknown;
}

// ---- answers --------------------------------------------------------------------------------------

signed char subsolver::subsolver_value(uint32_t lit) {
    require_status(zt::result_status::sat);
    const uint32_t ilit = find_literal(lit);
    // 1 for true, -1 for false, and 0 for a variable this formula does not contain.
    return ilit == INVALID_IDX ? 0 : values[ilit];
}

bool subsolver::subsolver_failed(uint32_t lit) {
    require_status(zt::result_status::unsat);
    const uint32_t ilit = find_literal(lit);
    return ilit != INVALID_IDX && failed[ilit];
}

bool subsolver::subsolver_flip_literal(uint32_t lit) {
    require_status(zt::result_status::sat);
    const uint32_t ilit = find_literal(lit);
    if (ilit == INVALID_IDX) return false;
    // Tries to make the true literal of the variable false without a new search. Each clause
    // watching it needs another true literal, either the other watch or a replacement. If one has
    // none, the values stay as they are, while watches already moved remain moved.
    const uint32_t t = values[ilit] > 0 ? ilit : ilit ^ 1u;
    if (solver != nullptr) solver->stats.inc(stat_id::subsolver_flip);
    std::vector<uint32_t>& list = watches[t];
    const size_t n = list.size();
    size_t i = 0, j = 0;
    bool ok = true;
    for (; i < n; ++i) {
        const uint32_t ref = list[i];
        uint32_t* l = k_lits(ref);
        const uint32_t other = l[0] ^ l[1] ^ t;
        if (values[other] > 0) {
            list[j++] = ref;
            continue;
        }
        if (!replace_watch(ref, other, t, 1)) {
            ok = false;
            break;
        }
    }
    const uint64_t visited = i;
    // i still points at the clause that blocked the flip, so its watch is copied back too.
    for (; i < n; ++i) list[j++] = list[i];
    list.resize(j);
    add_ticks(1 + n / 32 + visited);
    if (!ok) return false;
    // The trail keeps the old literal; unassign() clears both signs, so backtracking still works.
    values[t] = -1;
    values[t ^ 1u] = 1;
    if (solver != nullptr) solver->stats.inc(stat_id::subsolver_flipped);
    return true;
}

// ---- phases and shuffling -------------------------------------------------------------------------

void subsolver::subsolver_randomize_phases() {
    // One random word serves 64 variables. Within a block, phase 8 * i + k takes bit 8 * k + i:
    // for i = 1 and k = 2, phase 10 gets bit 17. The rest, fewer than 64, use bits in plain order.
    if (solver == nullptr) return;
    const uint64_t n = capacity / 2;
    uint64_t b = 0;
    for (; b + 64 <= n; b += 64) {
        const uint64_t r = static_cast<uint64_t>(solver->random.generate_s64());
        for (uint32_t i = 0; i < 8; ++i)
            for (uint32_t k = 0; k < 8; ++k) phases[b + 8 * i + k] = static_cast<uint8_t>((r >> (8 * k + i)) & 1u);
    }
    if (b < n) {
        const uint64_t r = static_cast<uint64_t>(solver->random.generate_s64());
        for (uint64_t v = b; v < n; ++v) phases[v] = static_cast<uint8_t>((r >> (v - b)) & 1u);
    }
}

void subsolver::subsolver_flip_phases() {
    for (uint8_t& p : phases) p = static_cast<uint8_t>(p ^ 1u);
}

void subsolver::subsolver_shuffle_clauses() {
    require_status(zt::result_status::unknown);
    if (solver == nullptr) return;
    const uint32_t n = static_cast<uint32_t>(lits / 2);
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t var = static_cast<uint32_t>(solver->random.pick_int(0, static_cast<int>(n) - 1));
        dequeue(var);
        enqueue(var);
    }
    // Any variable can be last now, and search may be left in the middle of the queue.
    queue.search = queue.last;
    auto shuffle = [this](std::vector<uint32_t>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            const size_t j = static_cast<size_t>(solver->random.pick_int(0, static_cast<int>(i)));
            std::swap(v[i], v[j]);
        }
    };
    // Reorders references only; the clauses stay in place in the store, so the references remain
    // valid.
    for (uint64_t l = 0; l < lits; ++l) shuffle(watches[l]);
    shuffle(units);
}

// ---- clausal cores --------------------------------------------------------------------------------

uint64_t subsolver::subsolver_compute_clausal_core(uint64_t* learned_count) {
    // Walks the antecedents depth first from the final clause with an explicit stack, flags what
    // it reaches, returns the number of original clauses and reports learned ones through the
    // optional pointer. Two contradicting assumptions leave no starting clause, and the core is
    // empty.
    require_status(zt::result_status::unsat);
    if (!tracking) invalid_api_usage("antecedents not tracked");
    uint64_t originals = 0, learned_clauses = 0;
    const uint32_t start = inconsistent_ref != INVALID_IDX ? inconsistent_ref : failed_reason;
    if (start != INVALID_IDX) {
        resolved.clear();
        resolved.push_back(start);
        while (!resolved.empty()) {
            const uint32_t ref = resolved.back();
            resolved.pop_back();
            // INVALID_IDX is a marker: the entry below it has had its antecedents handled and can
            // be added. For L with antecedents A and B the core becomes B, A, L, so a clause
            // follows those it was derived from.
            if (ref == INVALID_IDX) {
                const uint32_t done = resolved.back();
                resolved.pop_back();
                // A clause can be on the stack several times before it is flagged; it is counted
                // once.
                if (k_core(done)) continue;
                klauses[done + 2] |= core_flag;
                core.push_back(done);
                if (k_learned(done)) ++learned_clauses;
                else ++originals;
                continue;
            }
            if (k_core(ref)) continue;
            resolved.push_back(ref);
            resolved.push_back(INVALID_IDX);
            if (!k_learned(ref) || !tracking) continue;
            const uint32_t count = klauses[ref];
            const uint32_t* ante = klauses.data() + ref + header_words + k_size(ref);
            for (uint32_t i = 0; i < count; ++i)
                if (!k_core(ante[i])) resolved.push_back(ante[i]);
        }
    }
    status = zt::result_status::unsat_core;
    if (learned_count != nullptr) *learned_count = learned_clauses;
    return originals;
}

void subsolver::subsolver_traverse_core_ids(definition_extractor& extractor) {
    require_status(zt::result_status::unsat_core);
    // For an original clause the first word is the id; clauses added without one pass on
    // INVALID_IDX.
    for (uint32_t ref = 0; ref < end_original; ref = k_next(ref))
        if (!k_learned(ref) && k_core(ref)) extractor.traverse_definition_core(klauses[ref]);
}

void subsolver::subsolver_traverse_core_clauses(i_lemma_extractor& extractor) {
    require_status(zt::result_status::unsat_core);
    for (const uint32_t ref : core) {
        const uint32_t n = k_size(ref);
        for (uint32_t i = 0; i < n; ++i) {
            const uint32_t l = k_lits(ref)[i];
            // Translates back to the caller's numbering: with export_vars[0] = 7, internal literal
            // 1 becomes 15. The buffer is reused for the next clause, so the extractor must not
            // keep the pointer.
            eclause.push_back(2 * export_vars[var_of(l)] + (l & 1u));
        }
        extractor.traverse(k_learned(ref), n, eclause.data());
        eclause.clear();
    }
}

void subsolver::subsolver_shrink_to_clausal_core() {
    require_status(zt::result_status::unsat_core);
    // Cuts the store down to the original core clauses and returns to an empty assignment. Values
    // are cleared wholesale because root assignments are no longer on the trail.
    trail.clear();
    level = 0;
    propagated = 0;
    unassigned = static_cast<uint32_t>(lits / 2);
    queue.search = queue.last;
    std::fill(values.begin(), values.end(), 0);
    for (uint64_t l = 0; l < lits; ++l) watches[l].clear();
    // Only an original empty clause is still a contradiction after the cut; its reference is moved
    // along below.
    if (inconsistent_ref != INVALID_IDX && (k_learned(inconsistent_ref) || k_size(inconsistent_ref) > 0))
        inconsistent_ref = INVALID_IDX;
    units.clear();
    uint32_t dst = 0;
    for (uint32_t ref = 0; ref < end_original;) {
        // Read before the copy, which can overwrite this clause's header when the source and
        // target ranges overlap.
        const uint32_t next = k_next(ref);
        if (!k_learned(ref) && k_core(ref)) {
            const uint32_t words = header_words + k_size(ref);
            if (dst != ref) std::copy(klauses.begin() + ref, klauses.begin() + ref + words, klauses.begin() + dst);
            klauses[dst + 2] &= ~core_flag;
            if (inconsistent_ref == ref) inconsistent_ref = dst;
            // Unit list and watches were emptied, so each kept clause is attached again under its
            // new reference.
            if (k_size(dst) > 0) connect(dst);
            dst += words;
        }
        ref = next;
    }
    klauses.resize(dst);
    end_original = dst;
    core.clear();
    status = zt::result_status::unknown;
}

// ---- life cycle -----------------------------------------------------------------------------------

void subsolver::subsolver_clear() {
    // Empties the formula but keeps the allocated arrays and capacity for reuse. Watches are
    // cleared up to lits, and import through export_vars, so both must still hold their old
    // contents at that point.
    assumptions.clear();
    core.clear();
    klause.clear();
    klauses.clear();
    trail.clear();
    units.clear();
    resolved.clear();
    analyzed.clear();
    for (uint64_t l = 0; l < lits; ++l) watches[l].clear();
    for (const uint32_t e : export_vars) import[e] = 0;
    export_vars.clear();
    std::fill(phases.begin(), phases.end(), 0);
    std::fill(failed.begin(), failed.end(), false);
    std::fill(vars.begin(), vars.end(), kar());
    std::fill(values.begin(), values.end(), 0);
    std::fill(links.begin(), links.end(), kink());
    status = zt::result_status::unknown;
    tracking = false;
    learned = false;
    exhausted = false;
    level = 0;
    propagated = 0;
    unassigned = 0;
    lits = 0;
    evars = 0;
    end_original = 0;
    queue = subsolver_queue();
    inconsistent_ref = INVALID_IDX;
    failed_reason = INVALID_IDX;
    ticks_limit = ~uint64_t(0);
}

// Replaces the object by a fresh one for the same owner, which gives up the arrays that
// subsolver_clear() keeps.
void subsolver::subsolver_release() {
    *this = subsolver(solver);
}

} // namespace rure
