// The engine with preprocessing on, through the manager: every search on seeded random weighted
// partial instances against brute force (status, original optimum, the reported model in input
// variables on the input's hard clauses at the reported cost), technique strings one letter at a
// time and under a tiny build time, reconstruction on and off, an unsatisfiable hard part, formulas
// the preprocessor empties, and a failed preprocessing.
#include <cstdlib>
#include <random>

#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_run_support.h"

using namespace zavi_test;

namespace {

struct family {
    const char* name;
    weights kind;
    int vars, hards, softs, soft_len;
};

const std::vector<family>& families() {
    static const std::vector<family> t = {
        {"unweighted", weights::unit, 9, 10, 10, 3},      {"random weights", weights::random, 10, 12, 12, 3},
        {"multilevel weights", weights::bmo, 9, 8, 10, 2}, {"weights up to 2^40", weights::huge, 9, 10, 10, 3},
        {"empty hard set", weights::random, 8, 0, 12, 3}, {"unit softs only", weights::random, 9, 10, 14, 1},
        {"binary hard part", weights::random, 10, 16, 10, 2},
    };
    return t;
}

std::vector<instance> sample(uint32_t seed, int rounds) {
    std::mt19937 rng(seed);
    std::vector<instance> out;
    for (const family& fam : families()) {
        for (int round = 0; round < rounds; ++round) {
            instance f = random_instance(rng, fam.vars, fam.hards, fam.softs, fam.kind, fam.soft_len);
            if (round == 1) {
                // Repeated and conflicting unit softs on one variable.
                f.soft.emplace_back(f.soft[0].first, clause{3});
                f.soft.emplace_back(f.soft[0].first + 1, clause{-3});
            }
            if (round == 2) f.hard.push_back({2}); // a fixed variable
            if (round == 3) {
                // Repeated soft clauses of weight 1: the preprocessor merges them into heavier labels.
                for (size_t k = 0; k < 4; ++k) f.soft.push_back(f.soft[k]);
                f.soft.emplace_back(1, clause{1});
                f.soft.emplace_back(1, clause{1});
            }
            out.push_back(f);
        }
    }
    return out;
}

zt::application::string_map with_preprocessing(zt::application::string_map params) {
    params.emplace("zavi.preprocess_use", "true");
    return params;
}

// The searches that map their best model back to the input variables, on both solver units.
struct search {
    const char* name;
    zt::application::string_map params;
};

const std::vector<search>& searches() {
    static const std::vector<search> t = {
        {"core-boosted", {}},
        {"core-boosted reconstruct", {{"zavi.preprocess_reconstruct", "true"}}},
        {"core-boosted vaza", {{"zavi.use_c_solver", "true"}}},
        {"core-boosted vaza reconstruct", {{"zavi.use_c_solver", "true"}, {"zavi.preprocess_reconstruct", "true"}}},
        {"oll-iter", {{"zavi.zavi_algorithm_type", "6"}}},
        {"oll-iter reconstruct", {{"zavi.zavi_algorithm_type", "6"}, {"zavi.preprocess_reconstruct", "true"}}},
    };
    return t;
}

} // namespace

TEST(zavi_preprocess, searches_with_the_default_string_against_brute_force) {
    app_test::scratch_dir dir;
    int k = 0;
    for (const instance& f : sample(65, 4)) {
        for (const search& s : searches()) {
            const std::string what = std::string(s.name) + " instance " + std::to_string(k);
            const outcome o = run_manager(with_preprocessing(s.params), storage_of(f));
            expect_optimum(f, o, what, false);
            EXPECT_FALSE(contains(o.console, "Preprocessor disabled.")) << what;
        }
        ++k;
    }
}

TEST(zavi_preprocess, technique_strings_against_brute_force) {
    app_test::scratch_dir dir;
    const std::vector<zt::application::string_map> strings = {
        {{"zavi.preprocess_techniques", "[u]#[uvsrgVGc]"}, {"zavi.preprocess_build_time", "0.1"}},
        {{"zavi.preprocess_techniques", "u"}},  {{"zavi.preprocess_techniques", "v"}},
        {{"zavi.preprocess_techniques", "s"}},  {{"zavi.preprocess_techniques", "r"}},
        {{"zavi.preprocess_techniques", "g"}},  {{"zavi.preprocess_techniques", "c"}},
        {{"zavi.preprocess_techniques", "G"}},  {{"zavi.preprocess_techniques", "S"}},
        {{"zavi.preprocess_techniques", "Q"}},  {{"zavi.preprocess_techniques", "m"}},
        {{"zavi.preprocess_techniques", "p"}},  {{"zavi.preprocess_techniques", "T"}},
        {{"zavi.preprocess_techniques", "V"}},
    };
    int k = 0;
    for (const instance& f : sample(66, 2)) {
        for (const auto& p : strings) {
            // The core-boosted search on both units, with reconstruction on and off.
            for (const char* vaza : {"false", "true"}) {
                for (const char* reconstruct : {"false", "true"}) {
                    auto params = with_preprocessing(p);
                    params.emplace("zavi.preprocess_reconstruct", reconstruct);
                    params.emplace("zavi.use_c_solver", vaza);
                    const std::string what = p.begin()->second + " vaza " + vaza + " reconstruct " + reconstruct +
                                             " instance " + std::to_string(k);
                    const outcome o = run_manager(params, storage_of(f));
                    expect_optimum(f, o, what, false);
                    EXPECT_TRUE(contains(o.console, std::string("CBLIN solver unit = ") + (vaza[0] == 't' ? "1" : "0")))
                        << what;
                }
            }
        }
        ++k;
    }
}

