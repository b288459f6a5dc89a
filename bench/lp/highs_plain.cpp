// Plain HiGHS on one model file: readModel and run with the options given as name=value pairs.
// Prints "objective <value> status <model status>" for the benchmark driver.
#include <cstdio>
#include <string>

#include "Highs.h"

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
        if (eq != std::string::npos) h.setOptionValue(a.substr(0, eq), a.substr(eq + 1));
    }
    if (h.readModel(argv[1]) == HighsStatus::kError) return 1;
    h.run();
    std::printf("objective %.9g status %d\n", h.getInfo().objective_function_value, static_cast<int>(h.getModelStatus()));
    return 0;
}
