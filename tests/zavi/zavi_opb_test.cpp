// OPB input: the reader's lines and errors, and end-to-end optima of small pseudo-Boolean problems
// checked by brute force over the constraints themselves.
#include <array>
#include <random>

#include "app/base_factory.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/pb_parser.h"
#include "model/witness_data.h"
#include "tests/app/app_test_support.h"
#include "tests/zavi/zavi_test_support.h"

using namespace zavi_test;
using omsat::MaxSATFormula;

namespace {

// Feeds OPB text to the parser through a real file, so that a test can check both the formula
// records and the lines the parser logs for the same input.
class opb : public root_fixture {
protected:
    // Returns the parser's verdict. Each call builds a new formula and replaces f and log, also
    // when the read fails, so a test can read several texts in a row and the counts it checks
    // belong to the last one alone.
    bool read(const std::string& text, std::shared_ptr<MaxSATFormula>& f, std::string& log) {
        // The text is written and parsed under the same relative name, so this directory has to
        // outlive the parse.
        app_test::scratch_dir dir;
        app_test::write_file("p.opb", text);
        f = MaxSATFormula::create_new_formula(omsat::maxsat_formula_type::standard);
        omsat::ParserPB parser;
        // Parser and caller share this one formula: what the parser stores is what the test later
        // inspects through f.
        parser.formula = f;
        bool ok = false;
        log = capture([&] { ok = parser.parse("p.opb"); });
        return ok;
    }
};

// A signed coefficient on a variable. Two terms of one constraint may name the same variable;
// holds() then adds both.
struct term {
    int64_t c;
    int var;  // 1-based
};
// op is written into the OPB text as it stands, so it must be ">=", "<=" or "=".
struct constraint {
    std::vector<term> terms;
    std::string op;
    int64_t rhs;
};
// vars is the number of bits the brute force runs over, so no term may name a variable above it.
struct problem {
    int vars;
    std::vector<term> objective;
    std::vector<constraint> constraints;
};

// Bit v - 1 of bits is the value of variable v. For +1 x1 +3 x2 >= 3, bits = 2 sets only x2, so s
// = 3 and the constraint holds; bits = 1 gives s = 1 and it fails.
bool holds(const constraint& k, uint64_t bits) {
    int64_t s = 0;
    for (const term& t : k.terms) s += ((bits >> (t.var - 1)) & 1) ? t.c : 0;
    // An op that is neither of the two inequalities is taken as equality.
    return k.op == ">=" ? s >= k.rhs : k.op == "<=" ? s <= k.rhs : s == k.rhs;
}

// The objective as written, with its negative terms: for +2 x1 -3 x2, bits = 2 gives -3. The
// reader splits the same objective into positive costs and a constant, so this value must not be
// compared with a bare soft-clause cost.
int64_t value_of(const problem& p, uint64_t bits) {
    int64_t s = 0;
    for (const term& t : p.objective) s += ((bits >> (t.var - 1)) & 1) ? t.c : 0;
    return s;
}

// A problem without constraints is feasible under every assignment.
bool feasible(const problem& p, uint64_t bits) {
    for (const auto& k : p.constraints)
        if (!holds(k, bits)) return false;
    return true;
}

// The header declares p.vars, and the statements follow the order of the problem's vectors, one
// per line.
std::string text_of(const problem& p) {
    std::string t = "* #variable= " + std::to_string(p.vars) + "\nmin:";
    // A negative number brings its own sign from to_string, so only the others get a plus: {2, 1}
    // and {-3, 2} become " +2 x1 -3 x2". A zero is printed too, as "+0 x3", so the variable still
    // appears in the text.
    for (const term& x : p.objective) t += (x.c < 0 ? " " : " +") + std::to_string(x.c) + " x" + std::to_string(x.var);
    t += " ;\n";
    for (const auto& k : p.constraints) {
        // Here the blank comes after each term, which also separates the last one from the sign.
        for (const term& x : k.terms) t += (x.c < 0 ? "" : "+") + std::to_string(x.c) + " x" + std::to_string(x.var) + " ";
        t += k.op + " " + std::to_string(k.rhs) + " ;\n";
    }
    return t;
}

// Four constraints over a handful of variables. The generator is the caller's, so each round
// continues the same random sequence, and adding or reordering a draw changes every later problem.
problem random_problem(std::mt19937& rng, int vars) {
    problem p;
    p.vars = vars;
    std::uniform_int_distribution<int64_t> oc(-5, 6), cc(1, 4);
    std::uniform_int_distribution<int> var(1, vars), kind(0, 3), len(2, 4);
    for (int v = 1; v <= vars; ++v) p.objective.push_back({oc(rng), v});  // every variable, in order
    for (int i = 0; i < 4; ++i) {
        constraint k;
        const int n = len(rng);
        // Braces evaluate from left to right, so the coefficient is drawn before the variable and
        // the sequence is well defined. Variables may repeat within a constraint: +1 x2 +1 x2 <= 1
        // simply forces x2 to be false.
        for (int j = 0; j < n; ++j) k.terms.push_back({kind(rng) == 0 ? 1 : cc(rng), var(rng)});
        // The shape is drawn after the terms, and the first two shapes overwrite the drawn
        // coefficients with 1. Some shapes can make the whole problem infeasible: two terms of
        // coefficient 1 never reach the bound 3 of the third shape. The equality is met by the
        // first term alone, unless its variable repeats.
        switch (kind(rng)) {
        case 0: for (auto& t : k.terms) t.c = 1; k.op = ">="; k.rhs = 1; break;        // a clause
        case 1: for (auto& t : k.terms) t.c = 1; k.op = "<="; k.rhs = 1; break;        // at most one
        case 2: k.op = ">="; k.rhs = 3; break;                                         // PB
        default: k.op = "="; k.rhs = k.terms[0].c; break;                               // equality
        }
        p.constraints.push_back(k);
    }
    return p;
}

} // namespace

