/*
 * Turns the template clauses of a constraint into numbered clauses for one point, that is, for one
 * set of counter values. generate walks the templates and prints each literal as text, which
 * parse_var maps to a number: auxiliaries by arithmetic on the point's serial, business elements
 * by evaluating their index texts and asking the dictionary through get_global_index. The first
 * failure fixes the reason in failure_ and ends the point. Its log lines are collected on the
 * object and come out only through log_failure_lines. The evaluator for index texts is a small
 * recursive descent parser with 32-bit results.
 */
#include "encoder/generate_constraint_iteration.h"

#include <climits>

#include "bxpr/builders.h"
#include "bxpr/context.h"
#include "bxpr/expr.h"
#include "core/c_locale.h"
#include "core/log_manager.h"
#include "core/param_manager.h"
#include "core/root.h"
#include "core/string_utils.h"
#include "encoder/constraint_metric.h"
#include "encoder/encoder_param.h"
#include "encoder/mission.h"
#include "encoder/var_dictionary.h"

namespace zt::enc {

namespace {

// Bounds the index lists that element_index_tuple accepts. Its refusal message spells out the 9,
// so the two change together.
constexpr size_t k_max_indexes = 9;

bool fits_int32(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Recursive descent over one index text; every step checks the 32-bit range.
class index_text_parser {
public:
    // Keeps references to all three arguments, so they must outlive the parser;
    // evaluate_index_text builds it as a temporary for a single expression.
    index_text_parser(const std::string& text, const std::function<std::optional<int64_t>(const std::string&)>& lookup,
                      std::string& error)
        : text_(text), lookup_(lookup), error_(error) {}

    // Only a text consumed to its end counts as a value. For "2 3" sum returns 2 and stops at the
    // 3, which is then refused as an unexpected character.
    std::optional<int64_t> run() {
        std::optional<int64_t> v = sum();
        skip_blanks();
        if (v && pos_ != text_.size()) return fail("unexpected character '" + std::string(1, text_[pos_]) + "'");
        return v;
    }

private:
    // The first reason wins, so an outer rule that fails because an inner one did cannot replace
    // the more exact message. The empty result makes every rule above it give up.
    std::optional<int64_t> fail(const std::string& why) {
        if (error_.empty()) error_ = why;
        return std::nullopt;
    }
    void skip_blanks() {
        while (pos_ < text_.size() && cform::is_space(text_[pos_])) ++pos_;
    }
    // Blanks before c are consumed even when c does not follow. That is harmless because blanks
    // carry no meaning between the parts of an index text.
    bool take(char c) {
        skip_blanks();
        if (pos_ < text_.size() && text_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }
    // Operands arrive here already within 32 bits, so their sum, difference or product fits
    // int64_t before the test; the largest product is 2^31 * 2^31 = 2^62. Checking after each
    // operation keeps that true for the next one.
    std::optional<int64_t> checked(int64_t v) {
        if (!fits_int32(v)) return fail("the value leaves the 32-bit range");
        return v;
    }
    // Looping instead of recursing makes the operators group from the left: "7-2-1" is (7-2)-1 =
    // 4. Reading product for each operand gives * and / their higher precedence.
    std::optional<int64_t> sum() {
        std::optional<int64_t> left = product();
        while (left) {
            if (take('+')) {
                const std::optional<int64_t> right = product();
                if (!right) return right;
                left = checked(*left + *right);
            } else if (take('-')) {
                const std::optional<int64_t> right = product();
                if (!right) return right;
                left = checked(*left - *right);
            } else {
                break;
            }
        }
        return left;
    }
    // Works from the left like sum, with truncation at each division: "7/2*2" is 3*2 = 6, not 7.
    std::optional<int64_t> product() {
        std::optional<int64_t> left = unary();
        while (left) {
            if (take('*')) {
                const std::optional<int64_t> right = unary();
                if (!right) return right;
                left = checked(*left * *right);
            } else if (take('/')) {
                const std::optional<int64_t> right = unary();
                if (!right) return right;
                // Tested before dividing, since an integer division by zero is undefined behaviour
                // in C++.
                if (*right == 0) return fail("division by zero");
                left = checked(*left / *right);  // truncates towards zero
            } else {
                break;
            }
        }
        return left;
    }
    // The sign binds tighter than * and /, and may be repeated: "2*-3" is -6 and "--3" is 3.
    std::optional<int64_t> unary() {
        // Each bracket and each minus sign passes through here once more, so this one counter
        // bounds the whole recursion and protects the call stack from a long run of either.
        // "((1))" reaches depth 3. A refusal may leave the counter raised because it ends the
        // parse.
        if (++depth_ > 200) return fail("the text is nested too deeply");
        std::optional<int64_t> v;
        if (take('-')) {
            v = unary();
            if (v) v = checked(-*v);
        } else {
            v = primary();
        }
        --depth_;
        return v;
    }
    // Reads a bracketed sum, a decimal number or a counter name. A bracket restarts at sum, which
    // is how "(i+1)*2" adds before it multiplies.
    std::optional<int64_t> primary() {
        skip_blanks();
        if (pos_ >= text_.size()) return fail("an operand is missing");
        const char c = text_[pos_];
        if (c == '(') {
            ++pos_;
            std::optional<int64_t> v = sum();
            if (!v) return v;
            if (!take(')')) return fail("a bracket does not close");
            return v;
        }
        if (cform::is_digit(c)) {
            int64_t v = 0;
            while (pos_ < text_.size() && cform::is_digit(text_[pos_])) {
                v = v * 10 + (text_[pos_++] - '0');
                // Tested at each digit, so a long run of digits is refused long before v could
                // overflow 64 bits.
                if (v > int64_t{INT32_MAX} + 1) return fail("the value leaves the 32-bit range");
            }
            return checked(v);
        }
        if (cform::is_alpha(c) || c == '_') {
            const size_t start = pos_;
            while (pos_ < text_.size() &&
                   (cform::is_alnum(text_[pos_]) || text_[pos_] == '_')) {
                ++pos_;
            }
            const std::string name = text_.substr(start, pos_ - start);
            const std::optional<int64_t> v = lookup_(name);
            // An empty result means an unknown name; a counter whose value is 0 is an ordinary
            // value and passes.
            if (!v) return fail("<" + name + "> is no counter of the point");
            return checked(*v);
        }
        return fail("unexpected character '" + std::string(1, c) + "'");
    }

    const std::string& text_;
    const std::function<std::optional<int64_t>(const std::string&)>& lookup_;
    std::string& error_;
    size_t pos_ = 0;
    int depth_ = 0;
};

// Splits the index list of a business text at the commas outside brackets.
std::vector<std::string> split_indexes(const std::string& list) {
    std::vector<std::string> out;
    out.reserve(k_max_indexes);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i] == '(') ++depth;
        else if (list[i] == ')') --depth;
        else if (list[i] == ',' && depth == 0) {
            out.push_back(list.substr(start, i - start));
            start = i + 1;
        }
    }
    // The text after the last comma, or the whole list when it holds none.
    out.push_back(list.substr(start));
    return out;
}

// The index tuple of an element's index list and closing bracket ("i,j+1)"), each index evaluated
// with lookup; false with why set when the list does not close, has more than nine indexes, or an
// index is empty, does not evaluate or is negative. An empty list "()" gives the empty tuple.
bool element_index_tuple(const std::string& rest,
                         const std::function<std::optional<int64_t>(const std::string&)>& lookup, index_pack& tuple,
                         std::string& why) {
    if (rest.empty() || rest.back() != ')') {
        why = "its index list does not close";
        return false;
    }
    // Only the closing bracket is left, so the list was "()". Splitting the empty text instead
    // would give one empty piece and a refusal.
    if (rest.size() == 1) return true;
    const std::vector<std::string> pieces = split_indexes(rest.substr(0, rest.size() - 1));
    // Counted before the first index is evaluated, so the tuple never receives more than nine
    // values from one list.
    if (pieces.size() > k_max_indexes) {
        why = "it has more than 9 indexes";
        return false;
    }
    std::string error;
    for (const std::string& piece : pieces) {
        if (piece.empty()) {
            why = "an index is empty";
            return false;
        }
        // The piece has its counters replaced by their values at the point: with i=2 and j=3,
        // "i,j+1)" adds 2 and then 4 to the tuple.
        const std::optional<int64_t> v = evaluate_index_text(piece, lookup, error);
        if (!v) {
            why = "index <" + piece + ">: " + error;
            return false;
        }
        if (*v < 0) {
            why = "index <" + piece + "> is " + std::to_string(*v);
            return false;
        }
        // The narrowing loses nothing: the evaluator keeps its results within 32 bits. On a later
        // failure the values added so far stay in the tuple, so a caller must not use it after
        // false.
        tuple.push_back(static_cast<int>(*v));
    }
    return true;
}

} // namespace

