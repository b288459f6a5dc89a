/*
 * Tests clauses by assuming the negation of their literals and propagating over a separate clause
 * store, and also replays the original clauses against the final assignment. The solver's entry
 * points first translate a clause into the shared buffer `imported`, then check, store, look up or
 * remove whatever it holds. Checking has to come before storing, since a stored clause would imply
 * itself. Unit clauses become values on the checker's own trail and are not put in the table;
 * assumptions made for a check are undone before it returns. Without an active checker these entry
 * points do nothing and report success.
 */
#include "engines/rure/checker.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/static_string.h"
#include "engines/rure/logging.h"
#include "engines/rure/rure_solver.h"

namespace rure {

// Setting the low bit makes the multipliers odd, hence invertible modulo 2^32: two different
// literals at the same position contribute different amounts to the hash.
checker_t::checker_t(rure_solver* owner) : solver_(owner) {
    for (uint32_t& n : nonces) n = static_cast<uint32_t>(owner->random.generate_int()) | 1u;
}

// Capacity doubles from 2, so 5 variables on an empty checker give size 8 and 16 literal slots. It
// has to be called with new_vars above `vars`, as import_external() does, because the slots from
// the old `vars` upwards are cleared.
void checker_t::resize(uint32_t new_vars) {
    if (new_vars > size) {
        uint32_t n = size == 0 ? 2 : 2 * size;
        while (n < new_vars) n *= 2;
        marks.resize(2ull * n, false);
        values.resize(2ull * n, 0);
        watches.resize(2ull * n);
        size = n;
    }
    for (uint64_t l = 2ull * vars; l < 2ull * size; ++l) {
        marks[l] = false;
        values[l] = 0;
    }
    vars = new_vars;
}

// `elit` must not be 0, which has no variable and would make v - 1 wrap around. For -3 the checker
// is grown to 3 variables if needed and code 5 is appended. Widening to long long keeps the
// absolute value of the smallest int defined.
void checker_t::import_external(int elit) {
    const uint32_t v = static_cast<uint32_t>(std::llabs(static_cast<long long>(elit)));
    if (v > vars) resize(v);
    imported.push_back(2 * (v - 1) + (elit < 0 ? 1u : 0u));
}

// Sorting first makes the hash independent of the order in which the literals arrive, although
// each position has its own multiplier. The sum wraps modulo 2^32, and the multipliers repeat
// after 32 literals.
void checker_t::sort_and_hash(uint32_t& hash) {
    std::sort(imported.begin(), imported.end());
    uint32_t h = 0;
    for (size_t i = 0; i < imported.size(); ++i) h += nonces[i % 32] * imported[i];
    hash = h;
}

// Returns true when there is nothing to store: the store is already inconsistent, or the clause is
// empty, a tautology, true at the root, entirely false, or a unit. An empty or false clause makes
// the store inconsistent, and a unit goes to the trail. Otherwise the first two places hold
// distinct unassigned literals, ready to be watched.
bool checker_t::simplify_imported() {
    if (inconsistent) return true;
    if (imported.empty()) {
        inconsistent = true;
        return true;
    }
    uint32_t unassigned = 0;
    bool settled = false;
    size_t i = 0;
    for (; i < imported.size(); ++i) {
        const uint32_t l = imported[i];
        // A repeated literal counts once, so {5, 5} is treated as the unit 5.
        if (marks[l]) continue;
        marks[l] = true;
        if (marks[l ^ 1u] || values[l] > 0) {
            settled = true;
            break;
        }
        if (values[l] < 0) continue;
        // Moves the first two unassigned literals to the front. With a false, [a, b, c] becomes
        // [b, a, c] and then [b, c, a].
        if (unassigned < 2) std::swap(imported[unassigned], imported[i]);
        ++unassigned;
    }
    for (const uint32_t l : imported) marks[l] = false;
    if (settled) return true;
    if (unassigned == 0) {
        inconsistent = true;
        return true;
    }
    if (unassigned == 1) {
        assign(imported[0]);
        return true;
    }
    return false;
}

void checker_t::store_imported() {
    uint32_t hash = 0;
    // The hash is taken before simplify_imported() swaps literals, and over the whole clause
    // including false literals, so that a later lookup of the same clause computes the same value.
    sort_and_hash(hash);
    if (simplify_imported()) return;
    // `hashed` is the reserved capacity and goes 0, 1, 2, 4 and so on. It stays 0 until a clause
    // is stored, which find_imported() uses as a shortcut.
    if (buckets == hashed) {
        hashed = hashed == 0 ? 1 : 2 * hashed;
        table.reserve(hashed);
    }
    auto b = std::make_shared<bucket_t>();
    b->hash = hash;
    b->lits = imported;
    table.emplace(hash, b);
    // The table and two watch lists share ownership of the bucket, so removal has to take it out
    // of all three.
    watches[b->lits[0]].push_back(b);
    watches[b->lits[1]].push_back(b);
    ++buckets;
    ++added;
}

void checker_t::assign(uint32_t lit) {
    values[lit] = 1;
    values[lit ^ 1u] = -1;
    trail.push_back(lit);
}

// Valid only if the trail up to trail_size was fully propagated before anything was added. Watches
// moved in the meantime are not moved back; they remain usable after the values are cleared.
void checker_t::backtrack(uint32_t trail_size) {
    while (trail.size() > trail_size) {
        const uint32_t l = trail.back();
        trail.pop_back();
        values[l] = 0;
        values[l ^ 1u] = 0;
    }
    propagated = trail_size;
}

// Two-literal watching: returns false on a conflict. A bucket's watched literals are always
// lits[0] and lits[1], and it is listed under both. `f` is the literal that has just become false.
bool checker_t::propagate() {
    bool conflict = false;
    uint64_t taken = 0;
    while (!conflict && propagated < trail.size()) {
        const uint32_t f = trail[propagated++] ^ 1u;
        ++taken;
        std::vector<std::shared_ptr<bucket_t>>& list = watches[f];
        size_t j = 0;
        size_t i = 0;
        for (; i < list.size(); ++i) {
            std::shared_ptr<bucket_t>& b = list[i];
            // After a conflict the loop still runs to the end, because the unread entries must be
            // moved down before the list is cut to `j`.
            if (conflict) {
                list[j++] = std::move(b);
                continue;
            }
            std::vector<uint32_t>& lits = b->lits;
            // XOR cancels `f` and leaves the other watched literal, whichever place it is in: with
            // 4 and 9 watched and f = 9, 4 ^ 9 ^ 9 is 4.
            const uint32_t other = lits[0] ^ lits[1] ^ f;
            if (values[other] > 0) {
                list[j++] = std::move(b);
                continue;
            }
            size_t k = 2;
            for (; k < lits.size(); ++k) {
                const uint32_t r = lits[k];
                // A stored clause may repeat a literal. Without the test against `other`, both
                // watches could end up on the same literal.
                if (values[r] >= 0 && r != f && r != other) break;
            }
            if (k < lits.size()) {
                const uint32_t r = lits[k];
                lits[0] = other;
                lits[1] = r;
                lits[k] = f;
                // `r` is not false and so differs from `f`; the push goes to another list than the
                // one being walked.
                watches[r].push_back(std::move(b));
                continue;
            }
            list[j++] = std::move(b);
            if (values[other] < 0) conflict = true;
            else assign(other);
        }
        list.resize(j);
    }
    propagations += taken;
    return !conflict;
}

bool checker_t::check_line() {
    ++checked;
    if (inconsistent) return false;
    // Pending root units are propagated first, so that `s` marks a finished root trail and
    // backtrack(s) leaves nothing unvisited.
    if (!propagate()) {
        inconsistent = true;
        return false;
    }
    const uint32_t s = static_cast<uint32_t>(trail.size());
    uint64_t assumed = 0;
    for (const uint32_t l : imported) {
        if (values[l] < 0) continue;
        // The clause holds if a literal is already true, either at the root or through an
        // assumption just made. For a clause with 4 and 5, assuming 5 against literal 4 makes the
        // second literal true.
        if (values[l] > 0) {
            decisions += assumed;
            backtrack(s);
            return true;
        }
        assign(l ^ 1u);
        ++assumed;
    }
    decisions += assumed;
    // A conflict means the clause is implied. With {0, 2} and {0, 3} stored, checking {0} assumes
    // 1, which forces 2 and leaves {0, 3} false.
    const bool implied = !propagate();
    backtrack(s);
    if (!implied) {
        const std::string text = imported_text();
        rlog(l_warning, "check_line", __LINE__, [&] { return zt::ssb("Failed to check clause: {%s }", text).c_str(); });
    }
    return implied;
}

// Tells whether a removal needs no table lookup: the store is inconsistent, or the clause is a
// tautology or true at the root. Such a clause, if stored, stays in the table and is not counted
// as removed. Units exist only as root values, so a unit that is not true is logged and refused.
bool checker_t::redundant_imported() {
    if (!propagate()) {
        inconsistent = true;
        return true;
    }
    if (inconsistent) return true;
    const size_t n = imported.size();
    if (n == 0) {
        rlog(l_critical, "bucket_redundant", __LINE__,
             [] { return zt::ssb("%s", "checker can not remove empty checker clause").c_str(); });
        return false;
    }
    if (n == 1) {
        const uint32_t l = imported[0];
        if (values[l] > 0) return true;
        const int e = to_dimacs(l);
        if (values[l] < 0) {
            rlog(l_critical, "bucket_redundant", __LINE__,
                 [e] { return zt::ssb("consistent checker can not remove falsified unit %d", e).c_str(); });
        } else {
            rlog(l_critical, "bucket_redundant", __LINE__,
                 [e] { return zt::ssb("checker can not remove unassigned unit %d", e).c_str(); });
        }
        return false;
    }
    bool redundant = false;
    for (const uint32_t l : imported) {
        if (values[l] > 0 || marks[l ^ 1u]) {
            redundant = true;
            break;
        }
        marks[l] = true;
    }
    for (const uint32_t l : imported) marks[l] = false;
    return redundant;
}

// Leaves `imported` sorted. Bucket literals change places as watches move, so the comparison uses
// marks instead of positions: equal size and each bucket literal marked. Entries with the same
// hash that do not match count as collisions.
std::shared_ptr<bucket_t> checker_t::find_imported() {
    if (hashed == 0) return nullptr;
    uint32_t hash = 0;
    sort_and_hash(hash);
    ++searches;
    for (const uint32_t l : imported) marks[l] = true;
    std::shared_ptr<bucket_t> found;
    const auto range = table.equal_range(hash);
    for (auto it = range.first; it != range.second; ++it) {
        const bucket_t& b = *it->second;
        bool match = b.lits.size() == imported.size();
        for (size_t i = 0; match && i < b.lits.size(); ++i) match = marks[b.lits[i]];
        if (match) {
            found = it->second;
            break;
        }
        ++collisions;
    }
    for (const uint32_t l : imported) marks[l] = false;
    return found;
}

void checker_t::unwatch(uint32_t lit, const bucket_t* bucket) {
    std::vector<std::shared_ptr<bucket_t>>& list = watches[lit];
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == bucket) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    rlog(l_warning, "unwatch_checker_literal", __LINE__, [&] {
        return zt::ssb("Unwatch checker literal: lit = <%u>, bucket with hash <%u> not found.", lit, bucket->hash).c_str();
    });
}

