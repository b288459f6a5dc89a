// A constraint's compiler parses its two texts into a mission: clean texts give a formula, and a
// syntax error, input left unread, a failed analysis or too deep nesting refuse the constraint.
#include "tests/encoder/encoder_test_support.h"

#include <string>
#include <vector>

#include "encoder/mission.h"

using namespace encoder_test;

// Each row adds one constraint, parses it alone and checks that the return value of the parse,
// check_formulas() and the captured log tell the same story.
TEST_F(encoder_env, ConstraintTextsBecomeMissionsOrAreRefused) {
    auto encoder = new_encoder();
    lines([&] { encoder->create_variables("x", {2, 3}); });
    struct row {
        std::string expression, foralls;
        bool ok;
        const char* message;
    };
    // The limit is 200 levels, so 201 brackets are the first refused depth, while 150 lie well
    // inside it.
    const std::string deep = std::string(201, '(') + "x[0, 0]" + std::string(201, ')');
    const std::string fine = std::string(150, '(') + "x[0, 0]" + std::string(150, ')');
    // Prefix operators nest like brackets: every level is a recursion of the parse and the walks.
    std::string mixed;
    // Gives 101 operators and 101 brackets. Neither kind passes 200 alone, but together they make
    // 202 levels, so this text is refused only if both kinds share one count.
    for (int k = 0; k < 101; ++k) mixed += "~(";
    mixed += "x[0, 0]" + std::string(101, ')');
    const char* too_deep = "brackets and prefix operators are nested deeper than 200 levels";
    // A chain a | b | c nests to the left: long chains are refused, long lists are not.
    const auto joined = [](const char* separator, int terms) {
        // The result has one separator fewer than terms: joined(" | ", 3) is "x[0, 0] | x[0, 1] |
        // x[0, 0]". So 2002 terms make 2001 operators, one above the limit of 2000, and 1500 terms
        // make 1499, which pass.
        std::string out = "x[0, 0]";
        for (int k = 1; k < terms; ++k) out += std::string(separator) + (k % 2 ? "x[0, 1]" : "x[0, 0]");
        return out;
    };
    // Rows sit on both sides of each limit. 199 brackets plus the square bracket of x[0, 0] are
    // 200 open at once and still pass. Brackets and operators inside a quoted string or after #
    // must not count as nesting: those rows get past the depth check and are refused for the kind
    // of statement instead. The 5000 list items pass because commas do not chain operators.
    const row rows[] = {
        {"bx.or_s([x(i, 0), x(i, 1)])", "Foralls: {'i': range(0, 2)}", true, ""},
        {"FormulaPB(Sum(*[x(0, j).to_pb() for j in range(0, 3)]), pb.Comparator_type.LEQ, 1).to_bx(manager)",
         "Foralls: {}", true, ""},
        {fine, "Foralls: {}", true, ""},
        {"bx.or_s([x(i, 0)", "Foralls: {}", false, "the text has syntax errors"},
        {"x[0, 0]\n)", "Foralls: {}", false, "input is left after the statements"},
        {"bx.nand_s(x[0, 0])", "Foralls: {}", false, "its analysis failed"},
        {"x[0, 0]", "Foralls: {i: range(0, 10, 2)}", false, "its analysis failed"},
        {deep, "Foralls: {}", false, too_deep},
        {std::string(30000, '~') + "x[0, 0]", "Foralls: {}", false, too_deep},
        {std::string(201, '~') + "x[0, 0]", "Foralls: {}", false, too_deep},
        {std::string(199, '(') + "x[0, 0]" + std::string(199, ')'), "Foralls: {}", true, ""},
        {mixed, "Foralls: {}", false, too_deep},
        {joined(" | ", 2002), "Foralls: {}", false, "more than 2000 binary operators are chained"},
        {joined(" | ", 30000), "Foralls: {}", false, "more than 2000 binary operators are chained"},
        {"FormulaPB(" + joined(" + ", 1500) + ", pb.LEQ, 1)", "Foralls: {}", true, ""},
        {"bx.or_s(" + joined(", ", 5000) + ")", "Foralls: {}", true, ""},
        {"x[0, 0] & " + std::string(201, '-') + "1", "Foralls: {}", false, too_deep},
        {"'" + std::string(300, '~') + "' * 2  # " + std::string(300, '('), "Foralls: {}", false,
         "a constraint statement is"},
        {"'(((' * 300", "Foralls: {}", false, "a constraint statement is"},
        {"", "Foralls: {}", false, "Error constraint parsing: formulas is empty!"},
    };
    for (const row& r : rows) {
        encoder->add_constraint(r.expression, r.foralls);
        // add_constraint() puts the new compiler at the end of the list, so back() must be taken
        // again for each row, before anything else is added.
        zt::enc::compiler& c = *encoder->impl().compilers.back();
        bool ok = false;
        const std::string out = lines([&] { ok = c.parse_python_constraint(); });
        // The longest expression has about 300000 characters, so failure messages show only its
        // beginning, and at most 3000 characters of the log.
        const std::string shown = r.expression.substr(0, 300);
        EXPECT_EQ(ok, r.ok) << shown << "\n" << out.substr(0, 3000);
        // The stored state must agree with the result just returned, since later steps can ask the
        // compiler without parsing again.
        EXPECT_EQ(c.check_formulas(), r.ok) << shown;
        EXPECT_NE(out.find(r.message), std::string::npos) << shown << "\n" << out.substr(0, 3000);
        if (r.ok) {
            // After a successful parse the mission no longer refers to a parser, so code that
            // works on the mission must not expect one.
            EXPECT_EQ(c.get_mission()->get_parser(), nullptr);
        } else if (!r.expression.empty()) {
            // A refused text also logs which compiler failed. The empty expression is left out
            // here, because its row expects the separate message that formulas is empty.
            EXPECT_NE(out.find("Mission creation failed for compiler ["), std::string::npos) << out;
        }
    }
}

