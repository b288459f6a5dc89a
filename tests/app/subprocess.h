// Runs a program through the shell and collects its exit status and combined output.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace app_test {

struct outcome {
    int status = -1;  // exit status, -1 when the program did not exit normally
    std::string output;
};

inline outcome run_program(const std::string& program, const std::string& arguments) {
    const std::string command = "'" + program + "' " + arguments + " 2>&1";
    outcome result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) result.output.append(buffer, n);
    const int raw = pclose(pipe);
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return result;
}

} // namespace app_test
