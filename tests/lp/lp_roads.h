#pragma once
// One model text read on both roads of the vevo engine, as the libFuzzer target lp_roads_fuzz and
// the test that runs the inputs it found read it: as MPS by the system's reader, HiGHS's free-format
// reader and HiGHS's fixed-format reader, and as CPLEX LP by the system's reader and HiGHS's. Each
// road's model is the one vevo solves (the system's storage through the converter, HiGHS's as read,
// both passed to a solver). Where two readers accept a text, their models must be one: the sense,
// the objective and its constant, the columns' bounds, types and names, the rows' sides and names
// and the matrix, except for the conventions of a road that docs/model-files.md's road table states
// (c_conventions, the names made up for LP rows without a label, the fixed layout's reading by the
// fixed-format reader, and the columns' order in LP text: the columns are matched by name). Where
// one reader refuses a text the other reads, that is a difference too, but for the refusals the
// road table lists (system_refusal_stated, highs_refusal_stated); and the model read is written by
// HiGHS's writer and read back, which must give it again, so that a misreading both roads share
// shows. A difference is named in a text; none gives "".
#include <cmath>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "math/mps_sequence.h"

namespace lp_roads {

// The readings of a road that docs/model-files.md's road table states, where a column's bounds
// on the system's road (sl, su) and on HiGHS's (hl, hu) differ for an MPS text; each is "read apart,
// as stated".
struct convention {
    const char* name;
    bool (*holds)(bool integer, double sl, double su, double hl, double hu);
};

inline const double c_inf = kHighsInf;

inline const convention c_conventions[] = {
    // An integer column without bounds: [0, +inf) on the system's reader, binary on HiGHS's.
    {"an MPS integer column without bounds",
     [](bool integer, double sl, double su, double hl, double hu) {
         return integer && sl == 0 && hl == 0 && su == c_inf && hu == 1;
     }},
    // MI: [-inf, 0] on the system's reader (an upper bound a line gives stays), [-inf, +inf) on
    // HiGHS's.
    {"an MPS MI bound",
     [](bool, double sl, double su, double hl, double hu) {
         return sl == -c_inf && hl == -c_inf && su == 0 && hu == c_inf;
     }},
    // Bounds that cross (UP below 0 without a lower bound): the system's road lowers the lower
    // bound to the upper one; HiGHS's keeps them, and the model is infeasible.
    {"MPS bounds that cross",
     [](bool, double sl, double su, double hl, double hu) { return hl > hu && sl == hu && su == hu; }},
};

// A row without a label in CPLEX LP text: the system's reader names it r_N, HiGHS's HiGHS_RN (the
// names made up differ; the rows are one).
inline bool made_up_row_names(const std::string& system, const std::string& highs) {
    const auto numbered = [](const std::string& name, const std::string& prefix) {
        return name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
               name.find_first_not_of("0123456789", prefix.size()) == std::string::npos;
    };
    return numbered(system, "r_") && numbered(highs, "HiGHS_R");
}

// Where HiGHS's free-format reader hands the text to its fixed-format reader (names with blanks):
// the readings of the two layouts are compared only for a text in the fixed layout.
inline bool& fixed_fallback_seen() {
    static bool seen = false;
    return seen;
}

inline void watch_highs_lines(int, const char*, int, const char* text) {
    if (std::string(text).find("switching to fixed format parser") != std::string::npos)
        fixed_fallback_seen() = true;
}

// The readers and the solvers whose models are compared, kept from one text to the next (a
// solver takes each model anew).
struct roads {
    zt::keld::lp_parser_system sys;
    linhg::vevo_wrapper system_solver, highs_solver;
    // Writes the model of the third reading.
    Highs writer;
    bool init() { return sys.init(); }
};

// A road's reading: whether it gave a model, and the model vevo would solve.
struct reading {
    bool read = false;
    bool fixed_fallback = false;
    HighsLp lp;
};

inline reading read_by_system(roads& r, const std::string& path, const std::string& text) {
    reading got;
    if (!r.sys.load_file_data(path, &text) || !r.sys.get_lp_storage()) return got;
    if (!r.system_solver.set_model_from_lp_storage(*r.sys.get_lp_storage())) return got;
    got.read = true;
    got.lp = r.system_solver.get_solver()->getLp();
    return got;
}

inline reading read_by_highs(roads& r, const std::string& path, bool free_format) {
    reading got;
    Highs& h = *r.highs_solver.get_solver();
    h.setOptionValue("mps_parser_type_free", free_format);
    h.setOptionValue("output_flag", true);
    fixed_fallback_seen() = false;
    linhg::set_highs_log_sink(&watch_highs_lines);
    got.read = linhg::read_model_file(h, path) != HighsStatus::kError;
    linhg::route_highs_log(); // the lines go where the program's routing sends them
    got.fixed_fallback = fixed_fallback_seen();
    if (got.read) got.lp = h.getLp();
    return got;
}

inline bool same_number(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

inline std::string shown(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The first difference between the system's model and HiGHS's ("" for none); with `mps` the
// conventions of the MPS road table hold.
inline std::string difference(const HighsLp& system, const HighsLp& highs, bool mps) {
    HighsLp a = system;
    HighsLp b = highs;
    a.ensureColwise();
    b.ensureColwise();
    if (a.sense_ != b.sense_) return "the objective sense";
    if (!same_number(a.offset_, b.offset_)) return "the objective constant " + shown(a.offset_) + " and " + shown(b.offset_);
    if (a.num_col_ != b.num_col_) return "the column counts " + std::to_string(a.num_col_) + " and " + std::to_string(b.num_col_);
    if (a.num_row_ != b.num_row_) return "the row counts " + std::to_string(a.num_row_) + " and " + std::to_string(b.num_row_);
    const auto type = [](const HighsLp& lp, HighsInt j) {
        return lp.integrality_.empty() ? HighsVarType::kContinuous : lp.integrality_[j];
    };
    const auto name = [](const std::vector<std::string>& names, HighsInt k) {
        return size_t(k) < names.size() ? names[k] : std::string();
    };
    // Columns by name where the names are one set (a reader may add the columns that only type
    // sections name in another order), else by index.
    std::vector<HighsInt> at(a.num_col_);
    std::map<std::string, HighsInt> b_column;
    for (HighsInt j = 0; j < b.num_col_; ++j) b_column.emplace(name(b.col_names_, j), j);
    bool by_name = b_column.size() == size_t(b.num_col_);
    for (HighsInt j = 0; j < a.num_col_; ++j) {
        const auto found = b_column.find(name(a.col_names_, j));
        by_name = by_name && found != b_column.end();
        at[j] = by_name ? found->second : j;
    }
    if (!by_name)
        for (HighsInt j = 0; j < a.num_col_; ++j) at[j] = j;
    for (HighsInt j = 0; j < a.num_col_; ++j) {
        const HighsInt k = at[j];
        const std::string col = "column " + std::to_string(j) + " <" + name(a.col_names_, j) + ">";
        if (name(a.col_names_, j) != name(b.col_names_, k)) return col + " is named <" + name(b.col_names_, k) + ">";
        if (type(a, j) != type(b, k)) return col + ": its type";
        if (!same_number(a.col_cost_[j], b.col_cost_[k]))
            return col + ": its cost " + shown(a.col_cost_[j]) + " and " + shown(b.col_cost_[k]);
        const double sl = a.col_lower_[j], su = a.col_upper_[j], hl = b.col_lower_[k], hu = b.col_upper_[k];
        if (same_number(sl, hl) && same_number(su, hu)) continue;
        bool stated = false;
        for (const convention& c : c_conventions)
            stated = stated || (mps && c.holds(type(a, j) == HighsVarType::kInteger, sl, su, hl, hu));
        if (!stated)
            return col + ": its bounds [" + shown(sl) + ", " + shown(su) + "] and [" + shown(hl) + ", " + shown(hu) + "]";
    }
    for (HighsInt i = 0; i < a.num_row_; ++i) {
        const std::string row = "row " + std::to_string(i) + " <" + name(a.row_names_, i) + ">";
        if (name(a.row_names_, i) != name(b.row_names_, i) &&
            (mps || !made_up_row_names(name(a.row_names_, i), name(b.row_names_, i))))
            return row + " is named <" + name(b.row_names_, i) + ">";
        if (!same_number(a.row_lower_[i], b.row_lower_[i]) || !same_number(a.row_upper_[i], b.row_upper_[i]))
            return row + ": its sides [" + shown(a.row_lower_[i]) + ", " + shown(a.row_upper_[i]) + "] and [" +
                   shown(b.row_lower_[i]) + ", " + shown(b.row_upper_[i]) + "]";
    }
    for (HighsInt j = 0; j < a.num_col_; ++j) {
        std::vector<std::pair<HighsInt, double>> ea, eb;
        for (HighsInt k = a.a_matrix_.start_[j]; k < a.a_matrix_.start_[j + 1]; ++k)
            ea.emplace_back(a.a_matrix_.index_[k], a.a_matrix_.value_[k]);
        for (HighsInt k = b.a_matrix_.start_[at[j]]; k < b.a_matrix_.start_[at[j] + 1]; ++k)
            eb.emplace_back(b.a_matrix_.index_[k], b.a_matrix_.value_[k]);
        std::sort(ea.begin(), ea.end());
        std::sort(eb.begin(), eb.end());
        if (ea != eb) return "the entries of column " + std::to_string(j) + " <" + name(a.col_names_, j) + ">";
    }
    return "";
}

// Whether the text stands in the fixed layout, where the fixed-format reader reads the words the
// free-format readers read: no tabs; section lines at the first column; in the ROWS section the type
// in columns 2-3 and the name in 5-12, in COLUMNS, RHS and RANGES fields in columns 5-12, 15-22,
// 25-36, 40-47 and 50-61, in BOUNDS also the type in 2-3, each field one word, the words filling
// the fields from the first (an RHS, RANGES or BOUNDS set name may be blank), a card number in
// columns 73-80 aside, blanks elsewhere (a field 5 beginning with '$' begins a comment). With `values_read_whole`, as HiGHS's fixed-format
// reader reads them: a value beginning in columns 25-36 may run past its field, and one that
// reaches field 5 ends a line of one entry (glpsol --mps refuses such lines).
inline bool in_fixed_layout(const std::string& given, bool values_read_whole = false) {
    std::string text;
    for (size_t i = 0; i < given.size(); ++i) {
        if (given[i] == '\r') {
            text += '\n';
            if (i + 1 < given.size() && given[i + 1] == '\n') ++i;
        } else {
            text += given[i];
        }
    }
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
    if (text.find('\t') != std::string::npos || text.find('\0') != std::string::npos) return false;
    std::string section;
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(b, e - b);
        b = e + 1;
        // A card number in columns 73-80 is no field's.
        if (zt::math::mps_card_number_at(line) != std::string::npos) line.resize(61);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty() || line[0] == '*') continue;
        if (line[0] != ' ') {
            section = line.substr(0, line.find(' '));
            for (char& c : section) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            continue;
        }
        const bool rows = section == "ROWS", bounds = section == "BOUNDS";
        if (!rows && !bounds && section != "COLUMNS" && section != "RHS" && section != "RANGES") continue;
        static const size_t c_entry_fields[][2] = {{4, 12}, {14, 22}, {24, 36}, {39, 47}, {49, 61}};
        std::vector<std::pair<size_t, size_t>> fields;
        if (rows || bounds) fields.emplace_back(1, 3);
        for (const auto& f : c_entry_fields) fields.emplace_back(f[0], f[1]);
        if (rows) fields.resize(2);
        if (bounds) fields.resize(4);
        size_t end = line.size();
        if (!rows && !bounds && line.size() > 39 && line[39] == '$') end = 39;
        // A value beginning in columns 25-36 is read whole past its field (as writers of long
        // numbers write it); one that reaches field 5 ends a line of one entry.
        if (!rows && values_read_whole) {
            size_t b = 24;
            while (b < 36 && b < line.size() && line[b] == ' ') ++b;
            if (b < 36 && b < line.size()) {
                const size_t e = std::min(line.find(' ', b), line.size());
                if (e > 36) {
                    fields[fields.size() - (bounds ? 1 : 3)].second = e;
                    if (e > 39) {
                        if (line.find_first_not_of(' ', e) != std::string::npos) return false;
                        end = std::min(end, e);
                    }
                }
            }
        }
        for (size_t k = 0; k < end; ++k) {
            if (line[k] == ' ') continue;
            bool inside = false;
            for (const auto& [from, to] : fields) inside = inside || (k >= from && k < to);
            if (!inside) return false;
        }
        // The words fill the fields from the first: a blank field before a word (a value in field
        // 5 with field 4 blank) is read apart by the layouts' readers; a marker line stands with
        // field 4 blank, and an RHS, RANGES or BOUNDS line with a blank set name, which every
        // reader reads by its fields.
        const bool marker_line = line.find("'MARKER'") != std::string::npos;
        const size_t set_field = bounds ? 1 : rows || section == "COLUMNS" ? fields.size() : 0;
        bool blank_field = false;
        for (size_t k = 0; k < fields.size(); ++k) {
            const auto& [from, to] = fields[k];
            if (from >= end) break;
            std::string f = line.substr(from, std::min(to, end) - from);
            const size_t first = f.find_first_not_of(' ');
            if (first == std::string::npos) {
                blank_field = blank_field || k != set_field;
                continue;
            }
            if (blank_field && !marker_line) return false;
            f = f.substr(first, f.find_last_not_of(' ') + 1 - first);
            if (f.find(' ') != std::string::npos) return false;
        }
    }
    return true;
}

// Whether an MPS text holds a data line for which `holds(section, words)` is true: the section
// word above it (in capitals) and its words up to a '$' comment, also without its card number.
template <class Holds>
bool holds_mps_line(const std::string& text, Holds holds) {
    std::string section;
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos) e = text.size();
        const std::string line = text.substr(b, e - b);
        b = e + 1;
        if (line.empty() || line[0] == '*') continue;
        std::vector<std::string> words;
        for (size_t w = line.find_first_not_of(" \t\v\f"); w != std::string::npos;
             w = line.find_first_not_of(" \t\v\f", w)) {
            const size_t end = std::min(line.find_first_of(" \t\v\f", w), line.size());
            if (!words.empty() && line[w] == '$') break;
            words.push_back(line.substr(w, end - w));
            w = end;
        }
        if (words.empty()) continue;
        std::string& first = words[0];
        for (char& c : first) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (std::string(" \t\v\f").find(line[0]) == std::string::npos) {
            section = first;
            continue;
        }
        if (holds(section, words)) return true;
        // A line's card number may be none of its words (mps_sequence.h): the line without it too.
        if (words.size() > 1 && zt::math::mps_card_number_at(line) != std::string::npos) {
            words.pop_back();
            if (holds(section, words)) return true;
        }
    }
    return false;
}

