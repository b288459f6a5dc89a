/*
 * Builds arithmetic trees from ANTLR expression nodes, folds them to integers and writes them back
 * as text. Parsing wraps each name, number or operator in a math_expr, and text the arithmetic
 * can't express becomes an unsupported node that fails later, on evaluation. Evaluation has three
 * outcomes that callers tell apart by the error string: a value, no value with an error, or no
 * value with an empty error, meaning that a name is still unknown. The index and element text
 * functions rely on that difference to choose between a number, a symbolic text and a failure.
 */
#include "encoder/mathematics.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/log_manager.h"
#include "encoder/mission.h"
#include "encoder/stmt.h"

namespace zt::enc {

using P = antlr_pp::TParser2;

// Accepts the text only as a whole: strtoll must consume at least one character and stop at the
// terminator, so "12a" and a lone "-" give nullopt. errno is cleared first because strtoll sets it
// on overflow but never resets it.
std::optional<int64_t> read_int64(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0') return std::nullopt;
    return static_cast<int64_t>(v);
}

// Follows first children down to the nearest expr and accepts only a bare integer there, so "-5"
// and "- 5" are literals while "(5)", "i" and "2+3" give none. value is written only for
// literal_kind::value, text also for out_of_range.
literal_kind number_literal(antlr4::tree::ParseTree* tree, int64_t& value, std::string& text) {
    antlr4::tree::ParseTree* node = tree;
    while (node != nullptr && dynamic_cast<P::ExprContext*>(node) == nullptr)
        node = node->children.empty() ? nullptr : node->children[0];
    auto* e = static_cast<P::ExprContext*>(node);
    if (e == nullptr) return literal_kind::none;
    // A sign is the literal's own (-5) or a unary minus before it (- 5).
    bool negative = false;
    if (e->children.size() == 2 && e->MINUS() != nullptr && e->expr().size() == 1) {
        negative = true;
        e = e->expr(0);
    }
    P::AtomContext* atom = e->children.size() == 1 ? e->atom() : nullptr;
    P::NumberContext* number = atom != nullptr ? atom->number() : nullptr;
    P::IntegerContext* integer = number != nullptr ? number->integer() : nullptr;
    // A second sign, as in "- -5", makes this an expression rather than a literal.
    if (integer == nullptr || integer->DECIMAL_INTEGER() == nullptr || (negative && atom->MINUS() != nullptr)) {
        return literal_kind::none;
    }
    // The sign is joined before reading because -9223372036854775808 fits 64 bits while its digits
    // alone do not.
    text = (negative || atom->MINUS() != nullptr ? "-" : "") + integer->DECIMAL_INTEGER()->getText();
    const std::optional<int64_t> v = read_int64(text);
    if (!v) return literal_kind::out_of_range;
    value = *v;
    return literal_kind::value;
}

// Picks the bound from the sign alone and doesn't check the number, so it belongs after a read
// that has already failed with out_of_range.
std::string out_of_range_text(const char* what, const std::string& text) {
    if (!text.empty() && text[0] == '-') {
        return std::string("the ") + what + " " + text + " is smaller than -9223372036854775808, the smallest one taken";
    }
    return std::string("the ") + what + " " + text + " is larger than 9223372036854775807, the largest one taken";
}

std::shared_ptr<base_expression> base_math_arg::solve() {
    known_values known;
    if (mission_ != nullptr) {
        for (const auto& [name, constant] : mission_->global_consts) {
            if (constant != nullptr) known[name] = constant->get_int();
        }
    }
    std::string error;
    const std::optional<int64_t> value = evaluate(known, error);
    if (value) return std::make_shared<math_number>(mission_, *value);
    // An empty error means only that a name has no constant value, so the tree is kept for a later
    // evaluation. shared_from_this requires the node to be owned by a shared_ptr.
    if (error.empty()) return shared_from_this();
    logs::print_log(logs::error, logs::encd, 0, "solve", __LINE__,
                    [&] { return ssb("Index arithmetic: %s in <%s>", error, to_text()).c_str(); });
    return nullptr;
}

// Leaves error untouched for an unknown name; that silence is what separates "not known yet" from
// "has no value" in the callers.
std::optional<int64_t> math_var::evaluate(const known_values& known, std::string&) const {
    const auto it = known.find(name.c_str());
    if (it == known.end()) return std::nullopt;
    return it->second;
}

std::string math_expr::get_str_op_math_expr() const {
    switch (op) {
    case none: return "none";
    case plus: return "plus";
    case minus: return "minus";
    case multiply: return "multiply";
    case div: return "div";
    default: return "";
    }
}

namespace {

// Null when the child is not an arithmetic node, so callers test the result before using it.
const base_math_arg* operand(const base_expression::list& items, size_t i) {
    return dynamic_cast<const base_math_arg*>(items[i].get());
}

// Binding strength for to_text: 1 for sums and differences, 2 for products and quotients, 3 for
// names, numbers and unary minus. A wrapper with op none and one child counts as that child, since
// the parser wraps every operand this way.
int precedence(const base_math_arg* node) {
    const math_expr* e = node->cast_math_expr();
    if (e == nullptr) return 3;
    if (e->op == math_expr::none && e->size() == 1) return precedence(operand(e->get_expressions(), 0));
    if (e->op == math_expr::plus || (e->op == math_expr::minus && e->size() >= 2)) return 1;
    if (e->op == math_expr::multiply || e->op == math_expr::div) return 2;
    return 3;
}

} // namespace

// error must be empty on entry: the loop takes any text in it as the failure of the operand just
// evaluated.
std::optional<int64_t> math_expr::evaluate(const known_values& known, std::string& error) const {
    if (op == unsupported) {
        error = "an operator other than + - * /";
        return std::nullopt;
    }
    if (expressions.empty()) {
        error = "no value";
        return std::nullopt;
    }
    std::vector<int64_t> values;
    bool unknown = false;
    for (size_t i = 0; i < expressions.size(); ++i) {
        const base_math_arg* item = operand(expressions, i);
        if (item == nullptr) {
            error = "no value";
            return std::nullopt;
        }
        const std::optional<int64_t> v = item->evaluate(known, error);
        if (!error.empty()) return std::nullopt;
        // Literals are read as 64-bit numbers: an operand beyond 32 bits has no index value (and
        // 32-bit operands keep every step below inside 64 bits).
        if (v && !fits_int32(*v)) {
            error = "a value beyond the 32-bit range";
            return std::nullopt;
        }
        if (!v) {
            // The loop goes on after an unknown name so that an error in a later operand still
            // surfaces: N+1/0 reports the division by zero even while N is unknown.
            unknown = true;
        } else {
            values.push_back(*v);
        }
    }
    if (unknown) return std::nullopt;
    // One operand is either a plain wrapper or a sign.
    if (values.size() == 1) {
        if (op == none || op == plus) return values[0];
        if (op == minus) {
            // Negation can leave the range for one value only: -2147483648 would become
            // 2147483648.
            if (!fits_int32(-values[0])) {
                error = "a value beyond the 32-bit range";
                return std::nullopt;
            }
            return -values[0];
        }
        error = "an operator without its operands";
        return std::nullopt;
    }
    if (op == none) {
        error = "an operator other than + - * /";
        return std::nullopt;
    }
    // Folds from left to right and checks the range after every step, not just at the end. For
    // example, 2147483647+1-1 fails at the addition although the final result would fit.
    int64_t acc = values[0];
    for (size_t i = 1; i < values.size(); ++i) {
        const int64_t v = values[i];
        switch (op) {
        case plus: acc += v; break;
        case minus: acc -= v; break;
        case multiply: acc *= v; break;
        case div:
            if (v == 0) {
                error = "a division by zero";
                return std::nullopt;
            }
            // Integer division truncates towards zero, so -7/2 gives -3.
            acc /= v;
            break;
        default: break;
        }
        if (!fits_int32(acc)) {
            error = "a value beyond the 32-bit range";
            return std::nullopt;
        }
    }
    return acc;
}

std::string math_var::to_text(const known_values* known) const {
    if (known != nullptr) {
        const auto it = known->find(name.c_str());
        if (it != known->end()) return std::to_string(it->second);
    }
    return name.c_str();
}

std::string math_expr::to_text(const known_values* known) const {
    // A node without operands, such as an unsupported one, can only show the text it was parsed
    // from.
    if (expressions.empty()) return source_text;
    if (expressions.size() == 1) {
        const base_math_arg* only = operand(expressions, 0);
        if (only == nullptr) return source_text;
        if (op == minus) {
            const std::string inner = only->to_text(known);
            // A sum or product under a unary minus keeps its parentheses: -(i+1) must not turn
            // into -i+1.
            return precedence(only) < 3 ? "-(" + inner + ")" : "-" + inner;
        }
        return only->to_text(known);
    }
    const char* symbol = op == plus ? "+" : op == minus ? "-" : op == multiply ? "*" : op == div ? "/" : "?";
    const int mine = precedence(this);
    std::string out;
    for (size_t i = 0; i < expressions.size(); ++i) {
        const base_math_arg* item = operand(expressions, i);
        if (item == nullptr) return source_text;
        const int theirs = precedence(item);
        // the right operand of - and / needs parentheses at equal precedence as well
        const bool wrap = theirs < mine || (i > 0 && theirs == mine && (op == minus || op == div));
        if (i > 0) out += symbol;
        out += wrap ? "(" + item->to_text(known) + ")" : item->to_text(known);
    }
    return out;
}

// Both outputs are cleared first, which also gives evaluate the empty error it needs.
bool index_text(const base_expression* node, const known_values& known, std::string& out, std::string& error) {
    out.clear();
    error.clear();
    if (node == nullptr) {
        error = "an index is missing";
        return false;
    }
    if (const var_stmt* v = node->cast_var_stmt()) {
        // A non-empty name takes priority over the number held by the same node; a name without a
        // known value is written as it stands.
        if (v->name.size() != 0) {
            const auto it = known.find(v->name.c_str());
            out = it != known.end() ? std::to_string(it->second) : std::string(v->name.c_str());
            return true;
        }
        if (!fits_int32(v->get_int())) {
            error = "index <" + std::to_string(v->get_int()) + "> lies beyond the 32-bit range";
            return false;
        }
        out = v->get_int_as_str().c_str();
        return true;
    }
    if (const auto* m = dynamic_cast<const base_math_arg*>(node)) {
        const std::optional<int64_t> value = m->evaluate(known, error);
        if (value) {
            out = std::to_string(*value);
            return true;
        }
        if (!error.empty()) {
            error = "index <" + m->to_text() + "> does not evaluate: " + error;
            return false;
        }
        // No value and no error means a name is still open, so the text stays symbolic: i+N with
        // i=2 becomes "2+N".
        out = m->to_text(&known);
        if (out.empty()) error = "an index has no text";
        return !out.empty();
    }
    error = std::string("a node of kind ") + node->type_to_string() + " is no index";
    return false;
}

// With i=2 the element x[i+1, 2] gives "x(3,2)", without spaces. When an index fails, out holds
// the unfinished text and must not be used.
bool element_text(const elem_array_expr& element, const known_values& known, std::string& out, std::string& error) {
    out = element.name_arr + "(";
    std::string piece;
    for (size_t i = 0; i < element.size(); ++i) {
        if (!index_text(element.get_expression(i).get(), known, piece, error)) return false;
        if (i != 0) out += ',';
        out += piece;
    }
    out += ')';
    return true;
}

// Returns true even when the first-child path ends without an expr; the node then stays empty and
// evaluate answers "no value".
bool math_expr::parse(antlr4::tree::ParseTree* tree) {
    if (tree == nullptr || tree->children.empty()) return false;
    antlr4::tree::ParseTree* node = tree;
    while (dynamic_cast<P::ExprContext*>(node) == nullptr) {
        if (node->children.empty() || node->children[0] == nullptr || node->children[0]->children.empty()) {
            return true;
        }
        node = node->children[0];
    }
    return parse_from_expr(static_cast<P::ExprContext*>(node));
}

// Text outside index arithmetic does not make this return false: it sets op to unsupported, and
// evaluate turns that into an error. False is left for a null or childless node.
bool math_expr::parse_from_expr(P::ExprContext* e) {
    if (e == nullptr || e->children.empty()) return false;
    source_text = e->getText();
    if (e->children.size() == 1) {
        P::AtomContext* atom = e->atom();
        if (atom == nullptr || atom->children.empty()) return true;
        if (auto* name = dynamic_cast<P::NameContext*>(atom->children[0])) {
            if (name->NAME() != nullptr) {
                // The name becomes the single child while op stays none, so this node acts as a
                // plain wrapper.
                add_expression(std::make_shared<math_var>(mission_, static_string_t<155>(name->NAME()->getText())));
            } else {
                op = unsupported;
            }
            return true;
        }
        if (P::NumberContext* number = atom->number()) {
            P::IntegerContext* integer = number->integer();
            const std::string digits =
                integer != nullptr && integer->DECIMAL_INTEGER() != nullptr ? integer->DECIMAL_INTEGER()->getText() : "";
            // A number that is not a decimal integer leaves digits empty, read_int64 refuses it,
            // and the node becomes unsupported.
            const std::optional<int64_t> v = read_int64((atom->MINUS() != nullptr ? "-" : "") + digits);
            if (v) {
                add_expression(std::make_shared<math_number>(mission_, *v));
            } else {
                op = unsupported;
            }
            return true;
        }
        if (atom->OPEN_PAREN() != nullptr && atom->testlist_comp() != nullptr) {
            P::Testlist_compContext* inner = atom->testlist_comp();
            auto* test = inner->children.empty() ? nullptr : dynamic_cast<P::TestContext*>(inner->children[0]);
            // Only parentheses around one plain expression are accepted; a tuple such as (i,j) has
            // more than one child and ends as unsupported.
            if (inner->children.size() == 1 && test != nullptr && test->children.size() == 1 &&
                !test->logical_test().empty() && test->logical_test(0)->comparison() != nullptr &&
                test->logical_test(0)->comparison()->expr() != nullptr) {
                // Refills this same node from the inner expression, so source_text loses the
                // parentheses. Grouping survives in the shape of the tree, and to_text adds
                // parentheses back from precedence.
                return parse_from_expr(test->logical_test(0)->comparison()->expr());
            }
        }
        op = unsupported;
        return true;
    }
    // The accessors see direct children of e only, so i+2*j is a plus here and its product is
    // found when the right operand is parsed.
    if (e->ADD() != nullptr) {
        op = plus;
    } else if (e->MINUS() != nullptr) {
        op = minus;
    } else if (e->STAR() != nullptr) {
        op = multiply;
    } else if (e->DIV() != nullptr) {
        op = div;
    } else {
        op = unsupported;
    }
    // Every operand gets its own math_expr, even a lone name. A unary minus has one expr child,
    // and that single operand is how evaluate and to_text tell it from a subtraction.
    for (P::ExprContext* child : e->expr()) {
        auto operand_node = std::make_shared<math_expr>(mission_);
        operand_node->parse_from_expr(child);
        add_expression(operand_node);
    }
    if (e->expr().empty()) op = unsupported;  // an atom with trailers (N.x, f(3))
    return true;
}

} // namespace zt::enc
