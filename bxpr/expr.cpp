/*
 * Builds, measures, inverts, rebuilds and frees expression nodes, and supplies the shared
 * constants and checked casts. Operator constructors reject empty argument handles, so the later
 * walks dereference arguments without testing them. Depth and size run as walk steps, while
 * support and the destructor keep explicit stacks of their own. Literals find their opposite
 * polarity by id in the live Context, whereas the built-in operators invert by making a node of
 * the paired kind over the same arguments.
 */
#include "bxpr/expr.h"

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/walk.h"

#include <stdexcept>
#include <typeinfo>
#include <unordered_set>
#include <utility>

namespace bxpr {

namespace {

void check_kind(bool ok, const char* cls)
{
    if (!ok)
        throw std::invalid_argument(std::string("kind does not belong to class ") + cls);
}

bool is_constant_kind(int32_t k) { return k == BaseExpr::ZERO || k == BaseExpr::ONE || k == BaseExpr::LOG || k == BaseExpr::ILL; }

bool is_lit_class_kind(int32_t k) { return k == BaseExpr::COMP || k == BaseExpr::VAR; }

// Selects the even codes from 16 to 26: NAND (18) passes, while OR (17) fails on its low bit.
bool is_negative_op_kind(int32_t k) { return k >= BaseExpr::NOR && k <= BaseExpr::ITE && (k & 1) == 0; }

// Returns its input so that it can run inside the member initialiser of Operator, which puts the
// check before the arguments are copied into the node.
const expr_vec& checked_args(const expr_vec& args)
{
    for (const expr_t& a : args)
        need(a);
    return args;
}

}  // namespace

// ---- checked access -------------------------------------------------------------------------------

const expr_t& need(const expr_t& e)
{
    if (!e)
        throw std::invalid_argument("bxpr: an expression is required, got an empty handle");
    return e;
}

// The kind alone proves nothing about the class, because the BaseExpr constructor stores whatever
// kind it is given; hence the dynamic cast.
const Literal& as_literal(const BaseExpr& e)
{
    const auto* lit = dynamic_cast<const Literal*>(&e);
    if (!lit)
        throw std::invalid_argument("bxpr: node of kind " + std::to_string(e.get_kind()) + " is not a Literal");
    return *lit;
}

const Operator& as_operator(const BaseExpr& e)
{
    const auto* op = dynamic_cast<const Operator*>(&e);
    if (!op)
        throw std::invalid_argument("bxpr: node of kind " + std::to_string(e.get_kind()) + " is not an Operator");
    return *op;
}

// The reference overload throws on a mismatch, so the static cast is reached only for a real
// Literal. The result shares ownership with e.
lit_t as_literal(const expr_t& e)
{
    as_literal(*need(e));
    return std::static_pointer_cast<const Literal>(e);
}

op_t as_operator(const expr_t& e)
{
    as_operator(*need(e));
    return std::static_pointer_cast<const Operator>(e);
}

// ---- constructors ---------------------------------------------------------------------------------

BaseExpr::BaseExpr(Kind k) : kind(k) {}
BaseExpr::~BaseExpr() = default;

// Each level checks its own range after its bases have checked theirs. Known(LOG, false), for
// instance, passes Atom and Constant and is then rejected by Known.
Atom::Atom(Kind k) : BaseExpr(k) { check_kind(is_constant_kind(k) || is_lit_class_kind(k), "Atom"); }
Constant::Constant(Kind k) : Atom(k) { check_kind(is_constant_kind(k), "Constant"); }
Known::Known(Kind k, bool value) : Constant(k), val(value) { check_kind(k == ZERO || k == ONE, "Known"); }
Zero::Zero() : Known(ZERO, false) {}
One::One() : Known(ONE, true) {}
Unknown::Unknown(Kind k) : Constant(k) { check_kind(k == LOG || k == ILL, "Unknown"); }
Logical::Logical() : Unknown(LOG) {}
Illogical::Illogical() : Unknown(ILL) {}

// A null context is accepted here; the literal then has a null ordering key, and need_ctx throws
// when it is asked for the context.
Literal::Literal(Kind k, const std::shared_ptr<Context>& c, uint32_t i) : Atom(k), ctx(c), ctx_addr(c.get()), id(i)
{
    check_kind(is_lit_class_kind(k), "Literal");
}
Complement::Complement(const std::shared_ptr<Context>& c, uint32_t i) : Literal(COMP, c, i) {}
Variable::Variable(const std::shared_ptr<Context>& c, uint32_t i) : Literal(VAR, c, i) {}

// Arguments are checked before the kind, so a call that is wrong in both ways reports the empty
// handle.
Operator::Operator(Kind k, bool s, const expr_vec& a) : BaseExpr(k), simple(s), args(checked_args(a))
{
    check_kind(k >= NOR && k <= ITE, "Operator");
}

LatticeOperator::LatticeOperator(Kind k, bool s, const expr_vec& a) : Operator(k, s, a)
{
    check_kind(k == OR || k == AND, "LatticeOperator");
}
NegativeOperator::NegativeOperator(Kind k, bool s, const expr_vec& a) : Operator(k, s, a)
{
    check_kind(is_negative_op_kind(k), "NegativeOperator");
}

Or::Or(bool s, const expr_vec& a) : LatticeOperator(OR, s, a) {}
And::And(bool s, const expr_vec& a) : LatticeOperator(AND, s, a) {}
Nor::Nor(bool s, const expr_vec& a) : NegativeOperator(NOR, s, a) {}
Nand::Nand(bool s, const expr_vec& a) : NegativeOperator(NAND, s, a) {}
Xor::Xor(bool s, const expr_vec& a) : Operator(XOR, s, a) {}
Xnor::Xnor(bool s, const expr_vec& a) : NegativeOperator(XNOR, s, a) {}
Equal::Equal(bool s, const expr_vec& a) : Operator(EQ, s, a) {}
Unequal::Unequal(bool s, const expr_vec& a) : NegativeOperator(NEQ, s, a) {}
Implies::Implies(bool s, const expr_t& p, const expr_t& q) : Operator(IMPL, s, {p, q}) {}
NotImplies::NotImplies(bool s, const expr_t& p, const expr_t& q) : NegativeOperator(NIMPL, s, {p, q}) {}
IfThenElse::IfThenElse(bool s, const expr_t& c, const expr_t& d1, const expr_t& d0)
    : Operator(ITE, s, {c, d1, d0}) {}
NotIfThenElse::NotIfThenElse(bool s, const expr_t& c, const expr_t& d1, const expr_t& d0)
    : NegativeOperator(NITE, s, {c, d1, d0}) {}

// A chain built in a loop (x = x | v) would otherwise be freed by one nested destructor call per
// level. Arguments that this node owns alone are moved to an explicit stack, and their own uniquely
// owned operator arguments are taken out before each of them is released.
Operator::~Operator()
{
    expr_vec pending;
    auto take_unique = [&pending](expr_vec& from) {
        for (expr_t& a : from) {
            // A use count above one means another owner keeps the argument alive; dropping this
            // reference then frees nothing, so the handle can stay where it is.
            if (a && a.use_count() == 1 && is_operator_kind(a->get_kind())) {
                const auto* op = dynamic_cast<const Operator*>(a.get());
                // The cast gives null for a node with an operator kind but another class, which is
                // left to its own destructor. An operator without arguments has no chain below it
                // and needs no unstacking.
                if (op && !op->args.empty())
                    pending.push_back(std::move(a));
            }
        }
    };
    take_unique(args);
    while (!pending.empty()) {
        // For ((a | b) | c) | d with unshared operators, the outer node stacks (a | b) | c. The
        // loop pops that, moves a | b onto the stack, then releases the popped node, whose own
        // destructor finds just an emptied handle and c. Nested destructor calls therefore stay at
        // a fixed depth however long the chain is.
        expr_t node = std::move(pending.back());
        pending.pop_back();
        // The static cast relies on take_unique having stacked nothing but proven Operators.
        // Dropping const is tied to the use count of one: no other shared handle can see the
        // arguments being moved out.
        take_unique(const_cast<Operator*>(static_cast<const Operator*>(node.get()))->args);
    }
}

// ---- shared constants and identities --------------------------------------------------------------

std::shared_ptr<const Zero> zero()
{
    // A function-local static is built on the first call, under the language's own locking, so it
    // is also usable while other static objects are being initialised.
    static const std::shared_ptr<const Zero> _zero = std::make_shared<const Zero>();
    return _zero;
}
std::shared_ptr<const One> one()
{
    static const std::shared_ptr<const One> _one = std::make_shared<const One>();
    return _one;
}
std::shared_ptr<const Logical> logical()
{
    static const std::shared_ptr<const Logical> _log = std::make_shared<const Logical>();
    return _log;
}
std::shared_ptr<const Illogical> illogical()
{
    static const std::shared_ptr<const Illogical> _ill = std::make_shared<const Illogical>();
    return _ill;
}

// The identity leaves the other operands unchanged and the dominator decides the result: x | 0 = x
// and x | 1 = 1, with the roles swapped for And.
expr_t Or::identity() { return zero(); }
expr_t Or::dominator() { return one(); }
expr_t And::identity() { return one(); }
expr_t And::dominator() { return zero(); }
expr_t Xor::identity() { return zero(); }

// ---- depth, size, shape tests ---------------------------------------------------------------------

uint32_t Atom::depth() const { return 0; }
uint32_t Atom::size() const { return 1; }
// Both tests default to false, which Logical and Illogical keep. Zero overrides just the DNF test
// (a sum of no terms) and One just the CNF test (a product of no clauses); literals pass both.
bool Atom::is_cnf() const { return false; }
bool Atom::is_dnf() const { return false; }
bool Zero::is_dnf() const { return true; }
bool One::is_cnf() const { return true; }
bool Literal::is_cnf() const { return true; }
bool Literal::is_dnf() const { return true; }

// Compares the exact dynamic type, so a subclass of Or is not native even though its kind is OR.
// That sends walks to its virtual operations, which it may have overridden. Atoms end in the
// default case.
bool walk::is_native(const BaseExpr& e)
{
    const std::type_info& t = typeid(e);
    switch (e.get_kind()) {
    case BaseExpr::OR: return t == typeid(Or);
    case BaseExpr::AND: return t == typeid(And);
    case BaseExpr::NOR: return t == typeid(Nor);
    case BaseExpr::NAND: return t == typeid(Nand);
    case BaseExpr::XOR: return t == typeid(Xor);
    case BaseExpr::XNOR: return t == typeid(Xnor);
    case BaseExpr::EQ: return t == typeid(Equal);
    case BaseExpr::NEQ: return t == typeid(Unequal);
    case BaseExpr::IMPL: return t == typeid(Implies);
    case BaseExpr::NIMPL: return t == typeid(NotImplies);
    case BaseExpr::ITE: return t == typeid(IfThenElse);
    case BaseExpr::NITE: return t == typeid(NotIfThenElse);
    default: return false;
    }
}

namespace {

// Depth (or size) of an argument: stepwise for native operators, else its own operation.
walk::step<uint32_t> measure(const BaseExpr& e, bool depth);

// Depth is one more than the deepest argument; size is one plus the sum of the argument sizes. For
// x | (y & z) the And has depth 1 and size 3, so the Or has depth 2 and size 1 + 1 + 3 = 5. A
// shared node is counted once per reference, not once per node.
walk::step<uint32_t> measure_operator(const Operator& op, bool depth)
{
    uint32_t r = depth ? 0 : 1;
    for (const expr_t& a : op.get_args()) {
        const uint32_t v = co_await measure(*a, depth);
        if (!depth)
            r += v;
        else if (v > r)
            r = v;
    }
    co_return depth ? r + 1 : r;
}

// Not a coroutine itself: it returns either the stepwise walk or a step made from the node's own
// answer. The static cast depends on is_native having matched one of the operator classes.
walk::step<uint32_t> measure(const BaseExpr& e, bool depth)
{
    if (walk::is_native(e))
        return measure_operator(static_cast<const Operator&>(e), depth);
    return walk::step<uint32_t>(depth ? e.depth() : e.size());
}

}  // namespace

// Starts at measure_operator rather than measure. For a subclass that inherits depth(), measure
// would call depth() again and the two would recurse without end.
uint32_t Operator::depth() const { return measure_operator(*this, true).run(); }
uint32_t Operator::size() const { return measure_operator(*this, false).run(); }

bool Operator::is_cnf() const { return false; }
bool Operator::is_dnf() const { return false; }

// An empty argument list counts as a clause, while a constant argument makes the answer false.
bool Operator::is_clause() const
{
    for (const expr_t& a : args)
        if (!is_literal_kind(a->get_kind()))
            return false;
    return true;
}

namespace {

// Every argument a literal, or a node of kind `nested` whose arguments are all literals.
bool two_level(const expr_vec& args, int32_t nested)
{
    for (const expr_t& a : args) {
        const int32_t k = a->get_kind();
        if (is_literal_kind(k))
            continue;
        // With nested = AND, (a & b) | c passes, but (a & (b | c)) | d fails because the inner And
        // is not made of literals alone. The kind is compared first, so as_operator runs just on
        // nodes of the nested kind.
        if (k != nested || !as_operator(*a).is_clause())
            return false;
    }
    return true;
}

}  // namespace

// An Or of literals is a single clause and hence CNF already; a | (b & c) is DNF but not CNF. And
// mirrors both rules.
bool Or::is_cnf() const { return is_clause(); }
bool Or::is_dnf() const { return two_level(get_args(), AND); }
bool And::is_cnf() const { return two_level(get_args(), OR); }
bool And::is_dnf() const { return is_clause(); }

// ---- support --------------------------------------------------------------------------------------

void Atom::insert_support_var(var_set&) const {}
// support() visits the arguments itself, so an operator has nothing of its own to add.
void Operator::insert_support_var(var_set&) const {}

void Variable::insert_support_var(var_set& s) const
{
    s.insert(std::static_pointer_cast<const Variable>(shared_from_this()));
}

// Complement 6 looks up literal 7, so x and its complement contribute one entry to the set. With
// no live context this throws.
void Complement::insert_support_var(var_set& s) const
{
    if (auto v = std::dynamic_pointer_cast<const Variable>(need_ctx()->get_lit(get_id() + 1)))
        s.insert(std::move(v));
}

var_set BaseExpr::support() const
{
    var_set s;
    // This handle keeps the root, and through it the nodes below, alive while the sets hold raw
    // pointers.
    const expr_t self = shared_from_this();
    std::unordered_set<const BaseExpr*> seen{self.get()};
    std::vector<const BaseExpr*> stack{self.get()};
    while (!stack.empty()) {
        const BaseExpr* n = stack.back();
        stack.pop_back();
        n->insert_support_var(s);
        if (!is_operator_kind(n->get_kind()))
            continue;
        for (const expr_t& a : as_operator(*n).get_args())
            if (seen.insert(a.get()).second)
                stack.push_back(a.get());
    }
    return s;
}

uint32_t BaseExpr::degree() const { return static_cast<uint32_t>(support().size()); }

// ---- literals -------------------------------------------------------------------------------------

std::shared_ptr<Context> Literal::need_ctx() const
{
    std::shared_ptr<Context> c = ctx.lock();
    if (!c)
        throw std::logic_error("bxpr literal " + std::to_string(id) + " has no live context");
    return c;
}

lit_t Literal::abs() const { return {}; }
// A variable answers with its own handle and needs no live context, whereas a complement has to
// look its partner up.
lit_t Variable::abs() const { return std::static_pointer_cast<const Literal>(shared_from_this()); }
lit_t Complement::abs() const { return need_ctx()->get_lit(get_id() + 1); }

// ---- inversion ------------------------------------------------------------------------------------

expr_t Atom::invert() const { return {}; }
// An empty handle is the answer of an operator class that does not override this; the twelve
// built-in classes all do.
expr_t Operator::invert() const { return {}; }
expr_t Zero::invert() const { return one(); }
expr_t One::invert() const { return zero(); }
// The negation of an unknown value is still unknown, so these constants return themselves.
expr_t Logical::invert() const { return shared_from_this(); }
expr_t Illogical::invert() const { return shared_from_this(); }
// The pair differs by one: complement 6 gives 7, and variable 7 gives 6. After remove_var the
// lookup finds nothing and the result is an empty handle.
expr_t Complement::invert() const { return need_ctx()->get_lit(get_id() + 1); }
expr_t Variable::invert() const { return need_ctx()->get_lit(get_id() - 1); }

// Negation switches to the paired class and does not push inward: inverting a | b gives Nor(a, b),
// not an And of complements. The argument nodes are shared and the simple flag carries over.
expr_t Or::invert() const { return std::make_shared<const Nor>(get_simple(), get_args()); }
expr_t Nor::invert() const { return std::make_shared<const Or>(get_simple(), get_args()); }
expr_t And::invert() const { return std::make_shared<const Nand>(get_simple(), get_args()); }
expr_t Nand::invert() const { return std::make_shared<const And>(get_simple(), get_args()); }
expr_t Xor::invert() const { return std::make_shared<const Xnor>(get_simple(), get_args()); }
expr_t Xnor::invert() const { return std::make_shared<const Xor>(get_simple(), get_args()); }
expr_t Equal::invert() const { return std::make_shared<const Unequal>(get_simple(), get_args()); }
expr_t Unequal::invert() const { return std::make_shared<const Equal>(get_simple(), get_args()); }
expr_t Implies::invert() const
{
    return std::make_shared<const NotImplies>(get_simple(), get_args()[0], get_args()[1]);
}
expr_t NotImplies::invert() const
{
    return std::make_shared<const Implies>(get_simple(), get_args()[0], get_args()[1]);
}
expr_t IfThenElse::invert() const
{
    const expr_vec& a = get_args();
    return std::make_shared<const NotIfThenElse>(get_simple(), a[0], a[1], a[2]);
}
expr_t NotIfThenElse::invert() const
{
    const expr_vec& a = get_args();
    return std::make_shared<const IfThenElse>(get_simple(), a[0], a[1], a[2]);
}

// ---- rebuilding -----------------------------------------------------------------------------------

namespace {

// Must run before the callers index the vector, since operator[] does not check bounds. It tests
// the lower limit only; entries past the first n are not read.
void need_arity(const expr_vec& args, size_t n, const char* cls)
{
    if (args.size() < n)
        throw std::invalid_argument(std::string(cls) + " needs " + std::to_string(n) + " arguments");
}

}  // namespace

expr_t Operator::from_args(const expr_vec&) const { return {}; }
// The receiver supplies nothing but its class. The simple flag restarts at false because new
// arguments can make a simplified node reducible again, for example when one becomes a constant.
expr_t Or::from_args(const expr_vec& a) const { return std::make_shared<const Or>(false, a); }
expr_t And::from_args(const expr_vec& a) const { return std::make_shared<const And>(false, a); }
expr_t Nor::from_args(const expr_vec& a) const { return std::make_shared<const Nor>(false, a); }
expr_t Nand::from_args(const expr_vec& a) const { return std::make_shared<const Nand>(false, a); }
expr_t Xor::from_args(const expr_vec& a) const { return std::make_shared<const Xor>(false, a); }
expr_t Xnor::from_args(const expr_vec& a) const { return std::make_shared<const Xnor>(false, a); }
expr_t Equal::from_args(const expr_vec& a) const { return std::make_shared<const Equal>(false, a); }
expr_t Unequal::from_args(const expr_vec& a) const { return std::make_shared<const Unequal>(false, a); }
expr_t Implies::from_args(const expr_vec& a) const
{
    need_arity(a, 2, "Implies");
    return std::make_shared<const Implies>(false, a[0], a[1]);
}
expr_t NotImplies::from_args(const expr_vec& a) const
{
    need_arity(a, 2, "NotImplies");
    return std::make_shared<const NotImplies>(false, a[0], a[1]);
}
expr_t IfThenElse::from_args(const expr_vec& a) const
{
    need_arity(a, 3, "IfThenElse");
    return std::make_shared<const IfThenElse>(false, a[0], a[1], a[2]);
}
expr_t NotIfThenElse::from_args(const expr_vec& a) const
{
    need_arity(a, 3, "NotIfThenElse");
    return std::make_shared<const NotIfThenElse>(false, a[0], a[1], a[2]);
}

// ---- method forms ---------------------------------------------------------------------------------

expr_t BaseExpr::not_() const { return invert(); }
// These forms put this node first in the list, so a.or_p(b) and b.or_p(a) pass their operands in
// opposite orders.
expr_t BaseExpr::or_p(const expr_t& other) const { return or_({shared_from_this(), other}); }
expr_t BaseExpr::and_p(const expr_t& other) const { return and_({shared_from_this(), other}); }
expr_t BaseExpr::xor_p(const expr_t& other) const { return xor_({shared_from_this(), other}); }

}  // namespace bxpr
