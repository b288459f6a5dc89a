#include "core/standard_streams.h"

#include <atomic>
#include <cstdio>

namespace zt::fs {

namespace {

std::atomic<stream_flush_hook> s_hook{nullptr};

} // namespace

void set_stream_flush_hook(stream_flush_hook hook) noexcept {
    s_hook.store(hook);
}

void flush_standard_streams() noexcept {
    if (const stream_flush_hook hook = s_hook.load()) hook();
    std::fflush(stdout);
    std::fflush(stderr);
}

} // namespace zt::fs
