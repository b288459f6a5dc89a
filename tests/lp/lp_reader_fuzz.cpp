// libFuzzer target for the MPS and CPLEX LP readers: any byte string must read or fail cleanly,
// and a good read must leave a storage whose cells and objective lie inside its rows and columns.
// The first byte picks the format.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mps_parser.h"
#include "tests/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_root();
    if (size == 0) return 0;
    const bool mps = (data[0] & 1) != 0;
    static const std::string base = "/tmp/tvx_lp_fuzz_" + std::to_string(getpid());
    const std::string file = base + (mps ? ".mps" : ".lp");
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data) + 1,
                                                 static_cast<std::streamsize>(size - 1));
    zt::keld::mps_parser mps_reader;
    zt::keld::ibm_lp_parser lp_reader;
    zt::keld::lp_parser_base& reader = mps ? static_cast<zt::keld::lp_parser_base&>(mps_reader) : lp_reader;
    const bool ok = reader.parse_file_data(file);
    const auto s = reader.get_storage();
    if (ok) {
        fuzz_support::check(s != nullptr && !s->is_empty());
        for (const auto& c : s->get_cells())
            fuzz_support::check(c.row < s->get_row_count() && c.col < s->get_col_count());
        fuzz_support::check(s->get_objective_count() <= s->get_col_count());
    }
    return 0;
}
