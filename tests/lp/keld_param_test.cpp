// The keld. parameter table as a fresh manager registers and prints it.
#include <map>
#include <string>

#include "app/base_factory.h"
#include "core/param_manager.h"
#include "reader_test_support.h"

namespace {

TEST(keld_params, fresh_manager_prints_the_table_with_its_defaults) {
    app_test::scratch_dir dir;
    zt::base_factory factory;
    std::string printed;
    // An empty map overrides nothing, so the values printed next are the defaults.
    app_test::capture_console([&] { ASSERT_TRUE(factory.init(zt::application::string_map{})); });
    printed = app_test::capture_console([&] { factory.root()->param_manager()->print_values(false); });
    // Name and default of a few ids, compared as text: "0.0" would not match "0".
    const std::map<unsigned, std::pair<const char*, const char*>> spots = {
        {301, {"keld.algorithm_enable", "false"}},       {302, {"keld.linear_parser_verbose_mode", "false"}},
        {307, {"keld.show_input_data", "true"}},         {311, {"keld.iteration_limit", "1000000000"}},
        {312, {"keld.pmip_threads", "8"}},               {317, {"keld.simplex_mode", "0"}},
        {319, {"keld.pmip_abs_gap", "0.0"}},             {321, {"keld.pmip_time_limit", "86400.0"}},
    };
    // One name for each id from 301 to 321. The count covers the whole printout, so a description
    // containing the lower-case prefix would raise it.
    EXPECT_EQ(lp_test::count_of(printed, "keld."), 21u) << printed;
    auto& params = *factory.root()->param_manager();
    for (unsigned id = 301; id <= 321; ++id) {
        SCOPED_TRACE(id);
        const auto& d = params.get_param_desc(id);
        // rfind from position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(d.name.rfind("keld.", 0), 0u);
        // Name and id must lead back to each other, so two ids cannot share a name.
        EXPECT_EQ(params.get_inverse_param(d.name), id);
        EXPECT_FALSE(d.read_only);
        const auto spot = spots.find(id);
        if (spot != spots.end()) {
            EXPECT_EQ(d.name, spot->second.first);
            EXPECT_EQ(d.default_value, spot->second.second);
        }
    }
    // The trailing space belongs to the registered text.
    EXPECT_EQ(params.get_param_desc(317).description, "Simplex algorithm mode: 0 = prime; 1 = big-M ");
    EXPECT_EQ(params.get_param_desc(301).description.rfind("Enable/disable KELD - ", 0), 0u);
    EXPECT_EQ(params.get_param_desc(314).min_value, "2");
    // Limits are kept as text too, so the notation counts.
    EXPECT_EQ(params.get_param_desc(321).max_value, "1e+10");
    app_test::capture_console([&] { factory.stop(); });
}

} // namespace
