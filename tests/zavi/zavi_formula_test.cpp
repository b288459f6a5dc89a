// The MaxSAT formula and its input: constraint records, the two WCNF readers against each other,
// the standardised set-up against brute force, the BMO test, the cost functions against an
// independent evaluator and the literal conversions.
#include <fstream>
#include <map>
#include <random>

#include "engines/zavi/maxsat.h"
#include "engines/zavi/zavi_algorithm.h"
#include "model/cnf_parser.h"
#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;
using omsat::MaxSATFormula;

namespace {

// Each signed DIMACS number becomes the engine's literal code: variable v is 2(v-1), plus 1 when
// negated, so {1, -3} gives {0, 5}.
zt::zt_vector<dade::Lit> lits_of(const clause& c) {
    zt::zt_vector<dade::Lit> out;
    for (const int l : c) out.push_back(omsat::dimacs_to_lit(l));
    return out;
}

// Builds the formula in memory, so the tests that use it do not depend on either reader. The
// weight sum and the largest weight are kept up here by hand, next to each addSoftClause call;
// leaving either out would hand the engine a formula whose totals disagree with its clauses.
std::shared_ptr<MaxSATFormula> formula_of(const instance& f) {
    auto m = MaxSATFormula::create_new_formula(omsat::maxsat_formula_type::standard);
    m->raise_var_count(static_cast<uint64_t>(f.vars));
    for (const auto& c : f.hard) m->addHardClause(lits_of(c));
    for (const auto& [w, c] : f.soft) {
        m->addSoftClause(w, lits_of(c));
        m->updateSumWeights(w);
        if (w > m->max_weight) m->max_weight = w;
    }
    // Taken last, so it records the variable count as it stands once every clause is in.
    m->initial_var_count = m->var_count;
    return m;
}

// Hard clauses, soft clauses, hard weight, problem type and variable count as one text.
std::string summary(const MaxSATFormula& f) {
    // As the tables below show, type is 0 when the formula is unweighted and 1 when it is
    // weighted, and top is the largest 64-bit value when the text gives no top.
    std::string t = "vars " + std::to_string(f.var_count) + " top " + std::to_string(f.hard_weight) + " type " +
                    std::to_string(f.problem_type) + " sum " + std::to_string(f.sum_weights) + " |";
    for (const auto& h : f.hard_clauses) {
        // An empty hard clause adds no literal and shows as "h;", so it stays visible in the
        // comparison.
        t += " h";
        for (const auto l : h.clause) t += " " + std::to_string(omsat::lit_to_dimacs(l));
        t += ";";
    }
    for (const auto& s : f.soft_clauses) {
        t += " " + std::to_string(s.weight) + ":";
        for (const auto l : s.clause) t += " " + std::to_string(omsat::lit_to_dimacs(l));
        t += ";";
    }
    return t;
}

// Each read writes the text to a file and parses it with a fresh engine object, so nothing carries
// over from one row of a table to the next except what the caller passes in.
class formula_input : public root_fixture {
protected:
    // Reads text with one reader; empty optional result on a failed read.
    bool read(const std::string& text, bool framework, std::string& out, std::string* console = nullptr) {
        app_test::scratch_dir dir;
        app_test::write_file("input.wcnf", text);
        // True picks the framework's reader, false the engine's own. It is set before the engine
        // object is made and initialised.
        params().set_bool(omsat::zavi_param::univ_wcnf_parser_use, framework);
        omsat::zavi_algorithm_impl impl;
        impl.init_memory();
        impl.cnf_file_name = "input.wcnf";
        bool ok = false;
        const std::string log = capture([&] { ok = impl.create_maxsat_formula(); });
        // Copied before ok is looked at, so a caller can check the messages of a failed read.
        if (console != nullptr) *console = log;
        // A failed read leaves out as it was: a caller that reuses one string still sees the text
        // of the last successful read.
        if (ok) out = summary(*impl.get_maxsat_formula());
        return ok;
    }
};

// These tests build their formulas in code instead of reading them from text.
class formula_ops : public root_fixture {};

} // namespace

