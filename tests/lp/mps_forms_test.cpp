// The MPS forms that readers may read apart, generated over every layout and name kind: each form
// is written in the free and the fixed layout with plain names, names that begin with '*' or a
// quote, long names (free layout) and names with blanks (fixed layout, which HiGHS's reader hands
// to its fixed-format reader), read on both roads and, where installed, by cbc and glpsol. A form
// both roads read gives one model, column by column and row by row, with the same warning; a form
// refused is refused on both roads, naming the fault. Also the refusals a first reading could
// misname: a fixed-format file on the free-format reader, an LP text whose End is indented.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/lp/model_roads.h"

namespace {

using namespace model_roads;

// One data line: its fields, as a layout places them.
using fields = std::vector<std::string>;

// A model as sections of data lines; the names are those of a name kind (below).
struct mps_model {
    // The sense line's words: {} none, {"MAX"} on the line, {"", "MAX"} on the next, indented, and
    // {"", "!MAX"} on the next at the first column.
    std::vector<std::string> objsense;
    std::vector<fields> rows, columns, rhs, ranges, bounds;
    bool ranges_first = false; // the RANGES section before the RHS section
    std::string objname;       // the OBJNAME section's name, if any
    bool objname_on_line = false; // the name on the OBJNAME line itself, not on the next
    // Texts replaced in the file's text (the first of each), as a hand edit makes them.
    std::vector<std::pair<std::string, std::string>> edits;
};

// The names of a kind: columns x, y, z and rows c1, c2 as a kind spells them.
struct name_kind {
    const char* name;
    std::map<std::string, std::string> names;
    bool free_layout, fixed_layout;
} const c_kinds[] = {
    {"plain", {{"x", "x"}, {"y", "y"}, {"z", "z"}, {"c1", "c1"}, {"c2", "c2"}}, true, true},
    {"star", {{"x", "*x"}, {"y", "*y"}, {"z", "z*"}, {"c1", "*c1"}, {"c2", "*c2"}}, true, true},
    {"quote", {{"x", "x'"}, {"y", "y"}, {"z", "z"}, {"c1", "'c1"}, {"c2", "'c2'"}}, true, true},
    {"long", {{"x", "column_number_one"}, {"y", "y"}, {"z", "zz_zz_zz_zz"}, {"c1", "row_number_one"}, {"c2", "c2"}},
     true, false},
    {"blank", {{"x", "x a"}, {"y", "x b"}, {"z", "z"}, {"c1", "c 1"}, {"c2", "c 2"}}, false, true},
};

// min -x - y - z, x + z <= 4, y <= 3, x, y in [0, 10], z integer in [0, 2]: -7.
mps_model base() {
    mps_model m;
    m.rows = {{"N", "obj"}, {"L", "c1"}, {"L", "c2"}};
    m.columns = {{"x", "obj", "-1", "c1", "1"},      {"y", "obj", "-1", "c2", "1"},
                 {"m0", "'MARKER'", "", "'INTORG'"}, {"z", "obj", "-1", "c1", "1"},
                 {"m1", "'MARKER'", "", "'INTEND'"}};
    m.rhs = {{"rhs", "c1", "4", "c2", "3"}};
    m.bounds = {{"UP", "bnd", "x", "10"}, {"UP", "bnd", "y", "10"}, {"UP", "bnd", "z", "2"}};
    return m;
}

bool is_name(const std::string& w) {
    return w == "x" || w == "y" || w == "z" || w == "c1" || w == "c2";
}

std::string spelled(const name_kind& k, const std::string& w) {
    return is_name(w) ? k.names.at(w) : w;
}

// The text of the model in a layout: fixed fields at columns 2, 5, 15, 25, 40 and 50 (1-based), as
// the format places them; free fields one blank apart.
std::string text_of(const mps_model& m, const name_kind& k, bool fixed) {
    const auto line = [&](const fields& f, bool bound) {
        static const size_t fixed_at[] = {4, 14, 24, 39, 49};
        std::string t;
        for (size_t i = 0; i < f.size(); ++i) {
            const std::string w = spelled(k, f[i]);
            if (!fixed) {
                if (!w.empty()) t += " " + w;
                continue;
            }
            const size_t at = bound ? (i == 0 ? 1 : fixed_at[i - 1]) : fixed_at[i];
            if (t.size() < at) t.resize(at, ' ');
            t += w;
        }
        return t + "\n";
    };
    std::string t = "NAME          m\n";
    if (!m.objname.empty()) t += (m.objname_on_line ? "OBJNAME " : "OBJNAME\n    ") + spelled(k, m.objname) + "\n";
    if (!m.objsense.empty()) {
        t += m.objsense[0].empty() ? "OBJSENSE\n" : "OBJSENSE " + m.objsense[0] + "\n";
        if (m.objsense.size() > 1)
            t += m.objsense[1][0] == '!' ? m.objsense[1].substr(1) + "\n" : "    " + m.objsense[1] + "\n";
    }
    t += "ROWS\n";
    for (const fields& f : m.rows) t += fixed ? " " + f[0] + "  " + spelled(k, f[1]) + "\n" : line(f, false);
    t += "COLUMNS\n";
    for (const fields& f : m.columns) t += line(f, false);
    std::string rhs = "RHS\n", ranges = m.ranges.empty() ? "" : "RANGES\n";
    for (const fields& f : m.rhs) rhs += line(f, false);
    for (const fields& f : m.ranges) ranges += line(f, false);
    t += m.ranges_first ? ranges + rhs : rhs + ranges;
    t += "BOUNDS\n";
    for (const fields& f : m.bounds) t += line(f, true);
    t += "ENDATA\n";
    for (const auto& [from, to] : m.edits) {
        const size_t at = t.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) t.replace(at, from.size(), to);
    }
    return t;
}

