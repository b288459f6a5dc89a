#include "core/output_file.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/file_system.h"
#include "test_support.h"

namespace {

namespace sf = std::filesystem;
using core_test::capture_console;
using core_test::read_file;
using core_test::temp_dir;
using core_test::write_file;

// An access ACL as system.posix_acl_access holds it: version 2, then (tag, permissions, id) entries.
std::string acl(const std::vector<std::array<uint32_t, 3>>& entries) {
    std::string value(4, '\0');
    value[0] = 2;
    for (const auto& [tag, perm, id] : entries) {
        const uint16_t head[2] = {static_cast<uint16_t>(tag), static_cast<uint16_t>(perm)};
        value.append(reinterpret_cast<const char*>(head), sizeof head);
        value.append(reinterpret_cast<const char*>(&id), sizeof id);
    }
    return value;
}

constexpr uint32_t no_id = 0xFFFFFFFF;
// One other user may read and write; the owning group nothing.
const std::string other_user_acl =
    acl({{0x01, 6, no_id}, {0x02, 6, 54321}, {0x04, 0, no_id}, {0x10, 6, no_id}, {0x20, 0, no_id}});
constexpr const char* access_acl = "system.posix_acl_access";

std::set<std::string> attributes(const std::string& path) {
    std::vector<char> names(65536);
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    std::set<std::string> out;
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(names.data() + at)) + 1)
        out.insert(names.data() + at);
    return out;
}

std::string attribute(const std::string& path, const char* name) {
    char value[4096];
    const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::string("<none>") : std::string(value, static_cast<size_t>(size));
}

bool set_attribute(const std::string& path, const char* name, const std::string& value) {
    return ::setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

// The names in a folder (no temporary file among them is the point).
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> out;
    for (const auto& entry : sf::directory_iterator(folder)) out.insert(entry.path().filename().string());
    return out;
}

// Writes "new text" through write_whole_file; `during` runs after the first half is written.
zt::fs::write_result write_with(const std::string& path, const std::function<void()>& during) {
    return zt::fs::write_whole_file(path, [&](zt::fs::i_file& file) {
        if (file.write_buf("new ", 4) != 4) return false;
        during();
        return file.write_buf("text", 4) == 4;
    });
}

struct write_fixture : testing::Test {
    temp_dir dir;
    core_test::root_scope scope;
    void SetUp() override { scope.root->init(); }
    bool acls_hold() {
        write_file(dir / "probe", "");
        const bool held = set_attribute(dir / "probe", access_acl, other_user_acl);
        sf::remove(dir / "probe");
        return held;
    }
};

// The rights of a file are those it has when the write ends, whatever changed during the write: a
// file renamed over by its temporary and one written in place (two hard links) alike. A hard link
// made meanwhile shows the new text.
TEST_F(write_fixture, rights_changed_during_a_write_are_kept) {
    const bool root = ::geteuid() == 0;
    const bool acls = acls_hold();
    const struct {
        const char* name;
        std::function<void(const std::string&)> change;
        std::function<void(const std::string&)> check;
        bool needs_root, needs_acls;
    } changes[] = {
        {"mode 0600", [](const std::string& p) { ::chmod(p.c_str(), 0600); },
         [](const std::string& p) {
             struct stat info {};
             ::stat(p.c_str(), &info);
             EXPECT_EQ(info.st_mode & 07777, 0600u);
         },
         false, false},
        {"another owner", [](const std::string& p) { ASSERT_EQ(::chown(p.c_str(), 54321, 54322), 0); },
         [](const std::string& p) {
             struct stat info {};
             ::stat(p.c_str(), &info);
             EXPECT_EQ(info.st_uid, 54321u);
             EXPECT_EQ(info.st_gid, 54322u);
             EXPECT_EQ(info.st_mode & 07777, 0640u);
         },
         true, false},
        {"an ACL", [](const std::string& p) { ASSERT_TRUE(set_attribute(p, access_acl, other_user_acl)); },
         [](const std::string& p) { EXPECT_EQ(attribute(p, access_acl), other_user_acl); }, false, true},
        {"a user attribute", [](const std::string& p) { ASSERT_TRUE(set_attribute(p, "user.tag", "late")); },
         [](const std::string& p) { EXPECT_EQ(attribute(p, "user.tag"), "late"); }, false, false},
        {"an attribute removed",
         [](const std::string& p) { ASSERT_EQ(::removexattr(p.c_str(), "user.kept"), 0); },
         [](const std::string& p) { EXPECT_EQ(attributes(p).count("user.kept"), 0u); }, false, false},
        {"a new hard link",
         [this](const std::string& p) { ASSERT_EQ(::link(p.c_str(), (dir / "late").c_str()), 0); },
         [this](const std::string& p) {
             EXPECT_TRUE(sf::equivalent(p, dir / "late"));
             EXPECT_EQ(read_file(dir / "late"), "new text");
         },
         false, false},
        {"the file removed", [](const std::string& p) { ASSERT_EQ(::unlink(p.c_str()), 0); },
         [](const std::string& p) {
             struct stat info {};
             ::stat(p.c_str(), &info);
             EXPECT_EQ(info.st_mode & 07777, 0640u);
         },
         false, false},
    };
    for (const bool linked : {false, true}) {
        for (const auto& c : changes) {
            SCOPED_TRACE(std::string(c.name) + (linked ? ", two hard links" : ", one name"));
            if ((c.needs_root && !root) || (c.needs_acls && !acls)) continue;
            // Removed, a file with another name keeps showing the text there.
            if (linked && std::string(c.name) == "the file removed") continue;
            const std::string path = dir / "t.txt";
            write_file(path, "old text");
            ::chmod(path.c_str(), 0640);
            ASSERT_TRUE(set_attribute(path, "user.kept", "old"));
            if (linked) { ASSERT_EQ(::link(path.c_str(), (dir / "other").c_str()), 0); }
            EXPECT_EQ(write_with(path, [&] { c.change(path); }), zt::fs::write_result::written);
            EXPECT_EQ(read_file(path), "new text");
            if (linked) { EXPECT_EQ(read_file(dir / "other"), "new text"); }
            c.check(path);
            std::set<std::string> expected = {"t.txt"};
            if (linked) expected.insert("other");
            if (std::string(c.name) == "a new hard link") expected.insert("late");
            EXPECT_EQ(names_in(dir.path()), expected);
            for (const std::string& name : expected) sf::remove(dir / name);
        }
    }
}

