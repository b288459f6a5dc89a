/*
 * Checks a file system object by calling it on real files and comparing three things: the returned
 * value, the captured log text and what is left on disk. Most tests share a fixture that holds a
 * temporary folder and a file system taken from a root, which is initialised before the test body
 * runs. Failing calls are usually made inside capture_console, with the result carried out through
 * a captured variable or checked in the lambda. Several tests are tables of cases whose lambdas
 * run later in a loop, so they share the test's local variables by reference. The last test builds
 * its own file_system and uses no root.
 */
#include "core/file_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <filesystem>
#include <set>

#include "test_support.h"
#include "tests/file_size_limit.h"

namespace {

using core_test::capture_console;
using core_test::read_file;
using core_test::temp_dir;
using core_test::write_file;

// A file system with a root whose log lines are captured.
struct fs_fixture : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    // Members are initialised in declaration order, so scope must stay above this reference, which
    // is bound by dereferencing scope.root. The binding happens before SetUp calls init.
    zt::fs::i_file_system& fs = *scope.root->file_system();
    void SetUp() override { scope.root->init(); }
};

// Backslashes count as separators, runs of slashes shrink to one and a closing slash is added, so
// a\b//c becomes a/b/c/. An empty name is the one refused case.
TEST_F(fs_fixture, verify_dir_path_normalises_folder_names) {
    struct dir_case {
        std::string in, out;
        bool ok;
    };
    const dir_case cases[] = {
        {"a\\b//c", "a/b/c/", true}, {"dir/", "dir/", true}, {"///", "/", true}, {"", "", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        // The old value shows that the output is overwritten even on failure: the empty input must
        // return false and still leave an empty string.
        std::string out = "stale";
        EXPECT_EQ(fs.verify_dir_path(out, c.in), c.ok);
        EXPECT_EQ(out, c.out);
        // Input and output are the same string here. If the call cleared its output before reading
        // the input, the first three cases would look empty and return false.
        std::string same = c.in;
        EXPECT_EQ(fs.verify_dir_path(same, same), c.ok);
        EXPECT_EQ(same, c.out);
    }
}

TEST_F(fs_fixture, log_files_open_below_the_root_folder) {
    std::filesystem::create_directories(dir / "logs");
    // The folder is passed without a closing slash and reported with one, which lets a bare name
    // such as x.log be joined straight to it.
    ASSERT_TRUE(fs.set_root_dir(dir / "logs"));
    EXPECT_EQ(fs.get_root_dir(), dir / "logs/");
    auto f = fs.open_log_file("x.log");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->get_file_name(), dir / "logs/x.log");
    EXPECT_EQ(f->write_buf("ab", 2), 2u);
    // The handle is released before the file is read back, because two bytes may still sit in the
    // stream's buffer until the close.
    f.reset();
    EXPECT_EQ(read_file(dir / "logs/x.log"), "ab");
    // No folder is created for log files.
    const std::string out = capture_console([&] { EXPECT_FALSE(fs.open_log_file("missing/x.log")); });
    // The message has to quote the full path below the root, not the relative name that was
    // passed. The / operator binds tighter than +, so the path is joined first and then added to
    // the text.
    EXPECT_NE(out.find("{VERB}|[core] Cannot open file: <" + dir / "logs/missing/x.log> "), std::string::npos)
        << out;
}

TEST_F(fs_fixture, writing_creates_folders_and_empty_names_are_refused) {
    auto f = fs.open_write_file(dir / "a/b/c.txt");
    ASSERT_TRUE(f);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b"));
    std::shared_ptr<zt::fs::i_file> none;
    const std::string out = capture_console([&] { none = fs.open_write_file(""); });
    EXPECT_FALSE(none);
    EXPECT_NE(out.find("{ERROR}|[core] File name is empty !"), std::string::npos) << out;
    // The captured text is dropped on purpose; only the null result matters here.
    capture_console([&] { EXPECT_FALSE(fs.open_read_file(dir / "missing.txt")); });
    auto a = fs.open_append_file(dir / "n/app.txt");
    ASSERT_TRUE(a);
    a->write_buf("1", 1);
    a.reset();
    // The second open must keep what is there: 1 followed by 2 gives 12, while an open that
    // truncates would leave only 2.
    a = fs.open_append_file(dir / "n/app.txt");
    a->write_buf("2", 1);
    a.reset();
    EXPECT_EQ(read_file(dir / "n/app.txt"), "12");
}

