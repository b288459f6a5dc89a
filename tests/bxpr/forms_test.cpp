/*
 * Checks the rewrites between expression forms: binary operators, lattice operators, positive
 * operators, negation normal form, CNF and DNF. Fixed cases pin the exact output, including
 * argument order, while generated expressions are checked for an unchanged truth table and for the
 * shape each rewrite promises. The shape predicates walk the result recursively and the table
 * comes from the evaluator in the helper header. The last tests cover literals of two contexts in
 * one expression and a node whose kind does not match its class.
 */
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <functional>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// Every node of e satisfies ok(kind, arity).
bool all_nodes(const expr_t& e, const std::function<bool(int32_t, size_t)>& ok)
{
    // Leaves pass without a call to ok, so a predicate needs to list operator kinds only.
    if (!is_operator_kind(e->get_kind()))
        return true;
    const auto& a = as_operator(e)->get_args();
    if (!ok(e->get_kind(), a.size()))
        return false;
    for (const auto& x : a)
        if (!all_nodes(x, ok))
            return false;
    return true;
}

// Checks that each operator has exactly two arguments, or three for the if-then-else kinds, all
// the way down.
bool binary_shape(const expr_t& e)
{
    if (!is_operator_kind(e->get_kind()))
        return true;
    const int32_t k = e->get_kind();
    const auto& a = as_operator(e)->get_args();
    // The one exception: the conjunction (or its negation) of pairwise Equal nodes.
    const bool eq_pairs = (k == BaseExpr::AND || k == BaseExpr::NAND) && a.size() >= 3 &&
                          std::all_of(a.begin(), a.end(), [](const expr_t& x) { return x->get_kind() == BaseExpr::EQ; });
    const size_t want = (k == BaseExpr::ITE || k == BaseExpr::NITE) ? 3 : 2;
    if (!eq_pairs && a.size() != want)
        return false;
    for (const auto& x : a)
        if (!binary_shape(x))
            return false;
    return true;
}

// The base class is built before the members, so v and ctx are ready when the initializers read
// them. The base needs at least four variables because d reads v[3]; e is then the fifth, with
// index 4.
struct abc : vars_fixture {
    expr_t a = v[0], b = v[1], c = v[2], d = v[3], e = ctx->get_var("e");
    abc() : vars_fixture(4) {}
};

}  // namespace

