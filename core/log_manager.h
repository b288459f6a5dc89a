#pragma once
// The process's logging service: console lines (each flushed to standard output as it is logged; a
// failed write is dropped), a buffered log file and a syslog queue.
// print_log/filter_log may be called from any thread; the text callback runs only for lines that
// pass the filters. Output locks: output_lock (console + file buffer), file_lock (log file name),
// syslog_lock (queue); none is held while the manager logs itself or reads parameters.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/static_string.h"

namespace zt::fs {
class i_file_system;
}

namespace zt::logs {

class syslog_sender;

// A lower value is more severe; an output prints a line when its level setting is >= the line's.
enum level_type : uint8_t {
    unknown = 0,
    alert = 1,
    critical = 2,
    error = 3,
    warning = 4,
    notice = 5,
    info = 6,
    debug = 7,
    trace = 8,
    console_only = 9,
    file_only = 10,
    empty = 11,
    level_type_count = 12,
};

enum module_type : uint8_t {
    none = 0,
    core = 1,
    encd = 2,
    keld = 3,
    fctr = 4,
    appt = 5,
    vaza = 6,
    gsat = 7,
    rure = 8,
    dade = 9,
    mxpr = 10,
    zavi = 11,
    pbct = 12,
    vevo = 13,
    antl = 14,
    penc = 15,
    pyth = 16,
    scip = 17,
    module_type_count = 18,
};

// Set of modules: bit (1 << id), ids taken modulo 32.
using module_mask = uint32_t;

// Parameter names of the levels (14 entries) and the tags printed in lines (15 entries).
extern const char* const c_level_type_name[14];
extern const char* const c_output_level_type_name[15];
// Four-letter module tags (18 entries); ids of 18 and more print " ".
extern const char* const c_module_name[18];

const char* level_tag(level_type level);
const char* module_tag(module_type module);

// Elapsed-time field of a line: "%dd.%02d:%02d:%02d.%03d" with days, else "%02d:%02d:%02d.%03d".
// The text lives in a rotating message slot.
const static_string_t<2042>& format_elapsed(uint64_t us);

struct log_item {
    static_string_t<2042> text;
    level_type level = unknown;
};

// Lines kept one after another in one text, each followed by "\n", with the offset where each
// ends: a kept line costs its own length and four bytes, however long a line may be.
struct kept_lines {
    std::string text;
    std::vector<uint32_t> ends;

    size_t size() const { return ends.size(); }
    bool empty() const { return ends.empty(); }
    void clear() {
        text.clear();
        ends.clear();
    }
    // Frees the memory the lines took, not only the lines.
    void release();
    // Room for `lines` lines of `bytes` characters in all; false for want of memory.
    bool reserve(size_t lines, size_t bytes) noexcept;
    void swap(kept_lines& other) {
        text.swap(other.text);
        ends.swap(other.ends);
    }
    // Appends a line (and its "\n"); false, keeping nothing, for want of memory.
    bool add(const char* line, size_t size) noexcept;
    // Appends the first `lines` lines of `other`; false, keeping nothing, for want of memory.
    bool add_front_of(const kept_lines& other, size_t lines) noexcept;
    // Keeps the first `lines` lines only.
    void truncate(size_t lines);
    // Forgets the first `bytes` characters (written out): the lines ending there go, a line cut
    // there keeps its rest.
    void drop_front(size_t bytes);
};

// Lines that passed the file's filters but were not written to the log file, by why.
struct lost_lines {
    size_t memory = 0;     // no memory to keep them while the file could not be written
    size_t waiting = 0;    // beyond the lines kept while no log file took them
    size_t unwritable = 0; // the log file's folder could not be made, or the file not written
    bool any() const { return memory + waiting + unwritable > 0; }
    void add(const lost_lines& other) {
        memory += other.memory;
        waiting += other.waiting;
        unwritable += other.unwritable;
    }
};

class i_log_manager {
public:
    virtual bool init() = 0;
    virtual void close_network() = 0;
    virtual void destroy() = 0;
    virtual bool set_log_file(const std::string& name) = 0;
    // Reads the console and file output levels and the show switches from the core parameters again
    // (a word that is no level leaves its level, with a warning).
    virtual void read_level_params() = 0;
    virtual void enable_stdout_file(bool on) = 0;
    virtual uint64_t get_start_time() const = 0;
    // A copy taken under the file-name lock: engine threads read it while the control thread flushes.
    virtual std::string get_log_file_name() const = 0;
    virtual const std::string& get_stdout_file_name() const = 0;
    virtual const std::string& get_stderr_file_name() const = 0;
    virtual void enable_vs_output(bool on) = 0;
    virtual void enable_console_output(bool on) = 0;
    // While held, console lines are kept instead of printed (at most 1024, then only counted).
    // Releasing prints, in order, the kept lines that pass the console switch and level then in force,
    // so lines logged while the logging parameters are read obey those parameters.
    virtual void hold_console_output(bool hold) = 0;
    virtual void enable_file_output(bool on) = 0;
    virtual void enable_syslog_output(bool on) = 0;
    virtual bool get_vs_output_status() const = 0;
    virtual bool get_console_output_status() const = 0;
    virtual bool get_file_output_status() const = 0;
    virtual bool get_syslog_output_status() const = 0;
    virtual bool set_syslog_server(const std::string& host, int port) = 0;
    virtual bool get_syslog_availability(void* info) = 0;
    virtual void clear_log_file() = 0;
    virtual void set_console_output_level(level_type level) = 0;
    virtual level_type get_console_output_level() const = 0;
    virtual void set_file_output_level(level_type level) = 0;
    virtual level_type get_file_output_level() const = 0;
    virtual void set_syslog_output_level(level_type level) = 0;
    virtual level_type get_syslog_output_level() const = 0;
    virtual void set_module_filter(module_mask mask) = 0;
    virtual module_mask get_module_filter() const = 0;
    virtual void add_module_filter(module_mask mask) = 0;
    virtual void set_module_verbose(module_type module, int verbose) = 0;
    virtual int get_module_verbose(module_type module) const = 0;
    virtual bool flush_log_file() = 0;
    virtual bool flush_syslog() = 0;
    virtual bool filter_log(level_type level, module_type module, int verbose) const = 0;
    // Whether an output takes a line of this level, module and verbosity now: the filters, and an
    // output switched on whose level takes it (the held console keeps every line). A text that
    // costs more than a line to build is built only when this holds.
    virtual bool takes_line(level_type level, module_type module, int verbose) const = 0;
    virtual void print_log(level_type level, module_type module, int verbose, const char* function, int line,
                           const std::function<const char*()>& text) = 0;
    virtual ~i_log_manager() = default;
};

class log_manager : public i_log_manager {
public:
    // files: the file system the log file is written through (not owned); null uses a private one.
    explicit log_manager(fs::i_file_system* files = nullptr);
    log_manager(const log_manager&) = delete;
    log_manager& operator=(const log_manager&) = delete;
    ~log_manager() override;

