/*
 * The chain builder's handlers keep no state here: adds and deletes report success, while a chain
 * request empties its output and answers false.
 */
#include "engines/vaza/proof_observers.h"

namespace vaza {

bool LratBuilder::add_original_clause(const raw_clause&) { return true; }
bool LratBuilder::add_derived_clause(const raw_clause&) { return true; }
bool LratBuilder::add_clause_get_proof(const raw_clause&, lrat_ids& out) {
    out.clear();
    return false;
}
bool LratBuilder::delete_clause(const raw_clause&) { return true; }
bool LratBuilder::finalize_clause(const raw_clause&) { return false; }

} // namespace vaza
