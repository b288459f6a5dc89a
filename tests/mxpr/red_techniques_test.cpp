// The positive-reduct checks against a brute-force redundancy oracle, the clause trimmer and the
// partitioner, the redundancy techniques on fixtures where each must fire, and hardening at the
// bound of a good model.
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
    mxpr_test::load_labelled(p, cls, w, c_hard, "dDMLH");
}

bool lit_true(uint64_t bits, int l) {
    return (((bits >> (l >> 1)) & 1) != 0) == ((l & 1) == 0);
}

bool hard_model(const Preprocessor& p, uint64_t bits, const zt::zt_vector<int>* extra = nullptr) {
    for (size_t c = 0; c < p.pi.clauses.size(); ++c) {
        if (p.pi.isClauseRemoved[c] || !p.pi.clauses[c].isHard()) continue;
        const auto& lits = p.pi.clauses[c].lit;
        if (!std::any_of(lits.begin(), lits.end(), [bits](int l) { return lit_true(bits, l); })) return false;
    }
    return extra == nullptr || std::any_of(extra->begin(), extra->end(), [bits](int l) { return lit_true(bits, l); });
}

// Adding C keeps the optimum: every model of the hard clauses has a model of the hard clauses and
// C that agrees with it on every label variable.
bool redundant_by_brute_force(const Preprocessor& p, const zt::zt_vector<int>& C) {
    const int n = p.pi.vars;
    uint64_t labelBits = 0;
    for (int v = 0; v < n; ++v)
        if (p.pi.labelMask[static_cast<size_t>(v)] != 0) labelBits |= uint64_t{1} << v;
    for (uint64_t t = 0; t < (uint64_t{1} << n); ++t) {
        if (!hard_model(p, t)) continue;
        bool found = false;
        for (uint64_t u = 0; u < (uint64_t{1} << n) && !found; ++u)
            found = ((u ^ t) & labelBits) == 0 && hard_model(p, u, &C);
        if (!found) return false;
    }
    return true;
}

class mxpr_red_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_red_techniques, overlap_count) {
    struct row {
        zt::zt_vector<int> a, b;
        unsigned long k, expected;
    };
    for (const row& r : zt::zt_vector<row>{{{1, 2, 3}, {1, 2, 3}, 2, 3},
                                           {{1, 2, 3}, {1, 2, 3}, 3, 0},
                                           {{1, 2, 3, 4}, {2, 4, 6}, 1, 2},
                                           {{1, 2, 3, 4}, {2, 4, 6}, 2, 0},
                                           {{1, 2}, {}, 0, 0},
                                           {{1, 5, 9}, {2, 6, 10}, 0, 0}}) {
        EXPECT_EQ(hasMoreInCommon(r.a, r.b, r.k), r.expected);
    }
}

// Random hard clauses with labels on some variables and random candidates: every clause a check
// calls redundant is redundant, and both answers occur.
TEST_F(mxpr_red_techniques, reduct_checks_against_brute_force) {
    int yes = 0, no = 0;
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed * 7919u);
        std::uniform_int_distribution<int> vars(4, 7), len(1, 3), count(2, 7), coin(0, 1);
        const int n = vars(rng);
        mxpr_test::clauses cls;
        mxpr_test::weights w;
        for (int i = 0, m = count(rng); i < m; ++i) {
            cls.push_back(mxpr_test::random_clause(rng, n, len(rng) + 1));
            w.push_back(c_hard);
        }
        cls.push_back({n});
        w.push_back(3);
        cls.push_back({-(n - 1)});
        w.push_back(2);
        Preprocessor p;
        load_labelled(p, cls, w);
        p.removeTautologies();
        p.prepareSatSolver();
        zt::zt_vector<int> C;
        const auto v = mxpr_test::random_clause(rng, n - 2, len(rng));
        for (const int x : v) C.push_back(code(x));
        std::sort(C.begin(), C.end());
        C.erase(std::unique(C.begin(), C.end()), C.end());
        bool tautology = false;
        for (size_t i = 0; i + 1 < C.size(); ++i) tautology = tautology || (C[i] ^ 1) == C[i + 1];
        if (tautology) continue;
        const bool truth = redundant_by_brute_force(p, C);
        zt::zt_vector<int> a = C, b = C, c = C;
        const bool filtered = p.checkFilteredPositiveReduct(a, {}, {}, coin(rng) != 0);
        const bool extended = p.checkExtendedPositiveReduct(b, {}, {});
        const bool plain = p.checkPositiveReduct(c, {});
        if (filtered) { EXPECT_TRUE(truth) << "filtered"; }
        if (extended) { EXPECT_TRUE(truth) << "extended"; }
        if (plain) { EXPECT_TRUE(truth) << "plain"; }
        if (extended) ++yes;
        else ++no;
    }
    EXPECT_GT(yes, 10);
    EXPECT_GT(no, 10);
}

