// The files a run writes where a write can wait (a FIFO, a pipe, a terminal): written as any program
// writes them while no request reached the run, delivered whole beside the run once one has, and
// given up, each with the line that names why, by what comes after that; in order per pipe; a file
// written outside any run follows a delivery to the same pipe; lines written to such a pipe never
// wait on its reader; stopped runs into a pipe nobody reads hold one more run's files at most; a
// fork beside a console line and a delivery never deadlocks; a stream used by two threads is used
// under a lock a thread checker sees.
#include "core/file_delivery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/file_open.h"
#include "core/file_system.h"
#include "core/log_manager.h"
#include "core/run_stop.h"
#include "test_support.h"

namespace {

using core_test::capture_console;
using core_test::temp_dir;
using clock_type = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr double c_time_scale = 4.0;
#else
constexpr double c_time_scale = 1.0;
#endif

double seconds_since(clock_type::time_point start) {
    return std::chrono::duration<double>(clock_type::now() - start).count();
}

// SIGPIPE blocked on the calling thread for the object's life (a write whose reader left: EPIPE);
// one that came meanwhile is taken before the mask goes back.
struct sigpipe_blocked {
    sigset_t pipe_signal{};
    sigset_t before{};
    sigpipe_blocked() {
        sigemptyset(&pipe_signal);
        sigaddset(&pipe_signal, SIGPIPE);
        ::pthread_sigmask(SIG_BLOCK, &pipe_signal, &before);
    }
    ~sigpipe_blocked() {
        const timespec none{};
        while (::sigtimedwait(&pipe_signal, nullptr, &none) == SIGPIPE) {
        }
        ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    }
};

// The reader of a FIFO or of a pseudo-terminal, in a thread. A FIFO is read through a pipe of one
// page: its reader takes the text at once (`steady`), a page every 20 ms (`brisk`), 256 bytes every
// 50 ms (`slow`), a page and
// then a pause of a second (`pausing`, as a pager), holds the FIFO open and reads nothing
// (`stalled`), or takes 100 bytes and closes its end (`closing`). A terminal's reader (`terminal`,
// the master side of a pseudo-terminal in raw mode, whose slave `place` names) reads nothing, as a
// hung connection. full() returns once the place holds text nobody took (a writer then waits);
// release() makes it read the rest at once, to the writers' end (or a bound).
struct place_reader {
    enum kind_t { steady, brisk, slow, pausing, stalled, closing, terminal } kind;
    std::string place;
    std::atomic<bool> opened{false};
    std::atomic<bool> released{false};
    std::atomic<size_t> taken{0};  // the size of `read`, for other threads
    std::string read{};
    std::thread thread{};
    int master = -1;

