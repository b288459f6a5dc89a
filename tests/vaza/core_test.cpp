// Search-core foundation: table growth, literal codes, queue and heap, variable status, profiling,
// propagation against a naive oracle, and garbage collection.
#include "tests/vaza/vaza_support.h"

#include "engines/vaza/vaza_log.h"

#include <algorithm>
#include <map>
#include <set>

namespace {

using vaza::InternalState;
using vaza_test::cnf;
using vaza_test::load;
using vaza_test::P;

// Tests that need options other than the defaults set them through params() before they construct
// the InternalState they examine.
class vaza_core : public vaza_test::root_fixture {};

TEST_F(vaza_core, tables_grow_by_the_factor_and_from_capacity_one) {
    InternalState s;
    s.init_vars(10);
    // Entry 0 belongs to no variable, so 10 variables need 11 entries. The sizes checked below
    // agree with repeated growth by 1.4, rounded to the nearest integer: 11 to 15, then 21, 29,
    // 41, 57, 80 and 112, the first size that holds variables up to 100.
    EXPECT_EQ(s.vsize, 11);
    s.init_vars(11);
    EXPECT_EQ(s.vsize, 15);
    s.init_vars(100);
    EXPECT_EQ(s.vsize, 112);
    EXPECT_EQ(s.stats.vars, 100);
    s.init_vars(50); // not above max_var: nothing changes
    EXPECT_EQ(s.stats.vars, 100);
    EXPECT_EQ(s.vsize, 112);
    // The watch table has one list per literal, two for each variable entry: 2 * 112 = 224. It
    // must follow the capacity vsize, not the number of variables in use.
    EXPECT_EQ(s.wtab.size(), 224u);
    // Capacity 1 (as compaction can leave it) still grows.
    InternalState t;
    t.init_vars(0 + 0);
    // A growth step that only multiplied by a small factor and rounded could give 1 again and make
    // no progress, so this capacity needs a case of its own.
    t.vsize = 1;
    t.init_vars(1);
    EXPECT_GT(t.vsize, 1);
    EXPECT_EQ(t.max_var, 1);
}

TEST_F(vaza_core, literal_codes_round_trip) {
    for (const int lit : {1, -1, 2, -2, 17, -17, 1 << 20, -(1 << 20)}) {
        SCOPED_TRACE(lit);
        // The sign sits in the lowest bit: 17 becomes 34 and -17 becomes 35. Decoding halves the
        // code and negates when it is odd, so 35 gives back -17. The large value 1 << 20 checks
        // that nothing is cut off.
        const unsigned code = InternalState::vlit(lit);
        EXPECT_EQ(code, 2u * static_cast<unsigned>(std::abs(lit)) + (lit < 0 ? 1u : 0u));
        const int back = (code & 1) ? -static_cast<int>(code / 2) : static_cast<int>(code / 2);
        EXPECT_EQ(back, lit);
    }
    InternalState s;
    s.init_vars(3);
    EXPECT_EQ(s.vidx(7), 0); // out of range lands on entry 0
    EXPECT_EQ(s.vidx(-3), 3);
}

TEST_F(vaza_core, queue_order_bumps_and_heap_rescaling) {
    InternalState s;
    s.init_vars(5);
    // Follows the next links from the head. Since 0 is not a variable, it ends the list.
    auto order = [&s] {
        std::vector<int> o;
        for (int v = s.queue.first; v; v = s.links[v].next) o.push_back(v);
        return o;
    };
    EXPECT_EQ(order(), (std::vector<int>{1, 2, 3, 4, 5}));
    const int64_t stamp5 = s.btab[5];
    s.bump_queue(5); // already last: nothing, not even the stamp
    EXPECT_EQ(s.btab[5], stamp5);
    // A bump unlinks the variable and appends it with a newer stamp, so stamps keep rising along
    // the queue. Because 2 is unassigned and now last, the queue's unassigned pointer must move to
    // it as well.
    s.bump_queue(2);
    EXPECT_EQ(order(), (std::vector<int>{1, 3, 4, 5, 2}));
    EXPECT_GT(s.btab[2], s.btab[5]);
    EXPECT_EQ(s.queue.unassigned, 2);

    s.bump_variable_score(3);
    // Raising the increment between the two bumps makes the later one weigh more, so 4 ends up
    // ahead of 3 with one bump each.
    s.bump_variable_score_inc();
    s.bump_variable_score(4);
    EXPECT_EQ(s.scores.front(), 4);
    s.stab[1] = 5e150;
    // The score was written directly into the table, so the heap has to be told before its front
    // can be relied on.
    s.scores.update(1);
    EXPECT_EQ(s.scores.front(), 1);
    s.bump_variable_score(1); // passes 1e150: everything rescaled first
    EXPECT_EQ(s.stats.rescored, 1);
    // Rescaling has to shrink the scores by a common factor: variable 1 drops from 5e150 to at
    // most 2, while the tiny scores of 4 and 3 must stay distinct and in their old order.
    EXPECT_LE(s.stab[1], 2.0);
    EXPECT_GT(s.stab[4], s.stab[3]);
    EXPECT_EQ(s.scores.front(), 1);
}

TEST_F(vaza_core, shuffles_reverse_queue_and_scores) {
    params().set_bool(P::shuffle, true);
    InternalState s;
    s.init_vars(4);
    // A shuffle without randomness: the queue 1 2 3 4 comes out exactly reversed.
    s.shuffle_queue();
    std::vector<int> o;
    for (int v = s.queue.first; v; v = s.links[v].next) o.push_back(v);
    EXPECT_EQ(o, (std::vector<int>{4, 3, 2, 1}));
    s.stab[2] = 5;
    s.scores.update(2);
    s.shuffle_scores();
    EXPECT_EQ(s.stab[2], 0.0); // the best becomes the worst
    // The increment restarts at 4.0, equal to the number of variables, so that the next bump
    // outweighs the small scores handed out by the shuffle.
    EXPECT_EQ(s.score_inc, 4.0);
}

TEST_F(vaza_core, variable_status_transitions_keep_counters) {
    InternalState s;
    s.init_vars(5);
    EXPECT_EQ(s.stats.unused, 5);
    EXPECT_EQ(s.stats.inactive, 5);
    EXPECT_TRUE(s.flags(1).elim && s.flags(1).subsume && s.flags(1).ternary);
    EXPECT_EQ(s.flags(1).block, 3u);
    for (int v = 1; v <= 5; ++v) s.mark_active(v);
    EXPECT_EQ(s.stats.active, 5);
    EXPECT_EQ(s.stats.inactive, 0);
    // Three different ways to leave the active set, each with its own counter: active falls from 5
    // to 2. Reactivation must lower the counter that matches the state the variable was in, which
    // is why each one is checked separately.
    s.mark_eliminated(1);
    s.mark_substituted(2);
    s.mark_pure(3);
    EXPECT_EQ(s.stats.active, 2);
    s.reactivate(2);
    EXPECT_EQ(s.stats.substituted.now, 0);
    s.reactivate(3);
    EXPECT_EQ(s.stats.pure.now, 0);
    s.reactivate(1);
    EXPECT_EQ(s.stats.eliminated.now, 0);
    EXPECT_EQ(s.stats.reactivated, 3);
    // The three reactivations brought active back to 5, so fixing variable 4 leaves 4.
    s.mark_fixed(4);
    EXPECT_TRUE(s.flags(4).is_fixed());
    EXPECT_EQ(s.stats.fixed.all, 1);
    EXPECT_EQ(s.stats.active, 4);
}

TEST_F(vaza_core, profiler_brackets_switch_mode_bits) {
    {
        InternalState s; // profiling off
        EXPECT_FALSE(s.profiler.start_profiling_module(vaza::profile_module::search));
        EXPECT_EQ(s.profiler.solve_time(), 0.0);
        s.start_simplifier(vaza::profile_module::probe, vaza::mode_probe);
        // Starting a simplifier replaces the search bit by the simplify bit and the technique's
        // own bit; stopping it must bring the search bit back alone. This holds with profiling off
        // too, so the mode does not depend on the timers.
        EXPECT_EQ(s.mode_flags, unsigned(vaza::mode_probe | vaza::mode_simplify));
        s.stop_simplifier(vaza::profile_module::probe, vaza::mode_probe);
        EXPECT_EQ(s.mode_flags, unsigned(vaza::mode_search));
        s.preprocessing = true;
        EXPECT_FALSE(s.start_outer_walk());
    }
    params().set_bool(P::profile_status, true);
    // Level 1 admits the search module but filters out analyze. A filtered start returns false,
    // just like a repeated one, but only the repeated start is expected to print the message
    // below.
    params().set_int64(P::profile_level, 1);
    InternalState s;
    EXPECT_TRUE(s.profiler.start_profiling_module(vaza::profile_module::search));
    EXPECT_FALSE(s.profiler.start_profiling_module(vaza::profile_module::analyze)); // level 3 > 1
    const std::string out = capture([&] { EXPECT_FALSE(s.profiler.start_profiling_module(vaza::profile_module::search)); });
    EXPECT_NE(out.find("Such profiling <search>(29) is already started (active)."), std::string::npos);
    EXPECT_TRUE(s.profiler.stop_profiling_module(vaza::profile_module::search));
    // The module was already stopped by the line before, so a second stop has nothing to end and
    // reports false.
    EXPECT_FALSE(s.profiler.stop_profiling_module(vaza::profile_module::search));
}

TEST_F(vaza_core, resource_unit_chooser) {
    // The argument counts microseconds. The switch to seconds happens only above 1000000: exactly
    // one second still prints as 1000.000 (ms).
    EXPECT_STREQ(vaza::duration_text(2500000), "2.500 (sec)");
    EXPECT_STREQ(vaza::duration_text(1000000), "1000.000 (ms)");
    EXPECT_STREQ(vaza::duration_text(750), "750.000 (mks)");
    EXPECT_STREQ(vaza::duration_text(180000000), "180.000 (sec)");
}

TEST_F(vaza_core, chronological_levels_of_implied_literals) {
    InternalState s;
    s.init_vars(7);
    for (int v = 1; v <= 7; ++v) s.mark_active(v);
    // Levels 1..5 decide variables 1..5; variable 6 is implied by (-1 -3 6) at level 3.
    for (int v = 1; v <= 5; ++v) s.search_assume_decision(v);
    // new_clause takes its literals from clause_buffer, so the buffer is filled before the call
    // and emptied afterwards to keep it from leaking into the next clause.
    s.clause_buffer.literals = {6, -1, -3};
    vaza::Clause* c = s.new_clause(true, 2);
    s.clause_buffer.literals.clear();
    s.search_assign_driving(6, c);
    // The false literals -1 and -3 were assigned at levels 1 and 3, so the implied literal belongs
    // to level 3, although the current decision level is 5.
    EXPECT_EQ(s.var(6).level, 3);
    EXPECT_EQ(s.var(6).reason, c);
    // All other literals at level 0: a root unit with its own id.
    s.backtrack(0);
    s.assign_unit(1);
    // This decision opens level 1, so 7 is implied while the search is above the root. Its only
    // other literal, -1, is false at level 0, which makes 7 a root fact: no reason clause is kept
    // and a unit id is recorded in its place.
    s.search_assume_decision(2);
    s.clause_buffer.literals = {7, -1};
    vaza::Clause* d = s.new_clause(true, 2);
    s.clause_buffer.literals.clear();
    s.search_assign_driving(7, d);
    EXPECT_EQ(s.var(7).level, 0);
    EXPECT_EQ(s.var(7).reason, nullptr);
    EXPECT_NE(s.unit_ids[InternalState::vlit(7)], 0u);
    EXPECT_TRUE(s.flags(7).is_fixed());
}

using vaza_test::naive_closure;

TEST_F(vaza_core, propagation_matches_naive_oracle) {
    std::mt19937 rng(11);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Formulas have 8 to 17 variables and from n to 4n - 1 clauses of 2 to 5 literals, small
        // enough for the naive closure to be recomputed after each decision.
        const int n = 8 + static_cast<int>(rng() % 10);
        cnf f;
        const int m = n + static_cast<int>(rng() % (3 * n));
        for (int i = 0; i < m; ++i) {
            const int k = 2 + static_cast<int>(rng() % 4);
            f.push_back(dade_test::random_ksat(n, 1, std::min(k, n), static_cast<uint32_t>(rng()))[0]);
        }
        // Half of the rounds run with chronological backtracking on, half with it off; the same
        // formulas would not exercise both level rules otherwise.
        params().set_bool(P::chrono_use, round % 2 == 0);
        InternalState s;
        load(s, f, n);
        std::map<int, bool> value;
        bool ok = !s.unsat && naive_closure(f, value);
        // Loading alone already refuted the formula, so there is no state left to propagate in.
        if (s.unsat) continue;
        ok = s.propagate();
        std::map<int, bool> oracle;
        bool oracle_ok = naive_closure(f, oracle);
        for (int step = 0; ok && oracle_ok; ++step) {
            std::vector<int> free_vars;
            for (int v = 1; v <= n; ++v)
                if (!s.val(v)) free_vars.push_back(v);
            if (free_vars.empty()) break;
            const int v = free_vars[rng() % free_vars.size()];
            const int lit = (rng() & 1) ? v : -v;
            s.search_assume_decision(lit);
            // The oracle keeps its earlier closure and gets only the new decision. That is enough
            // because unit propagation only adds values as long as no conflict occurs.
            oracle[v] = lit > 0;
            ok = s.propagate();
            oracle_ok = naive_closure(f, oracle);
            ASSERT_EQ(ok, oracle_ok);
            // After a conflict the two sides may have stopped at different partial assignments, so
            // only the verdict is compared and the round ends.
            if (!ok) break;
            // Same implied literals, and every reason is a clause implying its literal.
            for (int u = 1; u <= n; ++u) {
                const auto it = oracle.find(u);
                ASSERT_EQ(s.val(u) != 0, it != oracle.end()) << u;
                if (it == oracle.end()) continue;
                ASSERT_EQ(s.val(u) > 0, it->second);
                const vaza::Var& x = s.var(u);
                // Decisions and root units carry no clause to examine.
                if (!vaza::is_real_reason(x.reason)) continue;
                const int implied = it->second ? u : -u;
                int highest = 0;
                bool contains = false;
                for (const int o : *x.reason) {
                    if (o == implied) {
                        contains = true;
                        continue;
                    }
                    // A reason must hold the implied literal and otherwise only false ones; a true
                    // or unassigned literal would mean that the clause did not force it.
                    ASSERT_LT(s.val(o), 0);
                    highest = std::max(highest, s.var(o).level);
                }
                ASSERT_TRUE(contains);
                // The exact level is checked only in the rounds with chrono_use on, where an
                // implied literal takes the highest level among the false literals of its reason.
                if (round % 2 == 0) {
                    ASSERT_EQ(x.level, highest);
                }
            }
        }
    }
}

