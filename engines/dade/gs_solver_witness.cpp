// The solver's answer record: the witness filled from the model and printed as asked.
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/dade/dade_log.h"
#include "engines/dade/dade_param.h"
#include "engines/dade/gs_solver.h"
#include "model/cnf_parser.h"
#include "model/witness_data.h"

namespace dade {

std::shared_ptr<zt::wit::witness_data> gs_solver::new_witness() { return std::make_shared<zt::wit::witness_data>(); }

// Refills the existing witness_ from model_ and status. The result is false when witness_ was
// never created or both outputs are off; otherwise it is whatever print returns.
bool gs_solver::print_model(zt::result_status status) {
    if (!witness_) {
        log_line(log_error, "print_model", __LINE__,
                 [] { return zt::ssb("%s", "Dade witness data was not created.").c_str(); });
        return false;
    }
    zt::wit::witness_data& w = *witness_;
    w.reset_data();
    // The parameter manager is optional: without one, log output follows opt_.witness_output,
    // while file and binary output stay off.
    const zt::global_root* root = zt::global_root::s_instance;
    const zt::store::i_param_manager* pm = root != nullptr ? root->param_manager() : nullptr;
    w.set_log_output(pm != nullptr ? pm->get_bool(dade_param::witness_output) : opt_.witness_output);
    w.set_file_output(pm != nullptr && pm->get_bool(dade_param::witness_in_file));
    w.set_binary_format(pm != nullptr && pm->get_bool(dade_param::witness_binary_format));
    w.set_res_status(status);
    w.variable_count = model_.size();
    w.algorithm_name = "dade";
    if (cnf_parser_ && cnf_parser_->get_storage() && !cnf_parser_->get_input_data().cnf_file_name.empty())
        w.input_file_name = cnf_parser_->get_input_data().cnf_file_name;
    w.witness.reserve(model_.size());
    for (size_t i = 0; i < model_.size(); ++i) {
        // Witness literals count from 1 because 0 could not carry a sign: model_[0] gives 1 when
        // l_True and -1 for any other value.
        const int lit = static_cast<int>(i) + 1;
        w.add_witness_item(model_[i] == l_True ? lit : -lit);
    }
    // The loop adds items only up to model_.size(). With 10 declared variables and 8 in the model,
    // set_false_tail receives 10, the full count.
    if (declared_variables_ > model_.size()) w.set_false_tail(declared_variables_);
    // Tested after filling, so the record is complete even when nothing is printed.
    if (!w.get_log_output() && !w.get_file_output()) return false;
    return w.print([](const char* text) {
        log_line(log_info, "operator()", __LINE__, [text] { return zt::ssb("%s", text).c_str(); });
    });
}

} // namespace dade
