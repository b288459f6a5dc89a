// Round trip against brute force: load a random weighted partial instance, preprocess it, solve
// the handed-out instance by enumeration and reconstruct. Every reconstructed model satisfies the
// original hard clauses and costs at most the handed-out cost plus the removed weight (per
// objective), and the optima agree with the brute-force optima of the original.
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>
#include <string>

#include "engines/mxpr/preprocessor_interface.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;

namespace {

constexpr uint64_t c_top = 1000;
constexpr uint64_t c_none = std::numeric_limits<uint64_t>::max();

// Clauses of signed 1-based literals; an empty weight list marks a hard clause.
struct weighted {
    int vars = 0;
    mxpr_test::clauses cls;
    zt::zt_vector<zt::zt_vector<uint64_t>> w;
};

bool satisfied(const zt::zt_vector<int>& c, uint64_t bits) {
    for (const int l : c) {
        const bool value = (bits >> (std::abs(l) - 1)) & 1;
        if (value == (l > 0)) return true;
    }
    return false;
}

uint64_t bits_of(const zt::zt_vector<int>& model) {
    uint64_t bits = 0;
    for (const int l : model)
        if (l > 0) bits |= uint64_t{1} << (l - 1);
    return bits;
}

zt::zt_vector<int> model_of(int vars, uint64_t bits) {
    zt::zt_vector<int> m;
    for (int v = 1; v <= vars; ++v) m.push_back((bits >> (v - 1)) & 1 ? v : -v);
    return m;
}

// Cost per objective of an assignment; empty when a hard clause is violated.
zt::zt_vector<uint64_t> costs(const weighted& f, int objectives, uint64_t bits) {
    zt::zt_vector<uint64_t> cost(static_cast<size_t>(objectives), 0);
    for (size_t c = 0; c < f.cls.size(); ++c) {
        if (satisfied(f.cls[c], bits)) continue;
        if (f.w[c].empty()) return {};
        for (size_t j = 0; j < f.w[c].size(); ++j) cost[j] += f.w[c][j];
    }
    return cost;
}

// Optimum of objective j; c_none when the hard clauses are unsatisfiable.
uint64_t optimum(const weighted& f, int objectives, int j) {
    uint64_t best = c_none;
    for (uint64_t bits = 0; bits < (uint64_t{1} << f.vars); ++bits) {
        const auto c = costs(f, objectives, bits);
        if (!c.empty()) best = std::min(best, c[static_cast<size_t>(j)]);
    }
    return best;
}

zt::zt_vector<int> random_clause(std::mt19937& rng, int vars, int len) {
    std::uniform_int_distribution<int> var(1, vars), sign(0, 1);
    zt::zt_vector<int> c;
    for (int i = 0; i < len; ++i) c.push_back(sign(rng) ? var(rng) : -var(rng));
    return c;
}

// Hard units and short clauses so that u has work; soft clauses with weights 0 to 9 per objective,
// some of them repeated or units of either polarity.
weighted random_instance(std::mt19937& rng, int objectives) {
    std::uniform_int_distribution<int> vars(3, 10), len(1, 3), count(2, 8), weight(0, 9), coin(0, 3);
    weighted f;
    f.vars = vars(rng);
    const int hards = count(rng), softs = count(rng) % 6 + 1;
    for (int i = 0; i < hards; ++i) {
        f.cls.push_back(random_clause(rng, f.vars, coin(rng) == 0 ? 1 : len(rng)));
        f.w.emplace_back();
    }
    for (int i = 0; i < softs; ++i) {
        f.cls.push_back(coin(rng) == 0 && i > 0 ? f.cls.back() : random_clause(rng, f.vars, len(rng) % 2 + 1));
        zt::zt_vector<uint64_t> w;
        for (int j = 0; j < objectives; ++j) w.push_back(static_cast<uint64_t>(weight(rng)));
        f.w.push_back(w);
    }
    return f;
}

enum class loading { single, pairs, lists };

void load(PreprocessorInterface& pif, const weighted& f, loading how) {
    switch (how) {
    case loading::single: {
        zt::zt_vector<uint64_t> w;
        for (const auto& x : f.w) w.push_back(x.empty() ? c_top : x[0]);
        pif.init1(f.cls, w, c_top);
        break;
    }
    case loading::pairs: {
        zt::zt_vector<std::pair<uint64_t, uint64_t>> w;
        for (const auto& x : f.w) w.emplace_back(x.empty() ? c_top : x[0], x.empty() ? c_top : x[1]);
        pif.init2(f.cls, w, c_top);
        break;
    }
    case loading::lists:
        pif.init3(f.cls, f.w, c_top);
        break;
    }
}

void round_trip(const weighted& f, loading how, int objectives, const std::string& techniques) {
    PreprocessorInterface pif;
    load(pif, f, how);
    ASSERT_TRUE(pif.preprocess(techniques, 0, 1e9));
    weighted out;
    zt::zt_vector<int> labels;
    zt::zt_vector<zt::zt_vector<uint64_t>> lists;
    pif.getInstance(out.cls, lists, labels, false, false);
    out.vars = static_cast<int>(pif.outerToInner.size());
    ASSERT_LE(out.vars, 20);
    for (const auto& l : lists) {
        zt::zt_vector<uint64_t> w = l;
        w.resize(l.empty() ? 0 : static_cast<size_t>(objectives), 0);
        out.w.push_back(w);
    }
    zt::zt_vector<uint64_t> removed = pif.getRemovedWeight();
    removed.resize(static_cast<size_t>(objectives), 0);

    zt::zt_vector<uint64_t> bestOut(static_cast<size_t>(objectives), c_none);
    zt::zt_vector<uint64_t> bestRebuilt(static_cast<size_t>(objectives), c_none);
    for (uint64_t bits = 0; bits < (uint64_t{1} << out.vars); ++bits) {
        const auto outCost = costs(out, objectives, bits);
        if (outCost.empty()) continue;
        zt::zt_vector<int> model;
        ASSERT_TRUE(pif.reconstruct(model_of(out.vars, bits), true, model));
        ASSERT_EQ(model.size(), static_cast<size_t>(pif.inputVars));
        const auto cost = costs(f, objectives, bits_of(model));
        ASSERT_FALSE(cost.empty()) << "a reconstructed model violates an original hard clause";
        for (size_t j = 0; j < cost.size(); ++j) {
            ASSERT_LE(cost[j], outCost[j] + removed[j]) << "objective " << j;
            if (outCost[j] < bestOut[j]) {
                bestOut[j] = outCost[j];
                bestRebuilt[j] = cost[j]; // the reconstruction of the handed-out optimum
            }
        }
    }
    for (int j = 0; j < objectives; ++j) {
        SCOPED_TRACE(j);
        const uint64_t opt = optimum(f, objectives, j);
        const size_t k = static_cast<size_t>(j);
        if (opt == c_none) {
            EXPECT_EQ(bestOut[k], c_none);
            continue;
        }
        ASSERT_NE(bestOut[k], c_none);
        EXPECT_EQ(bestOut[k] + removed[k], opt);
        EXPECT_EQ(bestRebuilt[k], opt);
    }
}

} // namespace

