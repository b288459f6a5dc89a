// The techniques that ask the shared SAT solver on small fixed instances: failed-label
// propagation, the grouped satisfiability searches over soft literals and over the most frequent
// variables with their group counts, and the good-model search against brute force.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engines/dade/solver_wrapper.h"
#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/brute_force.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::fixed_to;
using mxpr_test::has_live;

namespace {

constexpr uint64_t c_hard = mxpr_test::c_top;

void load_labelled(Preprocessor& p, const mxpr_test::clauses& cls, const zt::zt_vector<uint64_t>& w) {
    mxpr_test::load_labelled(p, cls, w, c_hard, "pTV");
}

bool hard_ok(const Preprocessor& p, const zt::zt_vector<bool>& model) {
    for (size_t c = 0; c < p.pi.clauses.size(); ++c) {
        if (p.pi.isClauseRemoved[c] || !p.pi.clauses[c].isHard()) continue;
        bool sat = false;
        for (const int l : p.pi.clauses[c].lit) {
            const size_t v = static_cast<size_t>(l >> 1);
            sat = sat || ((v < model.size() && model[v]) == ((l & 1) == 0));
        }
        if (!sat) return false;
    }
    return true;
}

class mxpr_solver_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_solver_techniques, group_counts) {
    struct row {
        int n;
        double f;
        int m;
    };
    for (const row& r : zt::zt_vector<row>{{100, 0.5, 10}, {100, 0.25, 20}, {100, 0.75, 5}, {2, 0.1, 1},
                                           {2, 0.9, 1}, {0, 0.5, 1}, {3, 0.5, 1}, {4, 0.5, 2}}) {
        EXPECT_EQ(getM(r.n, r.f), r.m) << r.n << " " << r.f;
    }
}

TEST_F(mxpr_solver_techniques, failed_label_propagation) {
    {
        // Label 1 off (its soft literal 1 true) propagates 3 and -3: the label is fixed on.
        Preprocessor p;
        load_labelled(p, {{1}, {-1, 2}, {-1, 3}, {-1, -3}}, {5, c_hard, c_hard, c_hard});
        EXPECT_EQ(p.doFLP(), 1);
        EXPECT_TRUE(fixed_to(p, 0, false));
        EXPECT_TRUE(p.pi.isVarRemoved(0));
    }
    {
        // Both labels off give 5 and -5: the clause keeps only its label literals.
        Preprocessor p;
        load_labelled(p, {{1}, {2}, {-1, -2, 3, 4}, {-1, 5}, {-2, -5}}, {3, 4, c_hard, c_hard, c_hard});
        EXPECT_EQ(p.doFLP(), 1);
        EXPECT_TRUE(has_live(p, codes({-1, -2})));
        EXPECT_FALSE(has_live(p, codes({-1, -2, 3, 4})));
        EXPECT_TRUE(p.trace.recordTypes.empty());
    }
    {
        // Only label literals, no label literal, or no short clause around the labels: nothing.
        Preprocessor p;
        load_labelled(p, {{1}, {2}, {-1, -2}, {3, 4}, {-1, 3, 4}}, {3, 4, c_hard, c_hard, c_hard});
        EXPECT_EQ(p.doFLP(), 0);
        Preprocessor q;
        load_labelled(q, {{1}, {-1, 3, 4}, {-1, -3, 4}}, {3, c_hard, c_hard});
        EXPECT_EQ(q.doFLP(), 0);
    }
}

TEST_F(mxpr_solver_techniques, grouped_search_over_soft_literals) {
    {
        // No solver exists: an empty list and a list already shown satisfiable make no call.
        Preprocessor p;
        load_labelled(p, {{1}, {2}}, {3, 4});
        p.rLog.startTechnique(Log::TMS);
        zt::zt_vector<int> none;
        EXPECT_EQ(p.tryTMS(none), 0);
        p.tmsSet.insert(code(1));
        p.tmsSet.insert(code(2));
        zt::zt_vector<int> known = codes({1, 2});
        EXPECT_EQ(p.tryTMS(known), 0);
        EXPECT_TRUE(known.empty());
        EXPECT_EQ(p.satSolver, nullptr);
    }
    {
        // Soft literal 1 is false in every model of the hard clauses; 3 and 4 are not.
        Preprocessor p;
        load_labelled(p, {{1}, {3}, {4}, {-1, 2}, {-1, -2}, {-3, -4}}, {3, 2, 2, c_hard, c_hard, c_hard});
        EXPECT_EQ(p.doTMS(), 1);
        EXPECT_TRUE(fixed_to(p, 0, false));
        EXPECT_EQ(p.tmsSet.count(code(3)), 1u);
        EXPECT_EQ(p.tmsSet.count(code(4)), 1u);
        EXPECT_EQ(p.doTMS(), 0); // the rest is known satisfiable
    }
    {
        // Every variable: -2 is false in every model (2 is a backbone literal).
        Preprocessor p;
        load_labelled(p, {{3}, {-1, 2}, {1, 2}, {-3, 4}}, {1, c_hard, c_hard, c_hard});
        EXPECT_EQ(p.doBBTMS(0), 0);
        EXPECT_TRUE(p.trace.recordTypes.empty());
        EXPECT_GE(p.doBBTMS(-1), 1);
        EXPECT_TRUE(fixed_to(p, 1, true));
    }
}