// Both readers are held to one written-out result and not just to each other, so a mistake they
// share fails too.
TEST_F(formula_input, both_readers_give_the_same_formula) {
    struct row {
        const char* what;
        const char* text;
        const char* expected;
    };
    // The expected top is one below the header's. With "p wcnf 3 3 10" the clause of weight 10 is
    // hard, the hard weight is 9 and the softs sum to 3 + 5 = 8. Without a header the variable
    // count comes from the clauses that are kept: in the row with weight 0, the clause over 2 and
    // 3 goes and one variable is left. A last clause that ends with the text and not with 0 still
    // counts.
    const std::vector<row> table = {
        {"header-less new WCNF", "1 1 2 0\nh -1 0\n", "vars 2 top 18446744073709551615 type 0 sum 1 | h -1; 1: 1 2;"},
        {"old WCNF with an integer top", "p wcnf 3 3 10\n10 1 2 0\n3 -1 0\n5 -2 3 0\n",
         "vars 3 top 9 type 1 sum 8 | h 1 2; 3: -1; 5: -2 3;"},
        {"CNF header makes every clause hard", "p cnf 5 2\n5 1 0\n-2 0\n",  // no soft clauses: unweighted
         "vars 5 top 18446744073709551615 type 0 sum 0 | h 5 1; h -2;"},
        {"comments and a weightless top", "c first\np wcnf 2 2\nc mid\n4 1 0\n2 -1 -2 0\n",
         "vars 2 top 18446744073709551615 type 1 sum 6 | 4: 1; 2: -1 -2;"},
        {"an empty hard clause is kept", "p wcnf 2 2 10\n10 0\n3 1 2 0\n",
         "vars 2 top 9 type 1 sum 3 | h; 3: 1 2;"},
        {"a soft clause of weight 0 is dropped with its literals", "1 1 0\n0 2 3 0\n4 -1 0\n",
         "vars 1 top 18446744073709551615 type 1 sum 5 | 1: 1; 4: -1;"},
        {"hard lines with new-style softs", "h 1 2 0\nh -2 0\n7 2 0\n",
         "vars 2 top 18446744073709551615 type 1 sum 7 | h 1 2; h -2; 7: 2;"},
        // A header count at least the largest variable used decides the variable count.
        {"header count above the variables used", "p wcnf 3 2 10\n10 1 2 0\n3 -1 0\n",
         "vars 3 top 9 type 1 sum 3 | h 1 2; 3: -1;"},
        {"clause count that differs", "p wcnf 2 3\n1 1 0\n1 2 0\n",
         "vars 2 top 18446744073709551615 type 0 sum 2 | 1: 1; 1: 2;"},
        {"last soft clause without its 0", "p wcnf 2 2 10\n10 1 2 0\n3 -1", "vars 2 top 9 type 1 sum 3 | h 1 2; 3: -1;"},
        {"last hard clause without its 0", "p cnf 2 2\n1 0\n-1 2\n", "vars 2 top 18446744073709551615 type 0 sum 0 | h 1; h -1 2;"},
        {"comments only", "c only comment\n", "vars 0 top 18446744073709551615 type 0 sum 0 |"},
    };
    // Blanks only hold no text: refused by both readers, where a comment line is the empty formula.
    for (const char* blank : {"", " \n", "\n\t\r\n"}) {
        std::string own, framework;
        EXPECT_FALSE(read(blank, false, own)) << own;
        EXPECT_FALSE(read(blank, true, framework)) << framework;
    }
    // The checks do not stop the loop, so one run reports every row that differs. After a failed
    // read the string is still empty and the comparison fails as well.
    for (const row& r : table) {
        std::string own, framework;
        EXPECT_TRUE(read(r.text, false, own)) << r.what;
        EXPECT_TRUE(read(r.text, true, framework)) << r.what;
        EXPECT_EQ(own, r.expected) << r.what;
        EXPECT_EQ(framework, r.expected) << r.what;
    }
}