// run_print() takes a file with the expression on the first line and the Foralls text on the
// second. The test creates no variable x, so the good file must compile without one.
TEST_F(encoder_env, RunPrintCompilesAConstraintFileForInspection) {
    auto encoder = new_encoder();
    const std::string good = path("good.py"), bad = path("bad.py");
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before run_print() opens it.
    std::ofstream(good) << "bx.or_s([x(0).to_bx(), ~(x(1).to_bx())])\nForalls: {}\n";
    std::ofstream(bad) << "bx.or_s([x(0)\n";
    // The result is checked inside the lambda and the log outside it, because lines() hands back
    // the captured text and not the value of the call.
    EXPECT_TRUE(lines([&] { EXPECT_TRUE(encoder->run_print(good)); }).find("ERROR") == std::string::npos);
    const std::string out = lines([&] { EXPECT_FALSE(encoder->run_print(bad)); });
    EXPECT_NE(out.find("the text has syntax errors"), std::string::npos) << out;
}

// A warning is not a refusal: check_ast() returns true and marks the tree as checked for every
// row, with or without warnings.
TEST_F(encoder_env, TreeCheckWarnsAboutUnusedAndRepeatedCounters) {
    auto encoder = new_encoder();
    lines([&] { encoder->create_variables("x", {2, 3}); });
    struct row {
        const char* expression;
        std::vector<const char*> warnings;
    };
    // A counter counts as repeated only when one range encloses another with the same name, as in
    // the third row. The last row uses i in two neighbouring lists, where neither encloses the
    // other, and must stay silent.
    const row rows[] = {
        {"Sum(x[i, 0] for i in range(0, 2))", {}},
        {"Sum(x[0, 0] for i in range(0, 2))", {"range with counter <i> not using"}},
        {"bx.and_s(*[bx.or_s([x(i, j) for i in range(0, 2)]) for i in range(0, 2)])",
         {"In constraint:", "range with counter <i> in expression <elem_array_expr>, already used in the expression "
                            "<or_s>"}},
        {"bx.and_s([bx.or_s([x(i, 0) for i in range(0, 2)]), bx.or_s([x(i, 1) for i in range(0, 2)])])", {}},
    };
    for (const row& r : rows) {
        encoder->add_constraint(r.expression, "Foralls: {}");
        zt::enc::compiler& c = *encoder->impl().compilers.back();
        // check_ast() works on the tree that parsing builds, so the parse comes first. Its log is
        // dropped here to keep it out of the text searched below.
        lines([&] { ASSERT_TRUE(c.parse_python_constraint()); });
        bool checked = false;
        const std::string out = lines([&] { checked = c.check_ast(); });
        EXPECT_TRUE(checked) << r.expression;
        EXPECT_TRUE(c.is_ast_checked());
        for (const char* w : r.warnings) EXPECT_NE(out.find(w), std::string::npos) << r.expression << "\n" << out;
        // A row that expects nothing is strict: a warning of any kind in the log fails it.
        if (r.warnings.empty()) {
            EXPECT_EQ(out.find("WARNG"), std::string::npos) << r.expression << "\n" << out;
        }
    }
    // A compiler that has parsed nothing has no tree to check, so the answer is false rather than
    // a crash. Printing a null expression likewise gives a fixed word.
    zt::enc::compiler unparsed(zt::enc::type_expr::hard);
    EXPECT_FALSE(unparsed.check_ast());
    EXPECT_EQ(zt::enc::compiler::get_expr_str(nullptr), "NONE");
}
