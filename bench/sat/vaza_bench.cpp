// Benchmark driver: reads one DIMACS CNF file, solves it through a VAZA solver interface with a
// preset ("default" or "plain") and a time limit, checks a model against the clauses and prints
// "<status> <seconds> <conflicts>"; a model that falsifies a clause prints WRONG_MODEL. With a rows
// file ("le|ge|eq BOUND VAR:WEIGHT ..." per line) the rows are enforced by the linear-constraint
// propagator ("prop", or "lazy": model checks only) and checked on the model too.
// Exit code: 10 sat, 20 unsat, 0 unknown / time-out, 1 bad input or wrong model.
// Without arguments it runs vaza_run_bench.py: the host program with VAZA's defaults and the plain
// road beside clasp.
#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/propagator_one.h"
#include "engines/vaza/vaza_param.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

bool read_rows(const char* path, std::vector<vaza::constraint_data>& rows) {
    std::ifstream in(path);
    if (!in) return false;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string kind, cell;
        vaza::constraint_data d;
        if (!(ls >> kind >> d.bound)) continue;
        d.comparison = kind == "le" ? 0 : kind == "ge" ? 1 : kind == "eq" ? 2 : 9;
        if (d.comparison == 9) return false;
        while (ls >> cell) {
            const size_t colon = cell.find(':');
            if (colon == std::string::npos) return false;
            d.lits.push_back(std::atoi(cell.substr(0, colon).c_str()));
            d.weights.push_back(std::atof(cell.substr(colon + 1).c_str()));
        }
        rows.push_back(d);
    }
    return true;
}

bool row_holds(const vaza::constraint_data& d, vaza::cd_solver& s) {
    double sum = 0;
    for (size_t i = 0; i < d.lits.size(); ++i)
        if (s.val(d.lits[i]) > 0) sum += d.weights[i];
    if (d.comparison == 0) return sum <= d.bound + 1e-9;
    if (d.comparison == 1) return sum >= d.bound - 1e-9;
    return std::fabs(sum - d.bound) <= 1e-9;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (n <= 0) {
            std::fprintf(stderr, "usage: vaza_bench <file.cnf> [time-limit-seconds] [default|plain] "
                                 "[file.rows [prop|lazy]]\n");
            return 1;
        }
        self[n] = '\0';
        for (int up = 0; up < 2; ++up)
            if (char* slash = std::strrchr(self, '/')) *slash = '\0';
        char python[] = "/usr/bin/python3";
        char script[] = VAZA_BENCH_SCRIPT;
        char* args[] = {python, script, self, nullptr};
        execv(python, args);
        std::fprintf(stderr, "cannot run %s\n", script);
        return 1;
    }
    std::FILE* in = std::fopen(argv[1], "r");
    if (in == nullptr) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    std::vector<int> stream;
    int vars = 0, c = 0;
    while ((c = std::fgetc(in)) != EOF) {
        if (c == 'c' || c == 'p') {
            while (c != '\n' && c != EOF) c = std::fgetc(in);
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            std::ungetc(c, in);
            int d = 0;
            if (std::fscanf(in, "%d", &d) != 1) break;
            stream.push_back(d);
            vars = std::max(vars, std::abs(d));
        }
    }
    std::fclose(in);

    zt::global_root root(nullptr);
    root.init();
    zt::core_param::init_map(*root.param_manager());
    vaza::vaza_param::init_map(*root.param_manager());
    // Lines above errors are filtered, so the propagator's trace costs nothing.
    zt::logs::i_log_manager& log = *root.log_manager();
    log.enable_console_output(false);
    log.enable_file_output(false);
    log.enable_syslog_output(false);
    log.set_console_output_level(zt::logs::error);
    log.set_file_output_level(zt::logs::error);
    log.set_syslog_output_level(zt::logs::error);
    const std::string preset = argc > 3 ? argv[3] : "default";
    if (preset == "plain") {
        // The search core reads most switches once, when the solver is made, so the plain settings
        // go into the shared store through a throwaway solver before the solving one is built.
        vaza::cd_solver setup;
        setup.init();
        setup.configure("plain");
        root.param_manager()->set_bool(vaza::vaza_param::walk_use, false);
        root.param_manager()->set_bool(vaza::vaza_param::lucky, false);
    }
    vaza::cd_solver s;
    s.init();
    s.set_search_time_limit(argc > 2 ? std::atof(argv[2]) : 3600.0);
    std::vector<vaza::constraint_data> rows;
    if (argc > 4) {
        auto propagator = std::make_shared<vaza::propagator_one>();
        const bool lazy = argc > 5 && std::strcmp(argv[5], "lazy") == 0;
        if (!read_rows(argv[4], rows) || !propagator->init(rows, true, lazy, 1)) {
            std::fprintf(stderr, "cannot load the rows of %s\n", argv[4]);
            return 1;
        }
        s.connect_external_propagator(propagator);
        propagator->connect_solver(&s);
    }
    s.reserve_vars(vars);
    for (const int d : stream) s.add(d);
    if (!stream.empty() && stream.back() != 0) s.add(0);
    const auto t0 = std::chrono::steady_clock::now();
    const int r = s.solve();
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const auto conflicts = static_cast<unsigned long long>(s.get_internal()->stats.conflicts);
    if (r == 10) {
        bool sat = false;
        for (const int d : stream) {
            if (d == 0) {
                if (!sat) {
                    std::printf("WRONG_MODEL %.3f %llu\n", secs, conflicts);
                    return 1;
                }
                sat = false;
            } else if (s.val(d) > 0) {
                sat = true;
            }
        }
        for (const auto& d : rows)
            if (!row_holds(d, s)) {
                std::printf("WRONG_MODEL %.3f %llu\n", secs, conflicts);
                return 1;
            }
    }
    const char* word = r == 10 ? "SAT" : r == 20 ? "UNSAT" : "UNKNOWN";
    std::printf("%s %.3f %llu\n", word, secs, conflicts);
    return r == 10 ? 10 : r == 20 ? 20 : 0;
}