bool checker_t::remove_imported() {
    if (redundant_imported()) return true;
    // This copy of the pointer keeps the bucket alive while its watches and table entry are
    // removed.
    const std::shared_ptr<bucket_t> b = find_imported();
    if (!b) {
        const std::string text = imported_text();
        const size_t n = imported.size();
        rlog(l_error, "remove_checker_clause", __LINE__, [&] {
            return zt::ssb("Error: trying to remove non-existing clause [size = %zd]: {%s }", n, text).c_str();
        });
        return false;
    }
    unwatch(b->lits[0], b.get());
    unwatch(b->lits[1], b.get());
    const auto range = table.equal_range(b->hash);
    for (auto it = range.first; it != range.second; ++it) {
        // Compared by identity, because the table can hold several entries with one hash, even
        // equal clauses. One request removes one copy.
        if (it->second == b) {
            table.erase(it);
            break;
        }
    }
    --buckets;
    ++removed;
    return true;
}

bool checker_t::contains_imported() {
    if (redundant_imported()) return true;
    return find_imported() != nullptr;
}

std::string checker_t::imported_text() const {
    std::string text;
    // The longest piece is a space, a minus sign and ten digits, 12 characters plus the
    // terminator, so 16 is enough.
    char number[16];
    for (const uint32_t l : imported) {
        std::snprintf(number, sizeof(number), " %d", to_dimacs(l));
        text += number;
    }
    return text;
}

