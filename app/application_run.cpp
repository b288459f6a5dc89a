// Application run control: start, the control thread, one engine's run, stop and teardown, the
// JSON configuration change and the message-queue hooks.
#include <cerrno>
#include <chrono>
#include <ctime>
#include <new>

#include "app/algorithm_base.h"
#include "app/application.h"
#include "app/core_param.h"
#include "core/dispatcher.h"
#include "core/json_box.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/thread_manager.h"
#include "core/user_and_system_info.h"

namespace zt {

using logs::level_type;
using logs::module_type;

namespace {

// In microseconds, so one minute. tick() compares it with differences of get_system_time().
constexpr uint64_t c_log_flush_period_us = 60'000'000;
// The longest the control thread waits before it looks at the flush time again; a stop wakes it
// earlier.
constexpr int c_control_period_ms = 100;
constexpr uint64_t c_max_message_size = 4060;
constexpr uint64_t c_max_queue_count = 64;
constexpr int c_send_attempts = 1;

// A null root drops the line, so callers can log without testing root_ first.
void log_core(global_root* root, level_type level, const char* function, int line,
              const std::function<const char*()>& text) {
    if (root != nullptr) root->log_manager()->print_log(level, module_type::core, 0, function, line, text);
}

// Sleeps the whole interval, resuming after signals.
void sleep_for(time_t seconds, long nanoseconds) {
    timespec request{seconds, nanoseconds};
    // nanosleep writes the unslept time here when a signal interrupts it: a 1 s sleep broken after
    // 0.3 s goes on with 0.7 s. Any other error ends the loop, since repeating the same request
    // would not help.
    timespec remaining{};
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}

} // namespace

application::~application() {
    // Must come before root_ is deleted, because the teardown uses its dispatcher, thread manager
    // and log. The qualified call names this class's own stop(): by now the derived part is
    // already destroyed.
    application::stop();
    if (console_activated_.load()) user_and_system_info().deactivate_console();
    delete root_;
    root_ = nullptr;
}

bool application::start() {
    if (root_ == nullptr) return false;
    // A repeated start succeeds without touching the flags or writing the start lines again.
    if (is_running()) return true;
    // Logging parameters set between runs act from this run's first line.
    apply_log_params();
    log_core(root_, level_type::notice, "start", __LINE__,
             [] { return ssb("%s [%s]", std::string(82, '-'), "solving started").c_str(); });
    begin_two(true);
    // stop() holds the same mutex during its teardown, so the flags set below cannot change in the
    // middle of it.
    std::lock_guard<std::mutex> guard(mutex_);
    simple_start();
    log_core(root_, level_type::notice, "start", __LINE__,
             [] { return "         action : Initialization of all managers was successful."; });
    root_->log_manager()->flush_log_file();
    store::i_param_manager* params = root_->param_manager();
    if (params->get_bool(core_param::show_parameters))
        params->print_values(params->get_bool(core_param::show_parameters_help));
    return true;
}

// running_ has to be true before control_thread_run() is called, or the control loop would end at
// its first check. Clearing stopped_ lets the next stop() do its work again, as it returns at once
// while the flag is set.
void application::simple_start() {
    running_.store(true);
    stopped_.store(false);
}

void application::stop_running() {
    // Both the end of a solver pass and stop() come here. The second call returns at this check,
    // so the closing line appears once per start.
    if (!running_.load()) return;
    {
        // Stored under the control mutex so the control thread cannot miss the wake-up between
        // its check of the flag and its wait.
        std::lock_guard<std::mutex> guard(control_mutex_);
        running_.store(false);
    }
    // Notified after the lock is released, so the woken thread does not block on a mutex still
    // held here.
    control_wake_.notify_all();
    log_core(root_, level_type::notice, "stop_running", __LINE__,
             [] { return ssb("%s [%s]", std::string(81, '-'), "solving finished").c_str(); });
}

// For a forked child, which has only the thread that called fork. The parent's control thread may
// have held the mutex or been waiting at that moment, and would never release it here. New objects
// are therefore built over the old ones without running their destructors. This must precede
// application::stop(), whose stop_running() locks control_mutex_.
void application::forget_parent_run_after_fork() {
    new (&control_mutex_) std::mutex();
    new (&control_wake_) std::condition_variable();
}

void application::control_thread_run() {
    if (root_ == nullptr) return;
    // The thread works on this object, so it has to end before the object goes. The same name is
    // later passed to waiting_thread_end() to wait for it.
    root_->thread_manager()->create_thread(control_thread_name_, true, [this] { wait_for_destroy_completion(); });
}

// Body of the control thread: it repeats tick() until stop_running() clears running_.
void application::wait_for_destroy_completion() {
    const int id = user_and_system_info().get_cur_thread_id();
    log_core(root_, level_type::notice, "wait_for_destroy_completion", __LINE__,
             [&] { return ssb(" Control thread : started [Thread id = %d]", id).c_str(); });
    while (running_.load()) tick();
    log_core(root_, level_type::notice, "wait_for_destroy_completion", __LINE__,
             [&] { return ssb(" Control thread : finished successfully [Thread id = %d]", id).c_str(); });
}

void application::tick() {
    {
        std::unique_lock<std::mutex> lock(control_mutex_);
        // The predicate makes a spurious wake-up wait on, while a cleared running_ ends the wait
        // at once. The lock is dropped before the flush below, so stop_running() is not held up by
        // file output.
        control_wake_.wait_for(lock, std::chrono::milliseconds(c_control_period_ms), [this] { return !running_.load(); });
    }
    const uint64_t now = get_system_time();
    // Strictly greater: with the last flush at 5,000,000, a tick at 65,000,000 does not flush, but
    // one at 65,100,000 does.
    if (now - last_flush_time_ > c_log_flush_period_us) {
        if (root_ != nullptr) root_->log_manager()->flush_log_file();
        last_flush_time_ = now;
    }
}

// Returns 0 for a disabled engine, -1 when its memory or set-up fails, else what app_main()
// returns. base_factory::run_all_solvers() ignores this value and reads each engine's result
// status instead.
int application::run_algorithm_solvers(algorithm_base& engine) {
    if (!engine.is_enabled()) return 0;
    if (!engine.init_memory()) return -1;
    if (!engine.init()) {
        log_core(root_, level_type::error, "run_algorithm_solvers", __LINE__,
                 [&] { return ssb("%s algorithm cannot be initialized", engine.get_algorithm_name()).c_str(); });
        return -1;
    }
    // Inputs are attached after init() and before app_main(), which is the call that solves.
    attach_inputs(engine);
    return engine.app_main();
}

// Also called for an enabled engine that a stop request kept from starting, so it knows its inputs
// at its end. CNF and LP inputs are chosen independently, and each engine is given both.
void application::attach_inputs(algorithm_base& engine) {
    store::i_param_manager* params = root_ != nullptr ? root_->param_manager() : nullptr;
    // An engine keeps the model it read from a file as its storage: with a file as the input the
    // storage is dropped, so the file is read again at every run.
    if (input_cnf_ != nullptr) {
        engine.set_cnf_storage(input_cnf_);
    } else {
        std::string name = params != nullptr ? params->get_string(core_param::input_cnf_file) : std::string();
        // A name set on the application wins over the parameter: with "a.cnf" in the parameter and
        // "b.cnf" in cnf_file_, the engine gets "b.cnf". If both are empty, the empty name is
        // passed on.
        if (!cnf_file_.empty()) name = cnf_file_;
        engine.set_cnf_storage(nullptr);
        engine.set_cnf_file_name(name);
    }
    if (input_lp_ != nullptr) {
        engine.set_lp_storage(input_lp_);
    } else {
        std::string name = params != nullptr ? params->get_string(core_param::input_lp_file) : std::string();
        if (!lp_file_.empty()) name = lp_file_;
        engine.set_lp_storage(nullptr);
        engine.set_lp_file_name(name);
    }
}

void application::stop() {
    // Makes a second stop, such as the destructor's after an explicit one, do nothing.
    if (stopped_.load() || root_ == nullptr) return;
    std::lock_guard<std::mutex> guard(mutex_);
    root_->dispatcher()->stop();
    // Has to come before the wait for the control thread below, whose loop ends only once running_
    // is false.
    stop_running();
    configured_.store(false);
    // With this cleared, the next base_factory::init() does the whole set-up instead of returning
    // at once.
    initialised_.store(false);
    parameters_accepted_.store(false);
    root_->thread_manager()->pool()->destroy();
    root_->thread_manager()->waiting_thread_end(control_thread_name_, true);
    // Written after the control thread has ended, so that thread's last line comes before the
    // closing lines.
    finished();
    stopped_.store(true);
}

void application::finished() {
    if (root_ == nullptr) return;
    // The closing lines appear only if the banner was written; the flush at the end happens either
    // way.
    if (banner_written_.load()) {
        log_core(root_, level_type::notice, "finished", __LINE__, [&] {
            return ssb("         action : <%s> finished. Pid = <%d>", get_app_name(), get_pid()).c_str();
        });
        date_and_time now;
        get_cur_date_time(now);
        log_core(root_, level_type::notice, "finished", __LINE__, [&] {
            return ssb("    finish time : %04d-%02d-%02d, %02d:%02d:%02d.%03d", now.year, now.month, now.day, now.hour,
                       now.minute, now.second, now.millisecond)
                .c_str();
        });
        log_core(root_, level_type::info, "finished", __LINE__,
                 [] { return ssb("%s", std::string(100, '=')).c_str(); });
    }
    root_->log_manager()->flush_log_file();
}

void application::finish_log_at_process_end() {
    if (root_ == nullptr) return;
    // After a completed stop() the closing lines are already logged, so only a flush remains;
    // otherwise finished() writes them now.
    if (!stopped_.load()) {
        finished();
    } else {
        root_->log_manager()->flush_log_file();
    }
}

bool application::change_configuration(const std::string& json_text) {
    if (root_ == nullptr) return false;
    if (json_text.empty()) {
        log_core(root_, level_type::error, "change_configuration", __LINE__,
                 [] { return "JSON message for <change configuration> is empty."; });
        return false;
    }
    int refused = 0;
    const int count = root_->param_manager()->set_values_from_json(json_text, &refused);
    // Example: two members set and one refused gives count 2 and refused 1, so the notice is
    // logged and the result is still false. A count of 0 takes the warning path below.
    if (count != 0) {
        log_core(root_, level_type::notice, "change_configuration", __LINE__, [&] {
            return ssb("         action : <%d> configuration parameters from the JSON message were successfully set. "
                       "JSON: %s",
                       count, json_text)
                .c_str();
        });
        // Each refused member has its own warning; the caller learns that not all were taken.
        return refused == 0;
    }
    log_core(root_, level_type::warning, "change_configuration", __LINE__, [&] {
        return ssb("Cannot set values for parameter manager from received JSON message: %s", json_text).c_str();
    });
    return false;
}

bool application::init_message_handler() {
    if (root_ == nullptr) return false;
    // The handler captures this local pointer rather than the application, so it depends only on
    // the root staying alive.
    global_root* root = root_;
    return root_->dispatcher()->set_message_handler(
        incoming_queue_name_,
        [root](const char* message) {
            // Building a std::string from a null pointer is undefined, so a null message becomes
            // empty text and is refused as having no document.
            const std::string text = message != nullptr ? message : "";
            json_box box(text);
            if (box.get_json_text().empty()) {  // no document, or nothing parsed
                log_core(root, level_type::error, "operator()", __LINE__, [&] {
                    return ssb("JSON format parsing error: json box creation error in init_message_handler(). "
                               "Message: %s",
                               text)
                        .c_str();
                });
                return false;
            }
            return true;
        },
        true, c_max_message_size, c_max_queue_count);
}

bool application::send_message_to_queue(const std::string& queue, const std::string& message) const {
    if (queue.empty()) {
        log_core(root_, level_type::error, "send_message_to_queue", __LINE__, [] { return "IMS queue name is empty."; });
        return false;
    }
    // Logged before the send, so the text and its size are on record even if delivery fails.
    log_core(root_, level_type::info, "send_message_to_queue", __LINE__, [&] {
        return ssb("Sending IMS msg : [size=%zd] to IMS queue <%s> ___ %s", message.size(), queue, message).c_str();
    });
    // Success returns here; a missing root is treated like a failed send.
    if (root_ != nullptr && root_->dispatcher()->send_message(queue, message, false)) return true;
    for (int attempt = 1; attempt <= c_send_attempts; ++attempt) {
        log_core(root_, level_type::warning, "send_message_to_queue", __LINE__, [&] {
            return ssb(" Unable to send IMS message: %s ___ (attempt: %d of %d) ___ IMS queue: <%s>", message, attempt,
                       c_send_attempts, queue)
                .c_str();
        });
        sleep_for(1, 0);
    }
    log_core(root_, level_type::warning, "send_message_to_queue", __LINE__, [] {
        return ssb("Launcher Manager(LM) did  not respond within <%d> attempts. Check performance of LM.",
                   c_send_attempts)
            .c_str();
    });
    return false;
}

} // namespace zt
