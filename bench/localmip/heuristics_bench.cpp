// Local MIP against HiGHS's feasibility jump, as the MIP solver runs them before its root node:
// on the MIPs of third_party/highs/check/instances and the generated families, per model the
// heuristics' points, their primal gaps to the optimum, their times, and the MIP's total time
// with (a) feasibility jump alone, (b) local MIP alone, (c) both.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <limits>
#include <string>
#include <vector>

#include "Highs.h"
#include "core/i_application.h"
#include "core/root.h"
#include "engines/lp/highs_log/tvx_highs_log.h"
#include "engines/lp/localmip/lm_launcher.h"
#include "engines/lp/localmip/lm_solver.h"
#include "engines/lp/vevo_log.h"
#include "lm_instances.h"

namespace {

// Holds nothing but the name that global_root asks its application for. main declares it before
// the root, so it outlives the root that was given its address.
class bench_app : public zt::i_application {
public:
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_ = "heuristics_bench";
};

// Feasibility-jump lines of the MIP solver, read from the routed log.
struct fj_record {
    // Stays false when the log had no result line, and the table then prints "no" and a NaN gap.
    bool found = false;
    double objective = 0;
    double seconds = 0;
} g_fj;

// sscanf returns 1 only when the literal prefix and a number both match, so every other log line
// leaves g_fj untouched. "Feasibility Jump result: 12.5" sets found and objective 12.5; a repeated
// line overwrites the earlier value.
void fj_sink(int, const char*, int, const char* text) {
    double v;
    if (std::sscanf(text, "Feasibility Jump result: %lf", &v) == 1) {
        g_fj.found = true;
        g_fj.objective = v;
    } else if (std::sscanf(text, "Feasibility Jump Execution Time: %lf", &v) == 1) {
        g_fj.seconds = v;
    }
}

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Every row becomes a one-sided "at most rhs" constraint, and the row-wise instance is transposed
// into the column-wise matrix.
HighsLp to_lp(const lm_bench::instance& in) {
    HighsLp lp;
    lp.model_name_ = in.name;
    lp.num_col_ = static_cast<HighsInt>(in.columns.size());
    lp.num_row_ = static_cast<HighsInt>(in.rows.size());
    for (const lm_bench::column& c : in.columns) {
        lp.col_cost_.push_back(c.cost);
        lp.col_lower_.push_back(c.lower);
        lp.col_upper_.push_back(c.upper);
        // Any type other than real becomes integer; the bounds copied above are what restrict a
        // column further.
        lp.integrality_.push_back(c.type == lm_bench::col_type::real ? HighsVarType::kContinuous : HighsVarType::kInteger);
    }
    // Rows are visited in ascending order, so the row indices within each column ascend too. With
    // row 0 on columns 0 and 2 and row 1 on column 0, the columns hold 2, 0 and 1 entries and
    // start_ becomes 0, 2, 2, 3.
    std::vector<std::vector<std::pair<HighsInt, double>>> by_col(in.columns.size());
    for (size_t i = 0; i < in.rows.size(); ++i) {
        lp.row_lower_.push_back(-kHighsInf);
        lp.row_upper_.push_back(in.rows[i].rhs);
        for (size_t k = 0; k < in.rows[i].cols.size(); ++k)
            by_col[in.rows[i].cols[k]].push_back({static_cast<HighsInt>(i), in.rows[i].coeffs[k]});
    }
    lp.a_matrix_.format_ = MatrixFormat::kColwise;
    lp.a_matrix_.num_col_ = lp.num_col_;
    lp.a_matrix_.num_row_ = lp.num_row_;
    // start_ needs one entry more than there are columns: this 0, then the end of each column. An
    // empty column repeats the previous value.
    lp.a_matrix_.start_.push_back(0);
    for (const auto& col : by_col) {
        for (const auto& [r, a] : col) {
            lp.a_matrix_.index_.push_back(r);
            lp.a_matrix_.value_.push_back(a);
        }
        lp.a_matrix_.start_.push_back(static_cast<HighsInt>(lp.a_matrix_.index_.size()));
    }
    return lp;
}

struct run_result {
    double seconds = 0;
    double objective = 0;
    bool optimal = false;
};

// Each call uses its own Highs object, so no option or solution carries over between the compared
// runs. At the time limit the objective is whatever the run reached, and optimal is false.
run_result solve(const HighsLp& lp, bool lm, bool fj, double time_limit) {
    Highs h;
    // Output must stay on, because the feasibility-jump figures are read from log lines.
    h.setOptionValue("output_flag", true);
    h.setOptionValue("log_dev_level", 1); // the feasibility-jump time line is a developer line
    h.setOptionValue("time_limit", time_limit);
    h.setOptionValue("mip_heuristic_run_local_mip", lm);
    h.setOptionValue("mip_heuristic_run_feasibility_jump", fj);
    h.passModel(lp);
    // The clock starts after passModel, so handing over the model is not counted.
    const double t0 = now();
    h.run();
    run_result r;
    r.seconds = now() - t0;
    r.objective = h.getInfo().objective_function_value;
    r.optimal = h.getModelStatus() == HighsModelStatus::kOptimal;
    return r;
}

// Relative distance without direction: 105 against 100 gives 0.05. The floor of 1e-9 avoids
// dividing by zero, so for an optimum of 0 any nonzero difference gives a huge gap.
double gap(double value, double optimum) { return std::fabs(value - optimum) / std::max(std::fabs(optimum), 1e-9); }

} // namespace

