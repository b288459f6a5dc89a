// Debug files next to the log file, the constraint-file inspection, the witness comparison and
// initialisation failures.
#include "tests/encoder/encoder_test_support.h"

#include <cstdint>
#include <string>

using namespace encoder_test;

// Both files are written by appending: two calls for the hard file leave two blocks in call order,
// each made of the constraint line and the foralls line.
TEST_F(encoder_env, ConstraintBlocksAppendedToTheDebugFiles) {
    // The log file is opened before the encoder is made, because the names of both debug files are
    // built from the log's base name during initialisation.
    const std::string base = open_log_file();
    ASSERT_FALSE(base.empty());
    params().set_bool(zt::enc::hard_constr_to_file, true);
    params().set_bool(zt::enc::soft_constr_to_file, true);
    auto encoder = new_encoder();
    EXPECT_EQ(encoder->impl().hard_file_name, base + "_hard_constr.txt");
    EXPECT_EQ(encoder->impl().soft_file_name, base + "_soft_constr.txt");
    encoder->append_hard_constraint_str_to_file("bx.one()", "Foralls: {}");
    encoder->append_hard_constraint_str_to_file("x(0)", "Foralls: {i: [1]}");
    // The weight line has special cases: a weight equal to UINT64_MAX prints as weight_max and
    // 2^63 - 1 as hard_weight. Other weights print as signed 64-bit numbers, so 2^63 comes out as
    // -9223372036854775808 and 12 as 12.
    encoder->append_soft_constraint_str_to_file("a", "Foralls: {}", 9223372036854775807ULL, true);
    encoder->append_soft_constraint_str_to_file("b", "Foralls: {}", UINT64_MAX, false);
    encoder->append_soft_constraint_str_to_file("c", "Foralls: {}", 9223372036854775808ULL, false);
    encoder->append_soft_constraint_str_to_file("d", "Foralls: {}", 12, false);
    EXPECT_EQ(read_file(base + "_hard_constr.txt"), "bx.one()\nForalls: {}\nx(0)\nForalls: {i: [1]}\n");
    EXPECT_EQ(read_file(base + "_soft_constr.txt"),
              "a\nForalls: {}\nhard_weight\nmin = true\n"
              "b\nForalls: {}\nweight_max\nmin = false\n"
              "c\nForalls: {}\n-9223372036854775808\nmin = false\n"
              "d\nForalls: {}\n12\nmin = false\n");
    // This call names its target itself, so it depends neither on the two switches nor on the log
    // name.
    encoder->add_to_file_constraint(path("given.txt"), "e", "Foralls: {}");
    EXPECT_EQ(read_file(path("given.txt")), "e\nForalls: {}\n");
}

TEST_F(encoder_env, DebugFilesStayUnwrittenWhenSwitchedOff) {
    const std::string base = open_log_file();
    auto encoder = new_encoder();
    // The log file is open here, so the missing files below are due to the switches alone and not
    // to a missing base name.
    encoder->append_hard_constraint_str_to_file("x", "Foralls: {}");
    encoder->append_soft_constraint_str_to_file("x", "Foralls: {}", 1, false);
    EXPECT_FALSE(std::filesystem::exists(base + "_hard_constr.txt"));
    EXPECT_FALSE(std::filesystem::exists(base + "_soft_constr.txt"));
    // A folder cannot be opened for writing as a file, which forces the open error without relying
    // on access rights.
    std::filesystem::create_directory(path("a_folder"));
    const std::string out = lines([&] { encoder->add_to_file_constraint(path("a_folder"), "e", "f"); });
    EXPECT_NE(out.find("Failed to open file <"), std::string::npos) << out;
}

