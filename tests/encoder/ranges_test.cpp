// Statement level and "for all" ranges: which statements become the formula or the Foralls
// statement, the range data of usable ranges, and the refusal of every other range shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoder/check_type_formula.h"
#include "encoder/mission.h"
#include "encoder/parser/formula_parse.h"
#include "encoder/ranges_analyzer.h"
#include "encoder/stmt_analyzer.h"
#include "tests/pbl/log_capture.h"

using namespace zt::enc;
using P = antlr_pp::TParser2;

namespace {

// Plain copies of the outcome, because the mission and the parser behind it end with analyse(). An
// empty ranges text does not tell a missing Foralls statement from one that has no ranges, so
// has_foralls must be read beside it.
struct analysed {
    bool has_formula = false;
    bool has_foralls = false;
    bool failed = false;
    std::string ranges;  // range_data texts joined by "; "
};

// Joins by testing whether out already has text, so the first range gets no separator. One refused
// range ends the loop with a marker that no expected text contains, so a range that was kept but
// is unusable shows up as a mismatch.
std::string range_texts(const std::vector<std::shared_ptr<range>>& ranges) {
    std::string out;
    for (const std::shared_ptr<range>& r : ranges) {
        range_data data;
        if (!r->get_data(data)) return out + "<unusable>";
        if (!out.empty()) out += "; ";
        // to_string appends to out; the separator and the earlier ranges stay in front.
        data.to_string(out);
    }
    return out;
}

analysed analyse(const std::string& text) {
    antlr_pp::formula_parse p(text);
    std::shared_ptr<metrics_store> no_store;
    mission m(&p.parser(), no_store);
    main_formula_listener listener(&m);
    // The walk is what fills the mission through the listener, so its fields mean something only
    // after this call.
    antlr4::tree::ParseTreeWalker::DEFAULT.walk(&listener, p.file_input());
    analysed out;
    out.has_formula = m.formula != nullptr;
    out.has_foralls = m.foralls != nullptr;
    out.failed = m.analysis_failed;
    // The static cast checks nothing at run time and relies on m.foralls holding a foralls_stmt;
    // the null test has to come first.
    if (m.foralls != nullptr) out.ranges = range_texts(std::static_pointer_cast<foralls_stmt>(m.foralls)->foralls);
    return out;
}

template <class T>
T* find_first(antlr4::tree::ParseTree* node) {
    return utils_analyzeer::get_first_element<T>(node);
}

} // namespace

TEST(statement_level, StatementsAndTheirRanges) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        bool formula, foralls;
        const char* ranges;
        bool failed = false;
    };
    // Bounds and items are folded to numbers before they are stored: 2 * 3 gives 6 and 4 - 1 gives
    // 3. The form with "=" counts as a Foralls statement but yields no ranges. "(a == b)" shows
    // that a formula can be present while the analysis has failed, so the flags are compared one
    // by one.
    const row rows[] = {
        {"x[0]\nForalls: {i: range(0, 3)}", true, true, "i=range(0, 3)"},
        {"Foralls: {}", false, true, ""},
        {"Foralls = {i: range(0, 5)}", false, true, ""},
        {"Foralls: {i: range(0, 5), j: [1, 3]}", false, true, "i=range(0, 5); j=range[1, 3]"},
        {"Foralls: {i: range(-2, 2 * 3), j: [-1, 2, 4 - 1]}", false, true, "i=range(-2, 6); j=range[-1, 2, 3]"},
        {"Foralls: {i: range(0, 3)}; x[0]", false, true, "i=range(0, 3)"},
        {"'a documentation line'", false, false, ""},
        {"a == b", false, false, "", true},
        {"(a == b)", true, false, "", true},
        {"~x[0]", true, false, ""},
        {"bx.and_s(x[0], x[1])\nbx.or_s(x[1])", true, false, ""},
        {"if c:\n    Foralls: {k: [7]}\n", false, true, "k=range[7]"},
        {"Foralls: {'i': range(0, 3), \"j\": [2]}", false, true, "i=range(0, 3); j=range[2]"},
    };
    for (const row& r : rows) {
        analysed a;
        scope.lines([&] { a = analyse(r.text); });
        EXPECT_EQ(a.has_formula, r.formula) << r.text;
        EXPECT_EQ(a.has_foralls, r.foralls) << r.text;
        EXPECT_EQ(a.ranges, r.ranges) << r.text;
        EXPECT_EQ(a.failed, r.failed) << r.text;
    }
}

