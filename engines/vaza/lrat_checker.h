#pragma once
// Observer that checks derived clauses against their LRAT chains: every antecedent in turn must be
// unit or falsified under the negated clause, the last one falsified, and the resolvent of the
// antecedents must be contained in the clause. Deleted and finalized clauses must match the stored
// ones; the final check wants every stored clause finalized. Failures are error lines only.
// Clauses live in a hash table keyed by id; deleted records are freed in batches.
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"

#include <string>
#include <vector>

namespace vaza {

class InternalState;

struct LratCheckerClause {
    unsigned id = 0;
    std::vector<int> literals;
    LratCheckerClause* next = nullptr;
    uint64_t hash = 0;
    bool garbage = false;
    bool used = false;
    bool tautological = false;
};

class LratChecker : public Observer {
public:
    // Takes vaza.lrat_use and vaza.lrat_external_use from the core's copies.
    explicit LratChecker(InternalState& s);
    ~LratChecker() override;
    LratChecker(const LratChecker&) = delete;
    LratChecker& operator=(const LratChecker&) = delete;

    bool add_original_clause(const raw_clause& c) override;
    // A derived clause without chain: stored unchecked, or refused when chains are expected.
    bool add_derived_clause(const raw_clause& c) override;
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    // A derived clause with the ids of the clauses it follows from by unit propagation, in order.
    virtual bool add_derived_clause(const raw_clause& c, const lrat_ids& chain);
    // Every stored clause must have been finalized since the last successful final check.
    virtual void finalize_check();
    // Appends a DIMACS text of the stored clauses.
    void dump(std::string& out) const;

    InternalState& internal;
    uint64_t size_vars = 0;
    std::vector<signed char> checked_lits;
    std::vector<signed char> marks;
    uint64_t num_clauses = 0;
    uint64_t num_finalized = 0;
    uint64_t num_garbage = 0;
    std::vector<LratCheckerClause*> clauses;
    LratCheckerClause* garbage = nullptr;
    raw_clause imported_clause;
    uint64_t nonces[4] = {};
    uint64_t last_hash = 0;
    unsigned last_id = 0;
    bool lrat = false;
    bool lrat_external = false;
    uint64_t added = 0, original = 0, derived = 0, deleted = 0, insertions = 0, collisions = 0, searches = 0,
             checks = 0, finalized = 0, collections = 0;

private:
    void import(const raw_clause& c);
    bool check(const lrat_ids& chain);
    bool check_resolution(const lrat_ids& chain);
    LratCheckerClause* new_clause();
    void insert();
    LratCheckerClause** find(unsigned id);
    uint64_t compute_hash(unsigned id);
    bool enlarge_clauses();
    void enlarge_vars(uint64_t idx);
    void collect_garbage_clauses();
    bool delete_clause1(LratCheckerClause* c);
    // Logs `message` with the clause text for each stored literal missing from the event's clause.
    void report_missing(const LratCheckerClause& c, const char* function, const char* message);
    signed char& checked(int lit) { return checked_lits[slot(lit)]; }
    signed char& mark(int lit) { return marks[slot(lit)]; }
    static size_t slot(int lit) {
        return lit > 0 ? 2 * static_cast<size_t>(lit) - 2 : 2 * static_cast<size_t>(-static_cast<int64_t>(lit)) - 1;
    }

    std::vector<LratCheckerClause*> used_records;
};

// Starts the core's "checking" profile module for the lifetime of the scope.
class checking_scope {
public:
    explicit checking_scope(InternalState& s);
    ~checking_scope();
    checking_scope(const checking_scope&) = delete;
    checking_scope& operator=(const checking_scope&) = delete;

private:
    InternalState& s_;
};

// The nonces of the id hashes of the checkers: fixed, odd, from a generator seeded with 42.
void draw_checker_nonces(uint64_t (&nonces)[4]);
// Folds a 64-bit hash onto a table of `size` buckets (a power of two).
uint64_t fold_hash(uint64_t hash, uint64_t size);

// Calls f on every record of a bucket chain; f may free the record.
template <class Record, class F> void for_each_record(Record* head, F f) {
    for (Record* c = head; c != nullptr;) {
        Record* next = c->next;
        f(c);
        c = next;
    }
}

// False, with an error line, unless the table holds as many records as buckets.
bool table_is_full(uint64_t num_clauses, size_t size_clauses);

// Doubles a full table of bucket chains (2 buckets when empty), moving each record to the bucket
// `fold` gives for its hash.
template <class Record>
bool double_table(std::vector<Record*>& table, uint64_t num_clauses,
                  uint64_t (*fold)(uint64_t, uint64_t) = fold_hash) {
    if (!table_is_full(num_clauses, table.size())) return false;
    std::vector<Record*> bigger(table.empty() ? 2 : 2 * table.size(), nullptr);
    for (Record* head : table)
        for_each_record(head, [&bigger, fold](Record* c) {
            Record*& bucket = bigger[fold(c->hash, bigger.size())];
            c->next = bucket;
            bucket = c;
        });
    table.swap(bigger);
    return true;
}

} // namespace vaza
