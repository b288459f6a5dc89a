// The encodings against a brute-force oracle: for every assignment of the inputs, the encoding
// solved with the inputs as assumptions is satisfiable exactly when the (weighted) count is within
// the bound, after the first encode and after each tightening. Also the clause prediction of the
// generalized totalizer and the facade's selector errors.
#include <random>

#include "engines/dade/solver_wrapper.h"
#include "engines/zavi/encoder.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;
using omsat::Encoder;
using omsat::lit_Undef;

namespace {

// One solver together with the positive literals of its input variables. The solver is shared,
// because the encoders under test add their clauses to the same object that expect_exact later
// queries.
struct fixture {
    std::shared_ptr<dade::i_solver> solver;
    zt::zt_vector<dade::Lit> inputs;
};

// Creates n variables before any encoder runs, so the inputs are variables 0 to n - 1 and fresh
// literals start at variable n. Tests that count variables rely on this: after make_solver(3) the
// first freshLit is variable 3.
fixture make_solver(int n) {
    fixture f;
    f.solver = dade::solver_wrapper::create_solver("enc_test");
    for (int i = 0; i < n; ++i) f.inputs.push_back(dade::mkLit(f.solver->newVar(true, true), false));
    return f;
}

// Weighted count of the inputs set in bits, saturating.
unsigned __int128 weighted_count(const std::vector<uint64_t>& w, uint64_t bits) {
    // 128 bits keep the oracle exact where 64 would not: two weights of 2^63 + 5 add up to 2^64 +
    // 10, which would wrap to 10 and look like a count within the bound.
    unsigned __int128 s = 0;
    for (size_t i = 0; i < w.size(); ++i)
        if ((bits >> i) & 1) s += w[i];
    return s;
}

// Every input assignment: satisfiable under it (and extra) exactly when its count is <= bound.
void expect_exact(const fixture& f, const std::vector<uint64_t>& w, unsigned __int128 bound,
                  const zt::zt_vector<dade::Lit>& extra, const std::string& what) {
    // The enumeration costs 2^n solver calls and the shift needs n below 64, so the callers keep n
    // small, at most 12.
    const size_t n = f.inputs.size();
    for (uint64_t bits = 0; bits < (uint64_t{1} << n); ++bits) {
        // The inputs are fixed by assumptions and not by clauses, so nothing from one assignment
        // binds the next and the caller can go on tightening the same solver. The extra literals
        // come first and carry a bound that is itself held by assumptions.
        zt::zt_vector<dade::Lit> assumps = extra;
        for (size_t i = 0; i < n; ++i) assumps.push_back((bits >> i) & 1 ? f.inputs[i] : dade::neg(f.inputs[i]));
        const zt::result_status r = f.solver->solveLimited(assumps, false, false);
        const bool within = weighted_count(w, bits) <= bound;
        // A fatal assertion returns from this helper alone. The calling test goes on with its next
        // bound, so one broken encoding can report several failures.
        ASSERT_EQ(r, within ? zt::result_status::sat : zt::result_status::unsat)
            << what << " bits=" << bits << " bound=" << static_cast<uint64_t>(bound);
    }
}

// The weight lists shared by the PB tests. The generator is created here with a constant seed, so
// repeated calls in one program give the same rows, and tests of different encodings see the same
// inputs.
std::vector<std::vector<uint64_t>> weight_table() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<uint64_t> small(1, 6);
    // The rows cover equal weights, a single input, one weight that outweighs the rest together
    // (20 against 3), a zero weight, and sums that coincide on many paths. Sums stay small because
    // the tests walk through the bounds from 0 to the sum.
    std::vector<std::vector<uint64_t>> t = {
        {1, 1, 1, 1, 1, 1, 1, 1}, {1, 2, 2}, {5}, {3, 3}, {1, 1, 1, 20}, {7, 1, 0, 2}, {2, 2, 2, 2, 2, 9}};
    for (int i = 0; i < 4; ++i) {
        // Four random rows of 3, 4, 5 and 6 weights, each weight between 1 and 6.
        std::vector<uint64_t> w(static_cast<size_t>(3 + i));
        for (auto& x : w) x = small(rng);
        t.push_back(w);
    }
    return t;
}

// Plain 64-bit sum, which is enough for the small weights passed to it. The test with weights near
// 2^63 does not use it and states its bound directly.
uint64_t total(const std::vector<uint64_t>& w) {
    uint64_t s = 0;
    for (const uint64_t x : w) s += x;
    return s;
}

// Returns a new vector per call, so whatever an encoder does with its coefficients, the list the
// oracle counts with stays as it was.
zt::zt_vector<uint64_t> coeffs_of(const std::vector<uint64_t>& w) {
    return zt::zt_vector<uint64_t>(w.begin(), w.end());
}

