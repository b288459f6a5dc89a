// The host program solving with vevo, alone and through the parallel MIP, under an address-space
// limit: threads that cannot start and models that do not fit end the run with 101 and their line,
// in the console and in a complete log, never with an abort or a hang. The limits do not work under
// AddressSanitizer (label nosan).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "tests/app/limited_run.h"

namespace {

// Runs the host program in `dir` with at most `kib` KiB of address space and thread stacks of
// `stack_kib` KiB (0: the shell's default), stopped after 120 s (status 124: a hang).
app_test::limited_outcome run_vevo(const app_test::scratch_dir& dir, const std::string& arguments, uint64_t kib,
                                   uint64_t stack_kib = 0) {
    const std::string stack = stack_kib != 0 ? "ulimit -s " + std::to_string(stack_kib) + " && " : std::string();
    for (const std::string& file : dir.files_ending(".log")) std::filesystem::remove(file);
    const app_test::outcome o = app_test::run_program(
        "/bin/sh", "-c \"" + stack + "ulimit -v " + std::to_string(kib) + " && exec timeout 120 '" + TVX_HOST_PROGRAM +
                       "' -vevo.algorithm_enable=true " + arguments + "\"");
    app_test::limited_outcome r;
    r.status = o.status;
    r.output = o.output;
    for (const std::string& file : dir.files_ending(".log")) r.log += app_test::read_file(file);
    return r;
}

// The smallest limit (KiB, in steps of 16 MiB) under which the tiny model is solved: the program's
// own footprint, its main and control threads included. 0 when no limit up to 4 GiB does.
uint64_t footprint(const app_test::scratch_dir& dir, uint64_t stack_kib) {
    for (uint64_t kib = 64 << 10; kib <= (uint64_t(4) << 20); kib += 16 << 10)
        if (run_vevo(dir, "-lp=tiny.lp -vevo.threads=1", kib, stack_kib).status == 30) return kib;
    return 0;
}

void expect_failed_run(const app_test::limited_outcome& o, const char* line) {
    EXPECT_EQ(o.status, 101) << o.output;
    EXPECT_NE(o.output.find(line), std::string::npos) << o.output;
    // The engine reports its own failure: no escape to the frame, no abort.
    EXPECT_EQ(o.output.find("failed with an exception"), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("terminate called"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("VEVO algorithm result = ERROR (101)"), std::string::npos) << o.output;
    // Nothing written before the failure is lost: the log holds the line and the run's end.
    EXPECT_NE(o.log.find(line), std::string::npos) << o.log;
    EXPECT_NE(o.log.find("<tvx> finished."), std::string::npos) << o.log;
}

const char* c_tiny_lp =
    "Maximize\n obj: 5 a + 4 b + 3 c\nSubject To\n c1: 2 a + 3 b + c <= 5\n c2: 4 a + b + 2 c <= 11\n"
    " c3: 3 a + 4 b + 2 c <= 8\nBounds\n 0 <= a <= 10\n 0 <= b <= 10\n 0 <= c <= 10\nGenerals\n a b c\nEnd\n";

TEST(tvx_vevo_memory, threads_that_cannot_start_end_the_run_with_101_and_every_started_thread_joined) {
    app_test::scratch_dir dir;
    app_test::write_file(dir.path() + "/tiny.lp", c_tiny_lp);
    // Stacks of 256 MiB make the address space, not the heap, run out: beyond the footprint there is
    // room for two or three more threads, and HiGHS's eight or the parallel MIP's eight workers do not fit.
    const uint64_t stack = 256 << 10;
    const uint64_t base = footprint(dir, stack);
    ASSERT_GT(base, 0u);
    const struct {
        const char* arguments;
        const char* line;
    } table[] = {
        {"-vevo.threads=8", "[vevo] A thread cannot start (Resource temporarily unavailable): the solver stops."},
        {"-vevo.pmip_use=true -vevo.pmip_threads=8 -vevo.threads=1",
         "[vevo] A thread cannot start (Resource temporarily unavailable): the parallel MIP stops."},
    };
    for (const auto& t : table) {
        for (const uint64_t room : {stack * 5 / 2, stack * 7 / 2}) {
            SCOPED_TRACE(testing::Message() << t.arguments << " room " << room);
            const app_test::limited_outcome o = run_vevo(dir, std::string("-lp=tiny.lp ") + t.arguments, base + room, stack);
            expect_failed_run(o, t.line);
            // The parallel run stopped the workers it had started and joined them before it ended.
            if (std::string(t.arguments).find("pmip") != std::string::npos) {
                EXPECT_NE(o.log.find("[PMIP solving finished]"), std::string::npos) << o.log;
            }
        }
    }
}

TEST(tvx_vevo_memory, a_model_beyond_the_limit_ends_with_the_memory_line_by_both_readers) {
    app_test::scratch_dir dir;
    app_test::write_file(dir.path() + "/tiny.lp", c_tiny_lp);
    // 300000 singleton rows x_j <= 1: about 17 MB of text and several hundred MB to read and solve.
    std::string text = "NAME wide\nROWS\n N obj\n";
    const int n = 300000;
    text.reserve(60u * n);
    for (int i = 0; i < n; ++i) text += " L r" + std::to_string(i) + "\n";
    text += "COLUMNS\n";
    for (int j = 0; j < n; ++j) text += "    x" + std::to_string(j) + " obj -1 r" + std::to_string(j) + " 1\n";
    text += "RHS\n";
    for (int i = 0; i < n; ++i) text += "    rhs r" + std::to_string(i) + " 1\n";
    text += "ENDATA\n";
    app_test::write_file(dir.path() + "/wide.mps", text);
    const uint64_t base = footprint(dir, 0);
    ASSERT_GT(base, 0u);
    for (const char* reader : {"true", "false"}) {
        for (const char* parallel : {"false", "true"}) {
            SCOPED_TRACE(testing::Message() << "zt reader " << reader << " parallel " << parallel);
            const app_test::limited_outcome o =
                run_vevo(dir,
                         std::string("-lp=wide.mps -vevo.threads=1 -vevo.use_zt_reader=") + reader +
                             " -vevo.pmip_use=" + parallel,
                         base + (64 << 10));
            expect_failed_run(o, "[vevo] Memory allocation error: the solver stops.");
        }
    }
}

} // namespace
