// tvx: runs the enabled engines of the library on the inputs named on the command line and exits
// with the run's result status. The first SIGINT, SIGTERM or SIGHUP stops the engines as at their
// time limits (the run ends with its answer, its log and 103); the files the run still delivers to
// their readers go on (the process ends once they are whole), and a second signal a second or more
// later gives them up, or ends the process at once when none goes on (or at a third). After SIGTERM
// or SIGHUP (`timeout`, a batch scheduler, a closed terminal), which ask the program to end, a
// delivery whose reader takes nothing for about a second is given up too; after SIGINT (Ctrl-C, a
// pager holding the pipe) it waits however long the reader pauses. The console lines queued behind
// a delivery (the closing lines, when the console is that pipe) are waited for as its files are,
// and given up with them, one line on standard error saying so; a console that is a pipe no
// delivery uses waits for its reader until the same rules give its lines up. Under nohup SIGHUP stays
// ignored. SIGPIPE is ignored: a console whose reader has gone loses its lines, and the run goes on
// to its files, its log and its own status.
// A standard descriptor (0, 1, 2) closed at start is opened on /dev/null, so that no file the run
// opens takes its number.
#include <fcntl.h>
#include <poll.h>
#include <semaphore.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "app/main_dll.h"
#include "core/file_delivery.h"
#include "core/run_stop.h"

namespace {

constexpr int c_internal_failure = 1;

const char* const c_usage =
    "Usage: tvx [-c=FILE] [-cnf=FILE] [-lp=FILE] [-NAME=VALUE ...]\n"
    "Runs every enabled engine on the input and exits with the run's status: the first non-zero\n"
    "status an engine gives, replaced only by a strictly smaller non-zero one:\n"
    "  0 no result, 10 SATISFIABLE, 20 UNSATISFIABLE, 21 UNSATISFIABLE_CORE, 30 OPTIMUM_FOUND,\n"
    "  101 ERROR, 102 TIMEOUT, 103 ABORT; 1 when the run could not be set up.\n"
    "Options:\n"
    "  -c=FILE           configuration file (default tvx.cfg in the current folder; \"(no)\" reads none)\n"
    "  -cnf=FILE         CNF or WCNF input file of the SAT and MaxSAT engines\n"
    "  -lp=FILE          LP or MIP input file of the LP engines\n"
    "  -NAME=VALUE       any parameter, e.g. -dade.algorithm_enable=true or -log_file_enable=false\n"
    "  -h, --help        this text\n";

// Opens each closed standard descriptor on /dev/null (read-only for 0, write-only for 1 and 2);
// false when one cannot be opened.
bool fill_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = ::open("/dev/null", (fd == 0 ? O_RDONLY : O_WRONLY));
        if (opened < 0) return false;
        if (opened != fd) {
            const bool moved = ::dup2(opened, fd) == fd;
            ::close(opened);
            if (!moved) return false;
        }
    }
    return true;
}

bool wants_help(int argc, char** argv) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-h") == 0 || std::strcmp(argv[i], "--help") == 0) return true;
    return false;
}

// The handler only sets flags, reads the clock and posts the semaphore (all async-signal-safe); the
// watcher thread writes the log line.
sem_t s_wake;
std::atomic<int> s_first_signal{0};
std::atomic<int64_t> s_first_signal_ns{0};
std::atomic<bool> s_run_over{false};
// A second signal gave up the files going to their readers: the next one ends the process.
std::atomic<bool> s_deliveries_given_up{false};

// Signals within this interval after the first are the same request (`timeout` sends its signal to
// the process and then to its process group); a later one gives up the deliveries of the run's
// files to their readers (a request made during a delivery ends it, with its line), or, when none
// goes on, ends the process at once.
constexpr int64_t c_repeat_interval_ns = 1'000'000'000;

int64_t monotonic_ns() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

