// Subsumption candidates (AMS-lex), variable elimination with its gates, subsumption and
// self-subsuming resolution on small fixed instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <string>

#include "core/base_random.h"
#include "engines/mxpr/preprocessor.h"
#include "tests/mxpr/mxpr_test_support.h"

using namespace mxpr;
using mxpr_test::code;
using mxpr_test::codes;
using mxpr_test::contains;
using mxpr_test::has_live;
using mxpr_test::live;

namespace {

constexpr double c_unlimited = 1e9;

// A preprocessor holding the hard clauses (signed literals), ready for technique calls.
void load_hard(Preprocessor& p, const mxpr_test::clauses& cls) {
    p.init3(cls, zt::zt_vector<zt::zt_vector<uint64_t>>(cls.size()), 1000);
    p.rLog.timePlan(c_unlimited, "vsrgcmGSQ");
    p.rLog.startTimer();
}

zt::zt_vector<int> all_clauses(const Preprocessor& p) {
    zt::zt_vector<int> out;
    for (size_t c = 0; c < p.pi.clauses.size(); ++c) out.push_back(static_cast<int>(c));
    return out;
}

// The candidates a naive search reports: every clause with a proper subset in the list, and of
// each set of identical clauses without one all but one; as a multiset of literal lists.
std::multiset<zt::zt_vector<int>> naive_candidates(const Preprocessor& p, const zt::zt_vector<int>& list) {
    std::multiset<zt::zt_vector<int>> out;
    std::map<zt::zt_vector<int>, int> copies;
    for (const int a : list) {
        const auto& A = p.pi.clauses[static_cast<size_t>(a)].lit;
        bool proper = false;
        for (const int b : list) {
            const auto& B = p.pi.clauses[static_cast<size_t>(b)].lit;
            proper |= B.size() < A.size() && std::includes(A.begin(), A.end(), B.begin(), B.end());
        }
        if (proper) out.insert(A);
        else if (copies[A]++ > 0) out.insert(A);
    }
    return out;
}

std::multiset<zt::zt_vector<int>> as_lists(const Preprocessor& p, const zt::zt_vector<int>& cands) {
    std::multiset<zt::zt_vector<int>> out;
    for (const int c : cands) out.insert(p.pi.clauses[static_cast<size_t>(c)].lit);
    return out;
}

class mxpr_clause_techniques : public mxpr_test::root_fixture {};

} // namespace

TEST_F(mxpr_clause_techniques, ams_lex_subsumption_cases) {
    struct row {
        mxpr_test::clauses cls;
        zt::zt_vector<int> expected; // clause indices reported
    };
    const zt::zt_vector<row> table = {
        {{{1, 2}}, {}},
        {{{1, 2}, {1, 2, 5}}, {1}},
        {{{1, 2, 5}, {2, 5}}, {0}},
        {{{1, 3}, {2, 4}}, {}},
    };
    for (const row& r : table) {
        Preprocessor p;
        load_hard(p, r.cls);
        zt::zt_vector<int> got = p.amsLex.amsLexSE(all_clauses(p));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.expected);
        got = p.amsLex.amsLexSEPerm(all_clauses(p));
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, r.expected);
    }
    Preprocessor p;
    load_hard(p, {{1, 2}, {2, 1}, {1, 2}});
    EXPECT_EQ(p.amsLex.amsLexSE({}).size(), 0u);
    EXPECT_EQ(p.amsLex.amsLexSE({0, 1}).size(), 1u);
    EXPECT_EQ(p.amsLex.amsLexSE({0, 1, 2}).size(), 2u);
    EXPECT_EQ(p.amsLex.amsLexSEPerm({0, 1, 2}).size(), 2u);
}

TEST_F(mxpr_clause_techniques, ams_lex_with_and_without_renumbering_agree_with_a_naive_search) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> var(1, 12 + static_cast<int>(seed) * 4), len(1, 5), sign(0, 1);
        mxpr_test::clauses cls;
        for (int i = 0; i < 701; ++i) {
            zt::zt_vector<int> c;
            for (int k = len(rng); k > 0; --k) c.push_back(sign(rng) ? var(rng) : -var(rng));
            cls.push_back(c);
        }
        Preprocessor p;
        load_hard(p, cls);
        zt::zt_vector<int> all = all_clauses(p);
        zt::zt_vector<int> first700(all.begin(), all.begin() + 700);
        EXPECT_EQ(as_lists(p, p.amsLex.amsLexSE(first700)), naive_candidates(p, first700)); // without renumbering
        EXPECT_EQ(as_lists(p, p.amsLex.amsLexSE(all)), naive_candidates(p, all));           // with renumbering
        EXPECT_EQ(as_lists(p, p.amsLex.amsLexSEPerm(first700)), as_lists(p, p.amsLex.amsLexSENonPerm(first700)));
    }
}

