/*
 * Creates expression nodes from operand handles. The list builders reduce trivial lengths first,
 * then allocate a node; negated builders invert the finished positive form, and the one-hot
 * builders assemble clauses from the same operators. The suffixed variants only adapt the argument
 * list or run simplify on the completed expression, so a change to a plain builder reaches them
 * all. The closing comparison gives literals an order usable for sorted containers.
 */
#include "bxpr/builders.h"

#include <functional>
#include <stdexcept>

namespace bxpr {

namespace {

// Empty list: the identity; one element: that element; else a new node over the list.
template <class T>
expr_t nary(const expr_vec& args, expr_t identity)
{
    if (args.empty())
        return identity;
    // A single operand is returned as the caller's own node, with no wrapper, so the result may
    // not be of type T. need still checks the handle.
    if (args.size() == 1)
        return need(args[0]);
    return std::make_shared<const T>(false, args);
}

expr_t inverted(const expr_t& e) { return need(e)->invert(); }

expr_t simplified(const expr_t& e) { return need(e)->simplify(); }

// Pairwise "not both" clauses, (0,1), (0,2), ..., (n-2,n-1), with room for one more.
expr_vec pair_clauses(const expr_vec& args)
{
    const size_t n = args.size();
    expr_vec clauses;
    // For n = 4 this reserves 6 pairs plus 1, the extra slot being for the clause that onehot
    // appends.
    clauses.reserve(n < 2 ? 1 : n * (n - 1) / 2 + 1);
    // Writing i + 1 < n rather than i < n - 1 keeps an empty list from wrapping the unsigned
    // bound. Each clause is false only when both of its operands are true.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            clauses.push_back(~args[i] | ~args[j]);
    return clauses;
}

}  // namespace

expr_t or_(const expr_vec& args) { return nary<Or>(args, Or::identity()); }
expr_t and_(const expr_vec& args) { return nary<And>(args, And::identity()); }
expr_t xor_(const expr_vec& args) { return nary<Xor>(args, Xor::identity()); }

expr_t eq(const expr_vec& args)
{
    // Fewer than two operands are trivially equal, so the result is the constant one. A lone
    // operand still goes through need, so an empty handle is not silently accepted.
    if (args.size() < 2) {
        if (!args.empty())
            need(args[0]);
        return one();
    }
    return std::make_shared<const Equal>(false, args);
}

expr_t nor(const expr_vec& args) { return inverted(or_(args)); }
expr_t nand(const expr_vec& args) { return inverted(and_(args)); }
expr_t xnor(const expr_vec& args) { return inverted(xor_(args)); }
expr_t neq(const expr_vec& args) { return inverted(eq(args)); }

// The implication and if-then-else builders make a node even for constant operands; folding is
// left to their _s forms.
expr_t impl(const expr_t& p, const expr_t& q) { return std::make_shared<const Implies>(false, p, q); }
expr_t nimpl(const expr_t& p, const expr_t& q) { return std::make_shared<const NotImplies>(false, p, q); }
expr_t ite(const expr_t& s, const expr_t& d1, const expr_t& d0)
{
    return std::make_shared<const IfThenElse>(false, s, d1, d0);
}
expr_t nite(const expr_t& s, const expr_t& d1, const expr_t& d0)
{
    return std::make_shared<const NotIfThenElse>(false, s, d1, d0);
}

// With fewer than two operands there are no pairs, so and_ returns its identity; with exactly two,
// the single clause comes back unwrapped.
expr_t onehot0(const expr_vec& args) { return and_(pair_clauses(args)); }

expr_t onehot(const expr_vec& args)
{
    expr_vec clauses = pair_clauses(args);
    // Adds "at least one" to the "at most one" pairs. One operand reduces to that operand itself,
    // and an empty list to Or's identity, as nothing can be the one true element.
    clauses.push_back(or_(args));
    return and_(clauses);
}

// A named rvalue parameter is an lvalue, so these calls bind to the const overloads and the
// caller's vector is not emptied.
expr_t or1(expr_vec&& args) { return or_(args); }
expr_t and1(expr_vec&& args) { return and_(args); }
expr_t xor1(expr_vec&& args) { return xor_(args); }
expr_t eq1(expr_vec&& args) { return eq(args); }
expr_t onehot0a(expr_vec&& args) { return onehot0(args); }
expr_t onehot1(expr_vec&& args) { return onehot(args); }

expr_t or2(expr_list args) { return or_(expr_vec(args)); }
expr_t and2(expr_list args) { return and_(expr_vec(args)); }
expr_t xor2(expr_list args) { return xor_(expr_vec(args)); }
expr_t eq2(expr_list args) { return eq(expr_vec(args)); }
expr_t nor2(expr_list args) { return nor(expr_vec(args)); }
expr_t nand2(expr_list args) { return nand(expr_vec(args)); }
expr_t xnor2(expr_list args) { return xnor(expr_vec(args)); }
expr_t neq2(expr_list args) { return neq(expr_vec(args)); }
expr_t onehot2(expr_list args) { return onehot(expr_vec(args)); }
expr_t onehot0b(expr_list args) { return onehot0(expr_vec(args)); }

// Simplification runs last, over the whole expression: nor_s builds the Or, inverts it and only
// then simplifies.
expr_t or_s(const expr_vec& args) { return simplified(or_(args)); }
expr_t and_s(const expr_vec& args) { return simplified(and_(args)); }
expr_t xor_s(const expr_vec& args) { return simplified(xor_(args)); }
expr_t eq_s(const expr_vec& args) { return simplified(eq(args)); }
expr_t nor_s(const expr_vec& args) { return simplified(nor(args)); }
expr_t nand_s(const expr_vec& args) { return simplified(nand(args)); }
expr_t xnor_s(const expr_vec& args) { return simplified(xnor(args)); }
expr_t neq_s(const expr_vec& args) { return simplified(neq(args)); }
expr_t impl_s(const expr_t& p, const expr_t& q) { return simplified(impl(p, q)); }
expr_t nimpl_s(const expr_t& p, const expr_t& q) { return simplified(nimpl(p, q)); }
expr_t ite_s(const expr_t& s, const expr_t& d1, const expr_t& d0) { return simplified(ite(s, d1, d0)); }
expr_t nite_s(const expr_t& s, const expr_t& d1, const expr_t& d0) { return simplified(nite(s, d1, d0)); }

expr_t or_s2(expr_list args) { return or_s(expr_vec(args)); }
expr_t and_s2(expr_list args) { return and_s(expr_vec(args)); }
expr_t xor_s2(expr_list args) { return xor_s(expr_vec(args)); }
expr_t eq_s2(expr_list args) { return eq_s(expr_vec(args)); }
expr_t nor_s2(expr_list args) { return nor_s(expr_vec(args)); }
expr_t nand_s2(expr_list args) { return nand_s(expr_vec(args)); }
expr_t xnor_s2(expr_list args) { return xnor_s(expr_vec(args)); }
expr_t neq_s2(expr_list args) { return neq_s(expr_vec(args)); }

// Calls the node's not_, whereas operator~ calls invert; they are separate methods, so check both
// before swapping one for the other.
expr_t not_(const expr_t& x) { return need(x)->not_(); }
lit_t abs_(const lit_t& lit)
{
    if (!lit)
        throw std::invalid_argument("bxpr: abs_ needs a literal, got an empty handle");
    return lit->abs();
}

expr_t operator~(const expr_t& x) { return inverted(x); }
// Two operands never hit the folding cases, so a new node is made each time. Chaining nests: a | b
// | c is an Or holding an Or, while or_ over three operands makes one flat node.
expr_t operator|(const expr_t& a, const expr_t& b) { return or_({a, b}); }
expr_t operator&(const expr_t& a, const expr_t& b) { return and_({a, b}); }
expr_t operator^(const expr_t& a, const expr_t& b) { return xor_({a, b}); }

bool operator<(const lit_t& a, const lit_t& b)
{
    const Context* ca = a->ctx_key();
    const Context* cb = b->ctx_key();
    // Ids are compared only within one context, so equal ids from different contexts remain
    // distinct. std::less provides a total order on unrelated pointers, which the built-in < does
    // not guarantee. Both handles must be non-empty, and the order between contexts can differ
    // from run to run.
    if (ca != cb)
        return std::less<const Context*>()(ca, cb);
    return a->get_id() < b->get_id();
}

}  // namespace bxpr
