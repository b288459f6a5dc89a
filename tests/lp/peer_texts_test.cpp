// LP and MPS texts read on both roads and by the peers (tests/lp/peer_texts.h). Each text of the
// tables is read by the system's reader and HiGHS's (both layouts' readers for a fixed-format MPS
// text): every road reads the same model, row by row, and its optimum is the one worked out by
// hand. Each text says how the peers read it: both, one of them (the other refuses it), or
// neither as written; where they are installed they are run and must read it so, a reading as the
// same model row by row. A form one peer refuses is listed in the road table of
// docs/model-files.md. The texts refused on every road name their line, and no peer reads them as
// written.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "lp_test_env.h"
#include "reader_test_support.h"
#include "tests/lp/peer_texts.h"
#include "tests/lp/seed_range.h"
#include "tests/lp/valid_texts.h"

namespace {

using peer_texts::shape;

// Which peers read a text as written: both, cbc alone, glpsol alone, or neither; a peer that does
// not refuses it or reads another model (cbc reads a semi-continuous column as a continuous one,
// glpsol refuses the section).
enum class peers { both, cbc, glpsol, neither };

struct form_case {
    std::string file; // its extension picks the format; "fixed" in the name marks the fixed layout
    std::string text;
    double optimum;
    peers read_by;
    // Where one peer refuses the form: words of the road table's row that lists it.
    std::vector<std::string> table_row;
};

std::string docs_file() {
    return std::string(TVX_SOURCE_DIR) + "/docs/model-files.md";
}

bool is_lp(const std::string& file) {
    return file.size() > 3 && file.compare(file.size() - 3, 3, ".lp") == 0;
}

bool is_fixed(const std::string& file) {
    return file.find("fixed") != std::string::npos;
}

const char* glpsol_format(const std::string& file) {
    return is_lp(file) ? "--lp" : is_fixed(file) ? "--mps" : "--freemps";
}

// Every road's reading of a file: the system's reader, HiGHS's (free-format for MPS) and, for a
// fixed-format text, HiGHS's fixed-format reader; the system's refusal line.
struct road_readings {
    std::vector<std::pair<std::string, lp_roads::reading>> by_road;
    std::string system_fault;
};

road_readings read_on_every_road(lp_roads::roads& roads, lp_test::env& env, const std::string& file) {
    road_readings r;
    const std::string text = reader_test::read_text(file);
    env.lines([&] {
        r.by_road.emplace_back("the system's reader", lp_roads::read_by_system(roads, file, text));
        r.system_fault = roads.sys.last_fault();
        r.by_road.emplace_back("HiGHS's reader", lp_roads::read_by_highs(roads, file, true));
        if (is_fixed(file)) r.by_road.emplace_back("HiGHS's fixed-format reader", lp_roads::read_by_highs(roads, file, false));
    });
    return r;
}

double optimum_of(const HighsLp& lp) {
    Highs h;
    h.passModel(lp);
    const model_roads::outcome o = model_roads::solve(h);
    return o.status == HighsModelStatus::kOptimal ? o.objective : NAN;
}

// The labels a reading keeps: its row names but those a reader makes up for a row without one.
std::set<std::string> labels_of(const HighsLp& lp) {
    std::set<std::string> labels;
    for (const std::string& name : lp.row_names_) {
        const auto numbered = [&name](const std::string& prefix) {
            return name.compare(0, prefix.size(), prefix) == 0 && name.size() > prefix.size() &&
                   name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
        };
        if (!numbered("r_") && !numbered("HiGHS_R")) labels.insert(name);
    }
    return labels;
}

// A peer's reading as a shape comparable with ours: cbc minimises a maximisation's negated
// objective and renames every column (in their order) where it refuses one name, and every row
// label where it refuses one.
shape peer_shape(const peer_texts::peer_reading& r, bool cbc, const HighsLp& ours, const std::set<std::string>& labels) {
    const bool renamed = cbc && peer_texts::cbc_renamed_columns(r);
    const bool rows_renamed = cbc && r.output.find("default row names") != std::string::npos;
    return peer_texts::shape_of(r.model, rows_renamed ? std::set<std::string>() : labels, cbc,
                                renamed ? &ours.col_names_ : nullptr);
}

// Reads one case everywhere and checks it (see the file's head).
void check_case(lp_roads::roads& roads, lp_test::env& env, const std::vector<std::string>& table,
                const form_case& c) {
    SCOPED_TRACE(c.file + ":\n" + c.text);
    reader_test::write_text(c.file, c.text);
    const road_readings ours = read_on_every_road(roads, env, c.file);
    for (const auto& [road, r] : ours.by_road)
        EXPECT_TRUE(r.read) << road << " refuses it" << (road == ours.by_road[0].first ? ": " + ours.system_fault : "");
    const lp_roads::reading& first = ours.by_road[0].second;
    if (!first.read) return;
    const std::set<std::string> labels = labels_of(first.lp);
    const shape want = peer_texts::shape_of(peer_models::canon_of(first.lp), labels);
    for (const auto& [road, r] : ours.by_road) {
        if (!r.read) continue;
        EXPECT_EQ(peer_texts::difference(peer_texts::shape_of(peer_models::canon_of(r.lp), labels), want), "")
            << road;
        EXPECT_NEAR(optimum_of(r.lp), c.optimum, 1e-9) << road;
    }
    if (c.read_by != peers::both) {
        EXPECT_TRUE(peer_texts::table_lists(table, c.table_row)) << "the road table lists no row of the form";
    }
    const peer_texts::peer_reading glpsol = peer_texts::glpsol_reads(c.file, glpsol_format(c.file));
    if (glpsol.installed) {
        const bool as_written = glpsol.read && peer_texts::difference(peer_shape(glpsol, false, first.lp, labels), want) == "";
        EXPECT_EQ(as_written, c.read_by == peers::both || c.read_by == peers::glpsol)
            << "glpsol: " << glpsol.output << (glpsol.read ? peer_texts::difference(peer_shape(glpsol, false, first.lp, labels), want) : "");
    }
    const peer_texts::peer_reading cbc = peer_texts::cbc_reads(c.file);
    if (cbc.installed) {
        const shape cbc_want = peer_texts::shape_of(peer_models::canon_of(first.lp), labels, true);
        const std::string d = cbc.read ? peer_texts::difference(peer_shape(cbc, true, first.lp, labels), cbc_want) : "";
        EXPECT_EQ(cbc.read && d.empty(), c.read_by == peers::both || c.read_by == peers::cbc)
            << "cbc: " << cbc.output << d;
    }
}

// Reads each case everywhere and checks it, in a scratch folder of its own.
void check_cases(const std::vector<form_case>& cases) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const std::vector<std::string> table = peer_texts::road_table_rows(docs_file());
    for (const form_case& c : cases) check_case(roads, env, table, c);
}