TEST_F(fs_fixture, copy_file_creates_one_folder_level_only) {
    write_file(dir / "in.txt", "payload");
    // Both x and x/y are missing, so the copy fails, and it does so without logging anything. Once
    // x exists, only y has to be made and the same call succeeds. Opening a file for writing
    // differs: it makes the whole chain.
    EXPECT_EQ(capture_console([&] { EXPECT_FALSE(fs.copy_file(dir / "in.txt", dir / "x/y/out.txt")); }), "");
    std::filesystem::create_directories(dir / "x");
    EXPECT_TRUE(fs.copy_file(dir / "in.txt", dir / "x/y/out.txt"));
    EXPECT_EQ(read_file(dir / "x/y/out.txt"), "payload");

    write_file(dir / "empty.txt", "");
    std::string out = capture_console([&] { EXPECT_FALSE(fs.copy_file(dir / "empty.txt", dir / "e.txt")); });
    EXPECT_NE(out.find("Cannot read file <" + dir / "empty.txt> !"), std::string::npos) << out;
    out = capture_console([&] { EXPECT_FALSE(fs.copy_file(dir / "none.txt", dir / "e.txt")); });
    EXPECT_NE(out.find("File <" + dir / "none.txt> does not exist !"), std::string::npos) << out;
}

TEST_F(fs_fixture, whole_file_loads_and_writes) {
    // The explicit length 3 is needed because building a string from a plain literal stops at the
    // first zero byte and would give just one character.
    write_file(dir / "data.bin", std::string("a\0b", 3));
    zt::byte_block block;
    ASSERT_TRUE(fs.load_from_file(dir / "data.bin", block));
    ASSERT_EQ(block.size, 3u);
    EXPECT_EQ(std::memcmp(block.data, "a\0b", 3), 0);
    // Both files hold three bytes, so the second load can fill the same buffer; the pointer is
    // kept to prove that it did.
    uint8_t* same_buffer = block.data;
    write_file(dir / "data2.bin", "xyz");
    ASSERT_TRUE(fs.load_from_file(dir / "data2.bin", block));
    EXPECT_EQ(block.data, same_buffer); // equal size: the block is reused
    EXPECT_TRUE(fs.write_to_file(dir / "out/copy.bin", block));
    EXPECT_EQ(read_file(dir / "out/copy.bin"), "xyz");
    // The caller owns the loaded buffer and releases it with std::free, so load_from_file has to
    // allocate it with the malloc family.
    std::free(block.data);

    std::string text;
    ASSERT_TRUE(fs.load_str_from_file(dir / "data.bin", text));
    EXPECT_EQ(text, std::string("a\0b", 3));
    EXPECT_TRUE(fs.write_str_to_file(dir / "s/t.txt", "hello"));
    EXPECT_EQ(read_file(dir / "s/t.txt"), "hello");
}

