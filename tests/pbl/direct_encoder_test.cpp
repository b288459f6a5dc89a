/*
 * Checks that the clauses written by each direct encoder mean the same as the constraint they came
 * from. A constraint goes through an encoder into a clause database, with auxiliary variables
 * numbered above its own, and pb_oracle then compares the clauses with the constraint. Other tests
 * pin exact clause lists and size estimates, because equivalence alone would not notice a changed
 * encoding. The last part encodes once, tightens the bounds step by step and compares again after
 * each step. Encoders keep a shared pointer to their configuration, so changing it later also
 * affects existing encoders.
 */
#include <gtest/gtest.h>

#include <memory>

#include "pbl/adder_encoder.h"
#include "pbl/amo_encoders.h"
#include "pbl/bdd_encoder.h"
#include "pbl/swc_encoder.h"
#include "pb_encoder_harness.h"

using PBL::WeightedLit;
using pb_oracle::clause_list;

namespace {

// One encoder under test. make builds it on a given configuration, and amo_only restricts it to
// constraints classified as AMO, since such an encoder cannot express general weights or bounds.
struct encoder_row {
    const char* name;
    std::function<std::unique_ptr<Encoder>(const std::shared_ptr<PBConfigClass>&)> make;
    bool amo_only;
};

template <class E>
encoder_row row(const char* name, bool amo_only) {
    return {name, [](const std::shared_ptr<PBConfigClass>& c) { return std::unique_ptr<Encoder>(new E(c)); }, amo_only};
}

std::vector<encoder_row> direct_encoders() {
    return {row<BDD_Encoder>("bdd", false),          row<SWC_Encoder>("swc", false),
            row<AdderEncoding>("adder", false),      row<AMO_Encoder>("nested", true),
            row<BDD_Seq_Amo>("sequential", true),    row<Naive_amo_encoder>("pairwise", true),
            row<Bimander_amo_encoding>("bimander", true), row<commander_encoding>("commander", true),
            row<k_Product>("k-product", true),       row<Binary_AMO_Encoder>("binary", true)};
}

// Every encoder on every constraint whose class it takes; each must have taken one at least.
void check_all(const std::vector<pb_oracle::named_constraint>& constraints,
               const std::function<void(PBConfigClass&)>& tune = {}) {
    for (const auto& er : direct_encoders()) {
        SCOPED_TRACE(er.name);
        // Each encoder gets a fresh configuration, and tune runs before the encoder is built, so
        // settings read in a constructor take effect too.
        auto cfg = std::make_shared<PBConfigClass>();
        if (tune) tune(*cfg);
        auto enc = er.make(cfg);
        int checked_count = 0;
        for (const auto& nc : constraints) {
            SCOPED_TRACE(nc.name);
            bool checked = false;
            EXPECT_TRUE(pb_oracle::encodes_exactly(
                nc.constraint, cfg, [&](PBTYPE t) { return !er.amo_only || t == AMO; },
                [&](const SimplePBConstraint& p, ClauseDatabase& db, AuxVarManager& aux) { enc->encode(p, db, aux); },
                &checked));
            checked_count += checked;
        }
        // Without this an encoder whose class never occurs in the list would pass with nothing
        // tested.
        EXPECT_GT(checked_count, 0);
    }
}

// first_aux must lie above every variable of c, conditionals included. Otherwise an auxiliary
// variable would coincide with a real one and change the meaning of the clauses.
clause_list encode_simple(Encoder& enc, const SimplePBConstraint& c, int first_aux) {
    VectorClauseDatabase db(enc.config);
    AuxVarManager aux(first_aux);
    enc.encode(c, db, aux);
    return db.getClauses();
}

// The first two constructor arguments are the sum of the weights and the largest weight, here n
// and 1. With exactly set, the bounds 1 and 1 also demand at least one true literal.
SimplePBConstraint amo_of(int n, bool exactly = false) {
    return exactly ? SimplePBConstraint(n, 1, AMO, pb_oracle::ones(n), PBL::BOTH, 1, 1)
                   : SimplePBConstraint(n, 1, AMO, pb_oracle::ones(n), PBL::LEQ, 1);
}

}  // namespace

TEST(pbl_direct_encoders, constraint_table_is_encoded_equivalently) { check_all(pb_oracle::constraint_table()); }

TEST(pbl_direct_encoders, random_constraints_are_encoded_equivalently) {
    auto constraints = pb_oracle::random_constraints(11, 60, 7);
    // The random set need not contain an at-most-one constraint, and the AMO-only encoders must
    // each take at least one.
    constraints.push_back({"amo", pb_oracle::leq(pb_oracle::ones(6), 1)});
    check_all(constraints);
}

