// Parse throughput of the DIMACS reader on generated CNF and WCNF texts held in memory, also for
// CNF texts that draw a warning on every clause (an extra 0), on separate lines or all on one line.
// Usage: dimacs_parse_bench [megabytes]   (default 100)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

#include "core/log_manager.h"
#include "core/root.h"
#include "model/cnf_parser.h"

namespace {

enum class warnings { none, per_line, one_line };

// Random 3- to 8-literal clauses until the text reaches `bytes`; also returns the line count.
std::string make_text(size_t bytes, bool weighted, warnings warn, uint64_t& lines) {
    const int vars = 1000000;
    std::mt19937_64 rng(12345);
    std::uniform_int_distribution<int> var(1, vars);
    std::uniform_int_distribution<int> len(3, 8);
    std::uniform_int_distribution<int> weight(1, 1000);
    std::string body;
    body.reserve(bytes + 256);
    uint64_t clauses = 0;
    char buf[32];
    while (body.size() < bytes) {
        if (weighted) {
            if (clauses % 4 == 0) body += "h ";
            else {
                body += std::to_string(weight(rng));
                body.push_back(' ');
            }
        }
        const int n = len(rng);
        for (int k = 0; k < n; ++k) {
            const int v = var(rng);
            const int l = (rng() & 1) ? v : -v;
            const int m = std::snprintf(buf, sizeof(buf), "%d ", l);
            body.append(buf, static_cast<size_t>(m));
        }
        if (warn != warnings::none) body += "0 ";     // "0 0": an empty clause warning, the second 0 dropped
        body += warn == warnings::one_line ? "0 " : "0\n";
        ++clauses;
    }
    lines = warn == warnings::one_line ? 2 : clauses + 1;
    const std::string header = (weighted ? "p wcnf " : "p cnf ") + std::to_string(vars) + " " + std::to_string(clauses) + "\n";
    return header + body;
}

// Whether the text parsed.
bool run(const char* label, bool weighted, warnings warn, size_t bytes) {
    uint64_t lines = 0;
    std::string text = make_text(bytes, weighted, warn, lines);
    const double mb = static_cast<double>(text.size()) / 1e6;
    zt::sat::cnf_parser parser;
    parser.get_input_data().cnf_file_name = weighted ? "bench.wcnf" : "bench.cnf";
    parser.get_input_data().cnf_data = std::move(text);
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = parser.parse_cnf_data();
    const auto t1 = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(t1 - t0).count();
    std::printf("%-22s %8.1f MB  %10llu lines  %7.3f s  %8.1f MB/s  %12.0f lines/s  %s\n", label, mb,
                static_cast<unsigned long long>(lines), s, mb / s, static_cast<double>(lines) / s, ok ? "ok" : "FAILED");
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    const size_t megabytes = argc > 1 ? static_cast<size_t>(std::strtoull(argv[1], nullptr, 10)) : 100;
    zt::global_root root(nullptr);
    root.init();
    root.log_manager()->enable_console_output(false);
    root.log_manager()->enable_file_output(false);
    const size_t bytes = megabytes * 1000000;
    // Every text is well formed: a parse that fails is the reader's fault and fails the bench.
    bool ok = run("CNF", false, warnings::none, bytes);
    ok &= run("WCNF", true, warnings::none, bytes);
    ok &= run("CNF, warning per line", false, warnings::per_line, bytes);
    ok &= run("CNF, warnings one line", false, warnings::one_line, bytes);
    return ok ? 0 : 1;
}
