// Unit propagation, backtracking, decisions and conflict analysis of gs_solver.
#include "engines/dade/gs_solver.h"

#include <utility>

namespace dade {

// Full propagation records levels and counts its work; the light form used by the learnt-clause
// simplification records only values and reasons.
template <bool full>
CRef gs_solver::propagate_core() {
    // The loops below do not test whether a watcher's clause has been removed, so both sets of
    // lists are cleaned before anything is read.
    watches_.cleanAll();
    binary_watches_.cleanAll();
    CRef confl = cref_undef;
    uint64_t count = 0;
    // Nothing below allocates in the arena or resizes the per-variable arrays, so their base
    // pointers are fetched once; the trail was reserved for every variable by newVar.
    lbool* const vals = assignment_.data();
    VarData* const vdata = var_data_.data();
    uint32_t* const mem = arena_.region.data();
    // Moving a watch appends to one inner list and may move that list's storage, but the array of
    // lists stays where it is, so this pointer remains valid.
    zt::zt_vector<Watcher>* const lists = watches_.lists();
    const int lvl = decisionLevel();
    // A value is stored as the sign of the literal made true, so value ^ sign is 0, l_True, for
    // that literal and 1, l_False, for its negation. The tests below rely on this.
    auto enqueue = [&](Lit q, CRef from) {
        vals[var(q)] = static_cast<lbool>(sign(q));
        if constexpr (full)
            vdata[var(q)] = VarData{from, lvl};
        else
            vdata[var(q)].reason = from;
        trail_.push_back(q);
    };

    // The trail doubles as the work queue: entries from propagation_head_ onward are assigned, but
    // their consequences have not been drawn yet.
    while (propagation_head_ < static_cast<int>(trail_.size()) && confl == cref_undef) {
        const Lit p = trail_[propagation_head_++];
        if constexpr (full) ++count;

        // Binary clauses: the implied literal is the blocker, no clause memory is read.
        size_t bws_size;
        {
            const auto& bws = binary_watches_[p];
            bws_size = bws.size();
            const Watcher* bw = bws.data();
            const Watcher* const bend = bw + bws_size;
            for (; bw != bend; ++bw) {
                const Lit q = bw->blocker;
                const lbool v = static_cast<lbool>(vals[var(q)] ^ sign(q));
                // Returning at once is possible here because no watch list is half rewritten; a
                // conflict in a long clause has to finish copying its list first.
                if (v == l_False) return bw->cref;
                if (is_undef(v)) enqueue(q, bw->cref);
            }
        }

        // This reference and the three pointers stay valid during the loop: a moved watch goes to
        // the list of neg(l), which is this list only if l is false_lit, and a false literal is
        // never chosen.
        auto& ws = lists[p];
        Watcher* i = ws.data();
        Watcher* j = i;
        Watcher* const end = i + ws.size();
        const Lit false_lit = neg(p);
        // Work is counted in watchers, so three binary and ten long ones cost 14 ticks. The search
        // compares ticks_ with next_time_check_ to decide when to read the clock.
        if constexpr (full) ticks_ += 1 + bws_size + ws.size();
        while (i != end) {
            const Lit blocker = i->blocker;
            // One true literal satisfies the clause, so a true blocker keeps the watcher without
            // touching clause memory.
            if ((vals[var(blocker)] ^ sign(blocker)) == l_True) {
                *j++ = *i++;
                continue;
            }
            // The clause is read next and is most often a cache miss: start fetching the next
            // watcher's clause too when its blocker will not spare the read, so the misses overlap.
            if (i + 1 != end) {
                const Lit next_blocker = i[1].blocker;
                if ((vals[var(next_blocker)] ^ sign(next_blocker)) != l_True) __builtin_prefetch(mem + i[1].cref);
            }
            const CRef cr = i->cref;
            Clause& c = *reinterpret_cast<Clause*>(mem + cr);
            Lit* lits = c.lits();
            // Puts the literal that just became false in second place, so that lits[0] is the
            // other watched literal and can serve as the implied one.
            if (lits[0] == false_lit) {
                lits[0] = lits[1];
                lits[1] = false_lit;
            }
            ++i;
            const Lit first = lits[0];
            // The kept or moved watcher takes the other watched literal as its blocker, which may
            // spare the clause read next time.
            const Watcher w{cr, first};
            if (first != blocker && (vals[var(first)] ^ sign(first)) == l_True) {
                *j++ = w;
                continue;
            }
            const uint32_t size = c.size();
            uint32_t k = 2;
            // Looks for any literal that is not false to take over the watch. For (a b c d) with b
            // just false and c false, d swaps places with b and the clause becomes (a d c b).
            for (; k < size; ++k) {
                const Lit l = lits[k];
                if ((vals[var(l)] ^ sign(l)) != l_False) {
                    lits[1] = l;
                    lits[k] = false_lit;
                    // Lists are indexed by the literal whose becoming true falsifies the watched
                    // one, hence neg(l).
                    lists[neg(l)].push_back(w);
                    break;
                }
            }
            // The watch has moved to another list, so it is not copied to j and disappears from
            // this one.
            if (k < size) continue;
            *j++ = w;
            // All literals after the first are false here. A false first literal is therefore a
            // conflict, and an unassigned one is forced.
            if ((vals[var(first)] ^ sign(first)) == l_False) {
                confl = cr;
                // Moving the head to the end drops the remaining queue. The watchers not yet
                // visited must still be copied, or their clauses would lose a watch.
                propagation_head_ = static_cast<int>(trail_.size());
                while (i != end) *j++ = *i++;
            } else {
                // The implied literal is at position 0 of its reason. The conflict analysis
                // depends on this when it starts reading reasons at position 1.
                enqueue(first, cr);
            }
        }
        ws.resize(static_cast<size_t>(j - ws.data()));
    }
    if constexpr (full) {
        propagations_ += count;
        // Each propagated literal uses up credit; simplify() puts off its next pass over the
        // clauses while credit remains.
        simplify_credit_ -= static_cast<int64_t>(count);
    }
    return confl;
}

CRef gs_solver::propagate() { return propagate_core<true>(); }
CRef gs_solver::simplePropagate() { return propagate_core<false>(); }

// Undoes every level above lvl, newest assignment first; a call for the current level or a higher
// one does nothing.
void gs_solver::cancelUntil(int lvl) {
    if (decisionLevel() <= lvl) return;
    // With phase_saving 1 only the topmost level's literals after its decision are remembered,
    // since c > last_start leaves the decision out. Higher settings remember every undone literal.
    const int last_start = level_starts_.back();
    for (int c = static_cast<int>(trail_.size()) - 1; c >= level_starts_[lvl]; --c) {
        const int x = var(trail_[c]);
        assignment_[x] = l_Undef;
        if ((opt_.phase_saving > 1 || (opt_.phase_saving == 1 && c > last_start)) && !fixed_polarity_[x])
            polarity_[x] = static_cast<uint8_t>(sign(trail_[c]));
        // pickBranchLit pops variables off the heap, so each one that becomes unassigned has to be
        // offered again or it might never be decided.
        insertVarOrder(x);
    }
    // The start of level lvl + 1 is read here and on the next line, so level_starts_ may be cut
    // only after both.
    propagation_head_ = level_starts_[lvl];
    trail_.resize(static_cast<size_t>(level_starts_[lvl]));
    level_starts_.resize(static_cast<size_t>(lvl));
}

// Picks an unassigned decision variable, sometimes at random and otherwise from the top of the
// heap, and then its sign. lit_undef means none is left, which the search takes as a full model.
Lit gs_solver::pickBranchLit() {
    int next = var_undef;
    const double r = random_.fraction();
    if (opt_.rand_var_freq > r && !decision_heap_.empty()) {
        // The random choice is read by index and stays in the heap. If it is already assigned or
        // no decision variable, the loop below falls back to the heap order.
        next = decision_heap_[static_cast<size_t>(random_.next()) % decision_heap_.size()];
        if (is_undef(assignment_[next]) && decision_[next]) ++stats_[14];
    }
    for (;;) {
        if (next != var_undef && is_undef(assignment_[next]) && decision_[next]) {
            if (solution_based_phase_saving_ && next < static_cast<int>(user_phase_saving_.size()) &&
                !is_undef(user_phase_saving_[next]))
                return mkLit(next, user_phase_saving_[next] != l_True);
            break;
        }
        if (decision_heap_.empty()) {
            next = var_undef;
            break;
        }
        // Popped variables that are assigned or not eligible are simply dropped; cancelUntil
        // offers them again once they lose their value.
        next = decision_heap_.removeMin();
    }
    if (next == var_undef) return lit_undef;

    const int dl = decisionLevel();
    if (opt_.fix_rand_phase_restart) {
        // Bit dl of the random word gives the sign for levels 0 to 6: with low bits 101, level 0
        // is negative, level 1 positive and level 2 negative.
        if (dl <= 6) return mkLit(next, ((descent_phase_bits_ >> dl) & 1u) != 0);
    } else if (opt_.rand_phase_restart && fresh_descent_ && (dl % 2) == 0) {
        // Only even levels take a random sign, and the bits repeat every 32 levels, so level 34
        // uses bit 2.
        return mkLit(next, ((descent_phase_bits_ >> (dl % 32)) & 1u) != 0);
    }
    if (opt_.force_unsat && fresh_descent_) {
        // analyze stores 1 when the variable was true in the conflict and -1 when it was false, so
        // this branch repeats the value last seen in a conflict.
        if (conflict_phase_[next] == 1) return mkLit(next, false);
        if (conflict_phase_[next] == -1) return mkLit(next, true);
    }
    return mkLit(next, polarity_[next] != 0);
}

void gs_solver::varBumpActivity(int v) {
    if ((activity_[v] += var_activity_step_) > 1e100) {
        // Scaling every activity and the step by the same factor keeps their order, so the heap
        // stays valid while the values stay far below the double limit.
        for (auto& a : activity_) a *= 1e-100;
        var_activity_step_ *= 1e-100;
    }
    if (decision_heap_.inHeap(v)) decision_heap_.increase(v);
}

// Activities are floats, so they are scaled down above 1e20, well before overflow. The step
// shrinks by the same factor to keep later bumps in proportion.
void gs_solver::claBumpActivity(Clause& c) {
    const float a = c.activity() + static_cast<float>(clause_activity_step_);
    c.set_activity(a);
    if (a > 1e20f) {
        for (const CRef cr : learnt_clauses_) {
            Clause& d = arena_[cr];
            if (d.has_extra()) d.set_activity(d.activity() * 1e-20f);
        }
        clause_activity_step_ *= 1e-20;
    }
}

// Resolves the conflict back along the trail until one literal of the current level is left. That
// literal, negated, goes to slot 0; the other slots hold literals of lower levels. It must run
// above level 0 and before backtracking, as it reads levels, reasons and the trail.
void gs_solver::analyze(CRef confl, zt::zt_vector<Lit>& out_learnt, zt::zt_vector<Lit>& aux_out,
                        int& out_btlevel, uint32_t& out_lbd, uint32_t& out_size) {
    int pathC = 0;
    Lit p = lit_undef;
    out_learnt.clear();
    aux_out.clear();
    // Reserves slot 0 for the asserting literal, which is known only when the loop ends.
    out_learnt.push_back(lit_undef);
    int index = static_cast<int>(trail_.size()) - 1;
    const int dl = decisionLevel();

    do {
        Clause& c = arena_[confl];
        if (p != lit_undef && c.size() == 2 && is_false(c[0])) std::swap(c[0], c[1]);

        if (c.learnt()) {
            claBumpActivity(c);
        } else if (!c.seen()) {
            c.set_seen(true);
            ++stats_[4];
        }
        if (c.learnt() && c.lbd() > 2) {
            const uint32_t nblevels = computeLBD(c.lits(), c.size());
            // The LBD must fall by at least two to count: 6 to 4 does, 6 to 5 does not.
            if (nblevels + 1 < c.lbd()) {
                // The cleared flag spares the clause in the next reduceDB, which then sets it
                // again.
                if (c.lbd() <= static_cast<uint32_t>(opt_.lbd_frozen_clause)) c.set_deletable(false);
                if (opt_.chanseok_use && nblevels <= static_cast<uint32_t>(opt_.chanseok_limit) && !c.tier()) {
                    // O(1) promotion: the stale entry in learnt_clauses is compacted away later.
                    c.set_learnt(false);
                    c.set_tier(true);
                    stats_[20] -= c.size();
                    stats_[19] += c.size();
                    permanent_learnt_clauses_.push_back(confl);
                    ++stats_[6];
                } else {
                    c.set_lbd(nblevels);
                }
            }
        }

        const Lit* lits = c.lits();
        const uint32_t size = c.size();
        for (uint32_t j = (p == lit_undef) ? 0 : 1; j < size; ++j) {
            const Lit q = lits[j];
            const int vq = var(q);
            // Literals fixed at level 0 are false for good and add nothing to the learnt clause.
            if (!seen_[vq] && level(vq) > 0) {
                varBumpActivity(vq);
                conflict_phase_[vq] = sign(q) ? 1 : -1;
                seen_[vq] = 1;
                // Current-level literals are counted in pathC and resolved away later; lower ones
                // go straight into the clause.
                if (level(vq) >= dl) {
                    ++pathC;
                    const CRef r = reason(vq);
                    if (r != cref_undef && arena_[r].learnt()) last_level_lits_.push_back(q);
                } else {
                    out_learnt.push_back(q);
                }
            }
        }

        // The step past the match is part of the test, so the literal found is at index + 1.
        while (!seen_[var(trail_[index--])]) {
        }
        p = trail_[index + 1];
        confl = reason(var(p));
        seen_[var(p)] = 0;
        --pathC;
    } while (pathC > 0);
    out_learnt[0] = neg(p);

    // This copy is taken before literals are removed, since their marks must still be cleared at
    // the end. litRedundant appends the further variables it marks.
    seen_to_clear_.assign(out_learnt.begin(), out_learnt.end());
    size_t i, j;
    if (opt_.ccmin_mode == 2) {
        // A 32-bit summary of the levels in the clause lets litRedundant give up early on a
        // literal whose level does not occur there.
        uint32_t abstract_levels = 0;
        for (i = 1; i < out_learnt.size(); ++i) abstract_levels |= abstractLevel(var(out_learnt[i]));
        for (i = j = 1; i < out_learnt.size(); ++i)
            if (reason(var(out_learnt[i])) == cref_undef || !litRedundant(out_learnt[i], abstract_levels))
                out_learnt[j++] = out_learnt[i];
    } else if (opt_.ccmin_mode == 1) {
        for (i = j = 1; i < out_learnt.size(); ++i) {
            const int x = var(out_learnt[i]);
            if (reason(x) == cref_undef) {
                out_learnt[j++] = out_learnt[i];
            } else {
                const Clause& c = arena_[reason(x)];
                // A binary reason may hold its implied literal in either place, so both are read;
                // the literal's own variable is already marked and changes nothing.
                for (uint32_t k = c.size() == 2 ? 0 : 1; k < c.size(); ++k) {
                    const int y = var(c[k]);
                    if (!seen_[y] && level(y) > 0) {
                        out_learnt[j++] = out_learnt[i];
                        break;
                    }
                }
            }
        }
    } else {
        i = j = out_learnt.size();
    }
    out_learnt.resize(j);

    if (static_cast<int64_t>(out_learnt.size()) <= opt_.size_minim_clause) minimisationWithBinaryResolution(out_learnt);

    if (out_learnt.size() == 1) {
        out_btlevel = 0;
    } else {
        size_t max_i = 1;
        // The literal of the highest remaining level goes to slot 1 to be watched, because it is
        // among the first to lose its value on later backtracking. Levels 9, 3, 7, 5 give a
        // backtrack level of 7.
        for (size_t k = 2; k < out_learnt.size(); ++k)
            if (level(var(out_learnt[k])) > level(var(out_learnt[max_i]))) max_i = k;
        std::swap(out_learnt[max_i], out_learnt[1]);
        out_btlevel = level(var(out_learnt[1]));
    }

    out_size = static_cast<uint32_t>(out_learnt.size());
    out_lbd = computeLBD(out_learnt, out_size);

    // Current-level variables implied by a learnt clause of lower LBD than the new one get a
    // second bump. This has to wait until the new LBD is known.
    for (const Lit q : last_level_lits_)
        if (arena_[reason(var(q))].lbd() < out_lbd) varBumpActivity(var(q));
    last_level_lits_.clear();

    for (const Lit q : seen_to_clear_) seen_[var(q)] = 0;
}

// Tells whether p follows from the other marked literals, by following reasons with an explicit
// stack. Every path must end in a marked or level-0 variable; p itself must have a reason, which
// the caller checks.
bool gs_solver::litRedundant(Lit p, uint32_t abstract_levels) {
    redundancy_stack_.clear();
    redundancy_stack_.push_back(p);
    // Marks added from here on are taken back on failure. On success they stay and shorten later
    // calls for the same clause.
    const size_t top = seen_to_clear_.size();
    while (!redundancy_stack_.empty()) {
        const Lit l = redundancy_stack_.back();
        redundancy_stack_.pop_back();
        Clause& c = arena_[reason(var(l))];
        if (c.size() == 2 && is_false(c[0])) std::swap(c[0], c[1]);
        for (uint32_t i = 1; i < c.size(); ++i) {
            const Lit q = c[i];
            const int vq = var(q);
            if (!seen_[vq] && level(vq) > 0) {
                if (reason(vq) != cref_undef && (abstractLevel(vq) & abstract_levels) != 0) {
                    seen_[vq] = 1;
                    redundancy_stack_.push_back(q);
                    seen_to_clear_.push_back(q);
                } else {
                    for (size_t j = top; j < seen_to_clear_.size(); ++j) seen_[var(seen_to_clear_[j])] = 0;
                    seen_to_clear_.resize(top);
                    return false;
                }
            }
        }
    }
    return true;
}

// Drops literals by resolving with binary clauses that contain the asserting literal. From (a b c)
// and (a, not b) follows (a c), so b can go.
void gs_solver::minimisationWithBinaryResolution(zt::zt_vector<Lit>& out_learnt) {
    const uint32_t lbd = computeLBD(out_learnt, static_cast<uint32_t>(out_learnt.size()));
    if (lbd > static_cast<uint32_t>(opt_.lbd_minim_clause)) return;
    const Lit p = neg(out_learnt[0]);
    ++stamp_counter_;
    for (size_t i = 1; i < out_learnt.size(); ++i) level_stamp_[var(out_learnt[i])] = stamp_counter_;
    const auto& wbin = binary_watches_[p];
    uint32_t nb = 0;
    for (const Watcher& w : wbin) {
        const Lit imp = w.blocker;
        // Learnt literals are false now, so a true partner on a stamped variable is the negation
        // of one of them.
        if (level_stamp_[var(imp)] == stamp_counter_ && is_true(imp)) {
            ++nb;
            // Taking the stamp back marks the literal for removal and keeps a duplicate binary
            // clause from being counted twice.
            level_stamp_[var(imp)] = stamp_counter_ - 1;
        }
    }
    if (nb == 0) return;
    ++stats_[9];
    size_t l = out_learnt.size() - 1;
    // Swaps unstamped literals towards the tail and looks at the same slot again, so the nb
    // dropped ones gather at the end for the resize. Slot 0 is not touched.
    for (size_t i = 1; i < out_learnt.size() - nb; ++i) {
        if (level_stamp_[var(out_learnt[i])] != stamp_counter_) {
            std::swap(out_learnt[l], out_learnt[i]);
            --l;
            --i;
        }
    }
    out_learnt.resize(out_learnt.size() - nb);
}

// Collects which assumptions force p, by walking the trail from the end and replacing implied
// variables with their reasons. The search calls it while only assumptions have been decided, so
// the variables without a reason are assumptions.
void gs_solver::analyzeFinal(Lit p, zt::zt_vector<Lit>& out_conflict) {
    out_conflict.clear();
    out_conflict.push_back(p);
    if (decisionLevel() == 0) return;
    seen_[var(p)] = 1;
    for (int i = static_cast<int>(trail_.size()) - 1; i >= level_starts_[0]; --i) {
        const int x = var(trail_[i]);
        if (!seen_[x]) continue;
        if (reason(x) == cref_undef) {
            out_conflict.push_back(neg(trail_[i]));
        } else {
            const Clause& c = arena_[reason(x)];
            for (uint32_t j = c.size() == 2 ? 0 : 1; j < c.size(); ++j)
                if (level(var(c[j])) > 0) seen_[var(c[j])] = 1;
        }
        // The mark is cleared after the reason is read, because a binary reason is read from
        // position 0 and marks this variable again.
        seen_[x] = 0;
    }
    seen_[var(p)] = 0;
}

} // namespace dade