// Whether a bound type takes no value (FR, MI, PL, BV).
inline bool valueless_bound(const std::string& type) {
    return type == "FR" || type == "MI" || type == "PL" || type == "BV";
}

// Whether an MPS text holds an RHS line or a BOUNDS line without a set name (an RHS line of two
// or four words, also SIF's line of a set, the model's name, a row and its value; a BOUNDS line of
// a type and a column, and its value where the type takes one): the system's reader refuses them,
// HiGHS's reads them (the road table).
inline bool holds_line_without_set_name(const std::string& text) {
    return holds_mps_line(text, [](const std::string& section, const std::vector<std::string>& words) {
        if (section == "RHS" && words.size() % 2 == 0) return true;
        return section == "BOUNDS" && words.size() == (valueless_bound(words[0]) ? 2u : 3u);
    });
}

// Whether an MPS text holds a bound line of a type that takes no value with a word in the value's
// place that is no number (`FR BND x 1+e30`): the system's reader refuses it, HiGHS's reads the
// bound and skips the word (the road table).
inline bool holds_valueless_bound_with_word(const std::string& text) {
    return holds_mps_line(text, [](const std::string& section, const std::vector<std::string>& words) {
        if (section != "BOUNDS" || words.size() != 4 || !valueless_bound(words[0])) return false;
        char* end = nullptr;
        std::strtod(words[3].c_str(), &end);
        return end != words[3].c_str() + words[3].size();
    });
}

