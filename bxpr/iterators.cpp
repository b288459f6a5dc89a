/*
 * Steps through expression nodes and Boolean points one value at a time. dfs_iter keeps its own
 * stack and colours nodes, while the other walks are driven by one space_iter counter: points_iter
 * and terms_iter rebuild their value from its bits after each step, and domain_iter and cf_iter
 * sit on top of points_iter. A walk ends when the counter overflows into its extra bit, or when
 * the node stack is empty.
 */
#include "bxpr/iterators.h"

#include "bxpr/builders.h"

namespace bxpr {

dfs_iter::dfs_iter(const expr_t& f)
{
    stack.push_back(need(f));
    colors[f] = WHITE;
    next();
}

dfs_iter& dfs_iter::next()
{
    current.reset();
    while (!stack.empty()) {
        const expr_t t = stack.back();
        // A GRAY node has had its arguments pushed above it, and a BLACK one has been returned. A
        // shared node can be on the stack more than once; its later entries are found BLACK and
        // dropped.
        Color& c = colors[t];
        if (c == BLACK) {
            stack.pop_back();
            continue;
        }
        if (c == GRAY || !is_operator_kind(t->get_kind())) {
            c = BLACK;
            stack.pop_back();
            current = t;
            return *this;
        }
        c = GRAY;
        const expr_vec& args = as_operator(*t).get_args();
        // Pushed in reverse so that the first argument is on top; emplace keeps the colour of a
        // node already met.
        for (auto it = args.rbegin(); it != args.rend(); ++it) {
            stack.push_back(*it);
            colors.emplace(*it, WHITE);
        }
    }
    return *this;
}

space_iter::space_iter(unsigned long count) : n(count), counter(count + 1, false) {}
space_iter::space_iter() : n(0), counter(1, true) {}

// Once the end flag is set the counter stays at the end.
space_iter& space_iter::next()
{
    if (counter[n])
        return *this;
    // Adds one with carry: for n = 2, bits 1,1 become 0,0 and the carry sets bit 2, the end flag.
    for (unsigned long i = 0; i <= n; ++i) {
        counter[i] = !counter[i];
        if (counter[i])
            break;
    }
    return *this;
}

bool space_iter::parity() const
{
    bool p = false;
    for (unsigned long i = 0; i < n; ++i)
        p ^= counter[i];
    return p;
}

points_iter::points_iter(const std::vector<var_t>& v) : space(v.size()), vars(v) { fill(); }

void points_iter::fill()
{
    point.clear();
    const std::vector<bool>& bits = space.get_value();
    for (size_t i = 0; i < vars.size(); ++i)
        point.emplace(vars[i], bits[i] ? std::shared_ptr<const Constant>(one()) : std::shared_ptr<const Constant>(zero()));
}

points_iter& points_iter::next()
{
    space.next();
    fill();
    return *this;
}

terms_iter::terms_iter(const std::vector<var_t>& v) : terms_iter(expr_vec(v.begin(), v.end())) {}

terms_iter::terms_iter(const expr_vec& exprs) : space(exprs.size()), lits(exprs) { fill(); }

void terms_iter::fill()
{
    term.clear();
    const std::vector<bool>& bits = space.get_value();
    for (size_t i = 0; i < lits.size(); ++i)
        term.push_back(bits[i] ? need(lits[i]) : ~lits[i]);
}

terms_iter& terms_iter::next()
{
    space.next();
    fill();
    return *this;
}

domain_iter::domain_iter(const expr_t& f)
    : support(need(f)->support()), points(std::vector<var_t>(support.begin(), support.end())) {}

domain_iter& domain_iter::next()
{
    points.next();
    return *this;
}

cf_iter::cf_iter(const expr_t& fn, const std::vector<var_t>& vars)
    : f(need(fn)), points(vars), cofactor(f->restrict_(points.get_value())) {}

cf_iter& cf_iter::next()
{
    points.next();
    // Past the end the counter bits are all zero again, so restricting would repeat the first
    // cofactor.
    if (points == points_iter())
        cofactor.reset();
    else
        cofactor = f->restrict_(points.get_value());
    return *this;
}

}  // namespace bxpr
