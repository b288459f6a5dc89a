#pragma once
// Shared pieces of the RURE engine tests: a clause storage from a clause list, and one run of the
// engine through the application frame with its console, result, witness and the instances' ends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/rure/rure_test_support.h"

namespace rure_frame_test {

struct outcome {
    int status = -1;
    std::string console;
    std::shared_ptr<zt::wit::witness_data> witness;
    size_t instances_left = 0;
    std::vector<uint8_t> statuses;
};

inline std::shared_ptr<zt::sat::cnf_storage> storage_of(const rure_test::cnf& f, uint64_t vars) {
    auto st = std::make_shared<zt::sat::cnf_storage>();
    for (const auto& c : f) {
        for (const int l : c) st->add_int(l);
        st->add_int(0);
    }
    st->set_variable_count(vars);
    st->set_clause_count(f.size());
    st->set_model_name("stream");
    return st;
}

// One manager run with RURE enabled on the storage or the file; after the run the engine's
// instance list and the statuses its instances ended with.
inline outcome run_frame(zt::application::string_map params, const std::shared_ptr<zt::sat::cnf_storage>& storage,
                         const std::string& file = "") {
    outcome r;
    params.emplace("rure.algorithm_enable", "true");
    zt::base_factory factory;
    if (storage) factory.set_input_cnf_storage(storage);
    if (!file.empty()) factory.set_cnf_file(file);
    r.console = app_test::capture_console([&] {
        if (!factory.init(app_test::no_config(params))) return;
        r.status = factory.run();
        r.witness = factory.get_witness_data(zt::algorithm_type::rure);
        auto handle =
            std::dynamic_pointer_cast<rure::rure_algorithm>(factory.get_algorithms().at(zt::algorithm_type::rure));
        if (handle) {
            r.instances_left = handle->get_impl()->get_solvers().size();
            r.statuses = handle->get_impl()->last_statuses;
        }
    });
    return r;
}

inline std::vector<int> model_of(const std::shared_ptr<zt::wit::witness_data>& w) {
    if (!w) return {};
    return std::vector<int>(w->get_witness().begin(), w->get_witness().end());
}

// A run without a model: the record carries the run's status and no literal.
inline void expect_record_without_model(const std::shared_ptr<zt::wit::witness_data>& w, int status) {
    ASSERT_TRUE(w);
    EXPECT_EQ(static_cast<int>(w->get_res_status()), status);
    EXPECT_TRUE(w->get_witness().empty());
}

} // namespace rure_frame_test
