#pragma once
// Visitors over the clauses and the extension entries of a solver, in external literals, and the
// counters, copiers and writers built on them. Returning false stops a traversal.
#include "engines/vaza/clause.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vaza {

class cd_solver;
class External;

class ClauseIterator {
public:
    virtual ~ClauseIterator() = default;
    virtual bool clause(const raw_clause& c) = 0;
};

class WitnessIterator {
public:
    virtual ~WitnessIterator() = default;
    // One removed clause and the literals that witness it.
    virtual bool witness(const raw_clause& clause, const raw_clause& witness) = 0;
};

// Largest variable and number of clauses seen.
class ClauseCounter : public ClauseIterator {
public:
    int max_var = 0;
    uint64_t clauses = 0;
    bool clause(const raw_clause& c) override;
};

// Adds every clause to another solver.
class ClauseCopier : public ClauseIterator {
public:
    explicit ClauseCopier(cd_solver* t) : target(t) {}
    cd_solver* target;
    bool clause(const raw_clause& c) override;
};

// Renders every clause as a DIMACS line.
class ClauseStringWriter : public ClauseIterator {
public:
    explicit ClauseStringWriter(std::string* o) : out(o) {}
    std::string* out;
    bool clause(const raw_clause& c) override;
};

// Pushes every extension entry onto another solver's extension stack.
class WitnessCopier : public WitnessIterator {
public:
    explicit WitnessCopier(std::shared_ptr<External> t) : target(std::move(t)) {}
    std::shared_ptr<External> target;
    bool witness(const raw_clause& clause, const raw_clause& witness) override;
};

// Renders every extension entry as one line: clause literals, 0, witness literals, 0.
class WitnessStringWriter : public WitnessIterator {
public:
    explicit WitnessStringWriter(std::string* o) : out(o) {}
    std::string* out;
    uint64_t count = 0;
    bool witness(const raw_clause& clause, const raw_clause& witness) override;
};

} // namespace vaza
