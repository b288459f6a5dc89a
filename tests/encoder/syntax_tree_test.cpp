// Syntax-tree nodes (kinds, printed names, casts, range data, counter leaves) and index
// arithmetic: expressions parsed from formula text and evaluated against an independent
// recursive-descent evaluator, with exact 32-bit results, overflow and division by zero.
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <random>
#include <string>

#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/parser/formula_parse.h"
#include "encoder/stmt.h"

using namespace zt::enc;

TEST(syntax_tree, KindsNamesAndCasts) {
    // A code without a name of its own prints as "none".
    base_expression plain(static_cast<bformula_type>(25));
    EXPECT_STREQ(plain.type_to_string(), "none");
    plain.set_formula_type(bformula_type::parent_expr);
    EXPECT_STREQ(plain.type_to_string(), "parent_expr");
    EXPECT_EQ(plain.get_class_name(), "base_expression");

    operation_expr op;
    // Until set_func_name has run, the operation has no name to print.
    EXPECT_EQ(op.get_class_name(), "");
    // Function names are case-sensitive: "Sum" is known and "sum" is not. The unknown name comes
    // last on purpose of order: op then holds and_it, so the row also proves that a failed lookup
    // resets the operation instead of keeping the previous one.
    for (const auto& [name, code, printed] : {std::tuple{"Sum", expr_op_type::sum, "sum"},
                                              std::tuple{"AndIt", expr_op_type::and_it, "and_it"},
                                              std::tuple{"sum", expr_op_type::op_no_set, "op_no_set"}}) {
        op.set_func_name(name);
        EXPECT_EQ(op.op, code);
        EXPECT_EQ(op.get_class_name(), printed);
    }
    inequality ineq;
    ineq.op = ineq_op_type::leq;
    EXPECT_EQ(ineq.get_class_name(), "enquality_leq");
    // Codes outside the named ones still print, with their number in brackets, while
    // get_bx_op_name below falls back to a bare "unknown".
    ineq.op = static_cast<ineq_op_type>(9);
    EXPECT_EQ(ineq.get_class_name(), "enquality_unknown[9]");
    logic_expr logic;
    logic.op = logic_op_type::power;
    EXPECT_EQ(logic.get_class_name(), "power");
    logic.op = static_cast<logic_op_type>(12);
    EXPECT_EQ(logic.get_class_name(), "unknow[12]");
    bx_expr bx;
    EXPECT_EQ(bx.get_bx_op_name(bxpr_op_type::one), "ONE");
    EXPECT_EQ(bx.get_bx_op_name(static_cast<bxpr_op_type>(20)), "unknown");

    range r(range_type::list);
    elem_array_expr elem;
    foralls_stmt formula;
    var_stmt leaf;
    // A cast hands back the very same node when the kind matches and null otherwise, so callers
    // can probe a node by trying casts.
    EXPECT_EQ(r.cast_range(), &r);
    EXPECT_EQ(r.cast_elem_array_expr(), nullptr);
    EXPECT_EQ(elem.cast_elem_array_expr(), &elem);
    EXPECT_EQ(logic.cast_logic_expr(), &logic);
    EXPECT_EQ(op.cast_operation_expr(), &op);
    EXPECT_EQ(bx.cast_bx_expr(), &bx);
    EXPECT_EQ(ineq.cast_inequality(), &ineq);
    EXPECT_EQ(formula.cast_foralls_stmt(), &formula);
    EXPECT_EQ(formula.get_class_name(), "formula");
    EXPECT_EQ(leaf.cast_var_stmt(), &leaf);
    EXPECT_EQ(leaf.cast_foralls_stmt(), nullptr);
    EXPECT_EQ(extract_array().get_class_name(), "extract");

    // The list mixes a range, another kind of node and a null. Only the range is taken over, and
    // finding one is enough for true; a list without any range gives false.
    base_expression::list items = {std::make_shared<range>(range_type::bounds), std::make_shared<elem_array_expr>(),
                                   nullptr};
    EXPECT_TRUE(op.convert_to_ranges(items));
    EXPECT_EQ(op.ranges.size(), 1u);
    operation_expr none;
    EXPECT_FALSE(none.convert_to_ranges({std::make_shared<elem_array_expr>()}));
}