// A form: how it changes the base model, and how it reads: refused (with this text in an error
// line of each road), or read with this optimum and, when given, this text in a warning line of
// each road. cbc and glpsol: 'R' refuses, 'S' the same optimum, '-' reads it otherwise (the docs'
// table names it).
struct form {
    const char* name;
    std::function<void(mps_model&)> change;
    bool refused;
    double optimum;
    const char* line; // in an error line when refused, else in a warning line ("" for none)
    char cbc, glpsol;
};

const double c_base = -7.0;

// A second N row with entries in COLUMNS and RHS, which no reader may read into the model.
void add_free_row(mps_model& m) {
    m.rows.insert(m.rows.begin() + 1, {"N", "cost2"});
    m.columns.insert(m.columns.begin() + 1, {"x", "cost2", "9"});
    m.rhs.push_back({"rhs", "cost2", "5"});
}

// Every COLUMNS and RHS line of one entry, each value as modelling tools write it, in 19
// characters (`-1.000000000000e+00`, `-` or a blank first): in the fixed layout it runs from column
// 25 past field 3 into field 4.
void long_values(mps_model& m) {
    const auto split = [](std::vector<fields>& lines) {
        std::vector<fields> one;
        for (const fields& f : lines) {
            if (f.size() < 3 || f[1][0] == '\'') {
                one.push_back(f);
                continue;
            }
            for (size_t k = 1; k + 1 < f.size(); k += 2) {
                char v[32];
                std::snprintf(v, sizeof v, "%.12e", std::stod(f[k + 1]));
                one.push_back({f[0], f[k], v});
            }
        }
        lines = one;
    };
    split(m.columns);
    split(m.rhs);
}

void maximise(mps_model& m) {
    for (fields& f : m.columns)
        if (f.size() > 2 && f[1] == "obj") f[2] = "1";
}

