#pragma once
// The application object: owns the process's service root, knows the application's names and paths,
// turns a start-up map into configuration (configuration file, keys, core parameters), names the log
// file, writes the banners, runs the control thread beside a run and stops everything.
//
// Threads: driven from one thread (the Python thread or the host program's); the control thread
// reads only the running flag and is woken when it falls. All flags are atomic; texts and shared pointers are not guarded.
// The application mutex serialises start against stop.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "core/base_time.h"
#include "core/i_application.h"
#include "core/uuid.h"

namespace zt {
class global_root;
class algorithm_base;
}
namespace zt::sat {
class cnf_storage;
}
namespace zt::lp {
class lp_storage;
}

namespace zt {

class application : public i_application {
public:
    using string_map = std::map<std::string, std::string>;

    // Creates the service root (services not initialised yet); logs nothing.
    application();
    application(const application&) = delete;
    application& operator=(const application&) = delete;
    // The application's own stop, then the root (and with it every service) is torn down.
    ~application() override;

    // Names the application (configuration and log file names, banners); nothing without a root.
    void set_app_name(const std::string& name);

    virtual void set_arg_app_path(const std::string& path) { arg_app_path_ = path; }
    // A name given here is the user's: if it names no file, the start warns (the default name stays quiet).
    virtual void set_config_file(const std::string& name) {
        config_file_name_ = name;
        config_file_named_ = !name.empty();
    }
    // A run solves the input of each kind (CNF/WCNF, LP) given last: a file name replaces the
    // storage of its kind and a storage replaces the file name (an empty name or a null storage
    // gives no input and replaces nothing).
    virtual void set_cnf_file(const std::string& name) {
        cnf_file_ = name;
        if (!name.empty()) input_cnf_.reset();
    }
    virtual void set_lp_file(const std::string& name) {
        lp_file_ = name;
        if (!name.empty()) input_lp_.reset();
    }

    virtual void set_input_cnf_storage(const std::shared_ptr<sat::cnf_storage>& storage) {
        input_cnf_ = storage;
        if (storage != nullptr) cnf_file_.clear();
    }
    virtual std::shared_ptr<sat::cnf_storage> get_input_cnf_storage() const { return input_cnf_; }
    virtual void set_input_lp_storage(const std::shared_ptr<lp::lp_storage>& storage) {
        input_lp_ = storage;
        if (storage != nullptr) lp_file_.clear();
    }
    virtual std::shared_ptr<lp::lp_storage> get_input_lp_storage() const { return input_lp_; }

    // Initialises the services, takes the process's paths and registers the core parameters; the
    // result is that of the services' initialisation.
    virtual bool main_init();
    // "arg0", "c", "cnf", "lp" taken from (a copy of) the map, configuration file, remaining keys as
    // parameters, log file, first banner. Always true.
    virtual bool init_parameters(const string_map& values);
    // Reads <name>.cfg or the file named by "c"; "(no)" reads nothing. False when nothing was read.
    virtual bool init_config();
    virtual bool init_uuid(const std::string& text, bool check);

    virtual bool start();
    virtual void stop();
    virtual bool is_configured() const { return configured_.load(); }
    virtual void simple_start();
    virtual void stop_running();
    virtual bool is_running() const { return running_.load(); }
    virtual void control_thread_run();
    virtual void tick();
    virtual void wait_for_destroy_completion();

    virtual const std::string& get_program_data_product_dir() const { return product_dir_; }
    virtual const std::string& get_uuid_str() const { return uuid_text_; }
    virtual std::string get_common_ims_queue_name() const;
    const std::string& get_app_name() const override { return app_name_; }
    virtual const std::string& get_arg_app_path() const { return arg_app_path_; }
    virtual const std::string& get_app_full_path() const { return app_full_path_; }
    virtual const std::string& get_app_full_dir() const { return app_full_dir_; }
    virtual const std::string& get_app_exec_name() const { return app_exec_name_; }
    virtual const std::string& get_current_dir() const { return current_dir_; }
    virtual const std::string& get_user_name() const { return user_name_; }
    virtual const std::string& get_domain_name() const { return domain_name_; }

