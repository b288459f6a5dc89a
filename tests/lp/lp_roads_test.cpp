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
#include "tests/lp/peer_texts.h"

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

// Every reading the comparison takes as read apart is a row of the road table, and its text is
// read apart by the two roads, which the comparison lets through.
TEST(lp_roads, every_reading_taken_as_apart_is_a_row_of_the_road_table_and_read_apart) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const std::vector<std::string> table = peer_texts::road_table_rows(std::string(TVX_SOURCE_DIR) + "/docs/model-files.md");
    for (const lp_roads::stated_reading& s : lp_roads::c_stated_readings) {
        SCOPED_TRACE(std::string(s.row) + ":\n" + s.text);
        EXPECT_TRUE(peer_texts::table_lists(table, {s.row})) << "the road table lists no such row";
        const std::string file = s.mps ? "t.mps" : "t.lp";
        reader_test::write_text(file, s.text);
        bool apart = false;
        env.lines([&] {
            const lp_roads::reading system = lp_roads::read_by_system(roads, file, s.text);
            apart = lp_roads::roads_apart(system, lp_roads::read_by_highs(roads, file, true));
        });
        EXPECT_TRUE(apart) << "the roads read the text alike";
        reader_test::write_text("both.mps", s.text);
        reader_test::write_text("both.lp", s.text);
        std::string d;
        env.lines([&] { d = lp_roads::compare_roads(roads, s.text, "both.mps", "both.lp"); });
        EXPECT_EQ(d, "");
    }
}

// An integer column whose bounds cross keeps them on the system's road as on HiGHS's (an LP text
// keeps them, an MPS text lowers the lower bound, the road table's reading), where the storage made
// it a binary fixed at 1, so that an infeasible model read as a feasible one; its neighbours, an
// integer column on [1, 1] or [0, 1], are binaries as before.
TEST(lp_roads, an_integer_column_of_crossed_bounds_keeps_them_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const struct {
        const char* file;
        const char* text;
        double lower, upper; // the system's reading
    } cases[] = {
        {"crossed.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 0\nBounds\n 1 <= x <= 0\nGeneral\n x\nEnd\n", 1, 0},
        {"crossed.mps",
         "NAME m\nROWS\n N obj\n G c1\nCOLUMNS\n M1 'MARKER' 'INTORG'\n x obj 1 c1 1\n M2 'MARKER' 'INTEND'\nRHS\n"
         " rhs c1 0\nBOUNDS\n LO bnd x 1\n UP bnd x 0\nENDATA\n",
         0, 0},
        {"fixed_one.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 0\nBounds\n 1 <= x <= 1\nGeneral\n x\nEnd\n", 1, 1},
        {"zero_one.lp", "Minimize\n obj: x\nSubject To\n c1: x >= 0\nBounds\n x <= 1\nGeneral\n x\nEnd\n", 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        reader_test::write_text(c.file, c.text);
        lp_roads::reading system;
        env.lines([&] { system = lp_roads::read_by_system(roads, c.file, c.text); });
        ASSERT_TRUE(system.read);
        EXPECT_EQ(system.lp.col_lower_[0], c.lower);
        EXPECT_EQ(system.lp.col_upper_[0], c.upper);
        EXPECT_EQ(system.lp.integrality_[0], HighsVarType::kInteger);
        reader_test::write_text("both.mps", c.text);
        reader_test::write_text("both.lp", c.text);
        std::string d;
        env.lines([&] { d = lp_roads::compare_roads(roads, c.text, "both.mps", "both.lp"); });
        EXPECT_EQ(d, "");
    }
}

} // namespace
