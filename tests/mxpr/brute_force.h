#pragma once
// Brute-force round trip of the preprocessor: load a weighted partial instance, preprocess it,
// solve the handed-out instance by enumeration and reconstruct. Every reconstructed model satisfies
// the original hard clauses and costs at most the handed-out cost plus the removed weight (per
// objective), and the optima agree with the brute-force optima of the original.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>

#include "engines/mxpr/preprocessor_interface.h"
#include "tests/mxpr/mxpr_test_support.h"

namespace mxpr_test {

using namespace mxpr;

inline constexpr uint64_t c_top = 1000;
inline constexpr uint64_t c_none = std::numeric_limits<uint64_t>::max();

// Clauses of signed 1-based literals; an empty weight list marks a hard clause.
struct weighted {
    int vars = 0;
    mxpr_test::clauses cls;
    zt::zt_vector<zt::zt_vector<uint64_t>> w;
};

inline bool satisfied(const zt::zt_vector<int>& c, uint64_t bits) {
    for (const int l : c) {
        const bool value = (bits >> (std::abs(l) - 1)) & 1;
        if (value == (l > 0)) return true;
    }
    return false;
}

inline uint64_t bits_of(const zt::zt_vector<int>& model) {
    uint64_t bits = 0;
    for (const int l : model)
        if (l > 0) bits |= uint64_t{1} << (l - 1);
    return bits;
}

inline zt::zt_vector<int> model_of(int vars, uint64_t bits) {
    zt::zt_vector<int> m;
    for (int v = 1; v <= vars; ++v) m.push_back((bits >> (v - 1)) & 1 ? v : -v);
    return m;
}

// Cost per objective of an assignment; empty when a hard clause is violated.
inline zt::zt_vector<uint64_t> costs(const weighted& f, int objectives, uint64_t bits) {
    zt::zt_vector<uint64_t> cost(static_cast<size_t>(objectives), 0);
    for (size_t c = 0; c < f.cls.size(); ++c) {
        if (satisfied(f.cls[c], bits)) continue;
        if (f.w[c].empty()) return {};
        for (size_t j = 0; j < f.w[c].size(); ++j) cost[j] += f.w[c][j];
    }
    return cost;
}

// Optimum of objective j; c_none when the hard clauses are unsatisfiable.
inline uint64_t optimum(const weighted& f, int objectives, int j) {
    uint64_t best = c_none;
    for (uint64_t bits = 0; bits < (uint64_t{1} << f.vars); ++bits) {
        const auto c = costs(f, objectives, bits);
        if (!c.empty()) best = std::min(best, c[static_cast<size_t>(j)]);
    }
    return best;
}

inline zt::zt_vector<int> random_clause(std::mt19937& rng, int vars, int len) {
    std::uniform_int_distribution<int> var(1, vars), sign(0, 1);
    zt::zt_vector<int> c;
    for (int i = 0; i < len; ++i) c.push_back(sign(rng) ? var(rng) : -var(rng));
    return c;
}

enum class loading { single, pairs, lists };

inline void load(PreprocessorInterface& pif, const weighted& f, loading how) {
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

// Settings of a run; other than the defaults, the preprocessor is called directly so the debug
// checks can run (a failed check fails the run).
struct run_settings {
    int skip = 0;
    bool debug = false;
    bool gate = false;
    bool matching = false;
    double timeLimit = 1e9; // below 5e8 seconds the time plan is real
    // Changes to the options of the run (the preprocessor is then called directly).
    std::function<void(Preprocessor::Options&)> tune = {};
};

inline void round_trip(const weighted& f, loading how, int objectives, const std::string& techniques,
                       const run_settings& s = {}) {
    PreprocessorInterface pif;
    load(pif, f, how);
    if (s.skip == 0 && !s.debug && !s.gate && !s.matching && !s.tune) {
        ASSERT_TRUE(pif.preprocess(techniques, 0, s.timeLimit));
    } else {
        pif.preprocessor.opt = pif.options;
        pif.preprocessor.opt.skipTechnique = s.skip;
        if (s.tune) s.tune(pif.preprocessor.opt);
        ASSERT_TRUE(pif.preprocessor.preprocess(techniques, s.timeLimit, s.debug, s.gate, true, s.matching));
        pif.preprocessed = true;
        pif.maxVar = std::max(pif.maxVar, pif.preprocessor.pi.vars);
    }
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

} // namespace mxpr_test
