// The KELD dual simplex through its front in simplex mode 1 on the netlib-style LPs of the HiGHS
// check instances and on seeded generated LPs, side by side with `glpsol --simplex` on the same
// files (integer columns relaxed by both). Each solve runs in its own process under a time limit.
// Prints per-instance times and iteration counts and the ratio of the totals over the instances
// both solve.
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

#include "app/base_factory.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/lp/keld/simplex_solver.h"
#include "engines/lp/readers/lp_parser_system.h"
#include "engines/lp/readers/mps_parser.h"
#include "model/lp_storage.h"

namespace {

struct result {
    bool solved = false;
    double seconds = 0;
    long iterations = -1;
    double objective = NAN;
};

std::string run_command(const std::string& command, double& seconds) {
    const auto start = std::chrono::steady_clock::now();
    std::string out;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (pipe != nullptr) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        pclose(pipe);
    }
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return out;
}

zt::application::string_map quiet() {
    return {{"log_console_output_level", "error"}, {"log_file_enable", "false"}};
}

// Child: one solve by the front, timed in-process; prints one line for the driver.
int solve_one(const std::string& file) {
    zt::base_factory factory;
    if (!factory.init(quiet())) return 1;
    zt::store::i_param_manager& p = *factory.root()->param_manager();
    p.set_int64(316, 1);  // one run per solve
    p.set_int64(317, 1);  // the dual simplex
    p.set_bool(307, false);
    zt::keld::lp_parser_system readers;
    std::shared_ptr<zt::lp::lp_storage> storage;
    if (readers.init() && readers.load_file_data(file)) storage = readers.get_lp_storage();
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
    std::printf("KELD ok=%d it=%lu sec=%.6f obj=%.12g\n", ok ? 1 : 0, static_cast<unsigned long>(ds.get_iteration_count()),
                seconds, ds.get_source_model()->get_objective_value());
    factory.stop();
    return 0;
}

double number_after(const std::string& text, const std::string& key) {
    const size_t p = text.rfind(key);
    if (p == std::string::npos) return NAN;
    return std::strtod(text.c_str() + p + key.size(), nullptr);
}

result run_keld(const std::string& self, const std::string& file, int limit) {
    result r;
    double wall = 0;
    const std::string out =
        run_command("timeout " + std::to_string(limit) + " " + self + " --one '" + file + "'", wall);
    if (out.find("KELD ok=1") == std::string::npos) {
        r.seconds = wall;
        return r;
    }
    r.solved = true;
    r.iterations = static_cast<long>(number_after(out, "it="));
    r.seconds = number_after(out, "sec=");
    r.objective = number_after(out, "obj=");
    return r;
}

result run_glpsol(const std::string& file, int limit) {
    result r;
    const std::string out = run_command("glpsol --simplex --nomip --tmlim " + std::to_string(limit) + " --freemps '" + file + "'",
                                        r.seconds);
    if (out.find("OPTIMAL LP SOLUTION FOUND") == std::string::npos) return r;
    r.solved = true;
    // The last progress line reads "*  <iterations>: obj = <value> ...".
    const size_t star = out.rfind("\n*");
    if (star != std::string::npos) r.iterations = std::strtol(out.c_str() + star + 2, nullptr, 10);
    r.objective = number_after(out, "obj = ");
    return r;
}

// A bounded random LP of m rows and n columns around a random point (about 10% density), with
// boxed, lower-only, upper-only and free columns and ranged, one-sided and equality rows; the free
// and one-sided columns are bounded through a final row of all columns.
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
            // The sum of all columns is boxed as well: with it, every column is bounded.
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

// glpsol's free MPS has no OBJSENSE section; the generated LPs minimise, its default.
void drop_objective_sense(const std::string& path) {
    std::string text, line;
    if (FILE* in = std::fopen(path.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
        std::fclose(in);
    }
    const std::string section = "OBJSENSE\n  MIN\n";
    const size_t at = text.find(section);
    if (at == std::string::npos) return;
    text.erase(at, section.size());
    if (FILE* out = std::fopen(path.c_str(), "w")) {
        std::fwrite(text.data(), 1, text.size(), out);
        std::fclose(out);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--one") return solve_one(argv[2]);
    const int limit = argc >= 2 ? std::atoi(argv[1]) : 120;
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    if (std::system("command -v glpsol >/dev/null 2>&1") != 0) std::printf("glpsol not found: its column stays empty\n");
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* name : {"afiro", "adlittle", "blending", "avgas", "sctest", "qap04", "e226", "israel", "etamacro",
                             "scrs8", "shell", "stair", "standata", "standgub", "standmps", "gas11", "25fv47",
                             "80bau3b", "greenbea"})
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
            if (!writer.save_data_to_file(path) || !std::filesystem::exists(path)) continue;
            drop_objective_sense(path);
            files.emplace_back("gen" + std::to_string(g.seed) + " " + std::to_string(g.m) + "x" + std::to_string(g.n), path);
        }
        factory.stop();
    }
    std::printf("%-20s %12s %9s %12s %9s %8s  %s\n", "instance", "KELD sec", "KELD it", "glpsol sec", "glpsol it",
                "ratio", "objectives");
    double keld_total = 0, glpsol_total = 0;
    for (const auto& [name, file] : files) {
        const result k = run_keld(self, file, limit);
        const result g = run_glpsol(file, limit);
        char ratio[32] = "-";
        if (k.solved && g.solved) {
            keld_total += k.seconds;
            glpsol_total += g.seconds;
            std::snprintf(ratio, sizeof ratio, "%.1f", k.seconds / std::max(g.seconds, 1e-3));
        }
        std::printf("%-20s %12s %9ld %12.3f %9ld %8s  %.10g / %.10g\n", name.c_str(),
                    k.solved ? std::to_string(k.seconds).c_str() : "unsolved", k.iterations, g.seconds, g.iterations,
                    ratio, k.objective, g.objective);
        std::fflush(stdout);
    }
    std::printf("total over instances both solve: KELD %.3f s, glpsol %.3f s, ratio %.1f\n", keld_total, glpsol_total,
                keld_total / std::max(glpsol_total, 1e-3));
    std::filesystem::remove_all(dir);
    return 0;
}
