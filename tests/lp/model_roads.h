#pragma once
// Model file tests that read one file on both reading roads (the system's readers and HiGHS's) and
// by the peers cbc and glpsol where they are installed: a model in name terms both roads give, the
// read on each road, a solve's outcome, and a peer's reading of a file.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Highs.h"
#include "engines/lp/hg_zt_converter.h"
#include "engines/lp/vevo_log.h"
#include "engines/lp/vevo_wrapper.h"
#include "reader_test_support.h"
#include "tests/app/subprocess.h"

namespace model_roads {

using namespace reader_test;

// A model as both roads must read it back: columns by name (bounds, integrality with a binary
// as an integer on [0, 1], cost), the sense, the objective constant, and the rows as a multiset of
// one-sided or equality constraints over named terms (a ranged row is its two sides, a free row
// nothing), names aside.
struct model_form {
    std::map<std::string, std::tuple<double, double, int, double>> columns;
    bool maximize = false;
    double offset = 0.0;
    std::multiset<std::tuple<std::vector<std::pair<std::string, double>>, char, double>> rows;
    bool operator==(const model_form& o) const {
        return columns == o.columns && maximize == o.maximize && offset == o.offset && rows == o.rows;
    }
};

inline model_form form_of(const HighsModel& model) {
    HighsLp lp = model.lp_;
    lp.ensureColwise();
    model_form f;
    f.maximize = lp.sense_ == ObjSense::kMaximize;
    f.offset = lp.offset_;
    for (HighsInt j = 0; j < lp.num_col_; ++j) {
        const int type = lp.integrality_.empty() ? 0 : static_cast<int>(lp.integrality_[j]);
        f.columns[lp.col_names_[j]] = {lp.col_lower_[j], lp.col_upper_[j], type, lp.col_cost_[j]};
    }
    std::vector<std::vector<std::pair<std::string, double>>> terms(lp.num_row_);
    for (HighsInt j = 0; j < lp.num_col_; ++j)
        for (HighsInt k = lp.a_matrix_.start_[j]; k < lp.a_matrix_.start_[j + 1]; ++k)
            if (lp.a_matrix_.value_[k] != 0.0) terms[lp.a_matrix_.index_[k]].emplace_back(lp.col_names_[j], lp.a_matrix_.value_[k]);
    for (HighsInt i = 0; i < lp.num_row_; ++i) {
        std::sort(terms[i].begin(), terms[i].end());
        const double l = lp.row_lower_[i], u = lp.row_upper_[i];
        if (l == u) {
            f.rows.emplace(terms[i], '=', l);
            continue;
        }
        if (l > -kHighsInf) f.rows.emplace(terms[i], '>', l);
        if (u < kHighsInf) f.rows.emplace(terms[i], '<', u);
    }
    return f;
}

inline std::string text_of(const model_form& f) {
    std::string t = zt::ssb("%s constant %g\n", f.maximize ? "max" : "min", f.offset).c_str();
    for (const auto& [name, c] : f.columns)
        t += zt::ssb(" col %s [%g, %g] type %d cost %g\n", name, std::get<0>(c), std::get<1>(c), std::get<2>(c),
                     std::get<3>(c))
                 .c_str();
    for (const auto& [terms, sense, value] : f.rows) {
        t += " row";
        for (const auto& [name, v] : terms) t += zt::ssb(" %g %s", v, name).c_str();
        t += zt::ssb(" %c %g\n", sense, value).c_str();
    }
    return t;
}

// A solve's outcome: the status and, when optimal, the objective.
struct outcome {
    HighsModelStatus status = HighsModelStatus::kNotset;
    double objective = 0.0;
};

inline outcome solve(Highs& h) {
    h.setOptionValue("output_flag", false);
    h.setOptionValue("threads", 1);
    h.run();
    return {h.getModelStatus(), h.getInfo().objective_function_value};
}

inline outcome solve(const HighsModel& model) {
    Highs h;
    h.passModel(model);
    return solve(h);
}

// Same optimum, or both not optimal (an infeasible model is infeasible on both).
inline void expect_same_outcome(const outcome& got, const outcome& want) {
    ASSERT_EQ(got.status == HighsModelStatus::kOptimal, want.status == HighsModelStatus::kOptimal)
        << static_cast<int>(got.status) << " against " << static_cast<int>(want.status);
    if (want.status == HighsModelStatus::kOptimal) {
        EXPECT_NEAR(got.objective, want.objective, 1e-7 * std::max(1.0, std::fabs(want.objective)));
    } else if (want.status == HighsModelStatus::kInfeasible) {
        EXPECT_EQ(got.status, want.status);
    }
}

// A read on one road: the model read (when read) and the log of the read.
struct road_read {
    bool ok = false;
    HighsModel model;
    std::string log;
};

inline road_read read_by_system(lp_test::env& env, const std::string& file) {
    road_read r;
    const read_result got = read_with_registry(env, file);
    r.ok = got.ok && got.storage != nullptr;
    r.log = got.log;
    if (r.ok) r.ok = linhg::hg_zt_converter().read_hg_model_from_lp_storage(*got.storage, r.model);
    return r;
}

inline road_read read_by_highs(lp_test::env& env, const std::string& file, bool free_format = true) {
    linhg::route_highs_log();
    road_read r;
    Highs h;
    h.setOptionValue("mps_parser_type_free", free_format);
    r.log = env.lines([&] { r.ok = linhg::read_model_file(h, file) != HighsStatus::kError; });
    if (r.ok) r.model = h.getModel();
    return r;
}

// HiGHS's model of a storage, as the vevo engine converts it.
inline HighsModel highs_model(const zt::lp::lp_storage& s) {
    HighsModel model;
    EXPECT_TRUE(linhg::hg_zt_converter().read_hg_model_from_lp_storage(s, model));
    return model;
}

// The file HiGHS's writer makes of the storage at `path` (as LinearSolver.writeModel writes it; in
// the fixed MPS layout with `fixed`), or "" when it refuses the model; its lines go to `log`.
inline std::string highs_writes(lp_test::env& env, const zt::lp::lp_storage& s, const std::string& path,
                                std::string& log, bool fixed = false) {
    linhg::route_highs_log();
    Highs h;
    h.setOptionValue("mps_parser_type_free", !fixed);
    h.passModel(highs_model(s));
    bool written = false;
    log = env.lines([&] { written = h.writeModel(path) != HighsStatus::kError; });
    return written ? path : "";
}

// HiGHS's fixed-format MPS reader, which its free-format reader hands a file with names with
// blanks, and which mps_parser_type_free=false picks.
inline road_read read_by_highs_fixed(lp_test::env& env, const std::string& file) {
    return read_by_highs(env, file, false);
}

inline const struct road {
    const char* name;
    road_read (*read)(lp_test::env&, const std::string&);
} c_roads[] = {{"system's reader", read_by_system},
               {"HiGHS's reader", [](lp_test::env& env, const std::string& file) { return read_by_highs(env, file); }}};

// ---- The peers, cbc and glpsol.

// The same optimum (to the peers' printed digits), or both not optimal and an infeasible model
// infeasible.
inline bool same_outcome(const outcome& got, const outcome& want) {
    const bool optimal = want.status == HighsModelStatus::kOptimal;
    if ((got.status == HighsModelStatus::kOptimal) != optimal) return false;
    if (optimal)
        return std::fabs(got.objective - want.objective) <= 1e-6 * std::max(1.0, std::fabs(want.objective));
    return want.status != HighsModelStatus::kInfeasible || got.status == HighsModelStatus::kInfeasible;
}

// A peer's reading of a file: refused (an error, no answer), stopped (it ended abnormally), no answer
// within its time limit, or its status and objective.
enum class peer_verdict { answered, refused, stopped, no_answer };

struct peer_reading {
    peer_verdict verdict = peer_verdict::refused;
    outcome answer;
    std::string output;
};

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    const std::string folders = path != nullptr ? path : "";
    for (size_t b = 0; b <= folders.size();) {
        size_t e = folders.find(':', b);
        if (e == std::string::npos) e = folders.size();
        if (e > b && access((folders.substr(b, e - b) + "/" + program).c_str(), X_OK) == 0) return true;
        b = e + 1;
    }
    return false;
}