// A name that begins with a section word and holds a bracketed part, at a line's first column in
// each section where a name begins a line (the objective, a row, Bounds and each type section).
std::vector<form_case> section_word_names() {
    std::vector<form_case> cases;
    const std::vector<std::string> names = {"bin[1]", "int[2]", "st[1]",      "max[1]",    "gen[1]",
                                            "end[1]", "bin[1,2]", "semi[1]", "bounds[1]", "minimize[1]"};
    for (size_t k = 0; k < names.size(); ++k) {
        const std::string& n = names[k];
        const std::string id = std::to_string(k);
        const std::vector<std::string> row = {"`bin[1]`"};
        // max n + y, n + y <= 4, n <= 1.5: 4.
        cases.push_back({"word_objective" + id + ".lp",
                         "Maximize\n" + n + " + y\nSubject To\n c1: " + n + " + y <= 4\n c2: " + n + " <= 1.5\nEnd\n",
                         4, peers::cbc, row});
        cases.push_back({"word_row" + id + ".lp",
                         "Maximize\n obj: " + n + " + y\nSubject To\n" + n + " + y <= 4\n c2: " + n + " <= 1.5\nEnd\n",
                         4, peers::cbc, row});
        // n <= 1.5, y <= 2: 3.5; n integer: 3; n binary: 3.
        const std::string head = "Maximize\n obj: " + n + " + y\nSubject To\n c1: " + n + " + y <= 10\n c2: y <= 2\n";
        cases.push_back({"word_bounds" + id + ".lp", head + "Bounds\n" + n + " <= 1.5\nEnd\n", 3.5, peers::cbc, row});
        cases.push_back(
            {"word_generals" + id + ".lp", head + "Bounds\n " + n + " <= 1.5\nGenerals\n" + n + "\nEnd\n", 3, peers::cbc, row});
        cases.push_back({"word_binaries" + id + ".lp", head + "Binaries\n" + n + "\nEnd\n", 3, peers::cbc, row});
        // min n + y, n >= 0.5, n semi-continuous in [1, 2]: 1.
        cases.push_back({"word_semis" + id + ".lp",
                         "Minimize\n obj: " + n + " + y\nSubject To\n c1: " + n + " >= 0.5\nBounds\n 1 <= " + n +
                             " <= 2\nSemi-continuous\n" + n + "\nEnd\n",
                         1, peers::neither, row});
    }
    return cases;
}

TEST(lp_peer_texts, names_beginning_with_a_section_word_read_as_names_at_a_lines_first_column) {
    check_cases(section_word_names());
}

