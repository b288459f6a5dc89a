// Satisfiability through the embedded CDCL core: the model iterator and the clause hand-over.
//
// An operator is Tseytin-encoded into a private context (its auxiliary variables never appear in a
// point), its clauses are given to a glu::Solver, and models are read back over the expression's own
// variables. Copies of an iterator share its core and its private context (both by shared pointer),
// so a copy still recognises the auxiliary variables and keeps iterating correctly.
#pragma once

#include "bxpr/context.h"
#include "bxpr/expr.h"

#include <map>
#include <memory>

namespace glu {
class Solver;
}

namespace bxpr {

// Core variable number -> the expression variable it stands for.
using idx2var_t = std::map<uint32_t, var_t>;

// Creates one core variable per support variable of the clause set f (in support order), fills
// idx2var and adds f's clauses. f is an Or of literals, an operator whose arguments are literals and
// Ors of literals, or an atom: Zero and the unknown constants add the empty clause, One adds
// nothing, a literal adds its unit clause. Constant arguments of a clause are honoured the same way.
void encode_cmsat(idx2var_t& idx2var, glu::Solver* solver, expr_t f);

class sat_iter {
public:
    // The end iterator.
    sat_iter();
    // The begin iterator over f, already on its first satisfying point (or at the end).
    explicit sat_iter(const expr_t& f);

    bool operator==(const sat_iter& other) const { return valid == other.valid; }
    bool operator!=(const sat_iter& other) const { return valid != other.valid; }
    const point_t& operator*() const { return point; }
    const point_t& get_value() const { return point; }
    sat_iter& operator++();
    sat_iter& next() { return ++*this; }

    // Asks the core for the next point and blocks it.
    void get_soln();
    // True when v is an auxiliary variable of this iterator's encoding.
    bool is_aux(const var_t& v) const;

    std::shared_ptr<Context> ctx;
    idx2var_t idx2var;
    std::shared_ptr<glu::Solver> solver;
    bool valid = false;
    point_t point;
    bool one_soln = false;
};

}  // namespace bxpr
