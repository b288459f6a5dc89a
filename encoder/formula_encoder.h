#pragma once
// The formula encoder: named Boolean variable arrays and hard, soft and target constraint texts
// over them become one weighted clause storage and a variable mapping. The facade forwards to
// its implementation; the manager creates, initialises and keeps encoders by name, and Python
// drives them through the class formula_encoder.
#include <cstdint>
#include <memory>
#include <string>

#include "core/call_gate.h"
#include "core/zt_vector.h"

namespace zt {
class var_mapping;
namespace sat {
class wcnf_storage;
}
} // namespace zt

namespace zt::enc {

class formula_encoder_impl;

class formula_encoder {
public:
    formula_encoder();
    ~formula_encoder();
    formula_encoder(const formula_encoder&) = delete;
    formula_encoder& operator=(const formula_encoder&) = delete;

    // Model name, a fresh dictionary holding "dummy_var", the parameters; false (with the warning
    // "formula encoder failed to initialize.") when a constraint file is asked for without a log file.
    bool init_encoder(const std::string& name);

    void create_variables(const std::string& name, const zt_vector<int>& dims);
    // The refusal text of a name longer than 155 bytes or of a shape that cannot be numbered (a
    // negative size, or elements beyond the 32-bit literal range); empty when neither holds, or when
    // the encoder is not initialised.
    std::string shape_refusal(const std::string& name, const zt_vector<int>& dims) const;
    void add_constraint(const std::string& expression, const std::string& foralls);
    // The weight reaches the storage exactly; one above 2^63 - 1, which a soft clause cannot
    // hold, fails the constraint in generate_cnf. Weight 0 adds nothing.
    void add_soft_constraint(const std::string& expression, const std::string& foralls, uint64_t weight,
                             bool minimize);
    void add_target(const std::string& expression);
    // Compiles every constraint added since the last run into a new storage; false when a
    // constraint failed. A failed run stands: without new constraints (or a reset) the next run
    // fails again; with the compilers kept, they compile again from their texts.
    bool generate_cnf();

    std::shared_ptr<sat::wcnf_storage> get_cnf_storage() const;
    std::shared_ptr<var_mapping> get_var_mapping() const;
    uint64_t get_business_vars_count() const;
    const std::string& get_model_name() const;
    void set_force_wcnf_mode(bool flag);
    void set_witness(const zt_vector<int>& literals);
    void set_another_witness(const zt_vector<int>& literals);
    bool check_another_witness();
    bool run_print(const std::string& path);
    void reset();
    bool save_metrics_json(const std::string& path);
    bool save_metrics_csv(const std::string& path);
    void append_hard_constraint_str_to_file(const std::string& expression, const std::string& foralls);
    void append_soft_constraint_str_to_file(const std::string& expression, const std::string& foralls,
                                            uint64_t weight, bool minimize);
    void add_to_file_constraint(const std::string& path, const std::string& expression, const std::string& foralls);

    // True once init_encoder gave it a dictionary; only then does it use the manager's services.
    bool is_initialized() const;
    // The serial of the service root (global_root::serial) of the manager that initialised it, 0
    // before: only that root's services are its own.
    uint64_t root_serial() const;

    formula_encoder_impl& impl() { return *impl_; }
    // The gate of the encoder's Python methods: one call at a time (see python/one_call.h).
    call_gate& calls() const noexcept { return calls_; }

private:
    std::shared_ptr<formula_encoder_impl> impl_;
    mutable call_gate calls_;
};

} // namespace zt::enc
