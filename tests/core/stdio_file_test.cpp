/*
 * Runs the stdio file wrapper on real files: what each open mode allows, sizes and positions,
 * clearing, reopening, and the log lines of failed calls. Every test gets its own temporary folder
 * and service root from the fixture. Log output is checked by capturing standard output around a
 * call and searching it for the level tag, the [core] mark and the message.
 */
#include "core/stdio_file.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

using core_test::capture_console;
using core_test::read_file;
using core_test::temp_dir;
using core_test::write_file;
using zt::fs::stdio_file;

// Members are destroyed in reverse order, so the service root is gone before the folder is
// deleted.
struct stdio_fixture : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    void SetUp() override { scope.root->init(); }
};

TEST_F(stdio_fixture, modes_allow_only_their_direction) {
    write_file(dir / "r.txt", "abc");
    stdio_file f;
    ASSERT_TRUE(f.open(dir / "r.txt", zt::fs::read_mode));
    EXPECT_EQ(f.get_file_size(), 3u);
    // The buffer is larger than the file and zeroed: the read reports the 3 bytes there are, and
    // the zeros behind them end the string for the comparison.
    char buf[8] = {};
    EXPECT_EQ(f.read_buf(buf, sizeof(buf)), 3u);
    EXPECT_STREQ(buf, "abc");
    std::string out = capture_console([&] { EXPECT_EQ(f.write_buf("x", 1), 0u); });
    EXPECT_NE(out.find("{ERROR}|[core] File <" + dir / "r.txt> was opened in read-only mode !"),
              std::string::npos)
        << out;

    // The handle still holds r.txt at this point; open may be called again without a close in
    // between.
    ASSERT_TRUE(f.open(dir / "w.txt", zt::fs::write_mode));
    out = capture_console([&] { EXPECT_EQ(f.read_buf(buf, 1), 0u); });
    EXPECT_NE(out.find("{ERROR}|[core] File has write-only mode !"), std::string::npos) << out;
}

TEST_F(stdio_fixture, append_size_grows_and_positions_move) {
    stdio_file f;
    ASSERT_TRUE(f.open(dir / "a.txt", zt::fs::append_mode));
    EXPECT_EQ(f.get_mode(), zt::fs::append_mode);
    // The size is asked for before the test flushes anything, so it has to include bytes just
    // written: 0, then 2, then 2 + 3 = 5.
    EXPECT_EQ(f.get_file_size(), 0u);
    f.write_buf("12", 2);
    EXPECT_EQ(f.get_file_size(), 2u);
    f.write_buf("345", 3);
    EXPECT_EQ(f.get_file_size(), 5u);
    EXPECT_TRUE(f.flush());
    EXPECT_TRUE(f.close());
    EXPECT_FALSE(f.is_open());
    EXPECT_EQ(f.get_file_name(), dir / "a.txt"); // kept after closing

    ASSERT_TRUE(f.open(dir / "a.txt", zt::fs::read_mode));
    // Positions count from 0, so 3 is the '4' of "12345". The end is 5, one past the last byte.
    EXPECT_TRUE(f.set_position(3));
    EXPECT_EQ(f.get_position(), 3);
    char c = 0;
    EXPECT_EQ(f.read_buf(&c, 1), 1u);
    EXPECT_EQ(c, '4');
    EXPECT_TRUE(f.set_position_to_end());
    EXPECT_EQ(f.get_position(), 5);
}

TEST_F(stdio_fixture, clear_truncates_and_switches_to_write) {
    write_file(dir / "c.txt", "content");
    stdio_file f;
    ASSERT_TRUE(f.open(dir / "c.txt", zt::fs::read_mode));
    // Clearing works even on a handle opened for reading: the file is emptied and stays open, but
    // in write mode, so the following write starts at the beginning.
    f.clear();
    EXPECT_TRUE(f.is_open());
    EXPECT_EQ(f.get_mode(), zt::fs::write_mode);
    EXPECT_EQ(f.get_file_size(), 0u);
    f.write_buf("n", 1);
    f.close();
    EXPECT_EQ(read_file(dir / "c.txt"), "n");
}

