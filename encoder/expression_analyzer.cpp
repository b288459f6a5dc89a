/*
 * Turns the parse tree of a constraint's text into the tree of base_expression nodes that the
 * compiler stages work on. parse_expr_formula is the hub: it classifies a subtree, hands it to the
 * matching method, and that method calls back into the hub for its operands. Comparisons go to two
 * helper classes, one for written operators and one for FormulaPB calls, and both reduce the bound
 * to a number through reduce_bound. Null means failure and travels up to the caller. The shared
 * mission carries the failure flag and count, and the count tells the hub whether a deeper level
 * has already reported the fault.
 */
#include "encoder/expression_analyzer.h"

#include <algorithm>

#include "core/c_locale.h"
#include "core/log_manager.h"
#include "encoder/check_type_formula.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/ranges_analyzer.h"
#include "encoder/stmt.h"

namespace zt::enc {

using P = antlr_pp::TParser2;
using utils_analyzeer::get_first_element;
using node_ptr = std::shared_ptr<base_expression>;

// The flag says that the analysis failed; the count lets a caller compare before and after to see
// whether a nested call has already failed. Without a mission nothing is recorded.
void mark_failed(mission* m) {
    if (m != nullptr) {
        m->analysis_failed = true;
        ++m->failure_count;
    }
}

// The failure is counted before the stop test, so a stopped analysis still ends as failed, though
// without a log line. A null node is allowed and gives an empty text in the message.
void report_analysis_failure(mission* m, const char* function, antlr4::tree::ParseTree* node, const char* why) {
    mark_failed(m);
    // An analysis the stop request ended leaves its expressions unread: none of them is at fault.
    if (m != nullptr && m->stopped) return;
    const std::string text = node != nullptr ? node->getText() : std::string();
    logs::print_log(logs::error, logs::encd, 0, function, __LINE__,
                    [&] { return ssb("Unable to analyse <%s>: %s.", text, why).c_str(); });
}

namespace {

// Without a mission this stays 0, so the comparison in parse_expr_formula finds no change and each
// level that returns null logs its own message.
int32_t failures(const mission* m) {
    return m != nullptr ? m->failure_count : 0;
}

} // namespace

// A null tree returns null without a report, so the caller that got null from a child lookup has
// to report it. The stop poll is remembered in mission_->stopped: once it has answered yes, it is
// not asked again and the remaining calls end at once.
node_ptr expression_analyzer::parse_expr_formula(antlr4::tree::ParseTree* tree) {
    if (tree == nullptr) return nullptr;
    // A long text is seconds of analysis: the stop request ends it, as a failure that says nothing.
    if (mission_ != nullptr && (mission_->stopped || (mission_->stopped = mission_->stop_poll()))) {
        mark_failed(mission_);
        return nullptr;
    }
    // Keyword logic stands above the expression the analysis walks to: each `not` negates, as `~`
    // does; `and` and `or` are refused (their operands would be read as one).
    if (P::Logical_testContext* logical = utils_analyzeer::keyword_logic(tree)) {
        // Walks down through the nested `not` levels, counting them: `not not x` ends with count 2
        // and logical standing on x.
        int count = 0;
        for (; logical->NOT() != nullptr && logical->logical_test().size() == 1;
             logical = logical->logical_test(0))
            ++count;
        P::ComparisonContext* cmp = logical->comparison();
        if (logical->AND() != nullptr || logical->OR() != nullptr) {
            report_analysis_failure(mission_, "parse_expr_formula", tree,
                                    "`and` and `or` are no operators here: & and | are");
            return nullptr;
        }
        // A comparison has operands of its own but no single expr, so `not a > 1` is refused here.
        if (cmp == nullptr || cmp->expr() == nullptr) {
            report_analysis_failure(mission_, "parse_expr_formula", tree, "`not` negates one expression");
            return nullptr;
        }
        node_ptr out = parse_expr_formula(cmp->expr());
        // Wraps from the inside out, one node per `not`; a double negation is kept as two nodes
        // and not cancelled.
        for (; out != nullptr && count > 0; --count) {
            auto negation = std::make_shared<logic_expr>();
            negation->op = logic_op_type::neg;
            negation->add_expression(out);
            out = negation;
        }
        return out;
    }
    // Taken before the dispatch so that the test at the end can tell a fault already reported
    // further down from one that nobody has reported.
    const int32_t before = failures(mission_);
    node_ptr out;
    using t = bformula_type;
    // The classification alone picks the method. A method that finds a shape it cannot use may
    // return null silently, and the check after the switch turns that into a message.
    switch (check_type_formula(mission_).type_of_expr(tree)) {
    case t::const_in_arg: out = parse_const_in_arg(tree); break;
    case t::var_in_arg: out = parse_var_in_arg(tree); break;
    case t::next_child: out = parse_next_child_expr(tree); break;
    case t::inequality: {
        // If no comparison is found below the tree, out stays null and the general message
        // follows.
        P::ComparisonContext* cmp = get_first_element<P::ComparisonContext>(tree);
        if (cmp != nullptr) out = inequality_formula_analyzer(mission_).parse(cmp);
        break;
    }
    case t::pb_inequality: out = inequality_analyzer(mission_).parse_PB(tree); break;
    case t::bx_expression: out = parse_bx_expr(tree); break;
    case t::var_stmt: out = parse_variable(tree); break;
    case t::logic: out = parse_logic(tree); break;
    case t::function: out = parse_function_range_formula(tree); break;
    case t::element_array: out = parse_elem_of_array(tree); break;
    case t::element_array_with_parent: out = parse_elem_of_array_with_paren(tree); break;
    case t::for_formula: out = parse_for_expression(tree); break;
    case t::for_args: out = parse_for_args(tree); break;
    case t::next_expr: out = parse_next_expr(tree); break;
    case t::constant: out = parse_const(tree); break;
    case t::extract: out = parse_extract(tree); break;
    case t::parent_expr: out = parse_parent_expr(tree); break;
    default: break;
    }
    // An out-of-range number has already been logged by parse_const with its own text, so the
    // count has moved and no second, vaguer message is added. An unclassified expression leaves
    // the count as it was and is reported here.
    if (out == nullptr && failures(mission_) == before) {
        report_analysis_failure(mission_, "parse_expr_formula", tree, "the expression is not understood");
    }
    return out;
}

// Two inputs give two node types: a bare name becomes a math_var, the leaf of index arithmetic,
// while an expression becomes a var_stmt. An expression with more than one child, such as a name
// with an index after it, is not a plain variable and returns null.
node_ptr expression_analyzer::parse_variable(antlr4::tree::ParseTree* tree) {
    if (auto* name = dynamic_cast<P::NameContext*>(tree)) {
        if (name->getText().empty()) return nullptr;
        return std::make_shared<math_var>(mission_, static_string_t<155>(name->getText()));
    }
    auto* e = dynamic_cast<P::ExprContext*>(tree);
    if (e == nullptr || e->children.size() > 1 || e->atom() == nullptr || e->atom()->name() == nullptr) return nullptr;
    auto out = std::make_shared<var_stmt>();
    out->name = e->atom()->name()->getText();
    return out;
}

// Unwraps the expression from the argument first, then reads its name as parse_variable does for
// an expression.
node_ptr expression_analyzer::parse_var_in_arg(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = utils_analyzeer::get_expr_from_arg(tree);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr) return nullptr;
    auto out = std::make_shared<var_stmt>();
    out->name = e->atom()->name()->getText();
    return out;
}

