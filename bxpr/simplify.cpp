#include "bxpr/simplify.h"

#include "bxpr/builders.h"

namespace bxpr {

expr_t Atom::simplify() const { return shared_from_this(); }

expr_t Operator::simplify() const
{
    if (simple)
        return shared_from_this();
    return _simplify();
}

expr_t Operator::_simplify() const { return {}; }

// Negated operators simplify their positive partner and invert the result; inversion keeps the
// simple flag, so the result is again flagged simple.
expr_t NegativeOperator::_simplify() const
{
    return need(need(need(invert())->simplify())->invert());
}

expr_t Or::_simplify() const { return OrArgSet(get_args()).reduce(); }
expr_t And::_simplify() const { return AndArgSet(get_args()).reduce(); }
expr_t Xor::_simplify() const { return XorArgSet(get_args()).reduce(); }
expr_t Equal::_simplify() const { return EqArgSet(get_args()).reduce(); }

namespace {

bool is(const expr_t& e, BaseExpr::Kind k) { return e->get_kind() == k; }

// Both literals and a is the inversion of b.
bool complementary(const expr_t& a, const expr_t& b)
{
    return is_literal_kind(a->get_kind()) && is_literal_kind(b->get_kind()) && b->invert() == a;
}

}  // namespace

expr_t Implies::_simplify() const
{
    const expr_t p = need(get_args()[0]->simplify());
    const expr_t q = need(get_args()[1]->simplify());
    if (is(p, ILL) || is(q, ILL))
        return illogical();
    if (is(p, ZERO) || is(q, ONE))
        return one();
    if (is(p, ONE))
        return q;
    if (is(q, ZERO))
        return need(p->invert());
    if (is(p, LOG) || is(q, LOG))
        return logical();
    if (p == q)
        return one();
    if (complementary(p, q))
        return q;
    return std::make_shared<const Implies>(true, p, q);
}

expr_t IfThenElse::_simplify() const
{
    const expr_t s = need(get_args()[0]->simplify());
    const expr_t d1 = need(get_args()[1]->simplify());
    const expr_t d0 = need(get_args()[2]->simplify());
    auto simp = [](const expr_t& e) { return need(e)->simplify(); };
    if (is(s, ILL) || is(d1, ILL) || is(d0, ILL))
        return illogical();
    if (is(s, ZERO))
        return d0;
    if (is(s, ONE))
        return d1;
    if (is(d1, ZERO)) {
        if (is(d0, ZERO))
            return zero();
        if (is(d0, ONE))
            return need(s->invert());
        return simp(and_({~s, d0}));
    }
    if (is(d1, ONE)) {
        if (is(d0, ZERO))
            return s;
        if (is(d0, ONE))
            return one();
        return simp(or_({s, d0}));
    }
    if (is(d0, ZERO))
        return simp(and_({s, d1}));
    if (is(d0, ONE))
        return simp(or_({~s, d1}));
    if (is(d0, LOG) || is(d1, LOG))
        return logical();
    if (d1 == d0)
        return d1;
    if (is(s, LOG))
        return logical();
    if (s == d1)
        return simp(or_({s, d0}));
    if (s == d0)
        return simp(and_({s, d1}));
    return std::make_shared<const IfThenElse>(true, s, d1, d0);
}

// ---- argument sets --------------------------------------------------------------------------------

long ArgSet::find(const BaseExpr* node) const
{
    for (size_t i = 0; i < args.size(); ++i)
        if (args[i].get() == node)
            return static_cast<long>(i);
    return -1;
}

long ArgSet::find_complement(const expr_t& x) const
{
    if (!is_literal_kind(x->get_kind()))
        return -1;
    const expr_t inv = x->invert();
    return inv ? find(inv.get()) : -1;
}

void ArgSet::insert_all(const expr_vec& list)
{
    for (const expr_t& a : list)
        insert(need(a->simplify()));
}

bool ArgSet::unknown_step(int32_t& state, BaseExpr::Kind k)
{
    if (state == 2)
        return true;
    if (k == BaseExpr::ILL) {
        state = 2;
        return true;
    }
    if (state == 1)
        return true;
    if (k == BaseExpr::LOG) {
        state = 1;
        return true;
    }
    return false;
}

LatticeArgSet::LatticeArgSet(const expr_vec& list, BaseExpr::Kind kind, const expr_t& id, const expr_t& dom)
    : op_kind(kind), identity(id), dominator(dom)
{
    insert_all(list);
}

void LatticeArgSet::insert(const expr_t& x)
{
    const BaseExpr::Kind k = x->get_kind();
    if (state == 4)
        return;
    if (k == BaseExpr::ILL) {
        state = 4;
        return;
    }
    if (state == 3) {
        if (k == op_kind)
            for (const expr_t& a : as_operator(*x).get_args())
                insert(a);
        return;
    }
    if (k == dominator->get_kind() || find_complement(x) >= 0) {
        state = 3;
        return;
    }
    if (k == BaseExpr::LOG && state != 2) {
        state = 2;
        return;
    }
    if (k == op_kind) {
        for (const expr_t& a : as_operator(*x).get_args())
            insert(a);
        return;
    }
    if (k == identity->get_kind())
        return;
    args.push_back(x);
    if (state == 0)
        state = 1;
}

expr_t LatticeArgSet::reduce() const
{
    switch (state) {
    case 0: return identity;
    case 1: return args.size() == 1 ? args[0] : to_op();
    case 2: return logical();
    case 3: return dominator;
    default: return illogical();
    }
}

OrArgSet::OrArgSet(const expr_vec& list) : LatticeArgSet(list, BaseExpr::OR, Or::identity(), Or::dominator()) {}
expr_t OrArgSet::to_op() const { return std::make_shared<const Or>(true, args); }

AndArgSet::AndArgSet(const expr_vec& list) : LatticeArgSet(list, BaseExpr::AND, And::identity(), And::dominator()) {}
expr_t AndArgSet::to_op() const { return std::make_shared<const And>(true, args); }

XorArgSet::XorArgSet(const expr_vec& list) { insert_all(list); }

void XorArgSet::insert(const expr_t& x)
{
    const BaseExpr::Kind k = x->get_kind();
    if (unknown_step(state, k))
        return;
    if (k < 4) {
        if (k != BaseExpr::ZERO)
            parity = !parity;
        return;
    }
    long i = find(x.get());
    if (i >= 0) {
        args.erase(args.begin() + i);
        return;
    }
    i = find_complement(x);
    if (i >= 0) {
        args.erase(args.begin() + i);
        parity = !parity;
        return;
    }
    if (k == BaseExpr::XOR || k == BaseExpr::XNOR) {
        for (const expr_t& a : as_operator(*x).get_args())
            insert(a);
        if (k == BaseExpr::XNOR)
            parity = !parity;
        return;
    }
    args.push_back(x);
}

expr_t XorArgSet::reduce() const
{
    if (state == 1)
        return logical();
    if (state == 2)
        return illogical();
    expr_t y = args.empty() ? expr_t(zero()) : args.size() == 1 ? args[0] : to_op();
    return parity ? y : y->invert();
}

expr_t XorArgSet::to_op() const { return std::make_shared<const Xor>(true, args); }

EqArgSet::EqArgSet(const expr_vec& list) { insert_all(list); }

void EqArgSet::insert(const expr_t& x)
{
    const BaseExpr::Kind k = x->get_kind();
    if (unknown_step(state, k))
        return;
    if (k == BaseExpr::ZERO) {
        has_zero = true;
        if (has_one)
            args.clear();
        return;
    }
    if (k == BaseExpr::ONE) {
        has_one = true;
        if (has_zero)
            args.clear();
        return;
    }
    if (find_complement(x) >= 0) {
        has_zero = has_one = true;
        args.clear();
        return;
    }
    args.push_back(x);
}

expr_t EqArgSet::reduce() const
{
    if (state == 1)
        return logical();
    if (state == 2)
        return illogical();
    const size_t n = args.size();
    if (has_zero && has_one)
        return zero();
    if (has_zero)
        return n == 0 ? expr_t(one()) : need(need(or_(args)->invert())->simplify());
    if (has_one)
        return n == 0 ? expr_t(one()) : need(and_(args)->simplify());
    return n <= 1 ? expr_t(one()) : to_op();
}

expr_t EqArgSet::to_op() const { return std::make_shared<const Equal>(true, args); }

}  // namespace bxpr
