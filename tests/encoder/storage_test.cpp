// Stages 5 and 7 from hand-filled compiler results: auxiliary offsets with their progress lines,
// and the storage assembled from hard, soft and target results and pinned witness literals.
#include "tests/encoder/encoder_test_support.h"

#include <string>
#include <vector>

#include "model/cnf_storage.h"

using namespace encoder_test;
using clauses = zt::zt_vector<zt::zt_vector<int>>;

namespace {

// Gives the compiler of the constraint or target added last. Call it right after an add call:
// back() on an empty list is undefined, and a later add moves the result on to the next compiler.
zt::enc::compiler& last(zt::enc::formula_encoder& encoder) {
    return *encoder.impl().compilers.back();
}

// The stream is flat, with a 0 closing each clause, so comparing it checks literals, clause
// borders and order at once.
std::vector<int> hard_stream(const zt::sat::wcnf_storage& storage) {
    const zt::zt_vector<int>& lits = storage.get_input_lits();
    return std::vector<int>(lits.begin(), lits.end());
}

} // namespace

TEST_F(encoder_env, StorageFromHardSoftTargetAndPinnedLiterals) {
    auto encoder = new_encoder("fixture");
    lines([&] { encoder->create_variables("x", {3}); });  // business count 4: x[0..2] are 1..3
    encoder->add_constraint("h", "Foralls: {}");
    // The empty clause in the middle must leave no trace: this constraint gives two hard clauses,
    // not three.
    last(*encoder).set_result_vec(clauses{{3, -1}, {}, {2}});
    // With weight 0 the clause {1} reaches neither the soft nor the hard clauses.
    encoder->add_soft_constraint("s0", "Foralls: {}", 0, false);
    last(*encoder).set_result_vec(clauses{{1}});
    encoder->add_soft_constraint("s5", "Foralls: {}", 5, true);
    last(*encoder).set_result_vec(clauses{{1}, {-2, 1}, {}});
    encoder->add_target("t");
    // Variable 9 lies above the business variables; it would raise the variable count if target
    // clauses were stored.
    last(*encoder).set_result_vec(clauses{{9}});
    encoder->add_constraint("h2", "Foralls: {}");
    last(*encoder).set_result_vec(clauses{{-3, 2, -1}});
    // Pinned literals become unit hard clauses. 1 and -3 name existing variables and are kept; 0
    // is no literal, and 4 and -7 lie beyond variable 3, so they are skipped.
    encoder->set_another_witness({1, -3, 0, 4, -7});
    const std::string out = lines([&] { encoder->impl().build_cnf_storage(); });

    std::shared_ptr<zt::sat::wcnf_storage> storage = encoder->get_cnf_storage();
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->get_model_name(), "fixture");
    // Literals are ordered by variable number, not by signed value: {3, -1} becomes -1 3 and {-3,
    // 2, -1} becomes -1 2 -3. The clauses of h come first, then that of h2, then the pinned 1 and
    // -3, which makes five.
    EXPECT_EQ(hard_stream(*storage), (std::vector<int>{-1, 3, 0, 2, 0, -1, 2, -3, 0, 1, 0, -3, 0}));
    EXPECT_EQ(storage->get_hard_clauses_count(), 5u);
    ASSERT_EQ(storage->get_soft_clauses_count(), 2u);
    const auto& soft = storage->get_soft_clauses();
    EXPECT_EQ(soft[0].weight, 5.0);
    // Unlike the hard clauses, this one keeps the order it was given; sorted by variable it would
    // read 1, -2.
    EXPECT_EQ(std::vector<int>(soft[1].lits.begin(), soft[1].lits.end()), (std::vector<int>{-2, 1}));
    EXPECT_EQ(storage->get_min_weight(), 5.0);
    EXPECT_EQ(storage->get_max_weight(), 5.0);
    EXPECT_FALSE(storage->get_fractional_mode());
    EXPECT_EQ(storage->get_variable_count(), 3u);
    // Five hard and two soft clauses.
    EXPECT_EQ(storage->get_clause_count(), 7u);
    // Constraints are numbered from 0 in the order they were added, targets included: h, s0, s5,
    // and then t as 3.
    EXPECT_NE(out.find("{WARNG}|[encd] Target constraint [3] is compiled but adds no clauses"), std::string::npos)
        << out;
    EXPECT_NE(out.find("[7] CNF storage generation completed (items = 5): max vars = 3. Duration = "),
              std::string::npos)
        << out;
    // the compilers' own clause lists are left unsorted
    EXPECT_EQ(encoder->impl().compilers[0]->get_result_vec()[0], (zt::zt_vector<int>{3, -1}));
}

