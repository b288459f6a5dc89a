/*
 * Checks how a witness interpreter turns bracketed variable names into index tables and then reads
 * SAT literals back as arrays. The fixture gives each name a SAT index through a shared mapping; a
 * test then builds the tables, applies a witness and asks for an array by base name. That order
 * matters, because applying a witness without tables fails and rebuilding the tables discards the
 * applied state. Rejections are checked through both return values and captured log text.
 */
#include "model/witness_interpreter.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "model/var_mapping.h"
#include "model/witness_data.h"
#include "witness_test_env.h"

namespace {

using zt::wit::witness_data;
using zt::wit::witness_interpreter;

// The variable count is the number of literals, not the largest variable. A list with a gap such
// as {1, 3} therefore declares 2 variables while naming variable 3, which the rejection test
// relies on.
std::shared_ptr<witness_data> make_witness(const std::vector<int>& lits) {
    auto w = std::make_shared<witness_data>();
    for (int l : lits) w->add_witness_item(l);
    w->variable_count = lits.size();
    return w;
}

// Copies the elements in storage order, where the last index runs fastest.
std::vector<int> values_of(const witness_interpreter::sat_array& a) {
    return std::vector<int>(a.get_data().begin(), a.get_data().end());
}

class interpreter_env : public witness_test::env {
protected:
    // Names in order get the SAT indexes 1, 2, ...; a placeholder takes index 0.
    void map_names(const std::vector<std::string>& names) {
        // Each call starts a new mapping, so names from an earlier call do not carry over. The
        // fixture keeps its own pointer so that a test can still add names before the tables are
        // built.
        mapping = std::make_shared<zt::var_mapping>();
        // Zero cannot carry a sign as a literal, so real names have to start at 1.
        mapping->add_var("placeholder", 0);
        for (size_t i = 0; i < names.size(); ++i) mapping->add_var(names[i], i + 1);
        wi.set_var_mapping(mapping);
    }
    std::shared_ptr<zt::var_mapping> mapping;
    witness_interpreter wi;
};

TEST(witness_interpreter, name_parsing) {
    struct row {
        std::string name;
        // When true, a name whose base is one of the auxiliary names is refused; when false, the
        // same name parses normally.
        bool only_main;
        bool ok;
        std::string base;
        std::vector<int> indexes;
    };
    // The rows cover the limits: nine indexes pass and ten fail, 2147483647 passes and one more
    // overflows int. Spaces around the base and the numbers are accepted, but a leading zero, a
    // sign, an empty position or text after the bracket is not. The auxiliary check compares the
    // whole base, so _bxpr_aux_7 is still a main name.
    const std::vector<row> rows = {
        {"x[1,2]", true, true, "x", {1, 2}},
        {"x [ 3 , 4 ]", true, true, "x", {3, 4}},
        {"  xy[0,0,7]", true, true, "xy", {0, 0, 7}},
        {"x[2147483647]", true, true, "x", {2147483647}},
        {"q[1,2,3,4,5,6,7,8,9]", true, true, "q", {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"q[1,2,3,4,5,6,7,8,9,10]", true, false, "", {}},
        {"y[-2]", true, false, "", {}},
        {"z[a5]", true, false, "", {}},
        {"z[5a]", true, false, "", {}},
        {"z[01]", true, false, "", {}},
        {"z[1]b", true, false, "", {}},
        {"w[1,,2]", true, false, "", {}},
        {"w[1,2,]", true, false, "", {}},
        {"v[12", true, false, "", {}},
        {"x[2147483648]", true, false, "", {}},
        {"a[1", true, false, "", {}},
        {"abcd", true, false, "", {}},
        {"[1,2]", true, false, "", {}},
        {"x[]", true, false, "", {}},
        {"xy[ ]", true, false, "", {}},
        {"  [1]", true, false, "", {}},
        {"_bxpr_aux[7]", true, false, "", {}},
        {"_bxpr_aux[7]", false, true, "_bxpr_aux", {7}},
        {"_bxpr_aux_7[1]", true, true, "_bxpr_aux_7", {1}},
    };
    witness_interpreter wi;
    wi.set_auxiliary_vars({"_bxpr_aux", "_pbct_aux"});
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Both outputs start with leftovers, so a failing row also proves that the parser empties
        // them instead of leaving old values behind.
        std::string base = "stale";
        zt::zt_vector<int> indexes{9};
        EXPECT_EQ(wi.parse_indexes(r.name, base, indexes, r.only_main), r.ok);
        EXPECT_EQ(base, r.base);
        EXPECT_EQ(std::vector<int>(indexes.begin(), indexes.end()), r.indexes);
    }
}

TEST_F(interpreter_env, one_axis_names_map_back) {
    map_names({"a[0]", "a[1]", "a[2]"});
    ASSERT_TRUE(wi.build_mapping_tables(true));
    ASSERT_EQ(wi.get_var_name_map().size(), 1u);
    // An extent is the largest index seen plus one, here 2 + 1 = 3.
    EXPECT_EQ(wi.get_var_name_map().at("a").shape, std::vector<int32_t>{3});
    ASSERT_TRUE(wi.apply_sat_witness(make_witness({1, -2, 3})));
    start_capture();
    auto values = wi.get_sat_var_values("a");
    const std::string log = stop_capture();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->get_dimension(), 1u);
    EXPECT_EQ(values_of(*values), (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(log.find("Not all elements"), std::string::npos);
}

TEST_F(interpreter_env, partly_filled_array_is_returned_with_a_warning) {
    map_names({"b[0,0]", "b[1,2]"});
    ASSERT_TRUE(wi.build_mapping_tables(true));
    ASSERT_TRUE(wi.apply_sat_witness(make_witness({1, -2})));
    start_capture();
    auto values = wi.get_sat_var_values("b");
    const std::string log = stop_capture();
    ASSERT_TRUE(values);
    EXPECT_EQ(values->get_shape().get_dim(0), 2u);
    EXPECT_EQ(values->get_shape().get_dim(1), 3u);
    // With shape 2 by 3, b[1,2] lands at 1 * 3 + 2 = 5. The elements no name refers to keep -1,
    // which tells them apart from a false literal's 0.
    EXPECT_EQ(values_of(*values), (std::vector<int>{1, -1, -1, -1, -1, 0}));
    EXPECT_NE(log.find("Not all elements of mdn_array_t for variable <b> were filled (2 of 6)."), std::string::npos);
}

// Every element of x[i,j,k] with an inner extent of 1 and of a 2-D y gets its own literal back.
TEST_F(interpreter_env, multi_axis_names_against_the_witness) {
    std::vector<std::string> names;
    // The push order fixes the SAT indexes: x[i,0,k] sits at position i * 3 + k, and y follows
    // from position 6. The checks below invert this layout.
    for (int i = 0; i < 2; ++i)
        for (int k = 0; k < 3; ++k) names.push_back("x[" + std::to_string(i) + ",0," + std::to_string(k) + "]");
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j) names.push_back("y[" + std::to_string(i) + "," + std::to_string(j) + "]");
    map_names(names);
    ASSERT_TRUE(wi.build_mapping_tables(false));
    // A fixed seed keeps the literals the same on each run.
    std::mt19937 gen(7);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        std::vector<int> lits;
        for (size_t v = 1; v <= names.size(); ++v) lits.push_back(gen() % 2 ? int(v) : -int(v));
        // The tables are built once and reused, so each round must fully replace the values of the
        // previous one.
        ASSERT_TRUE(wi.apply_sat_witness(make_witness(lits)));
        auto x = wi.get_sat_var_values("x");
        auto y = wi.get_sat_var_values("y");
        ASSERT_TRUE(x && y);
        EXPECT_EQ(x->get_item_count(), 6u);
        EXPECT_EQ(y->get_item_count(), 12u);
        for (size_t v = 0; v < names.size(); ++v) {
            const int expected = lits[v] > 0 ? 1 : 0;
            if (v < 6) {
                EXPECT_EQ(x->get_by_index(uint32_t(v / 3), 0, uint32_t(v % 3)), expected) << names[v];
            } else {
                // For example, v = 17 gives p = 11, which is y[2,3].
                const size_t p = v - 6;
                EXPECT_EQ(y->get_by_index(uint32_t(p / 4), uint32_t(p % 4)), expected) << names[v];
            }
        }
    }
}

