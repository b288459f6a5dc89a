/*
 * Turns parameter texts into integers, booleans and doubles, and wraps or unwraps quoted values.
 * The lenient and the strict integer readers share one digit scanner: the lenient one accepts a
 * number followed by other text, the strict one demands that the scan reached the end. Both double
 * readers pass through the same mapping to infinity. The quoting functions form a pair, so a
 * change to the escapes of one needs the same change in the other.
 */
#include "core/param_text.h"

#include "core/c_locale.h"
#include "core/string_utils.h"

#include <limits>

namespace zt::store {

namespace {

bool is_trim_char(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Reads an optional '-' and decimal digits from the start of text. Returns false when no digit
// follows or the value overflows; used_out is the number of characters consumed.
bool read_leading_int(const std::string& text, std::int64_t& value, std::size_t& used_out) {
    std::size_t pos = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) pos = 1;
    // The magnitude may reach 2^63 behind a minus sign but only 2^63 - 1 without one, as the
    // signed range has one more negative value.
    const std::uint64_t limit = negative ? std::uint64_t(1) << 63 : (std::uint64_t(1) << 63) - 1;
    std::uint64_t magnitude = 0;
    const std::size_t first_digit = pos;
    for (; pos < text.size() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        const std::uint64_t digit = std::uint64_t(text[pos] - '0');
        // Tested before multiplying, so the magnitude never passes the limit. Without a sign, at
        // 922337203685477580 a next digit 7 passes, since (limit - 7) / 10 is that same number,
        // while 8 gives 922337203685477579 and is refused.
        if (magnitude > (limit - digit) / 10) return false;
        magnitude = magnitude * 10 + digit;
    }
    if (pos == first_digit) return false;
    used_out = pos;
    // Negating in unsigned arithmetic keeps the most negative value representable.
    value = negative ? std::int64_t(~magnitude + 1) : std::int64_t(magnitude);
    return true;
}

// The comparison is exact: 1e301 stays a finite number.
double infinity_for_marks(double value) {
    if (value == 1e300) return std::numeric_limits<double>::infinity();
    if (value == -1e300) return -std::numeric_limits<double>::infinity();
    return value;
}

} // namespace

std::string trim_param_text(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_trim_char(text[begin])) ++begin;
    while (end > begin && is_trim_char(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::size_t find_closing_quote(const std::string& text, std::size_t open) {
    for (std::size_t pos = open + 1; pos < text.size(); ++pos) {
        if (text[pos] == '"') return pos;
        // The character after a backslash is stepped over, so an escaped quote does not close the
        // text.
        if (text[pos] == '\\' && pos + 1 < text.size()) ++pos;
    }
    return std::string::npos;
}

std::string unquote_param_text(const std::string& text, bool& quoted) {
    quoted = false;
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && is_trim_char(text[begin])) ++begin;
    while (end > begin && is_trim_char(text[end - 1])) --end;
    // Only one quoted text counts: "a" "b" closes at its third character, before the end, and
    // comes back untrimmed with its quotes.
    if (begin == end || text[begin] != '"' || find_closing_quote(text, begin) != end - 1) return text;
    quoted = true;
    std::string value;
    for (std::size_t pos = begin + 1; pos + 1 < end; ++pos) {
        const char next = text[pos + 1];
        // A backslash before any other character stays as it stands.
        if (text[pos] == '\\' && pos + 2 < end &&
            (next == '\\' || next == '"' || next == 'n' || next == 'r' || next == '0')) {
            value.push_back(next == 'n' ? '\n' : next == 'r' ? '\r' : next == '0' ? '\0' : next);
            ++pos;
        } else {
            value.push_back(text[pos]);
        }
    }
    return value;
}

void append_quoted_param_text(std::string& out, const std::string& value) {
    out.push_back('"');
    for (const char c : value) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\0': out += "\\0"; break;
        default: out.push_back(c);
        }
    }
    out.push_back('"');
}

std::int64_t read_int_text(const std::string& text) {
    std::int64_t value = 0;
    std::size_t used = 0;
    return read_leading_int(trim_param_text(text), value, used) ? value : 0;
}

bool read_bool_text(const std::string& text) {
    std::string t = text;
    str_util::do_lower_case_string(t);
    t = trim_param_text(t);
    return t == "true" || t == "1" || t == "yes" || t == "y";
}

double read_double_text(const std::string& text) {
    return infinity_for_marks(cform::strtod(text.c_str(), nullptr));
}

bool read_whole_int_text(const std::string& text, std::int64_t& value) {
    std::int64_t v = 0;
    std::size_t used = 0;
    // For 12x the scan uses 2 of 3 characters, so the text is refused.
    if (!read_leading_int(text, v, used) || used != text.size()) return false;
    value = v;
    return true;
}

bool parse_int_text(const std::string& text, std::int64_t& value) {
    return read_whole_int_text(trim_param_text(text), value);
}

bool parse_bool_text(const std::string& text, bool& value) {
    return str_util::is_bool(trim_param_text(text), value);
}

bool parse_double_text(const std::string& text, double& value) {
    const std::string t = trim_param_text(text);
    if (t.empty()) return false;
    char* end = nullptr;
    const double v = cform::strtod(t.c_str(), &end);
    // A leftover such as the x in 1.5x, or an embedded zero character at which strtod stops,
    // leaves end short of the text's size.
    if (end != t.c_str() + t.size()) return false;
    value = infinity_for_marks(v);
    return true;
}

} // namespace zt::store