// Literals appear as twice the variable index, plus one when negated: x1 is 0, not x1 is 1, not x2
// is 3.
TEST_F(opb, reader_lines) {
    std::shared_ptr<MaxSATFormula> f;
    std::string log;
    ASSERT_TRUE(read("* #variable= 3\nmin: +2 x1 -3 x2 ;\n+1 x1 +1 x2 +1 x3 >= 2 ;\n+1 x1 +1 x2 <= 1 ;\n", f, log)) << log;
    EXPECT_EQ(f->var_count, 3u);
    EXPECT_EQ(f->varID("x3"), 2);
    ASSERT_TRUE(f->objective);
    // A negative cost moves to the negated literal: 2 x1 - 3 x2 equals 2 x1 + 3 (not x2) - 3. With
    // x2 alone true both sides are -3.
    EXPECT_EQ(f->objective->coefficients, (zt::zt_vector<uint64_t>{2, 3}));
    EXPECT_EQ(f->objective->literals, (zt::zt_vector<dade::Lit>{0, 3}));
    EXPECT_EQ(f->objective->constant, -3);
    ASSERT_EQ(f->cardinality_constraints.size(), 1u);
    // At least 2 of 3 variables true is stored as at most 3 - 2 = 1 of their negations true.
    EXPECT_EQ(f->cardinality_constraints[0]->literals, (zt::zt_vector<dade::Lit>{1, 3, 5}));
    EXPECT_EQ(f->cardinality_constraints[0]->rhs, 1);
    ASSERT_EQ(f->hard_clauses.size(), 1u);
    // At most one of two variables needs no counting: it is the single clause (not x1 or not x2).
    EXPECT_EQ(f->hard_clauses[0].clause, (zt::zt_vector<dade::Lit>{1, 3}));
    ASSERT_TRUE(read("+2 x1 +3 x2 = 3 ;\n-1 x1 >= 0 ;\n\t+1\tx1 +1 x3 >= 1 ;\n", f, log)) << log;
    // The equality is stored as two records, one for each direction.
    EXPECT_EQ(f->pb_constraints.size(), 2u);
    EXPECT_EQ(f->hard_clauses.size(), 2u);  // (not x1) and (x1 or x3)
    // No text at all is no formula (a failed producer's pipe gives one); an objective alone is one.
    EXPECT_FALSE(read("", f, log));
    EXPECT_FALSE(read(" \n\t\n", f, log));
    // The objective is optional for a constraint and a constraint is optional for an objective,
    // but a text needs at least one statement.
    ASSERT_TRUE(read("min: +1 x1 ;\n", f, log)) << log;
    EXPECT_TRUE(f->objective);
}

