// Model extension: the extension stack is walked from the top down and every recorded clause that
// the current values leave unsatisfied is satisfied by its latest-eliminated unassigned variable,
// or else by flipping its witness.
#include <cstdlib>

#include "engines/rure/rure_solver.h"

namespace rure {

// Returns the slots written by an earlier extension to 0, so that a repeated call starts with
// unassigned eliminated variables.
void rure_solver::undo_eliminated_assignment() {
    while (!eliminated_assigned.empty()) {
        const uint32_t slot = eliminated_assigned.back();
        eliminated_assigned.pop_back();
        eliminated_values[slot] = 0;
    }
}

void rure_solver::extend_assign(std::vector<int8_t>& slots, int elit) {
    const uint32_t slot = imports.at(static_cast<size_t>(std::abs(elit))).lit();
    slots.at(slot) = elit > 0 ? 1 : -1;
    // A slot flipped later is recorded twice, which is harmless because the undo merely writes 0
    // again.
    eliminated_assigned.push_back(slot);
}

void rure_solver::zevodo_extend() {
    profile_scope scope(profiles, kis_profile_module::extend);
    extended = true;
    undo_eliminated_assignment();
    size_t top = extension_stack.size();
    while (top > 0) {
        bool satisfied = false;
        int candidate = 0;
        uint32_t candidate_slot = 0;
        int witness = 0;
        // Pops the entries of one clause. Its blocking entry lies deepest, so it comes off last,
        // supplies the witness and ends the clause. Once satisfied is set, the remaining literals
        // are popped without evaluation.
        for (;;) {
            const extension_t e = extension_stack[--top];
            const int elit = e.lit();
            if (!satisfied && elit != 0) {
                const import_t entry = imports.at(static_cast<size_t>(std::abs(elit)));
                if (!entry.eliminated()) {
                    int v = values[entry.lit()];
                    if (elit < 0) v = -v;
                    satisfied = v > 0;
                } else {
                    const uint32_t slot = entry.lit();
                    int v = eliminated_values.at(slot);
                    if (elit < 0) v = -v;
                    // The value is already turned to the literal's sign: elit -5 over a stored -1
                    // gives v = 1 and satisfies the clause. Among unassigned literals the highest
                    // slot wins.
                    if (v > 0) satisfied = true;
                    else if (v == 0 && (candidate == 0 || slot > candidate_slot)) {
                        candidate = elit;
                        candidate_slot = slot;
                    }
                }
            }
            if (e.blocking() && elit != 0) {
                witness = elit;
                break;
            }
            if (top == 0) break;
        }
        if (satisfied || witness == 0) continue;
        // With no unassigned literal left, the witness is made true even if its variable had the
        // opposite value. Clauses deeper in the stack are evaluated afterwards and see the new
        // value.
        extend_assign(eliminated_values, candidate == 0 || candidate == witness ? witness : candidate);
    }
}

} // namespace rure