// A constant is stored as a var_stmt with its integer set, so names and numbers share one leaf
// type. A literal beyond 64 bits gets its own message; text that is no number returns null and
// leaves the report to the caller.
node_ptr expression_analyzer::parse_const(antlr4::tree::ParseTree* tree) {
    if (dynamic_cast<P::ExprContext*>(tree) == nullptr) return nullptr;
    int64_t value = 0;
    std::string text;
    switch (number_literal(tree, value, text)) {
    case literal_kind::value: {
        auto out = std::make_shared<var_stmt>();
        out->set_int(value);
        return out;
    }
    case literal_kind::out_of_range:
        report_analysis_failure(mission_, "parse_const", tree, out_of_range_text("coefficient", text).c_str());
        return nullptr;
    default: return nullptr;
    }
}

// Unwraps the argument and lets parse_const judge the number, so the range check is the same in
// both places.
node_ptr expression_analyzer::parse_const_in_arg(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = utils_analyzeer::get_expr_from_arg(tree);
    return e != nullptr ? parse_const(e) : nullptr;
}

// Gives an index in its simplest form: in x[3, i, i + 1] the first becomes a var_stmt with the
// integer 3, the second a var_stmt named i, and the third stays a math_expr. Failures are reported
// here, so callers just pass the null on.
node_ptr expression_analyzer::index_node(antlr4::tree::ParseTree* tree) {
    auto index = std::make_shared<math_expr>(mission_);
    if (!index->parse(tree) || index->op == math_expr::unsupported || index->size() == 0) {
        report_analysis_failure(mission_, "index_node", tree, "an index is a name, a number or + - * / over them");
        return nullptr;
    }
    // A plain number or counter name is a leaf; arithmetic stays an index-arithmetic tree.
    if (index->op == math_expr::none && index->size() == 1) {
        // The pointer looks into a child owned by index, so the value is copied into the leaf
        // before index goes away on return.
        if (const math_number* n = index->get_expression(0)->cast_math_number()) {
            auto leaf = std::make_shared<var_stmt>();
            leaf->set_int(n->value);
            return leaf;
        }
        if (const math_var* v = index->get_expression(0)->cast_math_var()) {
            auto leaf = std::make_shared<var_stmt>();
            leaf->name = v->name;
            return leaf;
        }
    }
    // Reached by real arithmetic, and by a lone child that is neither a number nor a name.
    return index;
}

