// Clause and witness visitors: counting, copying into another solver, rendering as text.
#include "engines/vaza/iterators.h"

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/external.h"

#include <cstdlib>

namespace vaza {

namespace {

// Each literal followed by one blank, then "0".
void append_literals(std::string& out, const std::vector<int>& lits) {
    for (const int lit : lits) {
        out += std::to_string(lit);
        out += ' ';
    }
    out += '0';
}

} // namespace

// An empty clause still raises clauses by one but leaves max_var as it was.
bool ClauseCounter::clause(const raw_clause& c) {
    for (const int lit : c.literals) {
        const int v = std::abs(lit);
        if (v > max_var) max_var = v;
    }
    ++clauses;
    return true;
}

bool ClauseCopier::clause(const raw_clause& c) {
    for (const int lit : c.literals) target->add(lit);
    // The 0 closes the clause; without it the literals of the next clause would run on into this
    // one.
    target->add(0);
    return true;
}

// The clause {1, -2} becomes "1 -2 0" and a newline, and an empty clause becomes "0", so the text
// stays one line per clause.
bool ClauseStringWriter::clause(const raw_clause& c) {
    append_literals(*out, c.literals);
    *out += '\n';
    return true;
}

bool WitnessCopier::witness(const raw_clause& clause, const raw_clause& witness) {
    target->push_external_clause_and_witness_on_extension_stack(clause, witness);
    return true;
}

// Clause {1, -2} with witness {1} gives "1 -2 0 1 0": the first 0 is what separates the two lists.
bool WitnessStringWriter::witness(const raw_clause& clause, const raw_clause& witness) {
    append_literals(*out, clause.literals);
    *out += ' ';
    append_literals(*out, witness.literals);
    *out += '\n';
    ++count;
    return true;
}

} // namespace vaza