    void start() {
        if (kind == terminal) {
            int slave = -1;
            char name[256] = {};
            ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
            struct termios raw {};
            ::tcgetattr(slave, &raw);
            ::cfmakeraw(&raw);
            ::tcsetattr(slave, TCSANOW, &raw);
            ::close(slave);
            place = name;
        }
        thread = std::thread([this] {
            const int fd = kind == terminal ? master : ::open(place.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd < 0) return;
            if (kind != terminal) ::fcntl(fd, F_SETPIPE_SZ, 4096);
            opened.store(true);
            char buffer[65536];
            const auto bound = clock_type::now() + std::chrono::seconds(static_cast<int>(300 * c_time_scale));  // the hang guard
            while (clock_type::now() < bound) {
                const bool fast = released.load() || kind == steady;
                if ((kind == stalled || kind == terminal) && !fast) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                struct pollfd p {
                    fd, POLLIN, 0
                };
                const int ready = ::poll(&p, 1, 10);
                if (ready <= 0) {
                    // A terminal has no end of file: released, it is through once nothing comes.
                    if (kind == terminal && released.load() && ready == 0 && !zt::fs::deliveries_pending()) break;
                    continue;
                }
                const size_t piece = fast ? sizeof buffer : kind == slow ? 256 : kind == closing ? 100 : 4096;
                const ssize_t got = ::read(fd, buffer, piece);
                if (got == 0 || (got < 0 && kind == terminal && errno == EIO)) break;  // every writer closed it
                if (got > 0) {
                    read.append(buffer, static_cast<size_t>(got));
                    taken.store(read.size());
                }
                if (kind == closing && read.size() >= 100) break;
                if (fast) continue;
                if (kind == slow) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                if (kind == brisk) std::this_thread::sleep_for(std::chrono::milliseconds(20));
                for (int k = 0; kind == pausing && k < 100 && !released.load(); ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (kind != terminal) ::close(fd);
        });
        while (!opened.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Whether the place holds text its reader has not taken.
    bool holds_text() const {
        int queued = 0;
        if (kind == terminal) return ::ioctl(master, FIONREAD, &queued) == 0 && queued > 0;
        const int probe = ::open(place.c_str(), O_RDONLY | O_NONBLOCK);
        const bool held = probe >= 0 && ::ioctl(probe, FIONREAD, &queued) == 0 && queued > 0;
        if (probe >= 0) ::close(probe);
        return held;
    }
    void wait_until_it_holds_text() const {
        while (!holds_text()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reads the rest and returns once the writers closed the place (or the reader closed it).
    void release() {
        released.store(true);
        thread.join();
        if (master >= 0) ::close(master);
        master = -1;
    }
};

std::string text_of(size_t size, const std::string& word = "line") {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += word + " " + std::to_string(line) + "\n";
    return text;
}

const std::string c_given_up = "a delivery under way was given up at ";

struct file_delivery_test : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    std::string fifo = dir / "q.sol";
    void SetUp() override {
        scope.root->init();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
};

// A run's file into a FIFO or onto a terminal, by the kind of reader, when a request reaches the
// run, and what comes then. A run no request reached writes as any program does, waiting for its
// reader; once a request reaches it (before the write, or while the writer waits) its writer
// returns at once and the text goes on beside it, whole to a reader that reads however slowly or
// long it pauses. What comes after that gives the delivery up with the line that names it (the
// run's own request, a process-wide one, the teardown of the run's owner at its deletion or at the
// program's end); a reader that closes its end ends it with its line, which counts what the pipe
// took. A terminal nobody reads holds the writer no longer than a pipe does.
TEST_F(file_delivery_test, a_runs_file_goes_on_beside_it_once_a_request_reached_the_run) {
    enum class request { before_the_write, while_the_writer_waits, none };
    enum class then { nothing, own_request, process_wide_request, deletion, program_end };
    const struct {
        const char* name;
        place_reader::kind_t kind;
        request asked;
        then after;
        size_t size;
        const char* line;  // what the line of the give-up names
    } table[] = {
        {"steady reader, stopped before the write", place_reader::steady, request::before_the_write, then::nothing,
         300000, nullptr},
        {"slow reader, stopped before the write", place_reader::slow, request::before_the_write, then::nothing, 60000,
         nullptr},
        {"pausing reader, stopped while the writer waits", place_reader::pausing, request::while_the_writer_waits,
         then::nothing, 60000, nullptr},
        {"slow reader, no request", place_reader::slow, request::none, then::nothing, 12000, nullptr},
        {"stalled reader, stopped while the writer waits, then a second stop", place_reader::stalled,
         request::while_the_writer_waits, then::own_request, 300000, "a second stop request"},
        {"stalled reader, stopped, then a process-wide stop", place_reader::stalled, request::before_the_write,
         then::process_wide_request, 300000, "a second stop request"},
        {"stalled reader, stopped, then the owner's deletion", place_reader::stalled, request::before_the_write,
         then::deletion, 300000, "the manager's deletion"},
        {"stalled reader, stopped, then the program's end", place_reader::stalled, request::before_the_write,
         then::program_end, 300000, "the program's end"},
        {"reader that closes early, stopped", place_reader::closing, request::before_the_write, then::nothing, 300000,
         nullptr},
        {"terminal nobody reads, stopped while the writer waits, then a second stop", place_reader::terminal,
         request::while_the_writer_waits, then::own_request, 300000, "a second stop request"},
        {"terminal nobody reads, stopped before the write, then the owner's deletion", place_reader::terminal,
         request::before_the_write, then::deletion, 300000, "the manager's deletion"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const std::string text = text_of(row.size);
        place_reader reader{row.kind, fifo};
        reader.start();
        bool written = false;
        size_t taken_at_return = 0;  // what the reader had taken when the write returned
        std::string out = capture_console([&] {
            const sigpipe_blocked blocked;
            const zt::run_stop_scope run;
            if (row.asked == request::before_the_write) run.state()->request();
            std::thread asker;
            if (row.asked == request::while_the_writer_waits) {
                // Once the pipe is full the writer of a text many times its size waits for the reader.
                asker = std::thread([&] {
                    reader.wait_until_it_holds_text();
                    run.state()->request();
                });
            }
            written = zt::fs::service().write_str_to_file(reader.place, text);
            taken_at_return = reader.taken.load();
            if (asker.joinable()) asker.join();
            // A reader that closes its end does so within moments: its line is logged by then.
            if (row.kind == place_reader::closing) zt::fs::wait_for_deliveries();
            if (row.after == then::nothing) return;
            EXPECT_TRUE(zt::fs::deliveries_pending());
            if (row.after == then::own_request) run.state()->request();
            if (row.after == then::process_wide_request) zt::request_run_stop();
            using zt::fs::owner_end;
            if (row.after == then::deletion) zt::fs::give_up_deliveries(run.state().get(), owner_end::deletion);
            else if (row.after == then::program_end)
                zt::fs::give_up_deliveries(run.state().get(), owner_end::program_end);
            else zt::fs::settle_deliveries();
            EXPECT_FALSE(zt::fs::deliveries_pending());
        });
        reader.release();
        zt::fs::wait_for_deliveries();
        if (row.kind == place_reader::closing) {
            // The reader left before or after the writer handed the text over: the writer's own
            // failure, or the delivery's line, which counts the pipe's bytes, not the reader's 100.
            const bool told =
                out.find("<" + fifo + "> was closed by its reader after the pipe took ") != std::string::npos;
            EXPECT_TRUE(!written || told) << out;
            EXPECT_EQ(out.find("after the pipe took 100 bytes"), std::string::npos) << out;
            EXPECT_TRUE(text.compare(0, reader.read.size(), reader.read) == 0) << "the reader got another text";
            continue;
        }
        EXPECT_TRUE(written) << out;
        // Once a request reached the run, the write returns while its reader has not taken the text
        // (a steady reader may take it all at once); without one it returns once the text is in the
        // pipe, whose page its reader has not taken yet.
        if (row.asked != request::none) {
            if (row.kind != place_reader::steady) {
                EXPECT_LT(taken_at_return, text.size()) << "the writer waited on its reader";
            }
        } else {
            EXPECT_GE(taken_at_return + 4096, text.size()) << "a run without a request waits for its reader";
        }
        EXPECT_TRUE(text.compare(0, reader.read.size(), reader.read) == 0) << "the reader got another text";
        if (row.line == nullptr) {
            EXPECT_TRUE(reader.read == text) << reader.read.size() << " of " << text.size() << " bytes";
            EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
        } else {
            EXPECT_LT(reader.read.size(), text.size());
            EXPECT_NE(out.find(c_given_up + row.line + ": <" + reader.place + "> took "), std::string::npos) << out;
        }
    }
}

// A second request gives up every delivery of the run: the file under way and every later one the
// same run writes (ZAVI's witness file, then zavi_result.w); the owner's next run delivers again.
TEST_F(file_delivery_test, a_second_request_gives_up_the_runs_later_files_too) {
    const std::string later = dir / "later.w";
    ASSERT_EQ(::mkfifo(later.c_str(), 0600), 0);
    place_reader stalled{place_reader::stalled, fifo};
    stalled.start();
    place_reader steady{place_reader::steady, later};
    steady.start();
    const std::string text = text_of(200000);
    auto state = std::make_shared<zt::run_stop_state>();
    std::string out = capture_console([&] {
        const sigpipe_blocked blocked;
        {
            const zt::run_stop_scope run(state);
            run.state()->request();
            EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, text));
            run.state()->request();
            zt::fs::settle_deliveries();
            (void)zt::fs::service().write_str_to_file(later, text);
            zt::fs::wait_for_deliveries();
        }
        stalled.release();
        steady.release();
        // The next run of the same owner delivers its file whole.
        place_reader next{place_reader::steady, later};
        next.start();
        {
            const zt::run_stop_scope run(state);
            run.state()->request();
            EXPECT_TRUE(zt::fs::service().write_str_to_file(later, text));
        }
        next.release();
        EXPECT_TRUE(next.read == text) << next.read.size() << " of " << text.size() << " bytes";
    });
    EXPECT_LT(steady.read.size(), text.size());
    EXPECT_NE(out.find(c_given_up + "a second stop request: <" + fifo + "> took "), std::string::npos) << out;
    EXPECT_NE(out.find(c_given_up + "a second stop request: <" + later + "> took "), std::string::npos) << out;
}

// One pipe's files and lines follow each other whole, in the order they were handed over, never
// interleaved: a stopped run's file, a line written behind it, and a later run's file, which a run
// without a request writes once the earlier ones are through.
TEST_F(file_delivery_test, a_pipes_later_file_and_lines_follow_the_earlier_file_whole) {
    place_reader reader{place_reader::slow, fifo};
    reader.start();
    const std::string first = text_of(6000, "first");
    const std::string second = text_of(6000, "second");
    const std::string line = "a line behind the first file\n";
    std::string out = capture_console([&] {
        {
            const zt::run_stop_scope run;
            run.state()->request();
            EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, first));
        }
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
        EXPECT_LT(reader.taken.load(), first.size()) << "the line waited for the first file";
        ::close(fd);
        const zt::run_stop_scope later;
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, second));
    });
    reader.release();
    EXPECT_TRUE(reader.read == first + line + second) << reader.read.size() << " bytes";
    EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
}

// A file written outside any run (a model file, a solution written from Python) to a place a
// stopped run's delivery still uses follows that delivery: it waits for the text ahead to be taken
// as it waits for room, and returns once its own text is there whole, by every way a file is
// written (the whole-file writer, a stream of the file service, a pipe stream made by hand). A stop
// of the call ends that wait with the line of a stopped write, and nothing of the file is written.
TEST_F(file_delivery_test, a_file_written_outside_any_run_follows_a_delivery_to_the_same_place) {
    enum class road { whole_file, file_service, pipe_stream };
    const struct {
        const char* name;
        road way;
        place_reader::kind_t kind;
    } table[] = {
        {"whole-file writer, reader of 200 KB/s", road::whole_file, place_reader::brisk},
        {"file service's stream, reader of 200 KB/s", road::file_service, place_reader::brisk},
        {"pipe stream, reader of 200 KB/s", road::pipe_stream, place_reader::brisk},
        {"whole-file writer, reader that takes nothing, the call stopped", road::whole_file, place_reader::stalled},
        {"pipe stream, reader that takes nothing, the call stopped", road::pipe_stream, place_reader::stalled},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        place_reader reader{row.kind, fifo};
        reader.start();
        const std::string first = text_of(100000, "stopped");
        const std::string second = text_of(100000, "after");
        bool written = false;
        std::string out = capture_console([&] {
            const sigpipe_blocked blocked;
            const auto run_state = std::make_shared<zt::run_stop_state>();
            {
                const zt::run_stop_scope run(run_state);
                run.state()->request();
                EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, first));
            }
            ASSERT_TRUE(zt::fs::deliveries_pending());
            const auto call_state = std::make_shared<zt::run_stop_state>();
            std::thread stopper;
            if (row.kind == place_reader::stalled) {
                stopper = std::thread([&] {
                    // Asked once the writer waits behind the delivery (the place holds the first text).
                    reader.wait_until_it_holds_text();
                    call_state->request();
                });
            }
            const zt::fs::stoppable_call call(call_state);
            switch (row.way) {
            case road::whole_file: written = zt::fs::service().write_str_to_file(fifo, second); break;
            case road::file_service: {
                std::shared_ptr<zt::fs::i_file> file = zt::fs::service().open_write_file(fifo);
                ASSERT_TRUE(file);
                written = file->write_buf(second.data(), second.size()) == second.size();
                written = file->close() && written;
                break;
            }
            case road::pipe_stream: {
                const int fd = zt::fs::open_for_writing(fifo, true);
                ASSERT_GE(fd, 0);
                std::FILE* stream = zt::fs::open_pipe_stream(fd, fifo, true);
                ASSERT_NE(stream, nullptr);
                written = std::fwrite(second.data(), 1, second.size(), stream) == second.size();
                written = std::fclose(stream) == 0 && written;
                break;
            }
            }
            if (stopper.joinable()) stopper.join();
            if (row.kind == place_reader::brisk) {
                // Returned once its text was in the pipe: the delivery ahead of it is through.
                EXPECT_FALSE(zt::fs::deliveries_pending());
                return;
            }
            run_state->request();
            zt::fs::settle_deliveries();
        });
        reader.release();
        if (row.kind == place_reader::brisk) {
            EXPECT_TRUE(written) << out;
            EXPECT_TRUE(reader.read == first + second) << reader.read.size() << " of " << (first + second).size();
            EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
        } else {
            EXPECT_FALSE(written) << "a write given up at the stop of its call reported success";
            EXPECT_NE(out.find("before the stop request"), std::string::npos) << out;
            EXPECT_EQ(reader.read.find("after 0\n"), std::string::npos) << "the file landed in the delivery";
        }
    }
}

