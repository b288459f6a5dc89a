/*
 * Turns integer literal codes into calls on the owned gs_solver. Codes are checked first, so a
 * refused clause or query creates no variable; accepted ones pass through ensure_var and only then
 * reach the solver. highest_var_ counts just the variables made here, so variables must not be
 * added directly through solver(). The solve calls run inside timed, and the limit in seconds
 * reads the same watch to turn time into propagation and conflict counts.
 */
#include "engines/dade/solver_wrapper.h"

#include "core/static_string.h"
#include "engines/dade/dade_log.h"

#include <algorithm>

namespace dade {

// Only constructs the solver; init is left to the caller, whereas create_solver runs it.
solver_wrapper::solver_wrapper(const std::string& name) : solver_(std::make_shared<gs_solver>(name)) {}

solver_wrapper::~solver_wrapper() = default;

std::shared_ptr<i_solver> solver_wrapper::create_solver(const std::string& name) {
    auto s = std::make_shared<gs_solver>(name.empty() ? std::string("glu_solver") : name);
    s->init();
    return s;
}

void solver_wrapper::bools_to_lbools(const zt::zt_vector<bool>& in, zt::zt_vector<lbool>& out) {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = in[i] ? l_True : l_False;
}

bool solver_wrapper::init() { return solver_ ? solver_->init() : false; }

bool solver_wrapper::set_time_limit(double seconds) {
    if (!solver_) return false;
    solver_->set_search_time_limit(seconds);
    return true;
}

void solver_wrapper::reserve_vars(size_t n) { solver_->reserve_vars(n); }

bool solver_wrapper::valid(int code) {
    if (code >= 0) return true;
    log_line(log_error, "solver_wrapper", __LINE__,
             [code] { return zt::ssb("Invalid literal code (%d).", code).c_str(); });
    return false;
}

// Stops at the first negative code, so a refusal logs one line; an empty list passes.
bool solver_wrapper::valid(const zt::zt_vector<int>& codes) {
    for (const int c : codes)
        if (!valid(c)) return false;
    return true;
}

// newVar takes no index, so gaps are filled too: on a fresh wrapper, code 7 (variable 3) creates
// variables 0 to 3.
void solver_wrapper::ensure_var(int code) {
    while (highest_var_ < code / 2) {
        solver_->newVar(true, true);
        ++highest_var_;
    }
}

void solver_wrapper::addClause1(int a) {
    if (!valid(a)) return;
    ensure_var(a);
    solver_->addClause1(a);
}
void solver_wrapper::addClause2(int a, int b) {
    if (!valid(a) || !valid(b)) return;
    ensure_var(a);
    ensure_var(b);
    solver_->addClause2(a, b);
}
void solver_wrapper::addClause3(int a, int b, int c) {
    if (!valid(a) || !valid(b) || !valid(c)) return;
    ensure_var(a);
    ensure_var(b);
    ensure_var(c);
    solver_->addClause3(a, b, c);
}

void solver_wrapper::addClause(const zt::zt_vector<int>& lits) {
    // Sizes 1 to 3 have their own calls. An empty clause, or one of four or more literals, is
    // copied into ls because addClause_g rewrites its argument.
    switch (lits.size()) {
    case 1: addClause1(lits[0]); return;
    case 2: addClause2(lits[0], lits[1]); return;
    case 3: addClause3(lits[0], lits[1], lits[2]); return;
    default: break;
    }
    if (!valid(lits)) return;
    zt::zt_vector<Lit> ls;
    intsToLits(lits, ls);
    solver_->addClause_g(ls);
}

// A refused clause is skipped and the rest are still added.
void solver_wrapper::addClauses(const zt::zt_vector<zt::zt_vector<int>>& clauses) {
    for (const auto& c : clauses) addClause(c);
}

// Appends to lits, while litsToInts replaces its output.
void solver_wrapper::intsToLits(const zt::zt_vector<int>& codes, zt::zt_vector<Lit>& lits) {
    lits.reserve(lits.size() + codes.size());
    for (const int c : codes) {
        ensure_var(c);
        lits.push_back(static_cast<Lit>(c));
    }
}

void solver_wrapper::litsToInts(const zt::zt_vector<Lit>& lits, zt::zt_vector<int>& codes) const {
    codes.assign(lits.begin(), lits.end());
}

void solver_wrapper::getCore(zt::zt_vector<int>& out) const { litsToInts(solver_->get_conflict_list(), out); }

void solver_wrapper::getModel(zt::zt_vector<bool>& out) const { lboolsToBools(solver_->get_model(), out); }

// Only l_True maps to true, so an undecided variable reads as false, as in print_model.
void solver_wrapper::lboolsToBools(const zt::zt_vector<lbool>& in, zt::zt_vector<bool>& out) const {
    out.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) out[i] = in[i] == l_True;
}