    virtual void check_current_date_for_log() {}

    uint32_t get_pid() const;
    const std::string& get_cnf_file() const { return cnf_file_; }
    const std::string& get_lp_file() const { return lp_file_; }
    const std::string& get_incoming_queue_name() const { return incoming_queue_name_; }
    const std::string& get_control_thread_name() const { return control_thread_name_; }
    bool is_initialised() const { return initialised_.load(); }
    bool is_parameters_accepted() const { return parameters_accepted_.load(); }
    global_root* root() const { return root_; }

    // Applies name/value texts as parameters (unknown names are warned about and skipped).
    void fill_params(const string_map& values);
    void init_log_file();
    // Applies the logging parameters set since they were last applied (between runs: set_params,
    // JSON): outputs and levels, and a log file of its own for a new log folder.
    void apply_log_params();
    void begin_one();
    void begin_two(bool starting);
    void begin_three();
    void finished();
    // At the end of a process that never deleted this application (a forked child's, which a call
    // of a parent's thread still holds): its log gets the end lines, unless a stop wrote them, and
    // the lines it keeps, as at its deletion.
    void finish_log_at_process_end();

    // Runs one engine on the application's inputs: 0 when disabled, -1 when it cannot reserve
    // memory or initialise, else its app_main().
    int run_algorithm_solvers(algorithm_base& engine);
    // Hands the application's inputs to the engine: its CNF and LP storages, else the file names.
    void attach_inputs(algorithm_base& engine);

    // Parameters named in a JSON object; false for an empty text or when any member was not set
    // (the others are set all the same).
    bool change_configuration(const std::string& json_text);
    bool confirm_configuration() { return false; }
    bool init_message_handler();
    bool send_message_to_queue(const std::string& queue, const std::string& message) const;

protected:
    // In a child forked while a run went on in the parent: the control thread is the parent's, and
    // the state it waited on starts afresh.
    void forget_parent_run_after_fork();

    std::atomic<bool> initialised_{false};
    std::atomic<bool> parameters_accepted_{false};

private:
    void init_core_param_map();

    std::string app_name_ = "app";
    std::string app_exec_name_;
    std::string arg_app_path_ = "app";
    std::string app_full_path_;
    std::string app_full_dir_;
    std::string current_dir_;
    std::string config_file_name_;
    bool config_file_named_ = false;
    std::string product_dir_;
    std::string uuid_text_;
    uuid uuid_;
    std::string incoming_queue_name_;
    std::string user_name_;
    std::string domain_name_;
    global_root* root_ = nullptr;
    std::atomic<bool> banner_written_{false};
    // The log file was left unnamed (no folder made) because file logging was off at initialisation.
    bool log_file_unnamed_ = false;
    // The logging parameters as the log manager was last set up with them.
    struct log_params {
        bool vs = false;
        bool console = true;
        bool file = true;
        bool dumped = false;
        std::string folder;
        std::string console_level;
        std::string file_level;
        bool operator==(const log_params&) const = default;
    };
    log_params read_log_params() const;
    log_params applied_log_params_;
    std::atomic<bool> running_{false};
    std::atomic<bool> configured_{false};
    std::atomic<bool> stopped_{false};
    std::string control_thread_name_ = "application_control_thread";
    std::atomic<bool> console_activated_{false};
    uint64_t last_flush_time_ = 0;
    date_and_time build_stamp_;
    date_and_time start_time_;
    std::mutex mutex_;
    // Wakes the control thread's periodic wait as soon as the run stops.
    std::mutex control_mutex_;
    std::condition_variable control_wake_;
    std::string cnf_file_;
    std::string lp_file_;
    std::shared_ptr<sat::cnf_storage> input_cnf_;
    std::shared_ptr<lp::lp_storage> input_lp_;
};

} // namespace zt
