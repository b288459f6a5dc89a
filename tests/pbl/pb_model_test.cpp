/*
 * Pins down the parts beneath the encoders: how a constraint reports bounds, sums and text, what a
 * fresh configuration holds, how clauses are stored, and how auxiliary variable numbers are handed
 * out. The tests share no state. Within one test the steps build on each other, because
 * conditionals, the unsat flag and freed numbers persist between calls, so reordering lines
 * changes the expected values.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pbl/clause_database.h"
#include "pbl/pb_config.h"
#include "pbl/pb_constraint.h"

using PBL::PBConstraint;
using PBL::WeightedLit;

TEST(pbl_model, constructors_bounds_and_sums) {
    std::vector<WeightedLit> t{{1, 3}, {-2, -2}, {3, 0}, {4, 5}};
    PBConstraint both(t, PBL::BOTH, 7);
    EXPECT_EQ(both.getLeq(), 7);
    EXPECT_EQ(both.getGeq(), 7);
    PBConstraint leq(t, PBL::LEQ, 7);
    // The side a comparator does not use reads 0, so a 0 here does not mean a real bound.
    EXPECT_EQ(leq.getGeq(), 0);
    PBConstraint geq(t, PBL::GEQ, 7);
    EXPECT_EQ(geq.getLeq(), 0);
    // Positive weights alone make the maximum, 3 + 5 = 8, and negative ones alone the minimum, -2.
    EXPECT_EQ(leq.getMaxSum(), 8);
    EXPECT_EQ(leq.getMinSum(), -2);
    EXPECT_EQ(PBConstraint().getMaxSum(), 0);

    // With two bounds the upper one is passed first: 2 <= sum <= 9.
    PBConstraint two(t, PBL::BOTH, 9, 2);
    two.addConditionals({5, -6});
    PBConstraint g = two.getGeqConstraint();
    EXPECT_EQ(g.getComparator(), PBL::GEQ);
    EXPECT_EQ(g.getGeq(), 2);
    EXPECT_EQ(g.getLeq(), 0);
    EXPECT_EQ(g.getConditionals(), (std::vector<int32_t>{5, -6}));
    EXPECT_EQ(two.getLeqConstraint().getLeq(), 9);

    // Equality looks at the literal and ignores the weight. The first ordering puts the heavier
    // weight first, the second the larger variable, where -4 counts as 4.
    EXPECT_TRUE(WeightedLit(3, 1) == WeightedLit(3, 9));
    EXPECT_TRUE(WeightedLit::compVariable_des(WeightedLit(1, 5), WeightedLit(2, 3)));
    EXPECT_TRUE(WeightedLit::compVariable_des_var(WeightedLit(-4, 1), WeightedLit(3, 1)));
}

TEST(pbl_model, text_forms) {
    std::string s;
    PBConstraint(std::vector<WeightedLit>{{1, 1}, {-2, 3}, {4, -2}}, PBL::BOTH, 5, 1).to_string2(s);
    EXPECT_EQ(s, "1 <= +x1+3x-2-2x4 <= 5");
    s.clear();
    PBConstraint(std::vector<WeightedLit>{{1, 1}}, PBL::LEQ, 0).to_string2(s);
    EXPECT_EQ(s, "+x1 <= 0");
    s = "keep";
    // Text is appended to the string, so a constraint without terms leaves it as it was.
    PBConstraint().to_string(s);
    EXPECT_EQ(s, "keep");
    s.clear();
    PBConstraint(std::vector<WeightedLit>{{1, 3}, {-2, 2}}, PBL::GEQ, 4).to_string(s);
    EXPECT_EQ(s, "[1, 3]  [-2, 2]  ");
    s.clear();
    SimplePBConstraint().to_string(s);
    EXPECT_EQ(s, "DONTCARE\n");
}

TEST(pbl_model, configuration_defaults) {
    PBConfigClass c;
    EXPECT_EQ(c.pb_encoder, PB2CNF_PB_Encoder::BEST);
    EXPECT_EQ(c.amk_encoder, PB2CNF_AMK_Encoder::BEST);
    EXPECT_EQ(c.amo_encoder, PB2CNF_AMO_Encoder::BEST);
    EXPECT_EQ(c.bimander_m_is, BIMANDER_M_IS::N_HALF);
    EXPECT_EQ(c.bimander_m, 3);
    EXPECT_EQ(c.k_product_minimum_lit_count_for_splitting, 10);
    EXPECT_EQ(c.k_product_k, 2);
    EXPECT_EQ(c.commander_encoding_k, 3);
    EXPECT_TRUE(c.binary_merge_no_support_for_single_bits);
    EXPECT_TRUE(c.use_real_robdds);
    EXPECT_FALSE(c.use_formula_cache || c.print_used_encodings || c.check_for_dup_literals ||
                 c.use_gac_binary_merge || c.use_recursive_bdd_test || c.use_watch_dog_encoding_in_binary_merger ||
                 c.just_approximate);
    EXPECT_EQ(c.approximate_max_value, 1000);
    EXPECT_EQ(c.max_clauses_per_constraint, 1000000);
}

TEST(pbl_clause_database, conditionals_duplicates_and_unsat) {
    auto cfg = std::make_shared<PBConfigClass>();
    VectorClauseDatabase db(cfg);
    // While conditionals are active, their negations are appended to each added clause, which then
    // holds as soon as one conditional is false. Popping them leaves stored clauses unchanged.
    db.addConditionals({5, 6});
    db.add_clause({1, 2});
    db.popConditionals(2);
    db.add_clause({1, 2});
    EXPECT_EQ(db.getClauses(), (std::vector<std::vector<int32_t>>{{1, 2, -5, -6}, {1, 2}}));

    // The database sees this change through the shared configuration. Just neighbouring repeats
    // collapse: {1, 1, 2, 1} becomes {1, 2, 1}, and the appended -5 merges with the -5 already at
    // the end.
    cfg->check_for_dup_literals = true;
    db.clearDatabase();
    db.add_clause({1, 1, 2, 1});
    db.addConditional(5);
    db.add_clause({3, -5});
    EXPECT_EQ(db.getClauses(), (std::vector<std::vector<int32_t>>{{1, 2, 1}, {3, -5}}));
    cfg->check_for_dup_literals = false;

    db.clearDatabase();
    EXPECT_FALSE(db.isSetToUnsat());
    // Conditional 5 survived the clearing, so the contradiction is written as {-5}; without
    // conditionals it is the empty clause. The flag is set in both cases.
    db.addUnsat();
    EXPECT_TRUE(db.isSetToUnsat());
    EXPECT_EQ(db.getClauses(), (std::vector<std::vector<int32_t>>{{-5}}));
    db.popConditionals(1);
    db.addUnsat();
    EXPECT_EQ(db.getClauses().back(), std::vector<int32_t>{});
    std::string s;
    db.ClauseDatabase::to_string(s);
    EXPECT_EQ(s, "0");
    db.deleteIsSetToUnsatFlag();
    EXPECT_FALSE(db.isSetToUnsat());

    VectorClauseDatabase shown;
    shown.add_clause({1, -2});
    shown.add_clause({3});
    EXPECT_EQ(shown.printFormula(), " 1 -2 0\n 3 0\n");
    s.clear();
    shown.to_string(s);
    EXPECT_EQ(s, "1 -2 0\n3 0\n");

    CountingClauseDatabase counter(cfg);
    counter.add_clause({1});
    counter.addUnsat();
    EXPECT_EQ(counter.getNumberOfClauses(), 2);
    // Clearing resets the count but not the unsat flag.
    counter.clearDataBase();
    EXPECT_EQ(counter.getNumberOfClauses(), 0);
    EXPECT_TRUE(counter.isSetToUnsat());
}

TEST(pbl_aux_var_manager, hands_out_reuses_and_remembers) {
    AuxVarManager aux(10);
    EXPECT_EQ(aux.getVariable(), 10);
    EXPECT_EQ(aux.getVariable(), 11);
    EXPECT_EQ(aux.getBiggestReturnedAuxVar(), 11);
    // A freed number is reused before a new one is taken, and the biggest returned number stays at
    // 11.
    aux.freeVariable(10);
    EXPECT_EQ(aux.getVariable(), 10);
    EXPECT_EQ(aux.getBiggestReturnedAuxVar(), 11);

    AuxVarManager pool(20);
    pool.freeVariables(12, 14);
    // The reset also drops freed numbers from 13 up; otherwise 13 could be handed out twice.
    pool.resetAuxVarsTo(13);
    EXPECT_EQ(pool.freed_variables, (std::set<int32_t>{12}));
    EXPECT_EQ(pool.getVariable(), 12);
    EXPECT_EQ(pool.getVariable(), 13);
    pool.freeVariables(7, 5);
    EXPECT_TRUE(pool.freed_variables.empty());

    std::vector<int32_t> seen;
    pool.startRememberReturnedVariables(&seen);
    pool.getVariable();
    pool.getVariable();
    pool.stopRememerReturnedVariables();
    pool.getVariable();
    EXPECT_EQ(seen, (std::vector<int32_t>{14, 15}));
    pool.freeVariables2(seen);
    EXPECT_EQ(pool.getVariable(), 14);
}
