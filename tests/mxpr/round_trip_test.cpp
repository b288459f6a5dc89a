// Round trip against brute force: load a random weighted partial instance, preprocess it, solve
// the handed-out instance by enumeration and reconstruct. Every reconstructed model satisfies the
// original hard clauses and costs at most the handed-out cost plus the removed weight (per
// objective), and the optima agree with the brute-force optima of the original.
#include "tests/mxpr/brute_force.h"

using namespace mxpr;
using namespace mxpr_test;

namespace {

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
