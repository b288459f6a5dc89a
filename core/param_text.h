#pragma once
// Conversions of parameter texts to typed values. Stateless; safe from any thread.
#include <cstdint>
#include <string>

namespace zt::store {

// Lenient readers, used for defaults and bounds. They never fail.
// Integer: trims blanks, tabs, CR, LF; optional '-' then decimal digits up to the first non-digit;
// 0 when no digit follows or the digits overflow the signed 64-bit range.
std::int64_t read_int_text(const std::string& text);
// Boolean: lower-cased and trimmed, true for "true", "1", "yes", "y"; anything else false.
bool read_bool_text(const std::string& text);
// Double: strtod in the C locale on the text as it stands (0.0 when no number); exactly 1e300 and
// -1e300 mean plus and minus infinity.
double read_double_text(const std::string& text);

// Strict readers, used for texts from outside (configuration file, name/value map, command line).
// They return false and leave the output untouched unless the trimmed text is consumed whole:
// integer: optional '-' and decimal digits within the signed 64-bit range;
// boolean: one of "true", "1", "yes", "y", "false", "0", "no", "n" in any letter case;
// double: a number as strtod reads it in the C locale, nothing after it (1e300 and -1e300 as above).
bool parse_int_text(const std::string& text, std::int64_t& value);
bool parse_bool_text(const std::string& text, bool& value);
bool parse_double_text(const std::string& text, double& value);

// The whole text, untrimmed, is an optional '-' and decimal digits within the signed 64-bit range.
bool read_whole_int_text(const std::string& text, std::int64_t& value);

// The text without leading and trailing blanks, tabs, CR and LF.
std::string trim_param_text(const std::string& text);

// A value text as every road hands it over (configuration file, command line, init and set_params
// maps, JSON strings): when the text, trimmed, is one double-quoted text, the value is what stands
// between the quotes with the escapes \\, \", \n, \r and \0 read as their one character, and quoted
// is true; otherwise the value is the text as it stands and quoted is false.
std::string unquote_param_text(const std::string& text, bool& quoted);
// Appends value in double quotes with the escapes above, so unquote_param_text reads it back whole.
void append_quoted_param_text(std::string& out, const std::string& value);
// The position of the closing quote of a quoted text whose opening quote stands at open (escapes
// skipped), or npos when the text ends first.
std::size_t find_closing_quote(const std::string& text, std::size_t open);

} // namespace zt::store
