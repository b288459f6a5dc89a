/*
 * Checks the expression builders and simplify() in two ways: fixed inputs whose printed result is
 * known, and generated expressions whose truth table must be the same before and after. The
 * builder tests pin what is folded at construction and what is left for simplify(). Comparing two
 * handles here compares node identity, so such a check states that the very same node came back,
 * which printed text cannot show. Random input comes from fixed seeds, so a failing round can be
 * repeated.
 */
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// The base is constructed before the members, so v and ctx are ready when the initialisers read
// them. x, y, z and s are second handles to a, b, c and d, which is why a row written with x and y
// expects a and b in its text.
struct abc : vars_fixture {
    expr_t a = v[0], b = v[1], c = v[2], d = v[3];
    expr_t x = a, y = b, z = c, s = d;
    expr_t e = ctx->get_var("e");
    abc() : vars_fixture(4) {}
};

bool simple_flag(const expr_t& e)
{
    // Literals and constants carry no flag and count as simple. The kind test runs first so that
    // as_operator sees operator kinds only.
    return !is_operator_kind(e->get_kind()) || as_operator(e)->get_simple();
}

}  // namespace

TEST(bxpr_builders, folding)
{
    abc f;
    const expr_t x = f.x, y = f.y;
    // Plain builders fold little: or_({x, x}) keeps both arguments and x | zero() stays Or(a, 0).
    // The _s forms simplify as well, so xor_s2({x, x}) is already 0.
    struct row {
        expr_t got;
        std::string want;
    } rows[] = {
        {or_({}), "0"}, {and_({}), "1"}, {xor_({}), "0"}, {eq({}), "1"}, {eq({x}), "1"},
        {neq({}), "0"}, {neq({x}), "0"}, {nor({}), "1"}, {nand({}), "0"}, {xnor({}), "1"},
        {nor({x}), "~a"}, {nand({x}), "~a"}, {xnor({x}), "~a"},
        {or_({x, x}), "Or(a, a)"}, {x | zero(), "Or(a, 0)"}, {impl(one(), x), "Implies(1, a)"},
        {onehot0({}), "1"}, {onehot0({x}), "1"}, {onehot0({x, y}), "Or(~a, ~b)"},
        {onehot0({f.a, f.b, f.c}), "And(Or(~a, ~b), Or(~a, ~c), Or(~b, ~c))"},
        {onehot({}), "0"}, {onehot({x}), "a"}, {onehot({f.a, f.b}), "And(Or(~a, ~b), Or(a, b))"},
        {or2({x, y}), "Or(a, b)"}, {xnor2({x, y}), "Xnor(a, b)"}, {onehot2({x}), "a"},
        {onehot0b({x, y}), "Or(~a, ~b)"}, {or1({x, y}), "Or(a, b)"}, {onehot1({}), "0"},
        {x->or_p(y), "Or(a, b)"}, {x->and_p(y), "And(a, b)"}, {x->xor_p(y), "Xor(a, b)"},
        {not_(x), "~a"}, {x->not_(), "~a"},
        {or_s({}), "0"}, {and_s({x}), "a"}, {nor_s2({x, y}), "Nor(a, b)"},
        {xor_s2({x, x}), "0"}, {impl_s(x, x), "1"}, {nite_s(x, one(), zero()), "~a"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.want);
        EXPECT_EQ(str(r.got), r.want);
    }
    // A one-argument Or is the argument itself, without a wrapper node around it.
    EXPECT_EQ(or_({x}), x);
    EXPECT_EQ(nor({x}), ~x);
    // Two plain literals leave nothing to reduce, yet a freshly built node does not carry the
    // flag.
    EXPECT_FALSE(as_operator(nor({x, y}))->get_simple());
    EXPECT_EQ(nor({x, y})->get_kind(), BaseExpr::NOR);
}