TEST_F(mxpr_clause_techniques, ams_lex_self_subsuming_candidates) {
    {
        Preprocessor p; // v = 1: first list (v a), second list (-v a b)
        load_hard(p, {{1, 2}, {-1, 2, 3}});
        const auto [first, second] = p.amsLex.amsLexSSR({0}, {1}, 0);
        EXPECT_TRUE(first.empty());
        EXPECT_EQ(second, (zt::zt_vector<int>{1}));
    }
    {
        Preprocessor p; // the unit (v): both lists whole, in input order
        load_hard(p, {{1, 2}, {1}, {-1, 3}, {-1, 2}});
        const auto [first, second] = p.amsLex.amsLexSSR({0, 1}, {3, 2}, 0);
        EXPECT_EQ(first, (zt::zt_vector<int>{0, 1}));
        EXPECT_EQ(second, (zt::zt_vector<int>{3, 2}));
    }
    {
        Preprocessor p; // (v a b) contains (v a) without v: reported without any second-list clause
        load_hard(p, {{1, 2, 3}, {1, 2}, {-1, 4}});
        const auto [first, second] = p.amsLex.amsLexSSR({0, 1}, {2}, 0);
        EXPECT_EQ(first, (zt::zt_vector<int>{0}));
        EXPECT_TRUE(second.empty());
    }
}

TEST_F(mxpr_clause_techniques, elimination_bound) {
    // x = 1 with |occ(x)| = 2 and |occ(-x)| = 3: five resolvents fit the bound, six do not.
    Preprocessor fits;
    load_hard(fits, {{1, 2}, {1, 3}, {-1, 4}, {-1, 5}, {-1, -2, 6}});
    EXPECT_EQ(fits.tryBVE2(0), 1);
    EXPECT_EQ(live(fits), 5);
    EXPECT_TRUE(has_live(fits, codes({-2, 3, 6})));
    EXPECT_TRUE(fits.pi.isVarRemoved(0));
    ASSERT_EQ(fits.trace.recordTypes.back(), Trace::bve);
    EXPECT_EQ(fits.trace.recordData.back(), (zt::zt_vector<int>{0, code(4), -1, code(5), -1, code(-2), code(6), -1}));
    for (const auto& c : fits.pi.clauses)
        EXPECT_TRUE(std::adjacent_find(c.lit.begin(), c.lit.end(), std::greater_equal<int>()) == c.lit.end());

    Preprocessor refused;
    load_hard(refused, {{1, 2}, {1, 3}, {-1, 4}, {-1, 5}, {-1, 6}});
    EXPECT_EQ(refused.tryBVE2(0), 0);
    EXPECT_EQ(live(refused), 5);
    EXPECT_FALSE(refused.pi.isVarRemoved(0));

    // The signature pre-check refuses when the bound is 6 and nine pairs are disjoint.
    Preprocessor precheck;
    load_hard(precheck, {{1, 2}, {1, 3}, {1, 4}, {-1, 5}, {-1, 6}, {-1, 7}});
    EXPECT_EQ(precheck.tryBVE2(0), 0);
    EXPECT_EQ(live(precheck), 6);

    // Every pair tautological: eliminated without resolvents, the budget grows by the clauses.
    Preprocessor tautological;
    load_hard(tautological, {{1, 2}, {-1, -2}, {3, 4}});
    EXPECT_EQ(tautological.tryBVE2(0), 1);
    EXPECT_EQ(live(tautological), 1);
    EXPECT_EQ(tautological.rLog.techniqueCounts[Log::NONE].removedClauses +
                  tautological.rLog.techniqueCounts[Log::BVE].removedClauses,
              2);
    EXPECT_EQ(tautological.BVEglobalGrowLimit, 2);
}