// The rest of the first line of text that begins with `start`, or "" without one.
inline std::string after(const std::string& text, const std::string& start) {
    for (size_t b = 0; b < text.size();) {
        size_t e = text.find('\n', b);
        if (e == std::string::npos) e = text.size();
        if (text.compare(b, start.size(), start) == 0)
            return text.substr(b + start.size(), e - b - start.size());
        b = e + 1;
    }
    return "";
}

// Runs a peer under a deadline (its own time limit is 5 s): the exit status and the output, the
// run's verdict when it timed out or ended on a signal.
inline peer_reading run_peer(const std::string& arguments, app_test::outcome& run) {
    run = app_test::run_program("timeout", "60 " + arguments);
    peer_reading r;
    r.output = run.output;
    r.verdict =
        run.status == 124 ? peer_verdict::no_answer
        : run.status >= 128 || run.status < 0 || run.output.find("terminate called") != std::string::npos
            ? peer_verdict::stopped
            : peer_verdict::answered;
    return r;
}

inline peer_reading cbc_reads(const std::string& file, bool) {
    std::remove("peer.sol");
    app_test::outcome run;
    peer_reading r = run_peer("cbc '" + file + "' sec 5 solve solu peer.sol quit", run);
    if (r.verdict != peer_verdict::answered) return r;
    // The solution file's first line: "Optimal - objective value 1.5", "Infeasible - ...", ...
    const std::string solution = read_text("peer.sol");
    const std::string first = solution.substr(0, solution.find('\n'));
    if (first.empty()) {
        r.verdict = peer_verdict::refused;
    } else if (first.rfind("Optimal", 0) == 0) {
        r.answer = {HighsModelStatus::kOptimal,
                    std::strtod(after(first, "Optimal - objective value").c_str(), nullptr)};
    } else if (first.find("nfeasible") != std::string::npos) {
        r.answer.status = HighsModelStatus::kInfeasible;
    } else if (first.rfind("Stopped", 0) == 0) {
        r.verdict = peer_verdict::no_answer;
    } else {
        r.answer.status = HighsModelStatus::kUnbounded;
    }
    return r;
}