TEST(syntax_tree, CounterLeaves) {
    var_stmt leaf;
    EXPECT_EQ(leaf.get_int(), 0);
    leaf.set_int(-17);
    // Both sides are C strings, so EXPECT_EQ would compare addresses. In the loop below one side
    // is a std::string, which compares by content.
    EXPECT_STREQ(leaf.get_int_as_str().c_str(), "-17");
    // Every 64-bit number is a number, INT_MAX and beyond included.
    for (const int64_t v : {int64_t{INT_MAX}, int64_t{1} << 40, INT64_MAX, INT64_MIN}) {
        leaf.set_int(v);
        EXPECT_EQ(leaf.get_int(), v);
        EXPECT_EQ(leaf.get_int_as_str().c_str(), std::to_string(v));
    }
}

TEST(syntax_tree, RangeDataAndItsText) {
    struct row {
        range_type kind;
        const char* name;
        std::vector<int> numbers;
        bool usable;
        const char* text;
    };
    // Usability and text are judged apart. An empty name, an empty list or the kind none is
    // refused, whereas three bounds are accepted by get_data but print without numbers, because
    // the bounds form is written out for a pair.
    const row rows[] = {
        {range_type::bounds, "i", {0, 5}, true, "i=range(0, 5)"},
        {range_type::list, "j", {1, 3, 7}, true, "j=range[1, 3, 7]"},
        {range_type::bounds, "", {0, 5}, false, "=range"},
        {range_type::bounds, "k", {0, 5, 9}, true, "k=range"},
        {range_type::list, "e", {}, false, "e=range"},
        {range_type::none, "n", {1}, false, "n=range"},
    };
    for (const row& r : rows) {
        range node(r.kind);
        node.name = r.name;
        for (int v : r.numbers) node.items.push_back(std::make_shared<math_number>(nullptr, v));
        // Each row also gets an item that is no number. It must appear neither in the data nor in
        // the text: i still reads range(0, 5).
        node.items.push_back(std::make_shared<math_var>(nullptr, "symbolic"));
        range_data data;
        EXPECT_EQ(node.get_data(data), r.usable) << r.text;
        std::string text;
        data.to_string(text);
        EXPECT_EQ(text, r.text);
    }
}

namespace {

// The index expression of a text, parsed from the first expr of its statement.
std::shared_ptr<math_expr> parse_index(const std::string& text, const mission* m = nullptr) {
    // The parse ends with this function while the returned node is evaluated and printed later, so
    // the node must not depend on the parse tree.
    antlr_pp::formula_parse p(text);
    auto node = std::make_shared<math_expr>(m);
    // Null covers both text with syntax errors and a tree that the node refuses to parse.
    if (p.file_input() == nullptr || p.syntax_errors() != 0 || !node->parse(p.file_input())) return nullptr;
    return node;
}

// An independent evaluator: recursive descent over the same text, 64-bit intermediates, nullopt
// for a value outside 32 bits or a zero divisor.
class reference {
public:
    // The text is copied, but the known values are held by reference and must outlive the object.
    reference(const std::string& text, const known_values& known) : s_(text), known_(known) {}
    std::optional<int64_t> run() {
        // Parse first, then look at failed_, since the parse is what sets it. Text left over after
        // the expression is not noticed.
        std::optional<int64_t> v = sum();
        return failed_ ? std::nullopt : v;
    }

private:
    static bool fits(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }
    // Marks the failure but still returns the value. The mark is never cleared, so 2147483647 + 1
    // - 1 has no result although its last step is back in range.
    std::optional<int64_t> check(int64_t v) {
        if (!fits(v)) failed_ = true;
        return v;
    }
    void blanks() {
        while (at_ < s_.size() && s_[at_] == ' ') ++at_;
    }
    // Lowest precedence level. Folding each operand into v as it is read makes the operators group
    // to the left: 10 - 3 - 2 is 7, then 5.
    std::optional<int64_t> sum() {
        std::optional<int64_t> v = product();
        for (blanks(); at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-'); blanks()) {
            const char o = s_[at_++];
            const std::optional<int64_t> r = product();
            if (!v || !r) return std::nullopt;
            v = check(o == '+' ? *v + *r : *v - *r);
        }
        return v;
    }
    // Same loop one level down, so "*" and "/" bind tighter than "+" and "-": in 2 + 3 * 4 the sum
    // receives 12 as its second operand.
    std::optional<int64_t> product() {
        std::optional<int64_t> v = unary();
        for (blanks(); at_ < s_.size() && (s_[at_] == '*' || s_[at_] == '/'); blanks()) {
            const char o = s_[at_++];
            const std::optional<int64_t> r = unary();
            if (!v || !r) return std::nullopt;
            // Tested before dividing, because an integer division by zero is undefined in C++.
            if (o == '/' && *r == 0) {
                failed_ = true;
                return std::nullopt;
            }
            // Division truncates toward zero, so -7 / 2 is -3. Its result needs the range check
            // too: -2147483648 / -1 is 2147483648, one too large.
            v = check(o == '*' ? *v * *r : *v / *r);
        }
        return v;
    }
    // The minus calls unary() again, so repeated signs work and the sign binds to its operand
    // before any "*" or "/".
    std::optional<int64_t> unary() {
        blanks();
        if (s_[at_] == '-') {
            ++at_;
            const std::optional<int64_t> v = unary();
            return v ? check(-*v) : std::nullopt;
        }
        if (s_[at_] == '(') {
            ++at_;
            // Going back to sum() restarts at the lowest level, which is how parentheses override
            // precedence.
            const std::optional<int64_t> v = sum();
            blanks();
            ++at_;  // ')'
            return v;
        }
        size_t end = at_;
        while (end < s_.size() && std::isalnum(static_cast<unsigned char>(s_[end]))) ++end;
        const std::string word = s_.substr(at_, end - at_);
        at_ = end;
        // Literals are range-checked as well, so 2147483648 fails even with no operator around it.
        if (std::isdigit(static_cast<unsigned char>(word[0]))) return check(std::stoll(word));
        // at() throws for an unknown name, so the text may use only names present in the known
        // values.
        return known_.at(word);
    }