namespace {

// True when every trailer after the first is a dotted call (.to_bx(), .to_pb(manager)).
bool only_dotted_after_first(P::ExprContext* e) {
    // Starting at begin() + 1 needs at least one trailer, which both callers check first. With
    // exactly one trailer the range is empty and the answer is true.
    const std::vector<P::TrailerContext*> trailers = e->trailer();
    return std::all_of(trailers.begin() + 1, trailers.end(), [](P::TrailerContext* t) { return t->DOT() != nullptr; });
}

} // namespace

// x[i, 2].to_bx() becomes an element named x with the children i and 2; the dotted call is
// accepted but leaves no trace in the node. x[i][j] is refused, because its second trailer is not
// dotted.
node_ptr expression_analyzer::parse_elem_of_array(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr || e->trailer().empty()) return nullptr;
    P::ArgumentsContext* args = e->trailer(0)->arguments();
    if (args == nullptr || args->OPEN_BRACKET() == nullptr || args->subscriptlist() == nullptr ||
        !only_dotted_after_first(e)) {
        report_analysis_failure(mission_, "parse_elem_of_array", e, "an element is name[index, ...]");
        return nullptr;
    }
    auto out = std::make_shared<elem_array_expr>();
    out->name_arr = e->atom()->getText();
    for (P::SubscriptContext* s : args->subscriptlist()->subscript()) {
        // x[1:3] has a colon and is refused. An index must be exactly one expression.
        if (s->COLON() != nullptr || s->test().size() != 1) {
            report_analysis_failure(mission_, "parse_elem_of_array", s, "a slice is no index");
            return nullptr;
        }
        node_ptr index = index_node(s->test(0));
        if (index == nullptr) return nullptr;
        out->add_expression(index);
    }
    return out;
}

