#pragma once
// Shared fixture of the formula-encoder tests: a live service root with the encoder parameters
// registered, console capture, a scratch folder for log and debug files, and an initialised encoder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "core/i_application.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/core_param.h"
#include "encoder/encoder_param.h"
#include "encoder/formula_encoder.h"
#include "encoder/formula_encoder_impl.h"

namespace encoder_test {

class app : public zt::i_application {
public:
    const std::string& get_app_name() const override { return name_; }

private:
    std::string name_ = "talvex";
};

class encoder_env : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvx_encoder_XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        root_.reset(zt::global_root::create_instance(&app_));
        lines([&] { root_->init(); });
        zt::core_param::init_map(*root_->param_manager());
        zt::enc::encoder_param::init_map(*root_->param_manager());
    }
    void TearDown() override {
        lines([&] { root_->finish(); });
        root_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Console output written while fn runs.
    std::string lines(const std::function<void()>& fn) {
        testing::internal::CaptureStdout();
        fn();
        return testing::internal::GetCapturedStdout();
    }
    zt::store::i_param_manager& params() { return *root_->param_manager(); }
    // Opens a log file in the scratch folder; returns its base name (the name without ".log").
    std::string open_log_file() {
        const std::string base = dir_ + "/logs/run";
        EXPECT_TRUE(root_->log_manager()->set_log_file(base));
        return root_->log_manager()->get_log_file_name();
    }
    std::shared_ptr<zt::enc::formula_encoder> new_encoder(const std::string& name = "model") {
        auto encoder = std::make_shared<zt::enc::formula_encoder>();
        lines([&] { EXPECT_TRUE(encoder->init_encoder(name)); });
        return encoder;
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

private:
    std::string dir_;
    app app_;
    std::unique_ptr<zt::global_root> root_;
};

} // namespace encoder_test
