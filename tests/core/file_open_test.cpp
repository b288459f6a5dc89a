#include "core/file_open.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/kcmp.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <pthread.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>

#include <csignal>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <regex>
#include <string>
#include <thread>

#include "core/file_system.h"
#include "core/input_cache.h"
#include "core/run_stop.h"
#include "test_support.h"

namespace {

using core_test::capture_console;
using core_test::temp_dir;

using clock_type = std::chrono::steady_clock;

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// A read given up after some bytes says what its writer did, its bytes and then a pause of so many
// ms (a writer that sends its text in pieces is paused between two of them), never that it "sends
// nothing".
void expect_pause_told(const std::string& out) {
    const std::regex told(": its writer holds it open and has sent nothing for [0-9]+ ms; the text is not read whole");
    EXPECT_TRUE(std::regex_search(out, told)) << out;
    EXPECT_EQ(out.find("sends nothing"), std::string::npos) << out;
}

std::string read_all(int fd) {
    std::string text;
    char buffer[256];
    for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    return text;
}

struct file_open_test : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    std::string fifo = dir / "q.cnf";
    void SetUp() override {
        scope.root->init();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
};

// A reader waits for a writer that comes a moment later and reads what it sends.
TEST_F(file_open_test, a_fifo_reader_waits_for_its_writer) {
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const int fd = ::open(fifo.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::write(fd, "p cnf 1 1\n1 0\n", 14), 14);
        ::close(fd);
    });
    const int fd = zt::fs::open_for_reading(fifo);
    writer.join();
    ASSERT_GE(fd, 0);
    EXPECT_EQ(read_all(fd), "p cnf 1 1\n1 0\n");
    ::close(fd);
}

// Without a writer the open gives up: outside a run after its bound, within a run at its stop
// request; either way with the line that says why.
TEST_F(file_open_test, a_fifo_without_a_writer_is_refused) {
    const std::string line = "{ERROR}|[core] no writer on <" + fifo + ">";
    auto start = clock_type::now();
    int fd = 0;
    std::string out = capture_console([&] { fd = zt::fs::open_for_reading(fifo, 200); });
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_GE(seconds_since(start), 0.2);
    EXPECT_NE(out.find(line), std::string::npos) << out;

    // Within a run the bound does not count: only the stop request ends the wait.
    const zt::run_stop_scope run;
    std::thread stopper([state = run.state()] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        state->request();
    });
    start = clock_type::now();
    out = capture_console([&] { fd = zt::fs::open_for_reading(fifo, 0); });
    stopper.join();
    EXPECT_EQ(fd, -1);
    EXPECT_GE(seconds_since(start), 0.5);
    EXPECT_NE(out.find(line), std::string::npos) << out;
}

// A writer needs a reader at once; with one it writes, and the handles take the same road.
TEST_F(file_open_test, a_fifo_writer_needs_a_reader) {
    int fd = 0;
    const std::string out = capture_console([&] { fd = zt::fs::open_for_writing(fifo, true); });
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errno, ENXIO);
    EXPECT_NE(out.find("{ERROR}|[core] no reader on <" + fifo + ">"), std::string::npos) << out;

    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, "through the pipe"));
    ASSERT_EQ(::fcntl(reader, F_SETFL, 0), 0);
    EXPECT_EQ(read_all(reader), "through the pipe");
    ::close(reader);
}

