#include "engines/lp/vevo/vevo_algorithm.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <new>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include "core/dispatcher.h"
#include "core/file_open.h"
#include "core/output_file.h"
#include "core/file_system.h"
#include "core/param_manager.h"
#include "core/param_text.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/keld/keld_log.h"
#include "engines/lp/lp_engine_handles.h"
#include "engines/lp/vevo/vevo_file_checks.h"
#include "engines/lp/vevo/vevo_param.h"
#include "engines/lp/vevo_log.h"

namespace linhg {

using zt::logs::level_type;

namespace {

// Writes the solution file of `writer` to `path` with its model status line ("Model status" and
// the status on the next line) replaced; false when it is not written or holds no such line. The
// text is made in memory first, so the file is written once, whatever it is (a device too).
bool write_solution_with_status(Highs& writer, const std::string& path, const std::string& model_status) {
    zt::fs::memory_file memory;
    std::string text;
    if (!memory.valid() || writer.writeSolution(memory.name(), 0) == HighsStatus::kError ||
        !memory.read_text(text))
        return false;
    const std::string key = "Model status\n";
    const size_t at = text.compare(0, key.size(), key) == 0 ? 0 : text.find("\n" + key);
    if (at == std::string::npos) return false;
    const size_t begin = at + (at == 0 ? 0 : 1) + key.size();
    const size_t end = text.find('\n', begin);
    if (end == std::string::npos) return false;
    text.replace(begin, end - begin, model_status);
    return zt::fs::service().write_str_to_file(path, text);
}

constexpr double c_zero = 4.440892098500626e-16; // 2^-51

// The regular solution file (named after its model) that the last run of the process wrote, with
// the input it solved and the value of vevo.write_solution_file: a later run of that input stopped
// before it read its model takes that file away rather than leave it standing as its own.
struct written_solution {
    std::string input;
    std::string value;
    std::string path;
};

std::mutex& written_solution_mutex() {
    static std::mutex m;
    return m;
}

written_solution& last_written_solution() {
    static written_solution last;
    return last;
}

void note_written_solution(const std::string& input, const std::string& value, const std::string& path) {
    if (zt::fs::written_as_named(path)) return;
    const std::lock_guard<std::mutex> hold(written_solution_mutex());
    last_written_solution() = written_solution{input, value, path};
}

zt::store::i_param_manager* params() {
    zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

bool param_bool(zt::store::param id) {
    zt::store::i_param_manager* p = params();
    return p != nullptr && p->get_bool(id);
}

std::string param_string(zt::store::param id) {
    zt::store::i_param_manager* p = params();
    return p != nullptr ? p->get_string(id) : std::string();
}

std::string stripped_lower(const std::string& text) {
    size_t b = 0, e = text.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    std::string s = text.substr(b, e - b);
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return s;
}

int default_int(const std::string& text) {
    const std::string s = stripped_lower(text);
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) i = 1;
    int64_t v = 0;
    bool digit = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        digit = true;
        v = v * 10 + (s[i] - '0');
        if (v > 2147483648LL) return 0;
    }
    if (!digit) return 0;
    v = negative ? -v : v;
    return v > 2147483647LL || v < -2147483648LL ? 0 : static_cast<int>(v);
}

// x'Qx / 2 of a HiGHS Hessian: its lower triangle by columns (each off-diagonal entry stands for
// two) or the whole square. Values beyond x count as zero, and so do entries or values of at most
// 2^-51, as in the linear part.
double quadratic_objective(const HighsHessian& q, const std::vector<double>& x) {
    if (q.dim_ <= 0 || q.start_.size() < static_cast<size_t>(q.dim_) + 1) return 0.0;
    const bool square = q.format_ == HessianFormat::kSquare;
    double sum = 0.0;
    for (HighsInt j = 0; j < q.dim_ && static_cast<size_t>(j) < x.size(); ++j) {
        if (std::fabs(x[j]) <= c_zero) continue;
        for (HighsInt k = q.start_[j]; k < q.start_[j + 1] && static_cast<size_t>(k) < q.index_.size(); ++k) {
            const HighsInt i = q.index_[k];
            if (i < 0 || static_cast<size_t>(i) >= x.size()) continue;
            const double v = q.value_[k];
            if (std::fabs(v) <= c_zero || std::fabs(x[i]) <= c_zero) continue;
            sum += (square || i == j ? 0.5 : 1.0) * v * x[i] * x[j];
        }
    }
    return sum;
}

// Columns that are not continuous (integer, semi-continuous, semi-integer).
int64_t integer_column_count(const HighsLp& lp) {
    int64_t n = 0;
    for (const HighsVarType type : lp.integrality_)
        if (type != HighsVarType::kContinuous) ++n;
    return n;
}

// HiGHS solves only the LP relaxation of a MIP when the solver option names an LP method, and
// says so at info level only; the engine warns before the run.
void warn_if_relaxation_only(const Highs& solver) {
    const std::string& method = solver.getOptions().solver;
    if (method != "simplex" && method != "ipm" && method != "pdlp") return;
    const int64_t integer_cols = integer_column_count(solver.getLp());
    if (integer_cols == 0) return;
    log_vevo(level_type::warning, "app_main", __LINE__, [&] {
        return zt::ssb("The model has %zd integer columns, but vevo.solver = <%s> is an LP method: integrality is "
                       "ignored and only the LP relaxation is solved.",
                       integer_cols, method)
            .c_str();
    });
}

} // namespace