TEST(bxpr_builders, literal_order)
{
    abc f;
    auto lit = [](const expr_t& e) { return as_literal(e); };
    EXPECT_TRUE(lit(~f.x) < lit(f.x));
    EXPECT_FALSE(lit(f.x) < lit(~f.x));
    EXPECT_TRUE(lit(f.x) < lit(~f.y));
    // The second context registers its own a, so by variable alone ox would sort before f.y. The
    // expected order follows the context addresses instead, so contexts are compared before
    // variables. Which address is lower can differ between runs, hence the expectation is
    // computed.
    auto other = std::make_shared<Context>();
    auto ox = other->get_var("a");
    const bool ctx_lower = f.ctx.get() < other.get();
    EXPECT_EQ(lit(f.y) < lit(ox), ctx_lower);
    EXPECT_EQ(lit(ox) < lit(f.y), !ctx_lower);
}

TEST(bxpr_simplify, cases)
{
    abc f;
    const expr_t a = f.a, b = f.b, c = f.c, d = f.d, e = f.e, x = f.a, y = f.b, z = f.c, s = f.d;
    const expr_t L = logical(), I = illogical(), O = one(), Z = zero();
    // In Xor a 1 or a complementary pair flips the parity: xor2({x, ~x, y}) is 1 xor b, hence ~b.
    // In Equal a constant fixes the other arguments: with Z they must all be 0, so eq2({x, y, Z})
    // gives Nor(a, b).
    struct row {
        expr_t in;
        std::string want;
    } rows[] = {
        // Or / And: identity, dominator, complements, flattening, unknown constants
        {or2({x, ~x}), "1"}, {or2({x, L, ~x}), "1"}, {and2({x, ~x}), "0"}, {or2({x, L}), "X"},
        {or2({O, I}), "?"}, {or2({I, O}), "?"}, {or2({Z, Z}), "0"}, {or2({Z, x}), "a"},
        {std::make_shared<And>(false, expr_vec{}), "1"}, {std::make_shared<Or>(false, expr_vec{}), "0"},
        // duplicates stay: only a literal and its complement are ever compared
        {or2({x, x}), "Or(a, a)"}, {and2({x, x}), "And(a, a)"},
        {or2({a, or2({b, or2({c, d})}), e}), "Or(a, b, c, d, e)"},
        {or2({a, nor2({b, c})}), "Or(a, Nor(b, c))"}, {and2({x, O, y}), "And(a, b)"},
        {and2({x, Z, I}), "?"}, {and2({L, x, Z}), "0"}, {or2({L, L}), "X"},
        {and2({a, and2({b, or2({c, Z})})}), "And(a, b, c)"},
        {nor2({a, or2({b, c})}), "Nor(a, b, c)"}, {nand2({x, ~x}), "1"},
        // Xor
        {xor2({x, x}), "0"}, {xor2({x, ~x}), "1"}, {xor2({x, ~x, y}), "~b"}, {xor2({O, x}), "~a"},
        {xor2({x, xnor2({y, z})}), "Xnor(a, b, c)"}, {xor2({x, L, I}), "?"}, {xor2({x, L}), "X"},
        {xor2({x, xor2({y, x})}), "b"}, {xnor2({x, y, O}), "Xor(a, b)"},
        // Equal
        {eq2({x, ~x}), "0"}, {eq2({Z, O}), "0"}, {eq2({Z, O, L}), "X"}, {eq2({x, O}), "a"},
        {eq2({x, Z}), "~a"}, {eq2({x, y, Z}), "Nor(a, b)"}, {eq2({x, x}), "Equal(a, a)"},
        {eq2({x, y, O}), "And(a, b)"}, {std::make_shared<Equal>(false, expr_vec{x}), "1"},
        {std::make_shared<Equal>(false, expr_vec{}), "1"}, {neq2({x, y, Z}), "Or(a, b)"},
        // Implies
        {impl(x, x), "1"}, {impl(x, ~x), "~a"}, {impl(~x, x), "a"}, {impl(L, O), "1"},
        {impl(L, x), "X"}, {impl(x, Z), "~a"}, {impl(I, O), "?"}, {impl(Z, y), "1"}, {impl(O, y), "b"},
        {impl(x, y), "Implies(a, b)"}, {nimpl(x, y), "NotImplies(a, b)"},
        // IfThenElse
        {ite(s, O, Z), "d"}, {ite(s, Z, O), "~d"}, {ite(s, x, x), "a"}, {ite(L, x, x), "a"},
        {ite(L, x, y), "X"}, {ite(s, s, y), "Or(d, b)"}, {ite(s, x, s), "And(d, a)"},
        {ite(s, x, L), "X"}, {ite(Z, x, y), "b"}, {ite(O, x, y), "a"}, {ite(s, Z, Z), "0"},
        {ite(s, Z, y), "And(~d, b)"}, {ite(s, O, O), "1"}, {ite(s, O, y), "Or(d, b)"},
        {ite(s, x, Z), "And(d, a)"}, {ite(s, x, O), "Or(~d, a)"}, {ite(s, x, I), "?"},
        {ite(s, x, y), "IfThenElse(d, a, b)"}, {nite(s, x, y), "NotIfThenElse(d, a, b)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(str(r.in));
        const expr_t out = r.in->simplify();
        EXPECT_EQ(str(out), r.want);
        EXPECT_TRUE(simple_flag(out));
        // A simplified node is a fixed point and returns itself; a result that is merely equal in
        // text would fail here.
        EXPECT_EQ(out->simplify(), out);
    }
    EXPECT_EQ(or2({Z, x})->simplify(), x);
    EXPECT_EQ(and_s({x}), x);
    EXPECT_EQ(nor2({a, or2({b, c})})->simplify()->get_kind(), BaseExpr::NOR);
    auto u = a | b;
    EXPECT_NE(u->simplify(), u->simplify());  // results are not remembered
}

TEST(bxpr_simplify, preserves_truth_table)
{
    vars_fixture f(4);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        expr_gen gen(f.v, seed);
        const expr_t e = gen.make(4);
        SCOPED_TRACE(str(e));
        const expr_t s = e->simplify();
        // Four variables give 16 assignments, so equal tables prove equivalence for that
        // expression.
        EXPECT_EQ(table(s, 4), table(e, 4));
        EXPECT_LE(s->size(), e->size());
    }
}

