/*
 * Turns OPB text into constraints and an objective on a shared formula, in one forward pass with a
 * byte cursor. parse loads and normalizes the text, then calls parseLine until the cursor reaches
 * the end; parseLine tells a comment, the objective and a constraint apart by their first
 * characters, and the last two read their terms through parseProduct and parseNumber. Variables
 * get provisional ids as their names appear, and number_as_declared exchanges these at the end,
 * once the largest xK is known. A parsing step that returns false has already logged its fault, so
 * callers just pass the false up. `formula` must be set before parse runs; after a refusal it
 * keeps what was added so far.
 */
#include "engines/zavi/pb_parser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/root.h"
#include "core/run_stop.h"
#include "core/static_string.h"
#include "core/stdio_file.h"
#include "core/text_forms.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
// False for the 0 that peek() gives at the end of the text, so scanning loops built on this stop
// there by themselves. The argument must come from an unsigned char, or bytes above 127 would
// arrive as negative numbers.
bool printable(int c) {
    return c > 32 && c < 127;
}
// Also false for the 0 of peek() at the end, which is what ends the digit loops.
bool is_digit(int c) {
    return c >= '0' && c <= '9';
}

// Variables the literal codes can hold (2 * variable + 1 fits 31 bits).
constexpr uint64_t c_max_variables = 1073741824ULL;

// K of a name "xK" (K from 1, no leading zero, at most 19 digits); 0 for any other name.
// Values above c_max_variables come back as they are, for the caller to refuse.
uint64_t declared_number(const char* name, size_t length) {
    // Nineteen digits give at most 9999999999999999999, below 2^64, so the sum below cannot wrap.
    // "x0", "x01" and "x1a" yield 0 and are then numbered like free-form names.
    if (length < 2 || length > 20 || name[0] != 'x' || name[1] < '1' || name[1] > '9') return 0;
    uint64_t k = 0;
    for (size_t i = 1; i < length; ++i) {
        if (!is_digit(name[i])) return 0;
        k = k * 10 + static_cast<uint64_t>(name[i] - '0');
    }
    return k;
}

// The literal of a variable and each literal of a record, through the new numbering.
dade::Lit renumbered(dade::Lit l, uint64_t base, const std::vector<uint64_t>& to) {
    // `to` starts at variable `base`: with base 10 and to[2] = 14, the negated literal of variable
    // 12 becomes the negated literal of 14. Variables below base were in the formula before this
    // read and keep their numbers.
    const uint64_t v = static_cast<uint64_t>(dade::var(l));
    if (v < base) return l;
    return dade::mkLit(static_cast<int>(to[v - base]), dade::sign(l));
}
// Run this once per list: new numbers lie in the same range as old ones, so a second pass would
// map them again.
void renumber_all(zt::zt_vector<dade::Lit>& lits, uint64_t base, const std::vector<uint64_t>& to) {
    for (dade::Lit& l : lits) l = renumbered(l, base, to);
}
} // namespace

// Statement code crosses line ends through here, which keeps line_ in step with position. Code
// that stepped over a '\n' by itself would make later error lines name the wrong line.
void ParserPB::skip_space() {
    // A tab counts as a blank; a statement may go on over line ends.
    for (;;) {
        const int c = peek();
        if (c == '\n')
            ++line_;
        else if (c != ' ' && c != '\t')
            return;
        ++position;
    }
}

// Takes the '\n' along and counts it; a last line without one simply ends at the end of the text.
void ParserPB::readUntilEndOfLine() {
    while (!at_end()) {
        const int c = peek();
        ++position;
        if (c == '\n') {
            ++line_;
            return;
        }
    }
}

