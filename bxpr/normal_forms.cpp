// Exact two-level forms (CNF and DNF) by expansion, without auxiliary variables. Sizes grow
// exponentially (Xor of n arguments: 2^(n-1) clauses; distribution: the product of the set sizes)
// and no cut-off applies.
#include "bxpr/builders.h"
#include "bxpr/iterators.h"
#include "bxpr/walk_forms.h"

#include <set>

namespace bxpr {

namespace {

using lit_set = std::set<lit_t, lit_less>;
using set_list = std::vector<lit_set>;

// One literal set per argument of a two-level Or or And: a literal alone, an operator's arguments
// (each must be a literal), nothing for a constant.
set_list twolvl2clauses(const Operator& op)
{
    set_list out;
    out.reserve(op.get_args().size());
    for (const expr_t& a : op.get_args()) {
        lit_set s;
        const int32_t k = a->get_kind();
        if (is_literal_kind(k))
            s.insert(as_literal(a));
        else if (is_operator_kind(k))
            for (const expr_t& x : as_operator(*a).get_args())
                s.insert(as_literal(x));
        out.push_back(std::move(s));
    }
    return out;
}

// Removes every set that contains another (of two equal sets the later one); survivors keep their
// order. Sets are compared by one merged walk in literal order; literals that are not the same node
// but compare equal (equal ids of one context) count as different and the walk still advances.
set_list absorb(const set_list& in)
{
    const size_t n = in.size();
    if (n <= 1)
        return in;
    std::vector<bool> keep(n, true);
    bool changed = false;
    lit_less less;
    for (size_t i = 0; i + 1 < n; ++i) {
        if (!keep[i])
            continue;
        for (size_t j = i + 1; j < n; ++j) {
            const lit_set& si = in[i];
            const lit_set& sj = in[j];
            if (si.empty()) {
                keep[j] = false;
                changed = true;
                continue;
            }
            if (sj.empty()) {
                keep[i] = false;
                changed = true;
                break;
            }
            bool i_in_j = true, j_in_i = true;
            auto x = si.begin(), y = sj.begin();
            while (x != si.end() && y != sj.end()) {
                if (*x == *y) {
                    ++x;
                    ++y;
                } else if (less(*x, *y)) {
                    i_in_j = false;
                    ++x;
                } else {
                    j_in_i = false;
                    ++y;
                }
            }
            const bool i_end = x == si.end(), j_end = y == sj.end();
            if (i_end && i_in_j) {
                keep[j] = false;  // i lies within j (also when equal: the later one goes)
                changed = true;
            } else if (j_end && j_in_i) {
                keep[i] = false;
                changed = true;
                break;
            }
        }
    }
    if (!changed)
        return in;
    set_list out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i])
            out.push_back(in[i]);
    return out;
}

// Distribution: every set of the result takes one literal from each input set; pairs that would hold
// a literal and its complement are never formed.
set_list product(const set_list& c)
{
    set_list r(1);
    for (const lit_set& factor : c) {
        set_list next;
        for (const lit_set& t : r) {
            for (const lit_t& x : factor) {
                const lit_t nx = as_literal(~expr_t(x));
                if (t.count(nx))
                    continue;
                lit_set grown = t;
                grown.insert(x);
                next.push_back(std::move(grown));
            }
        }
        r = absorb(next);
    }
    return r;
}

enum class form { cnf, dnf };

expr_t join(form f, const expr_vec& parts) { return f == form::cnf ? and_(parts) : or_(parts); }
expr_t group(form f, const expr_vec& lits) { return f == form::cnf ? or_(lits) : and_(lits); }

// The end of the lattice conversion shared by Or and And, given the node with its arguments already
// converted (an Or's to DNF, an And's to CNF): flatten by simplification, read the sets, absorb,
// distribute where the target form is the dual of the operator, and rebuild.
expr_t lattice_finish(const expr_t& converted, bool is_or, form target)
{
    const expr_t s = need(need(converted)->simplify());
    if (!is_operator_kind(s->get_kind()))
        return s;
    const Operator& so = as_operator(*s);
    if (so.is_clause())
        return s;
    set_list sets = absorb(twolvl2clauses(so));
    if (is_or == (target == form::cnf))
        sets = product(sets);
    expr_vec parts;
    parts.reserve(sets.size());
    for (const lit_set& set : sets)
        parts.push_back(need(need(group(target, expr_vec(set.begin(), set.end())))->simplify()));
    return need(join(target, parts)->simplify());
}

expr_vec inverted_all(const expr_vec& a)
{
    expr_vec out;
    out.reserve(a.size());
    for (const expr_t& x : a)
        out.push_back(~x);
    return out;
}

// Two parts per pair i < j: first (~xi op xj), then (xi op ~xj).
expr_vec pairwise(const expr_vec& x, expr_t (*op)(const expr_t&, const expr_t&))
{
    expr_vec out;
    for (size_t i = 0; i + 1 < x.size(); ++i)
        for (size_t j = i + 1; j < x.size(); ++j) {
            out.push_back(op(~x[i], x[j]));
            out.push_back(op(x[i], ~x[j]));
        }
    return out;
}

