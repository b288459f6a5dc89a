#pragma once
// A seeded generator of valid LP and MPS texts: a small random model (columns continuous, integer,
// binary or semi-continuous with every bound form; rows one-sided, equalities and ranged; a
// constant; either sense) written as CPLEX LP, free MPS or fixed MPS text in forms drawn at random:
// names of every character the LP format allows, first and later, names beginning with a section
// word, bracketed parts and '/'; the section words of each format in their spellings and cases;
// sections repeated in the orders the format allows; rows, objectives and bounds over lines;
// labels with their colon apart; every sense and bound form; numbers in their forms; tabs, CRLF,
// comments and blank lines; integer markers and every bound type; MPS files with card sequence
// numbers and fixed-layout files with blank set names; and for some LP texts, the text with a
// bracketed word where the format holds none (refused). Each text names the forms it holds; each form says which peers (glpsol, cbc)
// read it as written, and a form one of them does not read names the road table's row that lists
// it (docs/model-files.md).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Highs.h"
#include "tests/lp/peer_models.h"

namespace valid_texts {

enum class format { lp, free_mps, fixed_mps };

// How a peer reads a form: as written, not (it refuses it or reads another model), or at times
// (as its place in the text falls).
enum reads { yes, no, maybe };

// A form a text may hold: how each peer reads it, and for a form a peer does not always read as
// written, words of the road table's row listing it.
struct form {
    const char* name;
    reads glpsol, cbc;
    std::vector<std::string> table_row;
};

// The forms, by index (enum f below).
inline const std::vector<form>& forms() {
    static const std::vector<form> table = {
        {"LP names of the format's characters", yes, yes, {}},
        {"LP name beginning with '/'", yes, maybe, {"`/x`"}},
        {"LP name beginning with a period", no, yes, {"LP name beginning with a period"}},
        {"LP name with a bracketed part", no, yes, {"`bin[1]`"}},
        {"LP name beginning with a section word", yes, yes, {}},
        {"LP lines at the first column", yes, yes, {}},
        {"LP tabs for blanks", yes, maybe, {"LP tab for a blank"}},
        {"CRLF line ends", yes, yes, {}},
        {"LP ranged row", no, no, {"two-sided row"}},
        {"LP constant in the objective", no, maybe, {"LP constant in the objective"}},
        {"LP row without a label", yes, yes, {}},
        {"LP objective without a label", yes, yes, {}},
        {"LP objective or row over lines", yes, yes, {}},
        {"LP label's colon at the start of the next line", no, maybe, {"colon at the start of the next line"}},
        {"LP blank between a label and its colon", yes, yes, {}},
        {"LP senses < > =< =>", yes, no, {"`=<` and `=>`"}},
        {"LP two-sided bound", yes, yes, {}},
        {"LP upper bound with its number first (u >= x)", no, yes, {"LP upper bound with its number first"}},
        {"LP bound over lines", yes, yes, {}},
        {"LP bound sides -inf and +inf", yes, yes, {}},
        {"LP bound side infinity after a sign", yes, no, {"LP `inf` and `infinity` as bound sides"}},
        {"LP bound side inf without a sign", no, yes, {"LP `inf` and `infinity` as bound sides"}},
        {"LP free bound", yes, yes, {}},
        {"LP type section again after type sections", yes, yes, {}},
        {"LP type section before Bounds", no, yes, {"LP type section before `Bounds`"}},
        {"LP Semi-continuous section", no, no, {"LP `Semi-continuous` section"}},
        {"LP section words of both peers", yes, yes, {}},
        {"LP section words maximum, minimum, such that", yes, no,
         {"`maximum`, `minimum`, `such that`, `int`, `gen`, `bin`"}},
        {"LP Bounds twice in a row", no, yes, {"`Subject To` twice in a row"}},
        {"LP Subject To twice in a row", no, no, {"`Subject To` twice in a row"}},
        {"LP comments and blank lines", yes, yes, {}},
        {"LP objective text on its keyword's line", yes, yes, {}},
        {"numbers in their forms (3., 5e-1, 0.3E1)", yes, yes, {}},
        {"MPS names of any character", yes, yes, {}},
        {"MPS tabs between words", yes, yes, {}},
        {"MPS OBJSENSE MAX", no, no, {"MPS `OBJSENSE"}},
        {"MPS OBJSENSE MIN", no, yes, {"MPS `OBJSENSE"}},
        {"MPS RHS entry of the objective", no, yes, {"an RHS entry of the objective row"}},
        {"MPS ranged rows", yes, yes, {}},
        {"MPS bound types", yes, yes, {}},
        {"MPS integer markers", yes, yes, {}},
        {"MPS comment lines", yes, yes, {}},
        {"MPS fixed layout", yes, yes, {}},
        {"MPS card sequence numbers", yes, no, {"73-80"}},
        {"LP cost of 2^-51 or less", yes, no, {"2^-51"}},
        {"MPS cost of 2^-51 or less", no, no, {"2^-51"}},
        {"MPS data line beginning with a tab", yes, no, {"MPS tab between words"}},
        {"MPS marker line off the fields of the fixed layout", no, yes, {"wherever they stand"}},
        {"LP number without its leading zero (.5)", yes, maybe, {"LP number without its leading zero"}},
        {"LP section words int, gen, bin", yes, maybe, {"`maximum`, `minimum`, `such that`, `int`, `gen`, `bin`"}},
        {"LP line beginning at its first column with a name that begins a section word", maybe, yes,
         {"begins a section word"}},
        {"MPS marker where its columns already stand so", yes, yes, {}},
        {"free MPS card sequence numbers", no, no, {"73-80"}},
        {"MPS fixed layout with blank set names", yes, yes, {}},
    };
    return table;
}

// The forms' indexes in forms(), in its order.
enum f : size_t {
    lp_names, lp_slash_first, lp_period_first, lp_bracket, lp_section_word_name, lp_first_column, lp_tabs, crlf,
    lp_ranged, lp_constant, lp_unlabelled_row, lp_unlabelled_objective, lp_over_lines, lp_colon_next_line,
    lp_blank_colon, lp_loose_senses, lp_two_sided_bound, lp_number_first_bound, lp_bound_over_lines, lp_inf_sides,
    lp_signed_infinity, lp_bare_inf, lp_free, lp_types_again, lp_types_before_bounds, lp_semi, lp_words,
    lp_other_words, lp_bounds_twice, lp_subject_twice, lp_comments, lp_keyword_line, number_forms, mps_names,
    mps_tabs, mps_objsense_max, mps_objsense_min, mps_offset, mps_ranged, mps_bound_types, mps_markers,
    mps_comments, mps_fixed, mps_sequence, lp_tiny_cost, mps_tiny_cost, mps_leading_tab, mps_fixed_tool_marker,
    lp_no_leading_zero, lp_short_words, lp_keyword_prefix, mps_marker_again, mps_free_sequence, mps_blank_set,
    form_count
};

// A model: columns of a kind (0 continuous, 1 integer, 2 binary, 3 semi-continuous), rows with
// their terms; a row without a label is named apart (its readers make up its name).
struct column {
    std::string name;
    double lower, upper;
    int kind;
    double cost;
};
struct row {
    std::string name;
    bool labelled;
    double lower, upper;
    std::vector<std::pair<size_t, double>> terms;
};
struct model {
    bool maximize = false;
    double offset = 0.0;
    std::string objective = "obj";
    std::vector<column> cols;
    std::vector<row> rows;
};

// The model in name terms, as a reader must give it; the labels its rows bear.
inline peer_models::canon canon_of(const model& m) {
    peer_models::canon c;
    c.maximize = m.maximize;
    c.offset = m.offset;
    for (const column& col : m.cols) {
        c.cols[col.name] = {col.lower, col.upper, col.kind == 1 || col.kind == 2, col.cost};
        c.col_order.push_back(col.name);
        if (col.kind == 3) c.semi[col.name] = static_cast<int>(HighsVarType::kSemiContinuous);
    }
    for (const row& r : m.rows) {
        c.rows[r.name] = {r.lower, r.upper};
        c.row_order.push_back(r.name);
        for (const auto& [j, v] : r.terms) c.entries[{r.name, m.cols[j].name}] = v;
    }
    return c;
}

inline std::set<std::string> labels_of(const model& m) {
    std::set<std::string> labels;
    for (const row& r : m.rows)
        if (r.labelled) labels.insert(r.name);
    return labels;
}

// A generated text: its file name, its body, the model it holds and the forms it holds.
struct text {
    std::string file;
    std::string body;
    model m;
    std::set<size_t> held;
    // For some LP texts, the text with a bracketed word where the format holds none, which every
    // road refuses naming its line (bracketed_line), as glpsol does; empty for the others.
    std::string bracketed;
    size_t bracketed_line = 0;
    // How a peer reads the text: not where one of its forms is not read, else at times where one
    // is read at times, else as written.
    reads read_by(reads form::*peer) const {
        reads r = yes;
        for (size_t k : held) {
            if (forms()[k].*peer == no) return no;
            if (forms()[k].*peer == maybe) r = maybe;
        }
        return r;
    }
    std::string form_names() const {
        std::string t;
        for (size_t k : held) t += std::string(t.empty() ? "" : "; ") + forms()[k].name;
        return t;
    }
};

class generator {
public:
    generator(unsigned seed, format kind) : random_(seed), kind_(kind) {}

