// Benchmark driver: reads one DIMACS CNF file, solves it with a DADE solver configured as the
// parameter defaults configure it, checks a model against the clauses and prints
// "<status> <seconds> <conflicts>" (the host program does not print its conflict count).
// Exit code: 10 sat, 20 unsat, 0 unknown / time-out, 1 bad input or wrong model.
// Without arguments it runs the whole benchmark set through run_bench.py: the host program with
// DADE's defaults and its two-tier mode beside clasp.
#include "engines/dade/gs_solver.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv) {
    if (argc < 2) {
        char self[4096];
        const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
        if (n <= 0) {
            std::fprintf(stderr, "usage: dade_bench <file.cnf> [time-limit-seconds]\n");
            return 1;
        }
        self[n] = '\0';
        // The build folder is two levels above this program (<build>/bench/dade_bench).
        for (int up = 0; up < 2; ++up)
            if (char* slash = std::strrchr(self, '/')) *slash = '\0';
        char python[] = "/usr/bin/python3";
        char script[] = DADE_BENCH_SCRIPT;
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
    std::vector<std::vector<int>> clauses;
    std::vector<int> cur;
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
            if (d == 0) {
                clauses.push_back(cur);
                cur.clear();
            } else {
                cur.push_back(d);
                vars = std::max(vars, std::abs(d));
            }
        }
    }
    std::fclose(in);

    // The parameter defaults where they differ from the solver's own; DADE_BENCH_TWO_TIER selects
    // the two-tier mode (dade.chanseok_use=true, dade.glu_reduction=false) as the host program does.
    dade::gs_solver s("bench");
    s.options().lcm = true;
    if (std::getenv("DADE_BENCH_TWO_TIER") != nullptr) {
        s.options().chanseok_use = true;
        s.options().glu_reduction = false;
    }
    s.init();
    if (argc > 2) s.set_search_time_limit(std::atof(argv[2]));
    else s.set_search_time_limit(3600.0);
    for (int v = 0; v < vars; ++v) s.newVar();
    zt::zt_vector<dade::Lit> lits;
    for (const auto& cl : clauses) {
        lits.clear();
        for (const int d : cl) lits.push_back(dade::mkLit(std::abs(d) - 1, d < 0));
        s.addClause(lits);
    }
    const auto t0 = std::chrono::steady_clock::now();
    s.budgetOff();
    const zt::result_status r = s.solveLimited({}, true, false);
    const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (r == zt::result_status::sat) {
        for (const auto& cl : clauses) {
            bool sat = false;
            for (const int d : cl) sat = sat || (s.get_model()[static_cast<size_t>(std::abs(d) - 1)] == (d > 0 ? dade::l_True : dade::l_False));
            if (!sat) {
                std::printf("WRONG_MODEL %.3f %llu\n", secs, static_cast<unsigned long long>(s.conflicts()));
                return 1;
            }
        }
    }
    const char* word = r == zt::result_status::sat ? "SAT" : r == zt::result_status::unsat ? "UNSAT" : "UNKNOWN";
    std::printf("%s %.3f %llu\n", word, secs, static_cast<unsigned long long>(s.conflicts()));
    if (std::getenv("DADE_BENCH_STATS"))
        std::printf("props %llu decisions %llu learnts %zu permanent %zu passes %llu reductions %llu lcm %llu/%llu\n", (unsigned long long)s.propagations(), (unsigned long long)s.decisions(), s.learnts_size(), s.permanent_learnts_size(), (unsigned long long)s.search_passes(), (unsigned long long)s.get_stat(13), (unsigned long long)s.get_stat(25), (unsigned long long)s.get_stat(24));
    return r == zt::result_status::sat ? 10 : r == zt::result_status::unsat ? 20 : 0;
}
