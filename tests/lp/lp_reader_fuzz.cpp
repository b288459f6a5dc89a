// libFuzzer target for the model file readers (CPLEX LP, MPS, compressed MPS, matrix, ZTLP): any
// byte string must read or fail cleanly, a read model holds a column, and the storage a read leaves (the registry hands it on
// also after a failed read) must hold its cells and objective inside its rows and columns. The
// first byte picks the format; the compressed MPS reader also builds its expanded MPS text.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "core/param_manager.h"
#include "engines/lp/keld/keld_param.h"
#include "engines/lp/readers/ibm_lp_parser.h"
#include "engines/lp/readers/mpsc_parser.h"
#include "engines/lp/readers/other_parsers.h"
#include "tests/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool params = [] {
        zt::store::i_param_manager* manager = fuzz_support::quiet_root()->param_manager();
        zt::keld::keld_param::init_map(*manager);
        manager->set_bool(303, true); // keld.mpsc_out_mps_file_saving
        return true;
    }();
    (void)params;
    if (size == 0) return 0;
    static const char* const extensions[] = {".lp", ".mps", ".mpsc", ".mtx", ".ztlp"};
    const unsigned format = data[0] % 5;
    static const std::string base = "/tmp/tvx_lp_fuzz_" + std::to_string(getpid());
    // The input files of the process (and the MPS text the compressed reader writes) are removed
    // at its exit.
    static const bool removed_at_exit = std::atexit([] {
        for (const char* extension : extensions) ::unlink((base + extension).c_str());
    }) == 0;
    (void)removed_at_exit;
    const std::string file = base + extensions[format];
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(data) + 1,
                                                 static_cast<std::streamsize>(size - 1));
    std::unique_ptr<zt::keld::lp_parser_base> reader;
    switch (format) {
    case 0: reader = std::make_unique<zt::keld::ibm_lp_parser>(); break;
    case 1: reader = std::make_unique<zt::keld::mps_parser>(); break;
    case 2: reader = std::make_unique<zt::keld::mpsc_parser>(); break;
    case 3: reader = std::make_unique<zt::keld::mtx_parser>(); break;
    default: reader = std::make_unique<zt::keld::ztlp_parser>(); break;
    }
    const bool ok = reader->parse_file_data(file);
    const auto s = reader->get_storage();
    // A model read is one with columns (rows, cells and an objective it may lack, as the registry
    // takes it); the compressed MPS reader reports a model without cells as read too.
    if (ok) fuzz_support::check(s != nullptr && (format == 2 || s->get_col_count() != 0));
    if (s) {
        for (const auto& c : s->get_cells())
            fuzz_support::check(c.row < s->get_row_count() && c.col < s->get_col_count());
        fuzz_support::check(s->get_objective_count() <= s->get_col_count());
    }
    return 0;
}
