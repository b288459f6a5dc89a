// Propagation against a naive fixpoint over the clause list, after random decisions, deletions and
// re-watching; and the first-UIP deduction of conflicts checked against its definition and against
// the clauses (brute force for small formulas, reverse unit propagation for larger ones).
#include <algorithm>
#include <set>

#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

// Drives propagation and conflict analysis step by step on seeded random formulas and compares
// each outcome with an independently computed one. A literal is assumed or decided,
// zevodo_search_propagate returns null or a falsified clause, and the conflict is checked directly
// or passed on to deduction. Reference answers come from naive_fixpoint over a clause list in
// external literals, or from brute force on small formulas. Parameters must be set before
// make_solver, which hands the instance a snapshot of them.
class propagation : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        pm().set_bool(rure::rure_param::quiet_mode_use, true);
        pm().set_int64(rure::rure_param::log_level, 0);
    }

    static std::vector<int> true_literals(rure::rure_solver& s, int n) {
        std::vector<int> t;
        for (int v = 1; v <= n; ++v) {
            // The value is 0 for an unassigned variable and otherwise the signed literal that is
            // true, so a false variable 3 yields -3.
            const int x = s.get_rure_value(v);
            if (x != 0) t.push_back(x);
        }
        return t;
    }
};

TEST_F(propagation, trail_equals_naive_fixpoint_and_conflicts_agree) {
    int conflicts = 0, fixpoints = 0, replacements = 0;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Sizes run from 30 to 200: seed 1 gives 67, seed 5 gives 30 + 185 % 171 = 44. Clause
        // lengths cycle through 3, 4 and 5.
        const int n = 30 + int(seed * 37 % 171);
        cnf f = random_ksat(n, n * 3, 3 + int(seed % 3), seed);
        for (int k = 0; k < n / 4; ++k) f.push_back(random_ksat(n, 1, 2, seed * 100 + k)[0]);
        auto s = make_solver();
        ASSERT_TRUE(load(*s, f, n));
        std::vector<bool> alive(f.size(), true);
        for (int round = 0; round < 3 && !s->inconsistent; ++round) {
            // The reference run starts from the root literals too. A root value may rest on a
            // clause deleted in an earlier round, and naive_fixpoint could no longer derive it
            // from the live clauses.
            std::vector<int> decisions = true_literals(*s, n);
            for (int d = 0; d < n; ++d) {
                const int v = 1 + int(rng() % uint32_t(n));
                if (s->get_rure_value(v) != 0) continue;
                const int lit = (rng() & 1) ? v : -v;
                decisions.push_back(lit);
                s->zevodo_internal_assume(s->zevodo_import_literal(lit));
                rure::clause* c = s->zevodo_search_propagate();
                cnf live;
                for (size_t i = 0; i < f.size(); ++i)
                    if (alive[i]) live.push_back(f[i]);
                std::vector<int> truth = decisions;
                const bool consistent = naive_fixpoint(live, n, truth);
                // Unit propagation reaches the same fixpoint in whatever order clauses are
                // visited, but which clause fails first depends on that order, so only the
                // existence of a conflict is compared.
                ASSERT_EQ(c == nullptr, consistent);
                ASSERT_TRUE(watches_consistent(*s));
                if (c != nullptr) {
                    for (uint32_t i = 0; i < c->size(); ++i) EXPECT_EQ(s->values[c->lit(i)], -1);
                    ++conflicts;
                    break;
                }
                std::vector<int> got = true_literals(*s, n);
                std::sort(got.begin(), got.end());
                std::sort(truth.begin(), truth.end());
                ASSERT_EQ(got, truth);
                ++fixpoints;
            }
            s->walk_arena([&](rure::clause* c) { replacements += c->searched() > 2 ? 1 : 0; });
            // Delete a few large clauses, re-watch everything and go on from the root.
            s->zevodo_backtrack_without_updating_phases(0);
            s->zevodo_search_propagate();
            std::set<std::vector<int>> removed;
            s->walk_arena([&](rure::clause* c) {
                if (c->garbage() || rng() % 5 != 0) return;
                std::vector<int> ext;
                for (uint32_t i = 0; i < c->size(); ++i) ext.push_back(s->export_literal(c->lit(i)));
                // Propagation may have reordered the literals, since the watched ones sit in slots
                // 0 and 1, so the sorted list serves as the clause's identity.
                std::sort(ext.begin(), ext.end());
                removed.insert(ext);
                s->zevodo_mark_clause_as_garbage(c);
            });
            for (size_t i = 0; i < f.size(); ++i) {
                std::vector<int> key = f[i];
                std::sort(key.begin(), key.end());
                if (removed.count(key)) alive[i] = false;
            }
            // Old watches go first: watching again on top of them would list a clause twice under
            // a literal, and watches_consistent accepts exactly one entry.
            s->zevodo_flush_large_watches();
            s->zevodo_watch_large_clauses();
            ASSERT_TRUE(watches_consistent(*s));
        }
        EXPECT_FALSE(s->internal_error);
    }
    EXPECT_GT(conflicts, 10);
    EXPECT_GT(fixpoints, 100);
    EXPECT_GT(replacements, 10);
    EXPECT_GT(0u + uint32_t(conflicts), 0u);
}