TEST_F(encoder_env, ConstraintFileWithoutLogFileFailsInitialisation) {
    params().set_bool(zt::enc::hard_constr_to_file, true);
    // The encoder is built by hand because new_encoder() expects init_encoder to succeed.
    zt::enc::formula_encoder encoder;
    const std::string out = lines([&] { EXPECT_FALSE(encoder.init_encoder("m")); });
    EXPECT_NE(out.find("Log file name is empty! Unable to create file name for hard or soft constraints."),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("{WARNG}|[encd] formula encoder failed to initialize."), std::string::npos) << out;
}

TEST_F(encoder_env, ShowExpressionLogsEveryAddedConstraint) {
    params().set_bool(zt::enc::show_expression, true);
    auto encoder = new_encoder();
    const std::string out = lines([&] { encoder->add_target("bx.one()"); });
    EXPECT_NE(out.find("{NOTIC}|[encd] expression: bx.one()"), std::string::npos) << out;
    EXPECT_NE(out.find("{NOTIC}|[encd]    foralls: Foralls: {}"), std::string::npos) << out;
    lines([&] { encoder->add_soft_constraint("s", "Foralls: {}", 1, false); });
    // Adding the soft constraint turned this mode on by itself; the setter can still turn it off
    // afterwards.
    EXPECT_TRUE(encoder->impl().force_wcnf_mode);
    encoder->set_force_wcnf_mode(false);
    EXPECT_FALSE(encoder->impl().force_wcnf_mode);
}

TEST_F(encoder_env, RunPrintRefusals) {
    auto encoder = new_encoder();
    // Opening the stream creates the file and closing it at once leaves it with zero bytes.
    std::ofstream(path("empty.py")).close();
    struct row {
        std::string path;
        const char* warning;
    };
    // An empty name has its own message, while an existing file without content is refused with
    // the same words as a missing one.
    for (const row& r : {row{"", "run print: Eval (python) file name is empty."},
                         row{path("missing.py"), "Unable to open and read eval(python) file: <"},
                         row{path("empty.py"), "Unable to open and read eval(python) file: <"}}) {
        const std::string out = lines([&] { EXPECT_FALSE(encoder->run_print(r.path)); });
        EXPECT_NE(out.find(r.warning), std::string::npos) << out;
    }
}

TEST_F(encoder_env, WitnessComparisonOnTheBusinessVariables) {
    auto encoder = new_encoder();
    lines([&] { encoder->create_variables("x", {2}); });  // B = 2
    struct row {
        zt::zt_vector<int> witness, other;
        bool result;
        const char* warnings;  // expected warnings, in order, joined by '|'
    };
    // With B = 2, a sign difference at the second entry fails, while a missing third entry only
    // warns. A list of one entry is too short for B and fails, yet an empty second list passes
    // with the count warning as long as the first covers B.
    const row rows[] = {
        {{1, -2, 3}, {1, -2, 3}, true, ""},
        {{1, 2, 3}, {1, -2, 3}, false, "Witness python != witness cpp"},
        {{1, -2, 3}, {1, -2}, true, "Count witness cpp != python"},
        {{1}, {1}, false, "Count business var cpp > witness cpp"},
        {{1, -2}, {}, true, "Count witness cpp != python"},
        {{1}, {}, false, "Count witness cpp != python|Count business var cpp > witness cpp"},
        {{1, -2, 3}, {1}, false, "Count witness cpp != python|Count business var cpp > witness cpp"},
    };
    for (const row& r : rows) {
        encoder->set_witness(r.witness);
        encoder->set_another_witness(r.other);
        bool result = false;
        const std::string out = lines([&] { result = encoder->check_another_witness(); });
        EXPECT_EQ(result, r.result) << r.warnings;
        // The texts are searched in the fixed order of this list, so the expected strings must
        // join them in that order whatever order the log has.
        std::string seen;
        for (const char* w : {"Count witness cpp != python", "Count business var cpp > witness cpp",
                              "Witness python != witness cpp"}) {
            if (out.find(w) != std::string::npos) seen += std::string(seen.empty() ? "" : "|") + w;
        }
        EXPECT_EQ(seen, r.warnings);
    }
}