// Line ends of the three kinds are mixed within one text, so a lone carriage return has to end the
// header comment just as a line feed does.
TEST_F(opb, negated_literals_line_ends_and_declared_numbering) {
    std::shared_ptr<MaxSATFormula> f;
    std::string log;
    // "~xK" is the negation of xK, in the objective and in constraints, with either sign.
    ASSERT_TRUE(read("* #variable= 3 #constraint= 2\rmin: +2 ~x2 -3 ~x1 ;\r\n-1 ~x1 +2 ~x3 >= 1 ;\r+1 ~x2 +1 x2 = 1 ;\r", f,
                     log))
        << log;
    EXPECT_EQ(f->var_count, 3u);
    // x2 stands first in the text, yet x1 gets index 0.
    EXPECT_EQ(f->varID("x1"), 0);
    EXPECT_EQ(f->varID("x2"), 1);
    ASSERT_TRUE(f->objective);
    EXPECT_EQ(f->objective->literals, (zt::zt_vector<dade::Lit>{3, 0}));   // not x2, x1
    EXPECT_EQ(f->objective->coefficients, (zt::zt_vector<uint64_t>{2, 3}));
    // The cost -3 on not x1 becomes +3 on x1 with -3 in the constant: -3 (1 - x1) = 3 x1 - 3.
    EXPECT_EQ(f->objective->constant, -3);
    // -1 ~x1 + 2 ~x3 >= 1 is 1 x1 + 2 ~x3 >= 2; the equality gives two unit-coefficient records.
    ASSERT_EQ(f->pb_constraints.size(), 1u);
    EXPECT_EQ(f->pb_constraints[0]->literals, (zt::zt_vector<dade::Lit>{1, 4}));   // at-most form: not x1, x3
    // The coefficients sum to 3 and the bound is 2, so the negated literals may weigh at most 3 -
    // 2 = 1.
    EXPECT_EQ(f->pb_constraints[0]->rhs, 1);
    // The variables are numbered by name, not by first appearance; names other than xK follow.
    ASSERT_TRUE(read("min: +1 b +1 x4 +1 a ;\n+1 x2 +1 ~b >= 1 ;\n", f, log)) << log;
    // x4 reserves the indexes 0 to 3, although x1 and x3 occur nowhere; b and a then take 4 and 5
    // in the order they are met.
    EXPECT_EQ(f->var_count, 6u);
    EXPECT_EQ(f->varID("x2"), 1);
    EXPECT_EQ(f->varID("x4"), 3);
    EXPECT_EQ(f->varID("b"), 4);
    EXPECT_EQ(f->varID("a"), 5);
    EXPECT_EQ(f->index_to_name[4], "b");
    // The record keeps the order of the terms: b is 2 * 4, x4 is 2 * 3 and a is 2 * 5.
    EXPECT_EQ(f->objective->literals, (zt::zt_vector<dade::Lit>{8, 6, 10}));
    ASSERT_EQ(f->hard_clauses.size(), 1u);
    EXPECT_EQ(f->hard_clauses[0].clause, (zt::zt_vector<dade::Lit>{2, 9}));
    // A header that declares fewer variables than the file uses is reported; the file decides.
    ASSERT_TRUE(read("* #variable= 2 #constraint= 1\n+1 x5 >= 1 ;\n", f, log)) << log;
    EXPECT_EQ(f->var_count, 5u);
    EXPECT_TRUE(contains(log, "OPB header declares 2 variables but the file uses x5: the answer holds 5 values.")) << log;
    // A blank before a line end adds no term.
    ASSERT_TRUE(read("min: +1 x1 ; \n+1 x1 >= 0 ; \n", f, log)) << log;
    EXPECT_EQ(f->var_count, 1u);
    EXPECT_EQ(f->objective->literals.size(), 1u);
}

