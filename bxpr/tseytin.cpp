// Tseytin encoding. Auxiliary variables are named <prefix>_<n>, n counting from 0 on every call in
// pre-order (a node before its arguments); callers compute variable indexes from these names, so
// the numbering and the clause order are fixed. Nothing is memoised: every occurrence of a shared
// node gets its own variable and clauses.
#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/walk.h"

#include <stdexcept>

namespace bxpr {

expr_t Atom::tseytin(Context&, const std::string&) const { return shared_from_this(); }

expr_t Atom::find_subop(bool&, Context&, const std::string&, uint32_t&, std::vector<var2op_p>&) const
{
    return shared_from_this();
}

expr_t Operator::tseytin(Context& ctx, const std::string& auxvarname) const
{
    if (is_cnf())
        return shared_from_this();
    uint32_t index = 0;
    std::vector<var2op_p> records;
    const var_t root = to_con1(ctx, auxvarname, index, records);
    expr_vec conjuncts;
    conjuncts.reserve(records.size() + 1);
    conjuncts.push_back(root);
    for (const var2op_p& r : records)
        conjuncts.push_back(need(r.op->eqvar(r.var)));
    return need(and_(conjuncts)->simplify());
}

expr_t Operator::find_subop(bool& found, Context& ctx, const std::string& auxvarname, uint32_t& index,
                            std::vector<var2op_p>& records) const
{
    found = true;
    return to_con1(ctx, auxvarname, index, records);
}

namespace {

var_t aux_var(Context& ctx, const std::string& auxvarname, uint32_t n)
{
    return ctx.get_var(auxvarname + "_" + std::to_string(n));
}

// The state one encoding threads through its steps.
struct encoding {
    Context& ctx;
    const std::string& auxvarname;
    uint32_t& index;
    std::vector<var2op_p>& records;
};

walk::step<op_t> con2_step(expr_t e, encoding* enc);

// A native operator's variable: numbered before its arguments (pre-order), recorded after them.
walk::step<var_t> con1_step(expr_t e, encoding* enc)
{
    const uint32_t n = enc->index++;
    var_t v = aux_var(enc->ctx, enc->auxvarname, n);
    op_t op = co_await con2_step(std::move(e), enc);
    enc->records.push_back({v, std::move(op)});
    co_return v;
}

// The operator over its arguments' variables; the node itself when no argument is an operator.
walk::step<op_t> con2_step(expr_t e, encoding* enc)
{
    const Operator& self = static_cast<const Operator&>(*e);
    const expr_vec& args = self.get_args();
    expr_vec sub(args.size());
    bool found = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const BaseExpr& a = *args[i];
        if (walk::is_native(a)) {
            found = true;
            var_t v = co_await con1_step(args[i], enc);
            sub[i] = std::move(v);
        } else {
            sub[i] = need(a.find_subop(found, enc->ctx, enc->auxvarname, enc->index, enc->records));
        }
    }
    if (!found)
        co_return std::static_pointer_cast<const Operator>(e);
    co_return as_operator(self.from_args(sub));
}

}  // namespace

var_t Operator::to_con1(Context& ctx, const std::string& auxvarname, uint32_t& index,
                        std::vector<var2op_p>& records) const
{
    encoding enc{ctx, auxvarname, index, records};
    return con1_step(shared_from_this(), &enc).run();
}

op_t Operator::to_con2(Context& ctx, const std::string& auxvarname, uint32_t& index,
                       std::vector<var2op_p>& records) const
{
    encoding enc{ctx, auxvarname, index, records};
    return con2_step(shared_from_this(), &enc).run();
}

// ---- clauses of one record ------------------------------------------------------------------------

expr_t Operator::eqvar(const var_t&) const { return {}; }

