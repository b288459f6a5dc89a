/*
 * Checks a loader that records the path it is given but opens no library, so each load returns
 * false. One loader runs through the whole test, and the later steps depend on the path recorded
 * earlier, since its file name appears in the messages. The refusals return false or null and are
 * compared with the captured console text.
 */
#include <gtest/gtest.h>

#include "core/library_loader.h"
#include "runtime_test_root.h"

namespace {

class library_loader_test : public zt::testing_support::runtime_root_test {};

TEST_F(library_loader_test, records_the_path_and_opens_nothing) {
    zt::library_loader loader;
    EXPECT_EQ(console_of([&] { EXPECT_FALSE(loader.free_library()); }), "");

    std::string out = console_of([&] { EXPECT_FALSE(loader.load_dynamic_library("")); });
    EXPECT_NE(out.find("Dynamic library path for loading is empty."), std::string::npos);
    EXPECT_EQ(loader.get_lib_path(), "");

    EXPECT_FALSE(loader.load_dynamic_library("/opt/solvers/lib/libscip.so"));
    EXPECT_EQ(loader.get_lib_path(), "/opt/solvers/lib/libscip.so");
    EXPECT_EQ(loader.get_lib_file_name(), "libscip.so");
    EXPECT_FALSE(loader.load_dynamic_library(""));   // an empty path keeps the recorded one
    EXPECT_EQ(loader.get_lib_file_name(), "libscip.so");

    struct item {
        const char* what;
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    // The calls run in order on the shared loader, after the path ending in libscip.so was
    // recorded. Adding a function first tries to get its link, hence two messages, and stores
    // nothing, so the map lookup after it fails too.
    const std::vector<item> cases = {
        {"link without name", [&] { EXPECT_EQ(loader.get_function_link(""), nullptr); }, {"Function name is empty."}},
        {"link", [&] { EXPECT_EQ(loader.get_function_link("SCIPcreate"), nullptr); },
         {"Unable to get function <SCIPcreate> because Dynamic library <libscip.so> is not loaded."}},
        {"add", [&] { EXPECT_FALSE(loader.add_function_to_map("SCIPsolve")); },
         {"Unable to get function <SCIPsolve> because Dynamic library <libscip.so> is not loaded.",
          "Function <SCIPsolve> in dynamic library <libscip.so> not found."}},
        {"from map", [&] { EXPECT_EQ(loader.get_function_from_map("SCIPsolve"), nullptr); },
         {"Function <SCIPsolve> in map not found."}},
    };
    for (const item& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = console_of(c.call);
        for (const std::string& line : c.lines) EXPECT_NE(text.find(line), std::string::npos) << text;
        // Each message ends in one newline, so equal counts show that nothing beyond the expected
        // lines was printed.
        EXPECT_EQ(count_of(text, "\n"), c.lines.size()) << text;
    }
}

} // namespace
