/*
 * Splits, classifies and rewrites text without keeping state between calls. Splitting repeats the
 * field reader, which returns the position where the next call goes on. The path helpers all rest
 * on one search for the start of the file name, so they agree on what counts as directory and
 * name. Floating-point parsing checks the shape of the whole text before converting it, while the
 * integer scan accepts trailing characters.
 */
#include "core/string_utils.h"

#include <cstdlib>

#include "core/c_locale.h"
#include "core/static_string.h"

namespace zt::str_util {

namespace {

bool is_line_end(char c) {
    return c == '\r' || c == '\n';
}

// Plain decimal number: optional '-', digits with an optional fraction, optional exponent.
bool is_decimal_text(const std::string& t) {
    size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "-" and "."
    // fail.
    size_t digits = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        size_t exp_digits = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++exp_digits;
        // An exponent mark needs at least one digit after it: "1e" and "1e+" are refused.
        if (exp_digits == 0) return false;
    }
    // The whole text must be used up, so "1.5 " with a trailing blank fails.
    return i == t.size();
}

} // namespace

// For "a, b" with ',' and blanks skipped, the first call gives "a" and returns 2; the call from 2
// gives "b" and returns 4, the text size.
size_t get_next_line(const std::string& text, size_t start, std::string& line, char separator,
                     bool skip_leading_blanks) {
    line.clear();
    const size_t n = text.size();
    if (start >= n) return n - 1;
    size_t i = start;
    // Line ends before the field are passed over, so empty lines do not come out as lines of their
    // own. A separator is not skipped here, so one standing at the start gives an empty field.
    while (i < n && (is_line_end(text[i]) || (skip_leading_blanks && (text[i] == ' ' || text[i] == '\t'))))
        ++i;
    const size_t begin = i;
    while (i < n && text[i] != separator && !is_line_end(text[i]) && text[i] != '\0') ++i;
    line.assign(text, begin, i - begin);
    // A NUL ends the whole text, not just the field: the returned size tells the caller that
    // nothing follows. Otherwise the run of separators and line ends behind the field is consumed
    // as one.
    if (i < n && text[i] == '\0') return n;
    while (i < n && (is_line_end(text[i]) || text[i] == separator)) ++i;
    return i;
}

// Line ends split as well as the separator, and a run of separators counts once: "a,,b," gives "a"
// and "b", while ",a" gives an empty field and "a".
void split_string(const std::string& text, char separator, std::vector<std::string>& out) {
    if (text.empty()) return;
    size_t pos = 0;
    std::string field;
    while (pos < text.size()) {
        // The position grows with each call, because start lies inside the text and at least one
        // character is consumed; this is what ends the loop.
        pos = get_next_line(text, pos, field, separator, true);
        out.push_back(field);
    }
}

// With the arguments "-a=1 -b 2 c -d" the map gets a=1, b=2, and c and d with empty values,
// besides arg0.
bool parse_cmd_args(int argc, char** argv, std::map<std::string, std::string>& out) {
    out.clear();
    if (argc < 1 || argv == nullptr) return false;
    out.emplace("arg0", argv[0] ? argv[0] : "");
    if (argc == 1) return true;
    // A repeated option keeps its last value; the program path cannot be replaced.
    const auto put = [&out](const std::string& key, const std::string& value) {
        if (key != "arg0") out.insert_or_assign(key, value);
    };
    // Holds an option without '=' until the next argument shows whether it has a value.
    std::string pending;
    bool has_pending = false;
    for (int i = 1; i < argc; ++i) {
        const std::string t = argv[i] ? argv[i] : "";
        if (t.empty()) continue;
        if (t[0] == '-') {
            // An argument that starts with '-' is not taken as a value: "-n -5" gives n an empty
            // value and makes "5" the next option, while "-n=-5" gives n the value "-5".
            if (has_pending) put(pending, "");
            has_pending = false;
            if (t.size() == 1) continue;
            const size_t eq = t.find('=');
            if (eq != std::string::npos) {
                put(t.substr(1, eq - 1), t.substr(eq + 1));
            } else {
                // Only one dash is removed, so "--v" is stored under "-v".
                pending = t.substr(1);
                has_pending = true;
            }
        } else if (has_pending) {
            put(pending, t);
            has_pending = false;
        } else {
            put(t, "");
        }
    }
    // An option at the very end has no argument behind it to settle it, so it is stored here.
    if (has_pending) put(pending, "");
    return !out.empty();
}

// Index of the first character after the last '/' or '\': 4 for "dir/a.txt", 0 without a
// separator, and the text size for "dir/", whose file name is empty.
size_t get_directory_name_pos(const std::string& path) {
    const size_t p = path.find_last_of("/\\");
    return p == std::string::npos ? 0 : p + 1;
}

// The directory keeps its final separator, so a file name can be appended directly.
bool get_directory_from_path(const std::string& path, std::string& directory) {
    directory = path.substr(0, get_directory_name_pos(path));
    return !directory.empty();
}

bool get_file_name_from_path(const std::string& path, std::string& name) {
    name = path.substr(get_directory_name_pos(path));
    return !name.empty();
}

bool get_file_name_without_ext(const std::string& path, std::string& name) {
    if (!get_file_name_from_path(path, name)) {
        name.clear();
        return false;
    }
    crop_file_extension(name);
    return true;
}

void crop_file_extension(std::string& path) {
    const size_t name_pos = get_directory_name_pos(path);
    const size_t dot = path.find_last_of('.');
    // The dot must lie behind the first character of the file name. In "dir.d/file" the dot at 3
    // is before the name at 6 and nothing is cut; "a.tar.gz" loses only ".gz".
    if (dot != std::string::npos && dot > name_pos) path.erase(dot);
}