const char* vevo_status_word(int status) {
    switch (status) {
    case 0: return "UNKNOWN";
    case 10: return "FEASIBLE";
    case 20: return "INFEASIBLE";
    case 21: return "UNSATISFIABLE_CORE";
    case 30: return "OPTIMUM_FOUND";
    case 101: return "ERROR";
    case 102: return "TIMEOUT";
    case 103: return "ABORT";
    default: return "wrong_status";
    }
}

vevo_algorithm_impl::vevo_algorithm_impl() : zt::algorithm_general("VEVO") {}

vevo_algorithm_impl::~vevo_algorithm_impl() {
    parser_system_.reset();
}

const char* vevo_algorithm_impl::get_full_name() const {
    return "Linear Solver H (LP, MIP, QP, IPM, PDLP)";
}

const char* vevo_algorithm_impl::get_lib_version() const {
    return "1.1.115";
}

const char* vevo_algorithm_impl::get_copyright() const {
    return "Copyright (c) talvex developers; HiGHS LP/MIP library (MIT licence)";
}

bool vevo_algorithm_impl::init_memory() {
    // A memory failure here is the run's failure: the frame skips the engine, and its status says so.
    const auto fail = [this] {
        status = zt::result_status::error;
        return false;
    };
    if (!zt::algorithm_general::init_memory()) return fail();
    parser_system_.reset();
    try {
        parser_system_ = std::make_shared<zt::keld::lp_parser_system>();
    } catch (const std::bad_alloc&) {
        log_vevo(level_type::error, "init_memory", __LINE__,
                 [] { return zt::ssb("Memory allocation error for lp_parser_system!", "").c_str(); });
        return fail();
    }
    if (!wrapper_.init(false) || !wrapper_.get_solver()) {
        log_vevo(level_type::error, "init_memory", __LINE__,
                 [] { return zt::ssb("Unable to get VEVO solver from VEVO wrapper!", "").c_str(); });
        return fail();
    }
    wrapper_.set_solver_name("vevo_algorithm");
    pmip_.reset();
    try {
        pmip_ = std::make_shared<zt::keld::pmip::pm_controller>();
    } catch (const std::bad_alloc&) {
        log_vevo(level_type::error, "init_memory", __LINE__,
                 [] { return zt::ssb("Memory allocation error for <%s>!", "PMIP controller").c_str(); });
        return fail();
    }
    return true;
}

int vevo_algorithm_impl::run_parallel_mip() {
    const zt::keld::engine_tag tag(zt::logs::module_type::vevo);   // the parallel MIP's lines are this engine's
    zt::store::i_param_manager* p = params();
    zt::keld::pmip::work_limits limits;
    if (p != nullptr) {
        limits.thread_count = p->get_uint(5004);
        // The engine's own time limit bounds the parallel run as well: the smaller of the two holds.
        const double pmip_limit = p->get_double(5008), engine_limit = p->get_double(5090);
        limits.time_limit = engine_limit < pmip_limit ? engine_limit : pmip_limit;
        limits.node_limit = p->get_uint(5005);
        limits.iteration_limit = p->get_uint(5006);
        limits.total_iteration_limit = p->get_uint(5007);
    }
    pmip_->init(limits);
    // A file read by HiGHS itself has no storage: its model converted back stands in.
    std::shared_ptr<zt::lp::lp_storage> storage = lp_storage ? lp_storage : wrapper_.get_main_lp_model().get_storage();
    if (!pmip_->create_model(storage)) {
        log_vevo(level_type::error, "run_parallel_mip", __LINE__,
                 [] { return zt::ssb("The parallel MIP cannot take the model; the run stops.", "").c_str(); });
        return static_cast<int>(zt::result_status::error);
    }
    const int result = pmip_->optimize();
    const zt::lp::lp_solution& best = pmip_->get_best_solution();
    lp_solution->set_full_x(best.get_full_x());
    lp_solution->set_objective_value(best.get_objective_value());
    return result;
}

