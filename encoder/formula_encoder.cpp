/*
 * Forwards the facade's calls to one implementation object and holds that object's set-up and
 * constraint intake. init_encoder must come first: it creates the variable dictionary that later
 * calls test for, then reads the parameters. Adding a constraint compiles nothing; it wraps the
 * texts in a compiler object and queues it in compilers, and generate_cnf then works on that
 * queue. The dictionary and the metrics store are shared with the queued compilers through shared
 * pointers, so variables, constraints and metrics of one encoder meet in the same objects.
 */
#include "encoder/formula_encoder.h"

#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/string_utils.h"
#include "encoder/encoder_param.h"
#include "encoder/formula_encoder_impl.h"
#include "encoder/metrics_store.h"
#include "encoder/var_dictionary.h"
#include "model/cnf_storage.h"

namespace zt::enc {

// ---- facade ----

formula_encoder::formula_encoder() : impl_(std::make_shared<formula_encoder_impl>()) {}
formula_encoder::~formula_encoder() = default;

bool formula_encoder::init_encoder(const std::string& name) { return impl_->init_encoder(name); }
void formula_encoder::create_variables(const std::string& name, const zt_vector<int>& dims) {
    impl_->create_variables(name, dims);
}
// Asks the dictionary directly instead of going through require_initialized, so a call before
// init_encoder logs no error and gives the empty string, the same answer as for an acceptable
// shape.
std::string formula_encoder::shape_refusal(const std::string& name, const zt_vector<int>& dims) const {
    return impl_->var_dict != nullptr ? impl_->var_dict->shape_refusal(name, dims) : std::string();
}
// Weight and minimize keep their defaults here, because add_base_constraint reads them for soft
// constraints only.
void formula_encoder::add_constraint(const std::string& expression, const std::string& foralls) {
    impl_->add_base_constraint(type_expr::hard, expression, foralls);
}
void formula_encoder::add_soft_constraint(const std::string& expression, const std::string& foralls,
                                          uint64_t weight, bool minimize) {
    impl_->add_base_constraint(type_expr::soft, expression, foralls, weight, minimize);
}
// A target has no quantifier text of its own, so the fixed text "Foralls: {}" fills the place that
// the other kinds take from the caller.
void formula_encoder::add_target(const std::string& expression) {
    impl_->add_base_constraint(type_expr::target, expression, "Foralls: {}");
}
bool formula_encoder::generate_cnf() { return impl_->generate_cnf(); }
// The pointer is shared and can be null, as the null test in reset shows. reset works on this same
// object, so a caller that still holds the pointer sees the effect of reset_data.
std::shared_ptr<sat::wcnf_storage> formula_encoder::get_cnf_storage() const { return impl_->cnf_storage; }
std::shared_ptr<var_mapping> formula_encoder::get_var_mapping() const { return impl_->get_var_mapping(); }
uint64_t formula_encoder::get_business_vars_count() const { return impl_->get_business_vars_count(); }
// The reference points into the implementation: it is valid while the encoder lives, and its text
// changes when init_encoder runs again.
const std::string& formula_encoder::get_model_name() const { return impl_->model_name; }
// A later soft constraint sets the flag to true again, so passing false only lasts until
// add_soft_constraint is called.
void formula_encoder::set_force_wcnf_mode(bool flag) { impl_->force_wcnf_mode = flag; }
void formula_encoder::set_witness(const zt_vector<int>& literals) { impl_->witness = literals; }
void formula_encoder::set_another_witness(const zt_vector<int>& literals) { impl_->another_witness = literals; }
bool formula_encoder::check_another_witness() { return impl_->check_another_witness(); }
bool formula_encoder::run_print(const std::string& path) { return impl_->run_print(path); }
void formula_encoder::reset() { impl_->reset(); }
bool formula_encoder::is_initialized() const { return impl_->is_initialized(); }
uint64_t formula_encoder::root_serial() const { return impl_->root_serial; }
bool formula_encoder::save_metrics_json(const std::string& path) { return impl_->save_metrics_json(path); }
bool formula_encoder::save_metrics_csv(const std::string& path) { return impl_->save_metrics_csv(path); }
void formula_encoder::append_hard_constraint_str_to_file(const std::string& expression, const std::string& foralls) {
    impl_->append_hard_constraint_str_to_file(expression, foralls);
}
void formula_encoder::append_soft_constraint_str_to_file(const std::string& expression, const std::string& foralls,
                                                         uint64_t weight, bool minimize) {
    impl_->append_soft_constraint_str_to_file(expression, foralls, weight, minimize);
}
void formula_encoder::add_to_file_constraint(const std::string& path, const std::string& expression,
                                             const std::string& foralls) {
    impl_->add_to_file_constraint(path, expression, foralls);
}

// ---- implementation: set-up and intake ----

formula_encoder_impl::formula_encoder_impl() = default;
formula_encoder_impl::~formula_encoder_impl() = default;

// The dictionary pointer alone decides, not the result of init_encoder. The error is logged under
// the caller's function name, and the caller then returns its own neutral value, such as 0 or a
// null pointer.
bool formula_encoder_impl::require_initialized(const char* function) const {
    if (var_dict != nullptr) return true;
    logs::print_log(logs::error, logs::encd, 0, function, __LINE__,
                    [] { return ssb("%s", "Formula encoder is not initialized").c_str(); });
    return false;
}

bool formula_encoder_impl::init_encoder(const std::string& name) {
    model_name = name;
    // Without a service root the serial is 0, the same value the encoder reports before
    // initialisation; init_params then returns false for the same reason.
    root_serial = global_root::s_instance != nullptr ? global_root::s_instance.load()->serial() : 0;
    var_dict = std::make_shared<var_dictionary>();
    // Registered with a single element before the caller can add anything, so it precedes every
    // variable that create_variables puts into this dictionary.
    var_dict->add_new_variable("dummy_var", zt_vector<int>{1});
    const bool ok = init_params();
    if (!ok) {
        logs::print_log(logs::warning, logs::encd, 0, "init_encoder", __LINE__,
                        [] { return ssb("%s", "formula encoder failed to initialize.").c_str(); });
    }
    return ok;
}

// The settings are read once and kept in members, so a parameter changed afterwards reaches this
// encoder only through another init_encoder. The debug switch in create_variables is the
// exception, being read on each call.
bool formula_encoder_impl::init_params() {
    global_root* root = global_root::s_instance;
    if (root == nullptr) return false;
    store::i_param_manager* params = root->param_manager();
    const bool hard_to_file = params->get_bool(encd_param::hard_constr_to_file);
    const bool soft_to_file = params->get_bool(encd_param::soft_constr_to_file);
    show_expression = params->get_bool(encd_param::show_expression);
    clear_compilers = params->get_bool(encd_param::clear_compiles_after_generat);
    multithreading_auto = params->get_bool(encd_param::multithreading_auto);
    ast_threads = params->get_uint(encd_param::generate_ast_threads);
    checking_threads = params->get_uint(encd_param::checking_ast_threads);
    forall_threads = params->get_uint(encd_param::generate_forall_threads);
    template_threads = params->get_uint(encd_param::generate_template_threads);
    constraint_threads = params->get_uint(encd_param::generate_constraint_threads);
    const std::string log_base = root->log_manager()->get_log_file_name();
    // Both constraint file names are built from the log file name, so an empty one is refused only
    // when at least one of the files is wanted. The return comes before the file names,
    // compiler_param and metrics are set.
    if ((hard_to_file || soft_to_file) && log_base.empty()) {
        logs::print_log(logs::warning, logs::encd, 0, "init_params", __LINE__, [] {
            return ssb("%s", "Log file name is empty! Unable to create file name for hard or soft constraints.")
                .c_str();
        });
        return false;
    }
    // A log name of "run" gives "run_hard_constr.txt". With the option off the name is not
    // assigned here, and an empty name is what makes the append methods return without writing.
    if (hard_to_file) hard_file_name = log_base + "_hard_constr" + "." + "txt";
    if (soft_to_file) soft_file_name = log_base + "_soft_constr" + "." + "txt";
    compiler_param.fill_from_param_mng();
    // The store gathers what encd.metrics_log_level asks for (nothing at "none", whose files hold
    // null and an empty line), so that save_metrics_json and save_metrics_csv always write a file.
    metrics = std::make_shared<metrics_store>();
    return true;
}

void formula_encoder_impl::create_variables(const std::string& name, const zt_vector<int>& dims) {
    if (!require_initialized("create_variables")) return;
    const bool added = var_dict->add_new_variable(name, dims);
    // Only a variable that the dictionary accepted gets a metric. The null test is needed because
    // init_params creates the store as its last step, so it can be missing.
    if (added && metrics != nullptr && metrics->at_least(metrics_level::generation_info))
        metrics->create_variable_metric(static_string_t<155>(name), dims);
    global_root* root = global_root::s_instance;
    // Either the debug parameter or a debug build turns the message on. For name x and dims 3 and
    // 4 it reads "    add new var : x[3, 4]".
    if (root != nullptr &&
        (root->param_manager()->get_bool(encd_param::debug_mode_use) || root->param_manager()->is_debug_build())) {
        logs::print_log(logs::info, logs::encd, 0, "create_variables", __LINE__, [&] {
            std::string list;
            str_util::int_vector_to_string(list, dims, ", ");
            return ssb("    add new var : %s[%s]", name, list).c_str();
        });
    }
}

// Queues one constraint of any kind. The text is not parsed here, so a malformed expression shows
// up in generate_cnf and not in this call.
void formula_encoder_impl::add_base_constraint(type_expr kind, const std::string& expression,
                                               const std::string& foralls, uint64_t weight, bool minimize) {
    if (show_expression) {
        logs::print_log(logs::notice, logs::encd, 0, "add_base_constraint", __LINE__,
                        [&] { return ssb("expression: %s", expression).c_str(); });
        logs::print_log(logs::notice, logs::encd, 0, "add_base_constraint", __LINE__,
                        [&] { return ssb("   foralls: %s", foralls).c_str(); });
    }
    // The first constraint of a new set (after a generation that let its compilers go, or a
    // reset): the metrics describe the constraints of the next generation only, as its storage does.
    if (compilers.empty() && metrics != nullptr) metrics->forget_constraints();
    auto item = std::make_shared<compiler>(kind);
    item->set_metrics_store(metrics);
    item->save_var_dict(var_dict);
    // The index is the queue length before the push below: the first constraint gets 0, the second
    // 1, and numbering restarts once the queue has been emptied.
    item->init(compilers.size(), compiler_param);
    item->set_expr_info(expression_info{expression, foralls});
    // The metric id ties this compiler to its record in the store; below the generation_info level
    // no record is made and no id is set.
    if (metrics != nullptr && metrics->at_least(metrics_level::generation_info))
        item->set_constraint_metric_id(metrics->create_constraint_metric(expression, foralls));
    // For hard and target constraints the weight and minimize arguments are ignored. A soft clause
    // needs a weight in the output, so one soft constraint switches the whole encoder to the
    // weighted form.
    if (kind == type_expr::soft) {
        item->set_weight(weight);
        item->set_minimize(minimize);
        force_wcnf_mode = true;
    }
    compilers.push_back(std::move(item));
    // A new constraint lifts the standing failure of an earlier run, so the next generate_cnf
    // tries again.
    failure_stands = false;
}

uint64_t formula_encoder_impl::get_business_vars_count() const {
    if (!require_initialized("get_business_vars_count")) return 0;
    return var_dict->get_business_vars_count();
}

std::shared_ptr<var_mapping> formula_encoder_impl::get_var_mapping() const {
    if (!require_initialized("get_var_mapping")) return nullptr;
    return var_dict->get_mapping();
}

} // namespace zt::enc