namespace {

// Clause of `head` followed by the (optionally inverted) arguments.
expr_t clause(const expr_t& head, const expr_vec& args, bool negate)
{
    expr_vec lits{head};
    for (const expr_t& a : args)
        lits.push_back(negate ? ~a : a);
    return or_(lits);
}

expr_t conj(const expr_vec& clauses) { return need(and_(clauses)->simplify()); }

// v equivalent to Or(args) when pos_v is v, to Nor(args) when pos_v is ~v.
expr_t or_like(const expr_t& pos_v, const expr_vec& args)
{
    const expr_t neg_v = ~pos_v;
    expr_vec cl;
    for (const expr_t& a : args)
        cl.push_back(pos_v | ~a);
    cl.push_back(clause(neg_v, args, false));
    return conj(cl);
}

// v equivalent to And(args) when neg_v is ~v, to Nand(args) when neg_v is v.
expr_t and_like(const expr_t& neg_v, const expr_vec& args)
{
    const expr_t pos_v = ~neg_v;
    expr_vec cl;
    for (const expr_t& a : args)
        cl.push_back(neg_v | a);
    cl.push_back(clause(pos_v, args, true));
    return conj(cl);
}

// v equivalent to Equal(args) when pos_v is v, to Unequal(args) when pos_v is ~v.
expr_t eq_like(const expr_t& pos_v, const expr_vec& args)
{
    const expr_t neg_v = ~pos_v;
    expr_vec cl{clause(pos_v, args, false), clause(pos_v, args, true)};
    for (size_t i = 0; i + 1 < args.size(); ++i)
        for (size_t k = i + 1; k < args.size(); ++k) {
            cl.push_back((neg_v | ~args[i]) | args[k]);
            cl.push_back((neg_v | args[i]) | ~args[k]);
        }
    return conj(cl);
}

// Every sign pattern of the arguments, led by the literal of v that makes the clause hold:
// starting from (first), each argument doubles the lists; the second copy flips the leading
// literal and takes the argument inverted. 2^n clauses of n + 1 literals.
expr_t xor_like(const expr_t& first, const expr_vec& args)
{
    std::vector<expr_vec> work{{first}};
    for (const expr_t& x : args) {
        std::vector<expr_vec> next;
        next.reserve(work.size() * 2);
        const expr_t nx = ~x;
        for (auto it = work.rbegin(); it != work.rend(); ++it) {
            expr_vec plain = *it;
            plain.push_back(x);
            expr_vec flipped = *it;
            flipped[0] = ~flipped[0];
            flipped.push_back(nx);
            next.push_back(std::move(plain));
            next.push_back(std::move(flipped));
        }
        work = std::move(next);
    }
    expr_vec cl;
    cl.reserve(work.size());
    for (auto it = work.rbegin(); it != work.rend(); ++it)
        cl.push_back(or_(*it));
    return conj(cl);
}

// v equivalent to Implies(p, q) when pos_v is v, to NotImplies(p, q) when pos_v is ~v.
expr_t impl_like(const expr_t& pos_v, const expr_vec& a)
{
    const expr_t neg_v = ~pos_v;
    return conj({pos_v | a[0], pos_v | ~a[1], (neg_v | ~a[0]) | a[1]});
}

// v equivalent to IfThenElse(s, d1, d0) when pos_v is v, to NotIfThenElse when pos_v is ~v.
expr_t ite_like(const expr_t& pos_v, const expr_vec& a)
{
    const expr_t neg_v = ~pos_v;
    const expr_t& s = a[0];
    const expr_t& d1 = a[1];
    const expr_t& d0 = a[2];
    return conj({(pos_v | ~s) | ~d1, (pos_v | s) | ~d0, (neg_v | ~s) | d1, (neg_v | s) | d0,
                 (neg_v | d1) | d0});
}

}  // namespace

expr_t Or::eqvar(const var_t& v) const { return or_like(v, get_args()); }
expr_t Nor::eqvar(const var_t& v) const { return or_like(~expr_t(v), get_args()); }
expr_t And::eqvar(const var_t& v) const { return and_like(~expr_t(v), get_args()); }
expr_t Nand::eqvar(const var_t& v) const { return and_like(v, get_args()); }
expr_t Equal::eqvar(const var_t& v) const { return eq_like(v, get_args()); }
expr_t Unequal::eqvar(const var_t& v) const { return eq_like(~expr_t(v), get_args()); }
expr_t Xor::eqvar(const var_t& v) const { return xor_like(~expr_t(v), get_args()); }
expr_t Xnor::eqvar(const var_t& v) const { return xor_like(v, get_args()); }
expr_t Implies::eqvar(const var_t& v) const { return impl_like(v, get_args()); }
expr_t NotImplies::eqvar(const var_t& v) const { return impl_like(~expr_t(v), get_args()); }
expr_t IfThenElse::eqvar(const var_t& v) const { return ite_like(v, get_args()); }
expr_t NotIfThenElse::eqvar(const var_t& v) const { return ite_like(~expr_t(v), get_args()); }

}  // namespace bxpr