template <class F>
bool vevo_algorithm_impl::run_guarded(const char* function, F&& work) {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        end_with_failure(function, "Memory allocation error: the solver stops.");
    } catch (const std::system_error& e) {
        end_with_failure(function, zt::ssb("A thread cannot start (%s): the solver stops.", e.what()).c_str());
    }
    return false;
}

bool vevo_algorithm_impl::init() {
    bool ok = false;
    return run_guarded("init", [&] { ok = init_engine(); }) && ok;
}

bool vevo_algorithm_impl::init_engine() {
    const zt::keld::engine_tag tag(zt::logs::module_type::vevo);   // the readers' lines are this engine's
    show_info();
    if (!parser_system_) {
        log_vevo(level_type::error, "init", __LINE__, [] { return zt::ssb("Parser system is not initialized", "").c_str(); });
        return false;
    }
    if (!parser_system_->init()) {
        log_vevo(level_type::error, "init", __LINE__,
                 [] { return zt::ssb("Parser system initialization error!", "").c_str(); });
        return false;
    }
    if (!wrapper_.get_solver()) {
        log_vevo(level_type::error, "init", __LINE__, [] { return zt::ssb("LP solver is not initialized!", "").c_str(); });
        return false;
    }
    initialised_.store(true);
    pass_options();
    return true;
}

void vevo_algorithm_impl::pass_options() {
    zt::store::i_param_manager* p = params();
    Highs& solver = *wrapper_.get_solver();
    // Options go back to HiGHS's defaults first, so a parameter set back to its default between
    // runs does not leave its earlier value in the solver.
    solver.resetOptions();
    if (p == nullptr) return;
    using zt::store::value_type;
    for (zt::store::param id = vevo_param::first_option; id <= vevo_param::last_option; ++id) {
        const zt::store::param_desc& d = p->get_param_desc(id);
        if (d.name.size() <= 4 || d.name.rfind("vevo.", 0) != 0) {
            log_vevo(level_type::warning, "init", __LINE__, [&] {
                return zt::ssb("Parameter with key <%s> is invalid for vevo solver (no prefix <%s>).", d.name, "vevo.")
                    .c_str();
            });
            continue;
        }
        const std::string option = d.name.substr(5);
        HighsStatus st = HighsStatus::kOk;
        std::string value;
        switch (d.type) {
        case value_type::vt_bool: {
            const std::string t = stripped_lower(d.default_value);
            const bool def = t == "true" || t == "1" || t == "yes" || t == "y";
            const bool cur = p->get_bool(id);
            if (cur == def) continue;
            value = cur ? "true" : "false";
            st = solver.setOptionValue(option, cur);
            break;
        }
        case value_type::vt_int: {
            const int cur = p->get_int(id);
            if (cur == default_int(d.default_value)) continue;
            value = std::to_string(cur);
            st = solver.setOptionValue(option, static_cast<HighsInt>(cur));
            break;
        }
        case value_type::vt_double: {
            const double cur = p->get_double(id);
            const double def = zt::store::read_double_text(d.default_value);
            if (cur == def && !std::isnan(cur) && !std::isnan(def)) continue;
            value = zt::ssb("%g", cur).c_str();
            st = solver.setOptionValue(option, cur);
            break;
        }
        default: {
            if (d.default_value.empty()) {
                // Options of files HiGHS's library does not read or write by itself: vevo's own two
                // are handled after the solve; the others are named, so that no file is expected.
                const std::string& cur = p->get_string(id);
                if (!cur.empty() && option != "write_solution_file" && option != "write_model_file") {
                    log_vevo(level_type::warning, "init", __LINE__, [&] {
                        return zt::ssb("Parameter <%s> = <%s> is not used: vevo reads and writes no file by it.",
                                       d.name, cur)
                            .c_str();
                    });
                }
                continue;
            }
            const std::string& cur = p->get_string(id);
            if (cur == d.default_value) continue;
            value = cur;
            st = solver.setOptionValue(option, cur);
            break;
        }
        }
        if (st == HighsStatus::kError) {
            log_vevo(level_type::warning, "init", __LINE__, [&] {
                return zt::ssb("Parameter <%s> = <%s> is refused by the solver; its value stays unchanged.", d.name,
                               value)
                    .c_str();
            });
        }
    }
}

