// Equivalent-literal substitution: strongly connected components of the binary implication graph
// (iterative Tarjan over literals), every literal replaced by its component's representative, the
// equivalences of substituted variables recorded on the extension stack.
#include "engines/vaza/external.h"
#include "engines/vaza/internal.h"
#include "engines/vaza/vaza_log.h"
#include "engines/vaza/vaza_param.h"

#include <algorithm>
#include <climits>

namespace vaza {

namespace {

// As the largest unsigned value it has no effect in the std::min over children, so edges into
// completed components are ignored.
constexpr unsigned finished = UINT_MAX;

// One entry per literal. idx and min drive the component search, and parent is filled only when
// LRAT chains are wanted: it is the binary clause by which the walk from the component's start
// literal first reached this literal.
struct DFS {
    unsigned idx = 0; // discovery index, 0 = not visited
    unsigned min = 0; // lowest reachable discovery index, `finished` once the component is done
    Clause* parent = nullptr;
};

// The literal of binary clause c other than lit.
int other_of(const Clause* c, int lit) { return c->literals[0] ^ c->literals[1] ^ lit; }

} // namespace

// Repeats while a round reports that it may have opened new equivalences, up to the configured
// number of rounds.
void InternalState::decompose() {
    const int64_t rounds = param_int(vaza_param::decompose_rounds);
    for (int64_t round = 0; round < rounds; ++round)
        if (!decompose_round()) break;
}

// One round in three steps: find the components, rewrite the clauses with the representatives,
// then retire the replaced variables. Returns true if the formula is unsatisfiable or if a
// substitution produced units or new binary clauses.
bool InternalState::decompose_round() {
    // Without an external layer there is no extension stack to record substitutions on.
    if (!param_bool(vaza_param::decompose_use) || unsat || external == nullptr || terminated_asynchronously(1))
        return false;
    if (level() > 0) backtrack(0);
    start_simplifier(profile_module::decompose, mode_decompose);
    ++stats.decompositions;
    const bool lrat = lrat_chains();
    // Two slots for each variable index from 0 to max_var, addressed through vlit().
    const size_t n = 2 * static_cast<size_t>(max_var + 1);
    std::vector<DFS> dfs(n);
    std::vector<int> reprs(n, 0);
    std::vector<int> work, scc;
    unsigned dfs_idx = 0;
    int64_t substituted = 0;
    // Visits the direct implications of lit: a clause (-lit y) is found in the watches of -lit and
    // says that lit implies y. Full watch lists are needed for this.
    auto binary_children = [this](int lit, auto&& fn) {
        for (const Watch& w : watches(-lit)) {
            if (!w.binary() || w.clause->garbage) continue;
            if (active(w.blit)) fn(w.blit, w.clause);
        }
    };
    for (int idx = 1; idx <= max_var && !unsat; ++idx) {
        if (!active(idx)) continue;
        for (const int root : {-idx, idx}) {
            if (unsat || dfs[vlit(root)].min == finished) continue;
            work.push_back(root);
            while (!unsat && !work.empty()) {
                const int x = work.back();
                DFS& dx = dfs[vlit(x)];
                if (dx.min == finished) {
                    work.pop_back();
                    continue;
                }
                // On the first visit x stays on the work stack below its unvisited children, so it
                // comes up again once they are done. The second visit then takes the branch below.
                if (dx.idx == 0) {
                    dx.idx = dx.min = ++dfs_idx;
                    scc.push_back(x);
                    binary_children(x, [&](int y, Clause*) {
                        if (dfs[vlit(y)].idx == 0) work.push_back(y);
                    });
                    continue;
                }
                work.pop_back();
                // A literal can be on the work stack more than once. A later copy either finds the
                // component finished or repeats this minimum, which does no harm.
                unsigned new_min = dx.min;
                binary_children(x, [&](int y, Clause*) { new_min = std::min(new_min, dfs[vlit(y)].min); });
                // x reaches an earlier literal and so is not the root of its component. It stays
                // on scc until that root is processed.
                if (new_min != dx.idx) {
                    dx.min = new_min;
                    continue;
                }
                // x roots a component: the stack from x to the top.
                size_t first = scc.size() - 1;
                while (scc[first] != x) --first;
                bool contradiction = false;
                // The member with the smallest variable index represents the component. The
                // component of the negated literals has the same smallest variable, so it picks
                // the negated representative and both polarities agree.
                int repr = x;
                for (size_t k = first; k < scc.size(); ++k) {
                    if (scc[k] == -x) contradiction = true;
                    if (std::abs(scc[k]) < std::abs(repr)) repr = scc[k];
                }
                if (lrat) {
                    // Parent clauses: a last-in-first-out walk over the members from the start.
                    // Members are marked per literal (the analysis mark is per variable).
                    for (size_t k = first; k < scc.size(); ++k) flags(scc[k]).decompose_mark |= Flags::polarity_bit(scc[k]);
                    // For a contradiction the paths have to start at -x, since the unit x is
                    // derived from them. Otherwise they start at the representative, which is
                    // where the substitution chains begin.
                    const int start_lit = contradiction ? -x : repr;
                    std::vector<int> todo{start_lit};
                    while (!todo.empty()) {
                        const int a = todo.back();
                        todo.pop_back();
                        binary_children(a, [&](int y, Clause* c) {
                            // Leaves out literals of other components, the start itself and
                            // literals already reached. The start thus keeps a null parent, which
                            // ends later walks.
                            if (!(flags(y).decompose_mark & Flags::polarity_bit(y)) || y == start_lit ||
                                dfs[vlit(y)].parent != nullptr)
                                return;
                            dfs[vlit(y)].parent = c;
                            todo.push_back(y);
                        });
                    }
                    for (size_t k = first; k < scc.size(); ++k) flags(scc[k]).decompose_mark = 0;
                }
                if (contradiction) {
                    if (lrat) {
                        // From x false, the parent path of x back to -x gives x.
                        lrat_chain.clear();
                        // Example with x = 1: from (1 2) and (-2 1), -1 implies 2 and 2 implies 1.
                        // The chain is (-2 1), (1 2): with 1 false the first clause makes 2 false,
                        // and the second is then empty.
                        for (int cur = x; cur != -x;) {
                            Clause* c = dfs[vlit(cur)].parent;
                            lrat_chain.push_back(c->id);
                            cur = -other_of(c, cur);
                        }
                    }
                    assign_unit(x);
                    lrat_chain.clear();
                    if (!propagate()) learn_empty_clause();
                    else learn_empty_clause();
                    break;
                }
                for (size_t k = first; k < scc.size(); ++k) {
                    const int m = scc[k];
                    dfs[vlit(m)].min = finished;
                    // A frozen variable stays in the formula and represents itself, even if its
                    // component has another representative. It may still represent others.
                    const bool keep = frozen(m);
                    reprs[vlit(m)] = keep ? m : repr;
                    if (!keep && m != repr) ++substituted;
                }
                scc.resize(first);
            }
            work.clear();
        }
    }
    // Taken after the component search, so that only units from the rewriting below count towards
    // another round.
    const size_t units_before = trail.size();
    bool new_binary = false;
    if (!unsat && substituted > 0) {
        std::vector<Clause*> satisfied;
        std::vector<int> marked_lits; // per-polarity decompose marks of the current chain
        auto mark = [&](int lit) {
            flags(lit).decompose_mark |= Flags::polarity_bit(lit);
            marked_lits.push_back(lit);
        };
        auto is_marked = [&](int lit) { return (flags(lit).decompose_mark & Flags::polarity_bit(lit)) != 0; };
        // Entry 0 belongs to literals the search did not visit, such as inactive ones, and they
        // stand for themselves.
        auto repr_of = [&](int lit) {
            const int r = reprs[vlit(lit)];
            return r == 0 ? lit : r;
        };
        lrat_ids collected;
        // Clauses created in the loop extend the vector, so the bound is fixed beforehand and only
        // the old positions are visited.
        const size_t count = clauses.size();
        for (size_t ci = 0; ci < count && !unsat; ++ci) {
            Clause* c = clauses[ci];
            if (c->garbage || c->size == 0) continue;
            bool changed = false;
            for (const int lit : *c)
                if (repr_of(lit) != lit) changed = true;
            if (!changed) continue;
            clause_buffer.literals.clear();
            bool sat = false;
            for (const int lit : *c) {
                const int r = repr_of(lit);
                if (fixed(lit) > 0 || fixed(r) > 0) {
                    sat = true;
                    break;
                }
                if (fixed(lit) < 0 || fixed(r) < 0) continue;
                const signed char s = r < 0 ? -1 : 1;
                const signed char m = marks[vidx(r)];
                // With 3 replaced by 2, the clause (2 -3 4) contains both 2 and -2 and is dropped
                // as a tautology. The clause (2 3 4) merely has a duplicate and becomes (2 4).
                if (m == -s) {
                    sat = true;
                    break;
                }
                if (m == s) continue;
                marks[vidx(r)] = s;
                clause_buffer.literals.push_back(r);
            }
            // The marks serve one clause at a time. The buffer holds precisely the marked
            // literals, even after an early break.
            for (const int lit : clause_buffer.literals) marks[vidx(lit)] = 0;
            if (sat) {
                // Marking waits until all clauses are rewritten. The binary clauses that link a
                // component turn into tautologies here, while later chains may still cite their
                // ids through dfs[].parent.
                satisfied.push_back(c);
                clause_buffer.literals.clear();
                continue;
            }
            if (lrat) {
                // Each old literal l is false once the new clause is: from its representative back
                // to l along the parents of -l, root units where the walk meets them.
                lrat_chain.clear();
                for (const int lit : *c) {
                    if (fixed(lit) < 0) {
                        if (!is_marked(-lit)) {
                            mark(-lit);
                            lrat_chain.push_back(unit_ids[vlit(-lit)]);
                        }
                        continue;
                    }
                    if (repr_of(lit) == lit) {
                        if (!is_marked(-lit)) mark(-lit); // false with the new clause
                        continue;
                    }
                    collected.clear();
                    // Walks from -lit back along the parents and stops at a marked literal, whose
                    // derivation is already in the chain. Clauses shared by several literals are
                    // thus cited once.
                    for (int cur = -lit; !is_marked(cur);) {
                        mark(cur);
                        Clause* p = dfs[vlit(cur)].parent;
                        if (p == nullptr) {
                            if (fixed(cur) > 0) collected.push_back(unit_ids[vlit(cur)]);
                            break;
                        }
                        collected.push_back(p->id);
                        const int next = -other_of(p, cur);
                        if (fixed(next) > 0) {
                            if (!is_marked(next)) {
                                mark(next);
                                collected.push_back(unit_ids[vlit(next)]);
                            }
                            break;
                        }
                        cur = next;
                    }
                    // The walk ran from -lit to the representative, but a checker needs the other
                    // direction. With 4 replaced by 2, it collects (3 -4), (2 -3). Reversed, 2
                    // false gives 3 false, then 4 false.
                    lrat_chain.insert(lrat_chain.end(), collected.rbegin(), collected.rend());
                }
                // The old clause comes last: by then all its literals are false, so it is the
                // conflict that proves the new clause.
                lrat_chain.push_back(c->id);
                for (const int lit : marked_lits) flags(lit).decompose_mark = 0;
                marked_lits.clear();
            }
            const size_t size = clause_buffer.literals.size();
            if (size == 0) {
                learn_empty_clause();
            } else if (size == 1) {
                assign_unit(clause_buffer.literals[0]);
                mark_garbage(*c);
            } else if (clause_buffer.literals[0] == c->literals[0] && clause_buffer.literals[1] == c->literals[1]) {
                // The first two literals are unchanged here, so the watches remain valid and the
                // clause can be rewritten in place. The removals are noted now, while the old
                // literals are still there.
                if (!c->redundant)
                    for (const int lit : *c) mark_removed(lit);
                raw_clause old;
                // The old id and literals are copied before the overwrite, because the proof has
                // to delete the clause in its former shape.
                if (proof) old = raw_clause{c->id, std::vector<int>(c->begin(), c->end())};
                std::copy(clause_buffer.literals.begin() + 2, clause_buffer.literals.end(), c->begin() + 2);
                if (static_cast<int>(size) < c->size) shrink_clause(*c, static_cast<int>(size));
                if (proof) {
                    // The changed clause gets a fresh id. Its derivation goes into the proof
                    // before the old clause is deleted, since the derivation cites the old one.
                    c->id = ++clause_id;
                    if (lrat) proof->add_derived_clause(*c, lrat_chain);
                    else proof->add_derived_clause(*c);
                    proof->delete_clause(old);
                }
            } else {
                // One of the first two literals changed, so the old watches no longer fit. A new
                // clause is built and watched, and the old one becomes garbage.
                Clause* d = new_clause(c->redundant, c->glue);
                if (d == nullptr) {
                    out_of_memory = true;
                    break;
                }
                if (proof) {
                    if (lrat) proof->add_derived_clause(*d, lrat_chain);
                    else proof->add_derived_clause(*d);
                }
                watch_clause(d);
                // The new clause takes the old one's place, which preserves the clause order. The
                // old pointer moves to the end, past `count`, so the loop does not visit either
                // again.
                clauses[ci] = d;
                clauses.back() = c;
                mark_garbage(*c);
                if (size == 2) new_binary = true;
            }
            lrat_chain.clear();
            clause_buffer.literals.clear();
        }
        if (!unsat)
            for (Clause* c : satisfied)
                if (!c->garbage) mark_garbage(*c);
        if (!unsat && propagated < trail.size() && !propagate()) learn_empty_clause();
    }
    const bool units = trail.size() > units_before;
    for (int v = 1; v <= max_var && !unsat && substituted > 0; ++v) {
        if (!active(v)) continue;
        const int r = reprs[vlit(v)];
        if (r == 0 || r == v) continue;
        if (!flags(r).is_fixed()) mark_substituted(v);
        // Both directions of the equivalence are recorded, from which the value of v follows once
        // r has one. For v = 5 and r = -2 these are (-5 -2) and (5 2).
        external->push_binary_clause_on_extension_stack(-v, r);
        external->push_binary_clause_on_extension_stack(v, -r);
    }
    stats.substitutions += substituted;
    // The lists still refer to replaced literals and garbage clauses, so they are flushed before
    // other code uses them.
    flush_all_occs_and_watches();
    report('d');
    stop_simplifier(profile_module::decompose, mode_decompose);
    // New units and new binary clauses can add or shorten implications, so further equivalences
    // may appear. A substitution without either does not ask for another round.
    return unsat || (substituted > 0 && (units || new_binary));
}

// Duplicate binary clauses become garbage; (l or x) with (l or -x) gives the unit l.
void InternalState::mark_duplicated_binary_clauses_as_garbage() {
    if (!param_bool(vaza_param::deduplicate_use) || unsat || terminated_asynchronously(1)) return;
    if (level() > 0) backtrack(0);
    start_simplifier(profile_module::deduplicate, mode_deduplicate);
    ++stats.deduplications;
    std::vector<int> stamped;
    for (int v = 1; v <= max_var && !unsat; ++v) {
        if (!active(v)) continue;
        int unit = 0;
        for (const int lit : {-v, v}) {
            // A unit from the first polarity settles the variable, so the list of the other
            // polarity is left alone.
            if (unit != 0) break;
            Watches& ws = watches(lit);
            size_t j = 0;
            for (size_t i = 0; i < ws.size(); ++i) {
                const Watch w = ws[i];
                if (!w.binary()) {
                    ws[j++] = w;
                    continue;
                }
                const int x = w.blit;
                const signed char s = x < 0 ? -1 : 1;
                const signed char m = marks[vidx(x)];
                if (m == s) {
                    Clause* c = w.clause;
                    if (c->garbage) continue;
                    // If the duplicate is irredundant, it changes places with the clause of the
                    // earlier watch, which then becomes the garbage one. Deleting the only
                    // irredundant copy would let a later reduction of redundant clauses lose a
                    // needed constraint.
                    if (!c->redundant) {
                        // Keep an irredundant copy: hand this clause to the earlier watch.
                        for (size_t k = 0; k < j; ++k) {
                            Watch& e = ws[k];
                            if (!e.binary() || e.blit != x || e.clause->garbage) continue;
                            std::swap(e.clause, c);
                            break;
                        }
                    }
                    ++stats.duplicated;
                    mark_garbage(*c);
                    continue;
                }
                // The clauses (4 7) and (4 -7) leave 4 true whatever 7 is. The chain cites both:
                // with 4 false, the first fixes the other literal and the second becomes empty.
                if (m == -s) {
                    if (lrat_chains()) {
                        lrat_chain.clear();
                        lrat_chain.push_back(w.clause->id);
                        for (size_t k = 0; k < j; ++k)
                            if (ws[k].binary() && ws[k].blit == -x && !ws[k].clause->garbage) {
                                lrat_chain.push_back(ws[k].clause->id);
                                break;
                            }
                    }
                    unit = lit;
                    break;
                }
                // Garbage clauses leave no mark, or a live clause could be deleted as the
                // duplicate of one that is about to disappear.
                if (!w.clause->garbage) {
                    marks[vidx(x)] = s;
                    stamped.push_back(x);
                }
                ws[j++] = w;
            }
            if (unit != 0) {
                // All clauses in this list contain lit, which is about to become true, so the list
                // is released. It was also left only partly compacted by the break.
                Watches().swap(ws);
            } else {
                ws.resize(j);
            }
            // The marks belong to one literal's list. Left in place, they would match clauses of
            // the next literal.
            for (const int x : stamped) marks[vidx(x)] = 0;
            stamped.clear();
        }
        if (unit != 0) {
            ++stats.dedup_units;
            // The unit is assigned after the scan, so that propagation does not change a watch
            // list being iterated. It uses the chain prepared above, which is then cleared before
            // propagation.
            assign_unit(unit);
            lrat_chain.clear();
            if (!propagate()) learn_empty_clause();
        }
    }
    stop_simplifier(profile_module::deduplicate, mode_deduplicate);
    report('2');
}

} // namespace vaza
