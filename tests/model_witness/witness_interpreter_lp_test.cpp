/*
 * Checks that a flat LP solution is cut back into the named variable blocks of its storage, and
 * that a refused pair leaves the one applied before in use. The interpreter shares the storage
 * with its caller, so blocks added after apply_lp_solution are seen by later lookups and must be
 * checked against the length of the solution again.
 */
#include <memory>
#include <string>
#include <vector>

#include "model/lp_solution.h"
#include "model/lp_storage.h"
#include "model/witness_interpreter.h"
#include "witness_test_env.h"

namespace {

using namespace zt::lp;
using zt::wit::witness_interpreter;

using lp_map_env = witness_test::env;

std::shared_ptr<lp_solution> solution_of(uint64_t n) {
    auto s = std::make_shared<lp_solution>();
    s->init(n);
    // Each value tells its column, 10 + i, so a value read through a block shows at once which
    // column it came from.
    for (uint64_t i = 0; i < n; ++i) s->set_x(i, 10.0 + double(i));
    return s;
}

// A bounds-only model without objective or rows: x of shape [2, 3] and y of shape [4].
std::shared_ptr<lp_storage> two_blocks() {
    auto s = std::make_shared<lp_storage>();
    s->create_variable_block("x", {2, 3}, var_type::floating, 0.0, 1.0);
    s->create_variable_block("y", {4}, var_type::integer, 0.0, 9.0);
    return s;
}

TEST_F(lp_map_env, solutions_map_back_onto_blocks) {
    witness_interpreter wi;
    const auto storage = two_blocks();
    ASSERT_TRUE(wi.apply_lp_solution(storage, solution_of(10)));
    auto y = wi.get_lp_var_values("y");
    ASSERT_TRUE(y);
    // The block y starts behind the 2*3 columns of x, so it covers columns 6 to 9 and their values
    // 16 to 19.
    EXPECT_EQ(y->get_data(), (std::vector<double>{16, 17, 18, 19}));
    auto x = wi.get_lp_var_values("x");
    ASSERT_TRUE(x);
    EXPECT_EQ(x->get_dimension(), 2u);
    // Element [1, 2] of x is column 1*3 + 2 = 5, which holds 15.
    EXPECT_EQ(x->get_by_index(1, 2), 15.0);

    // A block added to the shared storage after the solution was taken no longer fits it.
    storage->create_variable_block("z", {1}, var_type::floating, 0.0, 1.0);
    // The block z ends at column 11 but the solution has 10 values, so it is refused instead of
    // being read past the end. The name w belongs to no block and gets a message of its own.
    start_capture();
    EXPECT_FALSE(wi.get_lp_var_values("z"));
    EXPECT_FALSE(wi.get_lp_var_values("w"));
    const std::string log = stop_capture();
    EXPECT_NE(log.find("Variable block size(11) exceeds the number of solution variables (10)"), std::string::npos);
    EXPECT_NE(log.find("Variable block for <w> is missing."), std::string::npos);
}

TEST_F(lp_map_env, refused_solutions_keep_the_earlier_pair) {
    witness_interpreter wi;
    start_capture();
    EXPECT_FALSE(wi.get_lp_var_values("x"));
    std::string log = stop_capture();
    EXPECT_NE(log.find("LP storage is empty (get_lp_var_values)"), std::string::npos);

    const auto storage = two_blocks();
    ASSERT_TRUE(wi.apply_lp_solution(storage, solution_of(10)));
    struct row {
        const char* label;
        std::shared_ptr<lp_storage> storage;
        std::shared_ptr<lp_solution> solution;
        const char* text;
    };
    // Both parts are checked for null and for being empty. Beyond that a solution must cover each
    // column: 9 values for 2*3 + 4 = 10 columns are refused.
    const std::vector<row> rows = {
        {"no storage", nullptr, solution_of(3), "LP storage is empty"},
        {"no columns", std::make_shared<lp_storage>(), solution_of(3), "LP storage is empty"},
        {"no solution", two_blocks(), nullptr, "LP solution is empty"},
        {"empty solution", two_blocks(), solution_of(0), "LP solution is empty"},
        {"short solution", two_blocks(), solution_of(9),
         "LP solution data(X) is too small: Input LP storage has <10> vars, LP solution has <9> vars."},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.label);
        start_capture();
        EXPECT_FALSE(wi.apply_lp_solution(r.storage, r.solution));
        log = stop_capture();
        EXPECT_NE(log.find(r.text), std::string::npos) << log;
        // Column 6 still reads 16 after each refusal, so neither half of the earlier pair was
        // replaced.
        auto y = wi.get_lp_var_values("y");
        ASSERT_TRUE(y);
        EXPECT_EQ(y->get_by_pos(0), 16.0);
    }
    // A reset drops the pair, and a lookup then fails as it did before anything was applied.
    wi.reset_data();
    start_capture();
    EXPECT_FALSE(wi.get_lp_var_values("y"));
    stop_capture();
}

} // namespace
