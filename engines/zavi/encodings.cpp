/*
 * Carries clauses from the encodings to whichever SAT unit is selected, and holds the time and
 * memory checks around that. The clause adders fill the one shared buffer and pass it to
 * send_clause, which looks at the global timer now and then and refuses clauses once time is up.
 * Fresh variables are numbered by the unit itself, so encodings sharing a solver do not collide.
 * Ladder uses these pieces for its at-most-one constraint.
 */
#include "engines/zavi/encodings.h"

#include <algorithm>
#include <string>

#include "core/dispatcher.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/user_and_system_info.h"
#include "engines/dade/gs_solver.h"
#include "engines/vaza/cd_solver.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
// Clauses between two looks at the global timer: after the limit at most this many more reach the
// solver (each one logged by DADE as added after the time-out).
constexpr uint32_t c_time_check_interval = 256;
} // namespace

// The stop request is tested first, so it counts even without a root or a timer. With a timer
// present, one that no longer runs means time is up, and a limit of 0 means that no cut-off
// applies.
bool global_time_over() {
    if (zt::run_stop_requested()) return true;
    const zt::global_root* root = zt::global_root::s_instance;
    if (root == nullptr || root->dispatcher() == nullptr) return false;
    const std::shared_ptr<zt::events::timer> t = root->dispatcher()->find_timer("global_timer");
    return t && (!t->running || (t->limit != 0 && t->cutoff_check(false)));
}

uint64_t variable_table_bytes() {
    constexpr uint64_t c_engine_bytes = 48;
    return std::max<uint64_t>(vaza::cd_solver::table_bytes_per_variable(), dade::gs_solver::variable_bytes) +
           c_engine_bytes;
}

bool fits_memory(const char* function, int line, uint64_t count, uint64_t bytes_each, const char* subject_format) {
    const uint64_t available = zt::user_and_system_info().get_available_memory_size();
    // Dividing the budget avoids overflow in count * bytes_each, and bytes_each of 0 returns
    // before the division. With 1000 bytes available the budget is 750, so at 100 bytes each 7
    // items fit and 8 do not.
    if (bytes_each == 0 || count <= (available - available / 4) / bytes_each) return true;
    // Only the message needs the product; where it would overflow, the largest representable size
    // in MB is shown instead.
    const uint64_t need = count > UINT64_MAX / bytes_each ? UINT64_MAX >> 20 : (count * bytes_each) >> 20;
    const uint64_t have = available >> 20;
    const std::string subject = zt::ssb(subject_format, count).c_str();
    log_line(log_error, function, line, [&subject, need, have] {
        return zt::ssb("Memory allocation error: %s need %zu MB, more than the %zu MB available.", subject, need, have)
            .c_str();
    });
    return false;
}

Encodings::~Encodings() = default;

bool Encodings::send_clause() {
    // A large encoding stops when the search's time is up: the clause is refused.
    if (time_over) return false;
    // Looking at the timer for every clause would be costly, so it happens on each 256th. The
    // clause that finds the time up is refused too, and time_over keeps later ones out.
    if (++clauses_since_time_check >= c_time_check_interval) {
        clauses_since_time_check = 0;
        time_over = global_time_over();
        if (time_over) return false;
    }
    switch (unit_type) {
    case solver_unit_type::dade:
        return dade_solver ? dade_solver->addClause(clause) : true;
    case solver_unit_type::vaza:
        // Without a solver the clause counts as accepted, so an encoding can run through with
        // nothing attached.
        if (!vaza_solver) return true;
        for (const dade::Lit l : clause) {
            // A refused literal still ends the clause, so that no half-built clause runs on into the next.
            if (!vaza_solver->add(lit_to_dimacs(l))) {
                vaza_solver->add(0);
                return false;
            }
        }
        return vaza_solver->add(0);
    }
    return true;
}

bool Encodings::addUnitClause(dade::Lit a, dade::Lit blocking) {
    clause.clear();
    clause.push_back(a);
    // The blocking literal is one more disjunct: while it is true the clause is satisfied and
    // constrains nothing, while it is false the clause applies in full.
    if (blocking != lit_Undef) clause.push_back(blocking);
    return send_clause();
}

bool Encodings::addBinaryClause(dade::Lit a, dade::Lit b, dade::Lit blocking) {
    clause.clear();
    clause.push_back(a);
    clause.push_back(b);
    if (blocking != lit_Undef) clause.push_back(blocking);
    return send_clause();
}

bool Encodings::addTernaryClause(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit blocking) {
    clause.clear();
    clause.push_back(a);
    clause.push_back(b);
    clause.push_back(c);
    if (blocking != lit_Undef) clause.push_back(blocking);
    return send_clause();
}

bool Encodings::addQuaternaryClause(dade::Lit a, dade::Lit b, dade::Lit c, dade::Lit d, dade::Lit blocking) {
    clause.clear();
    clause.push_back(a);
    clause.push_back(b);
    clause.push_back(c);
    clause.push_back(d);
    if (blocking != lit_Undef) clause.push_back(blocking);
    return send_clause();
}

int Encodings::unitVarCount() const {
    if (unit_type == solver_unit_type::dade && dade_solver) return dade_solver->nVars();
    if (unit_type == solver_unit_type::vaza && vaza_solver) return vaza_solver->vars();
    return 0;
}

dade::Lit Encodings::freshLit() {
    // The count must be read before the variable is created, because the new variable's index
    // equals the old count. Without a solver the count stays 0, so each call returns the same
    // literal.
    const dade::Lit l = dade::mkLit(unitVarCount(), false);
    if (unit_type == solver_unit_type::dade && dade_solver) dade_solver->newVar(true, true);
    else if (unit_type == solver_unit_type::vaza && vaza_solver) vaza_solver->reserve_vars(vaza_solver->vars() + 1);
    return l;
}

void Ladder::encode(const zt::zt_vector<dade::Lit>& lits) {
    const size_t n = lits.size();
    if (n == 0) return;
    if (n == 1) {
        addUnitClause(lits[0]);
        return;
    }
    // y[j] is implied by any true literal among lits[0..j]. For inputs a, b, c, setting a forces
    // y[0], then y[1], and the last clause then forbids c; b is forbidden by y[0].
    zt::zt_vector<dade::Lit> y(n - 1);
    for (size_t j = 0; j + 1 < n; ++j) y[j] = freshLit();
    for (size_t j = 0; j < n; ++j) {
        const dade::Lit x = lits[j];
        if (j == 0) {
            // There is no clause from y[0] back to lits[0]. With all inputs false every y can
            // therefore be true, which satisfies the last position's clauses; adding that clause
            // would demand that exactly one input is true.
            addBinaryClause(dade::neg(x), y[0]);
        } else if (j + 1 < n) {
            addBinaryClause(dade::neg(y[j - 1]), y[j]);
            addTernaryClause(x, dade::neg(y[j]), y[j - 1]);
            addBinaryClause(dade::neg(x), y[j]);
            addBinaryClause(dade::neg(x), dade::neg(y[j - 1]));
        } else {
            addBinaryClause(x, y[n - 2]);
            addBinaryClause(dade::neg(x), dade::neg(y[n - 2]));
        }
    }
}

} // namespace omsat