TEST(statement_level, UnusableRangesAreReportedAndFailTheAnalysis) {
    pb_log_capture::scope scope;
    // Each value breaks the accepted shapes in its own way, such as a step, a single bound, an
    // unknown name, an empty list or a fraction. 2147483648 is one above the largest 32-bit int.
    const char* const values[] = {"range(0, 10, 2)", "range(3)", "range(N)", "range(0, N)", "5", "[]",
                                  "[1, x]", "range(0, 2.5)", "range()", "range(0, 2 ** 4)", "foo(1, 4)",
                                  "[k for k in r]", "range(0, 1).x", "[2147483648]"};
    for (const char* value : values) {
        // The usable j after the refused i shows that only the bad entry is dropped, although the
        // analysis as a whole counts as failed.
        const std::string text = std::string("Foralls: {i: ") + value + ", j: [1]}";
        analysed a;
        const std::string out = scope.lines([&] { a = analyse(text); });
        EXPECT_TRUE(a.failed) << text;
        EXPECT_EQ(a.ranges, "j=range[1]") << text;
        EXPECT_NE(out.find("{ERROR}|[encd] Range <i: "), std::string::npos) << text << "\n" << out;
    }
    analysed a;
    // A number, a quoted text with a blank and a dotted name cannot be counters, while the quoted
    // 'i' of the first test can.
    for (const char* text : {"Foralls: {1: range(0, 2)}", "Foralls: {'i j': range(0, 2)}", "Foralls: {x.y: [1]}"}) {
        const std::string out = scope.lines([&] { a = analyse(text); });
        EXPECT_TRUE(a.failed) << text;
        EXPECT_NE(out.find("the counter is not a name"), std::string::npos) << out;
    }
}

TEST(statement_level, KeywordAndForClauseRanges) {
    pb_log_capture::scope scope;
    struct row {
        const char* text;
        const char* range;  // empty: refused
    };
    const row keyword[] = {{"Sum(x[i], i=range(2, 4))", "i=range(2, 4)"},
                           {"f(i=[1, -2])", "i=range[1, -2]"},
                           {"f(i=range(4))", ""},
                           {"f(i=N)", ""}};
    for (const row& r : keyword) {
        antlr_pp::formula_parse p(r.text);
        auto* list = find_first<P::ArglistContext>(p.file_input());
        ASSERT_NE(list, nullptr) << r.text;
        P::ArgumentContext* arg = list->argument().back();  // the keyword argument
        std::shared_ptr<metrics_store> no_store;
        // A new mission for each row, so that a failure flag raised by one row cannot leak into
        // the next.
        mission m(&p.parser(), no_store);
        std::shared_ptr<range> got;
        scope.lines([&] { got = ranges_analyzer(&m).parse_range(arg); });
        EXPECT_EQ(got == nullptr ? std::string() : range_texts({got}), r.range) << r.text;
        // The empty text that marks a refusal also decides the flag: a null range and a failed
        // analysis must come together.
        EXPECT_EQ(m.analysis_failed, r.range[0] == '\0') << r.text;
    }
    const row clauses[] = {{"[x[i] for i in range(0, 3)]", "for=range(0, 3)"},
                           {"[x[i] for i in [1, -2]]", "for=range[1, -2]"},
                           {"[x[i] for i in K]", ""}};
    for (const row& r : clauses) {
        antlr_pp::formula_parse p(r.text);
        P::Comp_forContext* clause = find_first<P::Comp_forContext>(p.file_input());
        ASSERT_NE(clause, nullptr);
        std::shared_ptr<metrics_store> no_store;
        mission m(&p.parser(), no_store);
        std::shared_ptr<range> got;
        // Only the part after "in" is passed on, so the resulting range does not get its counter
        // name from here.
        scope.lines([&] { got = ranges_analyzer(&m).parse_range_without_name(clause->logical_test()); });
        if (got != nullptr) got->name = "for";
        EXPECT_EQ(got == nullptr ? std::string() : range_texts({got}), r.range) << r.text;
    }
}