void vevo_algorithm_impl::explain_highs_refusal(const std::string& file, const std::string* pipe_text) {
    // HiGHS's LP and MPS readers name neither the line nor the fault of a file they refuse: the
    // system's reader reads the same file and tells what it finds there.
    std::string extension;
    zt::str_util::get_file_extension(file, extension);
    zt::str_util::do_lower_case_string(extension);
    if (!parser_system_ || (extension != "lp" && extension != "mps")) return;
    const bool read = parser_system_->load_file_data(file, pipe_text);
    const std::string fault = parser_system_->last_fault();
    // A file the system's reader reads may hold what its road refuses as well (an infinite cost):
    // then no road solves it, and the line advises none.
    std::string refused;
    if (read) {
        HighsModel model;
        const std::shared_ptr<zt::lp::lp_storage> storage = parser_system_->get_lp_storage();
        refused = storage && hg_zt_converter().read_hg_model_from_lp_storage(*storage, model)
                      ? first_non_finite_value(model)
                      : std::string("its model cannot be made");
    }
    log_vevo(level_type::error, "load_file_data_to_storage", __LINE__, [&] {
        if (read && !refused.empty()) {
            return zt::ssb("HiGHS's reader refuses <%s>; the system's reader reads it, but %s: its road refuses "
                           "it too.",
                           file, refused)
                .c_str();
        }
        if (read) {
            return zt::ssb("HiGHS's reader refuses <%s>, which the system's reader reads as a model: run with "
                           "-vevo.use_zt_reader=true to solve it.",
                           file)
                .c_str();
        }
        if (fault.empty()) {
            return zt::ssb("HiGHS's reader refuses <%s>; the system's reader refuses it too (its lines above say why).",
                           file)
                .c_str();
        }
        return zt::ssb("HiGHS's reader refuses <%s>: %s (as the system's reader reads it).", file, fault).c_str();
    });
}

