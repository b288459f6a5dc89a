// Equivalent-literal substitution: an iterative Tarjan search over the binary implication graph
// gives every literal the smallest literal of its component as representative (and finds failed
// roots on the way); binary and large clauses are rewritten with representatives and the replaced
// variables leave the search through the extension stack.
#include "core/static_string.h"
#include "engines/rure/rure_solver.h"

namespace rure {

void rure_solver::zevodo_substitute() {
    if (inconsistent) return;
    // Cleared before the option and termination checks; substitute_rounds sets it again after it
    // has watched the large clauses.
    large_clauses_watched_after_binary_clauses = false;
    if (!params || !pbool(rure_param::substitute_use)) return;
    if (check_terminate(8)) return;
    substitute_rounds();
}

// Runs rounds until one removes nothing, the formula becomes inconsistent, the round limit is
// reached or the tick budget is spent. The budget is tested after a round, so the first round runs
// whatever it costs.
void rure_solver::substitute_rounds() {
    profiles.start_module(kis_profile_module::substitute);
    stats.inc(stat_id::substitutions);
    const int32_t rounds = pint(rure_param::substitute_rounds);
    for (int32_t round = 1; round <= rounds; ++round) {
        const uint64_t before = stats.get(stat_id::substitute_ticks);
        if (!substitute_round(static_cast<uint32_t>(round))) break;
        const uint64_t spent = stats.get(stat_id::substitute_ticks) - before;
        const uint64_t search = stats.get(stat_id::search_ticks) - last_probe_ticks;
        // The effort is in thousandths of the search ticks since the last probing: effort 10 with
        // 2,000,000 search ticks allows 20,000 ticks. Multiplying before dividing keeps small
        // products from rounding to zero.
        const uint64_t limit = static_cast<uint64_t>(pint64(rure_param::substitute_effort)) * search / 1000;
        if (spent > limit) break;
    }
    if (!inconsistent) {
        // substitute_binaries drops the large-clause watches from the blocks it compacts, so they
        // are put back here, behind the binary ones.
        zevodo_watch_large_clauses();
        large_clauses_watched_after_binary_clauses = true;
        // Clauses were rewritten under an existing trail, so propagation starts again from its
        // first literal.
        propagate = 0;
        zevodo_probing_propagate(nullptr, true);
    }
    profiles.stop_module(kis_profile_module::substitute);
}

bool rure_solver::substitute_round(uint32_t round) {
    const uint32_t before = active;
    // INVALID_LIT means that the component of the literal is not closed yet.
    // determine_representatives relies on this and leaves no such entry behind.
    std::vector<uint32_t> reprs(2ull * vars, INVALID_LIT);
    determine_representatives(reprs);
    std::vector<bool> replaced;
    const bool added = add_representative_equivalences(reprs, replaced);
    substitute_binaries(reprs);
    substitute_clauses(reprs);
    // The equivalences must stay in the checker and proof until both rewriting steps are done,
    // because the rewritten clauses are derived from them.
    if (added) remove_representative_equivalences(reprs, replaced);
    const uint32_t removed = before - active;
    if (!quiet_mode)
        rure_phase("substitute", stat_id::substitutions,
                   zt::ssb("round %u removed %u variables %.0f%%", round, removed,
                           before == 0 ? 0.0 : 100.0 * removed / before).c_str());
    stats.check_statistics();
    zevodo_report(removed == 0, 'd', "remove");
    return removed > 0 && !inconsistent;
}

// Works without recursion. A literal on the work stack is waiting for its first visit; an
// INVALID_LIT on top of it means that its successors have been pushed and it is due for its second
// visit, where its minimum is computed and its component possibly closed.
void rure_solver::determine_representatives(std::vector<uint32_t>& reprs) {
    const uint32_t n = 2 * vars;
    std::vector<uint32_t> dfs(n, 0), mins(n, 0), work, component, units;
    uint32_t counter = 0;
    uint64_t t = 0;
    const auto active_lit = [&](uint32_t l) { return var_flags[l >> 1].has(flags::active); };
    // Successors of l: the other literals of the binary clauses ¬l ∨ o.
    const auto for_successors = [&](uint32_t l, auto&& f) {
        const watch_block& b = watches[l ^ 1u];
        // Reading a block costs one tick per started group of 32 entries, so 40 entries cost 2.
        if (b.size > 0) t += (b.size + 31) / 32;
        const uint64_t end = b.begin_index + b.size;
        for (uint64_t i = b.begin_index; i < end; ++i) {
            const watch_unit w = watch_stack.stack_data[i];
            if (!w.binary()) {
                // In watching mode a large clause takes two units in the block, and the second
                // must not be read as a watch.
                if (watching) ++i;
                continue;
            }
            if (active_lit(w.value())) f(w.value());
        }
    };
    bool stop = false;
    for (uint32_t root = 0; root < n && !stop; ++root) {
        if (dfs[root] != 0 || !active_lit(root)) continue;
        work.push_back(root);
        bool found = false;
        // Visit numbers from here on belong to literals reached from this root; smaller ones come
        // from earlier roots.
        const uint32_t first = counter + 1;
        while (!work.empty() && !stop) {
            const uint32_t top = work.back();
            if (top != INVALID_LIT) {
                // Several predecessors may push the same literal before it is visited; the later
                // copies are dropped here.
                if (dfs[top] != 0) {
                    work.pop_back();
                    continue;
                }
                work.push_back(INVALID_LIT);
                component.push_back(top);
                dfs[top] = mins[top] = ++counter;
                ++t;
                for_successors(top, [&](uint32_t o) {
                    if (dfs[o] == 0) work.push_back(o);
                });
                continue;
            }
            work.pop_back();
            const uint32_t l = work.back();
            work.pop_back();
            uint32_t min = mins[l];
            ++t;
            // Members of closed components have the minimum INVALID_LIT, the largest value, so
            // they cannot lower this one.
            for_successors(l, [&](uint32_t o) { min = std::min(min, mins[o]); });
            // A smaller minimum means that l reaches a literal visited earlier and still open. It
            // stays on the component stack until that literal closes the component.
            if (dfs[l] != min) {
                mins[l] = min;
                continue;
            }
            size_t at = component.size();
            uint32_t repr = INVALID_LIT;
            do {
                --at;
                // The component of the negations has the negated representative: {4, 7, 10} gives
                // 4 and its mirror {5, 6, 11} gives 5. Later steps depend on this when they look
                // only at positive literals.
                repr = std::min(repr, component[at]);
            } while (component[at] != l);
            for (size_t k = at; k < component.size(); ++k) {
                const uint32_t m = component[k];
                reprs[m] = repr;
                mins[m] = INVALID_LIT;
                const uint32_t other = reprs[m ^ 1u];
                if (other == repr) {
                    // m is equivalent to its own negation.
                    units.push_back(repr);
                    stop = true;
                    break;
                }
                // Example: root 4 reaches 6 and 7 in two different components. When the second one
                // closes, the first already has a representative and a visit number of this
                // search, so 5 becomes a unit. One unit per root is enough.
                if (other != INVALID_LIT && !found && dfs[m ^ 1u] >= first) {
                    // The root implies both m and its negation.
                    units.push_back(root ^ 1u);
                    found = true;
                }
            }
            component.resize(at);
        }
        work.clear();
    }
    stats.add(stat_id::substitute_ticks, t);
    // Units wait until the search is over, so nothing is assigned while the graph is being walked.
    assign_and_propagate_units(units);
    // Inactive literals and those not reached after an early stop represent themselves, so callers
    // can index reprs without a check.
    for (uint32_t l = 0; l < n; ++l)
        if (reprs[l] == INVALID_LIT) reprs[l] = l;
}

// Consumes the list from its end and propagates after each unit, so a later unit may turn out
// true, which is skipped, or false, which makes the formula inconsistent.
void rure_solver::assign_and_propagate_units(std::vector<uint32_t>& units) {
    while (!inconsistent && !units.empty()) {
        const uint32_t unit = units.back();
        units.pop_back();
        const int8_t v = values[unit];
        if (v > 0) continue;
        if (v < 0) {
            zevodo_check_and_add_empty();
            zevodo_add_empty_to_proof();
            inconsistent = true;
            break;
        }
        zevodo_learned_unit(unit);
        stats.inc(stat_id::substitute_units);
        zevodo_probing_propagate(nullptr, false);
    }
}

bool rure_solver::add_representative_equivalences(const std::vector<uint32_t>& reprs, std::vector<bool>& replaced) {
    // Emptied before the early return, so that an empty vector tells the removal step that nothing
    // was added.
    replaced.clear();
    if (inconsistent) return false;
    replaced.assign(vars, false);
    for (uint32_t i = 0; i < vars; ++i) {
        if (!var_flags[i].has(flags::active)) continue;
        const uint32_t lit = 2 * i;
        const uint32_t r = reprs[lit];
        if (r == lit) continue;
        // The two implications of the equivalence, so that every rewritten clause follows by unit
        // propagation in the checker and the proof.
        zevodo_check_and_add_binary(lit ^ 1u, r);
        zevodo_add_binary_to_proof(lit ^ 1u, r);
        zevodo_check_and_add_binary(lit, r ^ 1u);
        zevodo_add_binary_to_proof(lit, r ^ 1u);
        replaced[i] = true;
    }
    return true;
}

// Each binary clause has an entry in the blocks of both its literals. Both entries are rewritten,
// but the proof, unit and deletion work is done once, from the side with the smaller literal.
void rure_solver::substitute_binaries(const std::vector<uint32_t>& reprs) {
    if (inconsistent) return;
    std::vector<litwatch> deleted;
    std::vector<litpair> rewritten;
    std::vector<uint32_t> units;
    std::vector<watch_unit>& data = watch_stack.stack_data;
    for (uint32_t lit = 0; lit < 2 * vars; ++lit) {
        const uint32_t r = reprs[lit];
        watch_block& block = watches[lit];
        const uint64_t begin = block.begin_index, end = begin + block.size;
        uint64_t j = begin;
        for (uint64_t i = begin; i < end; ++i) {
            watch_unit w = data[i];
            if (!w.binary()) {
                if (watching) ++i;
                continue;
            }
            const uint32_t o = w.value();
            const uint32_t ro = reprs[o];
            // The clause became r ∨ ¬r, a tautology, and both entries vanish.
            if (ro == (r ^ 1u)) {
                if (lit < o) deleted.push_back({lit, w});
                continue;
            }
            // Both literals share a representative, so the clause shrinks to the unit r.
            if (ro == r) {
                if (lit < o) {
                    units.push_back(r);
                    deleted.push_back({lit, w});
                }
                continue;
            }
            w.set_value(ro);
            // With 2 for 8 and 5 for 11, clause 8 ∨ 11 becomes 2 ∨ 5: the entry in block 8 now
            // names 5 and moves to block 2, the one in block 11 names 2 and moves to block 5.
            // Moves wait in delayed until the current block is compacted.
            if (r == lit) data[j++] = w;
            else delayed.push_back(w);
            if (lit < o && (r != lit || ro != o)) {
                zevodo_add_binary_to_proof(r, ro);
                zevodo_check_and_add_binary(r, ro);
                litpair p;
                p.lits[0] = lit;
                p.lits[1] = o;
                rewritten.push_back(p);
            }
        }
        zevodo_resize_vector(block, j - begin);
        if (r != lit) {
            // A representative is smaller than the literals it replaces, so its block has been
            // passed already and the moved entries are not visited again.
            for (const watch_unit& w : delayed) zevodo_push_vectors(watches[r], w);
            delayed.clear();
        }
    }
    assign_and_propagate_units(units);
    // The old clauses go last, since the units and rewritten clauses are derived from them.
    for (const litwatch& d : deleted) zevodo_delete_binary(d.watch.redundant(), d.lit, d.watch.value());
    for (const litpair& p : rewritten) {
        zevodo_delete_binary_from_proof(p.lits[0], p.lits[1]);
        zevodo_remove_checker_binary(p.lits[0], p.lits[1]);
    }
}

void rure_solver::substitute_clauses(const std::vector<uint32_t>& reprs) {
    if (inconsistent) return;
    std::vector<uint32_t> units, to_delete, buf;
    bool stop = false;
    walk_arena([&](clause* c) {
        if (stop || c->garbage()) return;
        bool changed = false, substituted = false, satisfied = false;
        const uint32_t old_size = c->size();
        for (uint32_t k = 0; k < old_size && !satisfied; ++k) {
            const uint32_t l = c->lit(k);
            const int8_t v = values[l];
            if (v < 0) {
                changed = true;
                continue;
            }
            if (v > 0) {
                satisfied = true;
                break;
            }
            const uint32_t r = reprs[l];
            if (r != l) substituted = true;
            // The representative can have a value while l itself is still open, so both are
            // tested.
            const int8_t vr = values[r];
            if (vr < 0) {
                changed = true;
            } else if (vr > 0 || marks[r ^ 1u] != 0) {
                satisfied = true;
            } else if (marks[r] != 0) {
                changed = true;
            } else {
                marks[r] = 1;
                buf.push_back(r);
            }
        }
        // The marks are shared by all clauses and must be zero before the next one, also when this
        // one was satisfied.
        for (const uint32_t l : buf) marks[l] = 0;
        if (satisfied) {
            zevodo_mark_clause_as_garbage(c);
        } else if (changed || substituted) {
            const uint32_t n = static_cast<uint32_t>(buf.size());
            if (n == 0) {
                zevodo_check_and_add_empty();
                zevodo_add_empty_to_proof();
                inconsistent = true;
                stop = true;
            } else if (n == 1) {
                units.push_back(buf[0]);
                // The clause stays until its unit has been assigned, because the unit is derived
                // from it.
                to_delete.push_back(reference_of(c));
            } else if (n == 2) {
                zevodo_new_binary_clause(c->redundant(), buf[0], buf[1]);
                zevodo_mark_clause_as_garbage(c);
            } else {
                // The new literals are added while the old clause is still known; deleting first
                // would remove the ground for the derivation.
                zevodo_add_lits_to_proof(n, buf.data());
                zevodo_check_and_add_internal(n, buf.data());
                zevodo_delete_clause_from_proof(c);
                zevodo_remove_checker_clause(c);
                for (uint32_t k = 0; k < n; ++k) c->set_lit(k, buf[k]);
                if (n < old_size) {
                    c->set_size(n);
                    // A saved search position could lie beyond the new end, so it returns to the
                    // first literal after the two watched ones.
                    c->set_searched(2);
                    if (!c->shrunken()) {
                        c->set_flag(clause::f_shrunken, true);
                        // Shrinking from 5 to 3 literals puts INVALID_LIT in slot 4. A clause
                        // shrunken before keeps its mark, because that one stands at the true end.
                        c->set_lit(old_size - 1, INVALID_LIT);
                    }
                }
            }
        }
        buf.clear();
    });
    assign_and_propagate_units(units);
    for (const uint32_t ref : to_delete) {
        clause* c = clause_at(ref);
        // Propagating the units may already have turned the clause into garbage.
        if (!c->garbage()) zevodo_mark_clause_as_garbage(c);
    }
}

// Takes the temporary equivalences out of checker and proof, then eliminates each replaced
// variable that is still open and records how to recover its value from the representative.
void rure_solver::remove_representative_equivalences(const std::vector<uint32_t>& reprs, std::vector<bool>& replaced) {
    if (!inconsistent && !replaced.empty()) {
        const bool incremental = pbool(rure_param::incremental_solv_use);
        for (uint32_t i = 0; i < vars; ++i) {
            if (!replaced[i]) continue;
            const uint32_t lit = 2 * i;
            const uint32_t r = reprs[lit];
            zevodo_remove_checker_binary(lit ^ 1u, r);
            zevodo_delete_binary_from_proof(lit ^ 1u, r);
            zevodo_remove_checker_binary(lit, r ^ 1u);
            zevodo_delete_binary_from_proof(lit, r ^ 1u);
            // A variable fixed meanwhile keeps its root value and is not eliminated.
            if (values[lit] != 0) continue;
            stats.inc(stat_id::substituted);
            zevodo_mark_eliminated_variable(i);
            const int8_t v = values[r];
            // The extension stack is read from the newest entry back: lit is first made true, then
            // ¬lit ∨ r turns it false if r is false. Incremental mode records both implications
            // instead.
            if (v == 0 && !incremental) {
                zevodo_weaken_binary(lit ^ 1u, r);
                zevodo_weaken_unit(lit);
            } else if (v == 0) {
                zevodo_weaken_binary(lit ^ 1u, r);
                zevodo_weaken_binary(lit, r ^ 1u);
            } else if (v < 0) {
                zevodo_weaken_binary(lit ^ 1u, r);
            } else {
                zevodo_weaken_binary(lit, r ^ 1u);
            }
        }
    }
    replaced.clear();
}

} // namespace rure
