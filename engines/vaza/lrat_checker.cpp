// LRAT checker: chains replayed by unit propagation, then the resolvent compared with the clause.
#include "engines/vaza/lrat_checker.h"

#include "core/base_random.h"
#include "core/static_string.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <cstdlib>

namespace vaza {

// Keeps the live clauses in a hash table by id and replays proof events against it. A handler
// copies its event into the one buffer imported_clause and clears it before returning, so events
// never mix. A derived clause with a chain passes check, then check_resolution, and is stored only
// when both hold. compute_hash leaves its value in last_hash for new_clause, and checked_lits is
// scratch space that its users refill. The handlers return true even after a failure, which shows
// up only as a log line.
checking_scope::checking_scope(InternalState& s) : s_(s) { s_.profiler.start_profiling_module(profile_module::checking); }

checking_scope::~checking_scope() { s_.profiler.stop_profiling_module(profile_module::checking); }

void draw_checker_nonces(uint64_t (&nonces)[4]) {
    zt::random_generator random;
    random.set_seed(42);
    for (uint64_t& n : nonces) {
        n = static_cast<uint64_t>(random.pick_int(1, 2147483647));
        // An odd factor is invertible modulo 2^64, so two different ids that share a nonce never
        // share a hash.
        if (n % 2 == 0) ++n;
    }
}

bool table_is_full(uint64_t num_clauses, size_t size_clauses) {
    if (num_clauses == size_clauses) return true;
    const size_t n = num_clauses;
    log_line(log_error, "enlarge_clauses", __LINE__, [n, size_clauses] {
        return zt::ssb("Error: num_clauses(%zd) != size_clauses(%zd)", n, size_clauses).c_str();
    });
    return false;
}

// Mixes the high bits into the low ones that the mask keeps. For size 8 the shifts are 32, 16, 8
// and 4; s = 2 ends the loop because 4 > 8 is false. Hash 2^32 then lands in bucket 1, where the
// bare mask would give 0.
uint64_t fold_hash(uint64_t hash, uint64_t size) {
    if (size < (1ull << 32)) {
        unsigned s = 32;
        do {
            hash ^= hash >> s;
            s /= 2;
        } while (s > 0 && (1ull << s) > size);
    }
    return hash & (size - 1);
}

LratChecker::LratChecker(InternalState& s)
    : internal(s), lrat(s.opts.lrat_use), lrat_external(s.opts.lrat_external_use) {
    draw_checker_nonces(nonces);
}

LratChecker::~LratChecker() {
    for (LratCheckerClause* head : clauses) for_each_record(head, [this](LratCheckerClause* c) { delete_clause1(c); });
    for_each_record(garbage, [this](LratCheckerClause* c) { delete_clause1(c); });
}

// Expects an empty buffer, since literals are appended. The variable tables grow here, before a
// handler indexes them by literal.
void LratChecker::import(const raw_clause& c) {
    for (const int lit : c.literals) {
        const uint64_t v = static_cast<uint64_t>(std::abs(static_cast<int64_t>(lit)));
        if (v >= size_vars) enlarge_vars(v);
        imported_clause.literals.push_back(lit);
    }
    last_id = c.id;
}

uint64_t LratChecker::compute_hash(unsigned id) { return last_hash = static_cast<uint64_t>(id) * nonces[id % 4]; }

// Returns the link that points at the record, so delete_clause can unlink it in place. Null means
// an empty table; a link holding null means an unknown id. The call overwrites last_hash.
LratCheckerClause** LratChecker::find(unsigned id) {
    ++searches;
    if (clauses.empty()) return nullptr;
    const uint64_t hash = compute_hash(id);
    LratCheckerClause** link = &clauses[fold_hash(hash, clauses.size())];
    while (*link != nullptr && ((*link)->hash != hash || (*link)->id != id)) {
        ++collisions;
        link = &(*link)->next;
    }
    return link;
}

bool LratChecker::enlarge_clauses() {
    return double_table(clauses, num_clauses);
}

// Keeps size_vars above the largest variable index seen: from 0, idx 5 goes 2, 4, 8 and gives 16
// literal slots. A literal's slot does not depend on the size, so old entries stay valid.
void LratChecker::enlarge_vars(uint64_t idx) {
    uint64_t n = size_vars == 0 ? 2 : 2 * size_vars;
    while (n <= idx) n *= 2;
    size_vars = n;
    marks.resize(2 * n, 0);
    checked_lits.resize(2 * n, 0);
}

LratCheckerClause* LratChecker::new_clause() {
    auto* c = new LratCheckerClause;
    c->id = last_id;
    c->literals = imported_clause.literals;
    c->hash = last_hash;
    std::fill(checked_lits.begin(), checked_lits.end(), 0);
    for (const int lit : c->literals) {
        // True when the negation came earlier: in (3 -3), 3 sets the entry of -3, which the second
        // literal then finds.
        if (checked(lit)) c->tautological = true;
        checked(-lit) = 1;
    }
    for (const int lit : c->literals) checked(-lit) = 0;
    ++num_clauses;
    return c;
}

void LratChecker::insert() {
    ++insertions;
    // Growing first keeps the average chain at one record or less and gives an empty table buckets
    // before fold_hash masks with size - 1.
    if (num_clauses == clauses.size()) enlarge_clauses();
    // Must run before new_clause, which copies last_hash; the lookups of a chain may have left
    // another id's hash there.
    const uint64_t h = fold_hash(compute_hash(last_id), clauses.size());
    LratCheckerClause* c = new_clause();
    c->next = clauses[h];
    clauses[h] = c;
}

// checked(l) = 1 means l is true under the negated clause. For clause (1) and chain (1 2), (1 -2):
// -1 is true, the first antecedent forces 2, the second has no literal left and the check
// succeeds. An empty chain proves only a tautology.
bool LratChecker::check(const lrat_ids& chain) {
    ++checks;
    std::fill(checked_lits.begin(), checked_lits.end(), 0);
    for (const int lit : imported_clause.literals) {
        checked(-lit) = 1;
        if (checked(lit)) return true;
    }
    if (chain.empty()) return false;
    bool result = false;
    for (const unsigned id : chain) {
        LratCheckerClause** link = find(id);
        LratCheckerClause* c = link ? *link : nullptr;
        // An unknown id, a tautology or an id repeated in the chain ends the replay as a failure.
        if (c == nullptr || c->tautological || c->used) break;
        c->used = true;
        used_records.push_back(c);
        int unit = 0;
        bool non_unit = false;
        for (const int lit : c->literals) {
            if (checked(-lit)) continue;
            if (unit == 0) unit = lit;
            else if (lit != unit) {
                non_unit = true;
                break;
            }
        }
        if (non_unit) break;
        if (unit == 0) {
            result = true;
            break;
        }
        checked(unit) = 1;
    }
    // Reset on failure as well, or the next chain citing these clauses would take them for
    // repeats.
    for (LratCheckerClause* c : used_records) c->used = false;
    used_records.clear();
    return result;
}

// Rebuilds the resolvent from the last antecedent backwards. With (1 -2) last and (1 2) before it,
// 2 cancels the entry of -2 and only 1 remains.
bool LratChecker::check_resolution(const lrat_ids& chain) {
    if (chain.empty() || lrat_external) return true;
    std::fill(checked_lits.begin(), checked_lits.end(), 0);
    LratCheckerClause** last = find(chain.back());
    if (last == nullptr || *last == nullptr) return false;
    for (const int lit : (*last)->literals) checked(lit) = 1;
    for (size_t k = chain.size() - 1; k-- > 0;) {
        LratCheckerClause** link = find(chain[k]);
        if (link == nullptr || *link == nullptr) return false;
        for (const int lit : (*link)->literals) {
            if (checked(-lit)) checked(-lit) = 0;
            else checked(lit) = 1;
        }
    }
    // Setting both signs for the clause's own literals leaves a variable uneven only if the
    // resolvent has a literal that the clause lacks.
    for (const int lit : imported_clause.literals) {
        if (checked(-lit)) return false;
        checked(lit) = 1;
        checked(-lit) = 1;
    }
    for (uint64_t v = 1; v < size_vars; ++v) {
        const int lit = static_cast<int>(v);
        if (checked(lit) != checked(-lit)) return false;
    }
    return true;
}

void LratChecker::report_missing(const LratCheckerClause& c, const char* function, const char* message) {
    for (const int lit : imported_clause.literals) mark(lit) = 1;
    for (const int lit : c.literals) {
        if (mark(lit)) continue;
        log_line(log_error, function, __LINE__, [this, message] {
            return zt::ssb(message, imported_clause.to_string(false).c_str()).c_str();
        });
    }
    for (const int lit : imported_clause.literals) mark(lit) = 0;
}

bool LratChecker::add_original_clause(const raw_clause& c) {
    checking_scope scope(internal);
    ++added;
    ++original;
    import(c);
    insert();
    imported_clause.literals.clear();
    return true;
}

bool LratChecker::add_derived_clause(const raw_clause& c) {
    checking_scope scope(internal);
    ++added;
    import(c);
    if (!lrat) {
        insert();
    } else {
        log_line(log_error, "add_derived_clause", __LINE__, [this] {
            return zt::ssb("Tried to add unproven derived clause: %s",
                           imported_clause.to_string(false).c_str())
                .c_str();
        });
    }
    imported_clause.literals.clear();
    return true;
}

bool LratChecker::add_derived_clause(const raw_clause& c, const lrat_ids& chain) {
    checking_scope scope(internal);
    ++added;
    ++derived;
    import(c);
    // A refused clause is not stored, so a later chain that cites its id finds no record for it.
    if (check(chain) && check_resolution(chain)) {
        insert();
    } else {
        log_line(log_error, "add_derived_clause", __LINE__, [this] {
            return zt::ssb("Failed to check derived clause: %s", imported_clause.to_string(false).c_str())
                .c_str();
        });
    }
    imported_clause.literals.clear();
    return true;
}

bool LratChecker::delete_clause(const raw_clause& c) {
    checking_scope scope(internal);
    ++deleted;
    import(c);
    LratCheckerClause** link = find(last_id);
    if (link == nullptr || *link == nullptr) {
        log_line(log_error, "delete_clause", __LINE__, [this] {
            return zt::ssb("Deleted clause not in proof: %s", imported_clause.to_string(false).c_str())
                .c_str();
        });
    } else {
        LratCheckerClause* d = *link;
        report_missing(*d, "delete_clause", "deleted clause not in proof: %s");
        *link = d->next;
        d->next = garbage;
        garbage = d;
        d->garbage = true;
        --num_clauses;
        ++num_garbage;
        // With 8 buckets and size_vars 16 the limit is 8, so the ninth garbage record triggers the
        // batch.
        if (static_cast<double>(num_garbage) >
            0.5 * static_cast<double>(std::max<uint64_t>(clauses.size(), size_vars)))
            collect_garbage_clauses();
    }
    imported_clause.literals.clear();
    return true;
}

bool LratChecker::finalize_clause(const raw_clause& c) {
    checking_scope scope(internal);
    ++finalized;
    ++num_finalized;
    import(c);
    LratCheckerClause** link = find(last_id);
    if (link == nullptr || *link == nullptr) {
        log_line(log_error, "finalize_clause", __LINE__, [this] {
            return zt::ssb("Deleted clause not in proof: %s", imported_clause.to_string(false).c_str())
                .c_str();
        });
    } else {
        report_missing(**link, "finalize_clause", "Deleted clause not in proof: %s");
    }
    imported_clause.literals.clear();
    return true;
}

void LratChecker::finalize_check() {
    checking_scope scope(internal);
    // Deleted clauses have already left num_clauses, so they need no finalizing. After a mismatch
    // num_finalized keeps its value.
    if (num_finalized == num_clauses) {
        num_finalized = 0;
        return;
    }
    const size_t n = num_clauses;
    log_line(log_error, "finalize_check", __LINE__,
             [n] { return zt::ssb("Finalize check failed: classess count = %zd", n).c_str(); });
}

void LratChecker::collect_garbage_clauses() {
    ++collections;
    for_each_record(garbage, [this](LratCheckerClause* c) { delete_clause1(c); });
    garbage = nullptr;
}

bool LratChecker::delete_clause1(LratCheckerClause* c) {
    // The garbage flag says which counter still includes the record, so it has to be set when a
    // record changes lists.
    if (c->garbage) --num_garbage;
    else --num_clauses;
    delete c;
    return true;
}

// Walks the table twice because the header needs the largest variable first; clauses come out in
// bucket order, garbage excluded.
void LratChecker::dump(std::string& out) const {
    int max_var = 0;
    for (const LratCheckerClause* head : clauses)
        for (const LratCheckerClause* c = head; c != nullptr; c = c->next)
            for (const int lit : c->literals) max_var = std::max(max_var, std::abs(lit));
    out += zt::ssb("p cnf %d %zd \n", max_var, static_cast<size_t>(num_clauses)).c_str();
    for (const LratCheckerClause* head : clauses)
        for (const LratCheckerClause* c = head; c != nullptr; c = c->next) {
            for (const int lit : c->literals) out += zt::ssb("%d ", lit).c_str();
            out += "0\n";
        }
}

} // namespace vaza
