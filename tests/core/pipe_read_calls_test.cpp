// How a pipe stream reads a large text: the system calls it makes on the pipe, counted by this test
// binary's own read, recv and poll (the product's calls resolve to them: the program's definitions
// come before the C library's), which pass each call on to the kernel.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/file_open.h"
#include "core/file_system.h"
#include "test_support.h"

namespace {

// The calls on the watched pipe (any descriptor of it, by inode), in their order.
struct call {
    enum kind_type { read, poll } kind;
    size_t asked;    // bytes asked for (reads)
    bool would_block; // a read that found the pipe empty (EAGAIN)
};

std::atomic<ino_t> g_watched{0};
std::mutex g_calls_mutex;
std::vector<call> g_calls;

bool watched(int fd) {
    const ino_t inode = g_watched.load();
    if (inode == 0) return false;
    struct stat info {};
    return ::syscall(SYS_fstat, fd, &info) == 0 && info.st_ino == inode;
}

void note(call c) {
    const std::lock_guard<std::mutex> guard(g_calls_mutex);
    g_calls.push_back(c);
}

ssize_t counted_read(int fd, size_t size, ssize_t got) {
    if (watched(fd)) note({call::read, size, got < 0 && errno == EAGAIN});
    return got;
}

} // namespace

extern "C" ssize_t read(int fd, void* data, size_t size) {
    const ssize_t got = ::syscall(SYS_read, fd, data, size);
    const int reason = errno;
    counted_read(fd, size, got);
    errno = reason;
    return got;
}

extern "C" ssize_t recv(int fd, void* data, size_t size, int flags) {
    const ssize_t got = ::syscall(SYS_recvfrom, fd, data, size, flags, nullptr, nullptr);
    const int reason = errno;
    counted_read(fd, size, got);
    errno = reason;
    return got;
}

// The C library declares poll's array as written only; the callers fill in its descriptors.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
extern "C" int poll(struct pollfd* fds, nfds_t count, int timeout) {
    if (count == 1 && watched(fds[0].fd)) note({call::poll, 0, false});
    return static_cast<int>(::syscall(SYS_poll, fds, count, timeout));
}
#pragma GCC diagnostic pop

namespace {

using core_test::temp_dir;

// The kinds of pipe a reader meets: this process's pipe or socket reached through /proc (its
// descriptor blocking, as a shell leaves a standard input), and a FIFO opened by its name.
enum class pipe_kind { own_pipe, own_socket, fifo };

struct reader_end {
    int write_fd = -1;
    int read_fd = -1;  // the reader's end (closed by the test) for the two of this process
    std::string path;
};

reader_end make_pipe(pipe_kind kind, const temp_dir& dir) {
    reader_end end;
    int ends[2] = {-1, -1};
    if (kind == pipe_kind::own_pipe) {
        EXPECT_EQ(::pipe(ends), 0);
        end.read_fd = ends[0];
        end.write_fd = ends[1];
    } else if (kind == pipe_kind::own_socket) {
        EXPECT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
        end.read_fd = ends[0];
        end.write_fd = ends[1];
    } else {
        end.path = dir / "q.cnf";
        EXPECT_EQ(::mkfifo(end.path.c_str(), 0600), 0);
        return end;
    }
    end.path = "/proc/self/fd/" + std::to_string(end.read_fd);
    return end;
}

// A writer thread that sends `text` in pieces of 256 KiB as fast as the pipe takes them.
std::thread write_all(reader_end& end, const std::string& text) {
    return std::thread([&end, &text] {
        int fd = end.write_fd;
        while (fd < 0) {
            fd = ::open(end.path.c_str(), O_WRONLY | O_NONBLOCK);  // the FIFO once its reader has it
            if (fd < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const int flags = ::fcntl(fd, F_GETFL);
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        for (size_t done = 0; done < text.size();) {
            const ssize_t put = ::write(fd, text.data() + done, std::min<size_t>(text.size() - done, 1 << 18));
            if (put <= 0) break;
            done += static_cast<size_t>(put);
        }
        ::close(fd);
    });
}

// Reads of a large text through a pipe ask for 64 KiB or more, and a poll comes only where a read
// found the pipe empty (or, before the first read, where the open waits for the writer); the text
// is read whole. Before, every read asked for 8 KiB after a poll of its own.
TEST(pipe_read_calls, a_large_text_is_read_in_large_pieces_and_polled_only_when_empty) {
    temp_dir dir;
    core_test::root_scope scope;
    scope.root->init();
    std::string text;
    text.reserve(size_t{48} << 20);
    for (int line = 0; text.size() < (size_t{48} << 20); ++line) text += std::to_string(line) + " -7 12 0\n";

    const struct {
        const char* name;
        pipe_kind kind;
    } table[] = {{"own pipe", pipe_kind::own_pipe}, {"own socket", pipe_kind::own_socket}, {"fifo", pipe_kind::fifo}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        reader_end end = make_pipe(row.kind, dir);
        struct stat info {};
        if (end.read_fd >= 0) ASSERT_EQ(::fstat(end.read_fd, &info), 0);
        else ASSERT_EQ(::stat(end.path.c_str(), &info), 0);
        {
            const std::lock_guard<std::mutex> guard(g_calls_mutex);
            g_calls.clear();
        }
        g_watched.store(info.st_ino);
        std::thread writer = write_all(end, text);
        const auto start = std::chrono::steady_clock::now();
        std::string got;
        zt::fs::input_read read = zt::fs::input_read::not_a_file;
        if (auto in = zt::fs::service().open_read_file(end.path)) read = zt::fs::read_input_text(*in, end.path, got);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        g_watched.store(0);
        writer.join();
        if (end.read_fd >= 0) ::close(end.read_fd);
        EXPECT_EQ(read, zt::fs::input_read::text);
        EXPECT_TRUE(got == text) << got.size() << " of " << text.size() << " bytes";

        const std::lock_guard<std::mutex> guard(g_calls_mutex);
        size_t reads = 0, polls = 0, small_asks = 0, polls_not_after_an_empty_read = 0;
        bool read_before = false, last_read_found_empty = false;
        for (const call& c : g_calls) {
            if (c.kind == call::read) {
                ++reads;
                if (c.asked < (size_t{1} << 16)) ++small_asks;
                read_before = true;
                last_read_found_empty = c.would_block;
                continue;
            }
            ++polls;
            if (read_before && !last_read_found_empty) ++polls_not_after_an_empty_read;
        }
        EXPECT_EQ(small_asks, 0u);
        EXPECT_EQ(polls_not_after_an_empty_read, 0u);
        // Whatever the writer's pace, no read takes less than a page on the average.
        EXPECT_LT(reads, text.size() / 4096);
        std::printf("  %s: %zu bytes in %.3f s, %zu reads, %zu polls\n", row.name, text.size(), took, reads, polls);
    }
}

} // namespace