TEST(zavi_preprocess, unsat_hard_part_and_failed_preprocessing) {
    app_test::scratch_dir dir;
    std::mt19937 rng(9);
    instance unsat = random_instance(rng, 6, 4, 5, weights::random);
    for (int v = 1; v < 6; ++v) unsat.hard.push_back({-v, v + 1});
    unsat.hard.push_back({-6, -1});
    unsat.hard.push_back({1});
    for (const search& s : searches()) {
        const outcome o = run_manager(with_preprocessing(s.params), storage_of(unsat));
        EXPECT_EQ(o.status, 20) << s.name << "\n" << o.console;
    }
    const instance f = random_instance(rng, 6, 4, 5, weights::random);
    const outcome o = run_manager(with_preprocessing({{"zavi.preprocess_techniques", "[u]#[uvPsr]"}}), storage_of(f));
    EXPECT_EQ(o.status, 101);
    EXPECT_TRUE(contains(o.console, "Preprocessing failed!   Techs: [u]#[uvPsr],   preprocess build time = 34.000 (sec)"))
        << o.console;
}

TEST(zavi_preprocess, pseudo_boolean_constraints_are_not_preprocessed) {
    app_test::scratch_dir dir;
    // min 3 x1 + 2 x2 + 4 x3 + x4 with 2 x1 + x2 + 3 x3 + x4 >= 3 and x1 + x2 >= 1: optimum 4 (x1, x4).
    app_test::write_file("p.opb", "* #variable= 4\nmin: +3 x1 +2 x2 +4 x3 +1 x4 ;\n"
                                  "+2 x1 +1 x2 +3 x3 +1 x4 >= 3 ;\n+1 x1 +1 x2 >= 1 ;\n");
    for (const char* algorithm : {"0", "1", "2", "5", "6"}) {
        const outcome o = run_manager(with_preprocessing({{"zavi.wbo_formula_type", "1"},
                                                          {"zavi.zavi_algorithm_type", algorithm}}),
                                      nullptr, "p.opb");
        ASSERT_EQ(o.status, 30) << algorithm << "\n" << o.console;
        EXPECT_TRUE(contains(o.console, "A formula with pseudo-Boolean or cardinality constraints is not preprocessed."))
            << o.console;
        EXPECT_EQ(model_of(o), (std::vector<int>{1, -2, -3, 4})) << algorithm;
    }
}