// The round-bracket form gives the same node as the square one: x(i, 2) and x[i, 2] cannot be told
// apart afterwards.
node_ptr expression_analyzer::parse_elem_of_array_with_paren(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr || e->trailer().empty()) return nullptr;
    P::ArgumentsContext* args = e->trailer(0)->arguments();
    if (args == nullptr || args->OPEN_PAREN() == nullptr || args->arglist() == nullptr ||
        !only_dotted_after_first(e)) {
        report_analysis_failure(mission_, "parse_elem_of_array_with_paren", e, "an element is name(index, ...)");
        return nullptr;
    }
    auto out = std::make_shared<elem_array_expr>();
    out->name_arr = e->atom()->getText();
    for (P::ArgumentContext* a : args->arglist()->argument()) {
        // A keyword argument such as k=1 has more than one child and is refused here, as is an
        // argument with a for clause.
        if (a->children.size() != 1 || a->test().size() != 1) {
            report_analysis_failure(mission_, "parse_elem_of_array_with_paren", a, "an index is a plain argument");
            return nullptr;
        }
        node_ptr index = index_node(a->test(0));
        if (index == nullptr) return nullptr;
        out->add_expression(index);
    }
    return out;
}

// The operator token present in the expression decides the kind, and the operands become children
// in their written order. One type serves unary and binary use, so ~x has a single child and a & b
// has two.
node_ptr expression_analyzer::parse_logic(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    if (e == nullptr) return nullptr;
    auto out = std::make_shared<logic_expr>();
    if (e->AND_OP()) out->op = logic_op_type::and_;
    else if (e->OR_OP()) out->op = logic_op_type::or_;
    else if (e->NOT_OP()) out->op = logic_op_type::neg;
    else if (e->MINUS()) out->op = logic_op_type::minus;
    else if (e->ADD()) out->op = logic_op_type::plus;
    else if (e->DIV()) out->op = logic_op_type::div;
    else if (e->STAR()) out->op = logic_op_type::multi;
    else if (e->POWER()) out->op = logic_op_type::power;
    // An operand that fails drops the whole node; a partly filled one would mean a different
    // formula.
    for (P::ExprContext* operand : e->expr()) {
        node_ptr child = parse_expr_formula(operand);
        if (child == nullptr) return nullptr;
        out->add_expression(child);
    }
    return out;
}

// Builds the node for "body for i in range": the body is the child and the clauses become its
// ranges. For x[i] for i in range(3) that is the child x[i] with one range named i. The clauses
// are not parsed when the body has failed, so one fault does not bring a second message about the
// clauses.
node_ptr expression_analyzer::ranged(antlr4::tree::ParseTree* body, P::Comp_forContext* clauses) {
    node_ptr inner = parse_expr_formula(body);
    node_ptr ranges = inner != nullptr ? parse_for_args(clauses) : nullptr;
    if (inner == nullptr || ranges == nullptr) return nullptr;
    auto out = std::make_shared<operation_expr>();
    out->op = expr_op_type::ranged;
    out->add_expression(inner);
    out->convert_to_ranges(ranges->get_expressions());
    return out;
}

node_ptr expression_analyzer::parse_bx_expr(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    // Two children are the atom and a single trailer, so anything chained after the call is
    // refused.
    if (e == nullptr || e->children.size() != 2 || e->trailer(0) == nullptr || e->trailer(0)->name() == nullptr) {
        report_analysis_failure(mission_, "parse_bx_expr", tree, "a bx operation is bx.<operation>(...)");
        return nullptr;
    }
    P::TrailerContext* trailer = e->trailer(0);
    std::string op = trailer->name()->getText();
    // Matching ignores case, because the name is lowered before it is compared with the lower-case
    // table.
    cform::lower_in_place(op);
    auto out = std::make_shared<bx_expr>();
    // The position gives the operation: index i stands for the enumerator with value i + 1, so
    // xor_s at index 2 becomes 3. The order must follow bxpr_op_type, and a new name needs the
    // loop limit of 8 raised with it.
    static const char* const names[] = {"impl_s", "or_s", "xor_s", "and_s", "eq_s", "ite_s", "one", "zero"};
    for (int i = 0; i < 8; ++i) {
        if (op == names[i]) out->op = static_cast<bxpr_op_type>(i + 1);
    }
    // An unknown operation is marked as failed, but parsing goes on and a node with op none is
    // returned. A non-null result is therefore no proof of success; the mission's failure flag has
    // to be checked as well.
    if (out->op == bxpr_op_type::none) {
        mark_failed(mission_);
        logs::print_log(logs::error, logs::encd, 0, "parse_bx_expr", __LINE__,
                        [&] { return ssb("Unknown bx_expression!   %s", op).c_str(); });
    }
    // bx.one() and bx.zero() end here with no children.
    if (trailer->arguments() == nullptr || trailer->arguments()->arglist() == nullptr) return out;
    for (P::ArgumentContext* a : trailer->arguments()->arglist()->argument()) {
        // An argument with a for clause, as in bx.or_s(x[i] for i in range(3)), becomes one ranged
        // child; a plain argument is parsed as it stands.
        node_ptr child = a->comp_for() != nullptr
                             ? ranged(utils_analyzeer::comprehension_body(a->test(0)), a->comp_for())
                             : parse_expr_formula(a);
        if (child == nullptr) return nullptr;
        out->add_expression(child);
    }
    return out;
}