TEST_F(formula_input, own_reader_tops_weights_and_errors) {
    std::string out, log;
    // A decimal top: every clause of weight 100 or more is hard, the hard weight is 99.
    ASSERT_TRUE(read("p wcnf 2 3 1.0e2\n100 1 0\n99 -1 2 0\n150 2 0\n", false, out));
    // The summary lists hard clauses before soft ones, so the clause of weight 150 stands ahead of
    // the soft clause that precedes it in the text.
    EXPECT_EQ(out, "vars 2 top 99 type 1 sum 99 | h 1; h 2; 99: -1 2;");
    // An empty soft clause is kept: its weight counts in every cost.
    ASSERT_TRUE(read("p wcnf 1 2 10\n4 0\n2 1 0\n", false, out));
    // The empty clause comes first in the text but last in the formula, and the sum 4 + 2 = 6
    // includes it.
    EXPECT_EQ(out, "vars 1 top 9 type 1 sum 6 | 2: 1; 4:;");
    struct bad {
        const char* what;
        const char* text;
        const char* line;
    };
    const std::vector<bad> table = {
        {"weight above 2^64 - 1", "p wcnf 1 1\n18446744073709551616 1 0\n", "Parse error (weight)"},
        {"top that is no number", "p wcnf 1 1 abc\n1 1 0\n", "Parse error (MaxSAT)! {p cnf} Unexpected char: <a> (line 1)"},
        {"top 0", "p wcnf 1 1 0\n1 1 0\n", "Parse error (MaxSAT)! {p cnf}"},
        {"unknown header", "p foo 1 1\n1 1 0\n", "Parse error (MaxSAT)! {p cnf} Unexpected char: <f> (line 1)"},
        // The end of the text is named so, a byte that is not printable by its code: never the raw byte.
        {"header cut off", "p wcnf 1", "Parse error (MaxSAT)! {p cnf} Unexpected char: <end of text> (line 1)"},
        {"weight run into a byte", "p wcnf 1 1\n3\xff 1 0\n", "Parse error (weight): {1..9} Unexpected char: <0xFF>. Line: 2"},
        {"weight run into a literal", "p wcnf 1 1\n3-1 0\n", "Parse error (weight): {1..9} Unexpected char: <->. Line: 2"},
        {"h run into a literal", "p wcnf 1 1\nh1 0\n", "Parse error (weight): <h> runs into <1>"},
        // A line that cannot be read refuses the file, whatever follows.
        {"fractional weight", "h 1 2 0\n5 -1 0\n2.5 -2 0\n", "Parse error (weight): {1..9} Unexpected char: <.>. Line: 3"},
        {"letter among the literals", "h 1 2 0\n5 -1 0\n3 -2 x 0\n", "Unexpected char: x (line 3)"},
        {"nan weight", "h 1 0\nnan 1 0\n", "Parse error (weight): {1..9} Unexpected char: <n>. Line: 2"},
        {"negative weight", "p wcnf 1 2\n3 1 0\n-5 -1 0\n", "Parse error (weight): {1..9} Unexpected char: <->. Line: 3"},
        {"literal beyond 31 bits", "p wcnf 2 1\n3 1 99999999999 0\n", "Number out of range (line 2)"},
        {"byte that is no text", "p wcnf 2 1\n3 1 \xc3\xa9 0\n", "byte <0xC3> in line 2 is not DIMACS text"},
        {"literal above the header count", "p wcnf 2 1\n3 1 -3 0\n",
         "literal <-3> exceeds the number of variables <2> from the header (line 2)."},
        {"cnf literal above the header count", "p cnf 1 1\n1 2 0\n", "literal <2> exceeds the number of variables <1>"},
    };
    // Two messages are needed for each row: the one that names the cause and the general one that
    // names the file. The log is replaced on every read, so a row cannot pass on the messages of
    // the row before.
    for (const bad& b : table) {
        EXPECT_FALSE(read(b.text, false, out, &log)) << b.what;
        EXPECT_TRUE(contains(log, b.line)) << b.what << "\n" << log;
        EXPECT_TRUE(contains(log, "Parsing WCNF storage failed. File: <input.wcnf>")) << b.what;
    }
    // Unexpected characters refuse the file at once; nothing hangs.
    EXPECT_FALSE(read("1 1 0\n x 2 0\n\x01\x7f 3 -1 0\n", false, out, &log));
    EXPECT_TRUE(contains(log, "Parse error (weight): {1..9} Unexpected char: <x>. Line: 2")) << log;
}