class encodings : public root_fixture {};

} // namespace

// Builds the tree afresh for each bound and compares it with the oracle. The build at sum + 1,
// which forbids nothing, is then also tightened step by step to 0 in the same solver.
TEST_F(encodings, generalized_totalizer_encode_and_tightening_updates) {
    for (const auto& w : weight_table()) {
        const uint64_t sum = total(w);
        // At k = sum all assignments are allowed, and sum + 1 goes one past that, so the range
        // includes bounds that must exclude nothing. For weights 1, 2, 2 k runs from 0 to 6.
        for (uint64_t k = 0; k <= sum + 1; ++k) {
            fixture f = make_solver(static_cast<int>(w.size()));
            // After the first argument come the cardinality, at-most-one and PB selectors, in that
            // order. Here 2 is the modulo totalizer, 0 the ladder and 1 the generalized totalizer.
            // The first argument is 0 except in the iterative totalizer test, which passes 3.
            Encoder enc(0, 2, 0, 1);
            enc.init_solvers(f.solver, nullptr);
            ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), k));
            expect_exact(f, w, k, {}, "gte encode");
            // A single weighted input builds no tree (the searches bound it with unit clauses).
            if (k != sum + 1 || !enc.hasPBEncoding()) continue;
            // From the loosest bound down to 0, one step at a time.
            for (uint64_t b = k; b-- > 0;) {
                ASSERT_TRUE(enc.updatePB(b));
                expect_exact(f, w, b, {}, "gte update");
            }
        }
    }
}

// The same bounds, held by assumptions instead of clauses. Each updatePBA call adds to one growing
// vector, which expect_exact passes to the solver ahead of the input literals.
TEST_F(encodings, generalized_totalizer_bounds_as_assumptions) {
    for (const auto& w : weight_table()) {
        const uint64_t sum = total(w);
        fixture f = make_solver(static_cast<int>(w.size()));
        Encoder enc(0, 2, 0, 1);
        enc.init_solvers(f.solver, nullptr);
        // Encoding at the full sum excludes no assignment, so whatever the later checks find
        // forbidden comes from the assumptions.
        ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), sum));
        if (!enc.hasPBEncoding()) continue;
        zt::zt_vector<dade::Lit> assumps;  // earlier assumptions are kept: the outputs are not monotone
        // The condition compares b before the decrement, so the body sees sum - 1 down to 0. A
        // test of b >= 0 would always hold for an unsigned value and the loop would not end.
        for (uint64_t b = sum; b-- > 0;) {
            ASSERT_TRUE(enc.updatePBA(assumps, b));
            expect_exact(f, w, b, assumps, "gte assumptions");
        }
    }
}

// With both big weights set the count is 2^64 + 10, which 64-bit arithmetic would turn into 10 and
// accept under the bound 2^63 + 10. One big weight plus 1 gives 2^63 + 6 and must stay allowed.
TEST_F(encodings, generalized_totalizer_sums_of_large_weights_do_not_wrap) {
    const uint64_t big = (uint64_t{1} << 63) + 5;
    const std::vector<uint64_t> w = {big, big, 1};
    fixture f = make_solver(3);
    Encoder enc(0, 2, 0, 1);
    enc.init_solvers(f.solver, nullptr);
    ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), big + 5));
    expect_exact(f, w, big + 5, {}, "large weights");
}

