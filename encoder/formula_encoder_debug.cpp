// A formula encoder's services around the pipeline: constraint texts appended to debug files, a
// constraint file compiled for inspection, the witness comparison, reset and metrics saving.
#include <cstdint>
#include <string>

#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/root.h"
#include "core/stdio_file.h"
#include "encoder/formula_encoder_impl.h"
#include "encoder/metrics_store.h"
#include "encoder/utils.h"
#include "model/cnf_storage.h"

namespace zt::enc {

namespace {

// The line comes from the caller, so the log shows where the problem was found and not this
// helper. The text is passed as a callback that print_log can call to build the message.
void warn(const char* function, int line, const std::function<const char*()>& text) {
    logs::print_log(logs::warning, logs::encd, 0, function, line, text);
}

// Two values get names instead of digits: 2^63 - 1 becomes "hard_weight" and UINT64_MAX becomes
// "weight_max", which the signed conversion below would otherwise print as -1. A weight of 5 gives
// "5".
std::string weight_text(uint64_t weight) {
    if (weight == 9223372036854775807ULL) return "hard_weight";
    if (weight == UINT64_MAX) return "weight_max";
    return std::to_string(static_cast<int64_t>(weight));
}

} // namespace

// An empty file name means init_params did not find the option switched on, so the call does
// nothing.
void formula_encoder_impl::append_hard_constraint_str_to_file(const std::string& expression,
                                                              const std::string& foralls) {
    if (hard_file_name.empty()) return;
    util::append_text_to_file(hard_file_name, expression + "\n" + foralls + "\n");
}

// Each record takes four lines when the texts hold no line breaks: expression, foralls, weight and
// the min flag. A weight of 5 without minimising ends in "5" and "min = false".
void formula_encoder_impl::append_soft_constraint_str_to_file(const std::string& expression,
                                                              const std::string& foralls, uint64_t weight,
                                                              bool minimize) {
    if (soft_file_name.empty()) return;
    util::append_text_to_file(soft_file_name, expression + "\n" + foralls + "\n" + weight_text(weight) + "\n" +
                                                  (minimize ? "min = true" : "min = false") + "\n");
}

// The caller names the file, so this works whatever the constraint file options say.
void formula_encoder_impl::add_to_file_constraint(const std::string& path, const std::string& expression,
                                                  const std::string& foralls) {
    util::append_text_to_file(path, expression + "\n" + foralls + "\n");
}

bool formula_encoder_impl::run_print(const std::string& path) {
    if (path.empty()) {
        warn("run_print", __LINE__, [] { return ssb("%s", "run print: Eval (python) file name is empty.").c_str(); });
        return false;
    }
    global_root* root = global_root::s_instance;
    std::shared_ptr<fs::i_file> file = root != nullptr ? root->file_system()->open_read_file(path) : nullptr;
    const uint64_t size = file != nullptr ? file->get_file_size() : 0;
    // A missing root, a file that did not open and an empty file all arrive here as size 0 and
    // share one warning.
    if (size == 0) {
        warn("run_print", __LINE__,
             [&] { return ssb("Unable to open and read eval(python) file: <%s>", path).c_str(); });
        return false;
    }
    std::string text(size, '\0');
    const size_t read = file->read_buf(text.data(), text.size());
    if (read < size || text.empty()) {
        warn("run_print", __LINE__,
             [&] { return ssb("Unable to read all data from eval(python) file: <%s>", path).c_str(); });
        return false;
    }
    // This compiler is local and never joins compilers, and it gets neither the dictionary nor the
    // metrics store, so an inspection leaves the queue for generate_cnf unchanged.
    compiler inspection(type_expr::hard);
    inspection.init(0, compiler_param);
    return inspection.create_mission(text);
}

// Compares the two witnesses entry by entry over the first business positions. Different lengths
// alone only log a warning: with business 3, a witness of 5 entries and another of 3, the first
// three entries still decide the result.
bool formula_encoder_impl::check_another_witness() {
    if (!require_initialized("check_another_witness")) return false;
    const uint64_t business = get_business_vars_count() - 1;
    const auto too_short = [&] {
        warn("check_another_witness", __LINE__,
             [] { return ssb("%s", "Count business var cpp > witness cpp").c_str(); });
        return false;
    };
    if (witness.size() != another_witness.size()) {
        warn("check_another_witness", __LINE__, [] { return ssb("%s", "Count witness cpp != python").c_str(); });
        if (witness.size() < business) return too_short();
    } else if (witness.size() < business) {
        return too_short();
    }
    // Without another witness there is nothing to compare, which counts as agreement; the main
    // witness has already passed its length test by then.
    if (another_witness.empty() || business == 0) return true;
    // A shorter, non-empty other witness cannot be compared over all business variables.
    if (another_witness.size() < business) return too_short();
    for (uint64_t k = 0; k < business; ++k) {
        if (witness[k] != another_witness[k]) {
            warn("check_another_witness", __LINE__,
                 [] { return ssb("%s", "Witness python != witness cpp").c_str(); });
            return false;
        }
    }
    return true;
}

// Before the first generate_cnf there is nothing to reset.
void formula_encoder_impl::reset() {
    // Cleared ahead of the early return, so a standing failure is lifted even when no storage
    // exists.
    failure_stands = false;
    if (cnf_storage == nullptr) return;
    cnf_storage->reset_data();
    // The empty queue also makes the next add_base_constraint drop the old constraint metrics and
    // number from 0 again. The dictionary and its variables stay.
    compilers.clear();
    another_witness.clear();
}

// Gives false while no store exists, which is the case until init_params has run to its end;
// otherwise the result is that of the store's own save.
bool formula_encoder_impl::save_metrics_json(const std::string& path) {
    return metrics != nullptr && metrics->save_json(path);
}

bool formula_encoder_impl::save_metrics_csv(const std::string& path) {
    return metrics != nullptr && metrics->save_csv(path);
}

} // namespace zt::enc
