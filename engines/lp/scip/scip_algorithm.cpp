/*
 * Connects the SCIP solver to the engine framework: it registers the solver's parameters, prepares
 * a parser and a library loader, and reads an LP file into storage. The outer scip_algorithm owns
 * a shared scip_algorithm_impl, which does the work. The parser system is the state that the steps
 * share: init_memory() creates it, init() initialises it, load_file_data_to_storage() reads
 * through it and destroy() drops it. They need to run in that order, because the later steps
 * return false when the parser is missing.
 */
#include "engines/lp/scip/scip_algorithm.h"

#include <map>
#include <new>

#include "core/dispatcher.h"
#include "core/log_manager.h"
#include "core/param_desc.h"
#include "core/root.h"
#include "core/static_string.h"
#include "engines/lp/lp_engine_handles.h"

namespace scipa {

using zt::logs::level_type;

namespace {

void log_scip(level_type level, const char* function, int line, const std::function<const char*()>& text) {
    zt::logs::print_log(level, zt::logs::module_type::scip, 0, function, line, text);
}

// Returns null while no global root exists, so each caller tests the pointer before using it.
zt::store::i_param_manager* params() {
    zt::global_root* root = zt::global_root::s_instance;
    return root != nullptr ? root->param_manager() : nullptr;
}

} // namespace

// Merges the descriptors into the manager under the same keys that the getters here use, so a key
// and its value type must stay in step with the get_bool() or get_string() call that reads it.
void scip_param::init_map(zt::store::i_param_manager& manager) {
    using zt::store::param_desc;
    using zt::store::value_type;
    manager.merge_map({
        {algorithm_enable, param_desc("scip.algorithm_enable", "false", "false", "true", value_type::vt_bool,
                                      "Enable/disable SCIP solver", false)},
        {use_zt_reader, param_desc("scip.use_zt_reader", "true", "false", "true", value_type::vt_bool,
                                   "Usage ZT reader for MPS and LP files reading", false)},
        {lib_scip_path, param_desc("scip.lib_scip_path", "libscip.dll", "", "", value_type::vt_string,
                                   "Full path of SCIP dynamic library (libscip.dll, libscip.so)", false)},
    });
}

scip_algorithm_impl::scip_algorithm_impl() : zt::algorithm_general("SCIP") {}

const char* scip_algorithm_impl::get_full_name() const {
    return "SCIP - Solving Constraint Integer Programs";
}

const char* scip_algorithm_impl::get_lib_version() const {
    return "9.2.3(SCIP_VERSION_API)";
}

const char* scip_algorithm_impl::get_copyright() const {
    return "SCIP Optimization Suite, Copyright (c) Zuse Institute Berlin (ZIB)";
}

// A failure in the base class or in the allocation sets status to error. A library failure only
// returns false and leaves status alone, so callers must check the result as well as status.
bool scip_algorithm_impl::init_memory() {
    if (!zt::algorithm_general::init_memory()) {
        status = zt::result_status::error;
        return false;
    }
    // Dropped first so that a throwing allocation leaves a null pointer, not the parser of an
    // earlier run.
    parser_system_.reset();
    try {
        parser_system_ = std::make_shared<zt::keld::lp_parser_system>();
    } catch (const std::bad_alloc&) {
        // Out of memory is the run's failure, unlike the library that this system never loads.
        log_scip(level_type::error, "init_memory", __LINE__,
                 [] { return zt::ssb("Memory allocation error for lp_parser_system!", "").c_str(); });
        status = zt::result_status::error;
        return false;
    }
    return load_scip_library();
}

bool scip_algorithm_impl::load_scip_library() {
    // Without a parameter manager the path is empty, and it is still handed to the loader, whose
    // answer decides the outcome.
    zt::store::i_param_manager* p = params();
    const std::string path = p != nullptr ? p->get_string(scip_param::lib_scip_path) : std::string();
    // The loader records the path and opens nothing, so a configured path can never run code.
    if (loader_.load_dynamic_library(path)) {
        if (init_function_names()) return true;
        log_scip(level_type::error, "load_scip_library", __LINE__,
                 [&] { return zt::ssb("Error getting function pointers from library <%s>", path).c_str(); });
    } else {
        log_scip(level_type::error, "load_scip_library", __LINE__,
                 [&] { return zt::ssb("Dynamic library <%s> loading error.", path).c_str(); });
    }
    // Both failure branches end here, while success has already returned with the loader still
    // holding its state.
    loader_.free_library();
    return false;
}

bool scip_algorithm_impl::init_function_names() {
    return true;
}

// Needs a successful parser allocation in init_memory() first. The flag is set last, so a failed
// call never turns it on.
bool scip_algorithm_impl::init() {
    show_info();
    if (!parser_system_) {
        log_scip(level_type::error, "init", __LINE__, [] { return zt::ssb("Parser system is not initialized", "").c_str(); });
        return false;
    }
    if (!parser_system_->init()) {
        log_scip(level_type::error, "init", __LINE__,
                 [] { return zt::ssb("Parser system initialization error!", "").c_str(); });
        return false;
    }
    initialised_.store(true);
    return true;
}

int scip_algorithm_impl::app_main() {
    status = zt::result_status::unknown;
    return 0;
}

// After this, init() alone is not enough: init_memory() has to build a new parser first.
// lp_storage is not touched here.
void scip_algorithm_impl::destroy() {
    parser_system_.reset();
    initialised_.store(false);
}

bool scip_algorithm_impl::load_file_data_to_storage() {
    const std::string file = lp_file_name;
    // This return comes before the reset below, so an empty name leaves the previously loaded
    // lp_storage in place.
    if (file.empty()) {
        log_scip(level_type::warning, "load_file_data_to_storage", __LINE__,
                 [] { return zt::ssb("{%s} Input LP file name is empty!", "SCIP").c_str(); });
        return false;
    }
    log_scip(level_type::info, "load_file_data_to_storage", __LINE__,
             [&] { return zt::ssb("  Input LP file : %s", file).c_str(); });
    // Cleared before the parser check so that a missing parser cannot leave an earlier model
    // looking like the result of this load.
    lp_storage.reset();
    if (!parser_system_) {
        log_scip(level_type::error, "load_file_data_to_storage", __LINE__,
                 [] { return zt::ssb("Parser system is not initialized", "").c_str(); });
        return false;
    }
    zt::events::timer watch;
    watch.start();
    const bool ok = parser_system_->load_file_data(file);
    // Fetched even when parsing failed, so a non-null lp_storage does not prove success; rely on
    // the return value.
    lp_storage = parser_system_->get_lp_storage();
    watch.stop();
    log_scip(level_type::info, "load_file_data_to_storage", __LINE__, [&] {
        return zt::ssb("   Loading data : from LP file to LP storage completed. Duration = %s",
                       zt::events::timer::get_flex(watch.elapsed_time))
            .c_str();
    });
    if (!ok) {
        log_scip(level_type::error, "load_file_data_to_storage", __LINE__,
                 [&] { return zt::ssb("Parsing LP file failed: <%s>", file).c_str(); });
        return false;
    }
    // A parser that reports success may still hand back no storage, and that counts as a failed
    // load too.
    if (!lp_storage) {
        log_scip(level_type::error, "load_file_data_to_storage", __LINE__,
                 [&] { return zt::ssb("LP storage is empty - loading from file <%s>", file).c_str(); });
        return false;
    }
    return true;
}

scip_algorithm::scip_algorithm() {
    impl_ = std::make_shared<scip_algorithm_impl>();
    // Registration is skipped when there is no manager; is_enable() then reports false for as long
    // as none exists.
    if (zt::store::i_param_manager* p = params()) scip_param::init_map(*p);
}

bool scip_algorithm::is_enabled() const {
    return is_enable();
}

// Reads the parameter on every call and caches nothing, so a changed setting shows at once. It
// needs no instance.
bool scip_algorithm::is_enable() {
    zt::store::i_param_manager* p = params();
    return p != nullptr && p->get_bool(scip_param::algorithm_enable);
}

// Creating the object also registers the parameters, through the constructor.
std::shared_ptr<zt::algorithm_base> make_scip_algorithm() {
    return std::make_shared<scip_algorithm>();
}

} // namespace scipa