TEST_F(encodings, generalized_totalizer_refusals_and_the_worked_example) {
    // a 1, b 2, c 2 with bound 2: 5 fresh literals, one final unit clause; predicted 8 clauses.
    fixture f = make_solver(3);
    Encoder enc(0, 2, 0, 1);
    enc.init_solvers(f.solver, nullptr);
    const std::vector<uint64_t> w = {1, 2, 2};
    // The numbers fit a tree with a on one side and b, c on the other, where sums above the bound
    // share the value 3. The node for b and c has outputs 2 and 3 and takes 3 clauses. The root
    // has outputs 1, 2 and 3 and takes 5: three that pass a side on alone, and two that pair a
    // with 2 or 3. That makes 5 literals and 8 clauses.
    EXPECT_EQ(enc.predictPB(f.inputs, coeffs_of(w), 2), 8);
    // The prediction ran on this same Encoder, so its data is reset before the real encode. The
    // random prediction test keeps the same order.
    enc.reset_data();
    ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), 2));
    EXPECT_EQ(f.solver->nVars(), 3 + 5);
    // tree_clauses counts the tree alone. The final unit clause that forbids the output 3 is not
    // part of the 8.
    EXPECT_EQ(enc.gte.tree_clauses, 8);
    EXPECT_TRUE(enc.hasPBEncoding());

    const std::string out = capture([&] {
        fixture g = make_solver(2);
        Encoder e(0, 2, 0, 1);
        e.init_solvers(g.solver, nullptr);
        // A weight of 2^64 - 1 is refused, and the number in the message is the bound, 7, not the
        // weight.
        EXPECT_FALSE(e.encodePB(g.inputs, zt::zt_vector<uint64_t>{1, 18446744073709551615ULL}, 7));
        // This bound is 2^64 - 11, which the message prints as the signed value -11. The next
        // call, one lower at 2^64 - 12, is the largest bound accepted here. It also shows that two
        // refusals leave the encoder usable.
        EXPECT_FALSE(e.encodePB(g.inputs, zt::zt_vector<uint64_t>{1, 1}, 18446744073709551605ULL));
        EXPECT_TRUE(e.encodePB(g.inputs, zt::zt_vector<uint64_t>{1, 1}, 18446744073709551604ULL));
    });
    EXPECT_TRUE(contains(out, "Overflow in the Encoding (7)")) << out;
    EXPECT_TRUE(contains(out, "Overflow in the Encoding (-11)")) << out;

    // Heavier than the bound or weightless: unit clauses only, no tree.
    fixture h = make_solver(3);
    Encoder e(0, 2, 0, 1);
    e.init_solvers(h.solver, nullptr);
    // Both weights of 9 exceed the bound 3, so their inputs must be false, while the input of
    // weight 0 stays free. Two of the eight assignments remain satisfiable.
    ASSERT_TRUE(e.encodePB(h.inputs, zt::zt_vector<uint64_t>{0, 9, 9}, 3));
    EXPECT_FALSE(e.hasPBEncoding());
    expect_exact(h, {0, 9, 9}, 3, {}, "units only");
}

// The prediction has to equal the real clause count and not merely estimate it, for random weights
// and a bound of half their sum.
TEST_F(encodings, prediction_equals_the_clauses_encode_makes) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<uint64_t> wd(1, 40);
    for (int round = 0; round < 20; ++round) {
        // The sizes run from 2 to 13 inputs and then again from 2 to 9, with new weights each
        // round.
        const int n = 2 + round % 12;
        std::vector<uint64_t> w(static_cast<size_t>(n));
        for (auto& x : w) x = wd(rng);
        const uint64_t k = total(w) / 2;
        fixture f = make_solver(n);
        Encoder enc(0, 2, 0, 1);
        enc.init_solvers(f.solver, nullptr);
        const int predicted = enc.predictPB(f.inputs, coeffs_of(w), k);
        enc.reset_data();
        ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), k));
        // With the bound at half the sum a single weight can exceed it. Weights 30 and 4 give
        // bound 17, so the 30 becomes a unit clause, and heavy_units has to be added to the tree's
        // clauses for the totals to agree.
        EXPECT_EQ(predicted, enc.gte.tree_clauses + enc.gte.heavy_units) << "round " << round;
    }
    // A tree beyond the cap stops the count at 3000000; a weight of 2^63 - 1 is not counted at all.
    zt::zt_vector<dade::Lit> lits;
    zt::zt_vector<uint64_t> coeffs;
    // Each power 2^0 to 2^39 occurs three times. The sum, 3 * (2^40 - 1), is below the bound 2^45,
    // so no sums are merged at the bound and the number of distinct sums explodes. The prediction
    // must give up instead of counting them.
    for (int i = 0; i < 120; ++i) {
        lits.push_back(dade::mkLit(i, false));
        coeffs.push_back(uint64_t{1} << (i % 40));
    }
    // No solver is attached and the literals name variables that were not created: predict works
    // on the weights alone.
    omsat::GTE g;
    EXPECT_EQ(g.predict(lits, coeffs, uint64_t{1} << 45), 3000000);
    omsat::GTE g2;
    // Literals as plain numbers: variable v is 2v and its negation 2v + 1, so these are variables
    // 0 and 1 unnegated.
    zt::zt_vector<dade::Lit> two = {0, 2};
    zt::zt_vector<uint64_t> heavy = {1, 9223372036854775807ULL};
    EXPECT_EQ(g2.predict(two, heavy, 5), 3000000);
}