// Each refused text must log both what is wrong and the number of the line where it is wrong.
TEST_F(opb, reader_errors) {
    // line and numbered are searched for as substrings, so a row may quote just the telling part
    // of a message.
    struct row {
        const char* text;
        const char* line;
        const char* numbered;
    };
    const std::string long_name(300, 'v');
    const std::vector<row> table = {
        {"max: +1 x1 ;\n", "Error: Invalid objective function = <max:>", "Error: Parse Error in line = 1"},
        {"* c\nm1 >= 1 ;\n", "Error: Parse Error: the term <m1> has no coefficient", "Error: Parse Error in line = 2"},
        {"+1 x1 +1 x2 ;\n", "Error: the constraint ends at its \";\" without a sign", "Error: Parse Error in line = 1"},
        {"+1 x1 > 1 ;\n", "Error: invalid constraint sign (1)", "Error: Parse Error in line = 1"},
        // A text that ends inside a statement is cut off: its last line is not read as a shorter one.
        {"* c\r\n+1 x1 +1 x2\r\n", "the text ends inside the constraint begun in line 2, before its \";\": the file is cut off",
         "Error: Parse Error in line = 2"},
        {"min: +1 x1 ;\n+1 ~x1 >= 1", "the text ends inside the constraint begun in line 2", "Error: Parse Error in line = 2"},
        {"min: +3 x", "the text ends inside the objective begun in line 1", "Error: Parse Error in line = 1"},
        {"min:", "the text ends inside the objective begun in line 1", "Error: Parse Error in line = 1"},
        {"+1 ~ x1 >= 1 ;\n", "Error: Parse Error: <~> is not a literal", "Error: Parse Error in line = 1"},
        {"* c\r+1 ~~x1 >= 1 ;\r", "Error: Parse Error: <~~x1> is not a literal", "Error: Parse Error in line = 2"},
        {"min: +1 x1073741825 ;\n", "Error: Parse Error: variable <x1073741825> is beyond the variable range",
         "Error: Parse Error in line = 1"},
        {"* #variable= 1073741825 #constraint= 0\n", "the header's #variable= count is beyond the variable range",
         "Error: Parse Error in line = 1"},
        {"+1 x1 \x01 >= 1 ;\n", "byte <0x01> in line 1 is not OPB text", "Error: Parse Error in line = 1"},
        {"+1 x\xc3\xa9 >= 1 ;\n", "byte <0xC3> in line 1 is not OPB text", "Error: Parse Error in line = 1"},
        // Tokens the format does not hold, each read before as another model.
        {"+1e2 x1 >= 1 ;\n", "number <+1e2> is not a decimal integer", "Error: Parse Error in line = 1"},
        {"+1 x1 >= 0x1 ;\n", "number <0x1> is not a decimal integer", "Error: Parse Error in line = 1"},
        {"+1 x1 >= 12abc ;\n", "number <12abc> is not a decimal integer", "Error: Parse Error in line = 1"},
        {"+1 x1 => 1 ;\n", "Error: invalid constraint sign <=>>", "Error: Parse Error in line = 1"},
        {"+1 x1 >= 1 2 ;\n", "<2> follows the right side <1>", "Error: Parse Error in line = 1"},
        {"+1 x1 >= 1 ; junk\n", "the term <junk> has no coefficient", "Error: Parse Error in line = 1"},
        {"min: +1 x1 ;\nmin: +1 x2 ;\n", "the objective of line 2 stands after another statement", "Error: Parse Error in line = 2"},
        // Numbers a signed 64-bit value cannot hold, and terms or sums cut short.
        {"* c\n+18446744073709551617 x1 >= 1 ;\n", "Error: Parse Error: number <+18446744073709551617> is out of range",
         "Error: Parse Error in line = 2"},
        {"min: -9223372036854775808 x1 ;\n", "number <-9223372036854775808> is out of range", "Error: Parse Error in line = 1"},
        {"+1 x1 >= 9223372036854775808 ;\n", "number <9223372036854775808> is out of range", "Error: Parse Error in line = 1"},
        {"min: +2 x1 -", "Error: Parse Error: the text ends inside the objective", "Error: Parse Error in line = 1"},
        {"+2 >= 1 ;\n", "Error: Parse Error: a term has a number but no variable name", "Error: Parse Error in line = 1"},
        // Fractional numbers are not rounded or cut: the weight or bound would change.
        {"min: +2.5 x1 ;\n", "Error: Parse Error: number <+2.5> is not a whole number", "Error: Parse Error in line = 1"},
        {"* c\n+1 x1 >= 0.75 ;\n", "number <0.75> is not a whole number", "Error: Parse Error in line = 2"},
        {"min: -.5 x1 ;\n", "number <-.5> is not a whole number", "Error: Parse Error in line = 1"},
        {"-9223372036854775807 x1 -9223372036854775807 x2 >= 0 ;\n",
         "Error: Parse Error: a sum of the line's numbers is beyond 64 bits", "Error: Parse Error in line = 1"},
        // The coefficients' sum, and that sum minus the right side (the record's other form), too.
        {"+9223372036854775807 x1 +1 x2 >= 3 ;\n", "a sum of the line's numbers is beyond 64 bits",
         "Error: Parse Error in line = 1"},
        {"+4611686018427387904 x1 +4611686018427387903 x2 <= -2 ;\n", "a sum of the line's numbers is beyond 64 bits",
         "Error: Parse Error in line = 1"},
        // The objective's costs, of either sign, become soft weights whose sum a signed 64-bit value holds.
        {"min: +9223372036854775807 x1 +1 x2 ;\n", "the objective's costs sum beyond 9223372036854775807 at <x2>",
         "Error: Parse Error in line = 1"},
        {"* c\nmin: -4611686018427387904 x1 +4611686018427387904 ~x2 ;\n",
         "the objective's costs sum beyond 9223372036854775807 at <x2>", "Error: Parse Error in line = 2"},
    };
    // The checks do not stop the test, so one failing row does not hide the rows after it.
    for (const row& r : table) {
        std::shared_ptr<MaxSATFormula> f;
        std::string log;
        EXPECT_FALSE(read(r.text, f, log)) << r.text;
        EXPECT_TRUE(contains(log, r.line)) << r.text << "\n" << log;
        EXPECT_TRUE(contains(log, r.numbered)) << r.text << "\n" << log;
    }
    // The long-standing texts beside the refusals of a value beyond 64 bits and of a constraint
    // without a sign, after the line that names the fault; the largest values log neither.
    const char* wide = "error after reading 64bit value. Bigger coefficients cannot be handled yet.";
    // The rows reuse the same struct, but numbered now holds the second text, which has to come
    // later in the log than the first.
    const std::vector<row> long_standing = {
        {"* c\n+18446744073709551617 x1 >= 1 ;\n", "is out of range", wide},
        {"min: -9223372036854775808 x1 ;\n", "is out of range", wide},
        {"+1 x1 >= 9223372036854775808 ;\n", "is out of range", wide},
        {"+1 x1 +1 x2 ;\n", "without a sign (>=, <= or =) and a right side", "Error: end of constraint line without sign (59)"},
    };
    for (const row& r : long_standing) {
        std::shared_ptr<MaxSATFormula> f;
        std::string log;
        EXPECT_FALSE(read(r.text, f, log)) << r.text;
        // Both positions are compared with npos first, since a missing text would otherwise count
        // as a very late one.
        const size_t named = log.find(r.line), kept = log.find(r.numbered);
        EXPECT_TRUE(named != std::string::npos && kept != std::string::npos && named < kept) << r.text << "\n" << log;
    }
    std::shared_ptr<MaxSATFormula> f;
    std::string log;
    // The accepted range is symmetric: 9223372036854775807 passes with either sign, while the
    // table above refuses -9223372036854775808.
    ASSERT_TRUE(read("min: -9223372036854775807 x1 ;\n+9223372036854775807 x1 >= 1 ;\n-1 x1 -1 x2 <= -1 ;\n", f, log))
        << log;
    EXPECT_FALSE(contains(log, wide)) << log;
    EXPECT_FALSE(contains(log, "without sign")) << log;
    // A name of 300 characters is refused too; only the line number is checked here.
    EXPECT_FALSE(read("+1 " + long_name + " >= 1 ;\n", f, log));
    EXPECT_TRUE(contains(log, "Error: Parse Error in line = 1")) << log;
    // The largest magnitudes are still numbers.
    ASSERT_TRUE(read("min: -9223372036854775807 x1 ;\n+9223372036854775807 x1 >= 1 ;\n", f, log)) << log;
    EXPECT_EQ(f->objective->coefficients, (zt::zt_vector<uint64_t>{9223372036854775807ULL}));
}

