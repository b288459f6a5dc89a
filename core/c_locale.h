#pragma once
// Numbers and letters in the C form whatever locale the process runs under.
//
// A host program may set the process's locale (a Python program that calls
// locale.setlocale(locale.LC_ALL, "") on a German desktop): every C library conversion of the
// process then reads and writes a comma for the decimal point, and toupper/tolower/isalpha follow
// that language's letters (Turkish upper-cases 'i' to a dotted capital, not to 'I'). The model
// files, parameter texts, written files and log lines of this system always use the C form, so
// every conversion goes through these helpers: the C locale is given explicitly (strtod_l) or set
// for the calling thread only while one call formats (uselocale), and letters are ASCII. The
// caller's locale is never changed.
//
// Header only, with no dependency beyond the C library and C++11, so that the vendored HiGHS sources
// use the same helpers. Every function is safe from any thread.
#include <locale.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>

#include <cstddef>
#include <new>
#include <string>

namespace zt::cform {

// The C locale object, made at the first call and kept for the life of the process.
inline locale_t c_locale() noexcept {
    static const locale_t made = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return made;
}

// While it lives, the calling thread formats and converts in the C locale; the thread's own setting
// (normally the process's locale) comes back when it ends. Other threads are not touched.
class scope {
public:
    scope() noexcept : before_(c_locale() != locale_t(0) ? uselocale(c_locale()) : locale_t(0)) {}
    ~scope() {
        if (before_ != locale_t(0)) uselocale(before_);
    }
    scope(const scope&) = delete;
    scope& operator=(const scope&) = delete;

private:
    locale_t before_;
};

// strtod and strtof as in the C locale: '.' is the decimal point, and "inf", "nan", hexadecimal
// forms and leading blanks read as the C library reads them there. Without memory for the C locale
// object (its first use allocates it) they throw std::bad_alloc, as any allocation here does.
inline double strtod(const char* text, char** end) {
    const locale_t c = c_locale();
    if (c == locale_t(0)) throw std::bad_alloc();
    return ::strtod_l(text, end, c);
}

inline float strtof(const char* text, char** end) {
    const locale_t c = c_locale();
    if (c == locale_t(0)) throw std::bad_alloc();
    return ::strtof_l(text, end, c);
}

// vsnprintf and snprintf as in the C locale (without the C locale object, in the thread's own).
inline int vsnprintf(char* buffer, std::size_t size, const char* format, va_list args) noexcept {
    const scope in_c;
    return ::vsnprintf(buffer, size, format, args);
}

__attribute__((format(printf, 3, 4))) inline int snprintf(char* buffer, std::size_t size, const char* format,
                                                          ...) noexcept {
    va_list args;
    va_start(args, format);
    const int n = cform::vsnprintf(buffer, size, format, args);
    va_end(args);
    return n;
}

// std::to_string of a double ("%f", six decimals) in the C form.
inline std::string to_string(double value) {
    char buffer[400];  // "%f" of the largest double has 309 digits before the point
    const int n = cform::snprintf(buffer, sizeof(buffer), "%f", value);
    if (n <= 0) return std::string();
    return std::string(buffer, std::size_t(n) < sizeof(buffer) ? std::size_t(n) : sizeof(buffer) - 1);
}

// ASCII letter classes and case, the C locale's classes whatever the process's locale says.
constexpr bool is_space(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }
constexpr bool is_digit(char c) noexcept { return c >= '0' && c <= '9'; }
constexpr bool is_upper(char c) noexcept { return c >= 'A' && c <= 'Z'; }
constexpr bool is_lower(char c) noexcept { return c >= 'a' && c <= 'z'; }
constexpr bool is_alpha(char c) noexcept { return is_upper(c) || is_lower(c); }
constexpr bool is_alnum(char c) noexcept { return is_alpha(c) || is_digit(c); }
constexpr bool is_xdigit(char c) noexcept {
    return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
constexpr char to_upper(char c) noexcept { return is_lower(c) ? char(c - 'a' + 'A') : c; }
constexpr char to_lower(char c) noexcept { return is_upper(c) ? char(c - 'A' + 'a') : c; }

inline std::string& upper_in_place(std::string& text) noexcept {
    for (char& c : text) c = to_upper(c);
    return text;
}

inline std::string& lower_in_place(std::string& text) noexcept {
    for (char& c : text) c = to_lower(c);
    return text;
}

// Compares as strcasecmp does in the C locale: letters of either case alike, the result ordered by
// the lower-cased bytes taken as unsigned, a text that is a prefix of the other first.
inline int compare_nocase(const std::string& a, const std::string& b) noexcept {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char x = static_cast<unsigned char>(to_lower(a[i]));
        const unsigned char y = static_cast<unsigned char>(to_lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

inline bool equals_nocase(const std::string& a, const std::string& b) noexcept {
    return a.size() == b.size() && compare_nocase(a, b) == 0;
}

} // namespace zt::cform