    // The process's fork handlers: no other thread is inside a line while the process forks, and
    // in the child the locks start afresh.
    void hold_for_fork() noexcept;
    void release_after_fork(bool child) noexcept;

    bool init() override;
    void close_network() override;
    void destroy() override;
    bool set_log_file(const std::string& name) override;
    void read_level_params() override;
    void enable_stdout_file(bool on) override;
    uint64_t get_start_time() const override { return start_time_; }
    std::string get_log_file_name() const override;
    const std::string& get_stdout_file_name() const override { return stdout_file_name_; }
    const std::string& get_stderr_file_name() const override { return stderr_file_name_; }
    void enable_vs_output(bool on) override { vs_output_ = on; }
    void enable_console_output(bool on) override { console_output_ = on; }
    void hold_console_output(bool hold) override;
    // Off also drops the lines kept for the file: they are not written when it is switched on again.
    void enable_file_output(bool on) override;
    void enable_syslog_output(bool on) override;
    bool get_vs_output_status() const override { return vs_output_; }
    bool get_console_output_status() const override { return console_output_; }
    bool get_file_output_status() const override { return file_output_; }
    bool get_syslog_output_status() const override { return syslog_output_; }
    bool set_syslog_server(const std::string& host, int port) override;
    bool get_syslog_availability(void* info) override;
    void clear_log_file() override;
    void set_console_output_level(level_type level) override { console_level_ = level; }
    level_type get_console_output_level() const override { return console_level_; }
    void set_file_output_level(level_type level) override { file_level_ = level; }
    level_type get_file_output_level() const override { return file_level_; }
    void set_syslog_output_level(level_type level) override { syslog_level_ = level; }
    level_type get_syslog_output_level() const override { return syslog_level_; }
    void set_module_filter(module_mask mask) override { module_filter_ = mask; }
    module_mask get_module_filter() const override { return module_filter_; }
    void add_module_filter(module_mask mask) override { module_filter_ |= mask; }
    void set_module_verbose(module_type module, int verbose) override;
    int get_module_verbose(module_type module) const override;
    bool flush_log_file() override;
    bool flush_syslog() override;
    bool filter_log(level_type level, module_type module, int verbose) const override;
    bool takes_line(level_type level, module_type module, int verbose) const override;
    void print_log(level_type level, module_type module, int verbose, const char* function, int line,
                   const std::function<const char*()>& text) override;

