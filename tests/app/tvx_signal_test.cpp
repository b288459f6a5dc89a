// Signals to the host program and the end of the process: the first SIGINT, SIGTERM or SIGHUP stops
// every engine as at its time limit (status 103, answer lines, log complete, console output flushed
// into a file), signals within a second of it are the same request, a later one ends the process at
// once, and the process ends right after its exit line. The console: lines reach a file or a pipe as
// they are logged, and a pipe whose reader has gone does not end the run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app_test_support.h"

using namespace app_test;

namespace {

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point t) {
    return std::chrono::duration<double>(clock_type::now() - t).count();
}

// The bound of a wait for the event a test checks: no measure of speed, only the moment the test
// says the program hung (minutes; wider in an instrumented build, which runs several times slower,
// as HANG_GUARD is for the Python tests). Times themselves are measured in bench/.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double c_hang_guard = 1200.0;
constexpr double c_work_scale = 4.0;
#else
constexpr double c_hang_guard = 300.0;
constexpr double c_work_scale = 1.0;
#endif

// Pigeonhole formula, `holes` + 1 pigeons: unsatisfiable, and far beyond a few seconds of clause
// learning for 12 holes.
void write_pigeonhole(const std::string& path, int holes) {
    const int pigeons = holes + 1;
    auto x = [holes](int p, int h) { return p * holes + h + 1; };
    std::ostringstream body;
    int clauses = 0;
    for (int p = 0; p < pigeons; ++p, ++clauses) {
        for (int h = 0; h < holes; ++h) body << x(p, h) << ' ';
        body << "0\n";
    }
    for (int h = 0; h < holes; ++h)
        for (int p = 0; p < pigeons; ++p)
            for (int q = p + 1; q < pigeons; ++q, ++clauses) body << -x(p, h) << ' ' << -x(q, h) << " 0\n";
    write_file(path, "p cnf " + std::to_string(pigeons * holes) + " " + std::to_string(clauses) + "\n" + body.str());
}

// Weighted set cover over 120 elements by 60 sets with distinct large weights: the default linear
// MaxSAT search does not prove it within a minute (300 by 200: no search does).
void write_set_cover(const std::string& path, int elements = 120, int sets = 60) {
    std::mt19937 rng(7);
    std::vector<std::vector<int>> cover(elements);
    for (int s = 0; s < sets; ++s)
        for (int e = 0; e < elements; ++e)
            if (rng() % 100 < 8) cover[e].push_back(s + 1);
    std::vector<uint64_t> weight(sets);
    uint64_t top = 1;
    for (auto& w : weight) top += (w = 1 + rng() % 1000000);
    std::ostringstream body;
    for (int e = 0; e < elements; ++e) {
        if (cover[e].empty()) cover[e].push_back(1 + static_cast<int>(rng() % sets));
        body << top;
        for (const int s : cover[e]) body << ' ' << s;
        body << " 0\n";
    }
    for (int s = 0; s < sets; ++s) body << weight[s] << ' ' << -(s + 1) << " 0\n";
    write_file(path, "p wcnf " + std::to_string(sets) + " " + std::to_string(elements + sets) + " " +
                         std::to_string(top) + "\n" + body.str());
}

// Multi-dimensional knapsack, 60 binaries under 6 rows: HiGHS does not prove it within a minute.
void write_knapsack(const std::string& path) {
    std::mt19937 rng(3);
    const int items = 60, rows = 6;
    std::vector<std::vector<int>> w(rows, std::vector<int>(items));
    std::vector<long> cap(rows, 0);
    for (int k = 0; k < rows; ++k)
        for (int i = 0; i < items; ++i) cap[k] += (w[k][i] = 10 + static_cast<int>(rng() % 991));
    std::ostringstream text;
    text << "Maximize\n obj:";
    for (int i = 0; i < items; ++i) {
        long p = 0;
        for (int k = 0; k < rows; ++k) p += w[k][i];
        text << (i ? " + " : " ") << p / rows + static_cast<long>(rng() % 101) << " x" << i;
    }
    text << "\nSubject To\n";
    for (int k = 0; k < rows; ++k) {
        text << " c" << k << ":";
        for (int i = 0; i < items; ++i) text << (i ? " + " : " ") << w[k][i] << " x" << i;
        text << " <= " << cap[k] / 2 << "\n";
    }
    text << "Binary\n";
    for (int i = 0; i < items; ++i) text << " x" << i;
    text << "\nEnd\n";
    write_file(path, text.str());
}