// Unlike the generalized totalizer test, the updates start from each built bound k, including 0, 1
// and bounds of n and more, so tightening is checked whatever size the encoding was built for.
TEST_F(encodings, modulo_totalizer_encode_and_tightening_updates) {
    for (int n = 1; n <= 8; ++n) {
        const std::vector<uint64_t> ones(static_cast<size_t>(n), 1);
        // A new solver for each k, since the clauses of a bound are permanent and a bound can be
        // lowered but not raised in it.
        for (int k = 0; k <= n + 1; ++k) {
            fixture f = make_solver(n);
            Encoder enc(0, 2, 0, 1);
            enc.init_solvers(f.solver, nullptr);
            ASSERT_TRUE(enc.encodeCardinality(f.inputs, k));
            expect_exact(f, ones, static_cast<uint64_t>(k), {}, "mtotalizer encode n=" + std::to_string(n));
            // A signed counter, so it can end below 0. For n = 3 and k = 4 the bounds are 3, 2, 1,
            // 0, and for k = 0 the body is not entered.
            for (int b = k - 1; b >= 0 && k > 0; --b) {
                ASSERT_TRUE(enc.updateCardinality(b));
                expect_exact(f, ones, static_cast<uint64_t>(b), {}, "mtotalizer update n=" + std::to_string(n));
            }
        }
    }
}

TEST_F(encodings, modulo_totalizer_modulo_and_unbuilt_updates) {
    // The pairs fit the square root of k + 1 rounded up: 4 gives 2, 9 gives 3, and 10 gives 4.
    // Bounds 8 and 9 sit on either side of a step.
    const std::vector<std::pair<int, int>> table = {{3, 2}, {8, 3}, {9, 4}};
    for (const auto& [k, m] : table) {
        fixture f = make_solver(12);
        omsat::MTotalizer t;
        t.dade_solver = f.solver;
        t.encode(f.inputs, k);
        EXPECT_EQ(t.modulo, m) << k;
        // The row with k = 9 is the one that tells whether the modulo is kept: computed afresh for
        // 8 it would be 3, but the outputs were built with 4. In the other two rows k - 1 gives
        // the same modulo as k.
        t.update(k - 1);
        EXPECT_EQ(t.modulo, m) << "the modulo stays";
    }
    fixture f = make_solver(2);
    omsat::MTotalizer t;
    t.dade_solver = f.solver;
    const uint32_t before = f.solver->clauses();
    t.update(1);  // never built: adds nothing
    EXPECT_EQ(f.solver->clauses(), before);
    // A bound of 0 needs no totalizer, so hasEncoding stays false. The bound still holds: of the
    // four assignments only the one with both inputs false is satisfiable.
    t.encode(f.inputs, 0);
    EXPECT_FALSE(t.hasEncoding);
    expect_exact(f, {1, 1}, 0, {}, "k = 0");
}

TEST_F(encodings, ladder_at_most_one) {
    // Starts at 0: encodeAMO must accept an empty list and leave the solver satisfiable.
    // expect_exact then checks the one empty assignment.
    for (int n = 0; n <= 8; ++n) {
        fixture f = make_solver(n);
        Encoder enc(0, 2, 0, 1);
        enc.init_solvers(f.solver, nullptr);
        ASSERT_TRUE(enc.encodeAMO(f.inputs));
        // Handled apart because the oracle would expect the input to be free, whereas encodeAMO
        // forces a lone literal to be true.
        if (n == 1) {
            // A single literal is asserted.
            EXPECT_EQ(f.solver->solveLimited({dade::neg(f.inputs[0])}, false, false), zt::result_status::unsat);
            EXPECT_EQ(f.solver->solveLimited({f.inputs[0]}, false, false), zt::result_status::sat);
            continue;
        }
        expect_exact(f, std::vector<uint64_t>(static_cast<size_t>(n), 1), 1, {}, "ladder n=" + std::to_string(n));
        if (n >= 2) {
            // The ladder over n literals adds n - 1 variables, so 8 inputs end with 15 variables.
            EXPECT_EQ(f.solver->nVars(), n + n - 1);
        }
    }
}

// The base class the encodings build on: freshLit creates the next variable in the solver, and the
// adders collect their literals in the member clause before handing them over.
TEST_F(encodings, clause_adders_and_fresh_literals) {
    fixture f = make_solver(3);
    omsat::Encodings e;
    e.dade_solver = f.solver;
    EXPECT_EQ(e.freshLit(), dade::mkLit(3, false));
    EXPECT_EQ(e.freshLit(), dade::mkLit(4, false));
    // The last argument is an optional extra literal. Given as 4 it joins the clause, while
    // lit_Undef below is left out. The member clause holds the latest clause and does not
    // accumulate: the unit clause after this one leaves just {1}.
    EXPECT_TRUE(e.addBinaryClause(0, 2, 4));
    EXPECT_EQ(e.clause, (zt::zt_vector<dade::Lit>{0, 2, 4}));
    EXPECT_TRUE(e.addUnitClause(1, lit_Undef));
    EXPECT_EQ(e.clause, (zt::zt_vector<dade::Lit>{1}));
    // Without a solver the adders succeed and every fresh literal is variable 0.
    omsat::Encodings none;
    EXPECT_TRUE(none.addTernaryClause(0, 2, 4));
    EXPECT_EQ(none.freshLit(), 0);
}