expr_t or2_(const expr_t& a, const expr_t& b) { return a | b; }
expr_t and2_(const expr_t& a, const expr_t& b) { return a & b; }

// The points of the arguments' space with the wanted parity, each as a clause (CNF: an argument
// inverted where its coordinate is 1) or a term (DNF: inverted where it is 0).
expr_t xor_expansion(const expr_vec& x, form target)
{
    const bool want_parity = target == form::dnf;
    expr_vec parts;
    for (space_iter it(x.size()), end; it != end; ++it) {
        if (it.parity() != want_parity)
            continue;
        const std::vector<bool>& bits = *it;
        expr_vec lits;
        lits.reserve(x.size());
        for (size_t i = 0; i < x.size(); ++i)
            lits.push_back(bits[i] == (target == form::cnf) ? ~x[i] : x[i]);
        parts.push_back(group(target, lits));
    }
    return join(target, parts);
}

walk::step<expr_t> cnf_step(expr_t e);
walk::step<expr_t> dnf_step(expr_t e);

expr_t own_cnf(const BaseExpr& n) { return n.to_cnf(); }
expr_t own_dnf(const BaseExpr& n) { return n.to_dnf(); }

constexpr walk::form_walk CNF{cnf_step, own_cnf};
constexpr walk::form_walk DNF{dnf_step, own_dnf};

walk::step<expr_t> lattice_form(expr_t e, bool is_or, form f)
{
    const expr_t converted = co_await walk::rewrite_args(std::move(e), is_or ? DNF : CNF);
    co_return lattice_finish(converted, is_or, f);
}

// The two-level form of a native operator: Or and And convert their arguments to the form of the
// dual level and finish locally; the others take the form of an equivalent expression built over
// their arguments, stepwise too (the posop rewrite of a negated node runs as a walk of its own).
walk::step<expr_t> normal_form(expr_t e, form f)
{
    const walk::form_walk& self = f == form::cnf ? CNF : DNF;
    const bool cnf = f == form::cnf;
    const Operator& op = static_cast<const Operator&>(*e);
    const expr_vec& a = op.get_args();
    expr_t next;  // the expression whose form is the answer
    switch (e->get_kind()) {
    case BaseExpr::OR:
    case BaseExpr::AND: return lattice_form(e, e->get_kind() == BaseExpr::OR, f);
    case BaseExpr::NOR:
    case BaseExpr::NAND:
    case BaseExpr::XNOR: next = need(op.to_posop()); break;
    case BaseExpr::IMPL: next = ~a[0] | a[1]; break;
    case BaseExpr::NIMPL: next = a[0] & ~a[1]; break;
    case BaseExpr::ITE: next = cnf ? (~a[0] | a[1]) & (a[0] | a[2]) : (a[0] & a[1]) | (~a[0] & a[2]); break;
    case BaseExpr::NITE: next = cnf ? (~a[0] | ~a[1]) & (a[0] | ~a[2]) : (a[0] & ~a[1]) | (~a[0] & ~a[2]); break;
    case BaseExpr::EQ: next = cnf ? and_(pairwise(a, or2_)) : and_(inverted_all(a)) | and_(a); break;
    case BaseExpr::NEQ: next = cnf ? or_(inverted_all(a)) & or_(a) : or_(pairwise(a, and2_)); break;
    default: next = xor_expansion(a, f); break;  // XOR
    }
    return walk::rewrite(next, self);
}

walk::step<expr_t> cnf_step(expr_t e) { return normal_form(std::move(e), form::cnf); }
walk::step<expr_t> dnf_step(expr_t e) { return normal_form(std::move(e), form::dnf); }

expr_t run(const BaseExpr& e, form f) { return normal_form(e.shared_from_this(), f).run(); }

}  // namespace

expr_t Atom::to_cnf() const { return shared_from_this(); }
expr_t Atom::to_dnf() const { return shared_from_this(); }
expr_t Operator::to_cnf() const { return {}; }
expr_t Operator::to_dnf() const { return {}; }

#define BXPR_NORMAL_FORMS(cls)                                       \
    expr_t cls::to_cnf() const { return run(*this, form::cnf); }     \
    expr_t cls::to_dnf() const { return run(*this, form::dnf); }
BXPR_NORMAL_FORMS(Or)
BXPR_NORMAL_FORMS(And)
BXPR_NORMAL_FORMS(Nor)
BXPR_NORMAL_FORMS(Nand)
BXPR_NORMAL_FORMS(Xor)
BXPR_NORMAL_FORMS(Xnor)
BXPR_NORMAL_FORMS(Equal)
BXPR_NORMAL_FORMS(Unequal)
BXPR_NORMAL_FORMS(Implies)
BXPR_NORMAL_FORMS(NotImplies)
BXPR_NORMAL_FORMS(IfThenElse)
BXPR_NORMAL_FORMS(NotIfThenElse)
#undef BXPR_NORMAL_FORMS

}  // namespace bxpr
