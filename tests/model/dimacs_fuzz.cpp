// libFuzzer target for the DIMACS reader: any byte string must parse or fail cleanly, and a good
// parse must leave a storage whose literals respect its counts.
#include <cstddef>
#include <cstdint>

#include "model/cnf_parser.h"
#include "tests/fuzz_support.h"
#include "tests/model/fuzz_storage_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_root();
    if (size == 0) return 0;
    zt::sat::cnf_parser parser;
    parser.set_weight_scale_level(data[0] % 8);
    // The first byte picks the file name, so header-less ".wcnf" input is reached too.
    parser.get_input_data().cnf_file_name = (data[0] & 1) ? "fuzz.wcnf" : "fuzz.cnf";
    parser.get_input_data().cnf_data.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (parser.get_input_data().cnf_data.empty()) return 0;
    const bool ok = parser.parse_cnf_data();
    const auto& st = parser.get_storage();
    if (!ok || !st) return 0;
    fuzz_support::check_parsed_storage(*st);
    return 0;
}
