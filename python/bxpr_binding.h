#pragma once
// Shared pieces of the bxpr submodule: the const-node casters of every expression class and the
// trampoline through which Python subclasses of BaseExpr answer native virtual calls.
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "bxpr/sat.h"
#include "python/shared_holder_caster.h"
#include "python/trampoline_call.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

ZT_PYB_CONST_SHARED(bxpr::BaseExpr)
ZT_PYB_CONST_SHARED(bxpr::Atom)
ZT_PYB_CONST_SHARED(bxpr::Constant)
ZT_PYB_CONST_SHARED(bxpr::Known)
ZT_PYB_CONST_SHARED(bxpr::Zero)
ZT_PYB_CONST_SHARED(bxpr::One)
ZT_PYB_CONST_SHARED(bxpr::Unknown)
ZT_PYB_CONST_SHARED(bxpr::Logical)
ZT_PYB_CONST_SHARED(bxpr::Illogical)
ZT_PYB_CONST_SHARED(bxpr::Literal)
ZT_PYB_CONST_SHARED(bxpr::Complement)
ZT_PYB_CONST_SHARED(bxpr::Variable)
ZT_PYB_CONST_SHARED(bxpr::Operator)
ZT_PYB_CONST_SHARED(bxpr::NegativeOperator)
ZT_PYB_CONST_SHARED(bxpr::LatticeOperator)
ZT_PYB_CONST_SHARED(bxpr::Nor)
ZT_PYB_CONST_SHARED(bxpr::Nand)
ZT_PYB_CONST_SHARED(bxpr::Xnor)
ZT_PYB_CONST_SHARED(bxpr::Or)
ZT_PYB_CONST_SHARED(bxpr::And)
ZT_PYB_CONST_SHARED(bxpr::Xor)
ZT_PYB_CONST_SHARED(bxpr::Unequal)
ZT_PYB_CONST_SHARED(bxpr::Equal)
ZT_PYB_CONST_SHARED(bxpr::NotImplies)
ZT_PYB_CONST_SHARED(bxpr::Implies)
ZT_PYB_CONST_SHARED(bxpr::NotIfThenElse)
ZT_PYB_CONST_SHARED(bxpr::IfThenElse)

namespace zt::pyb {

// Python-overridable expression node: every virtual operation calls the Python method of the same
// name (restrict_, _sat, op_lsh, dot_node, dot_edge, insert_support_var, find_subop, sat_iter_init
// included). Arguments are converted anew for each call and nothing the method does to them is
// copied back. The native node does not keep its Python object alive.
class PyBaseExpr : public bxpr::BaseExpr {
public:
    using bxpr::BaseExpr::BaseExpr;

    uint32_t depth() const override { return call<uint32_t>("depth"); }
    uint32_t size() const override { return call<uint32_t>("size"); }
    bool is_cnf() const override { return call<bool>("is_cnf"); }
    bool is_dnf() const override { return call<bool>("is_dnf"); }
    bxpr::expr_t simplify() const override { return call<bxpr::expr_t>("simplify"); }
    bxpr::expr_t to_binop() const override { return call<bxpr::expr_t>("to_binop"); }
    bxpr::expr_t to_cnf() const override { return call<bxpr::expr_t>("to_cnf"); }
    bxpr::expr_t to_dnf() const override { return call<bxpr::expr_t>("to_dnf"); }
    bxpr::expr_t to_latop() const override { return call<bxpr::expr_t>("to_latop"); }
    bxpr::expr_t to_posop() const override { return call<bxpr::expr_t>("to_posop"); }
    bxpr::expr_t invert() const override { return call<bxpr::expr_t>("invert"); }
    bxpr::expr_t tseytin(bxpr::Context& ctx, const std::string& auxvarname) const override {
        forwarded_call f(this, "BaseExpr", "tseytin");
        return f(context_object(ctx), auxvarname).cast<bxpr::expr_t>();
    }
    bxpr::expr_t compose(const bxpr::subst_t& m) const override { return call<bxpr::expr_t>("compose", m); }
    bxpr::expr_t restrict_(const bxpr::point_t& p) const override { return call<bxpr::expr_t>("restrict_", p); }
    void op_lsh(std::string& s) const override { call_void("op_lsh", s); }
    void dot_node(std::string& s) const override { call_void("dot_node", s); }
    void dot_edge(std::string& s) const override { call_void("dot_edge", s); }
    bxpr::sat_result _sat() const override { return call<bxpr::sat_result>("_sat"); }
    void insert_support_var(bxpr::var_set& s) const override { call_void("insert_support_var", s); }
    bxpr::expr_t find_subop(bool& found, bxpr::Context& ctx, const std::string& auxvarname, uint32_t& index,
                            std::vector<bxpr::var2op_p>& records) const override {
        forwarded_call f(this, "BaseExpr", "find_subop");
        return f(found, context_object(ctx), auxvarname, index, records).cast<bxpr::expr_t>();
    }
    void sat_iter_init(bxpr::sat_iter* it) const override {
        forwarded_call f(this, "BaseExpr", "sat_iter_init");
        f(pybind11::cast(it, pybind11::return_value_policy::reference));
    }

private:
    template <class R, class... Args> R call(const char* name, const Args&... args) const {
        forwarded_call f(this, "BaseExpr", name);
        return f(args...).template cast<R>();
    }
    template <class... Args> void call_void(const char* name, const Args&... args) const {
        forwarded_call f(this, "BaseExpr", name);
        f(args...);
    }
    // The Python object of a shared context (the caller's own Context object when it has one),
    // else a copy.
    static pybind11::object context_object(bxpr::Context& ctx) {
        std::shared_ptr<bxpr::Context> shared = ctx.weak_from_this().lock();
        if (shared) return pybind11::cast(shared);
        return pybind11::cast(std::make_shared<bxpr::Context>(ctx));
    }
};

// The Array, iterator and builder part of the submodule, registered after the expression classes.
void bind_bxpr_arrays(pybind11::module_& m);

} // namespace zt::pyb
