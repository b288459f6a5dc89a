/*
 * Compares the system queries with what the operating system reports in the same run through
 * uname, getpid, /proc and the like, since the right answers differ from machine to machine. Where
 * no exact value can be known, as with memory figures, the machine id and the build time, the
 * tests check bounds or the form of the text. One test forks, so that a lowered address-space
 * limit ends with the child and does not reach the tests after it.
 */
#include "core/user_and_system_info.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/base_time.h"
#include "test_support.h"

namespace {

using core_test::capture_console;

TEST(user_and_system_info, os_description_starts_with_the_uname_text) {
    zt::user_and_system_info info;
    std::string desc = "x", domain = "x", node = "x";
    struct utsname u {};
    ASSERT_EQ(uname(&u), 0);
    const std::string uname_text =
        std::string(u.sysname) + ", " + u.machine + ", release: " + u.release + ", version: " + u.version;
    const bool ok = info.get_os_version_desc(desc, domain, node);
    EXPECT_EQ(node, u.nodename);
    // With an lsb-release file the description may hold more than the uname text, so the test then
    // asks only that this text is contained and leaves the return value unchecked.
    if (!std::filesystem::exists("/etc/lsb-release")) {
        EXPECT_TRUE(ok);
        EXPECT_EQ(desc, uname_text);
    } else {
        EXPECT_NE(desc.find(uname_text), std::string::npos);
    }
}

TEST(user_and_system_info, spec_values) {
    zt::user_and_system_info info;
    struct value_case {
        std::string text, key, value;
    };
    // Blanks and quotes around a value are dropped, so = 'v' gives v. A key that is missing, has
    // no = behind it or has nothing after the = gives an empty text.
    const value_case cases[] = {
        {"DISTRIB_ID=Ubuntu\nDISTRIB_DESCRIPTION=\"Ubuntu 22.04 LTS\"\n", "DISTRIB_DESCRIPTION",
         "Ubuntu 22.04 LTS"},
        {"K= 'v' \nX=1", "K", "v"},
        {"K=\nNEXT=1\n", "K", "\nNEXT=1"}, // the line end is searched from the second character on
        {"K=v", "MISSING", ""},
        {"K v", "K", ""},
        {"K=", "K", ""},
        {"K=\"\"\n", "K", "\"\""}, // only quotes: not shortened
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(info.get_spec_value(c.text, c.key), c.value);
    }
}

TEST(user_and_system_info, process_and_thread_ids) {
    zt::user_and_system_info info;
    EXPECT_EQ(info.get_cur_process_id(), static_cast<uint32_t>(getpid()));
    // The parent of the calling process is expected, whatever number is passed in.
    EXPECT_EQ(info.get_parent_process_id(12345), static_cast<uint32_t>(getppid()));
    // On Linux the main thread's id equals the process id, so this line holds only while the test
    // itself runs on the main thread.
    EXPECT_EQ(info.get_cur_thread_id(), static_cast<int>(getpid())); // the main thread
    int other = 0;
    std::thread([&] { other = info.get_cur_thread_id(); }).join();
    EXPECT_NE(other, info.get_cur_thread_id());
    EXPECT_EQ(info.get_cur_console_session_id(), static_cast<uint32_t>(getsid(0)));
    EXPECT_GT(info.get_cpu_cores(), 0u);
}

TEST(user_and_system_info, process_name_reads_that_process) {
    zt::user_and_system_info info;
    std::string name = "x";
    EXPECT_FALSE(info.get_process_name(0, name));
    EXPECT_TRUE(name.empty());
    // This number is far above any process id Linux hands out, so the lookup has to fail.
    EXPECT_FALSE(info.get_process_name(0xFFFFFFFFu, name));
    char self[PATH_MAX] = {};
    // realpath follows the /proc link to the full path of this test program, the text the lookup
    // must return for its own process.
    ASSERT_NE(realpath("/proc/self/exe", self), nullptr);
    EXPECT_TRUE(info.get_process_name(info.get_cur_process_id(), name));
    EXPECT_EQ(name, self);
    // Process 1 runs another executable (or is out of reach); either way not this one.
    if (info.get_process_name(1, name)) {
        EXPECT_NE(name, self);
    }
}

TEST(user_and_system_info, memory_figures) {
    zt::user_and_system_info info;
    // Filling the 8 MiB with ones writes to every page, so the kernel has to back them with
    // memory; untouched pages would not count as resident.
    std::vector<char> touched(8 << 20, 1);
    const uint64_t current = info.get_app_ram_size(false);
    const uint64_t peak = info.get_app_ram_size(true);
    EXPECT_GT(current, 8u << 20);
    // The kernel's resident counters are cached per thread, so allow a little slack.
    EXPECT_GE(peak + (2u << 20), current);
    EXPECT_GT(peak, 8u << 20);
    EXPECT_GT(info.get_ram_total_size(), 0u);
    // Reading the block after the measurements keeps it in use until they are done.
    EXPECT_EQ(touched[12345], 1);
}

TEST(user_and_system_info, available_memory_is_bounded_by_the_machine_and_the_address_space_limit) {
    zt::user_and_system_info info;
    const uint64_t room = info.get_available_memory_size();
    EXPECT_GT(room, 0u);
    const rlimit before = [] {
        rlimit l{};
        getrlimit(RLIMIT_AS, &l);
        return l;
    }();
    if (before.rlim_cur == RLIM_INFINITY) {
        // The shift by 20 brings the total from MiB to bytes, the unit of room.
        EXPECT_LE(room, info.get_ram_total_size() << 20);
    }
    // In a child, an address-space limit 1 GiB above what is mapped leaves at most that GiB.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        long program = 0;
        // The first number in statm is the mapped size in pages. Multiplied by the page size and
        // raised by 1 GiB it becomes the new soft limit, so at most that GiB can still be mapped.
        if (FILE* f = fopen("/proc/self/statm", "r")) {
            if (fscanf(f, "%ld", &program) != 1) program = 0;
            fclose(f);
        }
        const uint64_t gib = 1ull << 30;
        rlimit l{};
        l.rlim_cur = static_cast<rlim_t>(static_cast<uint64_t>(program) * sysconf(_SC_PAGESIZE) + gib);
        l.rlim_max = before.rlim_max;
        // The child answers by exit code alone: 0 for a figure within the limit, 1 for one outside
        // it, 2 if the limit could not be set. _exit leaves out the exit handlers and the flushing
        // of buffers copied from the parent, whose text could otherwise appear twice.
        if (setrlimit(RLIMIT_AS, &l) != 0) _exit(2);
        const uint64_t limited = zt::user_and_system_info().get_available_memory_size();
        _exit(limited > 0 && limited <= gib ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Must come before the exit code is read, which has a meaning only if the child was not ended
    // by a signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(user_and_system_info, machine_id_and_names) {
    zt::user_and_system_info info;
    std::string id = "x";
    EXPECT_FALSE(info.get_unique_id(static_cast<zt::unique_id_type>(1), id));
    EXPECT_TRUE(id.empty());
    // A machine without a readable id is accepted; an id that is returned must consist of hex
    // digits only.
    if (info.get_unique_id(zt::machine_id, id)) {
        EXPECT_EQ(id.find_first_not_of("0123456789abcdefABCDEF"), std::string::npos);
    }
    std::string host;
    EXPECT_TRUE(info.get_host_name(host));
    std::string user = "x", domain;
    EXPECT_TRUE(info.get_user_and_domain(user, domain));
    EXPECT_TRUE(user.empty());
    EXPECT_FALSE(info.get_ext_user_name(user));
    EXPECT_FALSE(info.get_fqdn(user));
    EXPECT_EQ(info.get_program_data_product_folder(), "/var/opt/orvisto/");
}

TEST(user_and_system_info, commands_and_error_texts) {
    zt::user_and_system_info info;
    // The doubled backslash leaves \n for the shell's printf to turn into line ends. Both lines
    // come back, the last line end included.
    EXPECT_EQ(info.exec("printf 'a\\nb\\n'"), "a\nb\n");
    EXPECT_EQ(info.exec(nullptr), "");
    const std::string msg = info.get_error_message(ENOENT);
    EXPECT_FALSE(msg.empty());
    EXPECT_EQ(msg.find_first_of("\r\n"), std::string::npos);
}

TEST(user_and_system_info, version_line) {
    core_test::root_scope scope;
    zt::user_and_system_info info;
    const std::string out = capture_console([&] { info.show_version(); });
    // The library's build time, "YYYY-MM-DD, hh:mm": the library and this test may be compiled
    // on either side of midnight, so the date is compared with this test's within a day.
    const std::string prefix = "talvex version: 0.2.6.2293 / build time: ";
    ASSERT_EQ(out.rfind(prefix, 0), 0u) << out;
    // hour and minute start at -1, outside their ranges, because 0 is a valid reading of either.
    int year = 0, month = 0, day = 0, hour = -1, minute = -1, used = 0;
    // %n stores how many characters were read and is not counted in the result, hence 5 for six
    // arguments. used then lets the size check show that a single character follows the time.
    ASSERT_EQ(std::sscanf(out.c_str() + prefix.size(), "%4d-%2d-%2d, %2d:%2d%n", &year, &month, &day, &hour,
                          &minute, &used),
              5)
        << out;
    EXPECT_EQ(out.size(), prefix.size() + used + 1) << out; // then "\n"
    EXPECT_TRUE(hour >= 0 && hour < 24 && minute >= 0 && minute < 60) << out;
    const zt::date_and_time build = zt::get_build_time(__DATE__, __TIME__);
    // Turns a date into a day number, so that neighbouring days differ by 1 across a month or year
    // end too: December 31 and January 1 are one apart. tm counts years from 1900 and months from
    // 0.
    auto days = [](int y, int m, int d) {
        std::tm t{};
        t.tm_year = y - 1900;
        t.tm_mon = m - 1;
        t.tm_mday = d;
        t.tm_hour = 12;
        return static_cast<long>(timegm(&t) / 86400);
    };
    EXPECT_LE(std::labs(days(year, month, day) - days(build.year, build.month, build.day)), 1L) << out;
}

} // namespace
