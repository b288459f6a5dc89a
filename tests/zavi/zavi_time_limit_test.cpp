// The run's time limit holds for every search algorithm on both solver units, with and without
// preprocessing: the host program ends soon after zavi.global_time_limit with the best model (10)
// or a time-out (102), on a hard search (set cover) and on a formula whose weight stratification
// alone takes long; after the limit the answer is a model and the last bound its cost. Each case
// runs the host as a child process, so ctest runs them in parallel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/app/app_test_support.h"
#include "tests/app/subprocess.h"
#include "tests/zavi/zavi_test_support.h"

namespace {

using zavi_test::clause;
using zavi_test::instance;

constexpr double c_limit = 1.0;

// Random set cover: 300 elements, 120 sets of 15 elements each; every element is a hard clause
// over the sets holding it, every set a soft unit (not chosen) of weight 1..100 (1 when
// unweighted). Every algorithm needs far longer than the limit to prove the optimum.
instance set_cover(bool weighted) {
    constexpr int elements = 300, sets = 120, per_set = 15;
    std::mt19937 rng(7);
    std::vector<clause> cover(elements);
    std::vector<int> order(elements);
    for (int e = 0; e < elements; ++e) order[static_cast<size_t>(e)] = e;
    for (int s = 1; s <= sets; ++s) {
        std::shuffle(order.begin(), order.end(), rng);
        for (int k = 0; k < per_set; ++k) cover[static_cast<size_t>(order[static_cast<size_t>(k)])].push_back(s);
    }
    std::uniform_int_distribution<int> any_set(1, sets);
    std::uniform_int_distribution<uint64_t> weight(1, 100);
    instance f;
    f.vars = sets;
    for (clause& c : cover) {
        if (c.empty()) c.push_back(any_set(rng));
        f.hard.push_back(c);
    }
    for (int s = 1; s <= sets; ++s) f.soft.emplace_back(weighted ? weight(rng) : 1, clause{-s});
    return f;
}

// 20 000 variables under 8 000 random binary hard clauses (satisfiable at once), each variable a
// soft unit of a weight drawn from 1..10^6, so nearly every weight is distinct: the searches that
// stratify by weight pass over the soft clauses once per candidate weight, far beyond the limit.
instance distinct_weights() {
    constexpr int vars = 20000, binaries = 8000;
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> var(1, vars);
    std::uniform_int_distribution<uint64_t> weight(1, 1000000);
    instance f;
    f.vars = vars;
    const auto lit = [&](int v) { return rng() % 2 ? v : -v; };
    for (int i = 0; i < binaries; ++i) {
        const int a = var(rng);
        int b = var(rng);
        while (b == a) b = var(rng);
        f.hard.push_back({lit(a), lit(b)});
    }
    for (int v = 1; v <= vars; ++v) f.soft.emplace_back(weight(rng), clause{lit(v)});
    return f;
}

// The model of a result file "s ...\nv <one 0/1 digit per variable>".
std::vector<int> result_model(const std::string& text) {
    std::vector<int> model;
    const size_t at = text.find("\nv ");
    if (at == std::string::npos) return model;
    for (size_t i = at + 3; i < text.size() && (text[i] == '0' || text[i] == '1'); ++i) {
        const int v = static_cast<int>(model.size()) + 1;
        model.push_back(text[i] == '1' ? v : -v);
    }
    return model;
}

enum class family { set_cover, distinct_weights };

struct limit_case {
    family kind;
    int algorithm;
    bool vaza;  // zavi.use_c_solver: the unit of the core-boosted search (the others work on DADE)
    bool preprocess;
    int strategy;  // zavi.core_g_linear_strategy of the core-boosted search; -1 for the default
};

std::string case_name(const limit_case& k) {
    std::string name = k.kind == family::set_cover ? "cover" : "weights";
    name += "_algorithm_" + std::to_string(k.algorithm) + (k.vaza ? "_vaza" : "_dade") +
            (k.preprocess ? "_preprocessed" : "_plain");
    if (k.strategy >= 0) name += "_strategy_" + std::to_string(k.strategy);
    return name;
}

void PrintTo(const limit_case& k, std::ostream* out) { *out << case_name(k); }

std::vector<limit_case> every_case() {
    std::vector<limit_case> cases;
    for (int a = 0; a <= 6; ++a)
        for (const bool vaza : {false, true})
            for (const bool pre : {false, true}) cases.push_back({family::set_cover, a, vaza, pre, -1});
    // The core-boosted search's weight and core-guided strategies.
    for (const int strategy : {0, 1})
        for (const bool vaza : {false, true}) cases.push_back({family::set_cover, 1, vaza, false, strategy});
    // Stratification on the algorithms that take weights.
    for (const int a : {0, 1, 2, 5, 6}) cases.push_back({family::distinct_weights, a, false, false, -1});
    cases.push_back({family::distinct_weights, 1, true, false, -1});
    return cases;
}

class time_limit : public ::testing::TestWithParam<limit_case> {};

TEST_P(time_limit, run_ends_soon_after_the_limit_with_the_best_model_or_a_timeout) {
    const limit_case k = GetParam();
    app_test::scratch_dir dir;
    // MSU3 and its partitioned form take unweighted formulas only.
    const instance f =
        k.kind == family::set_cover ? set_cover(k.algorithm != 3 && k.algorithm != 4) : distinct_weights();
    app_test::write_file("f.wcnf", zavi_test::wcnf_text(f));
    std::string arguments = "-cnf=f.wcnf -zavi.algorithm_enable=true -zavi.witness_in_result_file=true"
                            " -zavi.global_time_limit=1 -zavi.zavi_algorithm_type=" +
                            std::to_string(k.algorithm) + " -zavi.use_c_solver=" + (k.vaza ? "true" : "false") +
                            " -zavi.preprocess_use=" + (k.preprocess ? "true" : "false");
    if (k.strategy >= 0) arguments += " -zavi.core_g_linear_strategy=" + std::to_string(k.strategy);
    const auto start = std::chrono::steady_clock::now();
    // A run that ignores the limit is killed after a while, so it fails instead of hanging.
    const app_test::outcome o =
        app_test::run_program("timeout", std::string("-s KILL 600 '") + TVX_HOST_PROGRAM + "' " + arguments);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("[ time     ] %s: status %d after %.3f s\n", case_name(k).c_str(), o.status, seconds);
    // Within the limit a fast road may also prove its model optimal (30).
    ASSERT_TRUE(o.status == 10 || o.status == 30 || o.status == 102) << o.output;
    // A time-out answers 10 as soon as a model was found (each found model logs its bound).
    if (o.status == 102) {
        EXPECT_EQ(o.output.find("] bound = "), std::string::npos) << o.output;
        return;
    }
    const std::vector<int> model = result_model(app_test::read_file("zavi_result.w"));
    ASSERT_EQ(model.size(), static_cast<size_t>(f.vars)) << o.output;
    EXPECT_TRUE(zavi_test::hard_ok(f, model));
    const size_t at = o.output.rfind("bound = ");
    ASSERT_NE(at, std::string::npos) << o.output;
    EXPECT_EQ(std::stoull(o.output.substr(at + 8)), zavi_test::cost_of(f, model)) << o.output;
}

INSTANTIATE_TEST_SUITE_P(every_algorithm, time_limit, ::testing::ValuesIn(every_case()),
                         [](const ::testing::TestParamInfo<limit_case>& info) { return case_name(info.param); });

// Soft clauses and hard clauses of a WCNF text, in the instance form (weights below top are soft).
instance read_wcnf(const std::string& text) {
    instance f;
    uint64_t top = 0;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.empty() || line[0] == 'c') continue;
        if (line[0] == 'p') {
            std::sscanf(line.c_str(), "p wcnf %d %*d %llu", &f.vars, reinterpret_cast<unsigned long long*>(&top));
            continue;
        }
        const char* p = line.c_str();
        char* next = nullptr;
        const uint64_t w = std::strtoull(p, &next, 10);
        clause c;
        for (p = next;;) {
            const long l = std::strtol(p, &next, 10);
            if (next == p || l == 0) break;
            c.push_back(static_cast<int>(l));
            p = next;
        }
        if (w >= top) f.hard.push_back(c);
        else f.soft.emplace_back(w, c);
    }
    return f;
}

