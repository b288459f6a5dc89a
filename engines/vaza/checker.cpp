// Online RUP checker: each derived clause must propagate to a conflict once negated.
#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>

namespace vaza {

namespace {

// A zero denominator gives 0.0, so print_stats() can print rates before a check, search or
// collection has taken place.
double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

// The bucket of a hash in a table of `size` buckets; bucket 0, with an error line, for an empty
// table or a size that is not a power of two.
uint64_t reduce_hash(uint64_t hash, uint64_t size) {
    if (size == 0) {
        log_line(log_error, "reduce_hash", __LINE__,
                 [] { return zt::ssb("Incorrect size(%zd) in reduce_hash()", size_t{0}).c_str(); });
        return 0;
    }
    const uint64_t r = fold_hash(hash, size);
    if (r >= size) {
        log_line(log_error, "reduce_hash", __LINE__, [r, size] {
            return zt::ssb("Incorrect res hash(%zd) >= size(%zd) in reduce_hash()", static_cast<size_t>(r),
                           static_cast<size_t>(size))
                .c_str();
        });
        return 0;
    }
    return r;
}

// The entry at slot u of a per-literal table; beyond its end an error line naming u and lit, and
// the scratch object, cleared.
template <class T>
T& table_entry(std::vector<T>& table, size_t u, int lit, const char* function, const char* format,
               T& scratch) {
    if (u < table.size()) return table[u];
    log_line(log_error, function, __LINE__,
             [u, lit, format] { return zt::ssb(format, static_cast<int>(u), lit).c_str(); });
    // The object is cleared on each bad access because an earlier caller may have written through
    // the reference it was given.
    scratch = T();
    return scratch;
}

} // namespace

signed char& Checker::mark(int lit) {
    // The scratch object is static because its reference outlives the call, and thread_local so
    // that two threads don't write to the same one.
    static thread_local signed char scratch = 0;
    return table_entry(marks, slot(lit), lit, "mark",
                       "Incorrect u (u >= mark_size) in Checker.mark(): u=<%d>, lit=<%d>", scratch);
}

zt::zt_vector<CheckerWatch>& Checker::get_watcher(int lit) {
    static thread_local zt::zt_vector<CheckerWatch> scratch;
    return table_entry(watchers, slot(lit), lit, "get_watcher",
                       "Incorrect u (u >= watchers_size) in Checker.get_watcher(): u=<%d>, lit=<%d>",
                       scratch);
}

// The nonces have to be drawn before the first clause is hashed and then stay fixed, because each
// record stores a hash built from them and find() compares against it.
Checker::Checker(InternalState& s) : internal(s) { draw_checker_nonces(nonces); }

// A record sits either in one bucket chain or in the garbage list, since it is unlinked from the
// first before it joins the second. Walking both therefore frees it once.
Checker::~Checker() {
    for (CheckerClause* head : clauses) for_each_record(head, [this](CheckerClause* c) { delete_clause1(c); });
    for_each_record(garbage, [this](CheckerClause* c) { delete_clause1(c); });
}

// Returns 1 for true, -1 for false and 0 for unassigned. The table is centred on size_vars: with
// size_vars 4, literal 3 is at index 7 and -3 at index 1. The two entries must be opposite
// numbers; a literal out of range or a pair out of step is logged and read as unassigned.
signed char Checker::val(int lit) const {
    // INT_MIN is turned away before std::abs(), whose result for it would not fit in an int.
    if (lit == 0 || lit == INT_MIN) {
        log_line(log_error, "val", __LINE__, [lit] { return zt::ssb("Incorrect lit in Checker.val(): <%d>", lit).c_str(); });
        return 0;
    }
    const uint64_t v = static_cast<uint64_t>(std::abs(lit));
    if (v >= size_vars || vals[size_vars + lit] != -vals[size_vars - lit]) {
        log_line(log_error, "val", __LINE__,
                 [lit] { return zt::ssb("Incorrect vals[lit] in Checker.val(): <%d>", lit).c_str(); });
        return 0;
    }
    return vals[size_vars + lit];
}

// Fills two copies: simplified is sorted and reduced while the clause is handled, and
// imported_clause keeps the literals in their given order for error messages. Both are appended
// to, so finish() must have emptied them after the previous clause.
void Checker::import(const raw_clause& c) {
    for (const int lit : c.literals) {
        if (lit == 0 || lit == INT_MIN) {
            log_line(log_error, "import_literal", __LINE__,
                     [lit] { return zt::ssb("Incorrect lit(%d) in import_literal()", lit).c_str(); });
            continue;
        }
        const uint64_t v = static_cast<uint64_t>(std::abs(lit));
        // The tables grow before the literal is used, so later val(), mark() and get_watcher()
        // calls find a slot for it.
        if (v >= size_vars) enlarge_vars(v);
        simplified.push_back(lit);
        imported_clause.literals.push_back(lit);
    }
    last_id = c.id;
}

void Checker::finish() {
    simplified.clear();
    imported_clause.literals.clear();
}

// Makes an unassigned literal true and queues it on the trail; its consequences are drawn only
// when propagate() reaches it. Both polarities are written together because val() compares them.
void Checker::assign(int lit) {
    const signed char v = val(lit);
    if (v != 0) {
        log_line(log_error, "assign", __LINE__,
                 [lit, v] { return zt::ssb("Error in assign(): lit=<%d>, val=<%d>", lit, static_cast<int>(v)).c_str(); });
        return;
    }
    vals[size_vars + lit] = 1;
    vals[size_vars - lit] = -1;
    trail.push_back(lit);
}

// Unassigns literals from the end of the trail until the given length is left. The same number
// becomes the next position to propagate, so it must be a point at which everything before it had
// already been propagated.
bool Checker::backtrack(uint32_t previously_propagated) {
    if (trail.size() < previously_propagated) {
        const size_t n = trail.size();
        log_line(log_error, "backtrack", __LINE__, [previously_propagated, n] {
            return zt::ssb("previously_propagated(%d) > trail_size(%zd)", static_cast<int>(previously_propagated), n).c_str();
        });
        return false;
    }
    while (trail.size() > previously_propagated) {
        const int lit = trail.back();
        trail.pop_back();
        // The results are dropped; the two calls matter only for the error line val() writes if
        // the pair is out of step.
        val(lit);
        val(-lit);
        vals[size_vars + lit] = 0;
        vals[size_vars - lit] = 0;
    }
    next_to_propagate = previously_propagated;
    return true;
}

// Unit propagation over two watched literals per clause. Each trail literal makes its negation
// false, so the watches of that negation are visited. Index i reads and j writes in the same list,
// which drops a watch simply by not copying it. A false result means some clause has all literals
// false; the trail is then left only partly propagated, so callers must backtrack or mark the
// checker inconsistent.
bool Checker::propagate() {
    bool ok = true;
    while (ok && next_to_propagate < trail.size()) {
        const int lit = trail[next_to_propagate++];
        ++propagations;
        zt::zt_vector<CheckerWatch>& ws = get_watcher(-lit);
        size_t i = 0, j = 0;
        const size_t end = ws.size();
        while (i < end) {
            CheckerWatch w = ws[i++];
            // A true blocking literal already satisfies the clause, so its record need not be
            // read.
            if (val(w.blit) > 0) {
                ws[j++] = w;
                continue;
            }
            // In a binary clause blit is the only other literal, so it is either false, which is a
            // conflict, or forced to true.
            if (w.size == 2) {
                const signed char b = val(w.blit);
                ws[j++] = w;
                if (b < 0) {
                    ok = false;
                    break;
                }
                assign(w.blit);
                continue;
            }
            CheckerClause* c = w.clause;
            // Size 0 marks a clause waiting in the garbage list; its watch is dropped here by not
            // being copied.
            if (c->size == 0) continue;
            int* lits = c->literals;
            // One of the first two literals is -lit, so the XOR cancels it and leaves the other
            // watch. With 5 and -3 in front and lit 3, 5 ^ -3 ^ -3 gives 5.
            const int other = lits[0] ^ lits[1] ^ -lit;
            const signed char ov = val(other);
            if (ov > 0) {
                w.blit = other;
                ws[j++] = w;
                continue;
            }
            // The false watch is moved to position 1, where a replacement can be swapped in, while
            // position 0 keeps the other watch.
            lits[0] = other;
            lits[1] = -lit;
            uint32_t k = 2;
            while (k < w.size && val(lits[k]) < 0) ++k;
            if (k < w.size) {
                // The watch moves to the list of the replacement and is not copied back to this
                // one. The literals of a clause are distinct, so that list is not ws and the
                // reference stays valid.
                get_watcher(lits[k]).push_back(CheckerWatch{-lit, c->size, c});
                std::swap(lits[1], lits[k]);
                continue;
            }
            ws[j++] = w;
            // No replacement exists, so all literals but other are false: if other is false as
            // well the clause is a conflict, otherwise it is forced to true.
            if (ov < 0) {
                ok = false;
                break;
            }
            assign(other);
        }
        while (i < end) ws[j++] = ws[i++];
        // After a conflict the loop above has already copied the unvisited tail, so the cut
        // removes only watches that were moved or belonged to emptied clauses.
        ws.resize(j);
    }
    return ok;
}

// Assumes the negation of every literal and propagates. With {1,2,3} and {1,2,-3} stored, checking
// {1,2} assumes -1 and -2, the first clause forces 3, the second becomes false, and the result is
// true. Once the checker is inconsistent any clause follows, so nothing is propagated.
bool Checker::check() {
    ++checks;
    if (inconsistent) return true;
    // Outside a check the trail is fully propagated, so this position is also the trail length to
    // which backtrack() must return.
    const uint32_t previously_propagated = next_to_propagate;
    for (const int lit : simplified) {
        // The literal is already false through a permanent unit, and assign() would reject a
        // second assignment.
        if (val(-lit) > 0) continue;
        ++assumptions;
        assign(-lit);
    }
    const bool conflict = !propagate();
    // Removes the assumptions and all they forced, whatever the outcome, so that only permanent
    // units stay assigned between checks.
    backtrack(previously_propagated);
    return conflict;
}

// Sorts and removes repeats in place, so 3 -1 3 2 becomes -1 2 3. Returns true if the clause holds
// a literal and its negation, or a literal that is already true; callers then skip it. In that
// case simplified may be half compacted and is only fit for finish().
bool Checker::tautological() {
    // Only neighbours are compared below, so the order has to place equal and opposite literals
    // side by side.
    std::sort(simplified.begin(), simplified.end(), clause_lit_less_than());
    size_t j = 0;
    int prev = 0;
    for (const int lit : simplified) {
        if (lit == prev) continue;
        if (lit == -prev || val(lit) > 0) return true;
        simplified[j++] = lit;
        prev = lit;
    }
    simplified.resize(j);
    return false;
}

// Sorts the clause by its number of literals that are not false; tautological() has already ruled
// out true ones. Two or more make a stored record, one becomes a permanent assignment without a
// record, and none makes the checker inconsistent. With 4 false, {4,7} just assigns 7.
void Checker::add_clause() {
    int unit = 0;
    for (const int lit : simplified) {
        if (val(lit) < 0) continue;
        if (unit != 0) {
            insert();
            return;
        }
        unit = lit;
    }
    if (simplified.empty()) inconsistent = true;
    if (unit != 0) {
        assign(unit);
        ++units;
        if (!propagate()) inconsistent = true;
    } else {
        inconsistent = true;
    }
}

// Builds a record from simplified and watches its first two literals. It copies last_hash, so
// compute_hash() must have run for this clause. A null result leaves no record, watch or count
// behind.
CheckerClause* Checker::new_clause() {
    const size_t n = simplified.size();
    if (n < 2 || n > 4294967295ull) {
        log_line(log_error, "new_clause", __LINE__,
                 [n] { return zt::ssb("Incorrect simplified_size in Checker.new_clause(): <%zd>", n).c_str(); });
        return nullptr;
    }
    void* block = ::operator new(offsetof(CheckerClause, literals) + n * sizeof(int));
    auto* c = static_cast<CheckerClause*>(block);
    c->next = nullptr;
    c->hash = last_hash;
    c->size = static_cast<uint32_t>(n);
    std::memcpy(c->literals, simplified.data(), n * sizeof(int));
    ++num_clauses;
    int* lits = c->literals;
    // Brings unassigned literals into the two watched positions; a false literal there would never
    // wake propagate(). With 1 false, 1 2 3 becomes 2 1 3 and then 2 3 1.
    for (size_t p = 0; p < 2; ++p) {
        if (val(lits[p]) == 0) continue;
        for (size_t k = p + 1; k < n; ++k)
            if (val(lits[k]) == 0) {
                std::swap(lits[p], lits[k]);
                break;
            }
    }
    const signed char v0 = val(lits[0]), v1 = val(lits[1]);
    if (v0 != 0 || v1 != 0) {
        const int l0 = lits[0], l1 = lits[1];
        log_line(log_error, "new_clause", __LINE__, [l0, l1, v0, v1] {
            return zt::ssb("Incorrect vals in Checker.new_clause(): lit0=<%d>, lit1=<%d>, val0=<%d>, val1=<%d>", l0, l1,
                           static_cast<int>(v0), static_cast<int>(v1))
                .c_str();
        });
        --num_clauses;
        ::operator delete(block);
        return nullptr;
    }
    // Each watch carries the other watched literal as its blocking literal.
    get_watcher(lits[0]).push_back(CheckerWatch{lits[1], c->size, c});
    get_watcher(lits[1]).push_back(CheckerWatch{lits[0], c->size, c});
    return c;
}

// The table grows before the bucket is computed, because the bucket depends on the table size. The
// first insertion finds both counts at 0 and so creates the table.
void Checker::insert() {
    ++insertions;
    if (num_clauses == clauses.size()) enlarge_clauses();
    const uint64_t h = reduce_hash(compute_hash(), clauses.size());
    CheckerClause* c = new_clause();
    if (c == nullptr) return;
    c->next = clauses[h];
    clauses[h] = c;
}

// The hash depends on the clause id, not on its literals: id 6 is multiplied by nonces[2],
// wrapping modulo 2^64. A deletion must therefore carry the id under which the clause was added.
uint64_t Checker::compute_hash() { return last_hash = static_cast<uint64_t>(last_id) * nonces[last_id % 4]; }

// Returns the link that points to the record, so the caller can unlink it without a second walk. A
// miss returns the null link at the end of the chain, and an empty table returns nullptr.
CheckerClause** Checker::find() {
    ++searches;
    const uint64_t hash = compute_hash();
    if (clauses.empty()) return nullptr;
    CheckerClause** link = &clauses[reduce_hash(hash, clauses.size())];
    // Marks make the comparison independent of order, which is needed because new_clause() and
    // propagate() swap literals. With equal sizes and no repeats, finding every stored literal
    // marked means the sets are equal.
    for (const int lit : simplified) mark(lit) = 1;
    while (*link != nullptr) {
        const CheckerClause* c = *link;
        bool match = c->hash == hash && c->size == simplified.size();
        for (uint32_t k = 0; match && k < c->size; ++k) match = mark(c->literals[k]) != 0;
        if (match) break;
        ++collisions;
        link = &(*link)->next;
    }
    // All marks must be zero again, or the next search would match literals of this clause.
    for (const int lit : simplified) mark(lit) = 0;
    return link;
}

bool Checker::enlarge_clauses() {
    return double_table(clauses, num_clauses, reduce_hash);
}

bool Checker::enlarge_vars(uint64_t idx) {
    if (idx == 0 || idx >= (1ull << 31)) {
        log_line(log_error, "enlarge_vars", __LINE__, [idx] {
            return zt::ssb("Error: incorrect index(%zd) in enlarge_vars() != 0", static_cast<size_t>(idx)).c_str();
        });
        return false;
    }
    // Doubles until idx fits: starting from no variables, idx 5 takes n through 2 and 4 to 8.
    uint64_t n = size_vars == 0 ? 2 : 2 * size_vars;
    while (n <= idx) n *= 2;
    if (idx >= n) {
        log_line(log_error, "enlarge_vars", __LINE__, [idx, n] {
            return zt::ssb("Error: idx(%zd) >= new_size_vars(%zd)", static_cast<size_t>(idx),
                           static_cast<size_t>(n))
                .c_str();
        });
        return false;
    }
    std::vector<signed char> table(2 * n, 0);
    // The centre of the table moves from size_vars to n, so values are copied by literal. Going
    // from 4 to 8, literal -3 moves from index 1 to index 5.
    for (int64_t lit = -static_cast<int64_t>(size_vars) + 1; lit < static_cast<int64_t>(size_vars); ++lit)
        table[static_cast<size_t>(static_cast<int64_t>(n) + lit)] = vals[static_cast<size_t>(static_cast<int64_t>(size_vars) + lit)];
    vals.swap(table);
    watchers.resize(2 * n);
    marks.resize(2 * n, 0);
    size_vars = n;
    return true;
}

bool Checker::clause_satisfied(const CheckerClause* c) const {
    for (uint32_t k = 0; k < c->size; ++k)
        if (val(c->literals[k]) > 0) return true;
    return false;
}

// Unlinks clauses satisfied by permanent units, then removes the watches of all emptied clauses,
// then frees the records. The watches must go first, because the test for removing them reads the
// clause.
void Checker::collect_garbage_clauses() {
    ++collections;
    for (CheckerClause*& head : clauses)
        for (CheckerClause** link = &head; *link != nullptr;) {
            CheckerClause* c = *link;
            if (!clause_satisfied(c)) {
                link = &c->next;
                continue;
            }
            if (num_clauses == 0) log_line(log_error, "collect_garbage_clauses", __LINE__, [] { return "Error: num_clauses == 0"; });
            else --num_clauses;
            *link = c->next;
            c->next = garbage;
            garbage = c;
            c->size = 0;
            ++num_garbage;
        }
    for (int64_t lit = -static_cast<int64_t>(size_vars) + 1; lit < static_cast<int64_t>(size_vars); ++lit) {
        if (lit == 0) continue;
        zt::zt_vector<CheckerWatch>& ws = get_watcher(static_cast<int>(lit));
        ws.erase(std::remove_if(ws.begin(), ws.end(), [](const CheckerWatch& w) { return w.clause->size == 0; }),
                 ws.end());
        // Swapping with a fresh vector gives back the storage that erase() keeps.
        if (ws.empty()) zt::zt_vector<CheckerWatch>().swap(ws);
    }
    for_each_record(garbage, [this](CheckerClause* c) { delete_clause1(c); });
    if (num_garbage != 0) {
        const int n = static_cast<int>(num_garbage);
        log_line(log_error, "collect_garbage_clauses", __LINE__, [n] { return zt::ssb("Error: num_garbage(%d) != 0", n).c_str(); });
    }
    // The records are gone, so the list head must be reset or the destructor would walk freed
    // memory.
    garbage = nullptr;
}

// Size 0 tells a garbage record from a live one and so selects the counter to lower. If that
// counter is already 0, or the size is 1, which is not stored as a record, it returns false
// without freeing.
bool Checker::delete_clause1(CheckerClause* c) {
    if (c->size == 0) {
        if (num_garbage == 0) {
            log_line(log_error, "delete_clause1", __LINE__, [] {
                return zt::ssb("Incorrect num_garbage in Checker.delete_clause1(): num_garbage=<%zd>", size_t{0}).c_str();
            });
            return false;
        }
        --num_garbage;
    } else {
        if (c->size == 1 || num_clauses == 0) {
            const int size = static_cast<int>(c->size);
            const size_t n = num_clauses;
            log_line(log_error, "delete_clause1", __LINE__, [size, n] {
                return zt::ssb("Incorrect CheckerClause size (c_size) in Checker.delete_clause1(): c_size=<%d>, num_clauses=<%zd>",
                               size, n)
                    .c_str();
            });
            return false;
        }
        --num_clauses;
    }
    ::operator delete(static_cast<void*>(c));
    return true;
}

// An input clause is taken without a check. Returns false only when the checker is already
// inconsistent; a skipped tautology still returns true.
bool Checker::add_original_clause(const raw_clause& c) {
    if (inconsistent) return false;
    checking_scope scope(internal);
    ++added;
    ++original;
    import(c);
    if (!tautological()) add_clause();
    finish();
    return true;
}

bool Checker::add_derived_clause(const raw_clause& c) {
    if (inconsistent) return false;
    checking_scope scope(internal);
    ++added;
    ++derived;
    import(c);
    if (!tautological()) {
        // The check has to come before add_clause(), or the clause would help to justify itself. A
        // clause that fails is logged and not added, so later checks can't build on it.
        if (check()) {
            add_clause();
        } else {
            log_line(log_error, "add_derived_clause", __LINE__, [this] {
                return zt::ssb("Failed to check derived clause: %s", imported_clause.to_string(false).c_str())
                    .c_str();
            });
        }
    }
    finish();
    return true;
}

// Unlinks the record but does not free it, since its watches still point to it. A clause with a
// permanently true literal is not looked up at all, which covers units, as they have no record.
bool Checker::delete_clause(const raw_clause& c) {
    if (inconsistent) return false;
    checking_scope scope(internal);
    ++deleted;
    import(c);
    if (!tautological()) {
        CheckerClause** link = find();
        if (link == nullptr || *link == nullptr) {
            log_line(log_error, "delete_clause", __LINE__, [this] {
                return zt::ssb("Deleted clause not in proof: %s", imported_clause.to_string(false).c_str())
                    .c_str();
            });
        } else {
            CheckerClause* d = *link;
            *link = d->next;
            d->next = garbage;
            garbage = d;
            d->size = 0;
            --num_clauses;
            ++num_garbage;
            // A sweep visits every chain and watch list, so it waits for enough garbage. With
            // size_vars 16 and 8 buckets the limit is 8, and the ninth record triggers it.
            if (static_cast<double>(num_garbage) > 0.5 * static_cast<double>(std::max<uint64_t>(size_vars, clauses.size())))
                collect_garbage_clauses();
        }
    }
    finish();
    return true;
}

bool Checker::finalize_clause(const raw_clause&) { return false; }

void Checker::print_stats(cd_solver& solver) {
    if (added == 0 && deleted == 0) return;
    solver.section("checker statistics");
    auto line = [](const std::string& text) {
        log_line(log_info, "print_stats", __LINE__, [&text] { return text.c_str(); });
    };
    const auto d = [](uint64_t v) { return static_cast<double>(v); };
    line(zt::ssb("checks:          %15zd", static_cast<size_t>(checks)).c_str());
    line(zt::ssb("assumptions:     %15zd   %10.2f    per check", static_cast<size_t>(assumptions), ratio(d(assumptions), d(checks))).c_str());
    line(zt::ssb("propagations:    %15zd   %10.2f    per check", static_cast<size_t>(propagations), ratio(d(propagations), d(checks))).c_str());
    line(zt::ssb("original:        %15zd   %10.2f %%  of all clauses", static_cast<size_t>(original), ratio(100.0 * d(original), d(added))).c_str());
    line(zt::ssb("derived:         %15zd   %10.2f %%  of all clauses", static_cast<size_t>(derived), ratio(100.0 * d(derived), d(added))).c_str());
    line(zt::ssb("deleted:         %15zd   %10.2f %%  of all clauses", static_cast<size_t>(deleted), ratio(100.0 * d(deleted), d(added))).c_str());
    line(zt::ssb("insertions:      %15zd   %10.2f %%  of all clauses", static_cast<size_t>(insertions), ratio(100.0 * d(insertions), d(added))).c_str());
    line(zt::ssb("collections:     %15zd   %10.2f    deleted per collection", static_cast<size_t>(collections), ratio(d(deleted), d(collections))).c_str());
    line(zt::ssb("collisions:      %15zd   %10.2f    per search", static_cast<size_t>(collisions), ratio(d(collisions), d(searches))).c_str());
    line(zt::ssb("searches:        %15zd", static_cast<size_t>(searches)).c_str());
    line(zt::ssb("units:           %15zd", static_cast<size_t>(units)).c_str());
}

// Takes two passes because the header needs the largest variable before the first clause is
// written. Units live only as assignments and garbage is out of the chains, so neither appears.
void Checker::dump(std::string& out) const {
    int max_var = 0;
    for (const CheckerClause* head : clauses)
        for (const CheckerClause* c = head; c != nullptr; c = c->next)
            for (uint32_t k = 0; k < c->size; ++k) max_var = std::max(max_var, std::abs(c->literals[k]));
    out += zt::ssb("p cnf %d %zd \n", max_var, static_cast<size_t>(num_clauses)).c_str();
    for (const CheckerClause* head : clauses)
        for (const CheckerClause* c = head; c != nullptr; c = c->next) {
            for (uint32_t k = 0; k < c->size; ++k) out += zt::ssb("%d ", c->literals[k]).c_str();
            out += "0\n";
        }
}

} // namespace vaza
