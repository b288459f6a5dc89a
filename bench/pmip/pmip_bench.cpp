// The parallel MIP against HiGHS's single-threaded MIP and Debian's cbc, each run as a whole
// process on the same file as a user runs it: `tvx -lp=FILE` with plain VEVO on one thread and with
// `vevo.pmip_use` on 4 and 8 threads, and `cbc FILE` on one thread when cbc is installed. The
// instances are the MIPs of the HiGHS check instances and seeded generated families written as
// MPS files. Every objective is compared with the single run's (a mismatch is printed and
// counted); prints wall times, the speed-up of the parallel runs, the stop tail of each parallel
// run (from the deciding event to the last worker's end, read from its log), and the
// geometric-mean speed-ups over the instances whose single run takes 5 s or more. A run that fails
// (no answer line, an error status) shows "error"; exit code 1 on a mismatch or when every tvx run
// failed.
//   pmip_bench [time limit s (120)] [size scale of the families (1.0)]
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "../bench_process.h"
#include "Highs.h"

namespace {

using bench::number_after;

// ---- generated families, minimising, written as MPS through HiGHS ----

struct builder {
    HighsLp lp;
    std::vector<HighsInt> starts, index;
    std::vector<double> value;
    std::vector<std::vector<std::pair<HighsInt, double>>> cols;

    HighsInt add_col(double lo, double up, bool integer, double cost) {
        lp.col_lower_.push_back(lo);
        lp.col_upper_.push_back(up);
        lp.col_cost_.push_back(cost);
        lp.integrality_.push_back(integer ? HighsVarType::kInteger : HighsVarType::kContinuous);
        cols.emplace_back();
        return lp.num_col_++;
    }
    HighsInt add_row(double lo, double up) {
        lp.row_lower_.push_back(lo);
        lp.row_upper_.push_back(up);
        return lp.num_row_++;
    }
    void add_cell(HighsInt row, HighsInt col, double v) { cols[col].emplace_back(row, v); }

