// One-line text form of expressions: constants as one character, literals by name ("~" before a
// complement), operators as Name(arg, arg, ...). Shared nodes are written at each occurrence.
#include "bxpr/context.h"
#include "bxpr/expr.h"

namespace bxpr {

bool BaseExpr::to_string(std::string& s) const
{
    const expr_t self = shared_from_this();
    self->op_lsh(s);
    return !s.empty();
}

std::string BaseExpr::to_string_bind() const
{
    std::string s;
    to_string(s);
    return s;
}

void Atom::op_lsh(std::string&) const {}
void Zero::op_lsh(std::string& s) const { s += '0'; }
void One::op_lsh(std::string& s) const { s += '1'; }
void Logical::op_lsh(std::string& s) const { s += 'X'; }
void Illogical::op_lsh(std::string& s) const { s += '?'; }
void Variable::op_lsh(std::string& s) const { need_ctx()->get_name(s, get_id()); }

void Complement::op_lsh(std::string& s) const
{
    const auto ctx = need_ctx();
    s += '~';
    ctx->get_name(s, get_id());
}

void Operator::op_lsh(std::string& s) const
{
    s += opname_camel();
    s += '(';
    for (size_t i = 0; i < args.size(); ++i) {
        if (i)
            s += ", ";
        args[i]->to_string(s);
    }
    s += ')';
}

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
