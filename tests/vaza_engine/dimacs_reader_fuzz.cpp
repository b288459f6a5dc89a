// libFuzzer target for VAZA's own DIMACS reader: any byte string must read or fail cleanly; a good
// read leaves a closed literal stream within the variable count and closed cubes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engines/vaza/cd_solver.h"
#include "engines/vaza/parser.h"
#include "model/cnf_parser.h"
#include "tests/fuzz_support.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    if (size == 0) return 0;
    vaza::cd_solver solver;
    solver.init();
    solver.cnf_parser = std::make_shared<zt::sat::cnf_parser>();
    solver.cnf_parser->get_input_data().cnf_file_name = "fuzz.cnf";
    // The first byte picks the strictness (0 relaxed, 1 strict counts, 3 strict header).
    const int modes[] = {0, 1, 3};
    const int mode = modes[data[0] % 3];
    solver.cnf_parser->get_input_data().cnf_data.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (size == 1) return 0;
    solver.incremental = true;
    const bool ok = vaza::read_own_dimacs(solver, true, mode);
    check(solver.cnf_parser->get_input_data().cnf_data.empty());
    const auto& st = solver.cnf_parser->get_storage();
    if (!ok || !st) return 0;
    const auto& lits = st->get_input_lits();
    check(lits.empty() || lits.back() == 0);
    for (const int v : lits) check(zt::sat::cnf_storage::magnitude(v) <= st->get_variable_count());
    if (solver.incremental) check(solver.cubes.empty() || solver.cubes.back() == 0);
    return 0;
}
