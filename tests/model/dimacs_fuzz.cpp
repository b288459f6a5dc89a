// libFuzzer target for the DIMACS reader: any byte string must parse or fail cleanly, and a good
// parse must leave a storage whose literals respect its counts.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/fuzz_support.h"
#include "model/cnf_parser.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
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
    const auto& lits = st->get_input_lits();
    check(lits.empty() || lits.back() == 0);
    uint64_t zeros = 0;
    for (int v : lits) {
        if (v == 0) ++zeros;
        check(zt::sat::cnf_storage::magnitude(v) <= st->get_variable_count());
    }
    check(st->get_received_variable_max_value() <= st->get_variable_count());
    check(st->get_clause_count() == st->get_received_clauses_count());
    auto* w = dynamic_cast<zt::sat::wcnf_storage*>(st.get());
    check(zeros == (w ? w->get_hard_clauses_count() : st->get_received_clauses_count()));
    if (w) {
        for (const auto& c : w->get_soft_clauses()) {
            check(c.weight > 0.0);
            for (int v : c.lits) check(v != 0 && zt::sat::cnf_storage::magnitude(v) <= st->get_variable_count());
        }
    }
    return 0;
}