bool vevo_algorithm_impl::load_file_data_to_storage(bool use_zt_reader) {
    const zt::keld::engine_tag tag(zt::logs::module_type::vevo);   // the readers' lines are this engine's
    const std::string file = lp_file_name;
    if (file.empty()) {
        log_vevo(level_type::warning, "load_file_data_to_storage", __LINE__,
                 [] { return zt::ssb("{%s} Input LP file name is empty!", "VEVO").c_str(); });
        return false;
    }
    log_vevo(level_type::info, "load_file_data_to_storage", __LINE__,
             [&] { return zt::ssb("  Input LP file : %s", file).c_str(); });
    if (!wrapper_.get_solver()) {
        log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
                 [] { return zt::ssb("LP solver for load is not initialized!", "").c_str(); });
        return false;
    }
    zt::events::timer watch;
    watch.start();
    bool loaded = false;
    // Every reader ends its read at vevo.time_limit, counted from here, as at a stop request.
    read_time_limit_.clear();
    const double time_limit = wrapper_.get_solver()->getOptions().time_limit;
    std::optional<zt::fs::input_time_limit> read_limit;
    if (time_limit > 0 && time_limit < kHighsInf) read_limit.emplace("vevo.time_limit", time_limit);
    const auto out_of_time = [&] {
        if (!read_limit || !zt::fs::input_time_limit_passed()) return false;
        read_time_limit_ = read_limit->text();
        return true;
    };
    if (use_zt_reader) {
        if (!parser_system_) {
            log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
                     [] { return zt::ssb("Parser system is not initialized", "").c_str(); });
            return false;
        }
        loaded = parser_system_->load_file_data(file);
        // The system's reader, too, abandons the file on a stop request or at the time limit.
        if (!loaded && (zt::run_stop_requested() || out_of_time())) return false;
        // An EMS file, as vevo.write_model_file writes one, is read by HiGHS's reader only.
        std::string extension;
        if (!loaded && zt::str_util::get_file_extension(file, extension)) zt::str_util::do_lower_case_string(extension);
        if (!loaded && extension == "ems") {
            log_vevo(level_type::error, "load_file_data_to_storage", __LINE__, [&] {
                return zt::ssb("The system's readers take no EMS file <%s>: run with -vevo.use_zt_reader=false, "
                               "HiGHS's reader, to read it.",
                               file)
                    .c_str();
            });
        }
        lp_storage = parser_system_->get_lp_storage();
        if (loaded) {
            if (!lp_storage) {
                loaded = false;
            } else if (!wrapper_.set_model_from_lp_storage(*lp_storage)) {
                log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
                         [&] { return zt::ssb("Set model from LP storage failed: file <%s>", file).c_str(); });
                loaded = false;
            }
        }
    } else {
        // A pipe is read once: HiGHS's reader and the explanation of a refusal both read its text.
        std::optional<std::string> pipe_text;
        if (zt::fs::is_pipe(file) && !read_pipe_text(file, pipe_text.emplace())) {
            if (zt::run_stop_requested() || out_of_time()) return false;
            pipe_text.reset();
            log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
                     [&] { return zt::ssb("Model file <%s> cannot be read.", file).c_str(); });
        } else {
            loaded = wrapper_.load_model_from_file(file, pipe_text ? &*pipe_text : nullptr);
        }
        // HiGHS's reader abandons the file on a stop request or at the time limit: the run reports
        // a stopped load, or its time limit, and the file is not read again to explain a refusal.
        if (!loaded && (zt::run_stop_requested() || out_of_time())) return false;
        warn_about_highs_bound_readings(file, pipe_text ? &*pipe_text : nullptr);
        if (loaded) {
            lp_storage = wrapper_.get_main_lp_storage();
        } else if (!zt::fs::is_pipe(file) || pipe_text) {
            explain_highs_refusal(file, pipe_text ? &*pipe_text : nullptr);
        }
    }
    watch.stop();
    log_vevo(level_type::info, "load_file_data_to_storage", __LINE__, [&] {
        return zt::ssb("   Loading data : from LP file to LP model completed. Duration = %s",
                       zt::events::timer::get_flex(watch.elapsed_time))
            .c_str();
    });
    if (loaded && lp_storage) {
        const Highs& solver = *wrapper_.get_solver();
        const HighsLp& lp = solver.getLp();
        log_vevo(level_type::info, "load_file_data_to_storage", __LINE__, [&] {
            return zt::ssb("Input model has : rows = %d, colums = %d, non-zero cells = %d; obj_sense = %s, non-zero obj "
                           "coefs = %d (ints = %d)",
                           static_cast<int>(lp.num_row_), static_cast<int>(lp.num_col_),
                           static_cast<int>(lp.a_matrix_.numNz()), lp.sense_ == ObjSense::kMinimize ? "min" : "max",
                           solver.non_zero_cost_count(false), solver.non_zero_cost_count(true))
                .c_str();
        });
        const std::string model_file = param_string(vevo_param::write_model_file);
        if (!model_file.empty()) {
            // HiGHS writes the file; it takes only the formats it knows by the extension.
            bool written = highs_writes_model_file(model_file);
            if (!written) {
                log_vevo(level_type::error, "load_file_data_to_storage", __LINE__, [&] {
                    return zt::ssb("Model file %s not supported: vevo.write_model_file takes the extensions %s.",
                                   model_file, c_model_file_extensions)
                        .c_str();
                });
            } else {
                written = write_model_file(*wrapper_.get_solver(), model_file);
            }
            if (!written) {
                log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
                         [&] { return zt::ssb("Model file <%s> was not written.", model_file).c_str(); });
                file_unwritten_ = true;
            }
        }
        return true;
    }
    log_vevo(level_type::error, "load_file_data_to_storage", __LINE__,
             [&] { return zt::ssb("Parsing LP file failed: <%s>", file).c_str(); });
    return false;
}

int vevo_algorithm_impl::app_main() {
    int result = 0;
    if (run_guarded("app_main", [&] { result = solve_model(); })) return result;
    const int code = static_cast<int>(status);
    log_vevo(level_type::info, "app_main", __LINE__, [code] {
        return zt::ssb(" %s algorithm result = %s (%d)", "VEVO", vevo_status_word(code), code).c_str();
    });
    return code;
}

void vevo_algorithm_impl::end_with_failure(const char* function, const char* text) {
    // What the failed call held is released by now; the solver object it left behind may be
    // half-way through a run, so the next run gets a fresh one, and HiGHS's worker threads of this
    // thread are stopped, so none of them keeps a failure for a later run.
    status = zt::result_status::error;
    if (lp_solution) {
        lp_solution->set_full_x(zt::math::vec_t<double>());
        lp_solution->set_objective_value(0.0);
    }
    wrapper_.renew_solver();
    Highs::resetGlobalScheduler(true);
    log_vevo(level_type::error, function, __LINE__, [text] { return text; });
}

