#pragma once
// A service root for one test, with the program log's console lines captured.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/i_application.h"
#include "core/root.h"

namespace pb_log_capture {

class app : public zt::i_application {
public:
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_ = "talvex";
};

class scope {
public:
    scope() : root_(zt::global_root::create_instance(&app_)) {
        testing::internal::CaptureStdout();
        root_->init();
        testing::internal::GetCapturedStdout();
    }
    ~scope() { root_->finish(); }
    // Console output written while fn runs.
    std::string lines(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }

private:
    app app_;
    std::unique_ptr<zt::global_root> root_;
};

}  // namespace pb_log_capture
