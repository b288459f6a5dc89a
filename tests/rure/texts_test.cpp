// Literal and watch texts of the debug lines, and the wording of the clause dereference checks of a
// constant instance.
#include "tests/rure/rure_test_support.h"

#include "core/static_string.h"

using namespace rure_test;

namespace {

class texts : public root_fixture {
protected:
    std::unique_ptr<rure::rure_solver> solver(int64_t log_level) {
        pm().set_int64(rure::rure_param::log_level, log_level);
        return make_solver();
    }
};

TEST_F(texts, literal_lists) {
    struct row {
        int64_t log_level;
        std::vector<uint32_t> lits;
        std::vector<uint32_t> counts; // indexed by literal
        const char* text;
    };
    const std::vector<uint32_t> counts = {0, 0, 3, 0, 0, 1};
    const row rows[] = {
        {1, {2, 5, 7}, {}, "> 2, 5, 7"}, {1, {2, 5}, counts, "> 3 * 2, 1 * 5"},
        {1, {7}, counts, "> 0 * 7"},                                       // beyond the counts
        {1, {}, {}, ">(lits=empty)"},    {2, {0, 5}, {}, "> 0(1), 5(-3)"}, // with the external literals
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        auto s = solver(r.log_level);
        ASSERT_TRUE(load(*s, {{1, 2, 3, 4}}, 4));
        zt::static_string_t<2042> text(">");
        s->lits_to_string(text, static_cast<uint32_t>(r.lits.size()), r.lits.data(), r.counts);
        EXPECT_STREQ(text.c_str(), r.text);
    }
    auto s = solver(1);
    zt::static_string_t<2042> text;
    s->lits_to_string(text, 3, nullptr, {});
    EXPECT_STREQ(text.c_str(), "(lits=empty)");
}

// A binary watch names both literals; a large watch the clause of its reference with its literals;
// a reference that names no clause gives "(clause=empty)" after the constant form's error line.
TEST_F(texts, watches) {
    auto s = solver(1);
    ASSERT_TRUE(load(*s, {{1, 2, 3}}, 3));
    const rure::clause* c = s->clause_at(0);
    std::string clause_lits;
    for (uint32_t i = 0; i < c->size(); ++i) clause_lits += (i ? ", " : " ") + std::to_string(c->lit(i));
    struct row {
        rure::watch_unit head, tail;
        std::string text, error;
    };
    const rure::watch_unit binary(5, rure::watch_unit::w_binary);
    const std::vector<row> rows = {
        {binary, {}, "binary clause { 0, 5 }", ""},
        {rure::watch_unit(2, 0), rure::watch_unit(0, 0), "irr <size=3> clause[index=0]" + clause_lits, ""},
        {rure::watch_unit(2, 0), rure::watch_unit(rure::INVALID_REF, 0), "(clause=empty)",
         "Invalid reference in dereference clause - const ref = <-1>"},
        {rure::watch_unit(2, 0), rure::watch_unit(1000, 0), "(clause=empty)",
         "Clause const reference (1000) >= arena size [2]. (returned null)"},
    };
    const rure::rure_solver& cs = *s;
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        s->internal_error = false;
        const rure::watch_unit units[2] = {r.head, r.tail};
        zt::static_string_t<2042> text;
        const std::string out = capture([&] { cs.watch_to_string(text, 0, units); });
        EXPECT_EQ(std::string(text.c_str()), r.text);
        EXPECT_EQ(s->internal_error, !r.error.empty());
        if (!r.error.empty()) {
            EXPECT_TRUE(contains(out, r.error)) << out;
        }
    }
}

// The trail dump of a constant instance reports a reason that names no clause in the constant
// form's words and marks the instance.
TEST_F(texts, trail_dump_of_a_bad_reason_uses_the_constant_wording) {
    pm().set_bool(rure::rure_param::debug_mode_use, true);
    pm().set_bool(rure::rure_param::tumble_use, false);
    root_->log_manager()->set_console_output_level(zt::logs::debug);
    auto s = solver(0);
    ASSERT_TRUE(load(*s, {{4}, {-1, 2}, {-1, -2, 3}, {1, -3, 4, 2}}, 4));
    s->zevodo_internal_assume(0);
    ASSERT_EQ(s->zevodo_search_propagate(), nullptr);
    ASSERT_EQ(s->trail.size(), 3u);
    s->assigned[s->trail[2] >> 1].set_reason(99); // the ternary reason at 0 replaced by nothing
    const std::string out = capture([&] { s->dump_trail(); });
    EXPECT_TRUE(contains(out, "Clause const reference (99) >= arena size")) << out;
    EXPECT_TRUE(s->internal_error);
}

} // namespace
