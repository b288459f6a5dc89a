// Model files that are cut off or hold a NUL byte: the registry refuses them with an error naming
// the line, whatever point the text stops at; whole files and trailing NUL padding still read.
#include <algorithm>
#include <string>
#include <vector>

#include "engines/lp/readers/mps_parser.h"
#include "mpsc_test_encoder.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;

// The registry's read of text written to the file `name`.
read_result read_file(lp_test::env& env, const std::string& name, const std::string& text) {
    return read_with_registry(env, write_text(name, text));
}

// Offsets just behind each line feed of text in [from, to).
std::vector<size_t> line_ends(const std::string& text, size_t from, size_t to) {
    std::vector<size_t> ends;
    for (size_t p = text.find('\n', from); p != std::string::npos && p < to; p = text.find('\n', p + 1))
        ends.push_back(p + 1);
    return ends;
}

const char* const c_lp = "Maximize\n obj: x + 2 y\nSubject To\n c1: x + y <= 4\n c2: x - y >= -2\n"
                         "Bounds\n x <= 3\nGenerals\n y\nEnd\n";

TEST(cut_off_files, nul_bytes_and_missing_ends) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string mps = read_text(instance("afiro.mps"));
    ASSERT_NE(mps.find("ENDATA"), std::string::npos);
    const size_t columns = mps.find("COLUMNS");
    const size_t in_columns = mps.find('\n', columns + 200) + 1;  // start of a line inside COLUMNS
    const int columns_line = 1 + static_cast<int>(std::count(mps.begin(), mps.begin() + in_columns, '\n'));
    const struct {
        const char* what;
        const char* file;
        std::string text;
        bool ok;
        std::string log;
    } table[] = {
        {"whole MPS", "a.mps", mps, true, "MPS parser (OK)"},
        {"MPS with trailing NUL padding", "a.mps", mps + std::string(3, '\0'), true, "MPS parser (OK)"},
        {"NUL inside MPS", "a.mps", mps.substr(0, in_columns) + '\0' + mps.substr(in_columns), false,
         "MPS file <a.mps>: NUL byte in line " + std::to_string(columns_line) + " "},
        {"MPS cut at ENDATA", "a.mps", mps.substr(0, mps.find("ENDATA")), false, "without ENDATA; the file is cut off"},
        {"whole LP", "a.lp", c_lp, true, "{OK}"},
        {"NUL inside LP", "a.lp", std::string(c_lp, 30) + '\0' + (c_lp + 30), false,
         "CPLX_LP file <a.lp>: NUL byte in line 3 "},
        {"LP without end", "a.lp", std::string(c_lp, std::string(c_lp).find("End")), false,
         "CPLX_LP file: no <end> keyword; the text ends in line 9 without it, so it is cut off"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.what);
        const read_result r = read_file(env, t.file, t.text);
        EXPECT_EQ(r.ok, t.ok) << r.log;
        EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
        if (!t.ok) {
            EXPECT_NE(r.log.find("Failed load data from"), std::string::npos) << r.log;
        }
    }
    // Whatever line an MPS text stops at, it is refused.
    for (const size_t cut : line_ends(mps, mps.find("ROWS"), mps.find("ENDATA"))) {
        SCOPED_TRACE(cut);
        const read_result r = read_file(env, "c.mps", mps.substr(0, cut));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find("without ENDATA"), std::string::npos) << r.log;
    }
}

TEST(cut_off_files, compressed_mps_stopping_before_its_last_entry) {
    app_test::scratch_dir dir;
    lp_test::env env;
    zt::keld::mps_parser plain;
    env.lines([&] { ASSERT_TRUE(plain.parse_file_data(instance("afiro.mps"))); });
    const std::string text = mpsc_test::from_storage(*plain.get_storage(), "afiro").compressed();
    ASSERT_TRUE(read_file(env, "whole.mpsc", text).ok);
    // The data lines end before the last check line; the two statistics lines follow the name.
    const size_t last_check = text.rfind('\n', text.size() - 2) + 1;
    const size_t last_data = text.rfind('\n', last_check - 2) + 1;
    const size_t after_statistics = line_ends(text, 0, text.size()).at(2);
    std::vector<size_t> cuts = line_ends(text, after_statistics, last_data);
    cuts.push_back(last_data + (last_check - last_data) / 2);
    for (const size_t cut : cuts) {
        SCOPED_TRACE(cut);
        const read_result r = read_file(env, "c.mpsc", text.substr(0, cut));
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find("bad codes, the first in line"), std::string::npos) << r.log;
    }
}

// The reader fuzz target's seeds (first byte: the format) hold cut-off and NUL cases too.
TEST(cut_off_files, fuzz_seeds) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const char* const extensions[] = {".lp", ".mps", ".mpsc", ".mtx", ".ztlp"};
    const struct {
        const char* seed;
        bool ok;
        const char* log;
    } table[] = {
        {"nul.lp.bin", false, "NUL byte in line 6 "},
        {"nul.mps.bin", false, "NUL byte in line 10 "},
        {"cut_off.mps.bin", false, "without ENDATA"},
        {"cut_off.mpsc.bin", false, "bad codes, the first in line"},
        {"ranged_no_end.lp.bin", false, "no <end> keyword"},
        {"huge_counts.mtx.bin", false, "are more than the file holds"},
    };
    for (const auto& t : table) {
        SCOPED_TRACE(t.seed);
        const std::string seed = read_text(std::string(TVX_TEST_DATA_DIR) + "/lp/" + t.seed);
        ASSERT_GT(seed.size(), 1u);
        const read_result r = read_file(env, std::string("s") + extensions[seed[0] % 5], seed.substr(1));
        EXPECT_EQ(r.ok, t.ok) << r.log;
        EXPECT_NE(r.log.find(t.log), std::string::npos) << r.log;
    }
}

} // namespace