// Leaves the cursor alone. The limit of 40 applies to raw bytes, before escaping, and "..." is
// added when the token goes on past it.
std::string ParserPB::token_at(uint64_t from) const {
    uint64_t end = from;
    while (end < text.size() && end - from < 40 && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
        ++end;
    std::string shown = zt::text::visible_text(std::string_view(text).substr(from, end - from));
    if (end < text.size() && end - from == 40 && text[end] != ' ' && text[end] != '\t' && text[end] != '\n')
        shown += "...";
    return shown;
}

bool ParserPB::cut_off() {
    const char* what = in_objective_ ? "objective" : "constraint";
    const uint64_t begun = statement_line_;
    error_line_ = begun;
    log_line(log_error, "parseLine", __LINE__, [what, begun] {
        return zt::ssb("Error: Parse Error: the text ends inside the %s begun in line %zu, before its \";\": "
                       "the file is "
                       "cut off and refused",
                       what, begun)
            .c_str();
    });
    return false;
}

// The cursor must stand on the offending byte: at the end of the text peek() would report a 0 that
// is not in the file, so callers test at_end() first.
bool ParserPB::bad_byte() {
    const std::string code = zt::text::byte_code(static_cast<unsigned char>(peek()));
    const uint64_t line = line_;
    log_line(log_error, "parseLine", __LINE__, [&code, line] {
        return zt::ssb("Error: Parse Error: byte <%s> in line %zu is not OPB text", code, line).c_str();
    });
    return false;
}

bool ParserPB::refuse(const char* format, const std::string& token) {
    log_line(log_error, "parse", __LINE__, [format, &token] { return zt::ssb(format, token).c_str(); });
    return false;
}

// On success the cursor stands right behind the last digit and blanks are left to the caller. One
// sign is taken at most, so "+-5" has no digits after its sign and is refused.
bool ParserPB::parseNumber(int64_t& value) {
    value = 0;
    const uint64_t start = position;
    bool negative = false;
    if (peek() == '+' || peek() == '-') {
        negative = peek() == '-';
        ++position;
    }
    // Digits are counted from behind the sign, while error texts start at `start` and so show the
    // sign too.
    const uint64_t first = position;
    while (is_digit(peek())) ++position;
    const uint64_t digits = position - first;
    // Coefficients and bounds are whole numbers: "2.5" read as 2 would change the problem.
    if (peek() == '.' && (digits > 0 || (position + 1 < text.size() && is_digit(text[position + 1])))) {
        // Reached for "2.5", "2." and ".5"; a lone "." has no digit on either side and falls to
        // the next check instead.
        uint64_t end = position + 1;
        while (end < text.size() && is_digit(text[end])) ++end;
        return refuse("Error: Parse Error: number <%s> is not a whole number (OPB numbers are integers)",
                      zt::text::visible_text(std::string_view(text).substr(start, end - start)));
    }
    if (digits == 0) {
        // A sign as the very last character is a cut-off text, not a malformed number.
        if (at_end()) return cut_off();
        return refuse(
            "Error: Parse Error: <%s> is not a number where a number must stand (a sign and decimal digits)",
            token_at(start));
    }
    // A letter or other character run into the digits ("1e2", "0x1", "12abc") makes no OPB integer;
    // read as digits and a name it would be another term.
    const int after = peek();
    // These characters may touch the digits, as in "3*x1" or "1;". An unprintable byte also passes
    // here, so that the caller can report it as a byte.
    const bool ends = after == ' ' || after == '\t' || after == '\n' || after == ';' || after == '*' ||
                      after == '<' || after == '>' || after == '=';
    if (!at_end() && !ends && printable(after)) {
        return refuse("Error: Parse Error: number <%s> is not a decimal integer (a blank ends a number)",
                      token_at(start));
    }
    uint64_t number = 0;
    for (uint64_t i = first; i < position; ++i) {
        const uint64_t d = static_cast<uint64_t>(text[i] - '0');
        // Tests before multiplying, so number never exceeds 2^63 - 1. With number =
        // 922337203685477580, a digit 7 gives exactly 9223372036854775807 and passes; for 8 the
        // quotient drops to 922337203685477579 and the number is refused.
        if (number > (9223372036854775807ULL - d) / 10) {
            // A coefficient read as anything else would change the problem. The second line is the
            // reader's long-standing text for a value beyond 64 bits, which log readers look for.
            refuse("Error: Parse Error: number <%s> is out of range (magnitude above 9223372036854775807)",
                   text.substr(start, position - start));
            log_text(log_error, "parseNumber", __LINE__,
                     "error after reading 64bit value. Bigger coefficients cannot be handled yet.");
            return false;
        }
        number = number * 10 + d;
    }
    // The magnitude limit holds for negative numbers too, so -2^63 never comes out and callers may
    // negate a value without overflow.
    value = negative ? -static_cast<int64_t>(number) : static_cast<int64_t>(number);
    return true;
}

bool ParserPB::beyond_64_bits() {
    log_text(log_error, "parseLine", __LINE__, "Error: Parse Error: a sum of the line's numbers is beyond 64 bits");
    return false;
}

// On overflow the builtin still stores the wrapped result in sum, so a caller has to give up on
// false and not use the sum again.
bool ParserPB::add_checked(int64_t& sum, int64_t value) {
    return !__builtin_add_overflow(sum, value, &sum) || beyond_64_bits();
}

// Reads one term. `name` needs room for c_buffer characters and comes back NUL-terminated without
// its "~"; the negation is left in negated_, which the next term overwrites, so callers build the
// literal right after the call.
bool ParserPB::parseProduct(int64_t& coefficient, char* name, size_t& name_length) {
    skip_space();
    name_length = 0;
    name[0] = '\0';
    if (at_end()) return cut_off();
    // A term begins with its coefficient: a name there is a term without one.
    if (peek() != '+' && peek() != '-' && !is_digit(peek()) && peek() != '.') {
        if (!printable(peek())) return bad_byte();
        return refuse(
            "Error: Parse Error: the term <%s> has no coefficient (a term is a number, a blank and a "
            "literal)",
            token_at(position));
    }
    if (!parseNumber(coefficient)) return false;
    skip_space();
    // One "*" is taken as the separator; a second one is refused below as the start of a name.
    if (peek() == '*') {
        ++position;
        skip_space();
    }
    if (at_end()) return cut_off();
    // A name is a run of printable characters other than the signs and ';'; it begins with no
    // digit, sign or '*'.
    const auto name_char = [](int c) { return printable(c) && c != ';' && c != '<' && c != '>' && c != '='; };
    const int c0 = peek();
    if (!name_char(c0) || is_digit(c0) || c0 == '+' || c0 == '-' || c0 == '*') {
        if (!printable(c0)) return bad_byte();
        if (name_char(c0)) {
            return refuse(
                "Error: Parse Error: <%s> stands where a variable name should (a name begins with no "
                "digit or sign)",
                token_at(position));
        }
        log_text(log_error, "parseProduct", __LINE__,
                 "Error: Parse Error: a term has a number but no variable name");
        return false;
    }
    // Signs and "*" are ordinary characters inside a name, so "x1+2" is one name and a blank has
    // to separate two terms. A "~" counts towards the 255 characters, and the last buffer place is
    // kept for the NUL.
    while (name_char(peek())) {
        if (name_length + 1 >= c_buffer) {
            return refuse("Error: Parse Error: the name <%s...> is longer than 255 characters",
                          token_at(position - name_length));
        }
        name[name_length++] = static_cast<char>(peek());
        ++position;
    }
    name[name_length] = '\0';
    if (!at_end() && !printable(peek()) && peek() != ' ' && peek() != '\t' && peek() != '\n')
        return bad_byte();
    // "~name" is the negation of the variable name.
    negated_ = name[0] == '~';
    if (negated_) {
        // Refuses "~" alone and "~~x1": one negation is read, and it needs a name behind it.
        if (name_length == 1 || name[1] == '~')
            return refuse(
                "Error: Parse Error: <%s> is not a literal: \"~\" must stand before a variable name",
                std::string(name, name_length));
        std::memmove(name, name + 1, name_length); // the terminating NUL moves with it
        --name_length;
    }
    // Checked before the name gets an id. x1073741824 is accepted and x1073741825 refused, which
    // keeps the largest K seen by number_as_declared within the range.
    if (declared_number(name, name_length) > c_max_variables) {
        const std::string token(name, name_length);
        log_line(log_error, "parseProduct", __LINE__, [&token] {
            return zt::ssb("Error: Parse Error: variable <%s> is beyond the variable range (at most x%zu)",
                           token, c_max_variables)
                .c_str();
        });
        return false;
    }
    return true;
}

// A repeated name gets its earlier id back. New ids follow first appearance, an order
// number_as_declared relies on when it numbers names that are not xK.
int32_t ParserPB::getVariableID(const std::string& name) {
    const int32_t id = formula->varID(name);
    return id != -1 ? id : formula->newVarName(name);
}

// Builds a record with non-negative coefficients. For "-2 x1 +3 x2 >= 1;" the terms become 2 ~x1
// and 3 x2, and the right side gathers 2 and then 1, so the constraint reads 2 ~x1 + 3 x2 >= 3. At
// least one term is required, so a lone ";" is refused by parseProduct.
bool ParserPB::parseConstraint() {
    PB pb;
    char name[c_buffer];
    int op = 0;
    // The coefficients' sum: the at-least and at-most forms of the record take it minus the right side.
    int64_t coefficient_sum = 0;
    for (;;) {
        int64_t c = 0;
        size_t length = 0;
        if (!parseProduct(c, name, length)) return false;
        // Sums magnitudes, since those are the coefficients the record ends up with: 5 in the
        // example above.
        if (!add_checked(coefficient_sum, c < 0 ? -c : c)) return false;
        const dade::Lit lit = dade::mkLit(getVariableID(std::string(name, length)), negated_);
        // A negative coefficient goes over to the complement: c l = -c (not l) + c.
        if (c < 0) {
            pb.coefficients.push_back(static_cast<uint64_t>(-c));
            pb.literals.push_back(dade::neg(lit));
            // Moving the constant c to the other side of the relation adds -c there.
            if (!add_checked(pb.rhs, -c)) return false;
        } else {
            pb.coefficients.push_back(static_cast<uint64_t>(c));
            pb.literals.push_back(lit);
        }
        skip_space();
        if (at_end()) return cut_off();
        const int ch = peek();
        if (ch == '>' || ch == '<') {
            op = ch == '>' ? 1 : 2;
            if (ch == '<') pb.sign = true;
            ++position;
            // The "=" must touch the first character: "> =" is refused like ">" alone.
            if (peek() != '=') {
                log_line(log_error, "parseConstraint", __LINE__,
                         [op] { return zt::ssb("Error: invalid constraint sign (%d)", op).c_str(); });
                return false;
            }
            ++position;
            break;
        }
        if (ch == '=') {
            op = 3;
            ++position;
            // "=>", "=<" and "==" are no signs of the format: read as "=" they would drop a character.
            if (peek() == '>' || peek() == '<' || peek() == '=') {
                const std::string sign = text.substr(position - 1, 2);
                log_line(log_error, "parseConstraint", __LINE__, [&sign] {
                    return zt::ssb("Error: invalid constraint sign <%s>: the signs are >=, <= and =", sign)
                        .c_str();
                });
                return false;
            }
            break;
        }
        // Without this test the ";" would be taken for the next term and refused with a message
        // about a missing coefficient.
        if (ch == ';') {
            log_text(log_error, "parseConstraint", __LINE__,
                     "Error: the constraint ends at its \";\" without a sign (>=, <= or =) and a right side");
            // The reader's long-standing text beside it, with the code of the character that ended it.
            log_line(log_error, "parseConstraint", __LINE__,
                     [ch] { return zt::ssb("Error: end of constraint line without sign (%d)", ch).c_str(); });
            return false;
        }
    }
    skip_space();
    if (at_end()) return cut_off();
    int64_t k = 0;
    // Marks the number as written, so that the message below can quote it with its sign.
    const uint64_t rhs_at = position;
    if (!parseNumber(k)) return false;
    const uint64_t rhs_end = position;
    skip_space();
    if (at_end()) return cut_off();
    // parseNumber also stops before "*", "<", ">" and "=", so "1 >= 0" or a second number after
    // the right side gets this far and is refused here.
    if (peek() != ';') {
        const std::string rhs = text.substr(rhs_at, rhs_end - rhs_at);
        const std::string token =
            printable(peek()) ? token_at(position) : zt::text::byte_code(static_cast<unsigned char>(peek()));
        log_line(log_error, "parseConstraint", __LINE__, [&token, &rhs] {
            return zt::ssb("Error: Parse Error: <%s> follows the right side <%s>: a constraint ends with its "
                           "one number "
                           "and \";\"",
                           token, zt::text::visible_text(rhs))
                .c_str();
        });
        return false;
    }
    ++position;
    // The right side joins the constants already moved over from negative terms.
    if (!add_checked(pb.rhs, k)) return false;
    int64_t other_side = 0;
    // Just the overflow matters; the difference itself is dropped. "5 x1 >= -9223372036854775807"
    // fits term by term, yet 5 minus that right side is 9223372036854775812. The test comes before
    // changeSign, while pb.rhs is still the plain right side.
    if (__builtin_sub_overflow(coefficient_sum, pb.rhs, &other_side)) return beyond_64_bits();
    if (op == 2) pb.changeSign();
    // Counted after the last check, so a refused constraint adds nothing.
    ++statements_;
    // An equality goes in as two records with the same terms and right side, the copy flagged as
    // at-most. The copy is taken before the first record is handed over.
    if (op == 3) {
        PB copy = pb;
        copy.sign = true;
        formula->addPBConstraint(pb);
        formula->addPBConstraint(copy);
    } else {
        formula->addPBConstraint(pb);
    }
    return true;
}

// Accepts an empty objective ("min: ;"). The finished object reaches the formula only after its
// ";", so a refused objective is not attached, though its variable names are already registered.
bool ParserPB::parseCostFunction() {
    // "min:" at `position`; the terms follow up to the ";".
    if (objective_read_ || statements_ > 0) {
        const uint64_t line = line_;
        log_line(log_error, "parseCostFunction", __LINE__, [line] {
            return zt::ssb("Error: Parse Error: the objective of line %zu stands after %s (one objective "
                           "comes first)",
                           line, "another statement")
                .c_str();
        });
        return false;
    }
    // Steps over the four characters of "min:", which parseLine has matched.
    position += 4;
    objective_read_ = true;
    // Picks the word "objective" in cut_off. Early returns leave it set; parse clears it before
    // the next read.
    in_objective_ = true;
    auto objective = std::make_shared<PBObjFunction>();
    // The costs become soft weights: their sum stays within 2^63 - 1, so that the hard weight above it
    // is told from every cost.
    int64_t cost_sum = 0;
    char name[c_buffer];
    for (;;) {
        skip_space();
        if (at_end()) return cut_off();
        if (peek() == ';') {
            ++position;
            break;
        }
        int64_t c = 0;
        size_t length = 0;
        if (!parseProduct(c, name, length)) return false;
        const dade::Lit lit = dade::mkLit(getVariableID(std::string(name, length)), negated_);
        // Adds magnitudes, as the negative costs are turned positive below.
        if (__builtin_add_overflow(cost_sum, c < 0 ? -c : c, &cost_sum)) {
            return refuse("Error: Parse Error: the objective's costs sum beyond 9223372036854775807 at <%s>: "
                          "costs cannot be told from the hard weight",
                          std::string(name, length));
        }
        // An objective has no right side to move a constant to, so it is kept apart: -2 x1 is
        // stored as cost 2 on ~x1 with -2 added to the constant.
        if (c < 0) {
            objective->coefficients.push_back(static_cast<uint64_t>(-c));
            objective->literals.push_back(dade::neg(lit));
            if (!add_checked(objective->constant, c)) return false;
        } else {
            objective->coefficients.push_back(static_cast<uint64_t>(c));
            objective->literals.push_back(lit);
        }
        skip_space();
        // If the ";" of "min: 1 x1" is missing, the terms of the next constraint read on as costs;
        // its relation sign is the first thing that gives this away.
        if (!at_end() && (peek() == '>' || peek() == '<' || peek() == '=')) {
            return refuse(
                "Error: Parse Error: the objective holds the sign <%s> (a constraint stands in it: is its "
                "\";\" missing?)",
                token_at(position));
        }
    }
    in_objective_ = false;
    formula->objective = objective;
    return true;
}

// Looks at the rest of the current line without moving the cursor. "* #variable= 5 #constraint= 2"
// gives 5 and 2; a line with a constraint count but no variable count is passed over as an
// ordinary comment.
bool ParserPB::read_declared_counts() {
    uint64_t end = position;
    while (end < text.size() && text[end] != '\n') ++end;
    const std::string_view line = std::string_view(text).substr(position, end - position);
    // The count after `key`, when the line holds the key and digits after it.
    const auto count_after = [&line](std::string_view key, uint64_t& count) {
        const size_t at = line.find(key);
        if (at == std::string_view::npos) return false;
        size_t i = at + key.size();
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        const size_t first = i;
        count = 0;
        // Stops taking digits once the count is past the variable limit, so a very long number
        // cannot wrap round to a small one that would be accepted.
        while (i < line.size() && is_digit(line[i]) && count <= c_max_variables)
            count = count * 10 + static_cast<uint64_t>(line[i++] - '0');
        return i > first;
    };
    uint64_t count = 0;
    if (!count_after("#variable=", count)) return true; // no count: an ordinary comment
    if (count > c_max_variables) {
        log_line(log_error, "parseLine", __LINE__, [] {
            return zt::ssb("Error: Parse Error: the header's #variable= count is beyond the variable range "
                           "(at most %zu)",
                           c_max_variables)
                .c_str();
        });
        return false;
    }
    declared_vars_ = count;
    // Ends the search: the first comment with a variable count is the header, wherever it stands,
    // and later ones are ignored.
    declared_read_ = true;
    constraints_declared_ = count_after("#constraint=", declared_constraints_);
    return true;
}

// Blank lines are skipped first, so reaching the end here is success and not a cut-off. "*" opens
// a comment at the start of a statement only; inside a term it is the multiplication sign.
bool ParserPB::parseLine() {
    skip_space();
    if (at_end()) return true;
    statement_line_ = line_;
    const int c = peek();
    if (c == '*') {
        if (!declared_read_ && !read_declared_counts()) return false;
        readUntilEndOfLine();
        return true;
    }
    // Has to come before the colon test below, which would refuse "min:" along with words such as
    // "max:".
    if (text.compare(position, 4, "min:") == 0) return parseCostFunction();
    // Another word with a colon in front of the terms is an objective the format does not have.
    if (printable(c) && !is_digit(c) && c != '+' && c != '-') {
        // Looks ahead for a colon in the first unbroken word. Without one the text goes to
        // parseConstraint, which reports a missing coefficient.
        uint64_t end = position;
        while (end < text.size() && printable(static_cast<unsigned char>(text[end])) && text[end] != ':')
            ++end;
        if (end < text.size() && text[end] == ':') {
            const std::string shown =
                zt::text::visible_text(std::string_view(text).substr(position, end + 1 - position));
            log_line(log_error, "parseCostFunction", __LINE__,
                     [&shown] { return zt::ssb("Error: Invalid objective function = <%s>", shown).c_str(); });
            return false;
        }
    }
    return parseConstraint();
}

bool ParserPB::parse(const std::string& name) {
    if (name.empty()) {
        log_text(log_error, "parse", __LINE__, "File name is empty.");
        return false;
    }
    file_name = name;
    // A missing root or file system leaves `file` empty, which ends in the same message as a file
    // that cannot be opened.
    const zt::global_root* root = zt::global_root::s_instance;
    std::shared_ptr<zt::fs::i_file> file;
    if (root != nullptr && root->file_system() != nullptr) file = root->file_system()->open_read_file(name);
    // A folder opens as a handle too, with a size that is no text's: only a regular file (read by its
    // size) or a pipe (read to its end) is read.
    const zt::fs::input_read read =
        file ? zt::fs::read_input_text(*file, name, text) : zt::fs::input_read::not_a_file;
    if (file) file->close();
    if (read == zt::fs::input_read::not_a_file) {
        log_line(log_error, "parse", __LINE__,
                 [&name] { return zt::ssb("Unable to open and read file: <%s>", name).c_str(); });
        return false;
    }
    position = 0;
    if (read == zt::fs::input_read::no_text) return false;  // its line is logged
    if (read == zt::fs::input_read::short_read) {
        // A read a stop request ended is the stop, whose line the read logged: no more is said.
        if (!zt::run_stop_requested())
            log_line(log_warning, "parse", __LINE__,
                     [&name] { return zt::ssb("Unable to read all data from file: <%s>", name).c_str(); });
        return false;
    }
    // The text in its one reading of the byte-order mark, NUL padding and line ends.
    zt::text::nul_fault fault;
    if (!zt::text::normalize(text, &fault)) {
        log_line(log_error, "parse", __LINE__,
                 [&] { return zt::ssb("%s", zt::text::nul_refusal("OPB", name, fault)).c_str(); });
        return false;
    }
    // Puts the per-file state back to its start, so that counts and flags of an earlier read do
    // not leak into this one. negated_ needs no reset, as parseProduct sets it before a caller
    // reads it.
    line_ = 1;
    statement_line_ = 1;
    error_line_ = 0;
    objective_read_ = false;
    in_objective_ = false;
    statements_ = 0;
    declared_vars_ = 0;
    declared_read_ = false;
    declared_constraints_ = 0;
    constraints_declared_ = false;
    // Taken before the first statement: ids from here on belong to this file, and only those are
    // renumbered.
    const uint64_t base = formula->var_count;
    // parseLine moves the cursor whenever it succeeds, which is what makes this loop end.
    while (!at_end()) {
        if (!parseLine()) {
            // cut_off sets error_line_; other refusals leave it 0 and are reported at the line the
            // cursor is on.
            const uint64_t shown = error_line_ != 0 ? error_line_ : line_;
            log_line(log_error, "parse", __LINE__,
                     [shown] { return zt::ssb("Error: Parse Error in line = %zu", shown).c_str(); });
            return false;
        }
    }
    // Has to wait for the whole text, because a later constraint may still use a larger xK.
    if (!number_as_declared(base)) return false;
    // A mismatch is worth a warning but does not refuse the file.
    if (constraints_declared_ && declared_constraints_ != statements_) {
        const uint64_t declared = declared_constraints_;
        const uint64_t read_count = statements_;
        log_line(log_warning, "parse", __LINE__, [declared, read_count] {
            return zt::ssb("OPB header declares %zu constraints but the file holds %zu.", declared,
                           read_count)
                .c_str();
        });
    }
    log_line(log_info, "parse", __LINE__,
             [&name] { return zt::ssb("Data from file was successfully read: <%s>", name).c_str(); });
    return true;
}

// Worked case with base 0, a header count of 5 and names read in the order x3, foo, x1: the old
// ids 0, 1, 2 become 2, 5, 0. The first five numbers stay reserved for x1..x5, foo comes after
// them, and var_count ends at 6 although three names were read.
bool ParserPB::number_as_declared(uint64_t base) {
    MaxSATFormula& f = *formula;
    const uint64_t read = f.var_count - base;
    uint64_t largest = 0;
    for (const auto& [name, index] : f.name_to_index) {
        // Names from before this file must not raise the largest K.
        if (static_cast<uint64_t>(index) < base) continue;
        largest = std::max(largest, declared_number(name.data(), name.size()));
    }
    if (declared_read_ && largest > declared_vars_) {
        const uint64_t declared = declared_vars_;
        log_line(log_warning, "parse", __LINE__, [declared, largest] {
            return zt::
                ssb("OPB header declares %zu variables but the file uses x%zu: the answer holds %zu values.",
                    declared, largest, largest)
                    .c_str();
        });
    }
    // A header count above the largest K keeps numbers for variables the file never uses; a count
    // below it is overruled by the names.
    const uint64_t named = std::max(largest, declared_vars_);
    // New numbers: xK -> K - 1, any other name after x1..xn in order of first appearance.
    std::vector<uint64_t> to(read, 0);
    uint64_t next = named;
    // Ascending old ids are the order of first appearance, so next++ hands out the numbers of
    // other names in that order.
    for (uint64_t old = 0; old < read; ++old) {
        const std::string& name = f.index_to_name[static_cast<int32_t>(base + old)];
        const uint64_t k = declared_number(name.data(), name.size());
        to[old] = base + (k != 0 ? k - 1 : next++);
    }
    // Checked before anything is changed, so a refusal leaves the formula consistent in its
    // provisional numbering. Passing it also makes the casts to 32 bits below fit.
    if (base + next > c_max_variables) {
        log_line(log_error, "parse", __LINE__, [] {
            return zt::ssb(
                       "Error: Parse Error: the file's variables are beyond the variable range (at most %zu)",
                       c_max_variables)
                .c_str();
        });
        return false;
    }
    // The places where literals of this file are rewritten. A container filled by the parser but
    // left out here would go on pointing at the old numbers, that is, at other variables.
    for (Hard& h : f.hard_clauses) renumber_all(h.clause, base, to);
    for (const auto& c : f.cardinality_constraints) renumber_all(c->literals, base, to);
    for (const auto& p : f.pb_constraints) renumber_all(p->literals, base, to);
    if (f.objective) renumber_all(f.objective->literals, base, to);
    // A second map is needed because old and new numbers overlap: in the example above, writing x3
    // to 2 in place would overwrite x1, which still sits there.
    std::map<int32_t, std::string> names;
    for (auto& [index, name] : f.index_to_name) {
        const int32_t now =
            static_cast<uint64_t>(index) < base ? index : static_cast<int32_t>(to[index - base]);
        // Must come before the move on the next line, which empties `name`.
        f.name_to_index[name] = now;
        names[now] = std::move(name);
    }
    f.index_to_name = std::move(names);
    // Includes the reserved numbers without a name, so index_to_name may hold fewer entries than
    // there are variables.
    f.var_count = base + next;
    return true;
}

} // namespace omsat