// The forms both roads read as the peers read them (each worked out by hand).
const std::vector<form_case>& forms() {
    static const std::vector<form_case> cases = {
        // A type section again after another kind: each list names more columns of its type.
        // max x + y + z, x + y + z <= 11.5, x <= 4.5 and z <= 4.5 integers, y binary: 9.
        {"types_gbg.lp",
         "Maximize\n obj: x + y + z\nSubject To\n c1: x + y + z <= 11.5\n c2: x <= 4.5\n c3: z <= 4.5\nGeneral\n x\n"
         "Binary\n y\nGeneral\n z\nEnd\n",
         9, peers::both, {}},
        // x and z binary, y <= 9.5 integer: 11.
        {"types_bgb.lp",
         "Maximize\n obj: x + y + z\nSubject To\n c1: x + y + z <= 11.5\n c2: y <= 9.5\nBinary\n x\nGeneral\n y\n"
         "Binary\n z\nEnd\n",
         11, peers::both, {}},
        // General, Integers (one kind), Binary, then Integers again.
        {"types_gibi.lp",
         "Maximize\n obj: w + x + y + z\nSubject To\n c1: w + x + y + z <= 20\n c2: w <= 2.5\n c3: x <= 3.5\n"
         " c4: z <= 1.5\nGeneral\n w\nIntegers\n x\nBinary\n y\nIntegers\n z\nEnd\n",
         7, peers::both, {}},
        // Semi-continuous again after General (glpsol takes no semi-continuous section): z is 0 or
        // in [1, 3.5], x semi-integer, 0 or in {1, .., 4}; max x + y + z, x + y + z <= 11.5,
        // y <= 3.2: 10.7.
        {"types_sgs.lp",
         "Maximize\n obj: x + y + z\nSubject To\n c1: x + y + z <= 11.5\n c2: x <= 4.5\n c3: y <= 3.2\nBounds\n"
         " 1 <= z <= 3.5\n 1 <= x <= 4.5\nSemi-continuous\n z\nGeneral\n x\nSemi-continuous\n x\nEnd\n",
         10.7, peers::neither, {"Semi-continuous"}},
        // A section keyword twice in a row: one section (glpsol refuses the second keyword, cbc
        // reads a second `Subject To` as two columns of the row before).
        {"rows_again.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 4\nSubject To\n c2: x <= 1\nEnd\n", 4,
         peers::neither, {"`Subject To` twice in a row"}},
        {"bounds_again.lp",
         "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 4\nBounds\n x <= 1\nBounds\n y <= 2\nEnd\n", 3, peers::cbc,
         {"`Subject To` twice in a row"}},
        // Names beginning with '/': glpsol writes them (--wlp) and reads them; cbc refuses them.
        // max /x + y, /x + y <= 4, /x <= 1.5: 4; /x integer in [0, 1.5], y <= 2: 3.
        {"slash.lp", "Maximize\n obj: /x + y\nSubject To\n /c1: /x + y <= 4\n c2: /x <= 1.5\nEnd\n", 4, peers::glpsol,
         {"`/x`"}},
        {"slash_sections.lp",
         "Maximize\n obj: /x + y\nSubject To\n c1: /x + y <= 10\n/c2: y <= 2\nBounds\n/x <= 1.5\nGeneral\n /x\nEnd\n", 3,
         peers::glpsol, {"`/x`"}},
        {"slash_first_column.lp", "Maximize\n/x + //y\nSubject To\n/c1: /x + //y <= 4\n c2: /x <= 1.5\nEnd\n", 4,
         peers::glpsol, {"`/x`"}},
        // A bound over two lines, as a constraint over lines: max x + y, x + y <= 20, x <= 8,
        // -3 <= y <= 4: 12; min x + y, x free, y >= -3, x + y >= -20: -20.
        {"bound_lines.lp", "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 20\nBounds\n x\n <= 8\n -3\n <= y <= 4\nEnd\n",
         12, peers::both, {}},
        {"bound_lines_free.lp",
         "Minimize\n obj: x + y\nSubject To\n c1: x + y >= -20\nBounds\n x\n free\n y >= -3\nEnd\n", -20, peers::both, {}},
        {"bound_lines_name.lp",
         "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 20\nBounds\n -3 <=\n y\n <= 4\n x <= 8\nEnd\n", 12,
         peers::both, {}},
        {"bound_lines_ranged.lp",
         "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 20\nBounds\n -3 <= y\n <= 4\n x\n <=\n 8\nEnd\n", 12,
         peers::both, {}},
        // A side or a bound of two signs: the signs multiplied, as a term's are (min x + y,
        // x + y >= 4, x - y = 1, x >= -0.5: 4; glpsol refuses it, cbc reads another number).
        {"sides_two_signs.lp",
         "Minimize\n obj: x + y\nSubject To\n c1: - x - y <= -+4\n c2: x - y = - - 1\nBounds\n x >= - + 0.5\nEnd\n", 4,
         peers::neither, {"two signs"}},
        // A bracket that encloses nothing, as a name's part (glpsol takes no brackets in names).
        {"empty_brackets.lp", "Maximize\n obj: x[] + y\nSubject To\n c1: x[] + y <= 4\n c2: x[] <= 1.5\nEnd\n", 4,
         peers::cbc, {"`x[]`"}},
        // An integer marker where its columns already stand so (an INTEND outside a block, a
        // second INTORG) changes nothing: min -x - y, x + y <= 4.5, y <= 3: -4.5; x and y
        // integers in [0, 3]: -4.
        {"marker_intend.mps",
         "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj -1 c1 1\n M1 'MARKER' 'INTEND'\n y obj -1 c1 1\nRHS\n"
         " rhs c1 4.5\nBOUNDS\n UP BOUND y 3\nENDATA\n",
         -4.5, peers::both, {}},
        {"marker_intorg.mps",
         "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n M1 'MARKER' 'INTORG'\n x obj -1 c1 1\n M1 'MARKER' 'INTORG'\n"
         " y obj -1 c1 1\n M2 'MARKER' 'INTEND'\nRHS\n rhs c1 4.5\nBOUNDS\n UP BOUND y 3\n UP BOUND x 3\nENDATA\n",
         -4, peers::both, {}},
        // A comment in a bound's value place, or after its value: min -x - y, x + y <= 5, x free,
        // y <= 4: -5 (cbc refuses a comment on a bound line).
        {"bound_comment.mps",
         "NAME m FREE\nROWS\n N obj\n L c1\nCOLUMNS\n x obj -1 c1 1\n y obj -1 c1 1\nRHS\n RHS c1 5\nBOUNDS\n"
         " FR BOUND x $ 1+e30\n UP BOUND y 4 $ a note\nENDATA\n",
         -5, peers::glpsol, {"in a bound's value place"}},
        // Vertical tabs before a fixed-layout value, in its field (min -x, x <= 6: -6): a blank on
        // every reader, HiGHS's fixed-format reader too, as between words (it refused the file);
        // glpsol --mps and cbc refuse the text.
        {"vt_value_fixed.mps",
         "NAME          VT\nROWS\n N  obj\n L  c1\nCOLUMNS\n    x         obj       -1             c1        1\n"
         "RHS\n    rhs       c1        \v\v\v6\nENDATA\n",
         -6, peers::neither, {"vertical tab", "fixed-layout field"}},
        // A cost of 2^-51 or less is a cost as written (min 1e-300 x + y, x + y >= 4, x <= 1.5:
        // 2.5, and 1e-20 x), as glpsol reads LP text; cbc reads 1e-300 as 0, and both peers read an
        // MPS cost below 1e-13 as 0.
        {"tiny_cost.lp", "Minimize\n obj: 1e-300 x + y\nSubject To\n c1: x + y >= 4\n c2: x <= 1.5\nEnd\n", 2.5,
         peers::glpsol, {"2^-51"}},
        {"tiny_cost.mps",
         "NAME m\nROWS\n N obj\n G c1\n L c2\nCOLUMNS\n x obj 1e-20 c1 1\n x c2 1\n y obj 1 c1 1\nRHS\n rhs c1 4 c2 1.5\n"
         "ENDATA\n",
         2.5, peers::neither, {"2^-51"}},
    };
    return cases;
}

