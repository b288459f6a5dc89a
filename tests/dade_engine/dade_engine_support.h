#pragma once
// Shared pieces of the DADE engine tests: a service root with the core and dade. parameters whose
// log goes to the captured console, and an independent check of a model against clauses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core_param.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "engines/dade/dade_param.h"

namespace dade_engine_test {

using clauses = std::vector<std::vector<int>>;

class root_fixture : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::make_unique<zt::global_root>(nullptr);
        root_->init();
        zt::core_param::init_map(*root_->param_manager());
        dade::dade_param::init_map(*root_->param_manager());
        auto* log = root_->log_manager();
        log->enable_console_output(true);
        log->enable_file_output(false);
        log->set_console_output_level(zt::logs::info);
    }
    void TearDown() override { root_.reset(); }

    static std::string capture(const std::function<void()>& fn) {
        ::testing::internal::CaptureStdout();
        fn();
        return ::testing::internal::GetCapturedStdout();
    }

    std::unique_ptr<zt::global_root> root_;
};

// True when the signed literals (entry i for variable i + 1) satisfy every clause.
inline bool satisfies(const std::vector<int>& model, const clauses& f) {
    for (const auto& c : f) {
        bool sat = false;
        for (const int l : c) {
            const size_t v = static_cast<size_t>(std::abs(l));
            if (v == 0 || v > model.size()) return false;
            sat = sat || (model[v - 1] == l);
        }
        if (!sat) return false;
    }
    return true;
}

inline bool contains(const std::string& text, const std::string& piece) {
    return text.find(piece) != std::string::npos;
}

} // namespace dade_engine_test
