#pragma once
// Interpreter version check of the module entry, kept free of Python headers so it can be tested alone.
#include <cctype>
#include <cstring>

namespace zt::pyb {

// True when the running interpreter's version text starts with the compiled "major.minor" and the next
// character is not a digit ("3.11.2 (main…)" and "3.11" match "3.11"; "3.110" and "3.1" do not).
inline bool python_version_matches(const char* running, const char* compiled) {
    if (running == nullptr || compiled == nullptr) return false;
    const size_t n = std::strlen(compiled);
    if (n == 0 || std::strncmp(running, compiled, n) != 0) return false;
    return !std::isdigit(static_cast<unsigned char>(running[n]));
}

} // namespace zt::pyb