// The largest weight keeps the level's digits; a weight left below 1 counts as 1, and the hard
// weight stays at or above every soft weight however they round.
TEST_F(formula_input, framework_reader_scales_fractional_weights) {
    // Level 6 brings the largest weight to six digits, and the same factor is applied to the other
    // weights and to the top.
    params().set_int64(omsat::zavi_param::weight_scale_level, 6);
    // In the first row 2.25 becomes 225000, a factor of 100000, which makes 1.5 into 150000. In
    // the second the factor is 0.1, so 9000000.5 gives 900000 and the top 100000000 gives
    // 10000000, less one. In the third 1234567.5 rounds up to 123457, while 0.3 would be 0.03 and
    // is raised to 1. In the last the top scales to about 100000; taking one off would put the
    // hard weight below the soft weight 100000, so it stays at 100000.
    const struct {
        const char* text;
        const char* formula;
    } table[] = {
        {"p wcnf 2 2\n1.5 1 0\n2.25 -2 0\n", "vars 2 top 18446744073709551615 type 1 sum 375000 | 150000: 1; 225000: -2;"},
        {"p wcnf 1 3 100000000\n9000000.5 1 0\n2000000.5 -1 0\n2000000.5 -1 0\n",
         "vars 1 top 9999999 type 1 sum 1300000 | 900000: 1; 200000: -1; 200000: -1;"},
        {"p wcnf 2 2\n1234567.5 1 0\n0.3 -2 0\n", "vars 2 top 18446744073709551615 type 1 sum 123458 | 123457: 1; 1: -2;"},
        {"p wcnf 2 3 1000001\n1000001 -1 0\n1000000.5 1 0\n3.5 2 0\n",
         "vars 2 top 100000 type 1 sum 100001 | h -1; 100000: 1; 1: 2;"},
    };
    for (const auto& r : table) {
        std::string out;
        ASSERT_TRUE(read(r.text, true, out)) << r.text;
        EXPECT_EQ(out, r.formula) << r.text;
    }
}

TEST_F(formula_input, weight_sums_from_the_hard_marker_on_are_refused) {
    std::string out, log;
    // Each weight is 2^62. Either alone would fit, but together they make 2^63, one more than the
    // marker 2^63 - 1.
    EXPECT_FALSE(read("4611686018427387904 1 0\n4611686018427387904 -1 0\n", false, out, &log));
    EXPECT_TRUE(contains(log, "The soft weights sum to 9223372036854775807 or more")) << log;
    // These two sum just below the marker.
    EXPECT_TRUE(read("4611686018427386880 1 0\n4611686018427386880 -1 0\n", false, out));
}