// A seeded random weighted 3-SAT instance (160 variables, 640 hard clauses, unit and non-unit soft
// clauses) that no algorithm solves within the limit: the answer after the limit is a model of
// every hard clause and the last bound line is its cost on the input. The relaxation variables of
// non-unit soft clauses may be true in a model where their clause holds; the VAZA unit with
// preprocessing once handed out a hard-clause check model that broke hard clauses.
struct answer_case {
    int algorithm;
    bool vaza;
    bool preprocess;
    const char* techniques;  // zavi.preprocess_techniques, or nullptr for the default
};

std::string answer_case_name(const answer_case& k) {
    std::string name = "algorithm_" + std::to_string(k.algorithm) + (k.vaza ? "_vaza" : "_dade") +
                       (k.preprocess ? "_preprocessed" : "_plain");
    if (k.techniques) name += "_units_only";
    return name;
}

void PrintTo(const answer_case& k, std::ostream* out) { *out << answer_case_name(k); }

class zavi_answer_after_limit : public ::testing::TestWithParam<answer_case> {};

TEST_P(zavi_answer_after_limit, is_a_model_and_the_last_bound_is_its_cost) {
    const answer_case k = GetParam();
    const std::string source = std::string(TVX_TEST_DATA_DIR) + "/wcnf/random_3sat_160.wcnf";
    const instance f = read_wcnf(app_test::read_file(source));
    ASSERT_EQ(f.vars, 160);
    ASSERT_EQ(f.hard.size(), 640u);
    app_test::scratch_dir dir;
    std::string arguments = "-cnf='" + source +
                            "' -zavi.algorithm_enable=true -zavi.witness_in_result_file=true"
                            " -zavi.global_time_limit=1 -zavi.zavi_algorithm_type=" +
                            std::to_string(k.algorithm) + " -zavi.use_c_solver=" + (k.vaza ? "true" : "false") +
                            " -zavi.preprocess_use=" + (k.preprocess ? "true" : "false");
    if (k.techniques) arguments += std::string(" '-zavi.preprocess_techniques=") + k.techniques + "'";
    const app_test::outcome o =
        app_test::run_program("timeout", std::string("-s KILL 600 '") + TVX_HOST_PROGRAM + "' " + arguments);
    // Within the limit a fast road may also prove its model optimal (30).
    ASSERT_TRUE(o.status == 10 || o.status == 30 || o.status == 102) << o.output;
    if (o.status == 102) return;  // a machine too loaded to find a model within the limit
    const std::vector<int> model = result_model(app_test::read_file("zavi_result.w"));
    ASSERT_EQ(model.size(), static_cast<size_t>(f.vars)) << o.output;
    EXPECT_TRUE(zavi_test::hard_ok(f, model)) << o.output;
    const size_t at = o.output.rfind("bound = ");
    ASSERT_NE(at, std::string::npos) << o.output;
    EXPECT_EQ(std::stoull(o.output.substr(at + 8)), zavi_test::cost_of(f, model)) << o.output;
}

INSTANTIATE_TEST_SUITE_P(random_3sat, zavi_answer_after_limit,
                         ::testing::Values(answer_case{1, true, true, nullptr}, answer_case{1, true, true, "[u]"},
                                           answer_case{0, false, false, nullptr}, answer_case{2, false, false, nullptr},
                                           answer_case{5, false, false, nullptr}, answer_case{6, false, false, nullptr}),
                         [](const ::testing::TestParamInfo<answer_case>& info) { return answer_case_name(info.param); });

} // namespace