// The process's own pipe reached through /proc is read through its descriptor, to its end, also
// when its writer has gone; a regular file is read by its size.
TEST_F(file_open_test, pipes_are_read_to_their_end) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string big(200000, 'x');
    std::thread writer([&] {
        size_t done = 0;
        while (done < big.size()) {
            const ssize_t put = ::write(ends[1], big.data() + done, big.size() - done);
            ASSERT_GT(put, 0);
            done += static_cast<size_t>(put);
        }
        ::close(ends[1]);
    });
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    EXPECT_TRUE(zt::fs::is_pipe(path));
    auto in = zt::fs::service().open_read_file(path);
    ASSERT_TRUE(in);
    std::string text;
    EXPECT_EQ(zt::fs::read_input_text(*in, path, text), zt::fs::input_read::text);
    writer.join();
    EXPECT_EQ(text, big);
    in.reset();
    ::close(ends[0]);

    core_test::write_file(dir / "f.txt", "abc");
    in = zt::fs::service().open_read_file(dir / "f.txt");
    ASSERT_TRUE(in);
    EXPECT_EQ(zt::fs::read_input_text(*in, dir / "f.txt", text), zt::fs::input_read::text);
    EXPECT_EQ(text, "abc");
    in = zt::fs::service().open_read_file(dir.path());
    ASSERT_TRUE(in);
    EXPECT_EQ(zt::fs::read_input_text(*in, dir.path(), text), zt::fs::input_read::not_a_file);
}

// A signal that interrupts system calls (its handler installed without SA_RESTART, as Python
// installs every handler) sent to one thread every millisecond while it lives.
class signal_storm {
public:
    explicit signal_storm(pthread_t target) {
        struct sigaction action {};
        action.sa_handler = [](int) {};
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGUSR1, &action, &old_);
        sender_ = std::thread([this, target] {
            while (!done_.load()) {
                ::pthread_kill(target, SIGUSR1);
                ++sent_;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        });
    }
    ~signal_storm() {
        done_.store(true);
        sender_.join();
        ::sigaction(SIGUSR1, &old_, nullptr);
    }
    int sent() const { return sent_.load(); }

private:
    struct sigaction old_ {};
    std::atomic<bool> done_{false};
    std::atomic<int> sent_{0};
    std::thread sender_;
};

// The other end of the FIFO, in a thread: a writer that sends `text` in bursts with pauses, or
// stalls after two of them holding the FIFO open; a reader that takes the text slowly through a
// pipe of 4 KiB, or stalls. finish() ends a stall, and an end whose partner never came.
struct far_end {
    std::string fifo;
    bool writer;
    bool stalls;
    std::string text;
    std::atomic<bool> release{false};
    std::atomic<bool> opened{false};
    std::string read{};
    std::thread thread{};

    // Until `fd` is ready for `events` (true) or the end is released (false).
    bool wait(int fd, short events) {
        for (;;) {
            struct pollfd p {
                fd, events, 0
            };
            if (::poll(&p, 1, 10) > 0) return true;
            if (release.load()) return false;
        }
    }
    void take(int fd) {
        char buffer[4096];
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) read.append(buffer, static_cast<size_t>(got));
    }
    void start() {
        thread = std::thread([this] {
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            ::pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr); // a write without a reader: EPIPE
            int fd = -1;
            while (fd < 0 && !release.load()) {
                fd = ::open(fifo.c_str(), (writer ? O_WRONLY : O_RDONLY) | O_NONBLOCK);
                if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (fd < 0) return;
            if (!writer) ::fcntl(fd, F_SETPIPE_SZ, 4096);
            opened.store(true);
            for (int burst = 0; burst < 4 && !(stalls && burst == 2); ++burst) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                if (writer) {
                    const size_t from = text.size() * burst / 4, to = text.size() * (burst + 1) / 4;
                    for (size_t done = from; done < to && wait(fd, POLLOUT);) {
                        const ssize_t put = ::write(fd, text.data() + done, to - done);
                        if (put < 0 && errno != EAGAIN) break;
                        if (put > 0) done += static_cast<size_t>(put);
                    }
                } else if (wait(fd, POLLIN)) {
                    take(fd);
                }
            }
            while (stalls && !release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // A reader takes the rest to the end of the text: its writer closes the FIFO (or a bound).
            const auto bound = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (!writer && std::chrono::steady_clock::now() < bound) {
                struct pollfd p {
                    fd, POLLIN, 0
                };
                if (::poll(&p, 1, 10) <= 0) continue;
                const size_t before = read.size();
                take(fd);
                if (read.size() == before) break;  // the end of the text
            }
            ::close(fd);
        });
    }
    void finish() {
        release.store(true);
        thread.join();
    }
};

