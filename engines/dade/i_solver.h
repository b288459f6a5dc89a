/*
 * Declares the abstract surface through which callers build a formula, limit the search, solve and
 * read results without naming the class behind it. Variables come first, through newVar, then
 * clauses over them, then a solve call, after which the model or the conflict list can be read.
 * solver_wrapper::create_solver returns an instance on which init has already been called.
 */
#pragma once
// Interface of the DADE CDCL SAT solver; gs_solver is its only implementation. Literals are
// dade::Lit codes (2*var + sign, variables from 0) of variables created with newVar. One thread at
// a time per solver; nothing is locked. No operation throws.
#include "app/result_status.h"
#include "core/zt_vector.h"
#include "engines/dade/types.h"

#include <cstdint>
#include <memory>
#include <string>

namespace dade {

class i_solver {
public:
    virtual ~i_solver() = default;
    virtual bool init() = 0;
    virtual std::shared_ptr<i_solver> clone() const = 0;
    virtual const std::string& get_sat_name() const = 0;
    // Default arguments follow the static type of the call, so an override declaring other
    // defaults would not apply them through i_solver.
    virtual int newVar(bool polarity = true, bool decision = true) = 0;
    virtual uint32_t clauses() const = 0;
    virtual uint64_t unit_clauses() const = 0;
    virtual uint64_t degenerate_clauses() const = 0;
    virtual int nVars() const = 0;
    virtual lbool get_value_v(Lit p) const = 0;
    // Leaves ps untouched, so a caller can reuse it; addClause_g suits a scratch vector.
    virtual bool addClause(const zt::zt_vector<Lit>& ps) = 0;
    virtual bool addEmptyClause() = 0;
    virtual bool addClause1(Lit p) = 0;
    virtual bool addClause2(Lit p, Lit q) = 0;
    virtual bool addClause3(Lit p, Lit q, Lit r) = 0;
    // Sorts and rewrites ps.
    virtual bool addClause_g(zt::zt_vector<Lit>& ps) = 0;
    virtual bool check_global_timer(const char* where) = 0;
    virtual const zt::zt_vector<lbool>& get_model() const = 0;
    // Returns a writable reference, so edits by the caller reach the vector itself.
    virtual zt::zt_vector<lbool>& get_model() = 0;
    virtual lbool get_model_item(size_t var) const = 0;
    virtual const zt::zt_vector<Lit>& get_conflict_list() const = 0;
    // Assumptions are literal codes: 7 in assumps is variable 3 negated (2*3 + 1).
    virtual zt::result_status solveLimited(const zt::zt_vector<Lit>& assumps, bool do_simp, bool turn_off_simp) = 0;
    virtual void set_build_error(bool value) = 0;
    virtual void reserve_vars(size_t n) = 0;
    virtual void reserve_clauses(size_t n) = 0;
    virtual void setPolarity(int v, bool b) = 0;
    virtual void resetActivity(size_t v) = 0;
    virtual bool okay() const = 0;
    virtual bool is_aborted() const = 0;
    // Takes whole seconds, whereas set_search_time_limit accepts fractions.
    virtual void setTimeBudget(int64_t seconds) = 0;
    virtual void budgetOff() = 0;
    virtual void set_search_time_limit(double seconds) = 0;
    virtual double get_search_time_limit() const = 0;
    virtual void set_verbosity(int v) = 0;
    virtual void resetFixes() = 0;
    virtual void setSolutionBasedPhaseSaving(bool b) = 0;
    virtual void user_phase_clear() = 0;
    virtual zt::zt_vector<lbool>& get_user_phase_saving() = 0;
    virtual uint64_t get_solves() const = 0;
    virtual uint32_t unassignedLiterals(const zt::zt_vector<Lit>& c) const = 0;
    virtual bool isUnsatisfied(const zt::zt_vector<Lit>& c) const = 0;
    // Has no assumption parameter, unlike solveLimited.
    virtual zt::result_status solve_(bool do_simp, bool turn_off_simp) = 0;
};

} // namespace dade
