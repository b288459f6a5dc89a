// Constraints with weights and bounds near 2^31, 2^52 and 2^62 through every encoder choice: the
// clauses must mean exactly the constraint, or the encoding must fail visibly (failure recorded,
// nothing written), never drop or over-constrain it.
#include <gtest/gtest.h>

#include <memory>

#include "pbl/pb2cnf.h"
#include "encoder_choices.h"
#include "pb_encoder_harness.h"

using PBL::WeightedLit;
using pb_oracle::clause_list;

namespace {

using i128 = __int128;

// The constraint under an assignment, summed without overflow.
bool holds_exactly(const PBL::PBConstraint& c, const std::vector<bool>& a) {
    // One false conditional is enough to make the whole constraint hold, whatever its sum is.
    for (int32_t cl : c.getConditionals())
        if (!pb_oracle::lit_true(cl, a)) return true;
    // Six weights near 2^62 add up to about 1.5 * 2^64, which no 64-bit integer holds, so the sum
    // and the comparisons run in 128 bits.
    i128 sum = 0;
    for (const auto& t : c.getWeightedLiterals())
        if (pb_oracle::lit_true(t.lit, a)) sum += t.weight;
    switch (c.getComparator()) {
        case PBL::LEQ: return sum <= c.getLeq();
        case PBL::GEQ: return sum >= c.getGeq();
        default: return sum >= c.getGeq() && sum <= c.getLeq();
    }
}

// Weights near base (a few small ones mixed in), bounds near sums of random subsets.
std::vector<PBL::PBConstraint> near(int64_t base, uint64_t seed, int count) {
    // The constraints depend only on the arguments, so the same seed gives every encoder the same
    // list.
    pb_oracle::lcg rng(seed);
    std::vector<PBL::PBConstraint> out;
    for (int r = 0; r < count; ++r) {
        const int n = static_cast<int>(rng.range(2, 6));
        std::vector<WeightedLit> t;
        for (int i = 1; i <= n; ++i) {
            // About a quarter of the weights are small; the others lie within 16 of base, so sums
            // of different subsets differ only slightly and lost low bits would show. About one in
            // five is then made negative.
            int64_t w = rng.next() % 4 == 0 ? rng.range(1, 9) : base - rng.range(0, 16) + rng.range(0, 16);
            if (rng.next() % 5 == 0) w = -w;
            t.emplace_back(rng.next() % 4 == 0 ? -i : i, w);
        }
        // Takes the sum of a random subset, shifts it by at most 2 and clamps it to the 64-bit
        // range. The bound thus lies next to a sum that an assignment can really reach, where an
        // off-by-one in an encoder changes the result.
        auto subset_sum = [&] {
            i128 s = 0;
            for (const auto& x : t)
                if (rng.next() % 2) s += x.weight;
            s += rng.range(-2, 2);
            if (s > INT64_MAX) s = INT64_MAX;
            if (s < INT64_MIN) s = INT64_MIN;
            return static_cast<int64_t>(s);
        };
        const int64_t a = subset_sum(), b = subset_sum();
        PBL::PBConstraint c;
        switch (rng.next() % 3) {
            case 0: c = PBL::PBConstraint(t, PBL::LEQ, a); break;
            case 1: c = PBL::PBConstraint(t, PBL::GEQ, a); break;
            // The constructor takes the upper bound before the lower one, so the larger value goes
            // first and the interval is not empty.
            default: c = PBL::PBConstraint(t, PBL::BOTH, std::max(a, b), std::min(a, b)); break;
        }
        // Variable n + 1 does not occur among the terms, so the conditional can be true or false
        // independently of the sum.
        if (rng.next() % 5 == 0) c.addConditional(n + 1);
        out.push_back(c);
    }
    return out;
}

// The forced pseudo-Boolean encoder choices and the automatic one.
std::vector<pb_oracle::config_row> encoder_choices() {
    std::vector<pb_oracle::config_row> rows;
    // rfind with position 0 matches only at the start of the name, so this keeps the rows whose
    // names begin with "pb " and the row "best".
    for (const auto& row : pb_oracle::forced_configurations())
        if (std::string(row.name) == "best" || std::string(row.name).rfind("pb ", 0) == 0) rows.push_back(row);
    return rows;
}

// Exact, or a recorded failure whose clauses (the pre-encoder's, if any) exclude no model of c.
::testing::AssertionResult exact_or_refused(PB2CNF& pb2cnf, const std::shared_ptr<PBConfigClass>& cfg,
                                            const PBL::PBConstraint& c, bool& refused) {
    const int n = std::max(pb_oracle::input_count(c), 1);
    VectorClauseDatabase db(cfg);
    // Auxiliary variables start above the n inputs; a lower start would let an encoder reuse an
    // input as a helper variable.
    AuxVarManager aux(n + 1);
    pb2cnf.encode2(c, db, aux);
    refused = pb2cnf.getFailure() != PBL::encode_failure::none;
    i128 magnitude = 0;
    // Each weight is widened before it is negated, because negating INT64_MIN in 64 bits would
    // overflow.
    for (const auto& t : c.getWeightedLiterals()) magnitude += t.weight < 0 ? -i128(t.weight) : i128(t.weight);
    // An overflow refusal is accepted only when the absolute weights really leave 64 bits. Six
    // weights near 2^52 stay far below 2^63, so refusing them as overflowing is a failure, while
    // three weights of 2^62 may be refused.
    if (refused && pb2cnf.getFailure() == PBL::encode_failure::overflow && magnitude <= INT64_MAX)
        return ::testing::AssertionFailure() << "refused as overflowing although the weights sum within 64 bits";
    if (!refused)
        return pb_oracle::equivalent(db.getClauses(), n, [&](const std::vector<bool>& a) { return holds_exactly(c, a); });
    if (pb2cnf.getFailureReason().find(" cannot encode the constraint: ") == std::string::npos)
        return ::testing::AssertionFailure() << "failure without its error line: " << pb2cnf.getFailureReason();
    // Clauses left by a refused encoding may be too weak but not too strong: every assignment that
    // satisfies c must still extend to a model of them.
    pb_oracle::dpll solver(db.getClauses());
    for (uint32_t mask = 0; mask < (1u << n); ++mask) {
        const std::vector<bool> a = pb_oracle::assignment(mask, n);
        if (holds_exactly(c, a) && !solver.solve(a))
            return ::testing::AssertionFailure() << "a refused constraint excludes model " << mask;
    }
    return ::testing::AssertionSuccess();
}

}  // namespace

