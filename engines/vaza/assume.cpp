// Assumptions and the failed-assumption core.
#include "engines/vaza/internal.h"

namespace vaza {

void InternalState::assume(int lit) {
    Flags& f = flags(lit);
    const unsigned bit = Flags::polarity_bit(lit);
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
    marked_failed = true;
}

bool InternalState::failed(int lit) {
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
    if (walk) {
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
    clause_buffer.literals.clear();
    lrat_chain.clear();
    stop(profile_module::analyze);
}

} // namespace vaza