// Unknown selectors, and known ones whose encoding lacks the operation, must return false, print
// their error line and leave the solver without clauses.
TEST_F(encodings, facade_selector_errors) {
    struct row {
        const char* what;
        std::function<bool(Encoder&, fixture&)> call;
        // The selectors are listed as cardinality, PB, at-most-one, which is not the order the
        // Encoder constructor takes.
        int card, pb, amo;
        const char* line;
    };
    // The rows with the adder, the modulo totalizer join and the incremental PB update use valid
    // selectors. They are refused because that encoding does not offer the operation, and the
    // message still gives the selector in brackets.
    const std::vector<row> table = {
        {"cardinality 5", [](Encoder& e, fixture& f) { return e.encodeCardinality(f.inputs, 1); }, 5, 1, 0,
         "Error: Invalid cardinality encoding (5)."},
        {"update cardinality 7", [](Encoder& e, fixture&) { return e.updateCardinality(1); }, 7, 1, 0,
         "Error: Invalid cardinality encoding (7)."},
        {"pb 4", [](Encoder& e, fixture& f) { return e.encodePB(f.inputs, {1, 1}, 1); }, 2, 4, 0,
         "Error: Invalid PB encoding (4)"},
        {"update pb 9", [](Encoder& e, fixture&) { return e.updatePB(1); }, 2, 9, 0, "Error: Invalid PB encoding (9)"},
        {"assumptions with the adder", [](Encoder& e, fixture&) { zt::zt_vector<dade::Lit> a; return e.updatePBA(a, 1); },
         2, 2, 0, "Error: Invalid PB encoding (2)"},
        {"amo 1", [](Encoder& e, fixture& f) { return e.encodeAMO(f.inputs); }, 2, 1, 1,
         "Error: Invalid at-most-one encoding (1)."},
        {"join on the modulo totalizer", [](Encoder& e, fixture& f) { return e.joinEncoding(f.inputs, 1); }, 2, 1, 0,
         "Error: Cardinality encoding does not support incrementality (2)."},
        {"incremental pb", [](Encoder& e, fixture&) { zt::zt_vector<dade::Lit> a; return e.incUpdatePBAssumptions(a); },
         2, 1, 0, "Error: PB encoding (1) does not support incrementality."},
    };
    for (const row& r : table) {
        fixture f = make_solver(2);
        // The constructor takes at-most-one before PB, so the row's last two selectors are swapped
        // here. The row "pb 4" becomes Encoder(0, 2, 0, 4).
        Encoder e(0, r.card, r.amo, r.pb);
        e.init_solvers(f.solver, nullptr);
        // Starts as true, so the check below passes only if the call itself returned false.
        bool result = true;
        const std::string out = capture([&] { result = r.call(e, f); });
        EXPECT_FALSE(result) << r.what;
        EXPECT_TRUE(contains(out, r.line)) << r.what << "\n" << out;
        // The error line alone: the run's answer line comes with the search's answer.
        EXPECT_TRUE(answer_lines(out).empty()) << r.what << "\n" << out;
        EXPECT_EQ(f.solver->clauses(), 0u) << r.what;
    }
    // Neither encoder has been given a solver: the mismatch is reported from the selectors alone,
    // the receiver's first and the argument's second.
    Encoder a(0, 1, 0, 1), b(0, 2, 0, 1);
    const std::string out = capture([&] { EXPECT_FALSE(a.addCardinality(b, 1)); });
    EXPECT_TRUE(contains(out, "Error: Cardinality encoding does not support incrementality (1)(2).")) << out;
    // Both selectors are unknown here, but the two queries differ: hasCardEncoding answers false
    // without a word, while hasPBEncoding prints an error as well.
    Encoder c(0, 5, 0, 7);
    std::string quiet = capture([&] { EXPECT_FALSE(c.hasCardEncoding()); });
    EXPECT_EQ(quiet, "");
    // PB selector 0, the sequential weight counter, has no clause prediction: the answer is -1,
    // with no message.
    quiet = capture([&] { EXPECT_EQ(Encoder(0, 1, 0, 0).predictPB({0, 2}, {1, 1}, 1), -1); });
    EXPECT_EQ(quiet, "");
    const std::string bad = capture([&] { EXPECT_FALSE(c.hasPBEncoding()); });
    EXPECT_TRUE(contains(bad, "Error: should not be here. (7)")) << bad;
}