TEST(mxpr_round_trip, single_objective_against_brute_force) {
    for (const char* techniques : {"#", "[u]#[u]", "#[u]", "u#uu"}) {
        for (uint32_t seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(std::string(techniques) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            const weighted f = random_instance(rng, 1);
            round_trip(f, loading::single, 1, techniques);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(mxpr_round_trip, two_and_three_objectives_against_brute_force) {
    for (const char* techniques : {"#", "[u]#[u]", "#[u]"}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE(std::string(techniques) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed * 7919);
            const weighted two = random_instance(rng, 2);
            round_trip(two, loading::pairs, 2, techniques);
            const weighted three = random_instance(rng, 3);
            round_trip(three, loading::lists, 3, techniques);
            if (HasFatalFailure()) return;
        }
    }
}

TEST(mxpr_round_trip, unit_propagation_check_passes_after_u) {
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        const weighted f = random_instance(rng, 1);
        zt::zt_vector<uint64_t> w;
        for (const auto& x : f.w) w.push_back(x.empty() ? c_top : x[0]);
        Preprocessor p;
        p.init1(f.cls, w, c_top);
        EXPECT_TRUE(p.preprocess("[u]#[u]", 1e9, true, false, true, false));
        EXPECT_TRUE(p.doUP2());
    }
}