int vevo_algorithm_impl::solve_model() {
    status = zt::result_status::unknown;
    file_unwritten_ = false;
    wrapper_.clear_cache();
    const auto fail = [this](const char* text) {
        log_vevo(level_type::error, "app_main", __LINE__, [text] { return zt::ssb("%s", text).c_str(); });
        status = zt::result_status::error;
        return static_cast<int>(status);
    };
    if (!wrapper_.get_solver()) return fail("LP solver for solving is not initialized!");
    if (!lp_solution) return fail("LP solution is not initialized!");
    Highs& solver = *wrapper_.get_solver();

    bool model_set = false;
    const bool from_file = !lp_storage;
    // Taken before the read: a model read from a file becomes the engine's storage.
    input_key_ = input_key();
    if (from_file) {
        // The model file is HiGHS's text of the model: written over the input, it would replace
        // the user's file and lose what the writer does not keep.
        const std::string model_file = param_string(vevo_param::write_model_file);
        if (!model_file.empty() && is_same_file(lp_file_name, model_file)) {
            log_vevo(level_type::error, "app_main", __LINE__, [&] {
                return zt::ssb("vevo.write_model_file = <%s> names the input file <%s>; the input is not overwritten "
                               "and the model is not solved.",
                               model_file, lp_file_name)
                    .c_str();
            });
            status = zt::result_status::error;
            return static_cast<int>(status);
        }
        model_set = load_file_data_to_storage(param_bool(vevo_param::use_zt_reader));
    } else if (lp_storage->get_col_count() != 0) {
        // A storage without objective coefficients (a feasibility model) is solved with a zero
        // objective, and one without rows or cells (columns and bounds alone) as the model it is.
        lp_file_name = lp_storage->get_model_name();
        const std::string model_file = param_string(vevo_param::write_model_file);
        if (!model_file.empty()) {
            log_vevo(level_type::warning, "app_main", __LINE__, [&] {
                return zt::ssb("vevo.write_model_file = <%s> is not used: the model of this run comes from an LP "
                               "storage, and only a model read from a file is written.",
                               model_file)
                    .c_str();
            });
        }
        model_set = wrapper_.set_model_from_lp_storage(*lp_storage);
        if (!model_set) {
            log_vevo(level_type::error, "app_main", __LINE__,
                     [&] { return zt::ssb("Set model from LP storage failed: file <%s>", lp_file_name).c_str(); });
        }
    }
    // A stop request that came while the model loaded (or that cut the load short) ends the run
    // before the solve, as its time limit would.
    if (zt::run_stop_requested() && (model_set || from_file)) {
        log_vevo(level_type::notice, "app_main", __LINE__, [] { return zt::c_loading_stopped_text; });
        status = zt::result_status::timeout;
        // The model is whole: its solution file is that of a run stopped before it found a point
        // (the model status and no values), so no earlier run's file stands as this run's.
        if (model_set) write_unsolved_solution_file(solver);
        else remove_earlier_solution_file();
        return static_cast<int>(status);
    }
    // The read ran out of the time limit: the run ends at it.
    if (!model_set && !read_time_limit_.empty()) {
        log_vevo(level_type::notice, "app_main", __LINE__, [&] {
            return zt::ssb("The model file <%s> was not read whole within %s: the run ends at its time limit.",
                           lp_file_name, read_time_limit_)
                .c_str();
        });
        status = zt::result_status::timeout;
        remove_earlier_solution_file();
        return static_cast<int>(status);
    }
    if (!model_set) return fail("LP storage is empty or invalid.");

    zt::events::timer watch;
    watch.start();
    // The parallel MIP branches on integer columns and its node models hold rows: a model without
    // either is solved by one run.
    bool parallel = param_bool(vevo_param::pmip_use);
    const char* single_run = nullptr;
    if (parallel && integer_column_count(solver.getLp()) == 0) single_run = "integer columns";
    if (parallel && solver.getNumRow() == 0) single_run = "rows";
    if (single_run != nullptr) {
        parallel = false;
        log_vevo(level_type::info, "app_main", __LINE__, [single_run] {
            return zt::ssb("The model has no %s: it is solved by one HiGHS run, not by the parallel MIP.", single_run)
                .c_str();
        });
    }
    if (parallel) {
        status = static_cast<zt::result_status>(run_parallel_mip());
    } else {
        warn_if_relaxation_only(solver);
        install_stop_interrupt(solver);
        const HighsStatus ran = solver.run();
        solver.setCallback(HighsCallbackFunctionType(), nullptr);
        const int model_status = static_cast<int>(solver.getModelStatus());
        status = vevo_wrapper::get_result_status_from_model_status(model_status);
        // A run HiGHS refused before it solved (its error line says why) sets no model status:
        // an error, not an unknown answer.
        if (ran == HighsStatus::kError && solver.getModelStatus() == HighsModelStatus::kNotset)
            status = zt::result_status::error;
        const zt::lp::lp_solution& hg_solution = wrapper_.get_main_lp_solution();
        lp_solution->set_full_x(hg_solution.get_full_x());
        lp_solution->set_objective_value(hg_solution.get_objective_value());
        log_vevo(level_type::info, "app_main", __LINE__, [&] {
            return zt::ssb("%s model status = %s (%d);  base time = %.3f sec", "VEVO",
                           solver.modelStatusToString(solver.getModelStatus()), model_status, solver.getRunTime())
                .c_str();
        });
        // HiGHS keeps its last iterate after a limit: a run that ends without an optimum answers with
        // it only when it is feasible.
        const bool answered = status == zt::result_status::optimum || status == zt::result_status::sat;
        if (!answered && solver.getInfo().primal_solution_status != kSolutionStatusFeasible)
            lp_solution->set_full_x(zt::math::vec_t<double>());
    }
    // An infeasible or unbounded model has no solution to hand on: the engine holds no point, so a
    // witness interpreter reads no values from it.
    if (status == zt::result_status::unsat || status == zt::result_status::unsat_core)
        lp_solution->set_full_x(zt::math::vec_t<double>());
    watch.stop();

    // The objective of the returned point in the model HiGHS solved: linear costs, the quadratic
    // part of a QP and the offset.
    const HighsLp& lp = solver.getLp();
    const std::vector<double>& x = lp_solution->get_full_x().data;
    const size_t n = std::min<size_t>(lp.col_cost_.size(), x.size());
    double objective = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double c = lp.col_cost_[i];
        const double v = x[i];
        if (std::fabs(c) <= c_zero || std::fabs(v) <= c_zero) continue;
        objective += c * v;
    }
    objective += quadratic_objective(solver.getModel().hessian_, x);
    objective += lp.offset_;
    lp_solution->set_objective_value(objective);
    const int code = static_cast<int>(status);
    log_vevo(level_type::info, "app_main", __LINE__, [&]() -> const char* {
        return zt::ssb(" %s algorithm result = %s (%d)", "VEVO", vevo_status_word(code), code).c_str();
    });
    log_vevo(level_type::notice, "app_main", __LINE__, [&] {
        return zt::ssb("    Full solution size = %zd;  model objective value = %.9f {%s} ___ solving time = %s",
                       static_cast<int64_t>(x.size()), objective,
                       lp.sense_ == ObjSense::kMaximize ? "max" : "min",
                       zt::events::timer::get_flex(watch.elapsed_time))
            .c_str();
    });
    const std::string solution_file = param_string(vevo_param::write_solution_file);
    const std::string path = solution_file_path(lp.model_name_, solution_file);
    if (!solution_file.empty() && path.empty()) {
        log_vevo(level_type::error, "app_main", __LINE__, [&] {
            return zt::ssb("vevo.write_solution_file = <%s> names a folder, not a file: no solution file is written.",
                           solution_file)
                .c_str();
        });
        file_unwritten_ = true;
    } else if (!solution_file.empty()) {
        // A run that ended at a limit or on a stop request writes what it holds; the file's model
        // status tells it from an optimum. The engine's own solver object took no part in the
        // parallel run and holds no solution: the parallel solution is written through a solver
        // object of the model with every column fixed at its value, so the file carries that point
        // and its status. Without one no file is written.
        bool written = true;
        if (!parallel) {
            written = solver.writeSolution(path, 0) != HighsStatus::kError;
        } else if (!x.empty() && x.size() == static_cast<size_t>(lp.num_col_)) {
            HighsLp fixed = lp;
            fixed.col_lower_ = x;
            fixed.col_upper_ = x;
            Highs writer;
            writer.setOptionValue("output_flag", false);
            writer.passModel(fixed);
            writer.run();
            // The fixed model's own status is an optimum: a parallel run that ended at its limit or
            // on a stop request gives the file its own, so the point is not taken for an optimum.
            if (status == zt::result_status::optimum) {
                written = writer.writeSolution(path, 0) != HighsStatus::kError;
            } else {
                const HighsModelStatus ended = zt::run_stop_requested() ? HighsModelStatus::kInterrupt
                                               : status == zt::result_status::timeout
                                                   ? HighsModelStatus::kTimeLimit
                                                   : HighsModelStatus::kUnknown;
                written = write_solution_with_status(writer, path, writer.modelStatusToString(ended));
            }
        } else {
            log_vevo(level_type::warning, "app_main", __LINE__, [] {
                return zt::ssb("No parallel MIP solution: the solution file is not written.", "").c_str();
            });
        }
        if (!written) {
            log_vevo(level_type::error, "app_main", __LINE__,
                     [&] { return zt::ssb("Solution file <%s> was not written.", path).c_str(); });
            file_unwritten_ = true;
        } else {
            note_written_solution(input_key_, solution_file, path);
        }
    }
    // The answer stays logged and stored; a file that a parameter asks for and that is missing makes
    // the run an error all the same, so no caller takes the run as complete.
    if (file_unwritten_) {
        log_vevo(level_type::error, "app_main", __LINE__, [&] {
            // A stopped run ends as stopped all the same (the frame's rule): the line names that end.
            const int ends = static_cast<int>(zt::unwritten_file_status());
            if (ends != 101)
                return zt::ssb("A file named by the parameters was not written; the run was stopped on request and "
                               "ends with %s (%d).",
                               vevo_status_word(ends), ends)
                    .c_str();
            return zt::ssb("A file named by the parameters was not written: the result status is %s (%d) instead of "
                           "%s (%d).",
                           vevo_status_word(101), 101, vevo_status_word(code), code)
                .c_str();
        });
        answer_before_unwritten_file = static_cast<zt::result_status>(code);
        status = zt::result_status::error;
        return static_cast<int>(status);
    }
    return code;
}

