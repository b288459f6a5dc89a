// Exact two-level forms (CNF and DNF) by expansion, without auxiliary variables. Sizes grow
// exponentially (Xor of n arguments: 2^(n-1) clauses; distribution: the product of the set sizes)
// and no cut-off applies.
#include "bxpr/builders.h"
#include "bxpr/iterators.h"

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

// The lattice conversion shared by Or and And: convert the arguments (an Or's to DNF, an And's to
// CNF), flatten by simplification, read the sets, absorb, distribute where the target form is the
// dual of the operator, and rebuild.
expr_t lattice_convert(const Operator& op, bool is_or, form target)
{
    const expr_t s = need(need(op.transform([is_or](const expr_t& a) {
        return need(is_or ? a->to_dnf() : a->to_cnf());
    }))->simplify());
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

expr_t cnf_of(const expr_t& e) { return need(need(e)->to_cnf()); }
expr_t dnf_of(const expr_t& e) { return need(need(e)->to_dnf()); }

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

}  // namespace

expr_t Atom::to_cnf() const { return shared_from_this(); }
expr_t Atom::to_dnf() const { return shared_from_this(); }
expr_t Operator::to_cnf() const { return {}; }
expr_t Operator::to_dnf() const { return {}; }

expr_t Or::to_cnf() const { return lattice_convert(*this, true, form::cnf); }
expr_t Or::to_dnf() const { return lattice_convert(*this, true, form::dnf); }
expr_t And::to_cnf() const { return lattice_convert(*this, false, form::cnf); }
expr_t And::to_dnf() const { return lattice_convert(*this, false, form::dnf); }

expr_t Nor::to_cnf() const { return cnf_of(to_posop()); }
expr_t Nor::to_dnf() const { return dnf_of(to_posop()); }
expr_t Nand::to_cnf() const { return cnf_of(to_posop()); }
expr_t Nand::to_dnf() const { return dnf_of(to_posop()); }
expr_t Xnor::to_cnf() const { return cnf_of(to_posop()); }
expr_t Xnor::to_dnf() const { return dnf_of(to_posop()); }

expr_t Implies::to_cnf() const { return cnf_of(~get_args()[0] | get_args()[1]); }
expr_t Implies::to_dnf() const { return dnf_of(~get_args()[0] | get_args()[1]); }
expr_t NotImplies::to_cnf() const { return cnf_of(get_args()[0] & ~get_args()[1]); }
expr_t NotImplies::to_dnf() const { return dnf_of(get_args()[0] & ~get_args()[1]); }

expr_t IfThenElse::to_cnf() const
{
    const expr_vec& a = get_args();
    return cnf_of((~a[0] | a[1]) & (a[0] | a[2]));
}
expr_t IfThenElse::to_dnf() const
{
    const expr_vec& a = get_args();
    return dnf_of((a[0] & a[1]) | (~a[0] & a[2]));
}
expr_t NotIfThenElse::to_cnf() const
{
    const expr_vec& a = get_args();
    return cnf_of((~a[0] | ~a[1]) & (a[0] | ~a[2]));
}
expr_t NotIfThenElse::to_dnf() const
{
    const expr_vec& a = get_args();
    return dnf_of((a[0] & ~a[1]) | (~a[0] & ~a[2]));
}

expr_t Equal::to_cnf() const { return cnf_of(and_(pairwise(get_args(), or2_))); }
expr_t Equal::to_dnf() const { return dnf_of(and_(inverted_all(get_args())) | and_(get_args())); }
expr_t Unequal::to_cnf() const { return cnf_of(or_(inverted_all(get_args())) & or_(get_args())); }
expr_t Unequal::to_dnf() const { return dnf_of(or_(pairwise(get_args(), and2_))); }

expr_t Xor::to_cnf() const { return cnf_of(xor_expansion(get_args(), form::cnf)); }
expr_t Xor::to_dnf() const { return dnf_of(xor_expansion(get_args(), form::dnf)); }

}  // namespace bxpr
