// The core-guided searches (WBO, OLL, iterative OLL) through the manager on the DADE unit, against
// brute force on seeded random weighted partial instances with their parameter variants; UNSAT hard
// parts, instances without soft clauses, configuration errors; every search under a forced
// time-out.
#include <chrono>
#include <random>

#include "engines/zavi/algorithms.h"
#include "engines/zavi/maxsat_formula.h"
#include "tests/zavi/zavi_run_support.h"

using namespace zavi_test;

namespace {

struct variant {
    const char* name;
    zt::application::string_map params;
};

const std::vector<variant>& variants() {
    static const std::vector<variant> t = {
        {"oll", {{"zavi.zavi_algorithm_type", "5"}}},
        {"oll-iter", {{"zavi.zavi_algorithm_type", "6"}}},
        // Without preprocessing the reconstruction flag changes nothing.
        {"oll-iter reconstruct", {{"zavi.zavi_algorithm_type", "6"}, {"zavi.preprocess_reconstruct", "true"}}},
        {"wbo strategy 0", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "0"}}},
        {"wbo strategy 1", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "1"}}},
        {"wbo strategy 2", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "2"}}},
        {"wbo no symmetry", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_symmetry", "false"}}},
        {"wbo strategy 0 no symmetry",
         {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "0"}, {"zavi.wbo_symmetry", "false"}}},
        {"wbo symmetry limit 1", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_symmetry_limit", "1"}}},
        {"wbo strategy 1 symmetry limit 0",
         {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "1"}, {"zavi.wbo_symmetry_limit", "0"}}},
    };
    return t;
}

struct family {
    const char* name;
    weights kind;
    int vars, hards, softs, soft_len;
    // When not empty, every soft weight is drawn from these (close weights make cores mix them,
    // so soft clauses and totalizer outputs are split).
    std::vector<uint64_t> weight_set = {};
};

const std::vector<family>& families() {
    static const std::vector<family> t = {
        {"unweighted", weights::unit, 10, 12, 12, 3},     {"random weights", weights::random, 12, 14, 12, 3},
        {"multilevel weights", weights::bmo, 10, 8, 10, 2}, {"weights up to 2^40", weights::huge, 11, 12, 10, 3},
        {"empty hard set", weights::random, 9, 0, 12, 3}, {"unit softs only", weights::random, 10, 12, 14, 1},
        {"close weights", weights::random, 8, 6, 18, 2, {4, 5}},
        {"weights 1 to 3", weights::random, 9, 8, 18, 2, {1, 2, 3}},
        {"two far weights", weights::random, 8, 6, 16, 2, {2, 7}},
    };
    return t;
}

// Maximum weighted independent set of a random graph: the cores overlap again and again, so
// totalizer outputs take part in later cores (and are split when their weights differ).
instance independent_set(std::mt19937& rng, int vars, const std::vector<uint64_t>& weight_set) {
    instance f;
    f.vars = vars;
    std::bernoulli_distribution edge(0.45);
    for (int a = 1; a <= vars; ++a)
        for (int b = a + 1; b <= vars; ++b)
            if (edge(rng)) f.hard.push_back({-a, -b});
    for (int v = 1; v <= vars; ++v) f.soft.emplace_back(weight_set[rng() % weight_set.size()], clause{v});
    return f;
}

} // namespace

TEST(zavi_core_guided, searches_against_brute_force) {
    app_test::scratch_dir dir;
    std::mt19937 rng(606);
    for (const family& fam : families()) {
        for (int round = 0; round < 5; ++round) {
            instance f = random_instance(rng, fam.vars, fam.hards, fam.softs, fam.kind, fam.soft_len);
            if (round == 1) {
                // Repeated and conflicting unit softs: copies in unweighted set-ups, netted weights
                // otherwise.
                f.soft.emplace_back(f.soft[0].first, clause{3});
                f.soft.emplace_back(f.soft[0].first, clause{3});
                f.soft.emplace_back(f.soft[0].first + 1, clause{-3});
            }
            if (fam.kind == weights::unit)
                for (auto& s : f.soft) s.first = 1;
            for (auto& s : f.soft)
                if (!fam.weight_set.empty()) s.first = fam.weight_set[rng() % fam.weight_set.size()];
            for (const variant& v : variants()) {
                const std::string what = std::string(v.name) + " on " + fam.name + " round " + std::to_string(round);
                const outcome o = run_manager(v.params, storage_of(f));
                expect_optimum(f, o, what, false);
                expect_dade_only(o, what);
            }
        }
    }
}

