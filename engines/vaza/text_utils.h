#pragma once
// Small text helpers of the VAZA engine: option values as integers, prefix and suffix tests, string
// hashing. Stateless and thread-safe.
#include <cstddef>
#include <string>

namespace vaza {

// "true" -> 1, "false" -> 0, else [-]digits[e[digits]] clamped to int (mantissa saturates at 2^31,
// exponent caps at 10). On failure returns false and leaves `out` unchanged.
bool parse_int_str(const char* text, int& out);
bool has_prefix(const std::string& s, const std::string& prefix);
bool has_suffix(const std::string& s, const std::string& suffix);
size_t hash_string(const std::string& s);

} // namespace vaza