struct child {
    pid_t pid = -1;
    int raw_status = 0;
    bool ended = false;
};

// Starts a program with its console output (stdout and stderr) sent to `output_fd` and SIGPIPE at
// its default, whatever the test runner set: the program must ignore it itself. SIGHUP is at its
// default too: tvx keeps it ignored where it starts so (a test run under nohup), and the cases of a
// hang-up start it under nohup themselves.
child start_program(const std::vector<std::string>& words, int output_fd) {
    child c;
    c.pid = fork();
    if (c.pid == 0) {
        signal(SIGPIPE, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        dup2(output_fd, 1);
        dup2(output_fd, 2);
        std::vector<char*> argv;
        for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return c;
}

child start_with_output(const std::vector<std::string>& words, const std::string& output) {
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    child c = start_program(words, fd);
    close(fd);
    return c;
}

std::vector<std::string> tvx_words(const std::string& arguments) {
    std::vector<std::string> words{TVX_HOST_PROGRAM};
    std::istringstream in(arguments);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// True once the process catches SIGTERM (its handlers are installed): the mask "SigCgt" of
// /proc/<pid>/status.
bool catches_sigterm(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("SigCgt:", 0) != 0) continue;
        const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        return (mask >> (SIGTERM - 1)) & 1;
    }
    return false;
}

// Starts tvx with its console output (stdout and stderr) sent to `output`, and returns once tvx
// catches its stop signals (or has ended): a signal the test sends "while the input is read" must
// not reach a program still being loaded, which a loaded machine or a sanitizer's start makes take
// longer than the delay before the signal.
child start_tvx(const std::string& arguments, const std::string& output) {
    child c = start_with_output(tvx_words(arguments), output);
    const auto start = clock_type::now();
    while (!catches_sigterm(c.pid) && seconds_since(start) < c_hang_guard) {
        if (waitpid(c.pid, &c.raw_status, WNOHANG) == c.pid) {
            c.ended = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return c;
}

// Waits until the program that `timeout` (the process `runner`) runs catches SIGTERM (its handlers
// are in place) and its console, the file `console`, holds `line` (by default: its run has begun),
// then sends timeout SIGALRM: timeout then does what it does at its time, whatever the machine's
// speed, and the program gets its signal only then. False if the program or timeout ended first.
bool time_out_once_running(child& runner, const std::string& console, const char* line = "Control thread : started") {
    const std::string children = "/proc/" + std::to_string(runner.pid) + "/task/" + std::to_string(runner.pid) + "/children";
    const auto start = clock_type::now();
    while (seconds_since(start) < c_hang_guard) {
        if (waitpid(runner.pid, &runner.raw_status, WNOHANG) == runner.pid) {
            runner.ended = true;
            return false;
        }
        std::ifstream in(children);
        pid_t program = 0;
        if (in >> program && catches_sigterm(program) &&
            read_file(console).find(line) != std::string::npos)
            return kill(runner.pid, SIGALRM) == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The processor time the process has used (user and system, its threads together): the work it
// did, which a loaded machine does not shorten as it does a pause; 0 once it has ended.
double cpu_seconds_of(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t paren = text.rfind(')');
    if (paren == std::string::npos) return 0.0;
    std::istringstream fields(text.substr(paren + 1));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int k = 0; k < 13 && fields >> field; ++k) {
        if (k == 11) utime = std::stoull(field);
        if (k == 12) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Waits until the child has worked `seconds` more (its processor time; a sanitizer's build does
// the same work in several times as much), or has ended: the phase a run reaches after so much
// work, whatever the machine's load.
void wait_for_work(child& c, double seconds) {
    const double until = cpu_seconds_of(c.pid) + seconds * c_work_scale;
    const auto start = clock_type::now();
    while (cpu_seconds_of(c.pid) < until && seconds_since(start) < c_hang_guard) {
        if (waitpid(c.pid, &c.raw_status, WNOHANG) == c.pid) {
            c.ended = true;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Waits until the console file `console` of the running child holds a match of `pattern` (the
// phase of the run the line shows has been reached); false if the child ended first. The phase is
// the event to wait for: the processor time a process has used is no measure of it on a machine
// short of memory, where a start's page faults take seconds of it before the first line.
bool wait_for_console(child& c, const std::string& console, const std::regex& pattern) {
    const auto start = clock_type::now();
    while (seconds_since(start) < c_hang_guard) {
        // The child's end is looked at first: its last lines are in the file by then.
        if (waitpid(c.pid, &c.raw_status, WNOHANG) == c.pid) c.ended = true;
        if (std::regex_search(read_file(console), pattern)) return true;
        if (c.ended) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A row of the MIP search's table whose best solution is a number: the search holds a point.
const std::regex c_mip_point_row(R"(\|\[vevo\] +[A-Za-z]? +\d+ +\d+ +\d+ +[0-9.]+% +\S+ +-?[0-9])");

// Starts `sh -c command` with its console output sent to `output`.
child start_shell(const std::string& command, const std::string& output) {
    return start_with_output({"/bin/sh", "-c", command}, output);
}

// Waits up to `limit` seconds; true when the child ended.
bool wait_for(child& c, double limit) {
    if (c.ended) return true;
    const auto start = clock_type::now();
    while (seconds_since(start) < limit) {
        if (waitpid(c.pid, &c.raw_status, WNOHANG) == c.pid) return c.ended = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

void end_child(child& c) {
    if (c.ended || c.pid <= 0) return;
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &c.raw_status, 0);
    c.ended = true;
}

std::string only_log(const scratch_dir& dir) {
    const std::vector<std::string> logs = dir.files_ending(".log");
    return logs.size() == 1 ? read_file(logs[0]) : std::string();
}

struct stop_case {
    const char* name;
    const char* arguments;
    std::regex ready;                   // the console line of the phase the signal stops
    int signal_number;
    std::vector<const char*> lines;  // in the console output and in the log file
    std::vector<const char*> absent = {};  // in neither
    const char* file = nullptr;       // the answer file the run writes, as at its time limit
    std::vector<const char*> file_lines = {};
};

} // namespace

TEST(tvx_signal, first_signal_stops_every_engine_with_its_answer_and_log) {
    // Each run gets its signal in its search: after the line that shows the search begun (for the
    // answers that need one, a bound or a point held), and 1.5 s of its work more.
    const std::regex searching("Number of bytes that were read from file");
    const std::regex bound("bound = ");
    const std::vector<stop_case> cases = {
        {"VAZA", "-vaza.algorithm_enable=true -cnf=php.cnf", std::regex("SECTION = solving"), SIGINT,
         {"VAZA search stopped on request"}},
        {"DADE", "-dade.algorithm_enable=true -cnf=php.cnf", searching, SIGTERM, {"DADE search stopped on request"}},
        {"RURE", "-rure.algorithm_enable=true -cnf=php.cnf", std::regex("Solving thread is started"), SIGINT,
         {"RURE search stopped on request"}},
        {"ZAVI", "-zavi.algorithm_enable=true -cnf=cover.wcnf -zavi.witness_in_result_file=true", bound, SIGTERM,
         {"bound = ", "s SATISFIABLE", "ZAVI algorithm was stopped on request (result = 10)"}, {},
         "zavi_result.w", {"s SATISFIABLE\n", "\nv "}},
        {"ZAVI core-guided", "-zavi.algorithm_enable=true -cnf=large_cover.wcnf -zavi.core_g_linear_strategy=0",
         std::regex("SECTION = Weight search"), SIGINT, {"ZAVI algorithm was stopped on request"},
         {"Abnormal SAT solver"}},
        {"VEVO", "-vevo.algorithm_enable=true -lp=knapsack.lp -vevo.write_solution_file=knap.sol", c_mip_point_row,
         SIGINT, {"VEVO model status = Interrupted by user", "VEVO algorithm was stopped on request (result = 102)"},
         {"ERROR (101)"}, "knapsack_knap.sol", {"Model status\nInterrupted by user", "# Primal solution values\nFeasible"}},
        {"PMIP",
         "-vevo.algorithm_enable=true -vevo.pmip_use=true -lp=knapsack.lp -vevo.write_solution_file=knap.sol",
         c_mip_point_row, SIGTERM, {"VEVO algorithm was stopped on request"}, {"ERROR (101)"}, "knapsack_knap.sol",
         {"Model status\nInterrupted by user", "# Primal solution values\nFeasible"}},
    };
    for (const stop_case& sc : cases) {
        SCOPED_TRACE(sc.name);
        scratch_dir dir;
        write_pigeonhole("php.cnf", 12);
        write_set_cover("cover.wcnf");
        write_set_cover("large_cover.wcnf", 300, 200);
        write_knapsack("knapsack.lp");
        child c = start_tvx(sc.arguments, "console.txt");
        ASSERT_TRUE(wait_for_console(c, "console.txt", sc.ready)) << "no search: " << read_file("console.txt");
        wait_for_work(c, 1.5);
        ASSERT_FALSE(wait_for(c, 0)) << "the run ended before the signal: " << read_file("console.txt");
        kill(c.pid, sc.signal_number);
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended) << "hung: " << read_file("console.txt");
        ASSERT_TRUE(WIFEXITED(c.raw_status));
        EXPECT_EQ(WEXITSTATUS(c.raw_status), 103);
        const std::string console = read_file("console.txt");
        const std::string log = only_log(dir);
        std::vector<const char*> lines = sc.lines;
        lines.insert(lines.end(), {"received: the engines stop as at their time limits", "[solving finished]",
                                   "Application exit code = 103", "action : <tvx> finished."});
        for (const char* line : lines) {
            SCOPED_TRACE(line);
            EXPECT_NE(console.find(line), std::string::npos) << console.substr(console.size() > 3000 ? console.size() - 3000 : 0);
            EXPECT_NE(log.find(line), std::string::npos);
        }
        for (const char* line : sc.absent) {
            SCOPED_TRACE(line);
            EXPECT_EQ(log.find(line), std::string::npos);
        }
        if (sc.file == nullptr) continue;
        const std::string file = read_file(sc.file);
        for (const char* line : sc.file_lines) EXPECT_NE(file.find(line), std::string::npos) << line << "\n" << file;
    }
}

TEST(tvx_signal, signals_within_a_second_are_one_request_and_a_later_one_ends_the_process) {
    struct row {
        const char* what;
        bool later;  // the second signal comes 1.2 s after the first
    };
    for (const row r : {row{"together", false}, row{"1.2 s apart", true}}) {
        SCOPED_TRACE(r.what);
        std::unique_ptr<scratch_dir> held_dir;
        child c;
        // The first signal is taken (its line is in the log) and the process is held before its
        // run ends; a process that ended before the hold landed (a loaded machine) is started again.
        for (int attempt = 0; attempt < 20; ++attempt) {
            held_dir.reset();  // back in the folder it left, before the next one is made
            held_dir = std::make_unique<scratch_dir>();
            write_set_cover("cover.wcnf");
            c = start_tvx("-zavi.algorithm_enable=true -cnf=cover.wcnf", "console.txt");
            wait_for_work(c, 1.0);
            ASSERT_FALSE(wait_for(c, 0));
            if (!r.later) break;
            kill(c.pid, SIGINT);
            const auto sent = clock_type::now();
            while (only_log(*held_dir).find("received: the engines stop") == std::string::npos &&
                   seconds_since(sent) < c_hang_guard)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            kill(c.pid, SIGSTOP);
            int status = 0;
            ASSERT_EQ(waitpid(c.pid, &status, WUNTRACED), c.pid);
            if (WIFSTOPPED(status)) break;
            c.raw_status = status;
            c.ended = true;
        }
        ASSERT_FALSE(c.ended) << "every attempt's run ended before it was held";
        const scratch_dir& dir = *held_dir;
        if (r.later) {
            // The second signal 1.2 s after the first.
            std::this_thread::sleep_for(std::chrono::milliseconds(1200));
            kill(c.pid, SIGTERM);
        } else {
            // Both signals wait while the process is held and arrive together when it runs on.
            kill(c.pid, SIGSTOP);
            kill(c.pid, SIGINT);
            kill(c.pid, SIGTERM);
        }
        kill(c.pid, SIGCONT);
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended);
        if (r.later) {
            ASSERT_TRUE(WIFSIGNALED(c.raw_status)) << "exit status " << WEXITSTATUS(c.raw_status);
            EXPECT_EQ(WTERMSIG(c.raw_status), SIGTERM);
        } else {
            ASSERT_TRUE(WIFEXITED(c.raw_status)) << "ended by signal " << WTERMSIG(c.raw_status);
            EXPECT_EQ(WEXITSTATUS(c.raw_status), 103);
            EXPECT_NE(only_log(dir).find("action : <tvx> finished."), std::string::npos);
        }
    }
}

// `timeout` sends its signal to the program and then to its process group: the program sees two
// signals microseconds apart and must end as for one, its answer, log and files complete. SIGHUP
// (a closed terminal, a scheduler's hang-up) is a stop request as SIGTERM is.
TEST(tvx_signal, a_run_under_timeout_ends_with_its_answer_and_log) {
    struct row {
        const char* name;
        const char* arguments;
        const char* timeout_signal;  // timeout's -s option
        const char* received;        // the signal's log line
        const char* file = nullptr;  // the answer file the run writes, as at its time limit
        const char* file_line = nullptr;
        const char* ready = nullptr;  // the console's line after which timeout fires (else the engine's first)
    };
    const row rows[] = {
        {"ZAVI", "-zavi.algorithm_enable=true -cnf=cover.wcnf", "TERM", "SIGTERM (15) received"},
        {"DADE", "-dade.algorithm_enable=true -cnf=php.cnf", "TERM", "SIGTERM (15) received"},
        {"VEVO", "-vevo.algorithm_enable=true -lp=knapsack.lp", "TERM", "SIGTERM (15) received"},
        {"PMIP", "-vevo.algorithm_enable=true -vevo.pmip_use=true -lp=knapsack.lp", "TERM", "SIGTERM (15) received"},
        {"ZAVI, SIGHUP", "-zavi.algorithm_enable=true -cnf=cover.wcnf -zavi.witness_in_result_file=true", "HUP",
         "SIGHUP (1) received", "zavi_result.w", "s SATISFIABLE\nv ", "] bound = "},
        {"VEVO, SIGHUP", "-vevo.algorithm_enable=true -lp=knapsack.lp -vevo.write_solution_file=knap.sol", "HUP",
         "SIGHUP (1) received", "knapsack_knap.sol", "Model status\nInterrupted by user"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scratch_dir dir;
        write_pigeonhole("php.cnf", 12);
        write_set_cover("cover.wcnf");
        write_knapsack("knapsack.lp");
        child c = start_shell(std::string("exec timeout -s ") + r.timeout_signal + " 600 " + TVX_HOST_PROGRAM + " " +
                                  r.arguments,
                              "console.txt");
        const std::string arguments = r.arguments;
        const char* engine = arguments.find("zavi") != std::string::npos   ? "|[zavi]"
                             : arguments.find("dade") != std::string::npos ? "|[dade]"
                                                                           : "|[vevo]";
        ASSERT_TRUE(time_out_once_running(c, "console.txt", r.ready != nullptr ? r.ready : engine))
            << read_file("console.txt");
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended);
        ASSERT_TRUE(WIFEXITED(c.raw_status)) << "ended by signal " << WTERMSIG(c.raw_status);
        EXPECT_EQ(WEXITSTATUS(c.raw_status), 124) << "timeout's status for a command it ended";
        const std::string console = read_file("console.txt");
        const std::string log = only_log(dir);
        for (const char* line : {r.received, "stopped on request", "Application exit code = 103", "action : <tvx> finished."}) {
            EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
            EXPECT_NE(console.find(line), std::string::npos) << line;
        }
        if (r.file != nullptr) {
            EXPECT_NE(read_file(r.file).find(r.file_line), std::string::npos) << read_file(r.file);
        }
    }
}

// A run started under nohup keeps SIGHUP ignored: it ends at its time limit with its own answer.
TEST(tvx_signal, a_hang_up_under_nohup_is_ignored) {
    scratch_dir dir;
    write_set_cover("cover.wcnf");
    child c = start_shell(std::string("exec timeout --preserve-status -s HUP 600 nohup ") + TVX_HOST_PROGRAM +
                              " -zavi.algorithm_enable=true -zavi.global_time_limit=5 -cnf=cover.wcnf",
                          "console.txt");
    ASSERT_TRUE(time_out_once_running(c, "console.txt")) << "the run ended before its hang-up: " << read_file("console.txt");
    const bool ended = wait_for(c, c_hang_guard);
    end_child(c);
    ASSERT_TRUE(ended);
    ASSERT_TRUE(WIFEXITED(c.raw_status)) << "ended by signal " << WTERMSIG(c.raw_status);
    EXPECT_EQ(WEXITSTATUS(c.raw_status), 10);
    const std::string log = only_log(dir);
    EXPECT_EQ(log.find("SIGHUP"), std::string::npos);
    EXPECT_NE(log.find("Application exit code = 10"), std::string::npos);
}

namespace {

// A random 3-CNF of `vars` variables and 3 clauses per variable, written in one piece.
void write_random_cnf(const std::string& path, int vars) {
    std::mt19937 rng(11);
    const int clauses = 3 * vars;
    std::string text = "p cnf " + std::to_string(vars) + " " + std::to_string(clauses) + "\n";
    text.reserve(static_cast<size_t>(clauses) * 26);
    char number[16];
    for (int c = 0; c < clauses; ++c) {
        for (int k = 0; k < 3; ++k) {
            const int v = 1 + static_cast<int>(rng() % static_cast<unsigned>(vars));
            const auto end = std::to_chars(number, number + sizeof number, rng() % 2 ? v : -v).ptr;
            text.append(number, end);
            text += ' ';
        }
        text += "0\n";
    }
    write_file(path, text);
}

// A covering LP of `cols` columns and `rows` rows of 6 cells: at 60 000 by 40 000 (4 MB) it is read
// in about half a second, presolved in another, and takes minutes to its optimum; HiGHS's own
// reader takes seconds over 130 000 by 90 000 (8 MB).
void write_large_lp(const std::string& path, int cols, int rows) {
    std::mt19937 rng(5);
    std::string text = "Minimize\n obj:";
    for (int j = 0; j < cols; ++j) text += (j ? " + " : " ") + std::to_string(1 + rng() % 20) + " x" + std::to_string(j);
    text += "\nSubject To\n";
    for (int i = 0; i < rows; ++i) {
        text += " r" + std::to_string(i) + ":";
        for (int k = 0; k < 6; ++k)
            text += (k ? " + " : " ") + std::to_string(1 + rng() % 9) + " x" + std::to_string(rng() % cols);
        text += " >= " + std::to_string(1 + rng() % 50) + "\n";
    }
    text += "Bounds\n";
    for (int j = 0; j < cols; j += 7) text += " x" + std::to_string(j) + " <= 100\n";
    write_file(path, text + "End\n");
}

} // namespace

TEST(tvx_signal, a_signal_while_a_large_input_loads_ends_the_run_within_a_second) {
    scratch_dir dir;
    write_random_cnf("large.cnf", 1500000);
    write_large_lp("large.lp", 60000, 40000);
    write_large_lp("larger.lp", 130000, 90000);
    struct row {
        const char* arguments;
        int delay_ms;  // from the start to the signal: while the input is read, or set up
    };
    const row rows[] = {
        {"-vaza.algorithm_enable=true -cnf=large.cnf", 600},  {"-vaza.algorithm_enable=true -cnf=large.cnf", 2000},
        {"-dade.algorithm_enable=true -cnf=large.cnf", 600},  {"-dade.algorithm_enable=true -cnf=large.cnf", 2000},
        {"-rure.algorithm_enable=true -cnf=large.cnf", 600},  {"-vevo.algorithm_enable=true -lp=large.lp", 300},
        {"-vevo.algorithm_enable=true -lp=large.lp", 900},
        {"-vevo.algorithm_enable=true -lp=larger.lp", 200},
        {"-vevo.algorithm_enable=true -vevo.use_zt_reader=false -lp=larger.lp", 200},
        {"-vevo.algorithm_enable=true -vevo.use_zt_reader=false -lp=larger.lp", 800},
        {"-keld.algorithm_enable=true -lp=larger.lp", 200},
        {"-zavi.algorithm_enable=true -zavi.witness_in_result_file=true -cnf=large.cnf", 600},
        {"-zavi.algorithm_enable=true -cnf=large.cnf", 2500},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.arguments);
        SCOPED_TRACE(r.delay_ms);
        child c = start_tvx(std::string(r.arguments) + " -log_file_enable=false", "console.txt");
        wait_for_work(c, r.delay_ms / 1000.0);
        ASSERT_FALSE(wait_for(c, 0)) << read_file("console.txt");
        kill(c.pid, SIGTERM);
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended) << "hung";
        ASSERT_TRUE(WIFEXITED(c.raw_status));
        EXPECT_EQ(WEXITSTATUS(c.raw_status), 103);
        // A load so stopped is no error: no error line, and the answer of a run at its time limit.
        const std::string console = read_file("console.txt");
        for (const char* error : {"Parsing LP file failed", "Error parsing input data", "s ERROR"})
            EXPECT_EQ(console.find(error), std::string::npos) << error << "\n" << console;
        const std::string arguments = r.arguments;
        if (arguments.find("zavi") != std::string::npos) {
            EXPECT_NE(console.find("s TIMEOUT"), std::string::npos) << console;
        }
        if (arguments.find("witness_in_result_file") != std::string::npos) {
            EXPECT_EQ(read_file("zavi_result.w"), "s TIMEOUT\n");
        }
    }
}

TEST(tvx_signal, process_ends_after_its_exit_line_on_every_maxsat_road) {
    // The answer and the exit line come at the time limit; the engines' teardown must not hold the
    // process after them (a long linear search holds large encodings; its teardown took seconds).
    // How soon the process ends after the line: bench/timing/suite_times.py (exit_line).
    const std::vector<const char*> roads = {"", "-zavi.core_g_linear_strategy=0", "-zavi.zavi_algorithm_type=6"};
    for (const char* road : roads) {
        SCOPED_TRACE(road);
        scratch_dir dir;
        write_set_cover("cover.wcnf");
        child c = start_tvx(std::string("-zavi.algorithm_enable=true -zavi.global_time_limit=4 -cnf=cover.wcnf ") + road,
                            "console.txt");
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended) << "hung";
        EXPECT_NE(only_log(dir).find("Application exit code"), std::string::npos);
    }
}

// A console whose reader has gone (`tvx … | head -1`) is no reason to stop: the run writes its
// files and its log and exits with its own status, as with a console that reads on.
TEST(tvx_console, a_pipe_closed_by_its_reader_leaves_the_run_its_files_log_and_status) {
    struct row {
        const char* name;
        const char* arguments;
        int status;
        const char* file;
        const char* file_line;
    };
    const row rows[] = {
        {"ZAVI", "-zavi.algorithm_enable=true -cnf=cover.wcnf -zavi.global_time_limit=3 -zavi.witness_in_result_file=true",
         10, "zavi_result.w", "s SATISFIABLE\nv "},
        {"VEVO", "-vevo.algorithm_enable=true -lp=knapsack.lp -vevo.time_limit=2 -vevo.write_solution_file=knap.sol",
         102, "knapsack_knap.sol", "Model status\nTime limit reached"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        scratch_dir dir;
        write_set_cover("cover.wcnf");
        write_knapsack("knapsack.lp");
        // timeout(1) is the hang guard of the run inside the pipeline.
        child c = start_shell("(timeout " + std::to_string(static_cast<int>(c_hang_guard)) + " " + TVX_HOST_PROGRAM +
                                  " " + r.arguments +
                                  " 2>stderr.txt; echo $? >status.txt) | head -1 >first.txt",
                              "console.txt");
        const bool ended = wait_for(c, c_hang_guard);
        end_child(c);
        ASSERT_TRUE(ended);
        EXPECT_EQ(read_file("status.txt"), std::to_string(r.status) + "\n") << "141: ended by SIGPIPE";
        EXPECT_EQ(count_of(read_file("first.txt"), "\n"), 1u);
        EXPECT_EQ(read_file("stderr.txt"), "");
        EXPECT_NE(read_file(r.file).find(r.file_line), std::string::npos) << read_file(r.file);
        const std::string log = only_log(dir);
        EXPECT_NE(log.find("Application exit code = " + std::to_string(r.status)), std::string::npos);
        EXPECT_NE(log.find("action : <tvx> finished."), std::string::npos) << log.substr(log.size() > 3000 ? log.size() - 3000 : 0);
        EXPECT_EQ(log.find("{ERROR}"), std::string::npos);
    }
}

// Console lines reach a file or a pipe (`> run.txt`, `| tee`) as they are logged, so that a long run
// can be followed, and they stay there when the process is killed.
TEST(tvx_console, lines_reach_a_file_or_a_pipe_as_they_are_logged) {
    for (const bool to_pipe : {false, true}) {
        SCOPED_TRACE(to_pipe ? "pipe" : "file");
        scratch_dir dir;
        write_set_cover("cover.wcnf");
        int ends[2] = {-1, -1};
        if (to_pipe) {
            ASSERT_EQ(pipe2(ends, O_CLOEXEC), 0);
            ASSERT_EQ(fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);  // the test's end only
        } else {
            ends[1] = open("console.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        }
        // The run's time limit is past the hang guard: its end is no moment the lines may wait for.
        child c = start_program(tvx_words("-zavi.algorithm_enable=true -zavi.global_time_limit=" +
                                          std::to_string(static_cast<int>(2 * c_hang_guard)) + " -cnf=cover.wcnf"),
                                ends[1]);
        close(ends[1]);
        std::string console;
        auto take = [&] {
            if (!to_pipe) {
                console = read_file("console.txt");
                return;
            }
            char buffer[4096];
            for (ssize_t n = 0; (n = read(ends[0], buffer, sizeof buffer)) > 0;) console.append(buffer, static_cast<size_t>(n));
        };
        // The first bound lines come in the first milliseconds of the search, after some 6 KB of
        // opening lines: a console written in 4 KB blocks would hold the opening lines only, the
        // last one cut, until the run's end.
        const auto start = clock_type::now();
        for (take(); console.find("bound = ") == std::string::npos && !wait_for(c, 0) &&
                     seconds_since(start) < c_hang_guard;
             take())
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_NE(console.find("bound = "), std::string::npos) << console.size() << " bytes:\n" << console;
        ASSERT_FALSE(wait_for(c, 0)) << "the run ended before its lines reached the console";
        end_child(c);
        take();
        if (to_pipe) close(ends[0]);
        ASSERT_FALSE(console.empty());
        EXPECT_EQ(console.back(), '\n') << "a line cut in two";
    }
}
