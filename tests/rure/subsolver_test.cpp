// The embedded sub-solver on its own: random small formulas against brute force, with and without
// assumptions (models checked, failed assumptions really contradicting), clausal cores that are
// unsatisfiable when re-solved alone (also after shrinking), the tick limit, misuse lines.
#include "engines/rure/subsolver.h"

#include "tests/rure/rure_test_support.h"

using namespace rure_test;

namespace {

using P = rure::rure_param;

// The sub-solver speaks in the owner's literal codes: 2 var + sign. External v maps to var v - 1.
uint32_t code(int l) { return 2u * static_cast<uint32_t>(std::abs(l) - 1) + (l < 0 ? 1u : 0u); }
// Undoes the encoding above: -3 is stored as 2 * 2 + 1 = 5, and 5 is odd with 5 / 2 = 2, which
// gives -(2 + 1) = -3.
int decode(uint32_t c) { return (c & 1u) ? -static_cast<int>(c / 2 + 1) : static_cast<int>(c / 2 + 1); }

// Each clause gets its position in the formula as its id. The last argument names a literal to
// leave out, and the invalid literal means that the clause is added whole.
void add(rure::subsolver& k, const cnf& f) {
    uint32_t id = 0;
    for (const auto& c : f) {
        std::vector<uint32_t> lits;
        for (const int l : c) lits.push_back(code(l));
        k.subsolver_clause_with_id_and_exception(id++, lits.size(), lits.data(), rure::INVALID_LIT);
    }
}

class subsolver_fixture : public root_fixture {
protected:
    void SetUp() override {
        root_fixture::SetUp();
        owner_ = make_solver();
        // The sub-solver is created from a plain pointer to its owner. Members are destroyed in
        // reverse order of declaration, so keep the owner declared first; it then outlives this
        // fixture's handle to the sub-solver.
        k_ = rure::subsolver_create(owner_.get());
    }
    std::unique_ptr<rure::rure_solver> owner_;
    std::shared_ptr<rure::subsolver> k_;
};

struct collector : rure::i_lemma_extractor {
    cnf originals;
    size_t learned = 0;
    bool ends_empty = false;
    void traverse(bool is_learned, size_t size, const unsigned* lits) override {
        std::vector<int> c;
        for (size_t i = 0; i < size; ++i) c.push_back(decode(lits[i]));
        if (is_learned) ++learned;
        else originals.push_back(c);
        // Overwritten on every call, so after the traversal it tells whether the last clause was a
        // learned empty one.
        ends_empty = is_learned && size == 0;
    }
};

TEST_F(subsolver_fixture, random_formulas_agree_with_brute_force_and_cores_are_unsatisfiable) {
    std::mt19937 rng(3);
    int unsat = 0, sat = 0, failed_seen = 0;
    for (uint32_t seed = 1; seed <= 120; ++seed) {
        // Between 4 and 12 variables, few enough to try every assignment.
        const int n = 4 + static_cast<int>(seed % 9);
        const cnf f = random_ksat(n, static_cast<int>((3.0 + (seed % 4)) * n / 2 + 2), 3, seed * 131u);
        std::vector<int> assumed;
        // Draws zero to two assumptions. Two of them may be equal or contradict each other, and
        // both cases have to work.
        for (int i = 0, m = static_cast<int>(rng() % 3); i < m; ++i) {
            const int v = 1 + static_cast<int>(rng() % n);
            assumed.push_back((rng() & 1u) ? v : -v);
        }
        // An assumption has the same effect on the answer as a unit clause, so brute force gets
        // the assumptions as units.
        cnf with = f;
        for (const int a : assumed) with.push_back({a});
        SCOPED_TRACE(testing::Message() << "seed " << seed << " vars " << n << " assumptions " << assumed.size());
        // One sub-solver serves all seeds, so clearing must leave nothing of the previous formula
        // behind.
        k_->subsolver_clear();
        // Switched on before any clause is added; without tracking, asking for a core only logs an
        // error.
        k_->subsolver_track_antecedents();
        add(*k_, f);
        for (const int a : assumed) k_->subsolver_assume(code(a));
        const bool expected = brute_force_sat(with, n);
        const zt::result_status res = k_->subsolver_solve();
        ASSERT_EQ(res, expected ? zt::result_status::sat : zt::result_status::unsat);
        if (expected) {
            ++sat;
            std::vector<int> model;
            // A variable that the sub-solver never saw has value 0 and is counted as true here. It
            // occurs in no clause, so either value would do.
            for (int v = 1; v <= n; ++v) model.push_back(k_->subsolver_value(code(v)) >= 0 ? v : -v);
            EXPECT_TRUE(satisfies(model, with));
            continue;
        }
        ++unsat;
        // The failed assumptions alone already contradict the formula.
        cnf failed = f;
        for (const int a : assumed)
            if (k_->subsolver_failed(code(a))) failed.push_back({a});
        if (failed.size() > f.size()) ++failed_seen;
        EXPECT_FALSE(brute_force_sat(failed, n));
        // The original clauses of the core, with the failed assumptions, are unsatisfiable.
        uint64_t learned = 0;
        // Computes the core that the traversal below walks through, so it has to come first. The
        // two counts it reports are checked against what the collector receives.
        const uint64_t originals = k_->subsolver_compute_clausal_core(&learned);
        collector c;
        k_->subsolver_traverse_core_clauses(c);
        EXPECT_EQ(c.originals.size(), originals);
        EXPECT_EQ(c.learned, learned);
        cnf core = c.originals;
        // The search skips the formula's own clauses and looks only at the failed units appended
        // behind them.
        for (const int a : assumed)
            if (std::find(failed.begin() + static_cast<long>(f.size()), failed.end(), std::vector<int>{a}) != failed.end())
                core.push_back({a});
        EXPECT_FALSE(brute_force_sat(core, n));
        // Only without assumptions is the formula itself contradictory, so only then must the core
        // end in the empty clause and can it be solved again alone.
        if (assumed.empty()) {
            EXPECT_TRUE(c.ends_empty);
            // Cut down to the core and solved again: still unsatisfiable, by a core inside the first.
            k_->subsolver_shrink_to_clausal_core();
            // The answer must not depend on the order of the clauses.
            k_->subsolver_shuffle_clauses();
            ASSERT_EQ(k_->subsolver_solve(), zt::result_status::unsat);
            k_->subsolver_compute_clausal_core(nullptr);
            collector again;
            k_->subsolver_traverse_core_clauses(again);
            EXPECT_FALSE(brute_force_sat(again.originals, n));
            // Clauses are compared literal by literal, so this also relies on their literals
            // keeping their order through shrinking and shuffling.
            for (const auto& cl : again.originals)
                EXPECT_NE(std::find(c.originals.begin(), c.originals.end(), cl), c.originals.end());
        }
    }
    // Guards against seeds that exercise only one outcome, or that never blame an assumption.
    EXPECT_GT(sat, 10);
    EXPECT_GT(unsat, 10);
    EXPECT_GT(failed_seen, 0);
}

TEST_F(subsolver_fixture, assumption_edge_cases_and_repeated_solves) {
    add(*k_, {{1, 2}, {-1, 2}});
    // Complementary assumptions: both failed, no core start.
    k_->subsolver_assume(code(3));
    // Variable 3 occurs in no clause, so the contradiction comes from the assumptions alone.
    k_->subsolver_assume(code(-3));
    ASSERT_EQ(k_->subsolver_solve(), zt::result_status::unsat);
    EXPECT_TRUE(k_->subsolver_failed(code(3)));
    EXPECT_TRUE(k_->subsolver_failed(code(-3)));
    EXPECT_EQ(k_->failed_reason, rure::INVALID_IDX);
    // The next solve runs without them; x2 is forced.
    ASSERT_EQ(k_->subsolver_solve(), zt::result_status::sat);
    EXPECT_EQ(k_->subsolver_value(code(2)), 1);
    // A variable that was never mentioned has no value, reported as 0.
    EXPECT_EQ(k_->subsolver_value(code(9)), 0);
    // An assumption false at the root fails alone, its reason being the unit that fixed it.
    k_->subsolver_unit(code(2));
    k_->subsolver_assume(code(1));
    k_->subsolver_assume(code(-2));
    ASSERT_EQ(k_->subsolver_solve(), zt::result_status::unsat);
    EXPECT_TRUE(k_->subsolver_failed(code(-2)));
    // Assuming 1 agrees with the formula and the unit, so it must not be blamed.
    EXPECT_FALSE(k_->subsolver_failed(code(1)));
    EXPECT_NE(k_->failed_reason, rure::INVALID_IDX);
}

TEST_F(subsolver_fixture, flipping_keeps_a_model) {
    add(*k_, {{1, 2, 3}, {-1, -2}});
    ASSERT_EQ(k_->subsolver_solve(), zt::result_status::sat);
    for (int v = 1; v <= 3; ++v) {
        // A flip is refused when it would break a clause: with only 1 true, flipping 1 would
        // falsify the first clause, while flipping 3 is fine. Accepted flips add up, so later
        // rounds start from the changed model.
        if (!k_->subsolver_flip_literal(code(v))) continue;
        std::vector<int> model;
        for (int w = 1; w <= 3; ++w) model.push_back(k_->subsolver_value(code(w)) > 0 ? w : -w);
        EXPECT_TRUE(satisfies(model, {{1, 2, 3}, {-1, -2}}));
    }
    EXPECT_FALSE(k_->subsolver_flip_literal(code(7)));
}

TEST_F(subsolver_fixture, the_tick_limit_gives_101_and_misuse_is_logged) {
    add(*k_, pigeonhole(4));
    // With no ticks to spend, the solver gives up at a decision, and this formula cannot be
    // refuted without one.
    k_->subsolver_set_ticks_limit(0);
    std::string out = capture([&] { EXPECT_EQ(int(k_->subsolver_solve()), 101); });
    EXPECT_TRUE(contains(out, "Sub-solver decide: sub-solver ticks ("));
    // After the aborted solve there is no model, so asking for a value is misuse.
    out = capture([&] { k_->subsolver_value(code(1)); });
    EXPECT_TRUE(contains(out, "subsolver fatal error: invalid API usage: invalid status 'ERROR' (expected 'SAT')"));
    k_->subsolver_no_ticks_limit();
    // The clauses survive the aborted solve, so lifting the limit is enough to get the real
    // answer.
    EXPECT_EQ(k_->subsolver_solve(), zt::result_status::unsat);
    out = capture([&] { k_->subsolver_compute_clausal_core(nullptr); });
    EXPECT_TRUE(contains(out, "antecedents not tracked"));
    k_->subsolver_clear();
    out = capture([&] { k_->subsolver_binary(code(1), code(-1)); });
    EXPECT_TRUE(contains(out, "variable <0> of literal <1> occurs twice"));
    // An empty clause answers 20 at once.
    k_->subsolver_clear();
    const uint32_t only = code(5);
    // The clause's only literal is also the one to leave out, so what is added is empty.
    k_->subsolver_clause_with_id_and_exception(0, 1, &only, only);
    EXPECT_EQ(k_->subsolver_solve(), zt::result_status::unsat);
    // Overflowing limits mean no limit.
    k_->subsolver_set_ticks_limit(~uint64_t(0));
    // The limit is given relative to the ticks already used, so the largest number has to end as
    // the unlimited value instead of wrapping round to a small one.
    EXPECT_EQ(k_->ticks_limit, ~uint64_t(0));
}

} // namespace