// Whether an MPS text holds an RHS or RANGES line of a set after the first (or without a set name
// after a named set) whose value is no number (` RHS1row 1 r` after the set RHS1's lines): the
// system's reader refuses it, HiGHS's skips the later set's line unread (the road table).
inline bool holds_later_set_word(const std::string& text) {
    std::map<std::string, std::string> first_set;
    return holds_mps_line(text, [&](const std::string& section, const std::vector<std::string>& words) {
        if (section != "RHS" && section != "RANGES") return false;
        // An odd count of words begins with the set's name; an even count is pairs without one.
        const bool named = words.size() % 2 == 1;
        const std::string set = named ? words[0] : std::string();
        const auto known = first_set.emplace(section, set);
        if (known.second || known.first->second == set) return false;
        for (size_t k = named ? 2 : 1; k < words.size(); k += 2) {
            char* end = nullptr;
            std::strtod(words[k].c_str(), &end);
            if (end != words[k].c_str() + words[k].size()) return true;
        }
        return false;
    });
}

// Whether a CPLEX LP text holds a `;` that ends a line, blanks aside (the last line too): HiGHS's
// reader takes a `;` that begins a word there for the line's end, the system's reader for a name's
// character (so `4;` is no right side).
inline bool holds_semicolon_line_end(const std::string& text) {
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos) e = text.size();
        size_t last = e;
        while (last > b && (text[last - 1] == ' ' || text[last - 1] == '\t')) --last;
        const std::string line = text.substr(b, last - b);
        if (!line.empty() && line.back() == ';' && line.find('\\') == std::string::npos) return true;
        b = e + 1;
    }
    return false;
}

