// One-line text form of expressions: constants as one character, literals by name ("~" before a
// complement), operators as Name(arg, arg, ...). Shared nodes are written at each occurrence.
// The DOT document declares each distinct node once, in post-order, then writes the edges from
// each argument to its operator.
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "bxpr/iterators.h"
#include "bxpr/walk.h"

#include <cstdint>

namespace bxpr {

// Appends to s without clearing it. The result tells whether s holds any text at all, so text
// already there before the call makes it true. self keeps the node alive while it is being
// written.
bool BaseExpr::to_string(std::string& s) const
{
    const expr_t self = shared_from_this();
    self->op_lsh(s);
    return !s.empty();
}

// Starts from an empty string, so the flag from to_string would only say whether the node wrote
// something; it is dropped here.
std::string BaseExpr::to_string_bind() const
{
    std::string s;
    to_string(s);
    return s;
}

// Writes nothing, so an atom that doesn't override this leaves the string as it was.
void Atom::op_lsh(std::string&) const {}
void Zero::op_lsh(std::string& s) const { s += '0'; }
void One::op_lsh(std::string& s) const { s += '1'; }
void Logical::op_lsh(std::string& s) const { s += 'X'; }
void Illogical::op_lsh(std::string& s) const { s += '?'; }
void Variable::op_lsh(std::string& s) const { need_ctx()->get_name(s, get_id()); }

void Complement::op_lsh(std::string& s) const
{
    // The context is fetched before the '~' is appended, so an exception there leaves no lone '~'
    // in s.
    const auto ctx = need_ctx();
    s += '~';
    ctx->get_name(s, get_id());
}

// Native operators below are written from an explicit stack of (operator, next argument); any other
// node writes itself.
void Operator::op_lsh(std::string& s) const
{
    // next is the index of the argument to write next. op can be a raw pointer because each
    // operator is owned by its parent's args, up to the node being written.
    struct frame {
        const Operator* op;
        size_t next;
    };
    std::vector<frame> stack{{this, 0}};
    // Every operator on the stack already has its "Name(" in s and still lacks its ")", so the
    // root's is written before the loop. Or(a, And(b, c)) writes "Or(", "a", ", ", "And(", "b", ",
    // ", "c" and then one ")" for each popped frame. An operator with no arguments gives "Or()".
    s += opname_camel();
    s += '(';
    while (!stack.empty()) {
        frame& f = stack.back();
        const expr_vec& a = f.op->args;
        if (f.next == a.size()) {
            s += ')';
            stack.pop_back();
            continue;
        }
        // The separator goes before every argument but the first, so none trails before the ")".
        if (f.next)
            s += ", ";
        // next moves on before a nested operator is pushed, so the parent resumes at the following
        // argument once that frame is popped.
        const BaseExpr& x = *a[f.next++];
        if (walk::is_native(x)) {
            const auto& op = static_cast<const Operator&>(x);
            s += op.opname_camel();
            s += '(';
            stack.push_back({&op, 0});  // f is not used after this
        } else {
            x.to_string(s);
        }
    }
}

// ---- DOT ------------------------------------------------------------------------------------------

namespace {

// " n<key>": the node's address in decimal, an identifier that stays the same for every
// occurrence of the node and is valid whatever the variable names are.
void append_id(std::string& s, const BaseExpr* e)
{
    // The leading space also separates this statement from the one before, since the callers write
    // none.
    s += " n";
    s += std::to_string(reinterpret_cast<std::uintptr_t>(e));
}

// Escapes quotes and backslashes, which would otherwise end or alter the quoted DOT label: a"b
// becomes a\"b. Other characters are copied as they are.
void append_escaped(std::string& s, const std::string& text)
{
    for (char c : text) {
        if (c == '"' || c == '\\')
            s += '\\';
        s += c;
    }
}

void append_box(std::string& s, const BaseExpr* e, const std::string& label)
{
    append_id(s, e);
    s += " [label=\"";
    append_escaped(s, label);
    s += "\",shape=box];";
}

// Gives the bare name for a Complement too; its dot_node adds the '~'.
std::string name_of(const Literal& lit)
{
    std::string name;
    lit.need_ctx()->get_name(name, lit.get_id());
    return name;
}

}  // namespace

bool BaseExpr::to_dot(std::string& s) const
{
    const expr_t self = shared_from_this();
    // Edges run from argument to operator, so with rankdir=BT the arguments are drawn below and
    // the root on top.
    s += "graph { rankdir=BT;";
    for (dfs_iter it(self), end; it != end; ++it)
        (*it)->dot_node(s);
    // The second walk starts only after all nodes are declared, so every edge joins nodes that
    // already have their label and shape.
    for (dfs_iter it(self), end; it != end; ++it)
        (*it)->dot_edge(s);
    s += " }";
    return !s.empty();
}

void Atom::dot_node(std::string&) const {}
// Atoms have no arguments, hence no edges of their own; the operators that use them write those.
void Atom::dot_edge(std::string&) const {}
void Zero::dot_node(std::string& s) const { append_box(s, this, "0"); }
void One::dot_node(std::string& s) const { append_box(s, this, "1"); }
void Logical::dot_node(std::string& s) const { append_box(s, this, "X"); }
void Illogical::dot_node(std::string& s) const { append_box(s, this, "?"); }
void Variable::dot_node(std::string& s) const { append_box(s, this, name_of(*this)); }
void Complement::dot_node(std::string& s) const { append_box(s, this, "~" + name_of(*this)); }

void Operator::dot_node(std::string& s) const
{
    append_id(s, this);
    s += " [label=\"";
    append_escaped(s, opname_compact());
    s += "\",shape=circle];";
}

void Operator::dot_edge(std::string& s) const
{
    // One edge is written per argument position, so an argument that stands twice in the list gets
    // two parallel edges.
    for (const expr_t& a : args) {
        append_id(s, a.get());
        s += " --";
        append_id(s, this);
        s += ';';
    }
}

// Fallback for operators without a name of their own: op_lsh would write just the parenthesised
// arguments.
std::string Operator::opname_camel() const { return {}; }
std::string Operator::opname_compact() const { return {}; }
std::string Or::opname_camel() const { return "Or"; }
std::string Or::opname_compact() const { return "or"; }
std::string Nor::opname_camel() const { return "Nor"; }
std::string Nor::opname_compact() const { return "~or"; }
std::string And::opname_camel() const { return "And"; }
std::string And::opname_compact() const { return "and"; }
std::string Nand::opname_camel() const { return "Nand"; }
std::string Nand::opname_compact() const { return "~and"; }
std::string Xor::opname_camel() const { return "Xor"; }
std::string Xor::opname_compact() const { return "xor"; }
std::string Xnor::opname_camel() const { return "Xnor"; }
std::string Xnor::opname_compact() const { return "~xor"; }
std::string Equal::opname_camel() const { return "Equal"; }
std::string Equal::opname_compact() const { return "eq"; }
std::string Unequal::opname_camel() const { return "Unequal"; }
std::string Unequal::opname_compact() const { return "~eq"; }
std::string Implies::opname_camel() const { return "Implies"; }
std::string Implies::opname_compact() const { return "impl"; }
std::string NotImplies::opname_camel() const { return "NotImplies"; }
std::string NotImplies::opname_compact() const { return "~impl"; }
std::string IfThenElse::opname_camel() const { return "IfThenElse"; }
std::string IfThenElse::opname_compact() const { return "ite"; }
std::string NotIfThenElse::opname_camel() const { return "NotIfThenElse"; }
std::string NotIfThenElse::opname_compact() const { return "~ite"; }

}  // namespace bxpr