// Selector 0 is the cardinality network and 1 the totalizer. Both go through the same steps:
// encode, an update above the built bound, then tightening to 0.
TEST_F(encodings, cardinality_networks_and_totalizer_encode_and_tightening_updates) {
    for (const int selector : {0, 1}) {
        for (int n = 1; n <= 7; ++n) {
            const std::vector<uint64_t> ones(static_cast<size_t>(n), 1);
            for (int k = 0; k <= n + 1; ++k) {
                fixture f = make_solver(n);
                Encoder enc(0, selector, 0, 1);
                enc.init_solvers(f.solver, nullptr);
                ASSERT_TRUE(enc.encodeCardinality(f.inputs, k));
                const std::string what = "selector " + std::to_string(selector) + " n=" + std::to_string(n);
                expect_exact(f, ones, static_cast<uint64_t>(k), {}, what + " encode");
                // Some combinations of n and k are settled without building an encoding. The check
                // above has already covered them, and there is nothing to update.
                if (!enc.hasCardEncoding()) continue;
                // A bound above the built one adds nothing: the encoded bound stays.
                enc.updateCardinality(k + 1);
                expect_exact(f, ones, static_cast<uint64_t>(k), {}, what + " update above");
                // Downwards only, because each update leaves permanent clauses. The return value
                // is not checked here, so the solver's answers are the evidence.
                for (int b = k - 1; b >= 0; --b) {
                    enc.updateCardinality(b);
                    expect_exact(f, ones, static_cast<uint64_t>(b), {}, what + " update");
                }
            }
        }
    }
}

TEST_F(encodings, totalizer_worked_example_and_strategy_error) {
    fixture f = make_solver(4);
    omsat::Totalizer t;
    t.dade_solver = f.solver;
    const uint32_t before = f.solver->clauses();
    ASSERT_TRUE(t.build(f.inputs, 2));
    EXPECT_TRUE(t.hasEncoding);
    // Two nodes over two inputs each have 2 outputs and the root has 4, which makes the 8 new
    // variables.
    EXPECT_EQ(f.solver->nVars(), 4 + 8);
    // 3 clauses for each lower node and 7 for the root. The root pairs counts 0 to 2 from both
    // sides, 9 pairs, leaving out 0 + 0 and also 2 + 2, which lies above the bound plus one. No
    // clause is left over for the bound itself, which build does not impose.
    EXPECT_EQ(f.solver->clauses() - before, 13u);
    t.incremental_strategy = 7;
    zt::zt_vector<dade::Lit> assumps;
    const std::string out = capture([&] { EXPECT_FALSE(t.update(1, f.inputs, assumps)); });
    EXPECT_TRUE(contains(out, "Error: No incremental strategy (7)")) << out;
}

// The bounds live in assumptions here, so unlike in the tightening tests they may rise again.
// Three ways to reach a totalizer over all inputs are checked: a single build, a join of more
// literals, and a merge of two totalizers.
TEST_F(encodings, iterative_totalizer_build_join_merge_and_raised_bounds) {
    for (int n = 2; n <= 7; ++n) {
        const std::vector<uint64_t> ones(static_cast<size_t>(n), 1);
        const std::string what = "n=" + std::to_string(n);
        {  // build at 1, then bounds as assumptions going up and down
            fixture f = make_solver(n);
            Encoder enc(3, 1, 0, 0);
            enc.init_solvers(f.solver, nullptr);
            enc.buildCardinality(f.inputs, 1);
            // The inputs stay readable after the build (the core-guided searches copy them).
            EXPECT_EQ(enc.lits(), f.inputs) << what;
            EXPECT_EQ(enc.outputs().size(), f.inputs.size()) << what;
            zt::zt_vector<dade::Lit> assumps, none;
            // Built for 1, then moved up, down to 0 and up again. For n = 7 the bounds are 1, 6,
            // 0, 3, 7, and the last one must allow all inputs to be true.
            for (const int k : {1, n - 1, 0, n / 2, n}) {
                // The vector none means no literals are joined. assumps is not cleared between
                // rounds, so the call has to replace its content: assumptions left from bound 0
                // would make the next bound, n / 2, fail its check.
                enc.incUpdateCardinality(none, f.inputs, k, assumps);
                expect_exact(f, ones, static_cast<uint64_t>(k), assumps, what + " iterative k=" + std::to_string(k));
            }
        }
        {  // the second half joined into a totalizer over the first half
            fixture f = make_solver(n);
            Encoder enc(3, 1, 0, 0);
            enc.init_solvers(f.solver, nullptr);
            // The first part has n / 2 + 1 inputs and so at least two. For n = 2 it takes both and
            // the join is empty; for n = 7 the split is 4 and 3.
            const zt::zt_vector<dade::Lit> first(f.inputs.begin(), f.inputs.begin() + n / 2 + 1);
            zt::zt_vector<dade::Lit> second(f.inputs.begin() + n / 2 + 1, f.inputs.end());
            enc.buildCardinality(const_cast<zt::zt_vector<dade::Lit>&>(first), 1);
            zt::zt_vector<dade::Lit> assumps;
            for (const int k : {1, 2}) {
                // The literals are joined once, in the first round. Passing them again at k = 2
                // would count them twice, so that round raises the bound with an empty list.
                zt::zt_vector<dade::Lit> join = k == 1 ? second : zt::zt_vector<dade::Lit>();
                enc.incUpdateCardinality(join, f.inputs, k, assumps);
                expect_exact(f, ones, static_cast<uint64_t>(k), assumps, what + " joined k=" + std::to_string(k));
            }
            EXPECT_EQ(enc.lits(), f.inputs) << what;  // the first half, then the joined second half
        }
        {  // two totalizers merged under a new root
            fixture f = make_solver(n);
            // Both encoders work on one solver, so their variables are distinct and the merged
            // root can refer to the outputs of either.
            Encoder a(3, 1, 0, 0), b(3, 1, 0, 0);
            a.init_solvers(f.solver, nullptr);
            b.init_solvers(f.solver, nullptr);
            zt::zt_vector<dade::Lit> left(f.inputs.begin(), f.inputs.begin() + n / 2);
            zt::zt_vector<dade::Lit> right(f.inputs.begin() + n / 2, f.inputs.end());
            // Both sides need at least two inputs, which skips n = 2 and n = 3. The continue moves
            // on to the next n, so this block has to stay the last one in the loop body.
            if (left.size() < 2 || right.size() < 2) continue;
            a.buildCardinality(left, 1);
            b.buildCardinality(right, 1);
            ASSERT_TRUE(a.addCardinality(b, 1));
            zt::zt_vector<dade::Lit> assumps, none;
            // After the merge the bounds are set through a alone and cover the inputs of both.
            // They rise from 1 to 2 and fall to 0.
            for (const int k : {1, 2, 0}) {
                a.incUpdateCardinality(none, f.inputs, k, assumps);
                expect_exact(f, ones, static_cast<uint64_t>(k), assumps, what + " merged k=" + std::to_string(k));
            }
        }
    }
}