// Reads a call such as Sum(...) into one head node: its name, its arguments as children, its
// ranges, and the dotted calls that follow. Missing parts of the call shape return null and are
// reported by parse_expr_formula.
node_ptr expression_analyzer::parse_function_range_formula(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr || e->atom()->getText().empty() ||
        e->trailer().empty()) {
        return nullptr;
    }
    auto head = std::make_shared<operation_expr>();
    head->set_func_name(e->atom()->getText());
    for (P::TrailerContext* trailer : e->trailer()) {
        // Of a dotted call just the name is kept; its arguments are not read.
        if (trailer->DOT() != nullptr) {
            if (trailer->name() != nullptr && !trailer->name()->getText().empty()) {
                auto call = std::make_shared<operation_expr>();
                call->set_func_name(trailer->name()->getText());
                head->set_another_call(call);
            }
            continue;
        }
        P::ArgumentsContext* args = trailer->arguments();
        // Square brackets or an empty argument list end the parse, so f[1] and f() are both
        // refused.
        if (args == nullptr || args->OPEN_PAREN() == nullptr || args->arglist() == nullptr) {
            report_analysis_failure(mission_, "parse_function_range_formula", e, "a function call needs arguments");
            return nullptr;
        }
        for (P::ArgumentContext* a : args->arglist()->argument()) {
            // The kind decides where an argument goes: an empty one is skipped, a range joins
            // head->ranges, and the rest become children. Ranges and children keep their order
            // among themselves, but not relative to each other.
            const bformula_type kind = check_type_formula(mission_).type_of_expr(a);
            if (kind == bformula_type::test_empty_atom) continue;
            if (kind == bformula_type::range) {
                std::shared_ptr<range> r = ranges_analyzer(mission_).parse_range(a);
                // Returned without a message of its own; if none was logged below,
                // parse_expr_formula adds the general one.
                if (r == nullptr) return nullptr;
                head->ranges.push_back(r);
                continue;
            }
            node_ptr child = a->comp_for() != nullptr
                                 ? ranged(utils_analyzeer::comprehension_body(a->test(0)), a->comp_for())
                                 : parse_expr_formula(a);
            if (child == nullptr) return nullptr;
            head->add_expression(child);
        }
    }
    return head;
}

