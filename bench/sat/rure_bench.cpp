// RURE SAT benchmark launcher: without arguments it runs run_rure_bench.py on this build, which
// generates the seeded instance set and runs one RURE instance per file through the host program
// (presets "plain" and the defaults) beside clasp; with a file it solves that file once.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) {
        std::fprintf(stderr, "usage: rure_bench [file.cnf [time-limit-seconds]]\n");
        return 1;
    }
    self[n] = '\0';
    // The build folder is two levels above this program (<build>/bench/rure_bench).
    for (int up = 0; up < 2; ++up)
        if (char* slash = std::strrchr(self, '/')) *slash = '\0';
    if (argc < 2) {
        char python[] = "/usr/bin/python3";
        char script[] = RURE_BENCH_SCRIPT;
        char* args[] = {python, script, self, nullptr};
        execv(python, args);
        std::fprintf(stderr, "cannot run %s\n", script);
        return 1;
    }
    std::string tvx = std::string(self) + "/tvx";
    std::string cnf = std::string("-cnf=") + argv[1];
    std::string limit = std::string("-rure.search_time_limit=") + (argc > 2 ? argv[2] : "60");
    char enable[] = "-rure.algorithm_enable=true";
    char* args[] = {tvx.data(), cnf.data(), enable, limit.data(), nullptr};
    execv(tvx.c_str(), args);
    std::fprintf(stderr, "cannot run %s\n", tvx.c_str());
    return 1;
}
