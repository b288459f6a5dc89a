#pragma once
// The peers' own readings of a model file, row by row: a model in name terms, glpsol's GLPK problem
// file (--wglp) and cbc's MPS export read as such models.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "Highs.h"

namespace peer_models {

// A model in name terms: columns (lower, upper, integer, cost), rows (lower, upper), entries by
// (row, column), the sense and the constant; the semi-continuous and semi-integer columns with their
// HiGHS type (no peer's file gives one).
struct canon {
    bool maximize = false;
    double offset = 0.0;
    std::map<std::string, std::tuple<double, double, bool, double>> cols;
    std::map<std::string, int> semi;
    std::map<std::string, std::pair<double, double>> rows;
    std::map<std::pair<std::string, std::string>, double> entries;
    std::vector<std::string> col_order, row_order;
};

inline double infinite_beyond(double v) {
    return std::fabs(v) >= 1e20 ? (v < 0 ? -kHighsInf : kHighsInf) : v;
}

inline canon canon_of(const HighsLp& given) {
    HighsLp lp = given;
    lp.ensureColwise();
    canon c;
    c.maximize = lp.sense_ == ObjSense::kMaximize;
    c.offset = lp.offset_;
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        const bool integer = !lp.integrality_.empty() && lp.integrality_[j] == HighsVarType::kInteger;
        c.cols[lp.col_names_[j]] = {lp.col_lower_[j], lp.col_upper_[j], integer, lp.col_cost_[j]};
        c.col_order.push_back(lp.col_names_[j]);
        if (!lp.integrality_.empty() && (lp.integrality_[j] == HighsVarType::kSemiContinuous ||
                                         lp.integrality_[j] == HighsVarType::kSemiInteger))
            c.semi[lp.col_names_[j]] = static_cast<int>(lp.integrality_[j]);
        for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
            c.entries[{lp.row_names_[lp.a_matrix_.index_[k]], lp.col_names_[j]}] = lp.a_matrix_.value_[k];
    }
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        c.rows[lp.row_names_[i]] = {lp.row_lower_[i], lp.row_upper_[i]};
        c.row_order.push_back(lp.row_names_[i]);
    }
    return c;
}

inline HighsLp lp_of(const canon& c) {
    HighsLp lp;
    lp.num_col_ = static_cast<HighsInt>(c.col_order.size());
    lp.num_row_ = static_cast<HighsInt>(c.row_order.size());
    lp.sense_ = c.maximize ? ObjSense::kMaximize : ObjSense::kMinimize;
    lp.offset_ = c.offset;
    std::map<std::string, HighsInt> row_index;
    for (const std::string& r : c.row_order) {
        row_index[r] = static_cast<HighsInt>(lp.row_names_.size());
        lp.row_names_.push_back(r);
        lp.row_lower_.push_back(c.rows.at(r).first);
        lp.row_upper_.push_back(c.rows.at(r).second);
    }
    lp.a_matrix_.format_ = MatrixFormat::kColwise;
    lp.a_matrix_.start_ = {0};
    bool integer = false;
    for (const std::string& name : c.col_order) {
        const auto& [l, u, is_integer, cost] = c.cols.at(name);
        lp.col_names_.push_back(name);
        lp.col_lower_.push_back(l);
        lp.col_upper_.push_back(u);
        lp.col_cost_.push_back(cost);
        lp.integrality_.push_back(is_integer ? HighsVarType::kInteger : HighsVarType::kContinuous);
        integer = integer || is_integer;
        for (const auto& [key, value] : c.entries)
            if (key.second == name) {
                lp.a_matrix_.index_.push_back(row_index.at(key.first));
                lp.a_matrix_.value_.push_back(value);
            }
        lp.a_matrix_.start_.push_back(static_cast<HighsInt>(lp.a_matrix_.index_.size()));
    }
    if (!integer) lp.integrality_.clear();
    return lp;
}


// ---- The peers' own readings.

// A GLPK problem file (glpsol --wglp) read as a model: "p lp|mip min|max rows cols nonzeros", rows
// "i k f|l|u|d|s ..." (a row without a descriptor is fixed at 0), columns "j k [c|i] f|l|u|d|s ..."
// (in a MIP a column without a descriptor is binary, in an LP continuous on [0, +inf)), names "n i|j|p|z k name", entries "a i j v" (row 0 the
// objective, column 0 its constant).
inline canon canon_of_glp(const std::string& text) {
    canon c;
    std::istringstream in(text);
    std::string line;
    bool mip = false;
    std::vector<std::pair<double, double>> rows, cols;
    std::vector<bool> integer;
    std::vector<std::string> row_names, col_names;
    std::vector<double> costs;
    std::vector<std::tuple<size_t, size_t, double>> entries;
    const auto bounds = [](std::istringstream& words) {
        std::string type;
        words >> type;
        double a = 0, b = 0;
        const double inf = kHighsInf;
        if (type == "f") return std::make_pair(-inf, inf);
        words >> a;
        if (type == "l") return std::make_pair(a, inf);
        if (type == "u") return std::make_pair(-inf, a);
        if (type == "s") return std::make_pair(a, a);
        words >> b;
        return std::make_pair(a, b);
    };
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "p") {
            std::string klass, sense;
            size_t m = 0, n = 0;
            words >> klass >> sense >> m >> n;
            mip = klass == "mip";
            c.maximize = sense == "max";
            rows.assign(m, {0.0, 0.0});
            cols.assign(n, mip ? std::make_pair(0.0, 1.0) : std::make_pair(0.0, kHighsInf));
            integer.assign(n, mip);
            row_names.assign(m, "");
            col_names.assign(n, "");
            costs.assign(n, 0.0);
        } else if (kind == "i") {
            size_t k = 0;
            words >> k;
            rows[k - 1] = bounds(words);
        } else if (kind == "j") {
            size_t k = 0;
            words >> k;
            bool is_integer = false;
            if (mip) {
                std::string type;
                words >> type;
                is_integer = type == "i";
            }
            integer[k - 1] = is_integer;
            cols[k - 1] = bounds(words);
        } else if (kind == "n") {
            std::string what, name;
            size_t k = 0;
            words >> what;
            if (what == "i" || what == "j") {
                words >> k >> name;
                (what == "i" ? row_names : col_names)[k - 1] = name;
            }
        } else if (kind == "a") {
            size_t i = 0, j = 0;
            double v = 0;
            words >> i >> j >> v;
            if (i == 0 && j == 0) {
                c.offset = v;
            } else if (i == 0) {
                costs[j - 1] = v;
            } else {
                entries.emplace_back(i - 1, j - 1, v);
            }
        }
    }
    for (size_t k = 0; k < rows.size(); ++k) {
        c.rows[row_names[k]] = rows[k];
        c.row_order.push_back(row_names[k]);
    }
    for (size_t k = 0; k < cols.size(); ++k) {
        c.cols[col_names[k]] = {cols[k].first, cols[k].second, bool(integer[k]), costs[k]};
        c.col_order.push_back(col_names[k]);
    }
    for (const auto& [i, j, v] : entries) c.entries[{row_names[i], col_names[j]}] = v;
    return c;
}