// Whether a CPLEX LP text holds `/*`: HiGHS's reader reads a `/* … */` comment, the system's reader
// none (a name holds no '*').
inline bool holds_slash_star(const std::string& text) {
    return text.find("/*") != std::string::npos;
}

// Whether the system's reader refuses a text for a form the road table lists as read by HiGHS's
// reader alone: a message that names HiGHS's road (quadratic objectives, a name of more than 122
// bytes), a `nan` token or an exponent written with D, names with blanks (HiGHS's free-format
// reader hands the text to its fixed-format reader), an RHS or BOUNDS line without a set name, a
// bound of a type that takes no value with a word that is no number after it, a later RHS or
// RANGES set's line whose value is no number, and in CPLEX LP a `;` that ends a line and a
// `/* … */` comment; and a model without columns, which the system's readers refuse and HiGHS's
// reads as the empty model.
inline bool system_refusal_stated(const std::string& fault, const std::string& text, bool mps, bool fixed_fallback) {
    if (fault.find("HiGHS's reader") != std::string::npos) return true;
    if (fault.find("the text holds no columns") != std::string::npos) return true;
    const std::string not_number = " is not a number";
    const size_t open = fault.find("token <"), close = fault.find(">" + not_number);
    if (open != std::string::npos && close != std::string::npos && close > open + 7) {
        std::string token = fault.substr(open + 7, close - open - 7);
        for (char& c : token) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (token.find("nan") != std::string::npos) return true;
        for (char& c : token) c = c == 'd' ? 'e' : c;
        char* end = nullptr;
        std::strtod(token.c_str(), &end);
        if (mps && !token.empty() && end == token.c_str() + token.size()) return true;
    }
    if (mps)
        return fixed_fallback || holds_line_without_set_name(text) || holds_valueless_bound_with_word(text) ||
               holds_later_set_word(text);
    return holds_semicolon_line_end(text) || holds_slash_star(text);
}

