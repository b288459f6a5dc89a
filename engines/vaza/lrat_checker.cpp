#include "engines/vaza/lrat_checker.h"

namespace vaza {

bool LratChecker::add_original_clause(const raw_clause&) { return true; }
bool LratChecker::add_derived_clause(const raw_clause&) { return true; }
bool LratChecker::delete_clause(const raw_clause&) { return true; }
bool LratChecker::finalize_clause(const raw_clause&) { return true; }
bool LratChecker::add_derived_clause(const raw_clause&, const lrat_ids&) { return true; }
void LratChecker::finalize_check() {}

} // namespace vaza