// Pipe streams read and write through signals to the end. A stalled writer gives way to the stop
// request (with the line that says so); a run's write to a stalled reader gives way too, but its
// text goes on beside the run (a delivery) and reaches the reader whole once it reads.
TEST_F(file_open_test, pipe_streams_go_on_through_signals_and_stop_on_request) {
    std::string text;
    for (int line = 0; text.size() < 100000; ++line) text += "line " + std::to_string(line) + "\n";
    struct row {
        bool writing;
        bool stalls;
    } const table[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const row& r : table) {
        SCOPED_TRACE(std::string(r.writing ? "write" : "read") + (r.stalls ? ", stalled" : ""));
        const zt::run_stop_scope run;
        far_end other{fifo, !r.writing, r.stalls, text};
        other.start();
        // A writer needs its reader at once.
        while (r.writing && !other.opened.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::thread stopper;
        if (r.stalls) {
            stopper = std::thread([state = run.state()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(600));
                state->request();
            });
        }
        bool done = false;
        std::string got;
        const auto start = clock_type::now();
        std::string out;
        {
            const signal_storm storm(::pthread_self());
            out = capture_console([&] {
                if (r.writing) {
                    done = zt::fs::service().write_str_to_file(fifo, text);
                } else {
                    auto in = zt::fs::service().open_read_file(fifo);
                    done = in && zt::fs::read_input_text(*in, fifo, got) == zt::fs::input_read::text;
                }
            });
            EXPECT_GT(storm.sent(), 20);
        }
        const double took = seconds_since(start);
        other.finish();
        if (stopper.joinable()) stopper.join();
        if (!r.stalls) {
            EXPECT_TRUE(done) << out;
            const std::string& moved = r.writing ? other.read : got;
            EXPECT_TRUE(moved == text) << moved.size() << " of " << text.size() << " bytes";
            continue;
        }
        EXPECT_GE(took, 0.6);   // ended by the request, not before
        if (r.writing) {
            EXPECT_TRUE(done) << out;
            EXPECT_TRUE(other.read == text) << other.read.size() << " of " << text.size() << " bytes";
            EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
            continue;
        }
        EXPECT_FALSE(done);
        EXPECT_NE(out.find("no more text on <" + fifo + "> before the stop request, after"), std::string::npos) << out;
        expect_pause_told(out);
    }
}

// A writer that holds the FIFO open and sends nothing is told from a missing one.
TEST_F(file_open_test, a_silent_writer_is_told_from_a_missing_one) {
    const int writer = ::open(fifo.c_str(), O_RDWR);  // holds a writer's end, sends nothing
    ASSERT_GE(writer, 0);
    int fd = 0;
    const std::string out = capture_console([&] { fd = zt::fs::open_for_reading(fifo, 200); });
    ::close(writer);
    EXPECT_EQ(fd, -1);
    EXPECT_EQ(errno, EAGAIN);
    EXPECT_NE(out.find("no text on <" + fifo + "> within 200 ms: its writer holds it open"), std::string::npos) << out;
    EXPECT_EQ(out.find("no writer on"), std::string::npos) << out;
}

// The inputs that give their text once, as a reader reaches them: this process's pipe and socket
// through /proc, and a FIFO by its name. The writer thread sends the text and closes its end.
struct once_input {
    const char* name;
    int read_fd = -1;  // this process's end, for the pipe and the socket
    int write_fd = -1;
    std::string path{};
    std::thread writer{};