    std::string s_;
    size_t at_ = 0;
    const known_values& known_;
    bool failed_ = false;
};

// Builds the text for the comparison. Kinds 0 to 2 are leaves, 3 and 4 wrap one operand and 5 to 9
// join two. Joined parts get no parentheses, so the value follows operator precedence and not the
// way the text was put together.
std::string random_expression(std::mt19937& rng, int depth) {
    std::uniform_int_distribution<int> pick(0, 9);
    const char* const names[] = {"i", "j", "k"};
    // At depth 0 the remainder forces a leaf, which ends the recursion.
    const int kind = depth <= 0 ? pick(rng) % 3 : pick(rng);
    if (kind == 0) return std::to_string(std::uniform_int_distribution<int>(0, 12)(rng));
    if (kind == 1) return names[pick(rng) % 3];
    // Large enough that a product of two may or may not fit 32 bits: 40000 * 40000 = 1600000000
    // does, 70000 * 70000 = 4900000000 does not.
    if (kind == 2) return std::to_string(std::uniform_int_distribution<int>(40000, 70000)(rng));
    if (kind == 3) return "-" + random_expression(rng, depth - 1);
    if (kind == 4) return "(" + random_expression(rng, depth - 1) + ")";
    const char ops[] = {'+', '-', '*', '/'};
    const std::string gap = pick(rng) % 2 ? " " : "";
    return random_expression(rng, depth - 1) + gap + ops[pick(rng) % 4] + gap + random_expression(rng, depth - 1);
}

} // namespace

TEST(index_arithmetic, RandomExpressionsAgainstAnIndependentEvaluator) {
    // One value of each sign and a zero, so that dividing by k reaches the zero-divisor case.
    const known_values known = {{"i", 3}, {"j", -2}, {"k", 0}};
    // The fixed seed lets a failing text be met again on the next run.
    std::mt19937 rng(20261219);
    int with_value = 0, without = 0;
    for (int n = 0; n < 100; ++n) {
        const std::string text = random_expression(rng, 4);
        std::shared_ptr<math_expr> node = parse_index(text);
        ASSERT_NE(node, nullptr) << text;
        std::string error;
        const std::optional<int64_t> value = node->evaluate(known, error);
        const std::optional<int64_t> expected = reference(text, known).run();
        EXPECT_EQ(value, expected) << text;
        // An error text must be present exactly when there is no value; all names are known here,
        // so no expression stays symbolic.
        EXPECT_EQ(error.empty(), expected.has_value()) << text << " " << error;
        (expected ? with_value : without)++;
        // the canonical text is the same expression
        std::shared_ptr<math_expr> again = parse_index(node->to_text());
        ASSERT_NE(again, nullptr) << node->to_text();
        std::string error2;
        EXPECT_EQ(again->evaluate(known, error2), expected) << text << " -> " << node->to_text();
    }
    // Guards the generator: if nearly all texts failed, or hardly any did, the comparisons above
    // would prove little.
    EXPECT_GT(with_value, 25);
    EXPECT_GT(without, 5);
}