TEST_F(mxpr_clause_techniques, elimination_pass_spares_labels_and_its_check) {
    Preprocessor p; // 1 is a label (soft unit), 2 and 3 are eliminable
    p.init1({{1, 2}, {-2, 3}, {-3, 1}, {-1}}, {9, 9, 9, 4}, 9);
    ASSERT_TRUE(p.preprocess("#[v]", c_unlimited, true, false, true, false));
    EXPECT_NE(p.pi.labelMask[0], 0u);
    EXPECT_FALSE(p.pi.isVarRemoved(0));
    EXPECT_TRUE(p.pi.isVarRemoved(1) && p.pi.isVarRemoved(2));
    EXPECT_TRUE(p.doBVE2());

    Preprocessor q; // the check eliminates what it finds and says so
    load_hard(q, {{1, 2}, {-1, 3}});
    const std::string text = capture([&] { EXPECT_FALSE(q.doBVE2()); });
    EXPECT_TRUE(contains(text, "fail BVE = 1")) << text;
}

TEST_F(mxpr_clause_techniques, gate_definitions) {
    zt::zt_vector<int> gate;
    {
        Preprocessor p; // x <-> (-a & -b): long clause first, then the binaries of occ(-x)
        load_hard(p, {{1, 2, 3}, {-1, -2}, {-1, -3}});
        EXPECT_TRUE(p.tryBVEGE(0, gate));
        EXPECT_EQ(gate, (zt::zt_vector<int>{0, 1, 2}));
    }
    {
        Preprocessor p; // a binary missing: no AND gate
        load_hard(p, {{1, 2, 3}, {1, 4}, {-1, -2}});
        size_t best = 0;
        EXPECT_FALSE(p.searchAndOr(0, best, {code(-2)}, gate));
        EXPECT_FALSE(p.tryBVEGE(0, gate));
        EXPECT_TRUE(gate.empty());
    }
    {
        Preprocessor p; // x <-> (c ? -e : -t) with c = 2, t = 3, e = 4
        load_hard(p, {{1, 2, 3}, {-1, 2, -3}, {1, -2, 4}, {-1, -2, -4}});
        EXPECT_TRUE(p.searchITE(0, gate));
        EXPECT_EQ(gate, (zt::zt_vector<int>{0, 1, 2, 3}));
        Preprocessor one; // one ternary clause in occ(-x)
        load_hard(one, {{1, 2, 3}, {-1, 2, -3}, {1, -2, 4}, {-1, -2}});
        EXPECT_FALSE(one.searchITE(0, gate));
        EXPECT_TRUE(gate.empty());
    }
    {
        Preprocessor p; // x ^ a ^ b with an even number of negative literals: the -x clauses first
        load_hard(p, {{1, 2, 3}, {1, -2, -3}, {-1, -2, 3}, {-1, 2, -3}});
        EXPECT_TRUE(p.searchXor(0, gate));
        std::sort(gate.begin(), gate.begin() + 2);
        std::sort(gate.begin() + 2, gate.end());
        EXPECT_EQ(gate, (zt::zt_vector<int>{2, 3, 0, 1}));
        Preprocessor missing;
        load_hard(missing, {{1, 2, 3}, {1, -2, -3}, {-1, -2, 3}});
        EXPECT_FALSE(missing.searchXor(0, gate));
        EXPECT_TRUE(gate.empty());
    }
}

TEST_F(mxpr_clause_techniques, elimination_with_a_gate_resolves_gate_against_non_gate_clauses) {
    // x <-> (-a & -b) plus (x | c) and (-x | d): the plain elimination would also add (c | d).
    Preprocessor p;
    load_hard(p, {{1, 2, 3}, {-1, -2}, {-1, -3}, {1, 4}, {-1, 5}});
    p.opt.BVEgate = true;
    EXPECT_EQ(p.tryBVE2(0), 1);
    // Gate pairs (x a b)(-x d), (x c)(-x -a), (x c)(-x -b); the gate-gate and non-gate pairs skipped.
    EXPECT_EQ(live(p), 3);
    EXPECT_TRUE(has_live(p, codes({2, 3, 5})));
    EXPECT_TRUE(has_live(p, codes({-2, 4})));
    EXPECT_TRUE(has_live(p, codes({-3, 4})));
}