// Collects a chain of for clauses into one flat list, outermost first: for i in range(2) for j in
// range(3) gives the ranges i, j. A null tree fails the cast and is reported, so callers may pass
// a missing clause.
node_ptr expression_analyzer::parse_for_args(antlr4::tree::ParseTree* tree) {
    auto* clause = dynamic_cast<P::Comp_forContext*>(tree);
    P::NameContext* counter = clause != nullptr ? get_first_element<P::NameContext>(clause->exprlist()) : nullptr;
    if (clause == nullptr || counter == nullptr || counter->NAME() == nullptr || clause->logical_test() == nullptr) {
        report_analysis_failure(mission_, "parse_for_args", tree, "a for clause is for <name> in <range>");
        return nullptr;
    }
    // `for i, j in ...` has two expressions before the `in` and is refused, since a range carries
    // one name.
    if (clause->exprlist()->expr().size() != 1) {
        report_analysis_failure(mission_, "parse_for_args", clause->exprlist(), "a for clause has one counter");
        return nullptr;
    }
    // The range parser sees just the part after `in`, so the counter's name is attached
    // afterwards.
    std::shared_ptr<range> r = ranges_analyzer(mission_).parse_range_without_name(clause->logical_test());
    if (r == nullptr) return nullptr;
    r->name = counter->NAME()->getText();
    auto out = std::make_shared<base_expression>(bformula_type::range);
    out->add_expression(r);
    if (P::Comp_iterContext* next = clause->comp_iter()) {
        if (next->comp_for() != nullptr) {
            node_ptr nested = parse_for_args(next->comp_for());
            if (nested == nullptr) return nullptr;
            // The nested call has already flattened the clauses below it, so its items are
            // appended one by one instead of being added as a subtree.
            for (const node_ptr& item : nested->get_expressions()) out->add_expression(item);
        } else if (next->IF() != nullptr) {
            // A filter, as in for i in range(3) if i > 1, is refused instead of dropped, since
            // ignoring it would widen the range.
            mark_failed(mission_);
            logs::print_log(logs::error, logs::encd, 0, "parse_for_args", __LINE__,
                            [] { return ssb("%s", "unknown situation!").c_str(); });
            return nullptr;
        }
    }
    return out;
}

// Handles [body for i in range], with exactly one body. Without a for clause, comp_for() is null;
// ranged passes it to parse_for_args, which reports it once the body has parsed.
node_ptr expression_analyzer::parse_for_expression(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    P::AtomContext* atom = e != nullptr ? e->atom() : nullptr;
    if (atom == nullptr || atom->OPEN_BRACKET() == nullptr || atom->testlist_comp() == nullptr) return nullptr;
    const std::vector<P::TestContext*> tests = atom->testlist_comp()->test();
    if (tests.size() != 1) {
        mark_failed(mission_);
        logs::print_log(logs::error, logs::encd, 0, "parse_for_expression", __LINE__,
                        [&] { return ssb("Unknown operation! (%zd)", tests.size()).c_str(); });
        return nullptr;
    }
    return ranged(utils_analyzeer::comprehension_body(tests[0]), atom->testlist_comp()->comp_for());
}

// Handles a bracketed list without a for clause: [a, b] becomes one node with the children a and b
// in that order.
node_ptr expression_analyzer::parse_extract(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    P::AtomContext* atom = e != nullptr ? e->atom() : nullptr;
    if (atom == nullptr || atom->OPEN_BRACKET() == nullptr || atom->testlist_comp() == nullptr) return nullptr;
    auto out = std::make_shared<extract_array>();
    for (P::TestContext* test : atom->testlist_comp()->test()) {
        node_ptr child = parse_expr_formula(test);
        if (child == nullptr) return nullptr;
        out->add_expression(child);
    }
    return out;
}

// Parentheses add no node of their own: the inner expression is returned directly, since the tree
// shape already holds the grouping.
node_ptr expression_analyzer::parse_parent_expr(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = utils_analyzeer::get_parenthesised_expr(tree);
    if (e == nullptr || e->atom() == nullptr || e->atom()->testlist_comp() == nullptr) return nullptr;
    const std::vector<P::TestContext*> tests = e->atom()->testlist_comp()->test();
    if (tests.empty() || tests[0]->logical_test().empty() || tests[0]->logical_test(0)->comparison() == nullptr) {
        return nullptr;
    }
    // (a, b) and (x for i in range(3)) are refused here instead of being cut down to their first
    // element.
    if (tests.size() > 1 || e->atom()->testlist_comp()->comp_for() != nullptr) {
        report_analysis_failure(mission_, "parse_parent_expr", e, "parentheses hold one expression");
        return nullptr;
    }
    // A comparison inside the parentheses has no single expr, so the call gets null and returns
    // null, and the level above reports it.
    return parse_expr_formula(tests[0]->logical_test(0)->comparison()->expr());
}

// Steps down to the first nested expression; without one it returns null for the caller to report.
node_ptr expression_analyzer::parse_next_expr(antlr4::tree::ParseTree* tree) {
    auto* e = dynamic_cast<P::ExprContext*>(tree);
    return e != nullptr && !e->expr().empty() ? parse_expr_formula(e->expr(0)) : nullptr;
}