    // Flushes the log file, then forgets the log file and capture names.
    void clear_files();

private:
    fs::i_file_system& files();
    void read_show_switches();
    bool capture_stream(int fd, const std::string& name, int& saved_fd);
    void restore_streams();
    void drop_syslog_queue();
    // Sets `level` from the core parameter `id`; a word that is no settable level leaves it as it
    // was, with a warning naming the parameter.
    void read_level(uint32_t id, const char* parameter, std::atomic<level_type>& level);
    // Buffers a file line (output_lock held); a line that cannot be kept (no memory, or the bound
    // of lines waiting for the file reached) is counted in lost_.
    void keep_file_line(const static_string_t<2042>& line);
    // Keeps a console line while the console is held (output_lock held), within the bound.
    void keep_console_line(const static_string_t<2042>& line, level_type level);
    // After a flush that failed for want of memory: the unwritten lines (and `lost` more) wait for
    // a later flush in front of the lines buffered meanwhile.
    void keep_unwritten(kept_lines& batch, const lost_lines& lost);
    // The log file cannot be written (its folder cannot be made, it cannot be opened or written):
    // the lines kept for it, `unwritten` and `lost` are counted as lost, and so are the lines it
    // would take from now on, until a log file is set again. The caller warns once.
    void give_up_file(const kept_lines& unwritten, const lost_lines& lost);
    // Lines lost for the file and never reported in it: one console line for each cause.
    void report_lost_on_console();

    std::atomic<bool> initialised_{false};
    std::atomic<bool> show_func_name_{false};
    std::atomic<bool> show_thread_id_{false};
    std::atomic<bool> show_time_{true};
    std::atomic<bool> vs_output_{false};
    std::atomic<bool> console_output_{true};
    std::atomic<bool> file_output_{true};
    std::atomic<bool> syslog_output_{true};
    std::atomic<level_type> console_level_{info};
    std::atomic<level_type> file_level_{info};
    std::atomic<level_type> syslog_level_{info};
    std::atomic<module_mask> module_filter_{0xFFFFFFFFu};
    std::array<std::atomic<int>, module_type_count> module_verbose_{};
    std::string log_file_name_;
    std::string stdout_file_name_;
    std::string stderr_file_name_;
    // Mirrors "stdout_file_name_ is not empty" for the console step of other threads.
    std::atomic<bool> console_to_file_{false};
    bool stdout_captured_ = false;
    bool stderr_captured_ = false;
    // Duplicates of the original descriptors, kept while a capture is active (-1 otherwise).
    int saved_stdout_ = -1;
    int saved_stderr_ = -1;
    std::mutex output_lock_;
    mutable std::mutex file_lock_;
    std::mutex syslog_lock_;
    // Serialises whole flushes so batches reach the file in order; recursive because the file
    // handle may log (and so flush) from inside a flush on the same thread.
    std::recursive_mutex write_lock_;
    // Lines for the log file, within a bound while they wait (no file named yet, or a flush that
    // failed for want of memory); guarded by output_lock_.
    kept_lines file_lines_;
    // Mirrors "log_file_name_ is not empty": only then does a full buffer try a flush.
    std::atomic<bool> file_named_{false};
    // Set once the log file cannot be written (give_up_file), until a log file is set again: the
    // file's lines are then only counted.
    std::atomic<bool> file_unwritable_{false};
    // Console lines kept while the console is held (guarded by output_lock_), their levels, and the
    // number of those not kept.
    std::atomic<bool> console_held_{false};
    kept_lines held_console_lines_;
    std::vector<level_type> held_console_levels_;
    size_t dropped_console_lines_ = 0;
    // Guarded by output_lock_. A flush that fails for want of memory keeps its lines (lines_waiting_,
    // within a bound), counts what cannot be kept and lets 26 more lines pass before print_log tries
    // again (retry_wait_); the next flush that opens the file reports the counts there, and a log
    // that never has a file reports them on the console at its end.
    lost_lines lost_;
    bool lines_waiting_ = false;
    size_t retry_wait_ = 0;
    std::vector<log_item> syslog_queue_;
    uint64_t start_time_ = 0;
    std::shared_ptr<syslog_sender> syslog_sender_;
    std::atomic<bool> syslog_busy_{false};
    int32_t process_id_ = -1;
    fs::i_file_system* files_ = nullptr;
    std::unique_ptr<fs::i_file_system> own_files_;
};

// Null-safe entry points through the process-wide root: without a root, lines are dropped and
// filter() is false.
void print_log(level_type level, module_type module, int verbose, const char* function, int line,
               const std::function<const char*()>& text);
bool filter_log(level_type level, module_type module, int verbose);
bool takes_line(level_type level, module_type module, int verbose);
// Writes the lines the log file still buffers out to it (false without a root or a log file).
bool flush_log_file();

} // namespace zt::logs
