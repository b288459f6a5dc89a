// Plain HiGHS on one model file: readModel and run with the options given as name=value pairs.
// Prints "objective <value> status <model status> nodes <MIP nodes> seconds <run's wall time>" for
// the benchmark drivers (the seconds are those of run() alone, the file's read left out).
#include <chrono>
#include <cstdio>
#include <string>

#include "Highs.h"
#if __has_include("tvx_highs_log.h")
#include "tvx_highs_log.h"
#define HIGHS_PLAIN_ROUTED_LOG 1
#endif

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: highs_plain <model file> [option=value ...]\n");
        return 2;
    }
    Highs h;
    h.setOptionValue("output_flag", false);
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        const size_t eq = a.find('=');
        if (eq == std::string::npos || h.setOptionValue(a.substr(0, eq), a.substr(eq + 1)) == HighsStatus::kError) {
            std::fprintf(stderr, "highs_plain: option <%s> refused.\n", a.c_str());
            return 2;
        }
    }
#ifdef HIGHS_PLAIN_ROUTED_LOG
    // This project's HiGHS hands its log lines to a sink, not to the console: with output_flag=true
    // they are printed as plain HiGHS prints them.
    bool output = false;
    h.getOptionValue("output_flag", output);
    if (output) linhg::set_highs_log_sink([](int, const char*, int, const char* text) { std::printf("%s\n", text); });
#endif
    if (h.readModel(argv[1]) == HighsStatus::kError) {
        std::fprintf(stderr, "highs_plain: model file <%s> not read.\n", argv[1]);
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    h.run();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    const HighsInfo& info = h.getInfo();
    std::printf("objective %.17g status %d nodes %lld seconds %.6f\n", info.objective_function_value,
                static_cast<int>(h.getModelStatus()), static_cast<long long>(info.mip_node_count), seconds.count());
    return 0;
}
