// libFuzzer target that compares the two roads of the vevo engine on one text: it reads its input
// as MPS by the system's reader and by HiGHS's free-format and fixed-format readers, and as CPLEX LP
// by the system's reader and HiGHS's (tests/lp/lp_roads.h), and traps on a difference between two
// models that both readers accept, on a text one reader refuses and the other reads, and on a model
// that HiGHS's writer writes and a reader reads back as another, but for the conventions and the
// refusals of a road the docs state. The seeds are
// the MPS and LP texts of tests/data and the peers' files of tests/data/lp_roads, where the inputs
// it finds are kept and run by lp_roads_test.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/param_manager.h"
#include "engines/lp/keld/keld_param.h"
#include "tests/fuzz_support.h"
#include "tests/lp/lp_roads.h"

// The target links the wrapper without the LP engines' log routing (which brings the local MIP
// heuristic with it): the target installs its own sink of HiGHS's lines while a reader reads.
void linhg::route_highs_log() {}

namespace {

// The input's two files (one per reader's extension), in memory-backed storage where the machine
// has it, removed at the process's exit.
const std::string& input_path(const char* extension) {
    static const std::string base = [] {
        const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(dir) + "/tvx_lp_roads_fuzz_" + std::to_string(::getpid());
    }();
    static const bool removed_at_exit = std::atexit([] {
        for (const char* e : {".mps", ".lp", ".mps.w.mps", ".lp.w.lp"}) ::unlink((base + e).c_str());
    }) == 0;
    (void)removed_at_exit;
    static const std::string mps = base + ".mps", lp = base + ".lp";
    return extension[1] == 'm' ? mps : lp;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lp_roads::roads* roads = [] {
        zt::store::i_param_manager* manager = fuzz_support::quiet_root()->param_manager();
        zt::keld::keld_param::init_map(*manager);
        auto* r = new lp_roads::roads();
        fuzz_support::check(r->init());
        return r;
    }();
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* e : {".mps", ".lp"}) {
        std::ofstream out(input_path(e), std::ios::binary | std::ios::trunc);
        out << text;
        fuzz_support::check(static_cast<bool>(out));
    }
    const std::string d = lp_roads::compare_roads(*roads, text, input_path(".mps"), input_path(".lp"));
    if (!d.empty()) {
        std::fprintf(stderr, "lp_roads_fuzz: the roads read the text apart: %s\n", d.c_str());
        std::abort();
    }
    return 0;
}
