/*
 * Takes one constraint from its text to a checked expression tree and keeps the failure state of
 * that run. init stores the settings and set_expr_info the texts; parse_python_constraint then
 * clears the former run, joins the texts and has create_mission measure their depth, parse them
 * and let a listener fill the mission. check_formulas and check_ast read that mission, so they
 * give false until a parse has succeeded. Refusals of the text or its tree go through fail, which
 * keeps the first reason and empties the clause list. Durations and tree dumps are recorded only
 * when a metrics store of sufficient level is attached.
 */
#include "encoder/compiler.h"

#include <algorithm>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "core/base_time.h"
#include "core/c_locale.h"
#include "core/json_box.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "encoder/constraint_metric.h"
#include "encoder/encoder_param.h"
#include "encoder/metrics_store.h"
#include "encoder/mathematics.h"
#include "encoder/mission.h"
#include "encoder/parser/formula_parse.h"
#include "encoder/stmt_analyzer.h"
#include "encoder/utils.h"
#include "encoder/var_dictionary.h"

namespace zt::enc {

// Without a global root the struct stays as it was and no settings line is logged. minimize is not
// read here; it keeps the value it had.
void compiler_init_param::fill_from_param_mng() {
    global_root* root = global_root::s_instance;
    if (root == nullptr) return;
    store::i_param_manager* params = root->param_manager();
    enable_simplification = params->get_bool(encd_param::enable_simplification);
    enable_tseytin = params->get_bool(encd_param::enable_tseytin);
    constraint_threads = params->get_uint(encd_param::generate_constraint_threads);
    automatic_threads = params->get_bool(encd_param::multithreading_auto);
    result_to_file = params->get_bool(encd_param::result_to_file);
    var_indexes_to_file = params->get_bool(encd_param::var_indexes_to_file);
    constraint_ids_to_file = params->get_bool(encd_param::constraint_ids_to_file);
    // compiler::init builds the debug file names from this name, so an empty one makes init return
    // false when a debug file is asked for.
    log_file_name = root->log_manager()->get_log_file_name();
    logs::print_log(logs::info, logs::encd, 0, "fill_from_param_mng", __LINE__, [this] {
        return ssb("formula encoder : Simplification = %s; Tseytin = %s; Constraint encoding threads = %d",
                   enable_simplification ? "true" : "false", enable_tseytin ? "true" : "false",
                   static_cast<int>(constraint_threads))
            .c_str();
    });
}

compiler::compiler(type_expr type) : type_(type) {}

compiler::~compiler() = default;

// The settings are copied before the files are looked at, so they are stored even when the result
// is false. An empty log name matters only if at least one of the debug files is wanted.
bool compiler::init(std::size_t index, const compiler_init_param& param) {
    index_ = index;
    minimize_ = param.minimize;
    enable_simplification_ = param.enable_simplification;
    enable_tseytin_ = param.enable_tseytin;
    constraint_threads_ = param.constraint_threads;
    automatic_threads_ = param.automatic_threads;
    result_to_file_ = param.result_to_file;
    var_indexes_to_file_ = param.var_indexes_to_file;
    constraint_ids_to_file_ = param.constraint_ids_to_file;
    log_file_name_ = param.log_file_name;
    // Each row refers to the member path itself, so the loop below writes the members directly.
    // With the log name "run" and result_to_file set, result_file_ becomes "run_result.txt".
    const struct {
        bool wanted;
        std::string& path;
        const char* suffix;
    } files[] = {{result_to_file_, result_file_, "_result"},
                 {var_indexes_to_file_, var_indexes_file_, "_var_indexes"},
                 {constraint_ids_to_file_, constraint_ids_file_, "_constraint_ids"}};
    for (const auto& f : files) {
        if (!f.wanted) continue;
        if (log_file_name_.empty()) {
            logs::print_log(logs::warning, logs::encd, 0, "init", __LINE__, [] {
                return ssb("%s", "Log file name is empty! Unable to create file name for result.").c_str();
            });
            return false;
        }
        f.path = log_file_name_ + f.suffix + "." + "txt";
    }
    return true;
}

// Only stores the texts; the tree and clauses of an earlier text remain until
// parse_python_constraint runs again.
void compiler::set_expr_info(const expression_info& info) {
    expression_text_ = info.expression;
    foralls_text_ = info.foralls;
}

namespace {

// Calls the listener's enterStmt for every statement of the tree in pre-order, as the runtime's
// walker does, without the walker's listener casts at every node: the listener reacts to
// statements only. An explicit stack, since trees can be thousands of levels deep.
void enter_statements(main_formula_listener& listener, antlr4::tree::ParseTree* root) {
    // The root must not be null, since typeid below dereferences it; create_mission comes here
    // only with a tree.
    std::vector<antlr4::tree::ParseTree*> stack{root};
    while (!stack.empty()) {
        antlr4::tree::ParseTree* node = stack.back();
        stack.pop_back();
        // Tests for the exact dynamic type, which is what makes the static_cast valid; a class
        // derived from StmtContext would not match.
        if (typeid(*node) == typeid(antlr_pp::TParser2::StmtContext))
            listener.enterStmt(static_cast<antlr_pp::TParser2::StmtContext*>(node));
        // Children are pushed last to first, so the leftmost is popped next and its whole subtree
        // is visited before its right sibling.
        for (auto child = node->children.rbegin(); child != node->children.rend(); ++child) stack.push_back(*child);
    }
}

// create_mission compares with >, so a depth of 200 passes and 201 is refused. Its refusal
// messages spell out both limits and have to change together with these constants.
constexpr int k_max_nesting = 200;
constexpr int k_max_chain = 2000;

bool word_char(char c) { return cform::is_alnum(c) || c == '_'; }

// A constraint text as a log line shows it: a long one is cut (at a character boundary) so the
// reason after it stays within the line.
std::string shown_text(const std::string& text) {
    constexpr size_t k_shown = 200;
    if (text.size() <= k_shown) return text;
    // The byte at cut is the first one dropped. If it is a UTF-8 continuation byte (10xxxxxx), the
    // cut moves back to the start of its character: with a two-byte character at bytes 199 and
    // 200, cut becomes 199 and both bytes go.
    size_t cut = k_shown;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0u) == 0x80u) --cut;
    return text.substr(0, cut) + "...";
}

