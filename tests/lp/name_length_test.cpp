// Long names at every place of an MPS or LP text where a reader takes a name, on both reading
// roads. Where the name is kept as a row's or column's name, one as long as such a name holds
// (122 bytes, in ASCII or two-byte letters) is read whole, and a longer one refuses the model on
// the system's road, counting its bytes and naming HiGHS's road, which reads it whole: cut to fit,
// two names sharing their first 122 bytes would become one column or row. A name kept nowhere as
// such (a set's, a marker's, the objective's, the model's) is read at any length on both roads, as
// the peers read it.
#include <algorithm>
#include <string>
#include <vector>

#include "model/lp_records.h"
#include "tests/lp/model_roads.h"

namespace {

using namespace model_roads;

// A text with "@" where the name stands; the name is also the one of the column or row it names.
struct placed_name {
    const char* where;
    const char* file;
    const char* text;
    bool kept;         // as a row's or column's name
    bool peers = true; // the peers read the form (not a label apart from its colon, an RHS of the objective)
};

const std::vector<placed_name> c_places = {
    {"MPS ROWS", "p.mps", "NAME t\nROWS\n N obj\n G @\nCOLUMNS\n    x obj 1 @ 1\nRHS\n    rhs @ 1\nENDATA\n", true},
    {"MPS COLUMNS", "p.mps", "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    @ obj 1 c1 1\nRHS\n    rhs c1 1\nENDATA\n",
     true},
    {"MPS BOUNDS column", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    @ obj 1 c1 1\nRHS\n    rhs c1 1\nBOUNDS\n UP bnd @ 4\nENDATA\n", true},
    {"MPS RHS set", "p.mps", "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    @ c1 1\nENDATA\n",
     false},
    {"MPS RANGES set", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    rhs c1 1\nRANGES\n    @ c1 2\nENDATA\n", false},
    {"MPS BOUNDS set", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    rhs c1 1\nBOUNDS\n UP @ x 4\nENDATA\n", false},
    {"MPS integer marker", "p.mps",
     "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    @ 'MARKER' 'INTORG'\n    x obj 1 c1 2\n    @ 'MARKER' 'INTEND'\n"
     "RHS\n    rhs c1 3\nBOUNDS\n UP bnd x 4\nENDATA\n",
     false},
    {"MPS objective row", "p.mps",
     "NAME t\nROWS\n N @\n G c1\nCOLUMNS\n    x @ 1 c1 1\n    y @ 2 c1 1\nRHS\n    rhs c1 1 @ -3\nENDATA\n",
     false, false},
    {"MPS NAME line", "p.mps", "NAME @\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    rhs c1 1\nENDATA\n",
     false},
    {"LP objective term", "p.lp", "Minimize\n obj: 2 @\nSubject To\n c1: @ >= 1\nEnd\n", true},
    {"LP row label", "p.lp", "Minimize\n obj: x\nSubject To\n @: x >= 1\nEnd\n", true},
    {"LP label on the line before its colon", "p.lp", "Minimize\n obj: x\nSubject To\n@\n: x >= 1\nEnd\n", true},
    {"LP bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n @ <= 4\nEnd\n", true},
    {"LP double bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n 0 <= @ <= 4\nEnd\n", true},
    {"LP free bound", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nBounds\n @ free\nEnd\n", true},
    {"LP general section", "p.lp", "Minimize\n obj: @\nSubject To\n c1: @ >= 1\nGeneral\n @\nEnd\n", true},
    {"LP objective label", "p.lp", "Minimize\n @: x + 2 y\nSubject To\n c1: x + y >= 1\nEnd\n", false},
    {"LP objective label on the line before its colon", "p.lp",
     "Minimize\n@\n: x + 2 y\nSubject To\n c1: x + y >= 1\nEnd\n", false, false},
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

std::string repeated(const char* letter, size_t count) {
    std::string out;
    for (size_t k = 0; k < count; ++k) out += letter;
    return out;
}

// Names that fit a row's or column's name (122 bytes: ASCII, two-byte letters) and names one byte
// and one letter longer.
struct sized_name {
    const char* kind;
    std::string name;
};

const std::vector<sized_name> c_fitting = {
    {"122 ASCII bytes", std::string(zt::lp::c_name_capacity - 1, 'n') + "1"},
    {"61 two-byte letters (122 bytes)", repeated("\xC3\xA9", 61)},
};
const std::vector<sized_name> c_longer = {
    {"123 ASCII bytes", std::string(zt::lp::c_name_capacity, 'n') + "1"},
    {"62 two-byte letters (124 bytes)", repeated("\xC3\xA9", 62)},
    {"a two-byte letter across byte 122", "a" + repeated("\xC3\xA9", 61)},
};

TEST(name_length, a_kept_name_that_fits_is_read_whole_and_a_longer_one_refuses_the_model_on_the_systems_road) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const placed_name& p : c_places) {
        if (!p.kept) continue;
        for (const sized_name& n : c_fitting) {
            SCOPED_TRACE(std::string(p.where) + ", " + n.kind);
            const std::string file = write_text(p.file, placed(p.text, n.name));
            const read_result whole = read_with_registry(env, file);
            ASSERT_TRUE(whole.ok && whole.storage != nullptr) << whole.log;
            EXPECT_TRUE(holds_name(*whole.storage, n.name));
            const road_read highs = read_by_highs(env, file);
            ASSERT_TRUE(highs.ok) << highs.log;
            EXPECT_TRUE(form_of(highs.model) == form_of(read_by_system(env, file).model));
        }
        for (const sized_name& n : c_longer) {
            SCOPED_TRACE(std::string(p.where) + ", " + n.kind);
            const std::string file = write_text(p.file, placed(p.text, n.name));
            const read_result refused = read_with_registry(env, file);
            EXPECT_FALSE(refused.ok) << refused.log;
            EXPECT_NE(refused.log.find("has " + std::to_string(n.name.size()) + " bytes; a name holds at most 122 "
                                       "bytes (a row's or column's name on this road; HiGHS's reader reads it "
                                       "whole: -vevo.use_zt_reader=false)"),
                      std::string::npos)
                << refused.log;
            // The name the line shows (its bytes beyond ASCII by their codes) is cut between
            // letters: each é whole, no first byte of one alone.
            const size_t shown = refused.log.find("the name <");
            ASSERT_NE(shown, std::string::npos);
            const std::string head = refused.log.substr(shown, refused.log.find("...>", shown) - shown);
            size_t leads = 0, tails = 0;
            for (size_t k = head.find("\\xC3"); k != std::string::npos; k = head.find("\\xC3", k + 1)) ++leads;
            for (size_t k = head.find("\\xA9"); k != std::string::npos; k = head.find("\\xA9", k + 1)) ++tails;
            EXPECT_EQ(leads, tails) << head;
            EXPECT_TRUE(read_by_highs(env, file).ok);
        }
    }
}

// A set's, a marker's, the objective's and the model's name are kept as no row's or column's
// name: any length is read, on both roads alike and by the peers.
TEST(name_length, a_name_kept_as_no_rows_or_columns_is_read_at_any_length_on_both_roads) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::vector<sized_name> names = {
        c_longer[0], c_longer[1], {"300 bytes", std::string(299, 's') + "t"}, c_fitting[0]};
    for (const placed_name& p : c_places) {
        if (p.kept) continue;
        for (const sized_name& n : names) {
            SCOPED_TRACE(std::string(p.where) + ", " + n.kind);
            const std::string file = write_text(p.file, placed(p.text, n.name));
            const road_read system = read_by_system(env, file);
            const road_read highs = read_by_highs(env, file);
            ASSERT_TRUE(system.ok) << system.log;
            ASSERT_TRUE(highs.ok) << highs.log;
            EXPECT_EQ(system.log.find("a name holds at most"), std::string::npos) << system.log;
            EXPECT_TRUE(form_of(system.model) == form_of(highs.model))
                << text_of(form_of(system.model)) << text_of(form_of(highs.model));
            const outcome want = solve(highs.model);
            expect_same_outcome(solve(system.model), want);
            // cbc ends abnormally on names of 200 bytes or more (the docs' road table); glpsol's LP
            // reader takes ASCII names only.
            const bool ascii = std::all_of(n.name.begin(), n.name.end(), [](char c) { return c > 0; });
            for (const peer& q : c_peers) {
                if (!on_path(q.program) || !p.peers || !ascii || n.name.size() >= 150) continue;
                SCOPED_TRACE(q.name);
                const peer_reading r = q.read(file, std::string(p.file) == "p.lp");
                EXPECT_TRUE(r.verdict == peer_verdict::answered && same_outcome(r.answer, want)) << r.output;
            }
        }
    }
}

// The objective's name stays whole in the storage, and the entries that name it are its terms.
TEST(name_length, the_objectives_long_name_is_kept_whole) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const std::string name(200, 'o');
    for (const char* where : {"MPS objective row", "LP objective label"}) {
        SCOPED_TRACE(where);
        for (const placed_name& p : c_places) {
            if (std::string(p.where) != where) continue;
            const read_result r = read_with_registry(env, write_text(p.file, placed(p.text, name)));
            ASSERT_TRUE(r.ok && r.storage != nullptr) << r.log;
            EXPECT_EQ(r.storage->get_objective_name(), name);
            EXPECT_EQ(r.storage->get_objective(), (std::vector<double>{1, 2}));
        }
    }
}

// Two columns whose names differ only after the 122nd byte: read cut, they would be one column
// with both costs and both rows. Two RHS sets so named are two sets: the first stands.
TEST(name_length, two_names_alike_in_their_first_bytes_are_not_made_one) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const std::string& stem : {std::string(zt::lp::c_name_capacity, 'x'), repeated("\xC3\xA9", 61)}) {
        const std::string mps = "NAME t\nROWS\n N obj\n G c1\n G c2\nCOLUMNS\n    " + stem + "a obj 1 c1 1\n    " +
                                stem + "b obj 3 c2 1\nRHS\n    rhs c1 1 c2 1\nENDATA\n";
        const std::string lp = "Minimize\n obj: " + stem + "a + 3 " + stem + "b\nSubject To\n c1: " + stem +
                               "a >= 1\n c2: " + stem + "b >= 1\nEnd\n";
        for (const auto& [file, text] : {std::pair<const char*, std::string>{"two.mps", mps}, {"two.lp", lp}}) {
            SCOPED_TRACE(file);
            const read_result r = read_with_registry(env, write_text(file, text));
            EXPECT_FALSE(r.ok) << r.log;
            EXPECT_NE(r.log.find("a name holds at most"), std::string::npos) << r.log;
        }
        const std::string sets = "NAME t\nROWS\n N obj\n G c1\nCOLUMNS\n    x obj 1 c1 1\nRHS\n    " + stem +
                                 "a c1 1\n    " + stem + "b c1 5\nENDATA\n";
        const std::string file = write_text("sets.mps", sets);
        const road_read system = read_by_system(env, file);
        const road_read highs = read_by_highs(env, file);
        ASSERT_TRUE(system.ok && highs.ok) << system.log << highs.log;
        EXPECT_EQ(system.model.lp_.row_lower_, std::vector<double>{1});
        EXPECT_TRUE(form_of(system.model) == form_of(highs.model));
    }
}

} // namespace
