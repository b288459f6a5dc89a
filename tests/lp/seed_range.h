// The seed range of a seeded generator test: its default range, or the one an environment variable
// gives ("first-last" or one seed), as a search beyond CI's seeds takes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <utility>

namespace lp_test {

// {first, last}; a text that is no range is a test failure and gives the empty range {1, 0}.
inline std::pair<uint32_t, uint32_t> seed_range(const char* variable, uint32_t first, uint32_t last) {
    const char* range = std::getenv(variable);
    if (range == nullptr || *range == 0) return {first, last};
    char* end = nullptr;
    const unsigned long from = std::strtoul(range, &end, 10);
    const unsigned long to = *end == '-' ? std::strtoul(end + 1, &end, 10) : from;
    if (*end != 0 || from == 0 || to < from || to > UINT32_MAX) {
        ADD_FAILURE() << variable << "=" << range << " is no seed range (first-last, from 1)";
        return {1, 0};
    }
    return {static_cast<uint32_t>(from), static_cast<uint32_t>(to)};
}

}  // namespace lp_test