// glpsol's reading of a file in the format its option names (--lp, --freemps, --mps).
inline peer_reading glpsol_reads_as(const char* format, const std::string& file) {
    std::remove("peer.out");
    app_test::outcome run;
    peer_reading r =
        run_peer(std::string("glpsol --tmlim 5 ") + format + " '" + file + "' -o peer.out", run);
    if (r.verdict != peer_verdict::answered) return r;
    const std::string text = read_text("peer.out");
    const std::string status = after(text, "Status:");
    if (run.status != 0 || status.empty()) {
        r.verdict = peer_verdict::refused;
    } else if (status.find("UNDEFINED") != std::string::npos ||
               status.find("NON-OPTIMAL") != std::string::npos ||
               status.find(" FEASIBLE") != std::string::npos) {
        r.verdict = peer_verdict::no_answer;
    } else if (status.find("OPTIMAL") != std::string::npos) {
        const std::string objective = after(text, "Objective:");
        r.answer = {HighsModelStatus::kOptimal,
                    std::strtod(objective.substr(objective.find('=') + 1).c_str(), nullptr)};
    } else if (status.find("EMPTY") != std::string::npos || status.find("INFEASIBLE") != std::string::npos) {
        r.answer.status = HighsModelStatus::kInfeasible;
    } else {
        r.answer.status = HighsModelStatus::kUnbounded;
    }
    return r;
}

inline peer_reading glpsol_reads(const std::string& file, bool lp) {
    return glpsol_reads_as(lp ? "--lp" : "--freemps", file);
}

inline const struct peer {
    const char* name; // as the docs' table names it
    const char* program;
    const char* package;
    peer_reading (*read)(const std::string& file, bool lp);
} c_peers[] = {{"cbc 2.10", "cbc", "coinor-cbc", cbc_reads},
               {"glpsol 5.0", "glpsol", "glpk-utils", glpsol_reads}};

} // namespace model_roads
