// The HiGHS wrapper: model transfer, solving, status mapping, cached read-back and the callback.
#include "engines/lp/vevo_wrapper.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

#include "core/base_time.h"
#include "core/file_open.h"
#include "core/file_system.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/text_forms.h"
#include "engines/lp/hg_zt_converter.h"
#include "io/Filereader.h"
#include "engines/lp/vevo_log.h"

namespace linhg {

using zt::logs::level_type;

namespace {

// The HiGHS user callback driven by a callback_pack (the user data).
void node_callback(int type, const std::string& message, const HighsCallbackOutput* out, HighsCallbackInput* in,
                   void* user_data) {
    auto* pack = static_cast<callback_pack*>(user_data);
    if (pack == nullptr || !pack->interrupt_check || !pack->on_improving_solution) {
        log_vevo(level_type::error, __func__, __LINE__, [&message] {
            return zt::ssb("Init callback node: callback pack is invalid! Message: <%s>", message).c_str();
        });
        if (in) in->user_interrupt = true;
        return;
    }
    if (is_interrupt_callback(type)) {
        if (in) in->user_interrupt = pack->interrupt_check() || zt::run_stop_requested();
    } else if (type == kCallbackMipImprovingSolution) {
        pack->on_improving_solution(out ? out->objective_function_value : 0.0);
    }
    const uint64_t count =
        out != nullptr && out->simplex_iteration_count > 0 ? static_cast<uint64_t>(out->simplex_iteration_count) : 0;
    // HiGHS reports cumulative counts: only the growth since the last report is added; a smaller
    // count means a new solve has started, and it is added in full.
    pack->iteration_sum += count >= pack->last_iteration_count ? count - pack->last_iteration_count : count;
    pack->last_iteration_count = count;
    if (in == nullptr) return;
    if (count > pack->node_iteration_limit || pack->iteration_sum > pack->total_iteration_limit ||
        zt::get_system_time_sec() > pack->deadline) {
        in->user_interrupt = true;
    }
}

} // namespace

bool is_interrupt_callback(int type) {
    return std::find(std::begin(c_interrupt_callbacks), std::end(c_interrupt_callbacks), type) !=
           std::end(c_interrupt_callbacks);
}

void install_stop_interrupt(Highs& solver) {
    // The checks read the request of the run that installs them, on whichever thread HiGHS calls.
    solver.setCallback(
        [run = zt::current_run_stop()](int type, const std::string&, const HighsCallbackOutput*,
                                       HighsCallbackInput* in, void*) {
            if (in != nullptr && is_interrupt_callback(type)) in->user_interrupt = run && run->stop_requested();
        },
        nullptr);
    for (const int type : c_interrupt_callbacks) solver.startCallback(type);
}

vevo_wrapper::vevo_wrapper() : solver_(std::make_shared<Highs>()) { route_highs_log(); }

vevo_wrapper::~vevo_wrapper() = default;

bool vevo_wrapper::init(bool secondary) {
    if (!solver_ && !renew_solver()) return false;
    solver_->set_secondary_instance(secondary);
    return true;
}

bool vevo_wrapper::renew_solver() noexcept {
    std::string name = "VEVO";
    bool secondary = false;
    if (solver_) {
        name.swap(solver_->solver_name);
        secondary = solver_->getOptions().secondary_instance;
    }
    clear_main_cache();
    presolved_model_.clear_data();
    solver_.reset();
    try {
        solver_ = std::make_shared<Highs>();
    } catch (const std::bad_alloc&) {
        return false;
    }
    solver_->solver_name.swap(name);
    solver_->set_secondary_instance(secondary);
    return true;
}

void vevo_wrapper::set_solver_name(const std::string& name) { solver_->solver_name = name; }

void vevo_wrapper::set_thread_count(unsigned n) { solver_->setOptionValue("threads", static_cast<HighsInt>(n)); }

void vevo_wrapper::set_time_limit(double seconds) { solver_->setOptionValue("time_limit", seconds); }

void vevo_wrapper::set_gaps(double abs_gap, double rel_gap) {
    solver_->setOptionValue("mip_abs_gap", abs_gap);
    solver_->setOptionValue("mip_rel_gap", rel_gap);
}

void vevo_wrapper::set_primal_feasibility_tolerance(double value) {
    solver_->setOptionValue("primal_feasibility_tolerance", value);
}

void vevo_wrapper::set_mip_feasibility_tolerance(double value) {
    solver_->setOptionValue("mip_feasibility_tolerance", value);
}

void vevo_wrapper::clear_solver_model() { solver_->clear(); }

bool vevo_wrapper::set_model_from_lp_storage(const zt::lp::lp_storage& storage) {
    HighsModel model;
    model.clear();
    if (!hg_zt_converter().read_hg_model_from_lp_storage(storage, model)) return false;
    if (!model_values_are_numbers(model, storage.get_model_name())) return false;
    return solver_->passModel(std::move(model)) != HighsStatus::kError;
}

bool vevo_wrapper::set_model_from_lp_model(const zt::lp::lp_model& lp) {
    HighsModel model;
    model.clear();
    if (!hg_zt_converter().read_hg_model_from_lp_model(lp, model)) return false;
    return solver_->passModel(std::move(model)) != HighsStatus::kError;
}

bool read_pipe_text(const std::string& path, std::string& text, bool blank_is_text) {
    const std::shared_ptr<zt::fs::i_file> in = zt::fs::service().open_read_file(path);
    return in && zt::fs::read_input_text(*in, path, text, blank_is_text) == zt::fs::input_read::text;
}

HighsStatus read_by_name(Highs& solver, const std::string& path,
                         const std::function<HighsStatus(Highs&, const std::string&)>& read) {
    if (!zt::fs::is_pipe(path)) return read(solver, path);
    std::string text;
    zt::fs::memory_file copy;
    // A text of blanks only is a file's text here: the reader reads it as it reads such a file (an
    // options file sets nothing).
    if (!read_pipe_text(path, text, true) || !copy.write_text(text)) {
        highsLogUser(solver.getOptions().log_options, HighsLogType::kError, "File %s cannot be read\n", path.c_str());
        return HighsStatus::kError;
    }
    return read(solver, copy.name());
}

namespace {

// The format's name in a refusal line: the file name's extension in capitals ("MPS", "LP").
std::string format_name(const std::string& path) {
    std::string extension;
    if (!zt::str_util::get_file_extension(path, extension) || extension.empty()) return "Model";
    for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return extension;
}

// Whether a regular file's text differs from its one reading (read in pieces, nothing kept), and
// whether it holds any text (`blank` stays true for blanks only); false when the file cannot be
// read here, which HiGHS's reader then reports.
bool scan_file_forms(const std::string& path, zt::text::form_scan& scan, bool& blank) {
    const std::shared_ptr<zt::fs::i_file> in = zt::fs::service().open_read_file(path);
    if (!in) return false;
    std::string chunk(size_t{1} << 16, '\0');
    blank = true;
    for (bool first = true;; first = false) {
        const size_t got = in->read_buf(chunk.data(), chunk.size());
        const std::string_view piece(chunk.data(), got);
        scan.feed(piece);
        // A byte-order mark counts as no text only in front.
        const bool mark_inside = !first && piece.substr(0, 3) == "\xEF\xBB\xBF";
        blank = blank && !mark_inside && zt::fs::holds_no_text(piece);
        if (got < chunk.size()) return !in->failed();
    }
}

bool model_text_for_highs(const HighsOptions& options, const std::string& path, const std::string* pipe_text,
                          std::optional<zt::fs::memory_file>& copy) {
    // HiGHS's readers open the file by name, some more than once (the MPS reader tries its free and
    // its fixed format): a pipe's text is read here once, as the system's readers read it (waiting
    // for its writer), or given by the caller that read it, and handed to them from memory. So is a
    // file whose text differs from its one reading (a byte-order mark, NUL padding, CR line ends),
    // which HiGHS's readers take apart from the system's; a NUL byte before the end refuses it.
    const bool in_memory = pipe_text != nullptr || zt::fs::is_pipe(path);
    std::string text;
    if (!in_memory) {
        std::error_code ec;
        zt::text::form_scan scan;
        bool blank = false;
        if (!std::filesystem::is_regular_file(path, ec) || !scan_file_forms(path, scan, blank)) return true;
        if (blank) {
            zt::fs::log_no_text(path);
            return false;
        }
        zt::text::nul_fault fault;
        if (scan.nul_inside(fault)) {
            const std::string line = zt::text::nul_refusal(format_name(path).c_str(), path, fault);
            highsLogUser(options.log_options, HighsLogType::kError, "%s\n", line.c_str());
            return false;
        }
        if (!scan.needs_change()) return true;
    }
    if (pipe_text == nullptr && !read_pipe_text(path, text)) {
        highsLogUser(options.log_options, HighsLogType::kError, "Model file %s cannot be read\n", path.c_str());
        return false;
    }
    if (pipe_text != nullptr) text = *pipe_text;
    zt::text::nul_fault fault;
    if (!zt::text::normalize(text, &fault)) {
        const std::string line = zt::text::nul_refusal(format_name(path).c_str(), path, fault);
        highsLogUser(options.log_options, HighsLogType::kError, "%s\n", line.c_str());
        return false;
    }
    copy.emplace();
    if (!copy->write_text(text)) {
        highsLogUser(options.log_options, HighsLogType::kError, "Model file %s cannot be read\n", path.c_str());
        return false;
    }
    return true;
}

} // namespace

HighsStatus read_model_file(Highs& solver, const std::string& path, const std::string* pipe_text) {
    // Highs::readModel's steps, with the model's numbers checked before HiGHS takes it in: HiGHS
    // drops a NaN matrix or Hessian value on the way in, as if it were a small one.
    solver.logHeader();
    const HighsOptions& options = solver.getOptions();
    const std::unique_ptr<Filereader> reader(Filereader::getFilereader(options.log_options, path));
    if (!reader) {
        highsLogUser(options.log_options, HighsLogType::kError, "Model file %s not supported\n", path.c_str());
        highsLogUser(options.log_options, HighsLogType::kError,
                     "HiGHS's reader takes a model file by the extension of its name: .lp, .mps or .ems; %s\n",
                     zt::fs::extension_advice(path, "lp").c_str());
        return HighsStatus::kError;
    }
    std::optional<zt::fs::memory_file> copy;
    if (!model_text_for_highs(options, path, pipe_text, copy)) return HighsStatus::kError;
    HighsModel model;
    HighsStatus status = HighsStatus::kOk;
    const FilereaderRetcode code = reader->readModelFromFile(options, copy ? copy->name() : path, model);
    if (code != FilereaderRetcode::kOk) {
        interpretFilereaderRetcode(options.log_options, path, code);
        if (code != FilereaderRetcode::kWarning) return HighsStatus::kError;
        status = HighsStatus::kWarning;
    }
    // The model's own name (an MPS file's NAME), as the system's reader takes it; else the file's.
    if (model.lp_.model_name_.empty()) model.lp_.model_name_ = extractModelName(path);
    if (!model_values_are_numbers(model, path)) return HighsStatus::kError;
    const HighsStatus passed = solver.passModel(std::move(model));
    if (passed == HighsStatus::kError) return passed;
    return passed == HighsStatus::kWarning ? passed : status;
}

bool vevo_wrapper::load_model_from_file(const std::string& path, const std::string* pipe_text) {
    // A warning of the reader or of the pass (matrix values HiGHS drops as too small, say) is in
    // the log; the model HiGHS took is solved.
    return read_model_file(*solver_, path, pipe_text) != HighsStatus::kError;
}

void vevo_wrapper::clear_main_cache() {
    main_model_.clear_data();
    main_solution_.set_full_x(zt::math::vec_t<double>());
    main_solution_.set_objective_value(0.0);
}

bool vevo_wrapper::do_presolve(const zt::lp::lp_model& model) {
    if (!set_model_from_lp_model(model)) return false;
    presolved_model_.clear_data();
    return solver_->presolve() == HighsStatus::kOk;
}

bool vevo_wrapper::do_solve(const zt::lp::lp_model& model) {
    if (model.is_empty()) {
        log_vevo(level_type::warning, __func__, __LINE__, [] { return "Unable to solve model because model is empty."; });
        return false;
    }
    if (!set_model_from_lp_model(model)) return false;
    clear_main_cache();
    return solver_->run() == HighsStatus::kOk;
}

bool vevo_wrapper::do_postsolve(const zt::lp::lp_solution& solution) {
    HighsSolution hg;
    if (!hg_zt_converter().convert_to_hg_solution(solution, hg)) return false;
    clear_main_cache();
    return solver_->postsolve(hg) == HighsStatus::kOk;
}

bool vevo_wrapper::do_postsolve_empty() {
    HighsSolution hg;
    hg.value_valid = true;
    clear_main_cache();
    return solver_->postsolve(hg) == HighsStatus::kOk;
}

bool vevo_wrapper::check_presolve_infeasible() const {
    const HighsPresolveStatus s = solver_->getModelPresolveStatus();
    return s == HighsPresolveStatus::kInfeasible || s == HighsPresolveStatus::kUnboundedOrInfeasible;
}

bool vevo_wrapper::check_presolve_optimal() const {
    return solver_->getModelPresolveStatus() == HighsPresolveStatus::kReducedToEmpty;
}

bool vevo_wrapper::is_optimal_incumbent() const { return solver_->getModelStatus() == HighsModelStatus::kOptimal; }

bool vevo_wrapper::is_feasible_incumbent() const {
    return solver_->getModelStatus() == HighsModelStatus::kOptimal ||
           solver_->getInfo().primal_solution_status == kSolutionStatusFeasible;
}

bool vevo_wrapper::is_infeasible_incumbent() const {
    return solver_->getModelStatus() == HighsModelStatus::kInfeasible;
}

int vevo_wrapper::get_model_status() const { return static_cast<int>(solver_->getModelStatus()); }

std::string vevo_wrapper::get_model_status_str() const {
    return solver_->modelStatusToString(solver_->getModelStatus());
}

double vevo_wrapper::get_objective_value() const { return solver_->getInfo().objective_function_value; }

double vevo_wrapper::get_mip_gap() const { return solver_->getInfo().mip_gap; }

zt::result_status vevo_wrapper::get_result_status_from_model_status(int status) {
    using zt::result_status;
    switch (status) {
    case 0: return result_status::unknown;
    case 1: case 2: case 3: case 4: case 5: case 6: return result_status::error;
    case 7: return result_status::optimum;
    case 8: case 9: case 10: case 11: return result_status::unsat;
    case 12: return result_status::sat;
    case 13: return result_status::timeout;
    case 14: return result_status::error;
    case 15: return result_status::unknown;
    // An interrupted solve ended at a check of its limits or of a stop request: as at a time limit.
    case 17: return result_status::timeout;
    case 16: case 18: return result_status::error;
    default: return result_status::unknown;
    }
}

zt::result_status vevo_wrapper::get_result_status_from_model() const {
    return get_result_status_from_model_status(get_model_status());
}

const zt::lp::lp_model& vevo_wrapper::get_presolved_lp_model() const {
    if (!presolved_model_.is_empty()) return presolved_model_;
    if (!hg_zt_converter().convert_to_lp_model(solver_->getPresolvedModel(), presolved_model_)) {
        log_vevo(level_type::warning, __func__, __LINE__, [] { return "Unable to get presolved LP model from VEVO wrapper"; });
    }
    return presolved_model_;
}

const zt::lp::lp_model& vevo_wrapper::get_main_lp_model() const {
    if (!main_model_.is_empty()) return main_model_;
    if (!hg_zt_converter().convert_to_lp_model(solver_->getModel(), main_model_)) {
        log_vevo(level_type::warning, __func__, __LINE__, [] { return "Unable to get main LP model from VEVO wrapper"; });
    }
    return main_model_;
}

std::shared_ptr<zt::lp::lp_storage> vevo_wrapper::get_main_lp_storage() const {
    return hg_zt_converter().convert_to_lp_storage(solver_->getModel());
}

const zt::lp::lp_solution& vevo_wrapper::get_main_lp_solution() const {
    if (main_solution_.get_x_size() != 0 || solver_->getModelStatus() == HighsModelStatus::kNotset) return main_solution_;
    if (hg_zt_converter().convert_to_lp_solution(solver_->getSolution(), main_solution_)) {
        main_solution_.set_objective_value(get_objective_value());
    } else {
        log_vevo(level_type::warning, __func__, __LINE__, [this] {
            return zt::ssb("Unable to get main LP solution from VEVO wrapper <%s>.", solver_->solver_name).c_str();
        });
    }
    return main_solution_;
}

void vevo_wrapper::init_callback_node(callback_pack* pack) {
    solver_->setCallback(node_callback, pack);
    solver_->startCallback(kCallbackMipInterrupt);
    solver_->startCallback(kCallbackSimplexInterrupt);
    solver_->startCallback(kCallbackIpmInterrupt);
    solver_->startCallback(kCallbackMipImprovingSolution);
}

} // namespace linhg
