/*
 * Checks substitution into Boolean expressions and the iterators that enumerate nodes, points,
 * terms and cofactors. Small cases pin the exact printed form or the very node returned, which
 * fixes what is simplified and what is left as built. Random expressions are then compared with
 * direct evaluation at all 16 points of four variables, where bit k of the point number is the
 * value of variable k. The iterator tests collect each sequence as text and compare it whole, so
 * order and repetition count as well as content.
 */
#include "bxpr/iterators.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

using namespace bxpr;
using namespace bxpr_test;

namespace {

// Writes every assignment with a trailing space, in the map's own order, such as "a=0 b=1 "; an
// empty point gives an empty string.
std::string point_text(const point_t& p)
{
    std::string s;
    for (const auto& [v, c] : p) {
        v->to_string(s);
        s += '=';
        c->to_string(s);
        s += ' ';
    }
    return s;
}

std::string terms_text(const expr_vec& t)
{
    std::string s;
    for (const auto& x : t) {
        x->to_string(s);
        s += ' ';
    }
    return s;
}

using cptr = std::shared_ptr<const Constant>;

}  // namespace

TEST(bxpr_compose, compose_and_restrict)
{
    vars_fixture f(4);
    // The names here differ from the printed ones: x, y, a and b print as a, b, c and d.
    const var_t x = f.v[0], y = f.v[1], a = f.v[2], b = f.v[3];
    const expr_t X = x, Y = y, A = a, B = b;
    const cptr O = one(), Z = zero();

    EXPECT_EQ(X->compose({}), X);
    EXPECT_EQ(one()->compose({{x, A}}), one());
    EXPECT_EQ((~X)->restrict_({}), ~X);
    const expr_t xy = X | Y;
    EXPECT_EQ(xy->compose({}), xy);
    EXPECT_EQ(str(xy->compose({{x, A & B}})), "Or(And(c, d), b)");
    // compose leaves its result unsimplified, hence Or(b, b) here and And(1, b) below; restrict_
    // does simplify, and turns the same And into plain b.
    EXPECT_EQ(str(xy->compose({{x, Y}})), "Or(b, b)");
    // Replacing x under a negated literal complements the replacement: ~(c | d) becomes Nor(c, d).
    EXPECT_EQ(str((~X)->compose({{x, A | B}})), "Nor(c, d)");
    EXPECT_EQ((~X)->compose({{x, O}}), zero());
    EXPECT_EQ(str((X & Y)->compose({{x, O}})), "And(1, b)");
    EXPECT_EQ((~X)->restrict_({{x, Z}}), one());
    EXPECT_EQ((X & Y)->restrict_({{x, O}}), Y);
    EXPECT_EQ(str((X & Y)->restrict_({{a, O}})), "And(a, b)");
    // Even an empty restriction returns a simplified expression, marked as such.
    EXPECT_TRUE(as_operator((X & Y)->restrict_({}))->get_simple());

    // Variables and values are paired by position, and a variable without a value stays free. Only
    // x is bound to 1, so ite(1, y, a) leaves y.
    const expr_t r1 = ite(X, Y, A)->restrict2({x, y}, {O});
    EXPECT_EQ(r1, Y);
    // For a repeated variable the first value wins: x = 0 makes the And zero, while x = 1 would
    // have left y.
    EXPECT_EQ((X & Y)->restrict2({x, x}, {Z, O}), zero());

    // Brute force: restriction agrees with evaluation at the point.
    for (uint32_t seed = 1; seed <= 100; ++seed) {
        const expr_t e = expr_gen(f.v, seed).make(3);
        SCOPED_TRACE(str(e));
        const expr_t r = e->restrict_({{x, O}, {a, Z}});
        // Point 6 has x = 0 and a = 1; forcing x to 1 and a to 0 turns it into point 3, where the
        // original must agree.
        for (uint64_t bits = 0; bits < 16; ++bits)
            EXPECT_EQ(eval(r, bits), eval(e, (bits | 1) & ~uint64_t(4)));
        const expr_t c = e->compose({{y, A ^ B}});
        for (uint64_t bits = 0; bits < 16; ++bits) {
            // The value of c ^ d at this point replaces bit 1. At point 4, c = 1 and d = 0 give 1,
            // so the original is evaluated at point 6.
            const uint64_t yv = ((bits >> 2) ^ (bits >> 3)) & 1;
            EXPECT_EQ(eval(c, bits), eval(e, (bits & ~uint64_t(2)) | (yv << 1)));
        }
    }
}