TEST(lp_peer_texts, forms_the_peers_read_read_alike_on_both_roads) {
    check_cases(forms());
}

// A fixed-format MPS text with card sequence numbers in columns 73-80 (after blanks in 62-72), on
// the lines of each section, in each form old card decks hold them (8 digits, right-aligned,
// 7 digits from column 74, left-aligned, letters and digits, right-aligned or not): no reader reads
// them (glpsol --mps does not; cbc refuses the text), on the value-less bound lines (MI, FR) too.
// The same text with its RHS, RANGES and BOUNDS set names blank (their field, columns 5-12, empty)
// reads by its fields on every road, with its numbers or without (glpsol --mps and cbc read it
// without them).
std::vector<form_case> sequence_numbered() {
    const std::vector<std::string> lines = {
        "NAME          SEQ",
        "ROWS",
        " N  obj",
        " L  c1",
        " G  c2",
        "COLUMNS",
        "    x         obj       -1             c1        1",
        "    x         c2        1",
        "    y         obj       -1             c1        1",
        "    z         c1        1",
        "RHS",
        "    rhs       c1        10             c2        -1",
        "RANGES",
        "    rng       c2        5",
        "BOUNDS",
        " UP bnd       x         4",
        " UP bnd       y         2",
        " MI bnd       y",
        " FR bnd       z",
        "ENDATA"};
    // min -x - y, x + y + z <= 10, -1 <= x <= 4, x <= 4, y <= 2 (no lower bound), z free: -6.
    const auto text = [](const std::vector<std::string>& given, const std::string& sections, const char* form) {
        std::string t, section;
        for (size_t k = 0; k < given.size(); ++k) {
            std::string line = given[k];
            if (line[0] != ' ') section = line;
            if (*form != '\0' && (sections == "all" || (line[0] == ' ' && section == sections))) {
                line.resize(72, ' ');
                char number[16];
                const int n = int(k + 1) * 10;
                if (std::string(form).find('s') != std::string::npos) {
                    std::snprintf(number, sizeof number, form, ("A" + std::to_string(n)).c_str());
                } else {
                    std::snprintf(number, sizeof number, form, n);
                }
                line += number;
            }
            t += line + "\n";
        }
        return t;
    };
    std::vector<std::string> blank_sets = lines;
    for (std::string& l : blank_sets)
        for (const char* set : {"    rhs   ", "    rng   ", " UP bnd   ", " MI bnd   ", " FR bnd   "})
            if (l.compare(0, 10, set) == 0) l.replace(4, 3, "   ");
    const struct {
        const char* id;
        const char* form;
    } forms[] = {{"", "%08d"},           {"_right", "%8d"},          {"_seven", " %07d"},
                 {"_left", "%d"},        {"_letters", "SEQ%05d"}, {"_right_letters", "%8s"}};
    std::vector<form_case> cases;
    for (const auto& f : forms) {
        for (const char* s : {"ROWS", "COLUMNS", "RHS", "RANGES", "BOUNDS", "all"})
            cases.push_back({std::string("sequence_fixed_") + s + f.id + ".mps", text(lines, s, f.form), -6,
                             peers::glpsol, {"73-80"}});
        cases.push_back({std::string("sequence_fixed_blank_sets") + f.id + ".mps", text(blank_sets, "all", f.form), -6,
                         peers::glpsol, {"73-80"}});
    }
    cases.push_back({"blank_sets_fixed.mps", text(blank_sets, "all", ""), -6, peers::both, {}});
    return cases;
}