void vevo_algorithm_impl::write_unsolved_solution_file(Highs& solver) {
    const std::string solution_file = param_string(vevo_param::write_solution_file);
    if (solution_file.empty()) return;
    const std::string path = solution_file_path(solver.getLp().model_name_, solution_file);
    if (path.empty()) return;
    if (!write_solution_with_status(solver, path, solver.modelStatusToString(HighsModelStatus::kInterrupt))) {
        log_vevo(level_type::error, "app_main", __LINE__,
                 [&] { return zt::ssb("Solution file <%s> was not written.", path).c_str(); });
        return;
    }
    note_written_solution(input_key_, solution_file, path);
}

std::string vevo_algorithm_impl::input_key() const {
    if (lp_storage)
        return "storage " + std::to_string(reinterpret_cast<uintptr_t>(lp_storage.get())) + " " +
               lp_storage->get_model_name();
    return "file " + lp_file_name;
}

void vevo_algorithm_impl::remove_earlier_solution_file() {
    const std::string solution_file = param_string(vevo_param::write_solution_file);
    if (solution_file.empty()) return;
    std::string path;
    {
        const std::lock_guard<std::mutex> hold(written_solution_mutex());
        const written_solution& last = last_written_solution();
        if (last.input != input_key_ || last.value != solution_file) return;
        path = last.path;
        last_written_solution() = written_solution{};
    }
    std::error_code ec;
    if (std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::regular) return;
    if (!std::filesystem::remove(path, ec) || ec) return;
    log_vevo(level_type::notice, "app_main", __LINE__, [&] {
        return zt::ssb("Solution file <%s> of an earlier run of this input is removed: the run was stopped before "
                       "it read its model, and has no solution file of its own.",
                       path)
            .c_str();
    });
}

void vevo_algorithm_impl::end_unstarted() {
    input_key_ = input_key();
    remove_earlier_solution_file();
    status = zt::result_status::abort;
}

void vevo_algorithm_impl::destroy() {
    wrapper_.clear_solver_model();
    parser_system_.reset();
    initialised_.store(false);
}

vevo_algorithm::vevo_algorithm() {
    impl_ = std::make_shared<vevo_algorithm_impl>();
    if (zt::store::i_param_manager* p = params()) vevo_param::init_map(*p);
}

bool vevo_algorithm::is_enabled() const {
    return is_enable();
}

bool vevo_algorithm::is_enable() {
    return param_bool(vevo_param::algorithm_enable);
}

std::shared_ptr<vevo_algorithm_impl> vevo_algorithm::get_impl() const {
    return std::dynamic_pointer_cast<vevo_algorithm_impl>(impl_);
}

std::shared_ptr<zt::algorithm_base> make_vevo_algorithm() {
    return std::make_shared<vevo_algorithm>();
}

} // namespace linhg