bool solver_wrapper::propagate(const zt::zt_vector<int>& codes, zt::zt_vector<int>& implied, int phase_level) {
    // Cleared before the check so that a refused query leaves no earlier result in implied.
    implied.clear();
    if (!valid(codes)) return false;
    zt::zt_vector<Lit> ls, imp;
    intsToLits(codes, ls);
    const bool r = solver_->prop_check(ls, imp, phase_level);
    litsToInts(imp, implied);
    return r;
}

bool solver_wrapper::testUPConflict(const zt::zt_vector<int>& codes, int phase_level) {
    if (!valid(codes)) return false;
    zt::zt_vector<Lit> ls;
    intsToLits(codes, ls);
    return solver_->prop_confl_check(ls, phase_level);
}

// This template can be defined outside the header because its callers are all in this file.
template <typename F>
zt::result_status solver_wrapper::timed(F&& run) {
    watch_start(watch_);
    const zt::result_status r = run();
    watch_stop(watch_);
    return r;
}

zt::result_status solver_wrapper::solve() {
    return timed([this] {
        // Drops budgets left by an earlier solve_limited, which does not clear them itself.
        solver_->budgetOff();
        return solver_->solveLimited({}, true, false);   // with an empty assumption list
    });
}

zt::result_status solver_wrapper::solve(const zt::zt_vector<int>& assumptions) {
    if (!valid(assumptions)) return zt::result_status::error;
    zt::zt_vector<Lit> ls;
    intsToLits(assumptions, ls);
    return timed([this, &ls] {
        solver_->budgetOff();
        return solver_->solveLimited(ls, true, false);
    });
}

zt::result_status solver_wrapper::solve_limited(const zt::zt_vector<int>& assumptions, int64_t propagations,
                                                int64_t conflicts) {
    if (!valid(assumptions)) return zt::result_status::error;
    zt::zt_vector<Lit> ls;
    intsToLits(assumptions, ls);
    // Passes the running count plus the allowance: with 5000 propagations done and 2000 allowed,
    // setPropBudget gets 7000.
    solver_->setPropBudget(static_cast<int64_t>(solver_->propagations()) + propagations);
    solver_->setConfBudget(static_cast<int64_t>(solver_->conflicts()) + conflicts);
    return timed([this, &ls] { return solver_->solveLimited(ls, true, false); });
}

zt::result_status solver_wrapper::solve_limited(const zt::zt_vector<int>& assumptions, double seconds) {
    // Limits up to 20 seconds are used whole; above that it is half plus 10, so 100 gives 60.
    const double t = std::min(0.5 * seconds + 10.0, seconds);
    // The 0.01 keeps the divisor above zero when the watch reads 0.
    const double e = static_cast<double>(since_start(watch_)) / 1000000.0 + 0.01;
    const double r = t / e;
    // Scales the work done so far by t / e. With t = 60, e = 2 and 90000 propagations, p is (90000
    // + 10000) * 30 = 3000000. The added 10000 and 100 give a solver with no work yet a nonzero
    // base.
    const auto p = static_cast<int64_t>(static_cast<double>(solver_->propagations() + 10000) * r);
    const auto c = static_cast<int64_t>(static_cast<double>(solver_->conflicts() + 100) * r - 1.0);
    return solve_limited(assumptions, p, c);
}

zt::result_status solver_wrapper::solve_limited(double seconds) { return solve_limited(zt::zt_vector<int>{}, seconds); }

} // namespace dade