int main(int argc, char** argv) {
    bench_app app;
    auto root = zt::global_root::create_instance(&app); // the log manager the heuristics write to
    (void)root;
    linhg::route_highs_log();
    std::vector<std::pair<std::string, HighsLp>> models;
    const std::string dir = argc > 1 ? argv[1] : std::string(TVX_HIGHS_INSTANCES);
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) {
        std::printf("heuristics_bench: cannot read the instance folder %s\n", dir.c_str());
        return 1;
    }
    std::vector<std::string> files;
    while (dirent* e = readdir(d)) {
        const std::string f = e->d_name;
        if (f.size() > 4 && f.substr(f.size() - 4) == ".mps") files.push_back(f);
    }
    closedir(d);
    // readdir promises no order; sorting keeps the table's order the same from run to run.
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) {
        Highs reader;
        reader.setOptionValue("output_flag", false);
        // Only a clean kOk is accepted; a file read with a warning is skipped as well.
        if (reader.readModel(dir + "/" + f) != HighsStatus::kOk) continue;
        // This reference points into reader, which ends with the iteration, so push_back below has
        // to copy the model.
        const HighsLp& lp = reader.getLp();
        if (!lp.isMip() || reader.getModel().isQp()) continue;
        bool semi = false;
        for (HighsVarType t : lp.integrality_)
            semi |= t == HighsVarType::kSemiContinuous || t == HighsVarType::kSemiInteger;
        if (!semi) models.push_back({f, lp});
    }
    for (const lm_bench::instance& in : lm_bench::default_set()) models.push_back({in.name, to_lp(in)});

    std::printf("%-22s %12s | %5s %9s %8s | %5s %9s %8s %8s | %7s %7s %7s\n", "model", "optimum", "FJ", "gap", "sec",
                "LM", "gap", "first s", "sec", "MIP fj", "MIP lm", "MIP 2");
    int fj_found = 0, lm_found = 0, both = 0;
    double log_gap_fj = 0, log_gap_lm = 0, log_t_fj = 0, log_t_lm = 0;
    for (auto& [name, lp] : models) {
        linhg::set_highs_log_sink(nullptr);
        // Supplies the reference objective for the gaps. If 30 seconds do not prove it optimal,
        // the row is marked as not proven.
        const run_result best = solve(lp, false, true, 30.0);
        // Reset before the solve and copied right after it, so a model without feasibility-jump
        // lines cannot inherit the previous model's record.
        g_fj = fj_record();
        linhg::set_highs_log_sink(&fj_sink);
        const run_result with_fj = solve(lp, false, true, 30.0);
        const fj_record fj = g_fj;
        linhg::set_highs_log_sink(nullptr);
        const run_result with_lm = solve(lp, true, false, 30.0);
        const run_result with_both = solve(lp, true, true, 30.0);
        linhg::route_highs_log();

        // The local MIP run as the step makes it, on the presolved model.
        Highs pre;
        pre.setOptionValue("output_flag", false);
        pre.passModel(lp);
        pre.presolve();
        const HighsLp& reduced = pre.getPresolvedLp();
        zt::lmip::common_settings settings;
        double lm_obj = 0, lm_seconds = 0, lm_first = 0;
        std::vector<double> sol;
        bool lm_ok = false;
        // Presolve may remove every column; the local MIP part is then skipped and the row shows
        // "no" with zero times.
        if (reduced.num_col_ > 0) {
            const double t0 = now();
            lm_ok = zt::lmip::local_mip_solver_launcher(&reduced, settings).run(lm_obj, sol) == 0;
            lm_seconds = now() - t0;
            // Presolve moves constant cost into offset_, so it is added back before comparing with
            // the original model's optimum: 40 with offset 60 counts as 100. After a failed run
            // the sum is not used.
            lm_obj += reduced.offset_;
            zt::lmip::LocalMIPSolver first(settings);
            // This time includes loading the model as well as the run.
            const double t1 = now();
            if (first.load_model(&reduced)) first.run(2823, std::numeric_limits<double>::infinity());
            lm_first = now() - t1;
        }
        const double opt = best.objective;
        std::printf("%-22s %12.6g | %5s %9.3g %8.3f | %5s %9.3g %8.3f %8.3f | %7.2f %7.2f %7.2f%s\n", name.c_str(), opt,
                    fj.found ? "yes" : "no", fj.found ? gap(fj.objective, opt) : NAN, fj.seconds, lm_ok ? "yes" : "no",
                    lm_ok ? gap(lm_obj, opt) : NAN, lm_first, lm_seconds, with_fj.seconds, with_lm.seconds,
                    with_both.seconds, best.optimal ? "" : "  (optimum not proven)");
        fj_found += fj.found;
        lm_found += lm_ok;
        // Only models where both heuristics found a point enter the means, so both are averaged
        // over the same set.
        if (fj.found && lm_ok) {
            ++both;
            // Sums of logarithms give geometric means after division by both. The shift keeps a
            // zero gap finite and remains in the printed mean: gaps 0 and 0.01 give about 0.001.
            log_gap_fj += std::log(gap(fj.objective, opt) + 1e-4);
            log_gap_lm += std::log(gap(lm_obj, opt) + 1e-4);
            // Times below 1e-4, including a missing time line's 0, are raised to it before the
            // logarithm.
            log_t_fj += std::log(std::max(fj.seconds, 1e-4));
            log_t_lm += std::log(std::max(lm_first, 1e-4));
        }
    }
    std::printf("\nfeasible points: FJ %d, LM %d of %zu models\n", fj_found, lm_found, models.size());
    // Without a common model there is nothing to average, and the divisions by both would be by
    // zero.
    if (both > 0) {
        // The ratio is the exponential of the difference of mean logarithms, so means of 0.02 for
        // LM and 0.01 for FJ print 2; below 1 favours LM.
        std::printf("on the %d models where both find one: geometric-mean primal gap (shift 1e-4) FJ %.4g, LM %.4g, "
                    "ratio LM/FJ %.3f\n",
                    both, std::exp(log_gap_fj / both), std::exp(log_gap_lm / both),
                    std::exp((log_gap_lm - log_gap_fj) / both));
        std::printf("geometric-mean time to first point: FJ %.4g s (its whole run), LM %.4g s, ratio LM/FJ %.3f\n",
                    std::exp(log_t_fj / both), std::exp(log_t_lm / both), std::exp((log_t_lm - log_t_fj) / both));
    }
    return 0;
}