const form c_forms[] = {
    {"base", [](mps_model&) {}, false, c_base, "", 'S', 'S'},
    {"OBJSENSE MAXIMIZE on its line", [](mps_model& m) { maximise(m), m.objsense = {"MAXIMIZE"}; }, false, 7, "", 'R',
     'R'},
    {"OBJSENSE MAXIMUM on its line", [](mps_model& m) { maximise(m), m.objsense = {"MAXIMUM"}; }, false, 7, "", 'R', 'R'},
    {"OBJSENSE MAX on its line", [](mps_model& m) { maximise(m), m.objsense = {"MAX"}; }, false, 7, "", 'R', 'R'},
    {"OBJSENSE max on the next line", [](mps_model& m) { maximise(m), m.objsense = {"", "max"}; }, false, 7, "", '-',
     'R'},
    {"OBJSENSE MINIMUM on the next line", [](mps_model& m) { m.objsense = {"", "MINIMUM"}; }, false, c_base, "", 'S',
     'R'},
    {"OBJSENSE MAXFOO", [](mps_model& m) { m.objsense = {"", "MAXFOO"}; }, true, 0,
     "the objective sense <MAXFOO> is none of MAX, MAXIMIZE, MAXIMUM, MIN, MINIMIZE, MINIMUM", '-', 'R'},
    {"bound on an undefined column", [](mps_model& m) { m.bounds.push_back({"UP", "bnd", "w", "5"}); }, true, 0,
     "names the undefined column <w>", 'R', 'R'},
    {"entry of an undeclared row", [](mps_model& m) { m.columns[1][3] = "c9"; }, true, 0,
     "<c9>", 'R', 'R'},
    {"entry of an undeclared row, first pair", [](mps_model& m) { m.columns[0][1] = "c9"; }, true, 0,
     "<c9>", 'R', 'R'},
    {"UP then UP", [](mps_model& m) { m.bounds.push_back({"UP", "bnd", "x", "2"}); }, true, 0,
     "gives its upper bound again", 'R', 'R'},
    {"UP then BV", [](mps_model& m) { m.bounds[0][3] = "0.5", m.bounds.push_back({"BV", "bnd", "x"}); }, true, 0,
     "the bound <BV> of column", 'R', 'R'},
    {"LO then FX", [](mps_model& m) { m.bounds.push_back({"LO", "bnd", "y", "1"}), m.bounds.push_back({"FX", "bnd", "y", "2"}); },
     true, 0, "gives its lower bound again", 'R', 'R'},
    {"FX then FR", [](mps_model& m) { m.bounds[0] = {"FX", "bnd", "x", "2"}, m.bounds.push_back({"FR", "bnd", "x"}); },
     true, 0, "gives its lower bound again", 'R', 'R'},
    {"FR then UP", [](mps_model& m) { m.bounds[0] = {"FR", "bnd", "x"}, m.bounds.push_back({"UP", "bnd", "x", "3"}); },
     true, 0, "gives its upper bound again", 'R', 'R'},
    // The valid neighbours: each side given once.
    {"LO then UP", [](mps_model& m) { m.bounds.push_back({"LO", "bnd", "x", "1"}); }, false, c_base, "", 'S', 'S'},
    {"MI then UP", [](mps_model& m) { m.bounds.insert(m.bounds.begin(), {"MI", "bnd", "x"}); }, false, c_base, "", 'S',
     'S'},
    {"FX alone", [](mps_model& m) { m.bounds[0] = {"FX", "bnd", "x", "2"}; }, false, c_base, "", 'S', 'S'},
    {"BV alone", [](mps_model& m) { m.bounds[2] = {"BV", "bnd", "z"}; }, false, -7, "", 'S', 'S'},
    {"LI and UI", [](mps_model& m) { m.bounds[2] = {"LI", "bnd", "z", "1"}, m.bounds.push_back({"UI", "bnd", "z", "2"}); },
     false, c_base, "", 'S', 'S'},
    {"two RHS sets", [](mps_model& m) { m.rhs = {{"rhs", "c1", "4"}, {"rhs2", "c1", "2", "c2", "1"}}; }, false, -4,
     "the RHS set <rhs2> follows the set <rhs>", 'S', 'R'},
    {"one RHS set over two lines", [](mps_model& m) { m.rhs = {{"rhs", "c1", "4"}, {"rhs", "c2", "3"}}; }, false, c_base,
     "", 'S', 'S'},
    {"a row twice in the RHS set", [](mps_model& m) { m.rhs.push_back({"rhs", "c1", "2"}); }, true, 0,
     "has a second RHS value", 'R', 'R'},
    {"two RANGES sets", [](mps_model& m) { m.ranges = {{"rng", "c1", "1"}, {"rng2", "c2", "1"}}; }, false, c_base,
     "the RANGES set <rng2> follows the set <rng>", 'S', 'R'},
    // A range of 0 makes a one-sided row an equality, on every reader.
    {"a range of 0", [](mps_model& m) { m.ranges = {{"rng", "c1", "0", "c2", "0"}}; }, false, c_base, "", 'S', 'S'},
    {"a row twice in the RANGES set", [](mps_model& m) { m.ranges = {{"rng", "c1", "1", "c1", "2"}}; }, true, 0,
     "has a second RANGES value", 'R', 'R'},
    {"lower-case markers", [](mps_model& m) { m.columns[2][1] = "'marker'", m.columns[4][3] = "'intend'"; }, false,
     c_base, "", '-', '-'},
    {"a column in two blocks", [](mps_model& m) { m.columns.push_back({"x", "c2", "1"}); }, true, 0,
     "has entries after other columns' entries", '-', 'R'},
    {"an integer column in two blocks",
     [](mps_model& m) { m.columns.push_back({"w", "c2", "1"}), m.columns.push_back({"z", "c2", "1"}); }, true, 0,
     "has entries after other columns' entries", '-', 'R'},
    {"an upper bound of 1e20", [](mps_model& m) { m.bounds[1][3] = "1e20"; }, false, c_base,
     "1 bounds or sides of 1e20 or more in magnitude are read as infinite", 'S', 'S'},
    {"a lower bound of -1e30", [](mps_model& m) { m.bounds.push_back({"LO", "bnd", "x", "-1e30"}); }, false, c_base,
     "1 bounds or sides of 1e20 or more in magnitude are read as infinite", 'S', '-'},
    {"an upper bound of 9.9e19", [](mps_model& m) { m.bounds[1][3] = "9.9e19"; }, false, c_base, "", 'S', 'S'},
    // N rows after the objective are free rows: their entries are skipped, on every reader, and the
    // warning names the free row.
    {"an N row after the objective, its entries", [](mps_model& m) { add_free_row(m); }, false, c_base,
     "the N row <cost2> after the objective row <obj> is a free row; its entries are skipped", 'S', 'S'},
    {"an N row after the objective, with an RHS entry of the objective",
     [](mps_model& m) { add_free_row(m), m.rhs.push_back({"rhs", "obj", "3"}); }, false, c_base - 3,
     "the N row <cost2> after the objective row <obj> is a free row", 'S', '-'},
    // OBJNAME names the objective: the other N rows are free rows, whose entries are skipped.
    {"OBJNAME naming the second N row",
     [](mps_model& m) { add_free_row(m), m.columns[1][2] = "-2", m.objname = "cost2"; }, false, -13, "", '-', '-'},
    {"OBJNAME naming the first N row", [](mps_model& m) { add_free_row(m), m.objname = "obj"; }, false, c_base, "",
     '-', '-'},
    // Set names like other names: a line is read by its word count.
    {"an RHS set named like a row", [](mps_model& m) { m.rhs[0][0] = "c1"; }, false, c_base, "", 'S', 'S'},
    {"an RHS set named like the objective", [](mps_model& m) { m.rhs[0][0] = "obj"; }, false, c_base, "", 'S', 'S'},
    {"a BOUNDS set named like a column",
     [](mps_model& m) {
         for (fields& f : m.bounds) f[1] = "x";
     },
     false, c_base, "", 'S', 'S'},
    {"two BOUNDS sets", [](mps_model& m) { m.bounds.push_back({"UP", "bnd2", "y", "1"}); }, false, c_base,
     "the BOUNDS set <bnd2> follows the set <bnd>", 'S', 'R'},
    // A '$' in the second pair's row place begins a comment (glpsol's column without entries).
    {"a column without entries as glpsol writes it",
     [](mps_model& m) { m.columns.push_back({"e", "c1", "0", "$ empty column"}); }, false, c_base, "", '-', 'S'},
    {"a comment after an RHS entry", [](mps_model& m) { m.rhs[0] = {"rhs", "c1", "4", "$ comment"}, m.rhs.push_back({"rhs", "c2", "3"}); },
     false, c_base, "", '-', 'S'},
    // Section words stand at the first column: columns may bear their names.
    {"columns named OBJSENSE, RANGES and RHS",
     [](mps_model& m) {
         for (const char* name : {"OBJSENSE", "RANGES", "RHS"})
             m.columns.insert(m.columns.begin() + 2, {name, "obj", "-1", "c1", "1"});
     },
     false, c_base, "", '-', 'S'},
    {"OBJSENSE over MAX at the first column", [](mps_model& m) { maximise(m), m.objsense = {"", "!MAX"}; }, false, 7,
     "", '-', 'R'},
    {"OBJSENSE over a word at the first column that is no sense", [](mps_model& m) { m.objsense = {"", "!MAXFOO"}; },
     true, 0, "unknown section <MAXFOO>", '-', 'R'},
    // A word after a bound's value would be lost: refused.
    {"a word after a bound's value", [](mps_model& m) { m.bounds[0].push_back("5"); }, true, 0, "", '-', '-'},
    // A section word indented by a blank is a data line of one word, which names no row: refused
    // on every reader (taken for a column or a set, the rows would lose their sides or ranges).
    {"RHS indented by a blank", [](mps_model& m) { m.edits = {{"\nRHS\n", "\n RHS\n"}}; }, true, 0,
     "line holds the one word <RHS>", 'R', 'R'},
    {"RANGES indented by a blank",
     [](mps_model& m) { m.ranges = {{"rng", "c1", "1"}}, m.edits = {{"\nRANGES\n", "\n RANGES\n"}}; }, true, 0,
     "line holds the one word <RANGES>", 'R', 'R'},
    {"a COLUMNS line of one word", [](mps_model& m) { m.columns.insert(m.columns.begin() + 1, {"w"}); }, true, 0,
     "the COLUMNS line holds the one word <w>", 'R', 'R'},
    // OBJNAME's name on its line reads as on the next line; a name no N row bears is refused.
    {"OBJNAME on its line naming the second N row",
     [](mps_model& m) { add_free_row(m), m.columns[1][2] = "-2", m.objname = "cost2", m.objname_on_line = true; },
     false, -13, "", '-', '-'},
    {"OBJNAME on its line naming the first N row",
     [](mps_model& m) { add_free_row(m), m.objname = "obj", m.objname_on_line = true; }, false, c_base, "", '-', '-'},
    {"OBJNAME naming no N row", [](mps_model& m) { add_free_row(m), m.objname = "nosuchrow"; }, true, 0,
     "OBJNAME names the objective <nosuchrow>, which no N row of the ROWS section bears", '-', '-'},
    {"OBJNAME on its line naming no N row",
     [](mps_model& m) { m.objname = "nosuchrow", m.objname_on_line = true; }, true, 0,
     "OBJNAME names the objective <nosuchrow>, which no N row of the ROWS section bears", '-', '-'},
    {"OBJNAME naming a constraint row", [](mps_model& m) { m.objname = "c1"; }, true, 0,
     "is declared again", '-', '-'},
    // "//" begins a comment at the first column only: an indented name may begin with it.
    {"a column named //w", [](mps_model& m) { m.columns.insert(m.columns.begin() + 2, {"//w", "obj", "-2", "c1", "1"}); },
     false, -11, "", '-', 'S'},
    {"a // comment at the first column", [](mps_model& m) { m.edits = {{"\nCOLUMNS\n", "\nCOLUMNS\n// a note\n"}}; },
     false, c_base, "", '-', '-'},
    // The markers wherever their words stand (`    MARKER                 'MARKER'                 'INTORG'`,
    // off the fixed layout's fields), and values past their field.
    {"marker lines with their words off the fields",
     [](mps_model& m) {
         m.columns[2] = {"MARKER", "", "   'MARKER'", "", "   'INTORG'"};
         m.columns[4] = {"MARKER", "", "   'MARKER'", "", "   'INTEND'"};
     },
     false, c_base, "", 'S', '-'},
    {"values in 19 characters", [](mps_model& m) { long_values(m); }, false, c_base, "", 'S', '-'},
    // An indented line before ROWS is in no section: refused on every reader (it was skipped
    // without a line); comment lines and blank lines there stay read.
    {"an indented line before NAME", [](mps_model& m) { m.edits = {{"NAME          m\n", " x y z\nNAME          m\n"}}; },
     true, 0, "the indented line <x y z> stands before the ROWS section", 'R', 'R'},
    {"an indented line after NAME", [](mps_model& m) { m.edits = {{"\nROWS\n", "\n    note\nROWS\n"}}; }, true, 0,
     "the indented line <note> stands before the ROWS section", '-', '-'},
    {"comment lines before NAME and ROWS",
     [](mps_model& m) { m.edits = {{"NAME          m\n", "* note\nNAME          m\n"}, {"\nROWS\n", "\n* note\nROWS\n"}}; },
     false, c_base, "", 'S', 'S'},
    // (the peers refuse a blank line before NAME)
    {"blank lines before NAME and ROWS",
     [](mps_model& m) { m.edits = {{"NAME          m\n", "\n   \nNAME          m\n"}, {"\nROWS\n", "\n  \nROWS\n"}}; },
     false, c_base, "", '-', '-'},
    // A bound line names a column, also after the first set's lines.
    {"a bound line of a type alone", [](mps_model& m) { m.bounds.push_back({"FX"}); }, true, 0, "", '-', '-'},
    // The sections stand in their order.
    {"RANGES before RHS", [](mps_model& m) { m.ranges = {{"rng", "c1", "1"}}, m.ranges_first = true; }, true, 0,
     "stands out of order or a second time", '-', 'R'},
};