// Setup may add variables and hard clauses and may move cost into a constant offset. The test
// therefore tries every assignment of the new formula, keeps the cheapest completion for each
// assignment of the original variables, and compares that plus the offset with the cost computed
// from the untouched instance.
TEST_F(formula_ops, standardised_formula_keeps_every_cost) {
    std::mt19937 rng(5);
    // The size argument cycles through 4, 5 and 6, and unit weights alternate with random ones.
    // The fixed seed makes a failing round repeatable.
    for (int round = 0; round < 40; ++round) {
        instance f = random_instance(rng, 4 + round % 3, 2, 4, round % 2 ? weights::random : weights::unit, 3);
        // Complementary and repeated unit softs, and an empty soft clause.
        f.soft.emplace_back(5, clause{1});
        // Taken alone, 5 against 3 on variable 1 leaves a soft clause of weight 2 and a certain
        // cost of 3, and 2 against 2 on variable 2 leaves no soft clause and a certain cost of 2.
        // The empty clause added in every fourth round can never be satisfied.
        f.soft.emplace_back(3, clause{-1});
        f.soft.emplace_back(2, clause{2});
        f.soft.emplace_back(2, clause{-2});
        if (round % 4 == 0) f.soft.emplace_back(7, clause{});
        omsat::MaxSAT m;
        m.init();
        m.maxsat_formula = formula_of(f);
        ASSERT_TRUE(m.setup_formula());
        const MaxSATFormula& s = *m.maxsat_formula;
        // After setup every soft clause must be a single literal; the cost loop below reads only
        // clause[0] and relies on this.
        for (const auto& soft : s.soft_clauses) ASSERT_EQ(soft.clause.size(), 1u);
        const int total = static_cast<int>(s.var_count);
        // Keeps the enumeration to at most 65536 assignments a round, should setup add more
        // variables than expected.
        ASSERT_LE(total, 16);
        std::map<uint64_t, uint64_t> cheapest;  // original assignment -> cheapest completion
        for (uint64_t bits = 0; bits < (uint64_t{1} << total); ++bits) {
            const std::vector<int> a = model_of_bits(total, bits);
            bool ok = true;
            for (const auto& h : s.hard_clauses) {
                bool sat = false;
                for (const auto l : h.clause) sat = sat || lit_true(omsat::lit_to_dimacs(l), a);
                ok = ok && sat;
            }
            // An assignment that breaks a hard clause is no completion. If all completions of a
            // key are skipped, the key never enters the map, which the check on the hard clauses
            // uses further down.
            if (!ok) continue;
            uint64_t cost = 0;
            for (const auto& soft : s.soft_clauses)
                if (!lit_true(omsat::lit_to_dimacs(soft.clause[0]), a)) cost += soft.weight;
            // The low f.vars bits are the original variables, as added ones are numbered after
            // them. With four original variables, bits 10110 belong to key 0110.
            const uint64_t key = bits & ((uint64_t{1} << f.vars) - 1);
            if (!cheapest.count(key) || cost < cheapest[key]) cheapest[key] = cost;
        }
        for (uint64_t bits = 0; bits < (uint64_t{1} << f.vars); ++bits) {
            const std::vector<int> a = model_of_bits(f.vars, bits);
            // Works in both directions: an assignment that satisfies the original hard clauses
            // must have a completion, and one that breaks them must have none. It also has to come
            // before cheapest[bits], which would insert a 0 for a missing key.
            ASSERT_EQ(cheapest.count(bits) != 0, hard_ok(f, a)) << round;
            if (hard_ok(f, a)) {
                ASSERT_EQ(cheapest[bits] + m.standardize_offset, cost_of(f, a)) << round;
            }
        }
        // The offset is cost that no assignment avoids, so the lower bound starts there and not at
        // 0.
        EXPECT_EQ(m.lbCost, m.standardize_offset);
        // The sum still covers the original softs, not the smaller weights left after netting.
        EXPECT_EQ(s.sum_weights, m.original_softs->sum_weights);
    }
}

// One of x1 and not x1 is always broken, so the smaller weight is certain cost and only the
// difference stays soft: 5 against 3 leaves 2 on x1 and an offset of 3.
TEST_F(formula_ops, complementary_unit_softs_are_netted) {
    instance f;
    f.vars = 1;
    f.soft = {{5, {1}}, {3, {-1}}};
    omsat::MaxSAT m;
    m.init();
    m.maxsat_formula = formula_of(f);
    ASSERT_TRUE(m.setup_formula());
    EXPECT_EQ(summary(*m.maxsat_formula), "vars 1 top 18446744073709551615 type 1 sum 8 | 2: 1;");
    EXPECT_EQ(m.standardize_offset, 3u);
    // Repeated clauses are added up before netting: 4 + 2 + 4 = 10 for x1 against 4 for its
    // negation leaves 6 and an offset of 4. The sum stays at 14.
    f.soft = {{4, {1}}, {4, {-1}}, {2, {1}}, {4, {1}}};
    // A second engine, because the first already holds a formula and an offset from its own setup.
    omsat::MaxSAT e;
    e.init();
    e.maxsat_formula = formula_of(f);
    ASSERT_TRUE(e.setup_formula());
    EXPECT_EQ(summary(*e.maxsat_formula), "vars 1 top 18446744073709551615 type 1 sum 14 | 6: 1;");
    EXPECT_EQ(e.standardize_offset, 4u);
}

TEST_F(formula_ops, bmo_test) {
    // The rows fix the rule: each distinct weight must be at least the sum of all smaller soft
    // weights. In {4, 2, 1, 1} 2 equals 1 + 1 and 4 equals 2 + 1 + 1, so equality is enough; a
    // third 1 makes the smaller sum 3, above 2. In {3, 2, 2} 3 is below 4. No weights, or a single
    // one, pass.
    const std::vector<std::pair<std::vector<uint64_t>, bool>> table = {
        {{8, 4, 2, 1}, true}, {{3, 2, 2}, false}, {{5}, true}, {{}, true}, {{4, 2, 1, 1}, true}, {{4, 2, 1, 1, 1}, false}};
    for (const auto& [w, expected] : table) {
        instance f;
        f.vars = 1;
        // Every soft clause is the same literal, as only the weights matter here.
        for (const uint64_t x : w) f.soft.emplace_back(x, clause{1});
        omsat::MaxSAT m;
        m.maxsat_formula = formula_of(f);
        EXPECT_EQ(m.isBMO(false), expected) << testing::PrintToString(w);
        // With false the call only answers the question; the weight list must stay empty until a
        // call with true.
        EXPECT_TRUE(m.bmo_weights.empty());
        m.isBMO(true);
        // Sorted when read backwards, which means the weights stand from largest to smallest.
        EXPECT_TRUE(std::is_sorted(m.bmo_weights.rbegin(), m.bmo_weights.rend()));
    }
}

