// Test helpers: a direct evaluator over variable indexes and a seeded random expression generator.
#pragma once

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/expr.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <cstdint>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace bxpr_test {

using namespace bxpr;

// Value of e where variable index k (literal id >> 1) has bit k of `bits`; literals of the context
// `shifted` (if any) use index k + 16.
inline bool eval(const expr_t& e, uint64_t bits, const Context* shifted = nullptr)
{
    const int32_t k = e->get_kind();
    if (k == BaseExpr::ZERO)
        return false;
    if (k == BaseExpr::ONE)
        return true;
    if (is_literal_kind(k)) {
        const Literal& lit = as_literal(*e);
        const uint32_t id = lit.get_id();
        const unsigned idx = (id >> 1) + (shifted && lit.ctx_key() == shifted ? 16 : 0);
        const bool v = (bits >> idx) & 1;
        return (id & 1) ? v : !v;
    }
    if (!is_operator_kind(k))
        throw std::logic_error("cannot evaluate unknown constants");
    const auto& a = as_operator(*e).get_args();
    auto all = [&](bool want) {
        for (const auto& x : a)
            if (eval(x, bits, shifted) != want)
                return false;
        return true;
    };
    bool r = false;
    switch (k & ~1) {
    case BaseExpr::NOR: r = !all(false); break;  // Or
    case BaseExpr::NAND: r = all(true); break;   // And
    case BaseExpr::XNOR:
        for (const auto& x : a)
            r ^= eval(x, bits, shifted);
        break;
    case BaseExpr::NEQ: r = a.empty() || all(eval(a[0], bits, shifted)); break;  // Equal
    case BaseExpr::NIMPL: r = !eval(a[0], bits, shifted) || eval(a[1], bits, shifted); break;
    case BaseExpr::NITE: r = eval(a[0], bits, shifted) ? eval(a[1], bits, shifted) : eval(a[2], bits, shifted); break;
    default: throw std::logic_error("unknown operator kind");
    }
    return (k & 1) ? r : !r;
}

// Truth table over the first n variable indexes.
inline std::vector<bool> table(const expr_t& e, unsigned n)
{
    std::vector<bool> t;
    for (uint64_t b = 0; b < (uint64_t(1) << n); ++b)
        t.push_back(eval(e, b));
    return t;
}

inline std::string str(const expr_t& e) { return e ? e->to_string_bind() : std::string("<null>"); }

// Random expressions over vars (and optionally constants) of bounded depth, every operator kind.
class expr_gen {
public:
    expr_gen(std::vector<var_t> vars, uint32_t seed, bool constants = true)
        : vars_(std::move(vars)), rng_(seed), constants_(constants) {}

    expr_t atom()
    {
        const unsigned r = rng_() % (constants_ ? 10 : 8);
        if (r >= 8)
            return r == 8 ? expr_t(zero()) : expr_t(one());
        const expr_t v = vars_[rng_() % vars_.size()];
        return (r & 1) ? ~v : v;
    }

    expr_t make(unsigned depth)
    {
        if (depth == 0 || rng_() % 4 == 0)
            return atom();
        expr_vec args;
        const unsigned n = rng_() % 4;
        for (unsigned i = 0; i < n; ++i)
            args.push_back(make(depth - 1));
        auto sub = [&] { return make(depth - 1); };
        switch (rng_() % 12) {
        case 0: return std::make_shared<Or>(false, args);
        case 1: return std::make_shared<Nor>(false, args);
        case 2: return std::make_shared<And>(false, args);
        case 3: return std::make_shared<Nand>(false, args);
        case 4: return std::make_shared<Xor>(false, args);
        case 5: return std::make_shared<Xnor>(false, args);
        case 6: return std::make_shared<Equal>(false, args);
        case 7: return std::make_shared<Unequal>(false, args);
        case 8: return impl(sub(), sub());
        case 9: return nimpl(sub(), sub());
        case 10: return ite(sub(), sub(), sub());
        default: return nite(sub(), sub(), sub());
        }
    }

private:
    std::vector<var_t> vars_;
    std::mt19937 rng_;
    bool constants_;
};

// A fresh shared context with variables named a, b, c, ... in that order.
// Runs fn on a thread with a small stack, so that any per-level recursion would overflow.
inline void on_small_stack(const std::function<void()>& fn, size_t bytes = 256 * 1024)
{
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, bytes);
    pthread_t th;
    auto tramp = [](void* p) -> void* {
        (*static_cast<const std::function<void()>*>(p))();
        return nullptr;
    };
    ASSERT_EQ(pthread_create(&th, &attr, tramp, const_cast<std::function<void()>*>(&fn)), 0);
    pthread_join(th, nullptr);
    pthread_attr_destroy(&attr);
}

struct vars_fixture {
    std::shared_ptr<Context> ctx = std::make_shared<Context>();
    std::vector<var_t> v;
    explicit vars_fixture(unsigned n = 4)
    {
        for (unsigned i = 0; i < n; ++i)
            v.push_back(ctx->get_var(std::string(1, char('a' + i))));
    }
};

}  // namespace bxpr_test