// The line of the log of kind `tag` ("{ERROR}" or "{WARNG}") holding `what`, or "".
bool has_line(const std::string& log, const char* tag, const std::string& what) {
    for (size_t b = 0; b < log.size();) {
        size_t e = log.find('\n', b);
        if (e == std::string::npos) e = log.size();
        const std::string l = log.substr(b, e - b);
        if (l.find(tag) != std::string::npos && l.find(what) != std::string::npos) return true;
        b = e + 1;
    }
    return false;
}

// A model form with the names of a kind turned back to the plain ones.
model_form plain_names(const model_form& f, const name_kind& k) {
    std::map<std::string, std::string> back;
    for (const auto& [plain, spelt] : k.names) back[spelt] = plain;
    const auto name = [&](const std::string& n) { return back.count(n) != 0 ? back.at(n) : n; };
    model_form r;
    r.maximize = f.maximize;
    r.offset = f.offset;
    for (const auto& [n, c] : f.columns) r.columns[name(n)] = c;
    for (const auto& [terms, sense, value] : f.rows) {
        auto t = terms;
        for (auto& [n, v] : t) n = name(n);
        std::sort(t.begin(), t.end());
        r.rows.emplace(t, sense, value);
    }
    return r;
}

TEST(lp_mps_forms, every_form_reads_alike_on_both_roads_in_every_layout_and_name_kind) {
    app_test::scratch_dir dir;
    lp_test::env env;
    model_form plain_form; // of the form with plain names in the free layout
    for (const form& f : c_forms) {
        mps_model m = base();
        f.change(m);
        for (const name_kind& k : c_kinds) {
            for (const bool fixed : {false, true}) {
                if (!(fixed ? k.fixed_layout : k.free_layout)) continue;
                SCOPED_TRACE(std::string(f.name) + ", " + k.name + " names, " + (fixed ? "fixed" : "free") + " layout");
                const std::string text = text_of(m, k, fixed);
                SCOPED_TRACE(text);
                write_text("m.mps", text);
                const road_read system = read_by_system(env, "m.mps");
                const road_read highs = read_by_highs(env, "m.mps");
                // The fixed layout is read by HiGHS's fixed-format reader too, as it reads it.
                if (fixed) {
                    const road_read fixed_reader = read_by_highs_fixed(env, "m.mps");
                    EXPECT_EQ(fixed_reader.ok, highs.ok) << fixed_reader.log;
                    if (fixed_reader.ok && highs.ok) {
                        EXPECT_EQ(text_of(form_of(fixed_reader.model)), text_of(form_of(highs.model)));
                    }
                    if (*f.line != '\0') {
                        EXPECT_TRUE(has_line(fixed_reader.log, f.refused ? "{ERROR}" : "{WARNG}", f.line))
                            << fixed_reader.log;
                    }
                }
                if (f.refused) {
                    EXPECT_FALSE(highs.ok);
                    EXPECT_TRUE(has_line(highs.log, "{ERROR}", f.line)) << highs.log;
                    // The system's reader takes no names with blanks: it refuses those files anyway.
                    EXPECT_FALSE(system.ok);
                    if (std::string(k.name) != "blank") {
                        EXPECT_TRUE(has_line(system.log, "{ERROR}", f.line)) << system.log;
                    }
                    continue;
                }
                EXPECT_TRUE(highs.ok) << highs.log;
                if (!highs.ok) continue;
                const model_form got = plain_names(form_of(highs.model), k);
                if (std::string(k.name) == "plain" && !fixed) {
                    plain_form = got;
                } else {
                    EXPECT_EQ(text_of(got), text_of(plain_form));
                }
                if (*f.line != '\0') {
                    EXPECT_TRUE(has_line(highs.log, "{WARNG}", f.line)) << highs.log;
                }
                const outcome answer = solve(highs.model);
                if (f.optimum != 0.0) {
                    EXPECT_EQ(answer.status, HighsModelStatus::kOptimal);
                    EXPECT_NEAR(answer.objective, f.optimum, 1e-9);
                }
                if (std::string(k.name) == "blank") {
                    EXPECT_FALSE(system.ok); // names hold no blanks on the system's road
                    continue;
                }
                EXPECT_TRUE(system.ok) << system.log;
                if (!system.ok) continue;
                EXPECT_EQ(text_of(plain_names(form_of(system.model), k)), text_of(got));
                if (*f.line != '\0') {
                    EXPECT_TRUE(has_line(system.log, "{WARNG}", f.line)) << system.log;
                }
            }
        }
    }
}

