// Clause and witness visitors (bodies follow with the traversals that use them).
#include "engines/vaza/iterators.h"

namespace vaza {

bool ClauseCounter::clause(const raw_clause&) { return true; }
bool ClauseCopier::clause(const raw_clause&) { return true; }
bool ClauseStringWriter::clause(const raw_clause&) { return true; }
bool WitnessCopier::witness(const raw_clause&, const raw_clause&) { return true; }
bool WitnessStringWriter::witness(const raw_clause&, const raw_clause&) { return true; }

} // namespace vaza
