#pragma once
// The RURE engine as engine 2 of the frame: rure_algorithm is the entry object the engine registry
// creates (it registers the rure. parameters); rure_algorithm_impl reads the manager's storage or
// the input file, races 1 to 32 solver instances on their own named threads, takes the first
// answer (the race ends as soon as an instance has one), stops and joins every instance and
// publishes the winner's verified witness.
// Driven from the thread that runs the engines; the instances share only their status and abort
// bytes with it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "app/one_plus_one_generator.h"
#include "engines/rure/rure_solver.h"

namespace rure {

class race_bell;

class rure_algorithm_impl : public zt::algorithm_general {
public:
    rure_algorithm_impl();
    ~rure_algorithm_impl() override;

    bool init_memory() override;
    // Banner, portfolio size and presets, instances created; false without instances or reader.
    bool init() override;
    // Input, race, verified answer; every instance is joined and released before it returns.
    int app_main() override;
    void destroy() override;
    const char* get_full_name() const override { return "Rure - CDCL SAT Solver"; }
    const char* get_lib_version() const override { return "3.0.1"; }
    const char* get_copyright() const override { return "Copyright (c) talvex developers"; }

    bool init_multi_instance(uint32_t& count, zt::zt_vector<zt::result_configuration>& vectors);
    bool init_solvers(uint32_t count, const zt::zt_vector<zt::result_configuration>& vectors);
    // Looks at the instances at once, then each time one of them rings `bell` (its status is final)
    // and at least every 100 ms, until an answer, the end of every instance or a stop request;
    // without a bell, every 100 ms.
    uint8_t waiting_for_result(const race_bell* bell = nullptr);
    void abort_all_solvers_except_best(uint32_t best);
    void print_finish_stat() const;
    void print_options() const;
    bool parse_input();
    bool parse_dimacs();

    // Command-line layer for a front end (the run never calls it). parse_options takes the proof
    // and quiet flags from the parameters; the option test is true for "-h", "--help" and
    // "--version" ("--help" prints the parameter values, the others print nothing); the file test
    // is true only with proofs on, for a readable path ending in ".dimacs" or ".cnf". The builders
    // return their texts and print nothing.
    void parse_options();
    bool parsed_one_option_and_return_zero_exit_code(const char* option);
    bool most_likely_existing_cnf_file(const char* path) const;
    std::string print_common_usage() const;
    std::string print_force_usage() const;
    std::string print_common_dimacs_and_proof_usage() const;
    std::string print_complete_dimacs_and_proof_usage() const;
    std::string zevodo_configuration_usage() const;

    static const char* get_name() { return "RURE"; }
    const std::vector<std::shared_ptr<rure_solver>>& get_solvers() const { return solvers; }

    std::vector<std::shared_ptr<rure_solver>> solvers;
    start_param start;
    zt::opo::one_plus_one_generator generator;
    bool proof_use = false;
    bool quiet_mode_use = false;
    // Statuses of the instances of the last race, in list order (kept after they are released).
    std::vector<uint8_t> last_statuses;
};

class rure_algorithm : public zt::algorithm_base {
public:
    rure_algorithm();
    ~rure_algorithm() override = default;

    bool is_enabled() const override { return is_enable(); }
    static bool is_enable();
    static const char* get_name() { return rure_algorithm_impl::get_name(); }
    std::shared_ptr<rure_algorithm_impl> get_impl() const;
};

} // namespace rure
