// The host program solving with RURE under an address-space limit: a run that needs more memory
// than it may take ends with 101 and its memory line, in the console and in the log file.
#include <gtest/gtest.h>

#include "tests/app/limited_run.h"

namespace {

bool rure_memory_line(const std::string& text) {
    return text.find("out-of-memory allocating ") != std::string::npos ||
           text.find("Memory allocation error: the solver stops.") != std::string::npos;
}

} // namespace

TEST(tvx_rure_memory, runs_that_need_more_memory_end_with_the_memory_line_and_a_complete_log) {
    // The variable tables are checked up front; an allocation failing later stops the instance.
    // Where the random formula runs out depends on what the process has mapped by then.
    app_test::expect_memory_failures(
        TVX_HOST_PROGRAM, "rure",
        {{"wide.cnf", 512 << 10, "out-of-memory allocating 3390000000 bytes"}, {"long.cnf", 64 << 10, nullptr}},
        rure_memory_line, "RURE algorithm result = 101 (ERROR)", "Parsing DIMACS file failed: <long.cnf>");
}

TEST(tvx_rure_memory, reading_a_file_that_does_not_fit_ends_with_the_memory_line) {
    app_test::expect_reading_failures(TVX_HOST_PROGRAM, "rure", "RURE version", rure_memory_line,
                                      "Parsing DIMACS file failed: <long.cnf>");
}