// cbc's export of a file as MPS, read as cbc writes it: in the fixed layout (fields by their
// columns) or, where names do not fit it, in the free one (its NAME line ends in FREE; fields by
// words); no markers (UI, LI and BV bounds make integers), the objective row first, its RHS entry the
// negated constant, ranges on L rows (cbc writes every ranged row so), bounds LO, UP, FX, FR, MI, PL,
// BV, LI, UI.
inline canon canon_of_cbc_mps(const std::string& text) {
    canon c;
    std::istringstream in(text);
    std::string line, section, objective;
    std::map<std::string, char> types;
    std::map<std::string, double> rhs, range;
    bool free_layout = false;
    const auto field = [&line](size_t from, size_t width) {
        if (from >= line.size()) return std::string();
        std::string f = line.substr(from, width);
        const size_t b = f.find_first_not_of(' ');
        return b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') + 1 - b);
    };
    // The line's fields: ROWS type and name; COLUMNS, RHS and RANGES a name and two pairs; BOUNDS
    // type, set, column and value.
    const auto fields = [&]() {
        std::vector<std::string> w;
        if (free_layout) {
            std::istringstream words(line);
            for (std::string word; words >> word;) w.push_back(word);
        } else if (section == "ROWS") {
            w = {field(1, 2), field(4, 8)};
        } else if (section == "BOUNDS") {
            w = {field(1, 2), field(4, 8), field(14, 8), field(24, 12)};
        } else {
            w = {field(4, 8), field(14, 8), field(24, 12), field(39, 8), field(49, 12)};
        }
        while (!w.empty() && w.back().empty()) w.pop_back();
        return w;
    };
    const auto number = [](const std::string& word) { return std::strtod(word.c_str(), nullptr); };
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '*') continue;
        if (line[0] != ' ') {
            section = line.substr(0, line.find(' '));
            if (section == "NAME") free_layout = line.find(" FREE") != std::string::npos;
            continue;
        }
        const std::vector<std::string> w = fields();
        if (w.size() < 2) continue;
        if (section == "ROWS") {
            const char type = w[0][0];
            if (type == 'N' && objective.empty()) {
                objective = w[1];
            } else {
                types[w[1]] = type;
                c.row_order.push_back(w[1]);
            }
        } else if (section == "COLUMNS") {
            const std::string& col = w[0];
            if (c.cols.count(col) == 0) {
                c.cols[col] = {0.0, kHighsInf, false, 0.0};
                c.col_order.push_back(col);
            }
            for (size_t k = 1; k + 1 < w.size(); k += 2) {
                if (w[k] == objective) {
                    std::get<3>(c.cols[col]) = number(w[k + 1]);
                } else {
                    c.entries[{w[k], col}] = number(w[k + 1]);
                }
            }
        } else if (section == "RHS" || section == "RANGES") {
            for (size_t k = 1; k + 1 < w.size(); k += 2) {
                if (section == "RHS" && w[k] == objective) {
                    c.offset = -number(w[k + 1]);
                } else {
                    (section == "RHS" ? rhs : range)[w[k]] = number(w[k + 1]);
                }
            }
        } else if (section == "BOUNDS" && w.size() >= 3) {
            const std::string& type = w[0];
            auto& [l, u, integer, cost] = c.cols[w[2]];
            const double v = w.size() > 3 ? number(w[3]) : 0.0;
            if (type == "LO") l = v;
            if (type == "UP") u = v;
            if (type == "FX") l = u = v;
            if (type == "FR") l = -kHighsInf, u = kHighsInf;
            if (type == "MI") l = -kHighsInf;
            if (type == "PL") u = kHighsInf;
            if (type == "BV") l = 0, u = 1, integer = true;
            if (type == "LI") l = v, integer = true;
            if (type == "UI") u = v, integer = true;
            (void)cost;
        }
    }
    for (const std::string& row : c.row_order) {
        const double r = rhs.count(row) ? rhs[row] : 0.0;
        const bool ranged = range.count(row) != 0;
        const double g = ranged ? std::fabs(range[row]) : 0.0;
        switch (types[row]) {
        case 'L': c.rows[row] = {ranged ? r - g : -kHighsInf, r}; break;
        case 'G': c.rows[row] = {r, ranged ? r + g : kHighsInf}; break;
        default: c.rows[row] = {r, r}; break;
        }
    }
    return c;
}

} // namespace peer_models
