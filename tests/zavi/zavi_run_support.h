#pragma once
// Runs of the MaxSAT engine through the manager (on the DADE unit unless the parameters ask for VAZA), and the checks of an answer
// against brute force: status, model on the hard clauses, its cost and the reported bound.
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "core/dispatcher.h"
#include "core/root.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_test_support.h"

namespace zavi_test {

struct outcome {
    int status = -1;
    std::string console;
    std::shared_ptr<zt::wit::witness_data> witness;
    bool timer_left = true;
    std::string unit = "dade";  // the solver unit the core-boosted search used
};

inline outcome run_manager(zt::application::string_map params, const std::shared_ptr<zt::sat::cnf_storage>& storage,
                    const std::string& file = "") {
    outcome r;
    params.emplace("zavi.algorithm_enable", "true");
    params.emplace("zavi.use_c_solver", "false");
    if (params["zavi.use_c_solver"] == "true") r.unit = "vaza";
    zt::base_factory factory;
    if (storage) factory.set_input_cnf_storage(storage);
    if (!file.empty()) factory.set_cnf_file(file);
    r.console = app_test::capture_console([&] {
        if (!factory.init(app_test::no_config(params))) return;
        r.status = factory.run();
        r.witness = factory.get_witness_data(zt::algorithm_type::zavi);
        r.timer_left = zt::global_root::s_instance.load()->dispatcher()->find_timer("global_timer") != nullptr;
    });
    return r;
}

inline std::vector<int> model_of(const outcome& o) {
    if (!o.witness) return {};
    return std::vector<int>(o.witness->get_witness().begin(), o.witness->get_witness().end());
}

// The value of the last "bound = " line.
inline std::string last_bound(const std::string& console) {
    const size_t at = console.rfind("bound = ");
    if (at == std::string::npos) return "";
    const size_t end = console.find_first_of("\n\r", at);
    return console.substr(at + 8, end - at - 8);
}

inline void expect_optimum(const instance& f, const outcome& o, const std::string& what, bool core_boosted = true) {
    const uint64_t optimum = brute_force_optimum(f);
    if (optimum == c_infeasible) {
        EXPECT_EQ(o.status, 20) << what << "\n" << o.console;
        if (core_boosted) {
            EXPECT_TRUE(contains(o.console, "No solutions for instance: hard clauses solving = <UNSAT> (solver = " +
                                                o.unit + ")"))
                << what;
        }
        return;
    }
    ASSERT_EQ(o.status, 30) << what << "\n" << o.console;
    const std::vector<int> m = model_of(o);
    ASSERT_EQ(m.size(), static_cast<size_t>(f.vars)) << what;
    EXPECT_TRUE(hard_ok(f, m)) << what;
    EXPECT_EQ(cost_of(f, m), optimum) << what << "\n" << o.console;
    EXPECT_EQ(last_bound(o.console), std::to_string(optimum)) << what << "\n" << o.console;
    EXPECT_EQ(static_cast<uint64_t>(o.witness->get_optimum_value()), optimum) << what;
    EXPECT_FALSE(o.timer_left) << what;
}

// The run went to the DADE unit: no rebuild found its solver missing, no line names the VAZA unit.
inline void expect_dade_only(const outcome& o, const std::string& what) {
    EXPECT_FALSE(contains(o.console, "rebuild solver: Invalid solver")) << what << "\n" << o.console;
    EXPECT_FALSE(contains(o.console, "Invalid solver")) << what;
    EXPECT_FALSE(contains(o.console, "vaza")) << what;
}

} // namespace zavi_test