// to_binop splits an argument list in half with the smaller half first: five arguments split into
// 2 and 3, and the 3 into 1 and 2. A negative operator keeps its negation at the top only, so
// Nor(a, b, c) becomes Nor(a, Or(b, c)). An empty list gives the identity, and a single argument
// of Xor gives that argument.
TEST(bxpr_forms, rewrite_cases)
{
    abc f;
    const expr_t a = f.a, b = f.b, c = f.c, d = f.d, e = f.e;
    // to_posop negates just the first argument of Xnor, since one flip inverts the parity. The
    // same trick works for Unequal of two, but three arguments need "not all true and not all
    // false" as two clauses. to_latop does not simplify, so Or(1, b) stays, while to_nnf reduces
    // it to 1.
    struct row {
        expr_t got;
        std::string want;
    } rows[] = {
        {or_({a, b, c, d, e})->to_binop(), "Or(Or(a, b), Or(c, Or(d, e)))"},
        {or_({a, b, c})->to_binop(), "Or(a, Or(b, c))"},
        {and_({a, b, c, d})->to_binop(), "And(And(a, b), And(c, d))"},
        {std::make_shared<Or>(false, expr_vec{})->to_binop(), "0"},
        {std::make_shared<And>(false, expr_vec{})->to_binop(), "1"},
        {std::make_shared<Xor>(false, expr_vec{a})->to_binop(), "a"},
        {std::make_shared<Equal>(false, expr_vec{a})->to_binop(), "1"},
        {eq({a, b, c})->to_binop(), "And(Equal(a, b), Equal(a, c), Equal(b, c))"},
        {nor({a, b, c})->to_binop(), "Nor(a, Or(b, c))"},
        {neq({a, b, c})->to_binop(), "Nand(Equal(a, b), Equal(a, c), Equal(b, c))"},
        {xor_({a, b})->to_latop(), "Or(And(~a, b), And(a, ~b))"},
        {eq({a, b})->to_latop(), "Or(And(~a, ~b), And(a, b))"},
        {impl(a, b)->to_latop(), "Or(~a, b)"},
        {ite(a, b, c)->to_latop(), "Or(And(a, b), And(~a, c))"},
        {nor({a, b})->to_latop(), "Nor(a, b)"},
        {xnor({a, b})->to_latop(), "Nor(And(~a, b), And(a, ~b))"},
        {impl(zero(), b)->to_latop(), "Or(1, b)"},
        {std::make_shared<Equal>(false, expr_vec{})->to_latop(), "Or(1, 1)"},
        {nor({a, b})->to_posop(), "And(~a, ~b)"},
        {nand({a, b})->to_posop(), "Or(~a, ~b)"},
        {xnor({a, b, c})->to_posop(), "Xor(~a, b, c)"},
        {neq({a, b})->to_posop(), "Equal(~a, b)"},
        {neq({a, b, c})->to_posop(), "And(Or(~a, ~b, ~c), Or(a, b, c))"},
        {std::make_shared<Unequal>(false, expr_vec{a})->to_posop(), "And(~a, a)"},
        {nimpl(a, b)->to_posop(), "And(a, ~b)"},
        {nite(a, b, c)->to_posop(), "IfThenElse(a, ~b, ~c)"},
        {impl(a, b)->to_posop(), "Or(~a, b)"},
        {xor_({nor({a, b}), c})->to_posop(), "Xor(And(~a, ~b), c)"},
        {std::make_shared<Xnor>(false, expr_vec{})->to_posop(), "1"},
        {xnor({a, b})->to_latop()->to_posop(), "And(Or(a, ~b), Or(~a, b))"},
        {xnor({a, b})->to_nnf(), "And(Or(a, ~b), Or(~a, b))"},
        {impl(zero(), b)->to_nnf(), "1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(str(r.got), r.want);

    // Atoms must come back as the same handle, not as an equal copy.
    const expr_t atoms[] = {zero(), one(), logical(), illogical(), a, ~a};
    for (const expr_t& x : atoms) {
        EXPECT_EQ(x->to_binop(), x);
        EXPECT_EQ(x->to_latop(), x);
        EXPECT_EQ(x->to_posop(), x);
        EXPECT_EQ(x->to_cnf(), x);
        EXPECT_EQ(x->to_dnf(), x);
    }
    // An Or already in binary shape is returned as it is. A Nor is rebuilt even when nothing
    // changes, giving a new node with equal arguments and the simple flag unset.
    const expr_t ab = a | b;
    EXPECT_EQ(ab->to_binop(), ab);
    const expr_t nab = nor({a, b});
    const expr_t nb = nab->to_binop();
    EXPECT_NE(nb, nab);
    EXPECT_EQ(nb->get_kind(), BaseExpr::NOR);
    EXPECT_EQ(as_operator(nb)->get_args(), as_operator(nab)->get_args());
    EXPECT_FALSE(as_operator(nb)->get_simple());
}

TEST(bxpr_forms, rewrites_are_equivalent_and_shaped)
{
    vars_fixture f(4);
    // Copying an initializer_list does not copy its elements, which live only until the end of the
    // full expression that calls kinds. The returned predicate must be used within that
    // expression, as below, and not stored.
    auto kinds = [](std::initializer_list<int32_t> ks) {
        return [ks](int32_t k, size_t) { return std::find(ks.begin(), ks.end(), k) != ks.end(); };
    };
    for (uint32_t seed = 1; seed <= 250; ++seed) {
        const expr_t e = expr_gen(f.v, seed).make(4);
        // The printed expression identifies a failure better than the seed does: the generator
        // draws operands inside function arguments, whose evaluation order may differ between
        // compilers.
        SCOPED_TRACE(str(e));
        const auto t = table(e, 4);
        const expr_t bin = e->to_binop(), lat = e->to_latop(), pos = e->to_posop(), nnf = e->to_nnf();
        EXPECT_EQ(table(bin, 4), t);
        EXPECT_EQ(table(lat, 4), t);
        EXPECT_EQ(table(pos, 4), t);
        EXPECT_EQ(table(nnf, 4), t);
        EXPECT_TRUE(binary_shape(bin));
        // Each list is the full set of operators the form may contain. Only the negation normal
        // form excludes both negative kinds and Xor, Equal and IfThenElse.
        EXPECT_TRUE(all_nodes(lat, kinds({BaseExpr::OR, BaseExpr::AND, BaseExpr::NOR, BaseExpr::NAND})));
        EXPECT_TRUE(all_nodes(pos, kinds({BaseExpr::OR, BaseExpr::AND, BaseExpr::XOR, BaseExpr::EQ, BaseExpr::ITE})));
        EXPECT_TRUE(all_nodes(nnf, kinds({BaseExpr::OR, BaseExpr::AND})));
    }
}

TEST(bxpr_forms, normal_form_cases)
{
    abc f;
    const expr_t a = f.a, b = f.b, c = f.c;
    // Distribution takes one literal from each part and drops results that hold a literal with its
    // complement. For Or(a & b, ~a, ~b) both clauses contain such a pair, so the CNF is 1. A
    // clause or term that contains another one is absorbed, so And(a | b, a) gives a. And(b, c)
    // survives in the DNF of (a | b) & (~a | c) because neither other term is a subset of it,
    // although it is logically redundant.
    struct row {
        expr_t got;
        std::string want;
    } rows[] = {
        {(a | b)->to_cnf(), "Or(a, b)"},
        {(a | b)->to_dnf(), "Or(a, b)"},
        {(a & b)->to_cnf(), "And(a, b)"},
        {(a | (b & c))->to_cnf(), "And(Or(a, b), Or(a, c))"},
        {(a & (b | c))->to_dnf(), "Or(And(a, b), And(a, c))"},
        {((a & b) | c)->to_cnf(), "And(Or(a, c), Or(b, c))"},
        {and_({(a & b) | c, one()})->to_dnf(), "Or(And(a, b), c)"},
        {or_({a & b, ~a, ~b})->to_cnf(), "1"},
        {and_({a | b, ~a, ~b})->to_dnf(), "0"},
        {and_({a | b, a})->to_cnf(), "a"},
        {xor_({a, b})->to_cnf(), "And(Or(a, b), Or(~a, ~b))"},
        {xor_({a, b})->to_dnf(), "Or(And(a, ~b), And(~a, b))"},
        {eq({a, b})->to_cnf(), "And(Or(~a, b), Or(a, ~b))"},
        {eq({a, b})->to_dnf(), "Or(And(~a, ~b), And(a, b))"},
        {eq({a, b, c})->to_cnf(), "And(Or(~a, b), Or(a, ~b), Or(~a, c), Or(a, ~c), Or(~b, c), Or(b, ~c))"},
        {ite(a, b, c)->to_cnf(), "And(Or(~a, b), Or(a, c))"},
        {ite(a, b, c)->to_dnf(), "Or(And(a, b), And(~a, c))"},
        {nite(a, b, c)->to_cnf(), "And(Or(~a, ~b), Or(a, ~c))"},
        {impl(a, b)->to_cnf(), "Or(~a, b)"},
        {impl(a, b)->to_dnf(), "Or(~a, b)"},
        {nimpl(a, b)->to_cnf(), "And(a, ~b)"},
        {nimpl(a, b)->to_dnf(), "And(a, ~b)"},
        {or_({a & b, a, and_({a, b, c}), a})->to_dnf(), "a"},
        {((a | b) & (~a | c))->to_dnf(), "Or(And(a, c), And(~a, b), And(b, c))"},
        {std::make_shared<Xor>(false, expr_vec{})->to_cnf(), "0"},
        {std::make_shared<Xnor>(false, expr_vec{})->to_cnf(), "1"},
        {std::make_shared<Xnor>(false, expr_vec{})->to_dnf(), "1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(str(r.got), r.want);
}

TEST(bxpr_forms, normal_forms_are_equivalent_and_two_level)
{
    vars_fixture f(4);
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        const expr_t e = expr_gen(f.v, seed).make(3);
        SCOPED_TRACE(str(e));
        const auto t = table(e, 4);
        const expr_t cnf = e->to_cnf(), dnf = e->to_dnf();
        EXPECT_EQ(table(cnf, 4), t);
        EXPECT_EQ(table(dnf, 4), t);
        const int32_t kc = cnf->get_kind(), kd = dnf->get_kind();
        // is_cnf answers false for zero and is_dnf false for one, yet both are valid results for
        // an unsatisfiable expression and a tautology, so they are allowed separately.
        EXPECT_TRUE(cnf->is_cnf() || kc == BaseExpr::ZERO);
        EXPECT_TRUE(dnf->is_dnf() || kd == BaseExpr::ONE);
    }
}

TEST(bxpr_forms, absorption_with_literals_of_two_contexts)
{
    // Equal ids in two contexts: the literal sets mix them, and absorption must still terminate.
    vars_fixture f1(2), f2(2);
    const expr_t a1 = f1.v[0], b1 = f1.v[1], a2 = f2.v[0], b2 = f2.v[1];
    const expr_t e = or_({a1 & b1, a2 & b2, a1 & a2, b2 & a1 & b1});
    const Context* second = f2.ctx.get();
    // Variables of the second context are read from bit 16 up, so lo and hi set the two contexts
    // independently and all 16 assignments are tried.
    auto check = [&](const expr_t& in, const expr_t& out) {
        for (uint64_t lo = 0; lo < 4; ++lo)
            for (uint64_t hi = 0; hi < 4; ++hi)
                EXPECT_EQ(eval(out, lo | (hi << 16), second), eval(in, lo | (hi << 16), second)) << str(out);
    };
    check(e, e->to_cnf());
    check(e, e->to_dnf());
    const expr_t g = and_({a1 | a2, b1 | b2, a2 | a1});
    check(g, g->to_dnf());
    check(g, g->to_cnf());
    // The first two terms print alike but belong to different contexts, so neither may absorb the
    // other. The fourth term, b2 & a1 & b1, contains a1 & b1 and is absorbed.
    EXPECT_EQ(str(e->to_dnf()), "Or(And(a, b), And(a, b), And(a, a))");
}

TEST(bxpr_forms, node_of_literal_kind_that_is_no_literal_is_refused)
{
    vars_fixture f(3);
    // This node reports the kind of a variable but is not a Literal, so the conversions must check
    // the class before reading an id or context.
    const expr_t fake = std::make_shared<Atom>(BaseExpr::VAR);
    const expr_t e = or_({and_({fake, f.v[0]}), and_({f.v[1], f.v[2]})});
    EXPECT_THROW(e->to_cnf(), std::invalid_argument);
    EXPECT_THROW(e->to_dnf(), std::invalid_argument);
}
