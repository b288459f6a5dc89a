// libFuzzer target for the OPB reader: any byte string must parse or fail cleanly, and a good parse
// must number every literal (product variables included) within the reported largest variable.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "pbl/opb_parser.h"
#include "tests/fuzz_support.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

namespace {

// One input file per process, in memory-backed storage where the machine has it.
const std::string& input_path() {
    static const std::string path = [] {
        const char* dir = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::atexit([] { ::unlink(input_path().c_str()); });
        return std::string(dir) + "/opb_fuzz_" + std::to_string(::getpid()) + ".opb";
    }();
    return path;
}

void check_lits(const std::vector<PBL::WeightedLit>& terms, int64_t max_var) {
    for (const auto& t : terms) {
        check(t.lit != 0);
        check(std::abs(static_cast<int64_t>(t.lit)) <= max_var);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    {
        std::ofstream out(input_path(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        check(static_cast<bool>(out));
    }
    PBParser parser;
    const std::vector<PBL::PBConstraint> constraints = parser.parseFile(input_path());
    if (!parser.isOk()) {
        check(constraints.empty());
        return 0;
    }
    const int64_t max_var = parser.getMaxVarID();
    check(max_var >= 0);
    for (const auto& c : constraints) {
        check(c.getComparator() == PBL::LEQ || c.getComparator() == PBL::GEQ || c.getComparator() == PBL::BOTH);
        check_lits(c.getWeightedLiterals(), max_var);
    }
    if (parser.hasObjectiveFunction()) check_lits(parser.getObjConstraint().getWeightedLiterals(), max_var);
    return 0;
}
