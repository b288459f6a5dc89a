#pragma once
// The proof observers besides the LRAT checker: the proof file writer, the LRAT chain builder and
// the online RUP checker.
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"

#include "core/stdio_file.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace vaza {

class InternalState;
class cd_solver;

// Writes DRAT, LRAT, FRAT or VeriPB proofs, as text or binary (VeriPB is always text). The format
// options are read when the file is opened; LRAT comes from the core's copy made at its
// construction. Without a file every operation warns and writes nothing.
class Tracer : public Observer {
public:
    Tracer() = default;
    // True when the proof file is open. `lrat_chains` is the core's vaza.lrat_use.
    bool init(const std::string& path, bool lrat_chains);
    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c, const lrat_ids& chain);
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    // Remembers the first id; with VeriPB writes the proof header.
    void set_first_id(unsigned id);
    // The VeriPB footer, once, when the empty clause was derived.
    void veripb_finalize_proof(unsigned id);
    void flush();
    // Flushes, writes a VeriPB footer not yet written, and closes the file.
    void close();
    // True after close, or when no file was ever opened.
    bool closed() const { return !file || !file->is_open(); }

    std::string path;
    std::shared_ptr<zt::fs::i_file> file;
    bool binary = false;
    bool lrat = false;
    bool frat = false;
    bool veripb = false;
    bool flushed = false;
    unsigned latest_id = 0;
    std::vector<unsigned> pending_deletions;

private:
    bool has_file(const char* function, const char* message);
    void put(const std::string& text);
    void put_number(uint64_t n);
    // The binary code of a literal; refused with a warning outside binary mode or without a file.
    void put_lit(int lit);
    void drat_record(char type, const raw_clause& c);
    void id_record(char type, const raw_clause& c);
    void frat_chain(const lrat_ids& chain);
    void lrat_add(const raw_clause& c, const lrat_ids& chain);
    void lrat_flush_deletions();
    void veripb_add(const raw_clause& c, const lrat_ids& chain);
    void veripb_footer();

    std::string piece;
    unsigned empty_clause_id = 0;
    bool refuted = false;
    bool footer_written = false;
};

struct LratBuilderClause {
    unsigned id = 0;
    std::vector<int> literals; // positions 0 and 1 are watched
    LratBuilderClause* next = nullptr;
    uint64_t hash = 0;
    bool garbage = false;
};

struct LratBuilderWatch {
    int blit;
    uint32_t size;
    LratBuilderClause* clause;
};

// Builds LRAT chains for derived clauses by itself: it keeps its own copy of the clauses (external
// literals, by id) with a root-level assignment, assumes the negated clause, propagates, and on a
// conflict collects the ids of the clauses that took part, conflict last. A chain request while
// the clauses are refuted at root answers the chain of that refutation, computed once.
class LratBuilder : public Observer {
public:
    explicit LratBuilder(InternalState& s);
    ~LratBuilder() override;
    LratBuilder(const LratBuilder&) = delete;
    LratBuilder& operator=(const LratBuilder&) = delete;

    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    // Empties `out`; true with the chain in `out` (and the clause stored) when one could be built.
    bool add_clause_get_proof(const raw_clause& c, lrat_ids& out);
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;

