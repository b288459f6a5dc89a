// Gate detection for elimination: equivalences, AND gates on either polarity, if-then-else and XOR
// gates defining the pivot. Partners are found through the mark table, lookups scan the shortest
// occurrence list; collecting binary partners also removes duplicate binary clauses and assigns
// failed literals.
#include "engines/vaza/eliminator.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>

namespace vaza {

using P = vaza_param;

// Each finder returns at once when gate_clauses is not empty, so the call order is a priority
// order and a pivot gets at most one gate. The AND finder runs on both polarities because the
// pivot may stand for the conjunction or for its negation. An earlier finder may also assign the
// pivot, which is why each one tests its value again.
void InternalState::find_gate_clauses(Eliminator& e, int pivot) {
    if (!param_bool(P::elim_substitut) || unsat || values[pivot] != 0) return;
    find_equivalence(e, pivot);
    find_and_gate(e, pivot);
    find_and_gate(e, -pivot);
    find_if_then_else(e, pivot);
    find_xor_gate(e, pivot);
}

// The gate flag on the clauses and the list must be reset together. While the list still holds
// entries, all finders refuse to search, and a flag left set would make find_xor_gate drop that
// clause from a later gate.
void InternalState::unmark_gate_clauses(Eliminator& e) {
    for (Clause* c : e.gate_clauses) c->gate = false;
    e.gate_clauses.clear();
}

// Returns the single unassigned literal besides `first`, or 0 when there is none, when there are
// several or when a true literal turns up. Root-false literals do not count: with `first` = 3 and
// -5 false, (3 -5 7) is treated as binary and gives 7.
int InternalState::second_literal_in_binary_clause(Eliminator& e, Clause* c, int first) {
    int second = 0;
    for (const int lit : *c) {
        if (lit == first) continue;
        const signed char value = values[lit];
        if (value < 0) continue;
        if (value > 0) {
            // A true literal satisfies the clause for good, so it is retired here as a side
            // effect. This happens only if the true literal comes before a second unassigned one,
            // since that ends the scan.
            mark_garbage(*c);
            elim_update_removed_clause(e, c, 0);
            return 0;
        }
        if (second != 0) return 0;
        second = lit;
    }
    return second;
}

// Read-only counterpart for lookups: it skips assigned literals of either sign and retires
// nothing, so clauses stay as they are while an occurrence list is being walked.
int InternalState::second_literal_in_binary_clause_lrat(Clause* c, int first) const {
    if (c->garbage) return 0;
    int second = 0;
    for (const int lit : *c) {
        if (lit == first || values[lit] != 0) continue;
        if (second != 0) return 0;
        second = lit;
    }
    return second;
}

// A clause with both literals sits in both occurrence lists, so walking the shorter one is enough;
// on a tie that is the list of a. Returns null when no such clause is found.
Clause* InternalState::find_binary_clause(int a, int b) {
    const int searched = occs(b).size() < occs(a).size() ? b : a;
    const int other = searched == a ? b : a;
    for (Clause* c : occs(searched))
        if (second_literal_in_binary_clause_lrat(c, searched) == other) return c;
    return nullptr;
}

namespace {
// Unit ids of the root-false literals of c other than `skip1` and `skip2`, each variable once.
void chain_false_literals(InternalState& s, const Clause* c, int skip1, int skip2) {
    if (c == nullptr) return;
    for (const int lit : *c) {
        if (lit == skip1 || lit == skip2 || s.values[lit] >= 0) continue;
        Flags& f = s.flags(lit);
        // The flag outlives the call, so a second clause added to the same chain does not repeat a
        // unit. Callers therefore run clear_analyzed_literals after their last call, or later
        // chains would miss units.
        if (f.seen) continue;
        f.seen = true;
        s.analyzed.push_back(lit);
        s.lrat_chain.push_back(s.unit_ids[InternalState::vlit(-lit)]);
    }
}
} // namespace

// Marks each s for which a clause (first or s) exists. marked(s) is then positive for s itself and
// negative for its negation. Callers must run unmark_binary_literals afterwards, also when this
// returns early, because marks set before the return stay in place.
void InternalState::mark_binary_literals(Eliminator& e, int first) {
    if (unsat || values[first] != 0 || !e.gate_clauses.empty()) return;
    Occs& os = occs(first);
    for (size_t i = 0; i < os.size(); ++i) {
        Clause* c = os[i];
        if (c->garbage) continue;
        const int s = second_literal_in_binary_clause(e, c, first);
        if (s == 0) continue;
        const int m = marked(s);
        if (m == 0) {
            e.binary_partners.push_back(s);
            mark_lit(s);
        } else if (m > 0) {
            // The partner is already marked, so an equal binary clause came earlier in the list
            // and this copy can go. Later steps may rely on one clause per partner.
            elim_update_removed_clause(e, c, 0);
            mark_garbage(*c);
        } else {
            // (first or s) and (first or -s): first is implied.
            if (lrat_chains()) {
                // With `first` assumed false, c forces s and d is then falsified, so the chain
                // lists the units first, then c, then d. For first = 2 and s = 5 these are (2 5)
                // and (2 -5), which together leave 2.
                Clause* d = find_binary_clause(first, -s);
                chain_false_literals(*this, d, first, -s);
                chain_false_literals(*this, c, first, s);
                lrat_chain.push_back(c->id);
                if (d != nullptr) lrat_chain.push_back(d->id);
                clear_analyzed_literals();
            }
            assign_unit(first);
            elim_propagate(e, first);
            return;
        }
    }
}

void InternalState::unmark_binary_literals(Eliminator& e) {
    for (const int lit : e.binary_partners) unmark_lit(lit);
    e.binary_partners.clear();
}

// Marks the partners of the pivot, then looks among the binary clauses of -pivot for one whose
// partner is marked. The same sign yields a unit, the opposite sign an equivalence. With pivot 4,
// (4 -7) marks -7, so the partner 7 of (-4 7) reads as negative and 4 equals 7.
void InternalState::find_equivalence(Eliminator& e, int pivot) {
    if (!param_bool(P::elim_equiv_gates) || unsat || values[pivot] != 0 || !e.gate_clauses.empty()) return;
    mark_binary_literals(e, pivot);
    if (!unsat && values[pivot] == 0) {
        Occs& os = occs(-pivot);
        for (size_t i = 0; i < os.size(); ++i) {
            Clause* c = os[i];
            if (c->garbage) continue;
            const int o = second_literal_in_binary_clause(e, c, -pivot);
            if (o == 0) continue;
            const int m = marked(o);
            if (m > 0) {
                // (pivot or o) and (-pivot or o): o is implied.
                if (lrat_chains()) {
                    // With o assumed false, c forces -pivot and d is then falsified, which gives
                    // the order of the chain.
                    Clause* d = find_binary_clause(pivot, o);
                    chain_false_literals(*this, d, pivot, o);
                    chain_false_literals(*this, c, o, -pivot);
                    lrat_chain.push_back(c->id);
                    if (d != nullptr) lrat_chain.push_back(d->id);
                    clear_analyzed_literals();
                }
                assign_unit(o);
                elim_propagate(e, o);
                // Propagating o may have fixed the pivot, and then no gate is needed. Otherwise
                // the scan goes on; further clauses with o are satisfied by now and yield 0.
                if (values[pivot] != 0 || unsat) break;
            } else if (m < 0) {
                // (pivot or -o) and (-pivot or o): pivot is equivalent to o.
                ++stats.gates_found;
                ++stats.equivalence_gates;
                c->gate = true;
                e.gate_clauses.push_back(c);
                // The mark only says that a clause (pivot or -o) exists, not which one it is, so
                // the list is walked again to fetch it.
                Occs& ps = occs(pivot);
                for (size_t k = 0; k < ps.size(); ++k) {
                    Clause* d = ps[k];
                    if (d->garbage) continue;
                    if (second_literal_in_binary_clause(e, d, pivot) != -o) continue;
                    d->gate = true;
                    e.gate_clauses.push_back(d);
                    break;
                }
                break;
            }
        }
    }
    unmark_binary_literals(e);
}

// Looks for a long clause with -lit in which each other unassigned literal o has a binary clause
// (lit or -o). For lit = 1, the clauses (-1 2 3), (1 -2) and (1 -3) say that 1 holds exactly when
// 2 or 3 does.
void InternalState::find_and_gate(Eliminator& e, int lit) {
    if (!param_bool(P::elim_and_gates) || unsat || values[lit] != 0 || !e.gate_clauses.empty()) return;
    mark_binary_literals(e, lit);
    if (!unsat && values[lit] == 0) {
        Occs& os = occs(-lit);
        for (size_t i = 0; i < os.size(); ++i) {
            Clause* c = os[i];
            if (c->garbage || c->size <= 2) continue;
            bool base = true;
            for (const int other : *c) {
                if (other == -lit) continue;
                const signed char value = values[other];
                if (value < 0) continue;
                if (value > 0) {
                    mark_garbage(*c);
                    base = false;
                    break;
                }
                // Partners were marked as -o, so o itself must read -1. An unmarked variable or
                // the same sign means that the binary clause for this input is absent.
                if (marked(other) != -1) {
                    base = false;
                    break;
                }
            }
            if (!base) continue;
            // -lit is the conjunction of the negations of c's other literals.
            ++stats.gates_found;
            ++stats.and_gates;
            c->gate = true;
            e.gate_clauses.push_back(c);
            // Doubling the marks tells inputs of this gate from other partners of lit. With
            // partners -2, -3 and -9 and base clause (-1 2 3), marked(-2) and marked(-3) become 2
            // while marked(-9) stays 1, so (1 -9) is not taken into the gate.
            for (const int other : *c)
                if (other != -lit && values[other] >= 0) marks[vidx(other)] *= 2;
            Occs& ps = occs(lit);
            for (size_t k = 0; k < ps.size(); ++k) {
                Clause* d = ps[k];
                if (d->garbage) continue;
                const int s = second_literal_in_binary_clause(e, d, lit);
                if (s == 0 || marked(s) != 2) continue;
                d->gate = true;
                e.gate_clauses.push_back(d);
            }
            break;
        }
    }
    unmark_binary_literals(e);
}

// Accepts clauses with exactly three unassigned literals, whatever their stored size. On failure
// the outputs may be partly filled and must not be used.
bool InternalState::get_ternary_clause(Clause* c, int& a, int& b, int& cc) const {
    if (c->garbage || c->size <= 2) return false;
    int found = 0;
    a = b = cc = 0;
    for (const int lit : *c) {
        if (values[lit] != 0) continue;
        if (found == 0) a = lit;
        else if (found == 1) b = lit;
        else if (found == 2) cc = lit;
        else return false;
        ++found;
    }
    return found == 3;
}

// Counting to three proves equality only because a clause does not hold the same literal twice.
bool InternalState::match_ternary_clause(Clause* c, int a, int b, int cc) const {
    if (c->garbage) return false;
    int found = 0;
    for (const int lit : *c) {
        if (values[lit] != 0) continue;
        if (lit != a && lit != b && lit != cc) return false;
        ++found;
    }
    return found == 3;
}

// Walks the shortest of the three occurrence lists; ties go to a, then to b.
Clause* InternalState::find_ternary_clause(int a, int b, int cc) {
    int searched = occs(cc).size() < occs(b).size() ? cc : b;
    if (!(occs(searched).size() < occs(a).size())) searched = a;
    for (Clause* c : occs(searched))
        if (match_ternary_clause(c, a, b, cc)) return c;
    return nullptr;
}

// Pairs two clauses of the pivot that differ in the sign of a condition variable, then looks up
// their two counterparts. For pivot 1, (1 2 3) and (1 -2 4) need (-1 2 -3) and (-1 -2 -4): if 2 is
// false, 1 equals -3, and if 2 is true, 1 equals -4.
void InternalState::find_if_then_else(Eliminator& e, int pivot) {
    if (!param_bool(P::elim_if_then_gates) || unsat || values[pivot] != 0 || !e.gate_clauses.empty()) return;
    const Occs& os = occs(pivot);
    // Rotates (x, y, z) so that the pivot comes first, keeping the others' order.
    const auto rotate = [pivot](int& x, int& y, int& z) {
        if (y == pivot) {
            std::swap(x, y); // (y, x, z) keeps x before z
        } else if (z == pivot) {
            const int t = z;
            z = y;
            y = x;
            x = t;
        }
    };
    for (size_t i = 0; i < os.size(); ++i) {
        int a, c1, c2;
        if (!get_ternary_clause(os[i], a, c1, c2)) continue;
        rotate(a, c1, c2);
        for (size_t j = i + 1; j < os.size(); ++j) {
            int b, d1, d2;
            if (!get_ternary_clause(os[j], b, d1, d2)) continue;
            rotate(b, d1, d2);
            // Brings the variable shared with c1 into d1. The signs must then differ, and the
            // branch variables must not coincide: a pair such as (1 2 3) and (1 -2 -3) has the
            // shape of an XOR.
            if (std::abs(c1) == std::abs(d2)) std::swap(d1, d2);
            if (d1 != -c1 || std::abs(c2) == std::abs(d2)) continue;
            Clause* t1 = find_ternary_clause(-pivot, c1, -c2);
            if (t1 == nullptr) continue;
            Clause* t2 = find_ternary_clause(-pivot, d1, -d2);
            if (t2 == nullptr) continue;
            for (Clause* g : {os[i], os[j], t1, t2}) {
                g->gate = true;
                e.gate_clauses.push_back(g);
            }
            ++stats.gates_found;
            ++stats.ite_gates;
            return;
        }
    }
}

bool InternalState::get_clause(const Clause& c, raw_clause& r) const {
    if (c.garbage) return false;
    r.literals.clear();
    for (const int lit : c)
        if (values[lit] == 0) r.literals.push_back(lit);
    return true;
}

// Set comparison without regard to order: each unassigned literal of c must occur in r, and their
// number must match.
bool InternalState::is_clause(const Clause& c, const raw_clause& r) const {
    const size_t n = r.literals.size();
    if (c.garbage || static_cast<size_t>(c.size) < n) return false;
    size_t found = 0;
    for (const int lit : c) {
        if (values[lit] != 0) continue;
        if (std::find(r.literals.begin(), r.literals.end(), lit) == r.literals.end()) return false;
        if (++found > n) return false;
    }
    return found == n;
}

// r must not be empty, since the search starts from its first literal; find_xor_gate ensures this
// by asking for at least three.
Clause* InternalState::find_clause(const raw_clause& r) {
    int best = r.literals.front();
    for (const int lit : r.literals)
        if (occs(lit).size() < occs(best).size()) best = lit;
    for (Clause* c : occs(best))
        if (is_clause(*c, r)) return c;
    return nullptr;
}

namespace {
// The smallest integer above x with an even number of one bits.
unsigned next_even_parity(unsigned x) {
    do {
        ++x;
    } while (__builtin_popcount(x) & 1);
    return x;
}
} // namespace

// An XOR over n literals consists of 2^(n-1) clauses that differ from each other in an even number
// of signs. Starting from one clause d, all the others are built by flipping signs and looked up;
// one miss rejects d.
void InternalState::find_xor_gate(Eliminator& e, int pivot) {
    if (!param_bool(P::elim_xor_gates) || unsat || values[pivot] != 0 || !e.gate_clauses.empty()) return;
    const int limit = param_int(P::elim_xor_limit);
    raw_clause& r = gate_scratch;
    const Occs& os = occs(pivot);
    for (size_t i = 0; i < os.size(); ++i) {
        Clause* d = os[i];
        if (!get_clause(*d, r)) continue;
        const int n = static_cast<int>(r.literals.size());
        if (n < 3 || n - 1 > limit) continue;
        // Bit k of the counter says whether literal k is negated relative to d. For (1 2 3),
        // needed is 3 and the counter runs 3, 5, 6, giving (-1 -2 3), (-1 2 -3) and (1 -2 -3).
        // Only the bits that changed since the previous value are flipped, so r always holds the
        // current pattern.
        unsigned needed = (1u << (n - 1)) - 1, prev = 0;
        bool complete = true;
        while (needed > 0) {
            const unsigned next = next_even_parity(prev);
            const unsigned flip = prev ^ next;
            for (int k = 0; k < n; ++k)
                if (flip & (1u << k)) r.literals[static_cast<size_t>(k)] = -r.literals[static_cast<size_t>(k)];
            Clause* g = find_clause(r);
            if (g == nullptr) {
                complete = false;
                break;
            }
            e.gate_clauses.push_back(g);
            --needed;
            prev = next;
        }
        if (!complete) {
            // No gate flag has been set yet, so emptying the list undoes the attempt completely.
            e.gate_clauses.clear();
            continue;
        }
        e.gate_clauses.push_back(d);
        ++stats.gates_found;
        ++stats.xor_gates;
        // Sets the flags and uses them at the same time to drop repeated entries, so each clause
        // is listed once.
        size_t j = 0;
        for (Clause* g : e.gate_clauses) {
            if (g->gate) continue;
            g->gate = true;
            e.gate_clauses[j++] = g;
        }
        e.gate_clauses.resize(j);
        return;
    }
}

} // namespace vaza