// The model's name is the word after NAME on every MPS reader (cbc's free MPS writes `NAME d3
// FREE`), and a file without one is named by its file; HiGHS's road named every model by its file,
// the system's took the rest of the line.
TEST(lp_mps_forms, the_model_is_named_by_the_word_after_name_on_every_reader) {
    app_test::scratch_dir dir;
    lp_test::env env;
    const struct {
        const char* line;
        const char* name;
    } cases[] = {{"NAME d3 FREE", "d3"}, {"NAME          d3", "d3"}, {"name d3", "d3"}, {"NAME", "m"}, {"", "m"}};
    std::string body = text_of(base(), c_kinds[0], true);
    body.erase(0, body.find('\n') + 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        write_text("m.mps", (*c.line != '\0' ? std::string(c.line) + "\n" : std::string()) + body);
        for (const road_read& r : {read_by_system(env, "m.mps"), read_by_highs(env, "m.mps"),
                                   read_by_highs_fixed(env, "m.mps")}) {
            EXPECT_TRUE(r.ok) << r.log;
            EXPECT_EQ(r.model.lp_.model_name_, c.name);
        }
    }
}

// The peers on each form in the fixed layout with plain names: refused where the table says so,
// else the roads' optimum where it says 'S'.
TEST(lp_mps_forms, the_peers_read_each_form_as_the_table_says) {
    app_test::scratch_dir dir;
    for (const peer& p : c_peers) {
        if (!on_path(p.program)) {
            std::printf("%s is not installed (package %s): its readings are not checked\n", p.program, p.package);
            continue;
        }
        for (const form& f : c_forms) {
            mps_model m = base();
            f.change(m);
            const char expected = p.read == cbc_reads ? f.cbc : f.glpsol;
            if (expected == '-') continue;
            SCOPED_TRACE(std::string(p.name) + ": " + f.name);
            write_text("peer.mps", text_of(m, c_kinds[0], true));
            const peer_reading r = p.read("peer.mps", false);
            if (expected == 'R') {
                EXPECT_TRUE(r.verdict == peer_verdict::refused || r.answer.status != HighsModelStatus::kOptimal)
                    << r.output;
                continue;
            }
            ASSERT_EQ(r.verdict, peer_verdict::answered) << r.output;
            const double want = f.refused ? c_base : f.optimum;
            EXPECT_EQ(r.answer.status, HighsModelStatus::kOptimal);
            EXPECT_NEAR(r.answer.objective, want, 1e-6);
        }
    }
}

} // namespace

