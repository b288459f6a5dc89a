#pragma once
// Test fixture: a live service root with a stand-in application, and capture of the console lines
// that the log manager prints, so tests can check the system's messages.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/i_application.h"
#include "core/log_manager.h"
#include "core/network_manager.h"
#include "core/root.h"

namespace zt::testing_support {

class stand_in_application : public i_application {
public:
    explicit stand_in_application(std::string name) : name_(std::move(name)) {}
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_;
};

class runtime_root_test : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<global_root>(&app_);
        root_->log_manager()->init();
        root_->log_manager()->enable_file_output(false);
    }
    void TearDown() override { root_.reset(); }

    // Console lines printed while f runs.
    template <typename F>
    std::string console_of(F&& f) {
        ::testing::internal::CaptureStdout();
        f();
        return ::testing::internal::GetCapturedStdout();
    }

    static size_t count_of(const std::string& text, const std::string& part) {
        size_t n = 0;
        for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + part.size())) ++n;
        return n;
    }

    stand_in_application app_{"talvex"};
    std::unique_ptr<global_root> root_;
};

} // namespace zt::testing_support
