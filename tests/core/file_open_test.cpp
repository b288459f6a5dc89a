#include "core/file_open.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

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
    EXPECT_LT(seconds_since(start), 5.0);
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
    EXPECT_LT(seconds_since(start), 5.0);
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