// The switches may change which clauses are written but not their meaning, so only equivalence is
// checked.
TEST(pbl_direct_encoders, variant_switches_stay_equivalent) {
    check_all(pb_oracle::constraint_table(), [](PBConfigClass& c) {
        c.use_real_robdds = false;
        c.use_recursive_bdd_test = true;
        c.bimander_m_is = BIMANDER_M_IS::N_SQRT;
        c.commander_encoding_k = 2;
        c.k_product_minimum_lit_count_for_splitting = 3;
        c.k_product_k = 3;
    });
    check_all(pb_oracle::constraint_table(), [](PBConfigClass& c) {
        c.bimander_m_is = BIMANDER_M_IS::FIXED;
        c.bimander_m = 9;
        c.k_product_minimum_lit_count_for_splitting = 0;
        c.check_for_dup_literals = true;
    });
}

// The values make no workable split: groups of one literal never reduce the number of commanders,
// and a product with no dimension or zero groups has nowhere to place a literal. The encoders must
// still give a usable estimate and a correct encoding.
TEST(pbl_direct_encoders, out_of_domain_parameters_are_clamped) {
    auto cfg = std::make_shared<PBConfigClass>();
    cfg->commander_encoding_k = 1;
    cfg->k_product_k = 0;
    cfg->k_product_minimum_lit_count_for_splitting = 0;
    cfg->bimander_m_is = BIMANDER_M_IS::FIXED;
    cfg->bimander_m = 0;
    commander_encoding commander(cfg);
    k_Product kproduct(cfg);
    Bimander_amo_encoding bimander(cfg);
    for (Encoder* e : std::initializer_list<Encoder*>{&commander, &kproduct, &bimander}) {
        for (bool exactly : {false, true}) {
            const SimplePBConstraint c = amo_of(7, exactly);
            EXPECT_GE(e->encodingValue(c), 0);
            EXPECT_TRUE(pb_oracle::equivalent(encode_simple(*e, c, 8), 7, c));
        }
    }
}

TEST(pbl_direct_encoders, huge_group_and_dimension_counts_stay_small) {
    auto cfg = std::make_shared<PBConfigClass>();
    cfg->bimander_m_is = BIMANDER_M_IS::FIXED;
    cfg->bimander_m = 1 << 30;  // far more groups than literals: only the codes grow
    cfg->k_product_k = 1 << 30;  // far more dimensions than a grid of 6 cells needs
    cfg->k_product_minimum_lit_count_for_splitting = 2;
    Bimander_amo_encoding bimander(cfg);
    k_Product kproduct(cfg);
    const SimplePBConstraint c = amo_of(6, true);
    EXPECT_TRUE(pb_oracle::equivalent(encode_simple(bimander, c, 7), 6, c));
    EXPECT_TRUE(pb_oracle::equivalent(encode_simple(kproduct, c, 7), 6, c));
}

TEST(pbl_direct_encoders, exactly_one_and_conditionals) {
    auto cfg = std::make_shared<PBConfigClass>();
    for (const auto& er : direct_encoders()) {
        SCOPED_TRACE(er.name);
        auto enc = er.make(cfg);
        for (int n : {2, 3, 6, 8}) {
            SimplePBConstraint c = amo_of(n, true);
            // The conditional takes number n + 1, so the comparison covers n + 1 variables and the
            // auxiliary ones start at n + 2.
            c.addConditional(n + 1);
            EXPECT_TRUE(pb_oracle::equivalent(encode_simple(*enc, c, n + 2), n + 1, c));
        }
    }
}

