// Names as long as a row's or column's name holds, and one character longer, at every place of an
// MPS or LP text where a reader takes a name: the first is read whole, the second refuses the
// model, naming the line. Cut to fit, two names sharing their first 122 characters would become
// one column or row, and the model another.
#include <string>
#include <vector>

#include "model/lp_records.h"
#include "reader_test_support.h"

namespace {

using namespace reader_test;

// A text with "@" where the name stands; the name is also the one of the column or row it names.
struct placed_name {
    const char* where;
    const char* file;
    const char* text;
};

const std::vector<placed_name> c_places = {
    {"MPS ROWS", "p.mps", "NAME t\nROWS\n N obj\n G @\nCOLUMNS\n    x obj 1 @ 1\nRHS\n    rhs @ 1\nENDATA\n"},
    {"MPS COLUMNS", "p.mps", "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    @ obj 1 c1 1\nRHS\n    rhs c1 1\nENDATA\n"},
    {"MPS RHS set", "p.mps", "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    @ c1 1\nENDATA\n"},
    {"MPS RANGES set", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    rhs c1 1\nRANGES\n    @ c1 2\nENDATA\n"},
    {"MPS BOUNDS column", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    @ obj 1 c1 1\nRHS\n    rhs c1 1\nBOUNDS\n UP bnd @ 4\nENDATA\n"},
    {"LP objective term", "p.lp", "Minimize\n obj: 2 @\nSubject To\n c1: @ >= 1\nEnd\n"},
    {"LP row label", "p.lp", "Minimize\n obj: x\nSubject To\n @: x >= 1\nEnd\n"},
    {"LP label on the line before its colon", "p.lp", "Minimize\n obj: x\nSubject To\n@\n: x >= 1\nEnd\n"},
    {"LP bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n @ <= 4\nEnd\n"},
    {"LP double bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n 0 <= @ <= 4\nEnd\n"},
    {"LP free bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n @ free\nEnd\n"},
    {"LP general section", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nGeneral\n @\nEnd\n"},
};

std::string placed(const char* text, const std::string& name) {
    std::string out;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '@') {
            out += name;
        } else {
            out += *c;
        }
    }
    return out;
}

bool holds_name(const zt::lp::lp_storage& s, const std::string& name) {
    for (size_t j = 0; j < s.get_col_count(); ++j)
        if (s.get_col_info(j).get_name().c_str() == name) return true;
    for (size_t i = 0; i < s.get_row_count(); ++i)
        if (s.get_row_info(i).get_name().c_str() == name) return true;
    return false;
}

TEST(name_length, a_name_the_storage_holds_is_read_whole_and_a_longer_one_refuses_the_model) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const uint32_t capacity = zt::lp::c_name_capacity;
    for (const placed_name& p : c_places) {
        SCOPED_TRACE(p.where);
        const std::string fits = std::string(capacity - 1, 'n') + "1";
        const read_result whole = read_with_registry(env, write_text(p.file, placed(p.text, fits)));
        EXPECT_TRUE(whole.ok) << whole.log;
        EXPECT_EQ(whole.log.find("a name holds at most"), std::string::npos) << whole.log;
        // Set names are kept by no storage record; every other name is a column's or a row's.
        if (std::string(p.where).find(" set") == std::string::npos) {
            ASSERT_NE(whole.storage, nullptr);
            EXPECT_TRUE(holds_name(*whole.storage, fits));
        }

        const std::string longer = std::string(capacity, 'n') + "1";
        const read_result refused = read_with_registry(env, write_text(p.file, placed(p.text, longer)));
        EXPECT_FALSE(refused.ok) << refused.log;
        EXPECT_NE(refused.log.find("has " + std::to_string(capacity + 1) + " characters; a name holds at most " +
                                   std::to_string(capacity)),
                  std::string::npos)
            << refused.log;
    }
}

// Two columns whose names differ only after the 122nd character: read cut, they would be one
// column with both costs and both rows.
TEST(name_length, two_names_alike_in_their_first_characters_are_not_made_one) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string stem(zt::lp::c_name_capacity, 'x');
    const std::string mps = "NAME t\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n    " + stem + "a obj 1 c1 1\n    " + stem +
                            "b obj 3 c2 1\nRHS\n    rhs c1 1 c2 1\nENDATA\n";
    const std::string lp = "Minimize\n obj: " + stem + "a + 3 " + stem + "b\nSubject To\n c1: " + stem +
                           "a >= 1\n c2: " + stem + "b >= 1\nEnd\n";
    for (const auto& [file, text] : {std::pair<const char*, std::string>{"two.mps", mps}, {"two.lp", lp}}) {
        SCOPED_TRACE(file);
        const read_result r = read_with_registry(env, write_text(file, text));
        EXPECT_FALSE(r.ok) << r.log;
        EXPECT_NE(r.log.find("a name holds at most"), std::string::npos) << r.log;
    }
}

} // namespace