struct text_depth {
    int nesting = 0;  // deepest open brackets plus the prefix operators (~, not, unary - and +) around a point
    int chain = 0;    // longest run of binary operators within one bracket level or argument
};

// Each bracket, prefix operator and chained binary operator is one level of recursion in the parse
// (a chain a | b | c nests to the left) and in the walks over its tree. Strings and comments are
// left out; a run of operator characters counts once.
text_depth measure_depth(const std::string& text) {
    struct level {
        int base, chain;
    };
    std::vector<level> outer;    // the levels outside each open bracket
    // base is the depth around the current position, run the prefix operators waiting for their
    // operand, chain the binary operators so far at this bracket level. For ~(~a) the first ~
    // gives run 1, the bracket makes base 2 and the inner ~ raises nesting to 3.
    int base = 0, run = 0, chain = 0;
    text_depth out;
    bool operand_expected = true, in_operator = false;
    char quote = 0;
    // Counts only the first character of an operator, because in_operator is still set at the next
    // one: a <= b adds 1 to chain, a | b | c adds 2. An operand is due afterwards, so a following
    // - is taken as a sign.
    const auto binary = [&] {
        if (!in_operator) out.chain = std::max(out.chain, ++chain);
        operand_expected = true;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quote != 0) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\') ++i;
            else if (c == quote) quote = 0;
            continue;
        }
        bool op = false;
        if (c == ' ' || c == '\t' || c == '\r') {
            // A blank keeps the operator state, so operator characters with only blanks between
            // them count as one operator.
            op = in_operator;
        } else if (c == '\n') {
            if (outer.empty()) chain = 0;    // a new statement
        } else if (c == '\'' || c == '"') {
            quote = c;
            run = 0;
            operand_expected = false;
        } else if (c == '#') {
            while (i + 1 < text.size() && text[i + 1] != '\n') ++i;
        } else if (c == '(' || c == '[' || c == '{') {
            // A bracket right after an operand opens its index or arguments (x[0], f(a)): a level only
            // for what nests inside it, so 200 brackets around an element are 200 levels.
            const bool trailer = !operand_expected;
            // The closing bracket brings back the outer base and chain, so in (a | b) | c the
            // second | is the first of the outer level and chain stays at 1.
            outer.push_back({base, chain});
            // Prefix operators before the bracket stay open while its content is parsed, so they
            // join base: -(a) gives a nesting of 2.
            base += run + 1;
            run = chain = 0;
            operand_expected = true;
            // x[0] leaves nesting at 0, while x[(0)] gives 2, as the inner bracket counts together
            // with the outer one.
            out.nesting = std::max(out.nesting, trailer ? base - 1 : base);
        } else if (c == ')' || c == ']' || c == '}') {
            // An unmatched closing bracket finds no saved level and leaves base and chain as they
            // are.
            if (!outer.empty()) {
                base = outer.back().base;
                chain = outer.back().chain;
                outer.pop_back();
            }
            run = 0;
            operand_expected = false;
        } else if (c == ',' || c == ':' || c == ';') {
            // Each argument is a subtree of its own, so its chain starts at zero: f(a | b, c | d |
            // e) gives 2, not 3.
            chain = 0;
            operand_expected = true;
        } else if (c == '.') {
            operand_expected = true;    // an attribute: no operator
        } else if (c == '~' || ((c == '-' || c == '+') && operand_expected)) {
            // Stacked prefix operators add up, each being the operand of the one before: ~~a gives
            // 2. The operand that follows sets run back to 0.
            out.nesting = std::max(out.nesting, base + ++run);
            operand_expected = true;
        } else if (word_char(c)) {
            // Dots are taken into the word, so a name such as bx.or_s or a number such as 1.5 is
            // one operand.
            const size_t from = i;
            while (i + 1 < text.size() && (word_char(text[i + 1]) || text[i + 1] == '.')) ++i;
            const std::string_view word(text.data() + from, i + 1 - from);
            if (word == "not") {
                out.nesting = std::max(out.nesting, base + ++run);
                operand_expected = true;
            } else if (word == "and" || word == "or" || word == "in" || word == "is" || word == "if" ||
                       word == "else") {
                binary();
            } else if (word == "for" || word == "lambda") {
                // What follows starts a separate expression, so the operators before it do not add
                // to its chain.
                chain = 0;
                operand_expected = true;
            } else {
                run = 0;
                operand_expected = false;
            }
        } else {
            binary();    // an operator character (or a stray one) between operands
            op = true;
        }
        in_operator = op;
    }
    return out;
}

} // namespace

