#pragma once
// The DADE engine as one of the frame's engines: dade_algorithm is the entry object the engine
// registry creates (it registers the dade. parameters), dade_algorithm_impl runs one SAT solve per
// app_main() on the frame's CNF storage or on the CNF file it names, and shares the solver's
// witness with the frame. Driven from the thread that runs the engines; nothing is locked.
#include <cstdint>
#include <memory>
#include <string>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"

namespace zt::sat {
class cnf_storage;
}

namespace dade {

class gs_solver;

class dade_algorithm_impl : public zt::algorithm_general {
public:
    dade_algorithm_impl();
    ~dade_algorithm_impl() override;

    // Base resources (CNF reader, LP solution), then a fresh solver sharing the reader.
    bool init_memory() override;
    // Engine banner, the solver's parameters, the initialised flag.
    bool init() override;
    // One complete run; the status is also stored in the base. 101 for any input failure.
    int app_main() override;
    // Releases the solver; reader, witness and status stay.
    void destroy() override;
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;

    // Reads the CNF file into the CNF reader's storage (the framework's reader, or DADE's own when
    // dade.univ_cnf_parser_use is false); the solver stays empty.
    bool parse_input();
    // Creates the variables and loads the clause stream into the solver. An empty clause (a lone
    // 0) makes the formula unsatisfiable; literals after the last 0 form a clause. False for a
    // missing storage or solver, a literal beyond the variable count, memory exhaustion, or a stop
    // request.
    bool add_clauses_to_solver(std::shared_ptr<zt::sat::cnf_storage>& storage);
    // A stop request met while the input loads: the run ends as at its time limit (102), no search.
    int stopped_while_loading();

    static const char* get_name() { return "DADE"; }
    const std::shared_ptr<gs_solver>& get_solver() const { return solver_; }

private:
    std::shared_ptr<gs_solver> solver_;
};

class dade_algorithm : public zt::algorithm_base {
public:
    // Makes the implementation and registers the dade. parameters with the root's manager.
    dade_algorithm();
    ~dade_algorithm() override = default;

    bool is_enabled() const override { return is_enable(); }
    // Value of dade.algorithm_enable (false without a parameter manager).
    static bool is_enable();
    static const char* get_name() { return dade_algorithm_impl::get_name(); }

    // The implementation, for callers that drive it directly.
    std::shared_ptr<dade_algorithm_impl> get_impl() const;
};

// Elapsed microseconds as "%.3f (unit)": min above 3 minutes, sec above 1 s, ms above 1 ms,
// else mks.
std::string duration_text(int64_t microseconds);

} // namespace dade