    void start(const std::string& text) {
        writer = std::thread([this, text] {
            int fd = write_fd;
            while (fd < 0 && (fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ::fcntl(fd, F_SETFL, 0);
            for (size_t done = 0; done < text.size();) {
                const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
                if (put <= 0) break;
                done += static_cast<size_t>(put);
            }
            ::close(fd);
        });
    }
    ~once_input() {
        if (writer.joinable()) writer.join();
        if (read_fd >= 0) ::close(read_fd);
    }
};

void make_once_input(once_input& in, const std::string& fifo) {
    int ends[2] = {-1, -1};
    if (std::string(in.name) == "fifo") {
        in.path = fifo;
        return;
    }
    if (std::string(in.name) == "pipe") ASSERT_EQ(::pipe(ends), 0);
    else ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    in.read_fd = ends[0];
    in.write_fd = ends[1];
    in.path = "/proc/self/fd/" + std::to_string(ends[0]);
}

bool read_input(const std::string& path, std::string& text) {
    auto in = zt::fs::service().open_read_file(path);
    return in && zt::fs::read_input_text(*in, path, text) == zt::fs::input_read::text;
}

// Within a run, an input that gives its text once is read from the pipe once: every later read of
// the run takes that same text from memory, at once (a FIFO's writer is gone by then). After the run
// a pipe or socket of this process is refused with the line that says why; a FIFO waits for a new
// writer, as before. A run that keeps nothing (one engine) refuses the second read too.
TEST_F(file_open_test, a_run_reads_an_input_that_gives_its_text_once_once) {
    std::string text;
    for (int line = 0; text.size() < 300000; ++line) text += std::to_string(line) + " 0\n";
    for (const char* kind : {"pipe", "socket", "fifo"}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(kind) + (keep ? ", kept" : ", not kept"));
            once_input in{kind};
            make_once_input(in, fifo);
            {
                const zt::run_stop_scope run;
                const zt::fs::run_input_scope inputs(run.state(), keep);
                in.start(text);
                std::string first;
                ASSERT_TRUE(read_input(in.path, first));
                in.writer.join();
                EXPECT_TRUE(first == text);
                // A FIFO whose text is not kept waits for a new writer within the run (below, outside it).
                if (!keep && std::string(kind) == "fifo") continue;
                std::string again;
                std::string out = capture_console([&] { read_input(in.path, again); });
                if (keep) {
                    EXPECT_TRUE(again == text) << again.size() << " bytes: " << out;   // no wait for a writer
                    // A thread that works for the run takes the same text.
                    std::string on_thread;
                    std::thread worker([&, state = run.state()] {
                        const zt::run_stop_binding binding(state);
                        read_input(in.path, on_thread);
                    });
                    worker.join();
                    EXPECT_TRUE(on_thread == text) << on_thread.size() << " bytes";
                } else {
                    EXPECT_TRUE(again.empty());
                    EXPECT_NE(out.find("no text left on <" + in.path + ">: a pipe gives its text once"),
                              std::string::npos) << out;
                }
            }
            int fd = 0;
            const std::string out = capture_console([&] { fd = zt::fs::open_for_reading(in.path, 200); });
            EXPECT_EQ(fd, -1);
            if (std::string(kind) == "fifo") {
                EXPECT_EQ(errno, EAGAIN);
                EXPECT_NE(out.find("no writer on <" + fifo + ">"), std::string::npos) << out;
            } else {
                EXPECT_EQ(errno, ENODATA);
                EXPECT_NE(out.find("{ERROR}|[core] no text left on <" + in.path + ">: a pipe gives its text once, "
                                   "and an earlier read took it"),
                          std::string::npos)
                    << out;
            }
        }
    }
}