TEST_F(formula_ops, cost_functions_against_an_independent_evaluator) {
    std::mt19937 rng(9);
    for (int round = 0; round < 30; ++round) {
        instance f = random_instance(rng, 6, 3, 6, weights::random, 3);
        f.soft.emplace_back(11, clause{});
        omsat::MaxSAT m;
        m.init();
        m.maxsat_formula = formula_of(f);
        // setup_formula is not run in this test, so the copy of the original softs has to be put
        // in place by hand.
        m.original_softs = m.maxsat_formula->copySoftsFromFormula();
        // 64 is 2^6, every assignment of the six variables.
        for (uint64_t bits = 0; bits < 64; ++bits) {
            const std::vector<int> a = model_of_bits(6, bits);
            zt::zt_vector<dade::lbool> model;
            // The model is indexed by variable from 0, so entry i is the value of DIMACS variable
            // i + 1.
            for (const int l : a) model.push_back(l > 0 ? dade::l_True : dade::l_False);
            ASSERT_EQ(m.computeCostModel(model, omsat::c_no_weight), cost_of(f, a));
            ASSERT_EQ(m.computeCostOriginalClauses(model), cost_of(f, a));
            // A cost asked for one weight counts the broken clauses of that weight and, whatever
            // their own weight, the empty ones. The clause of weight 11 therefore adds 11 here
            // although 11 is not 3.
            uint64_t of_weight_3 = 0;
            for (const auto& [w, c] : f.soft)
                if ((w == 3 || c.empty()) && !clause_true(c, a)) of_weight_3 += w;
            ASSERT_EQ(m.computeCostModel(model, 3), of_weight_3);
        }
    }
    omsat::MaxSAT m;
    // Literal 0 against an empty model is simply false, with no message, unlike literals beyond a
    // model that has entries.
    std::string out = capture([&] { EXPECT_FALSE(m.literalTrueInModel(0, {})); });
    EXPECT_EQ(out, "");
    out = capture([&] {
        EXPECT_FALSE(m.literalTrueInModel(dade::mkLit(3, false), {dade::l_True}));
        // An undefined variable makes the literal false even when it is negated; the answer is not
        // the opposite of the value 0 would give.
        EXPECT_FALSE(m.literalTrueInModel(dade::mkLit(0, true), {dade::l_Undef}));
        EXPECT_TRUE(m.literalTrueInModel(dade::mkLit(0, true), {dade::l_False}));
    });
    EXPECT_TRUE(contains(out, "Error, asking for truthness of literal (3) beyond model size (1)")) << out;
    EXPECT_TRUE(contains(out, "Warning: undef literal (0) treated as false")) << out;
}