// Skips a chain of wrapper nodes and parses the expression found under them.
node_ptr expression_analyzer::parse_next_child_expr(antlr4::tree::ParseTree* tree) {
    P::ExprContext* inner = utils_analyzeer::find_child_expr_once_child(tree);
    return inner != nullptr ? parse_expr_formula(inner) : nullptr;
}

// Keeps the node when it is a comparison. Another kind is left out without a message, while a
// failed parse still counts on the mission.
void expression_analyzer::parse_if_expr(antlr4::tree::ParseTree* tree, std::vector<node_ptr>& out) {
    node_ptr node = parse_expr_formula(tree);
    if (node != nullptr && node->get_formula_type() == bformula_type::inequality) out.push_back(node);
}

// A plain hand-over to ranges_analyzer, with the same mission so that failures land in the same
// count.
bool expression_analyzer::parse_range_of_function(const std::vector<antlr4::tree::ParseTree*>& args,
                                                  std::vector<std::shared_ptr<range>>& out) {
    return ranges_analyzer(mission_).parse_ranges_of_formula(args, out);
}

// Returns a math_number or null, the form that compile_const later accepts as a bound. 7 is taken
// directly as a literal, 2 * 3 + 1 is solved to 7, and an expression that does not solve to a
// number, such as one with an open name, is reported.
std::shared_ptr<base_expression> reduce_bound(mission* m, antlr4::tree::ParseTree* tree) {
    // A lone literal is any 64-bit integer; arithmetic folds in the index range.
    int64_t literal = 0;
    std::string text;
    switch (number_literal(tree, literal, text)) {
    case literal_kind::value: return std::make_shared<math_number>(m, literal);
    case literal_kind::out_of_range:
        report_analysis_failure(m, "reduce_bound", tree, out_of_range_text("bound", text).c_str());
        return nullptr;
    default: break;
    }
    auto bound = std::make_shared<math_expr>(m);
    // The empty and unsupported cases are tested before solve, and both fall through to the one
    // message at the end.
    if (bound->parse(tree) && bound->op != math_expr::unsupported && bound->size() > 0) {
        node_ptr value = bound->solve();
        if (value != nullptr && value->cast_math_number() != nullptr) return value;
    }
    report_analysis_failure(m, "reduce_bound", tree, "the bound is not an integer");
    return nullptr;
}

// Reads a written comparison: x + y > 2 gives op great, the child x + y and the value 2. The
// strictness stays in op and is turned into a shifted bound by compile_inequality. Other operators
// leave op at none and are refused; "at least" and "at most" are written with FormulaPB instead.
node_ptr inequality_formula_analyzer::parse(P::ComparisonContext* ctx) {
    if (ctx == nullptr) return nullptr;
    auto out = std::make_shared<inequality>();
    if (ctx->EQUALS() != nullptr) out->op = ineq_op_type::equal;
    else if (ctx->GREATER_THAN() != nullptr) out->op = ineq_op_type::great;
    else if (ctx->LESS_THAN() != nullptr) out->op = ineq_op_type::less;
    if (out->op == ineq_op_type::none || ctx->comparison().size() != 2) {
        report_analysis_failure(mission_, "inequality_formula_analyzer", ctx, "comparisons are ==, > and <");
        return nullptr;
    }
    P::ComparisonContext* left = ctx->comparison(0);
    P::ComparisonContext* right = ctx->comparison(1);
    // In a chain such as a < b < c one side is itself a comparison and has no expr, so it is
    // refused. A comparison is thus exactly one left side and one bound.
    if (left->expr() == nullptr || left->expr()->isEmpty() || right->expr() == nullptr) {
        report_analysis_failure(mission_, "inequality_formula_analyzer", ctx, "a comparison is not chained");
        return nullptr;
    }
    node_ptr lhs = expression_analyzer(mission_).parse_expr_formula(left->expr());
    if (lhs == nullptr) return nullptr;
    // The right side must reduce to a number, so 2 < x is refused and has to be written x > 2.
    out->value = reduce_bound(mission_, right->expr());
    if (out->value == nullptr) return nullptr;
    out->add_expression(lhs);
    return out;
}