// The literals of c are implied by f: unit propagation of their negations over f reaches a conflict.
bool rup_implied(const cnf& f, int n, const std::vector<int>& c) {
    std::vector<int> truth;
    for (const int l : c) truth.push_back(-l);
    // A conflict makes naive_fixpoint return false, hence the negation. With f = {1,2}, {1,-2} and
    // c = {1}, assuming -1 forces 2 and falsifies the second clause. A false result here does not
    // disprove the implication, because unit propagation is incomplete.
    return !naive_fixpoint(f, n, truth);
}

TEST_F(propagation, first_uip_clauses_are_implied_and_well_formed) {
    // Plain deduction: no reason is strengthened on the way.
    pm().set_bool(rure::rure_param::on_fly_strengthen_use, false);
    int deduced = 0;
    for (uint32_t seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(seed);
        const bool small = seed % 2 == 0;
        const int n = small ? 12 : 60;
        cnf f = random_ksat(n, small ? 52 : 258, 3, seed * 31);
        auto s = make_solver();
        if (!load(*s, f, n)) continue;
        // Holds f plus the clauses deduced so far: a new clause may rest on earlier ones, and
        // propagation over f alone could then miss the conflict.
        cnf learned = f;
        s->start_search();
        for (int step = 0; step < 4000 && !s->inconsistent; ++step) {
            rure::clause* c = s->zevodo_search_propagate();
            if (c == nullptr) {
                if (s->unassigned == 0) break;
                s->zevodo_decide();
                continue;
            }
            uint32_t clevel = 0;
            // The call comes first because it fills clevel for the second test. Conflicts taken
            // here skip the clean-up at the end of the loop, so the analysis state is reset by
            // hand before propagating again.
            if (s->one_literal_on_conflict_level(c, clevel) || clevel <= 1) {
                if (clevel == 1) s->analyze_failed_literal(c);
                s->zevodo_reset_only_analyzed_literals();
                s->learned_lits.clear();
                continue;
            }
            int error = 0;
            ASSERT_EQ(s->zevodo_deduce_first_uip_clause(c, error), nullptr);
            ASSERT_EQ(error, 0);
            const std::vector<uint32_t> lits = s->learned_lits;
            // Exactly one literal on the conflict level, in slot 0; the glue is the number of levels.
            std::set<uint32_t> lv;
            int on_level = 0;
            uint32_t second = 0;
            for (size_t i = 0; i < lits.size(); ++i) {
                const uint32_t l = s->var_level(lits[i]);
                EXPECT_EQ(s->values[lits[i]], -1);
                if (l == s->level) ++on_level;
                else {
                    lv.insert(l);
                    // With literal levels 7, 4, 2, 4 and conflict level 7, lv becomes {2, 4} and
                    // second 4. The conflict level stays out of lv, so the glue would be 2.
                    second = std::max(second, l);
                }
            }
            EXPECT_EQ(on_level, 1);
            EXPECT_EQ(s->var_level(lits[0]), s->level);
            EXPECT_EQ(lv.size(), s->levels.size());
            std::vector<int> ext;
            for (const uint32_t l : lits) ext.push_back(s->export_literal(l));
            if (small) EXPECT_TRUE(implied_by_brute_force(f, n, ext));
            else {
                // Root units found on the way (failed literals) take part, as they do in the solver.
                cnf with_units = learned;
                for (const int u : s->fixed_units) with_units.push_back({u});
                EXPECT_TRUE(rup_implied(with_units, n, ext));
            }
            // Added only after the check, since a clause already in the list would prove itself.
            learned.push_back(ext);
            const uint32_t glue = static_cast<uint32_t>(s->levels.size());
            const uint32_t expected_level = lits.size() == 1 ? 0 : second;
            s->zevodo_learn_clause();
            // Backjump to the second-highest level (chronological backtracking keeps level - 1).
            EXPECT_TRUE(s->level == expected_level || s->level + 1 == s->frames.size());
            EXPECT_EQ(s->values[lits[0]], 1);
            // Binary clauses live in the watch lists, so only longer ones are looked up in the
            // arena. The new clause is the last one there, at the arena size minus its own length
            // in words.
            if (lits.size() > 2) {
                const rure::clause* lc = s->clause_at(static_cast<uint32_t>(s->arena.size() - rure::clause::words_for(lits.size())));
                EXPECT_EQ(lc->glue(), glue);
                EXPECT_EQ(lc->keep(), glue <= s->opt_tier1);
                EXPECT_EQ(lc->used(), glue <= s->opt_tier2 ? 2 : 1);
            }
            s->reset_analysis_but_not_analyzed_literals();
            // The resets are split around the bump, which still needs the analyzed literals; they
            // are dropped only once it is done.
            s->zevodo_bump_analyzed();
            s->zevodo_reset_only_analyzed_literals();
            ++deduced;
            ASSERT_TRUE(watches_consistent(*s));
        }
        EXPECT_FALSE(s->internal_error);
    }
    EXPECT_GT(deduced, 100);
}

