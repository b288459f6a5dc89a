/*
 * Runs pairs of a running interpreter's version string and a compiled-for version through
 * python_version_matches, where the compiled part must end at a component boundary: "3.80.1" fails
 * against "3.8", as do an empty and a null running string.
 */
#include "python/version_check.h"

#include <gtest/gtest.h>

TEST(python_version_check, table) {
    struct row { const char* running; const char* compiled; bool ok; };
    const row rows[] = {
        {"3.11.2 (main, Mar 13 2023, 12:18:29) [GCC 12.2.0]", "3.11", true},
        {"3.11", "3.11", true},
        {"3.8.18 (default)", "3.8", true},
        {"3.8", "3.8", true},
        {"3.80.1", "3.8", false},
        {"3.110", "3.11", false},
        {"3.12.1", "3.11", false},
        {"3.9.1", "3.8", false},
        {"2.7.18", "3.8", false},
        {"", "3.8", false},
        {nullptr, "3.8", false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.running ? r.running : "(null)");
        EXPECT_EQ(zt::pyb::python_version_matches(r.running, r.compiled), r.ok);
    }
}