// Each problem is solved by enumeration first, and then ten configurations must reach the same
// optimum.
TEST(opb_search, optima_against_brute_force) {
    app_test::scratch_dir dir;
    std::mt19937 rng(13);
    for (int round = 0; round < 16; ++round) {
        // 6, 7 or 8 variables, so at most 256 assignments to enumerate.
        const problem p = random_problem(rng, 6 + round % 3);
        app_test::write_file("r.opb", text_of(p));
        bool any = false;
        int64_t best = 0;
        for (uint64_t bits = 0; bits < (uint64_t{1} << p.vars); ++bits) {
            if (!feasible(p, bits)) continue;
            const int64_t v = value_of(p, bits);
            // The first feasible assignment is taken whatever its value: an optimum above 0 would
            // be lost if best were compared from its initial 0.
            if (!any || v < best) best = v;
            any = true;
        }
        // Algorithm, solver unit (VAZA or DADE) and core-boosted strategy.
        const std::vector<std::array<const char*, 3>> runs = {
            {"0", "false", "2"}, {"1", "false", "2"}, {"2", "false", "2"}, {"5", "false", "2"}, {"6", "false", "2"},
            {"1", "false", "0"}, {"1", "false", "1"}, {"1", "true", "0"},  {"1", "true", "1"},  {"1", "true", "2"}};
        for (const auto& [algorithm, vaza_unit, strategy] : runs) {
            // A fresh factory for each run, so nothing is carried from one configuration to the
            // next.
            zt::base_factory factory;
            factory.set_cnf_file("r.opb");
            // An ASSERT inside the lambda leaves only the lambda. If init fails, status stays -1
            // and the checks after the capture fail with the console text attached.
            int status = -1;
            std::shared_ptr<zt::wit::witness_data> w;
            const std::string console = app_test::capture_console([&] {
                ASSERT_TRUE(factory.init(app_test::no_config({{"zavi.algorithm_enable", "true"},
                                                              {"zavi.use_c_solver", vaza_unit},
                                                              {"zavi.core_g_linear_strategy", strategy},
                                                              {"zavi.wbo_formula_type", "1"},
                                                              {"zavi.zavi_algorithm_type", algorithm}})));
                status = factory.run();
                w = factory.get_witness_data(zt::algorithm_type::zavi);
            });
            const std::string what = "round " + std::to_string(round) + " algorithm " + algorithm + " vaza " + vaza_unit +
                                     " strategy " + strategy + "\n" + text_of(p);
            // An infeasible problem has no witness to look at; the status alone is checked.
            if (!any) {
                EXPECT_EQ(status, 20) << what << console;
                continue;
            }
            ASSERT_EQ(status, 30) << what << console;
            ASSERT_TRUE(w);
            // Checked before the loop below indexes the witness by variable.
            ASSERT_EQ(w->get_witness().size(), static_cast<size_t>(p.vars)) << what;
            // Rebuilds the bit pattern that holds() and value_of() read: a positive entry v means
            // variable v + 1 is true.
            uint64_t bits = 0;
            for (int v = 0; v < p.vars; ++v)
                if (w->get_witness()[static_cast<size_t>(v)] > 0) bits |= uint64_t{1} << v;
            EXPECT_TRUE(feasible(p, bits)) << what;
            // Several assignments can share the optimum, so the value is compared and not the
            // assignment. It is computed from the witness, independently of any cost the engine
            // reports.
            EXPECT_EQ(value_of(p, bits), best) << what << console;
        }
    }
}
