/*
 * Checks satisfiability, model enumeration and equivalence against brute force over small variable
 * sets. Points returned by the solver are turned into bit masks in the evaluator's numbering, so
 * they can be evaluated or compared with the set of all models. Before that conversion the tests
 * check that each point names only the fixture's variables, since ids are unique only within one
 * context. The rest pins the answers for atoms, iterator comparison and copying, and array
 * equivalence.
 */
#include "bxpr/array.h"
#include "bxpr/sat.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <set>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// Bits of a point over the fixture's variables (variable index = literal id >> 1).
uint64_t point_bits(const point_t& p) {
    // Variable b has id 3, hence index 1, and adds 2 when it is one. A variable set to zero and
    // one missing from the point both leave a 0 bit.
    uint64_t bits = 0;
    for (const auto& [v, c] : p)
        if (c->get_kind() == BaseExpr::ONE) bits |= uint64_t(1) << (v->get_id() >> 1);
    return bits;
}

// Every variable of the point is one of the fixture's (no auxiliary variable).
bool only_own_vars(const point_t& p, const Context* ctx) {
    for (const auto& [v, c] : p)
        if (v->ctx_key() != ctx) return false;
    return true;
}

// The support variables' indexes and the satisfying assignments over them (others fixed at 0).
std::set<uint64_t> brute_models(const expr_t& e, unsigned n) {
    // Assignments that set a bit outside the support are skipped, so each model counts once. With
    // support {a} and n = 2 only 0 and 1 are tried, not 2 and 3.
    uint64_t mask = 0;
    for (const var_t& v : e->support()) mask |= uint64_t(1) << (v->get_id() >> 1);
    std::set<uint64_t> out;
    for (uint64_t b = 0; b < (uint64_t(1) << n); ++b)
        if ((b & ~mask) == 0 && eval(e, b)) out.insert(b);
    return out;
}

}  // namespace

TEST(bxpr_sat, atoms_answer_directly) {
    vars_fixture f(2);
    // The unknown constants count as unsatisfiable, like zero. One is satisfiable with a point
    // that is present but empty.
    EXPECT_FALSE(zero()->sat().first);
    EXPECT_FALSE(logical()->sat().first);
    EXPECT_FALSE(illogical()->sat().first);
    auto r = one()->sat();
    ASSERT_TRUE(r.first && r.second.has_value());
    EXPECT_TRUE(r.second->empty());
    r = expr_t(f.v[0])->sat();
    ASSERT_TRUE(r.first);
    EXPECT_EQ(r.second->at(f.v[0])->get_kind(), BaseExpr::ONE);
    r = (~expr_t(f.v[0]))->sat();
    ASSERT_TRUE(r.first);
    EXPECT_EQ(r.second->at(f.v[0])->get_kind(), BaseExpr::ZERO);
    const expr_t x = xor_({f.v[0], f.v[1]});
    r = x->sat();
    ASSERT_TRUE(r.first);
    ASSERT_EQ(r.second->size(), 2u);
    EXPECT_NE(r.second->at(f.v[0])->get_kind(), r.second->at(f.v[1])->get_kind());
}

TEST(bxpr_sat, random_expressions_against_brute_force) {
    vars_fixture f(8);
    for (uint32_t seed = 1; seed <= 300; ++seed) {
        expr_gen gen(f.v, seed);
        const expr_t e = gen.make(5);
        SCOPED_TRACE(str(e));
        const auto models = brute_models(e, 8);
        const auto r = e->sat();
        // Satisfiable must mean exactly that at least one model exists, so wrong answers in either
        // direction are caught.
        ASSERT_EQ(r.first, !models.empty());
        if (r.first) {
            EXPECT_TRUE(only_own_vars(*r.second, f.ctx.get()));
            // Variables the point leaves out are free: complete them with 0 and check.
            EXPECT_TRUE(eval(e->simplify(), point_bits(*r.second)));
        }
    }
}

