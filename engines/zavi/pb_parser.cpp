#include "engines/zavi/pb_parser.h"

#include <cstring>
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
        if (c == '\n' || c == 0) return;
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
        const int32_t v = getVariableID(std::string(name, length));
        if (c < 0) {
            pb.coefficients.push_back(static_cast<uint64_t>(-c));
            pb.literals.push_back(dade::mkLit(v, true));
            if (!add_checked(pb.rhs, -c)) return false;
        } else {
            pb.coefficients.push_back(static_cast<uint64_t>(c));
            pb.literals.push_back(dade::mkLit(v, false));
        }
        skip_blanks();
        const int ch = peek();
        if (ch == 0 || ch == '\n' || ch == '\r') {
            log_line(log_error, "parseConstraint", __LINE__,
                     [ch] { return zt::ssb("Error: end of constraint line without sign (%d)", ch).c_str(); });
            log_text(log_warning, "parseConstraint", __LINE__, "s UNKNOWN");
            return false;
        }
        if (ch == '>' || ch == '<') {
            op = ch == '>' ? 1 : 2;
            if (ch == '<') pb.sign = true;
            ++position;
            if (peek() != '=') {
                log_line(log_error, "parseConstraint", __LINE__,
                         [op] { return zt::ssb("Error: invalid constraint sign (%d)", op).c_str(); });
                log_text(log_warning, "parseConstraint", __LINE__, "s UNKNOWN");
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
        log_text(log_warning, "parseCostFunction", __LINE__, "s UNKNOWN");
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
        const int32_t v = getVariableID(std::string(name, length));
        if (c < 0) {
            objective->coefficients.push_back(static_cast<uint64_t>(-c));
            objective->literals.push_back(dade::mkLit(v, true));
            if (!add_checked(objective->constant, c)) return false;
        } else {
            objective->coefficients.push_back(static_cast<uint64_t>(c));
            objective->literals.push_back(dade::mkLit(v, false));
        }
        skip_blanks();
        if (peek() == ';') ++position;
    } while (peek() != 0 && peek() != '\n' && peek() != '\r');
    while (peek() == '\r' || peek() == '\n') ++position;
    formula->objective = objective;
    return true;
}

bool ParserPB::parseLine() {
    skip_blanks();
    const int c = peek();
    if (c == '\n' || c == '*' || c == 0) {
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
    if (!file) {
        log_line(log_error, "parse", __LINE__, [&name] { return zt::ssb("Unable to open and read file: <%s>", name).c_str(); });
        return false;
    }
    text.clear();
    position = 0;
    const uint64_t size = file->get_file_size();
    text.resize(size);
    const uint64_t got = size == 0 ? 0 : file->read_buf(text.data(), size);
    file->close();
    if (got < size) {
        log_line(log_warning, "parse", __LINE__, [&name] { return zt::ssb("Unable to read all data from file: <%s>", name).c_str(); });
        return false;
    }
    text.push_back('\0');
    for (int line = 0;; ++line) {
        if (position >= text.size() || peek() == 0) {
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

} // namespace omsat
