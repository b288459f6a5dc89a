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
// Double: strtod on the text as it stands (0.0 when no number); exactly 1e300 and -1e300 mean
// plus and minus infinity.
double read_double_text(const std::string& text);

// Strict readers, used for texts from outside (configuration file, name/value map, command line).
// They return false and leave the output untouched unless the trimmed text is consumed whole:
// integer: optional '-' and decimal digits within the signed 64-bit range;
// boolean: one of "true", "1", "yes", "y", "false", "0", "no", "n" in any letter case;
// double: a number as strtod reads it, nothing after it (1e300 and -1e300 as above).
bool parse_int_text(const std::string& text, std::int64_t& value);
bool parse_bool_text(const std::string& text, bool& value);
bool parse_double_text(const std::string& text, double& value);

// The whole text, untrimmed, is an optional '-' and decimal digits within the signed 64-bit range.
bool read_whole_int_text(const std::string& text, std::int64_t& value);

// The text without leading and trailing blanks, tabs, CR and LF.
std::string trim_param_text(const std::string& text);

} // namespace zt::store