TEST(lp_peer_texts, card_sequence_numbers_of_a_fixed_format_text_are_not_read) {
    check_cases(sequence_numbered());
}

// The one reading of an ambiguous line: an SC bound line that gives no value, whose card number is
// a number (` SC bnd       w`, then `     100` in columns 73-80), gives no value, as without the
// number, and is refused on every road naming its line (the system's reader and HiGHS's took the
// number for the bound: a model the text without its numbers is not); so is a free line's number
// there. With its value in its field, the number is not read either. (glpsol takes no SC bound,
// cbc no card number.)
TEST(lp_peer_texts, an_sc_bound_line_without_its_value_reads_no_card_number_as_its_value) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    EXPECT_TRUE(peer_texts::table_lists(peer_texts::road_table_rows(docs_file()), {"73-80", "SC"}));
    // min -w, w <= 500, w semi-continuous from 1 to the SC value (50): -50.
    const auto text = [](const std::string& sc_line) {
        return "NAME          SC\nROWS\n N  obj\n L  c1\nCOLUMNS\n    w         obj       -1             c1        1\n"
               "RHS\n    rhs       c1        500\nBOUNDS\n LO bnd       w         1\n" +
               sc_line + "\nENDATA\n";
    };
    const std::string card = std::string(72 - 15, ' ') + "     100";
    const struct {
        const char* file;
        std::string text;
        bool read;
    } cases[] = {
        {"sc_valueless_fixed.mps", text(" SC bnd       w" + card), false},
        {"sc_valueless_no_number_fixed.mps", text(" SC bnd       w"), false},
        {"sc_valueless_free.mps", text(" SC bnd w" + std::string(72 - 9, ' ') + "     100"), false},
        {"sc_value_fixed.mps", text(" SC bnd       w         50" + std::string(72 - 26, ' ') + "     100"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ":\n" + c.text);
        reader_test::write_text(c.file, c.text);
        const road_readings ours = read_on_every_road(roads, env, c.file);
        for (const auto& [road, r] : ours.by_road) {
            EXPECT_EQ(r.read, c.read) << road;
            if (r.read) {
                EXPECT_NEAR(optimum_of(r.lp), -50, 1e-9) << road;
            }
        }
        if (!c.read) {
            EXPECT_EQ(ours.system_fault.find("line 11: the bound <SC> of column <w> has no value"), 0u)
                << ours.system_fault;
        }
    }
}

