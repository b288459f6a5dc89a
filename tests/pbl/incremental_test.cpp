/*
 * Checks how an encoded constraint takes tighter bounds: incremental data is attached to a simple
 * constraint, new bounds go in through encodeNewLeq or encodeNewGeq, and the clauses added to the
 * database are compared. The simple constraint is exercised on its own and through the caller's
 * constraint that the pre-encoder turned into it. Construction, text output and copying are
 * covered as well.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pbl/clause_database.h"
#include "pbl/incremental.h"
#include "pbl/pre_encoder.h"
#include "pb_oracle.h"

using PBL::WeightedLit;
using pb_oracle::clause_list;

TEST(pbl_incremental, constructors_and_copies) {
    // A single bound given with BOTH is taken as the lower one and the upper stays 0; with two
    // bounds, the upper comes first.
    IncPBConstraint both(std::vector<WeightedLit>{{1, 1}}, PBL::BOTH, 5);
    EXPECT_EQ(both.getGeq(), 5);
    EXPECT_EQ(both.getLeq(), 0);
    std::string s;
    IncPBConstraint t(std::vector<WeightedLit>{{1, 3}, {-2, 2}}, PBL::GEQ, 4);
    t.addConditional(5);
    t.to_string2(s);
    EXPECT_EQ(s, "[5,] => 3 x1, +2 -x2, >= 4,");
    EXPECT_EQ(t.getNonIncConstraint().getGeq(), 4);
    EXPECT_TRUE(t.getNonIncConstraint().getConditionals().empty());

    IncSimplePBConstraint src(3, 1, 0, AMK, {{1, 1}, {2, 1}, {3, 1}}, PBL::BOTH, 2, 0);
    // Moves the lower bound away from the constructed 0, which shows that a copy starts from the
    // current bound and shares the incremental data by pointer.
    src.lower_bound = 1;
    src.setIncrementalData(std::make_shared<IncrementalDontCare>());
    IncSimplePBConstraint copy(src);
    EXPECT_EQ(copy.initial_lower_bound, 1);
    EXPECT_EQ(copy.inc_data, src.inc_data);
}

TEST(pbl_incremental, simple_constraint_bounds) {
    auto cfg = std::make_shared<PBConfigClass>();
    AuxVarManager aux(10);
    {
        // l = 0 forces every literal false under the conditionals.
        VectorClauseDatabase db(cfg);
        IncSimplePBConstraint c(2, 1, 0, AMO, {{1, 1}, {2, 1}}, PBL::LEQ, 1);
        c.condition_literals = {7};
        std::vector<int32_t> lits{1, 2};
        c.setIncrementalData(std::make_shared<AMOIncrementalData>(lits));
        // A bound of 3 is looser than the present 1, so nothing is written and the bound stays.
        c.encodeNewLeq(3, db, aux);
        EXPECT_TRUE(db.getClauses().empty());
        EXPECT_EQ(c.getLeq(), 1);
        c.encodeNewLeq(0, db, aux);
        // Each clause carries the negated condition, so x1 and x2 are forced false only while 7
        // holds.
        EXPECT_EQ(db.getClauses(), (clause_list{{-1, -7}, {-2, -7}}));
        EXPECT_TRUE(db.getConditionals().empty());
    }
    {
        VectorClauseDatabase db(cfg);
        IncSimplePBConstraint c(2, 1, 0, AMO, {{1, 1}, {2, 1}}, PBL::BOTH, 1, 0);
        std::vector<int32_t> lits{1, 2};
        c.setIncrementalData(std::make_shared<AMOIncrementalData>(lits));
        c.encodeNewGeq(0, db, aux);
        EXPECT_EQ(c.getGeq(), 0);
        // The simple constraint does not filter a repeated lower bound, so the at-least-one clause
        // is written twice.
        c.encodeNewGeq(1, db, aux);
        c.encodeNewGeq(1, db, aux);
        EXPECT_EQ(db.getClauses(), (clause_list{{1, 2}, {1, 2}}));
        c.encodeNewGeq(2, db, aux);  // above the upper bound
        EXPECT_TRUE(db.isSetToUnsat());
        EXPECT_EQ(db.getClauses().back(), std::vector<int32_t>{});
    }
}

TEST(pbl_incremental, caller_constraint_only_tightens) {
    auto cfg = std::make_shared<PBConfigClass>();
    PreEncoder pre(cfg, nullptr);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(10);
    IncPBConstraint c(std::vector<WeightedLit>{{1, 1}, {2, 1}, {3, 1}}, PBL::LEQ, 1);
    auto s = pre.preEncodeIncPBConstraint(c, db);
    ASSERT_EQ(s->getType(), AMO);
    std::vector<int32_t> lits{1, 2, 3};
    // c is tightened through the simple constraint returned here, so the data must be attached
    // before the first new bound.
    s->setIncrementalData(std::make_shared<AMOIncrementalData>(lits));
    c.encodeNewLeq(0, db, aux);
    EXPECT_EQ(db.getClauses().size(), 3u);
    c.encodeNewLeq(0, db, aux);  // repeated bound adds nothing
    c.encodeNewLeq(1, db, aux);  // looser bound is ignored
    EXPECT_EQ(db.getClauses().size(), 3u);
    EXPECT_EQ(c.getLeq(), 0);
    c.encodeNewGeq(1, db, aux);  // no lower bound on an upper-bound constraint
    EXPECT_EQ(db.getClauses().size(), 3u);

    // The empty sum is 0 and meets 0 <= 0 <= 0, hence DONTCARE, yet a later bound of -1 must still
    // turn the database unsatisfiable.
    IncPBConstraint empty(std::vector<WeightedLit>{}, PBL::BOTH, 0, 0);
    auto e = pre.preEncodeIncPBConstraint(empty, db);
    ASSERT_EQ(e->getType(), DONTCARE);
    e->setIncrementalData(std::make_shared<IncrementalDontCare>());
    db.clearDatabase();
    empty.encodeNewLeq(-1, db, aux);
    EXPECT_TRUE(db.isSetToUnsat());
}