// Reads the comparator argument: pb.BOTH is equality, pb.LEQ at most, pb.GEQ at least. The match
// is case-sensitive and the name before the dot must be pb; anything else gives none, which
// parse_PB reports.
ineq_op_type inequality_analyzer::get_type_ineq(P::ArgumentContext* arg) {
    P::ExprContext* e = get_first_element<P::ExprContext>(arg);
    if (e == nullptr || e->atom() == nullptr || e->atom()->name() == nullptr || e->trailer().empty()) {
        return ineq_op_type::none;
    }
    P::TrailerContext* last = e->trailer().back();
    if (last->DOT() == nullptr || last->name() == nullptr || e->atom()->getText() != "pb") return ineq_op_type::none;
    const std::string name = last->name()->getText();
    return name == "BOTH" ? ineq_op_type::equal : name == "LEQ" ? ineq_op_type::leq
                                              : name == "GEQ" ? ineq_op_type::geq
                                                              : ineq_op_type::none;
}

// Splits a dotted argument into the part at its start and the name after its last dot. True says
// that the shape matched; either half can still be null when its own parse failed, so callers must
// test both.
bool inequality_analyzer::get_splited_point(std::pair<node_ptr, node_ptr>& out, P::ArgumentContext* arg) {
    P::ExprContext* e = get_first_element<P::ExprContext>(arg);
    if (e == nullptr || e->atom() == nullptr || e->trailer().empty() || e->atom()->children.empty()) return false;
    P::TrailerContext* last = e->trailer().back();
    if (last->DOT() == nullptr || last->children.empty()) return false;
    expression_analyzer analyzer(mission_);
    out.first = analyzer.parse_expr_formula(e->atom()->children.front());
    out.second = analyzer.parse_expr_formula(last->children.back());
    return true;
}

// Reads FormulaPB(left, pb.LEQ, 3) into the same inequality node that a written comparison gives,
// so the compiler treats both alike.
node_ptr inequality_analyzer::parse_PB(antlr4::tree::ParseTree* tree) {
    P::ExprContext* e = get_first_element<P::ExprContext>(tree);
    if (e == nullptr || e->trailer().empty()) return nullptr;
    auto out = std::make_shared<inequality>();
    P::TrailerContext* last = e->trailer().back();
    // A lone trailer is the argument list itself, so a following call such as .name() is recorded
    // only from the second trailer on.
    if (e->trailer().size() > 1 && last->DOT() != nullptr && last->name() != nullptr) {
        auto call = std::make_shared<operation_expr>();
        call->set_func_name(last->name()->getText());
        out->set_another_call(call);
    }
    P::ArgumentsContext* args = e->trailer(0)->arguments();
    if (args == nullptr || args->arglist() == nullptr || args->arglist()->argument().size() != 3) {
        report_analysis_failure(mission_, "parse_PB", e, "FormulaPB takes a left side, pb.LEQ, GEQ or BOTH and a bound");
        return nullptr;
    }
    const std::vector<P::ArgumentContext*> a = args->arglist()->argument();
    node_ptr lhs = expression_analyzer(mission_).parse_expr_formula(a[0]);
    // The bound is left unread when the left side has failed, so one faulty call does not produce
    // two messages.
    node_ptr bound = lhs != nullptr ? reduce_bound(mission_, a[2]) : nullptr;
    out->op = get_type_ineq(a[1]);
    if (lhs == nullptr || bound == nullptr) return nullptr;
    // Tested after the two operands, so a wrong comparator is reported just when both of them were
    // read.
    if (out->op == ineq_op_type::none) {
        report_analysis_failure(mission_, "parse_PB", a[1], "the comparator is pb.LEQ, pb.GEQ or pb.BOTH");
        return nullptr;
    }
    out->value = bound;
    out->add_expression(lhs);
    return out;
}

} // namespace zt::enc
