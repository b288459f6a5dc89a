// The host program in a small address space: its start-up costs a few MB, so the usage text and a
// small solve run whole (answer, log and end) far below the 110 MB its message rings once took.
#include <gtest/gtest.h>

#include "tests/app/limited_run.h"

TEST(tvx_limited, usage_and_a_small_dade_run_end_cleanly_in_64_mb) {
    app_test::scratch_dir dir;
    constexpr uint64_t kib = 64 << 10;
    const app_test::limited_outcome help = app_test::run_limited(dir, TVX_HOST_PROGRAM, "-h", kib);
    EXPECT_EQ(help.status, 0) << help.output;
    EXPECT_NE(help.output.find("Usage: tvx"), std::string::npos) << help.output;

    const std::string sample = std::string(TVX_SAMPLES_DIR) + "/queens4.cnf";
    const app_test::limited_outcome run =
        app_test::run_limited(dir, TVX_HOST_PROGRAM, "-cnf=" + sample + " -dade.algorithm_enable=true", kib);
    EXPECT_EQ(run.status, 10) << run.output;
    EXPECT_NE(run.output.find("DADE algorithm result = 10 (SAT)"), std::string::npos) << run.output;
    EXPECT_NE(run.log.find("Application exit code = 10"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("<tvx> finished."), std::string::npos) << run.log;
}