// The drained mark belongs to the opening read: the same descriptor of a pipe, a socket or a FIFO
// read to its end is refused, while a FIFO opened anew under the same descriptor number, also once
// made again, and a new pipe under the numbers of one closed, are new texts.
TEST_F(file_open_test, a_drained_mark_belongs_to_the_opening_read) {
    const auto open_fifo = [&](const std::string& text) {
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        EXPECT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(writer);
        return reader;
    };
    const auto open_pipe = [](const std::string& text) {
        int ends[2];
        EXPECT_EQ(::pipe(ends), 0);
        EXPECT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        ::close(ends[1]);
        return ends[0];
    };
    const struct {
        const char* kind;
        std::function<int(const std::string&)> open;
        bool made_again;
    } kinds[] = {{"fifo", open_fifo, false}, {"fifo made again", open_fifo, true}, {"pipe", open_pipe, false}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.kind);
        int number = -1;
        for (int round = 0; round < 3; ++round) {
            if (k.made_again) {
                ASSERT_EQ(::unlink(fifo.c_str()), 0);
                ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
            }
            const std::string text = "p cnf 1 1\n" + std::to_string(round + 1) + " 0\n";
            const int fd = k.open(text);
            ASSERT_GE(fd, 0);
            if (number >= 0) {  // the number of the opening closed before
                EXPECT_EQ(fd, number);
            }
            number = fd;
            const std::string path = "/proc/self/fd/" + std::to_string(fd);
            std::string got;
            EXPECT_TRUE(read_input(path, got));
            EXPECT_EQ(got, text);
            std::string again;
            const std::string out = capture_console([&] { EXPECT_FALSE(read_input(path, again)); });
            EXPECT_NE(out.find("no text left on <" + path + ">"), std::string::npos) << out;
            ::close(fd);
        }
    }
}

// The mark belongs to the opening whatever number reaches it: a duplicate of a drained descriptor
// (dup, as os.dup makes), also once the number read is closed, is refused; once every descriptor of
// the opening is closed, a new pipe at the same number is a new text. Checked with the kernel's
// comparison of openings, and in a child where the kernel refuses it (a seccomp filter makes kcmp
// fail), where the numbers and the opening's life tell.
TEST_F(file_open_test, a_duplicate_of_a_drained_descriptor_is_the_same_opening) {
    const auto check = [](std::string& failures) {
        const auto fail = [&](const std::string& what) { failures += what + "\n"; };
        const auto refused = [&](int fd) {
            std::string text;
            const std::string out = capture_console([&] { read_input("/proc/self/fd/" + std::to_string(fd), text); });
            return out.find("no text left on </proc/self/fd/" + std::to_string(fd) + ">") != std::string::npos;
        };
        int ends[2];
        if (::pipe(ends) != 0) return fail("pipe");
        const std::string first = "p cnf 1 1\n1 0\n";
        if (::write(ends[1], first.data(), first.size()) != static_cast<ssize_t>(first.size())) return fail("write");
        std::string text;
        {
            // A run gives the read up at its stop, after the text so far.
            const zt::run_stop_scope run;
            std::thread stopper([state = run.state()] {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                state->request();
            });
            capture_console([&] { read_input("/proc/self/fd/" + std::to_string(ends[0]), text); });
            stopper.join();
        }
        if (text != first) fail("the first read");
        // The writer sends more after the run: no duplicate of the opening takes it as a new text.
        if (::write(ends[1], "p cnf 1 1\n-1 0\n", 15) != 15) fail("the second write");
        ::close(ends[1]);
        const int copy = ::dup(ends[0]);
        if (!refused(copy)) fail("a duplicate is read anew");
        const int number = ends[0];
        ::close(ends[0]);
        if (!refused(copy)) fail("a duplicate is read anew once the number read is closed");
        const int again = ::dup2(copy, number);
        if (again != number || !refused(again)) fail("the opening at its number again is read anew");
        ::close(again);
        ::close(copy);
        // The opening is gone: a new pipe at its number is a new text.
        int fresh[2];
        if (::pipe(fresh) != 0) return fail("pipe");
        if (fresh[0] != number && ::dup2(fresh[0], number) == number) {
            ::close(fresh[0]);
            fresh[0] = number;
        }
        const std::string second = "p cnf 1 1\n2 0\n";
        if (::write(fresh[1], second.data(), second.size()) != static_cast<ssize_t>(second.size())) fail("write");
        ::close(fresh[1]);
        if (!read_input("/proc/self/fd/" + std::to_string(fresh[0]), text) || text != second)
            fail("a new pipe at the number of a closed opening is refused");
        ::close(fresh[0]);
    };
    std::string failures;
    check(failures);
    EXPECT_EQ(failures, "");

    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        struct sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_kcmp, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (ENOSYS & SECCOMP_RET_DATA)),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        struct sock_fprog program {
            static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter
        };
        std::string child_failures;
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            child_failures = "no seccomp filter\n";
        else if (::syscall(SYS_kcmp, ::getpid(), ::getpid(), KCMP_FILE, 0, 0) != -1 || errno != ENOSYS)
            child_failures = "kcmp still answers\n";
        else
            check(child_failures);
        (void)!::write(report[1], child_failures.data(), child_failures.size());
        ::_exit(0);
    }
    ::close(report[1]);
    const std::string child_failures = read_all(report[0]);
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(child_failures, "") << "without kcmp";
}