std::optional<int64_t> evaluate_index_text(const std::string& text,
                                           const std::function<std::optional<int64_t>(const std::string&)>& lookup,
                                           std::string& error) {
    // Needed because the parser keeps an error that is already set; a reused string would
    // otherwise report the reason of an earlier text.
    error.clear();
    return index_text_parser(text, lookup, error).run();
}

// Lists the counters in the order of the ranges rather than that of the point's container, as in
// "i=1, j=2". A range the point has no value for is left out.
std::string point_text(const point_indexes& point, const range_data_store& ranges) {
    std::string out;
    for (const range_data& r : ranges) {
        const auto it = point.find(r.name);
        if (it == point.end()) continue;
        if (!out.empty()) out += ", ";
        out += std::string(r.name.c_str()) + "=" + std::to_string(it->second);
    }
    return out;
}

// Appends to out and returns false only for an empty text. Neighbouring separators count as one,
// so "a,,b" gives "a" and "b" with no empty piece between them.
bool split_by_char(std::vector<std::string>& out, const std::string& text, char c) {
    if (text.empty()) return false;
    const size_t before = out.size();
    size_t start = 0;
    while (start < text.size()) {
        // Searching from start + 1 makes each piece at least one character long. A separator at
        // the very start of the text therefore stays in the first piece: ",a,b" gives ",a" and
        // "b".
        const size_t next = text.find(c, start + 1);
        if (next == std::string::npos) {
            out.push_back(text.substr(start));
            break;
        }
        out.push_back(text.substr(start, next - start));
        start = text.find_first_not_of(c, next);
        if (start == std::string::npos) break;
    }
    if (out.size() == before) out.push_back(text);
    return true;
}