TEST_F(encoder_env, EmptyRunBuildsAnEmptyStorageWithTheStageLines) {
    auto encoder = new_encoder("empty");
    std::string out;
    out = lines([&] { EXPECT_TRUE(encoder->generate_cnf()); });
    std::shared_ptr<zt::sat::wcnf_storage> storage = encoder->get_cnf_storage();
    ASSERT_NE(storage, nullptr);
    EXPECT_TRUE(storage->is_empty());
    EXPECT_EQ(storage->get_model_name(), "empty");
    // Only the fixed part of each line is matched, since durations differ from run to run.
    for (const char* line : {"[1]         AST generation completed (items = 0): parsing of all python constraints "
                             "completed [ok]",
                             "[2]       AST verification completed (items = 0): [ok]",
                             "[3]     Foralls generation completed (items = 0). Non-empty foralls = 0.",
                             "[4]   Templates generation completed (items = 0).",
                             "[6] Constraints generation completed (items = 0).",
                             "[7] CNF storage generation completed (items = 0): max vars = 0.",
                             "formula encoder : CNF generation completed. Duration = ",
                             "[formula encoder finished]"}) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    }
    // With no constraints, stage 5 prints no completion line, while the stages listed above still
    // do.
    EXPECT_EQ(out.find("Offsets generation"), std::string::npos);
    // a second run makes a fresh storage; the earlier one keeps its content
    EXPECT_TRUE(lines([&] { encoder->generate_cnf(); }).size() > 0);
    // Holding the first storage keeps it alive, so the second cannot reuse its address and the
    // pointers must differ.
    EXPECT_NE(encoder->get_cnf_storage(), storage);
}

TEST_F(encoder_env, OffsetsAreRunningTotalsWithProgressLines) {
    auto encoder = new_encoder();
    // Each offset is the sum of the totals before it: 0, then 3, then 3 + 0 = 3, then 3 + 0 + 7 =
    // 10. The last total, 5, shifts no compiler here, and the 0 leaves two neighbours with the
    // same offset.
    const int aux[] = {3, 0, 7, 5};
    for (int a : aux) {
        encoder->add_constraint("c", "Foralls: {}");
        last(*encoder).set_aux_total(a);
    }
    const std::string out = lines([&] { encoder->impl().generate_offsets(); });
    const auto& c = encoder->impl().compilers;
    EXPECT_EQ(c[0]->get_offset_bx(), 0);
    EXPECT_EQ(c[1]->get_offset_bx(), 3);
    EXPECT_EQ(c[2]->get_offset_bx(), 3);
    EXPECT_EQ(c[3]->get_offset_bx(), 10);
    EXPECT_NE(out.find("{INFOR}|[encd] 33 %"), std::string::npos) << out;
    EXPECT_NE(out.find("{INFOR}|[encd] 66 %"), std::string::npos) << out;
    EXPECT_NE(out.find("[5]     Offsets generation completed (items = 4). Duration = "), std::string::npos) << out;
}

