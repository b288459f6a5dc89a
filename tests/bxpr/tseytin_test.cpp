/*
 * Checks the conversion to clauses with auxiliary variables: which inputs come back untouched, the
 * exact names and clause order, clause counts per operator, and the meaning by brute force. Names
 * and ids are pinned because auxiliaries are registered in the caller's context, where later calls
 * with the same prefix find them again. Variable number i owns two literal ids, 2i for the
 * complement and 2i+1 for the plain literal, and the id checks rest on this.
 */
#include "expr_test_util.h"

#include <gtest/gtest.h>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// Clauses of an encoding: a conjunction, a single clause or a single literal.
expr_vec clauses_of(const expr_t& cnf)
{
    if (cnf->get_kind() == BaseExpr::AND)
        return as_operator(cnf)->get_args();
    return {cnf};
}

// to_string appends to s, so an empty s marks the first clause and no separator is left at either
// end.
std::string clause_text(const expr_t& cnf)
{
    std::string s;
    for (const expr_t& c : clauses_of(cnf)) {
        if (!s.empty())
            s += " ";
        c->to_string(s);
    }
    return s;
}

}  // namespace

TEST(bxpr_tseytin, atoms_and_cnf_are_answered_unchanged)
{
    vars_fixture f(3);
    auto [a, b, c] = std::tuple(f.v[0], f.v[1], f.v[2]);
    const expr_t same[] = {a, ~a, zero(), one(), logical(), a | ~b, and_({a | b, c}),
                           std::make_shared<Or>(false, expr_vec{a, a})};
    for (const expr_t& e : same) {
        SCOPED_TRACE(str(e));
        // The same node must come back, even for Or(a, a), so nothing is simplified on the way.
        EXPECT_EQ(e->tseytin(*f.ctx, "p"), e);
    }
    // Three variables occupy ids 0 to 5; id 6 would belong to a first auxiliary, so none was
    // registered.
    EXPECT_FALSE(f.ctx->get_lit(6));
}

