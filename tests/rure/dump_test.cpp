// The debug dump: written only in debug mode with debug lines reaching an output; its trail,
// value, import and binary-clause lines for a small hand-built state.
#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

class dump : public root_fixture {
protected:
    std::unique_ptr<rure::rure_solver> solver(bool debug) {
        pm().set_bool(rure::rure_param::debug_mode_use, debug);
        pm().set_int64(rure::rure_param::log_level, 0);
        pm().set_bool(rure::rure_param::tumble_use, false);
        root_->log_manager()->set_console_output_level(zt::logs::debug);
        return make_solver();
    }
};

TEST_F(dump, writes_nothing_without_debug_mode_or_debug_lines) {
    auto s = solver(false);
    ASSERT_TRUE(load(*s, {{1, 2}, {-1, 3, 4}}, 4));
    EXPECT_EQ(capture([&] { s->dump_all(); }), "");

    auto d = solver(true);
    ASSERT_TRUE(load(*d, {{1, 2}}, 2));
    root_->log_manager()->set_console_output_level(zt::logs::info);
    EXPECT_EQ(capture([&] { d->dump_all(); }), "");
}

TEST_F(dump, trail_values_imports_and_binaries) {
    auto s = solver(true);
    // The decision 1 propagates 2 through the binary (-1 2) and 3 through the ternary (-1 -2 3).
    ASSERT_TRUE(load(*s, {{4}, {-1, 2}, {-1, -2, 3}, {1, -3, 4, 2}}, 4));
    s->zevodo_internal_assume(0);
    ASSERT_EQ(s->zevodo_search_propagate(), nullptr);
    const std::string out = capture([&] { s->dump_all(); });

    EXPECT_TRUE(contains(out, "[section = dump]"));
    // The root unit 4 is fixed and flushed from the trail: 3 active variables, all 4 assigned.
    EXPECT_TRUE(contains(out, "vars = 4, size = 4, level = 1, active = 3, assigned = 4, unassigned = 0 \n"));
    EXPECT_TRUE(contains(out, "frame[0] has no assignments. \n"));
    EXPECT_TRUE(contains(out, "frame[1] has <3> assignments. block[1] = trail[0..2]\n"));
    EXPECT_TRUE(contains(out, "     trail[0] 0(1)@1=1 DECISION. \n"));
    EXPECT_TRUE(contains(out, "     trail[1] 2(2)@1=1 binary clause { 2(2)@1=1 1(-1)@1=-1 }\n"));
    // The reason of 3 is the ternary clause, written through its reference with its literals.
    EXPECT_TRUE(contains(out, "     trail[2] 4(3)@1=1 irr <size=3> clause[index=0] 3(-2)@1=-1 4(3)@1=1 1(-1)@1=-1\n"));
    EXPECT_TRUE(contains(out, "     val[0] = 1 \n"));
    EXPECT_TRUE(contains(out, "     import[1] = 0 \n"));
    EXPECT_TRUE(contains(out, "     import[4] = 6 \n"));
    // Each binary clause once, from its smaller literal.
    EXPECT_EQ(count_of(out, "binary clause { 1(-1)@1=-1 2(2)@1=1 }"), 1u);
    EXPECT_TRUE(contains(out, "irredundant binary clause { 1(-1)@1=-1 2(2)@1=1 }, \n"));
    // No compaction running: no map lines; no extension stack: no extend lines.
    EXPECT_FALSE(contains(out, "map["));
    EXPECT_FALSE(contains(out, "extend["));
}

TEST_F(dump, empty_root_level_and_extension_blocks) {
    auto s = solver(true);
    ASSERT_TRUE(load(*s, {{1, 2, 3}}, 3));
    s->extension_stack.push_back(rure::extension_t::make(-2, true));
    s->extension_stack.push_back(rure::extension_t::make(3, true));
    s->extension_stack.push_back(rure::extension_t::make(-1, false));
    s->extension_stack.push_back(rure::extension_t::make(2, false));
    const std::string out = capture([&] { s->dump_all(); });
    EXPECT_TRUE(contains(out, "frame[0] has no assignments. "));
    // A block of its witness alone has no " :"; the stack is dumped twice.
    EXPECT_EQ(count_of(out, "extend[0] -2\n"), 2u);
    EXPECT_EQ(count_of(out, "extend[1] 3 : -1 2"), 2u);
}

TEST_F(dump, vectors_line_lists_every_unit) {
    auto s = solver(true);
    ASSERT_TRUE(load(*s, {{1, 2}}, 2));
    const std::string out = capture([&] { s->dump_vectors(); });
    EXPECT_TRUE(contains(out, "vectors.size = "));
    EXPECT_TRUE(contains(out, "2 (b--)"));
    EXPECT_TRUE(contains(out, "0 (b--)"));
}

} // namespace
