// libFuzzer target for the WCNF road of the DIMACS reader: the text is read as a ".wcnf" file
// under one of several headers, then taken the way a weighted engine takes it (format check, the
// weighted copy, weight scaling). Nothing may crash, and every storage must keep its invariants.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "model/cnf_parser.h"
#include "tests/fuzz_support.h"
#include "tests/model/fuzz_storage_checks.h"

using fuzz_support::check;

namespace {

// Prefixes chosen by the first byte: header-less data and the old and new weighted headers.
constexpr const char* c_headers[] = {"", "p wcnf 16 16\n", "p wcnf 16 16 100\n", "p wcnf 16 16 1.5\n"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_root();
    if (size == 0) return 0;
    zt::sat::cnf_parser parser;
    parser.set_weight_scale_level((data[0] >> 2) % 16);
    parser.get_input_data().cnf_file_name = "fuzz.wcnf";
    std::string& text = parser.get_input_data().cnf_data;
    text = c_headers[data[0] & 3];
    text.append(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (text.empty()) return 0;
    const bool ok = parser.parse_cnf_data();
    if (!ok || !parser.get_storage()) return 0;
    fuzz_support::check_parsed_storage(*parser.get_storage());
    // A weighted engine: plain data is copied into a weighted storage, weighted data kept as it is.
    if (!parser.check_input_data_format(zt::sat::input_sat_format::wcnf, "fuzz")) {
        check(!parser.get_wcnf_flag());
    }
    const std::shared_ptr<zt::sat::wcnf_storage> w = parser.create_wcnf_storage();
    check(w != nullptr);
    fuzz_support::check_parsed_storage(*w);
    // Scaling either keeps every weight or leaves them all positive and finite.
    w->check_weights_scale();
    fuzz_support::check_parsed_storage(*w);
    check(parser.final_check());
    return 0;
}
