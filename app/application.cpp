// Application start-up: names and paths, the initialisation chain, the log file and the banners.
#include "app/application.h"

#include <vector>

#include "app/core_param.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/network_manager.h"
#include "core/param_manager.h"
#include "core/product_info.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/string_utils.h"
#include "core/user_and_system_info.h"

namespace zt {

using logs::level_type;
using logs::module_type;

namespace {

// Matched against the whole configuration name in init_config(). It switches reading off, whereas
// an empty name selects the default file.
constexpr const char* c_no_config = "(no)";

// Drops the line when there is no root, so callers such as init_uuid() need no check of their own.
void log_core(global_root* root, level_type level, const char* function, int line,
              const std::function<const char*()>& text) {
    if (root != nullptr) root->log_manager()->print_log(level, module_type::core, 0, function, line, text);
}

const char* bool_text(bool value) {
    return value ? "true" : "false";
}

} // namespace

// The build stamp is the moment this source file was compiled, not the moment of linking. The
// start time is taken here too, so the banner shows when the object was constructed, however much
// later begin_one() runs.
application::application() {
    build_stamp_ = get_build_time(__DATE__, __TIME__);
    root_ = global_root::create_instance(this);
    get_cur_date_time(start_time_);
}

// Call it before init_parameters(): the default configuration name and the log file name are both
// built from app_name_. Without a root the name stays "app" and the product folder stays empty.
void application::set_app_name(const std::string& name) {
    if (root_ == nullptr) return;
    app_name_ = name;
    product_dir_ = user_and_system_info().get_program_data_product_folder();
}

uint32_t application::get_pid() const {
    return user_and_system_info().get_cur_process_id();
}

std::string application::get_common_ims_queue_name() const {
    if (root_ == nullptr) return std::string();
    return root_->param_manager()->get_string(core_param::syslog_server);
}

// Dereferences the root unchecked; main_init() has tested it before calling.
void application::init_core_param_map() {
    core_param::init_map(*root_->param_manager());
}

bool application::main_init() {
    if (root_ == nullptr) return false;
    // Initialised again after a stop: the next stop tears the services down again (without a run
    // between, nothing else clears the flag).
    stopped_.store(false);
    // A failure here does not end the call: the paths are still read and the core parameters still
    // registered, and the caller gets this result at the end.
    const bool services_ok = root_->init();
    // Cleared first so that a repeated initialisation that cannot read the process path leaves
    // empty texts rather than those of the previous one.
    app_full_path_.clear();
    app_full_dir_.clear();
    current_dir_.clear();
    app_exec_name_.clear();
    const user_and_system_info info;
    std::string path;
    if (info.get_process_name(get_pid(), path)) {
        app_full_path_ = path;
        // One buffer serves both calls, and each member is assigned only if its own call
        // succeeded, so the directory cannot end up as the executable's name.
        std::string part;
        if (str_util::get_directory_from_path(path, part)) app_full_dir_ = part;
        if (str_util::get_file_name_from_path(path, part)) app_exec_name_ = part;
    }
    current_dir_ = root_->file_system()->get_current_dir();
    // Has to precede init_parameters(), because names that are not registered are warned about and
    // skipped there.
    init_core_param_map();
    return services_ok;
}

// Four keys are taken out by name and the rest become parameters: a map with arg0, c, cnf and k,
// when no CNF file was named before, leaves only k for fill_params(). The order of the calls
// matters: the log file name and the outputs depend on parameters that the configuration file and
// the map may both set.
bool application::init_parameters(const string_map& values) {
    string_map rest = values;
    if (auto it = rest.find("arg0"); it != rest.end()) {
        set_arg_app_path(it->second);
        rest.erase(it);
    }
    // An empty value does not count as a name given by the user: init_config() then falls back to
    // the default file and stays quiet if it is missing.
    if (auto it = rest.find("c"); it != rest.end()) {
        set_config_file(it->second);
        rest.erase(it);
    }
    // A file name given before (set_cnf_file, set_lp_file) wins; the key then reaches the
    // parameter manager like any other.
    if (auto it = rest.find("cnf"); it != rest.end() && cnf_file_.empty()) {
        set_cnf_file(it->second);
        rest.erase(it);
    }
    if (auto it = rest.find("lp"); it != rest.end() && lp_file_.empty()) {
        set_lp_file(it->second);
        rest.erase(it);
    }
    // Until the logging parameters are read and applied, console lines wait: a warning about a
    // parameter must not reach a console that those same parameters switch off.
    if (root_ != nullptr) root_->log_manager()->hold_console_output(true);
    // The result is not used, since start-up goes on without a configuration file. Reading it
    // before fill_params() lets a key from the map be set after the file's value for the same
    // parameter.
    init_config();
    fill_params(rest);
    init_log_file();
    // Ends the console hold begun above. An early return added between the two would leave console
    // lines waiting.
    begin_one();
    return true;
}

bool application::init_config() {
    // With the initial application name this gives "app.cfg". The default is stored without
    // marking it as named by the user, and once stored it no longer follows a later change of the
    // application name.
    if (config_file_name_.empty()) config_file_name_ = get_app_name() + ".cfg";
    if (config_file_name_ == c_no_config) return false;
    if (root_ == nullptr) return false;
    store::i_param_manager* params = root_->param_manager();
    const bool read = params->init_config(config_file_name_);
    // A missing file is skipped; one the user named gets a line saying so.
    if (config_file_named_ && !params->config_file_exist()) {
        log_core(root_, level_type::warning, "init_config", __LINE__, [&] {
            return ssb("Configuration file <%s> does not exist; it is skipped.", config_file_name_).c_str();
        });
    }
    return read;
}

void application::fill_params(const string_map& values) {
    if (values.empty() || root_ == nullptr) return;
    root_->param_manager()->set_values_from_str_map(values);
}

// Builds a new name on each call that has file logging or dumping on, so calling it again moves
// the log to another file. It needs the logging parameters to be final, because the folder and
// both switches are read here.
void application::init_log_file() {
    if (root_ == nullptr || app_name_.empty()) return;
    store::i_param_manager* params = root_->param_manager();
    // Nothing will be written to a file: the log manager takes its settings without a name, and no
    // folder is made. A start that finds file logging switched on names the file then.
    log_file_unnamed_ =
        !params->get_bool(core_param::log_file_enable) && !params->get_bool(core_param::log_stdout_dumped);
    // The flag is kept for apply_log_params(), which otherwise names a file only when the folder
    // changes.
    if (log_file_unnamed_) {
        root_->log_manager()->set_log_file("");
        return;
    }
    date_and_time now;
    get_cur_date_time(now);
    const std::string date =
        ssb("%04d-%02d-%02d_%02d-%02d-%02d", now.year, now.month, now.day, now.hour, now.minute, now.second)
            .c_str();
    // Taken through read_log_params() so that the folder used here is the same derived text that
    // apply_log_params() compares.
    const std::string folder = read_log_params().folder;
    const char* suffix = params->is_debug_build() ? "d" : "";
    // With folder "logs", application "app" and process 42 this gives "logs/", the date and time,
    // then "_app_[42]", plus "d" in a debug build. The time has whole seconds only, so two calls
    // within one second give the same name if the folder is unchanged. The name carries no
    // extension; begin_two() adds ".log" when it shows it.
    const std::string name = ssb("%s/%s_%s_[%d]%s", folder, date, app_name_, get_pid(), suffix).c_str();
    root_->log_manager()->set_log_file(name);
}

// Without a root the defaults of the structure come back, with console and file output on and an
// empty folder.
application::log_params application::read_log_params() const {
    log_params now;
    if (root_ == nullptr) return now;
    store::i_param_manager* params = root_->param_manager();
    now.vs = params->get_bool(core_param::log_vs_enable);
    now.console = params->get_bool(core_param::log_console_enable);
    now.file = params->get_bool(core_param::log_file_enable);
    now.dumped = params->get_bool(core_param::log_stdout_dumped);
    now.folder = params->get_string(core_param::log_file_folder);
    // An empty folder is the current one, like any relative folder (not the root of the file system).
    if (now.folder.empty()) now.folder.push_back('.');
    // Must follow the replacement of the empty folder: an empty setting becomes "./linux" and
    // "logs" becomes "logs/linux". In the other order an empty setting would give "/linux", at the
    // root of the file system.
    if (params->get_bool(core_param::log_os_ext_folder)) now.folder += "/linux";
    now.console_level = params->get_string(core_param::log_console_output_level);
    now.file_level = params->get_string(core_param::log_file_output_level);
    return now;
}

// Works on the difference from applied_log_params_, which begin_one() fills first. A change of the
// file switch does not turn file output on or off here; begin_two() does that.
void application::apply_log_params() {
    if (root_ == nullptr) return;
    const log_params now = read_log_params();
    if (now == applied_log_params_) return;
    logs::i_log_manager* log = root_->log_manager();
    log->enable_vs_output(now.vs);
    log->enable_console_output(now.console);
    // A log file of its own in the new folder (the lines so far stay in the old one); naming it
    // reads the levels.
    const bool named =
        (now.file || now.dumped) && (log_file_unnamed_ || now.folder != applied_log_params_.folder);
    // For example, going from folder "logs" to "out" with file logging on names a new file, while
    // a change of the console level alone only makes the log manager read its levels again.
    if (named) {
        init_log_file();
    } else if (now.console_level != applied_log_params_.console_level ||
               now.file_level != applied_log_params_.file_level) {
        log->read_level_params();
    }
    // Repeated after a new log name even if the dump setting is unchanged, so it has to come after
    // init_log_file().
    if (named || now.dumped != applied_log_params_.dumped) log->enable_stdout_file(now.dumped);
    // Stored last, because the comparisons above need the previous values.
    applied_log_params_ = now;
}

// The text is stored before it is checked, so a refused one is still returned by get_uuid_str(),
// while the incoming queue name keeps its former value. Without the check any text is accepted and
// uuid_ is left as it was.
bool application::init_uuid(const std::string& text, bool check) {
    uuid_text_ = text;
    if (check) {
        uuid_.set(text);
        // The check relies on set() leaving a nil value for a text it cannot read.
        if (uuid_.is_nil()) {
            log_core(root_, level_type::error, "init_uuid", __LINE__, [&] {
                return ssb("          error : Input termConnection (uuid) has invalid format: <%s>", text).c_str();
            });
            log_core(root_, level_type::error, "init_uuid", __LINE__,
                     [&] { return ssb("          error : <%s> cannot be initialized.", get_app_name()).c_str(); });
            return false;
        }
    }
    incoming_queue_name_ = uuid_text_;
    log_core(root_, level_type::info, "init_uuid", __LINE__, [&] {
        return ssb("     input uuid : %s   [UUID] and [incoming_ims_queue_name]", uuid_text_).c_str();
    });
    return true;
}

// Sets the outputs from the parameters first and writes the banner afterwards, so the banner
// already obeys them. File output is only ever switched off here; switching it on and flushing is
// left to begin_two().
void application::begin_one() {
    if (root_ == nullptr) return;
    store::i_param_manager* params = root_->param_manager();
    logs::i_log_manager* log = root_->log_manager();
    const user_and_system_info info;
    // Lowered first, so that it stays false when the console is disabled or cannot be activated;
    // begin_three() reports it.
    console_activated_.store(false);
    log->enable_vs_output(params->get_bool(core_param::log_vs_enable));
    const bool console = params->get_bool(core_param::log_console_enable);
    log->enable_console_output(console);
    log->enable_stdout_file(params->get_bool(core_param::log_stdout_dumped));
    // The baseline for apply_log_params(): later calls act only on settings that differ from
    // these.
    applied_log_params_ = read_log_params();
    log->hold_console_output(false);
    // With the log file switched off nothing may reach it, not even the lines logged before the
    // run starts (a full buffer is flushed on its own).
    if (!params->get_bool(core_param::log_file_enable)) log->enable_file_output(false);
    if (console) console_activated_.store(info.activate_console());
    // Once the banner is out, a further call only renews the output settings above.
    if (banner_written_.load()) return;

    const bool debug = params->get_bool(core_param::log_debug_info);
    const bool python = params->get_bool(core_param::py_module_mode);
    // The line number is expanded inside this lambda, so every banner line is logged with the same
    // one.
    const auto line = [&](level_type level, const std::function<const char*()>& text) {
        log_core(root_, level, "begin_one", __LINE__, text);
    };
    line(level_type::info, [] { return ssb("%s", std::string(100, '*')).c_str(); });
    line(level_type::notice, [&] {
        return ssb("         action : %s <%s> is starting.", python ? "Python module" : "Application", get_app_name())
            .c_str();
    });
    line(level_type::notice, [] { return ssb("     zt version : %s", product_version).c_str(); });
    line(level_type::info, [&] {
        return ssb("     build time : %04d-%02d-%02d, %02d:%02d %s", build_stamp_.year, build_stamp_.month,
                   build_stamp_.day, build_stamp_.hour, build_stamp_.minute,
                   params->is_debug_build() ? "(debug)" : "")
            .c_str();
    });
    line(level_type::notice, [&] {
        return ssb("     start time : %04d-%02d-%02d, %02d:%02d:%02d.%03d", start_time_.year, start_time_.month,
                   start_time_.day, start_time_.hour, start_time_.minute, start_time_.second,
                   start_time_.millisecond)
            .c_str();
    });
    if (debug) {
        line(level_type::info, [] {
            uint32_t major = 0, minor = 0, patch = 0;
            const std::string compiler = get_compiler_version(major, minor, patch);
            return ssb("       compiler : %s", compiler).c_str();
        });
    }
    const uint32_t pid = get_pid();
    // The lookup's result is not checked: the process line is written even when no path was found.
    std::string process;
    info.get_process_name(pid, process);
    line(level_type::info, [&] {
        return ssb("            pid : %5d  [application process ID].  Path: <%s>", pid, process).c_str();
    });
    if (debug) {
        // The first number is the session of this process, the one in brackets the current console
        // session; the two can differ.
        line(level_type::info, [&] {
            return ssb("            sid : %5d  [session ID, rdcId, win_user] (%d)", info.get_session_id(pid),
                       info.get_cur_console_session_id())
                .c_str();
        });
        const uint32_t ppid = info.get_parent_process_id(pid);
        std::string parent;
        info.get_process_name(ppid, parent);
        line(level_type::info, [&] {
            return ssb("           ppid : %5d  [parent process ID, ppid]. Path: <%s>", ppid, parent).c_str();
        });
    }
    banner_written_.store(true);
}

// Settles the file and syslog outputs, then reports the state they ended up in, so the switching
// must stay ahead of the lines. `starting` matters only with file logging off: false flushes the
// log before output is disabled, true disables it without a flush.
void application::begin_two(bool starting) {
    if (root_ == nullptr) return;
    store::i_param_manager* params = root_->param_manager();
    logs::i_log_manager* log = root_->log_manager();

    // Ends as one of three texts: "(not present)", "(present, read ok)" or "(present, read fail)".
    // It is shown only outside Python module mode.
    std::string config_state = "(not present)";
    if (params->config_file_exist())
        config_state = std::string("(present, ") + (params->is_filled_data() ? "read ok)" : "read fail)");

    if (params->get_bool(core_param::log_file_enable)) {
        // Output is enabled before the flush, so that the lines buffered since start-up can reach
        // the file.
        log->enable_file_output(true);
        log->flush_log_file();
    } else {
        if (!starting) log->flush_log_file();
        log->enable_file_output(false);
    }

    const std::string syslog = params->get_string(core_param::syslog_server);
    if (!syslog.empty()) {
        // Syslog output is turned on only if the log manager accepted the server; a refused one
        // leaves it off, just as an empty setting does.
        log->enable_syslog_output(log->set_syslog_server(syslog, -1));
    } else {
        log->enable_syslog_output(false);
    }

    const bool debug = params->get_bool(core_param::log_debug_info);
    const bool python = params->get_bool(core_param::py_module_mode);
    const auto line = [&](const std::function<const char*()>& text) {
        log_core(root_, level_type::info, "begin_two", __LINE__, text);
    };
    line([&] { return ssb("    current dir : %s", get_current_dir()).c_str(); });
    if (!python) {
        line([&] { return ssb("   arg app path : %s", get_arg_app_path()).c_str(); });
        line([&] { return ssb("  exec app name : %s", get_app_exec_name()).c_str(); });
        line([&] { return ssb("  app full path : %s", get_app_full_path()).c_str(); });
        line([&] { return ssb("   app full dir : %s", get_app_full_dir()).c_str(); });
        line([&] { return ssb("    config file : %s %s", params->get_config_file_name(), config_state).c_str(); });
    }
    line([&] {
        // A log without a name, while file output is off, shows as "(no) (not writing)". A named
        // log that is switched off still shows its name, followed by "(not writing)".
        const std::string& name = log->get_log_file_name();
        return ssb("       log file : %s %s", name.empty() ? std::string("(no)") : name + ".log",
                   log->get_file_output_status() ? "" : "(not writing)")
            .c_str();
    });
    if (debug) {
        line([&] { return ssb("log consl level : %s", params->get_string(core_param::log_console_output_level)).c_str(); });
        line([&] { return ssb(" log file level : %s", params->get_string(core_param::log_file_output_level)).c_str(); });
        // The name of the stdout file decides for both lines; the stderr name is not tested
        // separately.
        if (!log->get_stdout_file_name().empty()) {
            line([&] { return ssb("    stdout file : %s", log->get_stdout_file_name()).c_str(); });
            line([&] { return ssb("    stderr file : %s", log->get_stderr_file_name()).c_str(); });
        }
    }
    // Continues the same banner, so a caller of begin_two() gets the machine and user lines as
    // well.
    begin_three();
}

void application::begin_three() {
    if (root_ == nullptr) return;
    store::i_param_manager* params = root_->param_manager();
    logs::i_log_manager* log = root_->log_manager();
    const user_and_system_info info;
    const bool debug = params->get_bool(core_param::log_debug_info);
    const auto line = [&](level_type level, const std::function<const char*()>& text) {
        log_core(root_, level, "begin_three", __LINE__, text);
    };
    if (debug) {
        line(level_type::info,
             [&] { return ssb(" log debug info : %s", bool_text(params->get_bool(core_param::log_debug_info))).c_str(); });
        line(level_type::info,
             [&] { return ssb("  log func name : %s", bool_text(params->get_bool(core_param::log_func_name))).c_str(); });
        line(level_type::info,
             [&] { return ssb("  log thread id : %s", bool_text(params->get_bool(core_param::log_thread_id))).c_str(); });
    }
    line(level_type::info,
         [&] { return ssb("  log time show : %s", bool_text(params->get_bool(core_param::log_time))).c_str(); });
    if (debug) {
        std::vector<std::string> addresses;
        // The addresses are asked for only with debug information on, and the line is left out
        // when the query fails.
        if (root_->network_manager()->get_my_ip(addresses, true)) {
            std::string text;
            // The separator follows every entry, so addresses a and b give "a; b; " with the last
            // one kept.
            for (const std::string& a : addresses) text += a + "; ";
            line(level_type::info, [&] { return ssb("my ip addresses : %s", text).c_str(); });
        }
    }
    std::string os_desc, os_domain, os_host;
    info.get_os_version_desc(os_desc, os_domain, os_host);
    std::string user, domain;
    // Done outside the debug branch because get_user_name() and get_domain_name() return these
    // members even when the lines are not logged. A failed query keeps the earlier values.
    if (info.get_user_and_domain(user, domain)) {
        user_name_ = user;
        domain_name_ = domain;
    }
    std::string host;
    info.get_host_name(host);
    line(level_type::notice, [&] { return ssb("     OS version : %s", os_desc).c_str(); });
    if (debug) {
        line(level_type::info, [&] { return ssb("           user : %s", user_name_).c_str(); });
        line(level_type::info, [&] { return ssb("         domain : %s", domain_name_).c_str(); });
        std::string ext_user;
        info.get_ext_user_name(ext_user);
        line(level_type::info, [&] {
            return ssb("      user info : {%s}; {host: <%s>, domain: <%s>}", ext_user, os_host, os_domain).c_str();
        });
    }
    line(level_type::notice, [&] { return ssb("      host name : %s", host).c_str(); });
    if (debug) {
        std::string uid;
        // Without a machine identifier the line is omitted rather than written empty.
        if (info.get_unique_id(unique_id_type::machine_id, uid))
            line(level_type::info, [&] { return ssb("   hardware uid : %s", uid).c_str(); });
    }
    line(level_type::info, [&] { return ssb("      cpu cores : %d", info.get_cpu_cores()).c_str(); });
    line(level_type::notice, [&] {
        // Reads "enable" only if the console was activated in begin_one() and the log manager's
        // console output is on: a parameter set to true with a failed activation still gives
        // "disable".
        return ssb(" console output : %s (vs = %s)",
                   console_activated_.load() && log->get_console_output_status() ? "enable" : "disable",
                   log->get_vs_output_status() ? "on" : "disable")
            .c_str();
    });
}

} // namespace zt