    bool write(const std::string& path) {
        lp.a_matrix_.format_ = MatrixFormat::kColwise;
        lp.a_matrix_.num_col_ = lp.num_col_;
        lp.a_matrix_.num_row_ = lp.num_row_;
        lp.a_matrix_.start_.assign(1, 0);
        for (const auto& c : cols) {
            for (const auto& [r, v] : c) {
                lp.a_matrix_.index_.push_back(r);
                lp.a_matrix_.value_.push_back(v);
            }
            lp.a_matrix_.start_.push_back(static_cast<HighsInt>(lp.a_matrix_.index_.size()));
        }
        for (HighsInt j = 0; j < lp.num_col_; ++j) lp.col_names_.push_back("x" + std::to_string(j));
        for (HighsInt i = 0; i < lp.num_row_; ++i) lp.row_names_.push_back("r" + std::to_string(i));
        Highs h;
        h.setOptionValue("output_flag", getenv("PMIP_BENCH_DEBUG") != nullptr);
        return h.passModel(lp) != HighsStatus::kError && h.writeModel(path) != HighsStatus::kError;
    }
};

const double c_inf = kHighsInf;

// Multi-dimensional knapsack, maximising the profit (written as minimising its negation).
builder knapsack(uint32_t seed, size_t n, size_t d) {
    std::mt19937 rng(seed);
    builder b;
    for (size_t j = 0; j < n; ++j) b.add_col(0, 1, true, -(10.0 + rng() % 90));
    for (size_t i = 0; i < d; ++i) {
        const HighsInt r = b.add_row(-c_inf, 0);
        double total = 0;
        for (size_t j = 0; j < n; ++j) {
            const double w = 5 + rng() % 55;
            b.add_cell(r, static_cast<HighsInt>(j), w);
            total += w;
        }
        b.lp.row_upper_[r] = std::floor(total / 2);
    }
    return b;
}

builder set_cover(uint32_t seed, size_t sets, size_t elements) {
    std::mt19937 rng(seed);
    builder b;
    for (size_t j = 0; j < sets; ++j) b.add_col(0, 1, true, 1.0 + rng() % 20);
    for (size_t e = 0; e < elements; ++e) {
        const HighsInt r = b.add_row(1, c_inf);
        for (size_t j = 0; j < sets; ++j)
            if (rng() % 12 == 0 || j == e % sets) b.add_cell(r, static_cast<HighsInt>(j), 1);
    }
    return b;
}

// Capacitated facility location: open y_f (fixed cost), serve customer c from f (x_cf, continuous).
builder facility(uint32_t seed, size_t facilities, size_t customers) {
    std::mt19937 rng(seed);
    builder b;
    for (size_t f = 0; f < facilities; ++f) b.add_col(0, 1, true, 200.0 + rng() % 300);
    for (size_t f = 0; f < facilities; ++f)
        for (size_t c = 0; c < customers; ++c) b.add_col(0, 1, false, 1.0 + rng() % 40);
    std::vector<double> demand(customers);
    double total = 0;
    for (double& d : demand) total += d = 5 + rng() % 30;
    const auto x = [&](size_t f, size_t c) { return static_cast<HighsInt>(facilities + f * customers + c); };
    for (size_t c = 0; c < customers; ++c) {
        const HighsInt r = b.add_row(1, 1);
        for (size_t f = 0; f < facilities; ++f) b.add_cell(r, x(f, c), 1);
    }
    for (size_t f = 0; f < facilities; ++f) {
        const HighsInt r = b.add_row(-c_inf, 0);
        for (size_t c = 0; c < customers; ++c) b.add_cell(r, x(f, c), demand[c]);
        b.add_cell(r, static_cast<HighsInt>(f), -std::ceil(3 * total / facilities));
    }
    return b;
}

// General integers in [0, 20] under sparse packing rows, maximising (written as minimising).
builder general_integer(uint32_t seed, size_t n, size_t m) {
    std::mt19937 rng(seed);
    builder b;
    for (size_t j = 0; j < n; ++j) b.add_col(0, 20, true, -(1.0 + rng() % 15));
    for (size_t i = 0; i < m; ++i) {
        const HighsInt r = b.add_row(-c_inf, 60.0 + rng() % 80);
        for (size_t j = 0; j < n; ++j)
            if (rng() % 3 == 0) b.add_cell(r, static_cast<HighsInt>(j), 1.0 + rng() % 9);
    }
    return b;
}

// ---- runs ----

struct run_result {
    int status = -1; // exit status of the process
    double seconds = 0;
    double objective = NAN;
    double stop_tail = NAN;
    bool optimal = false;
};

// The run's exit status and time; its output in `output`.
run_result run(const std::string& command, std::string& output) {
    bench::process_run p = bench::run_process(command);
    output = std::move(p.output);
    run_result r;
    r.status = p.status;
    r.seconds = p.seconds;
    return r;
}

// The file names are the bench's own (check instances and generated files): quoted all the same.
std::string quoted(const std::string& s) { return "'" + s + "'"; }

run_result run_tvx(const std::string& tvx, const std::string& file, int threads, double limit) {
    std::string command = quoted(tvx) + " -c='(no)' -lp=" + quoted(file) +
                          " -vevo.algorithm_enable=true -log_file_enable=false -log_console_output_level=notice";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", limit);
    if (threads == 1) command += std::string(" -vevo.threads=1 -vevo.time_limit=") + buffer;
    else command += " -vevo.pmip_use=true -vevo.pmip_threads=" + std::to_string(threads) + " -vevo.pmip_time_limit=" + buffer;
    std::string out;
    run_result r = run(command, out);
    r.objective = number_after(out, "model objective value = ");
    r.stop_tail = number_after(out, "PMIP stop tail = ");
    r.optimal = r.status == 30;
    return r;
}

run_result run_cbc(const std::string& file, double limit) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", std::ceil(limit));
    std::string out;
    run_result r = run("cbc " + quoted(file) + " -sec " + buffer + " -threads 1 -solve -quit", out);
    // "Optimal - objective value" is also cbc's line for the root LP: only the result line counts.
    r.optimal = out.find("Result - Optimal solution found") != std::string::npos;
    r.objective = number_after(out, "Objective value:");
    if (std::isnan(r.objective)) r.objective = number_after(out, "objective value ");
    // Without one of its result lines the run failed (a file cbc cannot read, an error): -1.
    const bool infeasible = out.find("Result - Problem proven infeasible") != std::string::npos ||
                            out.find("Result - Linear relaxation infeasible") != std::string::npos;
    const bool stopped = out.find("Stopped on time") != std::string::npos;
    r.status = r.optimal ? 30 : infeasible ? 20 : stopped ? 102 : -1;
    return r;
}

