// LP and MIP sets of the HiGHS check instances: the VEVO engine through tvx (system reader and
// HiGHS reader), plain HiGHS, and Debian's cbc and glpsol when installed, side by side with a time
// limit per instance. Prints per-instance times and objectives and the ratios of the totals.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <string>
#include <vector>

#include "../bench_process.h"

namespace {

using bench::have_program;
using bench::number_after;
using bench::run_process;

struct runner {
    const char* name;
    std::string (*command)(const std::string& file, int limit);
    double (*objective)(const std::string& output);
};

std::string g_tvx, g_plain;

const runner c_runners[] = {
    {"vevo zt-reader",
     [](const std::string& f, int limit) {
         return g_tvx + " -input_lp_file=" + f + " -vevo.algorithm_enable=true -vevo.use_zt_reader=true -vevo.time_limit=" +
                std::to_string(limit) + " -log_console_output_level=notice";
     },
     [](const std::string& o) { return number_after(o, "model objective value = "); }},
    {"vevo hg-reader",
     [](const std::string& f, int limit) {
         return g_tvx + " -input_lp_file=" + f + " -vevo.algorithm_enable=true -vevo.use_zt_reader=false -vevo.time_limit=" +
                std::to_string(limit) + " -log_console_output_level=notice";
     },
     [](const std::string& o) { return number_after(o, "model objective value = "); }},
    {"plain HiGHS",
     [](const std::string& f, int limit) { return g_plain + " " + f + " time_limit=" + std::to_string(limit); },
     [](const std::string& o) { return number_after(o, "objective "); }},
    {"cbc",
     [](const std::string& f, int limit) { return "cbc " + f + " -sec " + std::to_string(limit) + " -threads 1 -solve"; },
     [](const std::string& o) {
         const double v = number_after(o, "Objective value:");
         return std::isnan(v) ? number_after(o, "objective value ") : v;
     }},
    {"glpsol",
     [](const std::string& f, int limit) {
         return "glpsol --tmlim " + std::to_string(limit) + (f.size() > 3 && f.substr(f.size() - 3) == ".lp" ? " --lp " : " --freemps ") + f;
     },
     [](const std::string& o) {
         // A MIP's result is its "mip = " value; an LP's the last "obj = ".
         const double v = number_after(o, "mip = ");
         return std::isnan(v) ? number_after(o, "obj = ") : v;
     }},
};

} // namespace

int main(int argc, char** argv) {
    const std::string dir = std::string(TVX_HIGHS_INSTANCES) + "/";
    g_tvx = TVX_HOST_PROGRAM;
    g_plain = TVX_HIGHS_PLAIN;
    const int limit = argc > 1 ? std::atoi(argv[1]) : 60;
    const std::vector<std::string> lp_set = {"25fv47", "80bau3b", "adlittle", "afiro", "e226", "etamacro",
                                             "greenbea", "israel", "scrs8", "shell", "stair", "standata",
                                             "standgub", "standmps", "woodinfe"};
    const std::vector<std::string> mip_set = {"flugpl", "egout", "bell5", "lseu", "p0548", "dcmulti", "gesa2"};
    // The log of tvx goes to files in a scratch folder.
    const std::string scratch = "/tmp/tvx_lp_bench";
    std::system(("mkdir -p " + scratch).c_str());
    if (chdir(scratch.c_str()) != 0) return 1;
    std::vector<bool> present;
    for (const runner& r : c_runners)
        present.push_back(std::string(r.name).rfind("vevo", 0) == 0 || std::string(r.name) == "plain HiGHS" ||
                          have_program(r.name));
    for (const auto* set : {&lp_set, &mip_set}) {
        std::printf("== %s set (time limit %d s)\n%-10s", set == &lp_set ? "LP" : "MIP", limit, "instance");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k]) std::printf(" | %-28s", c_runners[k].name);
        std::printf("\n");
        std::vector<double> total(std::size(c_runners), 0.0);
        for (const std::string& name : *set) {
            const std::string file = dir + name + ".mps";
            std::printf("%-10s", name.c_str());
            for (size_t k = 0; k < std::size(c_runners); ++k) {
                if (!present[k]) continue;
                const bench::process_run r = run_process(c_runners[k].command(file, limit));
                total[k] += r.seconds;
                std::printf(" | %8.3f s %-17.9g", r.seconds, c_runners[k].objective(r.output));
            }
            std::printf("\n");
            std::fflush(stdout);
        }
        std::printf("%-10s", "total");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k]) std::printf(" | %8.3f s %-17s", total[k], "");
        std::printf("\nratio of totals to plain HiGHS:");
        for (size_t k = 0; k < std::size(c_runners); ++k)
            if (present[k] && k != 2) std::printf("  %s %.3f", c_runners[k].name, total[k] / total[2]);
        std::printf("\n\n");
    }
    return 0;
}