// A card number on a NAME line is no model name, where the line gives no name or one: no road names
// the model after the number, and a name given stands (the free-format readers took the number for
// the name of a NAME line without one).
TEST(lp_peer_texts, a_card_number_on_the_name_line_is_no_model_name) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const std::string body = "ROWS\n N  obj\n L  c1\nCOLUMNS\n    x         obj       -1             c1        1\n"
                             "RHS\n    rhs       c1        4\nENDATA\n";
    for (const std::string name_line : {"NAME", "NAME          nm"}) {
        SCOPED_TRACE(name_line);
        reader_test::write_text("numbered_fixed.mps", name_line + std::string(72 - name_line.size(), ' ') + "00000010\n" + body);
        const road_readings numbered = read_on_every_road(roads, env, "numbered_fixed.mps");
        for (const auto& [road, r] : numbered.by_road) {
            ASSERT_TRUE(r.read) << road;
            EXPECT_EQ(r.lp.model_name_.find("00000010"), std::string::npos) << road << ": " << r.lp.model_name_;
            if (name_line.size() > 4) {
                EXPECT_EQ(r.lp.model_name_, "nm") << road;
            }
        }
    }
}

// The neighbours: a free-layout line whose last word, one the line needs (a row's name, a value,
// a bound's value), stands in columns 73-80 after blanks (at column 73, or ending at column 80)
// is read by its words, as glpsol --freemps reads it (cbc reads such a line by its columns and
// refuses it).
std::vector<form_case> free_words_at_column_73() {
    const std::vector<std::string> lines = {"NAME m",  "ROWS",         " N obj",       " L c1",        " G c2",
                                            "COLUMNS", " x obj -1 c1 1", " x c2 1",     " y obj -1 c1 1", "RHS",
                                            " rhs c1 10 c2 -1",          "RANGES",      " rng c2 5",    "BOUNDS",
                                            " UP bnd x 4", " UP bnd y 2", "ENDATA"};
    std::vector<form_case> cases;
    for (size_t k = 0; k < lines.size(); ++k) {
        if (lines[k][0] != ' ') continue;
        for (const bool right : {false, true}) {
            std::string t;
            for (size_t j = 0; j < lines.size(); ++j) {
                std::string line = lines[j];
                if (j == k) {
                    const size_t last = line.rfind(' ') + 1;
                    const std::string word = line.substr(last);
                    line.resize(last);
                    line.resize(right ? 80 - word.size() : 72, ' ');
                    line += word;
                }
                t += line + "\n";
            }
            // min -x - y, x + y <= 10, -1 <= x + 0 <= 4, x <= 4, y <= 2: -6.
            cases.push_back({"column_73_line" + std::to_string(k + 1) + (right ? "_right" : "") + ".mps", t, -6,
                             peers::glpsol, {"73-80", "a word a free line needs"}});
        }
    }
    return cases;
}

TEST(lp_peer_texts, a_free_lines_word_in_columns_73_to_80_is_read) {
    check_cases(free_words_at_column_73());
}

// A free MPS COLUMNS line of three pairs is refused on every road, naming its line, as a third
// pair of an RHS or RANGES line is (the third pair was lost without a line): the format holds two
// pairs a line, glpsol reads the line as another model (it loses the pair) and cbc reads all
// three, so the road table lists it. Its valid neighbours read.
TEST(lp_peer_texts, a_columns_line_of_three_pairs_is_refused_naming_its_line) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const std::vector<std::string> table = peer_texts::road_table_rows(docs_file());
    EXPECT_TRUE(peer_texts::table_lists(table, {"three pairs"}));
    // min -x - y, x + y <= 10, x <= 3, y <= 4: -7 as written; -10 with the third pair lost.
    const std::string head = "NAME m\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n";
    const std::string tail = " y obj -1 c1 1\nRHS\n rhs c1 10 c2 3\nBOUNDS\n UP BOUND y 4\nENDATA\n";
    const struct {
        const char* file;
        std::string columns;
        bool refused;
    } cases[] = {
        {"three_pairs.mps", " x obj -1 c1 1 c2 1\n", true},
        {"three_pairs_comment.mps", " x obj -1 c1 1 c2 1 $ a comment\n", true},
        {"two_pairs_comment.mps", " x obj -1 c1 1 $ c2 1\n x c2 1\n", false},
        {"two_pairs.mps", " x obj -1 c1 1\n x c2 1\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string text = head + c.columns + tail;
        reader_test::write_text(c.file, text);
        const road_readings ours = read_on_every_road(roads, env, c.file);
        for (const auto& [road, r] : ours.by_road) {
            EXPECT_EQ(r.read, !c.refused) << road;
            if (r.read) {
                EXPECT_NEAR(optimum_of(r.lp), -7, 1e-9) << road;
            }
        }
        if (c.refused) {
            EXPECT_EQ(ours.system_fault.find("line 7: the COLUMNS line holds the word <c2> after its second pair"), 0u)
                << ours.system_fault;
            const std::string highs_log = model_roads::read_by_highs(env, c.file).log;
            EXPECT_NE(highs_log.find("MPS file: line 7: the COLUMNS line holds"), std::string::npos) << highs_log;
        }
        // glpsol loses the third pair; cbc reads it (and refuses a comment after it).
        const model_roads::peer_reading glpsol = model_roads::glpsol_reads(c.file, false);
        if (model_roads::on_path("glpsol")) {
            ASSERT_EQ(glpsol.verdict, model_roads::peer_verdict::answered) << glpsol.output;
            EXPECT_NEAR(glpsol.answer.objective, c.refused ? -10 : -7, 1e-9);
        }
        const model_roads::peer_reading cbc = model_roads::cbc_reads(c.file, false);
        if (model_roads::on_path("cbc") && cbc.verdict == model_roads::peer_verdict::answered) {
            EXPECT_NEAR(cbc.answer.objective, -7, 1e-9);
        }
    }
}

