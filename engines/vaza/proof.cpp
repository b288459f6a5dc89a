// Proof hub (the events are fanned out once observers exist).
#include "engines/vaza/proof.h"

namespace vaza {

void Proof::connect_checker(std::shared_ptr<Checker>&) {}
void Proof::connect_tracer(std::shared_ptr<Tracer>&) {}
void Proof::connect_lrat_builder(std::shared_ptr<LratBuilder>&) {}
void Proof::connect_lrat_checker(std::shared_ptr<LratChecker>&) {}
void Proof::set_first_id(unsigned) {}
void Proof::add_external_original_clause(const raw_clause&) {}
void Proof::delete_external_original_clause(const raw_clause&) {}
void Proof::add_derived_clause(const Clause&) {}
void Proof::add_derived_clause(const Clause&, const lrat_ids&) {}
void Proof::add_derived_clause(const raw_clause&) {}
void Proof::add_derived_clause(const raw_clause&, const lrat_ids&) {}
void Proof::add_derived_empty_clause(unsigned) {}
void Proof::add_derived_empty_clause(unsigned, const lrat_ids&) {}
void Proof::add_derived_unit_clause(unsigned, int) {}
void Proof::add_derived_unit_clause(unsigned, int, const lrat_ids&) {}
void Proof::delete_clause(const Clause&) {}
void Proof::delete_clause(const raw_clause&) {}
void Proof::flush_clause(const Clause&) {}
void Proof::strengthen_clause(Clause&, int) {}
void Proof::strengthen_clause(Clause&, int, const lrat_ids&) {}
void Proof::otfs_strengthen_clause(const Clause&, const raw_clause&, const lrat_ids&) {}
void Proof::finalize_external_unit(unsigned, int) {}
void Proof::finalize_unit(unsigned, int) {}
void Proof::finalize_clause(const Clause&) {}
void Proof::finalize_clause(const raw_clause&) {}
void Proof::finalize_proof(unsigned) {}

} // namespace vaza
