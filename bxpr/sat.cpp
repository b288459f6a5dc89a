// sat(), equiv(), the per-class satisfiability answers and the model iterator.
#include "bxpr/sat.h"

#include "bxpr/array.h"
#include "bxpr/builders.h"
#include "bxpr/glu/solver.h"

namespace bxpr {
namespace {

// Negative budgets switch the core's limits off, and clearing the assumptions makes the answer
// depend on the clauses alone.
glu::lbool solve_without_limits(glu::Solver& s) {
    s.conflictBudget = -1;
    s.propagationBudget = -1;
    s.assumptions.clear();
    return s.solve_(true, false);
}

bool is_unknown(const expr_t& e) {
    const auto k = e->get_kind();
    return k == BaseExpr::LOG || k == BaseExpr::ILL;
}

// The variable node behind a literal, and whether the literal is its positive form.
var_t literal_var(const BaseExpr& e) {
    if (e.get_kind() == BaseExpr::VAR) return std::static_pointer_cast<const Variable>(e.shared_from_this());
    return std::static_pointer_cast<const Variable>(as_literal(e).abs());
}

// Contexts are compared by address, so the private context must stay alive while variables are
// tested against it.
bool has_aux_ctx(const var_t& v, const Context* aux) { return v->ctx_key() == aux; }

}  // namespace

// ----- per-class answers ------------------------------------------------------------------------

sat_result Atom::_sat() const { return {false, std::nullopt}; }
void Atom::sat_iter_init(sat_iter*) const {}

sat_result Zero::_sat() const { return {false, std::nullopt}; }
void Zero::sat_iter_init(sat_iter* it) const {
    it->valid = false;
    it->one_soln = false;
}

sat_result Unknown::_sat() const { return {false, std::nullopt}; }
void Unknown::sat_iter_init(sat_iter* it) const {
    it->valid = false;
    it->one_soln = false;
}

sat_result One::_sat() const { return {true, point_t{}}; }
void One::sat_iter_init(sat_iter* it) const {
    it->valid = true;
    it->one_soln = true;
}

sat_result Variable::_sat() const {
    return {true, point_t{{std::static_pointer_cast<const Variable>(shared_from_this()), one()}}};
}
// A lone literal has one point, so one_soln lets ++ end the iteration without asking the solver,
// which gets no clauses here.
void Variable::sat_iter_init(sat_iter* it) const {
    it->valid = true;
    it->one_soln = true;
    it->point.emplace(std::static_pointer_cast<const Variable>(shared_from_this()), one());
}

// Inverting a complement gives its variable, which must be 0 for the literal to hold.
sat_result Complement::_sat() const {
    const expr_t self = shared_from_this();
    const var_t x = std::static_pointer_cast<const Variable>(as_literal(~self));
    return {true, point_t{{x, zero()}}};
}
void Complement::sat_iter_init(sat_iter* it) const {
    const expr_t self = shared_from_this();
    it->valid = true;
    it->one_soln = true;
    it->point.emplace(std::static_pointer_cast<const Variable>(as_literal(~self)), zero());
}

// Encodes into a context and solver of its own and reads one model back. Variables of that context
// are left out of the point, and so is a variable whose model value is neither true nor false.
sat_result Operator::_sat() const {
    glu::Solver solver;
    auto ctx = std::make_shared<Context>();
    const expr_t cnf = tseytin(*ctx, "a");
    idx2var_t idx2var;
    encode_cmsat(idx2var, &solver, cnf);
    if (solve_without_limits(solver) != glu::l_True) return {false, std::nullopt};
    point_t point;
    for (int i = 0; i < solver.nVars(); ++i) {
        const var_t& v = idx2var.at(static_cast<uint32_t>(i));
        if (has_aux_ctx(v, ctx.get())) continue;
        const glu::lbool val = solver.model[static_cast<uint64_t>(i)];
        if (val == glu::l_False) point.emplace(v, zero());
        else if (val == glu::l_True) point.emplace(v, one());
    }
    return {true, std::move(point)};
}

// Context, solver and index map live in the iterator because later steps solve the same clauses
// again plus the blocking ones; get_soln then finds the first point.
void Operator::sat_iter_init(sat_iter* it) const {
    it->one_soln = false;
    const expr_t cnf = tseytin(*it->ctx, "a");
    encode_cmsat(it->idx2var, it->solver.get(), cnf);
    it->get_soln();
}

// Simplifying first lets constants and literals give their own answers; what is still an operator
// goes to the solver. A variable that simplification removes is missing from the point.
sat_result BaseExpr::sat() const { return simplify()->_sat(); }

// Two expressions are equivalent when no point makes their Xor true. A node equals itself even
// when unknown; otherwise an unknown side gives false.
bool BaseExpr::equiv(const expr_t& other) const {
    const expr_t self = shared_from_this();
    if (self == other) return true;
    if (is_unknown(simplify()) || is_unknown(need(other)->simplify())) return false;
    const expr_t x = self ^ other;
    // Unknown::_sat answers false, which the negation below would turn into "equivalent".
    if (is_unknown(x->simplify())) return false;
    return !x->sat().first;
}

// ----- clause hand-over -------------------------------------------------------------------------

void encode_cmsat(idx2var_t& idx2var, glu::Solver* solver, expr_t f) {
    need(f);
    const var_set support = f->support();
    // Literal table: ~v -> 2n, v -> 2n + 1, in support order; clause codes flip the lowest bit.
    std::map<const BaseExpr*, uint32_t> code;
    // Numbering starts at 0, so it matches the core's only if the solver has no variables yet;
    // idx2var must be empty too, as emplace keeps an old entry.
    uint32_t n = 0;
    for (const var_t& v : support) {
        const expr_t neg = ~expr_t(v);
        code.emplace(neg.get(), 2 * n);
        code.emplace(v.get(), 2 * n + 1);
        idx2var.emplace(n, v);
        ++n;
    }
    for (uint32_t i = 0; i < n; ++i) solver->newVar(true, true);

    // Adds one clause from the given items; constants: One satisfies, Zero and unknown drop out.
    auto add_clause = [&](const expr_t* items, size_t count) {
        solver->addBuffer.clear();
        for (size_t i = 0; i < count; ++i) {
            const BaseExpr& a = *items[i];
            const auto k = a.get_kind();
            // Returning here drops the whole clause; the next call clears the partly filled
            // buffer.
            if (k == BaseExpr::ONE) return;
            if (!is_literal_kind(k)) continue;
            const auto it = code.find(&a);
            uint32_t c;
            if (it != code.end()) {
                c = it->second;
            } else {
                // A literal node that is not the support's own (e.g. a complement made elsewhere).
                const var_t v = literal_var(a);
                c = code.at(v.get()) - (k == BaseExpr::COMP ? 1 : 0);
            }
            // The core puts the positive literal on the even number, the reverse of the table: for
            // n = 3, v goes from 7 to 6 and ~v from 6 to 7.
            solver->addBuffer.push(glu::Lit{static_cast<int>(c ^ 1u)});
        }
        solver->addClause_(solver->addBuffer);
    };

    const auto kind = f->get_kind();
    if (is_atom_kind(kind)) {
        add_clause(&f, 1);
        return;
    }
    const Operator& op = as_operator(*f);
    const expr_vec& args = op.get_args();
    // An Or is one clause; the loop below would make each of its literals a unit clause and so
    // read it as an And.
    if (kind == BaseExpr::OR) {
        add_clause(args.data(), args.size());
        return;
    }
    for (const expr_t& a : args) {
        if (a->get_kind() == BaseExpr::OR) {
            const expr_vec& lits = as_operator(*a).get_args();
            add_clause(lits.data(), lits.size());
        } else {
            add_clause(&a, 1);
        }
    }
}

// ----- model iterator ---------------------------------------------------------------------------

sat_iter::sat_iter() : ctx(std::make_shared<Context>()), solver(std::make_shared<glu::Solver>()) {}

sat_iter::sat_iter(const expr_t& f) : sat_iter() { need(f)->sat_iter_init(this); }

bool sat_iter::is_aux(const var_t& v) const { return has_aux_ctx(v, ctx.get()); }

sat_iter& sat_iter::operator++() {
    if (one_soln) {
        valid = false;
        point.clear();
    } else {
        get_soln();
    }
    return *this;
}

void sat_iter::get_soln() {
    point.clear();
    glu::Solver& s = *solver;
    valid = solve_without_limits(s) == glu::l_True;
    if (!valid) return;
    s.addBuffer.clear();
    for (int i = 0; i < s.nVars(); ++i) {
        const var_t& v = idx2var.at(static_cast<uint32_t>(i));
        // Auxiliary variables stay out of the blocking clause too, or the same point could come
        // back under other auxiliary values.
        if (is_aux(v)) continue;
        const glu::lbool val = s.model[static_cast<uint64_t>(i)];
        // Each literal pushed is the opposite of the model's value: a = 1, b = 0 adds (~a | b),
        // which rules out just this point.
        if (val == glu::l_False) {
            point.emplace(v, zero());
            s.addBuffer.push(glu::mkLit(i, false));
        } else if (val == glu::l_True) {
            point.emplace(v, one());
            s.addBuffer.push(glu::mkLit(i, true));
        }
    }
    // If none of the expression's own variables has a value, this clause is empty and the next
    // solve fails, ending the iteration.
    s.addClause_(s.addBuffer);
}

}  // namespace bxpr

namespace bxpr {

// Compares elements pairwise in iteration order and stops at the first pair that is not
// equivalent; two empty arrays are equivalent. The size test also keeps b within its array, since
// the loop checks a alone.
bool Array::equiv(const Array& other) const {
    if (size() != other.size()) return false;
    auto a = begin();
    auto b = other.begin();
    for (; a != end(); ++a, ++b)
        if (!need(*a)->equiv(*b)) return false;
    return true;
}

}  // namespace bxpr