// HiGHS and cbc stop within a relative gap of 1e-4 by default: optima agree within it.
bool same_objective(double a, double b) { return std::fabs(a - b) <= 1e-4 * std::max(1.0, std::fabs(a)); }

struct instance {
    std::string name, file;
};

// Every MPS or LP file of the check folder that HiGHS reads as a model with integer columns (and
// no semi-continuous ones, which the LP storage does not hold).
std::vector<instance> check_mips(const std::string& dir) {
    std::vector<instance> out;
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    std::filesystem::directory_iterator entries(dir, ec);
    if (ec) {
        std::printf("pmip_bench: cannot read the instance folder %s: %s\n", dir.c_str(),
                    ec.message().c_str());
        return out;
    }
    for (const auto& e : entries) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".mps" || ext == ".lp")) files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        Highs h;
        h.setOptionValue("output_flag", false);
        if (h.readModel(f.string()) == HighsStatus::kError) continue;
        const HighsLp& lp = h.getLp();
        bool integer = false, semi = false;
        for (HighsVarType t : lp.integrality_) {
            integer |= t == HighsVarType::kInteger;
            semi |= t == HighsVarType::kSemiContinuous || t == HighsVarType::kSemiInteger;
        }
        if (integer && !semi) out.push_back({f.stem().string(), f.string()});
    }
    return out;
}

double load_average() {
    std::ifstream in("/proc/loadavg");
    double v = NAN;
    in >> v;
    return v;
}

const char* verdict(const run_result& r) {
    switch (r.status) {
    case 30: return "opt";
    case 20: return "inf";
    case 10: return "feas";
    case 102: return "time";
    default:
        return "error";
    }
}

bool failed(const run_result& r) {
    return std::string(verdict(r)) == "error";
}

} // namespace

