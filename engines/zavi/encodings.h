#pragma once
// Base of every cardinality, pseudo-Boolean and at-most-one encoding: the target solver unit, the
// clause adders (one reused clause buffer) and the fresh-literal rule (the positive literal of the
// unit's next variable). Also the ladder at-most-one encoding. An encoding never creates or
// destroys a solver and keeps no clause of its own. One thread per encoding; nothing is locked.
#include <cstdint>
#include <memory>

#include "core/zt_vector.h"
#include "engines/dade/i_solver.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/solver_unit.h"

namespace vaza {
class cd_solver;
}

namespace omsat {

class Encodings {
public:
    Encodings() = default;
    virtual ~Encodings();
    virtual void reset() { hasEncoding = false; }

    // (a [or blocking]) ... blocking is left out when it is lit_Undef. The result is the solver's
    // answer to the clause; true without a solver.
    bool addUnitClause(dade::Lit a, dade::Lit blocking = lit_Undef);
    bool addBinaryClause(dade::Lit a, dade::Lit b, dade::Lit blocking = lit_Undef);
    bool addTernaryClause(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit blocking = lit_Undef);
    bool addQuaternaryClause(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit d, dade::Lit blocking = lit_Undef);
    // Sends the clause buffer to the unit.
    bool send_clause();

    // The unit's variable count; 0 without a solver.
    int unitVarCount() const;
    // The positive literal of variable unitVarCount(), which is then created.
    dade::Lit freshLit();

    bool hasEncoding = false;
    // Clauses sent since the last look at the global timer; once the time is up every further
    // clause is refused (until new solvers are handed in).
    uint32_t clauses_since_time_check = 0;
    bool time_over = false;
    solver_unit_type unit_type = solver_unit_type::dade;
    std::shared_ptr<dade::i_solver> dade_solver;
    std::shared_ptr<vaza::cd_solver> vaza_solver;
    zt::zt_vector<dade::Lit> clause;
};

// True while a search's global timer exists and its time is up (stopped, or past its cut-off), and
// once the run was asked to stop.
bool global_time_over();

// Bytes one variable takes in the larger of the two SAT units' tables, with the engine's own data
// per variable (models, witness, assumptions).
uint64_t variable_table_bytes();
// True when count items of bytes_each bytes fit in three quarters of the memory the process has
// available (the rest stays for the clauses and what the search learns). Otherwise false and the
// error line "Memory allocation error: <subject> need<s> X MB, more than the Y MB available.", the
// subject made from subject_format with the count (one %zu).
bool fits_memory(const char* function, int line, uint64_t count, uint64_t bytes_each, const char* subject_format);

// At most one of the literals is true.
class Ladder : public Encodings {
public:
    // n = 1 asserts the literal; an empty list adds nothing.
    void encode(const zt::zt_vector<dade::Lit>& lits);
};

} // namespace omsat
