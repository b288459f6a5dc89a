#pragma once
// Shared fixture of the model tests: a service root for logging, parameters and files, a private
// temporary folder, and console capture so a test can look for the warning a case must raise.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"

namespace model_test {

class env : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        zt::core_param::init_map(*root_->param_manager());
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::info);
        static int counter = 0;
        dir_ = std::filesystem::temp_directory_path() /
               ("tvx_model_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (capturing_) stop_capture();
        root_.reset();
        std::filesystem::remove_all(dir_);
    }

    void start_capture() {
        ::testing::internal::CaptureStdout();
        capturing_ = true;
    }
    std::string stop_capture() {
        capturing_ = false;
        return ::testing::internal::GetCapturedStdout();
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    std::unique_ptr<zt::global_root> root_;
    std::filesystem::path dir_;
    bool capturing_ = false;
};

} // namespace model_test