namespace {

// Texts whose first reading could misname their fault: a fixed-format MPS file read as free format
// (the system's reader takes names without blanks), and an LP text whose End is indented, which is
// no keyword but no cut either. Each line is on the road named; `highs_reads`: HiGHS's reader reads
// the file as a model.
struct named_refusal {
    const char* what;
    const char* file;
    const char* text;
    const char* system_line;
    bool highs_reads;
    const char* highs_line; // "" when it reads the file
};

const named_refusal c_named_refusals[] = {
    {"names with blanks", "f.mps",
     "NAME          m\nROWS\n N  obj\n L  c 1\nCOLUMNS\n    x a       obj       -1             c 1       1\n"
     "RHS\n    rhs       c 1       4\nBOUNDS\n UP bnd       x a       10\nENDATA\n",
     "the file may be in fixed format (names with blanks, or an empty set name), which HiGHS's reader reads "
     "(-vevo.use_zt_reader=false)",
     true, ""},
    // A fixed-layout line whose set-name field is blank is read by its fields; a free line without
    // a set name reads on HiGHS's road alone.
    {"an empty RHS set name", "f.mps",
     "NAME          m\nROWS\n N  obj\n L  c1\nCOLUMNS\n    x         obj       -1             c1        1\n"
     "RHS\n              c1        4\nENDATA\n",
     "", true, ""},
    {"a free RHS line without a set name", "f.mps",
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj -1 c1 1\nRHS\n c1 4\nENDATA\n",
     "line 8 holds 2 words, which no free-format line of its section holds", true, ""},
    {"the free-format neighbour", "f.mps",
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj -1 c1 1\nRHS\n rhs c1 4\nENDATA\n", "", true, ""},
    // A word after an RHS line's second pair would be lost (the fixed layout reads no column past
    // 61): refused.
    {"a word after an RHS line's second pair", "f.mps",
     "NAME m\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x obj -1 c1 1\nRHS\n rhs c1 4 c2 3 5\nENDATA\n",
     "the RHS line holds the word <5> after its second pair", false,
     "the RHS line holds other than a set name (or none) and one or two pairs"},
    // A vertical tab and a form feed are blanks before a value too.
    {"a vertical tab and a form feed before values", "f.mps",
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj\f-1 c1 1\nRHS\n rhs c1\v4\nENDATA\n", "", true, ""},
    {"an indented End", "f.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 4\n End\n",
     "line 5: the End keyword is indented, and a section keyword stands at its line's first column", false,
     "line 5: the End keyword is indented, and a section keyword stands at its line's first column"},
    {"a text cut before End", "f.lp", "Maximize\n obj: x\nSubject To\n c1: x <= 4\n", "so it is cut off", false,
     "so it is cut off"},
};

TEST(lp_mps_forms, refusals_name_their_fault_not_a_cut_or_a_number) {
    app_test::scratch_dir dir;
    lp_test::env env;
    for (const named_refusal& c : c_named_refusals) {
        SCOPED_TRACE(c.what);
        write_text(c.file, c.text);
        const road_read system = read_by_system(env, c.file);
        const road_read highs = read_by_highs(env, c.file);
        EXPECT_EQ(system.ok, *c.system_line == '\0') << system.log;
        if (*c.system_line != '\0') {
            EXPECT_TRUE(has_line(system.log, "{ERROR}", c.system_line)) << system.log;
        }
        EXPECT_EQ(highs.ok, c.highs_reads) << highs.log;
        if (*c.highs_line != '\0') {
            EXPECT_TRUE(has_line(highs.log, "{ERROR}", c.highs_line)) << highs.log;
        }
        if (std::string(c.what) == "an indented End") {
            EXPECT_EQ(system.log.find("cut off"), std::string::npos) << system.log;
            EXPECT_EQ(highs.log.find("cut off"), std::string::npos) << highs.log;
        }
        if (c.highs_reads) {
            const outcome answer = solve(highs.model);
            EXPECT_EQ(answer.status, HighsModelStatus::kOptimal);
            EXPECT_NEAR(answer.objective, -4.0, 1e-9);
        }
    }
}

} // namespace
