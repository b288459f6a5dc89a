// The two roads of the vevo engine on the texts lp_roads_fuzz starts from and the inputs it found
// (tests/data/lp_roads, tests/data/lp, tests/data/highs) and on HiGHS's check instances: each text
// read as MPS and as CPLEX LP on both roads gives one model wherever both readers accept it, but
// for the conventions of a road (tests/lp/lp_roads.h).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lp_test_env.h"
#include "reader_test_support.h"
#include "tests/lp/lp_roads.h"

namespace {

std::vector<std::filesystem::path> files_in(const std::string& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(lp_roads, the_fuzz_seeds_found_inputs_and_check_instances_read_alike_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    size_t texts = 0;
    for (const std::string& folder : {std::string(TVX_SOURCE_DIR) + "/tests/data/lp_roads",
                                     std::string(TVX_SOURCE_DIR) + "/tests/data/lp",
                                     std::string(TVX_SOURCE_DIR) + "/tests/data/highs",
                                     std::string(TVX_HIGHS_INSTANCES)}) {
        for (const auto& file : files_in(folder)) {
            SCOPED_TRACE(file.string());
            std::string text = reader_test::read_text(file.string());
            // The other targets' seeds begin with the byte that picks their reader.
            if (file.extension() == ".bin" && !text.empty()) text.erase(0, 1);
            reader_test::write_text("t.mps", text);
            reader_test::write_text("t.lp", text);
            std::string d;
            env.lines([&] { d = lp_roads::compare_roads(roads, text, "t.mps", "t.lp"); });
            EXPECT_EQ(d, "");
            ++texts;
        }
    }
    EXPECT_GT(texts, 50u);
}

} // namespace