TEST(bxpr_compose, cofactor_operations)
{
    vars_fixture f(2);
    const var_t x = f.v[0], y = f.v[1];
    const expr_t X = x, Y = y;
    const expr_t xy = X & Y;
    EXPECT_EQ(str(xy->expand({x})), "Or(And(~a, 0), And(a, b))");
    EXPECT_EQ(str(xy->expand({})), "And(a, b)");
    EXPECT_EQ(X->expand({}), X);
    // The cofactors of a & b on a are 0 and b. Smoothing ORs them to b, consensus ANDs them to 0
    // and the derivative XORs them to b.
    EXPECT_EQ(xy->smoothing({x}), Y);
    EXPECT_EQ(xy->consensus({x}), zero());
    EXPECT_EQ(xy->derivative({x}), Y);
    EXPECT_EQ(str(xy->smoothing({})), "And(a, b)");
    // A repeated variable still yields four terms, and each cofactor follows its first binding:
    // the term with a, ~a carries 1, the one with ~a, a carries b.
    EXPECT_EQ(str((X | Y)->expand({x, x})), "Or(And(~a, ~a, b), And(a, ~a, 1), And(~a, a, b), And(a, a, 1))");
    // The four cofactors are 0, b, 0, b, and their XOR cancels out.
    EXPECT_EQ(xy->derivative({x, x}), zero());

    vars_fixture g(4);
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        const expr_t e = expr_gen(g.v, seed).make(3);
        SCOPED_TRACE(str(e));
        const auto t = table(e, 4);
        EXPECT_EQ(table(e->expand({g.v[0], g.v[2]}), 4), t);
        const auto s = table(e->smoothing({g.v[1]}), 4), c = table(e->consensus({g.v[1]}), 4),
                   d = table(e->derivative({g.v[1]}), 4);
        for (uint64_t bits = 0; bits < 16; ++bits) {
            // The two neighbours of the point along variable 1: for point 5 these are entries 5
            // and 7.
            const bool lo = t[bits & ~uint64_t(2)], hi = t[bits | 2];
            EXPECT_EQ(s[bits], lo || hi);
            EXPECT_EQ(c[bits], lo && hi);
            EXPECT_EQ(d[bits], lo != hi);
        }
    }
}

TEST(bxpr_iter, dfs_order)
{
    vars_fixture f(3);
    const expr_t a = f.v[0], b = f.v[1], c = f.v[2];
    const expr_t A = a & b;
    // Collects the nodes as visited: arguments come before their operator, and a shared node
    // appears once, at its first visit.
    auto walk = [](const expr_t& e) {
        expr_vec out;
        for (dfs_iter it(e), end; it != end; ++it)
            out.push_back(*it);
        return out;
    };
    EXPECT_EQ(walk(a), expr_vec{a});
    const expr_t t1 = (a & b) | c;
    EXPECT_EQ(walk(t1), (expr_vec{a, b, as_operator(t1)->get_args()[0], c, t1}));
    const expr_t t2 = A | A;
    EXPECT_EQ(walk(t2), (expr_vec{a, b, A, t2}));
    const expr_t inner = A & c;
    const expr_t t3 = A | inner;
    EXPECT_EQ(walk(t3), (expr_vec{a, b, A, c, inner, t3}));
    dfs_iter done(a);
    done.next();
    EXPECT_EQ(done, dfs_iter());
    // Advancing an iterator that has already finished must leave it at the end.
    done.next();
    EXPECT_EQ(done, dfs_iter());
}

