#include "engines/zavi/pb_parser.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string_view>
#include <vector>

#include "core/file_system.h"
#include "core/root.h"
#include "core/static_string.h"
#include "core/stdio_file.h"
#include "engines/zavi/maxsat_formula.h"
#include "engines/zavi/zavi_log.h"

namespace omsat {

namespace {
bool printable(int c) { return c > 32 && c < 127; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// Variables the literal codes can hold (2 * variable + 1 fits 31 bits).
constexpr uint64_t c_max_variables = 1073741824ULL;

// K of a name "xK" (K from 1, no leading zero, at most 19 digits); 0 for any other name.
// Values above c_max_variables come back as they are, for the caller to refuse.
uint64_t declared_number(const char* name, size_t length) {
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
    const uint64_t v = static_cast<uint64_t>(dade::var(l));
    if (v < base) return l;
    return dade::mkLit(static_cast<int>(to[v - base]), dade::sign(l));
}
void renumber_all(zt::zt_vector<dade::Lit>& lits, uint64_t base, const std::vector<uint64_t>& to) {
    for (dade::Lit& l : lits) l = renumbered(l, base, to);
}
} // namespace

void ParserPB::skip_blanks() {
    // A tab counts as a blank.
    while (peek() == ' ' || peek() == '\t') ++position;
}

bool ParserPB::unreadable() const {
    const int c = peek();
    return c != 0 && c != '\n' && c != '\r' && c != ' ' && c != '\t' && !printable(c);
}

void ParserPB::readUntilEndOfLine() {
    while (position < text.size()) {
        const int c = peek();
        ++position;
        if (c == '\r' && peek() == '\n') ++position;
        if (c == '\n' || c == '\r' || c == 0) return;
    }
}

bool ParserPB::parseNumber(int64_t& value) {
    value = 1;
    const uint64_t start = position;
    while (peek() == '+' || peek() == '-') {
        if (peek() == '-') value = -value;
        ++position;
        skip_blanks();
    }
    char digits[c_buffer];
    size_t n = 0;
    while (peek() >= '0' && peek() <= '9') {
        if (n + 1 >= c_buffer) return false;
        digits[n++] = static_cast<char>(peek());
        ++position;
    }
    digits[n] = '\0';
    // Coefficients and bounds are whole numbers: "2.5" read as 2 would change the problem.
    if (peek() == '.' && (n > 0 || (position + 1 < text.size() && is_digit(text[position + 1])))) {
        uint64_t end = position + 1;
        while (end < text.size() && is_digit(text[end])) ++end;
        const std::string token = text.substr(start, end - start);
        log_line(log_error, "parseNumber", __LINE__, [&token] {
            return zt::ssb("Error: Parse Error: number <%s> is not a whole number (OPB numbers are integers)", token)
                .c_str();
        });
        return false;
    }
    number_written_ = position != start;
    uint64_t number = 0;
    for (size_t i = 0; i < n; ++i) {
        const uint64_t d = static_cast<uint64_t>(digits[i] - '0');
        if (number > (9223372036854775807ULL - d) / 10) {
            // A coefficient read as anything else would change the problem.
            const std::string token = text.substr(start, position - start);
            log_line(log_error, "parseNumber", __LINE__, [&token] {
                return zt::ssb("Error: Parse Error: number <%s> is out of range (magnitude above 9223372036854775807)", token)
                    .c_str();
            });
            return false;
        }
        number = number * 10 + d;
    }
    value = n == 0 ? 0 : value * static_cast<int64_t>(number);
    return true;
}

bool ParserPB::add_checked(int64_t& sum, int64_t value) {
    if (!__builtin_add_overflow(sum, value, &sum)) return true;
    log_text(log_error, "parseLine", __LINE__, "Error: Parse Error: a sum of the line's numbers is beyond 64 bits");
    return false;
}

bool ParserPB::parseProduct(int64_t& coefficient, char* name, size_t& name_length) {
    skip_blanks();
    if (!parseNumber(coefficient)) {
        token_too_long_ = true;
        return false;
    }
    skip_blanks();
    if (peek() == '*') {
        ++position;
        skip_blanks();
    }
    name_length = 0;
    while (printable(peek())) {
        if (name_length + 1 >= c_buffer) {
            token_too_long_ = true;
            return false;
        }
        name[name_length++] = static_cast<char>(peek());
        ++position;
    }
    if (name_length > 0 && name[name_length - 1] == ';') --name_length;
    name[name_length] = '\0';
    // A written number without a name is a term cut short (a truncated text).
    if (name_length == 0 && number_written_) {
        log_text(log_error, "parseProduct", __LINE__, "Error: Parse Error: a term has a number but no variable name");
        return false;
    }
    // "~name" is the negation of the variable name.
    negated_ = name_length > 0 && name[0] == '~';
    if (negated_) {
        const std::string token(name, name_length);
        if (name_length == 1 || name[1] == '~') {
            log_line(log_error, "parseProduct", __LINE__, [&token] {
                return zt::ssb("Error: Parse Error: <%s> is not a literal: \"~\" must stand before a variable name", token)
                    .c_str();
            });
            return false;
        }
        std::memmove(name, name + 1, name_length);   // the terminating NUL moves with it
        --name_length;
    }
    if (declared_number(name, name_length) > c_max_variables) {
        const std::string token(name, name_length);
        log_line(log_error, "parseProduct", __LINE__, [&token] {
            return zt::ssb("Error: Parse Error: variable <%s> is beyond the variable range (at most x%zu)", token,
                           c_max_variables)
                .c_str();
        });
        return false;
    }
    return true;
}

int32_t ParserPB::getVariableID(const std::string& name) {
    const int32_t id = formula->varID(name);
    return id != -1 ? id : formula->newVarName(name);
}

bool ParserPB::parseConstraint() {
    PB pb;
    char name[c_buffer];
    int op = 0;
    for (;;) {
        int64_t c = 0;
        size_t length = 0;
        if (!parseProduct(c, name, length)) return false;
        if (unreadable()) return false;
        // A term without a name (nothing before the operator, or a lone ";") holds no literal.
        if (length > 0) {
            const dade::Lit lit = dade::mkLit(getVariableID(std::string(name, length)), negated_);
            // A negative coefficient goes over to the complement: c l = -c (not l) + c.
            if (c < 0) {
                pb.coefficients.push_back(static_cast<uint64_t>(-c));
                pb.literals.push_back(dade::neg(lit));
                if (!add_checked(pb.rhs, -c)) return false;
            } else {
                pb.coefficients.push_back(static_cast<uint64_t>(c));
                pb.literals.push_back(lit);
            }
        }
        skip_blanks();
        const int ch = peek();
        if (ch == 0 || ch == '\n' || ch == '\r') {
            log_line(log_error, "parseConstraint", __LINE__,
                     [ch] { return zt::ssb("Error: end of constraint line without sign (%d)", ch).c_str(); });
            return false;
        }
        if (ch == '>' || ch == '<') {
            op = ch == '>' ? 1 : 2;
            if (ch == '<') pb.sign = true;
            ++position;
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
            break;
        }
        if (unreadable()) return false;
    }
    skip_blanks();
    int64_t k = 0;
    if (!parseNumber(k)) {
        token_too_long_ = true;
        return false;
    }
    if (!add_checked(pb.rhs, k)) return false;
    if (op == 2) pb.changeSign();
    readUntilEndOfLine();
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

bool ParserPB::parseCostFunction() {
    size_t n = 0;
    while (printable(peek())) {
        if (n + 1 >= c_buffer) {
            token_too_long_ = true;
            return false;
        }
        word[n++] = static_cast<char>(peek());
        ++position;
    }
    word[n] = '\0';
    if (std::strncmp(word, "min:", 4) != 0) {
        const std::string shown = word;
        log_line(log_error, "parseCostFunction", __LINE__,
                 [&shown] { return zt::ssb("Error: Invalid objective function = <%s>", shown).c_str(); });
        return false;
    }
    skip_blanks();
    if (peek() == '\r' || peek() == '\n')
        while (peek() == '\r' || peek() == '\n') ++position;
    auto objective = std::make_shared<PBObjFunction>();
    char name[c_buffer];
    do {
        int64_t c = 0;
        size_t length = 0;
        if (!parseProduct(c, name, length)) return false;
        if (unreadable()) return false;
        if (length > 0) {
            const dade::Lit lit = dade::mkLit(getVariableID(std::string(name, length)), negated_);
            if (c < 0) {
                objective->coefficients.push_back(static_cast<uint64_t>(-c));
                objective->literals.push_back(dade::neg(lit));
                if (!add_checked(objective->constant, c)) return false;
            } else {
                objective->coefficients.push_back(static_cast<uint64_t>(c));
                objective->literals.push_back(lit);
            }
        }
        skip_blanks();
        if (peek() == ';') ++position;
    } while (peek() != 0 && peek() != '\n' && peek() != '\r');
    while (peek() == '\r' || peek() == '\n') ++position;
    formula->objective = objective;
    return true;
}

bool ParserPB::read_declared_count() {
    static constexpr char c_key[] = "#variable=";
    uint64_t end = position;
    while (end < text.size() && text[end] != '\n' && text[end] != '\r' && text[end] != '\0') ++end;
    const size_t at = std::string_view(text).substr(position, end - position).find(c_key);
    if (at == std::string_view::npos) return true;
    uint64_t i = position + at + sizeof(c_key) - 1;
    while (i < end && (text[i] == ' ' || text[i] == '\t')) ++i;
    uint64_t count = 0;
    const uint64_t first = i;
    while (i < end && is_digit(text[i]) && count <= c_max_variables) count = count * 10 + static_cast<uint64_t>(text[i++] - '0');
    if (i == first) return true;   // no count: an ordinary comment
    if (count > c_max_variables) {
        log_line(log_error, "parseLine", __LINE__, [] {
            return zt::ssb("Error: Parse Error: the header's #variable= count is beyond the variable range (at most %zu)",
                           c_max_variables)
                .c_str();
        });
        return false;
    }
    declared_vars_ = count;
    declared_read_ = true;
    return true;
}

bool ParserPB::parseLine() {
    skip_blanks();
    const int c = peek();
    if (c == '*' && !declared_read_ && !read_declared_count()) return false;
    if (c == '\n' || c == '\r' || c == '*' || c == 0) {
        readUntilEndOfLine();
        return true;
    }
    if (c == 'm') return parseCostFunction();
    return parseConstraint();
}

bool ParserPB::parse(const std::string& name) {
    if (name.empty()) {
        log_text(log_error, "parse", __LINE__, "File name is empty.");
        return false;
    }
    file_name = name;
    const zt::global_root* root = zt::global_root::s_instance;
    std::shared_ptr<zt::fs::i_file> file;
    if (root != nullptr && root->file_system() != nullptr) file = root->file_system()->open_read_file(name);
    // A folder opens as a handle too, with a size that is no text's: only a regular file (read by its
    // size) or a pipe (read to its end) is read.
    const zt::fs::input_read read =
        file ? zt::fs::read_input_text(*file, name, text) : zt::fs::input_read::not_a_file;
    if (file) file->close();
    if (read == zt::fs::input_read::not_a_file) {
        log_line(log_error, "parse", __LINE__, [&name] { return zt::ssb("Unable to open and read file: <%s>", name).c_str(); });
        return false;
    }
    position = 0;
    if (read == zt::fs::input_read::short_read) {
        log_line(log_warning, "parse", __LINE__, [&name] { return zt::ssb("Unable to read all data from file: <%s>", name).c_str(); });
        return false;
    }
    text.push_back('\0');
    declared_vars_ = 0;
    declared_read_ = false;
    const uint64_t base = formula->var_count;
    for (int line = 0;; ++line) {
        if (position >= text.size() || peek() == 0) {
            if (!number_as_declared(base)) return false;
            log_line(log_info, "parse", __LINE__,
                     [&name] { return zt::ssb("Data from file was successfully read: <%s>", name).c_str(); });
            return true;
        }
        const uint64_t before = position;
        if (!parseLine() || position == before) {
            const int shown = line + 1;
            log_line(log_error, "parse", __LINE__, [shown] { return zt::ssb("Error: Parse Error in line = %d", shown).c_str(); });
            return false;
        }
    }
}

bool ParserPB::number_as_declared(uint64_t base) {
    MaxSATFormula& f = *formula;
    const uint64_t read = f.var_count - base;
    uint64_t largest = 0;
    for (const auto& [name, index] : f.name_to_index) {
        if (static_cast<uint64_t>(index) < base) continue;
        largest = std::max(largest, declared_number(name.data(), name.size()));
    }
    if (declared_read_ && largest > declared_vars_) {
        const uint64_t declared = declared_vars_;
        log_line(log_warning, "parse", __LINE__, [declared, largest] {
            return zt::ssb("OPB header declares %zu variables but the file uses x%zu: the answer holds %zu values.",
                           declared, largest, largest)
                .c_str();
        });
    }
    const uint64_t named = std::max(largest, declared_vars_);
    // New numbers: xK -> K - 1, any other name after x1..xn in order of first appearance.
    std::vector<uint64_t> to(read, 0);
    uint64_t next = named;
    for (uint64_t old = 0; old < read; ++old) {
        const std::string& name = f.index_to_name[static_cast<int32_t>(base + old)];
        const uint64_t k = declared_number(name.data(), name.size());
        to[old] = base + (k != 0 ? k - 1 : next++);
    }
    if (base + next > c_max_variables) {
        log_line(log_error, "parse", __LINE__, [] {
            return zt::ssb("Error: Parse Error: the file's variables are beyond the variable range (at most %zu)",
                           c_max_variables)
                .c_str();
        });
        return false;
    }
    for (Hard& h : f.hard_clauses) renumber_all(h.clause, base, to);
    for (const auto& c : f.cardinality_constraints) renumber_all(c->literals, base, to);
    for (const auto& p : f.pb_constraints) renumber_all(p->literals, base, to);
    if (f.objective) renumber_all(f.objective->literals, base, to);
    std::map<int32_t, std::string> names;
    for (auto& [index, name] : f.index_to_name) {
        const int32_t now = static_cast<uint64_t>(index) < base ? index : static_cast<int32_t>(to[index - base]);
        f.name_to_index[name] = now;
        names[now] = std::move(name);
    }
    f.index_to_name = std::move(names);
    f.var_count = base + next;
    return true;
}

} // namespace omsat
