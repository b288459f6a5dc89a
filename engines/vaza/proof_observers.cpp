#include "engines/vaza/proof_observers.h"

namespace vaza {

bool Tracer::init(const std::string&) { return false; }
bool Tracer::add_original_clause(const raw_clause&) { return false; }
bool Tracer::add_derived_clause(const raw_clause&) { return false; }
bool Tracer::add_derived_clause(const raw_clause&, const lrat_ids&) { return false; }
bool Tracer::delete_clause(const raw_clause&) { return false; }
bool Tracer::finalize_clause(const raw_clause&) { return false; }
void Tracer::veripb_finalize_proof(unsigned) {}
void Tracer::flush() { flushed = true; }
void Tracer::close() {}

bool LratBuilder::add_original_clause(const raw_clause&) { return true; }
bool LratBuilder::add_derived_clause(const raw_clause&) { return true; }
bool LratBuilder::add_clause_get_proof(const raw_clause&, lrat_ids& out) {
    out.clear();
    return false;
}
bool LratBuilder::delete_clause(const raw_clause&) { return true; }
bool LratBuilder::finalize_clause(const raw_clause&) { return false; }

bool Checker::add_original_clause(const raw_clause&) { return !inconsistent; }
bool Checker::add_derived_clause(const raw_clause&) { return !inconsistent; }
bool Checker::delete_clause(const raw_clause&) { return !inconsistent; }
bool Checker::finalize_clause(const raw_clause&) { return false; }
void Checker::print_stats(cd_solver&) {}
void Checker::dump(std::string&) const {}

} // namespace vaza
