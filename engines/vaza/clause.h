#pragma once
// The clause record: one heap (or arena) block, header followed by the literals. Positions 0 and 1
// are the watched literals. Also the raw clause (an id and literals) used at interfaces.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zt {
template <uint32_t N> class static_string_t;
}

namespace vaza {

// Clause literal order of texts and normalisation: increasing variable, the negative literal first.
struct clause_lit_less_than {
    bool operator()(int a, int b) const {
        const int64_t x = a < 0 ? -static_cast<int64_t>(a) : a, y = b < 0 ? -static_cast<int64_t>(b) : b;
        return x != y ? x < y : a < b;
    }
};

struct Clause {
    unsigned id = 0;
    bool conditioned : 1;
    bool covered : 1;
    bool enqueued : 1;
    bool all_frozen : 1; // within one covered-clause round: every variable frozen
    bool garbage : 1;
    bool gate : 1;
    bool hyper : 1;
    bool instantiated : 1;
    bool keep : 1;
    bool moved : 1;
    bool reason : 1;
    bool redundant : 1;
    bool transred : 1;
    bool subsume : 1;
    bool vivified : 1;
    bool vivify : 1;
    uint8_t used = 0;
    unsigned glue = 0;
    int size = 0; // at least 2
    int pos = 2;  // where the next replacement-watch search starts
    union {
        int literals[2]; // really `size` literals
        Clause* copy;    // new address once moved into the arena
    };

    int* begin() { return literals; }
    int* end() { return literals + size; }
    const int* begin() const { return literals; }
    const int* end() const { return literals + size; }

    static size_t header_bytes() { return offsetof(Clause, literals); }
    // Header plus four bytes per literal, rounded up to a multiple of 8.
    static size_t bytes_for(int size) {
        const size_t raw = header_bytes() + sizeof(int) * static_cast<size_t>(size);
        return (raw + 7) & ~static_cast<size_t>(7);
    }
    size_t bytes() const { return bytes_for(size); }
    void clear_flags();

    // Appends every literal as "%d "; in `clause_lit_less_than` order when asked.
    void data_to_string(std::string& out, bool sorted) const;
    // "glue <g> redundant" for a redundant clause, then " [ci=id] {size=n}: " and the literals as in
    // data_to_string, or " __ (moved)" for a moved clause; at most 2042 characters, in a message slot
    // that stays valid for 250 further messages of the clause unit.
    const zt::static_string_t<2042>& to_string(bool sorted) const;
};

// Reasons that stand for a decision and for an external propagation without a known clause.
extern Clause* const s_external_reason_clause;
extern Clause* const s_decision_reason_clause;
inline bool is_real_reason(const Clause* c) {
    return c != nullptr && c != s_external_reason_clause && c != s_decision_reason_clause;
}

// A clause as an id and a literal list, in internal or external literals.
struct raw_clause {
    unsigned id = 0;
    std::vector<int> literals;

    // " [ci=id] {size=n}: " and each literal as "%d ", in stored order or in `clause_lit_less_than`
    // order (the record is not changed); at most 2042 characters, in a message slot as above.
    const zt::static_string_t<2042>& to_string(bool sorted) const;
};

// True when the cube holds no literal 0, no literal twice and no literal with its negation.
bool non_tautological_cube(const raw_clause& cube);

// Cubes of a cube generation: status 20 when the formula was found unsatisfiable while generating,
// else 0; each cube's literals form one conjunction.
struct CubesWithStatus {
    uint8_t status = 0;
    std::vector<raw_clause> cubes;
};

} // namespace vaza
