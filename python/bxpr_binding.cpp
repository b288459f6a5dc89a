// Submodule bxpr: node kinds, the variable table and the expression class tree.
#include "python/bxpr_binding.h"

#include "bxpr/array.h"
#include "bxpr/builders.h"
#include "python/registration.h"

#include <pybind11/stl.h>

#include <string>
#include <string_view>

namespace py = pybind11;
using bxpr::expr_t;
using bxpr::expr_vec;
using bxpr::var_t;
using K = bxpr::BaseExpr::Kind;

namespace zt::pyb {
namespace {

using const_vec = std::vector<std::shared_ptr<const bxpr::Constant>>;

// The enum is registered without export_values(), so Python reaches its members as Kind.ZERO and
// so on, not as names of the module itself. A constructor that takes a kind wants such a member;
// pybind11 does not turn a plain int into one.
void bind_kind(py::module_& m) {
    py::enum_<K>(m, "Kind")
        .value("ZERO", K::ZERO)
        .value("ONE", K::ONE)
        .value("LOG", K::LOG)
        .value("ILL", K::ILL)
        .value("COMP", K::COMP)
        .value("VAR", K::VAR)
        .value("NOR", K::NOR)
        .value("OR", K::OR)
        .value("NAND", K::NAND)
        .value("AND", K::AND)
        .value("XNOR", K::XNOR)
        .value("XOR", K::XOR)
        .value("NEQ", K::NEQ)
        .value("EQ", K::EQ)
        .value("NIMPL", K::NIMPL)
        .value("IMPL", K::IMPL)
        .value("NITE", K::NITE)
        .value("ITE", K::ITE);
}

void bind_context(py::module_& m) {
    // The shared_ptr holder is what lets shared_ctx work: a Context built from Python is owned by
    // a shared pointer at once, so shared_from_this() succeeds on it. With pybind11's default
    // unique_ptr holder the literal constructors below would throw std::bad_weak_ptr.
    // PyBaseExpr::context_object relies on the same ownership to hand a Python override the
    // caller's own object instead of a copy.
    py::class_<bxpr::Context, std::shared_ptr<bxpr::Context>>(m, "Context")
        .def(py::init<>())
        .def("get_var", &bxpr::Context::get_var)
        .def("remove_var", &bxpr::Context::remove_var)
        // The name goes into a temporary copy of the text; only the flag reaches the caller.
        .def("get_name", [](const bxpr::Context& c, std::string text, uint32_t id) { return c.get_name(text, id); })
        .def("get_lit", &bxpr::Context::get_lit);
}

// Registers again on a subclass the named operations of the node (self narrowed to T); each calls
// the node's own virtual implementation.
template <class T, class C> void def_ops(C& cls, std::initializer_list<std::string_view> names) {
    // A name must match one branch exactly. An unknown one throws while the classes are being
    // registered, so a misspelt entry in a list below shows up at once instead of leaving a method
    // silently absent.
    for (std::string_view n : names) {
        // An owned string is needed because c_str() must end in a null, which a string_view does
        // not promise. It may die at the end of the iteration, since pybind11 duplicates the name
        // when it defines the function.
        const std::string name(n);
        // Defining a name on a subclass hides the parent's entry there; pybind11 does not chain
        // overloads across classes. The result stays the same either way, because the call on e is
        // virtual. What changes is the class that owns the attribute and the self type in its
        // signature.
        if (n == "depth") cls.def(name.c_str(), [](const T& e) { return e.depth(); });
        else if (n == "size") cls.def(name.c_str(), [](const T& e) { return e.size(); });
        else if (n == "is_cnf") cls.def(name.c_str(), [](const T& e) { return e.is_cnf(); });
        else if (n == "is_dnf") cls.def(name.c_str(), [](const T& e) { return e.is_dnf(); });
        else if (n == "simplify") cls.def(name.c_str(), [](const T& e) { return e.simplify(); });
        else if (n == "to_binop") cls.def(name.c_str(), [](const T& e) { return e.to_binop(); });
        else if (n == "to_cnf") cls.def(name.c_str(), [](const T& e) { return e.to_cnf(); });
        else if (n == "to_dnf") cls.def(name.c_str(), [](const T& e) { return e.to_dnf(); });
        else if (n == "to_latop") cls.def(name.c_str(), [](const T& e) { return e.to_latop(); });
        else if (n == "to_posop") cls.def(name.c_str(), [](const T& e) { return e.to_posop(); });
        else if (n == "tseytin")
            cls.def(name.c_str(), [](const T& e, bxpr::Context& c, const std::string& p) { return e.tseytin(c, p); });
        else if (n == "compose") cls.def(name.c_str(), [](const T& e, const bxpr::subst_t& s) { return e.compose(s); });
        else if (n == "restrict")
            cls.def(name.c_str(), [](const T& e, const bxpr::point_t& p) { return e.restrict_(p); });
        else throw std::logic_error("bxpr binding: unknown operation " + name);
    }
}

// Shared by __bytes__, which passes the text on as raw bytes, and __str__, which sends it through
// python_text first. __repr__ bypasses this helper and leaves the decoding to pybind11, which
// expects UTF-8.
std::string node_text(const bxpr::BaseExpr& e) { return e.to_string_bind(); }

// The live context of a literal constructor argument; a context not owned by a shared pointer
// cannot be referred to weakly.
std::shared_ptr<bxpr::Context> shared_ctx(bxpr::Context& c) { return c.shared_from_this(); }

// The reflected operators are bound to the same methods as the direct ones, so self is the left
// operand of the native call in both: for x ^ node, when Python falls back to node.__rxor__(x),
// the call is node.xor_p(x). The operand order of the result can therefore differ from the source
// expression.
void bind_base_expr(py::module_& m) {
    // Naming PyBaseExpr as the alias class makes pybind11 build that trampoline for instances of
    // Python subclasses, so native virtual calls reach their methods. The Python method names need
    // care: "restrict" is what callers use, but it runs the virtual restrict_, and the trampoline
    // looks for an override called "restrict_".
    py::class_<bxpr::BaseExpr, PyBaseExpr, std::shared_ptr<bxpr::BaseExpr>>(m, "BaseExpr")
        .def(py::init<K>())
        .def_property_readonly("kind", &bxpr::BaseExpr::get_kind)
        .def("get_kind", &bxpr::BaseExpr::get_kind)
        .def("__bytes__", [](const bxpr::BaseExpr& e) { return py::bytes(node_text(e)); })
        .def("__str__", [](const bxpr::BaseExpr& e) { return python_text(node_text(e)); })
        .def("__repr__", &bxpr::BaseExpr::to_string_bind)
        .def("to_string", [](const bxpr::BaseExpr& e, std::string s) { return e.to_string(s); })
        .def("to_dot", [](const bxpr::BaseExpr& e, std::string s) { return e.to_dot(s); })
        .def("__invert__", &bxpr::BaseExpr::invert)
        .def("not_", &bxpr::BaseExpr::not_)
        .def("invert", &bxpr::BaseExpr::invert)
        .def("__or__", &bxpr::BaseExpr::or_p)
        .def("__ror__", &bxpr::BaseExpr::or_p)
        .def("__and__", &bxpr::BaseExpr::and_p)
        .def("__rand__", &bxpr::BaseExpr::and_p)
        .def("__xor__", &bxpr::BaseExpr::xor_p)
        .def("__rxor__", &bxpr::BaseExpr::xor_p)
        .def("__add__", &bxpr::BaseExpr::add_p)
        .def("__radd__", &bxpr::BaseExpr::add_p)
        .def("__mul__", &bxpr::BaseExpr::mul_p)
        .def("__rmul__", &bxpr::BaseExpr::mul_p)
        .def("depth", &bxpr::BaseExpr::depth)
        .def("size", &bxpr::BaseExpr::size)
        .def("is_cnf", &bxpr::BaseExpr::is_cnf)
        .def("is_dnf", &bxpr::BaseExpr::is_dnf)
        .def("simplify", &bxpr::BaseExpr::simplify)
        .def("to_binop", &bxpr::BaseExpr::to_binop)
        .def("to_cnf", &bxpr::BaseExpr::to_cnf)
        .def("to_dnf", &bxpr::BaseExpr::to_dnf)
        .def("to_latop", &bxpr::BaseExpr::to_latop)
        .def("to_posop", &bxpr::BaseExpr::to_posop)
        .def("to_nnf", &bxpr::BaseExpr::to_nnf)
        .def("tseytin", &bxpr::BaseExpr::tseytin)
        .def("compose", &bxpr::BaseExpr::compose)
        .def("restrict", &bxpr::BaseExpr::restrict_)
        .def("restrict2", &bxpr::BaseExpr::restrict2)
        .def("sat", &bxpr::BaseExpr::sat)
        .def("equiv", &bxpr::BaseExpr::equiv)
        .def("support", &bxpr::BaseExpr::support)
        .def("degree", &bxpr::BaseExpr::degree)
        .def("expand", &bxpr::BaseExpr::expand)
        .def("smoothing", &bxpr::BaseExpr::smoothing)
        .def("consensus", &bxpr::BaseExpr::consensus)
        .def("derivative", &bxpr::BaseExpr::derivative);
}

// Fixes the holder for the whole tree. pybind11 refuses to register a class whose holder kind
// differs from its base's, so a class declared without shared_ptr here would fail at registration.
template <class T, class Base> using node_class = py::class_<T, Base, std::shared_ptr<T>>;

// Parents are registered before their children because pybind11 rejects a base type it does not
// know yet. Moving a class above its base breaks the registration, even though the C++ still
// compiles.
void bind_atoms(py::module_& m) {
    node_class<bxpr::Atom, bxpr::BaseExpr> atom(m, "Atom");
    atom.def(py::init<K>());
    // compose and restrict are left out here, so Atom inherits those entries from BaseExpr until
    // Constant, Complement and Variable register their own.
    def_ops<bxpr::Atom>(atom, {"depth", "size", "is_cnf", "is_dnf", "simplify", "to_binop", "to_cnf", "to_dnf",
                               "to_latop", "to_posop", "tseytin"});

    node_class<bxpr::Constant, bxpr::Atom> constant(m, "Constant");
    constant.def(py::init<K>());
    def_ops<bxpr::Constant>(constant, {"compose", "restrict"});

    // The class_ object is just a handle to the Python type, which the module keeps, so a
    // temporary is enough when nothing more is defined on the class.
    node_class<bxpr::Known, bxpr::Constant>(m, "Known").def(py::init<K, bool>());
    node_class<bxpr::Zero, bxpr::Known> zero(m, "Zero");
    zero.def(py::init<>());
    // Zero gets its own is_dnf and One its own is_cnf; the opposite test is found on Atom.
    // Zero().is_cnf() thus goes through Atom's entry and still ends in the node's virtual is_cnf.
    def_ops<bxpr::Zero>(zero, {"is_dnf"});
    node_class<bxpr::One, bxpr::Known> one(m, "One");
    one.def(py::init<>());
    def_ops<bxpr::One>(one, {"is_cnf"});

    node_class<bxpr::Unknown, bxpr::Constant>(m, "Unknown").def(py::init<K>());
    node_class<bxpr::Logical, bxpr::Unknown>(m, "Logical").def(py::init<>());
    node_class<bxpr::Illogical, bxpr::Unknown>(m, "Illogical").def(py::init<>());

    node_class<bxpr::Literal, bxpr::Atom> literal(m, "Literal");
    // The factory takes the Context by reference and turns it into a shared pointer before
    // building the node. The returned shared_ptr becomes the instance's holder.
    literal.def(py::init([](K k, bxpr::Context& c, uint32_t id) { return std::make_shared<bxpr::Literal>(k, shared_ctx(c), id); }))
        .def("__abs__", &bxpr::Literal::abs);
    def_ops<bxpr::Literal>(literal, {"is_cnf", "is_dnf"});
    literal.def("get_ctx", &bxpr::Literal::get_ctx).def("get_id", &bxpr::Literal::get_id);

    node_class<bxpr::Complement, bxpr::Literal> comp(m, "Complement");
    // Complement and Variable take no kind, unlike Literal: the arguments are (context, id), not
    // (kind, context, id).
    comp.def(py::init([](bxpr::Context& c, uint32_t id) { return std::make_shared<bxpr::Complement>(shared_ctx(c), id); }));
    def_ops<bxpr::Complement>(comp, {"compose", "restrict"});
    node_class<bxpr::Variable, bxpr::Literal> var(m, "Variable");
    var.def(py::init([](bxpr::Context& c, uint32_t id) { return std::make_shared<bxpr::Variable>(shared_ctx(c), id); }));
    def_ops<bxpr::Variable>(var, {"compose", "restrict"});
}

// Registers an operator that takes a flag and a vector of operands. The class_ is returned by
// value, which copies a reference to the same Python type, so the caller can go on adding methods
// to it.
template <class T, class Base> node_class<T, Base> nary(py::module_& m, const char* name) {
    node_class<T, Base> c(m, name);
    c.def(py::init<bool, const expr_vec&>());
    return c;
}

void bind_operators(py::module_& m) {
    node_class<bxpr::Operator, bxpr::BaseExpr> op(m, "Operator");
    // get_args goes through a lambda because its deduced return type is a value: Python receives a
    // copy of the arguments, and changing that copy leaves the node as it was.
    op.def(py::init<K, bool, const expr_vec&>())
        .def("get_simple", &bxpr::Operator::get_simple)
        .def("get_args", [](const bxpr::Operator& o) { return o.get_args(); });
    def_ops<bxpr::Operator>(op, {"depth", "size", "is_cnf", "is_dnf", "simplify", "tseytin", "compose", "restrict"});
    op.def("is_clause", &bxpr::Operator::is_clause);

    // The five conversions to_binop, to_latop, to_cnf, to_dnf and to_posop are split between
    // family and leaf. NegativeOperator registers two and its leaves three; LatticeOperator
    // registers one and Or and And four; the classes directly under Operator register all five
    // themselves.
    node_class<bxpr::NegativeOperator, bxpr::Operator> neg(m, "NegativeOperator");
    neg.def(py::init<K, bool, const expr_vec&>());
    def_ops<bxpr::NegativeOperator>(neg, {"to_binop", "to_latop"});
    node_class<bxpr::LatticeOperator, bxpr::Operator> lat(m, "LatticeOperator");
    lat.def(py::init<K, bool, const expr_vec&>());
    def_ops<bxpr::LatticeOperator>(lat, {"to_latop"});

    // The explicit string_view elements make auto deduce the initializer_list type def_ops takes;
    // bare literals would give a list of const char*, which does not convert. The backing array
    // lives as long as this variable, so the list can be passed repeatedly within the function.
    const auto negative_ops = {std::string_view("to_cnf"), std::string_view("to_dnf"), std::string_view("to_posop")};
    auto nor = nary<bxpr::Nor, bxpr::NegativeOperator>(m, "Nor");
    def_ops<bxpr::Nor>(nor, negative_ops);
    auto nand = nary<bxpr::Nand, bxpr::NegativeOperator>(m, "Nand");
    def_ops<bxpr::Nand>(nand, negative_ops);
    auto xnor = nary<bxpr::Xnor, bxpr::NegativeOperator>(m, "Xnor");
    def_ops<bxpr::Xnor>(xnor, negative_ops);
    auto neq = nary<bxpr::Unequal, bxpr::NegativeOperator>(m, "Unequal");
    def_ops<bxpr::Unequal>(neq, negative_ops);

    auto or_ = nary<bxpr::Or, bxpr::LatticeOperator>(m, "Or");
    def_ops<bxpr::Or>(or_, {"is_cnf", "is_dnf", "to_binop", "to_cnf", "to_dnf", "to_posop"});
    or_.def_static("identity", &bxpr::Or::identity).def_static("dominator", &bxpr::Or::dominator);
    auto and_ = nary<bxpr::And, bxpr::LatticeOperator>(m, "And");
    def_ops<bxpr::And>(and_, {"is_cnf", "is_dnf", "to_binop", "to_cnf", "to_dnf", "to_posop"});
    and_.def_static("identity", &bxpr::And::identity).def_static("dominator", &bxpr::And::dominator);
    const auto positive_ops = {std::string_view("to_binop"), std::string_view("to_cnf"), std::string_view("to_dnf"),
                               std::string_view("to_latop"), std::string_view("to_posop")};
    auto xor_ = nary<bxpr::Xor, bxpr::Operator>(m, "Xor");
    def_ops<bxpr::Xor>(xor_, positive_ops);
    // No dominator is bound here: exclusive or has no absorbing value, since x XOR 0 is x and x
    // XOR 1 is the complement of x.
    xor_.def_static("identity", &bxpr::Xor::identity);
    auto eq = nary<bxpr::Equal, bxpr::Operator>(m, "Equal");
    def_ops<bxpr::Equal>(eq, positive_ops);

    // From here on the operand count is fixed, two for the implications and three for the
    // if-then-else forms. The operands are separate parameters, so nary does not fit, and a wrong
    // count is a TypeError at the call.
    node_class<bxpr::NotImplies, bxpr::NegativeOperator> nimpl(m, "NotImplies");
    nimpl.def(py::init<bool, const expr_t&, const expr_t&>());
    def_ops<bxpr::NotImplies>(nimpl, negative_ops);
    node_class<bxpr::Implies, bxpr::Operator> impl(m, "Implies");
    impl.def(py::init<bool, const expr_t&, const expr_t&>());
    def_ops<bxpr::Implies>(impl, positive_ops);
    node_class<bxpr::NotIfThenElse, bxpr::NegativeOperator> nite(m, "NotIfThenElse");
    nite.def(py::init<bool, const expr_t&, const expr_t&, const expr_t&>());
    def_ops<bxpr::NotIfThenElse>(nite, negative_ops);
    node_class<bxpr::IfThenElse, bxpr::Operator> ite(m, "IfThenElse");
    ite.def(py::init<bool, const expr_t&, const expr_t&, const expr_t&>());
    def_ops<bxpr::IfThenElse>(ite, positive_ops);
}

} // namespace

// bind_base_expr must precede bind_atoms and bind_operators, whose classes derive from BaseExpr.
// Kind and Context come first because pybind11 writes signature texts when a function is defined,
// and a type not registered by then appears under its C++ name.
void pybind_submodule_bxpr(py::module_& m) {
    note_python_thread();
    bind_kind(m);
    bind_context(m);
    bind_base_expr(m);
    bind_atoms(m);
    bind_operators(m);
    bind_bxpr_arrays(m);
}

} // namespace zt::pyb
