// Assumptions and the failed-assumption core.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::assume(int lit) {
    Flags& f = flags(lit);
    const unsigned bit = Flags::polarity_bit(lit);
    // A repeated assumption is ignored, so each listed literal is frozen once and melted once in
    // reset_assumptions. The two polarities have separate bits and can both be assumed.
    if (f.assumed & bit) return;
    f.assumed |= bit;
    assumptions.literals.push_back(lit);
    freeze(lit);
}

void InternalState::reset_assumptions() {
    for (const int lit : assumptions.literals) {
        Flags& f = flags(lit);
        const unsigned bit = Flags::polarity_bit(lit);
        f.assumed &= ~bit;
        f.failed &= ~bit;
        melt(lit);
    }
    assumptions.literals.clear();
    // With no assumptions left there is no core to compute, so a later failed() must not start
    // failing().
    marked_failed = true;
}

bool InternalState::failed(int lit) {
    // The core is computed on the first query and then read from the flags.
    if (!marked_failed) {
        failing();
        marked_failed = true;
    }
    return (flags(lit).failed & Flags::polarity_bit(lit)) != 0;
}

void InternalState::failing() {
    start(profile_module::analyze);
    auto mark_failed_lit = [this](int lit) { flags(lit).failed |= Flags::polarity_bit(lit); };
    bool walk = true;
    if (unsat_constraint) {
        for (const int lit : constraint) {
            Flags& f = flags(lit);
            if (f.seen) continue;
            f.seen = true;
            analyzed.push_back(-lit);
        }
    } else {
        // Cheapest explanation first: an assumption false at the root fails alone, one whose
        // complement was decided fails together with it, and otherwise the false assumption on the
        // lowest level is traced back through its reasons.
        int first_fixed = 0, first_no_reason = 0, lowest = 0;
        for (const int a : assumptions.literals) {
            if (values[a] >= 0) continue;
            const Var& x = var(a);
            if (x.level == 0) {
                if (!first_fixed) first_fixed = a;
            } else if (x.reason == s_decision_reason_clause || x.reason == nullptr) {
                if (!first_no_reason) first_no_reason = a;
            } else if (!lowest || x.level < var(lowest).level) {
                lowest = a;
            }
        }
        if (first_fixed) {
            mark_failed_lit(first_fixed);
            walk = false;
        } else if (first_no_reason) {
            // The complement was assumed as well, so assuming 3 and -3 marks both.
            mark_failed_lit(first_no_reason);
            mark_failed_lit(-first_no_reason);
            walk = false;
        } else if (lowest) {
            mark_failed_lit(lowest);
            flags(lowest).seen = true;
            analyzed.push_back(-lowest);
            clause_buffer.literals.push_back(-lowest);
        } else {
            walk = false;
        }
    }
    // Without a constraint, `walk` is still true only if `lowest` was found and its complement
    // pushed, so reading element 0 is valid here.
    if (walk && lrat_chains() && !unsat_constraint && is_real_reason(var(clause_buffer.literals[0]).reason)) {
        const int start = clause_buffer.literals[0];
        assume_analyze_reason(start, var(start).reason);
        for (const int x : clause_buffer.literals) mark_failed_lit(-x);
    } else if (walk) {
        // `analyzed` serves as a work list of true literals and grows during the loop, hence the
        // index instead of iterators. The reason's own literal `t` is already seen, so only the
        // literals it was derived from are queued.
        for (size_t i = 0; i < analyzed.size(); ++i) {
            const int t = analyzed[i];
            const Var& x = var(t);
            if (x.level == 0) continue;
            if (!is_real_reason(x.reason)) {
                // An assumption decided true.
                clause_buffer.literals.push_back(-t);
                mark_failed_lit(t);
                continue;
            }
            for (const int o : *x.reason) {
                Flags& f = flags(o);
                if (f.seen) continue;
                f.seen = true;
                analyzed.push_back(-o);
            }
        }
    }
    clear_analyzed_literals();
    if (proof && walk) {
        // The complements of the failed assumptions (with each constraint literal) are implied.
        auto derive = [this] {
            clause_buffer.id = ++clause_id;
            if (lrat_chains() && !unsat_constraint) proof->add_derived_clause(clause_buffer, lrat_chain);
            else proof->add_derived_clause(clause_buffer);
            // The clause is needed in the proof only and is not kept by the solver, so it is
            // deleted right after it was added.
            proof->delete_clause(clause_buffer);
            clause_buffer.id = 0;
        };
        if (!unsat_constraint) {
            derive();
        } else {
            for (const int c : constraint) {
                clause_buffer.literals.push_back(c);
                derive();
                clause_buffer.literals.pop_back();
            }
        }
    }
    clause_buffer.literals.clear();
    lrat_chain.clear();
    stop(profile_module::analyze);
}

// Appends reason ids to the chain in the order an LRAT checker needs. If A = {s, x} is the reason
// of s, B = {-x, y} that of -x, and y is a failed assumption's complement, B is finished first:
// the chain gets B, A and the clause gets y.
void InternalState::assume_analyze_reason(int lit, Clause* reason) {
    // Depth first over the reasons of the false literals met; a reason's id follows the ids of the
    // literals it depends on. An explicit stack: the walk is bounded only by the trail.
    assume_stack.clear();
    assume_stack.push_back({reason, lit, 0});
    while (!assume_stack.empty()) {
        auto& frame = assume_stack.back();
        if (frame.next == frame.reason->size) {
            lrat_chain.push_back(frame.reason->id);
            assume_stack.pop_back();
            continue;
        }
        // `next` advances before anything is pushed, so the frame resumes at the following literal
        // once the one above it is done.
        const int o = frame.reason->literals[frame.next++];
        if (o == frame.skip) continue;
        Flags& f = flags(o);
        // A literal shared by several reasons is expanded once, which also keeps its id from
        // entering the chain twice.
        if (f.seen) continue;
        f.seen = true;
        analyzed.push_back(o);
        const Var& x = var(o);
        if (x.level == 0) lrat_chain.push_back(unit_ids[vlit(-o)]);
        else if (!is_real_reason(x.reason)) clause_buffer.literals.push_back(o); // a decided assumption
        else assume_stack.push_back({x.reason, -o, 0});                          // moves `frame`
    }
}

} // namespace vaza
