#pragma once
// State and stages of one formula encoder (see formula_encoder.h). Used from one caller thread;
// the pooled stages hand compilers to the shared task pool and read results after the wait.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/zt_vector.h"
#include "encoder/compiler.h"

namespace zt {
class var_mapping;
namespace sat {
class wcnf_storage;
}
} // namespace zt

namespace zt::enc {

class metrics_store;
class var_dictionary;

class formula_encoder_impl {
public:
    formula_encoder_impl();
    ~formula_encoder_impl();

    bool init_encoder(const std::string& name);
    bool init_params();
    bool is_initialized() const { return var_dict != nullptr; }
    // The serial of the service root init_encoder found (0 when there was none): the encoder
    // belongs to that root's manager.
    uint64_t root_serial = 0;

    void create_variables(const std::string& name, const zt_vector<int>& dims);
    void add_base_constraint(type_expr kind, const std::string& expression, const std::string& foralls,
                             uint64_t weight = 0, bool minimize = false);
    uint64_t get_business_vars_count() const;
    std::shared_ptr<var_mapping> get_var_mapping() const;

    // The pipeline: generate_cnf runs the stages in order.
    bool generate_cnf();
    // Sets run_threads for the compilers held: the counts raised towards one thread per
    // k_texts_per_thread texts, never above the texts, `cores` or k_max_stage_threads; the
    // configured counts stay as they are for the next run.
    void apply_automatic_threads(uint32_t cores);
    void parse_all_python_constraint();
    void check_all_python_constraint();
    void compile_foralls();
    void compile_templates();
    void generate_offsets();
    void generate_constraints();
    void build_cnf_storage();
    void set_stage_number(uint32_t stage) { stage_number = stage; }

    bool check_another_witness();
    bool run_print(const std::string& path);
    void reset();
    bool save_metrics_json(const std::string& path);
    bool save_metrics_csv(const std::string& path);
    void append_hard_constraint_str_to_file(const std::string& expression, const std::string& foralls);
    void append_soft_constraint_str_to_file(const std::string& expression, const std::string& foralls,
                                            uint64_t weight, bool minimize);
    void add_to_file_constraint(const std::string& path, const std::string& expression, const std::string& foralls);

    // Logs "Formula encoder is not initialized" and returns false for an encoder without a dictionary.
    bool require_initialized(const char* function) const;

    bool force_wcnf_mode = false;
    bool show_expression = false;
    bool clear_compilers = true;
    bool multithreading_auto = true;
    uint32_t stage_number = 0;
    uint32_t ast_threads = 1;
    uint32_t checking_threads = 1;
    uint32_t forall_threads = 1;
    uint32_t template_threads = 1;
    uint32_t constraint_threads = 1;
    // The thread counts of the current run's pooled stages: the counts above, or in automatic mode
    // those of the automatic rule.
    struct stage_threads {
        uint32_t ast = 1;
        uint32_t checking = 1;
        uint32_t forall = 1;
        uint32_t templates = 1;
        uint32_t constraints = 1;
    };
    stage_threads run_threads;
    static constexpr uint32_t k_max_stage_threads = 64;
    // Texts a thread must have to itself before the automatic rule gives a stage another thread.
    static constexpr uint32_t k_texts_per_thread = 32;
    std::string model_name;
    std::shared_ptr<metrics_store> metrics;
    std::vector<std::shared_ptr<compiler>> compilers;
    std::shared_ptr<var_dictionary> var_dict;
    std::shared_ptr<sat::wcnf_storage> cnf_storage;
    zt_vector<int> another_witness;
    zt_vector<int> witness;
    compiler_init_param compiler_param;
    std::string hard_file_name;
    std::string soft_file_name;
    // A failed run whose constraints were dropped: a run without new constraints fails again.
    bool failure_stands = false;
};

} // namespace zt::enc