// Callers test the pointer before they record anything, so a compiler without a store, or with one
// below the level, does the same work and records nothing.
std::shared_ptr<constraint_metric> compiler::metric_at(metrics_level level) const {
    if (metrics_store_ == nullptr || !metrics_store_->at_least(level)) return nullptr;
    return metrics_store_->get_constraint_metric(constraint_metric_id_);
}

// The member pointer selects the field, so the stages share this one function. The field is
// overwritten, not added to, so a repeated run leaves its own time.
void compiler::record_duration(uint64_t constraint_metric::*field, uint64_t start, metrics_level level) const {
    if (std::shared_ptr<constraint_metric> metric = metric_at(level)) (*metric).*field = get_system_time() - start;
}

bool compiler::parse_python_constraint() {
    const uint64_t start = get_system_time();
    // Every run starts from the texts: a kept compiler drops the clauses and the failure of its last run.
    clear_data();
    // clear_data leaves the failure fields alone. They must be reset before create_mission, as
    // fail would otherwise keep the reason of the former run and log nothing.
    failed_ = false;
    failure_.clear();
    // Written before the parse, so refused constraints are listed too.
    util::append_text_to_file(constraint_ids_file_, ssb("%s ___ %s", expression_text_, foralls_text_).c_str() +
                                                        std::string("\n"));
    // The line end makes the two texts separate statements. measure_depth starts a new chain
    // there, so their operators are not added up.
    if (!create_mission(expression_text_ + "\n" + foralls_text_)) {
        // A stopped run says so once, for the run; its constraints' refusals say why.
        if (failure_ != c_stopped_text)
            logs::print_log(logs::warning, logs::encd, 0, "parse_python_constraint", __LINE__,
                            [this] { return ssb("Mission creation failed for compiler [%zd]", index_).c_str(); });
        return false;
    }
    record_duration(&constraint_metric::generate_ast_us, start, metrics_level::generation_info);
    // create_mission accepts a text that parses without giving a formula; this test turns that
    // case into a failure.
    if (mission_->formula == nullptr) {
        logs::print_log(logs::warning, logs::encd, 0, "parse_python_constraint", __LINE__,
                        [] { return ssb("%s", "Error constraint parsing: formulas is empty!").c_str(); });
        return fail("the text holds no expression");
    }
    return true;
}