// A file written outside any run holds its pipe from its opening: a run's file begun while it still
// waits for its reader follows it whole, on each road such a file is written, and both writers
// report success.
TEST_F(file_delivery_test, a_runs_file_begun_beside_a_file_written_outside_any_run_follows_it_whole) {
    const struct {
        const char* name;
        bool stream;
    } table[] = {{"whole-file writer", false}, {"pipe stream", true}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        place_reader reader{place_reader::stalled, fifo};
        reader.start();
        const std::string first = text_of(100000, "outside");
        const std::string second = text_of(100000, "run");
        bool outside_written = false;
        bool run_written = false;
        std::string out = capture_console([&] {
            const sigpipe_blocked blocked;
            std::thread outside([&] {
                const sigpipe_blocked blocked_here;
                if (!row.stream) {
                    outside_written = zt::fs::service().write_str_to_file(fifo, first);
                    return;
                }
                const int fd = zt::fs::open_for_writing(fifo, true);
                std::FILE* stream = fd >= 0 ? zt::fs::open_pipe_stream(fd, fifo, true) : nullptr;
                if (stream == nullptr) return;
                outside_written = std::fwrite(first.data(), 1, first.size(), stream) == first.size();
                outside_written = std::fclose(stream) == 0 && outside_written;
            });
            reader.wait_until_it_holds_text();  // the file outside any run has begun
            std::thread in_run([&] {
                const sigpipe_blocked blocked_here;
                const zt::run_stop_scope run;
                run_written = zt::fs::service().write_str_to_file(fifo, second);
            });
            while (!zt::fs::deliveries_pending()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
            reader.release();
            outside.join();
            in_run.join();
        });
        EXPECT_TRUE(outside_written) << out;
        EXPECT_TRUE(run_written) << out;
        EXPECT_TRUE(reader.read == first + second) << reader.read.size() << " of " << (first + second).size()
                                                   << "; the run's file at " << reader.read.find("run 0\n");
    }
}

// A line to a pipe that a delivery filled, or one whose delivery was given up, never waits on its
// reader: it goes behind the delivery, or is written at once where the pipe has room. A pipe no
// delivery used is written as usual.
TEST_F(file_delivery_test, a_line_to_a_pipe_a_delivery_filled_never_waits) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string line = "a console line\n";
    EXPECT_FALSE(zt::fs::deliver_behind(ends[1], line.data(), line.size())) << "no delivery used this pipe";
    place_reader reader{place_reader::stalled, fifo};
    reader.start();
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string out = capture_console([&] {
        const zt::run_stop_scope run;
        run.state()->request();
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, text_of(200000)));
        // The reader takes nothing until its release below: a line that waited would wait for ever.
        for (int k = 0; k < 3; ++k) EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
        run.state()->request();
        zt::fs::settle_deliveries();
        EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
    });
    ::close(fd);
    reader.release();
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_NE(out.find(c_given_up + "a second stop request"), std::string::npos) << out;
}