// A hard link made at any moment of the write's end (its close, the look at the file's rights and
// links, the exchange of names) shows the new text and is the same file: another thread links the
// file a growing number of steps after the text was handed over, so the moments sweep across the
// commit. A link still under way as the old file lost its last name fails (ENOENT), as at a rename.
TEST_F(write_fixture, a_hard_link_made_at_any_moment_of_the_commit_shows_the_new_text) {
    const std::string path = dir / "t.txt";
    const std::string late = dir / "late";
    int stale = 0;
    for (int round = 0; round < 3000; ++round) {
        SCOPED_TRACE(round);
        write_file(path, "old text");
        std::atomic<bool> handed{false};
        int linked = 0, reason = 0;
        std::thread linker([&] {
            while (!handed.load(std::memory_order_acquire)) {
            }
            for (volatile int spin = 0; spin < (round % 300) * 40;) spin = spin + 1;
            linked = ::link(path.c_str(), late.c_str());
            reason = errno;
        });
        const auto written = zt::fs::write_whole_file(path, [&](zt::fs::i_file& file) {
            const bool put = file.write_buf("new text", 8) == 8;
            handed.store(true, std::memory_order_release);
            return put;
        });
        linker.join();
        ASSERT_EQ(written, zt::fs::write_result::written);
        ASSERT_EQ(read_file(path), "new text");
        if (linked != 0) {
            ASSERT_EQ(reason, ENOENT);
            ASSERT_EQ(names_in(dir.path()), std::set<std::string>{"t.txt"});
        } else {
            ASSERT_EQ(names_in(dir.path()), (std::set<std::string>{"t.txt", "late"}));
            if (!sf::equivalent(path, late) || read_file(late) != "new text") ++stale;
            sf::remove(late);
        }
        sf::remove(path);
    }
    EXPECT_EQ(stale, 0) << "rounds whose link kept the old text in another file";
}

// Every extended attribute of a replaced file is kept (user.*, trusted.* for root), and none is
// gained: a folder's default ACL does not reach a file that had no ACL.
TEST_F(write_fixture, every_attribute_is_kept_and_no_acl_is_gained) {
    const std::string path = dir / "t.txt";
    write_file(path, "old text");
    ::chmod(path.c_str(), 0640);
    ASSERT_TRUE(set_attribute(path, "user.tag", "kept"));
    ASSERT_TRUE(set_attribute(path, "user.empty", ""));
    const bool trusted = ::geteuid() == 0 && set_attribute(path, "trusted.tag", "kept too");
    const bool acls = acls_hold();
    if (acls) {
        // Named user 54321 may read and write new files of the folder.
        ASSERT_TRUE(set_attribute(
            dir.path(), "system.posix_acl_default",
            acl({{0x01, 7, no_id}, {0x02, 6, 54321}, {0x04, 5, no_id}, {0x10, 7, no_id}, {0x20, 5, no_id}})));
    }
    const std::set<std::string> before = attributes(path);
    EXPECT_EQ(write_with(path, [] {}), zt::fs::write_result::written);
    EXPECT_EQ(read_file(path), "new text");
    EXPECT_EQ(attributes(path), before);
    EXPECT_EQ(attribute(path, "user.tag"), "kept");
    EXPECT_EQ(attribute(path, "user.empty"), "");
    if (trusted) { EXPECT_EQ(attribute(path, "trusted.tag"), "kept too"); }
    EXPECT_EQ(attributes(path).count(access_acl), 0u);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // A new file of that folder takes the folder's default, as any new file does.
    if (acls) {
        EXPECT_EQ(write_with(dir / "new.txt", [] {}), zt::fs::write_result::written);
        EXPECT_EQ(attributes(dir / "new.txt").count(access_acl), 1u);
    }
    EXPECT_EQ(names_in(dir.path()),
              (acls ? std::set<std::string>{"t.txt", "new.txt"} : std::set<std::string>{"t.txt"}));
}

