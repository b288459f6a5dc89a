// Input data readers: whole-file reads, parameter regions, solution texts and status names.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/input_data.h"
#include "core/param_manager.h"
#include "model_test_env.h"

namespace {

// Gives zt::input_data files written to the fixture's folder or texts placed straight in its
// members, and checks results, filled fields and log messages. The readers fill cnf_data,
// solution_data and pcs_data, and the parse calls work on those strings, so the parsing tables
// need no files. Parameter regions are resolved against the parameter manager, hence the two
// parameters registered before each test. The status names at the end are independent of all this.
class input_data_test : public model_test::env {
protected:
    void SetUp() override {
        // The base set-up goes first, since root_ used below belongs to the base class.
        env::SetUp();
        using zt::store::param_desc;
        using zt::store::value_type;
        const std::map<zt::store::param, param_desc> table = {
            {2901, param_desc("rure.restart_interval", "1", "0", "1000", value_type::vt_int, "test")},
            {2902, param_desc("rure.use_flag", "false", "false", "true", value_type::vt_bool, "test")},
        };
        root_->param_manager()->merge_map(table);
    }
    void write(const std::string& name, const std::string& text) {
        // Binary mode and an explicit length let CR and NUL bytes reach the file unchanged.
        FILE* f = std::fopen(path(name).c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
};

TEST_F(input_data_test, reads_whole_files) {
    zt::input_data in;
    start_capture();
    EXPECT_FALSE(in.read_cnf_data_from_file());
    EXPECT_NE(stop_capture().find("Input CNF path is empty."), std::string::npos);
    in.cnf_file_name = path("missing.cnf");
    start_capture();
    EXPECT_FALSE(in.read_cnf_data_from_file());
    EXPECT_NE(stop_capture().find("Unable to open and read CNF file: <"), std::string::npos);
    std::filesystem::create_directory(path("folder.cnf"));
    in.cnf_file_name = path("folder.cnf");
    start_capture();
    EXPECT_FALSE(in.read_cnf_data_from_file());   // a folder is no text, whatever size it reports
    EXPECT_NE(stop_capture().find("Unable to open and read CNF file: <"), std::string::npos);
    write("empty.cnf", "");
    in.cnf_file_name = path("empty.cnf");
    in.cnf_data = "old";
    start_capture();
    EXPECT_FALSE(in.read_cnf_data_from_file());   // zero bytes hold no formula, not even the empty one
    EXPECT_NE(stop_capture().find("<" + path("empty.cnf") + "> holds no text"), std::string::npos);
    in.solution_file_name = path("empty.cnf");
    EXPECT_FALSE(in.read_solution_from_file());   // an empty solution holds no values
    // A NUL byte with text behind it refuses the file, naming its line; NUL padding at the end, a
    // byte-order mark and CR line ends are read in the one reading every reader shares.
    write("a.cnf", std::string("p cnf 1 1\r\n1 0\0tail", 19));
    in.cnf_file_name = path("a.cnf");
    start_capture();
    EXPECT_FALSE(in.read_cnf_data_from_file());
    // Positions count from 0: nine header characters, CR, LF and "1 0" fill 0 to 13, so the NUL
    // stands at 14.
    EXPECT_NE(stop_capture().find("DIMACS file <" + path("a.cnf") + ">: NUL byte in line 2 (file pos 14) before the end of "
                                  "the file; the file is refused"),
              std::string::npos);
    // A refused file leaves no partial text behind for a later parse.
    EXPECT_TRUE(in.cnf_data.empty());
    // The length 20 includes the literal's own terminator, so the file ends in three NULs. The
    // mark and the padding disappear and each CR turns into LF.
    write("a.cnf", std::string("\xEF\xBB\xBFp cnf 1 1\r1 0\r\0\0", 20));
    EXPECT_TRUE(in.read_cnf_data_from_file());
    EXPECT_EQ(in.cnf_data, "p cnf 1 1\n1 0\n");
    write("a.sol", "v 1 0\n");
    in.solution_file_name = path("a.sol");
    EXPECT_TRUE(in.read_solution_from_file());
    EXPECT_EQ(in.solution_data, "v 1 0\n");
    EXPECT_FALSE(in.read_region_from_file(""));
    write("a.pcs", "x {1} [1]\n");
    // This reader takes the path as an argument and records it in pcs_file_name, while the other
    // two use a name set beforehand.
    EXPECT_TRUE(in.read_region_from_file(path("a.pcs")));
    EXPECT_EQ(in.pcs_file_name, path("a.pcs"));
    in.release_texts();
    EXPECT_TRUE(in.cnf_data.empty() && in.solution_data.empty() && in.pcs_data.empty());
}

TEST_F(input_data_test, parses_parameter_regions) {
    struct row {
        const char* name;
        const char* text;
        bool ok;
        std::vector<std::pair<int64_t, std::vector<int64_t>>> units;   // default, values
        const char* log;
    };
    // One usable line is enough for a true result; a bad choice or default drops its own line and
    // parsing goes on. Words between the name and the brace, like "ordinal", are passed over. Bool
    // words become 0 and 1, so {no, yes} gives {0, 1} and [off] gives 0. A repeated name yields a
    // second unit and doesn't replace the first.
    const std::vector<row> rows = {
        {"int choices", "restart_interval {1, 10, 50, 100} [1]\n", true, {{1, {1, 10, 50, 100}}}, ""},
        {"blanks inside", "restart_interval  ordinal { -5 , 7} [ 7 ]\n", true, {{7, {-5, 7}}}, ""},
        {"bool yes", "use_flag {no, yes} [Yes]\n", true, {{1, {0, 1}}}, ""},
        {"bool off", "use_flag {no, yes} [off]\n", true, {{0, {0, 1}}}, ""},
        {"unregistered name", "other {1, 2} [1]\n", false, {}, ""},
        {"unreadable choice skips the line", "restart_interval {1, x, 3} [1]\nuse_flag {0,1} [1]\n", true, {{1, {0, 1}}},
         "choice <x> of parameter <restart_interval> is not a number"},
        {"unreadable default skips the line", "restart_interval {1, 3} [+3]\n", false, {}, "default <+3>"},
        {"skipped shapes", "# c\n// c\nrestart_interval {} [1]\nrestart_interval {1} \nrestart_interval\nab\n", false, {}, ""},
        {"duplicate lines", "restart_interval {1} [1]\nrestart_interval {2} [2]\n", true, {{1, {1}}, {2, {2}}}, ""},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        zt::input_data in;
        in.pcs_data = r.text;
        start_capture();
        // The texts use short names; the prefix completes them to registered ones, such as "rure."
        // + "use_flag".
        EXPECT_EQ(in.parse_pcs_data("rure."), r.ok);
        const std::string log = stop_capture();
        EXPECT_NE(log.find(r.log), std::string::npos) << log;
        // Fatal on a mismatch, because the loop below indexes units by the expected size.
        ASSERT_EQ(in.region->units.size(), r.units.size());
        for (size_t i = 0; i < r.units.size(); ++i) {
            EXPECT_EQ(in.region->units[i].default_value, r.units[i].first);
            EXPECT_EQ(in.region->units[i].values, r.units[i].second);
        }
    }
    zt::input_data in;
    // A placeholder unit, there to show whether the failing call clears the region.
    in.region->units.push_back({});
    EXPECT_FALSE(in.parse_pcs_data("rure."));       // empty text keeps the old region
    EXPECT_EQ(in.region->units.size(), 1u);
}

TEST_F(input_data_test, parses_solution_texts) {
    struct row {
        const char* name;
        const char* text;
        uint64_t var_count;
        bool ok;
        std::vector<signed char> values;
        const char* log;
    };
    // The result is indexed by variable and slot 0 stays 0, so variables up to 4 need five
    // entries. The given count is the starting size: 5 suffices in the first row, while 4 has to
    // grow to 5 in the second. An unreadable or too wide token is skipped and the rest of the line
    // is still read.
    const std::vector<row> rows = {
        {"two value lines", "c x\ns SATISFIABLE\nv 1 -2 3\nv -4 0\n", 5, true, {0, 1, -1, 1, -1}, ""},
        {"grows", "v 1 -2 3\nv -4 0\n", 4, true, {0, 1, -1, 1, -1}, "Solution vector will increase from <4> to <5>"},
        {"bad token skipped", "V 1 x -2\n", 3, true, {0, 1, -1}, "Solution token <x> is not a number"},
        {"too wide literal skipped", "v 99999999999 1\n", 2, true, {0, 1}, "is not a number"},
        {"empty text", "", 3, false, {}, "Solution data is empty."},
        {"no variables", "v 1\n", 0, false, {}, "Var count is zero."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        zt::input_data in;
        in.solution_data = r.text;
        zt::zt_vector<signed char> values;
        start_capture();
        EXPECT_EQ(in.parse_solution_data(r.var_count, values), r.ok);
        const std::string log = stop_capture();
        EXPECT_NE(log.find(r.log), std::string::npos) << log;
        if (r.ok) {
            EXPECT_EQ(std::vector<signed char>(values.begin(), values.end()), r.values);
        }
    }
}

TEST_F(input_data_test, status_by_name) {
    // Letter case is ignored, and short and long names lead to the same status. Blanks are not
    // trimmed, so " sat" is unknown.
    const std::vector<std::pair<const char*, zt::result_status>> rows = {
        {"UNSAT", zt::result_status::unsat},         {"sat", zt::result_status::sat},
        {"Satisfiable", zt::result_status::sat},     {"unsat_core", zt::result_status::unsat_core},
        {"OPTIMUM_FOUND", zt::result_status::optimum}, {"timeout", zt::result_status::timeout},
        {"abort", zt::result_status::abort},         {"error", zt::result_status::error},
        {" sat", zt::result_status::unknown},        {"whatever", zt::result_status::unknown},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.first);
        EXPECT_EQ(zt::get_result_status_by_name(r.first), r.second);
    }
    EXPECT_STREQ(zt::result_status_to_string(zt::result_status::optimum), "OPTIMUM_FOUND");
    EXPECT_STREQ(zt::result_status_to_short_string(zt::result_status::unsat_core), "UNSAT_CORE");
    // A number that matches no status still gets a text.
    EXPECT_STREQ(zt::result_status_to_string(static_cast<zt::result_status>(5)), "wrong_status");
}

} // namespace