// Runs stopped one after another into a pipe whose reader takes nothing: the first run's file goes
// on beside the program, each later run's file is given up with its line instead of being held
// whole, whether its run was stopped before the write or while its writer waited behind the earlier
// file (the request then comes from another thread, at whatever point of the write), so the process
// holds one more run's files at most, however many runs come. Once the reader takes some of the
// text after a stop, the next stopped run's file is held again, and the reader gets the files it
// did not lose, whole and in order.
TEST_F(file_delivery_test, stopped_runs_into_a_pipe_nobody_reads_hold_one_more_runs_files_at_most) {
    place_reader reader{place_reader::stalled, fifo};
    reader.start();
    const std::string line = "a delivery was given up at the stop request: it would wait behind an earlier file";
    std::vector<std::string> texts;
    std::vector<bool> written;
    std::string out = capture_console([&] {
        const sigpipe_blocked blocked;
        for (int k = 0; k < 5; ++k) {
            texts.push_back(text_of(300000, "run" + std::to_string(k)));
            const auto state = std::make_shared<zt::run_stop_state>();
            if (k % 2 == 0) {
                const zt::run_stop_scope run(state);
                run.state()->request();
                written.push_back(zt::fs::service().write_str_to_file(fifo, texts.back()));
                continue;
            }
            // A run no request reached waits for the reader behind the earlier file, whatever part
            // of the write the request finds it in.
            std::atomic<bool> begun{false};
            bool done = true;
            std::thread writer([&] {
                const sigpipe_blocked writer_blocked;
                const zt::run_stop_scope run(state);
                begun.store(true);
                done = zt::fs::service().write_str_to_file(fifo, texts.back());
            });
            while (!begun.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            state->request();
            writer.join();
            written.push_back(done);
        }
        zt::fs::settle_deliveries();
    });
    EXPECT_TRUE(written[0]) << out;
    for (int k = 1; k < 5; ++k) EXPECT_FALSE(written[static_cast<size_t>(k)]) << "run " << k << " held its file";
    size_t lines = 0;
    for (size_t at = out.find(line); at != std::string::npos; at = out.find(line, at + 1)) ++lines;
    EXPECT_EQ(lines, 4U) << out;
    reader.release();
    zt::fs::wait_for_deliveries();
    EXPECT_TRUE(reader.read == texts[0]) << reader.read.size() << " of " << texts[0].size();

    // A reader that takes text between the stops keeps the next file.
    const std::string fifo2 = dir / "q2.sol";
    ASSERT_EQ(::mkfifo(fifo2.c_str(), 0600), 0);
    place_reader pausing{place_reader::pausing, fifo2};
    pausing.start();
    const std::string first = text_of(100000, "first");
    const std::string second = text_of(100000, "second");
    out = capture_console([&] {
        size_t at_hand_over = 0;
        {
            const zt::run_stop_scope run;
            run.state()->request();
            EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo2, first));
            at_hand_over = pausing.taken.load();
        }
        // The pager has taken a page of the stopped run's file since the file was handed over (the
        // write returns once it is): a page it took while the write went on is no take since.
        while (pausing.taken.load() <= at_hand_over) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const zt::run_stop_scope run;
        run.state()->request();
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo2, second));
    });
    pausing.release();
    zt::fs::wait_for_deliveries();
    EXPECT_TRUE(pausing.read == first + second) << pausing.read.size() << " of " << (first + second).size();
    EXPECT_EQ(out.find(line), std::string::npos) << out;
}