// Runs `body` in a forked child and gives its exit status (0 when every check held there).
int in_child(const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        const int code = body();
        std::fflush(nullptr);
        _exit(code);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A write stopped in its fill until the process ends; `started` is set once the fill began.
void start_endless_write(const std::string& path, std::atomic<bool>& started) {
    std::thread([path, &started] {
        write_with(path, [&started] {
            started = true;
            for (;;) ::pause();
        });
    }).detach();
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// A process that ends at once while another thread is writing a file: the temporary is removed and
// the file keeps its old text, whether it is renamed over or written in place (two hard links).
TEST_F(write_fixture, the_end_of_the_process_leaves_no_temporary) {
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "two hard links" : "one name");
        temp_dir place;
        const std::string path = place / "t.txt";
        write_file(path, "old text");
        if (linked) { ASSERT_EQ(::link(path.c_str(), (place / "other").c_str()), 0); }
        const std::set<std::string> before = names_in(place.path());
        const int status = in_child([&] {
            std::atomic<bool> started{false};
            start_endless_write(path, started);
            if (names_in(place.path()).size() != before.size() + 1) return 2; // the temporary
            zt::fs::end_writes_under_way();
            return names_in(place.path()) == before ? 0 : 3;
        });
        EXPECT_EQ(status, 0);
        EXPECT_EQ(names_in(place.path()), before);
        EXPECT_EQ(read_file(path), "old text");
    }
}

// A forked child has none of its parent's writes: its end leaves the parent's temporary, and the
// parent's write ends whole.
TEST_F(write_fixture, a_forked_child_ends_none_of_its_parents_writes) {
    const std::string path = dir / "t.txt";
    write_file(path, "old text");
    std::atomic<bool> started{false}, go{false};
    std::thread writer([&] {
        write_with(path, [&] {
            started = true;
            while (!go) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    });
    while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const std::set<std::string> during = names_in(dir.path());
    EXPECT_EQ(during.size(), 2u);
    EXPECT_EQ(in_child([&] {
                  zt::fs::end_writes_under_way();
                  return names_in(dir.path()) == during ? 0 : 1;
              }),
              0);
    go = true;
    writer.join();
    EXPECT_EQ(read_file(path), "new text");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"t.txt"});
}

// A file written in place whose copy fails after its room was made (here every pwrite fails): the
// temporary with the whole new text is kept, and the line names it.
TEST_F(write_fixture, a_failed_copy_in_place_keeps_the_new_text) {
    const std::string path = dir / "t.txt";
    write_file(path, "old text");
    ASSERT_EQ(::link(path.c_str(), (dir / "other").c_str()), 0);
    const std::string log = dir / "log.txt";
    EXPECT_EQ(
        in_child([&] {
            sock_filter filter[] = {
                BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
                BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_pwrite64, 0, 1),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EIO & SECCOMP_RET_DATA)),
                BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            };
            sock_fprog program = {static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
            if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
                ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
                return 2;
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::dup2(out, 1) < 0) return 3;
            return write_with(path, [] {}) == zt::fs::write_result::write_failed ? 0 : 1;
        }),
        0);
    const std::string line = read_file(log);
    const std::string lead =
        "the file, written in place, is incomplete (Input/output error); its new text is kept in <";
    const size_t at = line.find(lead);
    ASSERT_NE(at, std::string::npos) << line;
    const std::string kept =
        line.substr(at + lead.size(), line.find('>', at + lead.size()) - at - lead.size());
    EXPECT_EQ(read_file(kept), "new text");
    EXPECT_EQ(names_in(dir.path()),
              (std::set<std::string>{"t.txt", "other", "log.txt", sf::path(kept).filename()}));
}

} // namespace