TEST(bxpr_tseytin, auxiliary_names_and_clause_order)
{
    vars_fixture f(3);
    auto [a, b, c] = std::tuple(expr_t(f.v[0]), expr_t(f.v[1]), expr_t(f.v[2]));
    // The root takes p_0 and stands first as a unit clause. In the first row p_1 stands for b & c;
    // its three clauses precede those tying p_0 to a and p_1, although p_0 was numbered first.
    struct row {
        expr_t e;
        std::string want;
    } rows[] = {
        {a | (b & c), "p_0 Or(~p_1, b) Or(~p_1, c) Or(p_1, ~b, ~c) Or(p_0, ~a) Or(p_0, ~p_1) Or(~p_0, a, p_1)"},
        {nor({a, b}), "p_0 Or(~p_0, ~a) Or(~p_0, ~b) Or(p_0, a, b)"},
        {xor_({a, b}), "p_0 Or(p_0, a, ~b) Or(~p_0, a, b) Or(~p_0, ~a, ~b) Or(p_0, ~a, b)"},
        {xor_({a, b})->invert(), "p_0 Or(~p_0, a, ~b) Or(p_0, a, b) Or(p_0, ~a, ~b) Or(~p_0, ~a, b)"},
        {nand({a, b}), "p_0 Or(p_0, a) Or(p_0, b) Or(~p_0, ~a, ~b)"},
        {impl(a, b), "p_0 Or(p_0, a) Or(p_0, ~b) Or(~p_0, ~a, b)"},
        {nimpl(a, b), "p_0 Or(~p_0, a) Or(~p_0, ~b) Or(p_0, ~a, b)"},
        {ite(a, b, c), "p_0 Or(p_0, ~a, ~b) Or(p_0, a, ~c) Or(~p_0, ~a, b) Or(~p_0, a, c) Or(~p_0, b, c)"},
        {nite(a, b, c), "p_0 Or(~p_0, ~a, ~b) Or(~p_0, a, ~c) Or(p_0, ~a, b) Or(p_0, a, c) Or(p_0, b, c)"},
        {eq({a, b}), "p_0 Or(p_0, a, b) Or(p_0, ~a, ~b) Or(~p_0, ~a, b) Or(~p_0, a, ~b)"},
        {neq({a, b}), "p_0 Or(~p_0, a, b) Or(~p_0, ~a, ~b) Or(p_0, ~a, b) Or(p_0, a, ~b)"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(str(r.e));
        EXPECT_EQ(clause_text(r.e->tseytin(*f.ctx, "p")), r.want);
    }
    EXPECT_TRUE(f.ctx->get_lit(7));  // p_0 exists, reused across calls
    // p_1 is variable number 4, so its id is 2*4+1 = 9. Id 10 would be a sixth variable, which no
    // row needs.
    EXPECT_EQ(f.ctx->get_var("p_1")->get_id(), 9u);
    EXPECT_FALSE(f.ctx->get_lit(10));

    // Shared sub-DAGs are encoded per occurrence.
    auto s = b & c;
    auto enc = xor_({s, s})->tseytin(*f.ctx, "q");
    EXPECT_EQ(clause_text(enc),
              "q_0 Or(~q_1, b) Or(~q_1, c) Or(q_1, ~b, ~c) Or(~q_2, b) Or(~q_2, c) Or(q_2, ~b, ~c) "
              "Or(q_0, q_1, ~q_2) Or(~q_0, q_1, q_2) Or(~q_0, ~q_1, ~q_2) Or(q_0, ~q_1, q_2)");

    auto other = std::make_shared<Context>();
    auto oa = other->get_var("a");
    (expr_t(oa) & ~expr_t(oa))->tseytin(*other, "p");
    // a is variable 0 and p_0 must be variable 1, hence id 3. Any other name registered by the
    // call would push it further.
    EXPECT_EQ(other->get_var("p_0")->get_id(), 3u);
}

TEST(bxpr_tseytin, clause_counts)
{
    vars_fixture f(3);
    const expr_vec abc{f.v[0], f.v[1], f.v[2]};
    const var_t v = f.ctx->get_var("v");
    // For three arguments: two clauses for all true and all false, plus one for each of the six
    // ordered pairs, 8 in total.
    EXPECT_EQ(clauses_of(as_operator(eq(abc))->eqvar(v)).size(), 8u);
    const expr_vec xc = clauses_of(as_operator(xor_(abc))->eqvar(v));
    // One clause per assignment of three inputs, 2^3 = 8, each naming all inputs and v.
    EXPECT_EQ(xc.size(), 8u);
    for (const expr_t& c : xc)
        EXPECT_EQ(as_operator(c)->get_args().size(), 4u);
    EXPECT_EQ(clauses_of(as_operator(ite(abc[0], abc[1], abc[2]))->eqvar(v)).size(), 5u);
    EXPECT_EQ(clauses_of(as_operator(neq(abc))->eqvar(v)).size(), 8u);
}

TEST(bxpr_tseytin, equisatisfiable_by_brute_force)
{
    vars_fixture f(4);
    const unsigned n = 4;
    unsigned checked = 0;
    for (uint32_t seed = 1; seed <= 400 && checked < 120; ++seed) {
        const expr_t e = expr_gen(f.v, seed).make(3);
        // Bounds the number of auxiliaries, since the search below tries up to 2^k values of them
        // for each assignment.
        if (e->size() > 14)
            continue;
        SCOPED_TRACE(str(e));
        const expr_t cnf = e->tseytin(*f.ctx, "t");
        if (!is_operator_kind(e->get_kind()) || e->is_cnf()) {
            EXPECT_EQ(cnf, e);
            continue;
        }
        EXPECT_TRUE(cnf->is_cnf() || cnf->get_kind() == BaseExpr::ZERO);
        unsigned k = 0;
        for (const var_t& x : cnf->support()) {
            // Drops the polarity bit. The fixture owns numbers 0 to 3, so id 11 gives idx 5, which
            // must be named t_1 and raises k to 2.
            const unsigned idx = x->get_id() >> 1;
            if (idx >= n) {
                std::string name;
                f.ctx->get_name(name, x->get_id());
                EXPECT_EQ(name, "t_" + std::to_string(idx - n));
                k = std::max(k, idx - n + 1);
            }
        }
        if (cnf->get_kind() == BaseExpr::AND) {
            EXPECT_EQ(str(as_operator(cnf)->get_args()[0]), "t_0");
        }
        for (uint64_t orig = 0; orig < (1u << n); ++orig) {
            bool sat = false;
            // Auxiliary bits sit above the n original ones. With k = 0 the loop still evaluates
            // once.
            for (uint64_t aux = 0; aux < (uint64_t(1) << k) && !sat; ++aux)
                sat = eval(cnf, orig | (aux << n));
            // Stronger than equal satisfiability: for every original assignment some auxiliary
            // values satisfy the clauses exactly when e is true.
            EXPECT_EQ(sat, eval(e, orig)) << "assignment " << orig;
        }
        ++checked;
    }
    // Keeps the test from passing merely because most seeds were skipped.
    EXPECT_GE(checked, 60u);
}