TEST_F(mxpr_solver_techniques, negative_budget_ends_a_call_undecided) {
    Preprocessor p;
    load_labelled(p, {{1}, {-1, 2}}, {3, c_hard});
    p.prepareSatSolver();
    EXPECT_EQ(p.solveWithin({}, -1.0), zt::result_status::unknown);
    EXPECT_EQ(p.solveWithin({}, 10.0), zt::result_status::sat);
}

TEST_F(mxpr_solver_techniques, good_model_search_against_brute_force) {
    struct stage {
        const char* name;
        int iterLimit;
        double improve;
        int tries;
        double wlsTime;
    };
    const zt::zt_vector<stage> stages = {{"a-search", -1, 0.0, 0, 0.0},
                                         {"a-search once", 1, 0.0, 0, 0.0},
                                         {"a-search and improvement", -1, 0.02, 0, 0.0},
                                         {"local search tries", 0, 0.0, 3, 0.02}};
    int models = 0, optimal = 0;
    for (uint32_t seed = 1; seed <= 25; ++seed) {
        std::mt19937 rng(seed);
        mxpr_test::weighted f;
        f.vars = std::uniform_int_distribution<int>(4, 9)(rng);
        mxpr_test::clauses cls;
        zt::zt_vector<uint64_t> w;
        for (int i = 0; i < 2 * f.vars; ++i) {
            cls.push_back(mxpr_test::random_clause(rng, f.vars, 2 + i % 2));
            w.push_back(c_hard);
        }
        for (int v = 1; v <= f.vars; ++v) {
            cls.push_back({(rng() & 1) ? v : -v});
            w.push_back(1 + rng() % 9);
        }
        for (size_t c = 0; c < cls.size(); ++c) {
            f.cls.push_back(cls[c]);
            f.w.push_back(w[c] == c_hard ? zt::zt_vector<uint64_t>{} : zt::zt_vector<uint64_t>{w[c]});
        }
        const uint64_t opt = mxpr_test::optimum(f, 1, 0);
        for (const int type : {1, 0, -1}) {
            for (const stage& s : stages) {
                SCOPED_TRACE(std::string(s.name) + " type " + std::to_string(type) + " seed " + std::to_string(seed));
                Preprocessor p;
                load_labelled(p, cls, w);
                p.opt.modelSearchAsearchType = type;
                p.rLog.startTechnique(Log::HARD);
                zt::zt_vector<bool> model;
                const uint64_t cost = p.findGoodModel(model, s.iterLimit, s.improve, s.tries, s.wlsTime);
                if (opt == mxpr_test::c_none) {
                    EXPECT_TRUE(model.empty());
                    EXPECT_EQ(cost, ~uint64_t{0});
                    continue;
                }
                ASSERT_FALSE(model.empty());
                ++models;
                EXPECT_TRUE(hard_ok(p, model));
                EXPECT_EQ(cost, p.modelCostCheck(model));
                EXPECT_GE(cost, opt);
                optimal += cost == opt;
            }
        }
    }
    EXPECT_GT(models, 60);
    EXPECT_GT(optimal, models * 3 / 4); // a heuristic, though mostly optimal on these
}

TEST_F(mxpr_solver_techniques, good_model_search_edges) {
    {
        // No labels: the a-search has nothing in play; a local search try still finds a model.
        Preprocessor p;
        load_labelled(p, {{1, 2}, {-1, 2}}, {c_hard, c_hard});
        p.rLog.startTechnique(Log::HARD);
        zt::zt_vector<bool> model;
        EXPECT_EQ(p.findGoodModel(model, -1, 0.0, 0, 0.0), ~uint64_t{0});
        EXPECT_TRUE(model.empty());
        EXPECT_EQ(p.findGoodModel(model, -1, 0.0, 1, 0.5), 0u);
        ASSERT_FALSE(model.empty());
        EXPECT_TRUE(hard_ok(p, model));
    }
    {
        // Soft clauses without literals cost nothing; removed clauses neither.
        Preprocessor p;
        load_labelled(p, {{1}, {2}}, {3, 4});
        p.pi.clauses[0].lit.clear();
        EXPECT_EQ(p.modelCostCheck({false, false}), 4u);
        p.pi.isClauseRemoved[1] = 1;
        EXPECT_EQ(p.modelCostCheck({false, false}), 0u);
    }
    {
        // The best model keeps the cheaper of the two and hands the other back.
        Preprocessor p;
        load_labelled(p, {{1}, {2}}, {3, 4});
        zt::zt_vector<bool> best{true, false}, candidate{false, true};
        uint64_t cost = 4;
        EXPECT_TRUE(p.updateBestModel(best, cost, candidate));
        EXPECT_EQ(cost, 3u);
        EXPECT_EQ(best, (zt::zt_vector<bool>{false, true}));
        EXPECT_EQ(candidate, (zt::zt_vector<bool>{true, false}));
        EXPECT_FALSE(p.updateBestModel(best, cost, candidate));
    }
}