// Resident memory of this process, in KiB (0 where it cannot be read).
long resident_kib() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr) return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, status) != nullptr)
        if (std::sscanf(line, "VmRSS: %ld", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

// A fork while another thread writes console lines to a pipe that a delivery uses (the lines go
// behind it), and while the delivery goes on: the fork handlers take the log's locks before the
// delivery's, as a console line does, so neither the parent nor a child ever waits for ever (a
// thread checker sees one lock order). The log has no file: the lines logged in the tight loop
// are not kept for one beyond a bound, so the process stays small and its forks quick. A fork that
// hangs ends the test after a minute.
TEST_F(file_delivery_test, a_fork_beside_console_lines_and_a_delivery_never_deadlocks) {
#if defined(__SANITIZE_ADDRESS__)
    // GCC 12's AddressSanitizer does not hold its allocator's lock across fork: a child forked while
    // another thread allocates waits for it for ever once it frees (as the fork handlers do).
    GTEST_SKIP() << "ASan's allocator lock is not held across fork";
#endif
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::fcntl(ends[0], F_SETPIPE_SZ, 4096);
    std::fflush(stdout);
    const int saved = ::dup(STDOUT_FILENO);
    ASSERT_GE(saved, 0);
    ASSERT_EQ(::dup2(ends[1], STDOUT_FILENO), STDOUT_FILENO);
    std::atomic<bool> finished{false};
    std::thread watchdog([&finished] {
        for (int k = 0; k < static_cast<int>(600 * c_time_scale) && !finished.load(); ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (finished.load()) return;
        std::fputs("a fork beside a console line hung: the test did not end within its guard\n", stderr);
        std::_Exit(3);
    });
    const auto run_state = std::make_shared<zt::run_stop_state>();
    int forks = 0;
    int clean_ends = 0;
    {
        zt::logs::log_manager lm;
        lm.init();
        lm.enable_console_output(true);
        {
            // A stopped run's file to the standard output: nobody reads the pipe, the file stays.
            const zt::run_stop_scope run(run_state);
            run.state()->request();
            EXPECT_TRUE(zt::fs::service().write_str_to_file("/proc/self/fd/1", text_of(200000)));
        }
        [[maybe_unused]] const long resident_before = resident_kib();
        std::atomic<bool> done{false};
        std::thread liner([&] {
            while (!done.load())
                lm.print_log(zt::logs::notice, zt::logs::core, 0, "liner", __LINE__, [] { return "a console line"; });
        });
        for (; forks < 200; ++forks) {
            const pid_t child = ::fork();
            if (child == 0) ::_exit(0);
            ASSERT_GT(child, 0);
            int status = 0;
            if (::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) ++clean_ends;
        }
        done.store(true);
        liner.join();
#if !defined(__SANITIZE_THREAD__)
        // The lines of the loop, hundreds of thousands on a quick machine, are not in memory (the
        // thread checker's shadow memory makes resident memory no count of them).
        EXPECT_LT(resident_kib() - resident_before, 64L << 10) << resident_before << " KiB before the lines";
#endif
        zt::fs::give_up_deliveries(run_state.get(), zt::fs::owner_end::deletion);
        lm.enable_console_output(false);
        lm.destroy();
    }
    std::fflush(stdout);
    ::dup2(saved, STDOUT_FILENO);
    ::close(saved);
    finished.store(true);
    watchdog.join();
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_EQ(clean_ends, forks);
}

// A write that fails (the reader gone, a delivery given up) reports the failure, and stdio never
// copies past the caller's text: the stream's write gives 0, not -1, which stdio would take for a
// count as large as its type in a write that passes the stream's buffer by. The text ends right
// before a page that may not be read, so a copy past it ends the process.
TEST_F(file_delivery_test, a_failed_write_past_the_streams_buffer_stays_within_the_text) {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    const size_t size = size_t{1} << 17;  // two buffers' worth
    char* area = static_cast<char*>(::mmap(nullptr, size + page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(area, MAP_FAILED);
    ASSERT_EQ(::mprotect(area + size, page, PROT_NONE), 0);
    std::fill(area, area + size, 'w');
    for (const bool in_run : {false, true}) {
        SCOPED_TRACE(in_run ? "a run's file, given up" : "outside any run, its reader gone");
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        const std::string path = "/proc/self/fd/" + std::to_string(ends[1]);
        const sigpipe_blocked blocked;
        std::unique_ptr<zt::run_stop_scope> run;
        if (in_run) {
            run = std::make_unique<zt::run_stop_scope>();
            run->state()->request();
        } else {
            ::close(ends[0]);
        }
        std::FILE* stream = zt::fs::open_pipe_stream(ends[1], path, true);
        ASSERT_NE(stream, nullptr);
        if (in_run) {
            run->state()->request();
            zt::fs::settle_deliveries();
            std::fwrite(area, 1, 1, stream);
            std::fflush(stream);
        }
        const std::string out = capture_console([&] { EXPECT_LT(std::fwrite(area, 1, size, stream), size); });
        EXPECT_NE(std::ferror(stream), 0);
        std::fclose(stream);
        if (in_run) ::close(ends[0]);
    }
    ::munmap(area, size + page);
}

// A pipe stream used by two threads, as the end of the process flushes every stream while a thread
// still writes one: each call of the stream's functions holds the stream's own lock, so the calls
// are ordered where a thread checker sees it (stdio's lock it does not see). For a run's file and
// for a write outside any run alike.
TEST_F(file_delivery_test, a_pipe_stream_flushed_by_another_thread_is_used_under_its_lock) {
    for (const bool in_run : {true, false}) {
        SCOPED_TRACE(in_run ? "a run's file" : "outside any run");
        place_reader reader{place_reader::steady, fifo};
        reader.start();
        const int fd = zt::fs::open_for_writing(fifo, true);
        ASSERT_GE(fd, 0);
        std::string written;
        {
            std::unique_ptr<zt::run_stop_scope> run;
            if (in_run) run = std::make_unique<zt::run_stop_scope>();
            std::FILE* stream = zt::fs::open_pipe_stream(fd, fifo, true);
            ASSERT_NE(stream, nullptr);
            std::atomic<bool> done{false};
            std::thread flusher([&] {
                while (!done.load()) std::fflush(stream);
            });
            for (int k = 0; k < 2000; ++k) {
                const std::string piece = "piece " + std::to_string(k) + "\n";
                ASSERT_EQ(std::fwrite(piece.data(), 1, piece.size(), stream), piece.size());
                written += piece;
            }
            done.store(true);
            flusher.join();
            EXPECT_EQ(std::fclose(stream), 0);
        }
        reader.release();
        EXPECT_TRUE(reader.read == written) << reader.read.size() << " of " << written.size() << " bytes";
    }
}

// Near the end of this file: the rule it sets holds for the rest of the process. After a signal that asks
// the program to end (give_up_stalled_deliveries), a delivery whose pipe takes nothing for about a
// second is given up with its line, while one whose reader keeps taking text goes on whole.
TEST_F(file_delivery_test, after_an_ending_signal_a_pipe_that_takes_nothing_loses_its_delivery) {
    const std::string fifo2 = dir / "slow.sol";
    ASSERT_EQ(::mkfifo(fifo2.c_str(), 0600), 0);
    place_reader stalled{place_reader::stalled, fifo};
    stalled.start();
    place_reader slow{place_reader::slow, fifo2};
    slow.start();
    const std::string text = text_of(12000);
    double took = 0;
    std::string out = capture_console([&] {
        const sigpipe_blocked blocked;
        const zt::run_stop_scope run;
        run.state()->request();
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, text));
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo2, text));
        const auto start = clock_type::now();
        zt::fs::give_up_stalled_deliveries();
        // The stalled pipe's delivery goes within about a second; the slow reader's goes on.
        zt::fs::wait_for_deliveries();
        took = seconds_since(start);
    });
    stalled.release();
    slow.release();
    EXPECT_GE(took, 0.9);
    EXPECT_TRUE(slow.read == text) << slow.read.size() << " of " << text.size();
    EXPECT_NE(out.find("a delivery under way was given up after the stop signal, its reader having taken nothing for a "
                       "second: <" + fifo + "> took "),
              std::string::npos)
        << out;
    EXPECT_EQ(out.find("<" + fifo2 + "> took "), std::string::npos) << out;
}


// Last in this file: the process's end it sets up holds for the rest of the process. An end with
// threads still writing (a program that exits while a thread's run writes its file) lets every file
// of a run no request reached through whole first, and begins no file any more; a request while it
// waits (a signal) gives up those still going, with the line that names it.
TEST_F(file_delivery_test, the_end_of_the_process_lets_a_file_no_request_reached_through_until_a_request) {
    const std::string brisk_fifo = dir / "brisk.sol";
    const std::string late_fifo = dir / "late.sol";
    ASSERT_EQ(::mkfifo(brisk_fifo.c_str(), 0600), 0);
    ASSERT_EQ(::mkfifo(late_fifo.c_str(), 0600), 0);
    place_reader brisk{place_reader::brisk, brisk_fifo};
    place_reader stalled{place_reader::stalled, fifo};
    place_reader late{place_reader::steady, late_fifo};
    brisk.start();
    stalled.start();
    late.start();
    const std::string text = text_of(100000);
    std::atomic<bool> brisk_written{false};
    std::atomic<bool> stalled_written{true};
    std::atomic<bool> finished{false};
    bool late_written = true;
    int attempts = 0;
    std::string out = capture_console([&] {
        const sigpipe_blocked blocked;
        std::thread brisk_writer([&] {
            const zt::run_stop_scope run;
            brisk_written.store(zt::fs::service().write_str_to_file(brisk_fifo, text));
        });
        std::thread stalled_writer([&] {
            const sigpipe_blocked writer_blocked;
            const zt::run_stop_scope run;
            stalled_written.store(zt::fs::service().write_str_to_file(fifo, text));
        });
        brisk.wait_until_it_holds_text();
        stalled.wait_until_it_holds_text();
        std::thread ending([&] {
            zt::fs::finish_unrequested_deliveries();
            finished.store(true);
        });
        // The end has begun once a new file is refused: nothing of it reaches its reader.
        for (late_written = true; late_written; ++attempts) {
            const zt::run_stop_scope run;
            late_written = zt::fs::service().write_str_to_file(late_fifo, "file " + std::to_string(attempts) + "\n");
        }
        brisk_writer.join();
        EXPECT_TRUE(brisk_written.load()) << "a file no request reached was cut at the process's end";
        EXPECT_FALSE(finished.load()) << "the end did not wait for the file whose reader takes nothing";
        zt::request_run_stop();
        ending.join();
        // The writer of a file the end waited for learns from the give-up that it was not written.
        zt::fs::abandon_deliveries(true);
        stalled_writer.join();
        EXPECT_FALSE(stalled_written.load()) << "the writer of a file the end gave up took it as written";
    });
    brisk.release();
    stalled.release();
    late.release();
    EXPECT_TRUE(brisk.read == text) << brisk.read.size() << " of " << text.size();
    EXPECT_EQ(late.read.find("file " + std::to_string(attempts - 1) + "\n"), std::string::npos) << late.read;
    EXPECT_NE(out.find("a delivery under way was given up at a stop request as the program ended: <" + fifo +
                       "> took "),
              std::string::npos)
        << out;
}

} // namespace