TEST_F(interpreter_env, auxiliary_and_invalid_names_are_left_out) {
    map_names({"a[0]", "_bxpr_aux[7]", "z[5a]", "z[-1]", "z[1,2,3,4,5,6,7,8,9,10]", "w[1,,2]"});
    wi.set_auxiliary_vars({"_bxpr_aux", "_pbct_aux"});
    start_capture();
    ASSERT_TRUE(wi.build_mapping_tables(true));
    std::string log = stop_capture();
    // Only a[0] remains: the auxiliary name is filtered out and the other four do not parse.
    EXPECT_EQ(wi.get_index_node_map().size(), 1u);
    for (const char* name : {"z[5a]", "z[-1]", "z[1,2,3,4,5,6,7,8,9,10]", "w[1,,2]"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(log.find(std::string("Variable name <") + name + "> has an invalid index and is skipped."),
                  std::string::npos);
    }
    // Auxiliary names are dropped silently, unlike malformed ones.
    EXPECT_EQ(log.find("_bxpr_aux[7]"), std::string::npos);

    // Clearing the maps keeps the variable mapping, so the tables can be rebuilt without setting
    // it again. Building with false now admits _bxpr_aux[7] beside a[0].
    wi.clear_maps();
    wi.set_auxiliary_vars({"_bxpr_aux", "_pbct_aux"});
    ASSERT_TRUE(wi.build_mapping_tables(false));
    EXPECT_EQ(wi.get_index_node_map().size(), 2u);
    ASSERT_TRUE(wi.apply_sat_witness(make_witness({1, 2, 3, 4, 5, 6})));
    start_capture();
    // Being in the tables is not enough: values of an auxiliary name are still refused.
    EXPECT_FALSE(wi.get_sat_var_values("_bxpr_aux"));
    EXPECT_FALSE(wi.get_sat_var_values("nothing"));
    log = stop_capture();
    EXPECT_NE(log.find("<_bxpr_aux> is auxiliary variable name. No result will be returned."), std::string::npos);
    EXPECT_NE(log.find("This variable name <nothing> was not found. No result will be returned."), std::string::npos);
}

TEST_F(interpreter_env, rejected_witnesses_leave_no_values) {
    // This interpreter never receives a mapping, so every call on it has to fail.
    witness_interpreter fresh;
    start_capture();
    EXPECT_FALSE(fresh.build_mapping_tables(true));
    EXPECT_FALSE(fresh.apply_sat_witness(nullptr));
    EXPECT_FALSE(fresh.apply_sat_witness(make_witness({1, 3})));
    EXPECT_FALSE(fresh.apply_sat_witness(make_witness({1, -2})));
    EXPECT_FALSE(fresh.get_sat_var_values("a"));
    std::string log = stop_capture();
    for (const char* text : {"Variable mapping is null.", "Witness data is empty", "Witness data is incorrect",
                             "Witness interpreter does not have variable mapping tables and cannot use them.",
                             "Values in index node map were empty or incorrect."}) {
        EXPECT_NE(log.find(text), std::string::npos) << text;
    }

    // Four names meet a witness of two variables. Key k is looked up at index k - 1, so keys 3 and
    // 4 point to 2 and 3, past the size of 2.
    map_names({"a[0]", "a[1]", "a[2]", "a[3]"});
    ASSERT_TRUE(wi.build_mapping_tables(true));
    start_capture();
    EXPECT_FALSE(wi.apply_sat_witness(make_witness({1, -2})));
    EXPECT_FALSE(wi.get_sat_var_values("a"));
    log = stop_capture();
    EXPECT_NE(log.find("Key(3) and index(2) in index node map {size = 2} are incorrect."), std::string::npos);
    EXPECT_NE(log.find("Key(4) and index(3) in index node map {size = 2} are incorrect."), std::string::npos);
    EXPECT_NE(log.find("Index node map check is incorrect."), std::string::npos);
    EXPECT_FALSE(wi.is_sat_witness_applied());
}

TEST_F(interpreter_env, repeated_sat_indexes_and_rebuilds) {
    map_names({"a[0]"});
    // The mapping is read at build time, so this late addition counts. It shares SAT index 1 with
    // a[0]: the node map, keyed by SAT index, keeps one entry, while the name map holds both.
    mapping->add_var("b[4]", 1);
    start_capture();
    ASSERT_TRUE(wi.build_mapping_tables(true));
    std::string log = stop_capture();
    EXPECT_EQ(wi.get_index_node_map().size(), 1u);
    EXPECT_EQ(wi.get_name_map().size(), 2u);
    // The text stops before the name, so the test does not depend on which of the two is met
    // second.
    EXPECT_NE(log.find("Witness interpreter: such key (1) for var <"), std::string::npos);
    EXPECT_NE(log.find("already found in index node map: ["), std::string::npos);

    ASSERT_TRUE(wi.apply_sat_witness(make_witness({1})));
    start_capture();
    EXPECT_TRUE(wi.build_mapping_tables(true));
    log = stop_capture();
    EXPECT_TRUE(wi.is_tables_built());
    EXPECT_FALSE(wi.is_sat_witness_applied());
    // The repeated warning shows that the second build went through the mapping again.
    EXPECT_NE(log.find("such key (1)"), std::string::npos);

    wi.reset_data();
    EXPECT_FALSE(wi.get_var_mapping());
    EXPECT_TRUE(wi.get_index_node_map().empty());
    // An unknown key yields an empty node with value -1 rather than an error.
    EXPECT_EQ(wi.get_node(1).value, -1);
    EXPECT_TRUE(wi.get_node(1).is_empty());
}

TEST(witness_interpreter, node_text) {
    // No witness has been applied, so the value after the equals sign is still -1.
    zt::wit::index_node node(zt::zt_vector<int>{1, 2}, 3);
    EXPECT_STREQ(node.to_string(), "[1, 2]<3>=-1");
}

} // namespace
