// LP and MIP sets of the HiGHS check instances: the VEVO engine through tvx (system reader and
// HiGHS reader), plain HiGHS, and Debian's cbc and glpsol when installed, side by side with a time
// limit per instance. Prints per-instance times, results and objectives and the ratios of the
// totals. A run that fails (file not found, error status, no result) shows ERR; a VEVO optimum
// that differs from plain HiGHS's shows WRONG (a peer's, "differs"), unless the run's log reports an
// RHS entry on the objective row that the system's reader ignores and the difference is that
// constant. Exit code 1 on a WRONG optimum or when every VEVO run failed.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "../bench_process.h"

namespace {

using bench::have_program;
using bench::number_after;
using bench::run_process;

// What a run gave: "opt", "inf" (infeasible), "feas" (a point without proof), "time" (its time
// limit), or "ERR".
struct verdict_t {
    std::string word;
    double objective;
};

bool has(const std::string& text, const char* piece) {
    return text.find(piece) != std::string::npos;
}

verdict_t tvx_verdict(const bench::process_run& r) {
    const double objective = number_after(r.output, "model objective value = ");
    switch (r.status) {
    case 30:
        return {"opt", objective};
    case 20:
        return {"inf", NAN};
    case 10:
        return {"feas", objective};
    case 102:
        return {"time", objective};
    default:
        return {"ERR", NAN};
    }
}

verdict_t plain_verdict(const bench::process_run& r) {
    // highs_plain prints "objective <value> status <model status>": 7 optimal, 8 infeasible, 13 time limit.
    if (r.status != 0 || !has(r.output, "objective ")) return {"ERR", NAN};
    const double objective = number_after(r.output, "objective ");
    const int status = static_cast<int>(number_after(r.output, " status "));
    if (status == 7) return {"opt", objective};
    if (status == 8) return {"inf", NAN};
    if (status == 13) return {"time", objective};
    return {"ERR", NAN};
}

verdict_t cbc_verdict(const bench::process_run& r) {
    const std::string& o = r.output;
    double objective = number_after(o, "Objective value:");
    if (std::isnan(objective)) objective = number_after(o, "objective value ");
    if (r.status != 0) return {"ERR", NAN};
    // A MIP (and an infeasible LP) ends with a "Result - " line; "Optimal - objective value" is then
    // its root LP's line and counts only without one.
    const size_t at = o.find("Result - ");
    if (at == std::string::npos)
        return has(o, "Optimal - objective value") ? verdict_t{"opt", objective} : verdict_t{"ERR", NAN};
    const std::string result = o.substr(at, o.find('\n', at) - at);
    if (has(result, "Optimal solution found")) return {"opt", objective};
    if (has(result, "infeasible")) return {"inf", NAN};
    if (has(result, "Stopped on time")) return {"time", objective};
    return {"ERR", NAN};
}

verdict_t glpsol_verdict(const bench::process_run& r) {
    // A MIP's result is its "mip = " value; an LP's the last "obj = ". A MIP's LP relaxation also
    // reports "OPTIMAL LP SOLUTION FOUND": that line counts only for an LP.
    const std::string& o = r.output;
    const bool mip = has(o, "Integer optimization begins");
    const double objective = number_after(o, mip ? "mip = " : "obj = ");
    if (r.status != 0) return {"ERR", NAN};
    if (has(o, "TIME LIMIT EXCEEDED")) return {"time", objective};
    if (has(o, "INTEGER OPTIMAL SOLUTION FOUND") || (!mip && has(o, "OPTIMAL LP SOLUTION FOUND")))
        return {"opt", objective};
    if (has(o, "NO PRIMAL FEASIBLE SOLUTION") || has(o, "NO INTEGER FEASIBLE SOLUTION")) return {"inf", NAN};
    return {"ERR", NAN};
}

// The RHS entry on the objective row that the system's MPS reader reports and ignores (HiGHS takes
// its negation as the objective's constant); NAN when the log reports none.
double ignored_objective_rhs(const std::string& output) {
    if (!has(output, "the objective takes no constant from RHS")) return NAN;
    return number_after(output, "the RHS entry ");
}

struct runner {
    const char* name;
    std::string (*command)(const std::string& file, int limit);
    verdict_t (*verdict)(const bench::process_run& run);
};

std::string g_tvx, g_plain;

// The file names are the bench's own (check instances): quoted all the same.
std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

const runner c_runners[] = {
    {"vevo zt-reader",
     [](const std::string& f, int limit) {
         return quoted(g_tvx) + " -input_lp_file=" + quoted(f) +
                " -vevo.algorithm_enable=true -vevo.use_zt_reader=true -vevo.time_limit=" +
                std::to_string(limit) + " -log_console_output_level=notice";
     },
     tvx_verdict},
    {"vevo hg-reader",
     [](const std::string& f, int limit) {
         return quoted(g_tvx) + " -input_lp_file=" + quoted(f) +
                " -vevo.algorithm_enable=true -vevo.use_zt_reader=false -vevo.time_limit=" +
                std::to_string(limit) + " -log_console_output_level=notice";
     },
     tvx_verdict},
    {"plain HiGHS",
     [](const std::string& f, int limit) {
         return quoted(g_plain) + " " + quoted(f) + " time_limit=" + std::to_string(limit);
     },
     plain_verdict},
    {"cbc",
     [](const std::string& f, int limit) {
         return "cbc " + quoted(f) + " -sec " + std::to_string(limit) + " -threads 1 -solve -quit";
     },
     cbc_verdict},
    {"glpsol",
     [](const std::string& f, int limit) {
         return "glpsol --tmlim " + std::to_string(limit) +
                (f.size() > 3 && f.substr(f.size() - 3) == ".lp" ? " --lp " : " --freemps ") + quoted(f);
     },
     glpsol_verdict},
};
constexpr size_t c_plain = 2; // the reference column

// Optima agree to a relative tolerance: 1e-6 on LPs, HiGHS's and cbc's default MIP gap on MIPs.
bool same_objective(double a, double b, double tolerance) {
    return std::fabs(a - b) <= tolerance * std::max(1.0, std::fabs(b));
}

} // namespace

