/*
 * Checks the expression nodes and the Context that hands out their literals: ids, names, lifetime,
 * constructor checks, measures, inversion and text. Many checks compare handles rather than
 * values, so they tell pooled literals and constants, which are the same node each time, from
 * operators, which are built anew. Variables do not keep their context alive, so each test holds
 * the context for as long as it needs names or complements. Expected strings and kinds are exact,
 * and the expressions are left unsimplified on purpose of comparison.
 */
#include "bxpr/version.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

using namespace bxpr;
using namespace bxpr_test;

TEST(bxpr_context, ids_names_and_removal)
{
    auto ctx = std::make_shared<Context>();
    var_t a = ctx->get_var("a");
    // Each variable takes two ids, the even one for its complement and the next odd one for
    // itself: a has 0 and 1, b has 2 and 3.
    EXPECT_EQ(a->get_id(), 1u);
    EXPECT_EQ(ctx->get_lit(0)->get_kind(), BaseExpr::COMP);
    var_t b = ctx->get_var("b");
    EXPECT_EQ(b->get_id(), 3u);
    EXPECT_EQ(ctx->get_var("a"), a);

    std::string s;
    // Both ids of a pair give the same name, and get_name appends, so two calls leave "aa".
    EXPECT_TRUE(ctx->get_name(s, 0));
    EXPECT_TRUE(ctx->get_name(s, 1));
    EXPECT_EQ(s, "aa");
    s = "x_";
    ctx->get_name(s, 3);
    EXPECT_EQ(s, "x_b");
    EXPECT_EQ(ctx->get_lit(1), a);
    EXPECT_FALSE(ctx->get_lit(4));

    // Removal drops both literals of the pair. Ids are not reused: asking for "a" again takes the
    // next free pair, 4 and 5, and makes a different node.
    EXPECT_TRUE(ctx->remove_var("a"));
    EXPECT_FALSE(ctx->get_lit(0));
    EXPECT_FALSE(ctx->get_lit(1));
    s = "t";
    EXPECT_FALSE(ctx->get_name(s, 0));
    EXPECT_EQ(s, "t");
    EXPECT_FALSE(ctx->remove_var("a"));
    var_t a2 = ctx->get_var("a");
    EXPECT_EQ(a2->get_id(), 5u);
    EXPECT_NE(a2, a);
    // The removed variable's complement no longer finds its partner.
    EXPECT_FALSE(a->invert());
}

TEST(bxpr_context, copy_is_independent)
{
    auto ctx = std::make_shared<Context>();
    ctx->get_var("a");
    ctx->get_var("b");
    // The copy shares the literals that already exist but continues numbering by itself, so "c" in
    // the copy and "d" in the original both get id 5. An id alone therefore does not identify a
    // variable across contexts.
    auto copy = std::make_shared<Context>(*ctx);
    EXPECT_EQ(copy->get_var("c")->get_id(), 5u);
    EXPECT_EQ(copy->get_var("a"), ctx->get_var("a"));
    EXPECT_EQ(ctx->get_var("d")->get_id(), 5u);
}

TEST(bxpr_context, dead_or_missing_context_throws)
{
    // A context on the stack has no shared owner, and get_var refuses to work without one.
    Context unowned;
    EXPECT_THROW(unowned.get_var("a"), std::logic_error);

    var_t a;
    {
        auto ctx = std::make_shared<Context>();
        a = ctx->get_var("a");
    }
    // The variable outlives its context: get_ctx answers null, while operations that need the
    // context throw.
    EXPECT_FALSE(a->get_ctx());
    EXPECT_THROW(a->invert(), std::logic_error);
    EXPECT_THROW(a->to_string_bind(), std::logic_error);
    // Construction with a null context succeeds; the error comes at the first use that needs it.
    auto orphan = std::make_shared<Complement>(nullptr, 0);
    EXPECT_THROW(orphan->abs(), std::logic_error);
    EXPECT_THROW(orphan->support(), std::logic_error);
}

TEST(bxpr_nodes, constants_and_kinds)
{
    // These compare handles, so each constant must be one shared node. The two unknown constants
    // are their own inverses.
    EXPECT_EQ(zero(), zero());
    EXPECT_EQ(one(), one());
    EXPECT_EQ(logical(), logical());
    EXPECT_EQ(illogical(), illogical());
    EXPECT_FALSE(zero()->get_val());
    EXPECT_TRUE(one()->get_val());
    EXPECT_EQ(zero()->invert(), one());
    EXPECT_EQ(one()->invert(), zero());
    EXPECT_EQ(logical()->invert(), logical());
    EXPECT_EQ(illogical()->invert(), illogical());
    EXPECT_EQ(Or::identity(), zero());
    EXPECT_EQ(Or::dominator(), one());
    EXPECT_EQ(And::identity(), one());
    EXPECT_EQ(And::dominator(), zero());
    EXPECT_EQ(Xor::identity(), zero());
    EXPECT_EQ(std::string(get_bxpr_version()), "2.7.2");

    vars_fixture f(2);
    auto x = std::make_shared<Xnor>(false, expr_vec{f.v[0], f.v[1]});
    // Kind values are compared as raw numbers. The eval helper relies on a negative kind being
    // even and its positive partner being the next odd number, so 20 here goes with 21 for Xor.
    EXPECT_EQ(x->get_kind(), 20);
    EXPECT_NE(dynamic_cast<const NegativeOperator*>(x.get()), nullptr);
    EXPECT_EQ(dynamic_cast<const Xor*>(x.get()), nullptr);
    EXPECT_EQ(nimpl(f.v[0], f.v[1])->get_kind(), 24);
}