// Prints raw literal codes, not DIMACS numbers. The order of the buckets follows the hash table
// and is not sorted.
std::string checker_t::dump() const {
    std::string out = inconsistent ? "inconsistent\n" : "consistent\n";
    char text[64];
    std::snprintf(text, sizeof(text), "vars %u \n", vars);
    out += text;
    std::snprintf(text, sizeof(text), "size %u \n", size);
    out += text;
    std::snprintf(text, sizeof(text), "buckets %u \n", buckets);
    out += text;
    std::snprintf(text, sizeof(text), "hashed %u \n", hashed);
    out += text;
    for (size_t i = 0; i < trail.size(); ++i) {
        std::snprintf(text, sizeof(text), "trail[%u] %u \n", static_cast<unsigned>(i), trail[i]);
        out += text;
    }
    for (const auto& entry : table) {
        std::snprintf(text, sizeof(text), "bucket[%p]", static_cast<const void*>(entry.second.get()));
        out += text;
        for (const uint32_t l : entry.second->lits) {
            std::snprintf(text, sizeof(text), " %u", l);
            out += text;
        }
        out += " \n";
    }
    return out;
}

} // namespace rure

// ---- the instance's checker entry points ----------------------------------------------------------

namespace rure {

// A checker can exist while check_mode is off; it is then hidden here, and callers treat null as
// success.
checker_t* rure_solver::active_checker() {
    return debug_mode && check_mode && checker ? checker.get() : nullptr;
}

void rure_solver::import_checker_internal(checker_t& k, uint32_t n, const uint32_t* lits) {
    k.imported.clear();
    for (uint32_t i = 0; i < n; ++i) {
        // Codes beyond the variable range end the line: nothing after them is a literal.
        if (lits[i] >= 2ull * vars) break;
        const int e = export_literal(lits[i]);
        // Stops before import_external(), which needs a nonzero literal.
        if (e == 0) break;
        k.import_external(e);
    }
}

void rure_solver::import_checker_clause(checker_t& k, const clause& c) {
    k.imported.clear();
    const uint32_t n = c.size();
    for (uint32_t i = 0; i < n; ++i) k.import_external(export_literal(c.lit(i)));
}

bool rure_solver::import_checker_external(checker_t& k, size_t n, const int* elits) {
    k.imported.clear();
    if (n > UINT32_MAX) {
        rlog(l_critical, "import_checker_external", __LINE__,
             [n] { return zt::ssb("can not check handle original clause of size %zu", n).c_str(); });
        return false;
    }
    for (size_t i = 0; i < n; ++i) k.import_external(elits[i]);
    return true;
}

bool rure_solver::zevodo_init_checker() {
    checker.reset();
    if (debug_mode) checker = std::make_shared<checker_t>(this);
    return true;
}

bool rure_solver::zevodo_release_checker() {
    checker.reset();
    return true;
}

// The clause is stored even if the check fails, so later clauses are tested with it in place.
// check_line() must run first; store_imported() also reorders the buffer.
bool rure_solver::check_and_store(checker_t& k) {
    const bool ok = k.check_line();
    k.store_imported();
    return ok;
}

// Storing the empty buffer marks the checker inconsistent, through simplify_imported().
bool rure_solver::zevodo_check_and_add_empty() {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    k->imported.clear();
    return check_and_store(*k);
}

bool rure_solver::zevodo_check_and_add_unit(uint32_t lit) {
    return zevodo_check_and_add_internal(1, &lit);
}

bool rure_solver::zevodo_check_and_add_binary(uint32_t a, uint32_t b) {
    const uint32_t lits[2] = {a, b};
    return zevodo_check_and_add_internal(2, lits);
}

bool rure_solver::zevodo_check_and_add_internal(uint32_t n, const uint32_t* lits) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_internal(*k, n, lits);
    return check_and_store(*k);
}

