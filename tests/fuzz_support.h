// Shared pieces of the libFuzzer targets: a service root with every log output off, and a check
// that aborts (libFuzzer reports an abort as a crash with the input that caused it).
#pragma once

#include <cstdlib>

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

} // namespace fuzz_support