TEST(bxpr_nodes, constructors_check_family_and_arguments)
{
    // Each base class accepts only kinds of its own family. An empty argument list is valid, but a
    // null argument is not.
    EXPECT_NO_THROW(Atom(BaseExpr::VAR));
    EXPECT_NO_THROW(Operator(BaseExpr::OR, false, {}));
    EXPECT_THROW(Atom(BaseExpr::OR), std::invalid_argument);
    EXPECT_THROW(Known(BaseExpr::LOG, true), std::invalid_argument);
    EXPECT_THROW(Unknown(BaseExpr::ONE), std::invalid_argument);
    EXPECT_THROW(Literal(BaseExpr::ZERO, nullptr, 0), std::invalid_argument);
    EXPECT_THROW(Operator(BaseExpr::VAR, false, {}), std::invalid_argument);
    EXPECT_THROW(LatticeOperator(BaseExpr::XOR, false, {}), std::invalid_argument);
    EXPECT_THROW(NegativeOperator(BaseExpr::OR, false, {}), std::invalid_argument);
    EXPECT_THROW(Or(false, {nullptr}), std::invalid_argument);
    EXPECT_THROW(or_({nullptr}), std::invalid_argument);

    vars_fixture f(1);
    // Bare operators answer empty handles; library callers that need them throw.
    auto bare = std::make_shared<Operator>(BaseExpr::OR, false, expr_vec{f.v[0]});
    EXPECT_FALSE(bare->simplify());
    EXPECT_THROW(or_s({bare, f.v[0]}), std::invalid_argument);
    EXPECT_THROW(bare->tseytin(*f.ctx, "p"), std::invalid_argument);
    EXPECT_THROW(Implies(false, f.v[0], f.v[0]).from_args({f.v[0]}), std::invalid_argument);
}

