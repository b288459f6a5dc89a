// Operator-form rewrites: binary, lattice and positive form, and negation normal form. None of the
// three rewrites simplifies or memoises; unchanged subtrees are returned as the very input nodes.
// Native operators are rewritten step by step on an explicit stack (walk.h), so depth is bounded
// only by memory.
#include "bxpr/builders.h"
#include "bxpr/walk.h"
#include "bxpr/walk_forms.h"

namespace bxpr {

namespace walk {

// Native operators get a step that runs on the explicit stack. Any other node is converted at once
// by its own virtual method, and the result is wrapped as a step so that callers can await both
// alike.
step<expr_t> rewrite(const expr_t& x, form_walk w)
{
    const BaseExpr& n = *need(x);
    if (is_native(n))
        return w.native(x);
    return step<expr_t>(need(w.own(n)));
}

// e is taken by value: the coroutine then owns the operator, and op and args stay valid across
// each co_await, even if the caller has dropped its pointer.
step<expr_t> rewrite_args(expr_t e, form_walk w)
{
    const Operator& op = static_cast<const Operator&>(*e);
    const expr_vec& args = op.get_args();
    expr_vec out(args.size());
    bool changed = false;
    for (size_t i = 0; i < args.size(); ++i) {
        expr_t r = co_await rewrite(args[i], w);
        // Compares node pointers, not structure. An equal but newly built argument counts as a
        // change and makes the operator be rebuilt.
        changed = changed || r != args[i];
        out[i] = std::move(r);
    }
    co_return changed ? op.from_args(out) : e;
}

// Rewrites the inputs in order and hands the results to fn, so results[i] belongs to inputs[i].
// The inputs are held by value because callers pass temporary lists. e is the operator as it was
// before the rewrite; fn reads its kind or argument count from it.
step<expr_t> combine(expr_vec inputs, form_walk w, combiner fn, expr_t e, int tag)
{
    expr_vec results;
    results.reserve(inputs.size());
    for (const expr_t& x : inputs) {
        expr_t r = co_await rewrite(x, w);
        results.push_back(std::move(r));
    }
    co_return fn(results, e, tag);
}

}  // namespace walk

namespace {

using walk::form_walk;
using walk::rewrite;
using walk::rewrite_args;
using walk::step;

// Declared ahead because the steps and the form_walk constants below refer to each other.
step<expr_t> binop_step(expr_t e);
step<expr_t> latop_step(expr_t e);
step<expr_t> posop_step(expr_t e);

expr_t own_binop(const BaseExpr& n) { return n.to_binop(); }
expr_t own_latop(const BaseExpr& n) { return n.to_latop(); }
expr_t own_posop(const BaseExpr& n) { return n.to_posop(); }

// Each constant pairs the step for native operators with the call used for all other nodes;
// passing it along keeps a whole walk in one form.
constexpr form_walk B{binop_step, own_binop};
constexpr form_walk L{latop_step, own_latop};
constexpr form_walk P{posop_step, own_posop};

// Copies the half-open range [from, to), so slice(a, 0, k) and slice(a, k, n) split a without
// overlap.
expr_vec slice(const expr_vec& a, size_t from, size_t to) { return expr_vec(a.begin() + from, a.begin() + to); }

const expr_vec& args_of(const expr_t& e) { return static_cast<const Operator&>(*e).get_args(); }

expr_vec inverted(const expr_vec& a)
{
    expr_vec out;
    out.reserve(a.size());
    for (const expr_t& x : a)
        out.push_back(~x);
    return out;
}

// Finishes the negative kinds, whose single input is the inverted operator.
expr_t negated_first(const expr_vec& r, const expr_t&, int) { return ~r[0]; }

// ---- binary form: balanced trees of two-argument Or, And and Xor nodes; Equal as pairs ----------

expr_t binary_pair(const expr_vec& r, const expr_t& e, int)
{
    switch (e->get_kind()) {
    case BaseExpr::OR: return r[0] | r[1];
    case BaseExpr::AND: return r[0] & r[1];
    // Only XOR is left here, as binop_step uses this rule for OR, AND and XOR alone.
    default: return r[0] ^ r[1];
    }
}

expr_t equal_pairs(const expr_vec& b, const expr_t&, int)
{
    const size_t n = b.size();
    expr_vec pairs;
    // Every unordered pair occurs once: three arguments give 3 * 2 / 2 = 3 pairs, (0,1), (0,2) and
    // (1,2). A single and_ call joins them all.
    pairs.reserve(n * (n - 1) / 2);
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            pairs.push_back(eq({b[i], b[j]}));
    return and_(pairs);
}

step<expr_t> binop_step(expr_t e)
{
    const expr_vec& a = args_of(e);
    const size_t n = a.size();
    switch (e->get_kind()) {
    case BaseExpr::OR:
    case BaseExpr::AND:
    case BaseExpr::XOR: {
        const BaseExpr::Kind k = e->get_kind();
        if (n == 0)
            return step<expr_t>(k == BaseExpr::OR ? Or::identity() : k == BaseExpr::AND ? And::identity()
                                                                                        : Xor::identity());
        // The operator disappears here, which also unwraps the one-argument halves produced by the
        // split below.
        if (n == 1)
            return rewrite(a[0], B);
        if (n == 2)
            return rewrite_args(std::move(e), B);
        expr_t (*build)(const expr_vec&) = k == BaseExpr::OR ? or_ : k == BaseExpr::AND ? and_ : xor_;
        // Five arguments split into 2 and 3, and the 3 into 1 and 2, giving Or(Or(a, b), Or(c,
        // Or(d, e))). Nesting thus grows with the logarithm of n. Both halves are built before e
        // is moved, because a refers to its arguments.
        expr_vec halves{build(slice(a, 0, n / 2)), build(slice(a, n / 2, n))};
        return combine(std::move(halves), B, binary_pair, std::move(e));
    }
    case BaseExpr::EQ:
        // With fewer than two arguments nothing can differ, so the result is constant.
        if (n <= 1)
            return step<expr_t>(one());
        if (n == 2)
            return rewrite_args(std::move(e), B);
        return combine(a, B, equal_pairs, e);
    case BaseExpr::IMPL:
    case BaseExpr::ITE: return rewrite_args(std::move(e), B);
    // The negative kinds reuse the positive cases: Nor(a, b, c) is inverted to an Or, that is
    // split as above, and the outcome is negated.
    default: return combine({need(as_operator(*e).invert())}, B, negated_first, e);  // ~B(~e)
    }
}

// ---- lattice form -------------------------------------------------------------------------------

expr_t lattice_rule(const expr_vec& r, const expr_t& e, int)
{
    // The arguments in r are already in lattice form. The ~ on them can create new negated
    // operators, which to_nnf later pushes down with its positive pass.
    switch (e->get_kind()) {
    case BaseExpr::IMPL: return ~r[0] | r[1];
    case BaseExpr::ITE: return (r[0] & r[1]) | (~r[0] & r[2]);
    case BaseExpr::XOR: return (~r[0] & r[1]) | (r[0] & ~r[1]);  // two arguments
    // Equal holds when all arguments are 0 or all are 1, one And for each case.
    default: return and_(inverted(r)) | and_(r);                   // EQ
    }
}

step<expr_t> latop_step(expr_t e)
{
    const expr_vec& x = args_of(e);
    switch (e->get_kind()) {
    case BaseExpr::OR:
    case BaseExpr::AND: return rewrite_args(std::move(e), L);
    case BaseExpr::IMPL:
    case BaseExpr::ITE:
    case BaseExpr::EQ: return combine(x, L, lattice_rule, e);
    case BaseExpr::XOR: {
        const size_t n = x.size();
        if (n == 0)
            return step<expr_t>(Xor::identity());
        if (n == 1)
            return rewrite(x[0], L);
        if (n == 2)
            return combine(x, L, lattice_rule, e);
        // The ^ of the two halves comes back as a two-argument Xor and is expanded by the case
        // above. That rule uses each half twice, but as a shared node, so the graph doesn't double
        // at each level although its printed text does.
        return rewrite(xor_(slice(x, 0, n / 2)) ^ xor_(slice(x, n / 2, n)), L);
    }
    default: return combine({need(as_operator(*e).invert())}, L, negated_first, e);
    }
}

// ---- positive form ------------------------------------------------------------------------------

expr_t positive_rule(const expr_vec& r, const expr_t& e, int)
{
    // r holds the inputs chosen by posop_step, with the negations already put in and pushed down.
    // For IMPL r[0] is therefore the rewritten ~p, and no ~ is needed here.
    switch (e->get_kind()) {
    case BaseExpr::IMPL: return r[0] | r[1];
    case BaseExpr::NIMPL: return r[0] & r[1];
    // Only the two branches come in inverted; the selector keeps its sense.
    case BaseExpr::NITE: return ite(r[0], r[1], r[2]);
    case BaseExpr::NOR: return and_(r);
    case BaseExpr::NAND: return or_(r);
    case BaseExpr::XNOR: return xor_(r);
    default: {  // NEQ: [~a..., a...] with more than two arguments, or [~a0, a1]
        // n is taken from the operator, since r holds 2n entries in the long form. With more than
        // two arguments, Unequal means that some argument is 0 and some is 1: for 1, 1, 0 the
        // first Or holds through the inverted third argument and the second through the first.
        const size_t n = args_of(e).size();
        if (n == 2)
            return eq({r[0], r[1]});
        return or_(expr_vec(r.begin(), r.begin() + n)) & or_(expr_vec(r.begin() + n, r.end()));
    }
    }
}

step<expr_t> posop_step(expr_t e)
{
    const expr_vec& a = args_of(e);
    switch (e->get_kind()) {
    case BaseExpr::OR:
    case BaseExpr::AND:
    case BaseExpr::XOR:
    case BaseExpr::EQ:
    // These kinds stay as they are; negated operators below them are handled when their arguments
    // are rewritten.
    case BaseExpr::ITE: return rewrite_args(std::move(e), P);
    // The inversion comes before the rewrite, not after, so that the walk carries it down: if a[0]
    // is an And, its inverse is rewritten as an Or of inverted arguments.
    case BaseExpr::IMPL: return combine({~a[0], a[1]}, P, positive_rule, e);
    case BaseExpr::NIMPL: return combine({a[0], ~a[1]}, P, positive_rule, e);
    case BaseExpr::NITE: return combine({a[0], ~a[1], ~a[2]}, P, positive_rule, e);
    case BaseExpr::NOR:
    case BaseExpr::NAND: return combine(inverted(a), P, positive_rule, e);
    case BaseExpr::XNOR: {
        // The negation moves into the first argument; with no arguments the node is the constant One.
        if (a.empty())
            return step<expr_t>(one());
        expr_vec in = a;
        // Inverting one argument flips the parity: Xnor(1, 1) becomes Xor(0, 1), which is 1 as
        // well. The list is copied first, as the node's own arguments must not change.
        in[0] = ~a[0];
        return combine(std::move(in), P, positive_rule, e);
    }
    default: {  // NEQ
        if (a.size() == 2)
            return combine({~a[0], a[1]}, P, positive_rule, e);
        expr_vec in = inverted(a);
        // The order matters: positive_rule takes the first n results as the inverted arguments and
        // the rest as the plain ones.
        in.insert(in.end(), a.begin(), a.end());
        return combine(std::move(in), P, positive_rule, e);
    }
    }
}

// Calls the native step directly, not rewrite: for a node that isn't native, rewrite would call
// its to_* method again, and that could lead straight back here.
expr_t run(const BaseExpr& e, form_walk w) { return w.native(e.shared_from_this()).run(); }

}  // namespace

// Applies f to the direct arguments only, in order; going deeper is up to f. If every result is
// the same node as before, the operator itself is returned and nothing is built.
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
// Null marks an operator kind without a conversion; rewrite and to_nnf pass these results through
// need before using them.
expr_t Operator::to_binop() const { return {}; }
expr_t Operator::to_latop() const { return {}; }
expr_t Operator::to_posop() const { return {}; }

// The order matters. The lattice pass replaces Xor, Equal, Implies and IfThenElse but adds
// negations; the positive pass then pushes those down to the literals. The other way round, the
// negations added last would stay above operators.
expr_t BaseExpr::to_nnf() const { return need(need(need(to_latop())->to_posop())->simplify()); }

expr_t Or::to_binop() const { return run(*this, B); }
expr_t And::to_binop() const { return run(*this, B); }
expr_t Xor::to_binop() const { return run(*this, B); }
expr_t Equal::to_binop() const { return run(*this, B); }
expr_t Implies::to_binop() const { return run(*this, B); }
expr_t IfThenElse::to_binop() const { return run(*this, B); }
// One definition serves the negative kinds, since binop_step sends them all through its default
// case.
expr_t NegativeOperator::to_binop() const { return run(*this, B); }

expr_t LatticeOperator::to_latop() const { return run(*this, L); }
expr_t NegativeOperator::to_latop() const { return run(*this, L); }
expr_t Implies::to_latop() const { return run(*this, L); }
expr_t IfThenElse::to_latop() const { return run(*this, L); }
expr_t Xor::to_latop() const { return run(*this, L); }
expr_t Equal::to_latop() const { return run(*this, L); }

expr_t Or::to_posop() const { return run(*this, P); }
expr_t And::to_posop() const { return run(*this, P); }
expr_t Xor::to_posop() const { return run(*this, P); }
expr_t Equal::to_posop() const { return run(*this, P); }
expr_t IfThenElse::to_posop() const { return run(*this, P); }
expr_t Implies::to_posop() const { return run(*this, P); }
expr_t NotImplies::to_posop() const { return run(*this, P); }
expr_t NotIfThenElse::to_posop() const { return run(*this, P); }
expr_t Nor::to_posop() const { return run(*this, P); }
expr_t Nand::to_posop() const { return run(*this, P); }
expr_t Xnor::to_posop() const { return run(*this, P); }
expr_t Unequal::to_posop() const { return run(*this, P); }

}  // namespace bxpr
