// The files the peers write, read on both roads as the peer that wrote each reads it. A generator
// makes MIPs with every form (a column without entries, free, fixed, negative-lower,
// infinite-upper, integer and binary columns, ranged, equality and one-sided rows, a constant, a
// maximisation); glpsol writes each (given as a GLPK problem) with --wmps, --wfreemps and --wlp,
// and cbc exports each (given as fixed-format MPS text) to MPS and LP. Each file is read by the
// system's reader and HiGHS's (both layouts' readers for a fixed-format file), whose models must
// be one; each model is compared row by row with the peer's own reading of that file (glpsol's
// written as a GLPK problem with --wglp, cbc's as its export of the file again), whose optimum must
// be the peer's answer for the file. The readings the docs state apart from the peers': glpsol
// takes an MPS file's RHS entry of the objective as its constant, both roads its negation; a bound
// of 1e20 or more is infinite on both roads. Where glpsol or cbc is missing, the case skips, saying
// so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/lp/lp_roads.h"
#include "tests/lp/model_roads.h"

namespace {

using namespace model_roads;

// A model in name terms: columns (lower, upper, integer, cost), rows (lower, upper), entries by
// (row, column), the sense and the constant.
struct canon {
    bool maximize = false;
    double offset = 0.0;
    std::map<std::string, std::tuple<double, double, bool, double>> cols;
    std::map<std::string, std::pair<double, double>> rows;
    std::map<std::pair<std::string, std::string>, double> entries;
    std::vector<std::string> col_order, row_order;
};

double infinite_beyond(double v) {
    return std::fabs(v) >= 1e20 ? (v < 0 ? -kHighsInf : kHighsInf) : v;
}

canon canon_of(const HighsLp& given) {
    HighsLp lp = given;
    lp.ensureColwise();
    canon c;
    c.maximize = lp.sense_ == ObjSense::kMaximize;
    c.offset = lp.offset_;
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        const bool integer = !lp.integrality_.empty() && lp.integrality_[j] == HighsVarType::kInteger;
        c.cols[lp.col_names_[j]] = {lp.col_lower_[j], lp.col_upper_[j], integer, lp.col_cost_[j]};
        c.col_order.push_back(lp.col_names_[j]);
        for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
            c.entries[{lp.row_names_[lp.a_matrix_.index_[k]], lp.col_names_[j]}] = lp.a_matrix_.value_[k];
    }
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        c.rows[lp.row_names_[i]] = {lp.row_lower_[i], lp.row_upper_[i]};
        c.row_order.push_back(lp.row_names_[i]);
    }
    return c;
}