bool rure_solver::zevodo_check_and_add_clause(const clause* c) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_clause(*k, *c);
    return check_and_store(*k);
}

bool rure_solver::zevodo_add_unchecked_external(size_t n, const int* elits) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    if (!import_checker_external(*k, n, elits)) return false;
    ++k->unchecked;
    k->store_imported();
    return true;
}

bool rure_solver::zevodo_add_unchecked_internal(uint32_t n, const uint32_t* lits) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_internal(*k, n, lits);
    ++k->unchecked;
    k->store_imported();
    return true;
}

bool rure_solver::zevodo_remove_checker_binary(uint32_t a, uint32_t b) {
    const uint32_t lits[2] = {a, b};
    return zevodo_remove_checker_internal(2, lits);
}

bool rure_solver::zevodo_remove_checker_clause(const clause* c) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_clause(*k, *c);
    return k->remove_imported();
}

bool rure_solver::zevodo_remove_checker_internal(uint32_t n, const uint32_t* lits) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_internal(*k, n, lits);
    return k->remove_imported();
}

bool rure_solver::zevodo_remove_checker_external(size_t n, const int* elits) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    if (!import_checker_external(*k, n, elits)) return false;
    return k->remove_imported();
}

// Checks the clause without `remove` and without literals false at the root, though `keep` stays
// in any case. For {2, 5, 8} with remove = 5 and 8 false at level 0, {2} is checked. Literals
// false only at a higher level stay, since that value is not permanent.
bool rure_solver::zevodo_check_shrink_clause(const clause* c, uint32_t remove, uint32_t keep) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    k->imported.clear();
    const uint32_t n = c->size();
    for (uint32_t i = 0; i < n; ++i) {
        const uint32_t l = c->lit(i);
        if (l == remove) continue;
        if (l != keep && values[l] < 0 && var_level(l) == 0) continue;
        k->import_external(export_literal(l));
    }
    // The shorter clause is checked while the old one is still stored, as its derivation may need
    // it. The old clause is removed afterwards, whatever the check returned.
    const bool checked = check_and_store(*k);
    import_checker_clause(*k, *c);
    const bool removed = k->remove_imported();
    return checked && removed;
}

