// Operator-form rewrites: binary, lattice and positive form, and negation normal form. None of the
// three rewrites simplifies or memoises; unchanged subtrees are returned as the very input nodes.
#include "bxpr/builders.h"

namespace bxpr {

namespace {

expr_t B(const expr_t& x) { return need(need(x)->to_binop()); }
expr_t L(const expr_t& x) { return need(need(x)->to_latop()); }
expr_t P(const expr_t& x) { return need(need(x)->to_posop()); }

// The node's negated partner rewritten by `rw`, negated again: ~F(~e).
expr_t through_inverse(const BaseExpr& e, expr_t (*rw)(const expr_t&))
{
    return ~rw(need(e.invert()));
}

expr_vec slice(const expr_vec& a, size_t from, size_t to) { return expr_vec(a.begin() + from, a.begin() + to); }

// Binary form of an Or, And or Xor: a balanced tree of two-argument nodes.
expr_t balanced(const Operator& op, expr_t (*build)(const expr_vec&), expr_t (*pair)(const expr_t&, const expr_t&),
                const expr_t& identity)
{
    const expr_vec& a = op.get_args();
    const size_t n = a.size();
    if (n == 0)
        return identity;
    if (n == 1)
        return B(a[0]);
    if (n == 2)
        return op.transform(B);
    const size_t h = n / 2;
    return pair(B(build(slice(a, 0, h))), B(build(slice(a, h, n))));
}

expr_t op_or(const expr_t& a, const expr_t& b) { return a | b; }
expr_t op_and(const expr_t& a, const expr_t& b) { return a & b; }
expr_t op_xor(const expr_t& a, const expr_t& b) { return a ^ b; }

expr_vec mapped(const expr_vec& a, bool negate, expr_t (*rw)(const expr_t&))
{
    expr_vec out;
    out.reserve(a.size());
    for (const expr_t& x : a)
        out.push_back(rw(negate ? ~x : x));
    return out;
}

}  // namespace

expr_t Operator::transform(const std::function<expr_t(const expr_t&)>& f) const
{
    expr_vec out(args.size());
    size_t changed = 0;
    for (size_t i = 0; i < args.size(); ++i) {
        out[i] = f(args[i]);
        if (out[i] != args[i])
            ++changed;
    }
    if (changed == 0)
        return shared_from_this();
    return from_args(out);
}

expr_t Atom::to_binop() const { return shared_from_this(); }
expr_t Atom::to_latop() const { return shared_from_this(); }
expr_t Atom::to_posop() const { return shared_from_this(); }
expr_t Operator::to_binop() const { return {}; }
expr_t Operator::to_latop() const { return {}; }
expr_t Operator::to_posop() const { return {}; }

expr_t BaseExpr::to_nnf() const { return need(need(need(to_latop())->to_posop())->simplify()); }

// ---- binary form ----------------------------------------------------------------------------------

expr_t Or::to_binop() const { return balanced(*this, or_, op_or, Or::identity()); }
expr_t And::to_binop() const { return balanced(*this, and_, op_and, And::identity()); }
expr_t Xor::to_binop() const { return balanced(*this, xor_, op_xor, Xor::identity()); }

expr_t Equal::to_binop() const
{
    const expr_vec& a = get_args();
    const size_t n = a.size();
    if (n <= 1)
        return one();
    if (n == 2)
        return transform(B);
    const expr_vec b = mapped(a, false, B);
    expr_vec pairs;
    pairs.reserve(n * (n - 1) / 2);
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            pairs.push_back(eq({b[i], b[j]}));
    return and_(pairs);
}

expr_t Implies::to_binop() const { return transform(B); }
expr_t IfThenElse::to_binop() const { return transform(B); }
expr_t NegativeOperator::to_binop() const { return through_inverse(*this, B); }

// ---- lattice form ---------------------------------------------------------------------------------

expr_t LatticeOperator::to_latop() const { return transform(L); }
expr_t NegativeOperator::to_latop() const { return through_inverse(*this, L); }

expr_t Implies::to_latop() const { return ~L(get_args()[0]) | L(get_args()[1]); }

expr_t IfThenElse::to_latop() const
{
    const expr_t s = L(get_args()[0]);
    return (s & L(get_args()[1])) | (~s & L(get_args()[2]));
}

expr_t Xor::to_latop() const
{
    const expr_vec& x = get_args();
    const size_t n = x.size();
    if (n == 0)
        return Xor::identity();
    if (n == 1)
        return L(x[0]);
    if (n == 2) {
        const expr_t a = L(x[0]);
        const expr_t b = L(x[1]);
        return (~a & b) | (a & ~b);
    }
    const size_t h = n / 2;
    return L(xor_(slice(x, 0, h)) ^ xor_(slice(x, h, n)));
}

expr_t Equal::to_latop() const
{
    const expr_vec l = mapped(get_args(), false, L);
    expr_vec neg;
    neg.reserve(l.size());
    for (const expr_t& x : l)
        neg.push_back(~x);
    return and_(neg) | and_(l);
}

// ---- positive form --------------------------------------------------------------------------------

expr_t Or::to_posop() const { return transform(P); }
expr_t And::to_posop() const { return transform(P); }
expr_t Xor::to_posop() const { return transform(P); }
expr_t Equal::to_posop() const { return transform(P); }
expr_t IfThenElse::to_posop() const { return transform(P); }

expr_t Implies::to_posop() const { return P(~get_args()[0]) | P(get_args()[1]); }
expr_t NotImplies::to_posop() const { return P(get_args()[0]) & P(~get_args()[1]); }

expr_t NotIfThenElse::to_posop() const
{
    const expr_vec& a = get_args();
    return ite(P(a[0]), P(~a[1]), P(~a[2]));
}

expr_t Nor::to_posop() const { return and_(mapped(get_args(), true, P)); }
expr_t Nand::to_posop() const { return or_(mapped(get_args(), true, P)); }

// The negation moves into the first argument; with no arguments the node is the constant One.
expr_t Xnor::to_posop() const
{
    const expr_vec& a = get_args();
    if (a.empty())
        return one();
    expr_vec out{P(~a[0])};
    out.reserve(a.size());
    for (size_t i = 1; i < a.size(); ++i)
        out.push_back(P(a[i]));
    return xor_(out);
}

expr_t Unequal::to_posop() const
{
    const expr_vec& a = get_args();
    if (a.size() == 2)
        return eq({P(~a[0]), P(a[1])});
    return or_(mapped(a, true, P)) & or_(mapped(a, false, P));
}

}  // namespace bxpr