TEST_F(formula_ops, literal_conversions_and_records) {
    for (int d : {1, -1, 2, -7, 1000}) EXPECT_EQ(omsat::lit_to_dimacs(omsat::dimacs_to_lit(d)), d);
    // Variable 3 has index 2, so its code is 2 * 2 and the negation adds 1.
    EXPECT_EQ(omsat::dimacs_to_lit(-3), 5);
    zt::zt_vector<int> pp;
    // The two conversions take their arguments in opposite order: here the result comes second, in
    // ppClause2SolClause it comes first.
    omsat::MaxSAT::solClause2ppClause({0, 5, 8}, pp);
    EXPECT_EQ(pp, (zt::zt_vector<int>{1, -3, 5}));
    zt::zt_vector<dade::Lit> back;
    omsat::MaxSAT::ppClause2SolClause(back, pp);
    EXPECT_EQ(back, (zt::zt_vector<dade::Lit>{0, 5, 8}));

    MaxSATFormula f;
    f.var_count = 2;
    omsat::PB at_most;  // x1 + x2 <= 1 is the clause (not x1 or not x2)
    at_most.literals = {0, 2};
    at_most.coefficients = {1, 1};
    at_most.rhs = 1;
    // True makes the constraint "at most"; the two records below leave it at its default and are
    // read as "at least".
    at_most.sign = true;
    // addPBConstraint stores a constraint in the simplest form that fits: this one as a hard
    // clause, the next as a cardinality constraint and the last as a general weighted one.
    f.addPBConstraint(at_most);
    ASSERT_EQ(f.hard_clauses.size(), 1u);
    EXPECT_EQ(f.hard_clauses[0].clause, (zt::zt_vector<dade::Lit>{1, 3}));
    omsat::PB card;  // x1 + x2 + x3 >= 2 is at most one of their negations
    card.literals = {0, 2, 4};
    card.coefficients = {1, 1, 1};
    card.rhs = 2;
    f.addPBConstraint(card);
    ASSERT_EQ(f.cardinality_constraints.size(), 1u);
    EXPECT_EQ(f.cardinality_constraints[0]->literals, (zt::zt_vector<dade::Lit>{1, 3, 5}));
    // Of three literals at least 2 are true exactly when at most 3 - 2 = 1 of the negations is.
    EXPECT_EQ(f.cardinality_constraints[0]->rhs, 1);
    omsat::PB pb;  // 2 x1 + 3 x2 >= 3 is 2 not x1 + 3 not x2 <= 2
    pb.literals = {0, 2};
    pb.coefficients = {2, 3};
    pb.rhs = 3;
    // The question is put to a copy, to show that isClause leaves the literals and the bound alone
    // when the answer is no, while pb itself stays fresh for the call below.
    omsat::PB copy = pb;
    EXPECT_FALSE(copy.isClause());
    EXPECT_EQ(copy.literals, pb.literals);
    EXPECT_EQ(copy.rhs, pb.rhs);
    f.addPBConstraint(pb);
    ASSERT_EQ(f.pb_constraints.size(), 1u);
    // The coefficients sum to 5, so at least 3 becomes at most 5 - 3 = 2 over the negated
    // literals.
    EXPECT_EQ(f.pb_constraints[0]->rhs, 2);
    EXPECT_TRUE(f.pb_constraints[0]->sign);

    MaxSATFormula g;
    g.var_count = 10;
    zt::zt_vector<dade::Lit> lits = {0, 2};
    // The call takes the next variable, index 10 with literals 20 and 21. It adds literal 20 to
    // the clause, makes the clause hard and puts weight 5 on literal 21. Breaking the original
    // clause forces 20 to be true, which breaks the soft literal 21. The caller's lits is
    // overwritten with that new soft clause.
    g.addSoftClauseAndAssumptionVar(5, lits);
    EXPECT_EQ(g.hard_clauses[0].clause, (zt::zt_vector<dade::Lit>{0, 2, 20}));
    EXPECT_EQ(g.soft_clauses[0].clause, (zt::zt_vector<dade::Lit>{21}));
    EXPECT_EQ(g.soft_clauses[0].assumption_lit, 20);
    EXPECT_EQ(g.var_count, 11u);
    EXPECT_EQ(lits, (zt::zt_vector<dade::Lit>{21}));
    // An empty core has no smallest weight, so the weighted case gives the "no weight" constant;
    // with problem_type 0 every core costs 1.
    EXPECT_EQ(g.computeCostCore({}), omsat::c_no_weight);
    g.problem_type = 0;
    EXPECT_EQ(g.computeCostCore({}), 1u);
    std::string out = capture([&] {
        // The value 2 is cast in because it is no known formula type: the result must be null,
        // with a message naming the number.
        EXPECT_EQ(MaxSATFormula::create_new_formula(static_cast<omsat::maxsat_formula_type>(2)), nullptr);
    });
    EXPECT_TRUE(contains(out, "Unable to create Max-SAT formula with type = 2")) << out;
    // Compared as a whole, so a change to a label or a separator in the text must be made here
    // too.
    EXPECT_STREQ(MaxSATFormula().info_to_string(),
                 "vars=0; soft_cls=0, hard_cls=0; prefatoty=0; weights_sum=0; max_weight=0");
}