TEST_F(fs_fixture, whole_file_failures_are_reported) {
    write_file(dir / "empty.txt", "");
    // This block is never filled: the write empty block case relies on the failed loads before it
    // leaving the block without data.
    zt::byte_block block;
    std::string text;
    struct failure_case {
        const char* name;
        std::function<bool()> op;
        std::string line; // empty: no line of its own
    };
    const failure_case cases[] = {
        {"load empty", [&] { return fs.load_from_file(dir / "empty.txt", block); },
         "Input data size = 0!   File: <" + dir / "empty.txt>"},
        {"load str empty", [&] { return fs.load_str_from_file(dir / "empty.txt", text); },
         "Input data size = 0!   File: <" + dir / "empty.txt>"},
        {"load missing", [&] { return fs.load_from_file(dir / "missing", block); }, ""},
        {"load str missing", [&] { return fs.load_str_from_file(dir / "missing", text); },
         "Cannot open file: <" + dir / "missing> (load_str_from_file)."},
        {"write empty block", [&] { return fs.write_to_file(dir / "w.bin", block); },
         "Data is empty. File: <" + dir / "w.bin>"},
        {"write empty text", [&] { return fs.write_str_to_file(dir / "w.txt", ""); },
         "Data (string) is empty. File: <" + dir / "w.txt>"},
        {"write into a file path", [&] { return fs.write_str_to_file(dir / "empty.txt/x", "t"); },
         "Cannot open for writing to file  <" + dir / "empty.txt/x>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as true so that an operation that never ran cannot pass for a reported failure.
        bool result = true;
        const std::string out = capture_console([&] { result = c.op(); });
        EXPECT_FALSE(result);
        if (c.line.empty()) {
            // The first and last positions agree when the tag occurs once or not at all, so a
            // second error line makes this fail.
            EXPECT_EQ(out.find("{ERROR}"), out.rfind("{ERROR}")) << out; // only the open's own line
        } else {
            EXPECT_NE(out.find("{ERROR}|[core] " + c.line), std::string::npos) << out;
        }
    }
    // Refusing empty data must come before the target is opened, otherwise an empty file would be
    // left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "w.txt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "w.bin"));
}

TEST_F(fs_fixture, folder_operations) {
    EXPECT_TRUE(fs.create_directory(dir / "one"));
    EXPECT_TRUE(fs.create_directory(dir / "one")); // already there
    // create_directory makes a single level, so a missing parent is a failure; create_path below
    // makes the whole chain.
    EXPECT_FALSE(fs.create_directory(dir / "no/parent"));
    EXPECT_TRUE(fs.create_path(dir / "p/q/r"));
    EXPECT_TRUE(fs.access_to_file_or_dir(dir / "p/q/r", zt::fs::writable));
    write_file(dir / "p/f1.txt", "12345");
    write_file(dir / "p/q/f2.txt", "123");
    // Sizes are added through subfolders: 5 bytes in f1.txt plus 3 in q/f2.txt give 8, and the
    // folders themselves add nothing. A missing folder counts as 0.
    EXPECT_EQ(fs.get_folder_size(dir / "p"), 8u);
    EXPECT_EQ(fs.get_folder_size(dir / "missing"), 0u);

    // The old entry must vanish, since get_items replaces the list instead of adding to it. The
    // two flags select files and folders in that order, and only the top level is listed, so
    // f2.txt inside q does not appear.
    std::vector<std::string> items{"stale"};
    EXPECT_TRUE(fs.get_items(items, dir / "p", true, false));
    EXPECT_EQ(items, (std::vector<std::string>{"f1.txt"}));
    EXPECT_TRUE(fs.get_items(items, dir / "p", false, true));
    EXPECT_EQ(items, (std::vector<std::string>{"q"}));
    EXPECT_TRUE(fs.get_items(items, dir / "p/f1.txt", true, true)); // a file lists its folder
    // Compared as sets because the order in which a directory yields its entries is not fixed.
    EXPECT_EQ(std::set<std::string>(items.begin(), items.end()), (std::set<std::string>{"f1.txt", "q"}));
    EXPECT_TRUE(fs.get_items(items, dir / "p", false, false));
    EXPECT_TRUE(items.empty());
    EXPECT_FALSE(fs.get_items(items, dir / "missing", true, true));

    EXPECT_TRUE(fs.rename_item(dir / "p/f1.txt", dir / "p/g.txt"));
    EXPECT_FALSE(fs.rename_item(dir / "p/none", dir / "p/h"));
    EXPECT_TRUE(fs.remove_item(dir / "p/g.txt"));
    // Removing something already gone counts as success, unlike renaming a missing item, which
    // fails.
    EXPECT_TRUE(fs.remove_item(dir / "p/g.txt"));
    EXPECT_TRUE(fs.remove_all(dir / "p"));
    EXPECT_TRUE(fs.remove_all(dir / "p"));
    EXPECT_FALSE(fs.access_to_file_or_dir(dir / "p", zt::fs::exist));
}

// C file calls stop at the first zero byte, so a truncated name would hit another item. The
// prefixes a and d exist for that reason: a cut name would make the calls succeed on them.
TEST_F(fs_fixture, names_with_a_nul_byte_are_refused_not_truncated) {
    write_file(dir / "a", "kept");
    std::filesystem::create_directories(dir / "d");
    // Built from a count and a character, because the literal "\0" converts to an empty string.
    const std::string nul = std::string(1, '\0');
    const std::string a_nul = dir / "a" + nul + "b";
    const std::string d_nul = dir / "d" + nul + "x";
    std::string text;
    const struct {
        const char* name;
        std::function<bool()> op;
    } cases[] = {
        {"read", [&] { return fs.open_read_file(a_nul) != nullptr; }},
        {"write", [&] { return fs.open_write_file(a_nul) != nullptr; }},
        {"append", [&] { return fs.open_append_file(a_nul) != nullptr; }},
        {"load", [&] { return fs.load_str_from_file(a_nul, text); }},
        {"write text", [&] { return fs.write_str_to_file(a_nul, "lost"); }},
        {"rename from", [&] { return fs.rename_item(a_nul, dir / "moved"); }},
        {"rename to", [&] { return fs.rename_item(dir / "a", d_nul); }},
        {"remove", [&] { return fs.remove_item(a_nul); }},
        {"remove all", [&] { return fs.remove_all(d_nul); }},
        {"access", [&] { return fs.access_to_file_or_dir(a_nul, zt::fs::exist); }},
        {"create directory", [&] { return fs.create_directory(dir / "new" + nul + "y"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool result = true;
        const std::string out = capture_console([&] { result = c.op(); });
        EXPECT_FALSE(result);
        // The message is checked as well, since false alone could come from some unrelated
        // failure.
        EXPECT_NE(out.find("holds a NUL byte at position"), std::string::npos) << out;
    }
    // These checks follow the whole table: a has survived the write, append, rename and remove
    // cases, d the remove all case, and no shortened name was created.
    EXPECT_EQ(read_file(dir / "a"), "kept");
    EXPECT_TRUE(std::filesystem::exists(dir / "d"));
    EXPECT_FALSE(std::filesystem::exists(dir / "new"));
    EXPECT_FALSE(std::filesystem::exists(dir / "moved"));
}

using tvx_test_support::file_size_limit;

TEST_F(fs_fixture, failed_writes_report_false_and_leave_the_old_file) {
    write_file(dir / "source.txt", std::string(100000, 's'));
    const std::string big(100000, 'x');
    zt::byte_block block;
    // The block only borrows the memory of big, so big must outlive it and the block must not be
    // freed or loaded into.
    block.data = reinterpret_cast<uint8_t*>(const_cast<char*>(big.data()));
    block.size = big.size();
    const struct {
        const char* name;
        std::function<bool(const std::string&)> op;
    } cases[] = {
        {"write text", [&](const std::string& to) { return fs.write_str_to_file(to, big); }},
        {"write block", [&](const std::string& to) { return fs.write_to_file(to, block); }},
        {"copy", [&](const std::string& to) { return fs.copy_file(dir / "source.txt", to); }},
    };
    // A short text fits the stream's buffer: only the close meets the full device.
    const std::string tiny = capture_console([&] { EXPECT_FALSE(fs.write_str_to_file("/dev/full", "x")); });
    EXPECT_NE(tiny.find("{ERROR}|[core] Cannot close file </dev/full>: its data may be lost"), std::string::npos) << tiny;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A full device: the data never reaches it, and the call says so.
        std::string out = capture_console([&] { EXPECT_FALSE(c.op("/dev/full")); });
        EXPECT_NE(out.find("{ERROR}|[core] Cannot "), std::string::npos) << out;
        EXPECT_NE(out.find("</dev/full>"), std::string::npos) << out;
        // A write that fails half-way keeps the old file whole and leaves no temporary file.
        write_file(dir / "t.txt", "old");
        {
            // The limit lasts only for this inner scope, so the checks and the later successful
            // write run without it. Each payload is 100000 bytes, far above 4096.
            file_size_limit limit(4096);
            out = capture_console([&] { EXPECT_FALSE(c.op(dir / "t.txt")); });
        }
        EXPECT_NE(out.find("the file is not written"), std::string::npos) << out;
        EXPECT_EQ(read_file(dir / "t.txt"), "old");
        std::vector<std::string> items;
        ASSERT_TRUE(fs.get_items(items, dir / "", true, false));
        // The listing takes files only, so a forgotten temporary file would show up as a third
        // name.
        EXPECT_EQ(std::set<std::string>(items.begin(), items.end()), (std::set<std::string>{"source.txt", "t.txt"}));
        // A file with two hard links, which keeps its inode: both names keep the old text too.
        ASSERT_EQ(::link((dir / "t.txt").c_str(), (dir / "t2.txt").c_str()), 0);
        {
            file_size_limit limit(4096);
            out = capture_console([&] { EXPECT_FALSE(c.op(dir / "t.txt")); });
        }
        EXPECT_NE(out.find("the file is not written"), std::string::npos) << out;
        EXPECT_EQ(read_file(dir / "t.txt"), "old");
        EXPECT_EQ(read_file(dir / "t2.txt"), "old");
        items.clear();
        ASSERT_TRUE(fs.get_items(items, dir / "", true, false));
        EXPECT_EQ(std::set<std::string>(items.begin(), items.end()),
                  (std::set<std::string>{"source.txt", "t.txt", "t2.txt"}));
        // The second name must go before the next case, where the link call would fail on an
        // existing name and the first listing expects two files.
        std::filesystem::remove(dir / "t2.txt");
        // Without the limit the same call replaces the file.
        EXPECT_TRUE(c.op(dir / "t.txt"));
        EXPECT_EQ(read_file(dir / "t.txt").size(), 100000u);
    }
}

// Every file written whole (configuration, models, witnesses, metrics) goes through the same
// write: a symbolic link keeps pointing where it did, and the file it leads to gets the text.
TEST_F(fs_fixture, writes_through_links_keep_the_links) {
    namespace sf = std::filesystem;
    const struct {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // (link, what it points to; '@': absolute)
        std::string written, target;                            // path written, file that gets the text
    } cases[] = {
        {"link to a file", {{"link.cfg", "target.cfg"}}, "link.cfg", "target.cfg"},
        {"chain of links", {{"a", "@b"}, {"b", "sub/c"}}, "a", "sub/c"},
        {"link into another folder", {{"model.cnf", "other/deep/m.cnf"}}, "model.cnf", "other/deep/m.cnf"},
        {"link to a missing file", {{"w.link", "made.txt"}}, "w.link", "made.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own folder, so links and leftovers of one case cannot affect the
        // listing of the next.
        temp_dir place;
        sf::create_directories(place / "sub");
        sf::create_directories(place / "other/deep");
        // made.txt is left out on purpose: that link dangles, and the write has to create the file
        // it names.
        if (c.links.back().second != "made.txt") write_file(place / c.target, "old text");
        for (const auto& [link, to] : c.links) {
            // An entry such as @b loses its mark and becomes an absolute path to b in this folder.
            // Without the mark the text is stored as it is and resolves relative to the folder of
            // the link. A link may be created before its target exists, as a is before b.
            const std::string pointed = to.front() == '@' ? place / to.substr(1) : to;
            sf::create_symlink(pointed, place / link);
        }
        ASSERT_TRUE(fs.write_str_to_file(place / c.written, "new text"));
        EXPECT_EQ(read_file(place / c.target), "new text");
        for (const auto& [link, to] : c.links) {
            ASSERT_TRUE(sf::is_symlink(place / link)) << link;
        }
        // Nothing else is left: no temporary file beside the link or the target.
        std::set<std::string> items;
        for (const auto& entry : sf::recursive_directory_iterator(place.path()))
            items.insert(entry.path().lexically_relative(place.path()).string());
        // For the chain case the full list is sub, other, other/deep, sub/c, a and b; one extra or
        // missing entry fails the comparison.
        std::set<std::string> expected = {"sub", "other", "other/deep", c.target};
        for (const auto& link : c.links) expected.insert(link.first);
        EXPECT_EQ(items, expected);
    }
}

// A descriptor under /proc/self/fd is written in place, directly or through a link: here the
// standard output of a child, redirected to a file.
TEST_F(fs_fixture, descriptors_are_written_in_place_through_links) {
    namespace sf = std::filesystem;
    // /proc/self is resolved by the process that opens it, so in the child this link leads to the
    // child's own standard output.
    sf::create_symlink("/proc/self/fd/1", dir / "out.link");
    sf::create_symlink(dir / "out.link", dir / "chain.link");
    for (const std::string& path : {dir / "out.link", dir / "chain.link", std::string("/proc/self/fd/1")}) {
        SCOPED_TRACE(path);
        const std::string out = dir / "stdout.txt";
        // Flushed before the fork so that the child does not inherit pending text, which could
        // otherwise end up in stdout.txt.
        std::fflush(stdout);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const int file = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            // Exit code 2 marks a failed redirection, apart from 1 for a failed write. Leaving
            // through _exit skips destructors and exit handlers, so the child does not run the
            // clean-up that belongs to the parent.
            if (file < 0 || ::dup2(file, 1) < 0) _exit(2);
            _exit(fs.write_str_to_file(path, "to the output\n") ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(read_file(out), "to the output\n");
        // Replacing the path by a rename would turn the link into a regular file, so both links
        // are checked after the write.
        EXPECT_TRUE(sf::is_symlink(dir / "out.link"));
        EXPECT_EQ(sf::read_symlink(dir / "out.link"), "/proc/self/fd/1");
        EXPECT_TRUE(sf::is_symlink(dir / "chain.link"));
    }
    // A pipe behind a link of this process.
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    sf::create_symlink("/proc/self/fd/" + std::to_string(ends[1]), dir / "pipe.link");
    // Nobody reads yet, but five bytes fit into the pipe's buffer, so the write does not block.
    EXPECT_TRUE(fs.write_str_to_file(dir / "pipe.link", "piped"));
    ::close(ends[1]);
    // Zero-filled and longer than the text, so the five bytes read are followed by the terminator
    // that EXPECT_STREQ needs. The write end is closed before the read, so an empty pipe would
    // return 0 instead of waiting.
    char got[16] = {};
    EXPECT_EQ(::read(ends[0], got, sizeof got), 5);
    ::close(ends[0]);
    EXPECT_STREQ(got, "piped");
    EXPECT_TRUE(sf::is_symlink(dir / "pipe.link"));
}

TEST_F(fs_fixture, current_folder_and_free_space) {
    const std::string& cur = fs.get_current_dir();
    ASSERT_FALSE(cur.empty());
    EXPECT_EQ(cur.back(), '/');
    // A marker value: for a name without a leading slash the call returns 0 and must leave total
    // untouched.
    uint64_t total = 77;
    EXPECT_EQ(fs.get_disk_free_space("data.txt", total), 0u);
    EXPECT_EQ(total, 77u);
    const uint64_t free_bytes = fs.get_disk_free_space("/tmp/x", total);
    EXPECT_GT(total, 0u);
    EXPECT_LE(free_bytes, total);
    // The expected total is the capacity of the file system at /, even though the path passed lies
    // below /tmp.
    EXPECT_EQ(total, std::filesystem::space("/").capacity);
}

TEST(file_system, names_and_slashes) {
    zt::fs::file_system fs;
    EXPECT_TRUE(fs.init());
    EXPECT_FALSE(fs.is_valid_name("."));
    EXPECT_FALSE(fs.is_valid_name(".."));
    // Only one or two dots are refused as names; three dots are an ordinary file name.
    EXPECT_TRUE(fs.is_valid_name("..."));
    EXPECT_TRUE(zt::fs::slash_pred('/', '/'));
    // A backslash does not count as a slash here, although verify_dir_path accepts it as a
    // separator.
    EXPECT_FALSE(zt::fs::slash_pred('/', '\\'));
}

} // namespace
