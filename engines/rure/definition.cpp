// General definitions of an elimination pivot: the pivot's clauses without the pivot literal are
// handed to the sub-solver; an unsatisfiable answer's clausal core names the defining clauses. A
// core from one side only implies the other side's pivot literal as a unit.
#include "engines/rure/definition.h"

#include "engines/rure/rure_solver.h"

namespace rure {

// Looks for a definition of a literal in the clauses watched under it and its negation. The
// entries of both watch blocks are numbered consecutively and copied into the sub-solver without
// the pivot literal; if that is unsatisfiable, the core ids are mapped back to watch entries and
// collected in the solver's two gates lists. With block sizes 3 and 2, id 4 is entry 1 of the
// second side. The mapping reads the block copies taken at the start, so the watch stack must not
// move in between.
void definition_extractor::traverse_definition_core(uint32_t id) {
    const uint32_t side = id < blocks[0].size ? 0 : 1;
    const uint64_t pos = side == 0 ? id : id - blocks[0].size;
    if (pos >= blocks[side].size) return;
    solver->gates[side].push_back(solver->watch_stack.get(blocks[side].begin_index + pos));
}

// Stores a non-empty lemma as its length, the unit and its literals, because inside the solver it
// holds only together with the unit left out of the sub-solver.
void lemma_extractor::traverse(bool learned, size_t size, const unsigned* lits) {
    if (!learned) return;
    rure_solver& s = *solver;
    if (size > 0) {
        const size_t at = s.added_lemmas.size();
        s.added_lemmas.push_back(static_cast<uint32_t>(size + 1));
        s.added_lemmas.push_back(unit);
        for (size_t i = 0; i < size; ++i) s.added_lemmas.push_back(lits[i]);
        // Taken after the last push_back, since growing the vector could move the data and leave
        // the pointer dangling.
        const uint32_t* lemma = s.added_lemmas.data() + at + 1;
        if (s.opt_check_level > 1) s.zevodo_check_and_add_internal(static_cast<uint32_t>(size + 1), lemma);
        s.zevodo_add_lits_to_proof(static_cast<uint32_t>(size + 1), lemma);
        return;
    }
    // The empty lemma becomes the unit itself. It is learned before the helper lemmas are deleted,
    // because its derivation rests on them.
    s.zevodo_learned_unit(unit);
    for (size_t at = 0; at < s.added_lemmas.size();) {
        const uint32_t n = s.added_lemmas[at];
        const uint32_t* lemma = s.added_lemmas.data() + at + 1;
        if (s.opt_check_level > 1) s.zevodo_remove_checker_internal(n, lemma);
        s.zevodo_delete_internal_from_proof(n, lemma);
        // A lemma with two literals is stored as 3, unit, a, b, so the step is 1 + 3 words.
        at += 1 + n;
    }
    s.added_lemmas.clear();
}

bool rure_solver::zevodo_find_definition(uint32_t lit) {
    if (!params || !pbool(rure_param::definitions_use) || !subsolver) return false;
    profile_scope scope(profiles, kis_profile_module::definition);
    rure::subsolver& k = *subsolver;
    k.subsolver_clear();
    k.subsolver_track_antecedents();
    definition_extractor extractor;
    extractor.lit = lit;
    extractor.solver = this;
    extractor.blocks[0] = watches[lit];
    extractor.blocks[1] = watches[lit_not(lit)];
    uint32_t id = 0;
    for (uint32_t side = 0; side < 2; ++side) {
        const uint32_t except = side == 0 ? lit : lit_not(lit);
        const watch_block& block = extractor.blocks[side];
        // The id advances for skipped entries too; otherwise later ids would no longer match their
        // positions in the block.
        for (uint64_t i = block.begin_index; i < block.begin_index + block.size; ++i, ++id) {
            const watch_unit w = watch_stack.get(i);
            if (w.binary()) {
                const uint32_t x = w.value();
                k.subsolver_clause_with_id_and_exception(id, 1, &x, INVALID_IDX);
                continue;
            }
            const clause* c = zevodo_dereference_clause(w.value());
            if (c == nullptr) continue;
            learned_lits.clear();
            for (uint32_t j = 0; j < c->size(); ++j) learned_lits.push_back(c->lit(j));
            k.subsolver_clause_with_id_and_exception(id, learned_lits.size(), learned_lits.data(), except);
            learned_lits.clear();
        }
    }
    stats.inc(stat_id::definitions_checked);
    const uint64_t ticks_limit = static_cast<uint64_t>(static_cast<int64_t>(pint(rure_param::definition_ticks)));
    k.subsolver_set_ticks_limit(ticks_limit);
    // Any other answer, including one cut short by the tick limit, means no definition and leaves
    // the gates untouched.
    if (k.subsolver_solve() != zt::result_status::unsat) return false;
    k.subsolver_compute_clausal_core(nullptr);
    const int32_t cores = pint(rure_param::definition_cores);
    // The first core counts as number one, so a setting of 3 gives at most two further solves on
    // the shrunken, reshuffled core.
    for (int32_t n = 2; n <= cores; ++n) {
        k.subsolver_shrink_to_clausal_core();
        k.subsolver_shuffle_clauses();
        // Saturates instead of wrapping when ten times the limit exceeds 64 bits.
        k.subsolver_set_ticks_limit(ticks_limit > ~uint64_t(0) / 10 ? ~uint64_t(0) : 10 * ticks_limit);
        if (k.subsolver_solve() != zt::result_status::unsat) return false;
        k.subsolver_compute_clausal_core(nullptr);
    }
    stats.inc(stat_id::definits_extracted);
    k.subsolver_traverse_core_ids(extractor);
    if (gates[0].empty() || gates[1].empty()) {
        // If no core clause contains the negation, the clauses of lit alone are contradictory once
        // lit is removed, so lit must be true.
        const uint32_t unit = gates[1].empty() ? lit : lit_not(lit);
        stats.inc(stat_id::definition_units);
        if (debug_mode || opt_check_level > 1 || (pbool(rure_param::proof_use) && proof && proof->is_open())) {
            lemma_extractor lemmas;
            lemmas.solver = this;
            lemmas.unit = unit;
            k.subsolver_traverse_core_clauses(lemmas);
            // A core without an empty learned clause (refuted by units alone) still implies the unit.
            if (values[unit] == 0) zevodo_learned_unit(unit);
        } else {
            zevodo_learned_unit(unit);
        }
    }
    resolve_gate = true;
    return true;
}

} // namespace rure
