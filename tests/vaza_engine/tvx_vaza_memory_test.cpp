// The host program solving with VAZA under an address-space limit: a run that needs more memory
// than it may take ends with 101 and its memory line, in the console and in the log file.
#include <gtest/gtest.h>

#include "tests/app/limited_run.h"

namespace {

bool vaza_memory_line(const std::string& text) {
    return text.find("needs more memory than the machine has available.") != std::string::npos ||
           text.find("Memory allocation error: the solver stops.") != std::string::npos ||
           text.find("Out of memory: clause of <") != std::string::npos;
}

} // namespace

TEST(tvx_vaza_memory, runs_that_need_more_memory_end_with_the_memory_line_and_a_complete_log) {
    // A variable whose tables do not fit is refused up front; an allocation failing later stops the
    // solver. Where the random formula runs out depends on what the process has mapped by then.
    app_test::expect_memory_failures(
        TVX_HOST_PROGRAM, "vaza",
        {{"wide.cnf", 512 << 10, "Variable of literal <30000000> needs more memory than the machine has available."},
         {"long.cnf", 48 << 10, nullptr}},
        vaza_memory_line);
}

TEST(tvx_vaza_memory, reading_a_file_that_does_not_fit_ends_with_the_memory_line) {
    app_test::expect_reading_failures(TVX_HOST_PROGRAM, "vaza", "VAZA version", [](const std::string& text) {
        // Not the variable count: the tables of 100000 variables were refused for want of memory.
        return vaza_memory_line(text) && text.find("too many variables") == std::string::npos;
    }, "Reading DIMACS file failed: <long.cnf>");
}
