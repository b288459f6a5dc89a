/*
 * Translates between the caller's literals and the core's: ext_to_int and i2e hold the two
 * directions, with internalize() or internal_var() on the way in and externalize() on the way out.
 * Assumptions, the constraint and, when checks ask for them, the clauses are also kept in the
 * caller's numbers so that a result can be tested. solve() runs the core and then checks its
 * status; a satisfiable result is first extended over the removed clauses. Calls such as add(),
 * assume() and solve() clear extended, so a later check rebuilds the model. internalize() also
 * sets the taint bits that select removed clauses for restoring.
 */
#include "engines/vaza/external.h"

#include "core/static_string.h"
#include "engines/vaza/cd_solver.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <string>

namespace vaza {

using P = vaza_param;

External::External(const std::shared_ptr<InternalState>& core) : internal(core) {
    internal->external = this;
    read_options();
}

// The core is shared, so its back pointer is cleared only while it still names this object;
// another External attached since then keeps its link.
External::~External() {
    if (internal && internal->external == this) internal->external = nullptr;
}

void External::read_options() {
    check_internal = param_bool(P::check_internal);
    check_witness = param_bool(P::check_witness);
    check_failed = param_bool(P::check_failed);
    check_frozen = param_bool(P::check_frozen);
    check_assumptions = param_bool(P::check_assumptions);
    check_constraint = param_bool(P::check_constraint);
    lrat = param_bool(P::lrat_use);
    lrat_external = param_bool(P::lrat_external_use);
}

// New variables are added in one block after the core's last one. With max_var 3, the core at 2
// after compaction and a request for 5, external 4 and 5 get internal 3 and 4. A request within
// the present range changes nothing, so callers may repeat it.
void External::init(int new_max_var) {
    if (new_max_var <= max_var) return;
    const int m = internal->max_var;
    const int k = new_max_var - max_var;
    internal->init_vars(m + k);
    if (ext_to_int.empty()) ext_to_int.push_back(0);
    if (internal->i2e.size() < static_cast<size_t>(internal->vsize)) internal->i2e.resize(static_cast<size_t>(internal->vsize), 0);
    for (int v = max_var + 1; v <= new_max_var; ++v) {
        const int i = m + (v - max_var);
        ext_to_int.push_back(i);
        internal->i2e[static_cast<size_t>(i)] = v;
    }
    unit_ids.resize(2 * (static_cast<size_t>(new_max_var) + 1), 0);
    chain_marks.resize(static_cast<size_t>(new_max_var) + 1, false);
    max_var = new_max_var;
    internal->external_max_var = max_var;
}

// Collects the clause in external literals for the proof. With chains on, a literal whose negation
// has a unit id adds that id to the LRAT chain, once per variable, so a repeated literal does not
// repeat it.
void External::note_clause_literal(int elit, bool chains) {
    if (!internal->proof) return;
    current_clause.literals.push_back(elit);
    if (!chains) return;
    const size_t v = static_cast<size_t>(std::abs(elit));
    const unsigned id = unit_id(-elit);
    if (v < chain_marks.size() && !chain_marks[v] && id != 0) {
        chain_marks[v] = true;
        internal->lrat_chain.push_back(id);
    }
}

// Unmarks only the variables of this clause, which costs its length rather than a sweep over all
// marks. It reads current_clause, so the clause may be emptied only afterwards.
void External::end_clause_literals(bool chains) {
    if (!internal->proof) return;
    if (chains)
        for (const int l : current_clause.literals) {
            const size_t v = static_cast<size_t>(std::abs(l));
            if (v < chain_marks.size()) chain_marks[v] = false;
        }
}

// More than a lookup: it may create the variable, reactivate it and taint the literal. Code that
// must leave the core alone uses internal_var() instead.
int External::internalize(int lit) {
    if (lit == 0) return 0;
    const int v = std::abs(lit);
    if (v > max_var) init(v);
    if (check_frozen && static_cast<size_t>(v) < molten_bits.size() && molten_bits[static_cast<size_t>(v)]) {
        log_line(log_error, "internalize", __LINE__, [v] { return zt::ssb("can not reuse molten literal <%d>", v).c_str(); });
        return 0;
    }
    int i = ext_to_int[static_cast<size_t>(v)];
    if (i == 0) {
        // The variable lost its internal variable to compaction: it gets a fresh one.
        i = internal->max_var + 1;
        internal->init_vars(i);
        ext_to_int[static_cast<size_t>(v)] = i;
        if (internal->i2e.size() < static_cast<size_t>(internal->vsize)) internal->i2e.resize(static_cast<size_t>(internal->vsize), 0);
        internal->i2e[static_cast<size_t>(i)] = v;
    }
    Flags& f = internal->flags(i);
    if (f.is_unused()) internal->mark_active(i);
    else if (!f.is_active() && !f.is_fixed()) internal->reactivate(i);
    // Same numbering as the extension stack's bits. Using -3 gives code 5; if code 4 is marked, 3
    // is a witness of a removed clause, and repairing that clause could falsify the new use, so 5
    // is tainted for do_restore_clauses().
    const size_t code = 2 * (static_cast<size_t>(v) - 1) + (lit < 0 ? 1 : 0);
    if ((code ^ 1) < witness_bits.size() && witness_bits[code ^ 1]) {
        if (tainted_bits.size() <= code) tainted_bits.resize(code + 1, false);
        tainted_bits[code] = true;
    }
    return lit < 0 ? -i : i;
}

bool External::add(int lit) {
    extended = false;
    // The zeros are kept as clause ends; check_assignment() and check_failing() replay this list.
    if (check_internal && (check_witness || check_failed)) original_literals.push_back(lit);
    const int ilit = internalize(lit);
    const bool chains = lrat && !lrat_external;
    if (lit != 0) {
        // internalize() has run first because it may grow chain_marks, and a variable past its end
        // would be left out of the chain.
        note_clause_literal(lit, chains);
        internal->add_original_lit(ilit);
        return true;
    }
    end_clause_literals(chains);
    internal->add_original_lit(0);
    current_clause.literals.clear();
    return true;
}

void External::assume(int lit) {
    extended = false;
    assumptions.push_back(lit);
    internal->assume(internalize(lit));
}

void External::constrain(int lit) {
    // A trailing 0 means the previous constraint is complete, so the next literal starts a new
    // one: after 1 2 0, a 4 discards the old constraint here and in the core.
    if (!constraint.empty() && constraint.back() == 0) reset_constraint();
    extended = false;
    constraint.push_back(lit);
    internal->constrain(internalize(lit));
}

void External::reset_assumptions() {
    assumptions.clear();
    internal->reset_assumptions();
}

void External::reset_constraint() {
    constraint.clear();
    internal->reset_constraint();
}

void External::reset_limits() { internal->reset_limits(); }

void External::freeze(int lit) {
    extended = false;
    const int i = internalize(lit);
    const size_t v = static_cast<size_t>(std::abs(lit));
    if (frozen_counts.size() <= v) frozen_counts.resize(v + 1, 0);
    // The count saturates at its largest value and melt() then leaves it alone, since the true
    // number of freezes is no longer known.
    if (frozen_counts[v] != ~0u) ++frozen_counts[v];
    internal->freeze(i);
}

void External::melt(int lit) {
    extended = false;
    const int i = internalize(lit);
    const size_t v = static_cast<size_t>(std::abs(lit));
    if (v < frozen_counts.size() && frozen_counts[v] != ~0u && frozen_counts[v] > 0) {
        // Observing holds one freeze of its own; while it lasts the count is put back to 1, so the
        // variable stays frozen here.
        if (--frozen_counts[v] == 0 && observed(lit)) {
            ++frozen_counts[v];
            const int var = std::abs(lit);
            log_line(log_warning, "melt", __LINE__, [var] {
                return zt::ssb("external variable <%d> is observed, can not be completely molten", var).c_str();
            });
        }
    }
    internal->melt(i);
}

// Runs before solving, lookahead and cube generation: a variable not frozen at that moment may
// lose its clauses there, so with check_frozen on internalize() refuses it from then on.
void External::update_molten_literals() {
    if (!check_frozen) return;
    if (molten_bits.size() < static_cast<size_t>(max_var) + 1) molten_bits.resize(static_cast<size_t>(max_var) + 1, false);
    for (int v = 1; v <= max_var; ++v) {
        const size_t i = static_cast<size_t>(v);
        if (!molten_bits[i] && (i >= frozen_counts.size() || frozen_counts[i] == 0)) molten_bits[i] = true;
    }
}

void External::add_observed_var(int lit) {
    if (!propagator) return;
    extended = false;
    const size_t v = static_cast<size_t>(std::abs(lit));
    if (observed_bits.size() < v + 1) observed_bits.resize(v + 1, false);
    // Observing twice must not freeze twice, because remove_observed_var() melts only once.
    if (observed_bits[v]) return;
    freeze(lit);
    observed_bits[v] = true;
    internal->add_observed_var(internalize(lit));
    if (propagator->models_only) return;
    const int f = fixed(lit);
    if (f != 0) propagator->notify_assignment(f > 0 ? static_cast<int>(v) : -static_cast<int>(v), true);
}

void External::remove_observed_var(int lit) {
    if (!propagator) return;
    const int v = std::abs(lit);
    if (v > max_var || !observed(lit)) return;
    internal->remove_observed_var(ext_to_int[static_cast<size_t>(v)]);
    // The bit goes first; melt() would otherwise still see the variable as observed and put the
    // freeze count back.
    observed_bits[static_cast<size_t>(v)] = false;
    melt(lit);
}

void External::reset_observed_vars() {
    extended = false;
    for (int v = 1; v <= max_var; ++v) {
        if (!observed(v)) continue;
        internal->remove_observed_var(internalize(v));
        observed_bits[static_cast<size_t>(v)] = false;
        melt(v);
    }
    internal->notified = 0;
}

bool External::observed(int lit) const {
    const size_t v = static_cast<size_t>(std::abs(lit));
    return v <= static_cast<size_t>(max_var) && v < observed_bits.size() && observed_bits[v];
}

namespace {
size_t literal_code(int lit) { return 2 * (static_cast<size_t>(std::abs(lit)) - 1) + (lit < 0 ? 1 : 0); }
} // namespace

bool External::is_witness(int lit) const {
    if (std::abs(lit) > max_var) return false;
    const size_t c = literal_code(lit);
    return (c < witness_bits.size() && witness_bits[c]) || ((c ^ 1) < witness_bits.size() && witness_bits[c ^ 1]);
}

// Returns 0 both for a variable beyond max_var and for one compacted away, and creates nothing.
int External::internal_var(int lit) const {
    const int v = std::abs(lit);
    return v > max_var ? 0 : ext_to_int[static_cast<size_t>(v)];
}

bool External::flip(int lit) {
    const int i = internal_var(lit);
    if (i == 0) return false;
    const size_t c = literal_code(lit);
    // A witness literal is refused, since extend() may have set it to repair a removed clause that
    // the core no longer holds.
    if (c < witness_bits.size() && witness_bits[c]) return false;
    const bool res = internal->flip(i);
    // model_values no longer matches the core; clearing extended makes the next check rebuild it.
    if (res && extended) extended = false;
    return res;
}

bool External::flippable(int lit) {
    const int i = internal_var(lit);
    if (i == 0) return false;
    const size_t c = literal_code(lit);
    if (c < witness_bits.size() && witness_bits[c]) return false;
    return internal->flippable(i);
}

bool External::is_decision(int lit) {
    if (std::abs(lit) > max_var) return false;
    return internal->is_decision(internalize(lit));
}

int External::lookahead() {
    extended = false;
    update_molten_literals();
    return externalize(internal->lookahead());
}

bool External::generate_cubes(CubesWithStatus& out, int depth, int min_depth) {
    extended = false;
    update_molten_literals();
    reset_limits();
    const bool res = internal->generate_cubes(out, depth, min_depth);
    for (raw_clause& cube : out.cubes)
        for (int& l : cube.literals) l = externalize(l);
    return res;
}

bool External::frozen(int lit) const {
    const size_t v = static_cast<size_t>(std::abs(lit));
    return v <= static_cast<size_t>(max_var) && v < frozen_counts.size() && frozen_counts[v] > 0;
}

int External::fixed(int lit) const {
    const int i = internal_var(lit);
    if (i == 0) return 0;
    const int f = internal->fixed(i);
    // The core is asked about the variable, so the sign is turned for a negative literal: if the
    // variable is fixed to false, f is negative and the result for -v is positive.
    return lit < 0 ? -f : f;
}

bool External::failed(int lit) {
    const int i = internal_var(lit);
    return i != 0 && internal->failed(lit < 0 ? -i : i);
}

bool External::failed_constraint() const { return internal->failed_constraint(); }

// Phases only look the variable up: internalizing would create a fresh internal variable for one
// compacted away, which backtracks the core and loses the model of a satisfiable solve.
void External::do_phase(int lit) {
    if (const int i = internal_var(lit)) internal->do_phase(lit < 0 ? -i : i);
}

void External::do_unphase(int lit) {
    if (const int i = internal_var(lit)) internal->do_unphase(i);
}

// The outcome of check_solve_result() is not used, so a failed check shows only in the log and the
// status goes back unchanged.
int External::solve(bool preprocess_only) {
    extended = false;
    update_molten_literals();
    internal->reset_vals();
    const int status = internal->solve(preprocess_only);
    internal->stop_search_clock();
    check_solve_result(status);
    reset_limits();
    return status;
}

// Defined for both signs: a variable outside the model counts as false, so its negation is true.
bool External::model_value(int lit) const {
    const size_t v = static_cast<size_t>(std::abs(lit));
    const bool value = v <= static_cast<size_t>(max_var) && v < model_values.size() && model_values[v];
    return lit < 0 ? !value : value;
}

int External::externalize(int ilit) const {
    const int e = internal->i2e[static_cast<size_t>(internal->vidx(ilit))];
    return ilit < 0 ? -e : e;
}

// The learner is asked by clause length first and then gets the literals closed by 0; for the
// empty clause the 0 is all it receives.
void External::export_learned_empty_clause() {
    if (learner != nullptr && learner->want_clause(0)) learner->receive_literal(0);
}

void External::export_learned_unit_clause(int ilit) {
    if (learner == nullptr || !learner->want_clause(1)) return;
    learner->receive_literal(externalize(ilit));
    learner->receive_literal(0);
}

void External::export_learned_large_clause(const std::vector<int>& ilits) {
    if (learner == nullptr || !learner->want_clause(static_cast<int>(ilits.size()))) return;
    for (const int lit : ilits) learner->receive_literal(externalize(lit));
    learner->receive_literal(0);
}

bool External::set_solution_value(size_t v, int8_t value) {
    if (v < solution.size()) {
        solution[v] = value;
        return true;
    }
    const size_t size = solution.size();
    log_line(log_error, "set_solution_value", __LINE__, [v, size] {
        return zt::ssb("Unable to set solution_value in index <%zd> (more size = <%zd>)", v, size).c_str();
    });
    return false;
}

bool InternalState::checking_solution() const { return external != nullptr && external->has_solution(); }

// A stored value of 0 makes neither sign true, so an unset variable cannot satisfy a clause.
bool External::solution_true(int ilit) const {
    const int e = externalize(ilit);
    const size_t v = static_cast<size_t>(std::abs(e));
    if (e == 0 || v > static_cast<size_t>(max_var)) return false;
    const int s = get_solution_value(v);
    return e < 0 ? s < 0 : s > 0;
}

bool External::check_solution_on_learned_clause() {
    const raw_clause& learned = internal->clause_buffer;
    for (const int lit : learned.literals)
        if (solution_true(lit)) return true;
    log_line(log_error, "check_solution_on_learned_clause", __LINE__, [&learned] {
        return zt::ssb("Learned clause unsatisfied by solution: %s", learned.to_string(false).c_str())
            .c_str();
    });
    return false;
}

bool External::check_solution_on_shrunken_clause(const Clause* c) {
    for (const int lit : *c)
        if (solution_true(lit)) return true;
    log_line(log_error, "check_solution_on_shrunken_clause", __LINE__,
             [c] { return zt::ssb("Clause unsatisfied: %s", c->to_string(false).c_str()).c_str(); });
    return false;
}

bool External::check_solution_on_learned_unit_clause(int ilit) {
    if (solution_true(ilit)) return true;
    log_line(log_error, "check_solution_on_learned_unit_clause", __LINE__,
             [ilit] { return zt::ssb("learned unit <%d> contradicts solution", ilit).c_str(); });
    return false;
}

void External::check_no_solution_after_learning_empty_clause() {
    log_line(log_error, "check_no_solution_after_learning_empty_clause", __LINE__,
             [] { return "learned empty clause but got solution"; });
}

// f returns a positive number for a true literal, a negative one for a false literal and 0 for an
// unassigned one. Both signs of each variable are compared first: with 4 true, f(4) is 4 and f(-4)
// is -4, which agrees. count ends as the number of clauses seen, up to the failing one if the
// check stops early.
bool External::check_assignment(const std::function<int(int)>& f, size_t& count) {
    for (int v = 1; v <= max_var; ++v) {
        const int a = f(v), b = f(-v);
        if (a == 0) {
            log_line(log_error, "check_assignment", __LINE__, [v] { return zt::ssb("unassigned variable: <%d>", v).c_str(); });
            return false;
        }
        if (b != -a) {
            log_line(log_error, "check_assignment", __LINE__, [v] {
                return zt::ssb("inconsistently assigned literals <%d> and <%d>", v, -v).c_str();
            });
            return false;
        }
    }
    const bool all = param_bool(P::check_assign_all_cls);
    count = 0;
    bool ok = true, sat = false;
    raw_clause clause;
    for (const int lit : original_literals) {
        if (lit != 0) {
            clause.literals.push_back(lit);
            if (!sat && f(lit) > 0) sat = true;
            continue;
        }
        // A 0 closes a clause, and clauses are numbered from 1. An empty clause arrives here with
        // sat still false and so fails.
        ++count;
        if (!sat) {
            const size_t index = count;
            log_line(log_error, "check_assignment", __LINE__, [index, &clause] {
                return zt::
                    ssb("Error in checking assignment (solution) --> unsatisfied clause[index = %zd]: {%s}",
                        index, clause.to_string(false).c_str())
                        .c_str();
            });
            ok = false;
            if (!all) return false;
        }
        clause.literals.clear();
        sat = false;
    }
    return ok;
}

bool External::check_assumptions_satisfied() {
    for (const int a : assumptions) {
        if (a == 0) {
            log_line(log_error, "check_assumptions_satisfied", __LINE__,
                     [a] { return zt::ssb("assumption <%d> unassigned", a).c_str(); });
            return false;
        }
        if (!model_value(a)) {
            log_line(log_error, "check_assumptions_satisfied", __LINE__,
                     [a] { return zt::ssb("assumption <%d> falsified", a).c_str(); });
            return false;
        }
    }
    return true;
}

bool External::check_constraint_satisfied() {
    for (const int lit : constraint)
        if (lit != 0 && model_value(lit)) return true;
    log_line(log_error, "check_constraint_satisfied", __LINE__, [] { return "constraint not satisfied"; });
    return false;
}

bool External::check_satisfiable() {
    // The core may have removed original clauses, so they can only be tested against the extended
    // model.
    if (!extended) extend();
    if (check_witness) {
        size_t count = 0;
        auto value = [this](int lit) { return model_value(lit) ? std::abs(lit) : -std::abs(lit); };
        if (!check_assignment(value, count)) return false;
    }
    if (check_assumptions && !assumptions.empty() && !check_assumptions_satisfied()) return false;
    if (check_constraint && !constraint.empty()) return check_constraint_satisfied();
    return true;
}

bool External::check_unsatisfiable() {
    if (!check_failed) return false;
    // Without assumptions and constraint there is no failed subset to confirm, so the status is
    // accepted without a second solve.
    if (assumptions.empty() && constraint.empty()) return true;
    return check_failing();
}

// Confirms the reported core with a separate solver. Given the clause (-1 -2) and assumptions 1, 2
// and 3, of which 1 and 2 failed, it adds units 1 and 2 and expects status 20. Assumption 3 is
// left out, since adding it could hide that the reported core is too small.
bool External::check_failing() {
    auto checker = std::make_shared<cd_solver>();
    checker->name = "Check_failing solver";
    checker->init();
    for (const int lit : original_literals) checker->add(lit);
    for (const int a : assumptions)
        if (failed(a)) {
            checker->add(a);
            checker->add(0);
        }
    if (failed_constraint())
        for (const int lit : constraint) checker->add(lit);
    const int res = checker->solve();
    if (res != 20) {
        log_line(log_error, "check_failing", __LINE__,
                 [res] { return zt::ssb("Wrong assumptions do not form a core: (%d)", res).c_str(); });
        return false;
    }
    return true;
}

// Only 10 (satisfiable) and 20 (unsatisfiable) lead to a check, so false can mean not checked as
// well as failed.
bool External::check_solve_result(int status) {
    if (!check_internal) return false;
    if (status == 10) return check_satisfiable();
    if (status == 20) return check_unsatisfiable();
    return false;
}

} // namespace vaza
