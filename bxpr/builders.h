// Expression builders and operators. The plain builders fold only the empty and one-argument cases;
// the _s forms simplify the built expression. The 1 forms take a temporary list, the 2 forms an
// initializer list; all copy the list into the node. An empty handle among the arguments throws
// std::invalid_argument. No state, no locks: any thread may build at any time.
#pragma once

#include "bxpr/expr.h"

#include <initializer_list>

namespace bxpr {

using expr_list = std::initializer_list<expr_t>;

expr_t or_(const expr_vec& args);
expr_t and_(const expr_vec& args);
expr_t xor_(const expr_vec& args);
expr_t eq(const expr_vec& args);
expr_t nor(const expr_vec& args);
expr_t nand(const expr_vec& args);
expr_t xnor(const expr_vec& args);
expr_t neq(const expr_vec& args);
expr_t impl(const expr_t& p, const expr_t& q);
expr_t nimpl(const expr_t& p, const expr_t& q);
expr_t ite(const expr_t& s, const expr_t& d1, const expr_t& d0);
expr_t nite(const expr_t& s, const expr_t& d1, const expr_t& d0);
// At most one / exactly one of args true, as pairwise clauses (quadratic in the list length).
expr_t onehot0(const expr_vec& args);
expr_t onehot(const expr_vec& args);

expr_t or1(expr_vec&& args);
expr_t and1(expr_vec&& args);
expr_t xor1(expr_vec&& args);
expr_t eq1(expr_vec&& args);
expr_t onehot0a(expr_vec&& args);
expr_t onehot1(expr_vec&& args);

expr_t or2(expr_list args);
expr_t and2(expr_list args);
expr_t xor2(expr_list args);
expr_t eq2(expr_list args);
expr_t nor2(expr_list args);
expr_t nand2(expr_list args);
expr_t xnor2(expr_list args);
expr_t neq2(expr_list args);
expr_t onehot2(expr_list args);
expr_t onehot0b(expr_list args);

expr_t or_s(const expr_vec& args);
expr_t and_s(const expr_vec& args);
expr_t xor_s(const expr_vec& args);
expr_t eq_s(const expr_vec& args);
expr_t nor_s(const expr_vec& args);
expr_t nand_s(const expr_vec& args);
expr_t xnor_s(const expr_vec& args);
expr_t neq_s(const expr_vec& args);
expr_t impl_s(const expr_t& p, const expr_t& q);
expr_t nimpl_s(const expr_t& p, const expr_t& q);
expr_t ite_s(const expr_t& s, const expr_t& d1, const expr_t& d0);
expr_t nite_s(const expr_t& s, const expr_t& d1, const expr_t& d0);

expr_t or_s2(expr_list args);
expr_t and_s2(expr_list args);
expr_t xor_s2(expr_list args);
expr_t eq_s2(expr_list args);
expr_t nor_s2(expr_list args);
expr_t nand_s2(expr_list args);
expr_t xnor_s2(expr_list args);
expr_t neq_s2(expr_list args);

expr_t not_(const expr_t& x);
lit_t abs_(const lit_t& lit);

expr_t operator~(const expr_t& x);
expr_t operator|(const expr_t& a, const expr_t& b);
expr_t operator&(const expr_t& a, const expr_t& b);
expr_t operator^(const expr_t& a, const expr_t& b);

// Literal order: by the address of the context, then by literal id.
bool operator<(const lit_t& a, const lit_t& b);
struct lit_less {
    bool operator()(const lit_t& a, const lit_t& b) const { return a < b; }
};

}  // namespace bxpr