TEST_F(encoder_env, ResetEmptiesTheSameStorageAndDropsTheConstraints) {
    auto encoder = new_encoder();
    lines([&] { encoder->reset(); });  // before the first run: nothing to reset
    lines([&] { encoder->generate_cnf(); });
    std::shared_ptr<zt::sat::wcnf_storage> storage = encoder->get_cnf_storage();
    // The run had no constraints and left the storage empty, so a clause is added by hand to give
    // reset() something to clear.
    storage->add_hard_clause(zt::zt_vector<int>{1, 2});
    encoder->add_constraint("c", "Foralls: {}");
    encoder->set_another_witness({1});
    encoder->set_witness({1});
    encoder->reset();
    // Same object, emptied in place: a holder of the earlier pointer sees the reset, whereas a new
    // run replaces the storage.
    EXPECT_EQ(encoder->get_cnf_storage(), storage);
    EXPECT_TRUE(storage->is_empty());
    EXPECT_TRUE(encoder->impl().compilers.empty());
    EXPECT_TRUE(encoder->impl().another_witness.empty());
    // reset() drops the pinned literals but keeps the witness.
    EXPECT_EQ(encoder->impl().witness.size(), 1u);
    // With no variables the count is already 1, as three variables gave 4 above: it is one more
    // than the highest variable number.
    EXPECT_EQ(encoder->get_business_vars_count(), 1u);
}

// A soft weight reaches the storage as the whole number it is: 2^53 + 1 and 2^63 - 1 are no doubles.
// One above 2^63 - 1 fails its constraint (named, with the reason) and the run, and leaves no clause.
TEST_F(encoder_env, SoftWeightsAreExactAndOnesNoSoftClauseHoldsFailTheirConstraint) {
    struct row {
        uint64_t weight;
        bool ok;
    };
    // The limit is tested from both sides: 9223372036854775807 passes and the next number fails.
    const std::vector<row> table = {{9007199254740993ULL, true},   {9223372036854775806ULL, true},
                                    {9223372036854775807ULL, true}, {9223372036854775808ULL, false},
                                    {UINT64_MAX, false}};
    for (const row& r : table) {
        SCOPED_TRACE(r.weight);
        auto encoder = new_encoder();
        bool ok = false;
        const std::string out = lines([&] {
            encoder->create_variables("x", {2});
            encoder->add_constraint("bx.or_s([x[0], x[1]])", "Foralls: {}");
            encoder->add_soft_constraint("~x[0]", "Foralls: {}", r.weight, false);
            encoder->add_soft_constraint("~x[1]", "Foralls: {}", 3, false);
            // The result leaves through a captured variable because lines() returns the log text.
            ok = encoder->generate_cnf();
        });
        EXPECT_EQ(ok, r.ok) << out;
        std::shared_ptr<zt::sat::wcnf_storage> storage = encoder->get_cnf_storage();
        ASSERT_NE(storage, nullptr);
        const auto& soft = storage->get_soft_clauses();
        if (r.ok) {
            ASSERT_EQ(soft.size(), 2u);
            // exact_weight is compared, not the floating-point weight, since a double would round
            // 9007199254740993 to 9007199254740992 and hide the loss.
            EXPECT_EQ(soft[0].exact_weight, r.weight);
            EXPECT_EQ(std::vector<int>(soft[0].lits.begin(), soft[0].lits.end()), (std::vector<int>{-1}));
            EXPECT_EQ(soft[1].exact_weight, 3u);
            continue;
        }
        // Only the refused constraint loses its clause; the one with weight 3 moves up to index 0.
        ASSERT_EQ(soft.size(), 1u);
        EXPECT_EQ(soft[0].exact_weight, 3u);
        const std::string reason = "Constraint [1] <~x[0]> is refused: its weight " + std::to_string(r.weight) +
                                   " is above 9223372036854775807, the largest soft weight.";
        EXPECT_NE(out.find(reason), std::string::npos) << out;
        EXPECT_NE(out.find("formula encoder : 1 of 3 constraints failed and add no clauses."), std::string::npos)
            << out;
    }
}