TEST_F(mxpr_red_techniques, reduct_check_edges) {
    // Implied by unit propagation (a conflict before any SAT call); no satisfied hard clause.
    Preprocessor p;
    load_labelled(p, {{1, 2}, {-2, 3}, {-3, 1}, {4}}, {c_hard, c_hard, c_hard, 5});
    p.prepareSatSolver();
    EXPECT_TRUE(p.checkExtendedPositiveReduct(codes({1}), {}, {}));
    zt::zt_vector<int> fresh = codes({-1, -3});
    EXPECT_FALSE(p.checkFilteredPositiveReduct(fresh, {}, {}, false));
    zt::zt_vector<int> pure = codes({4});
    EXPECT_TRUE(p.checkFilteredPositiveReduct(pure, {}, {}, false));
    // 2 is implied: (2) enters the reduct from the first clause, the unit set leaves the second
    // out, and the reduct is unsatisfiable together with (-2).
    Preprocessor q;
    load_labelled(q, {{-1, 2}, {1, 2}, {3}}, {c_hard, c_hard, 5});
    q.prepareSatSolver();
    zt::zt_vector<int> both = codes({-2});
    EXPECT_FALSE(q.checkFilteredPositiveReduct(both, {}, {}, false));
}

TEST_F(mxpr_red_techniques, trimming_drops_implied_literals_and_fixes_implied_units) {
    Preprocessor p;
    load_labelled(p, {{-1, 2}, {3, 4}, {-3, 4}, {5}}, {c_hard, c_hard, c_hard, 5});
    p.prepareSatSolver();
    // -2 implies -1: 1 can be resolved away from (1 | 2 | 5).
    zt::zt_vector<int> c = codes({1, 2, 5});
    EXPECT_EQ(p.trimReductClause(c), 0);
    EXPECT_EQ(c, codes({2, 5}));
    // 4 is implied: the clause empties and 4 is fixed true.
    zt::zt_vector<int> d = codes({4, 1});
    EXPECT_EQ(p.trimReductClause(d), 2);
    EXPECT_TRUE(d.empty());
    EXPECT_TRUE(fixed_to(p, 3, true));
}

TEST_F(mxpr_red_techniques, partitions) {
    // Label 1 (weight 4) with complement in three clauses sharing 2 and 3; 6 is a label of weight 9.
    Preprocessor p;
    load_labelled(p, {{1}, {6}, {-1, 2, 3, 4}, {-1, 2, 3, 5}, {-1, 2, 3, -6}},
                  {4, 9, c_hard, c_hard, c_hard});
    zt::zt_vector<REDPartition> parts;
    EXPECT_EQ(p.findREDPartitionForLit(code(1), 1, parts, 4), 2);
    ASSERT_EQ(parts.size(), 1u);
    zt::zt_vector<std::pair<unsigned long, int>> common{{0, code(2)}, {0, code(3)}};
    EXPECT_EQ(parts[0].first, common);
    // Each clause its own partition; more partitions than clauses fails.
    EXPECT_EQ(p.findREDPartitionForLit(code(1), 3, parts, 4), 2);
    EXPECT_EQ(parts.size(), 3u);
    EXPECT_EQ(p.findREDPartitionForLit(code(1), 4, parts, 4), 0);
    // A clause whose other literals are labels heavier than the budget.
    Preprocessor q;
    load_labelled(q, {{1}, {6}, {7}, {-1, -6, -7}}, {4, 9, 9, c_hard});
    EXPECT_EQ(q.findREDPartitionForLit(code(1), 1, parts, 4), 0);
    EXPECT_EQ(q.findREDPartitionForLit(code(1), 1, parts, 20), 1);
}

