/*
 * Checks calls against a one-bit main state and the range of the literal, then hands them to an
 * External built on a shared InternalState. Changes to the formula or the assumptions pass through
 * transition_to_unknown_state, so an old answer is not read after the question has changed. A
 * clause is open while the state is ADDING; add(0) closes it, and solve() and simplify() refuse to
 * start before that. Their results 10 and 20 set SATISFIED or UNSATISFIED, which open val() and
 * flip() or failed() and constraint_failed(). Configurations and proof tracing need the
 * CONFIGURING state that init() leaves behind.
 */
#include "engines/vaza/cd_solver.h"

#include "core/param_manager.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/parser.h"
#include "engines/vaza/proof_observers.h"
#include "engines/vaza/vaza_config.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"
#include "model/cnf_parser.h"
#include "model/cnf_storage.h"
#include "model/witness_data.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

namespace vaza {

using P = vaza_param;

namespace {

// Reads the element size from the container type at compile time, so the memory estimate follows
// when a table's element type changes.
template <class table> constexpr uint64_t entry_bytes = sizeof(typename table::value_type);

// Switches turned off by the "plain" configuration through disable_preprocessing(). The assertion
// below pins their number, so adding or removing an entry means changing it as well.
const unsigned c_plain_switches[] = {P::block_use,     P::compact_use, P::cover_use,    P::decompose_use,
                                     P::deduplicate_use, P::elim_use,  P::instantiate,  P::probe_use,
                                     P::subsume,       P::ternary_mode, P::trans_reduct_mode, P::vivify};
static_assert(sizeof(c_plain_switches) / sizeof(c_plain_switches[0]) == 12);

} // namespace

// Compares the whole value, not single bits, so a combination of states without a constant of its
// own ends in the default text.
const char* main_state_text(uint32_t state) {
    switch (state) {
    case INITIALIZING: return "INITIALIZING";
    case CONFIGURING: return "CONFIGURING";
    case UNKNOWN: return "UNKNOWN";
    case ADDING: return "ADDING";
    case SOLVING: return "SOLVING";
    case SATISFIED: return "SATISFIED";
    case UNSATISFIED: return "UNSATISFIED";
    case DELETING: return "DELETING";
    case READY: return "READY";
    case VALID: return "VALID";
    case INVALID: return "INVALID";
    default: return "wrong_main_state";
    }
}

cd_solver::cd_solver() { init_memory(); }

// External was built on the InternalState, so it is released first. The DELETING state makes
// section(), statistics() and resources() return without output during the teardown.
cd_solver::~cd_solver() {
    if (require_valid_or_solving_state("~cd_solver")) state = DELETING;
    external.reset();
    internal.reset();
}

bool cd_solver::init_memory() {
    try {
        // The old External refers to the old InternalState, so it is dropped before a new one
        // takes that place.
        external.reset();
        internal = std::make_shared<InternalState>();
        external = std::make_shared<External>(internal);
        witness = std::make_shared<zt::wit::witness_data>();
    } catch (const std::bad_alloc&) {
        // On a fresh object the first pointer still null, in building order, tells which
        // allocation threw.
        const char* what = !internal ? "Memory allocation error for InternalState!"
                           : !external ? "Memory allocation error for External!"
                                       : "Memory allocation error for witness data!";
        log_line(log_error, "init_memory", __LINE__, [what] { return what; });
        return false;
    }
    return true;
}

// Copies the check switches from the parameters and has External read its options before the state
// becomes CONFIGURING. Parameters changed later reach these copies only through calls that update
// them, such as set_check_internal().
bool cd_solver::init() {
    state = INITIALIZING;
    if (witness) witness->reset_data();
    set_api_tracing(param_bool(P::solver_api_tracing));
    check_internal = param_bool(P::check_internal);
    check_proof = param_bool(P::check_proof);
    if (external) external->read_options();
    state = CONFIGURING;
    return true;
}

bool cd_solver::require_valid_state(const char* function) const {
    if (state & VALID) return true;
    const uint32_t s = state;
    log_line(log_error, function, __LINE__, [s] {
        return zt::ssb("cd_solver is in invalid state: <%s> (%d)", main_state_text(s), static_cast<int>(s)).c_str();
    });
    return false;
}

bool cd_solver::require_ready_state(const char* function) const {
    if (!require_valid_state(function)) return false;
    // An open clause counts as a valid state, because add() must be callable between two literals.
    // Solving needs this extra test, so that it does not start on half a clause.
    if (state != ADDING) return true;
    const uint32_t s = state;
    log_line(log_error, function, __LINE__, [s] {
        return zt::ssb("Clause incomplete (terminating zero not added): <%d>", static_cast<int>(s)).c_str();
    });
    return false;
}

bool cd_solver::require_valid_or_solving_state(const char* function) {
    // SOLVING is let through for calls that make sense while solve() is running, such as
    // mark_terminate(). A state of 0, with no bit set, passes without a message too.
    if (state == 0 || (state & (VALID | SOLVING))) return true;
    const uint32_t s = state;
    log_line(log_error, function, __LINE__, [s] {
        return zt::ssb("cd_solver neither in valid nor solving state. State: <%d>", static_cast<int>(s)).c_str();
    });
    return false;
}

// Adds up the fixed table entries that one more variable costs. Tables indexed by literal count
// twice, once for each sign. For tables of lists only the list objects are counted, not the
// elements they will hold later.
uint64_t cd_solver::table_bytes_per_variable() {
    using I = InternalState;
    using E = External;
    const uint64_t per_variable = entry_bytes<decltype(I::vtab)> + entry_bytes<decltype(I::ftab)> +
                                  entry_bytes<decltype(I::links)> + entry_bytes<decltype(I::stab)> +
                                  entry_bytes<decltype(I::btab)> + entry_bytes<decltype(I::gtab)> +
                                  entry_bytes<decltype(I::parents)> + 5 * entry_bytes<decltype(Phases::saved)> +
                                  entry_bytes<decltype(I::marks)> + entry_bytes<decltype(I::frozentab)> +
                                  entry_bytes<decltype(I::observed)> + entry_bytes<decltype(I::i2e)> +
                                  entry_bytes<decltype(I::trail)> + sizeof(int) + sizeof(unsigned) /* heap */ +
                                  entry_bytes<decltype(E::ext_to_int)> + entry_bytes<decltype(E::frozen_counts)> +
                                  sizeof(int) /* witness */;
    const uint64_t per_literal = entry_bytes<decltype(I::unit_ids)> + entry_bytes<decltype(I::propfixed)> +
                                 1 /* value */ + entry_bytes<decltype(I::wtab)> + entry_bytes<decltype(I::otab)> +
                                 entry_bytes<decltype(I::ntab)> + entry_bytes<decltype(I::big)> +
                                 entry_bytes<decltype(E::unit_ids)>;
    return per_variable + 2 * per_literal;
}

bool cd_solver::require_valid_lit(const char* function, int lit) {
    // INT_MIN is refused because its absolute value does not fit an int, which would break the
    // std::abs(lit) calls made elsewhere. 0 is no literal here; callers that take it as a
    // terminator test for it first.
    if (lit != 0 && lit != INT_MIN && lit != c_undefined_lit) {
        // A variable whose tables cannot fit in the memory left is refused like a bad literal.
        const uint64_t v = static_cast<uint64_t>(std::abs(static_cast<int64_t>(lit)));
        // Variables up to max_var are already known to External, so no new memory has to be
        // considered for them.
        if (external && v <= static_cast<uint64_t>(external->max_var)) return true;
        const uint64_t need = (v + 1) * table_bytes_per_variable();
        if (need <= approved_table_bytes) return true;
        const uint64_t room = zt::user_and_system_info().get_available_memory_size();
        if (need <= room) {
            // Approves a quarter more than needed, so that a run of slowly rising variables does
            // not query the system each time. With need 1000 and room 1100 the approval is
            // min(1100, 1250) = 1100; a later need of 1080 then passes at the comparison above.
            approved_table_bytes = std::min(room, need + need / 4);
            return true;
        }
        log_line(log_error, function, __LINE__, [lit] {
            return zt::ssb("Variable of literal <%d> needs more memory than the machine has available.", lit).c_str();
        });
        return false;
    }
    log_line(log_error, function, __LINE__, [lit] { return zt::ssb("Invalid literal <%d>", lit).c_str(); });
    return false;
}

bool cd_solver::set_state(uint32_t s) {
    // s & (s - 1) clears the lowest set bit, so a non-zero rest means several bits. For 8 it is 8
    // & 7 = 0 and the state is taken; for 6 it is 6 & 5 = 4 and it is refused.
    if (s == 0 || (s & (s - 1)) != 0) {
        const uint32_t cur = state;
        log_line(log_warning, "set_state", __LINE__, [s, cur] {
            return zt::ssb("Attempt to set invalid main state [%s](%d). Current state: [%s]", main_state_text(s),
                           static_cast<int>(s), main_state_text(cur))
                .c_str();
        });
        return false;
    }
    state = s;
    return true;
}

// Called before each change to the formula, assumptions or constraint, and before solving. After
// an answer the old assumptions and constraint are kept so that failed() can still be asked about
// them; the next change drops them here.
void cd_solver::transition_to_unknown_state() {
    // CONFIGURING is left by this first transition, so internal checking is switched on before the
    // first clause arrives and not again at later calls.
    if (state == CONFIGURING && check_internal && check_proof) internal->check();
    if (state == SATISFIED || state == UNSATISFIED) {
        external->reset_assumptions();
        external->reset_constraint();
    }
    state = UNKNOWN;
}

// Allocation failures below the interface put the core in its error state; nothing leaves here.
#define VAZA_GUARDED(function, body)                                                                       \
    try {                                                                                                  \
        body                                                                                               \
    } catch (const std::bad_alloc&) {                                                                      \
        log_line(log_error, function, __LINE__, [] { return "Memory allocation error: the solver stops."; }); \
        internal->out_of_memory = true;                                                                    \
    }

// Takes one literal at a time, with 0 ending the clause. Each call passes through UNKNOWN and a
// non-zero literal then sets ADDING, so after the 0 the state stays UNKNOWN and solving is
// allowed.
bool cd_solver::add(int lit) {
    if (!require_valid_state("add")) return false;
    if (lit != 0 && !require_valid_lit("add", lit)) return false;
    transition_to_unknown_state();
    bool res = false;
    VAZA_GUARDED("add", res = external->add(lit);)
    if (lit != 0) state = ADDING;
    // The flag is tested besides the result, so add() also reports failure when an earlier guarded
    // call ran out of memory.
    return res && !internal->out_of_memory;
}

bool cd_solver::add_clause(int a) { return add_clause(&a, 1); }
bool cd_solver::add_clause(int a, int b) {
    const int lits[] = {a, b};
    return add_clause(lits, 2);
}
bool cd_solver::add_clause(int a, int b, int c) {
    const int lits[] = {a, b, c};
    return add_clause(lits, 3);
}
bool cd_solver::add_clause(int a, int b, int c, int d) {
    const int lits[] = {a, b, c, d};
    return add_clause(lits, 4);
}

bool cd_solver::add_clause(const int* lits, size_t n) {
    // An empty array is refused before anything is added, so no empty clause can arise from a
    // caller's empty list.
    if (n == 0) return false;
    if (lits == nullptr) {
        log_line(log_error, "add_clause", __LINE__, [n] { return zt::ssb("Add clause: <lits> is null. (size = %zd)", n).c_str(); });
        return false;
    }
    bool res = true;
    for (size_t i = 0; i < n; ++i) res = add(lits[i]) && res;
    add(0);
    return res;
}

bool cd_solver::add_clause(const zt::zt_vector<int>& lits) {
    if (lits.empty()) return false;
    return add_clause(lits.data(), lits.size());
}

// Follows the same protocol as add(): literals one by one, then 0. Between them the state is
// ADDING, so an unfinished constraint holds back solve() as well.
bool cd_solver::constrain(int lit) {
    if (!require_valid_state("constrain")) return false;
    if (lit != 0 && !require_valid_lit("constrain", lit)) return false;
    transition_to_unknown_state();
    VAZA_GUARDED("constrain", external->constrain(lit);)
    if (lit != 0) state = ADDING;
    return true;
}

// An assumption is a single literal without a terminator, so 0 is refused. The first assumption
// after an answer also discards those of the previous solve, through the transition.
bool cd_solver::assume(int lit) {
    if (!require_valid_state("assume") || !require_valid_lit("assume", lit)) return false;
    transition_to_unknown_state();
    VAZA_GUARDED("assume", external->assume(lit);)
    return true;
}

void cd_solver::reset_assumptions() {
    if (!require_valid_state("reset_assumptions")) return;
    transition_to_unknown_state();
    external->reset_assumptions();
}

void cd_solver::reset_constraint() {
    if (!require_valid_state("reset_constraint")) return;
    transition_to_unknown_state();
    external->reset_constraint();
}

bool cd_solver::out_of_memory() const { return internal && internal->out_of_memory; }

bool cd_solver::reserve_vars(int n) {
    if (n < 0 || n == c_undefined_lit) {
        log_line(log_error, "reserve_vars", __LINE__, [n] { return zt::ssb("Invalid variable count <%d>", n).c_str(); });
        return false;
    }
    // A count of 0 is allowed but would be refused as a literal, so the memory test is made for
    // positive counts only.
    if (n > 0 && !require_valid_lit("reserve_vars", n)) return false;
    transition_to_unknown_state();
    external->reset_extended();
    bool ok = false;
    // ok is set within the guarded body after init(), so it stays false when an allocation throws.
    VAZA_GUARDED("reserve_vars", external->init(n); ok = true;)
    return ok;
}

bool cd_solver::reserve_clauses(size_t n) {
    // The clamp keeps the conversion to unsigned from wrapping: a request for 5000000000 clauses
    // becomes 2147483647 with a 32-bit unsigned.
    internal->reserve_ids(static_cast<unsigned>(std::min<size_t>(n, UINT_MAX / 2)));
    return true;
}

// Shared by solve() and simplify(). Assumptions made since the last answer survive the transition,
// because assume() has already moved the state to UNKNOWN; solving again straight after an answer
// drops the old ones instead.
int cd_solver::call_external_solve_and_check_results(bool preprocess_only) {
    transition_to_unknown_state();
    state = SOLVING;
    // Stays 101 if the guarded call throws, which leads to the branch without an answer. The flag
    // is tested once more afterwards, since a result obtained after memory ran out must not set
    // SATISFIED or UNSATISFIED.
    int r = 101;
    VAZA_GUARDED("solve", r = external->solve(preprocess_only);)
    if (internal->out_of_memory) r = 101;
    if (r == 10) state = SATISFIED;
    else if (r == 20) state = UNSATISFIED;
    else {
        state = UNKNOWN;
        // Any solve without an answer drops its assumptions, so none leak into the next one.
        external->reset_assumptions();
    }
    return r;
}

int cd_solver::solve() {
    if (!require_ready_state("solve")) return 0;
    return call_external_solve_and_check_results(false);
}

// Runs the same path as solve(), but with preprocessing only and the given number of rounds as
// limit. A refused call returns 0, which differs from the answers 10 and 20 and from 101.
int cd_solver::simplify(int rounds) {
    if (!require_ready_state("simplify")) return 0;
    if (rounds < 0) {
        log_line(log_error, "simplify", __LINE__,
                 [rounds] { return zt::ssb("negative number of simplification rounds '%d'", rounds).c_str(); });
        return 0;
    }
    internal->limit("preprocessing", rounds);
    return call_external_solve_and_check_results(true);
}

void cd_solver::mark_terminate() {
    if (!require_valid_or_solving_state("mark_terminate")) return;
    log_line(log_notice, "mark_terminate", __LINE__, [] { return "Forcing asynchronous termination!"; });
    internal->request_terminate();
}

bool cd_solver::inconsistent() const { return internal->unsat; }

int cd_solver::val(int lit) {
    if (!require_valid_state("val") || !require_valid_lit("val", lit)) return 0;
    // Returns 0 without a message when there is no model, so callers can tell this from a value.
    // For lit 5 the result is otherwise 5 or -5.
    if (state != SATISFIED) return 0;
    // The model is extended on the first request only. This gives values to variables whose
    // clauses were removed during simplification; later calls find extended set.
    if (!external->extended) external->extend();
    const int v = std::abs(lit);
    return external->model_value(lit) ? v : -v;
}

// Has to be asked before the next assumption or clause is added, because either of them moves the
// state away from UNSATISFIED.
bool cd_solver::failed(int lit) {
    if (!require_valid_state("failed") || !require_valid_lit("failed", lit)) return false;
    if (state != UNSATISFIED) {
        const uint32_t s = state;
        log_line(log_error, "failed", __LINE__, [s] {
            return zt::ssb("Can only get failed assumptions in unsatisfied state (%d)", static_cast<int>(s)).c_str();
        });
        return false;
    }
    return external->failed(lit);
}

bool cd_solver::constraint_failed() {
    if (!require_valid_state("constraint_failed")) return false;
    if (state != UNSATISFIED) {
        log_line(log_error, "constraint_failed", __LINE__,
                 [] { return "Can only determine if constraint failed in unsatisfied state"; });
        return false;
    }
    return external->failed_constraint();
}

int cd_solver::fixed(int lit) {
    if (!require_valid_state("fixed") || !require_valid_lit("fixed", lit)) return 0;
    return external->fixed(lit);
}

// Common gate of flip() and flippable(): a model must be present and no propagator connected. The
// message is passed in so that the log names the method that was called.
bool cd_solver::require_flip_state(const char* function, const char* propagator_message) {
    if (state != SATISFIED) {
        const uint32_t s = state;
        log_line(log_error, function, __LINE__, [s] {
            return zt::ssb("Can only flip value in satisfied state (%d)", static_cast<int>(s)).c_str();
        });
        return false;
    }
    if (external->propagator) {
        log_line(log_error, function, __LINE__, [propagator_message] { return propagator_message; });
        return false;
    }
    return true;
}

bool cd_solver::flip(int lit) {
    if (!require_valid_state("flip") || !require_valid_lit("flip", lit)) return false;
    if (!require_flip_state("flip", "Can only flip when no external propagator is present")) return false;
    return external->flip(lit);
}

bool cd_solver::flippable(int lit) {
    if (!require_valid_state("flippable") || !require_valid_lit("flippable", lit)) return false;
    if (!require_flip_state("flippable", "Can only <flippable> when no external propagator is present")) return false;
    return external->flippable(lit);
}

// A refused call and one that ran out of memory both return 0, so 0 must not be used as a literal.
int cd_solver::lookahead() {
    if (!require_valid_or_solving_state("lookahead")) return 0;
    int res = 0;
    VAZA_GUARDED("lookahead", res = external->lookahead();)
    return res;
}

bool cd_solver::generate_cubes(CubesWithStatus& out, int depth, int min_depth) {
    if (!require_valid_or_solving_state("generate_cubes")) return false;
    bool res = false;
    VAZA_GUARDED("generate_cubes", res = external->generate_cubes(out, depth, min_depth);)
    return res;
}

bool cd_solver::do_phase(int lit) {
    if (!require_valid_or_solving_state("do_phase") || !require_valid_lit("do_phase", lit)) return false;
    VAZA_GUARDED("do_phase", external->do_phase(lit);)
    return true;
}

bool cd_solver::do_unphase(int lit) {
    if (!require_valid_or_solving_state("do_unphase") || !require_valid_lit("do_unphase", lit)) return false;
    VAZA_GUARDED("do_unphase", external->do_unphase(lit);)
    return true;
}

bool cd_solver::freeze(int lit) {
    if (!require_valid_state("freeze") || !require_valid_lit("freeze", lit)) return false;
    VAZA_GUARDED("freeze", external->freeze(lit);)
    return true;
}

bool cd_solver::melt(int lit) {
    if (!require_valid_state("melt") || !require_valid_lit("melt", lit)) return false;
    // Tested first so that melts cannot outnumber the freezes made for a literal.
    if (!external->frozen(lit)) {
        log_line(log_error, "melt", __LINE__,
                 [lit] { return zt::ssb("Can not melt completely melted literal '%d'", lit).c_str(); });
        return false;
    }
    external->melt(lit);
    return true;
}

bool cd_solver::frozen(int lit) {
    if (!require_valid_state("frozen") || !require_valid_lit("frozen", lit)) return false;
    return external->frozen(lit);
}

bool cd_solver::connect_learner(Learner* learner) {
    if (!require_valid_state("connect_learner")) return false;
    if (learner == nullptr) {
        log_line(log_error, "connect_learner", __LINE__, [] { return "Can not connect zero learner"; });
        return false;
    }
    // Only the raw pointer is stored and this class never deletes it. The caller must keep the
    // learner alive until disconnect_learner() or the end of the solver.
    external->learner = learner;
    return true;
}

bool cd_solver::disconnect_learner() {
    if (!require_valid_state("disconnect_learner")) return false;
    external->learner = nullptr;
    return true;
}

bool cd_solver::connect_external_propagator(std::shared_ptr<ExternalPropagator> propagator) {
    if (!require_valid_state("connect_external_propagator")) return false;
    if (!propagator) {
        log_line(log_error, "connect_external_propagator", __LINE__, [] { return "Can not connect zero propagator"; });
        return false;
    }
    // An earlier propagator is disconnected in full first, which also clears its observed
    // variables, so the new one starts without them.
    if (external->propagator) disconnect_external_propagator();
    external->propagator = std::move(propagator);
    internal->external_prop = true;
    // models_only is copied at this moment; changing it on the propagator later does not alter the
    // copy.
    internal->external_prop_is_lazy = external->propagator->models_only;
    return true;
}

bool cd_solver::disconnect_external_propagator() {
    if (!require_valid_state("disconnect_external_propagator")) return false;
    // The observed variables are cleared while the propagator is still attached; only then is the
    // reference given up.
    if (external->propagator) external->reset_observed_vars();
    external->propagator.reset();
    internal->external_prop = false;
    internal->external_prop_is_lazy = true;
    return true;
}

std::shared_ptr<ExternalPropagator> cd_solver::get_propagator() const { return external->propagator; }

void cd_solver::add_observed_var(int lit) {
    if (!require_valid_or_solving_state("add_observed_var") || !require_valid_lit("add_observed_var", lit)) return;
    VAZA_GUARDED("add_observed_var", external->add_observed_var(lit);)
}

// Needs a valid state, so unlike add_observed_var() and reset_observed_vars() it is not offered to
// calls made while solving.
bool cd_solver::remove_observed_var(int lit) {
    if (!require_valid_state("remove_observed_var") || !require_valid_lit("remove_observed_var", lit)) return false;
    external->remove_observed_var(lit);
    return true;
}

bool cd_solver::reset_observed_vars() {
    if (!require_valid_or_solving_state("reset_observed_vars")) return false;
    external->reset_observed_vars();
    return true;
}

bool cd_solver::observed(int lit) {
    if (!require_valid_or_solving_state("observed") || !require_valid_lit("observed", lit)) return false;
    return external->observed(lit);
}

bool cd_solver::is_witness(int lit) {
    if (!require_valid_or_solving_state("is_witness") || !require_valid_lit("is_witness", lit)) return false;
    return external->is_witness(lit);
}

bool cd_solver::is_decision(int lit) {
    if (!require_valid_or_solving_state("is_decision") || !require_valid_lit("is_decision", lit)) return false;
    bool res = false;
    VAZA_GUARDED("is_decision", res = external->is_decision(lit);)
    return res;
}

int cd_solver::vars() {
    if (!require_valid_or_solving_state("vars")) return 0;
    return external->max_var;
}

// Counts the entries of the clause list, redundant ones included, plus the units, which are kept
// as fixed values and not in that list.
int64_t cd_solver::clauses() const {
    return static_cast<int64_t>(internal->clauses.size()) + internal->stats.fixed.all;
}
int64_t cd_solver::unit_clauses() const { return internal->stats.fixed.all; }

int64_t cd_solver::active() {
    if (!require_valid_state("active")) return 0;
    return internal->stats.active;
}
int64_t cd_solver::redundant() {
    if (!require_valid_state("redundant")) return 0;
    return internal->stats.current.redundant;
}
int64_t cd_solver::irredundant() {
    if (!require_valid_state("irredundant")) return 0;
    return internal->stats.current.irredundant;
}
int64_t cd_solver::get_solving_calls() const { return internal->solve_calls; }

// An unknown option yields 0, just like an option whose value is 0, so the result alone does not
// show whether the name exists.
int cd_solver::get(const char* option) {
    if (!require_valid_or_solving_state("get") || option == nullptr) return 0;
    zt::store::i_param_manager* pm = params();
    if (pm == nullptr) return 0;
    const auto id = pm->get_inverse_param(option);
    return id == 0 ? 0 : pm->get_int(id);
}

bool cd_solver::set(const char* option, int value) {
    if (!require_valid_state("set") || option == nullptr) return false;
    bool lifted = false;
    // These four names may be set in any valid state; all others only while the state is
    // CONFIGURING, that is, before the first clause.
    for (const char* n : {"log", "quiet", "report", "verbose"}) lifted = lifted || std::strcmp(option, n) == 0;
    if (!lifted && state != CONFIGURING) {
        log_line(log_error, "set", __LINE__, [option, value] {
            return zt::ssb("Can only set option 'set (<%s>, %d)' right after initialization", option, value).c_str();
        });
        return false;
    }
    const bool lrat_name = std::strcmp(option, "vaza.lrat_use") == 0 || std::strcmp(option, "vaza.lrat_external_use") == 0 ||
                           std::strcmp(option, "lrat") == 0;
    // With a propagator connected these options are refused whatever the value, so even switching
    // them off has to happen before connecting one.
    if (lrat_name && internal->external_prop) {
        log_line(log_error, "set", __LINE__, [] { return "<lrat> is currently not compatible with external propagation"; });
        return false;
    }
    zt::store::i_param_manager* pm = params();
    if (pm == nullptr) return false;
    const auto id = pm->get_inverse_param(option);
    if (id == 0) return false;
    return pm->set_int64(id, value);
}

bool cd_solver::limit(const char* option, int value) {
    if (!require_valid_state("limit")) return false;
    return internal->limit(option, value);
}

bool cd_solver::is_valid_limit(const char* option) { return InternalState::is_valid_limit(option); }

void cd_solver::set_search_time_limit(double seconds) { internal->set_search_time_limit(seconds); }
double cd_solver::get_search_time_limit() const { return internal->search_time_limit; }
void cd_solver::restore_time_limit() { internal->restore_time_limit(); }

// The switch lives in the parameter, in this object and in External, and all three are written
// together. transition_to_unknown_state reads the copy in this object, so changing the parameter
// alone after init() would not reach it.
bool cd_solver::set_check_internal(bool value) {
    zt::store::i_param_manager* pm = params();
    if (pm != nullptr) pm->set_bool(P::check_internal, value);
    check_internal = value;
    if (external) external->check_internal = value;
    return true;
}

bool cd_solver::configure(const char* option) {
    if (!require_valid_state("configure") || option == nullptr) return false;
    if (state != CONFIGURING) {
        log_line(log_error, "configure", __LINE__, [option] {
            return zt::ssb("can only set configuration '%s' right after initialization", option).c_str();
        });
        return false;
    }
    zt::store::i_param_manager* pm = params();
    if (pm == nullptr) return false;
    if (std::strcmp(option, "default") == 0) {
        pm->reset_all_to_default();
        return true;
    }
    // Unlike "default", this leaves the other parameters as they are and only turns off the
    // switches in c_plain_switches.
    if (std::strcmp(option, "plain") == 0) {
        disable_preprocessing();
        return true;
    }
    return false;
}

bool cd_solver::is_valid_configuration(const char* option) const { return option != nullptr && config.has(option); }

void cd_solver::configurations() const { config.usage(); }

void cd_solver::disable_preprocessing() {
    zt::store::i_param_manager* pm = params();
    if (pm == nullptr) return;
    for (const unsigned id : c_plain_switches) pm->set_bool(id, false);
}

void cd_solver::set_api_tracing(bool flag) {
    api_tracing = flag;
    api_trace_level = flag ? 8 : 11;
}

void cd_solver::prefix(const char* text) {
    if (!require_valid_or_solving_state("prefix") || text == nullptr) return;
    internal->prefix = text;
}

void cd_solver::dump_cnf() { internal->dump(); }

// Tracing has to begin before the first clause, since a proof must account for the clauses from
// the start. A second trace is refused while a tracer is present.
bool cd_solver::trace_proof(const std::string& path) {
    if (!require_valid_state("trace_proof")) return false;
    if (state != CONFIGURING) {
        const uint32_t s = state;
        log_line(log_error, "trace_proof", __LINE__, [&path, s] {
            return zt::ssb("Can only start proof tracing to <%s> right after initialization. State: <%d>", path.c_str(),
                           static_cast<int>(s))
                .c_str();
        });
        return false;
    }
    if (internal->tracer) {
        log_line(log_error, "trace_proof", __LINE__, [] { return "Already tracing proof"; });
        return false;
    }
    // Without chains a VeriPB file would hold DRAT lines.
    if (param_bool(P::lrat_veri_pb) && !internal->opts.lrat_use) {
        log_line(log_error, "trace_proof", __LINE__,
                 [] { return "VeriPB proof tracing needs LRAT chains (vaza.lrat_use)"; });
        return false;
    }
    return internal->trace(path);
}

bool cd_solver::flush_proof_trace() {
    if (!require_valid_state("flush_proof_trace")) return false;
    if (!internal->tracer) {
        log_line(log_error, "flush_proof_trace", __LINE__, [] { return "proof is not traced"; });
        return false;
    }
    // A tracer object can still exist after its trace was closed, so its presence alone does not
    // mean that it can be written to.
    if (internal->tracer->closed()) {
        log_line(log_error, "flush_proof_trace", __LINE__, [] { return "proof trace already closed"; });
        return false;
    }
    internal->flush_trace();
    return true;
}

bool cd_solver::close_proof_trace() {
    if (!require_valid_state("close_proof_trace")) return false;
    if (!internal->tracer) {
        log_line(log_error, "close_proof_trace", __LINE__, [] { return "proof is not traced"; });
        return false;
    }
    if (internal->tracer->closed()) {
        log_line(log_error, "close_proof_trace", __LINE__, [] { return "proof trace already closed"; });
        return false;
    }
    internal->close_trace();
    return true;
}

void cd_solver::section(const char* title) {
    if (state == DELETING) return;
    internal->section(title);
}

void cd_solver::statistics() {
    // DELETING is tested first so that a call during teardown ends quietly instead of going
    // through the state check and its error message.
    if (state == DELETING || !require_valid_or_solving_state("statistics")) return;
    internal->print_statistics(*this);
}

void cd_solver::resources() {
    if (state == DELETING || !require_valid_or_solving_state("resources")) return;
    section("resources");
    internal->print_resource_usage();
}

// Needs a connected parser with a file name and the CONFIGURING state, so the file has to be read
// before any clause is added by hand.
bool cd_solver::read_dimacs() {
    if (!require_valid_state("read_dimacs")) return false;
    if (!cnf_parser) return false;
    if (cnf_parser->get_input_data().cnf_file_name.empty()) {
        log_line(log_error, "read_dimacs", __LINE__, [] { return "CNF file name is empty"; });
        return false;
    }
    if (state != CONFIGURING) {
        log_line(log_error, "read_dimacs", __LINE__, [] { return "Can only read DIMACS file right after initialization"; });
        return false;
    }
    // Either reader's buffers and the storage it fills may outgrow the memory left.
    bool res = false;
    VAZA_GUARDED("read_dimacs", {
        if (param_bool(P::univ_cnf_parser_use) || params() == nullptr) {
            res = cnf_parser->parse_cnf_data();
        } else {
            // The own reader accepts "p inccnf" with cubes; a "p cnf" clause section clears the flag again.
            incremental = true;
            cubes.clear();
            res = read_own_dimacs(*this, true, strictness);
        }
    })
    return res && !internal->out_of_memory;
}

// Checks an assignment from a file against the recorded original clauses. A result of unsat means
// that this assignment fails the check, not that the formula has no model.
zt::result_status cd_solver::read_solution(const std::string& path) {
    if (!require_valid_state("read_solution") || !cnf_parser) return zt::result_status::error;
    if (!read_own_solution(*this, path)) return zt::result_status::error;
    // Without recorded clauses there would be nothing to violate and any assignment would pass, so
    // this is reported as an error.
    if (external->original_literals.empty()) {
        log_line(log_error, "read_solution", __LINE__, [] {
            return "No clauses were recorded for checking (vaza.check_witness and vaza.check_failed are off).";
        });
        return zt::result_status::error;
    }
    size_t count = 0;
    External& ext = *external;
    auto value_of = [&ext](int lit) {
        const int v = std::abs(lit);
        if (v > ext.max_var) return 0;
        const int s = ext.get_solution_value(static_cast<size_t>(v));
        // Returns a positive number for a true literal, a negative one for a false literal and 0
        // for an unknown one. If variable 7 has solution value -1, literal 7 gives -7 and literal
        // -7 gives 7.
        return lit < 0 ? -s * v : s * v;
    };
    if (ext.check_assignment(value_of, count)) {
        log_line(log_notice, "read_solution", __LINE__, [count] {
            return zt::ssb("After checking solution in <%zd> clauses result is satisfactory (%s).", count, "SAT").c_str();
        });
        return zt::result_status::sat;
    }
    log_line(log_error, "read_solution", __LINE__, [count] {
        return zt::ssb("After checking solution in <%zd> clauses result is unsatisfactory (%s).", count, "UNSAT").c_str();
    });
    return zt::result_status::unsat;
}

bool cd_solver::print_witness(zt::result_status status) {
    if (!witness) {
        log_line(log_error, "print_witness", __LINE__, [] { return "Vaza witness data was not created."; });
        return false;
    }
    zt::wit::witness_data& w = *witness;
    // The witness object is reused between calls, so items and settings of an earlier answer are
    // cleared before the new ones go in.
    w.reset_data();
    w.set_log_output(param_bool(P::witness_output));
    w.set_file_output(param_bool(P::witness_in_file));
    w.set_binary_format(param_bool(P::witness_binary_format));
    const int n = vars();
    w.set_res_status(status);
    w.variable_count = static_cast<uint64_t>(n);
    w.algorithm_name = "vaza";
    if (cnf_parser && cnf_parser->get_storage() && !cnf_parser->get_storage()->get_model_name().empty())
        w.input_file_name = cnf_parser->get_storage()->get_model_name();
    w.witness.reserve(static_cast<size_t>(n));
    // Each variable adds one literal, negative only if val() reports it false. The first val()
    // call may also trigger the extension of the model.
    for (int i = 1; i <= n; ++i) w.add_witness_item(val(i) < 0 ? -i : i);
    // With both outputs off nothing is printed and the result is false, but the witness object has
    // been filled by then.
    if (!w.get_log_output() && !w.get_file_output()) return false;
    return w.print([](const char* text) {
        log_line(log_info, "operator()", __LINE__, [text] { return zt::ssb("%s", text).c_str(); });
    });
}

} // namespace vaza