// mission_ok_ is needed besides the pointers, since the mission object still exists after a failed
// analysis. check_ast and compile ask this first, so a stage called too early returns false
// instead of following a null pointer.
bool compiler::check_formulas() const {
    return mission_ok_ && mission_ != nullptr && mission_->formula != nullptr;
}

bool compiler::check_ast() {
    const uint64_t start = get_system_time();
    // Cleared first, so an early return does not leave the mark of a former check standing.
    ast_checked_ = false;
    if (!check_formulas()) return false;
    std::map<std::string, std::string> counters_in_use;
    if (!check_ast_formula_same_one_index(mission_->formula, counters_in_use, true)) {
        logs::print_log(logs::error, logs::encd, 0, "check_ast", __LINE__, [this] {
            return ssb("Error in the formula for checking the same index: %s", mission_->formula->to_string()).c_str();
        });
        logs::print_log(logs::error, logs::encd, 0, "check_ast", __LINE__, [&] {
            return ssb("Number of error (indexes) = %zd", counters_in_use.size()).c_str();
        });
        return fail("its tree check failed");
    }
    record_duration(&constraint_metric::check_ast_us, start, metrics_level::generation_info);
    ast_checked_ = true;
    return true;
}

std::string compiler::get_expr_str(const base_expression* node) {
    return node == nullptr ? "NONE" : node->get_class_name();
}

// Returns true as soon as a descendant of node names the counter; a false result is what makes the
// caller warn. node itself is not compared. A missing node counts as using the counter and so
// causes no warning.
bool compiler::check_ast_not_using_index(const std::shared_ptr<base_expression>& node, const std::string& counter) {
    if (node == nullptr) return true;
    for (const std::shared_ptr<base_expression>& child : node->get_expressions()) {
        if (child == nullptr) continue;
        const bformula_type kind = child->get_formula_type();
        // Only these kinds and mathem_var are compared by name, and by the whole name, so counter
        // i is not found in i1.
        if (kind == bformula_type::const_in_arg || kind == bformula_type::var_in_arg ||
            kind == bformula_type::var_stmt || kind == bformula_type::constant) {
            if (const var_stmt* v = child->cast_var_stmt(); v != nullptr && counter == v->name.c_str()) return true;
        }
        if (kind == bformula_type::mathem_var) {
            if (const math_var* v = child->cast_math_var(); v != nullptr && counter == v->name.c_str()) return true;
        }
        if (check_ast_not_using_index(child, counter)) return true;
    }
    return false;
}

