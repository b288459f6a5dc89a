// Test helper: while a file_size_limit lives, files larger than its byte count cannot be written
// (the write fails with EFBIG, as on a full disk; the signal that would end the process is ignored).
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace tvx_test_support {

struct file_size_limit {
    rlimit before{};
    void (*handler)(int) = nullptr;
    explicit file_size_limit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &before);
        handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit low = before;
        low.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &low);
    }
    ~file_size_limit() {
        setrlimit(RLIMIT_FSIZE, &before);
        std::signal(SIGXFSZ, handler);
    }
    file_size_limit(const file_size_limit&) = delete;
    file_size_limit& operator=(const file_size_limit&) = delete;
};

} // namespace tvx_test_support
