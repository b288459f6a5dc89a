// The main of a fuzz target outside a libFuzzer build: each file named on the command line (or
// each file of a folder named there) is given to the target once, as libFuzzer runs named files.
// Arguments that begin with '-' are the fuzzer's options and are skipped. A target's check aborts
// on a fault, so the process then ends by the signal; the input being run is named before it runs.
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

bool is_folder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The files of a folder, in name order.
std::vector<std::string> files_of(const std::string& folder) {
    std::vector<std::string> files;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(d)) {
            const std::string path = folder + "/" + e->d_name;
            if (e->d_name[0] != '.' && !is_folder(path)) files.push_back(path);
        }
        ::closedir(d);
    }
    std::sort(files.begin(), files.end());
    return files;
}

bool replay(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "seed_replay: cannot read <%s>\n", path.c_str());
        return false;
    }
    const std::vector<char> text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::fprintf(stderr, "Running: %s\n", path.c_str());
    std::fflush(stderr);
    // A copy of its own, so that a read past the input's end is seen by the sanitizers; an empty
    // input, as libFuzzer gives it, is a valid pointer with no bytes to read.
    std::vector<uint8_t> data(text.begin(), text.end());
    static uint8_t none = 0;
    LLVMFuzzerTestOneInput(data.empty() ? &none : data.data(), data.size());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    size_t runs = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.empty() || arg[0] == '-') continue;
        const std::vector<std::string> paths = is_folder(arg) ? files_of(arg) : std::vector<std::string>{arg};
        for (const std::string& p : paths) {
            if (!replay(p)) return 1;
            ++runs;
        }
    }
    std::fprintf(stderr, "seed_replay: %zu inputs run\n", runs);
    return 0;
}
