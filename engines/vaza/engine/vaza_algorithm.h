#pragma once
// The VAZA engine as one of the frame's engines: vaza_algorithm is the entry object the engine
// registry creates (it registers the vaza. parameters), vaza_algorithm_impl runs one solve per
// app_main() on the frame's CNF storage or the CNF file it names (plainly, or cube by cube for an
// incremental input), and shares the solver's witness with the frame. Driven from the thread that
// runs the engines; nothing is locked.
#include <memory>
#include <string>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"

namespace vaza {

class cd_solver;
class propagator_one;

class vaza_algorithm_impl : public zt::algorithm_general {
public:
    vaza_algorithm_impl();
    ~vaza_algorithm_impl() override;

    // Base resources, then a fresh solver sharing the engine's CNF reader.
    bool init_memory() override;
    // Engine banner, strictness 1, the solver's init.
    bool init() override;
    // One complete run; the status is also stored in the base.
    int app_main() override;
    // Releases the solver.
    void destroy() override;
    const char* get_full_name() const override;
    const char* get_lib_version() const override;
    const char* get_copyright() const override;

    // Reads the input file through the solver into the reader's storage.
    bool parse_input();
    int print_witness(zt::result_status status);
    // Solves the solver's cubes one after another (input "p inccnf" read by the own reader).
    zt::result_status incremental_cubes();
    static bool most_likely_existing_cnf_file(const std::string& name);

    static const char* get_name() { return "VAZA"; }
    const std::shared_ptr<cd_solver>& get_solver() const { return m_cd_solver; }

private:
    zt::result_status finish(zt::result_status s);
    // A stop request met while the input loads: the run ends as at its time limit (102), no search.
    int stopped_while_loading();

    std::shared_ptr<cd_solver> m_cd_solver;
    // The linear-constraint propagator of the last run, or empty.
    std::shared_ptr<propagator_one> m_propagator;
    int m_strictness = 0;
};

class vaza_algorithm : public zt::algorithm_base {
public:
    // Makes the implementation and registers the vaza. parameters with the root's manager.
    vaza_algorithm();
    ~vaza_algorithm() override = default;

    bool is_enabled() const override { return is_enable(); }
    static bool is_enable();
    static const char* get_name() { return vaza_algorithm_impl::get_name(); }
    std::shared_ptr<vaza_algorithm_impl> get_impl() const;
};

} // namespace vaza
