/*
 * Reduces expressions to simplified nodes, arguments before operators. Operator::simplify returns
 * an already flagged node at once and otherwise starts simplify_step, whose walk simplifies the
 * arguments and hands them to simplify_rule; that picks implies_rule, ite_rule or an argument set,
 * or inverts the result of the positive partner. A set takes its arguments one by one through
 * insert, which folds constants and complementary literals, and reduce then yields a constant, a
 * single argument or an operator built with the simple flag.
 */
#include "bxpr/simplify.h"

#include "bxpr/builders.h"
#include "bxpr/walk_forms.h"

namespace bxpr {

expr_t Atom::simplify() const { return shared_from_this(); }

namespace {

bool is(const expr_t& e, BaseExpr::Kind k) { return e->get_kind() == k; }

// Both literals and a is the inversion of b.
bool complementary(const expr_t& a, const expr_t& b)
{
    return is_literal_kind(a->get_kind()) && is_literal_kind(b->get_kind()) && b->invert() == a;
}

// Implies over simplified arguments.
expr_t implies_rule(const expr_t& p, const expr_t& q)
{
    // The order of the tests ranks the constants: ILL wins over everything, then a deciding
    // constant wins over LOG. So 0 => LOG is 1, while a => LOG is LOG.
    if (is(p, BaseExpr::ILL) || is(q, BaseExpr::ILL))
        return illogical();
    if (is(p, BaseExpr::ZERO) || is(q, BaseExpr::ONE))
        return one();
    if (is(p, BaseExpr::ONE))
        return q;
    if (is(q, BaseExpr::ZERO))
        return need(p->invert());
    if (is(p, BaseExpr::LOG) || is(q, BaseExpr::LOG))
        return logical();
    if (p == q)
        return one();
    if (complementary(p, q))
        return q;
    return std::make_shared<const Implies>(true, p, q);
}

// IfThenElse over simplified arguments. The operators built here have simplified arguments, so
// their own simplification is one level deep.
expr_t ite_rule(const expr_t& s, const expr_t& d1, const expr_t& d0)
{
    auto simp = [](const expr_t& e) { return need(e)->simplify(); };
    if (is(s, BaseExpr::ILL) || is(d1, BaseExpr::ILL) || is(d0, BaseExpr::ILL))
        return illogical();
    // A constant selector is settled before LOG is looked for, so a LOG in the branch not taken
    // has no effect.
    if (is(s, BaseExpr::ZERO))
        return d0;
    if (is(s, BaseExpr::ONE))
        return d1;
    // With one constant branch the choice becomes an And or an Or: s ? 0 : d0 is ~s & d0. The new
    // node is simplified because the pair may fold further, as with d0 = s, where it gives 0.
    if (is(d1, BaseExpr::ZERO)) {
        if (is(d0, BaseExpr::ZERO))
            return zero();
        if (is(d0, BaseExpr::ONE))
            return need(s->invert());
        return simp(and_({~s, d0}));
    }
    if (is(d1, BaseExpr::ONE)) {
        if (is(d0, BaseExpr::ZERO))
            return s;
        if (is(d0, BaseExpr::ONE))
            return one();
        return simp(or_({s, d0}));
    }
    if (is(d0, BaseExpr::ZERO))
        return simp(and_({s, d1}));
    if (is(d0, BaseExpr::ONE))
        return simp(or_({~s, d1}));
    if (is(d0, BaseExpr::LOG) || is(d1, BaseExpr::LOG))
        return logical();
    // Equal branches make the selector irrelevant, so this must precede the LOG test on s: LOG ? a
    // : a is a.
    if (d1 == d0)
        return d1;
    if (is(s, BaseExpr::LOG))
        return logical();
    if (s == d1)
        return simp(or_({s, d0}));
    if (s == d0)
        return simp(and_({s, d1}));
    return std::make_shared<const IfThenElse>(true, s, d1, d0);
}

walk::step<expr_t> simplify_step(expr_t e);

expr_t own_simplify(const BaseExpr& n) { return n.simplify(); }

// A native operator is simplified stepwise unless already simplified; any other node by its own
// simplify().
walk::step<expr_t> simplify_child(expr_t e)
{
    if (static_cast<const Operator&>(*e).get_simple())
        return walk::step<expr_t>(std::move(e));
    return simplify_step(std::move(e));
}

constexpr walk::form_walk S{simplify_child, own_simplify};

// The node's own rule over its simplified arguments.
expr_t simplify_rule(const expr_vec& s, const expr_t& e, int)
{
    switch (e->get_kind()) {
    case BaseExpr::OR: return OrArgSet(s, true).reduce();
    case BaseExpr::AND: return AndArgSet(s, true).reduce();
    case BaseExpr::XOR: return XorArgSet(s, true).reduce();
    case BaseExpr::EQ: return EqArgSet(s, true).reduce();
    case BaseExpr::IMPL: return implies_rule(s[0], s[1]);
    case BaseExpr::ITE: return ite_rule(s[0], s[1], s[2]);
    // Negated operators simplify their positive partner and invert the result; inversion keeps the
    // simple flag, so the result is again flagged simple.
    default: return need(s[0]->invert());
    }
}

// One native operator, whatever its simple flag: arguments first, then the node's own rule.
walk::step<expr_t> simplify_step(expr_t e)
{
    const Operator& op = static_cast<const Operator&>(*e);
    switch (e->get_kind()) {
    case BaseExpr::OR:
    case BaseExpr::AND:
    case BaseExpr::XOR:
    case BaseExpr::EQ:
    case BaseExpr::IMPL:
    case BaseExpr::ITE: return walk::combine(op.get_args(), S, simplify_rule, e);
    // Nor(a, 0) is walked as Or(a, 0), which gives a; simplify_rule then inverts that to ~a.
    default: return walk::combine({need(op.invert())}, S, simplify_rule, e);
    }
}

expr_t run_simplify(const Operator& op) { return simplify_step(op.shared_from_this()).run(); }

}  // namespace

expr_t Operator::simplify() const
{
    if (simple)
        return shared_from_this();
    return walk::is_native(*this) ? run_simplify(*this) : _simplify();
}

expr_t Operator::_simplify() const { return {}; }
// The overrides go to run_simplify and not back to simplify(), which would call _simplify() again
// without end for a node that is_native refuses.
expr_t NegativeOperator::_simplify() const { return run_simplify(*this); }
expr_t Or::_simplify() const { return run_simplify(*this); }
expr_t And::_simplify() const { return run_simplify(*this); }
expr_t Xor::_simplify() const { return run_simplify(*this); }
expr_t Equal::_simplify() const { return run_simplify(*this); }
expr_t Implies::_simplify() const { return run_simplify(*this); }
expr_t IfThenElse::_simplify() const { return run_simplify(*this); }

// ---- argument sets --------------------------------------------------------------------------------

long ArgSet::find(const BaseExpr* node) const
{
    // held_ counts the entries of args by node, but only once the list has grown to
    // c_counted_from. While it is in use a miss is answered without a scan; while it is empty the
    // scan alone decides.
    if (!held_.empty() && held_.find(node) == held_.end())
        return -1;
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

void ArgSet::append(const expr_t& x)
{
    args.push_back(x);
    // Once in use, held_ must follow each change to args. On reaching the limit it is built from
    // the whole list, because earlier entries were not counted.
    if (!held_.empty()) {
        ++held_[x.get()];
    } else if (args.size() == c_counted_from) {
        for (const expr_t& a : args)
            ++held_[a.get()];
    }
}

void ArgSet::erase_at(long i)
{
    if (!held_.empty()) {
        const auto at = held_.find(args[static_cast<size_t>(i)].get());
        // Counts that reach zero are removed, so held_ is empty again when args is, and counting
        // restarts at the limit.
        if (--at->second == 0)
            held_.erase(at);
    }
    args.erase(args.begin() + i);
}

void ArgSet::clear_args()
{
    args.clear();
    held_.clear();
}

void ArgSet::insert_all(const expr_vec& list, bool simplified)
{
    for (const expr_t& a : list)
        insert(simplified ? need(a) : need(a->simplify()));
}

// state only rises: 0 is no unknown so far, 1 is LOG, 2 is ILL. True tells the caller to skip the
// argument; after a LOG, a later ILL still raises the state.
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

LatticeArgSet::LatticeArgSet(const expr_vec& list, BaseExpr::Kind kind, const expr_t& id, const expr_t& dom,
                             bool simplified)
    : op_kind(kind), identity(id), dominator(dom)
{
    // Runs in this constructor because insert is defined at this level; insert reads op_kind,
    // identity and dominator, so they must be set first.
    insert_all(list, simplified);
}

// state is 0 while nothing but identities was seen, 1 with arguments held, 2 after LOG, 3 once the
// dominator is certain and 4 after ILL.
void LatticeArgSet::insert(const expr_t& x)
{
    const BaseExpr::Kind k = x->get_kind();
    if (state == 4)
        return;
    if (k == BaseExpr::ILL) {
        state = 4;
        return;
    }
    // Only an ILL can still change the result, so nested operators of the same kind are searched
    // for one.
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
    // Arguments are still gathered after a LOG, because a complementary pair can yet decide the
    // result: LOG | a | ~a is 1.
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
    append(x);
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

OrArgSet::OrArgSet(const expr_vec& list, bool simplified)
    : LatticeArgSet(list, BaseExpr::OR, Or::identity(), Or::dominator(), simplified) {}
expr_t OrArgSet::to_op() const { return std::make_shared<const Or>(true, args); }

AndArgSet::AndArgSet(const expr_vec& list, bool simplified)
    : LatticeArgSet(list, BaseExpr::AND, And::identity(), And::dominator(), simplified) {}
expr_t AndArgSet::to_op() const { return std::make_shared<const And>(true, args); }

XorArgSet::XorArgSet(const expr_vec& list, bool simplified) { insert_all(list, simplified); }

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
    // x ^ x is 0, so a repeated node removes the one held: Xor(a, b, a) leaves b. A literal and
    // its complement make 1, so that pair goes too but flips the parity.
    long i = find(x.get());
    if (i >= 0) {
        erase_at(i);
        return;
    }
    i = find_complement(x);
    if (i >= 0) {
        erase_at(i);
        parity = !parity;
        return;
    }
    // Nested arguments go through insert so that they cancel against those held; an Xnor is an
    // inverted Xor and adds one flip.
    if (k == BaseExpr::XOR || k == BaseExpr::XNOR) {
        for (const expr_t& a : as_operator(*x).get_args())
            insert(a);
        if (k == BaseExpr::XNOR)
            parity = !parity;
        return;
    }
    append(x);
}

expr_t XorArgSet::reduce() const
{
    if (state == 1)
        return logical();
    if (state == 2)
        return illogical();
    expr_t y = args.empty() ? expr_t(zero()) : args.size() == 1 ? args[0] : to_op();
    // The flips collected during insertion are applied once, here; a true parity leaves y as it
    // is.
    return parity ? y : y->invert();
}

expr_t XorArgSet::to_op() const { return std::make_shared<const Xor>(true, args); }

EqArgSet::EqArgSet(const expr_vec& list, bool simplified) { insert_all(list, simplified); }

void EqArgSet::insert(const expr_t& x)
{
    const BaseExpr::Kind k = x->get_kind();
    if (unknown_step(state, k))
        return;
    // Once both constants are present the arguments no longer matter and are dropped. Inserting
    // goes on, since a LOG or ILL still overrides: reduce tests state first, so Equal(0, 1, LOG)
    // is LOG.
    if (k == BaseExpr::ZERO) {
        has_zero = true;
        if (has_one)
            clear_args();
        return;
    }
    if (k == BaseExpr::ONE) {
        has_one = true;
        if (has_zero)
            clear_args();
        return;
    }
    // A literal and its complement always differ, which has the same effect as meeting both
    // constants.
    if (find_complement(x) >= 0) {
        has_zero = has_one = true;
        clear_args();
        return;
    }
    append(x);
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
    // Being equal to 0 means that all are 0, so Equal(0, a, b) is ~(a | b); with 1 instead it is a
    // & b. A constant with no other argument gives 1.
    if (has_zero)
        return n == 0 ? expr_t(one()) : need(need(or_(args)->invert())->simplify());
    if (has_one)
        return n == 0 ? expr_t(one()) : need(and_(args)->simplify());
    return n <= 1 ? expr_t(one()) : to_op();
}

expr_t EqArgSet::to_op() const { return std::make_shared<const Equal>(true, args); }

}  // namespace bxpr