// The generator's texts (tests/lp/valid_texts.h) over a fixed seed list in each format: every road
// reads each text as its model, row by row, and lp_roads_fuzz's comparison finds no difference in
// it; each peer reads it as written exactly where its forms say so; a form one peer does not read
// is listed in the road table; and the seeds meet every form.
// An LP comment that no "*/" closes takes the rest of the text: HiGHS's reader refuses it naming
// the line the comment opens in (it said the text ends without its End keyword, naming the line
// before), wherever the comment opens; the same comments closed are comments. glpsol refuses both,
// cbc reads them (the road table lists the form); the system's road refuses every such comment.
TEST(lp_peer_texts, an_lp_comment_that_is_not_closed_is_refused_naming_its_line) {
    app_test::scratch_dir dir;
    lp_test::env env;
    EXPECT_TRUE(peer_texts::table_lists(peer_texts::road_table_rows(docs_file()), {"/* … */", "not closed"}));
    // min x + y, x + y >= 2, x >= 0.5: 2, the comment opened at `line`.
    const struct {
        int line;
        const char* text;
    } cases[] = {
        {2, "Minimize\n obj: x + y /* the cost\nSubject To\n c1: x + y >= 2\n c2: x >= 0.5\nEnd\n"},
        {4, "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 2 /* a note\n c2: x >= 0.5\nEnd\n"},
        {6, "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 2\n c2: x >= 0.5\n/*\nEnd\n"},
        {7, "Minimize\n obj: x + y\nSubject To\n c1: x + y >= 2\n c2: x >= 0.5\nEnd\n/* after End"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        reader_test::write_text("open.lp", c.text);
        const model_roads::road_read r = model_roads::read_by_highs(env, "open.lp");
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.log.find("LP file: line " + std::to_string(c.line) +
                             ": the comment /* opened here is not closed by */, so it takes the rest of the text; "
                             "the model is refused"),
                  std::string::npos)
            << r.log;
        EXPECT_EQ(r.log.find("without its End keyword"), std::string::npos) << r.log;
        // Closed where it opens, the comment is one: the model reads.
        std::string closed = c.text;
        const size_t open = closed.find("/*");
        const size_t end = closed.find('\n', open);
        closed.insert(end == std::string::npos ? closed.size() : end, " */");
        if (c.line == 7) closed.resize(closed.find("/*"));
        reader_test::write_text("closed.lp", closed);
        const model_roads::road_read back = model_roads::read_by_highs(env, "closed.lp");
        ASSERT_TRUE(back.ok) << back.log;
        EXPECT_NEAR(model_roads::solve(back.model).objective, 2, 1e-9);
    }
}

