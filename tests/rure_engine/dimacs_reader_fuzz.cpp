// libFuzzer target for the RURE engine's own DIMACS reader: any byte string reads or fails with a
// description, and a good read leaves a closed stream within the header's variable count. The
// header's clause count is no bound: a count that differs from the clauses given is warned about,
// and every clause given is kept.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engines/rure/engine/dimacs_reader.h"
#include "model/cnf_storage.h"
#include "tests/fuzz_support.h"

using fuzz_support::check;
using fuzz_support::quiet_root;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    quiet_root();
    const std::string text(reinterpret_cast<const char*>(data), size);
    zt::sat::cnf_storage st;
    rure::dimacs_state state;
    const bool ok = rure::parse_dimacs_text(text, st, state);
    check(state.position <= text.size());
    if (!ok) return 0;
    const auto& lits = st.get_input_lits();
    check(lits.empty() || lits.back() == 0);
    for (const int v : lits) check(zt::sat::cnf_storage::magnitude(v) <= st.get_variable_count());
    return 0;
}
