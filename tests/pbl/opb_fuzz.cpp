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

void check_lits(const std::vector<PBL::WeightedLit>& terms, int64_t max_var) {
    for (const auto& t : terms) {
        check(t.lit != 0);
        check(std::abs(static_cast<int64_t>(t.lit)) <= max_var);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    const std::string& input = fuzz_support::write_input("opb_fuzz", ".opb", data, size);
    PBParser parser;
    const std::vector<PBL::PBConstraint> constraints = parser.parseFile(input);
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