TEST_F(mxpr_clause_techniques, subsumption_pair_rule) {
    {
        Preprocessor p; // identical hard clauses: the smaller index goes; a hard subset removes a superset
        load_hard(p, {{1, 2}, {2, 1}, {1, 2, 3}});
        EXPECT_EQ(p.doSE(), 2);
        EXPECT_EQ(p.pi.isClauseRemoved, (zt::zt_vector<int>{1, 0, 1}));
    }
    {
        Preprocessor p; // two soft clauses with the same literals: the weights meet in the later one
        p.init3({{1, 2}, {1, 2}, {-1, 3}}, {{3, 0}, {4, 5}, {}}, 1000);
        zt::zt_vector<int> out;
        p.trySE({1, 0}, out);
        EXPECT_EQ(out, (zt::zt_vector<int>{0}));
        EXPECT_EQ(p.pi.clauses[1].weights, (zt::zt_vector<uint64_t>{7, 5}));
        EXPECT_EQ(p.pi.clauses[0].weights, (zt::zt_vector<uint64_t>{0, 0}));
    }
    {
        Preprocessor p; // a soft label unit beside the hard unit: the soft one goes, the label with it
        p.init1({{1}, {1}, {1, 2}}, {4, 9, 9}, 9);
        p.pi.mkLabel(0, 0, 1);
        zt::zt_vector<int> out;
        p.trySE({0, 1, 2}, out);
        EXPECT_TRUE(std::find(out.begin(), out.end(), 0) != out.end());
        EXPECT_TRUE(std::find(out.begin(), out.end(), 2) != out.end());
        EXPECT_EQ(p.pi.labelMask[0], 0u);
        EXPECT_EQ(p.pi.clauses[1].weights.size(), 0u);
    }
    {
        Preprocessor p; // a soft subset removes nothing; a hard subset removes the soft superset
        p.init1({{1}, {1, 2}, {3}, {3, 4}}, {4, 9, 9, 5}, 9);
        zt::zt_vector<int> out;
        p.trySE({0, 1}, out);
        p.trySE({2, 3}, out);
        EXPECT_EQ(out, (zt::zt_vector<int>{3}));
        EXPECT_EQ(p.trace.removedWeight.size(), 0u);
    }
    Preprocessor empty;
    load_hard(empty, {});
    EXPECT_EQ(empty.doSE(), 0);
}

TEST_F(mxpr_clause_techniques, subsumption_methods_by_list_length_and_the_check) {
    // 64 clauses with literal 1 are compared pairwise; with 65 (average length 2) the hash method
    // finds nothing.
    for (const int n : {64, 65}) {
        mxpr_test::clauses cls{{1, 2}};
        for (int i = 1; i < n; ++i) cls.push_back({1, 2, 3 + i});
        Preprocessor p;
        load_hard(p, cls);
        zt::zt_vector<int> out;
        p.trySEgen(code(1), out);
        EXPECT_EQ(out.size(), n == 64 ? 63u : 0u) << n;
        if (n == 65) {
            const std::string text = capture([&] { EXPECT_FALSE(p.doSE2()); });
            EXPECT_TRUE(contains(text, "fail SE = 1")) << text;
            EXPECT_EQ(live(p), 1);
        }
    }
}

TEST_F(mxpr_clause_techniques, self_subsuming_resolution) {
    {
        Preprocessor p; // (x y v) and (x -v): v leaves the first, the second stays
        load_hard(p, {{1, 2, 3}, {1, -3}});
        EXPECT_EQ(p.trySSRgen(2), 1);
        EXPECT_TRUE(has_live(p, codes({1, 2})));
        EXPECT_TRUE(has_live(p, codes({1, -3})));
    }
    {
        Preprocessor p; // (x v) and (x -v): v leaves the first, the second goes
        load_hard(p, {{1, 2}, {1, -2}});
        EXPECT_EQ(p.doSSR(), 1);
        EXPECT_EQ(live(p), 1);
        EXPECT_TRUE(has_live(p, codes({1})));
        EXPECT_TRUE(p.doSSR2());
    }
    {
        Preprocessor p; // one polarity only, and a label: nothing
        p.init1({{1, 2}, {1, 3}, {-2}, {2, -3}}, {9, 9, 4, 9}, 9);
        ASSERT_TRUE(p.preprocess("#", c_unlimited, false, false, true, false));
        EXPECT_EQ(p.trySSRgen(0), 0);
        EXPECT_EQ(p.trySSRgen(1), 0); // 2 is a label
    }
    {
        Preprocessor p; // the check performs what it finds and says so
        load_hard(p, {{1, 2, 3}, {1, -3}});
        const std::string text = capture([&] { EXPECT_FALSE(p.doSSR2()); });
        EXPECT_TRUE(contains(text, "fail SSR = 3")) << text;
    }
}