TEST_F(encodings, adder_network_encode_and_tightening_updates) {
    for (const auto& w : weight_table()) {
        const uint64_t sum = total(w);
        for (uint64_t k = 0; k <= sum + 1; ++k) {
            fixture f = make_solver(static_cast<int>(w.size()));
            Encoder enc(0, 2, 0, 2);
            enc.init_solvers(f.solver, nullptr);
            ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), k));
            // Holds for every row and bound, also for a single input, where the generalized
            // totalizer builds nothing. The tightening below therefore needs no check for a
            // missing encoding.
            EXPECT_TRUE(enc.hasPBEncoding());
            expect_exact(f, w, k, {}, "adder encode");
            if (k != sum + 1) continue;
            for (uint64_t b = k; b-- > 0;) {
                ASSERT_TRUE(enc.updatePB(b));
                expect_exact(f, w, b, {}, "adder update");
            }
        }
    }
    // Weights 3, 1, 2 with bound 2: bit 0 from a half adder, bits 1 and 2 from one full adder.
    fixture f = make_solver(3);
    omsat::Adder a;
    a.dade_solver = f.solver;
    // Bit 0 holds the inputs of weights 3 and 1, and their half adder sends a carry to bit 1.
    // There it meets the inputs of weights 3 and 2 in the full adder, whose carry is bit 2. The
    // largest sum, 6, needs exactly these three output bits.
    a.encode(f.inputs, {3, 1, 2}, 2);
    EXPECT_EQ(a.outputBits.size(), 3u);
    EXPECT_EQ(a.buckets.size(), 3u);
    // The adders consume the buckets: each one is emptied down to its output bit.
    for (const auto& q : a.buckets) EXPECT_TRUE(q.empty());
    zt::zt_vector<uint64_t> bits;
    // 9 does not fit into three bits and gives all ones, the largest value they can hold, not the
    // low bits 1, 0, 0. The vector is refilled by each call, so it can be reused.
    omsat::Adder::numToBits(bits, 3, 9);
    EXPECT_EQ(bits, (zt::zt_vector<uint64_t>{1, 1, 1}));
    omsat::Adder::numToBits(bits, 3, 5);
    EXPECT_EQ(bits, (zt::zt_vector<uint64_t>{1, 0, 1}));
    // ld64 gives the number of bits a value needs: none for 0, and four for 8, binary 1000.
    EXPECT_EQ(omsat::Adder::ld64(0), 0u);
    EXPECT_EQ(omsat::Adder::ld64(8), 4u);
}

