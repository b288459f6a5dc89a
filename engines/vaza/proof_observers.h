#pragma once
// The proof observers besides the LRAT checker: the proof file writer, the LRAT chain builder and
// the online RUP checker. They are not built yet: nothing makes them, and their operations answer
// as an observer that keeps nothing would (the writer has no file, the builder builds no chain).
#include "engines/vaza/observer.h"
#include "engines/vaza/proof.h"

#include <string>

namespace vaza {

class InternalState;
class cd_solver;

// Writes DRAT, LRAT, FRAT or VeriPB proofs, as text or binary.
class Tracer : public Observer {
public:
    Tracer() = default;
    // True when the proof file is open.
    bool init(const std::string& path);
    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c, const lrat_ids& chain);
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    void set_first_id(unsigned id) { latest_id = id; }
    void veripb_finalize_proof(unsigned id);
    void flush();
    void close();
    // True after close, or when no file was ever opened.
    bool closed() const { return true; }

    bool flushed = false;
    unsigned latest_id = 0;
};

// Builds LRAT chains for derived clauses by unit propagation over the clauses it was told of.
class LratBuilder : public Observer {
public:
    explicit LratBuilder(InternalState& s) : internal(s) {}
    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    // Empties `out`; true with the chain in `out` when one could be built.
    bool add_clause_get_proof(const raw_clause& c, lrat_ids& out);
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;

    InternalState& internal;
};

// Checks every derived clause online by reverse unit propagation.
class Checker : public Observer {
public:
    explicit Checker(InternalState& s) : internal(s) {}
    bool add_original_clause(const raw_clause& c) override;
    bool add_derived_clause(const raw_clause& c) override;
    bool delete_clause(const raw_clause& c) override;
    bool finalize_clause(const raw_clause& c) override;
    void print_stats(cd_solver& solver);
    // Appends a DIMACS text of the stored clauses.
    void dump(std::string& out) const;

    InternalState& internal;
    bool inconsistent = false;
};

} // namespace vaza