// Only the addresses of compile_data and context are kept, so both must outlive this object.
// Without a service root the naming of auxiliaries keeps its default.
generate_constraint_iteration::generate_constraint_iteration(const indexes_of_range& compile_data,
                                                             const bxpr::Context& context)
    : metric(std::make_shared<constraint_iteration_metric>()), compile_data_(&compile_data), context_(&context) {
    global_root* root = global_root::s_instance;
    if (root != nullptr) create_aux_var_names_ = root->param_manager()->get_bool(encd_param::create_aux_var_names);
}

// A point without a constraint or without a metrics store counts as level none, which switches off
// the counting in parse_var and generate.
metrics_level generate_constraint_iteration::level() const {
    const metrics_store* store = mission_ptr != nullptr ? mission_ptr->metrics() : nullptr;
    return store != nullptr ? store->get_level() : metrics_level::none;
}

// Returns -1 whether or not the failure is recorded, so parse_var can return the call directly.
// Once failure_ is set, later reasons and their lines are dropped and the first cause is what
// remains.
int64_t generate_constraint_iteration::fail_resolution(const std::string& text, const std::string& why, int line,
                                                       const std::string& part_line) {
    if (failure_.empty()) {
        if (!part_line.empty()) note_line("parse_var", line, part_line);
        failure_ = "its element " + text + " does not resolve: " + why;
    }
    return -1;
}

// Stores the line with its place in the code instead of logging it, which leaves the moment of
// output to whoever calls log_failure_lines.
void generate_constraint_iteration::note_line(const char* function, int line, std::string text) {
    failure_lines_.push_back(failure_line{function, line, std::move(text)});
}

// Writes the lines in the order they were noted and keeps them, so a second call logs them again.
void generate_constraint_iteration::log_failure_lines() const {
    for (const failure_line& l : failure_lines_) {
        logs::print_log(logs::error, logs::encd, 0, l.function, l.line, [&l] { return l.text.c_str(); });
    }
}