TEST(bxpr_iter, spaces_points_terms)
{
    std::vector<std::string> bits;
    std::vector<bool> par;
    for (space_iter it(2), end; it != end; ++it) {
        std::string s;
        for (bool v : *it)
            s += v ? '1' : '0';
        bits.push_back(s);
        par.push_back(it.parity());
    }
    // The first position changes fastest. Each item has one more entry than there are variables,
    // and that last entry stays 0 throughout.
    EXPECT_EQ(bits, (std::vector<std::string>{"000", "100", "010", "110"}));
    EXPECT_EQ(par, (std::vector<bool>{false, true, true, false}));
    unsigned n0 = 0;
    for (space_iter it(0), end; it != end; ++it)
        ++n0;
    EXPECT_EQ(n0, 1u);
    // Equality ignores the number of variables: two iterators at their start are equal, and differ
    // from the end.
    EXPECT_EQ(space_iter(2), space_iter(5));
    EXPECT_NE(space_iter(2), space_iter());

    vars_fixture f(2);
    const var_t x = f.v[0], y = f.v[1];
    auto points = [](const std::vector<var_t>& vs) {
        std::vector<std::string> out;
        for (points_iter it(vs), end; it != end; ++it)
            out.push_back(point_text(*it));
        return out;
    };
    // Maps are ordered by node identity, so compare each point as a set of assignments.
    const auto pxy = points({x, y});
    ASSERT_EQ(pxy.size(), 4u);
    const bool x_first = x.get() < y.get();
    auto pt = [&](int xv, int yv) {
        const std::string sx = std::string("a=") + char('0' + xv) + " ", sy = std::string("b=") + char('0' + yv) + " ";
        return x_first ? sx + sy : sy + sx;
    };
    EXPECT_EQ(pxy, (std::vector<std::string>{pt(0, 0), pt(1, 0), pt(0, 1), pt(1, 1)}));
    // Four steps are still made for a repeated variable, but each map has one entry and keeps the
    // first binding; keeping the last would give 0, 0, 1, 1.
    EXPECT_EQ(points({x, x}), (std::vector<std::string>{"a=0 ", "a=1 ", "a=0 ", "a=1 "}));
    EXPECT_EQ(points({}), (std::vector<std::string>{""}));

    std::vector<std::string> terms;
    for (terms_iter it(std::vector<var_t>{x, y}), end; it != end; ++it)
        terms.push_back(terms_text(*it));
    EXPECT_EQ(terms, (std::vector<std::string>{"~a ~b ", "a ~b ", "~a b ", "a b "}));
    unsigned nt = 0;
    for (terms_iter it(expr_vec{}), end; it != end; ++it) {
        EXPECT_TRUE((*it).empty());
        ++nt;
    }
    EXPECT_EQ(nt, 1u);

    unsigned nd = 0;
    for (domain_iter it(one()), end; it != end; ++it) {
        EXPECT_TRUE((*it).empty());
        ++nd;
    }
    EXPECT_EQ(nd, 1u);
    std::set<std::string> dom;
    // The domain covers all four points, not just the two where the XOR is true.
    for (domain_iter it(expr_t(x) ^ expr_t(y)), end; it != end; ++it)
        dom.insert(point_text(*it));
    EXPECT_EQ(dom.size(), 4u);

    std::vector<std::string> cfs;
    // Cofactors come out simplified, with x = 0 first: 0, then b.
    for (cf_iter it(expr_t(x) & expr_t(y), {x}), end; it != end; ++it)
        cfs.push_back(str(*it));
    EXPECT_EQ(cfs, (std::vector<std::string>{"0", "b"}));
}