TEST(lp_peer_texts, generated_valid_texts_read_as_their_model_on_both_roads_and_as_the_peers_read_them) {
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    const std::vector<std::string> table = peer_texts::road_table_rows(docs_file());
    ASSERT_EQ(valid_texts::forms().size(), size_t(valid_texts::f::form_count));
    for (const valid_texts::form& f : valid_texts::forms()) {
        if (f.glpsol != valid_texts::yes || f.cbc != valid_texts::yes) {
            EXPECT_TRUE(peer_texts::table_lists(table, f.table_row)) << "the road table lists no row of " << f.name;
        }
    }
    std::set<size_t> met;
    // Seeds 1 to 100; TVX_TEXT_SEEDS ("first-last" or one seed) runs others on demand.
    const auto [first, last] = lp_test::seed_range("TVX_TEXT_SEEDS", 1, 100);
    size_t texts = 0, read_by_glpsol = 0, read_by_cbc = 0, bracketed = 0;
    for (uint32_t seed = first; seed <= last && seed >= first; ++seed) {
        for (const valid_texts::format kind :
             {valid_texts::format::lp, valid_texts::format::free_mps, valid_texts::format::fixed_mps}) {
            valid_texts::generator g(seed, kind);
            const valid_texts::text t = g.make("text" + std::to_string(seed));
            met.insert(t.held.begin(), t.held.end());
            ++texts;
            SCOPED_TRACE("seed " + std::to_string(seed) + ", " + t.file + " (" + t.form_names() + "):\n" + t.body);
            reader_test::write_text(t.file, t.body);
            const std::set<std::string> labels = valid_texts::labels_of(t.m);
            const shape want = peer_texts::shape_of(valid_texts::canon_of(t.m), labels);
            const road_readings ours = read_on_every_road(roads, env, t.file);
            for (const auto& [road, r] : ours.by_road) {
                EXPECT_TRUE(r.read) << road << " refuses it" << (road == ours.by_road[0].first ? ": " + ours.system_fault : "");
                if (r.read) {
                    EXPECT_EQ(peer_texts::difference(peer_texts::shape_of(peer_models::canon_of(r.lp), labels), want), "")
                        << road;
                }
            }
            std::string d;
            reader_test::write_text("roads.mps", t.body);
            reader_test::write_text("roads.lp", t.body);
            env.lines([&] { d = lp_roads::compare_roads(roads, t.body, "roads.mps", "roads.lp"); });
            EXPECT_EQ(d, "") << "lp_roads_fuzz's comparison";
            std::vector<std::string> names;
            for (const valid_texts::column& c : t.m.cols) names.push_back(c.name);
            const char* format = kind == valid_texts::format::lp          ? "--lp"
                                 : kind == valid_texts::format::free_mps ? "--freemps"
                                                                          : "--mps";
            const peer_texts::peer_reading glpsol = peer_texts::glpsol_reads(t.file, format);
            if (glpsol.installed) {
                const std::string gd = glpsol.read ? peer_texts::difference(peer_texts::shape_of(glpsol.model, labels), want)
                                                   : "refused:\n" + glpsol.output;
                const valid_texts::reads stance = t.read_by(&valid_texts::form::glpsol);
                if (stance != valid_texts::maybe) {
                    EXPECT_EQ(gd.empty(), stance == valid_texts::yes) << "glpsol " << gd;
                }
                read_by_glpsol += gd.empty() ? 1 : 0;
            }
            const peer_texts::peer_reading cbc = peer_texts::cbc_reads(t.file);
            if (cbc.installed) {
                const bool rows_renamed = cbc.output.find("default row names") != std::string::npos;
                const std::set<std::string> cbc_labels = rows_renamed ? std::set<std::string>() : labels;
                peer_models::canon theirs, ours_as_exported = valid_texts::canon_of(t.m);
                if (cbc.read) {
                    peer_texts::as_cbc_reads(cbc, names, theirs, ours_as_exported);
                    peer_texts::round_sides(theirs);
                    peer_texts::round_sides(ours_as_exported);
                }
                const std::string cd = cbc.read ? peer_texts::difference(peer_texts::shape_of(theirs, cbc_labels, true),
                                                                         peer_texts::shape_of(ours_as_exported, cbc_labels, true))
                                                : "refused:\n" + cbc.output;
                const valid_texts::reads stance = t.read_by(&valid_texts::form::cbc);
                if (stance != valid_texts::maybe) {
                    EXPECT_EQ(cd.empty(), stance == valid_texts::yes) << "cbc " << cd;
                }
                read_by_cbc += cd.empty() ? 1 : 0;
            }
            // The text with a bracketed word where the format holds none: refused on every road,
            // the system's naming its line, and by glpsol (cbc reads it as if the word were absent).
            if (!t.bracketed.empty()) {
                ++bracketed;
                SCOPED_TRACE("with a bracketed word, line " + std::to_string(t.bracketed_line) + ":\n" + t.bracketed);
                const std::string file = "bracketed" + std::to_string(seed) + ".lp";
                reader_test::write_text(file, t.bracketed);
                const road_readings refused = read_on_every_road(roads, env, file);
                for (const auto& [road, r] : refused.by_road) EXPECT_FALSE(r.read) << road;
                EXPECT_NE(refused.system_fault.find("line " + std::to_string(t.bracketed_line) + ": "),
                          std::string::npos)
                    << refused.system_fault;
                const peer_texts::peer_reading glpsol_refusal = peer_texts::glpsol_reads(file, "--lp");
                if (glpsol_refusal.installed) {
                    EXPECT_FALSE(glpsol_refusal.read) << glpsol_refusal.output;
                }
            }
        }
    }
    EXPECT_GT(bracketed, 0u) << "no seed draws a text with a bracketed word";
    for (size_t k = 0; k < valid_texts::forms().size(); ++k) {
        EXPECT_EQ(met.count(k), 1u) << "no seed holds the form " << valid_texts::forms()[k].name;
    }
    std::printf("%zu texts: glpsol read %zu of them as written, cbc %zu; %zu with a bracketed word\n", texts,
                read_by_glpsol, read_by_cbc, bracketed);
}

} // namespace