// Argument lists longer than the point from which a set counts its nodes: literals repeated and
// complemented anywhere in the list (also only after the count begins), each operator's result
// against the truth table of the list as given, and the order of the arguments kept.
TEST(bxpr_simplify, long_argument_lists_keep_their_truth_table)
{
    vars_fixture f(5);
    const std::function<expr_t(const expr_vec&)> ops[] = {or_, and_, xor_, eq};
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        // Lengths run from 33 to 122.
        const size_t n = 33 + rng() % 90;
        expr_vec list;
        for (size_t i = 0; i < n; ++i) {
            // Mostly one polarity per variable, so a complement is rare and may come late.
            const expr_t lit = f.v[rng() % 5];
            list.push_back(rng() % 40 == 0 ? lit->invert() : lit);
        }
        for (const auto& op : ops) {
            // The same list goes to all four operators, because a repeated literal is kept by Or
            // and And but cancels in Xor.
            const expr_t e = op(list);
            SCOPED_TRACE(str(e));
            EXPECT_EQ(table(e->simplify(), 5), table(e, 5));
        }
    }
    // Forty distinct literals keep their order; a complement of the first, added last, dominates.
    const auto ctx = std::make_shared<Context>();
    expr_vec distinct;
    for (int i = 0; i < 40; ++i)
        distinct.push_back(ctx->get_var("v" + std::to_string(i)));
    const expr_t kept = or_(distinct)->simplify();
    // Stops the test before as_operator is applied to a result that collapsed to a literal or
    // constant.
    ASSERT_TRUE(is_operator_kind(kept->get_kind()));
    EXPECT_EQ(as_operator(kept)->get_args(), distinct);
    distinct.push_back(distinct[0]->invert());
    EXPECT_EQ(or_(distinct)->simplify()->get_kind(), BaseExpr::ONE);
    EXPECT_EQ(and_(distinct)->simplify()->get_kind(), BaseExpr::ZERO);
}