// PB selector 0. The table rows check bounds as clauses and then as assumptions; a separate case
// at the end builds for some of the literals and extends later.
TEST_F(encodings, sequential_weight_counter_one_shot_and_incremental) {
    for (const auto& w : weight_table()) {
        const uint64_t sum = total(w);
        for (uint64_t k = 0; k <= sum + 1; ++k) {
            fixture f = make_solver(static_cast<int>(w.size()));
            Encoder enc(0, 2, 0, 0);
            enc.init_solvers(f.solver, nullptr);
            ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), k));
            expect_exact(f, w, k, {}, "swc encode");
            if (k != sum + 1 || !enc.hasPBEncoding()) continue;
            for (uint64_t b = k; b-- > 0;) {
                ASSERT_TRUE(enc.updatePB(b));
                expect_exact(f, w, b, {}, "swc update");
            }
        }
        fixture f = make_solver(static_cast<int>(w.size()));
        Encoder enc(0, 2, 0, 0);
        enc.init_solvers(f.solver, nullptr);
        ASSERT_TRUE(enc.encodePB(f.inputs, coeffs_of(w), sum));
        zt::zt_vector<dade::Lit> assumps;
        // The query is part of the loop condition, so a row that builds no counter, such as one
        // with a single input, passes without updates.
        for (uint64_t b = sum; b-- > 0 && enc.hasPBEncoding();) {
            ASSERT_TRUE(enc.updatePBA(assumps, b));
            expect_exact(f, w, b, assumps, "swc assumptions");
        }
    }
    // The incremental form: built at a low bound, then raised, with a literal joined.
    const std::vector<uint64_t> w = {2, 1, 3, 1};
    fixture f = make_solver(4);
    Encoder enc(0, 2, 0, 0);
    enc.init_solvers(f.solver, nullptr);
    zt::zt_vector<dade::Lit> first(f.inputs.begin(), f.inputs.begin() + 3);
    zt::zt_vector<uint64_t> first_w = {2, 1, 3};
    zt::zt_vector<dade::Lit> assumps;
    // Encodes three of the four inputs with bound 3. The last argument equals the number of inputs
    // there will be after the join.
    ASSERT_TRUE(enc.incEncodePB(first, first_w, 3, assumps, 4));
    for (uint64_t bits = 0; bits < 8; ++bits) {  // the last literal not joined yet: kept false
        zt::zt_vector<dade::Lit> a = assumps;
        a.push_back(dade::neg(f.inputs[3]));
        for (size_t i = 0; i < 3; ++i) a.push_back((bits >> i) & 1 ? f.inputs[i] : dade::neg(f.inputs[i]));
        // Bit 3 is not set in these assignments, so the weight of the last input does not count.
        // Five of the eight are within 3; the sums 5, 4 and 6 are not.
        const bool within = weighted_count(w, bits) <= 3;
        ASSERT_EQ(f.solver->solveLimited(a, false, false), within ? zt::result_status::sat : zt::result_status::unsat) << bits;
    }
    // Raise to 5 and join the last literal.
    ASSERT_TRUE(enc.incUpdatePB({f.inputs[3]}, {1}, 5, assumps));
    // Start from an empty vector, so that the check rests on the assumptions for bound 5 alone.
    // One left from bound 3 could still rule out counts of 4 and 5.
    assumps.clear();
    ASSERT_TRUE(enc.incUpdatePBAssumptions(assumps));
    expect_exact(f, w, 5, assumps, "swc incremental raised to 5");
}

TEST_F(encodings, sequential_weight_counter_worked_example_and_limits) {
    fixture f = make_solver(3);
    omsat::SWC s;
    s.dade_solver = f.solver;
    zt::zt_vector<dade::Lit> lits = f.inputs;
    zt::zt_vector<uint64_t> coeffs = {1, 2, 3};
    const int vars = f.solver->nVars();
    ASSERT_TRUE(s.encode(lits, coeffs, 3));
    // One variable for each pair of an input and a count from 1 to the bound: 3 * 3 = 9. The three
    // outputs match the counts 1 to 3.
    EXPECT_EQ(f.solver->nVars() - vars, 9);
    EXPECT_EQ(s.outputs.size(), 3u);
    const std::string out = capture([&] {
        omsat::SWC t;
        zt::zt_vector<dade::Lit> l = {0, 2};
        zt::zt_vector<uint64_t> c = {1, 2147483647};
        // The limit for weights is far lower than in the generalized totalizer: 2^31 - 1 is
        // already refused. The message here gives the weight, not the bound 5.
        EXPECT_FALSE(t.encode(l, c, 5));
        omsat::SWC u;
        // Joining literals to a counter that was never encoded is refused as well, with -1 in the
        // message.
        EXPECT_FALSE(u.join({0}, {1}, l));
    });
    EXPECT_TRUE(contains(out, "Overflow in the Encoding (2147483647)")) << out;
    EXPECT_TRUE(contains(out, "Overflow in the Encoding (-1)")) << out;
}