TEST_F(mxpr_clause_techniques, subsumption_leaves_exactly_one_copy_of_each_minimal_hard_clause) {
    // Short clauses go pairwise; 80 long clauses sharing a literal go to the AMS-lex candidates.
    struct shape {
        int clauses, vars, minLen, maxLen;
    };
    for (const shape s : {shape{60, 7, 1, 4}, shape{80, 40, 30, 36}}) {
        for (uint32_t seed = 1; seed <= 10; ++seed) {
            SCOPED_TRACE(std::to_string(s.clauses) + " seed " + std::to_string(seed));
            std::mt19937 rng(seed);
            std::uniform_int_distribution<int> var(2, s.vars), len(s.minLen, s.maxLen), sign(0, 1);
            mxpr_test::clauses cls;
            for (int i = 0; i < s.clauses; ++i) {
                zt::zt_vector<int> c{1};
                for (int k = len(rng); k > 1; --k) c.push_back(sign(rng) ? var(rng) : -var(rng));
                if (i > 0 && sign(rng) && sign(rng)) c = cls[static_cast<size_t>(i - 1)]; // duplicates
                if (s.minLen > 1 && i % 7 == 0) c.resize(c.size() - 5);                // proper subsets
                cls.push_back(c);
            }
            Preprocessor p;
            load_hard(p, cls);
            p.removeTautologies();
            std::set<zt::zt_vector<int>> minimal;
            for (size_t a = 0; a < p.pi.clauses.size(); ++a) {
                if (p.pi.isClauseRemoved[a]) continue;
                const auto& A = p.pi.clauses[a].lit;
                bool proper = false;
                for (size_t b = 0; b < p.pi.clauses.size() && !proper; ++b) {
                    const auto& B = p.pi.clauses[b].lit;
                    proper = !p.pi.isClauseRemoved[b] && B.size() < A.size() &&
                             std::includes(A.begin(), A.end(), B.begin(), B.end());
                }
                if (!proper) minimal.insert(A);
            }
            p.doSE();
            std::multiset<zt::zt_vector<int>> left;
            for (size_t c = 0; c < p.pi.clauses.size(); ++c)
                if (!p.pi.isClauseRemoved[c]) left.insert(p.pi.clauses[c].lit);
            EXPECT_EQ(left, std::multiset<zt::zt_vector<int>>(minimal.begin(), minimal.end()));
            EXPECT_TRUE(p.doSE2());
        }
    }
}

TEST_F(mxpr_clause_techniques, elimination_skip_test_samples_long_candidate_lists_only) {
    // Labels everywhere but one eliminable variable that the 20 draws of the reseeded generator miss:
    // with 80 candidates the sample finds nothing and the pass ends; with 79 there is no sample.
    zt::random_generator draws;
    draws.set_seed(321);
    std::set<size_t> drawn;
    for (int i = 0; i < 20; ++i) drawn.insert(draws.pick_vector_index(80));
    int e = 0;
    while (drawn.count(static_cast<size_t>(e)) != 0) ++e;
    for (const int n : {80, 79}) {
        SCOPED_TRACE(n);
        mxpr_test::clauses cls;
        zt::zt_vector<uint64_t> w;
        for (int v = 1; v <= n; ++v) {
            if (v == e + 1) continue;
            cls.push_back({v});
            w.push_back(3);
        }
        cls.push_back({e + 1, e == 0 ? 2 : 1});
        w.push_back(1000);
        Preprocessor p;
        p.init1(cls, w, 1000);
        p.identifyLabels();
        p.rLog.timePlan(c_unlimited, "v");
        p.rLog.startTimer();
        p.opt.skipTechnique = 20;
        EXPECT_EQ(p.doBVE(), n == 80 ? 0 : 1);
        EXPECT_EQ(p.pi.isVarRemoved(e), n == 79);
    }
}
