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
#include "tests/lp/peer_models.h"

namespace {

using namespace model_roads;

using namespace peer_models;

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
