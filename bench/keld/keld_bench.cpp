// The KELD dual simplex through its front in simplex mode 1 on the netlib-style LPs of the HiGHS
// check instances that KELD loads and on seeded generated LPs, side by side with
// `glpsol --simplex` on the same files (integer columns relaxed by both). Both sides are timed the
// same way: each solve is a whole process (this program run on one file, which reads the file and
// solves it as a user's caller of the front does), under a time limit; KELD's in-process solve time
// and its time split are printed beside. Every objective is compared with HiGHS's (run in a
// process of its own, untimed) to 1e-6 relative: a mismatch is printed as WRONG and counted. A KELD
// run that ends without its result line (a file it cannot load, a crash) is printed as ERR, one
// stopped at the time limit as TIMEOUT; exit code 1 on a WRONG answer or when every KELD run failed.
//   keld_bench [time limit in seconds, default 120]
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "../bench_process.h"
#include "app/base_factory.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/simplex_solver.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "engines/lp/readers/mps_parser.h"
#include "engines/lp/vevo_wrapper.h"
#include "model/lp_storage.h"

namespace {

using bench::have_program;
using bench::number_after;
using bench::run_process;

struct result {
    bool solved = false;
    bool answered = false;  // the run printed its result line
    bool timed_out = false; // stopped by the time limit
    double seconds = 0;
    long iterations = -1;
    double objective = NAN;
    // KELD only: the solve call's own time and its split.
    double solve_seconds = NAN;
    double transforms = NAN, reinversion = NAN, pivot_row = NAN, pricing = NAN;
};

zt::application::string_map quiet() {
    return {{"log_console_output_level", "error"}, {"log_file_enable", "false"}};
}

std::shared_ptr<zt::lp::lp_storage> read_storage(const std::string& file) {
    zt::keld::lp_parser_system readers;
    if (readers.init() && readers.load_file_data(file)) return readers.get_lp_storage();
    return nullptr;
}

// Child: one solve by the front, timed in-process as well; prints one line for the driver.
int solve_one(const std::string& file) {
    zt::base_factory factory;
    if (!factory.init(quiet())) return 1;
    zt::store::i_param_manager& p = *factory.root()->param_manager();
    p.set_int64(316, 1);  // one run per solve
    p.set_int64(317, 1);  // the dual simplex
    p.set_bool(307, false);
    std::shared_ptr<zt::lp::lp_storage> storage = read_storage(file);
    zt::keld::simplex_solver front("KELD_bench");
    if (!storage || !front.init() || !front.load_from_storage(storage)) {
        std::printf("KELD load failed\n");
        factory.stop();
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const bool ok = front.solve() == zt::result_status::sat;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const zt::keld::dual_simplex& ds = front.get_dual_simplex();
    const zt::keld::dual_simplex::time_split& t = ds.get_time_split();
    std::printf("KELD ok=%d it=%lu sec=%.6f tr=%.6f re=%.6f row=%.6f pr=%.6f obj=%.12g\n", ok ? 1 : 0,
                static_cast<unsigned long>(ds.get_iteration_count()), seconds, t.transforms, t.reinversion,
                t.pivot_row, t.pricing, ds.get_source_model()->get_objective_value());
    factory.stop();
    return 0;
}

// Child: HiGHS on the LP relaxation of the storage KELD reads (the reference objective).
int highs_one(const std::string& file) {
    zt::base_factory factory;
    if (!factory.init(quiet())) return 1;
    std::shared_ptr<zt::lp::lp_storage> storage = read_storage(file);
    linhg::vevo_wrapper w;
    if (!storage || !w.init(false) || !w.set_model_from_lp_storage(*storage)) {
        std::printf("HIGHS load failed\n");
        factory.stop();
        return 1;
    }
    Highs& h = *w.get_solver();
    h.setOptionValue("output_flag", false);
    h.setOptionValue("solve_relaxation", true);
    h.run();
    const bool ok = h.getModelStatus() == HighsModelStatus::kOptimal;
    std::printf("HIGHS ok=%d status=%s obj=%.12g\n", ok ? 1 : 0, h.modelStatusToString(h.getModelStatus()).c_str(),
                h.getInfo().objective_function_value);
    factory.stop();
    return 0;
}

result run_keld(const std::string& self, const std::string& file, int limit) {
    result r;
    const bench::process_run run =
        run_process("timeout " + std::to_string(limit) + " " + self + " --one '" + file + "'");
    r.seconds = run.seconds;
    r.timed_out = run.status == 124; // timeout's status for a stopped command
    const std::string& out = run.output;
    r.answered = out.find("KELD ok=") != std::string::npos;
    if (out.find("KELD ok=1") == std::string::npos) return r;
    r.solved = true;
    r.iterations = static_cast<long>(number_after(out, "it="));
    r.solve_seconds = number_after(out, "sec=");
    r.transforms = number_after(out, "tr=");
    r.reinversion = number_after(out, "re=");
    r.pivot_row = number_after(out, "row=");
    r.pricing = number_after(out, "pr=");
    r.objective = number_after(out, "obj=");
    return r;
}

// HiGHS's answer: its optimum, or none (with its status), or no answer (it does not take the model).
struct reference {
    bool answered = false;
    bool optimal = false;
    double objective = NAN;
    std::string status;
};

reference highs_reference(const std::string& self, const std::string& file, int limit) {
    reference r;
    const std::string out =
        run_process("timeout " + std::to_string(limit) + " " + self + " --highs '" + file + "'").output;
    const size_t at = out.find("HIGHS ok=");
    if (at == std::string::npos) return r;
    r.answered = true;
    r.optimal = out.compare(at, 10, "HIGHS ok=1") == 0;
    r.objective = number_after(out, "obj=");
    const size_t st = out.find("status=", at);
    if (st != std::string::npos) r.status = out.substr(st + 7, out.find(" obj=", st) - st - 7);
    return r;
}

bool matches(double value, double reference) {
    return std::fabs(value - reference) <= 1e-6 * std::max(1.0, std::fabs(reference));
}

result run_glpsol(const std::string& file, int limit) {
    result r;
    const bench::process_run run = run_process("glpsol --simplex --nomip --tmlim " + std::to_string(limit) +
                                               " --freemps '" + file + "'");
    r.seconds = run.seconds;
    const std::string& out = run.output;
    if (out.find("OPTIMAL LP SOLUTION FOUND") == std::string::npos) return r;
    r.solved = true;
    // The last progress line reads "*  <iterations>: obj = <value> ...".
    const size_t star = out.rfind("\n*");
    if (star != std::string::npos) r.iterations = std::strtol(out.c_str() + star + 2, nullptr, 10);
    r.objective = number_after(out, "obj = ");
    return r;
}

// A bounded random LP of m rows and n columns around a random point (about 10% density), with
// boxed, lower-only, upper-only and free columns and ranged, one-sided and equality rows, and a
// final row that boxes the sum of all columns. That row does not bound every direction of the free
// and one-sided columns: gen4 is unbounded, a case for the verdict rather than an optimum.
std::shared_ptr<zt::lp::lp_storage> generated_lp(unsigned seed, size_t m, size_t n) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> kind(0, 3), coef(-9, 9), value(-5, 5);
    auto s = std::make_shared<zt::lp::lp_storage>();
    s->set_model_name("gen" + std::to_string(seed));
    s->set_objective_name("cost");
    const double inf = zt::lp::c_infinity;
    std::vector<double> point(n);
    for (size_t j = 0; j < n; ++j) {
        point[j] = value(rng);
        double lo = point[j] - 1 - kind(rng), up = point[j] + 1 + kind(rng);
        switch (kind(rng)) {
        case 1: up = inf; break;
        case 2: lo = -inf; break;
        case 3: lo = -inf, up = inf; break;
        default: break;
        }
        s->get_col_infos().emplace_back(zt::lp::name_t(("c" + std::to_string(j)).c_str()), lo, up,
                                        zt::lp::c_unknown_var_block, zt::lp::var_type::floating);
    }
    std::vector<std::pair<size_t, std::pair<size_t, double>>> cells;
    for (size_t i = 0; i <= m; ++i) {
        double activity = 0;
        for (size_t j = 0; j < n; ++j) {
            const bool last = i == m;
            if (!last && rng() % 10 != 0) continue;
            const double a = last ? 1.0 : coef(rng);
            if (a == 0) continue;
            cells.push_back({i, {j, a}});
            activity += a * point[j];
        }
        double left = activity - kind(rng), right = activity + kind(rng);
        if (i < m) {
            switch (kind(rng)) {
            case 1: left = -inf; break;
            case 2: right = inf; break;
            case 3: left = right = activity; break;
            default: break;
            }
        } else {
            // The sum of all columns is boxed as well.
            left = activity - double(n), right = activity + double(n);
        }
        s->get_row_infos().emplace_back(zt::lp::name_t(("r" + std::to_string(i)).c_str()), zt::lp::ineq_type::unknown,
                                        left, right);
    }
    s->create_ineq_type_by_borders();
    for (const auto& [i, cell] : cells) s->add_cell(i, cell.first, cell.second);
    for (size_t j = 0; j < n; ++j) s->add_objective_item(j, coef(rng));
    s->update_objective_size(n);
    return s;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--one") return solve_one(argv[2]);
    if (argc >= 3 && std::string(argv[1]) == "--highs") return highs_one(argv[2]);
    const int limit = argc >= 2 ? std::atoi(argv[1]) : 120;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (!have_program("glpsol")) std::printf("glpsol not found: its column stays empty\n");
    std::vector<std::pair<std::string, std::string>> files;
    // The LPs (and LP relaxations) of the check instances that KELD loads and HiGHS solves.
    for (const char* name : {"afiro", "adlittle", "blending", "avgas", "sctest", "qap04", "e226", "israel", "etamacro",
                             "scrs8", "shell", "stair", "standata", "standgub", "standmps", "gas11", "bell5",
                             "dcmulti", "egout", "flugpl", "gesa2", "lseu", "p0548", "rgn", "sp150x300d", "gt2",
                             "2171", "issue-2290", "25fv47", "80bau3b", "greenbea"})
        files.emplace_back(name, std::string(TVX_HIGHS_INSTANCES) + "/" + name + ".mps");
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("keld_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    {
        zt::base_factory factory;
        factory.init(quiet());
        const struct {
            unsigned seed;
            size_t m, n;
        } gens[] = {{1, 100, 150}, {2, 200, 300}, {3, 300, 400}, {4, 400, 600}};
        for (const auto& g : gens) {
            zt::keld::mps_parser writer;
            writer.set_storage(generated_lp(g.seed, g.m, g.n));
            const std::string path = (dir / ("gen" + std::to_string(g.seed) + ".mps")).string();
            // A minimisation has no OBJSENSE section, which glpsol's free MPS reader refuses.
            if (!writer.save_data_to_file(path) || !std::filesystem::exists(path)) continue;
            files.emplace_back("gen" + std::to_string(g.seed) + " " + std::to_string(g.m) + "x" + std::to_string(g.n), path);
        }
        factory.stop();
    }
    std::printf("%-20s %9s %9s %8s %10s %9s %6s  %-18s %-18s %-18s  %s\n", "instance", "KELD sec", "(solve)", "KELD it",
                "glpsol sec", "glpsol it", "ratio", "KELD obj", "glpsol obj", "HiGHS obj",
                "KELD split ftran/btran reinv row pricing");
    double keld_total = 0, glpsol_total = 0, keld_both = 0, glpsol_both = 0;
    int wrong = 0, unsolved = 0, failed = 0, glpsol_wrong = 0, glpsol_unsolved = 0, unreferenced = 0;
    for (const auto& [name, file] : files) {
        const result k = run_keld(self, file, limit);
        const result g = run_glpsol(file, limit);
        const reference h = highs_reference(self, file, limit);
        keld_total += k.seconds;
        glpsol_total += g.seconds;
        char ratio[32] = "-";
        if (k.solved && g.solved) {
            keld_both += k.seconds;
            glpsol_both += g.seconds;
            std::snprintf(ratio, sizeof ratio, "%.1f", k.seconds / std::max(g.seconds, 1e-3));
        }
        // Without an optimum by HiGHS (infeasible or unbounded), no optimum is the right answer.
        std::string verdict;
        if (!k.answered && !k.timed_out) {
            ++failed;
            verdict = "ERR";
        } else if (!h.answered) {
            ++unreferenced;
            verdict = "no HiGHS answer";
        } else if (!h.optimal) {
            if (k.solved) {
                ++wrong;
                verdict = "WRONG (HiGHS: " + h.status + ")";
            } else {
                verdict = "no optimum, as HiGHS (" + h.status + ")";
            }
        } else if (!k.solved) {
            ++unsolved;
            verdict = k.timed_out ? "TIMEOUT" : "UNSOLVED";
        } else if (!matches(k.objective, h.objective)) {
            ++wrong;
            verdict = "WRONG";
        }
        if (h.optimal && !g.solved)
            ++glpsol_unsolved;
        else if (h.optimal && !matches(g.objective, h.objective))
            ++glpsol_wrong;
        char split[96] = "";
        if (k.solved)
            std::snprintf(split, sizeof split, "%.3f %.3f %.3f %.3f", k.transforms, k.reinversion, k.pivot_row,
                          k.pricing);
        std::printf("%-20s %9.3f %9.3f %8ld %10.3f %9ld %6s  %-18.10g %-18.10g %-18.10g  %s %s\n", name.c_str(),
                    k.seconds, k.solve_seconds, k.iterations, g.seconds, g.iterations, ratio, k.objective,
                    g.objective, h.objective, split, verdict.c_str());
        std::fflush(stdout);
    }
    std::printf("KELD: %d WRONG, %d unsolved, %d failed, %d without a HiGHS answer; glpsol: %d WRONG, %d "
                "unsolved (of the instances HiGHS solves)\n",
                wrong, unsolved, failed, unreferenced, glpsol_wrong, glpsol_unsolved);
    std::printf("total over all instances: KELD %.3f s, glpsol %.3f s, ratio %.2f\n", keld_total, glpsol_total,
                keld_total / std::max(glpsol_total, 1e-3));
    std::printf("total over instances both solve: KELD %.3f s, glpsol %.3f s, ratio %.2f\n", keld_both, glpsol_both,
                keld_both / std::max(glpsol_both, 1e-3));
    std::filesystem::remove_all(dir);
    return wrong > 0 || failed == static_cast<int>(files.size()) ? 1 : 0;
}
