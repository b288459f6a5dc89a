// The files a run writes into pipes: delivered whole beside the run once it is at its end (asked to
// stop, or at its time limit), in order per pipe, and given up by a request after that; the lines
// written to such a pipe never wait on its reader; a stream used by two threads (the end of the
// process flushing every stream beside a writer) is used under a lock a thread checker sees.
#include "core/file_delivery.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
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
#include "core/run_stop.h"
#include "test_support.h"

namespace {

using core_test::capture_console;
using core_test::temp_dir;
using clock_type = std::chrono::steady_clock;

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

// The reader of a FIFO, in a thread, through a pipe of one page: it takes the text at once
// (`steady`), 256 bytes every 50 ms (`slow`), a page and then a pause of a second (`pausing`, as a
// pager), holds the FIFO open and reads nothing (`stalled`), or takes 100 bytes and closes its end
// (`closing`). release() makes it read the rest at once, to the writers' end (or a bound).
struct fifo_reader {
    enum kind_t { steady, slow, pausing, stalled, closing } kind;
    std::string fifo;
    std::atomic<bool> opened{false};
    std::atomic<bool> released{false};
    std::atomic<bool> finished{false};
    std::string read{};
    std::thread thread{};

    void start() {
        thread = std::thread([this] {
            const int fd = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
            if (fd < 0) return;
            ::fcntl(fd, F_SETPIPE_SZ, 4096);
            opened.store(true);
            char buffer[65536];
            const auto bound = clock_type::now() + std::chrono::seconds(30);
            while (clock_type::now() < bound) {
                const bool fast = released.load() || kind == steady;
                if (kind == stalled && !fast) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    continue;
                }
                struct pollfd p {
                    fd, POLLIN, 0
                };
                if (::poll(&p, 1, 10) <= 0) continue;
                const size_t piece = fast ? sizeof buffer : kind == slow ? 256 : kind == closing ? 100 : 4096;
                const ssize_t got = ::read(fd, buffer, piece);
                if (got == 0) break;  // every writer closed it: the text is whole
                if (got > 0) read.append(buffer, static_cast<size_t>(got));
                if (kind == closing && read.size() >= 100) break;
                if (fast) continue;
                if (kind == slow) std::this_thread::sleep_for(std::chrono::milliseconds(50));
                for (int k = 0; kind == pausing && k < 100 && !released.load(); ++k)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::close(fd);
            finished.store(true);
        });
        while (!opened.load()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Reads the rest and returns once the writers closed the FIFO (or the reader closed it).
    void release() {
        released.store(true);
        thread.join();
    }
};

std::string text_of(size_t size, const std::string& word = "line") {
    std::string text;
    for (int line = 0; text.size() < size; ++line) text += word + " " + std::to_string(line) + "\n";
    return text;
}

struct file_delivery_test : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    std::string fifo = dir / "q.sol";
    void SetUp() override {
        scope.root->init();
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    }
};

// A run's file into a FIFO, by the kind of reader, when the run is at its end, and what comes then.
// Once the run is at its end its writer returns at once and the text goes on beside it, whole to a
// reader that reads however slowly or long it pauses; a run going on without a request writes as
// any program does, waiting for its reader, until a request comes. A request made once the run was
// at its end gives the delivery up (the run's own, a process-wide one, the teardown of the run's
// owner) with its line; a reader that closes its end ends it with its line.
TEST_F(file_delivery_test, a_runs_file_goes_on_beside_it_until_a_request_after_its_end) {
    enum class at_end { before_the_write, during_the_write, time_limit, never };
    enum class then { nothing, own_request, process_wide_request, owner_teardown };
    const struct {
        const char* name;
        fifo_reader::kind_t kind;
        at_end end;
        then after;
        size_t size;
    } table[] = {
        {"steady reader, stopped before the write", fifo_reader::steady, at_end::before_the_write, then::nothing, 300000},
        {"slow reader, stopped before the write", fifo_reader::slow, at_end::before_the_write, then::nothing, 60000},
        {"pausing reader, stopped during the write", fifo_reader::pausing, at_end::during_the_write, then::nothing, 60000},
        {"slow reader, at the time limit", fifo_reader::slow, at_end::time_limit, then::nothing, 60000},
        {"slow reader, no request", fifo_reader::slow, at_end::never, then::nothing, 12000},
        {"stalled reader, stopped during the write, then a second stop", fifo_reader::stalled, at_end::during_the_write,
         then::own_request, 300000},
        {"stalled reader, at the time limit, then a stop", fifo_reader::stalled, at_end::time_limit, then::own_request,
         300000},
        {"stalled reader, stopped, then a process-wide stop", fifo_reader::stalled, at_end::before_the_write,
         then::process_wide_request, 300000},
        {"stalled reader, stopped, then the owner's teardown", fifo_reader::stalled, at_end::before_the_write,
         then::owner_teardown, 300000},
        {"reader that closes early, stopped", fifo_reader::closing, at_end::before_the_write, then::nothing, 300000},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const std::string text = text_of(row.size);
        fifo_reader reader{row.kind, fifo};
        reader.start();
        bool written = false;
        double returned_after_end = 0;  // from the moment the run was at its end to the write's return
        double write_took = 0;
        std::string out = capture_console([&] {
            const sigpipe_blocked blocked;
            const zt::run_stop_scope run;
            if (row.end == at_end::before_the_write) run.state()->request();
            if (row.end == at_end::time_limit) zt::note_run_time_limit();
            std::atomic<int64_t> end_ns{0};
            std::thread asker;
            if (row.end == at_end::during_the_write) {
                asker = std::thread([&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    end_ns.store(clock_type::now().time_since_epoch().count());
                    run.state()->request();
                });
            }
            const auto start = clock_type::now();
            written = zt::fs::service().write_str_to_file(fifo, text);
            const auto ended = clock_type::now();
            if (asker.joinable()) asker.join();
            write_took = seconds_since(start);
            const auto at = row.end == at_end::during_the_write
                                ? clock_type::time_point(clock_type::duration(end_ns.load()))
                                : start;
            returned_after_end = std::chrono::duration<double>(ended - at).count();
            // A reader that closes its end does so within moments: its line is logged by then.
            if (row.kind == fifo_reader::closing) zt::fs::wait_for_deliveries();
            if (row.after == then::nothing) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            EXPECT_TRUE(zt::fs::deliveries_pending());
            const auto asked = clock_type::now();
            if (row.after == then::own_request) run.state()->request();
            if (row.after == then::process_wide_request) zt::request_run_stop();
            if (row.after == then::owner_teardown) zt::fs::give_up_deliveries(run.state().get());
            else zt::fs::settle_deliveries();
            EXPECT_LT(seconds_since(asked), 1.0);
            EXPECT_FALSE(zt::fs::deliveries_pending());
        });
        reader.release();
        zt::fs::wait_for_deliveries();
        if (row.kind == fifo_reader::closing) {
            // The reader left before or after the writer handed the text over: the writer's own
            // failure, or the delivery's line.
            const bool told = out.find("<" + fifo + "> was closed by its reader after it took ") != std::string::npos;
            EXPECT_TRUE(!written || told) << out;
            EXPECT_LT(write_took, 1.0);
            EXPECT_TRUE(text.compare(0, reader.read.size(), reader.read) == 0) << "the reader got another text";
            continue;
        }
        EXPECT_TRUE(written) << out;
        if (row.end != at_end::never) EXPECT_LT(returned_after_end, 0.5) << "the writer waited on its reader";
        else EXPECT_GE(write_took, 0.5) << "a run without a request waits for its reader";
        EXPECT_TRUE(text.compare(0, reader.read.size(), reader.read) == 0) << "the reader got another text";
        if (row.after == then::nothing) {
            EXPECT_TRUE(reader.read == text) << reader.read.size() << " of " << text.size() << " bytes";
            EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
        } else {
            EXPECT_LT(reader.read.size(), text.size());
            EXPECT_NE(out.find("a delivery under way was given up at a second stop request: <" + fifo + "> took "),
                      std::string::npos)
                << out;
        }
    }
}

// A second request gives up every delivery of the run: the file under way and every later one the
// same run writes (ZAVI's witness file, then zavi_result.w); the owner's next run delivers again.
TEST_F(file_delivery_test, a_second_request_gives_up_the_runs_later_files_too) {
    const std::string later = dir / "later.w";
    ASSERT_EQ(::mkfifo(later.c_str(), 0600), 0);
    fifo_reader stalled{fifo_reader::stalled, fifo};
    stalled.start();
    fifo_reader steady{fifo_reader::steady, later};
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
        fifo_reader next{fifo_reader::steady, later};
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
    EXPECT_NE(out.find("a delivery under way was given up at a second stop request: <" + fifo + "> took "),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("a delivery under way was given up at a second stop request: <" + later + "> took "),
              std::string::npos)
        << out;
}

// One pipe's files and lines follow each other whole, in the order they were handed over, never
// interleaved: a stopped run's file, a line written behind it, and a later run's file, which a run
// without a request writes once the earlier ones are through.
TEST_F(file_delivery_test, a_pipes_later_file_and_lines_follow_the_earlier_file_whole) {
    fifo_reader reader{fifo_reader::slow, fifo};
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
        const auto start = clock_type::now();
        EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
        EXPECT_LT(seconds_since(start), 0.1);
        ::close(fd);
        const zt::run_stop_scope later;
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, second));
    });
    reader.release();
    EXPECT_TRUE(reader.read == first + line + second) << reader.read.size() << " bytes";
    EXPECT_EQ(out.find("{ERROR}"), std::string::npos) << out;
}