// Whether a CPLEX LP text the system's reader reads holds a form that HiGHS's reader refuses and the
// road table lists: a `*` between a coefficient and its name (`2 * y`; no name holds `*` on the
// system's road, and a quadratic part is refused there), or a `:` in a line of a type section or
// of Bounds (`General: x`, `x:y`, a label `b1: x >= -3`), where the system's reader skips the
// label. `\` comments aside.
inline bool holds_system_lp_form(const std::string& text) {
    static const char* const c_types[] = {"general", "generals", "gen", "integer", "integers", "int",
                                          "binary", "binaries", "bin", "semi-continuous", "semis", "semi",
                                          "bounds", "bound"};
    static const char* const c_others[] = {"minimize", "maximize", "minimum", "maximum", "min", "max",
                                           "subject", "such", "st", "s.t.", "st.", "end"};
    bool in_types = false;
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find_first_of("\r\n", b);
        if (e == std::string::npos) e = text.size();
        std::string line = text.substr(b, e - b);
        b = e + 1;
        line = line.substr(0, line.find('\\'));
        if (line.find('*') != std::string::npos) return true;
        const size_t w = line.find_first_not_of(" \t");
        if (w == std::string::npos) continue;
        std::string word = line.substr(w, line.find_first_of(" \t:", w) - w);
        for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const char* t : c_types) in_types = in_types || word == t;
        for (const char* o : c_others) in_types = in_types && word != o;
        if (in_types && line.find(':') != std::string::npos) return true;
    }
    return false;
}

// Whether HiGHS's LP reader refuses a text the system's reader reads for a form the road table
// lists: a model name on the objective line (the system's model then bears a name other than its
// file's), and the forms of holds_system_lp_form.
inline bool highs_refusal_stated(const zt::keld::lp_parser_system& sys, const std::string& lp_path,
                                 const std::string& text) {
    std::string stem = lp_path.substr(lp_path.find_last_of('/') + 1);
    stem = stem.substr(0, stem.rfind('.'));
    if (holds_system_lp_form(text)) return true;
    return sys.get_lp_storage() && sys.get_lp_storage()->get_model_name() != stem;
}