TEST(zavi_core_guided, overlapping_cores_of_independent_sets) {
    app_test::scratch_dir dir;
    std::mt19937 rng(11);
    const std::vector<std::vector<uint64_t>> weight_sets = {{1}, {4, 5}, {2, 3, 7}, {1, 2, 4, 8}, {5, 6, 7, 8, 9}};
    for (const auto& weight_set : weight_sets) {
        for (int round = 0; round < 4; ++round) {
            const instance f = independent_set(rng, 12, weight_set);
            for (const variant& v : variants()) {
                const std::string what = std::string(v.name) + " weights " + testing::PrintToString(weight_set) +
                                         " round " + std::to_string(round);
                const outcome o = run_manager(v.params, storage_of(f));
                expect_optimum(f, o, what, false);
                expect_dade_only(o, what);
            }
        }
    }
}

TEST(zavi_core_guided, unsat_hard_parts_and_instances_without_soft_clauses) {
    app_test::scratch_dir dir;
    std::mt19937 rng(17);
    instance unsat = random_instance(rng, 6, 5, 5, weights::random);
    // x1 -> x2 -> ... -> x6 -> not x1, and x1.
    for (int v = 1; v < 6; ++v) unsat.hard.push_back({-v, v + 1});
    unsat.hard.push_back({-6, -1});
    unsat.hard.push_back({1});
    instance unsat_unweighted = unsat;
    for (auto& s : unsat_unweighted.soft) s.first = 1;
    instance hard_only;
    hard_only.vars = 3;
    hard_only.hard = {{1, 2}, {-1, 3}, {-3}};
    // Only complementary unit softs: the netted weight is the optimum, no soft clause is left.
    instance netted;
    netted.vars = 3;
    netted.hard = {{1, 2, 3}};
    netted.soft = {{4, {1}}, {4, {-1}}, {3, {2}}, {3, {-2}}};
    for (const variant& v : variants()) {
        for (const instance* f : {&unsat, &unsat_unweighted}) {
            const outcome o = run_manager(v.params, storage_of(*f));
            EXPECT_EQ(o.status, 20) << v.name << "\n" << o.console;
            expect_dade_only(o, v.name);
        }
        const outcome h = run_manager(v.params, storage_of(hard_only));
        ASSERT_EQ(h.status, 30) << v.name << "\n" << h.console;
        EXPECT_TRUE(hard_ok(hard_only, model_of(h))) << v.name;
        EXPECT_EQ(last_bound(h.console), "0") << v.name;
        expect_optimum(netted, run_manager(v.params, storage_of(netted)), std::string(v.name) + " netted", false);
    }
}

TEST(zavi_core_guided, weighted_splits_and_stratification_levels) {
    app_test::scratch_dir dir;
    // Weights 8, 4, 2, 1 and cores over mixed weights: every core splits a heavier soft clause.
    instance f;
    f.vars = 5;
    f.hard = {{1, 2}, {2, 3}, {3, 4}, {4, 5}, {1, 5}, {-1, -3}};
    f.soft = {{8, {-1}}, {4, {-2}}, {2, {-3}}, {1, {-4}}, {3, {-5}}, {5, {-2, -4}}, {6, {-1, -5}}};
    // Many equal weights with one heavy clause, and weights that differ by one.
    instance g = f;
    g.soft = {{7, {-1}}, {7, {-2}}, {7, {-3}}, {7, {-4}}, {7, {-5}}, {20, {-1, -2}}, {6, {2}}};
    instance h = f;
    h.soft = {{5, {-1}}, {4, {-2}}, {5, {-3}}, {4, {-4}}, {5, {-5}}, {4, {1, 3}}};
    for (const variant& v : variants()) {
        for (const instance* i : {&f, &g, &h}) {
            const outcome o = run_manager(v.params, storage_of(*i));
            expect_optimum(*i, o, v.name, false);
        }
    }
}

TEST(zavi_core_guided, configuration_errors) {
    app_test::scratch_dir dir;
    instance f;
    f.vars = 2;
    f.hard = {{1, 2}};
    f.soft = {{3, {-1}}, {5, {-2}}};
    // OLL answers unknown, the iterative OLL an error, each with its error line and one answer line.
    for (const auto& [type, status] : {std::pair<const char*, int>{"5", 0}, {"6", 101}}) {
        const outcome o =
            run_manager({{"zavi.zavi_algorithm_type", type}, {"zavi.cardinality_encoding", "2"}}, storage_of(f));
        EXPECT_EQ(o.status, status) << o.console;
        EXPECT_TRUE(contains(o.console,
                             "Error: Currently algorithm OLL with iterative encoding only supports the totalizer encoding (2)."))
            << o.console;
        EXPECT_EQ(answer_lines(o.console), std::vector<std::string>{status == 0 ? "s UNKNOWN" : "s ERROR"}) << o.console;
    }
    const outcome w = run_manager({{"zavi.zavi_algorithm_type", "6"}}, storage_of(f));
    EXPECT_TRUE(contains(w.console, "WARNING: the OLL implementation has not been tested properly")) << w.console;
}