TEST(bxpr_nodes, depth_size_shape)
{
    vars_fixture f(4);
    auto [a, b, c, d] = std::tuple(f.v[0], f.v[1], f.v[2], f.v[3]);
    auto e = a | b;
    auto ab_c = a | (b & c);
    // Leaves have depth 0, so the And is 1 and the Or 2. Size counts every occurrence: e has 3
    // nodes, and using it twice under an And gives 1 + 3 + 3 = 7, although the node is shared.
    EXPECT_EQ(ab_c->depth(), 2u);
    EXPECT_EQ(ab_c->size(), 5u);
    EXPECT_EQ((e & e)->size(), 7u);
    auto empty_or = std::make_shared<Or>(false, expr_vec{});
    EXPECT_EQ(empty_or->depth(), 1u);
    EXPECT_EQ(empty_or->size(), 1u);

    // One counts as a conjunction of no clauses and zero as a disjunction of no terms, so each
    // satisfies just one of the two tests. A constant inside an operator spoils both forms, as a |
    // 0 shows.
    struct row {
        expr_t e;
        bool cnf, dnf;
    } rows[] = {
        {zero(), false, true},
        {one(), true, false},
        {logical(), false, false},
        {illogical(), false, false},
        {a, true, true},
        {~a, true, true},
        {a | ~b, true, true},
        {and_({a, b | ~c}), true, false},
        {and_({a, b | (c & d)}), false, false},
        {or_({a, b & ~c}), false, true},
        {a | zero(), false, false},
        {empty_or, true, true},
        {std::make_shared<And>(false, expr_vec{}), true, true},
        {a ^ b, false, false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(str(r.e));
        EXPECT_EQ(r.e->is_cnf(), r.cnf);
        EXPECT_EQ(r.e->is_dnf(), r.dnf);
    }
}

TEST(bxpr_nodes, support_abs_from_args)
{
    vars_fixture f(3);
    auto [a, b, c] = std::tuple(f.v[0], f.v[1], f.v[2]);
    // Support holds variables, not literals, so a and ~a count once.
    EXPECT_EQ((a | ~a)->support(), var_set{a});
    EXPECT_EQ((a | ~a)->degree(), 1u);
    EXPECT_TRUE(one()->support().empty());
    EXPECT_EQ(ite(~c, a & b, c)->support(), (var_set{a, b, c}));

    auto na = std::dynamic_pointer_cast<const Complement>(~a);
    ASSERT_TRUE(na);
    EXPECT_EQ(na->abs(), a);
    EXPECT_EQ(abs_(a), a);
    EXPECT_EQ(abs_(std::dynamic_pointer_cast<const Literal>(~c)), c);

    // from_args keeps the kind but clears the simple flag, since nothing is known about the new
    // arguments.
    auto it = std::make_shared<IfThenElse>(true, c, b, a);
    auto rebuilt = as_operator(it->from_args({a, b, c}));
    EXPECT_EQ(rebuilt->get_kind(), BaseExpr::ITE);
    EXPECT_FALSE(rebuilt->get_simple());
    EXPECT_EQ(rebuilt->get_args(), (expr_vec{a, b, c}));
}

TEST(bxpr_nodes, inversion)
{
    vars_fixture f(3);
    auto [a, b, c] = std::tuple(f.v[0], f.v[1], f.v[2]);
    EXPECT_EQ(~~a, a);
    EXPECT_EQ(~a, ~a);
    EXPECT_EQ((~a)->get_kind(), BaseExpr::COMP);

    auto o = a | b;
    auto n = ~o;
    EXPECT_EQ(n->get_kind(), BaseExpr::NOR);
    EXPECT_EQ(as_operator(n)->get_args(), as_operator(o)->get_args());
    // Inverting twice builds a new Or with the same arguments, whereas ~~a above returns the very
    // same literal.
    EXPECT_NE(~n, o);
    EXPECT_EQ((~n)->get_kind(), BaseExpr::OR);

    // Inversion carries the simple flag over in either state.
    auto simple_and = std::make_shared<And>(true, expr_vec{a, b});
    EXPECT_TRUE(as_operator(simple_and->invert())->get_simple());
    EXPECT_FALSE(as_operator((a & b)->invert())->get_simple());

    // Only the kind flips and the arguments stay as they are; no negation is pushed inwards.
    const std::pair<expr_t, BaseExpr::Kind> pairs[] = {
        {a & b, BaseExpr::NAND}, {a ^ b, BaseExpr::XNOR}, {eq({a, b}), BaseExpr::NEQ},
        {impl(a, b), BaseExpr::NIMPL}, {ite(a, b, c), BaseExpr::NITE},
        {std::make_shared<Or>(false, expr_vec{}), BaseExpr::NOR},
    };
    for (const auto& [e, k] : pairs) {
        SCOPED_TRACE(str(e));
        auto inv = ~e;
        EXPECT_EQ(inv->get_kind(), k);
        EXPECT_EQ(as_operator(inv)->get_args(), as_operator(e)->get_args());
        EXPECT_EQ((~inv)->get_kind(), e->get_kind());
    }
}

TEST(bxpr_text, forms)
{
    vars_fixture f(3);
    auto [a, b, c] = std::tuple(f.v[0], f.v[1], f.v[2]);
    auto s = f.ctx->get_var("s");
    auto d1 = f.ctx->get_var("d1");
    auto d0 = f.ctx->get_var("d0");
    auto A = a & b;
    const std::pair<expr_t, const char*> rows[] = {
        {zero(), "0"},
        {one(), "1"},
        {logical(), "X"},
        {illogical(), "?"},
        {~a, "~a"},
        {a | b, "Or(a, b)"},
        {and_({a, ~b, c ^ one()}), "And(a, ~b, Xor(c, 1))"},
        {ite(s, d1, d0), "IfThenElse(s, d1, d0)"},
        {nand({a | b, c}), "Nand(Or(a, b), c)"},
        {A | A, "Or(And(a, b), And(a, b))"},
        {nor({a, b}), "Nor(a, b)"},
        {xnor({a, b}), "Xnor(a, b)"},
        {neq({a, b}), "Unequal(a, b)"},
        {eq({a, b}), "Equal(a, b)"},
        {impl(a, b), "Implies(a, b)"},
        {nimpl(a, b), "NotImplies(a, b)"},
        {nite(a, b, c), "NotIfThenElse(a, b, c)"},
        {std::make_shared<Or>(false, expr_vec{}), "Or()"},
    };
    for (const auto& [e, text] : rows)
        EXPECT_EQ(e->to_string_bind(), text);

    std::string out = "f = ";
    EXPECT_TRUE(a->to_string(out));
    EXPECT_EQ(out, "f = a");
    std::string empty;
    auto nameless = std::make_shared<Variable>(f.ctx, 99);
    // Id 99 has no name in the context. The result is false on an empty string but true when the
    // string already holds text, so true does not prove that a name was written.
    EXPECT_FALSE(nameless->to_string(empty));
    out = "x";
    EXPECT_TRUE(nameless->to_string(out));
    EXPECT_EQ(std::make_shared<Complement>(f.ctx, 98)->to_string_bind(), "~");
    // A node on the stack has no shared owner, and printing needs a shared handle to it.
    EXPECT_THROW(Zero().to_string_bind(), std::bad_weak_ptr);
}
