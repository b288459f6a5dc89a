/*
 * Drives an LP run through a fixed order of calls: init_memory creates the parts, init prepares
 * the parser system and the simplex front, app_main passes a storage to the front and reports,
 * destroy drops those two again. The storage in lp_storage links reading and solving: app_main
 * takes it when the front can load it and otherwise has parse_input fill it. A step that fails
 * returns at once and leaves in place what earlier steps created.
 */
#include "engines/lp/keld/keld_algorithm_impl.h"

#include <string>

#include "core/dispatcher.h"
#include "core/run_stop.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/keld_log.h"
#include "engines/lp/keld/keld_param.h"
#include "model/lp_storage.h"

namespace zt::keld {

using zt::logs::level_type;

namespace {

// Returned by app_main on failure, next to the status error; a stopped read returns the timeout
// status value instead.
constexpr int c_error_status = 101;

void log_error_text(const char* function, int line, const char* text) {
    log_keld(level_type::error, function, line, [text] { return zt::ssb("%s", text).c_str(); });
}

// The line logged is the one of this helper for all callers, so only the name in the text tells
// the failed allocations apart.
void log_allocation_error(const char* what) {
    log_keld(level_type::error, "init_memory", __LINE__,
             [what] { return zt::ssb("Memory allocation error for <%s>!", what).c_str(); });
}

} // namespace

keld_algorithm_impl::keld_algorithm_impl() : zt::algorithm_general("KELD") {}

keld_algorithm_impl::~keld_algorithm_impl() {
    simplex_solver_.reset();
    pmip_.reset();
    parser_system_.reset();
}

const char* keld_algorithm_impl::get_full_name() const {
    return c_keld_full_name;
}

const char* keld_algorithm_impl::get_lib_version() const {
    return "0.2.6";
}

const char* keld_algorithm_impl::get_copyright() const {
    return "Copyright (c) talvex developers";
}

// The base class allocates first, and its failure ends the call before any member here is touched.
// The method can run again on a live object: each assignment then replaces the earlier part.
bool keld_algorithm_impl::init_memory() {
    if (!zt::algorithm_general::init_memory()) return false;
    parser_system_ = std::make_shared<lp_parser_system>();
    if (!parser_system_) {
        log_allocation_error("lp_parser_system");
        return false;
    }
    pmip_ = std::make_shared<pmip::pm_controller>();
    if (!pmip_) {
        log_allocation_error("PMIP controller");
        return false;
    }
    if (simplex_solver_) {
        log_keld(level_type::notice, "init_memory", __LINE__,
                 [] { return zt::ssb("Previous <simplex_solver> will be destroyed.", "").c_str(); });
    }
    // The new front is complete before the assignment gives up the old one; a holder of the
    // pointer from get_simplex_solver keeps the old one alive.
    simplex_solver_ = std::make_shared<simplex_solver>(zt::algorithm_general::get_name() + "_algorithm");
    if (!simplex_solver_) {
        log_allocation_error("simplex_solver");
        return false;
    }
    return true;
}

// Needs a successful init_memory before it, as a missing parser system or front ends it with
// false. initialised_ turns true only after both have been initialised.
bool keld_algorithm_impl::init() {
    show_info();
    zt::global_root* root = zt::global_root::s_instance;
    // Set before the parser system and the front start, so that their lines already follow the
    // configured level. Without a root, log manager or parameter manager the level stays as it
    // was.
    if (root != nullptr && root->log_manager() != nullptr && root->param_manager() != nullptr)
        root->log_manager()->set_module_verbose(zt::logs::module_type::keld, root->param_manager()->get_int(318));
    if (!parser_system_) {
        log_error_text("init", __LINE__, "Parser system is not initialized");
        return false;
    }
    if (!parser_system_->init()) {
        log_error_text("init", __LINE__, "Parser system initialization error!");
        return false;
    }
    if (!simplex_solver_) {
        log_error_text("init", __LINE__, "Simplex solver is not initialized");
        return false;
    }
    if (!simplex_solver_->init()) {
        log_error_text("init", __LINE__, "Simplex solver initialization error!");
        return false;
    }
    initialised_.store(true);
    return true;
}

// Replaces lp_storage only after a successful read; on failure the earlier pointer stays. False
// stands for an empty name, a missing parser system, a stopped read and a broken file alike, so
// the caller has to ask for the stop request itself.
bool keld_algorithm_impl::parse_input() {
    const std::string file = lp_file_name;
    if (file.empty()) {
        log_error_text("parse_input", __LINE__, "Input LP file name is empty.");
        return false;
    }
    log_keld(level_type::notice, "parse_input", __LINE__, [] {
        return zt::ssb("----- ------------------------------ [SECTION = parsing] -------------------------------------------",
                       "")
            .c_str();
    });
    if (!parser_system_) {
        log_error_text("parse_input", __LINE__, "Parser system is not initialized");
        return false;
    }
    zt::events::timer watch;
    watch.start();
    const bool loaded = parser_system_->load_file_data(file);
    // Stopped before the result is looked at, so the duration is logged for failed reads too.
    watch.stop();
    log_keld(level_type::info, "parse_input", __LINE__, [&] {
        return zt::ssb("Parsing LP file is finished. Parsing duration = %s",
                       zt::events::timer::get_flex(watch.elapsed_time))
            .c_str();
    });
    if (loaded) {
        lp_storage = parser_system_->get_lp_storage();
        return true;
    }
    // Asked only after a failed load: a file that was read completely is kept even if a stop
    // request came in meanwhile.
    if (zt::run_stop_requested()) {
        log_keld(level_type::notice, "parse_input", __LINE__, [] { return zt::c_loading_stopped_text; });
        return false;
    }
    log_keld(level_type::error, "parse_input", __LINE__,
             [&] { return zt::ssb("Parsing LP file failed: <%s>", file).c_str(); });
    return false;
}

// Each early exit sets status and returns a code, so both are settled on whichever path the run
// ends.
int keld_algorithm_impl::app_main() {
    status = zt::result_status::unknown;
    const auto fail = [this] {
        status = zt::result_status::error;
        return c_error_status;
    };
    if (!simplex_solver_) {
        log_error_text("app_main", __LINE__, "Simplex solver is missing!");
        return fail();
    }
    // The order of the two tests matters: a loadable storage from the caller is used as it is, and
    // the input file is read only when there is none.
    if (!simplex_solver::is_loadable(lp_storage) && !parse_input()) {
        // A read given up on a stop request ends as at a time limit, not as an error.
        if (zt::run_stop_requested()) {
            status = zt::result_status::timeout;
            return static_cast<int>(zt::result_status::timeout);
        }
        log_keld(level_type::error, "app_main", __LINE__, [] {
            return zt::ssb("Error parsing input data from LP storage. Returned (%d)", c_error_status).c_str();
        });
        return fail();
    }
    // A successful parse stores whatever get_lp_storage returned, so the pointer is tested before
    // the column search dereferences it.
    if (!lp_storage) {
        log_keld(level_type::error, "app_main", __LINE__,
                 [] { return zt::ssb("LP storage is empty. (%d)", c_error_status).c_str(); });
        return fail();
    }
    // The simplex solves continuous models and keeps no semi-integer kind: solved as another kind,
    // the answer would be another model's.
    const uint64_t semi_integer = lp_storage->find_first_var_of_type(zt::lp::var_type::semi_integer);
    if (semi_integer != zt::lp::no_index) {
        log_keld(level_type::error, "app_main", __LINE__, [&] {
            return zt::ssb("Column <%s> is semi-integer; KELD does not take semi-integer columns. (%d)",
                           lp_storage->get_col_info(semi_integer).get_name(), c_error_status)
                .c_str();
        });
        return fail();
    }
    zt::events::timer watch;
    watch.start();
    if (!simplex_solver_->load_from_storage(lp_storage)) {
        log_keld(level_type::error, "app_main", __LINE__, [&] {
            return zt::ssb("Unable to load data from LP storage: %s", lp_storage->to_string()).c_str();
        });
        return fail();
    }
    watch.stop();
    log_keld(level_type::info, "app_main", __LINE__, [&] {
        return zt::ssb("   Loading data : from LP storage to LP model completed. Duration = %s",
                       zt::events::timer::get_flex(watch.elapsed_time))
            .c_str();
    });
    // Runs only after a successful load, since every failure above has returned.
    simplex_solver_->verify();
    simplex_solver_->section("result");
    // Taken once, so the logged code and the returned one are the same number.
    const int code = static_cast<int>(status);
    log_keld(level_type::info, "app_main", __LINE__, [&] {
        return zt::ssb("%s algorithm result = %d (%s)", zt::algorithm_general::get_name(), code, zt::result_status_to_short_string(status))
            .c_str();
    });
    const zt::events::timer& t = simplex_solver_->get_solving_timer();
    log_keld(level_type::info, "app_main", __LINE__, [&] {
        return zt::ssb("%s solving time = %s", zt::algorithm_general::get_name(),
                       zt::events::timer::get_flex(t.stop_time - t.start_time))
            .c_str();
    });
    simplex_solver_->show_result();
    return code;
}

// Also clears initialised_, so init_memory and init have to run again before the next app_main.
// The parallel MIP controller is kept until init_memory replaces it or the destructor runs.
void keld_algorithm_impl::destroy() {
    simplex_solver_.reset();
    parser_system_.reset();
    initialised_.store(false);
}

} // namespace zt::keld
