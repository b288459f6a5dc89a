#include "core/log_manager.h"

#include <fcntl.h>
#include <pthread.h>
#include <stdio_ext.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "core/base_time.h"
#include "core/file_delivery.h"
#include "core/file_system.h"
#include "core/fork_registry.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/string_utils.h"
#include "core/syslog_sender.h"
#include "core/text_forms.h"
#include "core/user_and_system_info.h"

namespace zt::logs {

const char* const c_level_type_name[14] = {
    "unknown", "alert", "critical",     "error",     "warning", "notice",           "info",
    "debug",   "trace", "console_only", "file_only", "empty",   "level_type_count", ""};

const char* const c_output_level_type_name[15] = {"unknown", "ALERT", "CRITC", "ERROR", "WARNG",
                                                  "NOTIC",   "INFOR", "DEBUG", "TRACE", "VERB",
                                                  "CONSL",   "FILE ", "EMPTY", "~~~~~", ""};

const char* const c_module_name[18] = {" ",    "core", "encd", "keld", "fctr", "appt",
                                       "vaza", "gsat", "rure", "dade", "mxpr", "zavi",
                                       "pbct", "vevo", "antl", "penc", "pyth", "scip"};

const char* level_tag(level_type level) {
    return (level >= 1 && level <= 11) ? c_output_level_type_name[level] : c_output_level_type_name[0];
}

const char* module_tag(module_type module) {
    return module < 18 ? c_module_name[module] : " ";
}

void kept_lines::release() {
    std::string().swap(text);
    std::vector<uint32_t>().swap(ends);
}

bool kept_lines::reserve(size_t lines, size_t bytes) noexcept {
    try {
        ends.reserve(lines);
        text.reserve(bytes);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool kept_lines::add(const char* line, size_t size) noexcept {
    const size_t before_text = text.size();
    const size_t before_lines = ends.size();
    try {
        ends.push_back(0);
        text.append(line, size);
        text.push_back('\n');
        ends.back() = static_cast<uint32_t>(text.size());
        return true;
    } catch (const std::exception&) {
        text.resize(before_text);
        ends.resize(before_lines);
        return false;
    }
}

bool kept_lines::add_front_of(const kept_lines& other, size_t lines) noexcept {
    lines = std::min(lines, other.size());
    if (lines == 0) return true;
    const size_t before_text = text.size();
    const size_t before_lines = ends.size();
    try {
        text.append(other.text, 0, other.ends[lines - 1]);
        const auto base = static_cast<uint32_t>(before_text);
        for (size_t i = 0; i < lines; ++i) ends.push_back(base + other.ends[i]);
        return true;
    } catch (const std::exception&) {
        text.resize(before_text);
        ends.resize(before_lines);
        return false;
    }
}

void kept_lines::truncate(size_t lines) {
    if (lines >= ends.size()) return;
    text.resize(lines == 0 ? 0 : ends[lines - 1]);
    ends.resize(lines);
}

void kept_lines::drop_front(size_t bytes) {
    bytes = std::min(bytes, text.size());
    const auto gone = static_cast<size_t>(
        std::upper_bound(ends.begin(), ends.end(), static_cast<uint32_t>(bytes)) - ends.begin());
    ends.erase(ends.begin(), ends.begin() + static_cast<ptrdiff_t>(gone));
    for (uint32_t& end : ends) end -= static_cast<uint32_t>(bytes);
    text.erase(0, bytes);
}

namespace {

constexpr size_t file_flush_lines = 26;
// Room reserved for the lines between two flushes, and the most a written batch may have taken to
// be used again for the next.
constexpr size_t reserved_lines = 50;
constexpr size_t reserved_text = 8 << 10;
constexpr size_t reused_text_bound = 64 << 10;
// Lines kept at most while they wait for the log file (none named yet, or no memory to write it).
constexpr size_t waiting_lines_bound = 1024;
constexpr size_t reserved_syslog_items = 50;
constexpr int default_syslog_port = 514;

// Core parameters the log manager reads.
constexpr uint32_t p_log_func_name = 6;
constexpr uint32_t p_log_thread_id = 7;
constexpr uint32_t p_log_time = 8;
constexpr uint32_t p_log_console_output_level = 10;
constexpr uint32_t p_log_file_output_level = 11;
constexpr uint32_t p_log_syslog_output_level = 12;

// Reads a core parameter from the process-wide parameter manager when it holds a value, else
// the core table's default (no warning for a table that is not registered yet).
store::i_param_manager* params_with(uint32_t id, store::value_type type) {
    global_root* root = global_root::instance();
    store::i_param_manager* pm = root ? root->param_manager() : nullptr;
    return pm && pm->is_value_exist(id, type) ? pm : nullptr;
}

bool core_bool(uint32_t id, bool fallback) {
    store::i_param_manager* pm = params_with(id, store::value_type::vt_bool);
    return pm ? pm->get_bool(id) : fallback;
}

std::string core_string(uint32_t id, const char* fallback) {
    store::i_param_manager* pm = params_with(id, store::value_type::vt_string);
    return pm ? pm->get_string(id) : std::string(fallback);
}

// Index of a level name among the first 12 names, or -1.
int find_level(const std::string& name) {
    for (int i = 0; i < 12; ++i)
        if (name == c_level_type_name[i]) return i;
    return -1;
}

} // namespace

namespace {

// Formats with the message builder's rules (stack buffer of 2058, cut at N) into a string owned by
// the caller. print_log builds its fields this way rather than in the shared message ring, so that
// lines built by other threads at the same time cannot overwrite them.
template <uint32_t N, typename... A>
void format_to(static_string_t<N>& out, const char* format, const A&... args) {
    char buffer[static_string_store::format_buffer_size];
#pragma GCC diagnostic push
#if !defined(__clang__)  // clang has no such warning, and warns of the unknown name
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif
    cform::snprintf(buffer, sizeof(buffer), format, detail::ssb_arg(args)...);
#pragma GCC diagnostic pop
    out.set(buffer, N);
}

template <uint32_t N> void format_elapsed_to(static_string_t<N>& out, uint64_t us) {
    date_and_time d;
    convert_to_date_time(us, d);
    if (d.day != 0)
        format_to(out, "%dd.%02d:%02d:%02d.%03d", d.day, d.hour, d.minute, d.second, d.millisecond);
    else
        format_to(out, "%02d:%02d:%02d.%03d", d.hour, d.minute, d.second, d.millisecond);
}

// The date, elapsed-time and thread fields of a line.
struct line_stamp {
    static_string_t<122> date;
    static_string_t<122> elapsed;
    static_string_t<27> thread;
};

void stamp_now(line_stamp& stamp, uint64_t start_time, bool with_thread) {
    date_and_time now;
    get_cur_date_time(now);
    format_to(stamp.date, "%04d-%02d-%02d_%02d:%02d:%02d.%03d", now.year, now.month, now.day, now.hour,
              now.minute, now.second, now.millisecond);
    const uint64_t clock = get_system_time();
    format_elapsed_to(stamp.elapsed, clock > start_time ? clock - start_time : 0);
    if (with_thread) format_to(stamp.thread, "[th:%5d]", user_and_system_info().get_cur_thread_id());
}

// A line of the log file; `function` is printed right-aligned in `width` columns.
void format_file_line(static_string_t<2042>& out, bool with_time, const line_stamp& stamp,
                      const char* level_text, int width, const char* function, const char* module_text,
                      const static_string_t<2042>& text) {
    if (with_time)
        format_to(out, "[%s](%s){%s}%*s%s|[%s] %s", stamp.date, stamp.elapsed, level_text, width, function,
                  stamp.thread, module_text, text);
    else
        format_to(out, "{%s}%*s%s|[%s] %s", level_text, width, function, stamp.thread, module_text, text);
}

// Writes one console line and flushes it, so that a console that is a file or a pipe gets each line
// as it is logged (a terminal's line buffering does the same). A write that fails (a pipe whose
// reader has gone, SIGPIPE being ignored; a closed terminal) is dropped: the run goes on without
// its console. A console that is a pipe a run's file was delivered to gets the line behind that
// file, and never waits on its reader; a console that is any other pipe or a terminal waits for
// its reader as a program's console does, until a second request, or a reader that takes nothing
// for a second after a signal that asks the program to end, gives its lines up
// (core/file_delivery.h).
void write_console_line(const char* line) {
    if (fs::any_pipe_delivered()) {
        const std::string text = std::string(line) + "\n";
        if (fs::deliver_behind(STDOUT_FILENO, text.data(), text.size())) return;
    }
    // The line and its end in one text, without taking memory (a line is at most 2 KiB): a run out
    // of memory still gets its lines.
    char text[4096];
    const size_t length = std::strlen(line);
    if (length < sizeof(text)) {
        std::memcpy(text, line, length);
        text[length] = '\n';
        // What the program printed through the stream before comes first.
        if (__fpending(stdout) != 0) std::fflush(stdout);
        if (fs::write_console(STDOUT_FILENO, text, length + 1)) return;
    }
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

const static_string_t<2042>& format_elapsed(uint64_t us) {
    static_string_t<122> field;
    format_elapsed_to(field, us);
    return ssb("%s", field);
}

namespace {

using live_logs = fork_registry<log_manager>;

void hold_logs() {
    live_logs::hold_each([](log_manager& log) { log.hold_for_fork(); });
}

void release_logs() {
    live_logs::after_fork(false, [](log_manager& log) { log.release_after_fork(false); });
}

void release_logs_in_child() {
    live_logs::after_fork(true, [](log_manager& log) { log.release_after_fork(true); });
}

} // namespace

log_manager::log_manager(fs::i_file_system* files) : files_(files) {
    start_time_ = get_system_time();
    for (auto& v : module_verbose_) v = 0;
    syslog_sender_ = std::make_shared<syslog_sender>();
    // Registered with the first log, after the deliveries' handlers (registered as the library is
    // loaded): prepare handlers run in the reverse order of registration, so a fork takes the logs'
    // locks before the deliveries' lock, as a console line does. The registry of logs is one per
    // process, even where the library is loaded twice: the first copy that makes a log registers.
    static const bool handler =
        live_logs::first_to_register() && pthread_atfork(&hold_logs, &release_logs, &release_logs_in_child) == 0;
    (void)handler;
    live_logs::add(this);
}

log_manager::~log_manager() {
    live_logs::remove(this);
    restore_streams();
}

void log_manager::hold_for_fork() noexcept {
    // All at once (std::lock never holds one while it waits for another): the log's own paths take
    // them in more than one order.
    std::lock(write_lock_, file_lock_, output_lock_, syslog_lock_);
}

void log_manager::release_after_fork(bool child) noexcept {
    if (child) {
        // The child's thread is not the owner the recursive lock recorded.
        new (&syslog_lock_) std::mutex();
        new (&output_lock_) std::mutex();
        new (&file_lock_) std::mutex();
        new (&write_lock_) std::recursive_mutex();
        return;
    }
    syslog_lock_.unlock();
    output_lock_.unlock();
    file_lock_.unlock();
    write_lock_.unlock();
}

fs::i_file_system& log_manager::files() {
    if (files_) return *files_;
    if (!own_files_) own_files_ = std::make_unique<fs::file_system>();
    return *own_files_;
}

bool log_manager::init() {
    if (!syslog_sender_) return false;
    for (auto& v : module_verbose_) v = 0;
    initialised_ = true;
    process_id_ = static_cast<int32_t>(user_and_system_info().get_cur_process_id());
    return true;
}

void log_manager::read_show_switches() {
    show_func_name_ = core_bool(p_log_func_name, false);
    show_thread_id_ = core_bool(p_log_thread_id, false);
    show_time_ = core_bool(p_log_time, true);
}

void log_manager::set_module_verbose(module_type module, int verbose) {
    if (module < module_type_count) module_verbose_[module] = verbose;
}

int log_manager::get_module_verbose(module_type module) const {
    return module < module_type_count ? module_verbose_[module].load() : 0;
}

bool log_manager::filter_log(level_type level, module_type module, int verbose) const {
    if (!(level == console_only || level == file_only || console_level_ >= level || file_level_ >= level ||
          syslog_level_ >= level))
        return false;
    if (((module_filter_.load() >> (module % 32u)) & 1u) == 0) return false;
    return level != debug || get_module_verbose(module) >= verbose;
}

bool log_manager::takes_line(level_type level, module_type module, int verbose) const {
    if (!filter_log(level, module, verbose)) return false;
    // The outputs as print_log reaches them.
    if (console_held_ && level != file_only) return true;
    if ((vs_output_ || console_output_) && (level == console_only || console_level_ >= level)) return true;
    if (file_output_ && (level == file_only || file_level_ >= level)) return true;
    return initialised_ && syslog_output_ && level != file_only && syslog_level_ >= level && syslog_sender_ &&
           syslog_sender_->is_initialised();
}

void log_manager::print_log(level_type level, module_type module, int verbose, const char* function, int line,
                            const std::function<const char*()>& text_cb) {
    if (!filter_log(level, module, verbose)) return;
    // The callback's text lives in its caller's message ring; keep a private copy while the
    // line is built.
    static_string_t<2042> text;
    if (const char* t = text_cb()) {
        // Every line is ASCII, whatever the text it shows held: bytes outside printable ASCII are
        // escaped here, once for every writer of lines.
        std::string safe;
        if (text::log_safe_text(t, safe)) {
            // An escape is never cut in its middle at the line's limit.
            const size_t keep = std::min<size_t>(safe.size(), 2042);
            size_t cut = keep;
            const size_t last = safe.rfind('\\', keep);
            if (last != std::string::npos && last + 4 > keep && safe.compare(last, 2, "\\x") == 0) cut = last;
            text.set(safe.c_str(), static_cast<uint32_t>(cut));
        } else {
            text.set(t, UINT32_MAX);
        }
    }

    line_stamp stamp;
    stamp_now(stamp, start_time_, show_thread_id_);
    const char* ltag = level_tag(level);
    const char* mtag = module_tag(module);
    static_string_t<2042> out;

    if (console_held_ && level != file_only) {
        std::lock_guard<std::mutex> guard(output_lock_);
        format_to(out, "(%s){%s}%s|[%s] %s", stamp.elapsed, ltag, stamp.thread, mtag, text);
        keep_console_line(out, level);
    } else if ((vs_output_ || console_output_) && (level == console_only || console_level_ >= level)) {
        std::lock_guard<std::mutex> guard(output_lock_);
        format_to(out, "(%s){%s}%s|[%s] %s", stamp.elapsed, ltag, stamp.thread, mtag, text);
        if (console_output_ && !console_to_file_) write_console_line(out.c_str());
    }

    if (file_output_ && (level == file_only || file_level_ >= level) && file_unwritable_) {
        // The file cannot take it: counted, not built.
        std::lock_guard<std::mutex> guard(output_lock_);
        ++lost_.unwritable;
    } else if (file_output_ && (level == file_only || file_level_ >= level)) {
        int width = 1;
        const char* func_text = " ";
        static_string_t<2042> func_field;
        if (show_func_name_) {
            // Only the last 80 characters of a longer "function(line)" remain.
            format_to(func_field, "%s(%d)", function ? function : "", line);
            func_text = func_field.c_str() + (func_field.size() > 80 ? func_field.size() - 80 : 0);
            width = 80;
        }
        bool flush_now = false;
        {
            std::lock_guard<std::mutex> guard(output_lock_);
            format_file_line(out, show_time_, stamp, ltag, width, func_text, mtag, text);
            keep_file_line(out);
            flush_now = file_named_ && file_lines_.size() >= file_flush_lines && retry_wait_ == 0;
        }
        if (flush_now) flush_log_file();
    }

    // Syslog lines are queued only while a sender can take them (else they would pile up).
    if (initialised_ && !syslog_busy_ && syslog_output_ && level != file_only && syslog_level_ >= level &&
        syslog_sender_ && syslog_sender_->is_initialised()) {
        {
            std::lock_guard<std::mutex> guard(syslog_lock_);
            syslog_busy_ = true;
            log_item item;
            format_to(item.text, "[%s](%s){%s}|[%s] %s", stamp.date, stamp.elapsed, ltag, mtag, text);
            item.level = level;
            syslog_queue_.push_back(item);
            syslog_busy_ = false;
        }
        flush_syslog();
    }
}

void log_manager::keep_console_line(const static_string_t<2042>& line, level_type level) {
    if (held_console_lines_.size() >= waiting_lines_bound) {
        ++dropped_console_lines_;
        return;
    }
    try {
        held_console_levels_.push_back(level);
    } catch (const std::bad_alloc&) {
        ++dropped_console_lines_;
        return;
    }
    if (!held_console_lines_.add(line.data(), line.size())) {
        held_console_levels_.pop_back();
        ++dropped_console_lines_;
    }
}

void log_manager::hold_console_output(bool hold) {
    std::lock_guard<std::mutex> guard(output_lock_);
    if (hold || !console_held_) {
        console_held_ = hold;
        return;
    }
    console_held_ = false;
    if (console_output_ && !console_to_file_) {
        // Each kept line ends its text at its "\n" while it is written (the text goes after this).
        std::string& text = held_console_lines_.text;
        for (size_t i = 0, begin = 0; i < held_console_lines_.size(); begin = held_console_lines_.ends[i++]) {
            const level_type level = held_console_levels_[i];
            text[held_console_lines_.ends[i] - 1] = '\0';
            if (level == console_only || console_level_ >= level) write_console_line(text.c_str() + begin);
        }
        if (dropped_console_lines_ > 0) {
            static_string_t<2042> note;
            format_to(note, "(%zu more lines logged before the console was set up are not shown)",
                      dropped_console_lines_);
            write_console_line(note.c_str());
        }
    }
    held_console_lines_.release();
    std::vector<level_type>().swap(held_console_levels_);
    dropped_console_lines_ = 0;
}

void log_manager::keep_file_line(const static_string_t<2042>& line) {
    if (retry_wait_ > 0) --retry_wait_;
    if (file_lines_.size() >= waiting_lines_bound) {
        ++(lines_waiting_ ? lost_.memory : lost_.waiting);
        return;
    }
    if (!file_lines_.add(line.data(), line.size())) ++lost_.memory;
}

void log_manager::keep_unwritten(kept_lines& batch, const lost_lines& lost) {
    std::lock_guard<std::mutex> guard(output_lock_);
    lost_.add(lost);
    lines_waiting_ = true;
    retry_wait_ = file_flush_lines;
    if (batch.empty()) return;
    // Lines buffered meanwhile are newer: they go behind the batch, as far as the bound and memory allow.
    size_t taken = 0;
    if (!file_lines_.empty()) {
        const size_t room = batch.size() < waiting_lines_bound ? waiting_lines_bound - batch.size() : 0;
        taken = std::min(room, file_lines_.size());
        if (!batch.add_front_of(file_lines_, taken)) taken = 0;
        lost_.memory += file_lines_.size() - taken;
    }
    file_lines_.swap(batch);
}

namespace {

// The texts that count lost lines, one for each cause.
template <typename F> void each_lost_text(const lost_lines& lost, F&& take) {
    static_string_t<2042> text;
    if (lost.memory > 0) {
        format_to(text, "%zu log lines were lost: there was no memory to keep them for the log file.",
                  lost.memory);
        take(text);
    }
    if (lost.waiting > 0) {
        format_to(
            text,
            "%zu log lines were lost: at most %zu lines wait for a log file that does not take them yet.",
            lost.waiting, waiting_lines_bound);
        take(text);
    }
    if (lost.unwritable > 0) {
        format_to(text, "%zu log lines were not written: the log file could not be made or written.",
                  lost.unwritable);
        take(text);
    }
}

} // namespace

void log_manager::give_up_file(const kept_lines& unwritten, const lost_lines& lost) {
    {
        std::lock_guard<std::mutex> guard(output_lock_);
        lost_.add(lost);
        lost_.unwritable += unwritten.size() + file_lines_.size();
        file_lines_.release();
        lines_waiting_ = false;
        retry_wait_ = 0;
        file_unwritable_ = true;
    }
}

void log_manager::report_lost_on_console() {
    lost_lines lost;
    {
        std::lock_guard<std::mutex> guard(output_lock_);
        lost = lost_;
        lost_ = {};
    }
    each_lost_text(lost, [&](const static_string_t<2042>& text) {
        print_log(console_only, core, 0, "destroy", __LINE__, [&] { return text.c_str(); });
    });
}

bool log_manager::flush_log_file() {
    // A log file found unwritable is not tried again before a log file is set anew.
    if (!file_output_ || file_unwritable_) return false;
    std::string path;
    bool written = false;
    int reason = 0;
    kept_lines unwritten;
    lost_lines unreported;
    {
        std::lock_guard<std::recursive_mutex> writing(write_lock_);
        kept_lines batch;
        lost_lines lost;
        try {
            {
                std::lock_guard<std::mutex> names(file_lock_);
                if (log_file_name_.empty()) return false;
                path = log_file_name_ + ".log";
                std::lock_guard<std::mutex> guard(output_lock_);
                if (file_lines_.empty() && !lost_.any()) return false;
                batch.swap(file_lines_);
                lost = lost_;
                lost_ = {};
            }
            errno = 0;
            std::shared_ptr<fs::i_file> file = files().open_log_file(path);
            if (file && file->is_open()) {
                // The counts of lines lost meanwhile follow the lines, as lines of their own.
                if (lost.any()) {
                    line_stamp stamp;
                    stamp_now(stamp, start_time_, show_thread_id_);
                    const size_t lines = batch.size();
                    bool kept = true;
                    each_lost_text(lost, [&](const static_string_t<2042>& report) {
                        static_string_t<2042> line;
                        format_file_line(line, show_time_, stamp, level_tag(warning), 1, " ",
                                         module_tag(core), report);
                        kept = kept && batch.add(line.data(), line.size());
                    });
                    // All of them or none: the counts stay counts until their lines are kept.
                    if (kept)
                        lost = {};
                    else
                        batch.truncate(lines);
                }
                errno = 0;
                const size_t done =
                    batch.text.empty() ? 0 : file->write_buf(batch.text.data(), batch.text.size());
                reason = errno;
                written = done == batch.text.size();
                if (!file->close() && written) {
                    written = false;
                    reason = errno;
                }
                if (!written) batch.drop_front(done);
            } else {
                reason = errno;
            }
            // A refusal for want of memory passes: the rest waits for the next flush.
            if (!written && reason == ENOMEM) {
                keep_unwritten(batch, lost);
                return false;
            }
            if (!written) {
                unwritten.swap(batch);
                unreported = lost;
            }
        } catch (const std::bad_alloc&) {
            keep_unwritten(batch, lost);
            return false;
        }
        if (written) {
            std::lock_guard<std::mutex> guard(output_lock_);
            // Counts no line could be kept for wait for the next flush.
            lost_.add(lost);
            lines_waiting_ = false;
            retry_wait_ = 0;
            // The batch's room takes the next lines, unless a long wait made it large.
            if (file_lines_.empty() && batch.text.capacity() <= reused_text_bound) {
                batch.clear();
                file_lines_.swap(batch);
            }
            // Else the buffer grows as lines come.
            file_lines_.reserve(reserved_lines, reserved_text);
        }
    }
    if (!written) {
        // The folder or the file cannot be written (gone, no room, no permission): file output ends here.
        file_output_ = false;
        give_up_file(unwritten, unreported);
        const char* cause = reason != 0 ? std::strerror(reason) : "unknown error";
        print_log(console_only, core, 0, "flush_log_file", __LINE__, [&] {
            return ssb("Error writing to log file: <%s> (%s); log lines go to the console only.", path, cause)
                .c_str();
        });
        return false;
    }
    read_show_switches();
    return true;
}

std::string log_manager::get_log_file_name() const {
    std::lock_guard<std::mutex> names(file_lock_);
    return log_file_name_;
}

void log_manager::clear_files() {
    flush_log_file();
    std::lock_guard<std::mutex> names(file_lock_);
    log_file_name_.clear();
    file_named_ = false;
    stdout_file_name_.clear();
    stderr_file_name_.clear();
    console_to_file_ = false;
}

void log_manager::read_level(uint32_t id, const char* parameter, std::atomic<level_type>& level) {
    const std::string word = core_string(id, "info");
    const int found = find_level(word);
    if (found >= error && found <= trace) {
        level = static_cast<level_type>(found);
        return;
    }
    const char* kept = c_level_type_name[level.load()];
    print_log(warning, core, 0, "set_log_file", __LINE__, [&] {
        return ssb("Parameter <%s> = <%s> is not a log level (error, warning, notice, info, debug, trace): the level "
                   "stays <%s>.",
                   parameter, word, kept)
            .c_str();
    });
}

bool log_manager::set_log_file(const std::string& name) {
    read_show_switches();
    read_level(p_log_console_output_level, "log_console_output_level", console_level_);
    clear_files();
    // A new log file: lines wait for it again.
    file_unwritable_ = false;
    if (name.empty()) return false;
    std::string folder;
    {
        std::lock_guard<std::mutex> names(file_lock_);
        if (!str_util::get_directory_from_path(name, folder)) return false;
    }
    bool created = false;
    try {
        created = files().create_path(folder);
    } catch (const std::exception&) {
        // A file in the way of the folder: the same failure as any other.
        created = false;
    }
    if (!created) {
        // The lines waiting for it, and those to come, are dropped and counted.
        give_up_file(kept_lines(), lost_lines());
        print_log(warning, core, 0, "set_log_file", __LINE__, [&] {
            return ssb("Unable to create folder for log file: <%s%s>; log lines go to the console only.",
                       name, ".log")
                .c_str();
        });
        return false;
    }
    read_level(p_log_file_output_level, "log_file_output_level", file_level_);
    {
        std::lock_guard<std::mutex> names(file_lock_);
        log_file_name_ = name;
        file_named_ = true;
    }
    std::lock_guard<std::mutex> guard(output_lock_);
    file_lines_.reserve(reserved_lines, reserved_text);
    return true;
}

void log_manager::read_level_params() {
    read_show_switches();
    read_level(p_log_console_output_level, "log_console_output_level", console_level_);
    read_level(p_log_file_output_level, "log_file_output_level", file_level_);
}

void log_manager::clear_log_file() {
    std::string path;
    {
        std::lock_guard<std::mutex> names(file_lock_);
        // Without a log file there is nothing to truncate (and no stray ".log" to create).
        if (log_file_name_.empty()) return;
        path = log_file_name_ + ".log";
    }
    std::lock_guard<std::recursive_mutex> writing(write_lock_);
    if (std::shared_ptr<fs::i_file> file = files().open_log_file(path)) file->clear();
}

// Points fd at the named file (append) after keeping a duplicate of the original descriptor.
// On failure the stream is left as it was.
bool log_manager::capture_stream(int fd, const std::string& name, int& saved_fd) {
    const int target = ::open(name.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (target < 0) return false;
    std::fflush(fd == STDOUT_FILENO ? stdout : stderr);
    if (saved_fd < 0) saved_fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const bool ok = saved_fd >= 0 && ::dup2(target, fd) >= 0;
    ::close(target);
    return ok;
}

void log_manager::restore_streams() {
    if (saved_stdout_ >= 0) {
        std::fflush(stdout);
        ::dup2(saved_stdout_, STDOUT_FILENO);
        ::close(saved_stdout_);
        saved_stdout_ = -1;
    }
    if (saved_stderr_ >= 0) {
        std::fflush(stderr);
        ::dup2(saved_stderr_, STDERR_FILENO);
        ::close(saved_stderr_);
        saved_stderr_ = -1;
    }
    stdout_captured_ = false;
    stderr_captured_ = false;
}

void log_manager::enable_stdout_file(bool on) {
    std::string out_name;
    std::string err_name;
    {
        std::lock_guard<std::mutex> names(file_lock_);
        if (!on) {
            stdout_file_name_.clear();
            stderr_file_name_.clear();
            console_to_file_ = false;
        }
        if (on && log_file_name_.empty()) return;
        if (on) {
            stdout_file_name_ = log_file_name_ + "_out" + ".log";
            stderr_file_name_ = log_file_name_ + "_err" + ".log";
            out_name = stdout_file_name_;
            err_name = stderr_file_name_;
        }
    }
    if (!on) {
        // Switched off between runs: the streams go back where they pointed.
        restore_streams();
        return;
    }
    stdout_captured_ = capture_stream(STDOUT_FILENO, out_name, saved_stdout_);
    if (stdout_captured_) {
        console_to_file_ = true;
    } else {
        {
            std::lock_guard<std::mutex> names(file_lock_);
            stdout_file_name_.clear();
        }
        print_log(error, core, 0, "enable_stdout_file", __LINE__,
                  [&] { return ssb("Unable to open file for stdout: <%s>", out_name).c_str(); });
    }
    stderr_captured_ = capture_stream(STDERR_FILENO, err_name, saved_stderr_);
    if (!stderr_captured_) {
        {
            std::lock_guard<std::mutex> names(file_lock_);
            stderr_file_name_.clear();
        }
        print_log(error, core, 0, "enable_stdout_file", __LINE__,
                  [&] { return ssb("Unable to open file for stderr: <%s>", err_name).c_str(); });
    }
}

void log_manager::enable_file_output(bool on) {
    file_output_ = on;
    if (on) return;
    std::lock_guard<std::mutex> guard(output_lock_);
    file_lines_.release();
    lines_waiting_ = false;
    retry_wait_ = 0;
}

void log_manager::drop_syslog_queue() {
    std::lock_guard<std::mutex> guard(syslog_lock_);
    syslog_queue_.clear();
}

void log_manager::enable_syslog_output(bool on) {
    syslog_output_ = on;
    if (!on) {
        drop_syslog_queue();
        return;
    }
    std::lock_guard<std::mutex> guard(syslog_lock_);
    syslog_queue_.reserve(reserved_syslog_items);
}

bool log_manager::set_syslog_server(const std::string& host, int port) {
    if (!syslog_sender_) return false;
    if (!syslog_sender_->init(host, port == -1 ? default_syslog_port : port)) return false;
    const int level = find_level(core_string(p_log_syslog_output_level, "info"));
    if (level >= warning && level <= trace) syslog_level_ = static_cast<level_type>(level);
    return true;
}

bool log_manager::get_syslog_availability(void*) {
    if (!syslog_sender_) return false;
    return syslog_sender_->is_initialised();
}

bool log_manager::flush_syslog() {
    std::lock_guard<std::mutex> guard(syslog_lock_);
    if (!syslog_output_ || syslog_queue_.empty() || !syslog_sender_) return false;
    if (!get_syslog_availability(nullptr)) return false;
    // Lines the sending code logs itself must not re-enter the syslog step.
    const bool was_busy = syslog_busy_.exchange(true);
    for (const auto& item : syslog_queue_)
        if (item.level <= debug) syslog_sender_->send(item.level, item.text);
    syslog_queue_.clear();
    syslog_busy_ = was_busy;
    return true;
}

void log_manager::close_network() {
    flush_syslog();
    if (syslog_sender_) syslog_sender_->close();
}

void log_manager::destroy() {
    if (!initialised_) return;
    close_network();
    clear_files();
    // Lines that no log file took are counted on the console at the end.
    report_lost_on_console();
    // The process's own streams are never closed: they go back to where they pointed before.
    restore_streams();
    initialised_ = false;
}

// Each holds the root for its call: another thread may delete it meanwhile.
void print_log(level_type level, module_type module, int verbose, const char* function, int line,
               const std::function<const char*()>& text) {
    const global_root::hold held;
    if (global_root* root = held.get())
        if (i_log_manager* lm = root->log_manager())
            lm->print_log(level, module, verbose, function, line, text);
}

bool filter_log(level_type level, module_type module, int verbose) {
    const global_root::hold held;
    global_root* root = held.get();
    i_log_manager* lm = root ? root->log_manager() : nullptr;
    return lm != nullptr && lm->filter_log(level, module, verbose);
}

bool takes_line(level_type level, module_type module, int verbose) {
    const global_root::hold held;
    global_root* root = held.get();
    i_log_manager* lm = root ? root->log_manager() : nullptr;
    return lm != nullptr && lm->takes_line(level, module, verbose);
}

bool flush_log_file() {
    const global_root::hold held;
    global_root* root = held.get();
    i_log_manager* lm = root ? root->log_manager() : nullptr;
    return lm != nullptr && lm->flush_log_file();
}

} // namespace zt::logs
