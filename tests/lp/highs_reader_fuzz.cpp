// libFuzzer target for HiGHS's LP and MPS readers on the road of vevo.LinearSolver.readModel: any
// byte string must be read or refused cleanly, and a model read must solve (briefly) without a
// fault (a sanitizer report, a crash or a hang). The first byte picks the reader
// (LP, free-format MPS, fixed-format MPS). The inputs it found are kept in tests/data/highs and run
// by highs_read_road_test.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engines/lp/vevo_log.h"
#include "tests/fuzz_support.h"
#include "tests/lp/highs_read_road.h"

// The target links the wrapper without the LP engines' log routing (which brings the local MIP
// heuristic with it): HiGHS's lines, formatted as ever, reach no sink and are dropped.
void linhg::route_highs_log() {}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_root();
    if (size == 0) return 0;
    const highs_road::reader r = highs_road::reader_of(data[0]);
    static const std::string base = "/tmp/tvx_highs_fuzz_" + std::to_string(getpid());
    // The input files of the process are removed at its exit.
    static const bool removed_at_exit = std::atexit([] {
        for (const char* extension : {".lp", ".mps"}) ::unlink((base + extension).c_str());
    }) == 0;
    (void)removed_at_exit;
    highs_road::read_and_solve_text(base + highs_road::extension_of(r), r, reinterpret_cast<const char*>(data) + 1,
                                    size - 1);
    return 0;
}
