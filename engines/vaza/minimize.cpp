// Learned-clause minimisation through reasons (bounded recursion) and the level-wise shrinking
// entry.
#include "engines/vaza/internal.h"

#include <algorithm>

namespace vaza {

bool InternalState::minimize_literal(int lit, int depth) {
    const int v = std::abs(lit);
    Flags& f = ftab[v];
    const Var& x = vtab[v];
    if (!x.level || f.removable || f.retained) return true;
    if (!is_real_reason(x.reason) || f.poison || x.level == level()) return false;
    const Level& L = levels[static_cast<size_t>(x.level)];
    if ((!depth && L.seen_count < 2) || x.trail <= L.seen_trail) return false;
    if (depth > opts.minimize_depth) return false;
    bool res = true;
    for (const int other : *x.reason) {
        if (other == lit) continue;
        if (!minimize_literal(-other, depth + 1)) {
            res = false;
            break;
        }
    }
    if (res) f.removable = true;
    else f.poison = true;
    minimized.push_back(lit);
    return res;
}

void InternalState::minimize_clause() {
    start(profile_module::minimize);
    std::vector<int>& lits = clause_buffer.literals;
    // The literals of the clause count as kept while their own redundancy is tested.
    for (const int lit : lits) ftab[std::abs(lit)].retained = true;
    const int uip = lits.back();
    size_t j = 0;
    for (size_t i = 0; i + 1 < lits.size(); ++i) {
        const int lit = lits[i];
        Flags& f = ftab[std::abs(lit)];
        f.retained = false;
        if (minimize_literal(-lit, 0)) {
            ++stats.minimized;
        } else {
            lits[j++] = lit;
        }
        f.retained = true;
    }
    lits[j++] = uip;
    lits.resize(j);
    // Removed clause literals are in `minimized` too: their retained marks go with the others.
    for (const int lit : minimized) {
        Flags& f = ftab[std::abs(lit)];
        f.removable = f.poison = f.retained = false;
    }
    minimized.clear();
    for (const int lit : lits) ftab[std::abs(lit)].retained = false;
    stop(profile_module::minimize);
}

void InternalState::shrink_and_minimize_clause() {
    // Level-wise shrinking is not done; the clause is minimised through its reasons.
    minimize_clause();
}

} // namespace vaza