TEST(bxpr_sat, iterator_yields_exactly_the_models) {
    vars_fixture f(6);
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        expr_gen gen(f.v, seed, false);
        const expr_t e = gen.make(4);
        if (!is_operator_kind(e->get_kind())) continue;
        SCOPED_TRACE(str(e));
        // Models over the support of the encoded expression: all support variables are assigned.
        std::set<uint64_t> got;
        for (sat_iter it(e), end; it != end; ++it) {
            ASSERT_TRUE(only_own_vars(*it, f.ctx.get()));
            // A point that omitted a support variable would stand for several models but insert
            // one number, so the final comparison would fail.
            ASSERT_TRUE(got.insert(point_bits(*it)).second) << "a point came twice";
        }
        EXPECT_EQ(got, brute_models(e, 6));
    }
}

TEST(bxpr_sat, iterator_cases) {
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1], c = f.v[2];
    // Counts cover the variables in the expression: Or of two has 3 models of 4, and Xor of three
    // has the 4 odd-parity ones of 8. One yields a single empty point, zero none.
    auto count = [](const expr_t& e) {
        size_t n = 0;
        for (sat_iter it(e), end; it != end; it.next()) ++n;
        return n;
    };
    EXPECT_EQ(count(or_({a, b})), 3u);
    EXPECT_EQ(count(and_({a, b})), 1u);
    EXPECT_EQ(count(xor_({a, b, c})), 4u);
    EXPECT_EQ(count(zero()), 0u);
    EXPECT_EQ(count(one()), 1u);
    EXPECT_EQ(count(a), 1u);
    EXPECT_EQ(count(~a), 1u);
    EXPECT_EQ(count(and_({a, ~a})), 0u);
    EXPECT_EQ(count(and_({a, zero()})), 0u);  // constants inside the clause set
    EXPECT_EQ(count(impl(one(), zero())), 0u);
    // Braces keep this from being parsed as a function declaration.
    sat_iter one_it{expr_t(one())};
    EXPECT_TRUE(one_it.get_value().empty());
    EXPECT_TRUE(one_it != sat_iter());
    // Two iterators that both still hold a point compare equal even over different expressions, so
    // equality only serves to test for the end.
    EXPECT_TRUE(one_it == sat_iter(expr_t(a)));
}

TEST(bxpr_sat, copied_iterator_keeps_hiding_auxiliary_variables) {
    vars_fixture f(3);
    const expr_t e = or_({and_({f.v[0], f.v[1]}), xor_({f.v[1], f.v[2]})});
    std::set<uint64_t> got;
    sat_iter it(e);
    std::vector<sat_iter> copies;
    while (it != sat_iter()) {
        // Every step passes through a copy and an assignment, so both must carry the search state:
        // which points were already given and which variables to hide.
        sat_iter copy = it;  // continue through a copy
        ASSERT_TRUE(only_own_vars(*copy, f.ctx.get()));
        got.insert(point_bits(*copy));
        ++copy;
        it = copy;
    }
    EXPECT_EQ(got, brute_models(e, 3));
}

TEST(bxpr_sat, equivalence_table) {
    vars_fixture f(2);
    const expr_t a = f.v[0], b = f.v[1];
    struct row {
        expr_t x, y;
        bool eq;
    };
    // In these rows an unknown constant is equivalent to itself but not to a variable, and this is
    // answered without an exception.
    const row rows[] = {
        {a, or_({a, and_({a, b})}), true},
        {a, b, false},
        {a, a, true},
        {logical(), logical(), true},
        {logical(), a, false},
        {a, illogical(), false},
        {impl(a, b), or_({~a, b}), true},
        {xor_({a, b}), ~eq({a, b}), true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(str(r.x) + " vs " + str(r.y));
        EXPECT_EQ(r.x->equiv(r.y), r.eq);
    }
}

TEST(bxpr_sat, array_equivalence) {
    vars_fixture f(2);
    const expr_t a = f.v[0], b = f.v[1];
    // Arrays of different length are unequal rather than an error. Otherwise items are compared by
    // position, and two empty arrays are equivalent.
    EXPECT_FALSE(Array({a}).equiv(Array({a, b})));
    EXPECT_TRUE(Array().equiv(Array()));
    EXPECT_TRUE(Array({or_({a, b})}).equiv(Array({or_({b, a})})));
    EXPECT_FALSE(Array({a, b}).equiv(Array({a, a})));
}
