// Variable mapping: name table, inverse table and its refusals, text forms.
#include <gtest/gtest.h>

#include <string>

#include "model/var_mapping.h"

namespace {

// A build succeeds when the largest index ever added plus one equals the number of names. So p=0,
// q=0, r=2 passes with 2 + 1 = 3 although slot 1 stays empty, and the completeness check is what
// reports that hole. Lowering a from 5 to 0 does not lower the remembered 5, so that build is
// refused.
TEST(var_mapping, builds_inverse_table_only_for_indexes_without_gaps) {
    struct row {
        const char* name;
        std::vector<std::pair<std::string, uint64_t>> adds;
        bool built;
        bool complete;
    };
    const std::vector<row> rows = {
        {"0 and 1", {{"a[0]", 0}, {"a[1]", 1}}, true, true},
        {"numbered from 1", {{"x", 1}, {"y", 2}}, false, false},
        {"index lowered", {{"a", 5}, {"a", 0}}, false, false},
        {"shared index", {{"p", 0}, {"q", 0}, {"r", 2}}, true, false},
        {"empty", {}, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        zt::var_mapping m;
        for (const auto& a : r.adds) m.add_var(a.first, a.second);
        EXPECT_EQ(m.build_inverse_map(), r.built);
        EXPECT_EQ(m.check_inverse_map(), r.complete);
    }
}

TEST(var_mapping, lookups_and_clear) {
    zt::var_mapping m;
    m.add_var("a[0]", 0);
    m.add_var("a[1]", 1);
    std::string name = "keep";
    EXPECT_FALSE(m.get_var_index_name(name, 0));    // never built
    EXPECT_EQ(name, "keep");
    ASSERT_TRUE(m.build_inverse_map());
    EXPECT_TRUE(m.get_var_index_name(name, 1));
    EXPECT_EQ(name, "a[1]");
    EXPECT_FALSE(m.get_var_index_name(name, 2));
    EXPECT_EQ(m.get_serial_count(), 2u);
    m.clear_data();
    EXPECT_EQ(m.get_serial_count(), 0u);
    EXPECT_FALSE(m.build_inverse_map());
    EXPECT_TRUE(m.get_inverse_map().empty());
}

TEST(var_mapping, set_var_map_takes_its_largest_index_from_the_map) {
    zt::var_mapping m;
    m.set_var_map({});
    EXPECT_FALSE(m.build_inverse_map());             // an empty map must not wrap its largest index
    m.set_var_map({{"a", 0}, {"b", 7}});             // index 7 has no slot among two names
    EXPECT_FALSE(m.build_inverse_map());
    EXPECT_TRUE(m.get_inverse_map().empty());
    // Two names on index 0 give a largest index of 0, and 0 + 1 is not 2, so the build is refused.
    m.set_var_map({{"a", 0}, {"b", 0}});
    EXPECT_FALSE(m.build_inverse_map());
    // The inverse table is ordered by index and not by name, hence y before z.
    m.set_var_map({{"z", 1}, {"y", 0}});
    EXPECT_TRUE(m.build_inverse_map());
    EXPECT_EQ(m.get_inverse_map(), (std::vector<std::string>{"y", "z"}));
    m.set_var_map(m.get_var_map());                  // own table: nothing copied, still valid
    EXPECT_EQ(m.get_serial_count(), 2u);
}

TEST(var_mapping, text_forms) {
    zt::var_mapping m;
    std::string text;
    m.to_string(text, true);
    EXPECT_TRUE(text.empty());
    m.add_var("x[1,2]", 0);
    m.to_string(text, false);
    EXPECT_EQ(text, "x[1,2] = 0\n");
    ASSERT_TRUE(m.build_inverse_map());
    // Text already in the string must survive, because to_string appends to it.
    text = "> ";
    m.to_string(text, true);
    EXPECT_EQ(text, "> 0 = x[1,2]\n");
    // A line has limited room: the 200-character name is cut to 155 characters in total, and the
    // index and the line break are lost with the rest.
    zt::var_mapping longer;
    longer.add_var(std::string(200, 'n'), 0);
    std::string cut;
    longer.to_string(cut, false);
    EXPECT_EQ(cut.size(), 155u);
    EXPECT_EQ(cut.find('\n'), std::string::npos);
}

} // namespace