namespace {

void warn_line(const char* function, int line, const std::string& text) {
    logs::print_log(logs::warning, logs::encd, 0, function, line, [&] { return ssb("%s", text).c_str(); });
}

// Maps counter to the expression that introduced it, or warns that an enclosing one did already.
void introduce(std::map<std::string, std::string>& counters, const std::string& counter, const std::string& expression) {
    // The first entry stays when the counter is met again, so the warning can name the outer
    // expression next to the inner one.
    const auto it = counters.find(counter);
    if (it == counters.end()) {
        counters.emplace(counter, expression);
        return;
    }
    warn_line("check_ast_formula_same_one_index", __LINE__, "In constraint:");
    warn_line("check_ast_formula_same_one_index", __LINE__,
              ssb("range with counter <%s> in expression <%s>, already used in the expression <%s>", counter,
                  expression, it->second)
                  .c_str());
}

} // namespace

bool compiler::check_ast_formula_same_one_index(const std::shared_ptr<base_expression>& node,
                                                std::map<std::string, std::string>& counters_in_use,
                                                bool check_usage) {
    if (node == nullptr) return false;
    // The copy is put back at the end, which limits the counters to this node's subtree. Two
    // neighbouring sums may both use j, while a sum over i inside a "for all" over i is warned
    // about.
    const std::map<std::string, std::string> saved = counters_in_use;
    const auto not_using = [&](const std::string& counter, bool with_header) {
        if (with_header) warn_line("check_ast_formula_same_one_index", __LINE__, "In constraint:");
        warn_line("check_ast_formula_same_one_index", __LINE__,
                  ssb("range with counter <%s> not using", counter).c_str());
        // check_usage is this call's own copy, so after one unused counter the other ranges here
        // and the whole subtree are no longer tested for use; siblings of node still are.
        check_usage = false;
    };
    switch (node->get_formula_type()) {
    case bformula_type::function: {
        const operation_expr* op = node->cast_operation_expr();
        if (op == nullptr) return false;
        for (const std::shared_ptr<range>& r : op->ranges) {
            if (r == nullptr) continue;
            const std::string counter = r->name.c_str();
            if (check_usage && !check_ast_not_using_index(node, counter)) not_using(counter, false);
            // Names the construct in a possible clash warning: a ranged operation by the class of
            // its body, another operation by its own class.
            const std::string name = op->op == expr_op_type::ranged
                                         ? (op->size() > 0 ? get_expr_str(op->get_expression(0).get()) : "NULL")
                                         : op->get_class_name();
            introduce(counters_in_use, counter, name);
        }
        break;
    }
    case bformula_type::bx_expression: {
        const bx_expr* bx = node->cast_bx_expr();
        if (bx == nullptr) return false;
        for (const std::shared_ptr<base_expression>& item : bx->ranges) {
            if (item == nullptr || item->get_formula_type() != bformula_type::range) continue;
            const range* r = item->cast_range();
            if (r == nullptr) {
                logs::print_log(logs::error, logs::encd, 0, "check_ast_formula_same_one_index", __LINE__,
                                [] { return ssb("%s", "Vector of range is empty").c_str(); });
                continue;
            }
            const std::string counter = r->name.c_str();
            if (check_usage && !check_ast_not_using_index(node, counter)) not_using(counter, true);
            introduce(counters_in_use, counter, bx->get_class_name());
        }
        break;
    }
    case bformula_type::foralls_stmt: {
        const foralls_stmt* statement = node->cast_foralls_stmt();
        if (statement == nullptr) break;  // an argument analysed as a plain expression
        for (const std::shared_ptr<range>& r : statement->foralls) {
            if (r == nullptr) continue;
            const std::string counter = r->name.c_str();
            if (check_usage && !check_ast_not_using_index(statement->expression, counter)) not_using(counter, false);
            introduce(counters_in_use, counter, get_expr_str(statement->expression.get()));
        }
        if (statement->expression != nullptr) {
            check_ast_formula_same_one_index(statement->expression, counters_in_use, check_usage);
        }
        break;
    }
    default: break;
    }
    // Children see the counters added above, which is how a repeated one in a nested construct is
    // noticed. Their results are not used, so a false from deeper down does not fail the check.
    for (const std::shared_ptr<base_expression>& child : node->get_expressions()) {
        if (child != nullptr) check_ast_formula_same_one_index(child, counters_in_use, check_usage);
    }
    counters_in_use = saved;
    return true;
}