// Which of two readings refuses a text the other reads ("" when both or neither read it).
inline std::string one_road_refusal(const reading& system, const reading& highs, const std::string& fault,
                                    bool system_stated, bool highs_stated) {
    if (system.read == highs.read) return "";
    if (!system.read && !system_stated) return "the system's reader refuses it (" + fault + ") and HiGHS's reads it";
    if (!highs.read && !highs_stated) return "HiGHS's reader refuses it and the system's reads it";
    return "";
}

// The model as HiGHS's writer writes it (the road table's writing limits): a row without a finite
// side bounds nothing and is left out, and in CPLEX LP a ranged row is two rows, `<name>lo` (>=)
// and `<name>up` (<=), in its place.
inline HighsLp as_written(const HighsLp& given, bool lp_format) {
    HighsLp lp = given;
    lp.ensureColwise();
    std::vector<std::vector<std::pair<HighsInt, double>>> row_entries(lp.num_row_);
    for (HighsInt j = 0; j < lp.num_col_; ++j)
        for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
            row_entries[lp.a_matrix_.index_[k]].emplace_back(j, lp.a_matrix_.value_[k]);
    std::vector<std::string> names;
    std::vector<double> lower, upper;
    std::vector<const std::vector<std::pair<HighsInt, double>>*> entries;
    const auto add = [&](const std::string& name, double l, double u, HighsInt i) {
        names.push_back(name);
        lower.push_back(l);
        upper.push_back(u);
        entries.push_back(&row_entries[i]);
    };
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        const double l = lp.row_lower_[i], u = lp.row_upper_[i];
        const std::string name = size_t(i) < lp.row_names_.size() ? lp.row_names_[i] : std::string();
        if (l <= -c_inf && u >= c_inf) continue;
        if (lp_format && l > -c_inf && u < c_inf && l < u) {
            add(name + "lo", l, c_inf, i);
            add(name + "up", -c_inf, u, i);
            continue;
        }
        add(name, l, u, i);
    }
    std::vector<std::vector<std::pair<HighsInt, double>>> col_entries(lp.num_col_);
    for (size_t r = 0; r < entries.size(); ++r)
        for (const auto& [j, v] : *entries[r]) col_entries[j].emplace_back(static_cast<HighsInt>(r), v);
    HighsLp out = lp;
    out.num_row_ = static_cast<HighsInt>(names.size());
    out.row_names_ = names;
    out.row_lower_ = lower;
    out.row_upper_ = upper;
    out.a_matrix_.num_row_ = out.num_row_;
    out.a_matrix_.start_.assign(1, 0);
    out.a_matrix_.index_.clear();
    out.a_matrix_.value_.clear();
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        for (const auto& [r, v] : col_entries[j]) {
            out.a_matrix_.index_.push_back(r);
            out.a_matrix_.value_.push_back(v);
        }
        out.a_matrix_.start_.push_back(static_cast<HighsInt>(out.a_matrix_.index_.size()));
    }
    return out;
}