// Returns a number of at least 1, or -1 with the reason in why, which may be null. It does not set
// failure_ itself; parse_var does that with the reason it gets back.
int64_t generate_constraint_iteration::get_global_index(const std::string& name, const index_pack& indexes,
                                                        std::string* why) {
    const auto refuse = [why](std::string reason) -> int64_t {
        if (why != nullptr) *why = std::move(reason);
        return -1;
    };
    // Lines of a lookup that fails after an earlier failure of the point are not kept.
    const bool first = failure_.empty();
    if (mission_ptr == nullptr || mission_ptr->var_dict_view == nullptr) {
        if (first) note_line("get_global_index", __LINE__, "mission is empty!");
        return refuse("the constraint has no variable dictionary");
    }
    if (name.empty()) {
        if (first) note_line("get_global_index", __LINE__, "var name is empty!");
        return refuse("its name is empty");
    }
    const var_dictionary& dictionary = *mission_ptr->var_dict_view;
    // Array names hold at most 155 characters: a longer name names none, whatever its beginning.
    const var_specification* array = name.size() <= 155 ? dictionary.find(name) : nullptr;
    std::string detail = array == nullptr ? "<" + name + "> is no declared array" : std::string();
    int64_t index = -1;
    if (array != nullptr) {
        const int64_t serial = array->get_inner_serial_index(indexes, detail);
        // The number inside the array is checked against the array's own size before the base is
        // added; otherwise an index past the end would land on an element of a neighbouring array.
        if (serial >= 0 && static_cast<uint64_t>(serial) < array->get_cell_count()) {
            // An array with base 10 gives its inner element 4 the number 14, which must also lie
            // below the count of business variables.
            const uint64_t global = static_cast<uint64_t>(serial) + array->get_base_index();
            if (global < dictionary.get_business_vars_count()) index = static_cast<int64_t>(global);
        }
    }
    // A literal is negated by its sign, and 0 has none.
    if (index == 0) return refuse("the reserved element is no literal");
    if (index < 0) return refuse("no element of a declared array" + (detail.empty() ? "" : " (" + detail + ")"));
    return index;
}

