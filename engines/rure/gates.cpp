// Gate search of one elimination pivot over the occurrence lists: equivalences, AND gates and
// if-then-else gates in both polarities, then general definitions; the gate clauses go to `gates`,
// the remaining clauses to `antecedents`, both in watch-list order.
#include "engines/rure/rure_solver.h"

namespace rure {

// The kinds are tried one after another and the first hit ends the search, so gate_kind names the
// earliest kind that matched. AND and if-then-else gates are tried for lit on side 0 and for its
// negation on side 1.
bool rure_solver::zevodo_find_gates(uint32_t lit) {
    // Has to be reset per pivot, because the ternary matching below only ever sets it.
    resolve_gate = false;
    gate_kind = 0;
    if (!params || !pbool(rure_param::extract_use)) return false;
    stats.inc(stat_id::gates_checked);
    const uint32_t not_lit = lit_not(lit);
    if (watches[not_lit].size == 0) return false;
    if (zevodo_find_equivalence_gate(lit)) gate_kind = 1;
    else if (zevodo_find_and_gate(lit, 0) || zevodo_find_and_gate(not_lit, 1)) gate_kind = 2;
    else if (zevodo_find_if_then_else_gate(lit, 0) || zevodo_find_if_then_else_gate(not_lit, 1)) gate_kind = 3;
    else if (zevodo_find_definition(lit)) gate_kind = 4;
    if (gate_kind == 0) return false;
    stats.inc(stat_id::gates_extracted);
    return true;
}

// Walks list and gate side by side with a single index, which works only if the gate units are in
// list order. For a list A, B, C, D and gate B, D, the antecedents become A and C; with the gate
// stored as D, B, the B would end up among them.
void rure_solver::zevodo_get_antecedents(uint32_t lit) {
    const std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint32_t side = 0; side < 2; ++side) {
        const watch_block& block = watches[side == 0 ? lit : lit_not(lit)];
        const std::vector<watch_unit>& gate = gates[side];
        size_t g = 0;
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
            const watch_unit& w = data[i];
            if (g < gate.size() && gate[g].same(w)) {
                ++g;
                continue;
            }
            antecedents[side].push_back(w);
        }
    }
}

// Counts distinct partners, so a repeated binary adds nothing. The marks stay set until
// zevodo_unmark_binaries is called for the same literal, before its list changes.
uint32_t rure_solver::zevodo_mark_binaries(uint32_t lit) {
    const watch_block& block = watches[lit];
    uint32_t n = 0;
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const watch_unit& w = watch_stack.stack_data[i];
        if (!w.binary() || marks[w.value()] != 0) continue;
        marks[w.value()] = 1;
        ++n;
    }
    return n;
}

void rure_solver::zevodo_unmark_binaries(uint32_t lit) {
    const watch_block& block = watches[lit];
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        const watch_unit& w = watch_stack.stack_data[i];
        if (w.binary()) marks[w.value()] = 0;
    }
}

// Reads a clause as ternary if exactly three literals are unassigned: five literals with two false
// ones qualify. The outputs are written only on success, and a satisfied clause becomes garbage
// along the way.
bool rure_solver::get_ternary_clause(uint32_t ref, uint32_t& a, uint32_t& b, uint32_t& c) {
    clause* cl = zevodo_dereference_clause(ref);
    if (cl == nullptr || cl->garbage()) return false;
    uint32_t found[3];
    uint32_t n = 0;
    for (uint32_t k = 0; k < cl->size(); ++k) {
        const uint32_t l = cl->lit(k);
        const int8_t v = values[l];
        if (v > 0) {
            zevodo_mark_clause_as_garbage(cl);
            return false;
        }
        if (v < 0) continue;
        if (n == 3) return false;
        found[n++] = l;
    }
    if (n != 3) return false;
    a = found[0];
    b = found[1];
    c = found[2];
    return true;
}

// Accepts a clause whose unassigned literals all lie among a, b and c, even if some of these are
// absent. Such a shorter clause implies the ternary one, and resolve_gate records that the gate is
// not made of exact ternaries.
bool rure_solver::match_ternary_ref(uint32_t ref, uint32_t a, uint32_t b, uint32_t c) {
    clause* cl = zevodo_dereference_clause(ref);
    if (cl == nullptr || cl->garbage()) return false;
    uint32_t open = 0;
    for (uint32_t k = 0; k < cl->size(); ++k) {
        const uint32_t l = cl->lit(k);
        const int8_t v = values[l];
        if (v > 0) {
            zevodo_mark_clause_as_garbage(cl);
            return false;
        }
        if (v < 0) continue;
        if (l != a && l != b && l != c) return false;
        ++open;
    }
    if (open < 3) resolve_gate = true;
    return true;
}

// A binary watch does not show the literal whose list it came from, so w must be taken from the
// list of a. With b or c as partner it implies the wanted ternary.
bool rure_solver::match_ternary_watch(const watch_unit& w, uint32_t a, uint32_t b, uint32_t c) {
    if (w.binary()) {
        const uint32_t x = w.value();
        if (x != b && x != c) return false;
        resolve_gate = true;
        return true;
    }
    return match_ternary_ref(w.value(), a, b, c);
}

// Returns an absolute index into stack_data, not an offset in the block, or INVALID_POS if nothing
// matches. steps is added to, so a caller can sum the cost of several searches.
uint64_t rure_solver::find_ternary_clause(uint64_t& steps, uint32_t a, uint32_t b, uint32_t c) {
    const watch_block& block = watches[a];
    for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i) {
        ++steps;
        const watch_unit w = watch_stack.stack_data[i];
        if (match_ternary_watch(w, a, b, c)) return i;
    }
    return INVALID_POS;
}

} // namespace rure