int main(int argc, char** argv) {
    const double limit = argc > 1 ? std::atof(argv[1]) : 120.0;
    const double scale = argc > 2 ? std::atof(argv[2]) : 1.0;
    const std::string tvx = TVX_HOST_PROGRAM;
    const std::string scratch = "/tmp/tvx_pmip_bench";
    std::error_code made;
    std::filesystem::create_directories(scratch, made);
    if (made || chdir(scratch.c_str()) != 0) {
        std::printf("pmip_bench: cannot enter the scratch folder %s\n", scratch.c_str());
        return 1;
    }

    std::vector<instance> set = check_mips(TVX_HIGHS_INSTANCES);
    auto sized = [scale](size_t n) { return std::max<size_t>(4, static_cast<size_t>(n * scale)); };
    const std::pair<std::string, builder> families[] = {
        {"mknap_" + std::to_string(sized(60)), knapsack(1, sized(60), 6)},
        {"setcover_" + std::to_string(sized(220)), set_cover(2, sized(220), sized(500))},
        {"cfl_" + std::to_string(sized(25)) + "x" + std::to_string(sized(70)), facility(3, sized(25), sized(70))},
        {"genint_" + std::to_string(sized(70)), general_integer(4, sized(70), sized(40))},
    };
    for (auto [name, b] : families) {
        const std::string file = scratch + "/" + name + ".mps";
        if (b.write(file)) set.push_back({name, file});
        else std::printf("%s: the MPS file could not be written\n", name.c_str());
    }
    const bool cbc = bench::have_program("cbc");
    std::printf("pmip_bench: %zu MIPs, time limit %.0f s, load average %.2f at start%s\n", set.size(), limit,
                load_average(), cbc ? "" : " (cbc not installed)");
    std::printf("%-14s | %-16s | %-16s %6s %6s | %-16s %6s %6s | %-16s | %s\n", "instance", "single s  result",
                "pmip4 s  result", "speed", "tail", "pmip8 s  result", "speed", "tail", "cbc s  result", "objective");
    int mismatches = 0, tvx_runs = 0, tvx_failed = 0;
    double max_tail = 0;
    double log4 = 0, log8 = 0;
    int counted = 0;
    for (const instance& in : set) {
        const run_result single = run_tvx(tvx, in.file, 1, limit);
        const run_result p4 = run_tvx(tvx, in.file, 4, limit);
        const run_result p8 = run_tvx(tvx, in.file, 8, limit);
        const run_result c = cbc ? run_cbc(in.file, limit) : run_result{};
        for (const run_result* r : {&single, &p4, &p8}) {
            ++tvx_runs;
            tvx_failed += failed(*r);
        }
        std::string notes;
        // A pair is compared when both runs claim an optimum; a claimed infeasibility against an
        // optimum is a mismatch as well.
        auto compare = [&](const char* who, const run_result& r) {
            const bool both_opt = single.optimal && r.optimal;
            const bool verdicts_clash = (single.status == 20 && r.optimal) || (single.optimal && r.status == 20);
            if ((both_opt && !same_objective(single.objective, r.objective)) || verdicts_clash) {
                ++mismatches;
                char text[160];
                std::snprintf(text, sizeof text, " MISMATCH %s %.9g vs %.9g", who, r.objective, single.objective);
                notes += text;
            }
        };
        compare("pmip4", p4);
        compare("pmip8", p8);
        if (cbc) compare("cbc", c);
        const double s4 = p4.seconds > 0 ? single.seconds / p4.seconds : NAN;
        const double s8 = p8.seconds > 0 ? single.seconds / p8.seconds : NAN;
        for (double t : {p4.stop_tail, p8.stop_tail})
            if (!std::isnan(t)) max_tail = std::max(max_tail, t);
        if (single.seconds >= 5.0) {
            log4 += std::log(s4);
            log8 += std::log(s8);
            ++counted;
        }
        char cbc_text[40] = "-";
        if (cbc) std::snprintf(cbc_text, sizeof cbc_text, "%8.2f %-7s", c.seconds, c.optimal ? "opt" : verdict(c));
        std::printf("%-14s | %8.2f %-7s | %8.2f %-7s %6.2f %6.3f | %8.2f %-7s %6.2f %6.3f | %-16s | %.9g%s\n",
                    in.name.c_str(), single.seconds, verdict(single), p4.seconds, verdict(p4), s4, p4.stop_tail,
                    p8.seconds, verdict(p8), s8, p8.stop_tail, cbc_text, single.objective, notes.c_str());
        std::fflush(stdout);
    }
    std::printf("objective mismatches: %d; failed tvx runs: %d of %d\n", mismatches, tvx_failed, tvx_runs);
    std::printf("largest stop tail: %.3f s\n", max_tail);
    if (counted > 0) {
        std::printf("geometric-mean speed-up over %d instances of 5 s or more: pmip4 %.3f, pmip8 %.3f\n", counted,
                    std::exp(log4 / counted), std::exp(log8 / counted));
    } else {
        std::printf("no instance took 5 s or more single-threaded: no geometric mean\n");
    }
    std::printf("load average at end %.2f\n", load_average());
    return mismatches > 0 || tvx_failed == tvx_runs ? 1 : 0;
}