// Returns the number with the sign written in the text, or -1 after recording the failure. The
// positive flag only selects the metric counter; generate passes complements without their
// negation and applies the sign afterwards.
int64_t generate_constraint_iteration::parse_var(const std::string& text, const point_indexes& known, int32_t point,
                                                 bool positive) {
    // Each successful resolution raises the counter of its kind and sign.
    const auto counted = [&](int64_t literal, size_t positive_counter) {
        // Relies on each negative counter standing directly after its positive one.
        if (metric != nullptr && level() != metrics_level::none)
            ++metric->variables.counters[positive_counter + (positive ? 0 : 1)];
        return literal;
    };
    if (text.empty()) {
        return fail_resolution(text, "the text is empty", __LINE__, ssb("Unknown variable string: <%s>", text).c_str());
    }
    std::string body = text;
    int64_t sign = 1;
    if (body[0] == '-') {
        body.erase(0, 1);
        sign = -1;
    }
    // The bracket is looked for first, so an array name may contain underscores: "x_y(1)" splits
    // into "x_y" and "1)". Only a text without a bracket is split at its first underscore, as
    // "bx_3" into "bx" and "3".
    size_t split = body.find('(');
    const bool bracketed = split != std::string::npos;
    if (!bracketed) split = body.find('_');
    if (split == std::string::npos) {
        return fail_resolution(text, "it is neither an element nor an auxiliary", __LINE__,
                               ssb("Unknown format variable (%zd)", int64_t{-1}).c_str());
    }
    if (mission_ptr == nullptr || mission_ptr->var_dict_view == nullptr) {
        return fail_resolution(text, "the constraint has no variable dictionary", __LINE__,
                               "Parse variable: mission is null!");
    }
    const int64_t w = static_cast<int64_t>(mission_ptr->var_dict_view->get_business_vars_count());
    const std::string name = body.substr(0, split);
    const std::string rest = body.substr(split + 1);
    // bx_k and pb_k are the auxiliaries; bx(...) and pb(...) name elements, of which there are none.
    const bool is_pb = !bracketed && name == "pb", is_bx = !bracketed && name == "bx";
    if (is_pb || is_bx) {
        const int64_t p = compile_data_->pb_aux_count, b = compile_data_->bx_aux_count;
        const int64_t k = str_util::scan_int(rest);
        const int64_t count = is_pb ? p : b;
        // Without this bound a number that is too large would reach into the block of another kind
        // or of the next point and silently share its variable.
        if (k < 0 || k >= count) {
            return fail_resolution(text, "auxiliary number " + std::to_string(k) + " is outside the " +
                                             std::to_string(count) + " of its point");
        }
        // Auxiliaries follow the business variables, in one block of p + b numbers per point with
        // the pb ones first. With w = 100, aux_base = 20, p = 2, b = 3 and point 4, the block is
        // 140 to 144: pb_1 is 141, bx_1 is 100 + 20 + 20 + 2 + 1 = 143, and point 5 starts at 145.
        const int64_t index = w + compile_data_->aux_base + int64_t{point} * (p + b) + (is_bx ? p : 0) + k;
        // The upper bound matters because generate narrows literals to int.
        if (index < w || index > INT32_MAX) {
            return fail_resolution(text, "its number " + std::to_string(index) + " leaves the literal range");
        }
        if (create_aux_var_names_) {
            char aux_name[156];
            // Constraint, point and number together keep the names distinct, for example
            // "_bxpr_aux[7,4,1]". The buffer holds 155 characters and the terminator.
            snprintf(aux_name, sizeof aux_name, "%s[%d,%d,%d]", is_pb ? "_pbct_aux" : "_bxpr_aux",
                     static_cast<int>(mission_ptr->constraint_index), static_cast<int>(point), static_cast<int>(k));
            mission_ptr->var_dict_view->get_mapping()->add_var(aux_name, static_cast<uint64_t>(index));
        }
        return counted(sign * index, is_pb ? constraint_variables_metric::positive_pb
                                           : constraint_variables_metric::positive_bx);
    }
    // A business element: its index tuple at the point, then its number.
    const auto invalid = [&](const std::string& why) {
        return fail_resolution(text, why, __LINE__, ssb("Invalid var index (%zd)", int64_t{-1}).c_str());
    };
    if (!bracketed) {
        // x_3 keeps no index list: its lookup with the empty tuple says so of a declared array.
        get_global_index(name, index_pack{});
        return invalid("its index list does not close");
    }
    // Resolves names against this point's counters only; any other name comes back empty and turns
    // into the parser's "is no counter of the point".
    const auto lookup = [&known](const std::string& key) -> std::optional<int64_t> {
        const auto it = known.find(static_string_t<155>(key));
        if (it == known.end()) return std::nullopt;
        return it->second;
    };
    index_pack tuple;
    std::string why;
    if (!element_index_tuple(rest, lookup, tuple, why)) return invalid(why);
    const int64_t index = get_global_index(name, tuple, &why);
    if (index < 0) return invalid(why);
    return counted(sign * index, constraint_variables_metric::positive_business);
}

