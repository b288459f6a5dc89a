/*
 * Runs small OPB texts through the reader and checks the constraints, the largest variable, the
 * objective and the ok flag. The fixture writes each text to a file in a directory of its own and
 * reads it with one parser per test, so a test can also check what a later read keeps from an
 * earlier one. Constraints are mostly compared by their printed form.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "pbl/opb_parser.h"

using PBL::PBConstraint;

namespace {

class pbl_opb : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("pbl_opb_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<PBConstraint> parse(const std::string& text) {
        const auto path = dir_ / "input.opb";
        // Opening the file truncates it, and the temporary stream closes before parseFile runs, so
        // each call reads exactly the given text.
        std::ofstream(path) << text;
        return parser.parseFile(path.string());
    }

    // A negated variable prints with a minus before its index and a weight of 1 is left out: +1 x1
    // +2 ~x2 >= 2 becomes "+x1+2x-2 >= 2".
    static std::string show(const PBConstraint& c) {
        std::string s;
        c.to_string2(s);
        return s;
    }

    PBParser parser;
    std::filesystem::path dir_;
};

}  // namespace

TEST_F(pbl_opb, header_and_operators) {
    auto cs = parse("* #variable= 3 #constraint= 1\n+1 x1 +2 ~x2 >= 2 ;\n");
    ASSERT_TRUE(parser.isOk());
    ASSERT_EQ(cs.size(), 1u);
    EXPECT_EQ(cs[0].getComparator(), PBL::GEQ);
    EXPECT_EQ(show(cs[0]), "+x1+2x-2 >= 2");
    EXPECT_EQ(parser.getMaxVarID(), 3);
    EXPECT_FALSE(parser.hasObjectiveFunction());

    // B names the upper bound first, so "B 2 1" means 1 <= sum <= 2, and = yields two equal
    // bounds. The last bound is the smallest 64-bit value and must survive unchanged.
    cs = parse("* #variable= 2 #constraint= 3 #product= 0 sizeproduct= 0\n* comment\n"
               "+1 x1 +1 x2 B 2 1 ;\n* between\n-1 x1 = -1 ;\n3 x2 -2 x1 >= -9223372036854775808 ;\n");
    ASSERT_TRUE(parser.isOk());
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(show(cs[0]), "1 <= +x1+x2 <= 2");
    EXPECT_EQ(show(cs[1]), "-1 <= -1x1 <= -1");
    EXPECT_EQ(cs[2].getGeq(), INT64_MIN);

    // Covers layout variants that must not matter: carriage returns, a semicolon without a space
    // before it, empty lines and a last line without a line end.
    cs = parse("* #variable= 2 #constraint= 2\r\n* c\r\n+1 x1 +1 x2 >= 1;\r\n* between\r\n\r\n-3 ~x2 = 0 ;");
    ASSERT_TRUE(parser.isOk());
    ASSERT_EQ(cs.size(), 2u);
    EXPECT_EQ(show(cs[0]), "+x1+x2 >= 1");
    EXPECT_EQ(show(cs[1]), "0 <= -3x-2 <= 0");
}

TEST_F(pbl_opb, objective_and_products) {
    auto cs = parse("* #variable= 3 #constraint= 1\nmin: +3 x1 -2 x2 +0 x3 ;\n+1 x1 x2 +1 x3 = 1 ;\n");
    ASSERT_TRUE(parser.isOk());
    ASSERT_TRUE(parser.hasObjectiveFunction());
    // The objective is held as a constraint with upper bound 0, and its term of weight zero is
    // gone.
    EXPECT_EQ(show(parser.getObjConstraint()), "+3x1-2x2 <= 0");
    ASSERT_EQ(cs.size(), 4u);
    // x4 stands for the product of x1 and x2. The first constraint forbids x1 and x2 being true
    // while x4 is false; the next two forbid x4 being true while a factor is false. They precede
    // the constraint that uses x4.
    EXPECT_EQ(show(cs[0]), "+x-4+x1+x2 <= 2");
    EXPECT_EQ(show(cs[1]), "+x4+x-1 <= 1");
    EXPECT_EQ(show(cs[2]), "+x4+x-2 <= 1");
    EXPECT_EQ(show(cs[3]), "1 <= +x4+x3 <= 1");
    EXPECT_EQ(parser.getMaxVarID(), 4);
}

TEST_F(pbl_opb, products_are_numbered_above_every_variable) {
    // The header claims 2 variables but x7 is used: the product must not become x3..x7.
    auto cs = parse("* #variable= 2 #constraint= 2\n+2 x1 x2 +1 x7 >= 1 ;\n+1 x3 >= 0 ;\n");
    ASSERT_TRUE(parser.isOk());
    ASSERT_EQ(cs.size(), 5u);
    // The three constraints defining the product come first, so the first line of the text is
    // found at index 3.
    EXPECT_EQ(show(cs[3]), "+2x8+x7 >= 1");
    EXPECT_EQ(show(cs[0]), "+x-8+x1+x2 <= 2");
    EXPECT_EQ(parser.getMaxVarID(), 8);
}

TEST_F(pbl_opb, errors_fail_the_read) {
    // A good read comes first so that the parser holds an objective and a largest variable of 1,
    // which the failing reads below must leave in place.
    parse("* #variable= 1 #constraint= 0\nmin: +1 x1 ;\n");
    ASSERT_TRUE(parser.isOk());
    const struct {
        const char* name;
        const char* text;
    } table[] = {
        {"coefficient beyond 64 bit", "* #variable= 1 #constraint= 1\n+12345678901234567890 x1 >= 1 ;\n"},
        {"unknown operator", "* #variable= 1 #constraint= 1\n+1 x1 <= 1 ;\n"},
        {"missing operator", "* #variable= 1 #constraint= 1\n+1 x1 ;\n"},
        {"unreadable bound", "* #variable= 1 #constraint= 1\n+1 x1 >= y ;\n"},
        {"bound beyond 64 bit", "* #variable= 1 #constraint= 1\n+1 x1 >= 99999999999999999999 ;\n"},
        {"missing semicolon", "* #variable= 1 #constraint= 2\n+1 x1 >= 1\n+1 x1 >= 0 ;\n"},
        {"missing second bound", "* #variable= 1 #constraint= 1\n+1 x1 B 1 ;\n"},
        {"variable zero", "* #variable= 1 #constraint= 1\n+1 x0 >= 1 ;\n"},
        {"bad header", "* #variable= many\n"},
        {"variable count beyond literals", "* #variable= 9223372036854775807 #constraint= 1\n+1 x1 x2 >= 1 ;\n"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(parse(row.text).empty());
        EXPECT_FALSE(parser.isOk());
        EXPECT_TRUE(parser.hasObjectiveFunction());  // kept from the last good read
        EXPECT_EQ(parser.getMaxVarID(), 1);
    }
    EXPECT_TRUE(parser.parseFile((dir_ / "missing.opb").string()).empty());
    EXPECT_FALSE(parser.isOk());
}

TEST_F(pbl_opb, count_mismatch_and_large_index_are_warnings) {
    auto cs = parse("* #variable= 5 #constraint= 2\n+1 x1 >= 1 ;\n+1 x2 >= 1 ;\n+1 x7 >= 1 ;\n");
    EXPECT_TRUE(parser.isOk());
    ASSERT_EQ(cs.size(), 3u);
    EXPECT_EQ(cs[2].getWeightedLiterals()[0].lit, 7);
    // The largest variable is the greater of the header's 5 and the used index 7.
    EXPECT_EQ(parser.getMaxVarID(), 7);
}
