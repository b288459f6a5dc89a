#pragma once
// Shared fixtures of the frame tests: a scratch working folder, console capture, and a manager whose
// registry holds scripted test engines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/algorithm_base.h"
#include "app/algorithm_general.h"
#include "app/base_factory.h"
#include "core/run_stop.h"
#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "tests/core/test_support.h"

namespace app_test {

// Makes a fresh folder the working directory for the test's lifetime (log files land there).
class scratch_dir {
public:
    scratch_dir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tvx_app_XXXXXX").string();
        path_ = mkdtemp(pattern.data());
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~scratch_dir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

    // Every regular file below the folder whose name ends in `suffix`.
    std::vector<std::string> files_ending(const std::string& suffix) const {
        std::vector<std::string> found;
        for (const auto& e : std::filesystem::recursive_directory_iterator(path_)) {
            const std::string p = e.path().string();
            if (e.is_regular_file() && p.size() >= suffix.size() && p.compare(p.size() - suffix.size(), suffix.size(), suffix) == 0)
                found.push_back(p);
        }
        return found;
    }

private:
    std::string path_;
    std::filesystem::path old_;
};

using core_test::capture_console;
using core_test::read_file;
using core_test::write_file;

inline size_t count_of(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t pos = text.find(piece); pos != std::string::npos; pos = text.find(piece, pos + 1)) ++n;
    return n;
}

// What a scripted engine does when run, and what it was given.
struct engine_script {
    bool enabled = true;
    bool init_memory_ok = true;
    bool init_ok = true;
    bool throws = false;
    zt::result_status status = zt::result_status::unknown;
    int runs = 0;
    std::string cnf_file_name;
    std::string lp_file_name;
    bool had_cnf_storage = false;
    std::shared_ptr<zt::wit::witness_data> witness;  // handed out as the engine's answer
    std::vector<double> lp_values;                   // written into the engine's LP solution
    double objective_value = 0.0;
    int run_ms = 0;                                  // time the run takes
    bool until_stop = false;                         // runs until a stop request (the hang guard: 5 min)
    std::atomic<bool> running{false};                // its run has begun (and not yet ended)
    std::atomic<bool> ended_by_stop{false};          // a run until a stop ended at the request
};

class scripted_impl : public zt::algorithm_general {
public:
    scripted_impl(std::string name, std::shared_ptr<engine_script> script)
        : algorithm_general(std::move(name)), script_(std::move(script)) {}
    bool init_memory() override { return algorithm_general::init_memory() && script_->init_memory_ok; }
    bool init() override { return algorithm_general::init() && script_->init_ok; }
    int app_main() override {
        ++script_->runs;
        script_->running = true;
        if (script_->run_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(script_->run_ms));
        for (int k = 0; script_->until_stop && !zt::run_stop_requested() && k < 300000; ++k)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        script_->ended_by_stop = script_->until_stop && zt::run_stop_requested();
        script_->running = false;
        script_->cnf_file_name = cnf_file_name;
        script_->lp_file_name = lp_file_name;
        script_->had_cnf_storage = cnf_storage != nullptr;
        if (script_->throws) throw std::runtime_error("scripted failure");
        status = script_->status;
        witness = script_->witness;
        if (!script_->lp_values.empty() && lp_solution != nullptr) {
            lp_solution->init(script_->lp_values.size());
            for (size_t i = 0; i < script_->lp_values.size(); ++i) lp_solution->set_x(i, script_->lp_values[i]);
            lp_solution->set_objective_value(script_->objective_value);
        }
        return static_cast<int>(status);
    }
    const char* get_full_name() const override { return "scripted engine"; }
    const char* get_lib_version() const override { return "1.0"; }
    const char* get_copyright() const override { return "none"; }

private:
    std::shared_ptr<engine_script> script_;
};

class scripted_handle : public zt::algorithm_base {
public:
    scripted_handle(const std::string& name, std::shared_ptr<engine_script> script) : script_(script) {
        impl_ = std::make_shared<scripted_impl>(name, std::move(script));
    }
    bool is_enabled() const override { return script_->enabled; }

private:
    std::shared_ptr<engine_script> script_;
};

// A manager whose registry holds one scripted engine per given type.
class scripted_factory : public zt::base_factory {
public:
    explicit scripted_factory(std::vector<zt::algorithm_type> types) : types_(std::move(types)) {
        for (zt::algorithm_type t : types_) scripts_[t] = std::make_shared<engine_script>();
    }
    bool create_algorithms() override {
        for (zt::algorithm_type t : types_)
            algorithms_[t] = std::make_shared<scripted_handle>(zt::algorithm_type_tag(t), scripts_[t]);
        return true;
    }
    engine_script& script(zt::algorithm_type t) { return *scripts_.at(t); }

private:
    std::vector<zt::algorithm_type> types_;
    std::map<zt::algorithm_type, std::shared_ptr<engine_script>> scripts_;
};

// Start-up map of a test manager: no configuration file.
inline zt::application::string_map no_config(zt::application::string_map values = {}) {
    values.emplace("c", "(no)");
    return values;
}

// Two columns, one row, one cell and an objective: the smallest LP storage that is not empty.
inline std::shared_ptr<zt::lp::lp_storage> small_lp() {
    auto storage = std::make_shared<zt::lp::lp_storage>();
    storage->resize_row_infos_memory(1);
    storage->resize_col_infos_memory(2);
    storage->add_cell(0, 0, 1.0);
    storage->update_objective_size(2);
    storage->add_objective_item(0, 1.0);
    return storage;
}

} // namespace app_test
