#pragma once
// A model text read on every road here and by the peers, each reading as a model row by row: the
// system's reader and HiGHS's (both layouts' readers for a fixed-format MPS text) through
// lp_roads.h, glpsol through the GLPK problem file it writes of the text (--wglp), cbc through its
// MPS export of the text. A peer that is not installed reads nothing, and says so. The road table
// of docs/model-files.md ("The two roads") lists the readings where the peers part; a test asks it
// for a row.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/subprocess.h"
#include "tests/lp/lp_roads.h"
#include "tests/lp/model_roads.h"
#include "tests/lp/peer_models.h"

namespace peer_texts {

using peer_models::canon;

// A model as every reader must give it, whatever names a reader makes up: columns by name (or,
// where a reader renames them all, by their order), the rows as a multiset of sides over terms,
// the labels of the rows the text names, the sense, the constant. Sides and bounds of 1e20 or more
// are infinite.
struct shape {
    bool maximize = false;
    double offset = 0.0;
    std::map<std::string, std::tuple<double, double, bool, double>> cols;
    std::map<std::string, int> semi;
    std::multiset<std::tuple<std::vector<std::pair<std::string, double>>, double, double>> rows;
    std::set<std::string> labels;
};

inline double infinite_beyond(double v) {
    return std::fabs(v) >= 1e20 ? (v < 0 ? -kHighsInf : kHighsInf) : v;
}

// The shape of a model in name terms; `names` renames its columns (by order) where given, and only
// the row names in `labels` are kept as labels; with `minimised` a maximisation is written as the
// minimisation of the negated objective (cbc exports it so).
inline shape shape_of(const canon& c, const std::set<std::string>& labels, bool minimised = false,
                      const std::vector<std::string>* names = nullptr) {
    shape s;
    const double sign = minimised && c.maximize ? -1.0 : 1.0;
    s.maximize = c.maximize && !minimised;
    s.offset = sign * c.offset;
    std::map<std::string, std::string> renamed;
    for (size_t j = 0; j < c.col_order.size(); ++j)
        renamed[c.col_order[j]] = names != nullptr && j < names->size() ? (*names)[j] : c.col_order[j];
    for (const auto& [name, col] : c.cols) {
        const auto& [l, u, integer, cost] = col;
        const std::string n = renamed.count(name) ? renamed[name] : name;
        s.cols[n] = {infinite_beyond(l), infinite_beyond(u), integer, sign * cost};
        if (c.semi.count(name) != 0) s.semi[n] = c.semi.at(name);
    }
    std::map<std::string, std::vector<std::pair<std::string, double>>> terms;
    for (const auto& [key, v] : c.entries)
        if (v != 0.0) terms[key.first].emplace_back(renamed.count(key.second) ? renamed[key.second] : key.second, v);
    for (const std::string& row : c.row_order) {
        std::vector<std::pair<std::string, double>> t = terms[row];
        std::sort(t.begin(), t.end());
        const auto& [l, u] = c.rows.at(row);
        s.rows.emplace(t, infinite_beyond(l), infinite_beyond(u));
        if (labels.count(row) != 0) s.labels.insert(row);
    }
    return s;
}

inline std::string text_of(const shape& s) {
    std::ostringstream out;
    out.precision(17);
    out << (s.maximize ? "max" : "min") << " constant " << s.offset << "\n";
    for (const auto& [name, c] : s.cols)
        out << " col <" << name << "> [" << std::get<0>(c) << ", " << std::get<1>(c) << "] "
            << (std::get<2>(c) ? "integer" : "continuous") << (s.semi.count(name) ? " semi" : "") << " cost "
            << std::get<3>(c) << "\n";
    for (const auto& [terms, l, u] : s.rows) {
        out << " row " << l << " <=";
        for (const auto& [name, v] : terms) out << " " << v << " <" << name << ">";
        out << " <= " << u << "\n";
    }
    for (const std::string& label : s.labels) out << " label <" << label << ">\n";
    return out.str();
}

// The first difference of two shapes as a text ("" for none).
inline std::string difference(const shape& got, const shape& want) {
    if (got.maximize != want.maximize || got.offset != want.offset || got.cols != want.cols || got.semi != want.semi ||
        got.rows != want.rows || got.labels != want.labels)
        return "read as\n" + text_of(got) + "where the text holds\n" + text_of(want);
    return "";
}

// A peer's reading: whether the peer is installed, whether it took the text, its model, its lines.
struct peer_reading {
    bool installed = false;
    bool read = false;
    canon model;
    std::string output;
};

// The GLPK format option of a text's kind: "--lp", "--freemps", or "--mps" for the fixed layout.
inline peer_reading glpsol_reads(const std::string& file, const char* format) {
    peer_reading r;
    r.installed = model_roads::on_path("glpsol");
    if (!r.installed) return r;
    std::remove("peer.glp");
    const app_test::outcome run =
        app_test::run_program("timeout", std::string("60 glpsol --check ") + format + " '" + file + "' --wglp peer.glp");
    r.output = run.output;
    const std::string glp = reader_test::read_text("peer.glp");
    r.read = run.status == 0 && !glp.empty();
    if (r.read) r.model = peer_models::canon_of_glp(glp);
    return r;
}

// cbc's reading: its export of the text (LP text by the extension .lp, MPS otherwise); a text
// with errors on input is not exported.
inline peer_reading cbc_reads(const std::string& file) {
    peer_reading r;
    r.installed = model_roads::on_path("cbc");
    if (!r.installed) return r;
    std::remove("peer_export.mps");
    std::remove("peer_export.mps.gz");
    const app_test::outcome run =
        app_test::run_program("timeout", "60 cbc -presolve off -import '" + file + "' -export peer_export.mps");
    r.output = run.output;
    app_test::run_program("gzip", "-df peer_export.mps.gz");
    const std::string exported = reader_test::read_text("peer_export.mps");
    r.read = run.status == 0 && !exported.empty() && run.output.find("errors on input") == std::string::npos;
    if (r.read) r.model = peer_models::canon_of_cbc_mps(exported);
    return r;
}

// cbc reads names it does not take (a '/' in a name, brackets, ...) under names it makes up (x0,
// x1, ...: the column's index in the order the columns first stand).
inline bool cbc_renamed_columns(const peer_reading& r) {
    return r.output.find("Now using default column names") != std::string::npos;
}

// cbc's model as a comparable one: its made-up column names xK given back as the K-th of `names`,
// and the columns its export leaves out (those without entries and cost) left out of `ours`.
inline void as_cbc_reads(const peer_reading& r, const std::vector<std::string>& names, canon& cbc, canon& ours) {
    cbc = r.model;
    if (cbc_renamed_columns(r)) {
        canon c = cbc;
        c.cols.clear();
        c.col_order.clear();
        c.entries.clear();
        const auto original = [&names](const std::string& made_up) {
            const size_t k = std::strtoul(made_up.c_str() + 1, nullptr, 10);
            return made_up.size() > 1 && made_up[0] == 'x' && k < names.size() ? names[k] : made_up;
        };
        for (const auto& [name, col] : cbc.cols) c.cols[original(name)] = col;
        for (const std::string& name : cbc.col_order) c.col_order.push_back(original(name));
        for (const auto& [key, v] : cbc.entries) c.entries[{key.first, original(key.second)}] = v;
        cbc = c;
    }
    for (auto it = ours.cols.begin(); it != ours.cols.end();) {
        bool entries = false;
        for (const auto& [key, v] : ours.entries) entries = entries || (key.second == it->first && v != 0.0);
        if (!entries && std::get<3>(it->second) == 0.0 && cbc.cols.count(it->first) == 0) {
            ours.col_order.erase(std::find(ours.col_order.begin(), ours.col_order.end(), it->first));
            ours.semi.erase(it->first);
            it = ours.cols.erase(it);
        } else {
            ++it;
        }
    }
}

// cbc writes the sides of a ranged row it computes (a side and its range) to 12 digits: the sides of
// a model compared with cbc's are rounded so, and a magnitude below 1e-12 is 0.
inline void round_sides(canon& c) {
    const auto rounded = [](double v) {
        if (std::fabs(v) < 1e-12) return 0.0;
        if (!std::isfinite(v)) return v;
        char text[32];
        std::snprintf(text, sizeof text, "%.12g", v);
        return std::strtod(text, nullptr);
    };
    for (auto& [name, sides] : c.rows) sides = {rounded(sides.first), rounded(sides.second)};
}

// The road table of docs/model-files.md: its rows, one a line.
inline std::vector<std::string> road_table_rows(const std::string& docs_file) {
    std::ifstream in(docs_file);
    std::vector<std::string> rows;
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("### ", 0) == 0) inside = line == "### The two roads";
        if (inside && line.rfind("| ", 0) == 0 && line.rfind("| reading |", 0) != 0 && line.rfind("|---", 0) != 0)
            rows.push_back(line);
    }
    return rows;
}

// Whether a row of the table holds every one of the words (texts) given.
inline bool table_lists(const std::vector<std::string>& rows, const std::vector<std::string>& words) {
    for (const std::string& row : rows) {
        bool all = true;
        for (const std::string& w : words) all = all && row.find(w) != std::string::npos;
        if (all) return true;
    }
    return false;
}

} // namespace peer_texts