// A pipe of this process whose read was given up mid-text (the rest is no model) is refused later.
TEST_F(file_open_test, a_pipe_read_in_part_is_refused_afterwards) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "p cnf 2 2\n1 ", 12), 12);
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    {
        const zt::run_stop_scope run;
        std::thread stopper([state = run.state()] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            state->request();
        });
        std::string text;
        const std::string out = capture_console([&] { EXPECT_FALSE(read_input(path, text)); });
        stopper.join();
        EXPECT_NE(out.find("no more text on <" + path + "> before the stop request, after 12 bytes"), std::string::npos)
            << out;
        expect_pause_told(out);
    }
    ASSERT_EQ(::write(ends[1], "2 0\n-1 0\n", 9), 9);
    ::close(ends[1]);
    std::string rest;
    const std::string out = capture_console([&] { EXPECT_FALSE(read_input(path, rest)); });
    EXPECT_NE(out.find("no text left on <" + path + ">"), std::string::npos) << out;
    ::close(ends[0]);
}

// A time limit that counts from the reading ends a wait for the writer or for more text as a stop
// request does, and the line names it.
TEST_F(file_open_test, an_input_time_limit_ends_the_waits_for_an_input) {
    const zt::run_stop_scope run;
    for (const bool stalls : {false, true}) {
        SCOPED_TRACE(stalls ? "a writer that stalls mid-text" : "no writer");
        int writer = -1;
        std::thread opener;
        if (stalls) {
            opener = std::thread([&] {
                while ((writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK)) < 0)
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                EXPECT_EQ(::write(writer, "p cnf", 5), 5);
            });
        }
        const zt::fs::input_time_limit limit("test.time_limit", 0.4);
        const auto start = clock_type::now();
        std::string text;
        const std::string out = capture_console([&] { EXPECT_FALSE(read_input(fifo, text)); });
        const double took = seconds_since(start);
        if (opener.joinable()) opener.join();
        if (writer >= 0) ::close(writer);
        EXPECT_TRUE(limit.reached());
        EXPECT_GE(took, 0.4);
        const std::string line = stalls ? "no more text on <" + fifo + "> within test.time_limit (0.4 s), after 5 bytes"
                                        : "no writer on <" + fifo + "> within test.time_limit (0.4 s)";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        if (stalls) expect_pause_told(out);
    }
}