namespace {
// A search the time-out ended before its first model: the time-out's answer, with no model.
void expect_time_out_without_model(const outcome& o, const std::string& what) {
    EXPECT_TRUE(contains(o.console, "answer: result code = 102;")) << what << "\n" << o.console;
    EXPECT_TRUE(contains(o.console, "s TIMEOUT")) << what << "\n" << o.console;
    EXPECT_FALSE(contains(o.console, "s SATISFIABLE")) << what << "\n" << o.console;
}
} // namespace

TEST(zavi_core_guided, forced_time_out_ends_every_search_with_sat_or_timeout) {
    app_test::scratch_dir dir;
    // Eleven pigeons, ten holes: at most one pigeon per hole is hard. As soft clauses "pigeon i sits
    // somewhere" the first model is found at once and every proof needs the pigeonhole refutation;
    // as hard clauses the hard part itself is that refutation.
    const int pigeons = 11, holes = 10;
    const auto var = [](int i, int h) { return i * holes + h + 1; };
    instance soft_php, hard_php;
    soft_php.vars = hard_php.vars = pigeons * holes;
    for (int h = 0; h < holes; ++h)
        for (int i = 0; i < pigeons; ++i)
            for (int j = i + 1; j < pigeons; ++j) soft_php.hard.push_back({-var(i, h), -var(j, h)});
    hard_php.hard = soft_php.hard;
    for (int i = 0; i < pigeons; ++i) {
        clause c;
        for (int h = 0; h < holes; ++h) c.push_back(var(i, h));
        soft_php.soft.emplace_back(1, c);
        hard_php.hard.push_back(c);
    }
    hard_php.soft.emplace_back(1, clause{-1});
    for (const char* type : {"0", "2", "3", "4", "5", "6"}) {
        for (const instance* f : {&soft_php, &hard_php}) {
            const std::string what = std::string("type ") + type + (f == &soft_php ? " soft" : " hard");
            const outcome o =
                run_manager({{"zavi.zavi_algorithm_type", type}, {"dade.search_time_limit", "1.0"}}, storage_of(*f));
            // The soft one's first model comes at once, but a machine busy enough can reach the
            // time-out before it: then 102, with the time-out's answer and no model.
            if (f == &soft_php && o.status == 102) {
                expect_time_out_without_model(o, what);
            } else {
                EXPECT_EQ(o.status, f == &soft_php ? 10 : 102) << what << "\n" << o.console;
            }
            // The time-out lines name the DADE unit.
            EXPECT_TRUE(contains(o.console, "DADE search aborted after <local> timeout") ||
                        contains(o.console, "DADE solution aborted after <local> timeout"))
                << what << "\n" << o.console;
            expect_dade_only(o, what);
            if (o.status == 10) {
                const std::vector<int> m = model_of(o);
                EXPECT_TRUE(hard_ok(*f, m)) << what;
                EXPECT_EQ(std::to_string(cost_of(*f, m)), last_bound(o.console)) << what;
            }
        }
        // With preprocessing the model found before the time-out is mapped back to the input
        // variables and priced there.
        const std::string what = std::string("type ") + type + " soft, preprocessed";
        const outcome o = run_manager({{"zavi.zavi_algorithm_type", type}, {"dade.search_time_limit", "1.0"},
                                       {"zavi.preprocess_use", "true"}},
                                      storage_of(soft_php));
        if (o.status == 102) {  // a machine too busy to find the first model within the limit
            expect_time_out_without_model(o, what);
            continue;
        }
        ASSERT_EQ(o.status, 10) << what << "\n" << o.console;
        const std::vector<int> m = model_of(o);
        ASSERT_EQ(m.size(), static_cast<size_t>(soft_php.vars)) << what;
        EXPECT_TRUE(hard_ok(soft_php, m)) << what;
        EXPECT_EQ(std::to_string(cost_of(soft_php, m)), last_bound(o.console)) << what;
    }
}

namespace {

std::shared_ptr<omsat::MaxSATFormula> unit_softs(const std::vector<uint64_t>& weights, int vars) {
    auto f = std::make_shared<omsat::MaxSATFormula>();
    f->raise_var_count(static_cast<uint64_t>(vars));
    for (size_t i = 0; i < weights.size(); ++i)
        f->addSoftClause(weights[i], zt::zt_vector<dade::Lit>(1, dade::mkLit(static_cast<int>(i), false)));
    return f;
}

} // namespace