TEST_F(stdio_fixture, reopening_closes_the_first_stream) {
    stdio_file f;
    ASSERT_TRUE(f.open(dir / "one.txt", zt::fs::write_mode));
    f.write_buf("1", 1);
    ASSERT_TRUE(f.open(dir / "two.txt", zt::fs::write_mode));
    EXPECT_EQ(read_file(dir / "one.txt"), "1"); // flushed by the close
    EXPECT_EQ(f.get_file_name(), dir / "two.txt");
}

TEST_F(stdio_fixture, failures_on_closed_handles_are_logged) {
    // op makes one call on a handle that was never opened and checks its neutral result, false or
    // 0. line is the message it must log; the name in it is empty because no open has set one.
    struct closed_case {
        const char* name;
        std::function<void(stdio_file&)> op;
        std::string line;
    };
    const closed_case cases[] = {
        {"set_position", [](stdio_file& f) { EXPECT_FALSE(f.set_position(1)); },
         "File was not be opened for set_pos! File: <>"},
        {"set_position_to_end", [](stdio_file& f) { EXPECT_FALSE(f.set_position_to_end()); },
         "File was not be opened for set_position_to_end()! File: <>"},
        {"get_position", [](stdio_file& f) { EXPECT_EQ(f.get_position(), 0); },
         "File was not be opened for get_pos! File: <>"},
        {"get_file_size", [](stdio_file& f) { EXPECT_EQ(f.get_file_size(), 0u); },
         "File was not be opened for get_file_size()! File: <>"},
        {"write_buf", [](stdio_file& f) { EXPECT_EQ(f.write_buf("x", 1), 0u); }, "File was not be opened !"},
        {"read_buf",
         [](stdio_file& f) {
             char c;
             EXPECT_EQ(f.read_buf(&c, 1), 0u);
         },
         "File was not be opened !"},
        {"flush", [](stdio_file& f) { EXPECT_FALSE(f.flush()); },
         "File was not be opened for flushing! File: <>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stdio_file f;
        // Silent logging is on for every row, so a call that ignores it shows up by its {ERROR}
        // tag.
        f.set_silent_logging(true);
        const std::string out = capture_console([&] { c.op(f); });
        // Only flush honours silent logging on a closed handle.
        const std::string tag = std::string(c.name) == "flush" ? "{VERB}" : "{ERROR}";
        EXPECT_NE(out.find(tag + "|[core] " + c.line), std::string::npos) << out;
    }
    stdio_file f;
    // Unlike the calls in the table, close() on a handle without a file returns false and logs
    // nothing.
    EXPECT_EQ(capture_console([&] { EXPECT_FALSE(f.close()); }), "");
}

TEST_F(stdio_fixture, failed_opens_are_logged_at_the_chosen_level) {
    // mode is a plain int, cast only at the call, so that a row can pass 7. That open must fail
    // although its folder exists.
    struct open_case {
        bool silent;
        std::string name;
        int mode;
        const char* tag;
    };
    // The first two rows fail for the same reason, a missing folder, and differ only in the level:
    // silent logging turns {ERROR} into {VERB}.
    const open_case cases[] = {
        {false, dir / "missing/x.txt", zt::fs::read_mode, "{ERROR}"},
        {true, dir / "missing/x.txt", zt::fs::read_mode, "{VERB}"},
        {false, dir / "bad_mode.txt", 7, "{ERROR}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stdio_file f;
        f.set_silent_logging(c.silent);
        const std::string out =
            capture_console([&] { EXPECT_FALSE(f.open(c.name, static_cast<zt::fs::file_mode>(c.mode))); });
        EXPECT_NE(out.find(std::string(c.tag) + "|[core] Cannot open file: <" + c.name + "> \n"),
                  std::string::npos)
            << out;
        EXPECT_FALSE(f.is_open());
    }
}

} // namespace