    InternalState& internal;
    std::vector<signed char> vals; // per variable
    std::vector<std::vector<LratBuilderWatch>> watchers;
    std::vector<LratBuilderClause*> reasons;
    std::vector<LratBuilderClause*> unit_of_var;
    std::vector<LratBuilderClause*> units;
    std::vector<bool> justified, done;
    std::vector<unsigned> chain, reverse_chain, inconsistent_chain;
    uint32_t open = 0;
    uint32_t next_to_propagate = 0;
    bool tautological = false;
    bool inconsistent = false;
    uint64_t num_clauses = 0, num_garbage = 0;
    raw_clause imported_clause;
    raw_clause simplified;
    std::vector<int> trail;
    std::vector<LratBuilderClause*> clauses;
    LratBuilderClause* garbage = nullptr;
    LratBuilderClause assumption;
    LratBuilderClause* inconsistent_clause = nullptr;
    LratBuilderClause* conflict = nullptr;
    uint64_t nonces[4] = {};
    uint64_t last_hash = 0;
    unsigned last_id = 0;

private:
    void import(const raw_clause& c);
    void clear_working_clause();
    signed char val(int lit) const {
        const signed char v = vals[static_cast<size_t>(std::abs(lit))];
        return lit < 0 ? static_cast<signed char>(-v) : v;
    }
    std::vector<LratBuilderWatch>& watches(int lit) {
        return watchers[lit > 0 ? 2 * static_cast<size_t>(lit - 1) : 2 * static_cast<size_t>(-lit - 1) + 1];
    }
    void assign(int lit, LratBuilderClause* reason);
    void unassign_down_to(size_t trail_size);
    bool propagate();
    void add_clause();
    bool build_chain_if_possible();
    void construct_chain();
    // The chain from a clause falsified under the negated clause: all its variables to justify.
    void chain_from_falsified(const LratBuilderClause& c);
    void mark_justified(const LratBuilderClause& c);
    LratBuilderClause** find(unsigned id);
    void collect_garbage_clauses();
};

struct CheckerClause {
    CheckerClause* next;
    uint64_t hash;
    uint32_t size; // 0: deleted or collected
    int literals[1]; // `size` literals inline; positions 0 and 1 are watched
};

struct CheckerWatch {
    int blit;
    uint32_t size; // 2: binary, propagated from the watch alone
    CheckerClause* clause;
};

// Checks every derived clause online by reverse unit propagation over its own copy of the clause
// set: the negated clause on top of the root-level units must propagate to a conflict. Units live
// on as root assignments; deleted clauses are unlinked at once and freed in batches (a deleted
// binary clause still propagates until then). Once the clause set is refuted it ignores events.
class Checker : public Observer {
public:
    explicit Checker(InternalState& s);
    ~Checker() override;
    Checker(const Checker&) = delete;
    Checker& operator=(const Checker&) = delete;

    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    // The "checker statistics" section, when any clause was added or deleted.
    void print_stats(cd_solver& solver);
    // Appends a DIMACS text of the stored clauses.
    void dump(std::string& out) const;

    InternalState& internal;
    uint64_t size_vars = 0;
    std::vector<signed char> vals;
    std::vector<zt::zt_vector<CheckerWatch>> watchers;
    std::vector<signed char> marks;
    bool inconsistent = false;
    uint64_t num_clauses = 0;
    uint64_t num_garbage = 0;
    std::vector<CheckerClause*> clauses;
    CheckerClause* garbage = nullptr;
    raw_clause imported_clause;
    std::vector<int> simplified;
    std::vector<int> trail;
    uint32_t next_to_propagate = 0;
    uint64_t nonces[4] = {};
    uint64_t last_hash = 0;
    unsigned last_id = 0;
    uint64_t added = 0, original = 0, derived = 0, deleted = 0, assumptions = 0, propagations = 0, insertions = 0,
             collisions = 0, searches = 0, checks = 0, collections = 0, units = 0;

private:
    void import(const raw_clause& c);
    void finish();
    signed char val(int lit) const;
    // The mark or watch list of lit; a slot beyond the table logs an error and gives a scratch
    // object, cleared on each such call.
    signed char& mark(int lit);
    zt::zt_vector<CheckerWatch>& get_watcher(int lit);
    void assign(int lit);
    bool backtrack(uint32_t previously_propagated);
    bool propagate();
    bool check();
    bool tautological();
    void add_clause();
    CheckerClause* new_clause();
    void insert();
    CheckerClause** find();
    uint64_t compute_hash();
    bool enlarge_clauses();
    bool enlarge_vars(uint64_t idx);
    bool clause_satisfied(const CheckerClause* c) const;
    void collect_garbage_clauses();
    bool delete_clause1(CheckerClause* c);
    static size_t slot(int lit) {
        return lit > 0 ? 2 * static_cast<size_t>(lit) - 2 : 2 * static_cast<size_t>(-static_cast<int64_t>(lit)) - 1;
    }
};

} // namespace vaza
