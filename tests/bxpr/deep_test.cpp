#include "bxpr/iterators.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// x = x | v, n times: a left-leaning chain of n Or nodes.
expr_t or_chain(const expr_t& v, unsigned n)
{
    expr_t x = v;
    for (unsigned i = 0; i < n; ++i)
        x = x | v;
    return x;
}

}  // namespace

TEST(bxpr_deep, chain_of_1e5_is_walked_and_freed_without_recursion)
{
    vars_fixture f(2);
    on_small_stack([&] {
        expr_t x = or_chain(f.v[0], 100000);
        x = x & f.v[1];
        EXPECT_EQ(x->support(), (var_set{f.v[0], f.v[1]}));
        EXPECT_EQ(x->degree(), 2u);
        size_t nodes = 0;
        for (dfs_iter it(x), end; it != end; ++it)
            ++nodes;
        EXPECT_EQ(nodes, 100000u + 3);
        std::string dot;
        EXPECT_TRUE(x->to_dot(dot));
        x.reset();
        // A chain whose middle is still held elsewhere is freed up to that node only.
        expr_t y = or_chain(f.v[0], 50000);
        expr_t z = or_chain(y, 50000);
        z.reset();
        EXPECT_EQ(y->support().size(), 1u);
    });
}

// Sanitizer builds use several times larger frames; there the recursive operations get a larger
// thread stack, elsewhere they run on the default one.
#if defined(__SANITIZE_ADDRESS__)
#define BXPR_ON_DEFAULT_STACK(body) on_small_stack(body, size_t(64) << 20)
#else
#define BXPR_ON_DEFAULT_STACK(body) (body)()
#endif

TEST(bxpr_deep, recursive_operations_handle_1e4_levels)
{
    BXPR_ON_DEFAULT_STACK([] {
        vars_fixture f(2);
        const unsigned n = 10000;
        // Alternating operators, so that simplification cannot flatten levels together.
        expr_t x = f.v[0];
        for (unsigned i = 0; i < n; ++i)
            x = (i & 1) ? (x & f.v[1]) : (x | ~f.v[1]);
        EXPECT_EQ(x->depth(), n);
        EXPECT_EQ(x->size(), 2 * n + 1);
        const expr_t s = x->simplify();
        EXPECT_EQ(s->depth(), n);
        EXPECT_EQ(s->simplify(), s);
        const std::string text = x->to_string_bind();
        EXPECT_EQ(text.size(), std::string("Or(").size() * (n / 2) + std::string("And(").size() * (n / 2) +
                                   std::string(", ~b)").size() * (n / 2) + std::string(", b)").size() * (n / 2) + 1);

        const expr_t chain = or_chain(f.v[0], n);
        const expr_t cnf = chain->tseytin(*f.ctx, "aux");
        ASSERT_EQ(cnf->get_kind(), BaseExpr::AND);
        EXPECT_EQ(as_operator(cnf)->get_args().size(), 1 + 3 * size_t(n));
        EXPECT_EQ(chain->to_string_bind().size(), 3 * size_t(n) + 1 + 4 * size_t(n));
    });
}
