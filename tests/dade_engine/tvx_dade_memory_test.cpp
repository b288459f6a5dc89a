// The host program solving with DADE under an address-space limit: a run that needs more memory
// than it may take ends with 101 and its memory line, in the console and in the log file.
#include <gtest/gtest.h>

#include "tests/app/limited_run.h"

TEST(tvx_dade_memory, runs_that_need_more_memory_end_with_the_memory_line_and_a_complete_log) {
    // Loading the storage fails for the wide file; the random formula runs out while loading or at
    // the first conflicts, depending on what the process has mapped by then.
    app_test::expect_memory_failures(
        TVX_HOST_PROGRAM, "dade",
        {{"wide.cnf", 512 << 10, "Memory allocation error while loading the CNF storage (variables = 30000000)."},
         {"long.cnf", 32 << 10, nullptr}},
        [](const std::string& text) {
            return text.find("Memory allocation error while loading the CNF storage") != std::string::npos ||
                   text.find("OutOfMemoryException - xrealloc_mem: mem is null") != std::string::npos;
        });
}
