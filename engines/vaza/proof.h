#pragma once
// Hub of proof events: the search core reports every clause event once and the hub fans it out,
// in external literals, to each connected observer in the order of their types. One clause and one
// chain buffer are reused for every event; events are handled before the call returns.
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
    // Reads vaza.lrat_use and vaza.lrat_external_use.
    explicit Proof(InternalState& s);
    ~Proof();

    // Each replaces an earlier observer of its type; observers are never disconnected.
    void connect_checker(std::shared_ptr<Checker>& p);
    void connect_tracer(std::shared_ptr<Tracer>& p);
    void connect_lrat_builder(std::shared_ptr<LratBuilder>& p);
    void connect_lrat_checker(std::shared_ptr<LratChecker>& p);
    void set_first_id(unsigned id);

    // Literals of raw clauses are internal unless the name says external.
    void add_original_clause(const raw_clause& c);
    void add_external_original_clause(const raw_clause& c);
    void delete_external_original_clause(const raw_clause& c);
    void add_derived_clause(const Clause& c);
    void add_derived_clause(const Clause& c, const lrat_ids& chain);
    void add_derived_clause(const raw_clause& c);
    void add_derived_clause(const raw_clause& c, const lrat_ids& chain);
    void add_derived_empty_clause(unsigned id);
    void add_derived_empty_clause(unsigned id, const lrat_ids& chain);
    void add_derived_unit_clause(unsigned id, int lit);
    void add_derived_unit_clause(unsigned id, int lit, const lrat_ids& chain);
    void delete_clause(const Clause& c);
    void delete_clause(const raw_clause& c);
    void delete_unit_clause(unsigned id, int lit);
    // Replaces c by its copy without the root-falsified literals under a new id.
    void flush_clause(Clause& c);
    // Announce c without lit (or, for otfs, c as already shrunk from `old`) under a new id, delete
    // the old clause and give c the new id.
    void strengthen_clause(Clause& c, int lit);
    void strengthen_clause(Clause& c, int lit, const lrat_ids& chain);
    void otfs_strengthen_clause(Clause& c, const raw_clause& old);
    void otfs_strengthen_clause(Clause& c, const raw_clause& old, const lrat_ids& chain);
    void finalize_external_unit(unsigned id, int elit);
    void finalize_unit(unsigned id, int lit);
    void finalize_clause(const Clause& c);
    void finalize_clause(const raw_clause& c);
    void finalize_proof(unsigned conflict_id);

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

private:
    int externalize(int lit) const;
    void add_literals(const int* begin, const int* end);
    unsigned next_id();
    // Fan-out of the assembled clause; each empties it (the derived one also the chain).
    void fan_out_original();
    void fan_out_derived();
    void fan_out_delete();
    void fan_out_finalize();
};

} // namespace vaza