// The program's end writes what the pipe takes of the lines behind a delivery from the program's own
// thread: a pipe whose reader has gone must not end a program that left SIGPIPE at its default (a
// C++ host of the library; Python and tvx ignore it). Run in a child, whose end it is.
TEST_F(file_delivery_test, the_programs_end_beside_a_pipe_whose_reader_left_is_no_sigpipe) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // The child starts the delivery thread after a fork of a process that has threads, which the
    // sanitizers' runtimes do not take (ASan's allocator lock, TSan's threads after fork).
    GTEST_SKIP() << "a thread started after a multi-threaded fork";
#endif
    std::fflush(stdout);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        int ends[2];
        if (::pipe(ends) != 0) ::_exit(2);
        ::fcntl(ends[0], F_SETPIPE_SZ, 4096);
        const auto run_state = std::make_shared<zt::run_stop_state>();
        {
            // A stopped run's file, which nobody reads, and lines behind it.
            const zt::run_stop_scope run(run_state);
            run.state()->request();
            zt::fs::service().write_str_to_file("/proc/self/fd/" + std::to_string(ends[1]), text_of(200000));
        }
        const std::string line = "a line behind the file\n";
        for (int k = 0; k < 100; ++k)
            if (!zt::fs::deliver_behind(ends[1], line.data(), line.size())) ::_exit(4);
        ::close(ends[0]);
        zt::fs::abandon_deliveries(false);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}
