#pragma once
// Shared fixtures of the core tests: a temporary folder, a service root with a named application,
// and console capture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/i_application.h"
#include "core/root.h"

namespace core_test {

// A fresh folder below the system temporary folder, removed with everything in it at the end.
class temp_dir {
public:
    temp_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvx_core_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~temp_dir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

class named_app : public zt::i_application {
public:
    explicit named_app(std::string name) : name_(std::move(name)) {}
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_;
};

// A service root for the duration of a test.
struct root_scope {
    named_app app{"talvex"};
    std::unique_ptr<zt::global_root> root{zt::global_root::create_instance(&app)};
};

// Everything fn writes to standard output.
inline std::string capture_console(const std::function<void()>& fn) {
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void write_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

} // namespace core_test