// A line to a pipe that a delivery filled, or one whose delivery was given up, never waits on its
// reader: it goes behind the delivery, or is written at once where the pipe has room. A pipe no
// delivery used is written as usual.
TEST_F(file_delivery_test, a_line_to_a_pipe_a_delivery_filled_never_waits) {
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    const std::string line = "a console line\n";
    EXPECT_FALSE(zt::fs::deliver_behind(ends[1], line.data(), line.size())) << "no delivery used this pipe";
    fifo_reader reader{fifo_reader::stalled, fifo};
    reader.start();
    const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    std::string out = capture_console([&] {
        const zt::run_stop_scope run;
        run.state()->request();
        EXPECT_TRUE(zt::fs::service().write_str_to_file(fifo, text_of(200000)));
        for (int k = 0; k < 3; ++k) {
            const auto start = clock_type::now();
            EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
            EXPECT_LT(seconds_since(start), 0.1);
        }
        run.state()->request();
        zt::fs::settle_deliveries();
        const auto start = clock_type::now();
        EXPECT_TRUE(zt::fs::deliver_behind(fd, line.data(), line.size()));
        EXPECT_LT(seconds_since(start), 0.1);
    });
    ::close(fd);
    reader.release();
    ::close(ends[0]);
    ::close(ends[1]);
    EXPECT_NE(out.find("a delivery under way was given up at a second stop request"), std::string::npos) << out;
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
        fifo_reader reader{fifo_reader::steady, fifo};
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

} // namespace