TEST_F(vaza_core, binary_conflict_keeps_scanning_binaries) {
    InternalState s;
    load(s, {{1, 2}, {1, -2}, {1, 3}, {1, 4, 5}}, 5);
    // With 1 false, (1 2) implies 2 and (1 -2) implies -2, which is the conflict. (1 3) comes
    // after them in the same watch list.
    s.search_assume_decision(-1);
    EXPECT_FALSE(s.propagate());
    EXPECT_EQ(s.val(3), 1); // the binary after the conflicting pair still propagated
    EXPECT_NE(s.conflict, nullptr);
}

// Literal multisets and flags of the live clauses, keyed by id.
std::map<unsigned, std::pair<std::vector<int>, std::pair<bool, bool>>> live_clauses(const InternalState& s) {
    std::map<unsigned, std::pair<std::vector<int>, std::pair<bool, bool>>> out;
    for (const vaza::Clause* c : s.clauses) {
        if (c->garbage) continue;
        std::vector<int> lits(c->begin(), c->end());
        // Sorting makes the comparison independent of literal order, which watching may change;
        // the id as key makes it independent of clause addresses, which change when clauses move.
        std::sort(lits.begin(), lits.end());
        out[c->id] = {lits, {c->redundant, c->keep}};
    }
    return out;
}