TEST_F(propagation, failed_literal_units_follow_by_propagation) {
    int learned = 0;
    for (uint32_t seed = 1; seed <= 100 && learned < 20; ++seed) {
        const int n = 20;
        // Binary clauses make single decisions fail often.
        cnf f = random_ksat(n, 40, 3, seed);
        for (const auto& c : random_ksat(n, 22, 2, seed + 1000)) f.push_back(c);
        for (int probe = 1; probe <= 2 * n; ++probe) {
            auto s = make_solver();
            if (!load(*s, f, n) || s->inconsistent) break;
            // Probes 1 to 20 are the positive literals, 21 to 40 the negative ones: 21 gives -1,
            // 40 gives -20. A fresh solver per probe keeps earlier units from hiding later
            // failures.
            const int v = probe <= n ? probe : n - probe;
            if (s->get_rure_value(v) != 0) continue;
            s->zevodo_internal_assume(s->zevodo_import_literal(v));
            rure::clause* c = s->zevodo_search_propagate();
            if (c == nullptr) continue;
            uint32_t clevel = 0;
            if (s->one_literal_on_conflict_level(c, clevel) || clevel != 1) continue;
            const std::vector<int> before = true_literals(*s, n);
            s->analyze_failed_literal(c);
            s->zevodo_reset_only_analyzed_literals();
            EXPECT_EQ(s->level, 0u);
            EXPECT_TRUE(s->iterating);
            EXPECT_EQ(s->get_rure_value(v), -v);
            // Every new unit follows from the formula: its negation propagates to a conflict.
            for (int w = 1; w <= n; ++w) {
                const int x = s->get_rure_value(w);
                if (x == 0) continue;
                // The negated unit alone has to reach a conflict over f, without help from the
                // other units. Values present since loading are checked as well.
                std::vector<int> truth = {-x};
                EXPECT_FALSE(naive_fixpoint(f, n, truth)) << "unit " << x;
            }
            ++learned;
        }
    }
    EXPECT_GE(learned, 5);
}

} // namespace