// A read the stop ends before any byte moved is not told as one under way. (A run's writes are
// deliveries, which the stop does not end: tests/core/file_delivery_test.cpp.)
TEST_F(file_open_test, a_transfer_given_up_is_told_by_what_moved) {
    {
        SCOPED_TRACE("a read stopped before its first byte");
        const int writer = ::open(fifo.c_str(), O_RDWR);
        ASSERT_GE(writer, 0);
        ASSERT_EQ(::write(writer, "p cnf 1 1\n", 10), 10);
        const zt::run_stop_scope run;
        const int fd = zt::fs::open_for_reading(fifo);
        ASSERT_GE(fd, 0);
        std::FILE* stream = zt::fs::open_pipe_stream(fd, fifo, false);
        ASSERT_NE(stream, nullptr);
        run.state()->request();
        char buffer[16];
        const std::string out = capture_console([&] { EXPECT_EQ(std::fread(buffer, 1, sizeof buffer, stream), 0u); });
        std::fclose(stream);
        ::close(writer);
        EXPECT_NE(out.find("nothing was read from <" + fifo + "> before the stop request: the text is not read"),
                  std::string::npos)
            << out;
        EXPECT_EQ(out.find("transfer under way"), std::string::npos) << out;
    }
}

// A call outside any run made stoppable (a configuration or model read from Python) ends its waits
// and transfers at its own request, with the lines of a stop, and keeps the bound of a wait outside
// any run without one.
TEST_F(file_open_test, a_stoppable_call_ends_at_its_request_and_keeps_its_bound) {
    const int writer = ::open(fifo.c_str(), O_RDWR);  // holds a writer's end, sends nothing
    ASSERT_GE(writer, 0);
    auto state = std::make_shared<zt::run_stop_state>();
    {
        const zt::fs::stoppable_call call(state);
        int fd = 0;
        const auto start = clock_type::now();
        const std::string out = capture_console([&] { fd = zt::fs::open_for_reading(fifo, 200); });
        EXPECT_EQ(fd, -1);
        EXPECT_GE(seconds_since(start), 0.2);
        EXPECT_FALSE(call.ended());
        EXPECT_NE(out.find("no text on <" + fifo + "> within 200 ms"), std::string::npos) << out;
    }
    std::thread stopper([state] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        state->request();
    });
    const zt::fs::stoppable_call call(state);
    int fd = 0;
    const std::string out = capture_console([&] { fd = zt::fs::open_for_reading(fifo, 30000); });
    stopper.join();
    ::close(writer);
    EXPECT_EQ(fd, -1);
    EXPECT_TRUE(call.ended());
    EXPECT_NE(out.find("no text on <" + fifo + "> before the stop request: its writer holds it open"),
              std::string::npos)
        << out;

    // A text that keeps coming: the request ends the transfer under way.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    auto steady_state = std::make_shared<zt::run_stop_state>();
    ASSERT_EQ(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    std::atomic<bool> done{false};
    std::thread steady([&] {
        const std::string chunk(4096, '1');
        while (!done.load())
            if (::write(ends[1], chunk.data(), chunk.size()) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    std::thread asker([steady_state] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        steady_state->request();
    });
    const zt::fs::stoppable_call steady_call(steady_state);
    std::string text;
    const std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    const std::string read_out = capture_console([&] { EXPECT_FALSE(read_input(path, text)); });
    asker.join();
    done.store(true);
    steady.join();
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_TRUE(steady_call.ended());
    EXPECT_NE(read_out.find("a transfer under way was ended at the stop request: <" + path + "> gave "),
              std::string::npos)
        << read_out;
}

TEST(memory_file, is_read_from_its_start_by_name) {
    zt::fs::memory_file memory;
    ASSERT_TRUE(memory.valid());
    ASSERT_TRUE(memory.write_text("first text, longer"));
    ASSERT_TRUE(memory.write_text("second"));
    for (int round = 0; round < 2; ++round) {
        const int fd = ::open(memory.name().c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        EXPECT_EQ(read_all(fd), "second");
        ::close(fd);
    }
    std::string text;
    ASSERT_TRUE(memory.read_text(text));
    EXPECT_EQ(text, "second");
}

} // namespace