    text make(const std::string& stem) {
        text t;
        held_ = &t.held;
        // Two texts in five hold only forms both peers read, so that the peers read them whole.
        common_ = chance(40);
        tabs_ = chance(20) && may(f::lp_tabs);
        t.m = make_model();
        t.file = stem + (kind_ == format::lp ? ".lp" : kind_ == format::free_mps ? ".mps" : "_fixed.mps");
        t.body = kind_ == format::lp ? lp_text(t.m) : mps_text(t.m, kind_ == format::fixed_mps);
        if (kind_ == format::lp && chance(12)) bracketed(t);
        return t;
    }

private:
    std::mt19937 random_;
    format kind_;
    // The LP text's lines, and where its constraints and Bounds keywords stand in them.
    std::vector<std::string> lp_lines_;
    size_t rows_at_ = 0;
    size_t bounds_at_ = 0;

    // The text with a bracketed word where the format holds none: a term's (`x + [a]`, `[ab] x`,
    // of any length, `[]` too) in a row of its own after the constraints keyword, or a bound's name
    // (`[4,5] <= 3`) after the Bounds keyword; the line it stands in.
    void bracketed(text& t) {
        static const std::vector<std::string> c_words = {"[a]", "[ab]", "[]", "[abc]", "[1,2]", "[4,5]"};
        const std::string word = one_of(c_words);
        const std::string& x = t.m.cols[0].name;
        std::vector<std::string> lines = lp_lines_;
        size_t at = rows_at_;
        std::string line;
        if (bounds_at_ != 0 && chance(35)) {
            at = bounds_at_;
            line = " " + word + (chance(50) ? " <= 3" : " >= -1");
        } else {
            const std::string label = unique("qb");
            line = " " + label + ": " + (chance(50) ? x + " + " + word : word + " " + x) + " <= 4";
        }
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at) + 1, line);
        size_t number = 1;
        for (size_t k = 0; k <= at; ++k) number += 1 + static_cast<size_t>(std::count(lines[k].begin(), lines[k].end(), '\n'));
        t.bracketed = join(lines);
        t.bracketed_line = number;
    }
    std::set<size_t>* held_ = nullptr;
    std::set<std::string> used_;
    // Whether the text's blanks may be tabs, and whether it holds only forms both peers read.
    bool tabs_ = false;
    bool common_ = false;
    // Whether the text may hold a form.
    bool may(size_t form) const { return !common_ || (forms()[form].glpsol == yes && forms()[form].cbc == yes); }

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
    template <class T>
    const T& one_of(const std::vector<T>& items) {
        return items[static_cast<size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    }
    void hold(size_t form) { held_->insert(form); }

    // ---- Names.

    static bool is_word(std::string name, const std::vector<const char*>& words) {
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* w : words)
            if (name == w) return true;
        return false;
    }

    // A name no other one of the model bears, and no word the formats read otherwise.
    std::string unique(std::string name) {
        static const std::vector<const char*> c_words = {
            "max", "maximize", "maximum", "min", "minimize", "minimum", "subject", "subj", "such", "st", "s.t.",
            "st.", "bound", "bounds", "int", "integer", "integers", "gen", "general", "generals", "bin", "binary",
            "binaries", "semi", "semis", "semi-continuous", "sos", "end", "free", "inf", "infinity", "nan", "to",
            "that", "obj", "rhs", "rng", "bnd", "marker"};
        // cbc names the columns it renames x0, x1, ...
        const auto made_up = [](const std::string& n) {
            return n.size() > 1 && n[0] == 'x' && n.find_first_not_of("0123456789", 1) == std::string::npos;
        };
        // Names alike a name made up for a row without one (r_0, HiGHS_R0) are kept apart too.
        if (name.compare(0, 2, "r_") == 0 || name.compare(0, 7, "HiGHS_R") == 0) name = "q" + name;
        while (is_word(name, c_words) || used_.count(name) != 0 || made_up(name))
            name += static_cast<char>('a' + pick(0, 25));
        used_.insert(name);
        return name;
    }

    std::string letters(int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += static_cast<char>((chance(80) ? 'a' : 'A') + pick(0, 25));
        return s;
    }

    // An LP name: a first character the format allows (a letter, one of !"#$%&(),;?@_`'{}|~, '/'
    // or a period before a letter), later ones also digits, periods and '/', at times a
    // bracketed part; at times the start of a section word; two characters at least (glpsol takes
    // a name of one letter at a line's first column for a section word). None ends in ';', which
    // HiGHS's reader takes for a line end there. The forms a name holds are held where it is
    // written (name_forms).
    std::string lp_name() {
        static const std::string c_first = "!\"#$%&(),;?@_`'{}|~";
        static const std::string c_later = "!\"#$%&()/,.;?@_`'{}|~0123456789";
        static const std::vector<std::string> c_section_starts = {"bin", "int", "st", "max", "min", "gen",
                                                                  "end", "bounds", "subject", "free", "semi"};
        std::string name;
        const int first = pick(1, 100);
        if (first <= 8 && may(f::lp_slash_first)) {
            name = "/";
        } else if (first <= 12 && may(f::lp_period_first)) {
            name = ".";
        } else if (first > 12 && first <= 25) {
            name = one_of(c_section_starts);
        } else if (first <= 40) {
            name = std::string(1, c_first[static_cast<size_t>(pick(0, static_cast<int>(c_first.size()) - 1))]);
        }
        name += letters(name.empty() ? 2 : 1);
        for (int k = pick(0, 4); k > 0; --k)
            name += chance(60) ? letters(1)
                               : std::string(1, c_later[static_cast<size_t>(pick(0, static_cast<int>(c_later.size()) - 1))]);
        if (chance(10) && may(f::lp_bracket)) {
            static const std::vector<std::string> c_parts = {"[1]", "[12]", "[1,2]", "[]", "[a]"};
            name += one_of(c_parts);
        }
        while (!name.empty() && name.back() == ';') name.pop_back();
        return unique(name);
    }

    // The forms an LP name holds, held where the text holds the name.
    const std::string& name_forms(const std::string& name) {
        static const std::string c_letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
        if (name[0] == '/') hold(f::lp_slash_first);
        if (name[0] == '.') hold(f::lp_period_first);
        if (name.find('[') != std::string::npos) hold(f::lp_bracket);
        if (name.find_first_not_of(c_letters + "[]0123456789,") != std::string::npos) hold(f::lp_names);
        static const std::vector<std::string> c_section_starts = {"bin", "int", "st", "max", "min", "gen",
                                                                  "end", "bounds", "subject", "free", "semi"};
        for (const std::string& w : c_section_starts)
            if (name.compare(0, w.size(), w) == 0) hold(f::lp_section_word_name);
        return name;
    }

    // An MPS name: any characters but blanks; none begins with '$' or '*' (which begin comments
    // there) or a quote, and a fixed-layout one has 8 characters at most.
    std::string mps_name(bool fixed) {
        static const std::string c_chars = "!\"#%&()/,.;?@_`'{}|~[]<>=+-^:0123456789";
        std::string name = letters(1);
        const int more = fixed ? pick(0, 6) : pick(0, 10);
        for (int k = 0; k < more; ++k) {
            if (chance(65)) {
                name += letters(1);
            } else {
                name += c_chars[static_cast<size_t>(pick(0, static_cast<int>(c_chars.size()) - 1))];
                hold(f::mps_names);
            }
        }
        if (fixed && name.size() > 7) name.resize(7);
        name = unique(name);
        while (fixed && name.size() > 8) name = unique(letters(pick(2, 6)));
        return name;
    }

    // ---- Numbers.

    double value(int lo, int hi) { return pick(lo * 4, hi * 4) / 4.0; }

    // A number's text: its shortest form, or at times 3. .5 5e-1 0.3E1 forms of it.
    std::string number(double v) {
        char text[40];
        std::snprintf(text, sizeof text, "%.15g", v);
        std::string t = text;
        if (!std::isfinite(v) || t.find('e') != std::string::npos || !chance(25)) return t;
        hold(f::number_forms);
        switch (pick(0, 3)) {
        case 0:
            if (t.find('.') == std::string::npos && t.find('e') == std::string::npos) return t + ".";
            return t;
        case 1:
            if ((t.compare(0, 2, "0.") != 0 && t.compare(0, 3, "-0.") != 0) || !may(f::lp_no_leading_zero)) return t;
            // cbc reads such a coefficient of LP text (.5 x) as a name and refuses such a bound.
            if (kind_ == format::lp) hold(f::lp_no_leading_zero);
            return t[0] == '-' ? "-" + t.substr(2) : t.substr(1);
        case 2:
            std::snprintf(text, sizeof text, "%.15ge-1", v * 10);
            return text;
        default:
            std::snprintf(text, sizeof text, "%.15gE1", v / 10);
            return std::strtod(text, nullptr) == v ? std::string(text) : t;
        }
    }

    // ---- The model.

    model make_model() {
        model m;
        const bool lp = kind_ == format::lp;
        m.maximize = chance(50) && (lp || may(f::mps_objsense_max));
        m.offset = chance(30) && may(lp ? f::lp_constant : f::mps_offset) ? value(-9, 9) : 0.0;
        const int n = pick(2, 5);
        for (int j = 0; j < n; ++j) {
            column c;
            c.name = lp ? lp_name() : mps_name(kind_ == format::fixed_mps);
            c.kind = chance(55) ? 0 : chance(50) ? 1 : chance(70) ? 2 : (lp && may(f::lp_semi) ? 3 : 1);
            c.cost = chance(15) ? 0.0 : value(-3, 3);
            if (chance(3) && may(lp ? f::lp_tiny_cost : f::mps_tiny_cost)) {
                c.cost = lp ? 1e-300 : (chance(50) ? 1e-300 : -1e-20);
                hold(lp ? f::lp_tiny_cost : f::mps_tiny_cost);
            }
            const double inf = kHighsInf;
            switch (c.kind == 2 ? 9 : pick(0, 6)) {
            case 0: c.lower = 0, c.upper = inf; break;
            case 1: c.lower = value(-5, 0), c.upper = value(1, 6); break;
            case 2: c.lower = value(1, 3), c.upper = inf; break;
            case 3: c.lower = -inf, c.upper = value(-3, 5); break;
            case 4: c.lower = -inf, c.upper = inf; break;
            case 5: c.lower = c.upper = value(-2, 2); break;
            case 6: c.lower = 0, c.upper = value(1, 6); break;
            default: c.lower = 0, c.upper = 1; break;
            }
            // An integer column has whole bounds, not fixed (glpsol rounds a bound, and cbc's
            // export writes a fixed column without its type); in MPS text it has finite bounds (the
            // roads read one without bounds apart). A semi-continuous one has a finite upper bound
            // and a lower one above 0.
            if (c.kind == 1) {
                if (std::isfinite(c.lower)) c.lower = std::floor(c.lower);
                if (std::isfinite(c.upper)) c.upper = std::floor(c.upper);
                if (c.lower == c.upper) c.upper = c.lower + pick(1, 4);
                if (!lp && !std::isfinite(c.lower)) c.lower = std::isfinite(c.upper) ? c.upper - pick(1, 4) : pick(-4, 0);
                if (!lp && !std::isfinite(c.upper)) c.upper = c.lower + pick(1, 5);
            }
            if (c.kind == 3) c.lower = value(1, 2), c.upper = c.lower + value(1, 3);
            m.cols.push_back(c);
        }
        // One cost at least is no zero (a reading of another sense is another model).
        if (std::all_of(m.cols.begin(), m.cols.end(), [](const column& c) { return c.cost == 0.0; }))
            m.cols[0].cost = 1.0;
        m.objective = lp ? lp_name() : mps_name(kind_ == format::fixed_mps);
        const int rows = pick(1, 4);
        for (int i = 0; i < rows; ++i) {
            row r;
            r.labelled = !lp || chance(80);
            r.name = r.labelled ? (lp ? lp_name() : mps_name(kind_ == format::fixed_mps)) : "#row" + std::to_string(i);
            for (int j = 0; j < n; ++j)
                if (chance(60)) r.terms.emplace_back(static_cast<size_t>(j), chance(70) ? double(pick(1, 3) * (chance(50) ? 1 : -1)) : value(-3, 3));
            r.terms.erase(std::remove_if(r.terms.begin(), r.terms.end(), [](const auto& t) { return t.second == 0.0; }),
                          r.terms.end());
            if (r.terms.empty()) r.terms.emplace_back(static_cast<size_t>(pick(0, n - 1)), 1.0);
            const double side = value(-10, 10);
            switch (pick(0, 3)) {
            case 0: r.lower = -kHighsInf, r.upper = side; break;
            case 1: r.lower = side, r.upper = kHighsInf; break;
            case 2: r.lower = r.upper = side; break;
            default:
                r.lower = side;
                r.upper = lp && !may(f::lp_ranged) ? kHighsInf : side + value(1, 6);
                break;
            }
            m.rows.push_back(r);
        }
        // A column of cost 0 has an entry (cbc's export leaves out a column of neither).
        for (size_t j = 0; j < m.cols.size(); ++j) {
            bool entry = m.cols[j].cost != 0.0;
            for (const row& r : m.rows)
                for (const auto& t : r.terms) entry = entry || t.first == j;
            if (!entry) m.rows[static_cast<size_t>(pick(0, rows - 1))].terms.emplace_back(j, 1.0);
        }
        return m;
    }

    // ---- CPLEX LP text.

    // A line of the text: its indent (a blank, a tab, or none), its words.
    std::string indent() {
        if (chance(15)) {
            hold(f::lp_first_column);
            return "";
        }
        if (tabs_ && chance(30)) {
            hold(f::lp_tabs);
            return "\t";
        }
        return " ";
    }
    std::string blank() {
        if (tabs_ && chance(20)) {
            hold(f::lp_tabs);
            return "\t";
        }
        return " ";
    }

    // The terms of a row or the objective, split into pieces that lines may hold.
    std::vector<std::string> terms_of(const std::vector<std::pair<size_t, double>>& terms, const model& m) {
        std::vector<std::string> pieces;
        for (size_t k = 0; k < terms.size(); ++k) {
            const auto& [j, v] = terms[k];
            const std::string name = name_forms(m.cols[j].name);
            const double a = std::fabs(v);
            std::string t;
            if (k > 0 || v < 0) t = std::string(v < 0 ? "-" : "+") + blank();
            if (a != 1.0 || chance(30)) t += number(a) + blank();
            pieces.push_back(t + name);
        }
        return pieces;
    }

    // Pieces joined on lines: at times a piece begins the next line.
    void put_pieces(std::vector<std::string>& lines, std::string first, const std::vector<std::string>& pieces) {
        std::string line = std::move(first);
        for (const std::string& p : pieces) {
            if (!line.empty() && line.find_first_not_of(" \t") != std::string::npos && chance(15)) {
                hold(f::lp_over_lines);
                lines.push_back(line);
                line = indent();
                // A line of a piece alone at the first column begins with a sign or a name; a name
                // there is no section word (none is one).
            } else if (!line.empty() && line.find_first_not_of(" \t") != std::string::npos) {
                line += blank();
            }
            line += p;
        }
        lines.push_back(line);
    }

    std::string inf_text(bool negative) {
        if (!negative && chance(15) && may(f::lp_bare_inf)) {
            hold(f::lp_bare_inf);
            return "inf";
        }
        if (chance(20) && may(f::lp_signed_infinity)) {
            hold(f::lp_signed_infinity);
            return negative ? "-infinity" : "+infinity";
        }
        hold(f::lp_inf_sides);
        return negative ? "-inf" : "+inf";
    }

    // The bounds of a column, one element each (a bound over lines holds '\n').
    void bound_lines(std::vector<std::string>& lines, const column& c) {
        const double inf = kHighsInf;
        const std::string x = c.name;
        std::vector<std::vector<std::string>> bounds; // each a bound's words
        if (c.kind == 2) return;
        if (c.lower == c.upper) {
            bounds.push_back({x, "=", number(c.lower)});
        } else if (c.lower == -inf && c.upper == inf) {
            if (chance(60)) {
                hold(f::lp_free);
                bounds.push_back({x, "free"});
            } else {
                hold(f::lp_two_sided_bound);
                bounds.push_back({inf_text(true), "<=", x, "<=", inf_text(false)});
            }
        } else if (std::isfinite(c.lower) && std::isfinite(c.upper) && chance(60)) {
            hold(f::lp_two_sided_bound);
            bounds.push_back({number(c.lower), "<=", x, "<=", number(c.upper)});
        } else {
            if (c.lower != 0.0 || chance(10)) {
                const std::string l = c.lower == -inf ? inf_text(true) : number(c.lower);
                if (chance(20)) {
                    bounds.push_back({l, "<=", x});
                } else {
                    bounds.push_back({x, ">=", l});
                }
            }
            if (c.upper != inf || chance(10)) {
                const std::string u = c.upper == inf ? inf_text(false) : number(c.upper);
                if (chance(20) && may(f::lp_number_first_bound)) {
                    hold(f::lp_number_first_bound);
                    bounds.push_back({u, ">=", x});
                } else {
                    bounds.push_back({x, "<=", u});
                }
            }
        }
        for (std::vector<std::string>& b : bounds) {
            if (chance(10) && (b[1] == "<=" || b[1] == ">=") && may(f::lp_loose_senses)) {
                hold(f::lp_loose_senses);
                for (std::string& w : b) w = w == "<=" ? (chance(50) ? "<" : "=<") : w == ">=" ? (chance(50) ? ">" : "=>") : w;
            }
            // A bound over lines: a word (not the first) begins the next line. A bound is one element
            // of `lines`, its lines apart by '\n'.
            std::string line = indent();
            for (size_t k = 0; k < b.size(); ++k) {
                if (k > 0 && chance(12)) {
                    hold(f::lp_bound_over_lines);
                    line += "\n" + indent();
                } else if (k > 0) {
                    line += blank();
                }
                line += b[k];
            }
            lines.push_back(line);
        }
    }

    std::string keyword(const std::vector<const char*>& common, const std::vector<const char*>& others) {
        hold(f::lp_words);
        if (!others.empty() && chance(10) && may(f::lp_other_words) && may(f::lp_short_words)) {
            const std::string w = one_of(std::vector<std::string>(others.begin(), others.end()));
            hold(w.size() <= 3 ? f::lp_short_words : f::lp_other_words);
            return w;
        }
        return one_of(std::vector<std::string>(common.begin(), common.end()));
    }

    std::string lp_text(model& m) {
        std::vector<std::string> lines;
        const auto comment = [&]() {
            if (!chance(8)) return;
            hold(f::lp_comments);
            lines.push_back(chance(50) ? "\\ a comment" : "");
        };
        comment();
        const std::string sense =
            m.maximize ? keyword({"Maximize", "MAXIMIZE", "maximize", "Max", "max", "MAX"}, {"Maximum", "maximum"})
                       : keyword({"Minimize", "MINIMIZE", "minimize", "Min", "min", "MIN"}, {"Minimum", "minimum"});
        std::vector<std::pair<size_t, double>> costs;
        for (size_t j = 0; j < m.cols.size(); ++j) costs.emplace_back(j, m.cols[j].cost);
        std::vector<std::string> pieces = terms_of(costs, m);
        // A cost of 0 is written (every column stands in the objective, in the model's order).
        for (size_t j = 0; j < m.cols.size(); ++j)
            if (m.cols[j].cost == 0.0) pieces[j] = (j > 0 ? "+ 0 " : "0 ") + m.cols[j].name;
        if (m.offset != 0.0) {
            hold(f::lp_constant);
            pieces.push_back(std::string(m.offset < 0 ? "- " : "+ ") + number(std::fabs(m.offset)));
        }
        std::string label;
        if (chance(80)) {
            label = name_forms(m.objective) + (chance(15) ? " :" : ":") + blank();
            if (label.find(" :") != std::string::npos) hold(f::lp_blank_colon);
        } else {
            hold(f::lp_unlabelled_objective);
        }
        if (!label.empty() && chance(15)) {
            hold(f::lp_keyword_line);
            put_pieces(lines, sense + " " + label, pieces);
        } else {
            lines.push_back(sense);
            put_pieces(lines, indent() + label, pieces);
        }
        comment();
        const auto subject_to = [&]() {
            return keyword({"Subject To", "subject to", "SUBJECT TO", "Subject to", "st", "ST", "s.t.", "st."},
                           {"such that"});
        };
        lines.push_back(subject_to());
        rows_at_ = lines.size() - 1;
        for (size_t i = 0; i < m.rows.size(); ++i) {
            const row& r = m.rows[i];
            if (i > 0 && chance(4) && may(f::lp_subject_twice)) {
                hold(f::lp_subject_twice);
                lines.push_back(subject_to());
            }
            std::vector<std::string> p = terms_of(r.terms, m);
            std::string first = indent();
            if (r.labelled) {
                name_forms(r.name);
                const int colon = pick(1, 100);
                if (colon <= 10 && may(f::lp_colon_next_line)) {
                    hold(f::lp_colon_next_line);
                    lines.push_back(first + r.name);
                    first = indent() + ":" + blank();
                } else if (colon <= 20) {
                    hold(f::lp_blank_colon);
                    first += r.name + " :" + blank();
                } else {
                    first += r.name + ":" + blank();
                }
            } else {
                hold(f::lp_unlabelled_row);
            }
            if (std::isfinite(r.lower) && std::isfinite(r.upper) && r.lower != r.upper) {
                hold(f::lp_ranged);
                first += number(r.lower) + blank() + "<=" + blank();
                p.push_back("<= " + number(r.upper));
            } else {
                std::string s = r.lower == r.upper ? "=" : std::isfinite(r.upper) ? "<=" : ">=";
                if (s != "=" && chance(10) && may(f::lp_loose_senses)) {
                    hold(f::lp_loose_senses);
                    s = s == "<=" ? (chance(50) ? "<" : "=<") : (chance(50) ? ">" : "=>");
                }
                const std::string side = number(std::isfinite(r.upper) ? r.upper : r.lower);
                if (chance(15)) {
                    p.push_back(s);
                    p.push_back(side);
                } else {
                    p.push_back(s + blank() + side);
                }
            }
            put_pieces(lines, first, p);
            comment();
        }
        // Bounds, and the type sections: at times before Bounds, at times given again after one
        // another.
        std::vector<std::string> bounds;
        for (const column& c : m.cols) bound_lines(bounds, c);
        std::vector<std::pair<int, std::string>> typed; // type section code, name
        for (const column& c : m.cols)
            if (c.kind != 0) typed.emplace_back(c.kind, c.name);
        std::vector<std::string> types;
        int last = 0;
        for (size_t k = 0; k < typed.size(); ++k) {
            const auto& [kind, name] = typed[k];
            if (kind != last || (k > 0 && chance(15))) {
                if (kind == last || std::count_if(typed.begin(), typed.begin() + k, [&](const auto& t) { return t.first == kind; }) > 0)
                    hold(f::lp_types_again);
                if (kind == 3) hold(f::lp_semi);
                types.push_back(kind == 1   ? keyword({"General", "Generals", "GENERALS", "Integers", "Integer"}, {"int", "Int", "gen"})
                                : kind == 2 ? keyword({"Binary", "Binaries", "BINARY", "binaries"}, {"bin"})
                                            : std::string(one_of(std::vector<std::string>{"Semi-continuous", "semi-continuous", "Semis", "semi"})));
                last = kind;
                types.push_back(indent() + name);
            } else if (chance(50)) {
                types.back() += blank() + name;
            } else {
                types.push_back(indent() + name);
            }
        }
        const bool types_first = !types.empty() && !bounds.empty() && chance(15) && may(f::lp_types_before_bounds);
        if (types_first) {
            hold(f::lp_types_before_bounds);
            lines.insert(lines.end(), types.begin(), types.end());
        }
        if (!bounds.empty()) {
            const auto bounds_word = [&]() { return keyword({"Bounds", "BOUNDS", "bounds", "Bound", "bound"}, {}); };
            lines.push_back(bounds_word());
            bounds_at_ = lines.size() - 1;
            for (size_t k = 0; k < bounds.size(); ++k) {
                if (k > 0 && chance(5) && may(f::lp_bounds_twice)) {
                    hold(f::lp_bounds_twice);
                    lines.push_back(bounds_word());
                }
                lines.push_back(bounds[k]);
            }
        }
        if (!types_first) lines.insert(lines.end(), types.begin(), types.end());
        lines.push_back(keyword({"End", "end", "END"}, {}));
        // glpsol takes a word at a line's first column that begins a section word (`maxi`, `gene`,
        // `IN`, `bo`) for that section word: such a line is indented in a text of common forms.
        static const std::vector<std::string> c_section_words = {
            "maximize", "minimize", "maximum", "minimum", "subject", "such", "s.t.", "bounds", "generals",
            "integers", "binaries", "semi-continuous", "semis", "end"};
        for (std::string& l : lines) {
            if (l.empty() || l[0] == ' ' || l[0] == '\t' || l[0] == '\\') continue;
            std::string word = l.substr(0, l.find_first_of(" \t:+-<>=\n"));
            if (word.size() < 2) continue;
            for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            bool prefix = false;
            for (const std::string& w : c_section_words) prefix = prefix || (w.compare(0, word.size(), word) == 0 && w != word);
            if (!prefix || is_word(word, {"max", "min", "st", "bound", "general", "integer", "binary", "semi"})) continue;
            if (may(f::lp_keyword_prefix)) {
                hold(f::lp_keyword_prefix);
            } else {
                l = " " + l;
            }
        }
        lp_lines_ = lines;
        return join(lines);
    }

    std::string join(const std::vector<std::string>& lines) {
        const bool windows = chance(15);
        if (windows) hold(f::crlf);
        std::string t;
        for (const std::string& l : lines) {
            for (const char c : l) t += c == '\n' ? std::string(windows ? "\r\n" : "\n") : std::string(1, c);
            t += windows ? "\r\n" : "\n";
        }
        return t;
    }

    // ---- MPS text.

    // The words of a data line: free layout, blanks (or tabs) between them; fixed layout, in the
    // fields of its section.
    std::string mps_line(bool fixed, const std::vector<std::string>& words, bool bounds = false, bool rows = false) {
        if (!fixed) {
            std::string line = " ";
            if (tabs_ && chance(10) && may(f::mps_leading_tab)) {
                hold(f::mps_leading_tab);
                line = "\t";
            }
            for (size_t k = 0; k < words.size(); ++k) {
                if (k > 0) {
                    if (tabs_ && chance(30)) {
                        hold(f::mps_tabs);
                        line += "\t";
                    } else {
                        line += std::string(static_cast<size_t>(pick(1, 3)), ' ');
                    }
                }
                line += words[k];
            }
            return line;
        }
        // 0-based starts: ROWS type 1, name 4; BOUNDS type 1, set 4, column 14, value 24; others
        // name 4, row 14, value 24, row 39, value 49.
        static const size_t c_rows[] = {1, 4};
        static const size_t c_bounds[] = {1, 4, 14, 24};
        static const size_t c_entries[] = {4, 14, 24, 39, 49};
        const size_t* at = rows ? c_rows : bounds ? c_bounds : c_entries;
        std::string line;
        for (size_t k = 0; k < words.size(); ++k) {
            line.resize(at[k], ' ');
            line += words[k];
        }
        return line;
    }

    std::string mps_text(model& m, bool fixed) {
        // The MPS text minimises unless it says OBJSENSE MAX.
        std::vector<std::string> lines;
        const auto comment = [&]() {
            if (!chance(8)) return;
            hold(f::mps_comments);
            lines.push_back("* a comment");
        };
        if (fixed) hold(f::mps_fixed);
        lines.push_back(fixed ? "NAME          " + std::string("gen") : "NAME gen FREE");
        comment();
        if (m.maximize) {
            hold(f::mps_objsense_max);
            lines.push_back(chance(50) ? "OBJSENSE" : "OBJSENSE MAX");
            if (lines.back() == "OBJSENSE") lines.push_back("    MAX");
        } else if (chance(10) && may(f::mps_objsense_min)) {
            hold(f::mps_objsense_min);
            lines.push_back("OBJSENSE");
            lines.push_back("    MIN");
        }
        lines.push_back("ROWS");
        lines.push_back(mps_line(fixed, {"N", m.objective}, false, true));
        // A row of two finite sides is an L, G or E row with a RANGES entry.
        std::vector<std::pair<std::string, double>> rhs, ranges;
        for (const row& r : m.rows) {
            std::string type;
            const double inf = kHighsInf;
            if (r.lower == r.upper) {
                type = "E";
                rhs.emplace_back(r.name, r.lower);
            } else if (r.lower == -inf) {
                type = "L";
                rhs.emplace_back(r.name, r.upper);
            } else if (r.upper == inf) {
                type = "G";
                rhs.emplace_back(r.name, r.lower);
            } else {
                hold(f::mps_ranged);
                const double range = r.upper - r.lower;
                switch (pick(0, 3)) {
                case 0: type = "L", rhs.emplace_back(r.name, r.upper), ranges.emplace_back(r.name, chance(50) ? range : -range); break;
                case 1: type = "G", rhs.emplace_back(r.name, r.lower), ranges.emplace_back(r.name, chance(50) ? range : -range); break;
                case 2: type = "E", rhs.emplace_back(r.name, r.lower), ranges.emplace_back(r.name, range); break;
                default: type = "E", rhs.emplace_back(r.name, r.upper), ranges.emplace_back(r.name, -range); break;
                }
            }
            lines.push_back(mps_line(fixed, {type, r.name}, false, true));
        }
        comment();
        lines.push_back("COLUMNS");
        bool integers = false;
        const auto marker = [&](bool start) {
            hold(f::mps_markers);
            const std::string kind = start ? "'INTORG'" : "'INTEND'";
            if (fixed && (chance(80) || !may(f::mps_fixed_tool_marker))) {
                lines.push_back("    MARKER    'MARKER'                 " + kind);
            } else if (fixed || chance(50)) {
                if (fixed) hold(f::mps_fixed_tool_marker);
                lines.push_back("    MARKER                 'MARKER'                 " + kind);
            } else {
                lines.push_back(" M" + std::to_string(lines.size()) + " 'MARKER' " + kind);
            }
        };
        std::vector<bool> by_bv(m.cols.size(), false);
        for (size_t j = 0; j < m.cols.size(); ++j) {
            const column& c = m.cols[j];
            by_bv[j] = c.kind == 2 && chance(50);
            const bool marked = c.kind == 1 || (c.kind == 2 && !by_bv[j]);
            if (marked != integers) {
                marker(marked);
                integers = marked;
            } else if (chance(5)) {
                // An INTEND outside a block, or a second INTORG, changes nothing.
                hold(f::mps_marker_again);
                marker(marked);
            }
            std::vector<std::pair<std::string, double>> entries;
            if (c.cost != 0.0 || chance(50)) entries.emplace_back(m.objective, c.cost);
            for (const row& r : m.rows)
                for (const auto& [k, v] : r.terms)
                    if (k == j) entries.emplace_back(r.name, v);
            if (entries.empty()) entries.emplace_back(m.objective, 0.0);
            for (size_t e = 0; e < entries.size();) {
                std::vector<std::string> words = {c.name, entries[e].first, number(entries[e].second)};
                ++e;
                if (e < entries.size() && chance(50)) {
                    words.push_back(entries[e].first);
                    words.push_back(number(entries[e].second));
                    ++e;
                }
                lines.push_back(mps_line(fixed, words));
            }
        }
        if (integers) marker(false);
        comment();
        const auto pairs = [&](const char* section, const std::string& set,
                               std::vector<std::pair<std::string, double>> entries) {
            lines.push_back(section);
            for (size_t e = 0; e < entries.size();) {
                std::vector<std::string> words = {set, entries[e].first, number(entries[e].second)};
                ++e;
                if (e < entries.size() && chance(50)) {
                    words.push_back(entries[e].first);
                    words.push_back(number(entries[e].second));
                    ++e;
                }
                lines.push_back(mps_line(fixed, words));
            }
        };
        std::vector<std::pair<std::string, double>> sides;
        for (const auto& s : rhs)
            if (s.second != 0.0 || chance(30)) sides.push_back(s);
        if (m.offset != 0.0) {
            hold(f::mps_offset);
            sides.insert(sides.begin() + pick(0, static_cast<int>(sides.size())), {m.objective, -m.offset});
        }
        // An RHS section stands in every text (cbc refuses a fixed-format one without).
        if (sides.empty()) sides.push_back(rhs.front());
        // A fixed-layout set's name may be blank (its field, columns 5-12, empty), as old decks
        // leave it.
        const auto set_name = [&](const std::vector<std::string>& names) {
            if (fixed && chance(25) && may(f::mps_blank_set)) {
                hold(f::mps_blank_set);
                return std::string();
            }
            return one_of(names);
        };
        const std::string set = set_name({"rhs", "RHS", "B", "set1"});
        pairs("RHS", set, sides);
        if (!ranges.empty()) pairs("RANGES", set_name({"rng", "RANGE", "R1"}), ranges);
        // Bounds: the types for each form (MI only before an UP line, where every reader reads it
        // alike).
        std::vector<std::string> bounds;
        const std::string bset = set_name({"bnd", "BOUND", "BND1"});
        const double inf = kHighsInf;
        for (size_t j = 0; j < m.cols.size(); ++j) {
            const column& c = m.cols[j];
            const auto line = [&](const char* type, bool valued, double v) {
                hold(f::mps_bound_types);
                std::vector<std::string> words = {type, bset, c.name};
                if (valued) words.push_back(number(v));
                bounds.push_back(mps_line(fixed, words, true));
            };
            if (by_bv[j]) {
                line("BV", false, 0);
                continue;
            }
            const bool integer = c.kind != 0;
            if (c.lower == c.upper) {
                line("FX", true, c.lower);
            } else if (c.lower == -inf && c.upper == inf) {
                line("FR", false, 0);
            } else {
                if (c.lower == -inf) {
                    line("MI", false, 0);
                } else if (c.lower != 0.0 || chance(20)) {
                    line(integer && chance(50) ? "LI" : "LO", true, c.lower);
                }
                if (c.upper != inf) {
                    line(integer && chance(50) ? "UI" : "UP", true, c.upper);
                } else if (chance(20)) {
                    line("PL", false, 0);
                }
            }
        }
        if (!bounds.empty()) {
            lines.push_back("BOUNDS");
            lines.insert(lines.end(), bounds.begin(), bounds.end());
        }
        lines.push_back("ENDATA");
        const size_t numbered = fixed ? f::mps_sequence : f::mps_free_sequence;
        if (chance(30) && may(numbered)) {
            hold(numbered);
            // Card sequence numbers on every line that ends by column 61 and holds no tab, as card
            // decks hold them: eight digits, right-aligned digits, seven digits from column 74,
            // letters and digits, or letters and digits right-aligned.
            static const char* const c_forms[] = {"%08d", "%8d", " %07d", "SEQ%05d", "%8s"};
            const int form = pick(0, 4);
            for (size_t k = 0; k < lines.size(); ++k) {
                if (lines[k].size() > 61 || lines[k].find('\t') != std::string::npos) continue;
                char number[16];
                const int n = static_cast<int>(k + 1) * 10;
                if (form == 4) {
                    std::snprintf(number, sizeof number, c_forms[form], ("A" + std::to_string(n)).c_str());
                } else {
                    std::snprintf(number, sizeof number, c_forms[form], n);
                }
                lines[k].resize(72, ' ');
                lines[k] += number;
            }
        }
        return join(lines);
    }
};

} // namespace valid_texts