bool rure_solver::zevodo_checker_contains_clause(const clause* c) {
    checker_t* k = active_checker();
    if (k == nullptr) return true;
    import_checker_clause(*k, *c);
    return k->contains_imported();
}

void rure_solver::report_unsatisfied_clause(int64_t index, const int* lits, size_t n) const {
    std::string text;
    for (size_t j = 0; j < n; ++j) text += zt::ssb(" %d", lits[j]).c_str();
    rlog(l_error, "zevodo_check_satisfying_assignment", __LINE__, [&] {
        return zt::ssb("Error: unsatisfied clause (index = <%zd>): {%s }", index, text).c_str();
    });
}

// For {3, -1, -3, 1} the sorted order is -1, 1, -3, 3 and the first pair already matches. An empty
// clause gives false.
bool rure_solver::is_tautology(const int* lits, size_t n) {
    std::vector<int> sorted(lits, lits + n);
    // Ordered by variable, negative before positive: a complementary pair ends up adjacent.
    std::sort(sorted.begin(), sorted.end(), [](int a, int b) {
        const int64_t x = std::abs(int64_t(a)), y = std::abs(int64_t(b));
        return x != y ? x < y : a < b;
    });
    for (size_t k = 1; k < n; ++k)
        if (sorted[k] == -sorted[k - 1] && sorted[k] != 0) return true;
    return false;
}

// `original` is a flat list with 0 after each clause: 1 -2 0 3 0 holds {1, -2} and {3}, reported
// as clauses 1 and 2. A clause passes if a literal is true in the model or if it is a tautology;
// an empty one fails.
bool rure_solver::check_original_clauses() {
    if (!active_checker()) return true;
    if (original.empty()) {
        // An empty list passes only if no clauses were added; otherwise the model could not be
        // tested and the check fails.
        if (input_clauses == 0) return true;
        rlog(l_error, "zevodo_check_satisfying_assignment", __LINE__, [this] {
            return zt::ssb("Error: no original clauses kept for the model check (%zu clauses added)", input_clauses).c_str();
        });
        return false;
    }
    size_t begin = 0;
    uint64_t index = 0;
    for (size_t i = 0; i < original.size(); ++i) {
        if (original[i] != 0) continue;
        ++index;
        bool satisfied = false;
        for (size_t j = begin; j < i && !satisfied; ++j) {
            const int l = original[j];
            if (get_rure_value(l) == l) satisfied = true;
        }
        if (!satisfied && !is_tautology(original.data() + begin, i - begin)) {
            report_unsatisfied_clause(static_cast<int64_t>(index), original.data() + begin, i - begin);
            return false;
        }
        begin = i + 1;
    }
    rlog(l_info, "zevodo_check_satisfying_assignment", __LINE__,
         [index] { return zt::ssb("Assignment satisfies all original clauses = %zd", index).c_str(); });
    return true;
}

// `added` counts stored buckets only, while `checked` and `unchecked` also count units and other
// lines that were never stored, so they can exceed it.
void rure_solver::zevodo_print_checker_statistics(bool verbose) const {
    if (quiet_mode || !checker) return;
    print_section("checker");
    const checker_t& k = *checker;
    if (verbose) stats.print_stat_param("checker_added", k.added, k.added, "%", "");
    stats.print_stat_param("checker_checked", k.checked, k.added, "%", "added");
    if (verbose) stats.print_stat_param("checker_collisions", k.collisions, k.searches, "%", "per search");
    stats.print_stat_param("checker_decisions", k.decisions, 100 * k.checked, "", "per check");
    stats.print_stat_param("checker_propagations", k.propagations, 100 * k.checked, "", "per check");
    stats.print_stat_param("checker_removed", k.removed, k.added, "%", "added");
    stats.print_stat_param("checker_unchecked", k.unchecked, k.added, "%", "added");
}

std::string rure_solver::dump_checker() const {
    // Repeats the test of active_checker(), which is not const and cannot be called from here.
    return debug_mode && check_mode && checker ? checker->dump() : std::string();
}

} // namespace rure