int main(int argc, char** argv) {
    const std::string dir = std::string(TVX_HIGHS_INSTANCES) + "/";
    g_tvx = TVX_HOST_PROGRAM;
    g_plain = TVX_HIGHS_PLAIN;
    const int limit = argc > 1 ? std::atoi(argv[1]) : 60;
    const std::vector<std::string> lp_set = {"25fv47",   "80bau3b",  "adlittle", "afiro",    "e226",
                                             "etamacro", "greenbea", "israel",   "scrs8",    "shell",
                                             "stair",    "standata", "standgub", "standmps", "woodinfe"};
    const std::vector<std::string> mip_set = {"flugpl", "egout",   "bell5", "lseu",
                                              "p0548",  "dcmulti", "gesa2"};
    // The log of tvx goes to files in a scratch folder.
    const std::string scratch = "/tmp/tvx_lp_bench";
    std::system(("mkdir -p " + scratch).c_str());
    if (chdir(scratch.c_str()) != 0) {
        std::perror(("lp_bench: cannot enter " + scratch).c_str());
        return 1;
    }
    std::vector<bool> present;
    for (const runner& r : c_runners)
        present.push_back(std::string(r.name).rfind("vevo", 0) == 0 || std::string(r.name) == "plain HiGHS" ||
                          have_program(r.name));
    int wrong = 0, vevo_runs = 0, vevo_failed = 0;
    for (const auto* set : {&lp_set, &mip_set}) {
        const double tolerance = set == &lp_set ? 1e-6 : 1e-4;
        std::printf("== %s set (time limit %d s)\n%-10s", set == &lp_set ? "LP" : "MIP", limit, "instance");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k]) std::printf(" | %-35s", c_runners[k].name);
        std::printf("\n");
        std::vector<double> total(std::size(c_runners), 0.0);
        for (const std::string& name : *set) {
            const std::string file = dir + name + ".mps";
            std::printf("%-10s", name.c_str());
            std::vector<verdict_t> verdicts(std::size(c_runners), verdict_t{"", NAN});
            std::vector<double> ignored_rhs(std::size(c_runners), NAN);
            for (size_t k = 0; k < std::size(c_runners); ++k)
                if (present[k]) {
                    const bench::process_run r = run_process(c_runners[k].command(file, limit));
                    total[k] += r.seconds;
                    verdicts[k] = c_runners[k].verdict(r);
                    ignored_rhs[k] = ignored_objective_rhs(r.output);
                    verdict_t& v = verdicts[k];
                    if (v.word == "opt" && std::isnan(v.objective))
                        v = {"ERR", NAN}; // an optimum without its value
                    const bool vevo = k < c_plain;
                    vevo_runs += vevo;
                    vevo_failed += vevo && v.word == "ERR";
                    std::printf(" | %8.3f s %-6s %-17.9g", r.seconds, v.word.c_str(), v.objective);
                }
            std::string notes;
            const verdict_t& ref = verdicts[c_plain];
            for (size_t k = 0; k < std::size(c_runners); ++k) {
                const verdict_t& v = verdicts[k];
                const bool both_opt = v.word == "opt" && ref.word == "opt";
                const bool clash =
                    (v.word == "opt" && ref.word == "inf") || (v.word == "inf" && ref.word == "opt");
                const bool differs =
                    (both_opt && !same_objective(v.objective, ref.objective, tolerance)) || clash;
                if (k == c_plain || !differs) continue;
                // A peer that differs is noted (it may read a file by other conventions); a VEVO
                // answer that differs is wrong.
                if (k < c_plain) {
                    if (both_opt && !std::isnan(ignored_rhs[k]) &&
                        same_objective(v.objective - ignored_rhs[k], ref.objective, tolerance)) {
                        notes += std::string("  (") + c_runners[k].name + ": objective constant ignored)";
                        continue;
                    }
                    ++wrong;
                    notes += std::string("  WRONG ") + c_runners[k].name;
                } else {
                    notes += std::string("  (") + c_runners[k].name + " differs)";
                }
            }
            std::printf("%s\n", notes.c_str());
            std::fflush(stdout);
        }
        std::printf("%-10s", "total");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k]) std::printf(" | %8.3f s %-24s", total[k], "");
        std::printf("\nratio of totals to plain HiGHS:");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k] && k != c_plain)
                std::printf("  %s %.3f", c_runners[k].name, total[k] / total[c_plain]);
        std::printf("\n\n");
    }
    std::printf("WRONG optima: %d; failed VEVO runs: %d of %d\n", wrong, vevo_failed, vevo_runs);
    return wrong > 0 || vevo_failed == vevo_runs ? 1 : 0;
}
