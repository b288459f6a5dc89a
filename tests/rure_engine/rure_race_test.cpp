// The race of several RURE instances on their own threads, and the time limit ending a search.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/base_factory.h"
#include "engines/rure/engine/rure_algorithm.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/rure/rure_test_support.h"

using app_test::scratch_dir;
using rure_test::cnf;
using zt::algorithm_type;

namespace {

struct outcome {
    int status = -1;
    std::string console;
    std::shared_ptr<zt::wit::witness_data> witness;
    size_t instances_left = 0;
    std::vector<uint8_t> statuses;
};

std::shared_ptr<zt::sat::cnf_storage> storage_of(const cnf& f, uint64_t vars) {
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


outcome run_frame(zt::application::string_map params, const std::shared_ptr<zt::sat::cnf_storage>& storage,
                  const std::string& file = "") {
    outcome r;
    params.emplace("rure.algorithm_enable", "true");
    zt::base_factory factory;
    if (storage) factory.set_input_cnf_storage(storage);
    if (!file.empty()) factory.set_cnf_file(file);
    r.console = app_test::capture_console([&] {
        if (!factory.init(app_test::no_config(params))) return;
        r.status = factory.run();
        r.witness = factory.get_witness_data(algorithm_type::rure);
        auto handle = std::dynamic_pointer_cast<rure::rure_algorithm>(factory.get_algorithms().at(algorithm_type::rure));
        if (handle) {
            r.instances_left = handle->get_impl()->get_solvers().size();
            r.statuses = handle->get_impl()->last_statuses;
        }
    });
    return r;
}

std::vector<int> model_of(const std::shared_ptr<zt::wit::witness_data>& w) {
    if (!w) return {};
    return std::vector<int>(w->get_witness().begin(), w->get_witness().end());
}


} // namespace

TEST(rure_race, race_of_configured_instances) {
    scratch_dir dir;
    const cnf f = rure_test::random_ksat(20, 84, 3, 5);
    const std::string region = std::string(TVX_TEST_DATA_DIR) + "/rure_region.pcs";
    struct row {
        const char* instance;
        bool one_plus_one;
        size_t count;
        std::vector<const char*> presets;
    };
    const row rows[] = {
        {"1", false, 1, {"<none>"}},
        {"8", false, 1, {"<none>"}},
        {"3", true, 3, {"<default>", "<sat>", "<unsat>"}},
        {"5", true, 5, {"<default>", "<sat>", "<unsat>", "<user>"}},
    };
    const int expected = rure_test::brute_force_sat(f, 20) ? 10 : 20;
    for (const row& r : rows) {
        SCOPED_TRACE(r.instance);
        zt::application::string_map params = {{"rure.instance", r.instance}};
        if (r.one_plus_one) {
            params.emplace("rure.one_plus_one_use", "true");
            params.emplace("input_pcs_file", region);
        }
        const outcome o = run_frame(params, storage_of(f, 20));
        ASSERT_EQ(o.status, expected) << o.console;
        EXPECT_EQ(o.statuses.size(), r.count);
        EXPECT_EQ(o.instances_left, 0u);
        EXPECT_TRUE(rure_test::contains(o.console, "Number of concurrent instances of <RURE> solver = " +
                                                       std::to_string(r.count)));
        for (const char* p : r.presets) EXPECT_TRUE(rure_test::contains(o.console, p)) << p;
        EXPECT_EQ(rure_test::count_of(o.console, "{best}"), 1u);
        EXPECT_EQ(rure_test::count_of(o.console, "finished (after abort) with result"), r.count);
        EXPECT_FALSE(rure_test::contains(o.console, "not found"));
        if (expected == 10) {
            EXPECT_TRUE(rure_test::satisfies(model_of(o.witness), f));
        }
    }
}

TEST(rure_race, time_limit_ends_the_search_with_a_time_out) {
    scratch_dir dir;
    const outcome o = run_frame({{"rure.configuration", "basic"}, {"rure.search_time_limit", "1.0"}},
                                storage_of(rure_test::pigeonhole(11), 110));
    EXPECT_EQ(o.status, 102) << o.console;
    EXPECT_TRUE(rure_test::contains(o.console, "Running time of algorithm has exceeded limited time (after 1.0 seconds)."));
    EXPECT_EQ(o.statuses, (std::vector<uint8_t>{102}));
}