HighsLp lp_of(const canon& c) {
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

// The differences of our reading from the peer's, row by row: "" for none. A column the peer's
// file leaves out must be one without entries and cost.
std::string differences(const canon& ours, const canon& peer) {
    std::ostringstream out;
    if (ours.maximize != peer.maximize) out << "the sense; ";
    if (ours.offset != peer.offset) out << "the constant " << ours.offset << " and " << peer.offset << "; ";
    for (const auto& [name, col] : ours.cols) {
        const auto found = peer.cols.find(name);
        if (found == peer.cols.end()) {
            bool entries = false;
            for (const auto& [key, v] : ours.entries) entries = entries || key.second == name;
            if (entries || std::get<3>(col) != 0.0) out << "column " << name << " that the peer has not; ";
            continue;
        }
        const auto& [l, u, integer, cost] = col;
        const auto& [pl, pu, pinteger, pcost] = found->second;
        if (l != infinite_beyond(pl) || u != infinite_beyond(pu) || integer != pinteger || cost != pcost)
            out << "column " << name << " [" << l << ", " << u << "] " << integer << " " << cost << " and [" << pl
                << ", " << pu << "] " << pinteger << " " << pcost << "; ";
    }
    for (const auto& [name, col] : peer.cols)
        if (ours.cols.count(name) == 0) out << "column " << name << " that ours has not; ";
    for (const auto& [name, sides] : peer.rows) {
        const auto found = ours.rows.find(name);
        if (found == ours.rows.end()) {
            out << "row " << name << " that ours has not; ";
        } else if (found->second.first != infinite_beyond(sides.first) ||
                   found->second.second != infinite_beyond(sides.second)) {
            out << "row " << name << " [" << found->second.first << ", " << found->second.second << "] and ["
                << sides.first << ", " << sides.second << "]; ";
        }
    }
    if (ours.rows.size() != peer.rows.size()) out << "the row counts; ";
    if (ours.entries != peer.entries) out << "the entries; ";
    return out.str();
}

// ---- The peers' own readings.

// A GLPK problem file (glpsol --wglp) read as a model: "p lp|mip min|max rows cols nonzeros", rows
// "i k f|l|u|d|s ..." (a row without a descriptor is fixed at 0), columns "j k [c|i] f|l|u|d|s ..."
// (in a MIP a column without a descriptor is binary, in an LP continuous on [0, +inf)), names "n i|j|p|z k name", entries "a i j v" (row 0 the
// objective, column 0 its constant).
canon canon_of_glp(const std::string& text) {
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

// cbc's export of a file as fixed-format MPS, read as cbc writes it: no markers (UI, LI and BV
// bounds make integers), the objective row first, its RHS entry the negated constant, ranges on L
// rows (cbc writes every ranged row so), bounds LO, UP, FX, FR, MI, PL, BV, LI, UI.
canon canon_of_cbc_mps(const std::string& text) {
    canon c;
    std::istringstream in(text);
    std::string line, section, objective;
    std::map<std::string, char> types;
    std::map<std::string, double> rhs, range;
    const auto field = [&line](size_t from, size_t width) {
        if (from >= line.size()) return std::string();
        std::string f = line.substr(from, width);
        const size_t b = f.find_first_not_of(' ');
        return b == std::string::npos ? std::string() : f.substr(b, f.find_last_not_of(' ') + 1 - b);
    };
    const auto number = [&](size_t from) { return std::strtod(field(from, 12).c_str(), nullptr); };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '*') continue;
        if (line[0] != ' ') {
            section = line.substr(0, line.find(' '));
            continue;
        }
        if (section == "ROWS") {
            const char type = field(1, 2)[0];
            const std::string name = field(4, 8);
            if (type == 'N' && objective.empty()) {
                objective = name;
            } else {
                types[name] = type;
                c.row_order.push_back(name);
            }
        } else if (section == "COLUMNS") {
            const std::string col = field(4, 8);
            if (c.cols.count(col) == 0) {
                c.cols[col] = {0.0, kHighsInf, false, 0.0};
                c.col_order.push_back(col);
            }
            for (const auto& [name_at, value_at] : {std::make_pair(14, 24), std::make_pair(39, 49)}) {
                const std::string row = field(name_at, 8);
                if (row.empty()) continue;
                if (row == objective) {
                    std::get<3>(c.cols[col]) = number(value_at);
                } else {
                    c.entries[{row, col}] = number(value_at);
                }
            }
        } else if (section == "RHS" || section == "RANGES") {
            for (const auto& [name_at, value_at] : {std::make_pair(14, 24), std::make_pair(39, 49)}) {
                const std::string row = field(name_at, 8);
                if (row.empty()) continue;
                if (section == "RHS" && row == objective) {
                    c.offset = -number(value_at);
                } else {
                    (section == "RHS" ? rhs : range)[row] = number(value_at);
                }
            }
        } else if (section == "BOUNDS") {
            const std::string type = field(1, 2), col = field(14, 8);
            auto& [l, u, integer, cost] = c.cols[col];
            const double v = number(24);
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

// The model with the blanks taken out of its names.
canon without_blanks(const canon& given) {
    const auto name = [](std::string n) {
        n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
        return n;
    };
    canon c;
    c.maximize = given.maximize;
    c.offset = given.offset;
    for (const auto& [n, v] : given.cols) c.cols[name(n)] = v;
    for (const auto& [n, v] : given.rows) c.rows[name(n)] = v;
    for (const auto& [k, v] : given.entries) c.entries[{name(k.first), name(k.second)}] = v;
    for (const std::string& n : given.col_order) c.col_order.push_back(name(n));
    for (const std::string& n : given.row_order) c.row_order.push_back(name(n));
    return c;
}

// ---- The generator.

struct gen_column {
    std::string name;
    double lower, upper;
    bool integer;
    double cost;
};

struct gen_model {
    bool maximize = false;
    double constant = 0.0;
    std::vector<gen_column> cols;
    std::vector<std::tuple<std::string, double, double>> rows; // name, lower, upper
    std::vector<std::tuple<size_t, size_t, double>> entries;   // row, column, value
};

// One model of every form: column kinds free, fixed, negative-lower, infinite-upper, integer,
// binary and a column without entries; rows one-sided both ways, equality and ranged; a constant;
// the sense at random. Only columns of finite bounds cost, so it is bounded in either sense (glpsol's
// MPS files minimise), and the sides hold around a point of the bounds, so it is feasible.
gen_model generate(unsigned seed) {
    std::mt19937 random(seed);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    gen_model m;
    m.maximize = pick(0, 1) == 1;
    m.constant = pick(-9, 9) + 0.5;
    const double inf = kHighsInf;
    m.cols = {{"xfree", -inf, inf, false, 0},
              {"xfix", 2, 2, false, double(pick(-3, 3))},
              {"xneg", double(-pick(1, 5)), double(pick(1, 5)), false, double(pick(-3, 3))},
              {"xinf", double(pick(1, 3)), inf, false, 0},
              {"yint", double(-pick(0, 3)), double(pick(1, 6)), true, double(pick(-3, 3))},
              {"ybin", 0, 1, true, double(pick(-3, 3))},
              {"yinf", double(-pick(0, 2)), inf, true, 0},
              {"zempty", double(-pick(0, 2)), double(pick(3, 5)), false, 0}};
    std::vector<double> point;
    for (const gen_column& c : m.cols)
        point.push_back(std::isfinite(c.lower) ? (std::isfinite(c.upper) ? std::floor((c.lower + c.upper) / 2) : c.lower)
                                               : 0.0);
    const char* kinds[] = {"lrow", "grow", "erow", "rrow"};
    for (size_t i = 0; i < 4; ++i) {
        double activity = 0.0;
        for (size_t j = 0; j + 1 < m.cols.size(); ++j) {
            if (pick(0, 2) == 0 && j != i) continue;
            const double v = pick(1, 4) * (pick(0, 1) ? 1 : -1);
            m.entries.emplace_back(i, j, v);
            activity += v * point[j];
        }
        const double slack = pick(0, 3);
        switch (i) {
        case 0: m.rows.emplace_back(kinds[i], -inf, activity + slack); break;
        case 1: m.rows.emplace_back(kinds[i], activity - slack, inf); break;
        case 2: m.rows.emplace_back(kinds[i], activity, activity); break;
        default: m.rows.emplace_back(kinds[i], activity - slack - 1, activity + slack); break;
        }
    }
    return m;
}

std::string number_text(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// The model as a GLPK problem file, glpsol's input.
std::string glp_text(const gen_model& m) {
    const auto bounds = [](double l, double u) {
        if (!std::isfinite(l) && !std::isfinite(u)) return std::string("f");
        if (l == u) return "s " + number_text(l);
        if (!std::isfinite(u)) return "l " + number_text(l);
        if (!std::isfinite(l)) return "u " + number_text(u);
        return "d " + number_text(l) + " " + number_text(u);
    };
    size_t nonzeros = m.entries.size();
    std::string t = "p mip " + std::string(m.maximize ? "max " : "min ") + std::to_string(m.rows.size()) + " " +
                    std::to_string(m.cols.size()) + " " + std::to_string(nonzeros) + "\nn p gen\nn z obj\n";
    for (size_t i = 0; i < m.rows.size(); ++i) {
        const auto& [name, l, u] = m.rows[i];
        t += "i " + std::to_string(i + 1) + " " + bounds(l, u) + "\nn i " + std::to_string(i + 1) + " " + name + "\n";
    }
    for (size_t j = 0; j < m.cols.size(); ++j) {
        const gen_column& c = m.cols[j];
        t += "j " + std::to_string(j + 1) + (c.integer ? " i " : " c ") + bounds(c.lower, c.upper) + "\nn j " +
             std::to_string(j + 1) + " " + c.name + "\n";
    }
    t += "a 0 0 " + number_text(m.constant) + "\n";
    for (size_t j = 0; j < m.cols.size(); ++j)
        if (m.cols[j].cost != 0) t += "a 0 " + std::to_string(j + 1) + " " + number_text(m.cols[j].cost) + "\n";
    for (const auto& [i, j, v] : m.entries)
        t += "a " + std::to_string(i + 1) + " " + std::to_string(j + 1) + " " + number_text(v) + "\n";
    return t + "e o f\n";
}

// How a fixed-format file is laid out: its names, its values, its integer marker lines (the kind
// follows) and the model's name.
struct fixed_layout {
    std::function<std::string(const std::string&)> name = [](const std::string& n) { return n; };
    std::function<std::string(double)> value = number_text;
    std::string marker = "    MARKER    'MARKER'                 ";
    std::string model = "gen";
};

// The model as fixed-format MPS text, cbc's input: an integer column between markers, its bounds
// given; the constant as the negated RHS entry of the objective; no OBJSENSE (cbc reads none).
std::string fixed_mps_text(const gen_model& m, const fixed_layout& layout = {}) {
    const auto pad = [](std::string s, size_t width) {
        s.resize(std::max(s.size(), width), ' ');
        return s;
    };
    const auto& name = layout.name;
    const auto entry = [&](const std::string& a, const std::string& b, double v) {
        return "    " + pad(a, 10) + pad(b, 10) + layout.value(v) + "\n";
    };
    std::string t = "NAME          " + layout.model + "\nROWS\n N  obj\n";
    for (const auto& [row, l, u] : m.rows)
        t += std::string(" ") + (l == u ? "E" : std::isfinite(u) ? "L" : "G") + "  " + name(row) + "\n";
    t += "COLUMNS\n";
    for (size_t j = 0; j < m.cols.size(); ++j) {
        const gen_column& c = m.cols[j];
        if (c.integer) t += layout.marker + "'INTORG'\n";
        bool any = false;
        if (c.cost != 0) t += entry(name(c.name), "obj", c.cost), any = true;
        for (const auto& [i, k, v] : m.entries)
            if (k == j) t += entry(name(c.name), name(std::get<0>(m.rows[i])), v), any = true;
        if (!any) t += entry(name(c.name), "obj", 0);
        if (c.integer) t += layout.marker + "'INTEND'\n";
    }
    t += "RHS\n" + entry("RHS", "obj", -m.constant);
    std::string ranges;
    for (const auto& [row, l, u] : m.rows) {
        const double side = std::isfinite(u) ? u : l;
        if (side != 0) t += entry("RHS", name(row), side);
        if (l != u && std::isfinite(l) && std::isfinite(u)) ranges += entry("RNG", name(row), u - l);
    }
    if (!ranges.empty()) t += "RANGES\n" + ranges;
    t += "BOUNDS\n";
    for (const gen_column& c : m.cols) {
        const std::string col = pad(name(c.name), 10);
        if (!std::isfinite(c.lower) && !std::isfinite(c.upper)) {
            t += " FR BND       " + col + "\n";
            continue;
        }
        if (c.lower == c.upper) {
            t += " FX BND       " + col + layout.value(c.lower) + "\n";
            continue;
        }
        t += " LO BND       " + col + layout.value(c.lower) + "\n";
        if (std::isfinite(c.upper)) t += " UP BND       " + col + layout.value(c.upper) + "\n";
    }
    return t + "ENDATA\n";
}

// The model as fixed-format MPS text as modelling tools write it, which cbc reads: one entry a
// line, each value in 19 characters from column 25 (`-1.000000000000e+00`, past field 3 into field
// 4), the integer markers as `    MARKER                 'MARKER'                 'INTORG'` (their
// words off the fields); with `blank_names` every name holds a blank after its first letter (which
// HiGHS's free-format reader hands to its fixed-format reader).
std::string tool_mps_text(const gen_model& m, bool blank_names) {
    fixed_layout layout;
    layout.name = [blank_names](const std::string& n) {
        return blank_names && n != "obj" ? n.substr(0, 1) + " " + n.substr(1) : n;
    };
    layout.value = [](double v) {
        char text[32];
        std::snprintf(text, sizeof text, "%19.12e", v);
        return std::string(text);
    };
    layout.marker = "    MARKER                 'MARKER'                 ";
    layout.model = "tool";
    return fixed_mps_text(m, layout);
}

// ---- Reading a file on our roads.

struct our_readings {
    std::vector<std::pair<std::string, lp_roads::reading>> readings; // by reader
};

our_readings read_ours(lp_roads::roads& r, lp_test::env& env, const std::string& file, bool lp, bool fixed) {
    our_readings o;
    const std::string text = read_text(file);
    env.lines([&] {
        if (lp) {
            o.readings.emplace_back("the system's LP reader", lp_roads::read_by_system(r, file, text));
            o.readings.emplace_back("HiGHS's LP reader", lp_roads::read_by_highs(r, file, true));
            return;
        }
        o.readings.emplace_back("the system's MPS reader", lp_roads::read_by_system(r, file, text));
        o.readings.emplace_back("HiGHS's free-format reader", lp_roads::read_by_highs(r, file, true));
        if (fixed) o.readings.emplace_back("HiGHS's fixed-format reader", lp_roads::read_by_highs(r, file, false));
    });
    return o;
}

outcome solve_lp(const HighsLp& lp) {
    Highs h;
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    h.passModel(lp);
    return solve(h);
}

// A peer's answer for a file it wrote: cbc's, or glpsol's in the file's format (--mps for the fixed
// layout).
peer_reading peer_answer(const char* peer, const std::string& file, bool lp, bool fixed) {
    if (std::string(peer) == "cbc") return cbc_reads(file, lp);
    return glpsol_reads_as(lp ? "--lp" : fixed ? "--mps" : "--freemps", file);
}

// The peer's own reading of a file it wrote, row by row.
canon peer_model(const char* peer, const std::string& file) {
    const bool lp = file.compare(file.size() - 3, 3, ".lp") == 0;
    if (std::string(peer) == "glpsol") {
        const char* format = lp ? "--lp" : file.find("fixed") != std::string::npos ? "--mps" : "--freemps";
        app_test::run_program("glpsol", std::string("--check ") + format + " '" + file + "' --wglp peer.glp");
        return canon_of_glp(read_text("peer.glp"));
    }
    std::remove("again.mps.gz");
    app_test::run_program("cbc", "-presolve off -import '" + file + "' -export again.mps");
    app_test::run_program("gzip", "-df again.mps.gz");
    return canon_of_cbc_mps(read_text("again.mps"));
}

// A file and the peer that reads it as its own (the tools' files: cbc); `blank_names`: its names
// hold blanks, which the system's reader refuses (the road table).
struct peer_file {
    const char* peer;
    const char* file;
    bool lp, fixed;
    bool blank_names = false;
};

const peer_file c_peer_files[] = {
    {"glpsol", "glpsol_fixed.mps", false, true}, {"glpsol", "glpsol_free.mps", false, false},
    {"glpsol", "glpsol.lp", true, false},        {"cbc", "cbc_fixed.mps", false, true},
    {"cbc", "cbc.lp", true, false},              {"cbc", "tool_fixed.mps", false, true},
    {"cbc", "tool_blank_names.mps", false, true, true},
};

// The peers write the model's files (c_peer_files) into the working folder.
void write_peer_files(const gen_model& m) {
    write_text("m.glp", glp_text(m));
    write_text("m.mps", fixed_mps_text(m));
    app_test::run_program("glpsol", "--check --glp m.glp --wmps glpsol_fixed.mps --wfreemps glpsol_free.mps "
                                    "--wlp glpsol.lp");
    std::remove("cbc_fixed.mps.gz");
    app_test::run_program("cbc", "-presolve off -import m.mps -export cbc_fixed.mps -export cbc.lp");
    app_test::run_program("gzip", "-df cbc_fixed.mps.gz");
    write_text("tool_fixed.mps", tool_mps_text(m, false));
    write_text("tool_blank_names.mps", tool_mps_text(m, true));
}

TEST(lp_peer_corpus, the_peers_files_read_on_both_roads_as_the_peer_that_wrote_each_reads_it) {
    for (const peer& p : c_peers) {
        if (!on_path(p.program)) {
            GTEST_SKIP() << p.program << " is not installed (package " << p.package
                         << "): the peers' files are not checked";
        }
    }
    app_test::scratch_dir dir;
    lp_test::env env;
    lp_roads::roads roads;
    ASSERT_TRUE(roads.init());
    for (unsigned seed = 1; seed <= 8; ++seed) {
        write_peer_files(generate(seed));
        for (const peer_file& f : c_peer_files) {
            SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", " + f.file);
            const std::string text = read_text(f.file);
            ASSERT_FALSE(text.empty());
            SCOPED_TRACE(text);
            const our_readings ours = read_ours(roads, env, f.file, f.lp, f.fixed);
            for (const auto& [reader, r] : ours.readings) {
                const bool refused_here = f.blank_names && reader == "the system's MPS reader";
                EXPECT_EQ(r.read, !refused_here) << reader;
            }
            const auto& model_of = ours.readings[f.blank_names ? 1 : 0].second;
            if (!model_of.read) continue;
            const HighsLp& first = model_of.lp;
            for (const auto& [reader, r] : ours.readings)
                if (r.read) {
                    EXPECT_EQ(lp_roads::difference(first, r.lp, !f.lp), "") << reader;
                }
            canon peer = peer_model(f.peer, f.file);
            // glpsol takes the RHS entry of an MPS file's objective as its constant, both roads its
            // negation.
            if (std::string(f.peer) == "glpsol" && !f.lp) peer.offset = -peer.offset;
            // cbc takes the blanks out of the names it reads.
            EXPECT_EQ(differences(f.blank_names ? without_blanks(canon_of(first)) : canon_of(first), peer), "");
            // The peer's own answer for its file is its model's optimum, and ours (the constant
            // aside where glpsol reads it apart).
            const peer_reading answer = peer_answer(f.peer, f.file, f.lp, f.fixed);
            if (answer.verdict != peer_verdict::answered) {
                ADD_FAILURE() << f.peer << " gives no answer for its file: " << answer.output;
                continue;
            }
            canon peer_as_read = peer;
            if (std::string(f.peer) == "glpsol" && !f.lp) peer_as_read.offset = -peer.offset;
            EXPECT_TRUE(same_outcome(solve_lp(lp_of(peer_as_read)), answer.answer)) << answer.answer.objective;
            outcome ours_answer = solve_lp(first);
            ours_answer.objective -= peer.offset - peer_as_read.offset;
            EXPECT_TRUE(same_outcome(ours_answer, answer.answer))
                << ours_answer.objective << " against " << answer.answer.objective;
        }
    }
}

// Not a test: writes the peers' files of the generator's models 1 to 8 into the folder
// TVX_CORPUS_OUT names, the seeds of lp_roads_fuzz in tests/data/lp_roads (run on demand with
// --gtest_also_run_disabled_tests when the generator or the peers change).
TEST(lp_peer_corpus, DISABLED_write_the_fuzz_seeds) {
    const char* out = std::getenv("TVX_CORPUS_OUT");
    ASSERT_NE(out, nullptr);
    const std::string folder = std::filesystem::absolute(out).string();
    app_test::scratch_dir dir;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        write_peer_files(generate(seed));
        for (const peer_file& f : c_peer_files)
            write_text(folder + "/model" + std::to_string(seed) + "_" + f.file, read_text(f.file));
    }
}

} // namespace
