// Benchmarks run their peers and the host program as whole processes, the way a user runs them:
// the run with its output and wall time, a test for an installed program, and numbers read back
// from the output.
#pragma once

#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace bench {

struct process_run {
    int status = -1; // exit status, -1 when the process did not exit normally
    double seconds = 0;
    std::string output; // standard output and error
};

inline process_run run_process(const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    process_run r;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) r.output.append(buffer, n);
        const int wait_status = pclose(pipe);
        r.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    }
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return r;
}

inline bool have_program(const char* program) {
    return std::system((std::string("command -v ") + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The number after the last occurrence of key in text; NaN when absent.
inline double number_after(const std::string& text, const std::string& key) {
    const size_t p = text.rfind(key);
    if (p == std::string::npos) return NAN;
    return std::strtod(text.c_str() + p + key.size(), nullptr);
}

} // namespace bench
