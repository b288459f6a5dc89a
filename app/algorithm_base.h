#pragma once
// Engine handle: what the engine registry stores per engine type. Holds the engine implementation
// (shared, owned by the handle alone), answers whether the engine is enabled and forwards every other
// operation; once destroy() has released the implementation, the answer of its last run (status,
// witness, LP solution) stays readable and every other operation gives its neutral answer. Driven
// from the manager's thread.
#include <memory>
#include <string>

#include "app/algorithm_general.h"
#include "app/result_status.h"

namespace zt {

class algorithm_base {
public:
    algorithm_base() = default;
    algorithm_base(const algorithm_base&) = delete;
    algorithm_base& operator=(const algorithm_base&) = delete;
    // Runs destroy() and then releases the implementation.
    virtual ~algorithm_base();

    virtual bool is_enabled() const = 0;

    bool init_memory();
    bool init();
    int app_main();            // -1 without an implementation
    void destroy();            // implementation's destroy(), then the implementation is released
    // For a process about to end: the implementation is given up without its destroy() and never
    // released (it stays reachable, its memory goes back with the process instead of being freed
    // piece by piece, which for a long search's clauses and encodings takes seconds).
    void abandon();
    // Per-pass reset of the answer (status unknown, witness and LP solution released).
    void reset_result();
    // For a SAT or MaxSAT engine after its run: its witness record (made empty when the run left
    // none) carries the run's status. It holds no literals unless the run found a model (status
    // sat); with `keeps_best_model` it keeps what the engine put in it (ZAVI's best model and cost
    // under a stop or a time limit).
    void settle_witness_record(bool keeps_best_model = false);
    // For an enabled engine that a stop request kept from starting: it ends as stopped (103).
    void end_unstarted();

    const std::string& get_algorithm_name() const;  // "no_name" without an implementation
    void set_cnf_file_name(const std::string& name);
    void set_lp_file_name(const std::string& name);
    void set_cnf_storage(const std::shared_ptr<sat::cnf_storage>& storage);
    void set_lp_storage(const std::shared_ptr<lp::lp_storage>& storage);
    std::shared_ptr<wit::witness_data> get_witness_data() const;
    std::shared_ptr<lp::lp_storage> get_lp_storage() const;
    // Null for a run that ended without a point (refused or failed, status unknown or error).
    std::shared_ptr<lp::lp_solution> get_lp_solution() const;
    result_status get_result_status() const;
    const char* get_full_name() const;    // "" without an implementation
    const char* get_lib_version() const;
    const char* get_copyright() const;

    bool has_implementation() const { return impl_ != nullptr; }

protected:
    std::shared_ptr<algorithm_general> impl_;

private:
    // Keeps the answer of the implementation's last run before it is released.
    void keep_answer();

    std::shared_ptr<wit::witness_data> kept_witness_;
    std::shared_ptr<lp::lp_solution> kept_solution_;
    result_status kept_status_ = result_status::unknown;
};

} // namespace zt