TEST(index_arithmetic, EdgeCases) {
    struct row {
        const char* text;
        std::optional<int64_t> value;
        const char* error;  // substring, empty for none
        const char* canonical;
    };
    // 2147483648 still reads as a 64-bit literal and fails the 32-bit range, while
    // 9223372036854775808 does not fit 64 bits and is refused as something other than index
    // arithmetic. The unknown u gives no value but no error either. Canonical texts keep only the
    // parentheses that matter: 10-(3-2) stays, ((i)) becomes i, and 7 - (-i) becomes 7--i.
    const row rows[] = {
        {"10 - 3 - 2", 5, "", "10-3-2"},
        {"2 * (3 + 4)", 14, "", "2*(3+4)"},
        {"7 / 2", 3, "", "7/2"},
        {"(0 - 7) / 2", -3, "", "(0-7)/2"},
        {"-7 / 2", -3, "", "-7/2"},
        {"10 - (3 - 2)", 9, "", "10-(3-2)"},
        {"-(i + 1)", -4, "", "-(i+1)"},
        {"7 - (-i)", 10, "", "7--i"},
        {"((i))", 3, "", "i"},
        {"2147483647 + 1", std::nullopt, "32-bit range", "2147483647+1"},
        // Operands read as 64-bit literals stay out of index arithmetic (their sum would overflow).
        {"9223372036854775807 + 9223372036854775807", std::nullopt, "32-bit range",
         "9223372036854775807+9223372036854775807"},
        {"4294967296 * 4294967296", std::nullopt, "32-bit range", "4294967296*4294967296"},
        {"-2147483647 - 1", -2147483648LL, "", "-2147483647-1"},
        {"65536 * 65536", std::nullopt, "32-bit range", "65536*65536"},
        {"5 / (i - 3)", std::nullopt, "division by zero", "5/(i-3)"},
        {"2147483648", std::nullopt, "32-bit range", "2147483648"},
        {"-2147483649", std::nullopt, "32-bit range", "-2147483649"},
        {"9223372036854775808", std::nullopt, "other than", ""},
        {"2 ** 3", std::nullopt, "other than", ""},
        {"9 // 2", std::nullopt, "other than", ""},
        {"N.x", std::nullopt, "other than", "N.x"},
        {"u + 1", std::nullopt, "", "u+1"},
    };
    const known_values known = {{"i", 3}};
    for (const row& r : rows) {
        std::shared_ptr<math_expr> node = parse_index(r.text);
        // Even the refused forms, such as 2 ** 3, must parse to a node; the refusal comes from
        // evaluate().
        ASSERT_NE(node, nullptr) << r.text;
        std::string error;
        EXPECT_EQ(node->evaluate(known, error), r.value) << r.text;
        EXPECT_NE(error.find(r.error), std::string::npos) << r.text << ": " << error;
        // Searching for an empty text always succeeds, so rows that expect no error need this
        // separate check.
        if (r.error[0] == '\0') {
            EXPECT_TRUE(error.empty()) << r.text << ": " << error;
        }
        if (r.canonical[0] != '\0') {
            EXPECT_EQ(node->to_text(), r.canonical) << r.text;
        }
    }
}

TEST(index_arithmetic, SolveUsesTheNamedConstantsOfTheMission) {
    std::shared_ptr<metrics_store> no_store;
    // Declared before the expressions that point to it, so it outlives them; solve() takes no
    // argument and reaches the constants through it.
    mission m(nullptr, no_store);
    auto four = std::make_shared<var_stmt>();
    four->set_int(4);
    m.global_consts["i"] = four;
    std::shared_ptr<math_expr> known = parse_index("i + 1", &m);
    std::shared_ptr<base_expression> solved = known->solve();
    ASSERT_NE(solved, nullptr);
    ASSERT_NE(solved->cast_math_number(), nullptr);
    // i is 4, so i + 1 folds into a single number node.
    EXPECT_EQ(solved->cast_math_number()->value, 5);
    std::shared_ptr<math_expr> symbolic = parse_index("n + 1", &m);
    EXPECT_EQ(symbolic->solve(), symbolic);  // a name that stays unknown keeps the expression
    std::shared_ptr<math_expr> broken = parse_index("1 / (i - 4)", &m);
    // 4 - 4 makes the divisor zero. Null means an error, unlike the symbolic case above, which
    // returns the expression itself, so callers must keep the two apart.
    EXPECT_EQ(broken->solve(), nullptr);
}
