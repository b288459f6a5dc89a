// Chains of 200 000 levels of every operator (one test per operator) through the measures, text,
// DOT, simplification, form rewrites, composition and restriction. The normal forms and the walks
// that end in the solver run on every chain at 2000 levels on a small stack (deep_walks_test.cpp),
// and here on the implication chain at 40 000 levels, the depth that used to overflow the stack.
#include "deep_walks.h"

#include <string>

using namespace bxpr_test;
using namespace bxpr_test::deep;

namespace {

class bxpr_deep_200000 : public ::testing::TestWithParam<size_t> {};

}  // namespace

TEST_P(bxpr_deep_200000, every_walk)
{
    const chain_op& op = ops[GetParam()];
    on_small_stack([&op] {
        vars_fixture f(3);
        check_walks(op, 200000, f, false, false);
    });
}

INSTANTIATE_TEST_SUITE_P(every_operator, bxpr_deep_200000, ::testing::Range(size_t(0), std::size(ops)),
                         [](const ::testing::TestParamInfo<size_t>& info) { return std::string(ops[info.param].name); });

TEST(bxpr_deep_200000, implication_chain_of_40000_levels_through_the_solver_walks)
{
    on_small_stack([] {
        vars_fixture f(3);
        for (const chain_op& op : ops)
            if (std::string(op.name) == "Implies")
                check_walks(op, 40000, f, true, true);
    });
}