extern "C" void on_stop_signal(int signal_number) {
    const int saved_errno = errno;
    if (signal_number != SIGINT) zt::fs::give_up_stalled_deliveries();
    int none = 0;
    if (!s_first_signal.compare_exchange_strong(none, signal_number)) {
        const int64_t first = s_first_signal_ns.load();
        if (first == 0 || monotonic_ns() - first < c_repeat_interval_ns) {
            errno = saved_errno;
            return;
        }
        if (zt::fs::deliveries_pending() && !s_deliveries_given_up.exchange(true)) {
            request_stop();
            errno = saved_errno;
            return;
        }
        ::signal(signal_number, SIG_DFL);
        ::raise(signal_number);
        return;
    }
    s_first_signal_ns.store(monotonic_ns());
    request_stop();
    sem_post(&s_wake);
    errno = saved_errno;
}

void watch_signals() {
    bool logged = false;
    for (;;) {
        if (sem_wait(&s_wake) != 0) {
            if (errno == EINTR) continue;
            return;
        }
        const int signal_number = s_first_signal.load();
        if (signal_number != 0 && !logged) {
            logged = true;
            log_stop_signal(signal_number);
        }
        if (s_run_over.load()) return;
    }
}

// Installs the handler for the stop signals, ignores SIGPIPE and starts the watcher; false when a
// handler cannot be installed.
bool catch_stop_signals(std::thread& watcher) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (sigaction(SIGPIPE, &ignore, nullptr) != 0) return false;
    if (sem_init(&s_wake, 0, 0) != 0) return false;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGINT, &action, nullptr) != 0 || sigaction(SIGTERM, &action, nullptr) != 0) return false;
    // A hang-up ignored from the start (`nohup tvx …`) stays ignored.
    struct sigaction hang_up {};
    if (sigaction(SIGHUP, nullptr, &hang_up) != 0) return false;
    if (hang_up.sa_handler != SIG_IGN && sigaction(SIGHUP, &action, nullptr) != 0) return false;
    try {
        watcher = std::thread(watch_signals);
    } catch (const std::system_error&) {
        return false;  // the engines still stop; only the signal's log line is missing
    }
    return true;
}

// One line on standard error that never waits on its reader (it may be the stalled pipe itself):
// what the pipe takes at once of it, in one write.
void write_end_line(const std::string& text) {
    const std::string line = "tvx: " + text + "\n";
    struct pollfd p {
        STDERR_FILENO, POLLOUT, 0
    };
    if (::poll(&p, 1, 0) != 1 || (p.revents & POLLOUT) == 0) return;
    ssize_t put = -1;
    do put = ::write(STDERR_FILENO, line.data(), std::min<size_t>(line.size(), PIPE_BUF));
    while (put < 0 && errno == EINTR);
}

void end_signal_watch(std::thread& watcher) {
    if (!watcher.joinable()) return;
    s_run_over.store(true);
    sem_post(&s_wake);
    watcher.join();
}

} // namespace

int main(int argc, char** argv) {
    if (!fill_standard_descriptors()) return c_internal_failure;
    if (wants_help(argc, argv)) {
        std::fputs(c_usage, stdout);
        return 0;
    }
    // The whole process is one run: a signal from its start on stops it.
    const zt::run_stop_scope process_run(zt::run_stop_scope::counting::from_process_start);
    factory_create();
    set_app_name("tvx");
    std::thread watcher;
    if (!catch_stop_signals(watcher)) std::fputs("tvx: signal handlers could not be installed\n", stderr);
    int status = c_internal_failure;
    if (factory_init(argc, argv) == 0) {
        const int result = run();
        status = result >= 0 && result <= 255 ? result : c_internal_failure;
    }
    // The files still going to their readers, and the console lines behind them, are whole before
    // the process ends (a second signal gives them up, and so does a reader that takes nothing after
    // SIGTERM or SIGHUP, with one line on standard error). The log file has the run's result and
    // exit-code lines before this wait (run() writes them out).
    const std::string given_up = zt::fs::wait_for_deliveries();
    if (!given_up.empty()) write_end_line(given_up);
    end_signal_watch(watcher);
    // A complete answer whose file a request cut on its way to its reader ends as stopped.
    status = settle_exit_code(status);
    factory_exit_after_stop();
    factory_stop();
    factory_destroy();
    return status;
}