namespace {

// Every search, on each unit it has; MSU3 and the partitioned MSU3 take unweighted formulas only.
struct algorithm {
    const char* name;
    zt::application::string_map params;
    bool weighted;
};

const std::vector<algorithm>& algorithms() {
    static const std::vector<algorithm> t = {
        {"wbo", {{"zavi.zavi_algorithm_type", "0"}}, true},
        {"wbo weight mode 1", {{"zavi.zavi_algorithm_type", "0"}, {"zavi.wbo_weight_strategy", "1"}}, true},
        {"core-boosted", {{"zavi.zavi_algorithm_type", "1"}}, true},
        {"core-boosted vaza", {{"zavi.zavi_algorithm_type", "1"}, {"zavi.use_c_solver", "true"}}, true},
        {"linear", {{"zavi.zavi_algorithm_type", "2"}}, true},
        {"linear without levels", {{"zavi.zavi_algorithm_type", "2"}, {"zavi.linear_search_bmo", "false"}}, true},
        {"msu3", {{"zavi.zavi_algorithm_type", "3"}}, false},
        {"partitioned msu3", {{"zavi.zavi_algorithm_type", "4"}}, false},
        {"partitioned msu3 sequential", {{"zavi.zavi_algorithm_type", "4"}, {"zavi.partition_strategy", "0"}}, false},
        {"oll", {{"zavi.zavi_algorithm_type", "5"}}, true},
        {"oll-iter", {{"zavi.zavi_algorithm_type", "6"}}, true},
    };
    return t;
}

// Every value of a "bound = " line.
std::vector<uint64_t> bounds(const std::string& console) {
    std::vector<uint64_t> out;
    for (size_t at = console.find("bound = "); at != std::string::npos; at = console.find("bound = ", at + 1))
        out.push_back(std::strtoull(console.c_str() + at + 8, nullptr, 10));
    return out;
}

// Hard units fix every variable: unit propagation removes every clause, and the violated soft
// clauses are the removed weight.
instance everything_removed(uint64_t scale) {
    instance f;
    f.vars = 5;
    f.hard = {{1}, {-2}, {3}, {-4}, {5}};
    f.soft = {{5 * scale, {-1, 2}}, {3 * scale, {1}}, {7 * scale, {2, -3, 4}}, {2 * scale, {-5}}, {1, {4}}, {4, {-1, -3}}};
    return f;
}

instance unsat_hard_part() {
    std::mt19937 rng(9);
    instance f = random_instance(rng, 6, 4, 5, weights::random);
    for (int v = 1; v < 6; ++v) f.hard.push_back({-v, v + 1});
    f.hard.push_back({-6, -1});
    f.hard.push_back({1});
    return f;
}

bool unweighted(const instance& f) {
    for (const auto& s : f.soft)
        if (s.first != 1) return false;
    return true;
}

} // namespace

TEST(zavi_preprocess, every_search_against_brute_force) {
    app_test::scratch_dir dir;
    std::vector<std::pair<std::string, instance>> cases;
    int k = 0;
    for (const instance& f : sample(67, 4)) cases.emplace_back("instance " + std::to_string(k++), f);
    cases.emplace_back("unsat hard part", unsat_hard_part());
    cases.emplace_back("everything removed", everything_removed(1));
    cases.emplace_back("everything removed, weights above 2^40", everything_removed(uint64_t{1} << 41));
    instance all_unit = everything_removed(1);
    for (auto& s : all_unit.soft) s.first = 1;
    cases.emplace_back("everything removed, unweighted", all_unit);
    // The default string, and one with the redundancy and hardening letters (their models come
    // from the good-model search).
    for (const char* techniques : {"[u]#[uvsrgVGc]", "[u]#[uvsrgVGcdDMLH]"}) {
        for (const auto& [name, f] : cases) {
            const uint64_t optimum = brute_force_optimum(f);
            for (const algorithm& a : algorithms()) {
                if (!a.weighted && !unweighted(f)) continue;
                const std::string what = std::string(a.name) + ", " + name + ", " + techniques;
                auto params = with_preprocessing(a.params);
                params.emplace("zavi.preprocess_techniques", techniques);
                const outcome o = run_manager(params, storage_of(f));
                expect_optimum(f, o, what, false);
                EXPECT_FALSE(contains(o.console, "Preprocessor disabled.")) << what;
                // Every bound line is the cost of a model, the removed weight included.
                if (optimum != c_infeasible) {
                    for (const uint64_t b : bounds(o.console)) EXPECT_GE(b, optimum) << what << "\n" << o.console;
                }
                if (name.rfind("everything removed", 0) == 0) {
                    EXPECT_TRUE(contains(o.console, "Preprocessing: clauses size = 0,")) << what << "\n" << o.console;
                }
            }
        }
    }
}

TEST(zavi_preprocess, repeated_unweighted_soft_clauses_merge_into_weighted_labels) {
    app_test::scratch_dir dir;
    // Neighbours on a five-cycle exclude each other; unit softs of weight 1, repeated.
    instance f;
    f.vars = 6;
    f.hard = {{-1, -2}, {-2, -3}, {-3, -4}, {-4, -5}, {-5, -1}, {1, 3, 6}, {2, 4, -6}};
    for (const int v : {1, 1, 2, 2, 2, 3, 4, 4, 5, 5, 5, 6}) f.soft.emplace_back(1, clause{v});
    // Every search, the unweighted ones too: the merged labels reach them as clause copies.
    std::vector<search> runs = searches();
    for (const algorithm& a : algorithms()) runs.push_back({a.name, a.params});
    for (const char* techniques : {"u", "[u]#[uvsrgVGc]"}) {
        for (const search& s : runs) {
            auto params = with_preprocessing(s.params);
            params.emplace("zavi.preprocess_techniques", techniques);
            const outcome o = run_manager(params, storage_of(f));
            expect_optimum(f, o, std::string(s.name) + " " + techniques, false);
        }
    }
}
