#pragma once
// One model text read on both roads of the vevo engine, as the libFuzzer target lp_roads_fuzz and
// the test that runs the inputs it found read it: as MPS by the system's reader, HiGHS's free-format
// reader and HiGHS's fixed-format reader, and as CPLEX LP by the system's reader and HiGHS's. Each
// road's model is the one vevo solves (the system's storage through the converter, HiGHS's as read,
// both passed to a solver). Where two readers accept a text, their models must be one: the sense,
// the objective and its constant, the columns' bounds, types and names, the rows' sides and names
// and the matrix, except for the conventions of a road that docs/model-files.md's road table states
// (c_conventions, the names made up for LP rows without a label, the fixed layout's reading by the
// fixed-format reader, and the columns' order in LP text: the columns are matched by name). A
// difference is named in a text; none gives "".
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Highs.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"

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
// 25-36, 40-47 and 50-61, in BOUNDS also the type in 2-3, each field one word, blanks elsewhere (a
// field 5 beginning with '$' begins a comment).
inline bool in_fixed_layout(const std::string& given) {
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
        for (size_t k = 0; k < end; ++k) {
            if (line[k] == ' ') continue;
            bool inside = false;
            for (const auto& [from, to] : fields) inside = inside || (k >= from && k < to);
            if (!inside) return false;
        }
        for (const auto& [from, to] : fields) {
            if (from >= end) break;
            std::string f = line.substr(from, std::min(to, end) - from);
            const size_t first = f.find_first_not_of(' ');
            if (first == std::string::npos) continue;
            f = f.substr(first, f.find_last_not_of(' ') + 1 - first);
            if (f.find(' ') != std::string::npos) return false;
        }
    }
    return true;
}

// The readers' comparison on one text, written to `mps_path` and `lp_path` (named with their
// extensions): the first difference found, or "".
inline std::string compare_roads(roads& r, const std::string& text, const std::string& mps_path,
                                 const std::string& lp_path) {
    const reading system_mps = read_by_system(r, mps_path, text);
    const reading highs_free = read_by_highs(r, mps_path, true);
    const reading highs_fixed = read_by_highs(r, mps_path, false);
    const bool fixed_layout = in_fixed_layout(text);
    std::string d;
    if (system_mps.read && highs_free.read && (fixed_layout || !highs_free.fixed_fallback))
        d = difference(system_mps.lp, highs_free.lp, true);
    if (!d.empty()) return "MPS, the system's reader and HiGHS's free-format reader: " + d;
    if (fixed_layout && system_mps.read && highs_fixed.read) d = difference(system_mps.lp, highs_fixed.lp, true);
    if (!d.empty()) return "MPS in the fixed layout, the system's reader and HiGHS's fixed-format reader: " + d;
    if (fixed_layout && highs_free.read && highs_fixed.read) d = difference(highs_free.lp, highs_fixed.lp, false);
    if (!d.empty()) return "MPS in the fixed layout, HiGHS's free-format and fixed-format readers: " + d;
    const reading system_lp = read_by_system(r, lp_path, text);
    const reading highs_lp = read_by_highs(r, lp_path, true);
    if (system_lp.read && highs_lp.read) d = difference(system_lp.lp, highs_lp.lp, false);
    if (!d.empty()) return "LP, the system's reader and HiGHS's: " + d;
    return "";
}

} // namespace lp_roads