bool get_file_extension(const std::string& path, std::string& extension) {
    extension.clear();
    const size_t name_pos = get_directory_name_pos(path);
    const size_t dot = path.find_last_of('.');
    // A dot that starts the file name (".bashrc") does not begin an extension.
    if (dot == std::string::npos || dot <= name_pos || dot + 1 >= path.size()) return false;
    // Returned without the dot and in lower case: "dir/A.TXT" gives "txt". A name that ends in its
    // dot has no extension.
    extension = path.substr(dot + 1);
    do_lower_case_string(extension);
    return true;
}

void do_lower_case_string(std::string& text) {
    cform::lower_in_place(text);
}

bool case_insensitive_compare(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const int d = static_cast<unsigned char>(a[i]) - static_cast<unsigned char>(b[i]);
        if (d != 0 && d != 32 && d != -32) return false;
    }
    return true;
}

// On false the value is left as it was, so a caller can set its default beforehand.
bool is_bool(const std::string& text, bool& value) {
    std::string t = text;
    do_lower_case_string(t);
    if (t == "true" || t == "1" || t == "yes" || t == "y") {
        value = true;
        return true;
    }
    if (t == "false" || t == "0" || t == "no" || t == "n") {
        value = false;
        return true;
    }
    return false;
}

// The value is 0 on failure. The shape check comes first, so the conversion sees only complete
// plain decimals.
bool is_double(const std::string& text, double& value) {
    value = 0;
    if (!is_decimal_text(text)) return false;
    value = cform::strtod(text.c_str(), nullptr);
    return true;
}

// Accepts exactly the texts is_double accepts, then narrows the result.
bool is_float(const std::string& text, float& value) {
    double d = 0;
    const bool ok = is_double(text, d);
    value = ok ? static_cast<float>(d) : 0.0f;
    return ok;
}

void replace_string(std::string& text, const std::string& search, const std::string& replacement) {
    if (search.empty() || search == replacement) return;
    // Passes are repeated until no match is left, since a replacement can form a new match with
    // its neighbours: two blanks replaced by one turn three blanks into two, then one. If the
    // replacement contains the search text, as with "a" to "aa", repeating would not end, so a
    // single pass is made.
    const bool repeat = replacement.find(search) == std::string::npos;
    for (;;) {
        size_t pos = text.find(search);
        if (pos == std::string::npos) return;
        std::string out;
        size_t last = 0;
        while (pos != std::string::npos) {
            // The pass builds a new string and searches on only behind each match, so inserted
            // text is not searched in the same pass.
            out.append(text, last, pos - last);
            out += replacement;
            last = pos + search.size();
            pos = text.find(search, last);
        }
        out.append(text, last, std::string::npos);
        text.swap(out);
        if (!repeat) return;
    }
}

// The length stays the same: CR LF becomes two blanks.
void remove_CRLF(std::string& text) {
    for (char& c : text)
        if (is_line_end(c)) c = ' ';
}

// Appends to text without clearing it: 1, 2, 3 with "," adds "1,2,3". A null separator counts as
// empty.
void int_vector_to_string(std::string& text, const zt_vector<int>& values, const char* separator) {
    static_string_t<27> piece;
    char buf[64];
    for (size_t i = 0; i < values.size(); ++i) {
        if (i == 0)
            std::snprintf(buf, sizeof(buf), "%d", values[i]);
        else
            std::snprintf(buf, sizeof(buf), "%s%d", separator ? separator : "", values[i]);
        piece.set(buf, UINT32_MAX);
        text.append(piece.data(), piece.size());
    }
}

int32_t scan_int(const std::string& text) {
    const char* const blanks = " \t\n\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return 0;
    const size_t last = text.find_last_not_of(blanks);
    size_t i = first;
    const bool negative = text[i] == '-';
    if (negative) ++i;
    int64_t value = 0;
    size_t digits = 0;
    for (; i <= last && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (text[i] - '0');
        // Leaving here keeps the 64-bit value from overflowing on long digit runs. One above
        // INT32_MAX is let through because it is the magnitude of INT32_MIN: "-2147483648" is
        // valid, and "2147483648" is turned into 0 by the last check.
        if (value > int64_t{INT32_MAX} + 1) return 0;
    }
    if (digits == 0) return 0;
    if (negative) value = -value;
    return value < INT32_MIN || value > INT32_MAX ? 0 : static_cast<int32_t>(value);
}

bool wstr_from_string(const std::string& text, std::wstring& out) {
    out.clear();
    if (text.empty()) return false;
    out.reserve(text.size());
    // Each byte becomes one wide character, with no decoding of multi-byte sequences. The cast
    // through signed char makes bytes from 0x80 extend their sign whether or not plain char is
    // signed.
    for (char c : text) out.push_back(static_cast<wchar_t>(static_cast<signed char>(c)));
    return true;
}

bool str_from_wstring(const std::wstring&, std::string& out) {
    out.clear();
    return false;
}

bool utf8_from_wstring(const std::wstring&, std::string& out) {
    out.clear();
    return false;
}

bool wstr_from_utf8(const std::string&, std::wstring& out) {
    out.clear();
    return false;
}

bool str_locale_from_utf8(const std::string&, std::string&) {
    return false;
}

bool utf8_from_str_locale(const std::string&, std::string&) {
    return false;
}

} // namespace zt::str_util
