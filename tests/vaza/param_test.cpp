// The vaza. parameter table: types and ids, defaults, name lookup and the manager's clamping.
#include "tests/vaza/vaza_support.h"

namespace {

using vaza_test::P;
using zt::store::value_type;

// Checks the parameter table through the shared manager that params() returns, first by walking
// the numeric ids and then by setting values and reading them back. Types are laid out in
// consecutive id ranges, so inserting a parameter shifts the bounds and counts expected here.
class vaza_params : public vaza_test::root_fixture {};

TEST_F(vaza_params, ids_types_and_names_form_one_block) {
    int bools = 0, ints = 0, doubles = 0;
    for (unsigned id = 1001; id <= 1186; ++id) {
        SCOPED_TRACE(id);
        const auto& d = params().get_param_desc(id);
        const std::string& name = params().get_param_name(id);
        // rfind with position 0 can match only at the start, which makes this a prefix test.
        ASSERT_EQ(name.rfind("vaza.", 0), 0u);
        // The round trip fails if two ids share a name, since a name resolves to one id.
        EXPECT_EQ(params().get_inverse_param(name), id);
        switch (d.type) {
        case value_type::vt_bool: ++bools; EXPECT_LE(id, 1089u); break;
        case value_type::vt_int: ++ints; EXPECT_GE(id, 1090u); EXPECT_LE(id, 1185u); break;
        case value_type::vt_double: ++doubles; EXPECT_EQ(id, 1186u); break;
        default: ADD_FAILURE() << "unexpected type";
        }
    }
    // 89 + 96 + 1 = 186 covers 1001 to 1186 without a gap.
    EXPECT_EQ(bools, 89);
    EXPECT_EQ(ints, 96);
    EXPECT_EQ(doubles, 1);
    for (const char* clipped : {"vaza.log1", "vaza.elim_substitut", "vaza.propagat_lazy", "vaza.propagat_freq"})
        EXPECT_NE(params().get_inverse_param(clipped), 0u) << clipped;
}

TEST_F(vaza_params, defaults_and_maxima) {
    EXPECT_FALSE(params().get_bool(P::algorithm_enable));
    EXPECT_TRUE(params().get_bool(P::log1));
    EXPECT_EQ(params().get_int(P::verbose_level), 0);
    EXPECT_EQ(params().get_int(P::arena_type), 3);
    EXPECT_DOUBLE_EQ(params().get_double(P::search_time_limit), 86400.0);
    // The default of these ids is already the top of the range, so a set value can only keep or
    // lower it.
    for (const unsigned id : {1113u, 1135u, 1156u, 1159u}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(params().get_param_desc(id).default_value, params().get_param_desc(id).max_value);
    }
    EXPECT_EQ(params().get_int(P::stabilize_max_int), 2000000000);
    EXPECT_EQ(params().get_param_desc(P::witness_in_file).description, "Witness (answer) is written to file (*.w)");
}

TEST_F(vaza_params, values_are_clamped_with_a_warning) {
    struct row {
        unsigned id;
        double set, expect;
    };
    // Values on the bound pass unchanged (-1), values outside move to the nearest bound (-2 to -1,
    // 5 to 10, 150 to 100), and the setter still returns true.
    const row rows[] = {{P::elim_bound_min, -1, -1}, {P::elim_bound_min, -2, -1}, {P::reduce_target, 5, 10},
                        {P::reduce_target, 150, 100}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.set);
        EXPECT_TRUE(params().set_int64(r.id, static_cast<int64_t>(r.set)));
        EXPECT_EQ(params().get_int(r.id), static_cast<int>(r.expect));
    }
    const std::string out = capture([&] {
        EXPECT_TRUE(params().set_double(P::search_time_limit, 0.0));
    });
    EXPECT_DOUBLE_EQ(params().get_double(P::search_time_limit), 1.0);
    EXPECT_FALSE(out.empty());
    // The upper bound, 864000, is ten times the default.
    params().set_double(P::search_time_limit, 1000000.0);
    EXPECT_DOUBLE_EQ(params().get_double(P::search_time_limit), 864000.0);
}

TEST_F(vaza_params, second_registration_keeps_values) {
    params().set_int64(P::seed, 17);
    // Registering again on the same manager must not put the default back over the 17 set above.
    capture([&] { vaza::vaza_param::init_map(params()); });
    EXPECT_EQ(params().get_int(P::seed), 17);
}

} // namespace
