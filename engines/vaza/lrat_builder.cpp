// LRAT chain builder: chains found by reverse unit propagation over the builder's own clauses.
#include "core/static_string.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>

namespace vaza {

// Finds the ids of the stored clauses that justify a new clause. An operation imports a clause
// into shared working buffers, uses them and then clears them. Root level consequences stay on the
// trail between operations, and building a chain assumes the negated clause on top of them,
// propagates to a conflict, walks the trail backwards and undoes the assumptions. Deleted clauses
// leave the hash table at once but stay allocated on a garbage list until the watch lists and
// units no longer refer to them.
LratBuilder::LratBuilder(InternalState& s) : internal(s) { draw_checker_nonces(nonces); }

// The table and the garbage list are disjoint, since delete_clause moves a record from one to the
// other, so no record is freed twice.
LratBuilder::~LratBuilder() {
    for (LratBuilderClause* head : clauses) for_each_record(head, [](LratBuilderClause* c) { delete c; });
    for_each_record(garbage, [](LratBuilderClause* c) { delete c; });
}

// Loads a clause into the working buffers: imported_clause keeps it as given, for messages, and
// simplified becomes sorted and free of duplicates. It appends, so clear_working_clause has to run
// between two imports.
void LratBuilder::import(const raw_clause& c) {
    for (const int lit : c.literals) {
        const size_t v = static_cast<size_t>(std::abs(lit));
        if (v >= vals.size()) {
            // Sizes double until the variable fits: starting empty, literal -5 takes n through 2
            // and 4 to 8, with 16 watch lists because a variable has two literals.
            size_t n = vals.empty() ? 1 : vals.size();
            do n *= 2;
            while (n <= v);
            vals.resize(n, 0);
            reasons.resize(n, nullptr);
            unit_of_var.resize(n, nullptr);
            justified.resize(n, false);
            done.resize(n, false);
            watchers.resize(2 * n);
        }
        imported_clause.literals.push_back(lit);
        simplified.literals.push_back(lit);
    }
    // The id is stored before the early return for tautologies, so delete_clause can look those up
    // as well.
    last_id = c.id;
    std::vector<int>& lits = simplified.literals;
    std::sort(lits.begin(), lits.end(), clause_lit_less_than());
    size_t j = 0;
    for (size_t k = 0; k < lits.size(); ++k) {
        // Relies on the sort placing both signs of a variable next to each other. The return skips
        // the resize, so a tautology keeps all its literals in simplified.
        if (j > 0 && lits[k] == -lits[j - 1]) {
            tautological = true;
            return;
        }
        if (j == 0 || lits[k] != lits[j - 1]) lits[j++] = lits[k];
    }
    lits.resize(j);
}

void LratBuilder::clear_working_clause() {
    imported_clause.literals.clear();
    simplified.literals.clear();
    tautological = false;
    conflict = nullptr;
}

// The variable must be unassigned; callers check this, as a second assignment would put it on the
// trail twice.
void LratBuilder::assign(int lit, LratBuilderClause* reason) {
    const size_t v = static_cast<size_t>(std::abs(lit));
    vals[v] = lit < 0 ? -1 : 1;
    reasons[v] = reason;
    trail.push_back(lit);
}

// Leaves next_to_propagate alone, so the caller has to set it back to a position within the
// shortened trail.
void LratBuilder::unassign_down_to(size_t trail_size) {
    while (trail.size() > trail_size) {
        const size_t v = static_cast<size_t>(std::abs(trail.back()));
        vals[v] = 0;
        reasons[v] = nullptr;
        trail.pop_back();
    }
}

// Assigns the stored units first and then follows the watch lists from next_to_propagate. Returns
// false on a conflict and leaves the falsified clause in conflict.
bool LratBuilder::propagate() {
    size_t j = 0;
    bool ok = true;
    for (LratBuilderClause* u : units) {
        if (u->garbage) continue;
        units[j++] = u;
        // After a conflict the loop goes on only to compact the list, so that the remaining units
        // are not lost by the resize.
        if (!ok) continue;
        const int lit = u->literals[0];
        const signed char v = val(lit);
        if (v == 0) {
            assign(lit, u);
        } else if (v < 0) {
            conflict = u;
            ok = false;
        }
    }
    units.resize(j);
    while (ok && next_to_propagate < trail.size()) {
        // The trail literal is true, so its negation f has just become false, and the clauses
        // watching f need attention.
        const int f = -trail[next_to_propagate++];
        std::vector<LratBuilderWatch>& ws = watches(f);
        size_t i = 0, k = 0;
        const size_t end = ws.size();
        while (i < end) {
            LratBuilderWatch w = ws[i++];
            // Watches of deleted clauses are dropped here, as they are met.
            if (w.clause->garbage) continue;
            const signed char b = val(w.blit);
            // A true blocking literal satisfies the clause, so its literals need not be read.
            if (b > 0) {
                ws[k++] = w;
                continue;
            }
            // In a binary clause the blocking literal is the other literal, so the clause is
            // either a unit or a conflict.
            if (w.size <= 2) {
                ws[k++] = w;
                if (b == 0) {
                    assign(w.blit, w.clause);
                    continue;
                }
                conflict = w.clause;
                ok = false;
                break;
            }
            std::vector<int>& lits = w.clause->literals;
            // The first two literals are the watched ones and one of them is f, so the XOR cancels
            // f and leaves the other: 5 ^ -3 ^ -3 is 5.
            const int other = lits[0] ^ lits[1] ^ f;
            const signed char ov = val(other);
            if (ov > 0) {
                w.blit = other;
                ws[k++] = w;
                continue;
            }
            lits[0] = other;
            lits[1] = f;
            size_t r = 2;
            while (r < w.size && val(lits[r]) < 0) ++r;
            if (r < w.size) {
                // The new watch is not false while f is, so this push goes to another list and ws
                // stays valid. Not copying w back removes it from the list of f.
                watches(lits[r]).push_back(LratBuilderWatch{f, static_cast<uint32_t>(lits.size()), w.clause});
                std::swap(lits[1], lits[r]);
                continue;
            }
            ws[k++] = w;
            if (ov < 0) {
                conflict = w.clause;
                ok = false;
                break;
            }
            assign(other, w.clause);
        }
        while (i < end) ws[k++] = ws[i++];
        // The watches behind a conflict were copied back first, so the resize cuts off just the
        // moved and deleted ones.
        ws.resize(k);
    }
    return ok;
}

// Stores the simplified clause, watches it and brings the root level trail up to date. The record
// goes into the table even if the clause is a tautology or the builder is already inconsistent, so
// that a later deletion finds it.
void LratBuilder::add_clause() {
    if (num_clauses == clauses.size()) double_table(clauses, num_clauses);
    auto* c = new LratBuilderClause;
    c->id = last_id;
    c->hash = last_hash = static_cast<uint64_t>(last_id) * nonces[last_id % 4];
    c->literals = simplified.literals;
    ++num_clauses;
    LratBuilderClause*& bucket = clauses[fold_hash(c->hash, clauses.size())];
    c->next = bucket;
    bucket = c;
    std::vector<int>& lits = c->literals;
    const size_t size = lits.size();
    if (size == 1) {
        units.push_back(c);
    } else if (size >= 2) {
        // Moves literals that are not false into the two watched positions. A literal already
        // false at the root may have been propagated before, and a watch on it would then not be
        // visited again. With 1 false, {1, 2, 3} becomes {2, 3, 1}.
        for (size_t p = 0; p < 2; ++p) {
            if (val(lits[p]) >= 0) continue;
            for (size_t k = p + 1; k < size; ++k)
                if (val(lits[k]) >= 0) {
                    std::swap(lits[p], lits[k]);
                    break;
                }
        }
        if (!tautological) {
            watches(lits[0]).push_back(LratBuilderWatch{lits[1], static_cast<uint32_t>(size), c});
            watches(lits[1]).push_back(LratBuilderWatch{lits[0], static_cast<uint32_t>(size), c});
        } else {
            log_line(log_warning, "add_clause", __LINE__, [this] {
                return zt::ssb("LRAT BUILDER clause not added to watchers: %s",
                               simplified.to_string(false).c_str())
                    .c_str();
            });
        }
    }
    // After a refutation the trail and inconsistent_clause stay fixed, which keeps the cached
    // inconsistent_chain valid.
    if (inconsistent) return;
    // Recorded only while the variable is open; construct_chain prefers this unit to the stored
    // reason.
    if (size == 1 && val(lits[0]) == 0) unit_of_var[static_cast<size_t>(std::abs(lits[0]))] = c;
    int unassigned = 0, unit = 0;
    for (const int lit : lits) {
        const signed char v = val(lit);
        if (v > 0) return;
        if (v == 0) ++unassigned, unit = lit;
    }
    // No literal is true or open, which also covers the empty clause.
    if (unassigned == 0) {
        inconsistent = true;
        inconsistent_clause = c;
        return;
    }
    if (unassigned > 1) return;
    assign(unit, c);
    if (!propagate()) {
        inconsistent = true;
        inconsistent_clause = conflict;
    }
}

// Adds the variables of a reason to the pending set, counting in open just those that are neither
// pending nor finished.
void LratBuilder::mark_justified(const LratBuilderClause& c) {
    for (const int lit : c.literals) {
        const size_t v = static_cast<size_t>(std::abs(lit));
        if (justified[v] || done[v]) continue;
        justified[v] = true;
        ++open;
    }
}

// Takes a clause whose literals are all false. Setting open to its size relies on distinct
// variables, which import ensures by removing duplicates.
void LratBuilder::chain_from_falsified(const LratBuilderClause& c) {
    for (const int lit : c.literals) justified[static_cast<size_t>(std::abs(lit))] = true;
    open = static_cast<uint32_t>(c.literals.size());
    reverse_chain.push_back(c.id);
    construct_chain();
}

void LratBuilder::construct_chain() {
    // Going backwards meets a variable before those its reason depends on, and the walk can stop
    // as soon as nothing is pending.
    for (size_t k = trail.size(); k-- > 0 && open > 0;) {
        const size_t v = static_cast<size_t>(std::abs(trail[k]));
        if (!justified[v]) continue;
        --open;
        // Variables of the clause being justified are marked done in advance, so their assumed
        // values are not expanded and the assumption record never enters a chain.
        if (done[v]) continue;
        done[v] = true;
        const LratBuilderClause* why = unit_of_var[v] != nullptr ? unit_of_var[v] : reasons[v];
        if (why == nullptr) continue;
        reverse_chain.push_back(why->id);
        mark_justified(*why);
    }
    // Ids were collected from the conflict backwards; reversed, the reasons come before the
    // clauses that use them and the falsified clause comes last.
    chain.insert(chain.end(), reverse_chain.rbegin(), reverse_chain.rend());
}

// The negated clause gives every literal of the clause false, so the reasons of their variables
// never belong to a chain: a clause naming such a literal satisfies the negated clause. A literal
// true at the root satisfies the clause; the chain is then the root derivation of the earliest such
// literal on the trail, which no other literal of the clause true at the root can take part in.
bool LratBuilder::build_chain_if_possible() {
    chain.clear();
    // A tautology needs no justification, so it succeeds with an empty chain.
    if (tautological) return true;
    reverse_chain.clear();
    std::fill(justified.begin(), justified.end(), false);
    std::fill(done.begin(), done.end(), false);
    open = 0;
    if (inconsistent && simplified.literals.empty()) {
        // The chain for the empty clause is computed once and reused until delete_clause clears
        // it.
        if (inconsistent_chain.empty()) {
            chain_from_falsified(*inconsistent_clause);
            inconsistent_chain = chain;
        } else {
            chain = inconsistent_chain;
        }
        return true;
    }
    bool root_true = false;
    for (const int lit : simplified.literals) {
        done[static_cast<size_t>(std::abs(lit))] = true;
        root_true = root_true || val(lit) > 0;
    }
    if (root_true) {
        for (const int t : trail) {
            const size_t v = static_cast<size_t>(std::abs(t));
            if (!done[v] || std::find(simplified.literals.begin(), simplified.literals.end(), t) == simplified.literals.end())
                continue;
            // Taking back the done mark of this one variable lets the walk expand its reason,
            // while the other variables of the clause stay closed.
            done[v] = false;
            justified[v] = true;
            open = 1;
            construct_chain();
            return true;
        }
    }
    if (inconsistent) {
        chain_from_falsified(*inconsistent_clause);
        return true;
    }
    const size_t trail_size = trail.size();
    const uint32_t propagated = next_to_propagate;
    // Literals already false at the root need no assumption. With clause 1 = {-1, 2} and clause 2
    // = {-2, 3}, justifying {-1, 3} assumes 1 and -3; clause 1 then gives 2, clause 2 is
    // falsified, and the chain is 1, 2.
    for (const int lit : simplified.literals)
        if (val(lit) == 0) assign(-lit, &assumption);
    const bool ok = propagate();
    // The chain has to be built before the assignments are undone, because the walk reads the
    // trail and the reasons.
    if (!ok) chain_from_falsified(*conflict);
    unassign_down_to(trail_size);
    next_to_propagate = propagated;
    return !ok;
}

// Returns the link that points to the record, so that the caller can unlink it. An unknown id
// gives a link holding null; the result itself is null only when the table is empty.
LratBuilderClause** LratBuilder::find(unsigned id) {
    if (clauses.empty()) return nullptr;
    const uint64_t hash = last_hash = static_cast<uint64_t>(id) * nonces[id % 4];
    LratBuilderClause** link = &clauses[fold_hash(hash, clauses.size())];
    while (*link != nullptr && ((*link)->hash != hash || (*link)->id != id)) link = &(*link)->next;
    return link;
}

void LratBuilder::collect_garbage_clauses() {
    // Watch lists and units hold raw pointers, so they are cleaned before the records are deleted
    // below.
    for (auto& ws : watchers) {
        ws.erase(std::remove_if(ws.begin(), ws.end(), [](const LratBuilderWatch& w) { return w.clause->garbage; }),
                 ws.end());
        // Swapping with an empty vector gives the memory back, which erase does not do.
        if (ws.empty()) std::vector<LratBuilderWatch>().swap(ws);
    }
    units.erase(std::remove_if(units.begin(), units.end(), [](const LratBuilderClause* c) { return c->garbage; }),
                units.end());
    for_each_record(garbage, [this](LratBuilderClause* c) {
        delete c;
        --num_garbage;
    });
    garbage = nullptr;
}

bool LratBuilder::add_original_clause(const raw_clause& c) {
    checking_scope scope(internal);
    import(c);
    add_clause();
    clear_working_clause();
    return true;
}

bool LratBuilder::add_derived_clause(const raw_clause& c) {
    checking_scope scope(internal);
    import(c);
    add_clause();
    clear_working_clause();
    return true;
}

bool LratBuilder::add_clause_get_proof(const raw_clause& c, lrat_ids& out) {
    checking_scope scope(internal);
    out.clear();
    import(c);
    // The chain is built before the clause is stored; otherwise the clause could serve as its own
    // justification. On failure the clause is not stored and out stays empty.
    const bool built = build_chain_if_possible();
    if (built) {
        add_clause();
        out.assign(chain.begin(), chain.end());
    } else {
        log_line(log_error, "add_clause_get_proof", __LINE__, [this] {
            return zt::ssb("Failed to build chain for clause: %s", imported_clause.to_string(false).c_str())
                .c_str();
        });
    }
    clear_working_clause();
    return built;
}

// Moves the clause to the garbage list and repairs the root state if it depended on the clause. An
// unknown id is logged and still returns true.
bool LratBuilder::delete_clause(const raw_clause& c) {
    checking_scope scope(internal);
    import(c);
    LratBuilderClause** link = find(last_id);
    if (link == nullptr || *link == nullptr) {
        log_line(log_error, "delete_clause", __LINE__, [this] {
            return zt::ssb("Deleted clause not in proof: %s", imported_clause.to_string(false).c_str())
                .c_str();
        });
        clear_working_clause();
        return true;
    }
    LratBuilderClause* d = *link;
    // Nonzero if the clause is the reason of a root assignment.
    int reason_lit = 0;
    for (const int lit : d->literals)
        if (reasons[static_cast<size_t>(std::abs(lit))] == d) reason_lit = lit;
    --num_clauses;
    ++num_garbage;
    *link = d->next;
    // Runs after the table link has been moved to the successor, since next now chains the garbage
    // list.
    d->next = garbage;
    garbage = d;
    d->garbage = true;
    if (d->literals.size() == 1 && unit_of_var[static_cast<size_t>(std::abs(d->literals[0]))] == d)
        unit_of_var[static_cast<size_t>(std::abs(d->literals[0]))] = nullptr;
    const bool refuted_by_d = inconsistent && inconsistent_clause != nullptr && inconsistent_clause->id == d->id;
    if (reason_lit != 0 || refuted_by_d) {
        if (reason_lit != 0) {
            size_t k = trail.size();
            while (k > 0 && trail[k - 1] != reason_lit) --k;
            // Drops the literal and all that follows it, since later assignments may rest on it:
            // with trail 4, -2, 7 and reason literal -2, only 4 stays.
            if (k > 0) unassign_down_to(k - 1);
        }
        inconsistent_chain.clear();
        // Propagating from the start lets the remaining clauses derive the dropped literals again
        // or find another conflict; if there is none, the builder is consistent again.
        next_to_propagate = 0;
        if (propagate()) {
            inconsistent = false;
            inconsistent_clause = nullptr;
        } else {
            inconsistent = true;
            inconsistent_clause = conflict;
        }
    }
    // Collecting scans all watch lists, so it waits until the garbage exceeds half of the larger
    // table: with 1024 buckets and 256 variable slots, it runs at the 513th deleted clause.
    if (static_cast<double>(num_garbage) >
        0.5 * static_cast<double>(std::max<size_t>(clauses.size(), vals.size())))
        collect_garbage_clauses();
    clear_working_clause();
    return true;
}

bool LratBuilder::finalize_clause(const raw_clause&) { return false; }

} // namespace vaza