TEST_F(mxpr_red_techniques, label_red_covers_the_complement_and_fixes_the_label) {
    Preprocessor p;
    load_labelled(p, {{1}, {-1, 2, 3, 4}, {-1, 2, 3, 5}, {-4, -5}}, {4, c_hard, c_hard, c_hard});
    EXPECT_EQ(p.doLabelRED(), 1);
    EXPECT_TRUE(has_live(p, codes({2, 3})));
    EXPECT_TRUE(fixed_to(p, 0, true));
    EXPECT_TRUE(p.pi.isVarRemoved(0));
    // A label whose complement occurs nowhere is left alone.
    Preprocessor q;
    load_labelled(q, {{1}, {2, 3}}, {4, c_hard});
    EXPECT_EQ(q.doLabelRED(), 0);
}

TEST_F(mxpr_red_techniques, unit_literal_red) {
    // 2 occurs only positively: its unit clause is redundant. 1's complement is a label.
    Preprocessor p;
    load_labelled(p, {{-1}, {1, 2}, {2, 3}, {-3, 4}}, {4, c_hard, c_hard, c_hard});
    EXPECT_GE(p.doUPLitRED(), 1);
    EXPECT_TRUE(fixed_to(p, 1, true));
    EXPECT_FALSE(fixed_to(p, 0, true));
}

TEST_F(mxpr_red_techniques, model_cutting_adds_a_short_clause_the_model_falsifies) {
    Preprocessor p;
    load_labelled(p, {{1}, {-1, 2, 3}, {4, 5, 6}, {-2, -4}}, {4, c_hard, c_hard, c_hard});
    const size_t before = p.pi.clauses.size();
    EXPECT_EQ(p.doModelCuttingRED(), 1);
    ASSERT_GT(p.pi.clauses.size(), before);
    EXPECT_TRUE(p.pi.clauses.back().isHard());
    EXPECT_LE(p.pi.clauses.back().lit.size(), 3u);
    // Cut lengths from options out of range end.
    for (const auto& [lo, hi] : zt::zt_vector<std::pair<int, int>>{{0, 100}, {-3, 5}, {3, 2147483647}}) {
        Preprocessor r;
        load_labelled(r, {{1}, {-1, 2, 3}, {2, -3}, {-2, -4}}, {4, c_hard, c_hard, c_hard});
        r.opt.MRED_minLitsInClause = lo;
        r.opt.MRED_maxLitsInClause = hi;
        EXPECT_GE(r.doModelCuttingRED(), 0);
    }
    // Without labels there is no model and nothing to cut.
    Preprocessor q;
    load_labelled(q, {{2, 3, 4}}, {c_hard});
    EXPECT_EQ(q.doModelCuttingRED(), 0);
}

TEST_F(mxpr_red_techniques, hardening_at_the_bound) {
    // At most one of 1, 2, 3 holds: the optimum pays 1 + 1 (labels 1 and 3 or 2 and 3 ...) = 2,
    // so the label of weight 10 is fixed, those of weight 1 and 2 (not above the bound) stay.
    Preprocessor p;
    load_labelled(p, {{1}, {2}, {3}, {-1, -2}, {-1, -3}, {-2, -3}}, {10, 1, 1, c_hard, c_hard, c_hard});
    EXPECT_GT(p.doHARD(), 0);
    EXPECT_TRUE(fixed_to(p, 0, true));
    EXPECT_FALSE(fixed_to(p, 1, true));
    EXPECT_FALSE(fixed_to(p, 2, true));
    EXPECT_EQ(p.bestCost, 2u);
    // A label equal to the bound is kept; no label at all gives no model.
    Preprocessor q;
    load_labelled(q, {{1}, {2}, {-1, -2}}, {3, 3, c_hard});
    EXPECT_EQ(q.doHARD(), 0);
    Preprocessor r;
    load_labelled(r, {{1, 2}}, {c_hard});
    EXPECT_EQ(r.doHARD(), 0);
    EXPECT_EQ(r.bestCost, HARDWEIGHT);
}

