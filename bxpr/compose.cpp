// Substitution of variables by expressions (compose, not simplified) or constants (restrict_,
// simplified at every operator), and the operations over the cofactors of a variable list.
#include "bxpr/builders.h"
#include "bxpr/iterators.h"
#include "bxpr/points.h"
#include "bxpr/walk.h"

#include <algorithm>
#include <type_traits>

namespace bxpr {

namespace {

// The variable of a literal, or an empty handle when its context no longer holds it.
var_t variable_of(const BaseExpr& lit)
{
    return std::dynamic_pointer_cast<const Variable>(lit.invert());
}

// Shared by compose and restrict_, whose maps hold expressions and constants respectively; the
// casts to expr_t unify the two. An unmapped variable returns its own handle, which lets
// substitute detect by pointer that nothing changed.
template <class Map>
expr_t substitute_variable(const Variable& v, const Map& m)
{
    const var_t self = std::static_pointer_cast<const Variable>(v.shared_from_this());
    auto it = m.find(self);
    return it == m.end() ? expr_t(self) : expr_t(it->second);
}

// Maps are keyed by variable, so a complement looks up its variable and inverts what it finds:
// mapping x to a & b turns ~x into ~(a & b).
template <class Map>
expr_t substitute_complement(const Complement& c, const Map& m)
{
    const expr_t self = c.shared_from_this();
    auto it = m.find(variable_of(c));
    return it == m.end() ? self : ~need(it->second);
}

// There is one cofactor per assignment of vars, so the list doubles with each added variable.
expr_vec cofactors(const expr_t& f, const std::vector<var_t>& vars)
{
    expr_vec out;
    for (cf_iter it(f, vars), end; it != end; ++it)
        out.push_back(need(*it));
    return out;
}

}  // namespace

point_t make_point(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts)
{
    point_t p;
    const size_t n = std::min(vars.size(), consts.size());
    // Stops at the shorter list, and emplace keeps the first entry for a repeated variable: x, y,
    // x with 0, 1, 1 gives x = 0, y = 1.
    for (size_t i = 0; i < n; ++i)
        p.emplace(vars[i], consts[i]);
    return p;
}

// The base versions return an empty handle; constants, variables and complements override them
// below.
expr_t Atom::compose(const subst_t&) const { return {}; }
expr_t Atom::restrict_(const point_t&) const { return {}; }
expr_t Constant::compose(const subst_t&) const { return shared_from_this(); }
expr_t Constant::restrict_(const point_t&) const { return shared_from_this(); }
expr_t Variable::compose(const subst_t& m) const { return substitute_variable(*this, m); }
expr_t Variable::restrict_(const point_t& p) const { return substitute_variable(*this, p); }
expr_t Complement::compose(const subst_t& m) const { return substitute_complement(*this, m); }
expr_t Complement::restrict_(const point_t& p) const { return substitute_complement(*this, p); }

namespace {

// Argument-wise substitution on an explicit stack: a native operator's arguments are substituted
// stepwise, any other node by its own compose or restrict_. Restriction simplifies every rebuilt
// operator, whose arguments are then already simplified.
template <class Map>
walk::step<expr_t> substitute(expr_t e, const Map* m);

template <class Map>
walk::step<expr_t> substituted(const expr_t& x, const Map* m)
{
    const BaseExpr& n = *need(x);
    // Only native operators take the stepwise path, and substitute relies on this test for its
    // cast to Operator. Other nodes are answered at once through their virtual method, so a
    // class's own override is honoured.
    if (walk::is_native(n))
        return substitute(x, m);
    if constexpr (std::is_same_v<Map, point_t>)
        return walk::step<expr_t>(n.restrict_(*m));
    else
        return walk::step<expr_t>(n.compose(*m));
}

// The coroutine takes e by value because op and args refer into that node and must survive
// suspension. The map is held by pointer and must outlive the walk.
template <class Map>
walk::step<expr_t> substitute(expr_t e, const Map* m)
{
    const Operator& op = static_cast<const Operator&>(*e);
    const expr_vec& args = op.get_args();
    expr_vec out(args.size());
    bool changed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        expr_t r = co_await substituted(args[i], m);
        // Compares handles, not meaning. If every argument comes back as the same node, the
        // original operator is reused instead of rebuilt.
        changed = changed || r != args[i];
        out[i] = std::move(r);
    }
    expr_t r = changed ? op.from_args(out) : e;
    // Restriction simplifies even when nothing was replaced, so an empty point can still alter an
    // operator. Restricting a & b with a = 1 rebuilds it over 1 and b, which simplifies to b. An
    // empty result from from_args is passed on without being dereferenced.
    if constexpr (std::is_same_v<Map, point_t>)
        co_return r ? r->simplify() : r;
    else
        co_return r;
}

}  // namespace

// run finishes the walk before returning, so the address of the caller's map stays valid
// throughout.
expr_t Operator::compose(const subst_t& m) const { return substitute(shared_from_this(), &m).run(); }
expr_t Operator::restrict_(const point_t& p) const { return substitute(shared_from_this(), &p).run(); }

expr_t BaseExpr::restrict2(const std::vector<var_t>& vars, const std::vector<std::shared_ptr<const Constant>>& consts) const
{
    return restrict_(make_point(vars, consts));
}

expr_t BaseExpr::expand(const std::vector<var_t>& vars) const
{
    const expr_t f = shared_from_this();
    expr_vec products;
    terms_iter terms(vars);
    cf_iter cfs(f, vars);
    // Both iterators advance together, so they must enumerate assignments in the same order for
    // each term to meet its own cofactor. For one variable x this gives the Shannon form: ~x with
    // f at x = 0, or x with f at x = 1. The result is not simplified.
    for (; terms != terms_iter() && cfs != cf_iter(); ++terms, ++cfs) {
        expr_vec term = *terms;
        term.push_back(need(*cfs));
        products.push_back(and_(term));
    }
    return or_(products);
}

// Or over the cofactors is true where some assignment of vars makes f true. For f = x & y over x
// the cofactors are 0 and y, giving y.
expr_t BaseExpr::smoothing(const std::vector<var_t>& vars) const
{
    return need(or_(cofactors(shared_from_this(), vars))->simplify());
}

// And over the cofactors requires f to hold for every assignment of vars; x & y over x gives 0.
expr_t BaseExpr::consensus(const std::vector<var_t>& vars) const
{
    return need(and_(cofactors(shared_from_this(), vars))->simplify());
}

// Xor over the cofactors: for a single variable it is true where flipping that variable changes f,
// so x & y over x gives y.
expr_t BaseExpr::derivative(const std::vector<var_t>& vars) const
{
    return need(xor_(cofactors(shared_from_this(), vars))->simplify());
}

}  // namespace bxpr