// Appends to result_clauses without clearing it and never sets complete_ back to true, so a second
// call would add the clauses again and a failed point stays failed. After false, result_clauses
// may still hold the clauses finished before the failure.
bool generate_constraint_iteration::generate() {
    const auto stop = [this](const std::string& why) {
        // A reason already recorded by parse_var is more exact and is kept.
        if (failure_.empty()) failure_ = why;
        complete_ = false;
        return false;
    };
    if (mission_ptr == nullptr) {
        note_line("generate", __LINE__, "Generate: mission is null!");
        return stop("the point has no constraint");
    }
    const metrics_level metrics = level();
    const bool texts = metrics >= metrics_level::deep_debug && metric != nullptr;
    const bool counts = metrics != metrics_level::none && metric != nullptr;
    if (texts) metric->known_indexes = known_indexes;
    std::string clause_text;  // deep_debug: "<literal>(<template literal>) " per resolved literal
    if (texts) clause_text.reserve(128);
    std::string text;
    // The signed literal, or 0 when it does not resolve: the point then stops there.
    // what is the line that names a literal that does not resolve, by where it stands.
    const auto resolve = [&](const bxpr::BaseExpr& literal, bool complemented, const char* what) -> int64_t {
        text.clear();
        // The complement is undone before printing, so parse_var sees the plain variable. For a
        // complemented x(i) at i=3 whose element has number 17, the text is "x(i)", the index 17
        // and the result -17.
        if (complemented) {
            bxpr::operator~(literal.shared_from_this())->to_string(text);
        } else {
            literal.to_string(text);
        }
        const int64_t index = parse_var(text, known_indexes, serial, !complemented);
        if (index == -1) {
            // Follows the line noted by parse_var and adds where in the template the literal
            // stood.
            note_line("generate", __LINE__, ssb(what, text).c_str());
            complete_ = false;
            return 0;
        }
        const int64_t signed_index = complemented ? -index : index;
        if (texts) {
            clause_text += std::to_string(signed_index) + "(";
            literal.to_string(clause_text);
            clause_text += ") ";
        }
        return signed_index;
    };
    // a template clause holding more than literals and constants would lose its meaning here
    const auto not_a_clause = [&](const bxpr::BaseExpr& clause) {
        std::string shown;
        clause.to_string(shown);
        return stop("its template clause <" + shown + "> is not a disjunction of literals");
    };
    if (template_clauses == nullptr) return complete_;
    for (const std::shared_ptr<const bxpr::BaseExpr>& clause : *template_clauses) {
        // An empty slot adds no clause and is no failure.
        if (clause == nullptr) continue;
        switch (clause->get_kind()) {
        case bxpr::BaseExpr::OR: {
            zt_vector<int> out;
            bool satisfied = false;
            clause_text.clear();
            const auto& args = static_cast<const bxpr::Operator&>(*clause).get_args();
            for (const bxpr::expr_t& arg : args) {
                const auto kind = arg->get_kind();
                if (kind == bxpr::BaseExpr::COMP || kind == bxpr::BaseExpr::VAR) {
                    const int64_t lit =
                        kind == bxpr::BaseExpr::COMP
                            ? resolve(*arg, true, "Generating constraint iteration (IS_COMP): invalid index for var: %s")
                            : resolve(*arg, false, "Generating constraint iteration (IS_VAR): invalid index for var: %s");
                    // parse_var has already recorded the reason, so the point ends without going
                    // through stop.
                    if (lit == 0) return false;
                    out.push_back(static_cast<int>(lit));
                } else if (kind == bxpr::BaseExpr::ONE) {
                    // The loop goes on regardless: the literals after it are still resolved, and
                    // one that does not resolve still fails the point.
                    satisfied = true;  // a clause holding the constant one is always true
                } else if (kind != bxpr::BaseExpr::ZERO) {
                    return not_a_clause(*clause);
                }
            }
            // A satisfied clause restricts nothing and is left out of the results, the clause
            // metrics and the texts.
            if (!satisfied) {
                result_clauses.push_back(std::move(out));
                if (counts) metric->clauses.append_len_clause(static_cast<int>(args.size()), 1);
                if (texts) metric->iteration.push_back(clause_text);
            }
            break;
        }
        case bxpr::BaseExpr::VAR:
        case bxpr::BaseExpr::COMP: {
            // A template that is a bare literal becomes a clause of length one, resolved just as
            // inside a disjunction.
            const bool complemented = clause->get_kind() == bxpr::BaseExpr::COMP;
            clause_text.clear();
            const int64_t lit =
                complemented
                    ? resolve(*clause, true, "Generating constraint iteration (IS_COMP arg): invalid index for var: %s")
                    : resolve(*clause, false, "Generating constraint iteration (IS_VAR arg): invalid index for var: %s");
            if (lit == 0) return false;
            result_clauses.push_back(zt_vector<int>{static_cast<int>(lit)});
            if (counts) metric->clauses.append_len_clause(1, 1);
            if (texts) metric->iteration.push_back(clause_text);
            break;
        }
        // No assignment can satisfy such a clause, so the point fails with a reason instead of
        // passing the contradiction on. The constant one in the next case needs no clause.
        case bxpr::BaseExpr::ZERO: return stop("a clause of its template is always false");
        case bxpr::BaseExpr::ONE: break;
        default: return not_a_clause(*clause);
        }
    }
    return complete_;
}

} // namespace zt::enc
