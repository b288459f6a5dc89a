// Proof hub: assembles each event in external literals and fans it out to the observers.
#include "engines/vaza/proof.h"

#include "core/static_string.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/lrat_checker.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_log.h"

namespace vaza {

// The core's copies of the options, so the hub agrees with the chains the core builds.
Proof::Proof(InternalState& s) : internal(s), lrat(s.opts.lrat_use), lrat_external(s.opts.lrat_external_use) {}

// An observer is held both in the map and by its named pointer, so clearing the map alone destroys
// none of them. The resets that follow decide the order in which the hub lets go.
Proof::~Proof() {
    observers.clear();
    lrat_checker.reset();
    lrat_builder.reset();
    tracer.reset();
    checker.reset();
}

// The map serves the events sent to observers in a uniform loop, the named pointer those that need
// the concrete type. Connecting a second observer of the same type replaces the first.
void Proof::connect_checker(std::shared_ptr<Checker>& p) {
    checker = p;
    observers[observer_type::checker] = p;
}

void Proof::connect_tracer(std::shared_ptr<Tracer>& p) {
    tracer = p;
    observers[observer_type::tracer] = p;
}

void Proof::connect_lrat_builder(std::shared_ptr<LratBuilder>& p) {
    lrat_builder = p;
    observers[observer_type::lrat_builder] = p;
}

void Proof::connect_lrat_checker(std::shared_ptr<LratChecker>& p) {
    lrat_checker = p;
    observers[observer_type::lrat_checker] = p;
}

// Has no effect without a tracer, so the tracer must be connected before the id is set.
void Proof::set_first_id(unsigned id) {
    if (tracer) tracer->set_first_id(id);
}

// Maps through i2e and keeps the sign: with i2e[3] = 7, -3 becomes -7. A variable beyond the
// table, or with entry 0, keeps its own number.
int Proof::externalize(int lit) const {
    const size_t v = static_cast<size_t>(std::abs(lit));
    const int e = v < internal.i2e.size() && internal.i2e[v] != 0 ? internal.i2e[v] : static_cast<int>(v);
    return lit < 0 ? -e : e;
}

void Proof::add_literals(const int* begin, const int* end) {
    for (const int* p = begin; p != end; ++p) clause.literals.push_back(externalize(*p));
}

// Draws from the core's own counter, so ids given out here do not collide with those of core
// clauses.
unsigned Proof::next_id() { return ++internal.clause_id; }

void Proof::fan_out_original() {
    for (auto& [type, observer] : observers) observer->add_original_clause(clause);
    clause.literals.clear();
    clause.id = 0;
}

// The order is written out instead of looping over the map: the builder runs before the LRAT
// checker and the tracer, which receive the chain as its call left it. Clause and chain are shared
// scratch that callers append to, so both must be emptied before the next event.
void Proof::fan_out_derived() {
    if (lrat_builder) {
        if (lrat && lrat_external) lrat_builder->add_clause_get_proof(clause, chain);
        else lrat_builder->add_derived_clause(clause);
    }
    if (lrat_checker) {
        if (lrat) lrat_checker->add_derived_clause(clause, chain);
        else lrat_checker->add_derived_clause(clause);
    }
    if (checker) checker->add_derived_clause(clause);
    if (tracer) {
        if (lrat) tracer->add_derived_clause(clause, chain);
        else tracer->add_derived_clause(clause);
    }
    chain.clear();
    clause.literals.clear();
    clause.id = 0;
}

void Proof::fan_out_delete() {
    for (auto& [type, observer] : observers) observer->delete_clause(clause);
    clause.literals.clear();
    clause.id = 0;
}

void Proof::fan_out_finalize() {
    for (auto& [type, observer] : observers) observer->finalize_clause(clause);
    clause.literals.clear();
    clause.id = 0;
}

void Proof::add_original_clause(const raw_clause& c) {
    clause.id = c.id;
    add_literals(c.literals.data(), c.literals.data() + c.literals.size());
    fan_out_original();
}

// These literals are already external and are copied without going through externalize.
void Proof::add_external_original_clause(const raw_clause& c) {
    clause.id = c.id;
    clause.literals = c.literals;
    fan_out_original();
}

void Proof::delete_external_original_clause(const raw_clause& c) {
    clause.id = c.id;
    clause.literals = c.literals;
    fan_out_delete();
}

void Proof::add_derived_clause(const Clause& c) {
    clause.id = c.id;
    add_literals(c.begin(), c.end());
    fan_out_derived();
}

// The chain is parked in the member for fan_out_derived, which passes it on and clears it. The
// other overloads with ids work the same way.
void Proof::add_derived_clause(const Clause& c, const lrat_ids& ids) {
    chain = ids;
    add_derived_clause(c);
}

void Proof::add_derived_clause(const raw_clause& c) {
    clause.id = c.id;
    add_literals(c.literals.data(), c.literals.data() + c.literals.size());
    fan_out_derived();
}

void Proof::add_derived_clause(const raw_clause& c, const lrat_ids& ids) {
    chain = ids;
    add_derived_clause(c);
}

// Relies on the previous event having left clause.literals empty; that is what makes this the
// empty clause.
void Proof::add_derived_empty_clause(unsigned id) {
    clause.id = id;
    fan_out_derived();
}

void Proof::add_derived_empty_clause(unsigned id, const lrat_ids& ids) {
    chain = ids;
    add_derived_empty_clause(id);
}

void Proof::add_derived_unit_clause(unsigned id, int lit) {
    clause.id = id;
    clause.literals.push_back(externalize(lit));
    fan_out_derived();
}

void Proof::add_derived_unit_clause(unsigned id, int lit, const lrat_ids& ids) {
    chain = ids;
    add_derived_unit_clause(id, lit);
}

void Proof::delete_clause(const Clause& c) {
    clause.id = c.id;
    add_literals(c.begin(), c.end());
    fan_out_delete();
}

void Proof::delete_clause(const raw_clause& c) {
    clause.id = c.id;
    add_literals(c.literals.data(), c.literals.data() + c.literals.size());
    fan_out_delete();
}

void Proof::delete_unit_clause(unsigned id, int lit) {
    clause.id = id;
    clause.literals.push_back(externalize(lit));
    fan_out_delete();
}

// Must be called while c still holds its old literals, since the deletion reports them. If clause
// 20 is (1 -2 3), variable 2 is fixed true by unit 9 and 20 was the last id, the chain is {9, 20},
// the new clause (1 3) gets id 21, and clause 20 is deleted. Removing the false literals from c
// itself is left to the caller.
void Proof::flush_clause(Clause& c) {
    log_line(log_info, "flush_clause", __LINE__, [&c] {
        return zt::ssb("PROOF flushing falsified literals in clause: %s", c.to_string(false).c_str()).c_str();
    });
    for (const int lit : c) {
        if (internal.fixed(lit) < 0) chain.push_back(internal.unit_ids[InternalState::vlit(-lit)]);
        else clause.literals.push_back(externalize(lit));
    }
    chain.push_back(c.id);
    const unsigned id = next_id();
    clause.id = id;
    // The derivation goes out before the deletion because the old clause is one of its
    // antecedents.
    fan_out_derived();
    delete_clause(c);
    c.id = id;
}

// c must still contain lit: the derived clause leaves it out, while the deletion reports the full
// old clause. Afterwards c carries the new id.
void Proof::strengthen_clause(Clause& c, int lit) {
    for (const int other : c)
        if (other != lit) clause.literals.push_back(externalize(other));
    const unsigned id = next_id();
    clause.id = id;
    fan_out_derived();
    delete_clause(c);
    c.id = id;
}

void Proof::strengthen_clause(Clause& c, int lit, const lrat_ids& ids) {
    chain = ids;
    strengthen_clause(c, lit);
}

// Unlike strengthen_clause, this expects c to be shortened already, so the old literals come from
// the separate copy. The deletion pairs them with c.id, which is therefore replaced last.
void Proof::otfs_strengthen_clause(Clause& c, const raw_clause& old) {
    add_literals(c.begin(), c.end());
    const unsigned id = next_id();
    clause.id = id;
    fan_out_derived();
    clause.id = c.id;
    add_literals(old.literals.data(), old.literals.data() + old.literals.size());
    fan_out_delete();
    c.id = id;
}

void Proof::otfs_strengthen_clause(Clause& c, const raw_clause& old, const lrat_ids& ids) {
    chain = ids;
    otfs_strengthen_clause(c, old);
}

void Proof::finalize_external_unit(unsigned id, int elit) {
    clause.id = id;
    clause.literals.push_back(elit);
    fan_out_finalize();
}

void Proof::finalize_unit(unsigned id, int lit) {
    clause.id = id;
    clause.literals.push_back(externalize(lit));
    fan_out_finalize();
}

void Proof::finalize_clause(const Clause& c) {
    clause.id = c.id;
    add_literals(c.begin(), c.end());
    fan_out_finalize();
}

void Proof::finalize_clause(const raw_clause& c) {
    clause.id = c.id;
    add_literals(c.literals.data(), c.literals.data() + c.literals.size());
    fan_out_finalize();
}

// The id is that of the empty clause, or 0 when none was derived.
void Proof::finalize_proof(unsigned id) {
    if (lrat_checker) lrat_checker->finalize_check();
    if (tracer) tracer->veripb_finalize_proof(id);
}

// Does nothing if a hub exists. Proof copies the LRAT options when it is built, so they must be
// set before the first call.
void InternalState::new_proof_on_demand() {
    if (proof) return;
    proof = std::make_shared<Proof>(*this);
    build_full_lrat();
}

void InternalState::build_full_lrat() {
    if (!opts.lrat_external_use) return;
    lrat_builder = std::make_shared<LratBuilder>(*this);
    proof->connect_lrat_builder(lrat_builder);
}

// The tracer is connected even if the file could not be opened, so the result is the caller's only
// sign of failure.
bool InternalState::trace(const std::string& path) {
    new_proof_on_demand();
    if (!proof) return false;
    tracer = std::make_shared<Tracer>();
    const bool opened = tracer->init(path, opts.lrat_use);
    proof->connect_tracer(tracer);
    return opened;
}

// The plain checker is attached in any case, the LRAT checker only when its option is set.
void InternalState::check() {
    new_proof_on_demand();
    if (!proof) return;
    if (opts.check_proof_lrat) {
        lrat_checker = std::make_shared<LratChecker>(*this);
        proof->connect_lrat_checker(lrat_checker);
    }
    checker = std::make_shared<Checker>(*this);
    proof->connect_checker(checker);
}

void InternalState::finalize() {
    if (!proof) return;
    const int vars = external != nullptr ? external->max_var : max_var;
    log_line(log_info, "finalize", __LINE__, [vars] { return zt::ssb("finalizing (vars = %d)", vars).c_str(); });
    // Units the external layer holds first (both signs: a variable fixed false has its unit on the
    // negative literal), then the core's units not already finalized through them.
    if (external)
        for (int v = 1; v <= external->max_var; ++v)
            for (const int elit : {-v, v})
                if (const unsigned id = external->unit_id(elit); id != 0) proof->finalize_external_unit(id, elit);
    for (int v = 1; v <= max_var; ++v)
        for (const int lit : {-v, v}) {
            const unsigned id = unit_ids[vlit(lit)];
            if (id == 0) continue;
            // A unit the external layer holds was finalized in the loop above; without this test
            // it would be reported twice.
            if (external && external->unit_id(external->externalize(lit)) != 0) continue;
            proof->finalize_unit(id, lit);
        }
    // Binary clauses leave the proof only when their record is freed.
    for (const Clause* c : clauses)
        if (c != nullptr && (!c->garbage || c->size == 2)) proof->finalize_clause(*c);
    // The empty clause comes after the other clauses and before the proof is closed; conflict_id 0
    // means there is none.
    if (conflict_id != 0) proof->finalize_clause(raw_clause{conflict_id, {}});
    proof->finalize_proof(conflict_id);
}

// Valid only after trace() has created the tracer, as is close_trace.
void InternalState::flush_trace() { tracer->flush(); }

void InternalState::close_trace() { tracer->close(); }

} // namespace vaza