// The instrumented build runs the brute-force checks many times slower: fewer constraints there.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kConstraintsPerMagnitude = 12;
#else
constexpr int kConstraintsPerMagnitude = 40;
#endif

TEST(pbl_large_weights, every_encoder_is_exact_or_refuses) {
    struct magnitude {
        const char* name;
        int64_t base;
    };
    for (const magnitude m : {magnitude{"2^31", int64_t{1} << 31}, magnitude{"2^52", int64_t{1} << 52},
                              magnitude{"2^62", int64_t{1} << 62}}) {
        SCOPED_TRACE(m.name);
        // The remainder gives each magnitude its own fixed seed: 653 for 2^31, 501 for 2^52 and
        // 909 for 2^62.
        const auto constraints = near(m.base, static_cast<uint64_t>(m.base % 1000 + 5), kConstraintsPerMagnitude);
        for (const auto& row : encoder_choices()) {
            SCOPED_TRACE(row.name);
            auto cfg = std::make_shared<PBConfigClass>();
            row.set(*cfg);
            // One PB2CNF encodes all constraints of a row, so the failure read after each call has
            // to describe that call and not an earlier refusal.
            PB2CNF pb2cnf(cfg);
            int exact = 0;
            for (const auto& c : constraints) {
                SCOPED_TRACE(pb_oracle::describe(c));
                bool refused = false;
                EXPECT_TRUE(exact_or_refused(pb2cnf, cfg, c, refused));
                exact += !refused;
            }
            // Only the sequential counter, whose registers grow with the bound, may refuse them all.
            if (std::string(row.name) != "pb swc") {
                // Without this count an encoder that refused every constraint would pass, since a
                // refusal alone is an accepted outcome.
                EXPECT_GT(exact, 0);
            }
        }
    }
}

TEST(pbl_large_weights, reported_cases) {
    const int64_t w31 = (int64_t{1} << 31) - 1;
    const int64_t w52 = int64_t{1} << 52, w62 = int64_t{1} << 62;
    // Each bound sits where a narrow or wrapped sum would give a different answer. In the first
    // case x1 and x3 reach it exactly, (2^31 - 1) + 1 = 2^31, while x1 and x2 exceed it. In the
    // last case all three weights add up to 2^64, although x1 or x2 alone already satisfies the
    // constraint.
    const std::vector<PBL::PBConstraint> cases = {
        PBL::PBConstraint({{1, w31}, {2, w31}, {3, 1}}, PBL::LEQ, int64_t{1} << 31),
        PBL::PBConstraint({{1, w52 + 1}, {2, w52}, {3, 3}, {4, w52 - 1}}, PBL::LEQ, 2 * w52 + 1),
        PBL::PBConstraint({{1, w62}, {2, w62}, {3, w62}, {4, 1}}, PBL::LEQ, w62 + 1),
        PBL::PBConstraint({{1, INT64_MAX}, {2, INT64_MAX}, {3, 2}}, PBL::GEQ, INT64_MAX),
    };
    for (const auto& row : encoder_choices()) {
        SCOPED_TRACE(row.name);
        auto cfg = std::make_shared<PBConfigClass>();
        row.set(*cfg);
        PB2CNF pb2cnf(cfg);
        for (const auto& c : cases) {
            SCOPED_TRACE(pb_oracle::describe(c));
            bool refused = false;
            EXPECT_TRUE(exact_or_refused(pb2cnf, cfg, c, refused));
        }
    }
}

TEST(pbl_large_weights, incremental_choice_skips_the_counter_that_cannot_hold_the_bound) {
    const int64_t w = int64_t{1} << 61;
    // The total is 3 * 2^61 + 1 and still fits in 64 bits; the bound is 2^62. x1 and x3 give 2^62
    // - 4 and are allowed, but adding x4 gives 2^62 + 1 and is not, so the low bits decide.
    const std::vector<WeightedLit> terms{{1, w + 3}, {2, w}, {3, w - 7}, {4, 5}};
    const int64_t leq = 2 * w;
    auto cfg = std::make_shared<PBConfigClass>();
    PB2CNF pb2cnf(cfg);
    VectorClauseDatabase db(cfg);
    AuxVarManager aux(5);
    IncPBConstraint c(terms, PBL::LEQ, leq);
    // Nothing forces an encoder here: the automatic choice has to find one that copes with this
    // bound, and a refusal fails the test.
    pb2cnf.encodeIncInital(c, db, aux);
    EXPECT_EQ(pb2cnf.getFailure(), PBL::encode_failure::none) << pb2cnf.getFailureReason();
    EXPECT_TRUE(pb_oracle::equivalent(db.getClauses(), 4, [&](const std::vector<bool>& a) {
        return holds_exactly(PBL::PBConstraint(terms, PBL::LEQ, leq), a);
    }));
}
