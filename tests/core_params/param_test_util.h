#pragma once
// A live service root whose console lines the tests read back, and a temporary folder.
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <unistd.h>

namespace tvx_test {

enum test_id : zt::store::param {
    t_int = 901,       // bounds 1..64
    t_inverted = 902,  // minimum 10 above maximum 5
    t_unbounded = 903, // no numeric bound texts
    t_double = 904,    // 0 .. infinity
    t_string = 905,    // minimum "b"
    t_flag = 906,
    t_locked = 907,    // read-only
    t_unit = 908,      // double 0 .. 1
    t_wide = 909,      // whole 64-bit range
    t_text = 910,      // plain string, default "x"
};

// Registers the test parameters above (the core table is not needed for them).
inline void register_test_table(zt::store::i_param_manager& manager) {
    const std::map<zt::store::param, zt::store::param_desc> table = {
        {t_int, {"t.int", "5", "1", "64", zt::store::value_type::vt_int, "bounded integer"}},
        {t_inverted, {"t.inverted", "7", "10", "5", zt::store::value_type::vt_int, "inverted bounds"}},
        {t_unbounded, {"t.unbounded", "3", "", "", zt::store::value_type::vt_int, "no bounds"}},
        {t_double, {"t.double", "0.5", "0", "1e300", zt::store::value_type::vt_double, "open double"}},
        {t_string, {"t.string", "m", "b", "", zt::store::value_type::vt_string, "string with minimum"}},
        {t_flag, {"t.flag", "true", "false", "true", zt::store::value_type::vt_bool, "flag"}},
        {t_locked, {"t.locked", "fixed", "", "", zt::store::value_type::vt_string, "read-only text", true}},
        {t_unit, {"t.unit", "0.5", "0", "1", zt::store::value_type::vt_double, "unit interval"}},
        {t_wide, {"t.wide", "0", "-9223372036854775808", "9223372036854775807", zt::store::value_type::vt_int, "wide"}},
        {t_text, {"t.text", "x", "", "", zt::store::value_type::vt_string, "plain text"}},
    };
    manager.merge_map(table);
}

class root_fixture : public ::testing::Test {
protected:
    root_fixture() : root_(zt::global_root::create_instance(nullptr)) {
        // Lines go to the console only while a test reads them back; nothing is kept in memory.
        root_->log_manager()->enable_file_output(false);
        root_->log_manager()->enable_console_output(false);
        params().init();
    }

    zt::store::param_manager& params() { return *static_cast<zt::store::param_manager*>(root_->param_manager()); }

    // Runs `action` and returns the console lines it logged.
    std::string logged(const std::function<void()>& action) {
        root_->log_manager()->enable_console_output(true);
        ::testing::internal::CaptureStdout();
        try {
            action();
        } catch (...) {
            ::testing::internal::GetCapturedStdout();
            root_->log_manager()->enable_console_output(false);
            throw;
        }
        std::string lines = ::testing::internal::GetCapturedStdout();
        root_->log_manager()->enable_console_output(false);
        return lines;
    }

    static bool contains(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    static std::size_t count_of(const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }

    std::unique_ptr<zt::global_root> root_;
};

// A fresh folder under the system's temporary folder, removed with the object.
class temp_folder {
public:
    temp_folder() {
        path_ = std::filesystem::temp_directory_path() /
                ("tvx_params_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::create_directories(path_);
    }
    ~temp_folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    static inline int counter_ = 0;
    std::filesystem::path path_;
};

} // namespace tvx_test
