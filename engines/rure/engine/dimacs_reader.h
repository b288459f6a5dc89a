#pragma once
// The engine's own DIMACS CNF reader (used when rure.univ_cnf_parser_use is false): one pass over
// the loaded text, appending the literal stream to a clause storage. Errors end reading with a
// description; warnings are logged and reading goes on. A malformed literal token or a magnitude
// overflow is an error, so no clause other than the one written is ever read; clauses beyond or
// missing from the header's count are warned about, and every clause given is kept.
#include <cstdint>
#include <string>

namespace zt::sat {
class cnf_storage;
}

namespace rure {

struct dimacs_state {
    uint64_t position = 0;   // read position in the text
    int32_t line = 0;        // current line number (1 at the start)
    std::string error;       // why reading ended (empty on success)
};

// Reads `text` into `storage` (header counts, literal stream). True on success.
bool parse_dimacs_text(const std::string& text, zt::sat::cnf_storage& storage, dimacs_state& state);

} // namespace rure