// The third reading of a model one road read: written by HiGHS's writer (the one vevo's
// write_model_file uses) to `path`, read back by the system's reader and by HiGHS's, each model
// the same as the one written ("" when so, or when the writer refuses a model its format cannot
// hold). `mps` selects the conventions of the MPS road table for HiGHS's reading of a system model.
inline std::string written_and_read_back(roads& r, const HighsLp& model, bool from_system, const std::string& path) {
    const bool mps = path.size() > 4 && path.compare(path.size() - 4, 4, ".mps") == 0;
    Highs& writer = r.writer;
    writer.setOptionValue("output_flag", false);
    if (writer.passModel(model) == HighsStatus::kError || writer.writeModel(path) == HighsStatus::kError) return "";
    std::string text;
    {
        std::ifstream in(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::string d;
    const HighsLp written = as_written(model, !mps);
    if (from_system) {
        const reading back = read_by_system(r, path, text);
        if (!back.read) return "the system's reader refuses the file written of the system's model";
        d = difference(written, back.lp, false);
        if (!d.empty()) return "the system's model written and read back by the system's reader: " + d;
    }
    const reading back = read_by_highs(r, path, true);
    if (!back.read) return "HiGHS's reader refuses the file written of the model";
    d = from_system ? difference(written, back.lp, mps) : difference(back.lp, written, false);
    if (!d.empty()) return "the model written and read back by HiGHS's reader: " + d;
    return "";
}

// The readers' comparison on one text, written to `mps_path` and `lp_path` (named with their
// extensions): the first difference found, or "". Where both readers of a format accept the text
// their models are compared; where one refuses it and the other reads it, that is a difference but
// for the refusals the road table lists; and the model read (the system's, else HiGHS's) is written
// and read back (written_and_read_back), so that a misreading both roads share shows.
inline std::string compare_roads(roads& r, const std::string& text, const std::string& mps_path,
                                 const std::string& lp_path) {
    const reading system_mps = read_by_system(r, mps_path, text);
    const std::string system_mps_fault = r.sys.last_fault();
    const reading highs_free = read_by_highs(r, mps_path, true);
    const reading highs_fixed = read_by_highs(r, mps_path, false);
    const bool fixed_layout = in_fixed_layout(text, true);
    std::string d;
    if (system_mps.read && highs_free.read && (fixed_layout || !highs_free.fixed_fallback))
        d = difference(system_mps.lp, highs_free.lp, true);
    if (!d.empty()) return "MPS, the system's reader and HiGHS's free-format reader: " + d;
    if (fixed_layout && system_mps.read && highs_fixed.read) d = difference(system_mps.lp, highs_fixed.lp, true);
    if (!d.empty()) return "MPS in the fixed layout, the system's reader and HiGHS's fixed-format reader: " + d;
    if (fixed_layout && highs_free.read && highs_fixed.read) d = difference(highs_free.lp, highs_fixed.lp, false);
    if (!d.empty()) return "MPS in the fixed layout, HiGHS's free-format and fixed-format readers: " + d;
    const bool system_mps_stated =
        system_refusal_stated(system_mps_fault, text, true, highs_free.fixed_fallback);
    d = one_road_refusal(system_mps, highs_free, system_mps_fault, system_mps_stated, false);
    if (!d.empty()) return "MPS, the system's reader and HiGHS's free-format reader: " + d;
    if (fixed_layout) d = one_road_refusal(system_mps, highs_fixed, system_mps_fault, system_mps_stated, false);
    if (!d.empty()) return "MPS in the fixed layout, the system's reader and HiGHS's fixed-format reader: " + d;
    if (system_mps.read || highs_free.read)
        d = written_and_read_back(r, system_mps.read ? system_mps.lp : highs_free.lp, system_mps.read,
                                  mps_path + ".w.mps");
    if (!d.empty()) return "MPS, " + d;
    const reading system_lp = read_by_system(r, lp_path, text);
    const std::string system_lp_fault = r.sys.last_fault();
    const bool highs_lp_stated = system_lp.read && highs_refusal_stated(r.sys, lp_path, text);
    const reading highs_lp = read_by_highs(r, lp_path, true);
    // The road table's readings of a `;` at a line's end and of `/* … */` leave the two models apart.
    const bool lp_forms_apart = holds_semicolon_line_end(text) || holds_slash_star(text);
    if (system_lp.read && highs_lp.read && !lp_forms_apart) d = difference(system_lp.lp, highs_lp.lp, false);
    if (!d.empty()) return "LP, the system's reader and HiGHS's: " + d;
    d = one_road_refusal(system_lp, highs_lp, system_lp_fault,
                         system_refusal_stated(system_lp_fault, text, false, false), highs_lp_stated);
    if (!d.empty()) return "LP, " + d;
    if (system_lp.read || highs_lp.read)
        d = written_and_read_back(r, system_lp.read ? system_lp.lp : highs_lp.lp, system_lp.read,
                                  lp_path + ".w.lp");
    if (!d.empty()) return "LP, " + d;
    return "";
}

// The rows of the road table (docs/model-files.md, "The two roads") where the two roads read a text
// apart, each with words of its row and a text that shows it (as MPS or as CPLEX LP): the
// comparison above takes each as read apart, as stated (c_conventions, made_up_row_names, the
// fixed layout, system_refusal_stated, highs_refusal_stated, the columns matched by name, the LP
// forms that leave the models apart), and lp_roads_test checks every row against the table and
// its text against both roads.
struct stated_reading {
    const char* row;
    bool mps;
    const char* text;
};

inline const stated_reading c_stated_readings[] = {
    {"LP `*` between a coefficient and its name", false,
     "Maximize\n obj: 2 * y\nSubject To\n c1: y <= 4\nEnd\n"},
    {"LP label on a line of Bounds or of a type section", false,
     "Minimize\n obj: x + y\nSubject To\n c1: x + y >= -4\nBounds\n b1: x >= -3\n y >= -1\nEnd\n"},
    {"LP `:` in a line of a type section", false,
     "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 4.5\nGeneral\n x:y\nEnd\n"},
    {"MPS `UP` below 0 without a lower bound", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nBOUNDS\n UP bnd x -1\nENDATA\n"},
    {"MPS integer column without bounds", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n M1 'MARKER' 'INTORG'\n x obj 1 c1 1\n M2 'MARKER' 'INTEND'\nRHS\n"
     " rhs c1 4\nENDATA\n"},
    {"MPS `MI` bound", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nBOUNDS\n MI bnd x\nENDATA\n"},
    {"the exponent `1.0D3`", true, "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1.0D0 c1 1\nRHS\n rhs c1 4\nENDATA\n"},
    {"quadratic objectives", false, "Maximize\n obj: x + [ - x ^ 2 ] / 2\nSubject To\n c1: x <= 4\nEnd\n"},
    {"model name on the objective line", false, "Maximize m\n obj: x\nSubject To\n c1: x <= 4\nEnd\n"},
    {"MPS line of a second RHS or RANGES set", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\n rhs2 c1 r\nENDATA\n"},
    {"a model file without any column", true, "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\nRHS\n rhs c1 4\nENDATA\n"},
    {"MPS bound of a type that takes no value", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nBOUNDS\n FR BND x 1+e30\nENDATA\n"},
    {"MPS RHS line of SIF", true, "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs m c1 4\nENDATA\n"},
    // The same with a card number after the line's words.
    {"MPS RHS line of SIF", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n"
     " rhs m c1 4                                                             00000080\nENDATA\n"},
    {"LP `/* … */` comment", false, "Maximize\n obj: x /* c */ + y\nSubject To\n c1: x + y <= 4\nEnd\n"},
    {"LP `;`", false, "Maximize\n obj: x + y\nSubject To\n c1: x + y <= 4;\nEnd\n"},
    {"LP row without a label", false, "Maximize\n obj: x\nSubject To\n x <= 4\nEnd\n"},
    {"LP columns' order", false, "Maximize\n obj: x\nSubject To\n c1: x <= 4\nGeneral\n z\nBounds\n y <= 3\nEnd\n"},
    {"free MPS `RHS` or `BOUNDS` lines without a set name", true,
     "NAME m\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n c1 4\nENDATA\n"},
    {"MPS names with blanks (fixed format)", true,
     "NAME          m\nROWS\n N  obj\n L  c 1\nCOLUMNS\n    x         obj       1              c 1       1\nRHS\n"
     "    rhs       c 1       4\nENDATA\n"},
    {"a row's or column's name of more than 122 bytes", false,
     "Maximize\n obj: x\nSubject To\n c1: x <= 4\n c123456789012345678901234567890123456789012345678901234567890"
     "1234567890123456789012345678901234567890123456789012345678901234567890: x <= 5\nEnd\n"},
};

// Whether the system's reading and HiGHS's of a format part: one reads the text and the other
// refuses it, or their models differ in any way (names, order, bounds, types, costs, rows, entries).
inline bool roads_apart(const reading& system, const reading& highs) {
    if (system.read != highs.read) return true;
    if (!system.read) return false;
    HighsLp a = system.lp, b = highs.lp;
    a.ensureColwise();
    b.ensureColwise();
    const auto types = [](const HighsLp& lp) {
        return lp.integrality_.empty() ? std::vector<HighsVarType>(size_t(lp.num_col_), HighsVarType::kContinuous)
                                       : lp.integrality_;
    };
    return a.col_names_ != b.col_names_ || a.row_names_ != b.row_names_ || a.col_lower_ != b.col_lower_ ||
           a.col_upper_ != b.col_upper_ || a.col_cost_ != b.col_cost_ || types(a) != types(b) ||
           a.row_lower_ != b.row_lower_ || a.row_upper_ != b.row_upper_ || a.a_matrix_.start_ != b.a_matrix_.start_ ||
           a.a_matrix_.index_ != b.a_matrix_.index_ || a.a_matrix_.value_ != b.a_matrix_.value_ ||
           a.sense_ != b.sense_ || a.offset_ != b.offset_;
}

} // namespace lp_roads