TEST(pbl_direct_encoders, fixed_clause_lists) {
    auto cfg = std::make_shared<PBConfigClass>();
    Naive_amo_encoder pairwise(cfg);
    EXPECT_EQ(encode_simple(pairwise, amo_of(4), 5),
              (clause_list{{-1, -2}, {-1, -3}, {-1, -4}, {-2, -3}, {-2, -4}, {-3, -4}}));
    EXPECT_EQ(pairwise.encodingValue(amo_of(4)), 10);

    AMO_Encoder nested(cfg);
    // Auxiliary variable 6 splits the literals into (1, 2, 6) and (3, 4, 5, -6), each encoded
    // pairwise: 3 + 6 = 9 clauses. If 6 is true, 1 and 2 are false; if it is false, 3, 4 and 5
    // are.
    EXPECT_EQ(encode_simple(nested, amo_of(5), 6),
              (clause_list{{-1, -2}, {-1, -6}, {-2, -6}, {-3, -4}, {-3, -5}, {-3, 6}, {-4, -5}, {-4, 6}, {-5, 6}}));
    EXPECT_EQ(AMO_Encoder::clauseCount(5), 9);

    BDD_Seq_Amo sequential(cfg);
    EXPECT_EQ(encode_simple(sequential, amo_of(2), 3), (clause_list{{3, -1}, {-3, -2}}));

    Binary_AMO_Encoder binary(cfg);
    // Variables 4 and 5 form a two-bit code: 2 needs both true, 3 needs 4 false and 5 true.
    // Literal 1 needs only 5 false, which already separates it from the other two, so it saves a
    // clause.
    EXPECT_EQ(encode_simple(binary, amo_of(3), 4), (clause_list{{-1, -5}, {-2, 4}, {-2, 5}, {-3, -4}, {-3, 5}}));

    commander_encoding commander(cfg);
    // Three literals fit into one group, so no commander variable appears: three pairs, then the
    // clause asking for at least one.
    EXPECT_EQ(encode_simple(commander, amo_of(3, true), 4), (clause_list{{-1, -2}, {-1, -3}, {-2, -3}, {1, 2, 3}}));

    BDD_Encoder bdd(cfg);
    const SimplePBConstraint two(2, 1, AMO, pb_oracle::ones(2), PBL::LEQ, 1);
    // Variable 3 is the constant true and 4 the root. Asserting the root leaves "not both 1 and
    // 2".
    EXPECT_EQ(encode_simple(bdd, two, 3), (clause_list{{3}, {-2, -1, -4}, {4}}));
    const SimplePBConstraint always(3, 1, AMK, pb_oracle::ones(3), PBL::LEQ, 3);
    // Three literals can't exceed 3, so the root is the constant itself and is asserted a second
    // time.
    EXPECT_EQ(encode_simple(bdd, always, 4), (clause_list{{4}, {4}}));
    const SimplePBConstraint impossible(3, 1, AMK, pb_oracle::ones(3), PBL::BOTH, 3, 4);
    // At least 4 out of three literals is impossible, so the root is the negated constant, which
    // contradicts the first clause.
    EXPECT_EQ(encode_simple(bdd, impossible, 4), (clause_list{{4}, {-4}}));
}

TEST(pbl_direct_encoders, bdd_budget) {
    auto cfg = std::make_shared<PBConfigClass>();
    BDD_Encoder bdd(cfg);
    std::vector<WeightedLit> t;
    for (int i = 1; i <= 12; ++i) t.emplace_back(i, 100 + 7 * i);
    // The weights 107 to 184 are all different and sum to 1746, so the diagram shares few nodes
    // and is big enough to be cut off.
    const SimplePBConstraint c(1746, 184, PB, t, PBL::LEQ, 700);
    const int64_t full = bdd.encodingValue(c);
    ASSERT_GT(full, 10);
    EXPECT_FALSE(bdd.wasToBig());
    cfg->max_clauses_per_constraint = full / 2;
    // Half the needed budget stops the estimate, reported as -1 and by wasToBig. The larger budget
    // afterwards shows that an aborted run leaves nothing behind and that the estimate equals the
    // real clause count.
    EXPECT_EQ(bdd.encodingValue(c), -1);
    EXPECT_TRUE(bdd.wasToBig());
    cfg->max_clauses_per_constraint = 1000000;
    EXPECT_EQ(static_cast<int64_t>(encode_simple(bdd, c, 13).size()), full);
}

TEST(pbl_direct_encoders, estimates) {
    auto cfg = std::make_shared<PBConfigClass>();
    const SimplePBConstraint pb(10, 4, PB, {{1, 4}, {2, 3}, {3, 3}}, PBL::LEQ, 6);
    EXPECT_EQ(SWC_Encoder(cfg).encodingValue(pb), 2 * 3 * 6);
    EXPECT_EQ(AdderEncoding(cfg).encodingValue(pb), 999999);
    EXPECT_EQ(BDD_Seq_Amo(cfg).encodingValue(amo_of(5)), 11);
    EXPECT_EQ(Binary_AMO_Encoder(cfg).encodingValue(amo_of(5)), 15);
    EXPECT_EQ(AdderEncoding(cfg).valueFunction(12, 5), 12);
    // A typed pointer is needed to select the overload for incremental constraints. It is null,
    // and the encoder has to answer -1 without looking into it.
    std::shared_ptr<IncSimplePBConstraint> inc;
    EXPECT_EQ(Naive_amo_encoder(cfg).encodingValue(inc), -1);
}