// Checks that the first two literals of a clause, and only those, watch it. It expects that no
// garbage clause remains in the list, since the final count demands two watches for each listed
// clause. An ASSERT failing here leaves only this function, not the calling test.
void check_watches(InternalState& s) {
    std::set<const vaza::Clause*> live;
    for (const vaza::Clause* c : s.clauses) live.insert(c);
    std::map<const vaza::Clause*, int> count;
    for (int v = 1; v <= s.max_var; ++v)
        for (const int lit : {v, -v}) {
            bool large_seen = false;
            for (const vaza::Watch& w : s.watches(lit)) {
                // The pointer is looked up among the current clauses before it is dereferenced, so
                // a watch left on a clause that has moved fails here instead of reading freed
                // memory.
                ASSERT_TRUE(live.count(w.clause));
                ASSERT_FALSE(w.clause->garbage);
                ASSERT_TRUE(w.clause->literals[0] == lit || w.clause->literals[1] == lit);
                ASSERT_EQ(w.size, w.clause->size);
                if (w.size == 2) {
                    ASSERT_FALSE(large_seen) << "binary watches come first";
                }
                else large_seen = true;
                ++count[w.clause];
            }
        }
    for (const vaza::Clause* c : s.clauses) ASSERT_EQ(count[c], 2);
}