// A long clause (x1 | ... | x19 | b) with label variable b under at-most-one of the x: its non-label
// part is redundant. The handed-out optimum sets b (no cost) and every x false unless the clause is
// kept in its shorter form; the reconstructed models must satisfy the original clause.
TEST_F(mxpr_red_techniques, clause_red_replaces_a_long_clause_by_its_non_label_part) {
    for (const bool softClause : {false, true}) {
        SCOPED_TRACE(softClause);
        mxpr_test::weighted f;
        zt::zt_vector<int> xs;
        for (int v = 1; v <= 19; ++v) xs.push_back(v);
        for (int i = 1; i <= 19; ++i)
            for (int j = i + 1; j <= 19; ++j) {
                f.cls.push_back({-i, -j});
                f.w.emplace_back();
            }
        if (softClause) {
            // A soft clause: the preprocessor gives it a label of its own.
            f.vars = 19;
            f.cls.push_back(xs);
            f.w.push_back({5});
        } else {
            f.vars = 20;
            zt::zt_vector<int> c = xs;
            c.push_back(20);
            f.cls.push_back(c);
            f.w.emplace_back();
            f.cls.push_back({-20});
            f.w.push_back({3});
        }
        PreprocessorInterface pif;
        mxpr_test::load(pif, f, mxpr_test::loading::single);
        ASSERT_TRUE(pif.preprocess("#[D]", 0, 1e9));
        zt::zt_vector<int> part;
        for (const int x : xs) part.push_back(code(x));
        EXPECT_TRUE(has_live(pif.preprocessor, part));
        mxpr_test::round_trip(f, mxpr_test::loading::single, 1, "#[D]");
    }
}

// The cheapest model of hardening's search is handed out as the preprocessing bound: it satisfies
// the handed-out hard clauses and costs what the interface reports.
TEST_F(mxpr_red_techniques, hardening_hands_out_its_best_model) {
    mxpr_test::weighted f;
    f.vars = 4;
    f.cls = {{1}, {2}, {3}, {4}, {-1, -2}, {-1, -3}, {-2, -3}, {-3, -4}};
    f.w = {{10}, {1}, {1}, {2}, {}, {}, {}, {}};
    PreprocessorInterface pif;
    mxpr_test::load(pif, f, mxpr_test::loading::single);
    ASSERT_TRUE(pif.preprocess("#[H]", 0, 1e9));
    mxpr_test::weighted out;
    zt::zt_vector<int> labels;
    zt::zt_vector<zt::zt_vector<uint64_t>> lists;
    pif.getInstance(out.cls, lists, labels, false, false);
    for (const auto& l : lists) out.w.push_back(l);
    const uint64_t cost = pif.getBestCost();
    ASSERT_NE(cost, HARDWEIGHT);
    const zt::zt_vector<bool> best = pif.getBestModel();
    ASSERT_EQ(best.size(), pif.outerToInner.size());
    uint64_t bits = 0;
    for (size_t v = 0; v < best.size(); ++v)
        if (best[v]) bits |= uint64_t{1} << v;
    const auto c = mxpr_test::costs(out, 1, bits);
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c[0], cost);
    zt::zt_vector<uint64_t> removed = pif.getRemovedWeight();
    removed.resize(1, 0);
    EXPECT_EQ(cost + removed[0], mxpr_test::optimum(f, 1, 0));
}

// Unit-literal redundancy leaves the hard unit (-4) beside the soft units (4) and (-4) of two
// objectives; the final duplicate removal fixes the label, and the weight of the emptied soft unit
// (4) is removed weight, not lost.
TEST_F(mxpr_red_techniques, a_label_fixed_by_the_final_clean_up_keeps_its_weight) {
    mxpr_test::weighted f;
    f.vars = 8;
    f.cls = {{-6, -7}, {3, 4}, {5, -4}, {1, 7, -4}, {-3, -6, 4}, {7, 8, 5}, {-7, -8}, {-7, -5}, {-4, 2},
             {-4, -5}, {2, -7}, {4}, {-2}, {-4}};
    f.w = {{}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {5, 5}, {5, 5}, {7, 4}};
    mxpr_test::round_trip(f, mxpr_test::loading::pairs, 2, "#[L]", {0, true, false, false});
}
