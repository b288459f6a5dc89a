// Shared pieces of the libFuzzer targets: a service root with every log output off, and a check
// that aborts (libFuzzer reports an abort as a crash with the input that caused it).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/log_manager.h"
#include "core/root.h"

namespace fuzz_support {

inline zt::global_root* quiet_root() {
    static zt::global_root* root = [] {
        auto* r = new zt::global_root(nullptr);
        r->init();
        r->log_manager()->enable_console_output(false);
        r->log_manager()->enable_file_output(false);
        return r;
    }();
    return root;
}

inline void check(bool condition) {
    if (!condition) std::abort();
}

// Writes one input into the process's input file (one per process, in memory-backed
// storage where the machine has it, removed at exit) and returns the file's path.
inline const std::string& write_input(const char* stem, const char* extension, const uint8_t* data, size_t size) {
    static const std::string path = [stem, extension] {
        const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/" + stem + "_" + std::to_string(::getpid()) + extension;
    }();
    static const bool removed_at_exit = std::atexit([] { ::unlink(path.c_str()); }) == 0;
    (void)removed_at_exit;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    check(static_cast<bool>(out));
    return path;
}

} // namespace fuzz_support
