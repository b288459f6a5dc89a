// libFuzzer target for HiGHS's readers of the LP side's other files: EMS models on the road of
// vevo.LinearSolver.readModel and a short solve, and solution, basis and options files read into a
// solver as readSolution, readBasis and readOptions do. Any byte string must be read or refused
// cleanly (no sanitizer report, crash or hang), and a refused text must leave the solver's solution,
// basis or options as they were. The first byte picks the kind (EMS, solution, basis, options). The
// seeds and the inputs it found are kept in tests/data/highs_files and run by highs_read_road_test.
#include <cstddef>
#include <cstdint>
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
    const highs_road::file_kind k = highs_road::file_kind_of(data[0]);
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // An options text naming the log file would make HiGHS open a file at the path it gives; the
    // rest of the options reader is reached without it.
    if (k == highs_road::file_kind::options && text.find("log_file") != std::string::npos) return 0;
    // One input file for every kind: the EMS reader needs its extension, the others read any name.
    const std::string& path = fuzz_support::write_input("tvx_highs_files_fuzz", ".ems", data + 1, size - 1);
    const highs_road::file_outcome o = highs_road::read_file(path, k);
    fuzz_support::check(o.kept);
    return 0;
}
