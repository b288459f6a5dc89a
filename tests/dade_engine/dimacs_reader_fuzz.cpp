// libFuzzer target for DADE's DIMACS reader: any byte string must read or fail cleanly, and a good
// read must leave a closed literal stream within the header's variable count.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "tests/fuzz_support.h"
#include "engines/dade/engine/dimacs_reader.h"
#include "model/cnf_parser.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    if (size == 0) return 0;
    auto parser = std::make_shared<zt::sat::cnf_parser>();
    parser->get_input_data().cnf_file_name = "fuzz.cnf";
    parser->get_input_data().cnf_data.assign(reinterpret_cast<const char*>(data), size);
    const bool ok = dade::parse_dimacs(parser);
    check(parser->get_input_data().cnf_data.empty());
    const auto& st = parser->get_storage();
    if (!ok || !st) return 0;
    const auto& lits = st->get_input_lits();
    check(lits.empty() || lits.back() == 0);
    uint64_t zeros = 0;
    for (int v : lits) {
        if (v == 0) ++zeros;
        check(zt::sat::cnf_storage::magnitude(v) <= st->get_variable_count());
    }
    check(zeros == st->get_received_clauses_count());
    return 0;
}
