#pragma once
// Hub of proof events: the search core reports every clause event once and the hub fans it out,
// in external literals, to each connected observer in the order of their types.
#include "core/zt_vector.h"
#include "engines/vaza/observer.h"

#include <cstdint>
#include <map>
#include <memory>

namespace vaza {

class InternalState;
struct Clause;
class Checker;
class Tracer;
class LratBuilder;
class LratChecker;

enum class observer_type : uint8_t { checker = 0, tracer = 1, lrat_builder = 2, lrat_checker = 3 };

using lrat_ids = zt::zt_vector<unsigned>;

class Proof {
public:
    explicit Proof(InternalState& s) : internal(s) {}

    // Each stub below reports nothing yet: no observer is connected before proofs are built.
    void connect_checker(std::shared_ptr<Checker>& p);        // stub
    void connect_tracer(std::shared_ptr<Tracer>& p);          // stub
    void connect_lrat_builder(std::shared_ptr<LratBuilder>& p); // stub
    void connect_lrat_checker(std::shared_ptr<LratChecker>& p); // stub
    void set_first_id(unsigned id);                            // stub
    void add_external_original_clause(const raw_clause& c);    // stub
    void delete_external_original_clause(const raw_clause& c); // stub
    void add_derived_clause(const Clause& c);                  // stub
    void add_derived_clause(const Clause& c, const lrat_ids& chain);     // stub
    void add_derived_clause(const raw_clause& c);                        // stub
    void add_derived_clause(const raw_clause& c, const lrat_ids& chain); // stub
    void add_derived_empty_clause(unsigned id);                          // stub
    void add_derived_empty_clause(unsigned id, const lrat_ids& chain);   // stub
    void add_derived_unit_clause(unsigned id, int lit);                  // stub
    void add_derived_unit_clause(unsigned id, int lit, const lrat_ids& chain); // stub
    void delete_clause(const Clause& c);     // stub
    void delete_clause(const raw_clause& c); // stub
    void flush_clause(const Clause& c);      // stub
    void strengthen_clause(Clause& c, int lit);                         // stub
    void strengthen_clause(Clause& c, int lit, const lrat_ids& chain);  // stub
    void otfs_strengthen_clause(const Clause& strengthened, const raw_clause& old, const lrat_ids& chain); // stub
    void finalize_external_unit(unsigned id, int elit); // stub
    void finalize_unit(unsigned id, int lit);           // stub
    void finalize_clause(const Clause& c);              // stub
    void finalize_clause(const raw_clause& c);          // stub
    void finalize_proof(unsigned conflict_id);          // stub

    InternalState& internal;
    raw_clause clause;
    lrat_ids chain;
    bool lrat = false;
    bool lrat_external = false;
    std::map<observer_type, std::shared_ptr<Observer>> observers;
    std::shared_ptr<Checker> checker;
    std::shared_ptr<Tracer> tracer;
    std::shared_ptr<LratBuilder> lrat_builder;
    std::shared_ptr<LratChecker> lrat_checker;
};

} // namespace vaza