// Returns false so that a caller can end with return fail(...). Calls may stack up as a failure
// travels outwards; the innermost comes first and its reason stays.
bool compiler::fail(const std::string& why) {
    if (!failed_) {
        failed_ = true;
        failure_ = why;
        logs::print_log(logs::error, logs::encd, 0, "fail", __LINE__, [&] {
            return ssb("Constraint [%zd] <%s> is refused: %s.", index_, shown_text(expression_text_), why).c_str();
        });
    }
    // Stands outside the condition, so clauses added after the first failure are dropped as well.
    result_vec_.clear();
    return false;
}

bool compiler::create_mission(const std::string& text) {
    const auto refuse = [&](const char* why) { return fail(why); };
    // Dropped before the checks, so a refusal leaves no earlier tree behind for check_formulas.
    mission_.reset();
    mission_ok_ = false;
    // The parser and the tree walks recurse once per level: deeper texts would overflow the stack.
    const text_depth depth = measure_depth(text);
    if (depth.nesting > k_max_nesting)
        return refuse("brackets and prefix operators are nested deeper than 200 levels");
    if (depth.chain > k_max_chain) return refuse("more than 2000 binary operators are chained");
    // The mission gets the address of this object's parser, which is gone when the function ends;
    // release_parser has to run before that.
    antlr_pp::formula_parse parse(text);
    // Parsed first: the mission takes the parser of the stage that gave the tree.
    antlr_pp::TParser2::File_inputContext* tree = parse.file_input();
    // Tested before the null tree, so a stop is reported as a stop and not as a text that does not
    // parse.
    if (parse.stopped()) return refuse(c_stopped_text);
    mission_ = std::make_shared<mission>(&parse.parser(), metrics_store_);
    mission_->constraint_index = index_;
    mission_->var_dict = var_dict_;
    mission_->var_dict_view = var_dict_.get();
    aux_var_manager_.resetAuxVarsTo(1);
    bool ok = true;
    // The first branch that applies gives the reason. Only a tree without syntax errors and with
    // all input read reaches the listener.
    if (tree == nullptr) {
        ok = refuse("the text does not parse");
    } else if (parse.syntax_errors() != 0) {
        ok = refuse("the text has syntax errors");
    } else if (!parse.at_eof()) {
        ok = refuse("input is left after the statements");
    } else {
        main_formula_listener listener(mission_.get());
        enter_statements(listener, tree);
        // The stop is asked first: a run with both marks is refused as stopped, and
        // parse_python_constraint then leaves out its own warning.
        if (mission_->stopped) ok = refuse(c_stopped_text);
        else if (mission_->analysis_failed) ok = refuse("its analysis failed");
        // The trees are dumped after a failed analysis too, hence the test of formula.
        if (std::shared_ptr<constraint_metric> metric = metric_at(metrics_level::generation_info)) {
            metric->lexical_ast = tree->toStringTree(&parse.parser(), true);
            if (mission_->formula != nullptr) {
                json_box full, short_form;
                mission_->formula->fill_tree(full);
                mission_->formula->fill_short_tree(short_form);
                full.get_dump(metric->logical_ast);
                short_form.get_dump(metric->logical_ast_short);
            }
        }
    }
    mission_->release_parser();
    mission_ok_ = ok;
    return ok;
}

// Leaves the mission, the texts and the failure fields alone. The new context starts without the
// variables of the former template.
void compiler::clear_data() {
    constraints_generated_ = false;
    data_compile_.reset();
    context_ = std::make_shared<bxpr::Context>();
    aux_var_manager_.resetAuxVarsTo(1);
    result_vec_.clear();
}

} // namespace zt::enc
