// Enumeration benchmark launcher: runs run_enumerate_bench.py with this build's Python module
// (<build>/python) and the source tree's packages on the import path, passing its arguments on.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

int main(int argc, char** argv) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
    if (n <= 0) {
        std::fprintf(stderr, "enumerate_bench: cannot find its own path\n");
        return 1;
    }
    self[n] = '\0';
    // The build folder is two levels above this program (<build>/bench/enumerate_bench).
    for (int up = 0; up < 2; ++up)
        if (char* slash = std::strrchr(self, '/')) *slash = '\0';
    std::string path = std::string(self) + "/python:" + ENUMERATE_SOURCE_ROOT;
    const char* given = std::getenv("PYTHONPATH");
    if (given != nullptr && *given != '\0') path += std::string(":") + given;
    setenv("PYTHONPATH", path.c_str(), 1);
    char python[] = "/usr/bin/python3";
    char script[] = ENUMERATE_BENCH_SCRIPT;
    std::vector<char*> args{python, script};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(python, args.data());
    std::fprintf(stderr, "cannot run %s\n", script);
    return 1;
}
