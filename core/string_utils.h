#pragma once
// Stateless string helpers: line/field reader, splitting, path pieces, case handling, Boolean
// texts, replacement, and the command-line argument map. Any thread; outputs are caller-owned.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/zt_vector.h"

namespace zt::str_util {

// Reads one line (separator NUL) or field starting at `start`; returns where the next call starts
// (text size when used up; size - 1 when start is already at or past the end).
size_t get_next_line(const std::string& text, size_t start, std::string& line, char separator,
                     bool skip_leading_blanks);
// Appends the fields of text (leading blanks dropped) to out; out is not cleared.
void split_string(const std::string& text, char separator, std::vector<std::string>& out);
// "arg0" = argv[0]; "-k=v", "-k v", "-k" and bare words become keys; first occurrence wins.
bool parse_cmd_args(int argc, char** argv, std::map<std::string, std::string>& out);

size_t get_directory_name_pos(const std::string& path);
bool get_directory_from_path(const std::string& path, std::string& directory);
bool get_file_name_from_path(const std::string& path, std::string& name);
bool get_file_name_without_ext(const std::string& path, std::string& name);
void crop_file_extension(std::string& path);
bool get_file_extension(const std::string& path, std::string& extension);

void do_lower_case_string(std::string& text);
bool case_insensitive_compare(const std::string& a, const std::string& b);
bool is_bool(const std::string& text, bool& value);
// Whole text as a number: optional '-', digits, optional fraction and exponent.
bool is_float(const std::string& text, float& value);
bool is_double(const std::string& text, double& value);
void replace_string(std::string& text, const std::string& search, const std::string& replacement);
void remove_CRLF(std::string& text);
void int_vector_to_string(std::string& text, const zt_vector<int>& values, const char* separator);
// Integer at the start of text (blanks around it dropped): an optional '-' and decimal digits up
// to the first other character; 0 when there is no digit or the value leaves 32 bits.
int32_t scan_int(const std::string& text);

bool wstr_from_string(const std::string& text, std::wstring& out);
bool str_from_wstring(const std::wstring& text, std::string& out);
bool utf8_from_wstring(const std::wstring& text, std::string& out);
bool wstr_from_utf8(const std::string& text, std::wstring& out);
bool str_locale_from_utf8(const std::string& text, std::string& out);
bool utf8_from_str_locale(const std::string& text, std::string& out);

} // namespace zt::str_util
