/*
 * Turns short lists of bounds, rows and costs into filled model tables, so that a test can run the
 * search without reading a model. The variables are made first, then the objective as row 0, then
 * the constraints, and the counts are taken last from the finished lists. The random generator
 * only draws such lists and hands them to the same builder. A model owns its tables and settings,
 * and the feasibility tolerance has to be set before building, as each variable is given it when
 * made.
 */
#pragma once
// Builds local MIP models directly through the model tables, as the loader leaves them.
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engines/lp/localmip/lm_model.h"
#include "engines/lp/localmip/lm_settings.h"

namespace lm_test {

using zt::lmip::var_type;

struct var_def {
    var_type type;
    double lower, upper;
};

// sum coeffs[k] * x[vars[k]] <= rhs
struct row_def {
    // Indices into the variable list given to build; coeffs needs an entry for each.
    std::vector<size_t> vars;
    std::vector<double> coeffs;
    double rhs;
};

struct model {
    zt::lmip::model_con_util cons;
    zt::lmip::model_var_util vars;
    zt::lmip::common_settings settings;
};

// Objective minimised (costs times min_sign, as the loader stores a maximisation).
inline void build(model& m, const std::vector<var_def>& vars, const std::vector<row_def>& rows,
                  const std::vector<double>& cost, int min_sign = 1) {
    m.cons.clear();
    m.vars.clear();
    m.cons.objName = "obj";
    m.cons.MIN = min_sign;
    // The objective takes index 0 before any constraint is made, so rows[i] becomes row i + 1.
    m.cons.conSet.emplace_back("", 0);
    for (size_t j = 0; j < vars.size(); ++j) {
        const size_t v = m.vars.MakeVar("x" + std::to_string(j), vars[j].type == var_type::binary,
                                        m.settings.feasibility_tol);
        zt::lmip::model_var& mv = m.vars.GetVar(v);
        // The type goes first because the bound setters round for integers.
        mv.SetType(vars[j].type);
        mv.SetLowerBound(vars[j].lower);
        mv.SetUpperBound(vars[j].upper);
        m.vars.colNames.push_back(mv.name);
        m.vars.colCost.push_back(j < cost.size() ? cost[j] : 0.0);
        m.vars.colLower.push_back(vars[j].lower);
        m.vars.colUpper.push_back(vars[j].upper);
    }
    m.vars.varIdx2ObjIdx.assign(vars.size(), zt::lmip::c_no_index);
    // There may be fewer costs than variables but not more. Costs 1, 0, 2 give x0 place 0, x1 none
    // and x2 place 1; the place is read before the term is added.
    for (size_t j = 0; j < cost.size(); ++j) {
        if (cost[j] == 0) continue;
        m.vars.varIdx2ObjIdx[j] = m.cons.conSet[0].varIdxSet.size();
        zt::lmip::add_term(m.cons.conSet[0], m.vars.varSet[j], cost[j] * min_sign);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const size_t c = m.cons.MakeCon("c" + std::to_string(i));
        for (size_t k = 0; k < rows[i].vars.size(); ++k) {
            zt::lmip::add_term(m.cons.conSet[c], m.vars.varSet[rows[i].vars[k]], rows[i].coeffs[k]);
        }
        m.cons.conSet[c].RHS = rows[i].rhs;
    }
    m.cons.conNum = m.cons.conSet.size();
    m.vars.varNum = m.vars.varSet.size();
    for (zt::lmip::model_con& c : m.cons.conSet) c.termNum = c.varIdxSet.size();
    for (zt::lmip::model_var& v : m.vars.varSet) {
        v.termNum = v.conIdxSet.size();
        if (v.type == var_type::binary) ++m.vars.binaryNum;
        if (v.type == var_type::integer) ++m.vars.integerNum, m.vars.isBin = false;
        if (v.type == var_type::real) ++m.vars.realNum, m.vars.isBin = false;
    }
}

// A random binary model: rows of random signs, a right-hand side that some points meet.
inline void random_binary(model& m, std::mt19937& rng, size_t n, size_t rows) {
    std::uniform_int_distribution<int> coef(-4, 6), cost(-5, 5);
    std::vector<var_def> vars(n, var_def{var_type::binary, 0, 1});
    std::vector<row_def> defs;
    for (size_t i = 0; i < rows; ++i) {
        row_def r;
        for (size_t j = 0; j < n; ++j) {
            const int a = coef(rng);
            // About a third of the nonzero coefficients are dropped too, so a row may even be
            // empty.
            if (a == 0 || rng() % 3 == 0) continue;
            r.vars.push_back(j);
            r.coeffs.push_back(a);
        }
        // From 0 to 5, so the all-zero point, whose sums are 0, meets each row.
        r.rhs = static_cast<double>(rng() % 6);
        defs.push_back(r);
    }
    std::vector<double> c(n);
    for (double& x : c) x = cost(rng);
    build(m, vars, defs, c);
}

} // namespace lm_test