namespace {

// Encodes c incrementally with enc, then tightens it step by step; after every step the clauses
// must mean exactly the constraint with the current bounds.
void check_incremental(Encoder& enc, IncPBConstraint c, const std::vector<std::pair<bool, int64_t>>& steps) {
    // The highest variable among literals and conditionals. Signs are dropped, so -3 counts as 3,
    // and auxiliary variables start just above.
    const int n = [&] {
        int m = 0;
        for (const auto& t : c.getWeightedLiterals()) m = std::max(m, std::abs(t.lit));
        for (int32_t l : c.getConditionals()) m = std::max(m, std::abs(l));
        return m;
    }();
    VectorClauseDatabase db(enc.config);
    AuxVarManager aux(n + 1);
    PreEncoder pre(enc.config, nullptr);
    auto simple = pre.preEncodeIncPBConstraint(c, db);
    // A constraint that simplifies to nothing would leave no encoding to tighten. The later steps
    // also need inc_data, which the encoder has to fill in.
    ASSERT_NE(simple->getType(), DONTCARE);
    enc.encode(simple, db, aux);
    ASSERT_TRUE(simple->inc_data);
    // Rebuilds the expected constraint from the bounds c reports now, so the bounds kept in c are
    // tested along with the clauses.
    auto current = [&] {
        PBL::PBConstraint p(c.getWeightedLiterals(), c.getComparator(), c.getLeq(), c.getGeq());
        p.addConditionals(c.getConditionals());
        return p;
    };
    EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), n, current()));
    for (const auto& [upper, bound] : steps) {
        SCOPED_TRACE((upper ? "leq " : "geq ") + std::to_string(bound));
        if (upper)
            c.encodeNewLeq(bound, db, aux);
        else
            c.encodeNewGeq(bound, db, aux);
        // Conditionals put on the database during a step must be taken off again, or they would be
        // added to clauses written later.
        EXPECT_TRUE(db.getConditionals().empty());
        EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), n, current()));
    }
}

}  // namespace

TEST(pbl_direct_encoders, incremental_tightening_stays_equivalent) {
    auto cfg = std::make_shared<PBConfigClass>();
    SWC_Encoder swc(cfg);
    AdderEncoding adder(cfg);
    const std::vector<WeightedLit> pb{{1, 3}, {2, 2}, {-3, 4}, {4, 1}, {5, 2}};
    for (Encoder* e : std::initializer_list<Encoder*>{&swc, &adder}) {
        // Clauses are only added, so the looser bound 8 after 7 must change nothing and c must go
        // on reporting 7. Repeating 4 has to be harmless as well.
        check_incremental(*e, IncPBConstraint(pb, PBL::LEQ, 9), {{true, 7}, {true, 8}, {true, 4}, {true, 4}, {true, 0}});
        check_incremental(*e, IncPBConstraint(pb, PBL::GEQ, 2), {{false, 5}, {false, 3}, {false, 8}});
        IncPBConstraint two(pb, PBL::BOTH, 10, 1);
        two.addConditional(6);
        // The bounds cross at "geq 7" after "leq 6". From then on the constraint can't hold, and
        // the clauses are satisfiable only where the conditional does not apply.
        check_incremental(*e, two, {{false, 3}, {true, 8}, {false, 6}, {true, 6}, {false, 7}, {true, 2}});
        // Here the bounds cross without a conditional: at least 2 and at most 1 must make the
        // whole clause set unsatisfiable.
        check_incremental(*e, IncPBConstraint(pb_oracle::ones(5), PBL::BOTH, 4, 1),
                          {{true, 3}, {false, 2}, {true, 2}, {true, 1}});
    }
}

TEST(pbl_direct_encoders, adder_two_sided_bound_puts_the_unit_clause_first) {
    // 1 <= x1 + 2 x2 <= 2: no gates; t = 3 with (t), then the <= comparator, then the >= one over t.
    AdderEncoding adder(std::make_shared<PBConfigClass>());
    const SimplePBConstraint c(3, 2, PB, {{1, 1}, {2, 2}}, PBL::BOTH, 2, 1);
    const clause_list clauses = encode_simple(adder, c, 3);
    // The sum ranges from 0 to 3. The second clause excludes 3, where both literals are true, and
    // the third excludes 0, where both are false.
    EXPECT_EQ(clauses, (clause_list{{3}, {-2, -1}, {2, 1}}));
    EXPECT_TRUE(pb_oracle::equivalent(clauses, 2, c));
}
