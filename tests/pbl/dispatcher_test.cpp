/*
 * Sends constraints through PB2CNF and compares the resulting clauses with a brute-force oracle,
 * so an encoder may change its clauses as long as the accepted input assignments stay the same. A
 * PBConfigClass steers the choice of encoder, and auxiliary variables normally start above the
 * inputs. Some tests instead pin exact clauses, counters, estimates or log lines. The cardinality
 * network tests call the sorters and mergers directly, below the dispatcher.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "log_capture.h"
#include "pbl/cardinality_networks.h"
#include "pbl/pb2cnf.h"
#include "encoder_choices.h"
#include "pb_encoder_harness.h"

using PBL::WeightedLit;
using pb_oracle::clause_list;

namespace {

// Encodes through the dispatcher and checks against brute force.
::testing::AssertionResult dispatches_exactly(const std::shared_ptr<PBConfigClass>& cfg, const PBL::PBConstraint& c) {
    // A constraint without literals still gets one variable. Auxiliaries start at n + 1, so a
    // helper variable can't be mistaken for an input in the comparison.
    const int n = std::max(pb_oracle::input_count(c), 1);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(n + 1);
    PB2CNF pb2cnf(cfg);
    pb2cnf.encode2(c, db, aux);
    return pb_oracle::equivalent(db.getClauses(), n, c);
}

// Builds a new default config per row, so a setting can't leak into the next row. EXPECT_TRUE lets
// the loops go on after a mismatch, and the traces name the failing pair.
void check_configurations(const std::vector<pb_oracle::named_constraint>& constraints) {
    for (const auto& row : pb_oracle::forced_configurations()) {
        SCOPED_TRACE(row.name);
        auto cfg = std::make_shared<PBConfigClass>();
        row.set(*cfg);
        for (const auto& nc : constraints) {
            SCOPED_TRACE(nc.name);
            EXPECT_TRUE(dispatches_exactly(cfg, nc.constraint));
        }
    }
}

}  // namespace

TEST(pbl_dispatcher, every_configuration_encodes_the_table) { check_configurations(pb_oracle::constraint_table()); }

TEST(pbl_dispatcher, every_configuration_encodes_random_constraints) {
    check_configurations(pb_oracle::random_constraints(23, 40, 7));
}

// One encoder, clause store and statistic serve the whole test, so the counters add up and the
// calls can't be reordered freely. cfg is changed between calls, and the expectations rely on the
// dispatcher reading it at the next encode2.
TEST(pbl_dispatcher, selection_and_counters) {
    auto cfg = std::make_shared<PBConfigClass>();
    statistic stats;
    PB2CNF pb2cnf(cfg, &stats);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(10);
    pb2cnf.encode2(pb_oracle::leq(pb_oracle::ones(2), 5), db, aux);  // settled by the pre-encoder
    EXPECT_TRUE(db.getClauses().empty());
    EXPECT_EQ(stats.amo_encodings + stats.card_encodings + stats.adder_encodings + stats.bdd_gates_encodings, 0);
    // Unit weights with bound 1 count as at-most-one, with bound 2 as at-most-k, and the unequal
    // weights 2, 3, 1 as a general constraint. That class decides which of the three encoder
    // settings applies.
    pb2cnf.encode2(pb_oracle::leq(pb_oracle::ones(5), 1), db, aux);
    EXPECT_EQ(stats.amo_encodings, 1);
    cfg->amk_encoder = PB2CNF_AMK_Encoder::CARD;
    pb2cnf.encode2(pb_oracle::leq(pb_oracle::ones(5), 2), db, aux);
    EXPECT_EQ(stats.card_encodings, 1);
    cfg->pb_encoder = PB2CNF_PB_Encoder::ADDER;
    pb2cnf.encode2(pb_oracle::leq({{1, 2}, {2, 3}, {3, 1}}, 4), db, aux);
    EXPECT_EQ(stats.adder_encodings, 1);
    // Counted by class of constraint, not by encoder. Four calls give three, as the trivial first
    // one falls in no class.
    EXPECT_EQ(stats.amo, 1);
    EXPECT_EQ(stats.amk, 1);
    EXPECT_EQ(stats.pb, 1);

    // Every candidate declines (binary merge declines two-sided bounds): nothing is written.
    cfg->pb_encoder = PB2CNF_PB_Encoder::BEST;
    cfg->max_clauses_per_constraint = 0;
    const size_t before = db.getClauses().size();
    pb2cnf.encode2(pb_oracle::both({{1, 2}, {2, 3}, {3, 1}, {4, 2}}, 3, 5), db, aux);
    EXPECT_EQ(db.getClauses().size(), before);
}

// The vector calls append to formula and take the first free variable last. When no auxiliary is
// used, the expected result is that variable minus one: 3 gives 2. The two refused calls return 0
// and leave formula at one clause.
TEST(pbl_dispatcher, vector_calls) {
    PB2CNF pb2cnf;
    clause_list formula;
    EXPECT_EQ(pb2cnf.encodeAtMostK({1, 2}, 1, formula, 3), 2);
    EXPECT_EQ(formula, (clause_list{{-2, -1}}));  // larger variable first
    EXPECT_EQ(pb2cnf.encodeLeq({1, 2}, {1, 2, 3}, 1, formula, 4), 0);
    EXPECT_EQ(pb2cnf.encodeLeq({1, 1, 1, 1, 1}, {1, 2, -3, 4, 5}, 2, formula, 3), 0);  // aux would alias x3
    EXPECT_EQ(formula.size(), 1u);
    // Without auxiliary variables a low first free variable aliases nothing.
    formula.clear();
    // Here 0 is the normal result, 1 - 1, and the clause is written. A return of 0 alone therefore
    // doesn't tell a caller that the input was refused.
    EXPECT_EQ(pb2cnf.encodeAtMostK({1, 2}, 1, formula, 1), 0);
    EXPECT_EQ(formula, (clause_list{{-2, -1}}));
    formula.clear();
    EXPECT_EQ(pb2cnf.encodeLeq({1, 1, 1}, {1, 2, -3}, 1, formula, 3), 2);
    EXPECT_TRUE(pb_oracle::equivalent(formula, 3, pb_oracle::leq({{1, 1}, {2, 1}, {-3, 1}}, 1)));
    formula.clear();
    // The upper bound 5 comes before the lower bound 3; swapped, they would ask for a sum that no
    // assignment meets. The result is checked only against 5 - 1 = 4, since the number of
    // auxiliaries depends on the encoder.
    const int32_t top = pb2cnf.encodeBoth({2, 3, 1, 2}, {1, 2, 3, 4}, 5, 3, formula, 5);
    EXPECT_GE(top, 4);
    EXPECT_TRUE(pb_oracle::equivalent(formula, 4, pb_oracle::both({{1, 2}, {2, 3}, {3, 1}, {4, 2}}, 3, 5)));
    formula.clear();
    pb2cnf.encodeAtLeastK({1, 2, 3, 4, 5}, 2, formula, 6);
    EXPECT_TRUE(pb_oracle::equivalent(formula, 5, pb_oracle::geq(pb_oracle::ones(5), 2)));
}

namespace {

// Keeps plain clauses, native cardinality calls and native weighted calls apart, so a test can
// tell which route encode took. The weights given to addPBLeq are dropped, so coefficients can't
// be checked through it.
struct recording_solver : PBSATSolver {
    void addClause(const std::vector<int32_t>& c) override { clauses.push_back(c); }
    void addAtMostK(const std::vector<int32_t>& lits, int64_t k) override { at_most.push_back({lits, k}); }
    void addPBLeq(const std::vector<int32_t>& lits, const std::vector<int64_t>&, int64_t leq, int32_t flag) override {
        pb.push_back({lits, leq});
        EXPECT_EQ(flag, 0);
    }
    clause_list clauses;
    std::vector<std::pair<std::vector<int32_t>, int64_t>> at_most, pb;
};

}  // namespace

TEST(pbl_dispatcher, solver_entry_by_threshold) {
    PB2CNF pb2cnf;
    AuxVarManager aux(10);
    {
        recording_solver s;
        // Threshold 0 sends the range 2 to 3 to the solver as two at-most calls. The lower side is
        // turned round by negating the literals: at least 2 of 5 true means at most 5 - 2 = 3
        // false, hence the second k of 3.
        pb2cnf.encode(pb_oracle::both(pb_oracle::ones(5), 2, 3), s, aux, 0);
        ASSERT_EQ(s.at_most.size(), 2u);
        std::vector<int32_t> first = s.at_most[0].first;
        std::sort(first.begin(), first.end());
        EXPECT_EQ(first, (std::vector<int32_t>{1, 2, 3, 4, 5}));
        EXPECT_EQ(s.at_most[0].second, 3);
        EXPECT_EQ(s.at_most[1].second, 3);
        EXPECT_LT(s.at_most[1].first[0], 0);
    }
    {
        recording_solver s;
        // The thresholds 13 and 12 pin the switching point for this constraint: at 13 it becomes
        // clauses, at 12 it goes to the solver. Whatever moves that point breaks one of the two
        // checks.
        pb2cnf.encode(pb_oracle::leq(pb_oracle::ones(4), 1), s, aux, 13);
        EXPECT_TRUE(s.at_most.empty());
        EXPECT_TRUE(pb_oracle::equivalent(s.clauses, 4, pb_oracle::leq(pb_oracle::ones(4), 1)));
        recording_solver native;
        pb2cnf.encode(pb_oracle::leq(pb_oracle::ones(4), 1), native, aux, 12);
        ASSERT_EQ(native.at_most.size(), 1u);
        EXPECT_EQ(native.at_most[0].second, 1);
    }
    {
        recording_solver s;
        const auto c = pb_oracle::leq({{1, 5}, {2, 3}, {3, 3}, {4, 2}, {5, 1}}, 7);
        pb2cnf.encode(c, s, aux, 1000);
        EXPECT_TRUE(s.pb.empty());
        EXPECT_TRUE(pb_oracle::equivalent(s.clauses, 5, c));
        recording_solver native;
        pb2cnf.encode(c, native, aux, 1);
        EXPECT_EQ(native.pb.size(), 1u);
    }
}

TEST(pbl_dispatcher, approximation_scales_weights) {
    auto cfg = std::make_shared<PBConfigClass>();
    cfg->just_approximate = true;
    cfg->approximate_max_value = 4;
    cfg->pb_encoder = PB2CNF_PB_Encoder::BDD;
    PB2CNF pb2cnf(cfg);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(4);
    // The expected constraint fits a factor of 4 / 10, with weights rounded down and the bound
    // rounded up: 3, 5, 10 become 1, 2, 4, and 12 becomes 4.8, then 5. This keeps each solution of
    // the original but admits more: x1 with x3 weighs 13, over 12, yet 1 + 4 = 5 passes.
    pb2cnf.encode2(pb_oracle::leq({{1, 3}, {2, 5}, {3, 10}}, 12), db, aux);
    // 4*x3 + 2*x2 + 1*x1 <= 5
    EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), 3, pb_oracle::leq({{3, 4}, {2, 2}, {1, 1}}, 5)));
}

// After the first encoding and after each step, the clauses gathered so far must match the
// constraint with its present bounds. Nothing removes clauses here, so steps may only tighten:
// upper bounds stay or fall, lower bounds stay or rise.
TEST(pbl_dispatcher, incremental_path_stays_equivalent) {
    const std::vector<WeightedLit> pb{{1, 3}, {2, 2}, {-3, 4}, {4, 1}, {5, 2}};
    struct inc_case {
        const char* name;
        IncPBConstraint constraint;
        std::vector<std::pair<bool, int64_t>> steps;  // (upper bound?, bound)
        PB2CNF_PB_Encoder pb_encoder;
    };
    IncPBConstraint conditional(pb, PBL::BOTH, 10, 1);
    conditional.addConditional(6);
    // Several rows end at an edge. The weights add up to 12, so a lower bound of 13 can't be met,
    // and an upper bound of 0 makes x3 true, because it appears negated. The conditional row ends
    // with lower bound 6 above upper bound 5, and "card leq" repeats its last bound.
    const std::vector<inc_case> table{
        {"pb leq swc", IncPBConstraint(pb, PBL::LEQ, 9), {{true, 7}, {true, 4}, {true, 0}}, PB2CNF_PB_Encoder::BEST},
        {"pb leq adder", IncPBConstraint(pb, PBL::LEQ, 9), {{true, 7}, {true, 4}, {true, 0}}, PB2CNF_PB_Encoder::ADDER},
        {"pb geq", IncPBConstraint(pb, PBL::GEQ, 2), {{false, 5}, {false, 8}, {false, 13}}, PB2CNF_PB_Encoder::SWC},
        {"pb both conditional", conditional, {{false, 3}, {true, 8}, {false, 6}, {true, 5}}, PB2CNF_PB_Encoder::ADDER},
        {"card both", IncPBConstraint(pb_oracle::ones(6), PBL::BOTH, 5, 1), {{true, 4}, {false, 2}, {true, 2}},
         PB2CNF_PB_Encoder::BEST},
        {"card leq", IncPBConstraint(pb_oracle::ones(6), PBL::LEQ, 4), {{true, 3}, {true, 1}, {true, 1}},
         PB2CNF_PB_Encoder::BEST},
        {"amo raised", IncPBConstraint(pb_oracle::ones(5), PBL::BOTH, 1, 0), {{false, 1}, {true, 0}},
         PB2CNF_PB_Encoder::BEST},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->pb_encoder = row.pb_encoder;
        PB2CNF pb2cnf(cfg);
        VectorClauseDatabase db(cfg);
        AuxVarManager aux(8);
        IncPBConstraint c = row.constraint;
        pb2cnf.encodeIncInital(c, db, aux);
        // Rebuilds a plain constraint from c as it stands at the call. c is captured by reference,
        // so after a step the getters give the new bound and the expected side moves along with
        // the clauses.
        auto current = [&] {
            PBL::PBConstraint p(c.getWeightedLiterals(), c.getComparator(), c.getLeq(), c.getGeq());
            p.addConditionals(c.getConditionals());
            return p;
        };
        EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), 7, current()));
        for (const auto& [upper, bound] : row.steps) {
            SCOPED_TRACE(bound);
            if (upper)
                c.encodeNewLeq(bound, db, aux);
            else
                c.encodeNewGeq(bound, db, aux);
            EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), 7, current()));
        }
    }
}

// The rule under test is that out[j] stands for at least j + 1 true inputs. INPUT_TO_OUTPUT makes
// enough true inputs force the output, OUTPUT_TO_INPUT makes a true output demand the inputs, and
// BOTH does both.
TEST(pbl_cardinality_networks, sorters_and_mergers_count_exactly) {
    using PBL::Sorting::Impl_Dir;
    auto cfg = std::make_shared<PBConfigClass>();
    using build_fn = std::function<void(const std::vector<int32_t>&, ClauseDatabase&, AuxVarManager&,
                                        std::vector<int32_t>&, Impl_Dir)>;
    const int k = 4;
    const std::vector<std::pair<const char*, build_fn>> builders{
        {"sort", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) { PBL::Sorting::sort(k, x, db, aux, out, d); }},
        {"direct", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) {
             PBL::Sorting::direct_sorter(k, x, db, aux, out, d);
         }},
        {"counter", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) {
             PBL::Sorting::counter_sorter(k, x, db, aux, out, d);
         }},
        {"recursive", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) {
             PBL::Sorting::recursive_sorter(k, x, db, aux, out, d);
         }},
        {"direct merger", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) {
             // A merger works on sides that are already sorted, so the 7 inputs are split 3 and 4
             // and sorted first. Those sorts use BOTH whatever d is, which leaves the merger's own
             // direction as the one under test.
             std::vector<int32_t> a, b, sa, sb;
             for (size_t i = 0; i < x.size(); ++i) (i < 3 ? a : b).push_back(x[i]);
             PBL::Sorting::sort(k, a, db, aux, sa, Impl_Dir::BOTH);
             PBL::Sorting::sort(k, b, db, aux, sb, Impl_Dir::BOTH);
             PBL::Sorting::direct_merger(k, sa, sb, db, aux, out, d);
         }},
        {"recursive merger", [&](auto& x, auto& db, auto& aux, auto& out, Impl_Dir d) {
             std::vector<int32_t> a, b, sa, sb;
             for (size_t i = 0; i < x.size(); ++i) (i < 4 ? a : b).push_back(x[i]);
             PBL::Sorting::sort(k, a, db, aux, sa, Impl_Dir::BOTH);
             PBL::Sorting::sort(k, b, db, aux, sb, Impl_Dir::BOTH);
             PBL::Sorting::recursive_merger(k, sa, static_cast<int>(sa.size()), sb, static_cast<int>(sb.size()), db, aux,
                                            out, d);
         }},
    };
    const int n = 7;
    std::vector<int32_t> inputs;
    for (int i = 1; i <= n; ++i) inputs.push_back(i);
    for (const auto& [name, build] : builders) {
        for (Impl_Dir dir : {Impl_Dir::INPUT_TO_OUTPUT, Impl_Dir::OUTPUT_TO_INPUT, Impl_Dir::BOTH}) {
            // The names are compared as std::string, because == on two const char* values would
            // compare addresses.
            const bool direct_only_up = std::string(name) == "direct" || std::string(name) == "counter" ||
                                        std::string(name) == "direct merger";
            if (direct_only_up && dir != Impl_Dir::INPUT_TO_OUTPUT) continue;
            SCOPED_TRACE(std::string(name) + " dir " + std::to_string(static_cast<int>(dir)));
            VectorClauseDatabase db(cfg);
            AuxVarManager aux(n + 1);
            std::vector<int32_t> out;
            build(inputs, db, aux, out, dir);
            ASSERT_EQ(out.size(), static_cast<size_t>(k));
            for (int j = 0; j < k; ++j) {
                if (dir != Impl_Dir::OUTPUT_TO_INPUT) {  // not out[j] bounds the count below j + 1
                    // Works on a copy, so the added unit clause doesn't carry over to the next
                    // output. With j = 1, setting out[1] false must leave exactly the assignments
                    // with at most one true input.
                    clause_list cl = db.getClauses();
                    cl.push_back({-out[static_cast<size_t>(j)]});
                    EXPECT_TRUE(pb_oracle::equivalent(cl, n, pb_oracle::leq(pb_oracle::ones(n), j)));
                }
                if (dir != Impl_Dir::INPUT_TO_OUTPUT) {  // out[j] needs j + 1 true inputs
                    clause_list cl = db.getClauses();
                    cl.push_back({out[static_cast<size_t>(j)]});
                    EXPECT_TRUE(pb_oracle::equivalent(cl, n, pb_oracle::geq(pb_oracle::ones(n), j + 1)));
                }
            }
        }
    }
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(3);
    std::vector<int32_t> out;
    // With a single output the sorter is an OR: 3 is the first auxiliary, and either true input
    // forces it. Nothing follows from 3 being true, as one direction was asked for.
    PBL::Sorting::sort(1, {1, 2}, db, aux, out, Impl_Dir::INPUT_TO_OUTPUT);
    EXPECT_EQ(db.getClauses(), (clause_list{{-1, 3}, {-2, 3}}));
    // out still holds the previous result, so this also checks that zero outputs clear it.
    PBL::Sorting::sort(0, {1, 2}, db, aux, out, Impl_Dir::BOTH);
    EXPECT_TRUE(out.empty());
    // With one side empty, merge hands back the other side whole: three literals come out though
    // one was asked for. A caller can't take the first argument as the length of the result.
    PBL::Sorting::merge(1, {}, {5, 6, 7}, db, aux, out, Impl_Dir::BOTH);
    EXPECT_EQ(out, (std::vector<int32_t>{5, 6, 7}));
}

// The cost tables the constructions choose by hold the clause counts of really building them.
TEST(pbl_cardinality_networks, cost_tables_hold_built_clause_counts) {
    using PBL::Sorting::Impl_Dir;
    auto cfg = std::make_shared<PBConfigClass>();
    // Returns the number of clauses a real build produces on variables 1 to inputs. Counter and
    // auxiliaries are new per call, so builds don't mix.
    auto built = [&](int inputs, const std::function<void(const std::vector<int32_t>&, ClauseDatabase&,
                                                          AuxVarManager&, std::vector<int32_t>&)>& build) {
        CountingClauseDatabase counter(cfg);
        AuxVarManager aux(inputs + 1);
        std::vector<int32_t> x, out;
        for (int i = 1; i <= inputs; ++i) x.push_back(i);
        build(x, counter, aux, out);
        return counter.getNumberOfClauses();
    };
    // Output counts these tables have not met elsewhere in the process; one direction each.
    struct row {
        int m;
        Impl_Dir dir;
        std::vector<int> sizes;
    };
    const std::vector<row> rows{{5, Impl_Dir::INPUT_TO_OUTPUT, {3, 9, 24, 57, 101, 140}},
                                {11, Impl_Dir::INPUT_TO_OUTPUT, {12, 40, 99, 180}},
                                {6, Impl_Dir::BOTH, {4, 17, 64}},
                                {9, Impl_Dir::OUTPUT_TO_INPUT, {10, 33}}};
    for (const auto& r : rows) {
        for (int n : r.sizes) {
            SCOPED_TRACE("m " + std::to_string(r.m) + " n " + std::to_string(n) + " dir " +
                         std::to_string(static_cast<int>(r.dir)));
            // l is the split point. The guard keeps both parts non-empty if a smaller size is
            // added to the table: n = 2 would give n / 3 = 0.
            for (int l : {1, n / 3, n / 2, n - 1}) {
                if (l < 1 || l >= n) continue;
                const int64_t v = PBL::Sorting::recursive_sorter_value(r.m, n, l, r.dir);
                EXPECT_EQ(v, built(n, [&](auto& x, auto& db, auto& aux, auto& out) {
                              PBL::Sorting::recursive_sorter(r.m, l, x, db, aux, out, r.dir);
                          }));
            }
            // The overload without l leaves the split to the network code, so prediction and build
            // have to choose alike. This check and the merger check run for INPUT_TO_OUTPUT rows
            // only.
            if (r.dir != Impl_Dir::INPUT_TO_OUTPUT) continue;
            EXPECT_EQ(PBL::Sorting::recursive_sorter_value(r.m, n, r.dir), built(n, [&](auto& x, auto& db, auto& aux, auto& out) {
                          PBL::Sorting::recursive_sorter(r.m, x, db, aux, out, r.dir);
                      }));
            for (int a : {1, n / 2, n}) {
                // The side lengths add up to n + 1: n = 9 with a = 4 gives b = 6. k is capped at
                // that sum, so m = 5 with n = 3 asks for 4 outputs. The sides are not sorted,
                // which is enough because clauses are counted here, not solved.
                const int b = n + 1 - a;
                const int k = std::min(r.m, a + b);
                EXPECT_EQ(PBL::Sorting::recursive_merger_value(k, a, b, r.dir), built(a + b, [&](auto& x, auto& db, auto& aux, auto& out) {
                              const std::vector<int32_t> xa(x.begin(), x.begin() + a), xb(x.begin() + a, x.end());
                              PBL::Sorting::recursive_merger(k, xa, a, xb, b, db, aux, out, r.dir);
                          }));
            }
        }
    }
}

TEST(pbl_dispatcher, print_used_encodings_names_each_encoder) {
    pb_log_capture::scope log;
    const auto pb = pb_oracle::leq({{1, 2}, {2, 3}, {3, 1}, {4, 2}}, 4);
    const auto amk = pb_oracle::leq(pb_oracle::ones(5), 2);
    const auto amo = pb_oracle::leq(pb_oracle::ones(5), 1);
    // Each row sets one encoder field and pairs it with a constraint of the class that the field
    // governs; otherwise the setting would not decide which encoder logs its line.
    const std::vector<std::tuple<std::function<void(PBConfigClass&)>, PBL::PBConstraint, const char*>> table{
        {[](PBConfigClass& c) { c.pb_encoder = PB2CNF_PB_Encoder::BDD; }, pb, "c encode with BDD encoding"},
        {[](PBConfigClass& c) { c.pb_encoder = PB2CNF_PB_Encoder::SWC; }, pb, "c encode with SWC"},
        {[](PBConfigClass& c) { c.pb_encoder = PB2CNF_PB_Encoder::SORTINGNETWORKS; }, pb,
         "c encode with sorting networks"},
        {[](PBConfigClass& c) { c.pb_encoder = PB2CNF_PB_Encoder::ADDER; }, pb, "c encode with adder"},
        {[](PBConfigClass& c) { c.pb_encoder = PB2CNF_PB_Encoder::BINARY_MERGE; }, pb,
         "c encode with binary merge encoding"},
        {[](PBConfigClass& c) { c.amk_encoder = PB2CNF_AMK_Encoder::CARD; }, amk, "c encode with card"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::NESTED; }, amo, "c encode with nested amo encoder"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::BDD; }, amo, "c encode with BDD Seq Amo"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::BIMANDER; }, amo, "c encode with bimander amo"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::COMMANDER; }, amo,
         "c encode with command encoder amo"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::KPRODUCT; }, amo, "c encode with k-product amo"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::BINARY; }, amo, "c encode with binary amo"},
        {[](PBConfigClass& c) { c.amo_encoder = PB2CNF_AMO_Encoder::PAIRWISE; }, amo, "c encode with naive amo encoder"},
    };
    for (const auto& [set, constraint, line] : table) {
        SCOPED_TRACE(line);
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->print_used_encodings = true;
        set(*cfg);
        PB2CNF pb2cnf(cfg);
        VectorClauseDatabase db(cfg);
        AuxVarManager aux(6);
        const std::string out = log.lines([&] { pb2cnf.encode2(constraint, db, aux); });
        // The match includes the end of the bracketed prefix and the newline, so the whole message
        // must agree. Searching for the bare text would also accept a longer message that contains
        // it.
        EXPECT_TRUE(out.find(std::string("] ") + line + "\n") != std::string::npos) << out;
    }
    const std::vector<std::pair<PB2CNF_PB_Encoder, const char*>> incremental{
        {PB2CNF_PB_Encoder::SWC, "c encode incremental with SWC"},
        {PB2CNF_PB_Encoder::ADDER, "c encode incremental with adder"},
        {PB2CNF_PB_Encoder::BEST, "c encode incremental with card"},
    };
    for (const auto& [encoder, line] : incremental) {
        SCOPED_TRACE(line);
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->print_used_encodings = true;
        cfg->pb_encoder = encoder;
        PB2CNF pb2cnf(cfg);
        VectorClauseDatabase db(cfg);
        AuxVarManager aux(6);
        IncPBConstraint c = encoder == PB2CNF_PB_Encoder::BEST
                                ? IncPBConstraint(pb_oracle::ones(5), PBL::LEQ, 3)
                                : IncPBConstraint(std::vector<WeightedLit>{{1, 2}, {2, 3}, {3, 1}}, PBL::LEQ, 4);
        const std::string out = log.lines([&] { pb2cnf.encodeIncInital(c, db, aux); });
        EXPECT_TRUE(out.find(line) != std::string::npos) << out;
        // The incremental adder's line has the word "incremental" in the middle and so doesn't
        // contain this text. A hit would mean that the plain adder had logged as well.
        EXPECT_TRUE(out.find("c encode with adder") == std::string::npos);
    }
}

TEST(pbl_dispatcher, bound_of_int32_max_is_encoded) {
    // 2^31 - 1 is a real bound, and the weight sum overflows 32 bits.
    const int64_t big = 2147483647;
    // The weights add up to 3 * 2147483647 = 6442450941. x1 alone and x3 with x4 hit the bound
    // exactly, while x1 with x4 exceeds it by one, so a result that is off by one shows up.
    const auto c = pb_oracle::leq({{1, big}, {2, big}, {3, big - 1}, {4, 1}}, big);
    for (auto e : {PB2CNF_PB_Encoder::SORTINGNETWORKS, PB2CNF_PB_Encoder::BDD, PB2CNF_PB_Encoder::ADDER,
                   PB2CNF_PB_Encoder::BINARY_MERGE, PB2CNF_PB_Encoder::BEST}) {
        SCOPED_TRACE(static_cast<int>(e));
        auto cfg = std::make_shared<PBConfigClass>();
        cfg->pb_encoder = e;
        EXPECT_TRUE(dispatches_exactly(cfg, c));
        // The upper bound 2147483650 no longer fits a signed 32-bit integer. x1 with x3 lands
        // exactly on it, and x1 alone on the lower bound.
        EXPECT_TRUE(dispatches_exactly(cfg, pb_oracle::both({{1, big}, {2, big}, {3, 3}, {4, big - 2}}, big, big + 3)));
    }
}

TEST(pbl_dispatcher, network_encoder_estimates) {
    auto cfg = std::make_shared<PBConfigClass>();
    // The first two arguments repeat what the literals imply: the weight sum 4 + 3 + 3 = 10 and
    // the largest weight 4. They are written by hand, so they must change along with the weights.
    const SimplePBConstraint pb(10, 4, PB, {{1, 4}, {2, 3}, {3, 3}}, PBL::LEQ, 6);
    const SimplePBConstraint two(10, 4, PB, {{1, 4}, {2, 3}, {3, 3}}, PBL::BOTH, 6, 2);
    EXPECT_EQ(SortingNetworks(cfg).encodingValue(pb), 999999);
    EXPECT_EQ(BinaryMerge(cfg).encodingValue(two), -1);
    EXPECT_EQ(BinaryMerge(cfg).encodingValue(pb), 3 * 3 * 3 * 2);
    std::shared_ptr<IncSimplePBConstraint> none;
    EXPECT_EQ(SortingNetworks(cfg).encodingValue(none), -1);

    // The cardinality estimate is the exact clause count below the budget and the rough one above.
    CardEncoding card(cfg);
    const SimplePBConstraint amk(5, 1, AMK, pb_oracle::ones(5), PBL::LEQ, 2);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(6);
    card.encode(amk, db, aux);
    EXPECT_EQ(card.encodingValue(amk), static_cast<int64_t>(db.getClauses().size()));
    // card shares cfg, so the lower budget reaches the encoder that already exists.
    cfg->max_clauses_per_constraint = 10;
    EXPECT_EQ(card.encodingValue(amk), 5 * 3 * 3);
}

TEST(pbl_dispatcher, sorting_network_base_search) {
    auto cfg = std::make_shared<PBConfigClass>();
    SortingNetworks sn(cfg);
    // The expected costs add up the remainders of each level and what is left at the top. For 9,
    // 9, 3 the first division by 3 leaves no remainder and gives 3, 3, 1; the second leaves 1 and
    // gives 1, 1, 0. The cost is 1 + 2 = 3.
    const std::vector<std::tuple<std::vector<int64_t>, std::vector<int>, int64_t>> table{
        {{1, 1, 1, 1, 1}, {}, 5},         // unit weights: one sorter, no split
        {{8, 8, 8, 8}, {2, 2, 2}, 4},     // halving until the weights are 1
        {{9, 9, 3}, {3, 3}, 3},
        {{}, {}, 0},
    };
    for (const auto& [weights, base, cost] : table) {
        // Starts at the largest value, so that the first cost found can replace it.
        int64_t best_cost = INT64_MAX;
        std::vector<int> current, best;
        sn.optimizeBase(weights, 0, 0, current, best_cost, best);
        EXPECT_EQ(best, base);
        EXPECT_EQ(best_cost, cost);
    }
}
