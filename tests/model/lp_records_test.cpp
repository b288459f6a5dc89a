// LP records: validation, text forms, block lookups, expression arithmetic, solution vectors,
// and the propagator data that carries expressions to a SAT engine.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "model/linear_expression.h"
#include "model/lp_records.h"
#include "model/lp_solution.h"
#include "model/cnf_storage.h"
#include "model/propagator_data.h"
#include "model_test_env.h"

namespace {

using namespace zt::lp;

// Checks the linear programming records by direct calls and exact comparison; only the propagator
// case needs the fixture, for its log capture. This helper lists coefficients as (index, value)
// pairs in stored order, so the expectations also fix the ordering and show that zeros are not
// stored. An expression's variable count is kept apart from its cells and can exceed the last
// stored index, which several cases rely on.
std::vector<std::pair<uint32_t, double>> cells_of(const linear_expression& e) {
    std::vector<std::pair<uint32_t, double>> out;
    for (const auto& c : e.get_linear_coefficients().get_cells()) out.push_back({c.idx, c.value});
    return out;
}

TEST(lp_records, column_validation) {
    column_info c;
    EXPECT_FALSE(c.is_valid());
    EXPECT_TRUE(c.is_default_bound());
    // Only the exact default name marks a column as invalid; a longer name that begins the same
    // way is accepted.
    c.set_name("invalid_column_name_2");
    EXPECT_TRUE(c.is_valid());
    c.set_var_bound(-3, 7);
    // set_binary changes the type and leaves the bounds at -3 and 7, whereas set_var_type with
    // binary also resets them to 0 and 1.
    c.set_binary();
    EXPECT_EQ(c.get_lower_var_bound(), -3);
    c.set_var_type(var_type::binary);
    EXPECT_EQ(c.get_lower_var_bound(), 0);
    EXPECT_EQ(c.get_upper_var_bound(), 1);

    struct row {
        const char* name;
        var_type type;
        double lower, upper;
        bool binary_result;
        var_type type_after;
        double lower_after, upper_after;
    };
    // For a binary, a false result reports unsuitable bounds that have been corrected to 0..1
    // anyway; an open upper bound is no error. An integer whose bounds lie within 0..1 turns into
    // a binary, and the crossed pair 1..0 ends as 1..1.
    const std::vector<row> rows = {
        {"binary open above", var_type::binary, 0, c_infinity, true, var_type::binary, 0, 1},
        {"binary finite above", var_type::binary, 0, 5, false, var_type::binary, 0, 1},
        {"binary half lower", var_type::binary, 0.5, 1, false, var_type::binary, 0, 1},
        {"integer 1..0", var_type::integer, 1, 0, true, var_type::binary, 1, 1},
        {"integer 0..1", var_type::integer, 0, 1, true, var_type::binary, 0, 1},
        {"integer 0..2", var_type::integer, 0, 2, true, var_type::integer, 0, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        column_info col;
        col.set_var_bound(r.lower, r.upper);
        if (r.type == var_type::binary) col.set_binary();
        else col.set_integer();
        col.validate_integer();
        EXPECT_EQ(col.validate_binary(), r.binary_result);
        EXPECT_EQ(col.get_var_type(), r.type_after);
        EXPECT_EQ(col.get_lower_var_bound(), r.lower_after);
        EXPECT_EQ(col.get_upper_var_bound(), r.upper_after);
    }
    column_info bad;
    bad.set_var_bound(4, 2);
    EXPECT_FALSE(bad.validate_bound());
    // The crossed bounds 4..2 are reported and also repaired, so the record is usable after the
    // false result.
    EXPECT_EQ(bad.get_lower_var_bound(), 2);
}

TEST(lp_records, texts) {
    // Whole numbers print without a point, negative zero loses its sign, and 1e20, too large for a
    // 64-bit integer, takes the exponent form.
    const std::vector<std::pair<double, const char*>> numbers = {
        {3.0, "3"}, {-0.0, "0"}, {2.5, "2.5"}, {1e20, "1e+20"}, {c_infinity, "+inf"}, {-c_infinity, "-inf"}};
    for (const auto& n : numbers) EXPECT_STREQ(number_to_string(n.first).c_str(), n.second) << n.second;
    row_info r("c1", ineq_type::unknown, -c_infinity, c_infinity);
    EXPECT_STREQ(r.to_string(), "<c1>    -inf        +inf");
    r.set_borders(5, 3);
    // Left 5 above right 3 is reported, then the left border drops to 3. With both borders equal
    // the row becomes an equality.
    EXPECT_FALSE(r.validate_border());
    EXPECT_EQ(r.get_ineq_type(), ineq_type::equality);
    EXPECT_EQ(r.get_left_border(), 3);
    EXPECT_STREQ(r.get_ineq_char(), "E");
    column_info c;
    EXPECT_STREQ(c.to_string(), "<invalid_column_name> (var_type=float) [lower=0, upper=+inf] {block=-1}");
}

TEST(lp_records, block_lookups) {
    variable_block_info b("x", zt::math::mdn_shape(2, 3), 0, 1, 0, var_type::binary);
    b.set_initial_shift(10);
    // The last dimension runs fastest: shift 10 + 1 * 3 + 2 = 15.
    EXPECT_EQ(b.get_var_index_by_ushape({1, 2, 0, 0, 0, 0, 0, 0, 0}), 15u);
    EXPECT_EQ(b.get_var_index_by_ushape({2, 0, 0, 0, 0, 0, 0, 0, 0}), no_index);
    // The block has two dimensions, so a further index must be 0.
    EXPECT_EQ(b.get_var_index_by_ushape({0, 0, 1, 0, 0, 0, 0, 0, 0}), no_index);
    EXPECT_EQ(b.get_var_index_by_uinfo({1, 2}), 15u);
    // Indices left out count as 0, down to the empty list, which gives the first variable.
    EXPECT_EQ(b.get_var_index_by_uinfo({0}), 10u);
    EXPECT_EQ(b.get_var_index_by_uinfo({}), 10u);
    EXPECT_EQ(b.get_var_index_by_pos(5), 15u);
    // The 2 x 3 block has positions 0 to 5.
    EXPECT_EQ(b.get_var_index_by_pos(6), no_index);
}

TEST(lp_records, expression_coefficients) {
    linear_expression e("e", ineq_type::less_equal, -c_infinity, 4);
    e.set_var_count(3);
    // Widens the count from 3 to 8 but stores no cell for the zero.
    e.set_var(7, 0.0);
    EXPECT_EQ(e.get_var_count(), 8u);
    EXPECT_TRUE(cells_of(e).empty());
    e.set_var(2, 5);
    e.set_var(0, 1);
    e.set_var(1, -1);
    EXPECT_EQ(cells_of(e), (std::vector<std::pair<uint32_t, double>>{{0, 1}, {1, -1}, {2, 5}}));
    // Counts coefficients equal to 1; the -1 is not among them.
    EXPECT_EQ(e.get_1_coefficient_count(), 1u);
    EXPECT_TRUE(e.are_all_coefficients_integers());
    // Updating to zero removes the cell. Unlike set_var, update_var doesn't widen: index 9 is
    // beyond the count 8 and is ignored.
    e.update_var(1, 0.0);
    e.update_var(9, 2);
    EXPECT_EQ(cells_of(e), (std::vector<std::pair<uint32_t, double>>{{0, 1}, {2, 5}}));
    e.mul_num(0);
    EXPECT_TRUE(cells_of(e).empty());
    EXPECT_EQ(e.get_var_count(), 8u);
    EXPECT_STREQ(e.get_name().c_str(), "e*k");
}

TEST(lp_records, expression_arithmetic_keeps_every_term) {
    linear_expression a("a", ineq_type::less_equal, -c_infinity, 4);
    a.set_var(0, 1);
    a.set_constant(2);
    linear_expression b("b", ineq_type::equality, 1, 1);
    b.set_var(0, 3);
    b.set_var(4, 2);       // b is wider than a
    // Index 0 gives 1 + 3 = 4, and index 4, which a doesn't have, keeps b's 2, so the result is as
    // wide as the wider operand. The type of neither operand carries over.
    const linear_expression sum = a.add_expr(b);
    EXPECT_STREQ(sum.get_name().c_str(), "a+b");
    EXPECT_EQ(sum.get_ineq_type(), ineq_type::unknown);
    EXPECT_EQ(sum.get_constant(), 2);
    EXPECT_EQ(sum.get_var_count(), 5u);
    EXPECT_EQ(cells_of(sum), (std::vector<std::pair<uint32_t, double>>{{0, 4}, {4, 2}}));
    const linear_expression diff = a.sub_expr(b);
    EXPECT_EQ(cells_of(diff), (std::vector<std::pair<uint32_t, double>>{{0, -2}, {4, -2}}));
    linear_expression into("keep", ineq_type::greater_equal, 0, c_infinity);
    // Writes into an existing expression, which keeps its own inequality type.
    into.sum_expr(b, a);
    EXPECT_EQ(into.get_ineq_type(), ineq_type::greater_equal);
    EXPECT_EQ(cells_of(into), (std::vector<std::pair<uint32_t, double>>{{0, 4}, {4, 2}}));
    a.sum_expr(a, a);      // operands may be the receiver
    // 1 + 1 = 2: emptying the receiver before reading the operands would lose the terms.
    EXPECT_EQ(cells_of(a), (std::vector<std::pair<uint32_t, double>>{{0, 2}}));
    EXPECT_EQ(a.get_constant(), 4);

    linear_expression longname(name_t(std::string(122, 'n')), ineq_type::unknown, 0, 0);
    // Appending "+b" would make 124 characters; the name stays at 122.
    EXPECT_EQ(longname.add_expr(b).get_name().size(), 122u);
    const linear_expression scaled = b.mul_num_new(2);
    EXPECT_STREQ(scaled.get_name().c_str(), "b*k");
    // The scaled copy drops b's borders 1 and 1, while b itself is unchanged for the calls that
    // follow.
    EXPECT_TRUE(scaled.is_border_free());
    EXPECT_EQ(cells_of(scaled), (std::vector<std::pair<uint32_t, double>>{{0, 6}, {4, 4}}));
    EXPECT_STREQ(b.add_num_new(1).get_name().c_str(), "b+c");
    EXPECT_EQ(b.sub_num_new(1).get_constant(), -1);
}

TEST(lp_records, solution_vector) {
    lp_solution s;
    s.init(3);
    s.set_x(1, 2);
    s.add_x(1, 1);
    EXPECT_EQ(s.get_x(1), 3);
    zt::math::vec_t<double> longer(4, 1.0);
    // A vector longer than the solution is ignored, and so is an empty one; a shorter one fills
    // the front entries.
    s.fill_from(longer);
    s.fill_from(zt::math::vec_t<double>());
    EXPECT_EQ(s.get_x(0), 0);
    s.fill_from(zt::math::vec_t<double>(2, 9.0));
    EXPECT_EQ(s.get_x(1), 9);
    EXPECT_EQ(s.get_x(2), 0);
    s.set_objective_value(5);
    s.resize_x(1);
    EXPECT_EQ(s.get_x_size(), 1u);
    EXPECT_EQ(s.get_objective_value(), 5);
}

class propagator_data_test : public model_test::env {};

TEST_F(propagator_data_test, refuses_unusable_expressions) {
    zt::sat::propagator_data p;
    // Has a name but a variable count of 0, which is reported as empty.
    linear_expression no_size("e", ineq_type::less_equal, -c_infinity, 1);
    start_capture();
    EXPECT_FALSE(p.add_linear_expression(no_size));
    linear_expression no_name;
    no_name.set_var(0, 1);
    EXPECT_FALSE(p.add_linear_expression(no_name));
    const std::string log = stop_capture();
    EXPECT_NE(log.find("linear expression is empty."), std::string::npos);
    EXPECT_NE(log.find("linear expression name is empty."), std::string::npos);
    linear_expression good("g", ineq_type::less_equal, -c_infinity, 1);
    good.set_var(1, 1);
    EXPECT_TRUE(p.add_linear_expression(good));
    // The same expression may be added twice; the list doesn't remove duplicates.
    EXPECT_TRUE(p.add_linear_expression(good));
    EXPECT_EQ(p.get_linear_expression_count(), 2u);

    zt::sat::cnf_storage storage;
    auto shared = std::make_shared<zt::sat::propagator_data>();
    shared->add_linear_expression(good);
    storage.set_propagator_data(shared);
    // The storage holds the same object and no copy, so clearing it here is visible through the
    // storage.
    shared->clear_linear_expressions();
    EXPECT_EQ(storage.get_propagator_data(), shared);
    EXPECT_EQ(storage.get_propagator_data()->get_linear_expression_count(), 0u);
}

} // namespace
