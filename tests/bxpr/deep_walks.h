// Chains of every operator and every walk over them, checked by truth table against the chain's
// own value (a loop over Booleans gives it at any depth) and against its shallow equivalent (the
// same function written over the three variables directly). Shared by the deep-walk tests.
#pragma once

#include "bxpr/builders.h"
#include "bxpr/iterators.h"
#include "bxpr/sat.h"
#include "expr_test_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <unordered_map>

namespace bxpr_test::deep {

using namespace bxpr;


// Truth table over a, b, c (bit k of the point number is variable k): bit p of the mask is the value
// at point p. Iterative, each distinct node once.
inline uint8_t truth(const expr_t& root)
{
    std::unordered_map<const BaseExpr*, uint8_t> memo;
    std::vector<const BaseExpr*> stack{root.get()};
    while (!stack.empty()) {
        const BaseExpr* n = stack.back();
        if (memo.count(n)) {
            stack.pop_back();
            continue;
        }
        const int32_t k = n->get_kind();
        if (!is_operator_kind(k)) {
            uint8_t m = 0;
            if (k == BaseExpr::ONE)
                m = 0xFF;
            else if (is_literal_kind(k)) {
                const uint32_t id = as_literal(*n).get_id();
                for (unsigned p = 0; p < 8; ++p)
                    if ((((p >> (id >> 1)) & 1) != 0) == ((id & 1) != 0))
                        m |= uint8_t(1u << p);
            }
            memo[n] = m;
            stack.pop_back();
            continue;
        }
        const expr_vec& a = as_operator(*n).get_args();
        bool ready = true;
        for (const expr_t& x : a)
            if (!memo.count(x.get())) {
                stack.push_back(x.get());
                ready = false;
            }
        if (!ready)
            continue;
        uint8_t r = 0;
        switch (k & ~1) {
        case BaseExpr::NOR:
            for (const expr_t& x : a) r |= memo[x.get()];
            break;
        case BaseExpr::NAND:
            r = 0xFF;
            for (const expr_t& x : a) r &= memo[x.get()];
            break;
        case BaseExpr::XNOR:
            for (const expr_t& x : a) r ^= memo[x.get()];
            break;
        case BaseExpr::NEQ: {
            uint8_t all1 = 0xFF, all0 = 0xFF;
            for (const expr_t& x : a) {
                all1 &= memo[x.get()];
                all0 &= uint8_t(~memo[x.get()]);
            }
            r = all1 | all0;
            break;
        }
        case BaseExpr::NIMPL: r = uint8_t(~memo[a[0].get()]) | memo[a[1].get()]; break;
        default: {  // ITE
            const uint8_t s = memo[a[0].get()];
            r = uint8_t((s & memo[a[1].get()]) | (~s & memo[a[2].get()]));
        }
        }
        memo[n] = (k & 1) ? r : uint8_t(~r);
        stack.pop_back();
    }
    return memo[root.get()];
}

// The function of the given truth table over a, b, c as a sum of minterms.
inline expr_t shallow(uint8_t mask, const std::vector<var_t>& v)
{
    expr_vec terms;
    for (unsigned p = 0; p < 8; ++p)
        if ((mask >> p) & 1)
            terms.push_back(and_({(p & 1) ? expr_t(v[0]) : ~expr_t(v[0]), (p & 2) ? expr_t(v[1]) : ~expr_t(v[1]),
                                  (p & 4) ? expr_t(v[2]) : ~expr_t(v[2])}));
    return or_(terms);
}

struct chain_op {
    const char* name;
    expr_t (*level)(const expr_t& x, const expr_t& b, const expr_t& c);
    bool (*value)(bool x, bool b, bool c);
    // The normal forms stay small: no argument used in both polarities (Xor, Equal and their
    // negations double the work per level, their lattice form shares subtrees the positive form
    // expands) and no duplicates kept (NotImplies repeats its bound literal in every level's CNF).
    bool forms_linear;
};

inline const chain_op ops[] = {
    {"Or", [](const expr_t& x, const expr_t& b, const expr_t& c) { return (x & c) | b; },
     [](bool x, bool b, bool c) { return (x && c) || b; }, true},
    {"And", [](const expr_t& x, const expr_t& b, const expr_t& c) { return (x | c) & b; },
     [](bool x, bool b, bool c) { return (x || c) && b; }, true},
    {"Nor", [](const expr_t& x, const expr_t& b, const expr_t&) { return nor({x, b}); },
     [](bool x, bool b, bool) { return !(x || b); }, true},
    {"Nand", [](const expr_t& x, const expr_t& b, const expr_t&) { return nand({x, b}); },
     [](bool x, bool b, bool) { return !(x && b); }, true},
    {"Xor", [](const expr_t& x, const expr_t& b, const expr_t&) { return x ^ b; },
     [](bool x, bool b, bool) { return x != b; }, false},
    {"Xnor", [](const expr_t& x, const expr_t& b, const expr_t&) { return xnor({x, b}); },
     [](bool x, bool b, bool) { return x == b; }, false},
    {"Equal", [](const expr_t& x, const expr_t& b, const expr_t&) { return eq({x, b}); },
     [](bool x, bool b, bool) { return x == b; }, false},
    {"Unequal", [](const expr_t& x, const expr_t& b, const expr_t&) { return neq({x, b}); },
     [](bool x, bool b, bool) { return x != b; }, false},
    {"Implies", [](const expr_t& x, const expr_t& b, const expr_t&) { return impl(x, b); },
     [](bool x, bool b, bool) { return !x || b; }, true},
    {"NotImplies", [](const expr_t& x, const expr_t& b, const expr_t&) { return nimpl(x, b); },
     [](bool x, bool b, bool) { return x && !b; }, false},
    {"IfThenElse", [](const expr_t& x, const expr_t& b, const expr_t& c) { return ite(b, x, c); },
     [](bool x, bool b, bool c) { return b ? x : c; }, true},
    {"NotIfThenElse", [](const expr_t& x, const expr_t& b, const expr_t& c) { return nite(b, x, c); },
     [](bool x, bool b, bool c) { return !(b ? x : c); }, true},
};

inline expr_t chain(const chain_op& op, unsigned n, const std::vector<var_t>& v)
{
    expr_t x = v[0];
    for (unsigned i = 0; i < n; ++i)
        x = op.level(x, v[1], v[2]);
    return x;
}

// The chain's truth table by iterating its operator over Booleans; f maps the variables first.
inline uint8_t chain_truth(const chain_op& op, unsigned n, const std::function<void(bool&, bool&, bool&)>& f = {})
{
    uint8_t m = 0;
    for (unsigned p = 0; p < 8; ++p) {
        bool a = p & 1, b = p & 2, c = p & 4;
        if (f)
            f(a, b, c);
        bool x = a;
        for (unsigned i = 0; i < n; ++i)
            x = op.value(x, b, c);
        if (x)
            m |= uint8_t(1u << p);
    }
    return m;
}

// Every walk on one chain of depth n; the two-level forms and the walks that end in the solver
// (Tseytin encoding, sat, equiv) only when asked.

inline void check_walks(const chain_op& op, unsigned n, const vars_fixture& f, bool with_forms, bool with_solver = true)
{
    const std::vector<var_t>& v = f.v;
    const expr_t x = chain(op, n, v);
    const uint8_t want = chain_truth(op, n);
    const expr_t flat = shallow(want, v);

    // Measures grow by the same amount with every level: compare with one and two levels.
    const expr_t one_level = chain(op, 1, v), two_levels = chain(op, 2, v);
    const auto grown = [n](size_t at1, size_t at2) { return at1 + (size_t(n) - 1) * (at2 - at1); };
    EXPECT_EQ(x->depth(), grown(one_level->depth(), two_levels->depth()));
    EXPECT_EQ(x->size(), grown(one_level->size(), two_levels->size()));
    EXPECT_EQ(x->degree(), one_level->degree());
    const std::string text = x->to_string_bind();
    EXPECT_EQ(text.size(), grown(one_level->to_string_bind().size(), two_levels->to_string_bind().size()));
    EXPECT_EQ(text.rfind(op.name, 0), 0u);
    const auto edges = [](const expr_t& e) {
        std::string dot;
        EXPECT_TRUE(e->to_dot(dot));
        size_t count = 0;
        for (size_t p = dot.find(" --"); p != std::string::npos; p = dot.find(" --", p + 3))
            ++count;
        return count;
    };
    EXPECT_EQ(edges(x), grown(edges(one_level), edges(two_levels)));

    const expr_t s = x->simplify();
    EXPECT_EQ(truth(s), want);
    EXPECT_EQ(s->simplify(), s);
    EXPECT_EQ(truth(x->to_binop()), want);
    EXPECT_EQ(truth(x->to_latop()), want);
    EXPECT_EQ(truth(x->to_posop()), want);
    if (with_forms) {
        const expr_t nnf = x->to_nnf();
        EXPECT_EQ(truth(nnf), want);
        for (dfs_iter it(nnf), end; it != end; ++it)
            ASSERT_TRUE(!is_operator_kind((*it)->get_kind()) || (*it)->get_kind() == BaseExpr::OR ||
                        (*it)->get_kind() == BaseExpr::AND);
        const expr_t cnf = x->to_cnf(), dnf = x->to_dnf();
        EXPECT_TRUE(cnf->is_cnf() || !is_operator_kind(cnf->get_kind()));
        EXPECT_TRUE(dnf->is_dnf() || !is_operator_kind(dnf->get_kind()));
        EXPECT_EQ(truth(cnf), want);
        EXPECT_EQ(truth(dnf), want);
    }
    // a -> ~a, and a -> 1 (restricting a keeps the levels above from merging).
    EXPECT_EQ(truth(x->compose({{v[0], ~expr_t(v[0])}})), chain_truth(op, n, [](bool& a, bool&, bool&) { a = !a; }));
    EXPECT_EQ(truth(x->restrict_({{v[0], one()}})), chain_truth(op, n, [](bool& a, bool&, bool&) { a = true; }));
    if (!with_solver)
        return;

    auto aux = std::make_shared<Context>();
    const expr_t ts = x->tseytin(*aux, "t");
    EXPECT_TRUE(ts->is_cnf());
    EXPECT_GT(as_operator(ts)->get_args().size(), size_t(n));

    const sat_result r = x->sat();
    EXPECT_EQ(r.first, want != 0);
    if (r.first) {
        // Every completion of the point satisfies the chain.
        uint8_t covered = 0xFF;
        for (const auto& [var, val] : *r.second)
            for (unsigned i = 0; i < 3; ++i)
                if (var == v[i])
                    for (unsigned p = 0; p < 8; ++p)
                        if ((((p >> i) & 1) != 0) != (val->get_kind() == BaseExpr::ONE))
                            covered &= uint8_t(~(1u << p));
        EXPECT_EQ(covered & ~want, 0);
    }
    EXPECT_TRUE(x->equiv(flat));
    if (n > 6)
        return;  // each equiv is a solver run over the whole chain
    EXPECT_TRUE(flat->equiv(x));
    EXPECT_FALSE(x->equiv(~flat));
}

}  // namespace bxpr_test::deep