TEST(zavi_core_guided, wbo_symmetry_clauses_and_their_limit) {
    for (const int limit : {2147483647, 0}) {
        omsat::WBO w;
        w.maxsat_formula = unit_softs({1, 1}, 2);
        w.symmetryLimit = limit;
        w.initSymmetry();
        std::vector<dade::Lit> relax;
        // Both soft clauses relaxed in core 1 (r1, s1) and in core 2 (r2, s2).
        for (int core = 1; core <= 2; ++core) {
            w.unsat_calls = core;
            for (uint64_t soft = 0; soft < 2; ++soft) {
                const dade::Lit r = w.maxsat_formula->newLiteral(false);
                relax.push_back(r);
                w.maxsat_formula->soft_clauses[soft].relaxation_lits.push_back(r);
                w.symmetryLog(soft);
            }
        }
        w.symmetryBreaking();
        if (limit == 0) {
            EXPECT_TRUE(w.softCoreIds[0].empty());
            EXPECT_TRUE(w.maxsat_formula->hard_clauses.empty());
            continue;
        }
        // Only (not r1 or not s2): the pairs (r1, r2) and (s1, s2) belong to one soft clause each.
        ASSERT_EQ(w.maxsat_formula->hard_clauses.size(), 1u);
        EXPECT_EQ(w.maxsat_formula->hard_clauses[0].clause,
                  (zt::zt_vector<dade::Lit>{dade::neg(relax[0]), dade::neg(relax[3])}));
        EXPECT_EQ(w.symmetry_clauses, 1);
        EXPECT_TRUE(w.symmetryPending.empty());
        w.symmetryPending = {0, 1};
        w.symmetryBreaking();  // the pair is known: nothing is added twice
        EXPECT_EQ(w.maxsat_formula->hard_clauses.size(), 1u);
    }
}

TEST(zavi_core_guided, wbo_exactly_one_against_brute_force) {
    for (int n = 1; n <= 5; ++n) {
        omsat::WBO w;
        w.maxsat_formula = unit_softs({}, n);
        zt::zt_vector<dade::Lit> lits;
        for (int i = 0; i < n; ++i) lits.push_back(dade::mkLit(i, false));
        w.encodeEO(lits);
        const omsat::MaxSATFormula& f = *w.maxsat_formula;
        const int vars = static_cast<int>(f.var_count);
        // The clauses admit an assignment of the literals exactly when one of them is true.
        std::vector<bool> admitted(size_t{1} << n, false);
        for (uint64_t bits = 0; bits < (uint64_t{1} << vars); ++bits) {
            bool ok = true;
            for (const omsat::Hard& h : f.hard_clauses) {
                bool sat = false;
                for (const dade::Lit l : h.clause) sat = sat || (((bits >> dade::var(l)) & 1) != 0) != dade::sign(l);
                ok = ok && sat;
            }
            if (ok) admitted[bits & ((uint64_t{1} << n) - 1)] = true;
        }
        for (uint64_t x = 0; x < (uint64_t{1} << n); ++x)
            EXPECT_EQ(admitted[x], __builtin_popcountll(x) == 1) << "n=" << n << " x=" << x;
    }
}

TEST(zavi_core_guided, stratification_levels) {
    omsat::WBO w;
    w.maxsat_formula = unit_softs({10, 10, 10, 10, 10, 10, 10, 10, 9, 9}, 10);
    w.sat_calls = 1;
    EXPECT_EQ(w.findNextWeightDiversity(10), 10u);  // 8 clauses of one weight
    w.maxsat_formula = unit_softs({1, 5, 10}, 3);
    w.maxsat_formula->max_weight = 10;
    w.updateCurrentWeight(1);
    EXPECT_EQ(w.maxsat_formula->max_weight, 5u);  // the first solver holds weights 5 and 10
    w.updateCurrentWeight(1);
    EXPECT_EQ(w.maxsat_formula->max_weight, 1u);
    omsat::OLL o;
    o.maxsat_formula = unit_softs({8, 4, 2, 1}, 4);
    o.sat_calls = 1;
    const std::set<dade::Lit> none;
    EXPECT_EQ(o.findNextWeightDiversity(8, none), 1u);  // no level is diverse until everything is in
    o.maxsat_formula = unit_softs({3, 3, 3}, 3);
    EXPECT_EQ(o.findNextWeightDiversity(3, none), 3u);
    omsat::OLL_ITER it;
    it.maxsat_formula = unit_softs({8, 4, 2, 1}, 4);
    it.sat_calls = 1;
    EXPECT_EQ(it.findNextWeightDiversity(8), 1u);
    it.sat_calls = 2;
    it.maxsat_formula = unit_softs({6, 6, 6, 2, 2}, 5);
    EXPECT_EQ(it.findNextWeightDiversity(7), 6u);  // with more models the next lower weight comes first
}