TEST_F(vaza_core, collections_keep_live_clauses_for_every_arena_type) {
    for (const int type : {1, 2, 3}) {
        for (const bool use_arena : {true, false}) {
            SCOPED_TRACE(type * 10 + use_arena);
            params().set_int64(P::arena_type, type);
            params().set_bool(P::arena_use, use_arena);
            std::mt19937 rng(static_cast<uint32_t>(type * 7 + use_arena));
            InternalState s;
            const int n = 30;
            cnf f;
            for (int i = 0; i < 120; ++i)
                f.push_back(dade_test::random_ksat(n, 1, 2 + static_cast<int>(rng() % 4), static_cast<uint32_t>(rng()))[0]);
            load(s, f, n);
            for (int i = 0; i < 60; ++i) {
                s.clause_buffer.literals = dade_test::random_ksat(n, 1, 2 + static_cast<int>(rng() % 5), static_cast<uint32_t>(rng()))[0];
                // The random clauses have 2 to 6 literals and go through clause_buffer, so it is
                // cleared once the loop is done.
                vaza::Clause* c = s.new_learned_redundant_clause(1 + static_cast<int>(rng() % 8));
                ASSERT_NE(c, nullptr);
            }
            s.clause_buffer.literals.clear();
            for (int round = 0; round < 5; ++round) {
                for (vaza::Clause* c : s.clauses)
                    if (!c->garbage && rng() % 4 == 0) s.mark_garbage(*c);
                // About a quarter of the clauses is marked as garbage in each round. The snapshot
                // leaves them out, so an equal snapshot after the collection shows that the others
                // kept their ids, literals and flags.
                const auto expect = live_clauses(s);
                s.garbage_collection();
                EXPECT_EQ(live_clauses(s), expect);
                check_watches(s);
                for (vaza::Clause* c : s.clauses) ASSERT_FALSE(c->garbage);
            }
            EXPECT_EQ(s.stats.collections, 5);
        }
    }
}

TEST_F(vaza_core, garbage_reason_survives_collection) {
    InternalState s;
    load(s, {{-1, 2, 3}, {4, 5}}, 5);
    // Deciding 1 and -3 leaves 2 as the only open literal of (-1 2 3), so that clause becomes the
    // reason of 2 and has to outlive its garbage mark while 2 is assigned.
    s.search_assume_decision(1);
    s.search_assume_decision(-3);
    ASSERT_TRUE(s.propagate());
    vaza::Clause* r = s.var(2).reason;
    ASSERT_TRUE(vaza::is_real_reason(r));
    s.mark_garbage(*r);
    s.garbage_collection();
    s.garbage_collection(); // the second one moves into the arena
    // The collections may have moved the clause, so the old pointer must not be used; the
    // variable's reason is expected to have been redirected to the copy.
    r = s.var(2).reason;
    ASSERT_TRUE(vaza::is_real_reason(r));
    EXPECT_TRUE(r->garbage);
    EXPECT_EQ(std::vector<int>(r->begin(), r->end()).size(), 3u);
}

} // namespace
